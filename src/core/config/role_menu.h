#pragma once

#include <QList>
#include <QString>

// The page frame's menu: which pages each role sees, in menu order.
struct MenuEntry {
    QString label;
    QString route;
    QString icon;  // a name for the sign; the frame maps it to a glyph
};

namespace RoleMenu {
// Any role other than "OWNER" and "ADMIN" gets the cashier's entries.
QList<MenuEntry> entriesFor(const QString& role);
}  // namespace RoleMenu
