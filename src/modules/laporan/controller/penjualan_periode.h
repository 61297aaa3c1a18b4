#pragma once

#include <QString>
#include <QVariantList>
#include <functional>
#include <vector>

#include "database/database.h"
#include "modules/laporan/controller/katalog_laporan.h"

// The lines of a period's sales and the items they name, for the reports that sum over lines (cost of
// goods, top items): read in one sequential pass instead of a seek per sale, per line and per item.
//
// Sales are stored in time order, so a period's sales are nearly always one run of ids. Their lines
// are read from idx_detail_transaksi_isi, which holds every column these reports use, as one range of
// id_transaksi in (sale, line) order; a line counts only when its sale is one of the period's. That
// keeps the result exact when a clock set back or a restored file put a sale of the period among
// other ids: the range then reaches over them (or splits in two), and their lines are skipped.
// The items come from the kept KatalogLaporan.
//
// A NULL cell is NaN here: SQLite stores no NaN, and NaN, like NULL, spreads through arithmetic, so a
// sum that skips NaN skips exactly what SQL's SUM skips.
class PenjualanPeriode {
public:
    struct Baris {
        qint64 idBarang;
        double qty;
        double subtotal;
        // Base units per line unit as the line was written; NaN on a line of an older file.
        double pengali;
        Satuan::Kata satuan;
    };
    using Barang = KatalogLaporan::Barang;

    // The period's sales: `where` is a condition on transaksi, with its arguments. Throws DatabaseError.
    // The lines are read by untukSetiapBaris, through the same db, which must outlive this.
    PenjualanPeriode(const Database& db, const QString& where, const QVariantList& args);

    // Every line of the sales `ids` (ascending), in (sale, line) order, with its own id and its sale's.
    static void untukSetiapBaris(
        const Database& db, const std::vector<qint64>& ids,
        const std::function<void(qint64 idBaris, qint64 idTransaksi, const Baris&)>& fn);

    // A line's quantity in base units: by its stored content, or, on an older line, by the kind of its
    // unit (Satuan) and the item's content now, as the statements' CASE on satuan gives it.
    static double qtyDasar(const Baris& baris, const Barang& barang);

    // Every line of the period's sales, in (sale, line) order, as it is read: a year holds a quarter of
    // a million, and keeping them cost more than summing them. Throws DatabaseError.
    void untukSetiapBaris(const std::function<void(const Baris&)>& fn) const;
    // The item of a line; null when it is no longer in the catalogue (the reports' join drops it).
    const Barang* barang(qint64 id) const { return m_katalog->barang(id); }
    const KatalogLaporan& katalog() const { return *m_katalog; }
    const std::shared_ptr<const KatalogLaporan>& katalogBersama() const { return m_katalog; }
    // How many item names there are; Barang::grup runs from 0 to this.
    qint32 jumlahGrup() const { return m_katalog->jumlahGrup(); }
    // One item of each name, by grup.
    const std::vector<qint64>& wakilGrup() const { return m_katalog->wakilGrup(); }

private:
    const Database& m_db;
    std::vector<qint64> m_ids;  // ascending
    std::shared_ptr<const KatalogLaporan> m_katalog;
};
