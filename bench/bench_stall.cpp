// How long the window thread stops while the analytics page switches each of its five views to a whole
// year, and the reports page to a month (history and profit), on a generated five-year shop. A timer
// ticks every 16 ms (one frame); the longest gap between two ticks, from the click until the figures are
// drawn, is the longest the window stood still. Beside it, the anchor: the same query run on the window
// thread, which is how long the window stood still when the page ran it there. Arguments: [years]
// [sales per day] [folder: the file is kept there and reused when present].
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <functional>

#include "bench_shop.h"
#include "bench_timing.h"
#include "database/database_helper.h"
#include "modules/analitik/view/analitik_view.h"
#include "modules/laporan/controller/laporan_controller.h"
#include "modules/laporan/view/laporan_view.h"

namespace {

QTextStream out(stdout);

// The longest gap between the ticks of a 16 ms timer while `act` runs and until `done` holds.
struct Stall {
    double maxGapMs = 0;
    double totalMs = 0;
    double actMs = 0;  // the click itself, before the read is on its way
};

Stall measure(const std::function<void()>& act, const std::function<bool()>& done) {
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
    tick.start(16);
    act();
    const qint64 acted = clock.nsecsElapsed();
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // The gap that ends with the drawing counts too.
    maxGap = std::max(maxGap, clock.nsecsElapsed() - last);
    return {maxGap / 1e6, clock.nsecsElapsed() / 1e6, acted / 1e6};
}

void row(const QString& what, const Stall& s, double anchor) {
    out << QStringLiteral(
               "  %1 longest stall %2 ms (click %5 ms, figures after %3 ms)   on the window thread %4 ms\n")
               .arg(what, -36)
               .arg(s.maxGapMs, 7, 'f', 1)
               .arg(s.totalMs, 7, 'f', 1)
               .arg(anchor, 7, 'f', 1)
               .arg(s.actMs, 5, 'f', 1);
    out.flush();
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const DemoShop::Options o = benchShop(argc, argv, dir.path());
    Database& db = keptBenchShop(o, out);
    out << QStringLiteral("%1 sales in the file\n")
               .arg(db.scalar(QStringLiteral("SELECT COUNT(*) FROM transaksi")).toLongLong());

    auto& lc = LaporanController::instance();
    const QString awalTahun = QDate(o.lastDay.year(), 1, 1).toString(Qt::ISODate);
    const QString akhirTahun = QDate(o.lastDay.year(), 12, 31).toString(Qt::ISODate);
    const QList<std::pair<QString, std::function<void()>>> views{
        {QStringLiteral("Tren Omset"), [&] { lc.getTrenOmset(awalTahun, akhirTahun); }},
        {QStringLiteral("Top 10 Barang"),
         [&] { lc.getTopBarang(awalTahun, akhirTahun, QStringLiteral("qty")); }},
        {QStringLiteral("Jam Sibuk"), [&] { lc.getJamSibuk(awalTahun, akhirTahun); }},
        {QStringLiteral("Top Member"),
         [&] { lc.getTopMember(awalTahun, akhirTahun, QStringLiteral("nominal")); }},
        {QStringLiteral("Analisa Kasbon"), [&] { lc.getAnalisaKasbon(); }},
    };

    {
        QTimer idle;
        idle.setSingleShot(true);
        idle.start(1000);
        const Stall s = measure([] {}, [&] { return !idle.isActive(); });
        out << QStringLiteral("Idle window, one second: longest gap %1 ms (the machine's own noise)\n")
                   .arg(s.maxGapMs, 0, 'f', 1);
    }
    out << "Analytics page, each view switched from this month to \"Tahun Ini\" (median of 3):\n";
    {
        AnalitikView view;
        view.resize(1366, 768);
        view.show();
        measure([] {}, [&] { return !view.sedangMemuat(); });
        for (const auto& [name, query] : views) {
            QList<Stall> runs;
            for (int i = 0; i < 3; ++i) {
                measure([&] { view.pilihChart(name); }, [&] { return !view.sedangMemuat(); });
                if (view.periodLabel() != QLatin1String("Bulan Ini"))
                    measure([&] { view._aturFilterTanggal(QStringLiteral("Bulan Ini")); },
                            [&] { return !view.sedangMemuat(); });
                runs << measure([&] { view._aturFilterTanggal(QStringLiteral("Tahun Ini")); },
                                [&] { return !view.sedangMemuat(); });
            }
            std::sort(runs.begin(), runs.end(),
                      [](const Stall& a, const Stall& b) { return a.maxGapMs < b.maxGapMs; });
            row(name, runs[1], medianMs(3, query));
        }
    }

    out << "Reports page, \"Bulan Ini\" from today (median of 3):\n";
    {
        const QString awalBulan = QDate(o.lastDay.year(), o.lastDay.month(), 1).toString(Qt::ISODate);
        const QString akhirBulan = o.lastDay.toString(Qt::ISODate);
        QList<Stall> history, laba;
        for (int i = 0; i < 3; ++i) {
            LaporanView view;
            view.resize(1366, 768);
            view.show();
            history << measure([&] { view._aturFilterTanggal(QStringLiteral("Bulan Ini")); },
                               [&] { return !view.sedangMemuat(); });
            view._aturFilterTanggal(QStringLiteral("Hari Ini"));
            view.pilihLaporan(QStringLiteral("Rugi Laba"));
            measure([] {}, [&] { return !view.sedangMemuat(); });
            laba << measure([&] { view._aturFilterTanggal(QStringLiteral("Bulan Ini")); },
                            [&] { return !view.sedangMemuat(); });
        }
        auto median = [](QList<Stall> s) {
            std::sort(s.begin(), s.end(),
                      [](const Stall& a, const Stall& b) { return a.maxGapMs < b.maxGapMs; });
            return s[1];
        };
        row(QStringLiteral("history of the month"), median(history),
            medianMs(3, [&] { lc.getTransaksiList(awalBulan, akhirBulan, QStringLiteral("Semua Kasir")); }));
        row(QStringLiteral("history and profit of the month"), median(laba), medianMs(3, [&] {
                lc.getTransaksiList(awalBulan, akhirBulan, QStringLiteral("Semua Kasir"));
                lc.getLaporanOmsetLaba(awalBulan, akhirBulan);
            }));
    }
    DatabaseHelper::instance().close();
    return 0;
}
