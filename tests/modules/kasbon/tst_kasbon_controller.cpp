/*
 * Tests KasbonController's debt payments and daily expense records. Members are inserted straight
 * into the members table and paid with bayarKasbon. The test then reads members and riwayat_kasbon
 * back to check the stored debt, the single history row and the PembayaranKasbon result, and
 * compares the proof text from BuktiKasbon::teksWA with a fixture file. Refusals and failed writes
 * must change nothing. The expense tests store items with simpanPengeluaran and read them back
 * with getPengeluaranHariIni as the test clock moves across midnight.
 */
#include <QFile>
#include <QTest>

#include "database/database_helper.h"
#include "modules/kasbon/controller/bukti_kasbon.h"
#include "modules/kasbon/controller/kasbon_controller.h"
#include "support/test_env.h"

namespace {

// Default member key used by every helper unless another number is passed.
const QString kNoWa = QStringLiteral("081234567890");

// Inserts the member row directly, so no payment logic runs and the starting debt is exactly the
// given amount.
void tambahMember(double kasbon, const QString& noWa = kNoWa,
                  const QString& nama = QStringLiteral("Siti Aminah")) {
    DatabaseHelper::instance().database().insert(QStringLiteral("members"),
                                                 {{"no_wa", noWa},
                                                  {"nama", nama},
                                                  {"kategori", "Ecer"},
                                                  {"kasbon", kasbon},
                                                  {"created_at", "2025-01-01T08:00:00.000"}});
}

// Reads the debt as stored, not as shown, so fractions such as 7332.5 stay visible to the checks.
double kasbonTersimpan(const QString& noWa = kNoWa) {
    return DatabaseHelper::instance()
        .database()
        .scalar("SELECT kasbon FROM members WHERE no_wa = ?", {noWa})
        .toDouble();
}

// The table name is concatenated into the SQL, so only literal table names from these tests are
// passed.
int jumlah(const char* table) {
    return DatabaseHelper::instance()
        .database()
        .scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table)
        .toInt();
}

QString fixture(const QString& name) {
    // LUMERA_TEST_FIXTURES is a string literal joined at compile time with "/kasbon/"; a missing
    // file gives a placeholder that fails the comparison and names the fixture.
    QFile f(QStringLiteral(LUMERA_TEST_FIXTURES "/kasbon/") + name + QStringLiteral(".txt"));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("<fixture %1 tidak ada>").arg(name);
    return QString::fromUtf8(f.readAll());
}

}  // namespace

class TestKasbonController : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void paymentLowersStoredDebtWithOneRowAndProof();
    void debtChangedSinceTheDialogOpenedIsNotUndone();
    void fractionalDebtIsWeighedAsShown_data();
    void fractionalDebtIsWeighedAsShown();
    void refusalsWriteNothing_data();
    void refusalsWriteNothing();
    void paymentsInTheSameSecondAreBothStored();
    void failedPaymentChangesNothing();
    void expensesOfToday();
    void expenseRefusals_data();
    void expenseRefusals();
    void failedExpenseReportsTheReason();
};

