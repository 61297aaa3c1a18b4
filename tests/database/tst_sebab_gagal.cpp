/*
 * Checks how SebabGagal::jelaskan turns the Qt SQLite driver's error text into an Indonesian
 * cause, and how KasirController::pesanGagalSimpan wraps that cause in the cashier's failure
 * message. A second test holds a write lock on the database file from another connection. With the
 * lock held, periksaTulis and a sale both fail with the locked cause. Once the lock is released,
 * the check passes and no sale is left stored.
 */
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include "database/database_helper.h"
#include "database/sebab_gagal.h"
#include "modules/kasir/controller/kasir_controller.h"
#include "support/stok_fixture.h"
#include "support/test_env.h"

class TestSebabGagal : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void causeInIndonesian_data();
    void causeInIndonesian();
    void lockedFileFailsTheCheckAndTheSale();
};

void TestSebabGagal::causeInIndonesian_data() {
    QTest::addColumn<QString>("error");  // as the Qt driver reports SQLite's failure
    QTest::addColumn<QString>("sebab");
    QTest::newRow("locked") << "database is locked Unable to fetch row"
                            << "file database sedang dikunci program lain (mis. backup atau Lumera kedua)";
    QTest::newRow("read-only") << "attempt to write a readonly database Unable to fetch row"
                               << "file database hanya bisa dibaca (read-only)";
    QTest::newRow("disk full") << "database or disk is full Unable to fetch row"
                               << "disk penuh";
    QTest::newRow("damaged") << "database disk image is malformed Unable to execute statement"
                             << "file database rusak";
    QTest::newRow("folder not writable")
        << "unable to open database file Unable to fetch row"
        << "file database tidak dapat dibuka atau folder data tidak bisa ditulis";
    // Anything else keeps its own words rather than a guess.
    QTest::newRow("a refusal of the sale itself") << "Gagal! Transaksi Kasbon wajib memilih Nama Member!"
                                                  << "Gagal! Transaksi Kasbon wajib memilih Nama Member!";
    // The driver's trailing " Unable to fetch row" is dropped, while words it does not know stay
    // unchanged.
    QTest::newRow("a trigger's own words") << "stok habis Unable to fetch row"
                                           << "stok habis";
}

void TestSebabGagal::causeInIndonesian() {
    QFETCH(QString, error);
    QFETCH(QString, sebab);
    QCOMPARE(SebabGagal::jelaskan(error), sebab);
    // The cause is wrapped in a fixed prefix and suffix.
    QCOMPARE(KasirController::pesanGagalSimpan(error),
             QStringLiteral("GAGAL! Transaksi tidak tersimpan: ") + sebab +
                 QStringLiteral(". Keranjang masih utuh, coba lagi."));
}

void TestSebabGagal::lockedFileFailsTheCheckAndTheSale() {
    TestEnv env;
    const BarangModel gula = StokFixture::storedItem("GL01", "Gula", 10);
    auto& helper = DatabaseHelper::instance();
    // An empty string means the file can be written.
    QCOMPARE(helper.periksaTulis(), QString());
    // The check wrote nothing.
    QCOMPARE(helper.database().scalar("PRAGMA user_version").toInt(), 1);

    const QString other = QStringLiteral("program-lain");
    {
        // A second named connection on the same file acts as another program holding it.
        QSqlDatabase lock = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), other);
        lock.setDatabaseName(env.dbPath());
        QVERIFY(lock.open());
        QSqlQuery q(lock);
        // BEGIN IMMEDIATE takes the write lock at once, and the pending UPDATE keeps it held until
        // ROLLBACK.
        QVERIFY(q.exec("BEGIN IMMEDIATE"));
        QVERIFY(q.exec("UPDATE barang SET stok_minimal = 1"));

        // The locked write logs a warning; marking it expected keeps it from failing the test.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Error: database is locked"));
        QCOMPARE(helper.periksaTulis(), SebabGagal::jelaskan("database is locked"));

        CartItemModel line;
        line.barang = gula;
        line.qty = 1;
        line.harga = 15000;
        line.satuan = QStringLiteral("PCS");
        SimpanTransaksiInput in;
        in.items = {line};
        in.bayar = in.total = 15000;
        QString error;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Error: database is locked"));
        QVERIFY(!KasirController::instance().simpanTransaksi(in, nullptr, &error));
        QVERIFY2(KasirController::pesanGagalSimpan(error).contains("dikunci program lain"),
                 qPrintable(error));
        QVERIFY(q.exec("ROLLBACK"));
    }
    // The connection must be out of scope before removal, which is why it lives in the braces
    // above.
    QSqlDatabase::removeDatabase(other);
    QCOMPARE(helper.periksaTulis(), QString());
    // The refused sale left no row behind.
    QCOMPARE(helper.database().scalar("SELECT COUNT(*) FROM transaksi").toInt(), 0);
}

QTEST_GUILESS_MAIN(TestSebabGagal)
#include "tst_sebab_gagal.moc"
