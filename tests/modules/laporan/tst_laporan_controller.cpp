#include <QFile>
#include <QTest>

#include "modules/laporan/controller/laporan_controller.h"
#include "modules/laporan/controller/laporan_teks.h"
#include "modules/laporan/laporan_fixture.h"
#include "support/laporan_referensi.h"
#include "support/test_env.h"

using namespace LaporanFixture;

namespace {

LaporanController& lc() {
    return LaporanController::instance();
}

QString fixture(const QString& name) {
    QFile f(QStringLiteral(LUMERA_TEST_FIXTURES "/laporan/") + name + QStringLiteral(".txt"));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("<fixture %1 tidak ada>").arg(name);
    return QString::fromUtf8(f.readAll());
}

// (tipe, id) of every entry, sorted: the rows a history holds, whatever their order.
QStringList kunci(const QList<QVariantMap>& entries) {
    QStringList keys;
    for (const QVariantMap& e : entries)
        keys << e.value("tipe").toString() + ":" + e.value("id").toString();
    keys.sort();
    return keys;
}

QStringList kunci(const QString& tipe, const QList<QVariantMap>& rows) {
    QStringList keys;
    for (const QVariantMap& r : rows)
        keys << tipe + ":" + r.value("id").toString();
    keys.sort();
    return keys;
}

double sum(const char* sql, const QVariantList& args) {
    return db().scalar(QString::fromLatin1(sql), args).toDouble();
}

}  // namespace

class TestLaporanController : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void rangeGivesTheRowsOfTheTextForm();
    void historyEntries();
    void historySortsNewestFirst();
    void tanggalForms_data();
    void tanggalForms();
    void periode_data();
    void periode();
    void omsetLaba();
    void stokTipis();
    void rekapTutupKasir();
    void retur();
    void returOfAWeighedLineKeepsWholeAmounts_data();
    void returOfAWeighedLineKeepsWholeAmounts();
    void returRefusals_data();
    void returRefusals();
    void texts_data();
    void texts();
};

