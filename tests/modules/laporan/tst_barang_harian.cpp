#include <QTest>

#include "database/read_worker.h"
#include "modules/laporan/controller/barang_harian.h"
#include "modules/laporan/controller/hpp_harian.h"
#include "modules/laporan/controller/katalog_laporan.h"
#include "modules/laporan/controller/laporan_controller.h"
#include "modules/laporan/controller/perubahan_data.h"
#include "modules/laporan/laporan_fixture.h"
#include "support/analitik_referensi.h"
#include "support/koneksi_lain.h"
#include "support/test_env.h"

using namespace LaporanFixture;

namespace {

LaporanController& lc() {
    return LaporanController::instance();
}

using Baris = std::optional<QList<QVariantMap>>;

// Four items, two of them of one name; two sales a day from 7 to 10 March 2025 with carton, pack and
// base-unit lines (whole and half quantities; the lines keep no contents of their own, so they count by
// the items' contents now), and one sale in February. Sales 1..8, lines 1..16; sale 9 and its lines 17
// and 18.
void tokoMaret() {
    const qint64 a = barang("A", 1000, 12, 6, 0, 0, "Kopi");
    const qint64 b = barang("B", 700, 24, 0, 0, 0, "Teh");
    const qint64 c = barang("C", 250.5, 0, 0, 0, 0, "Gula");
    const qint64 d = barang("D", 900, 12, 6, 0, 0, "Kopi");
    QCOMPARE(a, qint64(1));
    QCOMPARE(d, qint64(4));
    const QStringList hari{"2025-03-07", "2025-03-08", "2025-03-09", "2025-03-10"};
    for (int k = 1; k <= 8; ++k) {
        const QString waktu = hari[(k - 1) / 2] + (k % 2 ? "T10:00:00.000" : "T15:30:00.000");
        const qint64 id = sale({QStringLiteral("N-%1").arg(k), waktu, {}, 1000.0 * k, 1000.0 * k, 0});
        QCOMPARE(id, qint64(k));
        line(id, k % 4 ? a : d, k, k % 3 == 0 ? "Dus" : (k % 3 == 1 ? "Pak" : "Pcs"), 1000 + k);
        line(id, k % 2 ? b : c, 0.5 * k, "Pcs", 500);
    }
    const qint64 februari = sale({"N-9", "2025-02-10T09:00:00.000", {}, 900, 900, 0});
    QCOMPARE(februari, qint64(9));
    QCOMPARE(line(februari, a, 2, "Dus", 1000), qint64(17));
    line(februari, c, 3, "Pcs", 500);
}

const QList<QPair<QString, QString>> kPeriode{
    {"2025-03-01", "2025-03-31"}, {"2025-03-08", "2025-03-08"}, {"2025-03-09", "2025-03-10"},
    {"2025-03-15", "2025-03-20"}, {"2025-01-01", "2025-12-31"}, {"2025-03-10", "2025-03-09"},
};

Baris diWindow(const QString& awal, const QString& akhir, const QString& urutan) {
    return lc().getTopBarang(awal, akhir, urutan);
}

// As the analytics page hands a report to the read worker.
Baris diWorker(const QString& awal, const QString& akhir, const QString& urutan) {
    PerubahanData::catat();
    QFuture<Baris> f = ReadWorker::instance().run<Baris>(
        std::make_shared<ReadWorker::Job>(), [=] { return lc().getTopBarang(awal, akhir, urutan); });
    f.waitForFinished();
    return f.resultCount() > 0 ? f.result() : Baris{};
}

QString tampil(const QList<QVariantMap>& rows) {
    QStringList out;
    for (const QVariantMap& r : rows)
        out << QStringLiteral("%1 qty=%2 omset=%3")
                   .arg(r.value("nama_barang").toString(), r.value("total_qty").toString(),
                        r.value("total_omset").toString());
    return out.join("; ");
}

// Every period's top items, by quantity and by revenue, against the statement over the lines. The
// statement leaves the order of equal sums open: the names are compared in its order after sorting
// the equal ones by name, as the page does.
void samaDenganPernyataan(const QString& what,
                          Baris (*baca)(const QString&, const QString&, const QString&)) {
    for (const auto& [awal, akhir] : kPeriode) {
        for (const QString urutan : {"qty", "omset"}) {
            const Baris top = baca(awal, akhir, urutan);
            QVERIFY2(top, qPrintable(what));
            const QString key = urutan == "omset" ? "total_omset" : "total_qty";
            QList<QVariantMap> ref = db().rawQuery(
                AnalitikReferensi::untuk(db().mesin(), AnalitikReferensi::topBarang(urutan)), {awal, akhir});
            std::stable_sort(ref.begin(), ref.end(), [&](const QVariantMap& x, const QVariantMap& y) {
                const double p = x.value(key).toDouble(), q = y.value(key).toDouble();
                return p != q ? p > q : x.value("nama_barang").toString() < y.value("nama_barang").toString();
            });
            QVERIFY2(tampil(*top) == tampil(ref),
                     qPrintable(QStringLiteral("%1, %2 .. %3 by %4:\n ours      %5\n statement %6")
                                    .arg(what, awal, akhir, urutan, tampil(*top), tampil(ref))));
        }
    }
}

// What the statement gives for every period, as one text.
QString semuaPernyataan() {
    QString out;
    for (const auto& [awal, akhir] : kPeriode)
        out += tampil(db().rawQuery(
                   AnalitikReferensi::untuk(db().mesin(), AnalitikReferensi::topBarang("omset")),
                   {awal, akhir})) +
               "\n";
    return out;
}

const QString kJualTanggal9 =
    "INSERT INTO transaksi (no_faktur, tanggal, total_item, total_qty, grand_total, bayar, kembalian, "
    "created_at) VALUES ('N-' || (SELECT MAX(id) + 1 FROM transaksi), '2025-03-09T18:00:00.000', 1, 1, 2000, "
    "2000, 0, '2025-03-09T18:00:00.000')";
const QString kBarisJualBaru =
    "INSERT INTO detail_transaksi (id_transaksi, id_barang, qty, satuan, harga_jual, subtotal, pengali) "
    "VALUES ((SELECT MAX(id) FROM transaksi), 3, 400, 'Pcs', 1000, 400000, 1)";

void tulisDariProgramLain(const QString& sql) {
    QString error;
    QVERIFY2(KoneksiLain::jalankan({sql}, &error), qPrintable(error));
}

}  // namespace

