// The automatic backup of a generated five-year shop: how long it takes, and how long the window thread
// stands still meanwhile while the till keeps storing sales. A 16 ms timer ticks (one frame); the
// longest gap between two ticks is the longest stall. Every 100 ms the window thread writes a small
// sale-sized transaction, as a till would; its longest write is shown too. Beside it, the anchors: the
// same sales without a backup (the stall the till's own writes make), and the same checked copy made
// on the window thread, which stalls the window for all of its time. Measured
// with the file in rollback-journal mode and in WAL mode. Arguments: [years] [sales per day] [folder:
// the file is kept there and reused when present].
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include "bench_shop.h"
#include "database/database_copy.h"
#include "database/database_file_check.h"
#include "database/database_helper.h"
#include "modules/pengaturan/controller/auto_backup.h"

namespace {

QTextStream out(stdout);

struct Run {
    double totalMs = 0;
    double maxGapMs = 0;
    double maxWriteMs = 0;
    int writes = 0;
    QString error;
};

// With backup false: the same sales for `idleMs` without a backup, the stall the till makes by itself.
Run backupWhileSelling(Database& db, const QString& folder, bool backup = true, int idleMs = 5000) {
    Run run;
    QElapsedTimer clock;
    clock.start();
    qint64 last = clock.nsecsElapsed();
    qint64 maxGap = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        maxGap = std::max(maxGap, now - last);
        last = now;
    });
    QTimer sale;
    QObject::connect(&sale, &QTimer::timeout, [&] {
        QElapsedTimer w;
        w.start();
        db.transaction([&] {
            db.execute(
                QStringLiteral("INSERT INTO pengeluaran (tanggal, keterangan, nominal, created_at) VALUES "
                               "(?, 'bench', 1000, ?)"),
                {Clock::nowTimestamp(), Clock::nowTimestamp()});
        });
        run.maxWriteMs = std::max(run.maxWriteMs, w.nsecsElapsed() / 1e6);
        ++run.writes;
    });
    AutoBackup& autoBackup = AutoBackup::instance();
    autoBackup.setFolders(folder, {});
    autoBackup.start();
    db.execute(
        QStringLiteral("INSERT INTO pengeluaran (tanggal, keterangan, nominal, created_at) VALUES "
                       "('2020-01-01', 'awal', 1, '2020-01-01')"));
    tick.start(16);
    sale.start(100);
    const qint64 started = clock.nsecsElapsed();
    if (backup) {
        if (!autoBackup.request(AutoBackup::Reason::Berkala)) {
            run.error = QStringLiteral("no backup started");
            return run;
        }
        while (autoBackup.busy())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        run.error = autoBackup.lastError();
    } else {
        while (clock.nsecsElapsed() - started < qint64(idleMs) * 1000000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    run.totalMs = (clock.nsecsElapsed() - started) / 1e6;
    maxGap = std::max(maxGap, clock.nsecsElapsed() - last);
    run.maxGapMs = maxGap / 1e6;
    autoBackup.stop();
    return run;
}

void report(const QString& mode, const Run& r, const Run& idle, double anchorMs, double checkMs,
            qint64 bytes) {
    out << QStringLiteral(
               "  %1: automatic backup of %2 MB in %3 s; longest window stall %4 ms; %5 sales "
               "stored meanwhile, longest %6 ms%7\n")
               .arg(mode, -9)
               .arg(bytes / (1024.0 * 1024.0), 0, 'f', 0)
               .arg(r.totalMs / 1000.0, 0, 'f', 2)
               .arg(r.maxGapMs, 0, 'f', 1)
               .arg(r.writes)
               .arg(r.maxWriteMs, 0, 'f', 1)
               .arg(r.error.isEmpty() ? QString() : QStringLiteral(" FAILED: ") + r.error);
    out << QStringLiteral(
               "  %1  anchors: the same sales for %2 s without a backup: longest stall %3 ms, longest "
               "sale %4 ms;\n  %1           the same checked copy on the window thread: %5 s (a stall of "
               "all of it), of which the check %6 s\n")
               .arg(QString(), -9)
               .arg(idle.totalMs / 1000.0, 0, 'f', 0)
               .arg(idle.maxGapMs, 0, 'f', 1)
               .arg(idle.maxWriteMs, 0, 'f', 1)
               .arg(anchorMs / 1000.0, 0, 'f', 2)
               .arg(checkMs / 1000.0, 0, 'f', 2);
    out.flush();
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    QTemporaryDir backups;
    const DemoShop::Options o = benchShop(argc, argv, dir.path());
    const QString folder = qEnvironmentVariable("LUMERA_DATA_DIR");
    const QString live = QDir(folder).filePath(QStringLiteral("lumera.db"));
    const bool ada = QFileInfo::exists(live);
    Database* db = &DatabaseHelper::instance().database();
    if (!ada) {
        const DemoShop::Result shop = DemoShop::generate(*db, o);
        out << QStringLiteral("Generated in %1 s: %2 sales, %3 lines\n")
                   .arg(shop.ms / 1000.0, 0, 'f', 1)
                   .arg(shop.sales)
                   .arg(shop.lines);
    }
    out << QStringLiteral("%1 sales in the file\n")
               .arg(db->scalar(QStringLiteral("SELECT COUNT(*) FROM transaksi")).toLongLong());

    for (const QString& mode : {QStringLiteral("delete"), QStringLiteral("wal")}) {
        db->scalar(QStringLiteral("PRAGMA journal_mode = %1").arg(mode));
        const QString target = QDir(backups.path()).filePath(QStringLiteral("anchor.db"));
        QElapsedTimer anchor;
        anchor.start();
        const QString error = DatabaseCopy::copyChecked(live, target);
        const double anchorMs = anchor.nsecsElapsed() / 1e6;
        if (!error.isEmpty())
            out << "anchor failed: " << error << "\n";
        QElapsedTimer check;
        check.start();
        DatabaseFileCheck::check(target);
        const double checkMs = check.nsecsElapsed() / 1e6;
        QFile::remove(target);
        const QString sub = QDir(backups.path()).filePath(mode);
        const Run idle = backupWhileSelling(*db, sub, false);
        const Run r = backupWhileSelling(*db, sub);
        report(mode, r, idle, anchorMs, checkMs, QFileInfo(live).size());
        for (const QFileInfo& f : QDir(sub).entryInfoList(QDir::Files))
            QFile::remove(f.absoluteFilePath());
    }
    db->scalar(QStringLiteral("PRAGMA journal_mode = delete"));
    db->execute(QStringLiteral("DELETE FROM pengeluaran WHERE keterangan IN ('bench', 'awal')"));
    DatabaseHelper::instance().close();
    return 0;
}
