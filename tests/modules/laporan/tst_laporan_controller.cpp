/*
 * Tests the report controller against a throwaway database seeded through LaporanFixture, checking
 * each figure against reference SQL from LaporanReferensi or against numbers worked out by hand.
 * Most slots open a fresh TestEnv, insert sales, lines, kasbon payments and expenses, and then
 * call the singleton controller through lc(). History tests compare sorted (tipe, id) keys, so the
 * row set and the row order are checked separately. Return tests read back transaksi, members,
 * riwayat_retur and riwayat_stok to see how a return's value splits over kasbon, points and cash.
 * The generated texts are compared with fixture files named after each data row's tag.
 */
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include "database/database_helper.h"
#include "models/barang_model.h"
#include "modules/kasir/controller/kasir_controller.h"
#include "modules/laporan/controller/laporan_controller.h"
#include "modules/laporan/controller/laporan_teks.h"
#include "modules/laporan/laporan_fixture.h"
#include "support/laporan_referensi.h"
#include "support/test_env.h"

using namespace LaporanFixture;

namespace {

// Shorthand for the controller singleton, so every slot calls the same instance.
LaporanController& lc() {
    return LaporanController::instance();
}

// Reads the expected text for a name from the laporan fixture directory as UTF-8. A missing file
// yields a marker string instead of an error, so the QCOMPARE in texts() fails and its output
// names the missing fixture.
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

// Builds the same keys from reference rows that have no tipe column, stamping each with the given
// tipe so they can be merged with other lists and compared with kunci(entries).
QStringList kunci(const QString& tipe, const QList<QVariantMap>& rows) {
    QStringList keys;
    for (const QVariantMap& r : rows)
        keys << tipe + ":" + r.value("id").toString();
    keys.sort();
    return keys;
}

// Runs a reference aggregate with bound arguments and reads it as a double; a NULL aggregate over
// no rows reads as 0.0.
double sum(const char* sql, const QVariantList& args) {
    return db().scalar(QString::fromLatin1(sql), args).toDouble();
}

}  // namespace

// Each private slot is one QtTest case; a slot ending in _data feeds rows to the slot of the same
// name without the suffix.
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
    void tillFilter_data();
    void tillFilter();
    void stokTipis();
    void rekapTutupKasir();
    void retur();
    void returOfAWeighedLineKeepsWholeAmounts_data();
    void returOfAWeighedLineKeepsWholeAmounts();
    void profitReportReadsOneMoment();
    void returHonoursPayment_data();
    void returHonoursPayment();
    void returKeepsThePointsWithinTheLines();
    void returUsesTheSoldUnitSize_data();
    void returUsesTheSoldUnitSize();
    void reportsUseTheSoldUnitSize();
    void returRefusals_data();
    void returRefusals();
    void texts_data();
    void texts();
};

// Seeds one sale with a line, one kasbon payment and one expense at every boundary time from
// tepiWaktu(). For each period it then checks that the history, the cashier filter and the revenue
// and profit figures equal what the reference statements return for the same arguments. The
// periods cover a single day, a month, a year boundary, a leap February, an inverted range and a
// wide span.
void TestLaporanController::rangeGivesTheRowsOfTheTextForm() {
    TestEnv env;
    const qint64 item = barang("B1", 1000, 24, 10);
    const QStringList times = tepiWaktu();
    int n = 0;
    for (const QString& t : times) {
        ++n;
        // Amounts scale with n, so a missing or doubled row changes the sums. Cashiers alternate:
        // odd n is Admin and even n is Budi.
        Sale s{
            QStringLiteral("N-%1").arg(n), t, "2025-03-09T12:00:00.000", 1000.0 * n, 2000.0 * n, 1000.0 * n};
        s.namaKasir = n % 2 ? "Admin" : "Budi";
        const qint64 id = sale(s);
        // The unit cycles by n mod 3 (n=1 Pak, n=2 Pcs, n=3 Dus), so the cost of goods is summed
        // across unit sizes.
        line(id, item, n, n % 3 == 0 ? "Dus" : (n % 3 == 1 ? "Pak" : "Pcs"), 100);
        kasbon(QStringLiteral("CCL-%1").arg(n), t, "0812", 500.0 * n);
        pengeluaran(t, "Bensin", 100.0 * n);
    }
    // The inverted range 2025-03-10 .. 2025-03-09 is compared against the reference just like the
    // ordinary ranges.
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
        // Each reference list is stamped with its tipe, and the merged list is sorted again
        // because the three parts were sorted only on their own.
        QStringList expected = kunci("INV", db().rawQuery(LaporanReferensi::kTransaksi, args)) +
                               kunci("CCL", db().rawQuery(LaporanReferensi::kKasbon, args)) +
                               kunci("EXP", db().rawQuery(LaporanReferensi::kPengeluaran, args));
        expected.sort();
        // what names the period in the failure message.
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
        // The revenue panel's own read gives the same two figures.
        const auto omset = lc().getLaporanOmset(awal, akhir);
        QVERIFY(omset);
        QCOMPARE(omset->value("omset").toDouble(), ref.value("omset").toDouble());
        QCOMPARE(omset->value("jml_trx").toLongLong(), ref.value("jml_trx").toLongLong());
    }
    // The recap of each day against the LIKE statements (no payment here comes from a sale's change).
    for (const QString& day :
         QStringList{"2025-03-09", "2025-03-10", "2025-03-31", "2024-12-31", "2024-02-29", "2025-03-01"}) {
        // Sets the test clock to 23:00 of the day, so the recap, which takes no date, covers that
        // day.
        env.clock().set(QDateTime(QDate::fromString(day, Qt::ISODate), QTime(23, 0)));
        // The recap reference statements match the stored timestamp text with LIKE 'day%'.
        const QVariantList like{day + QStringLiteral("%")};
        const double o = sum(LaporanReferensi::kRekapOmset, like);
        const double c = sum(LaporanReferensi::kRekapCash, like);
        const double k = sum(LaporanReferensi::kRekapKasbon, like);
        const double e = sum(LaporanReferensi::kRekapExp, like);
        const auto rekap = lc().getRekapTutupKasir();
        QVERIFY(rekap);
        QCOMPARE(rekap->value("omset").toDouble(), o);
        // New credit for the day is revenue that was not taken as cash, o - c.
        QCOMPARE(rekap->value("kasbon_baru").toDouble(), o - c);
        QCOMPARE(rekap->value("setoran_cicilan").toDouble(), k);
        QCOMPARE(rekap->value("pengeluaran").toDouble(), e);
        // The expected drawer is cash from sales plus kasbon payments minus expenses.
        QCOMPARE(rekap->value("uang_fisik_seharusnya").toDouble(), c + k - e);
    }
    // The first day of the fixture holds several rows: the comparison above was not vacuous.
    QVERIFY(lc().getTransaksiList("2025-03-09", "2025-03-09", "Semua Kasir")->size() >= 12);
}