void TestKasbonController::paymentLowersStoredDebtWithOneRowAndProof() {
    TestEnv env;
    Database& db = DatabaseHelper::instance().database();
    // The store name in pengaturan row 1 is what namaTokoDariPengaturan reads for the proof.
    db.update("pengaturan", {{"nama_toko", "Toko Maju Jaya"}}, "id = 1");
    tambahMember(150000);

    PembayaranKasbon bayar;
    QString error;
    QVERIFY2(KasbonController::instance().bayarKasbon(kNoWa, 50000, &bayar, &error), qPrintable(error));
    // 150.000 less 50.000 leaves 100.000.
    QCOMPARE(kasbonTersimpan(), 100000.0);
    // updated_at and the reference come from the test clock, not the real time.
    QCOMPARE(db.scalar("SELECT updated_at FROM members").toString(),
             QStringLiteral("2025-03-05T09:07:00.000"));
    const auto rows = db.query("riwayat_kasbon");
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].value("no_ref").toString(), QStringLiteral("CCL-20250305090700"));
    QCOMPARE(rows[0].value("tanggal").toString(), QStringLiteral("2025-03-05"));
    QCOMPARE(rows[0].value("id_member").toString(), kNoWa);
    QCOMPARE(rows[0].value("nominal_bayar").toDouble(), 50000.0);
    QCOMPARE(rows[0].value("created_at").toString(), QStringLiteral("2025-03-05T09:07:00.000"));

    QCOMPARE(bayar.noRef, QStringLiteral("CCL-20250305090700"));
    QCOMPARE(bayar.hutangAwal, 150000.0);
    QCOMPARE(bayar.sisaHutang, 100000.0);
    // The proof is built from the store name, the member name and the payment result, and its text
    // must match the fixture exactly.
    const BuktiKasbonData bukti{BuktiKasbonData::namaTokoDariPengaturan(), QStringLiteral("Siti Aminah"),
                                bayar};
    QCOMPARE(BuktiKasbon::teksWA(bukti), fixture(QStringLiteral("bayar_50rb_dari_150rb")));
}

void TestKasbonController::debtChangedSinceTheDialogOpenedIsNotUndone() {
    TestEnv env;
    tambahMember(150000);
    // The page showed 150.000; a credit sale of 30.000 is stored before the payment goes through.
    DatabaseHelper::instance().database().execute(
        "UPDATE members SET kasbon = kasbon + 30000 WHERE no_wa = ?", {kNoWa});

    PembayaranKasbon bayar;
    // The payment is weighed against the stored 180.000, not the 150.000 the page showed: 180.000
    // - 50.000 = 130.000, so the credit sale is kept.
    QVERIFY(KasbonController::instance().bayarKasbon(kNoWa, 50000, &bayar));
    QCOMPARE(kasbonTersimpan(), 130000.0);
    QCOMPARE(bayar.hutangAwal, 180000.0);
    QCOMPARE(bayar.sisaHutang, 130000.0);
}

// A file written before amounts were whole may hold a debt with a fraction. It is shown rounded, and
// the figure shown is the one a payment is weighed against: paying it clears the debt to exactly 0,
// paying one Rupiah more is refused naming that figure.
void TestKasbonController::fractionalDebtIsWeighedAsShown_data() {
    QTest::addColumn<double>("stored");
    QTest::addColumn<double>("nominal");
    QTest::addColumn<QString>("message");  // empty: accepted
    QTest::addColumn<double>("left");
    // 7332.5 is shown as 7.333, and paying 7.333 must leave exactly 0, not -0.5.
    QTest::newRow("2,5 x 3.333 less 1.000, paid as shown") << 7332.5 << 7333.0 << "" << 0.0;
    QTest::newRow("one more than shown")
        << 7332.5 << 7334.0 << "Nominal melebihi sisa hutang (Rp 7.333)!" << 7332.5;
    // The rest is taken from the shown figure: 7.333 - 7.000 = 333, not 332.5.
    QTest::newRow("part of it") << 7332.5 << 7000.0 << "" << 333.0;
    QTest::newRow("half a Rupiah left, shown as Rp 1") << 0.5 << 1.0 << "" << 0.0;
    // 0.4 rounds to 0, so any payment exceeds the shown debt and the stored 0.4 stays.
    QTest::newRow("below a half, shown as Rp 0")
        << 0.4 << 1.0 << "Nominal melebihi sisa hutang (Rp 0)!" << 0.4;
}

void TestKasbonController::fractionalDebtIsWeighedAsShown() {
    QFETCH(double, stored);
    QFETCH(double, nominal);
    QFETCH(QString, message);
    QFETCH(double, left);
    TestEnv env;
    tambahMember(stored);
    PembayaranKasbon bayar;
    QString error;
    // Success is expected exactly when no message is given.
    QCOMPARE(KasbonController::instance().bayarKasbon(kNoWa, nominal, &bayar, &error), message.isEmpty());
    QCOMPARE(error, message);
    QCOMPARE(kasbonTersimpan(), left);
    // A refused payment writes no history row.
    QCOMPARE(jumlah("riwayat_kasbon"), message.isEmpty() ? 1 : 0);
    if (message.isEmpty()) {
        QCOMPARE(bayar.sisaHutang, left);
        QCOMPARE(DatabaseHelper::instance()
                     .database()
                     .scalar("SELECT nominal_bayar FROM riwayat_kasbon")
                     .toDouble(),
                 nominal);
    }
}

