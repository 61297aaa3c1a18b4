#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include "database/read_worker.h"
#include "modules/laporan/controller/hpp_harian.h"
#include "modules/laporan/controller/katalog_laporan.h"
#include "modules/laporan/controller/laporan_controller.h"
#include "modules/laporan/controller/perubahan_data.h"
#include "modules/laporan/laporan_fixture.h"
#include "support/koneksi_lain.h"
#include "support/laporan_referensi.h"
#include "support/test_env.h"

using namespace LaporanFixture;

namespace {

LaporanController& lc() {
    return LaporanController::instance();
}

// Three items; two sales a day from 7 to 10 March 2025, two lines each (carton, pack and base-unit
// lines, whole and half quantities), and one sale in February, outside the kept month.
void tokoMaret() {
    const qint64 a = barang("A", 1000, 12, 6);
    const qint64 b = barang("B", 700, 24, 0);
    const qint64 c = barang("C", 250.5, 0, 0);
    QCOMPARE(a, qint64(1));
    const QStringList hari{"2025-03-07", "2025-03-08", "2025-03-09", "2025-03-10"};
    for (int k = 1; k <= 8; ++k) {
        const QString waktu = hari[(k - 1) / 2] + (k % 2 ? "T10:00:00.000" : "T15:30:00.000");
        const qint64 id = sale({QStringLiteral("N-%1").arg(k), waktu, {}, 1000.0 * k, 1000.0 * k, 0});
        QCOMPARE(id, qint64(k));
        line(id, a, k, k % 3 == 0 ? "Dus" : (k % 3 == 1 ? "Pak" : "Pcs"), 1000);
        line(id, k % 2 ? b : c, 0.5 * k, "Pcs", 500);
    }
    const qint64 februari = sale({"N-9", "2025-02-10T09:00:00.000", {}, 900, 900, 0});
    QCOMPARE(februari, qint64(9));
    QCOMPARE(line(februari, a, 2, "Dus", 1000), qint64(17));
    line(februari, c, 3, "Pcs", 500);
}

const QList<QPair<QString, QString>> kPeriode{
    {"2025-03-01", "2025-03-31"}, {"2025-03-08", "2025-03-08"}, {"2025-03-09", "2025-03-10"},
    {"2025-03-15", "2025-03-20"}, {"2025-02-01", "2025-04-30"}, {"2025-03-10", "2025-03-09"},
};

// Every period's cost of goods against the statement over the lines.
void samaDenganPernyataan(const QString& what,
                          const std::function<std::optional<QVariantMap>(QString, QString)>& baca) {
    for (const auto& [awal, akhir] : kPeriode) {
        const auto laba = baca(awal, akhir);
        QVERIFY2(laba, qPrintable(what));
        const double ref = db().scalar(LaporanReferensi::kHpp, {awal, akhir}).toDouble();
        QVERIFY2(laba->value("hpp").toDouble() == ref,
                 qPrintable(QStringLiteral("%1, %2 .. %3: %4, statement %5")
                                .arg(what, awal, akhir)
                                .arg(laba->value("hpp").toDouble(), 0, 'f', 3)
                                .arg(ref, 0, 'f', 3)));
        QCOMPARE(laba->value("laba_kotor").toDouble(), laba->value("omset").toDouble() - ref);
    }
}

std::optional<QVariantMap> diWindow(const QString& awal, const QString& akhir) {
    return lc().getLaporanOmsetLaba(awal, akhir);
}

// As the reports page hands a report to the read worker.
std::optional<QVariantMap> diWorker(const QString& awal, const QString& akhir) {
    PerubahanData::catat();
    using Hasil = std::optional<QVariantMap>;
    QFuture<Hasil> f = ReadWorker::instance().run<Hasil>(
        std::make_shared<ReadWorker::Job>(), [=] { return lc().getLaporanOmsetLaba(awal, akhir); });
    f.waitForFinished();
    return f.resultCount() > 0 ? f.result() : Hasil{};
}

void tulisDariProgramLain(const QString& sql) {
    QString error;
    QVERIFY2(KoneksiLain::jalankan({sql}, &error), qPrintable(error));
}

const QString kJualTanggal9 =
    "INSERT INTO transaksi (no_faktur, tanggal, total_item, total_qty, grand_total, bayar, kembalian, "
    "created_at) VALUES ('N-' || (SELECT MAX(id) + 1 FROM transaksi), '2025-03-09T18:00:00.000', 1, 1, 2000, "
    "2000, 0, '2025-03-09T18:00:00.000')";
const QString kBarisJualBaru =
    "INSERT INTO detail_transaksi (id_transaksi, id_barang, qty, satuan, harga_jual, subtotal) VALUES "
    "((SELECT MAX(id) FROM transaksi), 1, 2, 'Dus', 1000, 2000)";

}  // namespace

