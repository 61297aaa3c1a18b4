#pragma once

#include <QString>
#include <QVariant>

#include "database/database_helper.h"

// Rows written straight into the file, as the cashier, the kasbon page and the expense form leave them.
namespace LaporanFixture {

inline Database& db() {
    return DatabaseHelper::instance().database();
}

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

inline qint64 line(qint64 idTransaksi, qint64 idBarang, double qty, const QString& satuan, double harga) {
    return db().insert(QStringLiteral("detail_transaksi"), {{"id_transaksi", idTransaksi},
                                                            {"id_barang", idBarang},
                                                            {"qty", qty},
                                                            {"satuan", satuan},
                                                            {"harga_jual", harga},
                                                            {"subtotal", qty * harga}});
}

inline qint64 kasbon(const QString& noRef, const QString& createdAt, const QString& idMember,
                     double nominal) {
    return db().insert(QStringLiteral("riwayat_kasbon"), {{"no_ref", noRef},
                                                          {"tanggal", createdAt.left(10)},
                                                          {"id_member", idMember},
                                                          {"nominal_bayar", nominal},
                                                          {"created_at", createdAt}});
}

inline qint64 pengeluaran(const QString& createdAt, const QString& keterangan, double nominal) {
    return db().insert(QStringLiteral("pengeluaran"), {{"tanggal", createdAt.left(10)},
                                                       {"keterangan", keterangan},
                                                       {"nominal", nominal},
                                                       {"created_at", createdAt}});
}

inline void member(const QString& noWa, const QString& nama) {
    db().insert(QStringLiteral("members"), {{"no_wa", noWa}, {"nama", nama}, {"kategori", "Ecer"}});
}

}  // namespace LaporanFixture
