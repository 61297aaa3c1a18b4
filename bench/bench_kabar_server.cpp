// The server engine's announcements of changed rows: what they add to storing a sale (200 five-line
// sales with the announcing triggers beside 200 without them, interleaved in rounds of 50 on the same
// database), and how soon another till's stock change reaches the kept catalogue, beside reading the
// catalogue whole (what the file engine does instead). Runs on the server engine only
// (LUMERA_DB_ENGINE=postgresql and the server's settings); on its own database, dropped at the end.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include "../tests/support/demo_items.h"
#include "bench_sale.h"
#include "bench_timing.h"
#include "database/database_helper.h"
#include "modules/barang/controller/barang_controller.h"
#include "modules/kasir/controller/kasir_controller.h"

namespace {

const QString kMaintenance = QStringLiteral("bench_kabar_pemeliharaan");
const QString kOther = QStringLiteral("bench_kabar_lain");

void onMaintenance(const QString& sql) {
    const QByteArray wanted = qgetenv("LUMERA_DB_NAME");
    qputenv("LUMERA_DB_NAME", "postgres");
    DatabaseHelper::bukaServer(kMaintenance, false);
    qputenv("LUMERA_DB_NAME", wanted);
    {
        QSqlQuery q(QSqlDatabase::database(kMaintenance));
        if (!q.exec(sql))
            qFatal("%s", qPrintable(sql));
    }
    QSqlDatabase::database(kMaintenance).close();
    QSqlDatabase::removeDatabase(kMaintenance);
}

void withoutNotices(Database& db) {
    for (const char* table : {"barang", "members", "transaksi", "detail_transaksi"}) {
        for (const char* kind : {"sisip", "ubah", "hapus", "kosong"})
            db.execute(QStringLiteral("DROP TRIGGER IF EXISTS %1_kabar_%2 ON %1")
                           .arg(QLatin1String(table), QLatin1String(kind)));
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    qputenv("LUMERA_INITIAL_OWNER_PASSWORD", "bench");
    QTemporaryDir dir;
    qputenv("LUMERA_DATA_DIR", dir.path().toUtf8());
    if (qgetenv("LUMERA_DB_ENGINE") != "postgresql") {
        benchOut() << "server engine only (LUMERA_DB_ENGINE=postgresql)\n";
        return 0;
    }
    const QString name = QStringLiteral("lumera_bench_kabar_%1").arg(QCoreApplication::applicationPid());
    onMaintenance(QStringLiteral("CREATE DATABASE %1").arg(name));
    qputenv("LUMERA_DB_NAME", name.toUtf8());

    constexpr int kItems = 2000;
    DemoItems::storeItems(DatabaseHelper::instance().database(), DemoItems::generate(kItems));
    auto& items = BarangController::instance();
    auto& kasir = KasirController::instance();
    items.loadBarang();
    QRandomGenerator rng(11);

    // Rounds alternate, so the tables' growth weighs on both alike. A reopen creates the triggers again.
    QList<qint64> with, without;
    for (int round = 0; round < 8; ++round) {
        const bool notices = round % 2 == 0;
        DatabaseHelper::instance().close();
        Database& db = DatabaseHelper::instance().database();
        if (!notices)
            withoutNotices(db);
        items.loadBarang();
        for (int s = 0; s < 50; ++s) {
            const SimpanTransaksiInput in = benchSale(rng, items.catalogue(), 5, 1);
            QElapsedTimer t;
            t.start();
            if (!kasir.simpanTransaksi(in))
                qFatal("sale not stored");
            (notices ? with : without) << t.nsecsElapsed();
        }
    }
    auto median = [](QList<qint64> times) {
        std::sort(times.begin(), times.end());
        return times.at(times.size() / 2) / 1e6;
    };
    auto total = [](const QList<qint64>& times) {
        double sum = 0;
        for (qint64 t : times)
            sum += t / 1e6;
        return sum;
    };
    benchOut() << kItems << " items, " << with.size() << " + " << without.size() << " five-line sales\n";
    benchRow("store a sale, with the announcing triggers (median)", median(with));
    benchRow("store a sale, without them (anchor, median)", median(without));
    benchRow("200 sales with the triggers (total)", total(with));
    benchRow("200 sales without them (anchor, total)", total(without));

    // Another till changes one item's stock; the window thread's event loop brings it to the list.
    DatabaseHelper::instance().close();
    items.loadBarang();
    DatabaseHelper::bukaServer(kOther, false);
    QList<qint64> arrivals;
    for (int n = 0; n < 50; ++n) {
        const BarangModel b = items.catalogue().at(rng.bounded(kItems));
        const qint64 id = *b.id;
        const double stok = 100000 + n;
        QElapsedTimer t;
        t.start();
        QSqlQuery q(QSqlDatabase::database(kOther));
        if (!q.exec(QStringLiteral("UPDATE barang SET stok = %1 WHERE id = %2").arg(stok).arg(id)))
            qFatal("other till's write failed");
        while (!items.findById(id) || items.findById(id)->stok != stok) {
            if (t.elapsed() > 5000)
                qFatal("the change never reached the kept catalogue");
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        }
        arrivals << t.nsecsElapsed();
    }
    QSqlDatabase::database(kOther).close();
    QSqlDatabase::removeDatabase(kOther);
    benchRow("another till's stock change in the kept catalogue (median)", median(arrivals));
    items.reset();
    benchRow("the whole catalogue read again (anchor)", onceMs([&] { items.loadBarang(); }));

    items.reset();
    DatabaseHelper::instance().close();
    onMaintenance(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
    return 0;
}