// The kept cost of goods per day against the statement over the lines, after every kind of write
// that can move a day's figure.
class TestHppHarian : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void followsEveryWrite_data();
    void followsEveryWrite();
    void aSaleOfTheProgramReadsOnlyItsDay();
    void aYearPreparedAheadIsKept();
};

void TestHppHarian::followsEveryWrite_data() {
    QTest::addColumn<QStringList>("sql");   // on the program's own connection; "RETUR": a return of line 3
    QTest::addColumn<bool>("programLain");  // the first statement from another connection instead
    QTest::addColumn<bool>("worker");       // the reports on the read worker, as the page runs them
    const auto baris = [](const char* name, const QStringList& sql, bool lain) {
        QTest::newRow(qPrintable(QStringLiteral("%1, window thread").arg(QLatin1String(name))))
            << sql << lain << false;
        QTest::newRow(qPrintable(QStringLiteral("%1, worker").arg(QLatin1String(name))))
            << sql << lain << true;
    };
    baris("sale on a kept day", QStringList{kJualTanggal9, kBarisJualBaru}, false);
    baris("sale on a day without sales",
          QStringList{QString(kJualTanggal9).replace("2025-03-09", "2025-03-15"), kBarisJualBaru}, false);
    baris("sale outside the kept days",
          QStringList{QString(kJualTanggal9).replace("2025-03-09", "2025-04-15"), kBarisJualBaru}, false);
    baris("return", QStringList{"RETUR"}, false);
    baris("line moved to a sale of another day",
          QStringList{"UPDATE detail_transaksi SET id_transaksi = 7 WHERE id = 1"}, false);
    baris("line quantity changed", QStringList{"UPDATE detail_transaksi SET qty = 9 WHERE id = 5"}, false);
    baris("sale moved to another day",
          QStringList{"UPDATE transaksi SET tanggal = '2025-03-20T09:00:00.000' WHERE id = 3"}, false);
    baris("sale moved out of the kept days",
          QStringList{"UPDATE transaksi SET tanggal = '2025-04-02T09:00:00.000' WHERE id = 4"}, false);
    baris("sale moved in from February",
          QStringList{"UPDATE transaksi SET tanggal = '2025-03-09T11:00:00.000' WHERE id = 9"}, false);
    baris("sale's time cut short", QStringList{"UPDATE transaksi SET tanggal = '2025-03-1' WHERE id = 5"},
          false);
    baris("line removed", QStringList{"DELETE FROM detail_transaksi WHERE id = 6"}, false);
    baris("sale and its lines removed",
          QStringList{"DELETE FROM detail_transaksi WHERE id_transaksi = 8",
                      "DELETE FROM transaksi WHERE id = 8"},
          false);
    baris("cost changed", QStringList{"UPDATE barang SET harga_modal = 1111 WHERE id = 1"}, false);
    baris("cost set to NULL", QStringList{"UPDATE barang SET harga_modal = NULL WHERE id = 3"}, false);
    baris("carton contents changed", QStringList{"UPDATE barang SET isi_dus = 24 WHERE id = 1"}, false);
    baris("item removed", QStringList{"DELETE FROM barang WHERE id = 2"}, false);
    baris("stock sold", QStringList{"UPDATE barang SET stok = stok - 5 WHERE id = 1"}, false);
    baris("another program's cost change", QStringList{"UPDATE barang SET harga_modal = 1111 WHERE id = 1"},
          true);
    baris("another program's line change", QStringList{"UPDATE detail_transaksi SET qty = 9 WHERE id = 5"},
          true);
}

void TestHppHarian::followsEveryWrite() {
    QFETCH(QStringList, sql);
    QFETCH(bool, programLain);
    QFETCH(bool, worker);
    TestEnv env;
    tokoMaret();
    const auto baca = worker ? &diWorker : &diWindow;
    // What is kept: March, read by the month's report and a day's.
    samaDenganPernyataan("before", baca);
    // The same write twice (a second sale, a second return), each followed by the reports.
    const int kali = sql.first().startsWith("DELETE") || sql.first().contains("'2025-03-1'") ? 1 : 2;
    for (int n = 0; n < kali && !QTest::currentTestFailed(); ++n) {
        if (sql.first() == "RETUR") {
            QVERIFY(lc().prosesRetur(1, 3, 2, "N-2", 1000, 1));
        } else {
            for (int i = 0; i < sql.size(); ++i) {
                if (programLain && i == 0)
                    tulisDariProgramLain(sql[i]);
                else
                    QVERIFY(db().execute(sql[i]) >= 0);
            }
        }
        samaDenganPernyataan(QStringLiteral("after write %1").arg(n + 1), baca);
    }
}

