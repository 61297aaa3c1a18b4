/*
 * Inline helpers that write report rows (items, sales, sale lines, debt payments, expenses and
 * members) straight through the program's shared database, bypassing the program's own forms. Each
 * helper except member returns the id that insert gives back; the tests rely on these ids running
 * from 1 in insert order. Items and sales must be written before the lines that name their ids.
 */
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include "database/database_helper.h"

// Rows written straight into the file, as the cashier, the kasbon page and the expense form leave them.
namespace LaporanFixture {

// Every helper writes through this one connection, so the rows count as the program's own writes,
// not another connection's.
inline Database& db() {
    return DatabaseHelper::instance().database();
}

// An empty nama falls back to kode, so barang("A") is named "A". The base unit is always "Pcs",
// and a zero isiDus or isiPak stores a zero content for carton or pack.
inline qint64 barang(const QString& kode, double hargaModal = 0, int isiDus = 0, int isiPak = 0,
                     double stok = 0, double stokMinimal = 0, const QString& nama = {}) {
    return db().insert(QStringLiteral("barang"), {{"kode_item", kode},
                                                  {"nama_barang", nama.isEmpty() ? kode : nama},
                                                  {"satuan_dasar", "Pcs"},
                                                  {"harga_modal", hargaModal},
                                                  {"isi_dus", isiDus},
                                                  {"isi_pak_rcg", isiPak},
                                                  {"stok", stok},
                                                  {"stok_minimal", stokMinimal}});
}

// Only noFaktur and tanggal have no default; the money fields start at zero and the member fields
// stay null unless given.
struct Sale {
    QString noFaktur;
    QString tanggal;
    QString createdAt;  // empty: same as tanggal
    double grandTotal = 0;
    double bayar = 0;
    double kembalian = 0;
    QVariant idMember = {};
    QVariant namaMember = {};
    QString namaKasir = QStringLiteral("Admin");
};

// total_item and total_qty are fixed at 1 whatever lines follow, so report figures must come from
// the lines, not these columns. An empty createdAt copies tanggal.
inline qint64 sale(const Sale& s) {
    return db().insert(QStringLiteral("transaksi"),
                       {{"no_faktur", s.noFaktur},
                        {"tanggal", s.tanggal},
                        {"id_member", s.idMember},
                        {"nama_member", s.namaMember},
                        {"nama_kasir", s.namaKasir},
                        {"total_item", 1},
                        {"total_qty", 1.0},
                        {"grand_total", s.grandTotal},
                        {"bayar", s.bayar},
                        {"kembalian", s.kembalian},
                        {"created_at", s.createdAt.isEmpty() ? s.tanggal : s.createdAt}});
}

// The subtotal is computed here, for example qty 2.5 at 500 gives 1250. The line stores no unit
// contents, so a "Dus" or "Pak" quantity is converted only through the item's current isi_dus or
// isi_pak_rcg.
inline qint64 line(qint64 idTransaksi, qint64 idBarang, double qty, const QString& satuan, double harga) {
    return db().insert(QStringLiteral("detail_transaksi"), {{"id_transaksi", idTransaksi},
                                                            {"id_barang", idBarang},
                                                            {"qty", qty},
                                                            {"satuan", satuan},
                                                            {"harga_jual", harga},
                                                            {"subtotal", qty * harga}});
}

// tanggal keeps the first ten characters of createdAt, so "2025-03-09T12:00:00.000" gives
// "2025-03-09". A shorter text is stored whole.
inline qint64 kasbon(const QString& noRef, const QString& createdAt, const QString& idMember,
                     double nominal) {
    return db().insert(QStringLiteral("riwayat_kasbon"), {{"no_ref", noRef},
                                                          {"tanggal", createdAt.left(10)},
                                                          {"id_member", idMember},
                                                          {"nominal_bayar", nominal},
                                                          {"created_at", createdAt}});
}

// Takes its date the same way as kasbon, from the first ten characters of createdAt.
inline qint64 pengeluaran(const QString& createdAt, const QString& keterangan, double nominal) {
    return db().insert(QStringLiteral("pengeluaran"), {{"tanggal", createdAt.left(10)},
                                                       {"keterangan", keterangan},
                                                       {"nominal", nominal},
                                                       {"created_at", createdAt}});
}

// Returns nothing; every member written here gets the category "Ecer".
inline void member(const QString& noWa, const QString& nama) {
    db().insert(QStringLiteral("members"), {{"no_wa", noWa}, {"nama", nama}, {"kategori", "Ecer"}});
}

// Stored times around one day (Sunday 9 March 2025), the ends of months and years and a leap day, in
// every written form the file may hold, and texts that are no time at all: where a range predicate and
// the comparison of the text itself could part.
inline QStringList tepiWaktu() {
    return {
        "2025-03-09T00:00:00.000",
        "2025-03-09T23:59:59.999",
        "2025-03-09T23:59:59.999999",
        "2025-03-09",
        "2025-03-08T23:59:59.999",
        "2025-03-10T00:00:00.000",
        "2025-03-09 08:00:00",
        "kemarin sore",
        "2025-03-09x",
        "2025-03-0:",
        "2025-03-1",
        "2025-03-32T10:00:00.000",
        "2025-02-28T23:59:59.000",
        "2025-03-01T00:00:00.000",
        "2025-03-31T23:59:59.000",
        "2025-04-01T00:00:00.000",
        "2024-12-31T23:59:59.000",
        "2025-01-01T00:00:00.000",
        "2024-02-29T12:00:00.000",
        "2024-03-01T00:00:00.000",
        "",
        "2025-3-9T10:00:00.000",
    };
}

}  // namespace LaporanFixture
