// The reports on a generated five-year shop (100 000 items, 20 000 members, 150 sales a day of about
// 5 lines, kasbon payments and expenses every day): each history, detail, recap and report query as
// the page runs it, beside the text-prefix statements (substr(...) BETWEEN, LIKE) on the same file in
// the same run, and the page opening on today. Arguments: [years] [sales per day] [folder to keep the file
// in].
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <functional>

#include "../tests/support/laporan_referensi.h"
#include "bench_shop.h"
#include "bench_timing.h"
#include "database/database_helper.h"
#include "modules/laporan/controller/laporan_controller.h"
#include "modules/laporan/view/laporan_view.h"

namespace {

// Output goes straight to stdout; `row` flushes it after each line so that figures show while the
// slower queries still run.
QTextStream out(stdout);

// Prints one result line: the label padded on the right to 46 columns, the program's median, then
// the median of the hand-written text-form statements run on the same file, both in milliseconds
// with three decimals.
void row(const QString& what, double ours, double anchor) {
    out << QStringLiteral("  %1 %2 ms   text form %3 ms\n")
               .arg(what, -46)
               .arg(ours, 9, 'f', 3)
               .arg(anchor, 9, 'f', 3);
    out.flush();
}

}  // namespace

int main(int argc, char** argv) {
    // The report page is built and drawn with widgets. With no platform chosen, the offscreen one
    // lets it run without a screen. A platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const DemoShop::Options o = benchShop(argc, argv, dir.path());
    Database& db = DatabaseHelper::instance().database();
    const DemoShop::Result shop = DemoShop::generate(db, o);
    out << QStringLiteral(
               "Generated in %1 s: %2 sales, %3 lines, %4 ledger rows, %5 kasbon payments, %6 expenses\n")
               .arg(shop.ms / 1000.0, 0, 'f', 1)
               .arg(shop.sales)
               .arg(shop.lines)
               .arg(shop.ledger)
               .arg(shop.kasbon)
               .arg(shop.expenses);
    // Gathers table and index statistics on the freshly generated file before any timing, so the
    // program's queries and the text-form anchors are both planned from the same statistics.
    db.execute(QStringLiteral("ANALYZE"));

    auto& lc = LaporanController::instance();
    // Every range ends on the generated shop's last day. For example, a last day of 2025-03-05
    // gives a month start of 2025-03-01 and a year start of 2025-01-01, all in ISO form.
    const QString today = o.lastDay.toString(Qt::ISODate);
    const QString monthStart = QDate(o.lastDay.year(), o.lastDay.month(), 1).toString(Qt::ISODate);
    const QString yearStart = QDate(o.lastDay.year(), 1, 1).toString(Qt::ISODate);
    const int runs = 15;
    // Builds a timing step that runs each anchor statement once with the same arguments. The
    // statements are copied into a QList because the initializer_list's array ends with the call
    // to ref, while the returned step runs later inside medianMs.
    auto ref = [&](std::initializer_list<const char*> sqls, const QVariantList& args) {
        return [&db, sqls = QList<const char*>(sqls), args] {
            for (const char* sql : sqls)
                db.rawQuery(QString::fromLatin1(sql), args);
        };
    };
    // One history row compares the controller's list for every cashier with the three anchor
    // statements for sales, kasbon payments and expenses, each given the same from/to pair.
    auto history = [&](const QString& from, const QString& to, const QString& label) {
        row(QStringLiteral("history, ") + label,
            medianMs(runs, [&] { lc.getTransaksiList(from, to, "Semua Kasir"); }),
            medianMs(runs, ref({LaporanReferensi::kTransaksi, LaporanReferensi::kKasbon,
                                LaporanReferensi::kPengeluaran},
                               {from, to})));
    };
    out << "Median of " << runs << " runs each\n";
    history(today, today, "today");
    row("history, today, one cashier",
        medianMs(runs, [&] { lc.getTransaksiList(today, today, "Siti Kasir"); }), medianMs(runs, [&] {
            db.rawQuery(LaporanReferensi::kTransaksiKasir, {today, today, "Siti Kasir"});
        }));
    history(monthStart, today, "this month");

    const qint64 lastSale = db.scalar("SELECT MAX(id) FROM transaksi").toLongLong();
    // The sale id halfway through the file. With 270 000 as the latest id this gives 135 000, a
    // sale about two and a half years back, so the detail lookup is also timed away from the
    // newest rows.
    const qint64 midSale = lastSale / 2;
    row("one sale's lines (latest)", medianMs(runs, [&] { lc.getDetailTransaksi(lastSale); }),
        medianMs(runs, [&] { db.rawQuery(LaporanReferensi::kDetail, {lastSale}); }));
    row("one sale's lines (2.5 years back)", medianMs(runs, [&] { lc.getDetailTransaksi(midSale); }),
        medianMs(runs, [&] { db.rawQuery(LaporanReferensi::kDetail, {midSale}); }));

    // The recap's anchor statements take a single pattern argument: today's date followed by %,
    // for example "2025-03-05%".
    row("drawer recap, today", medianMs(runs, [&] { lc.getRekapTutupKasir(); }),
        medianMs(runs, ref({LaporanReferensi::kRekapOmset, LaporanReferensi::kRekapCash,
                            LaporanReferensi::kRekapKasbon, LaporanReferensi::kRekapExp},
                           {today + "%"})));
    // Three ranges that all end today. The year-long range is timed over 5 runs instead of 15,
    // because each run reads far more rows.
    for (const auto& [from, label] :
         {std::pair{today, QStringLiteral("today")}, std::pair{monthStart, QStringLiteral("this month")},
          std::pair{yearStart, QStringLiteral("this year")}})
        row(QStringLiteral("revenue and profit, ") + label,
            medianMs(from == yearStart ? 5 : runs, [&] { lc.getLaporanOmsetLaba(from, today); }),
            medianMs(from == yearStart ? 5 : runs,
                     ref({LaporanReferensi::kOmset, LaporanReferensi::kHpp, LaporanReferensi::kTotalExp},
                         {from, today})));
    // The anchor is the same low-stock statement with the barang table barred from its indexes.
    // This is done by rewriting its FROM clause as text.
    row("low stock (anchor: same statement, NOT INDEXED)", medianMs(runs, [&] { lc.getStokTipis(); }),
        medianMs(runs, [&] {
            db.rawQuery(
                QString::fromLatin1(LaporanReferensi::kStokTipis)
                    .replace(QStringLiteral("FROM barang"), QStringLiteral("FROM barang NOT INDEXED")));
        }));
    out << QStringLiteral("  low-stock rows: %1\n").arg(lc.getStokTipis()->size());

    // Each of the 5 runs builds a fresh page, sizes it to 1366 x 768, shows it and turns the event
    // loop once so it is laid out and drawn. The view is destroyed at the end of each run.
    const double page = medianMs(5, [&] {
        LaporanView view;
        view.resize(1366, 768);
        view.show();
        QApplication::processEvents();
    });
    out << QStringLiteral("  %1 %2 ms\n")
               .arg("page opening on today (built, shown, drawn)", -46)
               .arg(page, 9, 'f', 3);
    DatabaseHelper::instance().close();
    return 0;
}
