#include "modules/laporan/controller/barang_harian.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <mutex>
#include <set>
#include <utility>

#include "modules/laporan/controller/jumlah_harian.h"
#include "modules/laporan/controller/penjualan_periode.h"

namespace {

constexpr double kNull = std::numeric_limits<double>::quiet_NaN();
// More days touched than this since the last report: reading the period again is as quick.
constexpr size_t kHariMaks = 64;
constexpr int kPanjangHari = 10;
// The date filter of the report compares its texts over a few days more on either side (the reach
// of a zone suffix and of a day or an hour past its end): a sale of an odd time that far away may
// still fall in the period.
constexpr int kJangkauSebelum = 4;
constexpr int kJangkauSesudah = 2;

std::atomic<quint64> s_barisDibaca{0};

QByteArray teksHari(const QDate& d) {
    return d.toString(Qt::ISODate).toLatin1();
}

// The smallest text above every text that starts with `hari`.
QByteArray batasAtas(QByteArray hari) {
    if (!hari.isEmpty())
        hari[hari.size() - 1] = char(hari.at(hari.size() - 1) + 1);
    return hari;
}

bool angka(QByteArrayView t, qsizetype dari, qsizetype n, int maks) {
    int nilai = 0;
    for (qsizetype i = dari; i < dari + n; ++i) {
        if (t.at(i) < '0' || t.at(i) > '9')
            return false;
        nilai = nilai * 10 + (t.at(i) - '0');
    }
    return nilai <= maks;
}

// True when the first ten characters of a stored time are a real day.
bool hariPolos(QByteArrayView t) {
    if (t.size() < kPanjangHari || t.at(4) != '-' || t.at(7) != '-' || !angka(t, 0, 4, 9999) ||
        !angka(t, 5, 2, 12) || !angka(t, 8, 2, 31))
        return false;
    const QDate d = QDate::fromString(QString::fromLatin1(t.first(kPanjangHari)), Qt::ISODate);
    return d.isValid() && d.year() >= 1;
}

// True when what follows the day is nothing, or a time of day without a zone ("T" or a space, HH:MM,
// then optionally :SS and a fraction).
bool waktuPolos(QByteArrayView t) {
    if (t.size() == kPanjangHari)
        return true;
    if (t.size() < 16 || (t.at(10) != 'T' && t.at(10) != ' ') || !angka(t, 11, 2, 23) || t.at(13) != ':' ||
        !angka(t, 14, 2, 59))
        return false;
    if (t.size() == 16)
        return true;
    if (t.size() < 19 || t.at(16) != ':' || !angka(t, 17, 2, 59))
        return false;
    if (t.size() == 19)
        return true;
    return t.size() > 20 && t.at(19) == '.' && angka(t, 20, t.size() - 20, std::numeric_limits<int>::max());
}

// True when the day the report's filter takes from this time is its first ten characters on either
// engine.
bool polos(QByteArrayView t) {
    return hariPolos(t) && waktuPolos(t);
}

bool sama(double a, double b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

// Whether an item's base quantity of an older line (one without its stored contents) stays the same.
bool isiSama(const KatalogLaporan::Barang* a, const KatalogLaporan::Barang* b) {
    if (!a || !b)
        return true;  // an item that came or went: its lines count by whether it is there
    return sama(a->isiDus, b->isiDus) && sama(a->isiPak, b->isiPak) && a->dasar == b->dasar;
}

// A term into a day's sum: NaN stays until the first term that is not NULL.
void tambahkan(double& jumlah, double x) {
    if (!std::isnan(x))
        jumlah = std::isnan(jumlah) ? x : jumlah + x;
}

}  // namespace

void BarangHarian::Jumlah::tambah(double x) {
    if (!std::isnan(x)) {
        nilai += x;
        ada = true;
    }
}

namespace {
std::mutex s_mutex;
BarangHarian& kept() {
    static BarangHarian h;
    return h;
}
}  // namespace

std::optional<BarangHarian::Hasil> BarangHarian::hitung(const Database& db, const QDate& awal,
                                                        const QDate& akhir, quint64 sampai) {
    const std::lock_guard<std::mutex> lock(s_mutex);
    BarangHarian& h = kept();
    const auto katalog = KatalogLaporan::terkini(db, sampai);
    Hasil hasil{katalog, std::vector<Grup>(size_t(katalog->jumlahGrup()))};
    if (akhir < awal)
        return hasil;
    PerubahanData::Posisi posisi;
    const auto ubah = PerubahanData::sejak(db, h.m_posisi, sampai, &posisi);
    try {
        if (!ubah || !h.m_katalog || !h.terapkan(db, *ubah, katalog))
            h.kosongkan();
        h.m_katalog = katalog;
        h.m_posisi = posisi;
        const QByteArray dari = teksHari(awal.addDays(-kJangkauSebelum));
        const QByteArray batas = batasAtas(teksHari(akhir.addDays(kJangkauSesudah)));
        h.cakup(db, dari, batas);
        for (const auto& [id, teks] : h.m_ganjil) {
            if (teks >= dari && teks < batas)
                return std::nullopt;
        }
        const QByteArray awalTeks = teksHari(awal), batasTeks = batasAtas(teksHari(akhir));
        // The days' items are at random over the catalogue: fetched a run ahead, as the lines are.
        constexpr size_t kMuka = 16;
        for (auto it = h.m_hari.lower_bound(awalTeks); it != h.m_hari.end() && it->first < batasTeks; ++it) {
            const std::vector<Entri>& entri = it->second.entri;
            for (size_t i = 0; i < entri.size(); ++i) {
                if (i + kMuka < entri.size())
                    katalog->ambilDulu(entri[i + kMuka].idBarang);
                const KatalogLaporan::Barang* item = katalog->barang(entri[i].idBarang);
                if (!item)
                    continue;  // no longer in the catalogue: the report's join drops its lines
                Grup& g = hasil.grup[size_t(item->grup)];
                g.berbaris = true;
                g.qty.tambah(entri[i].qty);
                g.omset.tambah(entri[i].omset);
            }
        }
        return hasil;
    } catch (...) {
        h.kosongkan();
        throw;
    }
}

void BarangHarian::lepas() {
    const std::lock_guard<std::mutex> lock(s_mutex);
    BarangHarian& h = kept();
    h.kosongkan();
    h.m_katalog.reset();
    h.m_posisi = {};
}

bool BarangHarian::lepasJikaBebas() {
    std::unique_lock<std::mutex> lock(s_mutex, std::try_to_lock);
    if (!lock.owns_lock())
        return false;
    BarangHarian& h = kept();
    h.kosongkan();
    h.m_katalog.reset();
    h.m_posisi = {};
    return true;
}

quint64 BarangHarian::jumlahBarisDibaca() {
    return s_barisDibaca;
}

size_t BarangHarian::jumlahHari() {
    const std::lock_guard<std::mutex> lock(s_mutex);
    return kept().m_hari.size();
}

void BarangHarian::kosongkan() {
    std::map<QByteArray, Hari>().swap(m_hari);
    m_ganjil.clear();
    m_dari.clear();
    m_batas.clear();
}

void BarangHarian::cakup(const Database& db, const QByteArray& awal, const QByteArray& batas) {
    // The kept days grow to cover the period when it meets them; another period starts afresh.
    if (!m_batas.isEmpty() && (batas < m_dari || awal > m_batas))
        kosongkan();
    if (m_batas.isEmpty()) {
        baca(db, awal, batas);
        m_dari = awal;
        m_batas = batas;
        return;
    }
    if (awal < m_dari) {
        baca(db, awal, m_dari);
        m_dari = awal;
    }
    if (batas > m_batas) {
        baca(db, m_batas, batas);
        m_batas = batas;
    }
}

void BarangHarian::baca(const Database& db, const QByteArray& awal, const QByteArray& batas) {
    // Sales come in time order, so the day of the sale before is nearly always the day of this one: its
    // ten characters were checked with that sale, and only the time of day is left.
    std::vector<qint64> ids;
    std::vector<std::pair<qint64, quint32>> hariJual;  // a sale's id and its day's place in `hari`
    std::vector<Hari*> hari;
    std::map<Hari*, quint32> tempatHari;
    Hari* terakhir = nullptr;
    quint32 tempatTerakhir = 0;
    QByteArray hariTerakhir;
    db.forEachRow(QStringLiteral("SELECT id, tanggal FROM transaksi WHERE tanggal >= ? AND tanggal < ?"),
                  {QString::fromUtf8(awal), QString::fromUtf8(batas)}, [&](const Database::Row& row) {
                      const qint64 id = row.integer(0);
                      const QByteArrayView teks = row.utf8(1);
                      const bool hariSama = terakhir && teks.startsWith(hariTerakhir);
                      if (!(hariSama ? waktuPolos(teks) : polos(teks))) {
                          m_ganjil[id] = teks.toByteArray();
                          return;
                      }
                      if (!hariSama) {
                          hariTerakhir = teks.first(kPanjangHari).toByteArray();
                          auto [it, baru] = m_hari.try_emplace(hariTerakhir);
                          if (baru)
                              it->second.jualMin = it->second.barisMin = std::numeric_limits<qint64>::max();
                          terakhir = &it->second;
                          const auto [t, pertama] = tempatHari.try_emplace(terakhir, quint32(hari.size()));
                          if (pertama)
                              hari.push_back(terakhir);
                          tempatTerakhir = t->second;
                      }
                      terakhir->jualMin = std::min(terakhir->jualMin, id);
                      terakhir->jualMaks = std::max(terakhir->jualMaks, id);
                      ids.push_back(id);
                      hariJual.emplace_back(id, tempatTerakhir);
                  });

    // Each line is added to its day's entry of the item as it is read, so a day's sum adds up in the
    // statement's walk over the lines. The entry is found through the item's place in the catalogue:
    // the day and the entry that place was last given.
    const KatalogLaporan& katalog = *m_katalog;
    struct Tanda {
        quint32 hari = 0;  // the day's place in `hari` + 1; 0: none yet
        quint32 entri = 0;
    };
    std::vector<Tanda> tanda(katalog.jumlahTempat());
    // Items no longer in the catalogue (their lines count again if one comes back under its id).
    std::map<std::pair<quint32, qint64>, quint32> tandaLain;
    struct Antre {
        quint32 hari;
        PenjualanPeriode::Baris baris;
        const KatalogLaporan::Barang* barang;
    };
    // The lines name items at random over a catalogue larger than the processor's cache: a batch of
    // them is taken in at a time, the entries it needs fetched first, still in line order.
    constexpr size_t kBatch = 256;
    std::vector<Antre> antre;
    antre.reserve(kBatch);
    auto ambil = [&] {
        for (const Antre& a : antre)
            katalog.ambilDulu(a.baris.idBarang);
        for (Antre& a : antre) {
            a.barang = katalog.barang(a.baris.idBarang);
            if (a.barang)
                __builtin_prefetch(&tanda[katalog.tempat(a.barang)]);
        }
        for (const Antre& a : antre) {
            std::vector<Entri>& entri = hari[a.hari]->entri;
            quint32* tempat;
            if (a.barang) {
                Tanda& t = tanda[katalog.tempat(a.barang)];
                if (t.hari != a.hari + 1)
                    t = {a.hari + 1, quint32(entri.size())};
                tempat = &t.entri;
            } else {
                tempat =
                    &tandaLain.try_emplace({a.hari, a.baris.idBarang}, quint32(entri.size())).first->second;
            }
            const double qty = a.barang ? PenjualanPeriode::qtyDasar(a.baris, *a.barang) : kNull;
            if (*tempat == entri.size()) {
                entri.push_back({a.baris.idBarang, qty, a.baris.subtotal});
            } else {
                Entri& e = entri[*tempat];
                tambahkan(e.qty, qty);
                tambahkan(e.omset, a.baris.subtotal);
            }
        }
        s_barisDibaca += antre.size();
        antre.clear();
    };
    untukSetiapBarisHari(
        db, hariJual, ids, [&](quint32 t) -> Hari& { return *hari[t]; },
        [&](quint32 t, const PenjualanPeriode::Baris& b) {
            antre.push_back({t, b, nullptr});
            if (antre.size() == kBatch)
                ambil();
        });
    ambil();
    for (Hari* h : hari)
        h->entri.shrink_to_fit();
}

bool BarangHarian::terapkan(const Database& db, const PerubahanData::Perubahan& ubah,
                            const std::shared_ptr<const KatalogLaporan>& katalog) {
    for (const qint64 id : ubah.barang) {
        if (!isiSama(m_katalog->barang(id), katalog->barang(id)))
            return false;
    }
    m_katalog = katalog;
    if (m_batas.isEmpty() || (ubah.transaksi.isEmpty() && ubah.detailTransaksi.isEmpty()))
        return true;
    // A changed sale is noted as odd again below when its time still is.
    for (const qint64 id : ubah.transaksi)
        m_ganjil.erase(id);
    const auto kotor = hariTersentuh(db, m_hari, ubah, m_dari, m_batas, kHariMaks,
                                     [this](QByteArrayView teks, qint64 idJual, std::set<QByteArray>& hari) {
                                         if (!polos(teks)) {
                                             if (idJual > 0)
                                                 m_ganjil[idJual] = teks.toByteArray();
                                         } else {
                                             hari.insert(teks.first(kPanjangHari).toByteArray());
                                         }
                                         return true;
                                     });
    if (!kotor)
        return false;
    for (const QByteArray& hari : *kotor) {
        m_hari.erase(hari);
        baca(db, hari, batasAtas(hari));
    }
    return true;
}
