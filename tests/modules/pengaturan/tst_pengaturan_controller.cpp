/*
 * Tests PengaturanController against the pengaturan table, whose single row starts with nama_toko
 * Toko Baru. It checks three things. A save shows at once in data() and in text built from it.
 * Updates touch only row id 1 and fail as a whole. A missing row or a failed read gives no value,
 * and a failed read is not kept.
 */
#include <QRegularExpression>
#include <QTest>

#include "database/database_helper.h"
#include "modules/laporan/controller/laporan_teks.h"
#include "modules/pengaturan/controller/pengaturan_controller.h"
#include "support/test_env.h"

class TestPengaturanController : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void savedSettingsReachTheDocumentsAtOnce();
    void updateTouchesOnlyRowOne();
    void noRow();
    void readFailureIsAnAnswer();
};

void TestPengaturanController::savedSettingsReachTheDocumentsAtOnce() {
    TestEnv env;
    auto& c = PengaturanController::instance();
    QCOMPARE(c.data().value("nama_toko").toString(), QStringLiteral("Toko Baru"));
    // Returns true only because row 1 exists and both columns do.
    QVERIFY(c.updatePengaturan({{"nama_toko", "Toko Maju"}, {"pesan_struk", "Terima kasih"}}));
    // Receipts, proofs and recaps read data(): right after the save, not after a restart.
    QCOMPARE(c.data().value("nama_toko").toString(), QStringLiteral("Toko Maju"));
    QCOMPARE(c.data().value("pesan_struk").toString(), QStringLiteral("Terima kasih"));
    // rekapWA puts the store name in upper case in its heading, proving the new name reached text
    // built from data().
    QVERIFY(LaporanTeks::rekapWA({}, c.data(), QDate(2025, 3, 5), false)
                .startsWith(QStringLiteral("*REKAP TUTUP KASIR - TOKO MAJU*")));
    QCOMPARE(c.getPengaturan()->value("nama_toko").toString(), QStringLiteral("Toko Maju"));
}

void TestPengaturanController::updateTouchesOnlyRowOne() {
    TestEnv env;
    auto& db = DatabaseHelper::instance().database();
    // With the only row renumbered there is no row 1, so the update matches nothing and returns
    // false.
    db.execute("UPDATE pengaturan SET id = 5");
    QVERIFY(!PengaturanController::instance().updatePengaturan({{"nama_toko", "X"}}));
    QCOMPARE(db.scalar("SELECT nama_toko FROM pengaturan").toString(), QStringLiteral("Toko Baru"));
    // A column that does not exist is a database error: false, nothing changed.
    db.execute("UPDATE pengaturan SET id = 1");
    // One known and one unknown column in one call: the known one is not written either.
    QVERIFY(!PengaturanController::instance().updatePengaturan({{"nama_toko", "Y"}, {"tidak_ada", 1}}));
    QCOMPARE(db.scalar("SELECT nama_toko FROM pengaturan").toString(), QStringLiteral("Toko Baru"));
}

void TestPengaturanController::noRow() {
    TestEnv env;
    DatabaseHelper::instance().database().execute("DELETE FROM pengaturan");
    auto& c = PengaturanController::instance();
    QVERIFY(c.data().isEmpty());
    QVERIFY(!c.getPengaturan().has_value());
    QVERIFY(!c.updatePengaturan({{"nama_toko", "X"}}));
}

void TestPengaturanController::readFailureIsAnAnswer() {
    TestEnv env;
    DatabaseHelper::instance().database().execute("ALTER TABLE pengaturan RENAME TO pengaturan_lama");
    auto& c = PengaturanController::instance();
    QString error;
    // The read failure is logged as a warning starting with Error:, which ignoreMessage expects so
    // the test does not fail on it.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Error: .*pengaturan"));
    QVERIFY(!c.getPengaturan(&error).has_value());
    QVERIFY2(error.contains("pengaturan"), qPrintable(error));
    // The kept copy is not taken from a failed read: the next call reads again.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Error: "));
    // data() reads again here, logging another warning.
    QVERIFY(c.data().isEmpty());
    DatabaseHelper::instance().database().execute("ALTER TABLE pengaturan_lama RENAME TO pengaturan");
    QCOMPARE(c.data().value("nama_toko").toString(), QStringLiteral("Toko Baru"));
}

QTEST_GUILESS_MAIN(TestPengaturanController)
#include "tst_pengaturan_controller.moc"