void TestLaporanController::historyEntries() {
    TestEnv env;
    member("0812", "Bu Ani");
    // Explicit ids 7 and 1234567 exercise number padding below and above five digits.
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
    // Two sales, one kasbon payment and two expenses make five entries.
    QCOMPARE(all->size(), 5);
    QMap<QString, QVariantMap> byKey;
    for (const QVariantMap& e : *all) {
        // An INV entry carries one field more than a CCL or EXP entry.
        QCOMPARE(e.size(), e.value("tipe") == "INV" ? 9 : 8);
        // Keys join tipe and id with no separator, e.g. EXP7 or INV1.
        byKey[e.value("tipe").toString() + e.value("id").toString()] = e;
    }
    QCOMPARE(byKey["EXP7"].value("no_faktur").toString(), QString("EXP-00007"));
    QCOMPARE(byKey["EXP7"].value("nama_member").toString(), QString("Beli galon"));
    QCOMPARE(byKey["EXP1234567"].value("no_faktur").toString(), QString("EXP-1234567"));
    QCOMPARE(byKey["INV" + QString::number(saleId)].value("nama_member").toString(), QString("Umum"));
    QVERIFY(byKey["INV" + QString::number(saleId)].value("no_wa").isNull());
    QCOMPARE(byKey["INV" + QString::number(saleId)].value("nama_kasir").toString(), QString("Siti"));
    // INV2 is Bu Ani's sale, the second one saved, and it carries her number.
    QCOMPARE(byKey["INV2"].value("no_wa").toString(), QString("0812"));
    QCOMPARE(byKey["CCL" + QString::number(cclId)].value("nama_member").toString(), QString("Pelanggan"));
    QCOMPARE(byKey["CCL" + QString::number(cclId)].value("nama_kasir").toString(), QString("-"));
    // Sale 1 and payment 1 share the id and stay two entries.
    QCOMPARE(saleId, cclId);

    auto siti = lc().getTransaksiList("2025-03-05", "2025-03-05", "Siti");
    QVERIFY(siti);
    // Filtered by cashier, only Siti's sale remains; the payment and the expenses drop out.
    QCOMPARE(kunci(*siti), QStringList{"INV:1"});
}

// Checks newest-first order across entry kinds. The sale whose third field holds 'rusak' sorts at
// the clock's 09:07. A half-millisecond fraction still separates N-D from N-A, and a payment
// stored as a bare date sorts as midnight.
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
    // Expected order: 10:00, 09:30, 09:07, 08:00 plus half a millisecond, 08:00, then midnight.
    QCOMPARE(order, (QStringList{"N-B", "EXP-00001", "N-C", "N-D", "N-A", "CCL-1"}));
}

// Each row gives a stored timestamp and its two display forms. lengkap is one line with a comma,
// and singkat splits date and time over two lines. Day and month are unpadded, the time is
// zero-padded, and seconds and fractions are dropped. A bare date shows 00:00, and unparsable or
// empty text shows '-'.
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

// Both formatters are static, so this slot needs no TestEnv or database.
void TestLaporanController::tanggalForms() {
    QFETCH(QString, stored);
    QFETCH(QString, lengkap);
    QFETCH(QString, singkat);
    QCOMPARE(LaporanController::formatTanggalLengkap(stored), lengkap);
    QCOMPARE(LaporanController::formatTanggalSingkat(stored), singkat);
}

// Each row maps a label and a given today to a first and last day. A week starts on Monday, and in
// both week rows it ends on today. A month runs from the 1st to its last day, including 29
// February in 2024. Hari Ini is today alone.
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

// periode is static and takes today as an argument, so the result doesn't depend on the test
// clock.
void TestLaporanController::periode() {
    QFETCH(QString, label);
    QFETCH(QDate, today);
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    const auto p = LaporanController::periode(label, today);
    QCOMPARE(p.first, start);
    QCOMPARE(p.second, end);
}

