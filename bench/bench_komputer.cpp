// One till's history and figures on a generated five-year shop whose sales, kasbon payments and
// expenses are spread over three tills: the list of tills the filter offers, a month's history of one
// till and a year's profit report of one till, each beside its anchor in the same run (the plain
// DISTINCT over every row, the same history of every till, the cost of goods as one SQL statement over
// the till's lines). Arguments: [years] [sales per day] [folder to keep the file in; a shop already in it
// is used as it is].
#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTextStream>

#include "bench_shop.h"
#include "bench_timing.h"
#include "database/database_helper.h"
#include "modules/laporan/controller/laporan_controller.h"

namespace {

QTextStream out(stdout);

void row(const QString& what, double ours, const QString& anchorName, double anchor) {
    out << QStringLiteral("  %1 %2 ms   %3 %4 ms\n")
               .arg(what, -40)
               .arg(ours, 9, 'f', 3)
               .arg(anchorName, -34)
               .arg(anchor, 9, 'f', 3);
    out.flush();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const DemoShop::Options o = benchShop(argc, argv, dir.path());
    Database& db = keptBenchShop(o, out);
    // Three tills take turns; done once on a kept shop.
    if (!db.scalar(QStringLiteral("SELECT 1 FROM transaksi WHERE komputer IS NOT NULL LIMIT 1")).isValid()) {
        for (const char* tabel : {"transaksi", "riwayat_kasbon", "pengeluaran"})
            db.execute(
                QStringLiteral("UPDATE %1 SET komputer = CASE id % 3 WHEN 0 THEN 'KASIR-A' WHEN 1 THEN "
                               "'KASIR-B' ELSE 'KASIR-C' END")
                    .arg(QLatin1String(tabel)));
        db.execute(QStringLiteral("ANALYZE"));
    }
    out << QStringLiteral("%1 sales, %2 sale lines\n")
               .arg(db.scalar(QStringLiteral("SELECT COUNT(*) FROM transaksi")).toLongLong())
               .arg(db.scalar(QStringLiteral("SELECT COUNT(*) FROM detail_transaksi")).toLongLong());

    auto& lc = LaporanController::instance();
    const QString today = o.lastDay.toString(Qt::ISODate);
    const QString monthStart = QDate(o.lastDay.year(), o.lastDay.month(), 1).toString(Qt::ISODate);
    const QString yearStart = QDate(o.lastDay.year(), 1, 1).toString(Qt::ISODate);
    const QString till = QStringLiteral("KASIR-B");
    const QString semua = QStringLiteral("Semua Kasir");

    row(QStringLiteral("Tills found (filter choices)"), medianMs(15, [&] { lc.getDaftarKomputer(); }),
        QStringLiteral("SELECT DISTINCT over 3 tables"), medianMs(5, [&] {
            for (const char* tabel : {"transaksi", "riwayat_kasbon", "pengeluaran"})
                db.rawQuery(QStringLiteral("SELECT DISTINCT komputer FROM %1 WHERE komputer IS NOT NULL")
                                .arg(QLatin1String(tabel)));
        }));
    row(QStringLiteral("History of this month, one till"),
        medianMs(15, [&] { lc.getRiwayat(monthStart, today, semua, till); }),
        QStringLiteral("same, every till"), medianMs(15, [&] { lc.getRiwayat(monthStart, today, semua); }));
    row(QStringLiteral("Profit report of this year, one till"),
        medianMs(5, [&] { lc.getLaporanOmsetLaba(yearStart, today, till); }),
        QStringLiteral("its cost as one SQL statement"), medianMs(5, [&] {
            db.scalar(QStringLiteral(
                          "SELECT SUM(d.qty * CASE WHEN d.pengali IS NOT NULL THEN d.pengali WHEN d.satuan = "
                          "'Dus' THEN b.isi_dus WHEN d.satuan = 'Pak' THEN b.isi_pak_rcg ELSE 1 END * "
                          "b.harga_modal) FROM transaksi t JOIN detail_transaksi d ON d.id_transaksi = t.id "
                          "JOIN barang b ON b.id = d.id_barang WHERE t.tanggal >= ? AND t.tanggal < ? AND "
                          "t.komputer = ?"),
                      {yearStart, LaporanController::batasAtas(today), till});
        }));
    DatabaseHelper::instance().close();
    return 0;
}
