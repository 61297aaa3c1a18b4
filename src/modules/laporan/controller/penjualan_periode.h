#pragma once

#include <QString>
#include <QVariantList>
#include <vector>

#include "database/database.h"

// The lines of a period's sales and the items they name, read for the reports that sum over lines
// (cost of goods, top items) in a few sequential passes instead of a seek per sale, per line and per
// item.
//
// Sales are stored in time order, so a period's sales are nearly always one run of ids. Their lines
// are read from idx_detail_transaksi_isi, which holds every column these reports use, as one range of
// id_transaksi in (sale, line) order; a line counts only when its sale is one of the period's. That
// keeps the result exact when a clock set back or a restored file put a sale of the period among
// other ids: the range then reaches over them (or splits in two), and their lines are skipped.
// The items come from one pass over idx_barang_nama_isi in name order, which also numbers the names.
//
// A NULL cell is NaN here: SQLite stores no NaN, and NaN, like NULL, spreads through arithmetic, so a
// sum that skips NaN skips exactly what SQL's SUM skips.
class PenjualanPeriode {
public:
    enum class Satuan : quint8 { Lain, Dus, Pak };
    struct Baris {
        qint64 idBarang;
        double qty;
        double subtotal;
        Satuan satuan;
    };
    struct Barang {
        double isiDus;
        double isiPak;
        double hargaModal;
        // The item's name among the names of the period's items, in byte order (ORDER BY nama_barang):
        // items with the same name share it.
        qint32 grup;
    };

    // The period's sales: `where` is a condition on transaksi, with its arguments. Throws DatabaseError.
    PenjualanPeriode(const Database& db, const QString& where, const QVariantList& args);

    // Every line of the period's sales, in (sale, line) order.
    const std::vector<Baris>& baris() const { return m_baris; }
    // The item of a line; null when it is no longer in the catalogue (the reports' join drops it).
    const Barang* barang(qint64 id) const;
    // How many names the period's items have; grup runs from 0 to this.
    qint32 jumlahGrup() const { return qint32(m_wakil.size()); }
    // One item of each name (the last in index order), by grup.
    const std::vector<qint64>& wakilGrup() const { return m_wakil; }

private:
    void bacaBaris(const Database& db, std::vector<qint64> ids);
    void bacaBarang(const Database& db);
    // Where an item's entry is in m_barang; -1 when no line names it.
    qint64 slot(qint64 id) const;

    std::vector<Baris> m_baris;
    // Items at id - m_idAwal, or, when m_idUrut is not empty, at their place in it. grup -1: not read.
    qint64 m_idAwal = 0;
    std::vector<qint64> m_idUrut;
    std::vector<Barang> m_barang;
    std::vector<qint64> m_wakil;
};
