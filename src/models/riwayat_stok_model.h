#pragma once

#include <QString>
#include <QVariantMap>
#include <optional>

// One stock-ledger row as the movement list shows it, with the item's name and code from the join
// (none when the item no longer exists).
class RiwayatStokModel {
public:
    std::optional<qint64> id;
    qint64 idBarang = 0;
    QString jenisTransaksi;
    double qty = 0;
    QString satuan;
    std::optional<double> qtyKonversi;
    double stokAkhir = 0;
    std::optional<QString> createdAt;
    std::optional<QString> namaBarang;
    std::optional<QString> kodeItem;

    // Throws RecordError when id_barang, jenis_transaksi or satuan is missing, or a number column
    // holds text. The id is read from "id_barang_riwayat" when the row carries it, else from "id".
    static RiwayatStokModel fromMap(const QVariantMap& row);
};