// Checks one day's profit against numbers worked by hand. Revenue is 100000 from one sale and cost
// is 48000 + 12000 = 60000. Gross profit is 100000 - 60000 = 40000, and net profit after the 15000
// expense is 25000. An empty period gives zeros throughout.
void TestLaporanController::omsetLaba() {
    TestEnv env;
    const qint64 dus = barang("D1", 1000, 24);
    const qint64 pcs = barang("P1", 4000);
    // The large cost makes it obvious in hpp if the deleted item's line were still counted.
    const qint64 gone = barang("G1", 999999);
    const qint64 id = sale({"N-1", "2025-03-05T10:00:00.000", {}, 100000, 100000, 0});
    line(id, dus, 2, "Dus", 40000);  // 2 x 24 x 1000 = 48000
    line(id, pcs, 3, "Pcs", 4000);   // 3 x 4000 = 12000
    line(id, gone, 1, "Pcs", 0);
    db().remove("barang", "id = ?", {gone});  // a deleted item drops out of the cost
    // Midnight on 06 March lies outside the 05 March period, so jml_trx stays 1.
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

// Three tills' rows of one day, and a sale from before tills were named: each till's history and
// figures hold its own rows only, and every till found is offered.
void TestLaporanController::tillFilter_data() {
    QTest::addColumn<QString>("komputer");
    QTest::addColumn<QStringList>("riwayat");  // the entries' numbers
    QTest::addColumn<double>("omset");
    QTest::addColumn<qint64>("jmlTrx");
    QTest::addColumn<double>("hpp");
    QTest::addColumn<double>("pengeluaran");
    QTest::addColumn<double>("setoran");  // kasbon payments
    // Every till: revenue 60000 + 40000 + 70000 + 5000 = 175000 over four sales, cost 30000 +
    // 10000 + 24000 + 6000 = 70000, expenses 10000 + 15000, and payments 20000 + 30000.
    QTest::newRow("every till") << "" << QStringList{"CCL-A", "CCL-B", "EXP-00001", "EXP-00002",
                                                     "N-A1",  "N-A2",  "N-B1",      "N-LAMA"}
                                << 175000.0 << qint64(4) << 70000.0 << 25000.0 << 50000.0;
    // Till A holds its two sales, its own payment and its own expense. N-LAMA has no till and
    // appears only in the unfiltered row.
    QTest::newRow("till A") << "KASIR-A" << QStringList{"CCL-A", "EXP-00001", "N-A1", "N-A2"} << 100000.0
                            << qint64(2) << 40000.0 << 10000.0 << 20000.0;
    QTest::newRow("till B") << "KASIR-B" << QStringList{"CCL-B", "EXP-00002", "N-B1"} << 70000.0 << qint64(1)
                            << 24000.0 << 15000.0 << 30000.0;
    // A till name with no rows that day gives an empty history and zero figures.
    QTest::newRow("a till without rows that day")
        << "GUDANG" << QStringList{} << 0.0 << qint64(0) << 0.0 << 0.0 << 0.0;
}

// Seeds sales, payments and expenses on two named tills, plus one sale without a till and one till
// A sale moved to the previous day. It then checks that the history, revenue, profit and drawer
// recap for the chosen till hold only that till's rows of the day, and that the till list offers
// the named tills.
void TestLaporanController::tillFilter() {
    QFETCH(QString, komputer);
    QFETCH(QStringList, riwayat);
    QFETCH(double, omset);
    QFETCH(qint64, jmlTrx);
    QFETCH(double, hpp);
    QFETCH(double, pengeluaran);
    QFETCH(double, setoran);
    TestEnv env;
    const qint64 pcs = barang("P1", 1000);
    const qint64 dus = barang("D1", 500, 24);
    // jual saves a sale paid in full at the given time. When till is valid it then stamps the
    // komputer column; an invalid QVariant leaves the row without a till.
    auto jual = [&](const QString& no, const QString& jam, double total, const QVariant& till) {
        const qint64 id = sale({no, "2025-03-05T" + jam + ".000", {}, total, total, 0});
        if (till.isValid())
            db().update("transaksi", {{"komputer", till}}, "id = ?", {id});
        return id;
    };
    line(jual("N-A1", "08:00:00", 60000, "KASIR-A"), pcs, 30, "Pcs", 2000);  // cost 30000
    line(jual("N-A2", "09:00:00", 40000, "KASIR-A"), pcs, 10, "Pcs", 4000);  // 10000
    line(jual("N-B1", "08:30:00", 70000, "KASIR-B"), dus, 2, "Dus", 35000);  // 2 x 24 x 500 = 24000
    line(jual("N-LAMA", "07:00:00", 5000, QVariant()), pcs, 6, "Pcs", 833);  // 6000
    // Another day of till A is no part of this day's figures.
    line(jual("N-A0", "08:00:00", 1, "KASIR-A"), pcs, 1, "Pcs", 1);
    // Both date columns move to 04 March, so neither one can pull N-A0 into the 05 March figures.
    db().update("transaksi",
                {{"tanggal", "2025-03-04T08:00:00.000"}, {"created_at", "2025-03-04T08:00:00.000"}},
                "no_faktur = ?", {"N-A0"});
    // The fixture helpers return the new row's id, which goes straight into the update that names
    // its till.
    db().update("riwayat_kasbon", {{"komputer", "KASIR-A"}}, "id = ?",
                {kasbon("CCL-A", "2025-03-05T10:00:00.000", "0812", 20000)});
    db().update("riwayat_kasbon", {{"komputer", "KASIR-B"}}, "id = ?",
                {kasbon("CCL-B", "2025-03-05T10:30:00.000", "0812", 30000)});
    db().update("pengeluaran", {{"komputer", "KASIR-A"}}, "id = ?",
                {LaporanFixture::pengeluaran("2025-03-05T11:00:00.000", "Bensin", 10000)});
    db().update("pengeluaran", {{"komputer", "KASIR-B"}}, "id = ?",
                {LaporanFixture::pengeluaran("2025-03-05T11:30:00.000", "Galon", 15000)});

    // An empty komputer means no till filter.
    const auto list = lc().getTransaksiList("2025-03-05", "2025-03-05", "Semua Kasir", komputer);
    QVERIFY(list);
    QStringList nomor;
    for (const QVariantMap& e : *list) {
        nomor << e.value("no_faktur").toString();
        const QString till = e.value("komputer").toString();
        // Unfiltered, every entry still shows some till text; filtered, each entry shows exactly
        // the chosen till.
        QVERIFY2(komputer.isEmpty() ? !till.isEmpty() : till == komputer, qPrintable(till));
        // The sale without a till shows '-'.
        if (e.value("no_faktur") == "N-LAMA")
            QCOMPARE(till, QString("-"));
    }
    nomor.sort();
    QCOMPARE(nomor, riwayat);
    // A cashier filter narrows one till's sales further.
    const auto kasir = lc().getTransaksiList("2025-03-05", "2025-03-05", "Admin", komputer);
    QVERIFY(kasir);
    // The count must equal the till's N- entries, so filtering by Admin keeps every sale of the
    // till and none of its payments or expenses.
    QCOMPARE(kasir->size(), int(riwayat.filter("N-").size()));

    // The profit read and the revenue-only read must agree on revenue and sale count for the same
    // till.
    for (const bool laba : {true, false}) {
        const auto r = laba ? lc().getLaporanOmsetLaba("2025-03-05", "2025-03-05", komputer)
                            : lc().getLaporanOmset("2025-03-05", "2025-03-05", komputer);
        QVERIFY(r);
        QCOMPARE(r->value("omset").toDouble(), omset);
        QCOMPARE(r->value("jml_trx").toLongLong(), jmlTrx);
        if (laba) {
            QCOMPARE(r->value("hpp").toDouble(), hpp);
            QCOMPARE(r->value("pengeluaran").toDouble(), pengeluaran);
            QCOMPARE(r->value("laba_bersih").toDouble(), omset - hpp - pengeluaran);
        }
    }

    // Today's drawer of that till: its sales were paid in full, so all of it is cash.
    const auto rekap = lc().getRekapTutupKasir(komputer);
    QVERIFY(rekap);
    QCOMPARE(rekap->value("omset").toDouble(), omset);
    QCOMPARE(rekap->value("kasbon_baru").toDouble(), 0.0);
    QCOMPARE(rekap->value("setoran_cicilan").toDouble(), setoran);
    QCOMPARE(rekap->value("pengeluaran").toDouble(), pengeluaran);
    QCOMPARE(rekap->value("uang_fisik_seharusnya").toDouble(), omset + setoran - pengeluaran);

    const auto daftar = lc().getDaftarKomputer();
    QVERIFY(daftar);
    // The list holds the two till names stamped on rows. GUDANG, used only as a filter value, and
    // the sale without a till add nothing.
    QCOMPARE(*daftar, (QStringList{"KASIR-A", "KASIR-B"}));
}

// Checks the low-stock list here. C (-2), B (0) and D (1) are at or below their minimum and come
// lowest stock first. A above its minimum and E with NULL stock stay out, and the rows equal the
// reference query exactly.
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
    // Raw updates after creation move A above its minimum and D below it, so the list must reflect
    // the later writes.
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

// Follows today's drawer recap through a day of sales, a kasbon payment, an expense and three
// returns, with every figure worked by hand. The sale from the evening before and the expense at
// midnight after lie outside today.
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
    // Revenue is 70000 + 50000, and new credit is 50000 - 20000 paid. Cash is 70000 + 20000 +
    // 25000 payment - 10000 expense = 105000.
    check(120000, 30000, 25000, 10000, 105000);

    // 70000 paid with 100000; 20000 of the change pays Bu Ani's kasbon, 10000 goes back. The drawer
    // gains 90000: 70000 for the sale, 20000 as a deposit, counted once.
    const QString t = "2025-03-05T13:00:00.000";
    sale({"N-3", t, {}, 70000, 100000, 10000, "0812", "Bu Ani"});
    kasbon("CCL-2", t, "0812", 20000);
    // Revenue rises by 70000 to 190000, and payments become 25000 + 20000. Cash becomes 105000 +
    // 90000 = 195000, with no new credit since N-3 was paid in full.
    check(190000, 30000, 45000, 10000, 195000);

    // A return of one unit on the cash sale hands 10000 back from the drawer: omset and the cash drop,
    // no credit moved.
    QVERIFY(lc().prosesRetur(item, tunaiLine, tunai, "N-1", 10000, 1));
    // Revenue and cash each fall by 10000, to 180000 and 185000.
    check(180000, 30000, 45000, 10000, 185000);

    // The whole credit sale comes back: 30000 off Bu Ani's kasbon, the 20000 she paid back in cash.
    db().execute("UPDATE members SET kasbon = 30000 WHERE no_wa = '0812'");
    const qint64 kredit = db().scalar("SELECT id FROM transaksi WHERE no_faktur = 'N-2'").toLongLong();
    // N-2 had no line until now; one line of 50000 makes it returnable.
    const qint64 kreditLine = line(kredit, item, 1, "Pcs", 50000);
    QVERIFY(lc().prosesRetur(item, kreditLine, kredit, "N-2", 50000, 1));
    // Revenue is 180000 - 50000, and the 30000 of new credit is cleared to 0. Cash is 185000 -
    // 20000 handed back = 165000.
    check(130000, 0, 45000, 10000, 165000);

    // Yesterday's sale returned today: its revenue was yesterday's; today's drawer pays the cash.
    const qint64 kemarin = db().scalar("SELECT id FROM transaksi WHERE no_faktur = 'N-0'").toLongLong();
    const qint64 kemarinLine = line(kemarin, item, 1, "Pcs", 999);
    QVERIFY(lc().prosesRetur(item, kemarinLine, kemarin, "N-0", 999, 1));
    // Only the drawer falls, by 999: 165000 - 999 = 164001. Revenue stays because N-0 belongs to
    // 04 March.
    check(130000, 0, 45000, 10000, 164001);
}