// The top items summed from kept sums per item and day, against the statement over the lines, after
// every kind of write that can move them.
class TestBarangHarian : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void followsEveryWrite_data();
    void followsEveryWrite();
    void aSaleReadsOnlyItsDay();
    void windowAndWorkerTakeTurnsWithoutReadingTheItemsAgain();
    void anOddTimeNearThePeriodReadsTheLines();
};

void TestBarangHarian::followsEveryWrite_data() {
    QTest::addColumn<QStringList>("sql");   // on the program's own connection; "RETUR": a return of line 3
    QTest::addColumn<bool>("programLain");  // the first statement from another connection instead
    QTest::addColumn<bool>("worker");       // the reports on the read worker, as the page runs them
    const auto baris = [](const char* name, const QStringList& sql, bool lain) {
        QTest::newRow(qPrintable(QStringLiteral("%1, window thread").arg(QLatin1String(name))))
            << sql << lain << false;
        QTest::newRow(qPrintable(QStringLiteral("%1, worker").arg(QLatin1String(name))))
            << sql << lain << true;
    };
    baris("sale on a kept day that tops the list", QStringList{kJualTanggal9, kBarisJualBaru}, false);
    baris("sale on a day without sales",
          QStringList{QString(kJualTanggal9).replace("2025-03-09", "2025-03-15"), kBarisJualBaru}, false);
    baris("return", QStringList{"RETUR"}, false);
    baris("line moved to a sale of another day",
          QStringList{"UPDATE detail_transaksi SET id_transaksi = 7 WHERE id = 1"}, false);
    baris("line quantity changed", QStringList{"UPDATE detail_transaksi SET qty = 90 WHERE id = 5"}, false);
    baris("line subtotal changed", QStringList{"UPDATE detail_transaksi SET subtotal = 123456 WHERE id = 4"},
          false);
    baris("sale moved to another day",
          QStringList{"UPDATE transaksi SET tanggal = '2025-03-20T09:00:00.000' WHERE id = 3"}, false);
    baris("sale moved in from February",
          QStringList{"UPDATE transaksi SET tanggal = '2025-03-09T11:00:00.000' WHERE id = 9"}, false);
    baris("sale given a time with a zone",
          QStringList{"UPDATE transaksi SET tanggal = '2025-03-15T10:00:00.000+07:00' WHERE id = 4"}, false);
    baris("line removed", QStringList{"DELETE FROM detail_transaksi WHERE id = 6"}, false);
    baris("sale and its lines removed",
          QStringList{"DELETE FROM detail_transaksi WHERE id_transaksi = 8",
                      "DELETE FROM transaksi WHERE id = 8"},
          false);
    baris("carton contents changed", QStringList{"UPDATE barang SET isi_dus = 24 WHERE id = 1"}, false);
    baris("renamed to another item's name", QStringList{"UPDATE barang SET nama_barang = 'Teh' WHERE id = 4"},
          false);
    baris("item removed", QStringList{"DELETE FROM barang WHERE id = 2"}, false);
    baris("another program's line change", QStringList{"UPDATE detail_transaksi SET qty = 90 WHERE id = 5"},
          true);
    baris("another program's sale", QStringList{kJualTanggal9, kBarisJualBaru}, true);
    baris("another program removes an item", QStringList{"DELETE FROM barang WHERE id = 2"}, true);
    // Read afresh, the 9th's sales then lie apart by id, with a sale of the 10th naming the same items
    // between them.
    baris("another program's clock set back",
          QStringList{"UPDATE transaksi SET tanggal = '2025-03-09T11:00:00.000' WHERE id = 9"}, true);
}

