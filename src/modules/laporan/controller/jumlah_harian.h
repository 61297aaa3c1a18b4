#pragma once

// What the sums kept per day between reports (HppHarian, BarangHarian) share: how a day is read, and
// which kept days a batch of the program's own writes touches.

#include <QByteArray>
#include <QByteArrayView>
#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "database/database.h"
#include "modules/laporan/controller/penjualan_periode.h"
#include "modules/laporan/controller/perubahan_data.h"

// The kept days a batch of the program's own writes touches, for the sums kept per day between reports
// (HppHarian, BarangHarian): every kept day whose sale or line ids reach over a changed row (where the
// row was counted before), and the day each changed row's sale counts in now. For the latter
// `hariIni(teks, idJual, kotor)` is given the sale's stored time when it lies in [dari, batas) (idJual is
// 0 for a line) and notes its day in `kotor`; it returns false when nothing kept can follow. Nothing
// either when the batch reaches more than `maks` days.
template <class Hari, class HariIni>
std::optional<std::set<QByteArray>> hariTersentuh(const Database& db, const std::map<QByteArray, Hari>& kept,
                                                  const PerubahanData::Perubahan& ubah,
                                                  const QByteArray& dari, const QByteArray& batas,
                                                  size_t maks, HariIni&& hariIni) {
    if (size_t(ubah.transaksi.size() + ubah.detailTransaksi.size()) > maks * 16)
        return std::nullopt;
    std::set<QByteArray> kotor;
    auto sebelumnya = [&](qint64 id, bool baris) {
        for (const auto& [hari, h] : kept) {
            if (baris ? (id >= h.barisMin && id <= h.barisMaks) : (id >= h.jualMin && id <= h.jualMaks))
                kotor.insert(hari);
        }
    };
    bool terus = true;
    auto sekarang = [&](const QString& sql, qint64 id, qint64 idJual) {
        db.forEachRow(sql, {id}, [&](const Database::Row& row) {
            if (!terus || row.kind(0) == Database::Row::Kind::Null)
                return;
            const QByteArrayView teks = row.utf8(0);
            if (teks < QByteArrayView(dari) || teks >= QByteArrayView(batas))
                return;
            terus = hariIni(teks, idJual, kotor);
        });
        return terus;
    };
    for (const qint64 id : ubah.transaksi) {
        sebelumnya(id, false);
        if (!sekarang(QStringLiteral("SELECT tanggal FROM transaksi WHERE id = ?"), id, id))
            return std::nullopt;
    }
    for (const qint64 id : ubah.detailTransaksi) {
        sebelumnya(id, true);
        if (!sekarang(QStringLiteral("SELECT t.tanggal FROM detail_transaksi d JOIN transaksi t ON t.id = "
                                     "d.id_transaksi WHERE d.id = ?"),
                      id, 0))
            return std::nullopt;
    }
    if (kotor.size() > maks)
        return std::nullopt;
    return kotor;
}

// Walks the lines of the sales in `hariJual` (each sale's id with where its kept day is: `hariDari` gives
// the day) in (sale, line) order, as the statement over the lines walks them, so a day's sum adds up in
// the statement's order. Each line's id widens its day's range before `tiapBaris(tempat, baris)` takes
// the line in.
template <class Tempat, class HariDari, class TiapBaris>
void untukSetiapBarisHari(const Database& db, std::vector<std::pair<qint64, Tempat>>& hariJual,
                          std::vector<qint64>& ids, HariDari&& hariDari, TiapBaris&& tiapBaris) {
    std::sort(hariJual.begin(), hariJual.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::sort(ids.begin(), ids.end());
    size_t j = 0;
    PenjualanPeriode::untukSetiapBaris(db, ids,
                                       [&](qint64 idBaris, qint64 idJual, const PenjualanPeriode::Baris& b) {
                                           while (hariJual[j].first < idJual)
                                               ++j;
                                           auto& hari = hariDari(hariJual[j].second);
                                           hari.barisMin = std::min(hari.barisMin, idBaris);
                                           hari.barisMaks = std::max(hari.barisMaks, idBaris);
                                           tiapBaris(hariJual[j].second, b);
                                       });
}

// The same with each sale's day given by its address: `tiapBaris(hari, baris)`.
template <class Hari, class TiapBaris>
void untukSetiapBarisHari(const Database& db, std::vector<std::pair<qint64, Hari*>>& hariJual,
                          std::vector<qint64>& ids, TiapBaris&& tiapBaris) {
    untukSetiapBarisHari(
        db, hariJual, ids, [](Hari* hari) -> Hari& { return *hari; },
        [&](Hari* hari, const PenjualanPeriode::Baris& b) { tiapBaris(*hari, b); });
}