namespace {
// Another program's sale and expense, committed while a report is between its statements.
int s_statements = 0;
// s_statements counts statements run inside the report's transaction. s_written is true only when
// all three inserts and the commit on the other connection succeed, and the test requires it, so a
// failed write can't pass unnoticed.
bool s_written = false;
// Installed as the statement hook. Outside a transaction on the main connection it does nothing.
// On the second statement inside one, it commits through the penulis connection a 7000 sale with
// its line and a 5000 expense, all dated 05 March.
void writeMidReport() {
    // Once the report's transaction has read (its snapshot is taken by its first statement), before
    // its next statement.
    if (!DatabaseHelper::instance().database().inTransaction() || ++s_statements != 2)
        return;
    // penulis must already be open; the test opens it before installing the hook.
    QSqlDatabase other = QSqlDatabase::database("penulis");
    QSqlQuery q(other);
    // The inserted line points at id_barang 1, so its cost comes from the test's item: one unit at
    // 4000.
    s_written =
        other.transaction() &&
        q.exec(
            "INSERT INTO transaksi (no_faktur, tanggal, total_item, total_qty, grand_total, bayar, "
            "kembalian, created_at) VALUES ('N-9', '2025-03-05T09:00:00.000', 1, 1, 7000, 7000, 0, "
            "'2025-03-05T09:00:00.000')") &&
        q.exec(
            "INSERT INTO detail_transaksi (id_transaksi, id_barang, qty, satuan, harga_jual, subtotal, "
            "pengali) SELECT id, 1, 1, 'Pcs', 7000, 7000, 1 FROM transaksi WHERE no_faktur = 'N-9'") &&
        q.exec(
            "INSERT INTO pengeluaran (tanggal, keterangan, nominal, created_at) VALUES ('2025-03-05', "
            "'Parkir', 5000, '2025-03-05T09:00:00.000')") &&
        other.commit();
}
}  // namespace

