// The stock take's typed search beside the same search through the file, then posting a stock take of 1 000
// and of 100 000 counted items (two in three of them off), on a shop of 100 000 items with 300 000 ledger
// rows. Beside each figure, its anchor in the same run on the same shop: the same session posted the way it
// was before, a read of the stored stock and a ledger row and an item update per counted item, through the
// one ledger writer, in one transaction; and the window thread's longest pause while the posting runs on the
// worker, beside the posting run on the window thread itself.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <memory>

#include "../tests/support/demo_items.h"
#include "../tests/support/fixed_clock.h"
#include "bench_timing.h"
#include "core/config/session_manager.h"
#include "core/platform/clock.h"
#include "database/database_helper.h"
#include "modules/barang/controller/barang_controller.h"
#include "modules/stok/controller/stok_opname_controller.h"
#include "repository/stok_ledger.h"

namespace {

QTextStream& out = benchOut();

void fillLedger(Database& db, int rows, int items) {
    db.execute(
        QStringLiteral(
            "INSERT INTO riwayat_stok (id_barang, jenis_transaksi, qty, satuan, no_transaksi, keterangan, "
            "masuk, keluar, saldo, nama_pihak, stok_akhir, created_at) "
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
            "SELECT (i * 7919) % ? + 1, 'KSR', 1, 'PCS', 'N-' || i, 'Penjualan Kasir', 0, 1, i % 500, "
            "'UMUM/CASH', i % 500, '2025-01-01T10:00:00.000' FROM n"),
        {rows, items});
}

// A new session over the whole shop with `count` items counted as the scanner would leave them: the
// stock when counted is the stored one, and two counts in three are one off.
qint64 countedSession(Database& db, int count) {
    auto& opname = StokOpnameController::instance();
    const qint64 id = opname.mulai(StokOpnameController::Lingkup::Semua, QString())->id;
    db.execute(
        QStringLiteral("INSERT INTO detail_stok_opname (id_opname, id_barang, qty_hitung, stok_saat_hitung, "
                       "id_riwayat_hitung, created_at, updated_at) SELECT ?, id, COALESCE(stok, 0) + "
                       "(id % 3) - 1, COALESCE(stok, 0), 0, '2025-03-05T10:00:00.000', "
                       "'2025-03-05T10:00:00.000' FROM barang ORDER BY id LIMIT ?"),
        {id, count});
    return id;
}

// The posting as it was: one read and two writes per counted item.
void postPerItem(Database& db, qint64 idOpname) {
    db.transaction([&] {
        const QString no =
            db.scalar(QStringLiteral("SELECT no_opname FROM stok_opname WHERE id = ?"), {idOpname})
                .toString();
        const QString waktu = Clock::nowTimestamp();
        struct Baris {
            qint64 idBarang;
            double qtyHitung;
            double stokSaatHitung;
        };
        QList<Baris> baris;
        db.forEachRow(QStringLiteral("SELECT id_barang, qty_hitung, stok_saat_hitung FROM detail_stok_opname "
                                     "WHERE id_opname = ? ORDER BY id"),
                      {idOpname}, [&](const Database::Row& r) {
                          baris.append({r.integer(0), r.real(1), r.real(2)});
                      });
        for (const Baris& b : baris) {
            const auto stored = db.rawQuery(
                QStringLiteral("SELECT stok, nama_barang FROM barang WHERE id = ?"), {b.idBarang});
            const double selisih = b.qtyHitung - b.stokSaatHitung;
            if (std::fabs(selisih) < 1e-9)
                continue;
            const double sekarang = stored.first().value(QStringLiteral("stok")).toDouble();
            StokLedger::apply(db,
                              StokLedger::stockTake(b.idBarang, b.qtyHitung, sekarang + selisih, no, waktu));
        }
        db.execute(QStringLiteral("UPDATE stok_opname SET status = 'POSTED', posted_at = ? WHERE id = ?"),
                   {waktu, idOpname});
    });
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    qputenv("LUMERA_DATA_DIR", dir.path().toUtf8());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    SessionManager::init();
    SessionManager::loginUser(1, QStringLiteral("Bench"), QStringLiteral("OWNER"));
    Clock::install(std::make_unique<FixedClock>(QDateTime(QDate(2025, 3, 5), QTime(10, 0))));
    const int itemCount = 100000;
    Database& db = DatabaseHelper::instance().database();
    DemoItems::storeItems(db, DemoItems::generate(itemCount));
    fillLedger(db, 300000, itemCount);
    db.execute(QStringLiteral("ANALYZE"));
    out << QStringLiteral("%1 items, %2 ledger rows\n")
               .arg(itemCount)
               .arg(db.scalar(QStringLiteral("SELECT COUNT(*) FROM riwayat_stok")).toLongLong());
    BarangController::instance().loadBarang();
    auto& opname = StokOpnameController::instance();

    // Typed text at the stock take's Enter: a part of a name found among 100 000 items.
    int next = 0;
    const KatalogBarang items = BarangController::instance().catalogue();
    auto potongan = [&] { return items.at((next++ * 7919) % items.size()).namaBarang.mid(2, 6); };
    benchRow("typed text looked up in the kept item list, median of 20",
             medianMs(20, [&] { opname.cari(potongan()); }));
    BarangController::instance().reset();
    benchRow("  anchor: the same through the file (LIKE over code and name), median of 20",
             medianMs(20, [&] { opname.cari(potongan()); }));
    BarangController::instance().loadBarang();

    for (const int count : {1000, 100000}) {
        out << QStringLiteral("%1 counted items\n").arg(count);
        qint64 id = countedSession(db, count);
        StokOpnameController::HasilPosting hasil;
        benchRow("stock take posted: the session's writes (set-based)",
                 onceMs([&] { hasil = StokOpnameController::tulisPosting(db, id, false, nullptr); }));
        out << "    ledger rows written: " << hasil.barisLedger << "\n";
        id = countedSession(db, count);
        benchRow("  anchor: the same session posted item by item", onceMs([&] { postPerItem(db, id); }));
        // The window's posting: written on the worker, the kept item list read again on the read
        // worker and taken in here. What counts is the longest the window thread went without turning
        // its event loop (a timer asks every 5 ms) until the list was taken in.
        id = countedSession(db, count);
        const int reads = BarangController::instance().catalogueReads();
        QObject page;
        bool selesai = false;
        qint64 terpanjang = 0;
        QElapsedTimer sejak;
        QElapsedTimer semua;
        QTimer detak;
        QObject::connect(&detak, &QTimer::timeout,
                         [&] { terpanjang = std::max(terpanjang, sejak.restart()); });
        semua.start();
        sejak.start();
        detak.start(5);
        opname.postingLatar(id, false, &page, {}, [&](bool, const QString&, const auto&) { selesai = true; });
        while (!selesai || BarangController::instance().catalogueReads() == reads)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        detak.stop();
        terpanjang = std::max(terpanjang, sejak.elapsed());
        benchRow("stock take posted from the window: all of it, until the list is current",
                 semua.nsecsElapsed() / 1e6);
        benchRow("  the window thread's longest pause meanwhile", double(terpanjang));
        id = countedSession(db, count);
        benchRow("  anchor: the same posting on the window thread (a pause as long)",
                 onceMs([&] { opname.posting(id, false); }));
    }
    return 0;
}
