/*
 * Declares the theme colours: one changeable primary with a translucent variant, four named
 * choices for it, and fixed colours for background, borders, text and status.
 */
#pragma once

#include <QColor>

// The theme colour: crimson at every start; the settings page may change it for this run only.
class AppColor {
public:
    static QColor primary();
    static void setPrimary(const QColor& color);
    // Computed from the current primary on each call, so it follows setPrimary; only the alpha
    // changes, to 0.1.
    static QColor primaryLight() {
        QColor c = primary();
        c.setAlphaF(0.1f);
        return c;
    }

    static inline const QColor kCrimson = QColor::fromRgba(0xFFC62828);
    static inline const QColor kRoyalBlue = QColor::fromRgba(0xFF1565C0);
    static inline const QColor kGraphite = QColor::fromRgba(0xFF455A64);
    static inline const QColor kEmerald = QColor::fromRgba(0xFF00897B);

    static inline const QColor kBackground = QColor::fromRgba(0xFFF8F9FA);
    static inline const QColor kBorder = QColor::fromRgba(0xFFE0E0E0);
    static inline const QColor kTextDark = QColor::fromRgba(0xFF212121);
    static inline const QColor kTextGrey = QColor::fromRgba(0xFF757575);
    // Same value as kCrimson but a separate constant, so it stays crimson when the primary
    // changes.
    static inline const QColor kLogout = QColor::fromRgba(0xFFC62828);
    static inline const QColor kSuccess = QColor::fromRgba(0xFF2E7D32);
    static inline const QColor kSuccessLight = QColor::fromRgba(0xFFE8F5E9);
};