// Revenue, cost of goods and expenses come from one moment: a sale and an expense committed by another
// connection while the report runs show in none of its figures, and in all of the next report's.
void TestLaporanController::profitReportReadsOneMoment() {
    TestEnv env;
    const qint64 item = barang("B1", 4000, 0, 0, 10);
    // writeMidReport writes a line for id_barang 1, so the item must have that id.
    QCOMPARE(item, qint64(1));
    line(sale({"N-1", "2025-03-05T08:00:00.000", {}, 10000, 10000, 0}), item, 2, "Pcs", 5000);
    pengeluaran("2025-03-05T08:30:00.000", "Bensin", 2000);
    // Another till: a second connection to the same file or server database.
    if (db().mesin() == Mesin::PostgreSQL) {
        DatabaseHelper::bukaServer("penulis", false);
    } else {
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "penulis");
        other.setDatabaseName(env.dbPath());
        QVERIFY(other.open());
    }
    // Reset before the hook goes in, so the count starts with this report's statements.
    s_statements = 0;
    s_written = false;
    // The hook is cleared as soon as the report returns, so the later report runs without it.
    Database::setStatementHook(&writeMidReport);
    const auto laba = lc().getLaporanOmsetLaba("2025-03-05", "2025-03-05");
    Database::setStatementHook(nullptr);
    QSqlDatabase::database("penulis").close();
    QSqlDatabase::removeDatabase("penulis");
    QVERIFY(s_written);
    QVERIFY(laba);
    // Before the other write: revenue 10000, cost 2 x 4000, expense 2000.
    QCOMPARE(laba->value("omset").toDouble(), 10000.0);
    QCOMPARE(laba->value("hpp").toDouble(), 8000.0);
    QCOMPARE(laba->value("pengeluaran").toDouble(), 2000.0);
    const auto after = lc().getLaporanOmsetLaba("2025-03-05", "2025-03-05");
    QVERIFY(after);
    // After: the 7000 sale, its 4000 cost and the 5000 expense are added to each figure.
    QCOMPARE(after->value("omset").toDouble(), 17000.0);
    QCOMPARE(after->value("hpp").toDouble(), 12000.0);
    QCOMPARE(after->value("pengeluaran").toDouble(), 7000.0);
}

// A return gives the value back the way the sale was paid: first off what the sale still owes on
// kasbon (as far as the member still owes it), then the points in proportion, the rest in cash. The
// sale's total drops by the kasbon and cash parts and never below 0.
void TestLaporanController::returHonoursPayment_data() {
    QTest::addColumn<double>("qty");
    QTest::addColumn<double>("harga");
    QTest::addColumn<double>("bayar");
    QTest::addColumn<double>("kasbonMember");   // after the sale, before the returns; < 0: no member
    QTest::addColumn<QVariant>("poinDipakai");  // null: a sale stored before the columns, see catatan
    QTest::addColumn<double>("diskonPoin");     // charged less by this; stored only beside poinDipakai
    QTest::addColumn<QString>("catatan");
    QTest::addColumn<QList<double>>("returns");
    QTest::addColumn<QList<double>>("expected");  // grand_total, kasbon, poin back, points, cash
    // Half of an 8000 cash sale comes back as 4000 cash, and the total drops to 4000.
    QTest::newRow("cash sale") << 2.0 << 4000.0 << 10000.0 << -1.0 << QVariant(0) << 0.0 << ""
                               << QList<double>{1} << QList<double>{4000, 0, 0, 0, 4000};
    // 250 points covered the whole 25000, so the return gives back the 250 points and their 25000
    // value, with no cash.
    QTest::newRow("paid wholly with 250 points")
        << 1.0 << 25000.0 << 0.0 << 0.0 << QVariant(250) << 25000.0 << "" << QList<double>{1}
        << QList<double>{0, 0, 250, 25000, 0};
    // The same sale with NULL poin_dipakai and the points recorded only in catatan; the expected
    // refund equals the row above.
    QTest::newRow("points sale stored before the points columns")
        << 1.0 << 25000.0 << 0.0 << 0.0 << QVariant() << 25000.0
        << "titip [Tukar 250 Poin = Diskon Rp 25.000]" << QList<double>{1}
        << QList<double>{0, 0, 250, 25000, 0};
    // A 50000 sale with 10000 paid leaves 40000 owed. Returned whole, the 40000 comes off the
    // kasbon (to 0) and 10000 goes back as cash.
    QTest::newRow("credit sale of 50000 with 10000 cash, returned whole")
        << 1.0 << 50000.0 << 10000.0 << 40000.0 << QVariant(0) << 0.0 << "" << QList<double>{1}
        << QList<double>{0, 0, 0, 0, 10000};
    // Half of 50000 is 25000, all taken off the 40000 owed: kasbon 15000, no cash, total 25000.
    QTest::newRow("credit sale, half returned")
        << 2.0 << 25000.0 << 10000.0 << 40000.0 << QVariant(0) << 0.0 << "" << QList<double>{1}
        << QList<double>{25000, 15000, 0, 0, 0};
    // The member now owes only 15000 of the sale's 40000, so only 15000 comes off the kasbon and
    // the other 35000 of the 50000 is cash.
    QTest::newRow("credit sale, the member paid part of it since")
        << 1.0 << 50000.0 << 10000.0 << 15000.0 << QVariant(0) << 0.0 << "" << QList<double>{1}
        << QList<double>{0, 0, 0, 0, 35000};
    // 50000 of lines less 10000 of points is charged 40000: 10000 in cash and 30000 owed. Two
    // returns of 25000 together give 30000 off the kasbon, all 100 points with their 10000 value,
    // and 10000 cash.
    QTest::newRow("credit and points, in two returns")
        << 2.0 << 25000.0 << 10000.0 << 30000.0 << QVariant(100) << 10000.0 << "" << QList<double>{1, 1}
        << QList<double>{0, 0, 100, 10000, 10000};
    // 30000 of lines less 10000 of points, paid 20000 in cash. Three returns of 10000 must sum to
    // exactly 100 points and 20000 cash.
    QTest::newRow("points, in three thirds")
        << 3.0 << 10000.0 << 20000.0 << 0.0 << QVariant(100) << 10000.0 << "" << QList<double>{1, 1, 1}
        << QList<double>{0, 0, 100, 10000, 20000};
}