// The program's own sale makes the next report on the worker read that day's lines and no item; a
// write the worker was not told of has it read again, and so does another program's write where the
// engine cannot name its rows (the file).
void TestHppHarian::aSaleOfTheProgramReadsOnlyItsDay() {
    TestEnv env;
    tokoMaret();
    samaDenganPernyataan("first", &diWorker);
    const quint64 katalog = KatalogLaporan::jumlahBacaPenuh();
    const quint64 baris = HppHarian::jumlahBarisDibaca();

    // A sale as the cashier writes it: the sale, its line and the item's stock.
    QVERIFY(db().execute(kJualTanggal9) == 1);
    QVERIFY(db().execute(kBarisJualBaru) == 1);
    QVERIFY(db().execute("UPDATE barang SET stok = stok - 24 WHERE id = 1") == 1);
    samaDenganPernyataan("after the program's sale", &diWorker);
    QCOMPARE(KatalogLaporan::jumlahBacaPenuh(), katalog);
    // The 9th: two sales of two lines each, and the new one.
    QCOMPARE(HppHarian::jumlahBarisDibaca() - baris, quint64(5));

    // An expense changes none of it: nothing is read again.
    const quint64 barisSetelahJual = HppHarian::jumlahBarisDibaca();
    pengeluaran("2025-03-09T12:00:00.000", "Parkir", 2000);
    samaDenganPernyataan("after an expense", &diWorker);
    QCOMPARE(KatalogLaporan::jumlahBacaPenuh(), katalog);
    QCOMPARE(HppHarian::jumlahBarisDibaca(), barisSetelahJual);

    // Not told: the worker sees the file change with no note of it.
    QVERIFY(db().execute(kJualTanggal9) == 1);
    QVERIFY(db().execute(kBarisJualBaru) == 1);
    using Hasil = std::optional<QVariantMap>;
    QFuture<Hasil> f = ReadWorker::instance().run<Hasil>(std::make_shared<ReadWorker::Job>(), [] {
        return lc().getLaporanOmsetLaba("2025-03-01", "2025-03-31");
    });
    f.waitForFinished();
    QVERIFY(f.resultCount() > 0 && f.result());
    QCOMPARE(f.result()->value("hpp").toDouble(),
             db().scalar(LaporanReferensi::kHpp, {"2025-03-01", "2025-03-31"}).toDouble());

    const quint64 katalogLagi = KatalogLaporan::jumlahBacaPenuh();
    tulisDariProgramLain("UPDATE barang SET stok = 3 WHERE id = 2");
    samaDenganPernyataan("after another program's write", &diWorker);
    // The server names the item another connection wrote; the file only says that it changed.
    const bool server = db().mesin() == Mesin::PostgreSQL;
    QCOMPARE(KatalogLaporan::jumlahBacaPenuh(), katalogLagi + (server ? 0 : 1));
}

// Prepared at start-up on the worker, this year is kept: the first yearly report reads no line, and
// after the program's sale it reads that day alone and still equals the statement.
void TestHppHarian::aYearPreparedAheadIsKept() {
    TestEnv env;
    env.clock().set(QDateTime(QDate(2025, 3, 31), QTime(20, 0)));
    tokoMaret();
    auto tahun = [] {
        const auto laba = diWorker("2025-01-01", "2025-12-31");
        QVERIFY(laba);
        QCOMPARE(laba->value("hpp").toDouble(),
                 db().scalar(LaporanReferensi::kHpp, {"2025-01-01", "2025-12-31"}).toDouble());
    };
    const quint64 awal = HppHarian::jumlahBarisDibaca();
    lc().siapkanTahunIni();
    // Queued behind it: done once this has run.
    ReadWorker::instance()
        .run<bool>(std::make_shared<ReadWorker::Job>(), [] { return true; })
        .waitForFinished();
    // Every line of the year: March's sixteen and February's two.
    QCOMPARE(HppHarian::jumlahBarisDibaca() - awal, quint64(18));

    const quint64 siap = HppHarian::jumlahBarisDibaca();
    tahun();
    QCOMPARE(HppHarian::jumlahBarisDibaca(), siap);

    QVERIFY(db().execute(kJualTanggal9) == 1);
    QVERIFY(db().execute(kBarisJualBaru) == 1);
    tahun();
    QCOMPARE(HppHarian::jumlahBarisDibaca() - siap, quint64(5));
}

QTEST_GUILESS_MAIN(TestHppHarian)
#include "tst_hpp_harian.moc"