void TestLaporanController::rangeGivesTheRowsOfTheTextForm() {
    TestEnv env;
    const qint64 item = barang("B1", 1000, 24, 10);
    const QStringList times = tepiWaktu();
    int n = 0;
    for (const QString& t : times) {
        ++n;
        Sale s{
            QStringLiteral("N-%1").arg(n), t, "2025-03-09T12:00:00.000", 1000.0 * n, 2000.0 * n, 1000.0 * n};
        s.namaKasir = n % 2 ? "Admin" : "Budi";
        const qint64 id = sale(s);
        line(id, item, n, n % 3 == 0 ? "Dus" : (n % 3 == 1 ? "Pak" : "Pcs"), 100);
        kasbon(QStringLiteral("CCL-%1").arg(n), t, "0812", 500.0 * n);
        pengeluaran(t, "Bensin", 100.0 * n);
    }
    const QList<QPair<QString, QString>> periods{
        {"2025-03-09", "2025-03-09"}, {"2025-03-01", "2025-03-31"}, {"2024-12-31", "2025-01-01"},
        {"2025-01-01", "2025-12-31"}, {"2024-02-01", "2024-02-29"}, {"2025-03-10", "2025-03-09"},
        {"2020-01-01", "2050-01-01"},
    };
    for (const auto& [awal, akhir] : periods) {
        const QVariantList args{awal, akhir};
        const QString what = awal + " .. " + akhir;

        auto all = lc().getTransaksiList(awal, akhir, "Semua Kasir");
        QVERIFY(all);
        QStringList expected = kunci("INV", db().rawQuery(LaporanReferensi::kTransaksi, args)) +
                               kunci("CCL", db().rawQuery(LaporanReferensi::kKasbon, args)) +
                               kunci("EXP", db().rawQuery(LaporanReferensi::kPengeluaran, args));
        expected.sort();
        QVERIFY2(kunci(*all) == expected, qPrintable(what));

        auto budi = lc().getTransaksiList(awal, akhir, "Budi");
        QVERIFY(budi);
        QVERIFY2(kunci(*budi) ==
                     kunci("INV", db().rawQuery(LaporanReferensi::kTransaksiKasir, {awal, akhir, "Budi"})),
                 qPrintable(what));

        const auto r = lc().getLaporanOmsetLaba(awal, akhir);
        QVERIFY(r);
        const QVariantMap ref = db().rawQuery(LaporanReferensi::kOmset, args).first();
        QCOMPARE(r->value("omset").toDouble(), ref.value("omset").toDouble());
        QCOMPARE(r->value("jml_trx").toLongLong(), ref.value("jml_trx").toLongLong());
        QCOMPARE(r->value("hpp").toDouble(), sum(LaporanReferensi::kHpp, args));
        QCOMPARE(r->value("pengeluaran").toDouble(), sum(LaporanReferensi::kTotalExp, args));
    }
    // The recap of each day against the LIKE statements (no payment here comes from a sale's change).
    for (const QString& day :
         QStringList{"2025-03-09", "2025-03-10", "2025-03-31", "2024-12-31", "2024-02-29", "2025-03-01"}) {
        env.clock().set(QDateTime(QDate::fromString(day, Qt::ISODate), QTime(23, 0)));
        const QVariantList like{day + QStringLiteral("%")};
        const double o = sum(LaporanReferensi::kRekapOmset, like);
        const double c = sum(LaporanReferensi::kRekapCash, like);
        const double k = sum(LaporanReferensi::kRekapKasbon, like);
        const double e = sum(LaporanReferensi::kRekapExp, like);
        const auto rekap = lc().getRekapTutupKasir();
        QVERIFY(rekap);
        QCOMPARE(rekap->value("omset").toDouble(), o);
        QCOMPARE(rekap->value("kasbon_baru").toDouble(), o - c);
        QCOMPARE(rekap->value("setoran_cicilan").toDouble(), k);
        QCOMPARE(rekap->value("pengeluaran").toDouble(), e);
        QCOMPARE(rekap->value("uang_fisik_seharusnya").toDouble(), c + k - e);
    }
    // The first day of the fixture holds several rows: the comparison above was not vacuous.
    QVERIFY(lc().getTransaksiList("2025-03-09", "2025-03-09", "Semua Kasir")->size() >= 12);
}

void TestLaporanController::historyEntries() {
    TestEnv env;
    member("0812", "Bu Ani");
    db().insert("pengeluaran", {{"id", 7},
                                {"tanggal", "2025-03-05"},
                                {"keterangan", "Beli galon"},
                                {"nominal", 15000.0},
                                {"created_at", "2025-03-05T10:00:00.000"}});
    db().insert("pengeluaran", {{"id", 1234567},
                                {"tanggal", "2025-03-05"},
                                {"keterangan", "Listrik"},
                                {"nominal", 1.0},
                                {"created_at", "2025-03-05T10:00:01.000"}});
    Sale umum{"N-1", "2025-03-05T08:00:00.000", {}, 20000, 20000, 0};
    umum.namaKasir = "Siti";
    const qint64 saleId = sale(umum);
    Sale ani{"N-2", "2025-03-05T08:30:00.000", {}, 5000, 5000, 0, "0812", "Bu Ani"};
    sale(ani);
    const qint64 cclId = kasbon("CCL-1", "2025-03-05T09:00:00.000", "0899", 25000);  // member deleted

    auto all = lc().getTransaksiList("2025-03-05", "2025-03-05", "Semua Kasir");
    QVERIFY(all);
    QCOMPARE(all->size(), 5);
    QMap<QString, QVariantMap> byKey;
    for (const QVariantMap& e : *all) {
        QCOMPARE(e.size(), e.value("tipe") == "INV" ? 8 : 7);
        byKey[e.value("tipe").toString() + e.value("id").toString()] = e;
    }
    QCOMPARE(byKey["EXP7"].value("no_faktur").toString(), QString("EXP-00007"));
    QCOMPARE(byKey["EXP7"].value("nama_member").toString(), QString("Beli galon"));
    QCOMPARE(byKey["EXP1234567"].value("no_faktur").toString(), QString("EXP-1234567"));
    QCOMPARE(byKey["INV" + QString::number(saleId)].value("nama_member").toString(), QString("Umum"));
    QVERIFY(byKey["INV" + QString::number(saleId)].value("no_wa").isNull());
    QCOMPARE(byKey["INV" + QString::number(saleId)].value("nama_kasir").toString(), QString("Siti"));
    QCOMPARE(byKey["INV2"].value("no_wa").toString(), QString("0812"));
    QCOMPARE(byKey["CCL" + QString::number(cclId)].value("nama_member").toString(), QString("Pelanggan"));
    QCOMPARE(byKey["CCL" + QString::number(cclId)].value("nama_kasir").toString(), QString("-"));
    // Sale 1 and payment 1 share the id and stay two entries.
    QCOMPARE(saleId, cclId);

    auto siti = lc().getTransaksiList("2025-03-05", "2025-03-05", "Siti");
    QVERIFY(siti);
    QCOMPARE(kunci(*siti), QStringList{"INV:1"});
}