// Builds the sale from the row, writes its points columns directly, applies each return, and
// compares the sale total, the member's kasbon and points, and the sums of the riwayat_retur
// parts.
void TestLaporanController::returHonoursPayment() {
    QFETCH(double, qty);
    QFETCH(double, harga);
    QFETCH(double, bayar);
    QFETCH(double, kasbonMember);
    QFETCH(QVariant, poinDipakai);
    QFETCH(double, diskonPoin);
    QFETCH(QString, catatan);
    QFETCH(QList<double>, returns);
    QFETCH(QList<double>, expected);
    TestEnv env;
    const bool member = kasbonMember >= 0;
    if (member) {
        LaporanFixture::member("0812", "Bu Ani");
        // Points start at 7, so the check tells points given back apart from points set.
        db().execute("UPDATE members SET kasbon = ?, poin = 7 WHERE no_wa = '0812'", {kasbonMember});
    }
    const qint64 item = barang("B1", 1000, 0, 0, 10);
    // What the sale charged is the lines less the points discount, e.g. 2 x 25000 - 10000 = 40000.
    const double total = qty * harga - diskonPoin;
    // Change is what was paid above the total, never below 0, so a credit sale stores 0.
    const qint64 id = sale({"N-1",
                            "2025-03-01T10:00:00.000",
                            {},
                            total,
                            bayar,
                            std::max(0.0, bayar - total),
                            member ? QVariant("0812") : QVariant(),
                            member ? QVariant("Bu Ani") : QVariant()});
    // diskon_poin is written only when poin_dipakai is, so a null row leaves both NULL, like a
    // sale stored before those columns.
    db().execute(
        "UPDATE transaksi SET total_qty = ?, poin_dipakai = ?, diskon_poin = ?, catatan = ? WHERE id = ?",
        {qty, poinDipakai, poinDipakai.isNull() ? QVariant() : QVariant(diskonPoin), catatan, id});
    const qint64 l = line(id, item, qty, "Pcs", harga);
    for (const double r : returns)
        QVERIFY(lc().prosesRetur(item, l, id, "N-1", harga, r));

    QCOMPARE(db().scalar("SELECT grand_total FROM transaksi WHERE id = ?", {id}).toDouble(), expected.at(0));
    if (member) {
        const QVariantMap m = db().rawQuery("SELECT kasbon, poin FROM members").first();
        QCOMPARE(m.value("kasbon").toDouble(), expected.at(1));
        QCOMPARE(m.value("poin").toDouble(), 7 + expected.at(2));
    }
    const QVariantMap parts =
        db().rawQuery(
                "SELECT SUM(nominal_retur) AS nilai, SUM(bagian_kasbon) AS kasbon, SUM(bagian_poin) AS "
                "poin_nilai, SUM(poin_kembali) AS poin, SUM(bagian_tunai) AS tunai FROM riwayat_retur")
            .first();
    QCOMPARE(parts.value("poin").toDouble(), expected.at(2));
    QCOMPARE(parts.value("poin_nilai").toDouble(), expected.at(3));
    QCOMPARE(parts.value("tunai").toDouble(), expected.at(4));
    // The kasbon, points-value and cash parts of the returns must add up to their nominal.
    QCOMPARE(parts.value("kasbon").toDouble() + parts.value("poin_nilai").toDouble() +
                 parts.value("tunai").toDouble(),
             parts.value("nilai").toDouble());
}

// A points-and-credit sale whose kasbon the member paid off, then owed again from other sales: its first
// half comes back as points and cash; the second may lower the new kasbon only as far as the points
// still on the sale stay within what its lines are worth. Every point comes back, the total stays 0.
void TestLaporanController::returKeepsThePointsWithinTheLines() {
    TestEnv env;
    member("0812", "Bu Ani");
    const qint64 item = barang("B1", 1000, 0, 0, 10);
    // 100000 of lines less 50000 of points, with nothing paid, so the whole 50000 went on kasbon.
    const qint64 id = sale({"N-1", "2025-03-01T10:00:00.000", {}, 50000, 0, 0, "0812", "Bu Ani"});
    db().execute("UPDATE transaksi SET total_qty = 2, poin_dipakai = 500, diskon_poin = 50000 WHERE id = ?",
                 {id});
    const qint64 l = line(id, item, 2, "Pcs", 50000);
    QVERIFY(lc().prosesRetur(item, l, id, "N-1", 50000, 1));  // kasbon 0: paid off
    // The first 50000 splits into 250 points worth 25000 and 25000 cash; the total falls by the
    // cash part, from 50000 to 25000.
    QCOMPARE(db().scalar("SELECT grand_total FROM transaksi").toDouble(), 25000.0);
    // This debt comes from other sales, not from N-1.
    db().execute("UPDATE members SET kasbon = 100000");
    QVERIFY(lc().prosesRetur(item, l, id, "N-1", 50000, 1));
    QCOMPARE(db().scalar("SELECT grand_total FROM transaksi").toDouble(), 0.0);
    const QVariantMap m = db().rawQuery("SELECT kasbon, poin FROM members").first();
    // The second 50000 splits into 25000 off the new kasbon and the last 250 points, with no cash;
    // 100000 - 25000 = 75000.
    QCOMPARE(m.value("kasbon").toDouble(), 75000.0);
    QCOMPARE(m.value("poin").toLongLong(), qint64(500));
    QCOMPARE(db().scalar("SELECT SUM(bagian_tunai) FROM riwayat_retur").toDouble(), 25000.0);
}

