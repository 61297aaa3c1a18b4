// The stock page's movement list on a shop of 100 000 items with five years of ledger (1.4 million
// rows; 140 000 as well, to show what grows with the ledger). Beside each figure, its anchor: the
// movement list as a single statement that reads every row into memory when the page opens.
// Runs offscreen: QT_QPA_PLATFORM=offscreen is set unless the caller chose a platform.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <functional>

#include "../tests/support/demo_items.h"
#include "core/config/session_manager.h"
#include "database/database_helper.h"
#include "modules/barang/controller/barang_controller.h"
#include "modules/stok/controller/stok_controller.h"
#include "modules/stok/model/riwayat_stok_list_model.h"
#include "modules/stok/view/stok_view.h"
#include "repository/riwayat_stok_repository.h"
#include "repository/stok_ledger.h"

// glibc hands freed heap back to the system only when asked (the standard headers above define the
// macro).
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

QTextStream out(stdout);

double ms(qint64 ns) {
    return ns / 1e6;
}

qint64 timed(const std::function<void()>& step) {
    QElapsedTimer t;
    t.start();
    step();
    return t.nsecsElapsed();
}

// Resident memory of this process in MB (Linux; -1 where /proc is not there).
double rssMb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

void row(const QString& label, double value, const QString& unit) {
    out << QStringLiteral("  %1 %2 %3\n").arg(label, -58).arg(value, 10, 'f', 2).arg(unit);
    out.flush();
}

// Ledger rows of every kind over five years (one about every two minutes), spread over the items.
void fillLedger(Database& db, int rows, int items) {
    db.execute(
        QStringLiteral(
            "INSERT INTO riwayat_stok (id_barang, jenis_transaksi, qty, satuan, no_transaksi, keterangan,"
            " masuk, keluar, saldo, nama_pihak, qty_konversi, stok_akhir, created_at) "
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
            "SELECT (i * 7919) % ? + 1,"
            " CASE i % 20 WHEN 0 THEN 'BLI' WHEN 1 THEN 'Masuk' WHEN 2 THEN 'Keluar' WHEN 3 THEN 'Opname'"
            "  ELSE 'KSR' END,"
            " 1 + i % 5, CASE i % 7 WHEN 0 THEN 'Dus' ELSE 'PCS' END, 'N-' || i, 'Penjualan Kasir',"
            " CASE WHEN i % 20 IN (0, 1) THEN 1 + i % 5 ELSE 0 END,"
            " CASE WHEN i % 20 IN (0, 1, 3) THEN 0 ELSE 1 + i % 5 END,"
            " i % 500, 'UMUM/CASH', 0, i % 500,"
            " strftime('%Y-%m-%dT%H:%M:%S', 1609459200 + i * (157766400 / ?), 'unixepoch') || '.000' "
            "FROM n"),
        {rows, items, rows});
}

