// The same reads on the window thread and on the read worker, taken in turns on the kept shop: the
// catalogue with its search index (the cashier's first read), a year's figures and a year's history.
// Each run gives its wall time and the CPU time of the thread that did the work: on a machine shared
// with other work the wall time of either thread can grow while it waits for a core, but the CPU time
// says what the read itself cost there. Arguments: [years] [sales per day] [folder] [runs].
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>
#include <ctime>

#include "bench_shop.h"
#include "database/read_worker.h"
#include "modules/kasir/controller/barang_search_index.h"
#include "modules/laporan/controller/laporan_controller.h"
#include "repository/barang_repository.h"

namespace {

QTextStream out(stdout);

double threadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

struct Waktu {
    double wallMs = 0;
    double cpuMs = 0;
};

// Wall time seen by the caller (for the worker: from the post to the answer) and the CPU time of the
// thread that ran the work.
Waktu diSini(const std::function<void()>& work) {
    QElapsedTimer t;
    t.start();
    const double cpu0 = threadCpuMs();
    work();
    return {t.nsecsElapsed() / 1e6, threadCpuMs() - cpu0};
}

Waktu diWorker(const std::function<void()>& work) {
    QElapsedTimer t;
    t.start();
    auto job = std::make_shared<ReadWorker::Job>();
    QFuture<double> f = ReadWorker::instance().run<double>(job, [work] {
        const double cpu0 = threadCpuMs();
        work();
        return threadCpuMs() - cpu0;
    });
    f.waitForFinished();
    return {t.nsecsElapsed() / 1e6, f.result()};
}

double median(QList<double> v) {
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.at(v.size() / 2);
}

void bandingkan(const QString& what, int runs, const std::function<void()>& work) {
    QList<double> wWall, wCpu, rWall, rCpu;
    for (int i = 0; i < runs; ++i) {
        // Turns change who goes first, so neither side always finds the other's pages in the cache.
        const bool workerFirst = i % 2;
        Waktu w, r;
        if (workerFirst)
            r = diWorker(work);
        w = diSini(work);
        if (!workerFirst)
            r = diWorker(work);
        wWall << w.wallMs;
        wCpu << w.cpuMs;
        rWall << r.wallMs;
        rCpu << r.cpuMs;
    }
    out << QStringLiteral("  %1 window thread %2 ms (cpu %3)   read worker %4 ms (cpu %5)\n")
               .arg(what, -34)
               .arg(median(wWall), 8, 'f', 1)
               .arg(median(wCpu), 8, 'f', 1)
               .arg(median(rWall), 8, 'f', 1)
               .arg(median(rCpu), 8, 'f', 1);
    out.flush();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const DemoShop::Options o = benchShop(argc, argv, dir.path());
    keptBenchShop(o, out);
    const int runs = argc > 4 ? QString::fromLatin1(argv[4]).toInt() : 3;
    const QString awal = QDate(o.lastDay.year(), 1, 1).toString(Qt::ISODate);
    const QString akhir = QDate(o.lastDay.year(), 12, 31).toString(Qt::ISODate);
    out << QStringLiteral("Median of %1 runs each, taken in turns:\n").arg(runs);
    // The first of each on a fresh connection: what the cashier's first read meets.
    bandingkan(QStringLiteral("first catalogue read and index"), 1, [] {
        const KatalogBarang items = BarangRepository::instance().getKatalog();
        BarangSearchIndex::build(items);
    });
    bandingkan(QStringLiteral("catalogue read"), runs, [] { BarangRepository::instance().getKatalog(); });
    bandingkan(QStringLiteral("catalogue read and index"), runs, [] {
        const KatalogBarang items = BarangRepository::instance().getKatalog();
        BarangSearchIndex::build(items);
    });
    bandingkan(QStringLiteral("a year's figures"), runs,
               [&] { LaporanController::instance().getLaporanOmsetLaba(awal, akhir); });
    bandingkan(QStringLiteral("a year's history"), runs,
               [&] { LaporanController::instance().getRiwayat(awal, akhir, QStringLiteral("Semua Kasir")); });
    ReadWorker::instance().shutdown();
    return 0;
}
