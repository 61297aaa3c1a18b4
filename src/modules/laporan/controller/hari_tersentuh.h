#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <map>
#include <optional>
#include <set>

#include "database/database.h"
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