void TestLaporanController::historySortsNewestFirst() {
    TestEnv env;  // now: 2025-03-05 09:07
    sale({"N-A", "2025-03-05T08:00:00.000", {}, 1, 1, 0});
    sale({"N-B", "2025-03-05T10:00:00.000", {}, 1, 1, 0});
    sale({"N-C", "2025-03-05T09:00:00.000", "rusak", 1, 1, 0});  // sorts as 09:07
    sale({"N-D", "2025-03-05T08:00:00.0005", {}, 1, 1, 0});      // half a millisecond after N-A
    pengeluaran("2025-03-05T09:30:00.000", "Parkir", 2000);
    kasbon("CCL-1", "2025-03-05", "0812", 1);  // midnight
    auto all = lc().getTransaksiList("2025-03-05", "2025-03-05", "Semua Kasir");
    QVERIFY(all);
    QStringList order;
    for (const QVariantMap& e : *all)
        order << e.value("no_faktur").toString();
    QCOMPARE(order, (QStringList{"N-B", "EXP-00001", "N-C", "N-D", "N-A", "CCL-1"}));
}

void TestLaporanController::tanggalForms_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("lengkap");
    QTest::addColumn<QString>("singkat");
    QTest::newRow("ms") << "2025-03-07T09:05:41.000"
                        << "7/3/2025, 09:05"
                        << "7/3/2025\n09:05";
    QTest::newRow("micro") << "2025-12-31T23:59:59.123456"
                           << "31/12/2025, 23:59"
                           << "31/12/2025\n23:59";
    QTest::newRow("date only") << "2025-03-07"
                               << "7/3/2025, 00:00"
                               << "7/3/2025\n00:00";
    QTest::newRow("garbage") << "kemarin"
                             << "-"
                             << "-";
    QTest::newRow("empty") << ""
                           << "-"
                           << "-";
}

void TestLaporanController::tanggalForms() {
    QFETCH(QString, stored);
    QFETCH(QString, lengkap);
    QFETCH(QString, singkat);
    QCOMPARE(LaporanController::formatTanggalLengkap(stored), lengkap);
    QCOMPARE(LaporanController::formatTanggalSingkat(stored), singkat);
}