void run(int ledgerRows) {
    const int itemCount = 100000;
    QTemporaryDir dir;
    DatabaseHelper::instance().close();
    qputenv("LUMERA_DATA_DIR", dir.path().toUtf8());
    // Adjusting stock is the owner's or an admin's work; the session lives in the scratch folder.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    SessionManager::init();
    SessionManager::loginUser(1, QStringLiteral("Bench"), QStringLiteral("OWNER"));
    Database& db = DatabaseHelper::instance().database();
    DemoItems::storeItems(db, DemoItems::generate(itemCount));
    const qint64 fill = timed([&] { fillLedger(db, ledgerRows, itemCount); });
    // Some items deleted: their rows are listed without a name.
    db.execute(QStringLiteral("DELETE FROM barang WHERE id % 1000 = 0"));
    out << QStringLiteral("%1 items, %2 ledger rows (generated in %3 s)\n")
               .arg(itemCount)
               .arg(db.scalar(QStringLiteral("SELECT COUNT(*) FROM riwayat_stok")).toLongLong())
               .arg(ms(fill) / 1000, 0, 'f', 1);
    // A warm file, as on a shop computer that has run the program before.
    db.scalar(QStringLiteral("SELECT COUNT(*) FROM riwayat_stok"));
    StokController::instance().reset();
    BarangController::instance().reset();

    // Give back what building the demo shop left on the heap, so the figures below are the page's.
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
    const double rssBefore = rssMb();
    row("resident memory before the page opens", rssBefore, "MB");

    // Opening the page: constructed, laid out and drawn with its first screen of rows. The first
    // opening of the run also sets up fonts and styles; five more show the usual figure.
    QList<qint64> opens;
    for (int i = 0; i < 6; ++i) {
        StokView* view = nullptr;
        opens << timed([&] {
            view = new StokView;
            view->resize(1280, 800);
            view->grab();
        });
        auto* table = view->findChild<QTableView*>(QStringLiteral("riwayatTable"));
        if (i == 0) {
            row("open the page to its first screen of rows, first time", ms(opens.first()), "ms");
            out << "    rows on that screen: " << table->rowAt(table->viewport()->height() - 1) + 1
                << ", rows read: " << table->model()->rowCount() << "\n";
            row("resident memory with the first screen shown", rssMb(), "MB");
        }
        if (i == 5) {
            const qint64 items = timed([&] { QCoreApplication::processEvents(); });
            row("then the shared item list for lookups, after the first frame", ms(items), "ms");
            row("resident memory with the item list loaded too", rssMb(), "MB");
        }
        delete view;  // before its deferred item load, except the last time
    }
    QList<qint64> again = opens.mid(1);
    std::sort(again.begin(), again.end());
    row("open the page again, median of 5 (goal < 50 ms)", ms(again.at(2)), "ms");
    row("open the page again, worst of 5", ms(again.last()), "ms");

    // Scrolling: the pages the view asks for until row 100 000 is read.
    RiwayatStokListModel* model = StokController::instance().riwayat();
    QList<qint64> pages;
    const qint64 scroll = timed([&] {
        while (model->rowCount() < 100000 && model->canFetchMore())
            pages << timed([&] { model->fetchMore(); });
    });
    std::sort(pages.begin(), pages.end());
    row("scroll to row 100 000 (all pages read)", ms(scroll), "ms");
    row("  one page of 200 rows, median", ms(pages.at(pages.size() / 2)), "ms");
    row("  one page of 200 rows, worst", ms(pages.last()), "ms");
    row("resident memory after scrolling to row 100 000", rssMb(), "MB");

    // After a save the list starts again from the newest row. Five adjustments; median and worst.
    BarangModel item = BarangController::instance().items().first();
    QList<qint64> saves, alone, list, refresh;
    for (int i = 0; i < 5; ++i) {
        saves << timed([&] {
            StokController::instance().prosesStok(item, QStringLiteral("Masuk"), item.satuanDasar, 1);
        });
        alone << timed([&] {
            StokLedger::apply(db, StokLedger::adjustment(item, QStringLiteral("Masuk"), item.satuanDasar, 1));
        });
        list << timed([&] { StokController::instance().loadRiwayat(); });
        refresh << timed([&] { BarangController::instance().refreshBarang({*item.id}); });
    }
    for (auto* times : {&saves, &alone, &list, &refresh})
        std::sort(times->begin(), times->end());
    auto both = [](const QList<qint64>& t) {
        return QStringLiteral("%1 / %2").arg(ms(t.at(t.size() / 2)), 0, 'f', 2).arg(ms(t.last()), 0, 'f', 2);
    };
    out << QStringLiteral("  %1 %2 ms (median / worst)\n")
               .arg("an adjustment stored, list and item refreshed", -58)
               .arg(both(saves));
    out << QStringLiteral("  %1 %2 ms\n")
               .arg("  the stored adjustment alone (one transaction)", -58)
               .arg(both(alone));
    out << QStringLiteral("  %1 %2 ms\n").arg("  the list again from its newest row", -58).arg(both(list));
    out << QStringLiteral("  %1 %2 ms\n")
               .arg("  the item re-read into the shared list", -58)
               .arg(both(refresh));
    StokController::instance().reset();

    // The anchor: the movement list read whole, as a single statement.
    const double rssBeforeAll = rssMb();
    QList<RiwayatStokModel> every;
    const qint64 whole = timed([&] { every = RiwayatStokRepository::instance().getMovements(); });
    row("anchor: every row read when the page opens", ms(whole), "ms");
    out << "    rows read: " << every.size() << "\n";
    row("anchor: resident memory after reading every row", rssMb(), "MB");
    row("  (growth over the paged list's page)", rssMb() - rssBeforeAll, "MB");
    BarangController::instance().reset();
    DatabaseHelper::instance().close();
    out << "\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qputenv("QT_LOGGING_RULES", "*.info=false");
    // Each ledger size in a process of its own, so that one run's memory does not colour the other's.
    if (argc > 1) {
        run(QByteArray(argv[1]).toInt());
        return 0;
    }
    for (const char* rows : {"140000", "1400000"}) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(rows)});
        child.waitForFinished(-1);
    }
    return 0;
}
