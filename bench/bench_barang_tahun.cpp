// A year's top items read afresh (nothing of it kept), step by step, beside the same lines read through
// the sqlite3 C API on a connection of its own: where the time of the first yearly "Top 10 Barang" goes.
//
//   bench_barang_tahun [years] [sales a day] [data folder]
//
// The data folder's lumera.db is used when it is there, else a shop is generated in it.

#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cmath>
#include <ctime>
#include <functional>
#include <vector>

#include "bench_shop.h"
#include "bench_timing.h"
#include "database/database_helper.h"
#include "database/dialek.h"
#include "database/read_worker.h"
#include "modules/laporan/controller/barang_harian.h"
#include "modules/laporan/controller/katalog_laporan.h"
#include "modules/laporan/controller/laporan_controller.h"
#include "modules/laporan/controller/penjualan_periode.h"
#include "modules/laporan/controller/perubahan_data.h"

namespace {

constexpr int kRuns = 7;

// What a step leaves behind, printed so that no step is optimised away.
volatile double s_sink = 0;

double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The median wall time and the median processor time of the calling thread: on a machine shared with
// other work the latter moves far less. A step that runs on another thread reports its own time in
// `cpuLain`.
struct Waktu {
    double dinding, cpu;
};
Waktu ukur(int runs, const std::function<void()>& step, double* cpuLain = nullptr) {
    QList<double> cpu;
    const double dinding = medianMs(runs, [&] {
        const double awal = cpuMs();
        step();
        cpu << (cpuLain ? *cpuLain : cpuMs() - awal);
    });
    std::sort(cpu.begin(), cpu.end());
    return {dinding, cpu.at(cpu.size() / 2)};
}

void tulis(const QString& label, const Waktu& w) {
    benchOut() << QStringLiteral("  %1 %2 ms   processor %3 ms\n")
                      .arg(label, -72)
                      .arg(w.dinding, 8, 'f', 2)
                      .arg(w.cpu, 8, 'f', 2);
    benchOut().flush();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const DemoShop::Options o = benchShop(argc, argv, dir.path());
    QTextStream& out = benchOut();
    Database& db = keptBenchShop(o, out);
    const QDate awal(o.lastDay.year(), 1, 1), akhir = o.lastDay;
    // The kept days reach a few days past either end of the year (a sale of an odd time there may
    // still fall in it); the steps read the same span.
    const QString dari = awal.addDays(-4).toString(Qt::ISODate);
    const QString batas = akhir.addDays(3).toString(Qt::ISODate);
    out << QStringLiteral("Year %1 to %2 on %3\n")
               .arg(awal.toString(Qt::ISODate), akhir.toString(Qt::ISODate),
                    QDir(qEnvironmentVariable("LUMERA_DATA_DIR")).filePath(QStringLiteral("lumera.db")));

    std::vector<qint64> ids;
    const Waktu jual = ukur(kRuns, [&] {
        ids.clear();
        db.readTransaction([&] {
            db.forEachRow(
                QStringLiteral("SELECT id, tanggal FROM transaksi WHERE tanggal >= ? AND tanggal < ?"),
                {dari, batas}, [&](const Database::Row& row) {
                    ids.push_back(row.integer(0));
                    s_sink = s_sink + double(row.utf8(1).size());
                });
            return 0;
        });
    });
    tulis(QStringLiteral("sales: id and time read (%1 sales)").arg(ids.size()), jual);

    const QString sqlBaris =
        QStringLiteral(
            "SELECT id_transaksi, id_barang, satuan, qty, subtotal, pengali, id FROM detail_transaksi%1 "
            "WHERE id_transaksi BETWEEN ? AND ? ORDER BY id_transaksi, id")
            .arg(Dialek::pakaiIndeks(db.mesin(), QStringLiteral("idx_detail_transaksi_isi")));
    qint64 baris = 0;
    tulis(QStringLiteral("lines: statement stepped, no cell read"), ukur(kRuns, [&] {
              baris = 0;
              db.forEachRow(sqlBaris, {ids.front(), ids.back()}, [&](const Database::Row&) { ++baris; });
          }));
    tulis(QStringLiteral("lines: every cell read"), ukur(kRuns, [&] {
              double x = 0;
              db.forEachRow(sqlBaris, {ids.front(), ids.back()}, [&](const Database::Row& row) {
                  x += double(row.integer(0) + row.integer(1) + row.integer(6)) + row.real(3) + row.real(4);
                  if (row.kind(5) == Database::Row::Kind::Null)
                      x += double(row.utf8(2).size());
              });
              s_sink = x;
          }));
    const auto katalog = KatalogLaporan::terkini(db);
    tulis(
        QStringLiteral("lines: the program's walk, catalogue lookup and base quantity (%1 lines)").arg(baris),
        ukur(kRuns, [&] {
            double x = 0;
            PenjualanPeriode::untukSetiapBaris(
                db, ids, [&](qint64, qint64, const PenjualanPeriode::Baris& b) {
                    if (const KatalogLaporan::Barang* item = katalog->barang(b.idBarang))
                        x += PenjualanPeriode::qtyDasar(b, *item);
                });
            s_sink = x;
        }));

    auto& lc = LaporanController::instance();
    const Waktu afresh = ukur(kRuns, [&] {
        BarangHarian::lepas();
        const quint64 catatan = PerubahanData::terkini();
        db.readTransaction([&] { return BarangHarian::hitung(db, awal, akhir, catatan); });
    });
    tulis(QStringLiteral("program: the year's sums per day afresh"), afresh);
    tulis(QStringLiteral("program: Top 10 Barang of the year afresh"), ukur(kRuns, [&] {
              BarangHarian::lepas();
              lc.getTopBarang(awal.toString(Qt::ISODate), akhir.toString(Qt::ISODate), QStringLiteral("qty"));
          }));
    {
        // As the analytics page asks: on the read worker, with its own connection.
        const quint64 katalogDibaca = KatalogLaporan::jumlahBacaPenuh();
        double cpuWorker = 0;
        const Waktu diWorker = ukur(
            kRuns,
            [&] {
                PerubahanData::catat();
                ReadWorker::instance()
                    .run<bool>(std::make_shared<ReadWorker::Job>(),
                               [&] {
                                   BarangHarian::lepas();
                                   const double awalCpu = cpuMs();
                                   const bool ok =
                                       lc.getTopBarang(awal.toString(Qt::ISODate),
                                                       akhir.toString(Qt::ISODate), QStringLiteral("qty"))
                                           .has_value();
                                   cpuWorker = cpuMs() - awalCpu;
                                   return ok;
                               })
                    .waitForFinished();
            },
            &cpuWorker);
        tulis(QStringLiteral("program: the same on the read worker (catalogue read %1 times)")
                  .arg(KatalogLaporan::jumlahBacaPenuh() - katalogDibaca),
              diWorker);
    }
    tulis(QStringLiteral("program: Top 10 Barang of the year, sums kept"), ukur(kRuns, [&] {
              lc.getTopBarang(awal.toString(Qt::ISODate), akhir.toString(Qt::ISODate), QStringLiteral("qty"));
          }));

    // The anchor: the same two statements through the C API, every cell read, nothing summed.
    sqlite3* h = nullptr;
    const QByteArray file =
        QDir(qEnvironmentVariable("LUMERA_DATA_DIR")).filePath(QStringLiteral("lumera.db")).toUtf8();
    if (sqlite3_open_v2(file.constData(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        qFatal("sqlite3: cannot open %s", file.constData());
    const QByteArray sqlJual = "SELECT id, tanggal FROM transaksi WHERE tanggal >= ? AND tanggal < ?";
    const QByteArray sqlC = sqlBaris.toUtf8();
    const QByteArray dariC = dari.toUtf8(), batasC = batas.toUtf8();
    tulis(QStringLiteral("anchor: sqlite3 C, the same sales and lines, every cell read"), ukur(kRuns, [&] {
              double x = 0;
              sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
              sqlite3_stmt* s = nullptr;
              sqlite3_prepare_v2(h, sqlJual.constData(), -1, &s, nullptr);
              sqlite3_bind_text(s, 1, dariC.constData(), -1, SQLITE_STATIC);
              sqlite3_bind_text(s, 2, batasC.constData(), -1, SQLITE_STATIC);
              qint64 kecil = 0, besar = 0;
              while (sqlite3_step(s) == SQLITE_ROW) {
                  const qint64 id = sqlite3_column_int64(s, 0);
                  kecil = kecil ? std::min(kecil, id) : id;
                  besar = std::max(besar, id);
                  x += sqlite3_column_bytes(s, 1);
              }
              sqlite3_finalize(s);
              sqlite3_prepare_v2(h, sqlC.constData(), -1, &s, nullptr);
              sqlite3_bind_int64(s, 1, kecil);
              sqlite3_bind_int64(s, 2, besar);
              while (sqlite3_step(s) == SQLITE_ROW) {
                  x += double(sqlite3_column_int64(s, 0) + sqlite3_column_int64(s, 1) +
                              sqlite3_column_int64(s, 6)) +
                       sqlite3_column_double(s, 3) + sqlite3_column_double(s, 4);
                  if (sqlite3_column_type(s, 5) == SQLITE_NULL)
                      x += sqlite3_column_bytes(s, 2);
              }
              sqlite3_finalize(s);
              sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
              s_sink = x;
          }));
    sqlite3_close(h);
    out << QStringLiteral("(checksum %1)\n").arg(double(s_sink), 0, 'g', 6);
    ReadWorker::instance().shutdown();
    DatabaseHelper::instance().close();
    return 0;
}
