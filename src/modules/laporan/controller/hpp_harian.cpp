#include "modules/laporan/controller/hpp_harian.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <mutex>
#include <set>
#include <vector>

#include "modules/laporan/controller/jumlah_harian.h"
#include "modules/laporan/controller/penjualan_periode.h"

namespace {

// More days touched than this since the last report: reading the period again is as quick.
constexpr size_t kHariMaks = 64;
constexpr int kPanjangHari = 10;

std::atomic<quint64> s_barisDibaca{0};

// The smallest text above every text that starts with `awal` (its last character raised by one).
QByteArray batasAtas(QByteArray hari) {
    if (!hari.isEmpty())
        hari[hari.size() - 1] = char(hari.at(hari.size() - 1) + 1);
    return hari;
}

// The first ten characters of a stored time, as substr(tanggal, 1, 10) gives them; a time of other
// characters than ASCII falls back to the general rule.
QByteArray hariDari(QByteArrayView utf8) {
    for (int i = 0; i < std::min<int>(int(utf8.size()), kPanjangHari); ++i) {
        if (uchar(utf8.at(i)) >= 0x80)
            return QString::fromUtf8(utf8).left(kPanjangHari).toUtf8();
    }
    return utf8.first(std::min<qsizetype>(utf8.size(), kPanjangHari)).toByteArray();
}

bool sama(double a, double b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

bool biayaSama(const KatalogLaporan::Barang* a, const KatalogLaporan::Barang* b) {
    if (!a || !b)
        return a == b;
    return sama(a->hargaModal, b->hargaModal) && sama(a->isiDus, b->isiDus) && sama(a->isiPak, b->isiPak) &&
           a->dasar == b->dasar;
}

}  // namespace

double HppHarian::hitung(const Database& db, const QString& awalText, const QString& batasText,
                         quint64 sampai) {
    static std::mutex mutex;
    static HppHarian kept;
    const std::lock_guard<std::mutex> lock(mutex);
    const QByteArray awal = awalText.toUtf8(), batas = batasText.toUtf8();
    if (batas <= awal)
        return 0;
    HppHarian& h = kept;
    const auto katalog = KatalogLaporan::terkini(db, sampai);
    PerubahanData::Posisi posisi;
    const auto ubah = PerubahanData::sejak(db, h.m_posisi, sampai, &posisi);
    try {
        if (!ubah || !h.m_katalog || !h.terapkan(db, *ubah, katalog))
            h.kosongkan();
        h.m_katalog = katalog;
        h.m_posisi = posisi;
        // The kept days grow to cover the period when it meets them; another period starts afresh.
        if (!h.m_batas.isEmpty() && (batas < h.m_dari || awal > h.m_batas))
            h.kosongkan();
        if (h.m_batas.isEmpty()) {
            if (!h.baca(db, awal, batas)) {
                h.kosongkan();
                return langsung(db, awal, batas, katalog);
            }
            h.m_dari = awal;
            h.m_batas = batas;
        } else {
            if (awal < h.m_dari) {
                if (!h.baca(db, awal, h.m_dari)) {
                    h.kosongkan();
                    return langsung(db, awal, batas, katalog);
                }
                h.m_dari = awal;
            }
            if (batas > h.m_batas) {
                if (!h.baca(db, h.m_batas, batas)) {
                    h.kosongkan();
                    return langsung(db, awal, batas, katalog);
                }
                h.m_batas = batas;
            }
        }
        return h.jumlah(awal, batas);
    } catch (...) {
        h.kosongkan();
        throw;
    }
}

double HppHarian::langsung(const Database& db, const QByteArray& awal, const QByteArray& batas,
                           const std::shared_ptr<const KatalogLaporan>& katalog) {
    HppHarian sekali;
    sekali.m_katalog = katalog;
    sekali.baca(db, awal, batas, true);
    return sekali.jumlah(awal, batas);
}

quint64 HppHarian::jumlahBarisDibaca() {
    return s_barisDibaca;
}

void HppHarian::kosongkan() {
    m_hari.clear();
    m_dari.clear();
    m_batas.clear();
}

double HppHarian::jumlah(const QByteArray& awal, const QByteArray& batas) const {
    double total = 0;
    for (auto it = m_hari.lower_bound(awal); it != m_hari.end() && it->first < batas; ++it)
        total += it->second.hpp;
    return total;
}

bool HppHarian::baca(const Database& db, const QByteArray& awal, const QByteArray& batas, bool bolehGanjil) {
    // Sales come in time order, so a day's sales follow one another: the day of the sale before is
    // nearly always the day of this one.
    std::vector<qint64> ids;
    std::vector<std::pair<qint64, Hari*>> hariJual;
    bool ganjil = false;
    Hari* terakhir = nullptr;
    QByteArray hariTerakhir;
    db.forEachRow(
        QStringLiteral("SELECT id, tanggal FROM transaksi WHERE tanggal >= ? AND tanggal < ?"),
        {QString::fromUtf8(awal), QString::fromUtf8(batas)}, [&](const Database::Row& row) {
            const qint64 id = row.integer(0);
            const QByteArrayView teks = row.utf8(1);
            if (!terakhir || !teks.startsWith(hariTerakhir) || hariTerakhir.size() != kPanjangHari) {
                hariTerakhir = hariDari(teks);
                ganjil = ganjil || hariTerakhir.size() != kPanjangHari;
                auto [it, baru] = m_hari.try_emplace(hariTerakhir);
                if (baru)
                    it->second.jualMin = it->second.barisMin = std::numeric_limits<qint64>::max();
                terakhir = &it->second;
            }
            terakhir->jualMin = std::min(terakhir->jualMin, id);
            terakhir->jualMaks = std::max(terakhir->jualMaks, id);
            ids.push_back(id);
            hariJual.emplace_back(id, terakhir);
        });
    if (ganjil && !bolehGanjil)
        return false;
    // A product that is NULL (NaN here) is left out, as SUM leaves it out.
    const KatalogLaporan& katalog = *m_katalog;
    untukSetiapBarisHari(db, hariJual, ids, [&](Hari& hari, const PenjualanPeriode::Baris& b) {
        ++s_barisDibaca;
        const KatalogLaporan::Barang* item = katalog.barang(b.idBarang);
        if (!item)
            return;
        const double nilai = PenjualanPeriode::qtyDasar(b, *item) * item->hargaModal;
        if (!std::isnan(nilai))
            hari.hpp += nilai;
    });
    return true;
}

bool HppHarian::terapkan(const Database& db, const PerubahanData::Perubahan& ubah,
                         const std::shared_ptr<const KatalogLaporan>& katalog) {
    // An item whose cost, contents or base unit changed, or that came or went, changes every day it sold.
    for (const qint64 id : ubah.barang) {
        if (!biayaSama(m_katalog->barang(id), katalog->barang(id)))
            return false;
    }
    m_katalog = katalog;
    if (m_batas.isEmpty() || (ubah.transaksi.isEmpty() && ubah.detailTransaksi.isEmpty()))
        return true;
    // A sale of an odd time has no day any kept figure can hold.
    const auto kotor = hariTersentuh(db, m_hari, ubah, m_dari, m_batas, kHariMaks,
                                     [](QByteArrayView teks, qint64, std::set<QByteArray>& hari) {
                                         const QByteArray satu = hariDari(teks);
                                         hari.insert(satu);
                                         return satu.size() == kPanjangHari;
                                     });
    if (!kotor)
        return false;
    for (const QByteArray& hari : *kotor) {
        m_hari.erase(hari);
        if (!baca(db, hari, batasAtas(hari), false))
            return false;
    }
    return true;
}
