#include "modules/laporan/controller/penjualan_periode.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "database/dialek.h"

namespace {

constexpr double kNull = std::numeric_limits<double>::quiet_NaN();

// A gap of more ids than this between two sales of the period starts a second range of lines; over a
// smaller one, reading the lines between costs less than another statement.
constexpr qint64 kCelah = 4096;
// More ranges than this (a period scattered over the file): one range over all of them.
constexpr int kRentangMaks = 16;

double angka(const Database::Row& row, int column) {
    return row.kind(column) == Database::Row::Kind::Null ? kNull : row.real(column);
}

Satuan::Kata satuan(const Database::Row& row, int column) {
    if (row.kind(column) != Database::Row::Kind::Text)
        return Satuan::Kata::Lain;
    return Satuan::kata(row.utf8(column));
}

}  // namespace

PenjualanPeriode::PenjualanPeriode(const Database& db, const QString& where, const QVariantList& args)
    : m_db(db) {
    db.forEachRow(QStringLiteral("SELECT id FROM transaksi WHERE ") + where, args,
                  [&](const Database::Row& row) { m_ids.push_back(row.integer(0)); });
    std::sort(m_ids.begin(), m_ids.end());
    m_katalog = KatalogLaporan::terkini(db);
}

void PenjualanPeriode::untukSetiapBaris(const std::function<void(const Baris&)>& fn) const {
    untukSetiapBaris(m_db, m_ids, [&](qint64, qint64, const Baris& b) { fn(b); });
}

double PenjualanPeriode::qtyDasar(const Baris& baris, const Barang& barang) {
    if (!std::isnan(baris.pengali))
        return baris.qty * baris.pengali;
    return baris.qty * Satuan::isi(Satuan::jenis(baris.satuan, barang.dasar), barang.isiPak, barang.isiDus);
}

void PenjualanPeriode::untukSetiapBaris(const Database& db, const std::vector<qint64>& ids,
                                        const std::function<void(qint64, qint64, const Baris&)>& fn) {
    if (ids.empty())
        return;
    QList<QPair<qint64, qint64>> rentang{{ids.front(), ids.front()}};
    for (const qint64 id : ids) {
        if (id - rentang.last().second > kCelah)
            rentang.append({id, id});
        rentang.last().second = id;
    }
    if (rentang.size() > kRentangMaks)
        rentang = {{ids.front(), ids.back()}};
    // The lines come in sale order, as the ids do: one walk down both finds the period's sales.
    size_t next = 0;
    for (const auto& [dari, sampai] : rentang) {
        db.forEachRow(
            QStringLiteral(
                "SELECT id_transaksi, id_barang, satuan, qty, subtotal, pengali, id FROM detail_transaksi%1 "
                "WHERE id_transaksi BETWEEN ? AND ? ORDER BY id_transaksi, id")
                .arg(Dialek::pakaiIndeks(db.mesin(), QStringLiteral("idx_detail_transaksi_isi"))),
            {dari, sampai}, [&](const Database::Row& row) {
                const qint64 sale = row.integer(0);
                while (next < ids.size() && ids[next] < sale)
                    ++next;
                if (next == ids.size() || ids[next] != sale)
                    return;
                // The unit's word is needed only on a line without its stored content.
                const double pengali = angka(row, 5);
                fn(row.integer(6), sale,
                   {row.integer(1), angka(row, 3), angka(row, 4), pengali,
                    std::isnan(pengali) ? satuan(row, 2) : Satuan::Kata::Lain});
            });
    }
}
