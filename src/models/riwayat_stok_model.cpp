/*
 * Reads one stock-ledger row from a query's map into a RiwayatStokModel through the RowValues
 * rules. The three required columns are checked before any value is read, so a missing one throws
 * the "wajib diisi" error instead of falling back to a default.
 */
#include "models/riwayat_stok_model.h"

#include "models/row_values.h"

RiwayatStokModel RiwayatStokModel::fromMap(const QVariantMap& row) {
    RiwayatStokModel r;
    // isAbsent also treats a NULL as missing, so a row whose id_barang_riwayat is NULL takes its
    // id from "id".
    const QString idKey = RowValues::isAbsent(row, QStringLiteral("id_barang_riwayat"))
                              ? QStringLiteral("id")
                              : QStringLiteral("id_barang_riwayat");
    r.id = RowValues::optionalInteger(row, idKey);
    RowValues::require(row, QStringLiteral("id_barang"));
    RowValues::require(row, QStringLiteral("jenis_transaksi"));
    RowValues::require(row, QStringLiteral("satuan"));
    r.idBarang = RowValues::integer(row, QStringLiteral("id_barang"));
    r.jenisTransaksi = RowValues::text(row, QStringLiteral("jenis_transaksi"));
    r.qty = RowValues::real(row, QStringLiteral("qty"));
    r.satuan = RowValues::text(row, QStringLiteral("satuan"));
    r.qtyKonversi = RowValues::optionalReal(row, QStringLiteral("qty_konversi"));
    r.stokAkhir = RowValues::real(row, QStringLiteral("stok_akhir"));
    r.createdAt = RowValues::optionalText(row, QStringLiteral("created_at"));
    r.namaBarang = RowValues::optionalText(row, QStringLiteral("nama_barang"));
    r.kodeItem = RowValues::optionalText(row, QStringLiteral("kode_item"));
    return r;
}