void TestLaporanController::periode_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("end");
    QTest::newRow("week on Sunday") << "Minggu Ini" << QDate(2025, 3, 9) << QDate(2025, 3, 3)
                                    << QDate(2025, 3, 9);
    QTest::newRow("week on Monday") << "Minggu Ini" << QDate(2025, 3, 10) << QDate(2025, 3, 10)
                                    << QDate(2025, 3, 10);
    QTest::newRow("December") << "Bulan Ini" << QDate(2025, 12, 15) << QDate(2025, 12, 1)
                              << QDate(2025, 12, 31);
    QTest::newRow("leap February") << "Bulan Ini" << QDate(2024, 2, 10) << QDate(2024, 2, 1)
                                   << QDate(2024, 2, 29);
    QTest::newRow("today") << "Hari Ini" << QDate(2025, 3, 5) << QDate(2025, 3, 5) << QDate(2025, 3, 5);
}

void TestLaporanController::periode() {
    QFETCH(QString, label);
    QFETCH(QDate, today);
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    const auto p = LaporanController::periode(label, today);
    QCOMPARE(p.first, start);
    QCOMPARE(p.second, end);
}

void TestLaporanController::omsetLaba() {
    TestEnv env;
    const qint64 dus = barang("D1", 1000, 24);
    const qint64 pcs = barang("P1", 4000);
    const qint64 gone = barang("G1", 999999);
    const qint64 id = sale({"N-1", "2025-03-05T10:00:00.000", {}, 100000, 100000, 0});
    line(id, dus, 2, "Dus", 40000);  // 2 x 24 x 1000 = 48000
    line(id, pcs, 3, "Pcs", 4000);   // 3 x 4000 = 12000
    line(id, gone, 1, "Pcs", 0);
    db().remove("barang", "id = ?", {gone});  // a deleted item drops out of the cost
    sale({"N-2", "2025-03-06T00:00:00.000", {}, 7, 7, 0});
    pengeluaran("2025-03-05T12:00:00.000", "Bensin", 15000);

    auto r = lc().getLaporanOmsetLaba("2025-03-05", "2025-03-05");
    QVERIFY(r);
    QCOMPARE(r->value("omset").toDouble(), 100000.0);
    QCOMPARE(r->value("jml_trx").toLongLong(), 1);
    QCOMPARE(r->value("hpp").toDouble(), 60000.0);
    QCOMPARE(r->value("pengeluaran").toDouble(), 15000.0);
    QCOMPARE(r->value("laba_kotor").toDouble(), 40000.0);
    QCOMPARE(r->value("laba_bersih").toDouble(), 25000.0);

    auto empty = lc().getLaporanOmsetLaba("2025-01-01", "2025-01-31");
    QVERIFY(empty);
    for (const char* key : {"omset", "hpp", "pengeluaran", "laba_kotor", "laba_bersih"})
        QCOMPARE(empty->value(key).toDouble(), 0.0);
    QCOMPARE(empty->value("jml_trx").toLongLong(), 0);
}

void TestLaporanController::stokTipis() {
    TestEnv env;
    barang("A", 0, 0, 0, 3, 5);
    barang("B", 0, 0, 0, 0, 0);
    barang("C", 0, 0, 0, -2, 0);
    barang("D", 0, 0, 0, 6, 5);
    db().insert("barang", {{"kode_item", "E"},
                           {"nama_barang", "E"},
                           {"satuan_dasar", "Pcs"},
                           {"stok", QVariant()},
                           {"stok_minimal", 5.0}});
    db().execute("UPDATE barang SET stok = 9 WHERE kode_item = 'A'");
    db().execute("UPDATE barang SET stok = 1 WHERE kode_item = 'D'");  // index follows the writes
    auto rows = lc().getStokTipis();
    QVERIFY(rows);
    QStringList codes;
    for (const QVariantMap& r : *rows)
        codes << r.value("kode_item").toString();
    QCOMPARE(codes, (QStringList{"C", "B", "D"}));
    QCOMPARE(*rows, db().rawQuery(LaporanReferensi::kStokTipis));
}