void TestBarangHarian::followsEveryWrite() {
    QFETCH(QStringList, sql);
    QFETCH(bool, programLain);
    QFETCH(bool, worker);
    TestEnv env;
    tokoMaret();
    const auto baca = worker ? &diWorker : &diWindow;
    samaDenganPernyataan("before", baca);
    const QString sebelum = semuaPernyataan();
    // The same write twice where it can be (a second sale, a second return), each followed by the reports.
    const bool sekali = sql.first().startsWith("DELETE") || sql.first().contains("nama_barang") ||
                        sql.first().contains("isi_dus");
    for (int n = 0; n < (sekali ? 1 : 2) && !QTest::currentTestFailed(); ++n) {
        if (sql.first() == "RETUR") {
            QVERIFY(lc().prosesRetur(1, 3, 2, "N-2", 1002, 1));
        } else if (programLain) {
            QString error;
            QVERIFY2(KoneksiLain::jalankan(sql, &error), qPrintable(error));
        } else {
            for (const QString& s : sql)
                QVERIFY(db().execute(s) >= 0);
        }
        samaDenganPernyataan(QStringLiteral("after write %1").arg(n + 1), baca);
    }
    // The write moved what the statement gives: the comparisons after it saw the change.
    QVERIFY(semuaPernyataan() != sebelum);
}

