#include "core/config/role_menu.h"

namespace {

struct Row {
    MenuEntry entry;
    bool owner;
    bool admin;
    bool kasir;
};

const QList<Row>& table() {
    static const QList<Row> rows = {
        {{QStringLiteral("KASIR"), QStringLiteral("/kasir"), QStringLiteral("point_of_sale")},
         true,
         true,
         true},
        {{QStringLiteral("BARANG"), QStringLiteral("/barang"), QStringLiteral("inventory")},
         true,
         true,
         false},
        {{QStringLiteral("STOK"), QStringLiteral("/stok"), QStringLiteral("layers")}, true, true, false},
        {{QStringLiteral("PEMBELIAN"), QStringLiteral("/pembelian"), QStringLiteral("cart")},
         true,
         true,
         false},
        {{QStringLiteral("MEMBER"), QStringLiteral("/member"), QStringLiteral("people")}, true, true, true},
        {{QStringLiteral("DATA USER"), QStringLiteral("/data-user"), QStringLiteral("account")},
         true,
         false,
         false},
        {{QStringLiteral("SUPPLIER"), QStringLiteral("/supplier"), QStringLiteral("business")},
         true,
         false,
         false},
        {{QStringLiteral("KASBON & PENGELUARAN"), QStringLiteral("/kasbon"), QStringLiteral("wallet")},
         true,
         false,
         false},
        {{QStringLiteral("ANALITIK"), QStringLiteral("/analitik"), QStringLiteral("chart")},
         true,
         false,
         false},
        {{QStringLiteral("LAPORAN"), QStringLiteral("/laporan"), QStringLiteral("document")},
         true,
         false,
         false},
        {{QStringLiteral("PENGATURAN"), QStringLiteral("/pengaturan"), QStringLiteral("settings")},
         true,
         false,
         false},
    };
    return rows;
}

}  // namespace

QList<MenuEntry> RoleMenu::entriesFor(const QString& role) {
    QList<MenuEntry> entries;
    for (const Row& row : table()) {
        const bool shown = role == QLatin1String("OWNER")   ? row.owner
                           : role == QLatin1String("ADMIN") ? row.admin
                                                            : row.kasir;
        if (shown)
            entries << row.entry;
    }
    return entries;
}