// Goods go back by the base units the line was sold with, not by what the item holds per carton now.
void TestLaporanController::returUsesTheSoldUnitSize_data() {
    QTest::addColumn<QString>("satuanDasar");
    QTest::addColumn<int>("isiDus");
    QTest::addColumn<QString>("satuan");   // the line's unit as sold
    QTest::addColumn<int>("isiDusLater");  // the carton after an edit on the items page
    QTest::addColumn<double>("stokAfterSale");
    QTest::addColumn<double>("stokAfterReturn");
    // One carton of 24 leaves 100 - 24 = 76, and the return adds 24 back even though the carton
    // now holds 12.
    QTest::newRow("carton of 24 edited to 12") << "Pcs" << 24 << "Dus" << 12 << 76.0 << 100.0;
    // With Dus as the base unit, one unit goes out and comes back.
    QTest::newRow("older item whose base unit is Dus") << "Dus" << 0 << "Dus" << 0 << 99.0 << 100.0;
    // A Pcs line sold before any carton existed returns 1, not 24.
    QTest::newRow("base unit sold, carton added later") << "Pcs" << 0 << "Pcs" << 24 << 99.0 << 100.0;
}

// Sells one unit through the cashier controller, so the line records its unit size. It then edits
// the carton, returns the line, and checks the stock and the masuk of the Retur stock row.
void TestLaporanController::returUsesTheSoldUnitSize() {
    QFETCH(QString, satuanDasar);
    QFETCH(int, isiDus);
    QFETCH(QString, satuan);
    QFETCH(int, isiDusLater);
    QFETCH(double, stokAfterSale);
    QFETCH(double, stokAfterReturn);
    TestEnv env;
    const qint64 item = barang("B1", 1000, isiDus, 0, 100);
    db().execute("UPDATE barang SET satuan_dasar = ? WHERE id = ?", {satuanDasar, item});
    BarangModel barang = BarangModel::fromMap(db().rawQuery("SELECT * FROM barang").first());
    CartItemModel cart;
    cart.barang = barang;
    cart.qty = 1;
    cart.harga = 30000;
    cart.satuan = satuan;
    // pengali is the number of base units in the chosen unit at the time of sale.
    cart.pengali = barang.pengali(satuan);
    SimpanTransaksiInput in;
    in.items = {cart};
    in.total = in.bayar = 30000;
    SimpanTransaksiResult sold;
    QVERIFY(KasirController::instance().simpanTransaksi(in, &sold));
    QCOMPARE(db().scalar("SELECT stok FROM barang").toDouble(), stokAfterSale);

    // Edits the carton after the sale, as the items page would.
    db().execute("UPDATE barang SET isi_dus = ? WHERE id = ?", {isiDusLater, item});
    const qint64 l = db().scalar("SELECT id FROM detail_transaksi").toLongLong();
    QVERIFY(lc().prosesRetur(item, l, sold.idTransaksi, sold.noFaktur, 30000, 1));
    QCOMPARE(db().scalar("SELECT stok FROM barang").toDouble(), stokAfterReturn);
    // masuk equals the stock the return put back.
    QCOMPARE(db().scalar("SELECT masuk FROM riwayat_stok WHERE jenis_transaksi = 'Retur'").toDouble(),
             stokAfterReturn - stokAfterSale);
}

// Cost of goods and the top items count a line by the unit size it was sold with.
void TestLaporanController::reportsUseTheSoldUnitSize() {
    TestEnv env;
    const qint64 kopi = barang("KOPI", 1000, 24, 0, 100, 0, "Kopi");
    const qint64 beras = barang("BERAS", 40000, 0, 0, 100, 0, "Beras");
    // BERAS has Dus as its base unit, so three Dus count as 3 base units of 40000.
    db().execute("UPDATE barang SET satuan_dasar = 'Dus' WHERE id = ?", {beras});
    const QList<BarangModel> items = [] {
        QList<BarangModel> list;
        for (const QVariantMap& row : db().rawQuery("SELECT * FROM barang ORDER BY id"))
            list << BarangModel::fromMap(row);
        return list;
    }();
    SimpanTransaksiInput in;
    for (const auto& [b, satuan, qty] :
         {std::tuple{items.at(0), QString("Dus"), 1.0}, std::tuple{items.at(1), QString("Dus"), 3.0}}) {
        CartItemModel c;
        c.barang = b;
        c.qty = qty;
        c.harga = 50000;
        c.satuan = satuan;
        c.pengali = b.pengali(satuan);
        in.items << c;
    }
    in.total = in.bayar = 200000;
    QVERIFY(KasirController::instance().simpanTransaksi(in));
    // Shrinks KOPI's carton to 12 after the sale; the reports must still count 24 for the carton
    // sold.
    db().execute("UPDATE barang SET isi_dus = 12 WHERE id = ?", {kopi});

    // simpanTransaksi dates the sale by the test clock, 05 March, which this period covers.
    const auto laba = lc().getLaporanOmsetLaba("2025-03-05", "2025-03-05");
    QVERIFY(laba);
    // 24 x 1000 for the Kopi carton plus 3 x 40000 for Beras.
    QCOMPARE(laba->value("hpp").toDouble(), 24 * 1000.0 + 3 * 40000.0);
    // Ranked by quantity in base units, Kopi's 24 comes before Beras's 3.
    const auto top = lc().getTopBarang("2025-03-05", "2025-03-05", "qty");
    QVERIFY(top);
    QCOMPARE(top->size(), 2);
    QCOMPARE(top->at(0).value("nama_barang").toString(), QString("Kopi"));
    QCOMPARE(top->at(0).value("total_qty").toDouble(), 24.0);
    QCOMPARE(top->at(1).value("total_qty").toDouble(), 3.0);
}