void TestLaporanController::rekapTutupKasir() {
    TestEnv env;  // today 2025-03-05
    member("0812", "Bu Ani");
    const qint64 item = barang("B1", 0, 0, 0, 10);
    const qint64 tunai = sale({"N-1", "2025-03-05T08:00:00.000", {}, 70000, 100000, 30000});
    const qint64 tunaiLine = line(tunai, item, 7, "Pcs", 10000);
    sale({"N-2", "2025-03-05T08:10:00.000", {}, 50000, 20000, 0, "0812", "Bu Ani"});  // credit sale: change
                                                                                      // stored as 0
    kasbon("CCL-1", "2025-03-05T11:00:00.000", "0812", 25000);
    pengeluaran("2025-03-05T12:00:00.000", "Bensin", 10000);
    sale({"N-0", "2025-03-04T23:59:59.999", {}, 999, 999, 0});
    pengeluaran("2025-03-06T00:00:00.000", "Besok", 999);

    auto check = [](double omset, double kasbonBaru, double setoran, double keluar, double uang) {
        const auto r = lc().getRekapTutupKasir();
        QVERIFY(r);
        QCOMPARE(r->value("omset").toDouble(), omset);
        QCOMPARE(r->value("kasbon_baru").toDouble(), kasbonBaru);
        QCOMPARE(r->value("setoran_cicilan").toDouble(), setoran);
        QCOMPARE(r->value("pengeluaran").toDouble(), keluar);
        QCOMPARE(r->value("uang_fisik_seharusnya").toDouble(), uang);
    };
    check(120000, 30000, 25000, 10000, 105000);

    // 70000 paid with 100000; 20000 of the change pays Bu Ani's kasbon, 10000 goes back. The drawer
    // gains 90000: 70000 for the sale, 20000 as a deposit, counted once.
    const QString t = "2025-03-05T13:00:00.000";
    sale({"N-3", t, {}, 70000, 100000, 10000, "0812", "Bu Ani"});
    kasbon("CCL-2", t, "0812", 20000);
    check(190000, 30000, 45000, 10000, 195000);

    // A return of one unit on the cash sale lowers omset and kasbon baru, the cash stays.
    QVERIFY(lc().prosesRetur(item, tunaiLine, tunai, "N-1", 10000, 1));
    check(180000, 20000, 45000, 10000, 195000);
}

void TestLaporanController::retur() {
    TestEnv env;
    const qint64 item = barang("D1", 1000, 24, 0, 10);
    const qint64 id = sale({"N-1", "2025-03-01T10:00:00.000", {}, 130000, 130000, 0});
    db().execute("UPDATE transaksi SET total_qty = 3 WHERE id = ?", {id});
    const qint64 dus = line(id, item, 2, "Dus", 50000);
    line(id, item, 1, "Pcs", 30000);

    QVERIFY(lc().prosesRetur(item, dus, id, "N-1", 50000, 1));
    const QVariantMap l =
        db().rawQuery("SELECT qty, subtotal FROM detail_transaksi WHERE id = ?", {dus}).first();
    QCOMPARE(l.value("qty").toDouble(), 1.0);
    QCOMPARE(l.value("subtotal").toDouble(), 50000.0);
    const QVariantMap t =
        db().rawQuery("SELECT grand_total, total_qty, bayar, updated_at FROM transaksi WHERE id = ?", {id})
            .first();
    QCOMPARE(t.value("grand_total").toDouble(), 80000.0);
    QCOMPARE(t.value("total_qty").toDouble(), 2.0);
    QCOMPARE(t.value("bayar").toDouble(), 130000.0);
    const QString now = "2025-03-05T09:07:00.000";
    QCOMPARE(t.value("updated_at").toString(), now);
    QCOMPARE(db().scalar("SELECT stok FROM barang WHERE id = ?", {item}).toDouble(), 34.0);
    const QVariantMap r = db().rawQuery("SELECT * FROM riwayat_retur").first();
    QCOMPARE(r.value("no_faktur").toString(), QString("N-1"));
    QCOMPARE(r.value("qty_retur").toDouble(), 1.0);
    QCOMPARE(r.value("nominal_retur").toDouble(), 50000.0);
    QCOMPARE(r.value("catatan").toString(), QString("Retur kasir"));
    QCOMPARE(r.value("created_at").toString(), now);
    const QVariantMap s = db().rawQuery("SELECT * FROM riwayat_stok").first();
    QCOMPARE(s.value("jenis_transaksi").toString(), QString("Retur"));
    QCOMPARE(s.value("no_transaksi").toString(), QString("N-1"));
    QCOMPARE(s.value("keterangan").toString(), QString("Retur Penjualan"));
    for (const char* key : {"qty", "qty_konversi", "masuk"})
        QCOMPARE(s.value(key).toDouble(), 24.0);
    QCOMPARE(s.value("keluar").toDouble(), 0.0);
    QCOMPARE(s.value("saldo").toDouble(), 34.0);
    QCOMPARE(s.value("satuan").toString(), QString("Pcs"));
    QCOMPARE(s.value("created_at").toString(), now);

    // The rest of the line, exactly; then nothing is left to return.
    QVERIFY(lc().prosesRetur(item, dus, id, "N-1", 50000, 1));
    QCOMPARE(db().scalar("SELECT qty FROM detail_transaksi WHERE id = ?", {dus}).toDouble(), 0.0);
    QVERIFY(!lc().prosesRetur(item, dus, id, "N-1", 50000, 1));
    QCOMPARE(db().scalar("SELECT grand_total FROM transaksi WHERE id = ?", {id}).toDouble(), 30000.0);
    QCOMPARE(db().scalar("SELECT COUNT(*) FROM riwayat_retur").toInt(), 2);
}

