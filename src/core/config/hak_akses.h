#pragma once

#include <QString>

// What each role may do, in one place: the menu shows a page to the roles that may use it, and the
// controllers refuse an operation to any other role whatever the screen offered. The role is the
// session's; an absent or unknown role is a cashier's.
namespace HakAkses {

enum class Operasi {
    Jual,                // ring up and store a sale, close the drawer (F12)
    CariMember,          // list and search members
    TambahMember,        // register a new member
    UbahDataMember,      // a stored member's name and address
    UbahKategoriMember,  // a stored member's price category (a price change)
    UbahLimitKasbon,     // a member's credit limit
    HapusMember,
    KelolaBarang,  // items: add, change, delete
    KelolaStok,    // stock adjustments
    Pembelian,     // purchases from suppliers
    KelolaSupplier,
    KelolaKasbon,  // credit payments and drawer expenses
    Laporan,       // history, reprints, returns, reports
    Analitik,
    KelolaUser,
    Pengaturan,   // shop settings, backup, restore and data exchange
    KelolaShift,  // see every shift's expected cash, close anyone's shift, correct a closed one
};

bool boleh(const QString& role, Operasi operasi);
// The role of the session (absent: "KASIR").
bool bolehSekarang(Operasi operasi);
// The refusal as the screens show it, naming the role and what was refused.
QString pesanDitolak(const QString& role, Operasi operasi);
// For a controller's boundary: true when the session's role may; otherwise false, with the refusal in
// *error and on the console.
bool periksa(Operasi operasi, QString* error);

// The page behind a menu route may be opened by this role (routes without an entry: nobody's menu).
bool bolehBuka(const QString& role, const QString& route);

}  // namespace HakAkses
