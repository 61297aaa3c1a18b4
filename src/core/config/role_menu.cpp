/*
 * Builds the page frame's menu for a role by filtering one fixed table through
 * HakAkses::bolehBuka, so the menu lists exactly the pages the role may open, in the table's
 * order.
 */
#include "core/config/role_menu.h"

#include "core/config/hak_akses.h"

namespace {

// Menu order; who sees an entry is the role's right to use its page.
const QList<MenuEntry>& table() {
    // Built once on first call and returned by reference; a page appears in the menu only if it
    // has a row here, and its place here is its place in the menu.
    static const QList<MenuEntry> rows = {
        {QStringLiteral("KASIR"), QStringLiteral("/kasir"), QStringLiteral("point_of_sale")},
        {QStringLiteral("BARANG"), QStringLiteral("/barang"), QStringLiteral("inventory")},
        {QStringLiteral("STOK"), QStringLiteral("/stok"), QStringLiteral("layers")},
        {QStringLiteral("PEMBELIAN"), QStringLiteral("/pembelian"), QStringLiteral("cart")},
        {QStringLiteral("MEMBER"), QStringLiteral("/member"), QStringLiteral("people")},
        {QStringLiteral("DATA USER"), QStringLiteral("/data-user"), QStringLiteral("account")},
        {QStringLiteral("SUPPLIER"), QStringLiteral("/supplier"), QStringLiteral("business")},
        {QStringLiteral("KASBON & PENGELUARAN"), QStringLiteral("/kasbon"), QStringLiteral("wallet")},
        {QStringLiteral("ANALITIK"), QStringLiteral("/analitik"), QStringLiteral("chart")},
        {QStringLiteral("LAPORAN"), QStringLiteral("/laporan"), QStringLiteral("document")},
        {QStringLiteral("PENGATURAN"), QStringLiteral("/pengaturan"), QStringLiteral("settings")},
    };
    return rows;
}

}  // namespace

QList<MenuEntry> RoleMenu::entriesFor(const QString& role) {
    QList<MenuEntry> entries;
    for (const MenuEntry& entry : table()) {
        // Keeps the table's order; a role allowed no route gets an empty list.
        if (HakAkses::bolehBuka(role, entry.route))
            entries << entry;
    }
    return entries;
}