void TestKasbonController::refusalsWriteNothing_data() {
    QTest::addColumn<QString>("noWa");
    QTest::addColumn<double>("nominal");
    QTest::addColumn<QString>("message");
    QTest::newRow("above the debt") << kNoWa << 200000.0 << "Nominal melebihi sisa hutang (Rp 150.000)!";
    QTest::newRow("zero") << kNoWa << 0.0 << "Nominal bayar tidak valid!";
    QTest::newRow("negative") << kNoWa << -5000.0 << "Nominal bayar tidak valid!";
    // 0899 matches no member, so only the lookup message is expected.
    QTest::newRow("member gone") << "0899" << 1000.0 << "Member tidak ditemukan di database!";
}

void TestKasbonController::refusalsWriteNothing() {
    QFETCH(QString, noWa);
    QFETCH(double, nominal);
    QFETCH(QString, message);
    TestEnv env;
    tambahMember(150000);
    QString error;
    // A null payment result pointer must be accepted on these refusal paths.
    QVERIFY(!KasbonController::instance().bayarKasbon(noWa, nominal, nullptr, &error));
    QCOMPARE(error, message);
    // The existing member's debt stays at 150.000 in every case.
    QCOMPARE(kasbonTersimpan(), 150000.0);
    QCOMPARE(jumlah("riwayat_kasbon"), 0);
}

void TestKasbonController::paymentsInTheSameSecondAreBothStored() {
    TestEnv env;
    tambahMember(150000);
    tambahMember(40000, QStringLiteral("0855"), QStringLiteral("Budi"));
    // A sale's credit payment from the change already took this second's reference.
    DatabaseHelper::instance().database().insert("riwayat_kasbon",
                                                 {{"no_ref", "CCL-20250305090700"},
                                                  {"tanggal", "2025-03-05"},
                                                  {"id_member", "0855"},
                                                  {"nominal_bayar", 1000.0},
                                                  {"created_at", "2025-03-05T09:07:00.000"}});
    PembayaranKasbon a, b;
    QVERIFY(KasbonController::instance().bayarKasbon(kNoWa, 20000, &a));
    QVERIFY(KasbonController::instance().bayarKasbon(kNoWa, 30000, &b));
    // Each taken reference moves the next payment on by one, giving a the number ending 0701 and b
    // the one ending 0702.
    QCOMPARE(a.noRef, QStringLiteral("CCL-20250305090701"));
    QCOMPARE(b.noRef, QStringLiteral("CCL-20250305090702"));
    // b starts from 150.000 - 20.000 = 130.000 and leaves 100.000, and all three history rows
    // exist.
    QCOMPARE(b.hutangAwal, 130000.0);
    QCOMPARE(kasbonTersimpan(), 100000.0);
    QCOMPARE(jumlah("riwayat_kasbon"), 3);
}

void TestKasbonController::failedPaymentChangesNothing() {
    TestEnv env;
    tambahMember(150000);
    // With the history table gone the history insert fails, and the debt must stay at 150.000, so
    // the debt change is not kept without its row.
    DatabaseHelper::instance().database().execute("DROP TABLE riwayat_kasbon");
    QString error;
    QVERIFY(!KasbonController::instance().bayarKasbon(kNoWa, 50000, nullptr, &error));
    // The reason is reported after a fixed prefix.
    QVERIFY2(error.startsWith(QStringLiteral("Gagal memproses pembayaran: ")), qPrintable(error));
    QCOMPARE(kasbonTersimpan(), 150000.0);
}

