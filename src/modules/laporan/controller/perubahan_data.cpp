#include "modules/laporan/controller/perubahan_data.h"

#include <QCoreApplication>
#include <QMutex>
#include <QThread>
#include <algorithm>
#include <deque>

#include "database/database_helper.h"

namespace {

// More changed rows than this in one table: a kept copy reads everything again just as quickly.
constexpr int kBarisMaks = 5000;
// Notes kept for a reader that comes late; one further behind reads everything again.
constexpr size_t kCatatanMaks = 256;
// Connections remembered per kept copy: the window thread's and the read worker's, and a few reopened.
constexpr size_t kKoneksiMaks = 4;

struct Catatan {
    quint64 nomor = 0;
    // Nothing: the changes could not be told row by row.
    std::optional<PerubahanData::Perubahan> isi;
};

struct Keadaan {
    QMutex mutex;
    std::deque<Catatan> catatan;
    quint64 terakhir = 0;  // the newest note's number; 0 before the first
    Database::Mark mark;   // where the main connection stood at the newest note
};

Keadaan& keadaan() {
    static Keadaan k;
    return k;
}

bool diThreadUtama() {
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

}  // namespace

void PerubahanData::catat() {
    if (!diThreadUtama())
        return;
    Keadaan& k = keadaan();
    const QMutexLocker lock(&k.mutex);
    Catatan c;
    try {
        const Database& db = DatabaseHelper::instance().database();
        const Database::Mark now = db.mark();
        if (k.terakhir > 0) {
            const auto barang = db.changedRowsSince(k.mark, QStringLiteral("barang"), kBarisMaks);
            const auto transaksi = db.changedRowsSince(k.mark, QStringLiteral("transaksi"), kBarisMaks);
            const auto detail = db.changedRowsSince(k.mark, QStringLiteral("detail_transaksi"), kBarisMaks);
            if (barang && transaksi && detail) {
                // Nothing written since: no note, every reader stays where it is. A write to other
                // tables (an expense, a kasbon payment) still gets an empty note: the worker sees the
                // file change and must know that none of it touches what it keeps.
                if (now.totalChanges == k.mark.totalChanges && now.journalEnd == k.mark.journalEnd)
                    return;
                c.isi = Perubahan{*barang, *transaksi, *detail};
            }
        }
        k.mark = now;
    } catch (const DatabaseError&) {
        k.mark = {};  // unknown: the next note tells nothing row by row either
    }
    c.nomor = ++k.terakhir;
    k.catatan.push_back(std::move(c));
    while (k.catatan.size() > kCatatanMaks)
        k.catatan.pop_front();
}

quint64 PerubahanData::terkini() {
    catat();
    Keadaan& k = keadaan();
    const QMutexLocker lock(&k.mutex);
    return k.terakhir;
}

std::optional<PerubahanData::Perubahan> PerubahanData::antara(quint64 dari, quint64 sampai) {
    Keadaan& k = keadaan();
    const QMutexLocker lock(&k.mutex);
    if (dari == 0)
        return std::nullopt;
    Perubahan semua;
    if (sampai <= dari)
        return semua;
    // A note the reader needs has been let go: it is too far behind.
    if (k.catatan.empty() || k.catatan.front().nomor > dari + 1)
        return std::nullopt;
    for (const Catatan& c : k.catatan) {
        if (c.nomor <= dari)
            continue;
        if (c.nomor > sampai)
            break;
        if (!c.isi)
            return std::nullopt;
        semua.barang.unite(c.isi->barang);
        semua.transaksi.unite(c.isi->transaksi);
        semua.detailTransaksi.unite(c.isi->detailTransaksi);
    }
    return semua;
}

std::optional<PerubahanData::Perubahan> PerubahanData::sejak(const Database& db, const Posisi& dari,
                                                             quint64 sampai, Posisi* baru) {
    const Database::Mark now = db.mark();
    const auto sama = [&](const Posisi::Baca& b) { return b.mark.generation == now.generation; };
    const auto lama = std::find_if(dari.baca.begin(), dari.baca.end(), sama);
    const bool dikenal = lama != dari.baca.end();
    const Posisi::Baca sebelumnya = dikenal ? *lama : Posisi::Baca{};
    baru->catatan = sampai;
    std::vector<Posisi::Baca> baca{{now, sampai}};
    for (const Posisi::Baca& b : dari.baca) {
        if (!sama(b) && b.mark.generation != 0 && baca.size() < kKoneksiMaks)
            baca.push_back(b);
    }
    baru->baca = std::move(baca);
    // A connection never seen before cannot tell whether the file changed behind the notes.
    if (dari.catatan == 0 || sampai == 0 || !dikenal)
        return std::nullopt;
    if (sebelumnya.mark.dataVersion != now.dataVersion && sampai <= sebelumnya.catatan)
        return std::nullopt;
    return antara(dari.catatan, sampai);
}
