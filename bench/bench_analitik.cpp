// The analytics queries on a generated five-year shop (100 000 items, 20 000 members, 150 sales a day
// of about 5 lines): each view's query as the page runs it, for a month and for a year, beside the
// date()-comparing statements on the same file in the same run. Every member with a credit sale owes
// the unpaid part, so kasbon ageing walks every such sale. Arguments: [years] [sales per day] [folder to keep
// the file in].
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <functional>

#include "../tests/support/analitik_referensi.h"
#include "bench_shop.h"
#include "bench_timing.h"
#include "database/database_helper.h"
#include "modules/laporan/controller/laporan_controller.h"

namespace {

QTextStream out(stdout);

// Prints one line per measurement: the label left-aligned in 40 columns, then both medians with
// three decimals, so the controller's time and the anchor's time line up in columns down the
// report.
void row(const QString& what, double ours, double anchor, const QString& anchorName = "date() form") {
    out << QStringLiteral("  %1 %2 ms   %3 %4 ms\n")
               .arg(what, -40)
               .arg(ours, 9, 'f', 3)
               .arg(anchorName)
               .arg(anchor, 9, 'f', 3);
    out.flush();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const DemoShop::Options o = benchShop(argc, argv, dir.path());
    Database& db = DatabaseHelper::instance().database();
    const DemoShop::Result shop = DemoShop::generate(db, o);
    // Sets each member's kasbon to the sum of the unpaid parts of their credit sales. For example,
    // sales of 50000 with 20000 paid and 30000 fully paid give a kasbon of 30000. The outer WHERE
    // limits this to members who have such a sale, so the SUM never writes NULL over anyone else's
    // kasbon.
    db.execute(
        QStringLiteral("UPDATE members SET kasbon = (SELECT SUM(grand_total - bayar) FROM transaksi t "
                       "WHERE t.id_member = members.no_wa AND t.bayar < t.grand_total) WHERE no_wa IN "
                       "(SELECT id_member FROM transaksi WHERE bayar < grand_total)"));
    const qint64 penunggak =
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM members WHERE kasbon > 0")).toLongLong();
    const qint64 kredit =
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM transaksi WHERE bayar < grand_total")).toLongLong();
    out << QStringLiteral("Generated in %1 s: %2 sales, %3 lines; %4 members owe, %5 sales on credit\n")
               .arg(shop.ms / 1000.0, 0, 'f', 1)
               .arg(shop.sales)
               .arg(shop.lines)
               .arg(penunggak)
               .arg(kredit);
    // Runs after the generation and the kasbon update, so the planner's statistics describe the
    // file as it will be queried.
    db.execute(QStringLiteral("ANALYZE"));

    auto& lc = LaporanController::instance();
    const QDate last = o.lastDay;
    // Each entry holds a name, a first day, a last day and a run count. The month runs from the
    // first of the last day's month to the last day, and the year from 1 January. The larger year
    // span gets fewer runs.
    const QList<std::tuple<QString, QString, QString, int>> periods{
        {QStringLiteral("month"), QDate(last.year(), last.month(), 1).toString(Qt::ISODate),
         last.toString(Qt::ISODate), 15},
        {QStringLiteral("year"), QDate(last.year(), 1, 1).toString(Qt::ISODate), last.toString(Qt::ISODate),
         5},
    };
    // Captures the statement and its arguments by value and db by reference. Each returned closure
    // then owns its own copy after the loop variables change. The rows rawQuery returns are
    // discarded, so only the query's time is measured.
    auto ref = [&](const QString& sql, const QVariantList& args) {
        return [&db, sql, args] { db.rawQuery(sql, args); };
    };
    out << "Median of 15 runs (month) and 5 runs (year)\n";
    for (const auto& [name, from, to, runs] : periods) {
        // The controller call and the reference statement get the same ISO from and to dates, so
        // each row compares equal work.
        const QVariantList args{from, to};
        row(QStringLiteral("revenue trend, ") + name, medianMs(runs, [&] { lc.getTrenOmset(from, to); }),
            medianMs(runs, ref(AnalitikReferensi::kTrenOmset, args)));
        for (const QString& urutan : {QStringLiteral("qty"), QStringLiteral("omset")})
            row(QStringLiteral("top items by %1, %2").arg(urutan, name),
                medianMs(runs, [&] { lc.getTopBarang(from, to, urutan); }),
                medianMs(runs, ref(AnalitikReferensi::topBarang(urutan), args)));
        row(QStringLiteral("busy hours, ") + name, medianMs(runs, [&] { lc.getJamSibuk(from, to); }),
            medianMs(runs, ref(AnalitikReferensi::kJamSibuk, args)));
        for (const QString& urutan : {QStringLiteral("nominal"), QStringLiteral("kunjungan")})
            row(QStringLiteral("top members by %1, %2").arg(urutan, name),
                medianMs(runs, [&] { lc.getTopMember(from, to, urutan); }),
                medianMs(runs, ref(AnalitikReferensi::topMember(urutan), args)));
    }
    // Kasbon ageing takes no period, so it is timed once and that median is used for both rows
    // below.
    const double kasbon = medianMs(15, [&] { lc.getAnalisaKasbon(); });
    row(QStringLiteral("kasbon ageing"), kasbon, medianMs(15, ref(AnalitikReferensi::kAnalisaKasbon, {})),
        QStringLiteral("same statement"));
    // Adding NOT INDEXED to the join on transaksi keeps SQLite from using any index on that table.
    // The replace changes the statement only where the exact text "transaksi t ON" occurs. This
    // slower form gets just 3 runs.
    row(QStringLiteral("kasbon ageing"), kasbon,
        medianMs(3, ref(QString::fromLatin1(AnalitikReferensi::kAnalisaKasbon)
                            .replace(QStringLiteral("transaksi t ON"),
                                     QStringLiteral("transaksi t NOT INDEXED ON")),
                        {})),
        QStringLiteral("without the index"));
    // Makes one more call to show how many rows the timed ageing query returns.
    out << QStringLiteral("  kasbon rows: %1\n").arg(lc.getAnalisaKasbon()->size());
    DatabaseHelper::instance().close();
    return 0;
}