// Prepared on the worker as the analytics page opens, the year reads no line when it is shown; the
// program's sale makes the next one read that day alone, and the list follows it.
void TestBarangHarian::aSaleReadsOnlyItsDay() {
    TestEnv env;
    env.clock().set(QDateTime(QDate(2025, 3, 31), QTime(20, 0)));
    tokoMaret();
    const quint64 awal = BarangHarian::jumlahBarisDibaca();
    const quint64 awalHpp = HppHarian::jumlahBarisDibaca();
    lc().siapkanTahunIni(true);
    ReadWorker::instance()
        .run<bool>(std::make_shared<ReadWorker::Job>(), [] { return true; })
        .waitForFinished();
    // Every line of the year: March's sixteen and February's two.
    QCOMPARE(BarangHarian::jumlahBarisDibaca() - awal, quint64(18));
    // Once: the page shows no profit, and a top items view asked meanwhile waits for this alone.
    QCOMPARE(HppHarian::jumlahBarisDibaca(), awalHpp);

    const quint64 siap = BarangHarian::jumlahBarisDibaca();
    const Baris tahun = diWorker("2025-01-01", "2025-03-31", "qty");
    QVERIFY(tahun && !tahun->isEmpty());
    QCOMPARE(BarangHarian::jumlahBarisDibaca(), siap);
    QVERIFY(tahun->first().value("nama_barang").toString() != "Gula");

    QVERIFY(db().execute(kJualTanggal9) == 1);
    QVERIFY(db().execute(kBarisJualBaru) == 1);
    const Baris lagi = diWorker("2025-01-01", "2025-03-31", "qty");
    QVERIFY(lagi);
    QCOMPARE(lagi->first().value("nama_barang").toString(), QString("Gula"));
    // The 9th alone: two sales of two lines each, and the new one.
    QCOMPARE(BarangHarian::jumlahBarisDibaca() - siap, quint64(5));
    samaDenganPernyataan("after the sale", &diWorker);

    // Leaving the page lets the days go; the next year reads its lines again, and still agrees.
    lc().lepasJumlahBarang();
    ReadWorker::instance()
        .run<bool>(std::make_shared<ReadWorker::Job>(), [] { return true; })
        .waitForFinished();
    QCOMPARE(BarangHarian::jumlahHari(), size_t(0));
    const quint64 sebelumBaca = BarangHarian::jumlahBarisDibaca();
    samaDenganPernyataan("after letting go", &diWorker);
    QVERIFY(BarangHarian::jumlahBarisDibaca() - sebelumBaca >= 19);
}

// The window thread and the worker read through connections of their own: taking turns, neither has
// the items read again after its first look, a sale included; another program's write still is.
void TestBarangHarian::windowAndWorkerTakeTurnsWithoutReadingTheItemsAgain() {
    TestEnv env;
    tokoMaret();
    samaDenganPernyataan("window", &diWindow);
    samaDenganPernyataan("worker", &diWorker);
    const quint64 penuh = KatalogLaporan::jumlahBacaPenuh();
    for (int n = 0; n < 2; ++n) {
        QVERIFY(db().execute(kJualTanggal9) == 1);
        QVERIFY(db().execute(kBarisJualBaru) == 1);
        QVERIFY(db().execute("UPDATE barang SET stok = stok - 400 WHERE id = 3") == 1);
        samaDenganPernyataan("window after a sale", &diWindow);
        samaDenganPernyataan("worker after a sale", &diWorker);
    }
    QCOMPARE(KatalogLaporan::jumlahBacaPenuh(), penuh);

    tulisDariProgramLain("UPDATE barang SET isi_dus = 48 WHERE id = 1");
    samaDenganPernyataan("window after another program's write", &diWindow);
    samaDenganPernyataan("worker after another program's write", &diWorker);
    // The server names the item another connection wrote; the file only says that it changed.
    QVERIFY(KatalogLaporan::jumlahBacaPenuh() > penuh || db().mesin() == Mesin::PostgreSQL);
}

// A sale whose time has a zone may belong to a neighbouring day: periods within its reach are read from
// the lines (and agree with the statement); a period beyond it still comes from the kept days.
void TestBarangHarian::anOddTimeNearThePeriodReadsTheLines() {
    TestEnv env;
    tokoMaret();
    const qint64 id = sale({"N-Z", "2025-03-11T23:30:00.000-05:00", {}, 5000, 5000, 0});
    line(id, 2, 300, "Pcs", 5000);
    samaDenganPernyataan("with a zone-suffixed sale", &diWorker);
    const Baris maret12 = diWorker("2025-03-12", "2025-03-12", "qty");
    QVERIFY(maret12);
    QCOMPARE(tampil(*maret12),
             db().mesin() == Mesin::PostgreSQL ? QString() : QString("Teh qty=300 omset=1500000"));
    const quint64 baris = BarangHarian::jumlahBarisDibaca();
    const Baris februari = diWorker("2025-02-01", "2025-02-28", "qty");
    QVERIFY(februari);
    QCOMPARE(februari->size(), 2);
    QCOMPARE(BarangHarian::jumlahBarisDibaca(), baris);
}

QTEST_GUILESS_MAIN(TestBarangHarian)
#include "tst_barang_harian.moc"
