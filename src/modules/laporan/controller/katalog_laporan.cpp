#include "modules/laporan/controller/katalog_laporan.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <mutex>

#include "database/dialek.h"
#include "modules/laporan/controller/perubahan_data.h"

namespace {

constexpr double kNull = std::numeric_limits<double>::quiet_NaN();

// A NULL cell is NaN: SQLite stores no NaN, and NaN, like NULL, spreads through arithmetic.
double angka(const Database::Row& row, int column) {
    return row.kind(column) == Database::Row::Kind::Null ? kNull : row.real(column);
}

Satuan::Kata kataDasar(const Database::Row& row, int column) {
    return row.kind(column) == Database::Row::Kind::Text ? Satuan::kata(row.utf8(column))
                                                         : Satuan::Kata::Lain;
}

// More changed items than this since the last report: reading everything again is as quick.
constexpr int kUbahMaks = 1000;

std::atomic<quint64> s_bacaPenuh{0};

// A name and its kind as 64 bits: a rename is told by it without keeping every item's name (megabytes
// on a large catalogue). Two names meeting on the same bits is a chance of one in 2^64 per rename.
quint64 sidikNama(Database::Row::Kind jenis, QByteArrayView nama) {
    return quint64(qHash(nama, size_t(0x9E3779B97F4A7C15ULL) ^ size_t(jenis)));
}

}  // namespace

std::shared_ptr<const KatalogLaporan> KatalogLaporan::terkini(const Database& db,
                                                              std::optional<quint64> sampai) {
    static std::mutex mutex;
    static std::shared_ptr<KatalogLaporan> kept;
    const std::lock_guard<std::mutex> lock(mutex);
    PerubahanData::Posisi posisi;
    const auto changed = PerubahanData::sejak(db, kept ? kept->m_posisi : PerubahanData::Posisi{},
                                              sampai ? *sampai : PerubahanData::terkini(), &posisi);
    if (kept && changed && changed->barang.size() <= kUbahMaks) {
        if (changed->barang.isEmpty()) {
            kept->m_posisi = posisi;
            return kept;
        }
        // A report still holding the kept copy keeps it as it was.
        auto copy = kept.use_count() > 1 ? std::make_shared<KatalogLaporan>(*kept) : kept;
        if (copy->terapkan(db, changed->barang)) {
            copy->m_posisi = posisi;
            kept = copy;
            return kept;
        }
    }
    kept.reset();
    auto fresh = std::make_shared<KatalogLaporan>();
    fresh->m_posisi = posisi;
    fresh->baca(db);
    ++s_bacaPenuh;
    kept = fresh;
    return kept;
}

quint64 KatalogLaporan::jumlahBacaPenuh() {
    return s_bacaPenuh;
}

qint64 KatalogLaporan::slot(qint64 id) const {
    if (m_idUrut.empty()) {
        const qint64 i = id - m_idAwal;
        return i >= 0 && i < qint64(m_barang.size()) ? i : -1;
    }
    return slotUrut(id);
}

qint64 KatalogLaporan::slotUrut(qint64 id) const {
    const auto it = std::lower_bound(m_idUrut.begin(), m_idUrut.end(), id);
    return it != m_idUrut.end() && *it == id ? qint64(it - m_idUrut.begin()) : -1;
}

void KatalogLaporan::baca(const Database& db) {
    // One pass in name order numbers the names; the entries are then placed by id.
    struct Entri {
        qint64 id;
        Barang barang;
        quint64 sidik;
    };
    std::vector<Entri> entri;
    const QString sql =
        QStringLiteral(
            "SELECT id, isi_dus, isi_pak_rcg, harga_modal, nama_barang, satuan_dasar FROM barang%1 "
            "ORDER BY nama_barang")
            .arg(Dialek::pakaiIndeks(db.mesin(), QStringLiteral("idx_barang_nama_isi")));
    QByteArray namaSebelum;
    Database::Row::Kind jenisSebelum = Database::Row::Kind::Null;
    db.forEachRow(sql, {}, [&](const Database::Row& row) {
        // SQL groups a text and a blob of the same bytes apart.
        const Database::Row::Kind jenis = row.kind(4);
        const QByteArrayView nama = row.utf8(4);
        if (entri.empty() || jenis != jenisSebelum || nama != QByteArrayView(namaSebelum)) {
            m_wakil.push_back(0);
            namaSebelum = nama.toByteArray();
            jenisSebelum = jenis;
        }
        m_wakil.back() = row.integer(0);
        entri.push_back(
            {row.integer(0),
             {angka(row, 1), angka(row, 2), angka(row, 3), kataDasar(row, 5), qint32(m_wakil.size() - 1)},
             sidikNama(jenis, nama)});
    });
    if (entri.empty())
        return;
    // A slot per id between the smallest and the largest: item ids are handed out one after another,
    // so this is compact and needs no lookup. Far-apart ids get a sorted list instead.
    const auto [kecil, besar] = std::minmax_element(
        entri.begin(), entri.end(), [](const Entri& a, const Entri& b) { return a.id < b.id; });
    m_idAwal = kecil->id;
    const qint64 span = besar->id - m_idAwal + 1;
    if (span > std::max<qint64>(qint64(entri.size()) * 4, qint64(1) << 20)) {
        for (const Entri& e : entri)
            m_idUrut.push_back(e.id);
        std::sort(m_idUrut.begin(), m_idUrut.end());
        m_barang.assign(m_idUrut.size(), Barang{kNull, kNull, kNull, Satuan::Kata::Lain, -1});
    } else {
        m_barang.assign(size_t(span), Barang{kNull, kNull, kNull, Satuan::Kata::Lain, -1});
    }
    m_sidikNama.assign(m_barang.size(), 0);
    for (const Entri& e : entri) {
        const size_t i = size_t(slot(e.id));
        m_barang[i] = e.barang;
        m_sidikNama[i] = e.sidik;
    }
}

bool KatalogLaporan::terapkan(const Database& db, const QSet<qint64>& ids) {
    for (const qint64 id : ids) {
        const qint64 i = slot(id);
        if (i < 0 || m_barang[size_t(i)].grup < 0)
            return false;  // a new item: its name needs a place among the others
        bool ada = false, namaSama = false;
        Barang baru = m_barang[size_t(i)];
        db.forEachRow(QStringLiteral("SELECT isi_dus, isi_pak_rcg, harga_modal, nama_barang, satuan_dasar "
                                     "FROM barang WHERE id = ?"),
                      {id}, [&](const Database::Row& row) {
                          ada = true;
                          namaSama = sidikNama(row.kind(3), row.utf8(3)) == m_sidikNama[size_t(i)];
                          baru.isiDus = angka(row, 0);
                          baru.isiPak = angka(row, 1);
                          baru.hargaModal = angka(row, 2);
                          baru.dasar = kataDasar(row, 4);
                      });
        if (!ada || !namaSama)
            return false;  // removed or renamed: the groups change
        m_barang[size_t(i)] = baru;
    }
    return true;
}
