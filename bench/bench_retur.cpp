// How long a sales return takes to commit on a generated shop: alone, and while the report worker reads
// a year of history (the reports page's "Tahun Ini": the history list and the profit report, over and
// over on its own connection). Both in write-ahead logging, as the shop runs; then the same two in the
// rollback journal, the mode the shop ran in before, with the same reads. Each figure is the median of
// the returns' commit times. Arguments: [years] [sales per day] [folder: the file is kept there and
// reused when present].
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <algorithm>
#include <atomic>

#include "bench_shop.h"
#include "database/database_helper.h"
#include "database/read_worker.h"
#include "modules/laporan/controller/laporan_controller.h"

namespace {

QTextStream out(stdout);

struct Line {
    qint64 id, idBarang, idTransaksi;
    QString noFaktur;
    double harga;
};

// The lines of the shop's last sales: each return takes a hundredth of one of them.
QList<Line> recentLines(Database& db, int count) {
    QList<Line> lines;
    for (const QVariantMap& r :
         db.rawQuery(QStringLiteral("SELECT d.id, d.id_barang, d.id_transaksi, t.no_faktur, d.harga_jual "
                                    "FROM detail_transaksi d JOIN transaksi t ON t.id = d.id_transaksi "
                                    "WHERE d.qty >= 1 ORDER BY d.id DESC LIMIT ?"),
                     {count}))
        lines.append({r.value("id").toLongLong(), r.value("id_barang").toLongLong(),
                      r.value("id_transaksi").toLongLong(), r.value("no_faktur").toString(),
                      r.value("harga_jual").toDouble()});
    return lines;
}

struct Times {
    double median = 0;
    double worst = 0;
    int failed = 0;
};

Times returns(const QList<Line>& lines) {
    QList<qint64> times;
    int failed = 0;
    for (const Line& l : lines) {
        QElapsedTimer t;
        t.start();
        if (!LaporanController::instance().prosesRetur(l.idBarang, l.id, l.idTransaksi, l.noFaktur, l.harga,
                                                       0.01))
            ++failed;
        times << t.nsecsElapsed();
        // The window does other work between two returns; the reader runs on meanwhile.
        QThread::msleep(20);
    }
    std::sort(times.begin(), times.end());
    return {times.at(times.size() / 2) / 1e6, times.last() / 1e6, failed};
}

// Runs the year's reads on the worker, one after another, until stop is set.
QFuture<int> readYear(std::atomic<bool>& stop, const QString& awal, const QString& akhir) {
    auto job = std::make_shared<ReadWorker::Job>();
    return ReadWorker::instance().run<int>(job, [&stop, awal, akhir] {
        int reads = 0;
        auto& lc = LaporanController::instance();
        while (!stop.load()) {
            lc.getTransaksiList(awal, akhir, QStringLiteral("Semua Kasir"));
            lc.getLaporanOmsetLaba(awal, akhir);
            ++reads;
        }
        return reads;
    });
}

void row(const QString& mode, const QString& what, const Times& t, double anchor) {
    out << QStringLiteral("  %1 %2 median %3 ms, slowest %4 ms   (%5x alone)%6\n")
               .arg(mode, -16)
               .arg(what, -38)
               .arg(t.median, 8, 'f', 2)
               .arg(t.worst, 8, 'f', 2)
               .arg(anchor > 0 ? t.median / anchor : 0, 0, 'f', 2)
               .arg(t.failed ? QStringLiteral(", %1 failed").arg(t.failed) : QString());
    out.flush();
}

void measureMode(const QString& mode, const QList<Line>& lines, const QString& awal, const QString& akhir) {
    const qsizetype half = lines.size() / 2;
    const Times alone = returns(lines.first(half));
    row(mode, QStringLiteral("return alone"), alone, alone.median);
    std::atomic<bool> stop{false};
    QFuture<int> reads = readYear(stop, awal, akhir);
    // The worker is inside its first read before the first return.
    while (!ReadWorker::instance().busy())
        QThread::msleep(1);
    QThread::msleep(200);
    const Times busy = returns(lines.sliced(half));
    stop = true;
    reads.waitForFinished();
    row(mode, QStringLiteral("return while a year is read"), busy, alone.median);
    out << QStringLiteral("  %1 (%2 reads of the year's history and profit meanwhile)\n")
               .arg(QString(), -16)
               .arg(reads.result());
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const DemoShop::Options o = benchShop(argc, argv, dir.path());
    Database& db = keptBenchShop(o, out);
    out << QStringLiteral("%1 sales in the file, journal mode %2, synchronous %3\n")
               .arg(db.scalar(QStringLiteral("SELECT COUNT(*) FROM transaksi")).toLongLong())
               .arg(db.scalar(QStringLiteral("PRAGMA journal_mode")).toString())
               .arg(db.scalar(QStringLiteral("PRAGMA synchronous")).toInt());

    const QString awal = QDate(o.lastDay.year(), 1, 1).toString(Qt::ISODate);
    const QString akhir = o.lastDay.toString(Qt::ISODate);
    const int perRow = 30;
    const int perMode = perRow * 2;
    const QList<Line> lines = recentLines(db, perMode * 2);
    out << QStringLiteral("Sales return of 0,01 of a line, %1 returns per row:\n").arg(perRow);

    measureMode(QStringLiteral("write-ahead log"), lines.first(perMode), awal, akhir);

    // The mode the shop ran in before: the reader's lock holds the writer's commit back.
    ReadWorker::instance().close();
    db.scalar(QStringLiteral("PRAGMA journal_mode=DELETE"));
    out << QStringLiteral("Journal mode now %1:\n")
               .arg(db.scalar(QStringLiteral("PRAGMA journal_mode")).toString());
    measureMode(QStringLiteral("rollback journal"), lines.sliced(perMode), awal, akhir);
    ReadWorker::instance().shutdown();
    return 0;
}
