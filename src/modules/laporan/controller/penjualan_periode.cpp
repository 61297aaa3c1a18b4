#include "modules/laporan/controller/penjualan_periode.h"

#include <algorithm>
#include <cmath>
#include <limits>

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

PenjualanPeriode::Satuan satuan(const Database::Row& row, int column) {
    if (row.kind(column) != Database::Row::Kind::Text)
        return PenjualanPeriode::Satuan::Lain;
    const QByteArrayView text = row.utf8(column);
    if (text == QByteArrayView("Dus"))
        return PenjualanPeriode::Satuan::Dus;
    if (text == QByteArrayView("Pak"))
        return PenjualanPeriode::Satuan::Pak;
    return PenjualanPeriode::Satuan::Lain;
}

}  // namespace

PenjualanPeriode::PenjualanPeriode(const Database& db, const QString& where, const QVariantList& args) {
    std::vector<qint64> ids;
    db.forEachRow(QStringLiteral("SELECT id FROM transaksi WHERE ") + where, args,
                  [&](const Database::Row& row) { ids.push_back(row.integer(0)); });
    std::sort(ids.begin(), ids.end());
    bacaBaris(db, std::move(ids));
    bacaBarang(db);
}

void PenjualanPeriode::bacaBaris(const Database& db, std::vector<qint64> ids) {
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
            QStringLiteral("SELECT id_transaksi, id_barang, satuan, qty, subtotal FROM detail_transaksi "
                           "INDEXED BY idx_detail_transaksi_isi WHERE id_transaksi BETWEEN ? AND ? "
                           "ORDER BY id_transaksi, id"),
            {dari, sampai}, [&](const Database::Row& row) {
                const qint64 sale = row.integer(0);
                while (next < ids.size() && ids[next] < sale)
                    ++next;
                if (next == ids.size() || ids[next] != sale)
                    return;
                m_baris.push_back({row.integer(1), angka(row, 3), angka(row, 4), satuan(row, 2)});
            });
    }
}

qint64 PenjualanPeriode::slot(qint64 id) const {
    if (m_idUrut.empty()) {
        const qint64 i = id - m_idAwal;
        return i >= 0 && i < qint64(m_barang.size()) ? i : -1;
    }
    const auto it = std::lower_bound(m_idUrut.begin(), m_idUrut.end(), id);
    return it != m_idUrut.end() && *it == id ? qint64(it - m_idUrut.begin()) : -1;
}

const PenjualanPeriode::Barang* PenjualanPeriode::barang(qint64 id) const {
    const qint64 i = slot(id);
    return i >= 0 && m_barang[size_t(i)].grup >= 0 ? &m_barang[size_t(i)] : nullptr;
}

void PenjualanPeriode::bacaBarang(const Database& db) {
    if (m_baris.empty())
        return;
    // A slot per id between the smallest and the largest the lines name: item ids are handed out one
    // after another, so this is compact and needs no lookup. Far-apart ids get a sorted list instead.
    const auto [minId, maxId] =
        std::minmax_element(m_baris.begin(), m_baris.end(),
                            [](const Baris& a, const Baris& b) { return a.idBarang < b.idBarang; });
    m_idAwal = minId->idBarang;
    const qint64 span = maxId->idBarang - m_idAwal + 1;
    if (span > std::max<qint64>(qint64(m_baris.size()) * 4, qint64(1) << 20)) {
        for (const Baris& b : m_baris)
            m_idUrut.push_back(b.idBarang);
        std::sort(m_idUrut.begin(), m_idUrut.end());
        m_idUrut.erase(std::unique(m_idUrut.begin(), m_idUrut.end()), m_idUrut.end());
        m_barang.assign(m_idUrut.size(), Barang{kNull, kNull, kNull, -1});
    } else {
        m_barang.assign(size_t(span), Barang{kNull, kNull, kNull, -1});
    }
    std::vector<char> dipakai(m_barang.size(), 0);
    for (const Baris& b : m_baris)
        dipakai[size_t(slot(b.idBarang))] = 1;

    QByteArray namaSebelum;
    Database::Row::Kind jenisSebelum = Database::Row::Kind::Null;
    db.forEachRow(
        QStringLiteral("SELECT id, isi_dus, isi_pak_rcg, harga_modal, nama_barang FROM barang "
                       "INDEXED BY idx_barang_nama_isi ORDER BY nama_barang"),
        {}, [&](const Database::Row& row) {
            const qint64 i = slot(row.integer(0));
            if (i < 0 || !dipakai[size_t(i)])
                return;
            // SQL groups a text and a blob of the same bytes apart.
            const Database::Row::Kind jenis = row.kind(4);
            const QByteArrayView nama = row.utf8(4);
            if (m_wakil.empty() || jenis != jenisSebelum || nama != QByteArrayView(namaSebelum)) {
                m_wakil.push_back(0);
                namaSebelum = nama.toByteArray();
                jenisSebelum = jenis;
            }
            m_wakil.back() = row.integer(0);
            m_barang[size_t(i)] = {angka(row, 1), angka(row, 2), angka(row, 3), qint32(m_wakil.size() - 1)};
        });
}