// A weighed line of 2,5 x 3.333 was charged 8.333. A return takes off what the rest of the line no
// longer costs, rounded as the line was: the sale's total stays the sum of its whole lines.
void TestLaporanController::returOfAWeighedLineKeepsWholeAmounts_data() {
    QTest::addColumn<double>("qty");
    QTest::addColumn<double>("nominal");
    QTest::addColumn<double>("left");  // the line's subtotal and the sale's total after it
    QTest::newRow("one of 2,5") << 1.0 << 3333.0 << 5000.0;  // 1,5 x 3.333 = 4.999,5 -> 5.000
    QTest::newRow("half of 2,5") << 0.5 << 1667.0 << 6666.0;
    QTest::newRow("all of it") << 2.5 << 8333.0 << 0.0;
}

void TestLaporanController::returOfAWeighedLineKeepsWholeAmounts() {
    QFETCH(double, qty);
    QFETCH(double, nominal);
    QFETCH(double, left);
    TestEnv env;
    const qint64 item = barang("BR", 3000, 0, 0, 10);
    const qint64 id = sale({"N-1", "2025-03-01T10:00:00.000", {}, 8333, 8333, 0});
    const qint64 l = line(id, item, 2.5, "Kg", 3333);
    db().execute("UPDATE detail_transaksi SET subtotal = 8333 WHERE id = ?", {l});
    QVERIFY(lc().prosesRetur(item, l, id, "N-1", 3333, qty));
    QCOMPARE(db().scalar("SELECT nominal_retur FROM riwayat_retur").toDouble(), nominal);
    QCOMPARE(db().scalar("SELECT subtotal FROM detail_transaksi WHERE id = ?", {l}).toDouble(), left);
    QCOMPARE(db().scalar("SELECT grand_total FROM transaksi WHERE id = ?", {id}).toDouble(), left);
}

void TestLaporanController::returRefusals_data() {
    QTest::addColumn<int>("which");  // 0 good ids, 1 missing line, 2 line of another sale, 3 missing item
    QTest::addColumn<double>("qty");
    QTest::newRow("more than the line") << 0 << 2.5;
    QTest::newRow("zero") << 0 << 0.0;
    QTest::newRow("negative") << 0 << -1.0;
    QTest::newRow("nan") << 0 << qQNaN();
    QTest::newRow("missing line") << 1 << 1.0;
    QTest::newRow("line of another sale") << 2 << 1.0;
    QTest::newRow("deleted item") << 3 << 1.0;
}