// Returns one carton of a two-carton line, then the second, then tries a third. It checks the
// line, the sale's totals and updated_at, the stock, and the riwayat_retur and riwayat_stok rows
// each return writes.
void TestLaporanController::retur() {
    TestEnv env;
    const qint64 item = barang("D1", 1000, 24, 0, 10);
    // 130000 is 2 cartons at 50000 plus 1 piece at 30000, and total_qty 3 counts those units.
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
    // 130000 - 50000; bayar keeps the amount originally paid.
    QCOMPARE(t.value("grand_total").toDouble(), 80000.0);
    QCOMPARE(t.value("total_qty").toDouble(), 2.0);
    QCOMPARE(t.value("bayar").toDouble(), 130000.0);
    const QString now = "2025-03-05T09:07:00.000";
    // now is the test clock's time, which stamps updated_at and both history rows.
    QCOMPARE(t.value("updated_at").toString(), now);
    // Stock of 10 plus one carton of 24 base units gives 34.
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
    // qty, qty_konversi and masuk are all in base units: 24, recorded as Pcs.
    for (const char* key : {"qty", "qty_konversi", "masuk"})
        QCOMPARE(s.value(key).toDouble(), 24.0);
    QCOMPARE(s.value("keluar").toDouble(), 0.0);
    QCOMPARE(s.value("saldo").toDouble(), 34.0);
    QCOMPARE(s.value("satuan").toString(), QString("Pcs"));
    QCOMPARE(s.value("created_at").toString(), now);

    // The rest of the line, exactly; then nothing is left to return.
    QVERIFY(lc().prosesRetur(item, dus, id, "N-1", 50000, 1));
    QCOMPARE(db().scalar("SELECT qty FROM detail_transaksi WHERE id = ?", {dus}).toDouble(), 0.0);
    // A line already at 0 refuses any further return.
    QVERIFY(!lc().prosesRetur(item, dus, id, "N-1", 50000, 1));
    // Only the piece line's 30000 remains.
    QCOMPARE(db().scalar("SELECT grand_total FROM transaksi WHERE id = ?", {id}).toDouble(), 30000.0);
    // The refused attempt wrote no return row.
    QCOMPARE(db().scalar("SELECT COUNT(*) FROM riwayat_retur").toInt(), 2);
}

// A weighed line of 2,5 x 3.333 was charged 8.333. A return takes off what the rest of the line no
// longer costs, rounded as the line was: the sale's total stays the sum of its whole lines.
void TestLaporanController::returOfAWeighedLineKeepsWholeAmounts_data() {
    QTest::addColumn<double>("qty");
    QTest::addColumn<double>("nominal");
    QTest::addColumn<double>("left");  // the line's subtotal and the sale's total after it
    QTest::newRow("one of 2,5") << 1.0 << 3333.0 << 5000.0;  // 1,5 x 3.333 = 4.999,5 -> 5.000
    // The rest, 2 x 3.333 = 6.666, stays on the line, so 8.333 - 6.666 = 1.667 comes off.
    QTest::newRow("half of 2,5") << 0.5 << 1667.0 << 6666.0;
    // Returning all of it takes off the stored 8.333, leaving 0.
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
    // The subtotal is forced to the rounded 8333 the sale charged, and the return must work from
    // that figure.
    db().execute("UPDATE detail_transaksi SET subtotal = 8333 WHERE id = ?", {l});
    QVERIFY(lc().prosesRetur(item, l, id, "N-1", 3333, qty));
    QCOMPARE(db().scalar("SELECT nominal_retur FROM riwayat_retur").toDouble(), nominal);
    QCOMPARE(db().scalar("SELECT subtotal FROM detail_transaksi WHERE id = ?", {l}).toDouble(), left);
    QCOMPARE(db().scalar("SELECT grand_total FROM transaksi WHERE id = ?", {id}).toDouble(), left);
}

void TestLaporanController::returRefusals_data() {
    QTest::addColumn<int>("which");  // 0 good ids, 1 missing line, 2 line of another sale, 3 missing item
    QTest::addColumn<double>("qty");
    // 2,5 units from a line of 2.
    QTest::newRow("more than the line") << 0 << 2.5;
    QTest::newRow("zero") << 0 << 0.0;
    QTest::newRow("negative") << 0 << -1.0;
    // NaN must be refused just like the other bad quantities.
    QTest::newRow("nan") << 0 << qQNaN();
    QTest::newRow("missing line") << 1 << 1.0;
    QTest::newRow("line of another sale") << 2 << 1.0;
    QTest::newRow("deleted item") << 3 << 1.0;
}

// Each bad return must fail with a message and change nothing: no return or stock row, and the
// line's qty and the sale's total stay as they were.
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
    // which == 1 points at a line id that doesn't exist; which == 2 pairs the real line with the
    // other sale's id.
    QVERIFY(!lc().prosesRetur(item, which == 1 ? l + 100 : l, which == 2 ? other : id, "N-1", 10000, qty,
                              &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(db().scalar("SELECT COUNT(*) FROM riwayat_retur").toInt(), 0);
    QCOMPARE(db().scalar("SELECT COUNT(*) FROM riwayat_stok").toInt(), 0);
    QCOMPARE(db().scalar("SELECT qty FROM detail_transaksi WHERE id = ?", {l}).toDouble(), 2.0);
    QCOMPARE(db().scalar("SELECT grand_total FROM transaksi WHERE id = ?", {id}).toDouble(), 20000.0);
}

// Builds each text with LaporanTeks under a tag that is also the fixture file name, so texts() can
// load the expected version.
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
    // The lines include a fractional qty and a zero-qty line, so the fixtures pin down how both
    // print.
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
    // Only the first line, with an empty shop map.
    QTest::newRow("cetak_ulang_wa_toko_kosong") << LaporanTeks::cetakUlangWA(entry, lines.mid(0, 1), {});
    const QVariantMap rekap{{"omset", 120000.0},
                            {"kasbon_baru", 30000.0},
                            {"setoran_cicilan", 25000.0},
                            {"pengeluaran", 10000.0},
                            {"uang_fisik_seharusnya", 105000.0}};
    // The final bool picks the dialog form or the panel form, and each has its own fixture.
    QTest::newRow("rekap_dialog") << LaporanTeks::rekapWA(rekap, toko, QDate(2025, 3, 7), false);
    QTest::newRow("rekap_panel") << LaporanTeks::rekapWA(rekap, toko, QDate(2025, 3, 7), true);
    // An empty recap with a null shop name gives the empty-input form.
    QTest::newRow("rekap_kosong") << LaporanTeks::rekapWA({}, {{"nama_toko", QVariant()}},
                                                          QDate(2025, 12, 31), false);
}

// Compares the text with the fixture named by the current row's tag.
void TestLaporanController::texts() {
    QFETCH(QString, text);
    QCOMPARE(text, fixture(QString::fromLatin1(QTest::currentDataTag())));
}

// Runs the tests with a core application and no GUI.
QTEST_GUILESS_MAIN(TestLaporanController)
#include "tst_laporan_controller.moc"
