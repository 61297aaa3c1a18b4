#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>

#include "core/platform/print_service.h"

// The page of a 58 mm roll receipt: lines stacked from the top, as long as its content. The layout is
// worked out once (line breaks, positions, page height) and the painter only draws what was placed,
// so the page height and the drawing can never disagree. Sizes are in points.
class StrukLayout {
public:
    static constexpr qreal kLebarKertas = 164.4;  // 58 mm
    static constexpr qreal kMargin = 14.17;       // 5 mm
    static constexpr int kUkuranTeks = 9;

    struct Gaya {
        bool bold = false;
        int size = kUkuranTeks;
        Qt::Alignment align = Qt::AlignLeft;
        QColor color = Qt::black;
    };
    // One drawn line of text, a part of a row, or a dashed rule (empty text, rule = true).
    struct Baris {
        QString text;
        QRectF rect;  // the box of the text in page points
        qreal baseline = 0;
        QFont font;
        QColor color;
        bool rule = false;
    };

    explicit StrukLayout(qreal lebar = kLebarKertas);

    // Text across the content width, wrapped at spaces when too long; "\n" starts a new line.
    void teks(const QString& text, const Gaya& gaya);
    void teks(const QString& text);
    // The left part at the left edge and the right part at the right edge of the same line.
    void kolom(const QString& kiri, const QString& kanan, bool bold = false, int size = kUkuranTeks);
    // A dashed rule: dashes of 3 points, gaps of 3 points.
    void garis();
    void jarak(qreal points);

    qreal lebar() const { return m_lebar; }
    qreal tinggi() const { return m_y + kMargin; }
    const QList<Baris>& baris() const { return m_baris; }

    PrintDocument dokumen(const QString& title) const;
    void paint(QPainter& painter) const;

    // The receipt font: Helvetica, which resolves to a metric-compatible face (Liberation Sans, Arial).
    static QFont font(bool bold, int size);

private:
    QStringList wrap(const QString& text, const QFont& font, qreal width) const;
    qreal contentWidth() const { return m_lebar - 2 * kMargin; }

    qreal m_lebar;
    qreal m_y;
    QList<Baris> m_baris;
};