void TestLaporanController::returRefusals() {
    QFETCH(int, which);
    QFETCH(double, qty);
    TestEnv env;
    const qint64 item = barang("B1", 0, 0, 0, 10);
    const qint64 id = sale({"N-1", "2025-03-01T10:00:00.000", {}, 20000, 20000, 0});
    const qint64 other = sale({"N-2", "2025-03-01T11:00:00.000", {}, 1, 1, 0});
    const qint64 l = line(id, item, 2, "Pcs", 10000);
    if (which == 3)
        db().remove("barang", "id = ?", {item});
    QString error;
    QVERIFY(!lc().prosesRetur(item, which == 1 ? l + 100 : l, which == 2 ? other : id, "N-1", 10000, qty,
                              &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(db().scalar("SELECT COUNT(*) FROM riwayat_retur").toInt(), 0);
    QCOMPARE(db().scalar("SELECT COUNT(*) FROM riwayat_stok").toInt(), 0);
    QCOMPARE(db().scalar("SELECT qty FROM detail_transaksi WHERE id = ?", {l}).toDouble(), 2.0);
    QCOMPARE(db().scalar("SELECT grand_total FROM transaksi WHERE id = ?", {id}).toDouble(), 20000.0);
}

void TestLaporanController::texts_data() {
    QTest::addColumn<QString>("text");
    const QVariantMap toko{
        {"nama_toko", "Toko Maju"}, {"alamat_toko", "Jl. Melati 5"}, {"no_wa_toko", "0812-333"}};
    const QVariantMap entry{{"no_faktur", "N-250307090541"},
                            {"tanggal", "2025-03-07T09:05:41.000"},
                            {"nama_member", "Bu Ani"},
                            {"total", 81500.0},
                            {"tipe", "INV"},
                            {"id", 1}};
    const QList<QVariantMap> lines{
        {{"nama_barang", "Indomie Goreng"},
         {"qty", 2.0},
         {"satuan", "Dus"},
         {"harga_jual", 40000.0},
         {"subtotal", 80000.0}},
        {{"nama_barang", "Teh Celup"},
         {"qty", 1.5},
         {"satuan", "Pcs"},
         {"harga_jual", 1000.0},
         {"subtotal", 1500.0}},
        {{"nama_barang", "Kopi"}, {"qty", 0.0}, {"satuan", "Pak"}, {"harga_jual", 9000.0}, {"subtotal", 0.0}},
    };
    QTest::newRow("cetak_ulang_wa") << LaporanTeks::cetakUlangWA(entry, lines, toko);
    QTest::newRow("cetak_ulang_wa_toko_kosong") << LaporanTeks::cetakUlangWA(entry, lines.mid(0, 1), {});
    const QVariantMap rekap{{"omset", 120000.0},
                            {"kasbon_baru", 30000.0},
                            {"setoran_cicilan", 25000.0},
                            {"pengeluaran", 10000.0},
                            {"uang_fisik_seharusnya", 105000.0}};
    QTest::newRow("rekap_dialog") << LaporanTeks::rekapWA(rekap, toko, QDate(2025, 3, 7), false);
    QTest::newRow("rekap_panel") << LaporanTeks::rekapWA(rekap, toko, QDate(2025, 3, 7), true);
    QTest::newRow("rekap_kosong") << LaporanTeks::rekapWA({}, {{"nama_toko", QVariant()}},
                                                          QDate(2025, 12, 31), false);
}

void TestLaporanController::texts() {
    QFETCH(QString, text);
    QCOMPARE(text, fixture(QString::fromLatin1(QTest::currentDataTag())));
}

QTEST_GUILESS_MAIN(TestLaporanController)
#include "tst_laporan_controller.moc"