void TestKasbonController::expensesOfToday() {
    TestEnv env;
    auto& kasbon = KasbonController::instance();
    env.clock().set(QDateTime(QDate(2025, 3, 5), QTime(8, 0)));
    // Leading and trailing blanks are trimmed, as the stored "Beli Galon" shows.
    QVERIFY(kasbon.simpanPengeluaran(QStringLiteral("  Beli Galon "), 20000));
    env.clock().set(QDateTime(QDate(2025, 3, 5), QTime(23, 59, 59)));
    // 23:59:59 is still the same day, so both expenses count for it.
    QVERIFY(kasbon.simpanPengeluaran(QStringLiteral("Parkir"), 2000));

    auto rows = kasbon.getPengeluaranHariIni();
    QCOMPARE(rows.size(), 2);
    // Rows come newest first by creation time.
    QCOMPARE(rows[0].value("keterangan").toString(), QStringLiteral("Parkir"));  // newest first
    QCOMPARE(rows[1].value("keterangan").toString(), QStringLiteral("Beli Galon"));
    QCOMPARE(rows[1].value("nominal").toDouble(), 20000.0);
    QCOMPARE(rows[1].value("tanggal").toString(), QStringLiteral("2025-03-05"));
    QCOMPARE(rows[0].value("created_at").toString(), QStringLiteral("2025-03-05T23:59:59.000"));

    // One second past midnight the previous day's expenses no longer count.
    env.clock().set(QDateTime(QDate(2025, 3, 6), QTime(0, 0, 1)));
    QVERIFY(kasbon.getPengeluaranHariIni().isEmpty());
    QVERIFY(kasbon.simpanPengeluaran(QStringLiteral("Sapu"), 15000));
    rows = kasbon.getPengeluaranHariIni();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].value("tanggal").toString(), QStringLiteral("2025-03-06"));
    // Money out of the drawer is a whole Rupiah, as the recap adds it up.
    QVERIFY(kasbon.simpanPengeluaran(QStringLiteral("Tali"), 2499.5));
    // 2499.5 rounds to 2.500, and as the newest row it comes first.
    QCOMPARE(kasbon.getPengeluaranHariIni().first().value("nominal").toDouble(), 2500.0);
}

void TestKasbonController::expenseRefusals_data() {
    QTest::addColumn<QString>("keterangan");
    QTest::addColumn<double>("nominal");
    QTest::newRow("blanks only") << "   " << 5000.0;
    QTest::newRow("empty") << "" << 5000.0;
    QTest::newRow("zero amount") << "Parkir" << 0.0;
    // 0.4 rounds to 0 and is refused like zero.
    QTest::newRow("less than half a Rupiah") << "Parkir" << 0.4;
    QTest::newRow("negative amount") << "Parkir" << -100.0;
}

void TestKasbonController::expenseRefusals() {
    QFETCH(QString, keterangan);
    QFETCH(double, nominal);
    TestEnv env;
    QString error;
    QVERIFY(!KasbonController::instance().simpanPengeluaran(keterangan, nominal, &error));
    // Every refusal gives the same message and writes nothing.
    QCOMPARE(error, QStringLiteral("Keterangan dan Nominal tidak valid!"));
    QCOMPARE(jumlah("pengeluaran"), 0);
}

void TestKasbonController::failedExpenseReportsTheReason() {
    TestEnv env;
    // Dropping the table makes both the save and the read of today's expenses fail.
    DatabaseHelper::instance().database().execute("DROP TABLE pengeluaran");
    QString error;
    QVERIFY(!KasbonController::instance().simpanPengeluaran(QStringLiteral("Parkir"), 2000, &error));
    QVERIFY2(error.startsWith(QStringLiteral("Gagal simpan pengeluaran: ")), qPrintable(error));
    // The read must come back empty when the table is gone.
    QVERIFY(KasbonController::instance().getPengeluaranHariIni(&error).isEmpty());
    QVERIFY(!error.isEmpty());
}

// QTEST_GUILESS_MAIN runs without a widget application, as these tests show no widgets.
QTEST_GUILESS_MAIN(TestKasbonController)
#include "tst_kasbon_controller.moc"
