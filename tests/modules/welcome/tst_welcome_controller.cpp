/*
 * Tests WelcomeController::simpanRegistrasi, the static call that fills the shop settings row with
 * id 1 and the admin account, on a database prepared by TestEnv. One test breaks the users table
 * first, to show that the settings and account writes succeed or fail together. The other test
 * presets the shop name and shows that a second registration is refused with a warning and changes
 * nothing.
 */
#include <QTest>

#include "database/database_helper.h"
#include "database/password_record.h"
#include "modules/welcome/controller/welcome_controller.h"
#include "support/test_env.h"

class TestWelcomeController : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void bothWritesOrNeither_data();
    void bothWritesOrNeither();
    void namedShopIsNeverOverwritten_data();
    void namedShopIsNeverOverwritten();
};

// Deleting the admin row still lets the save report true, with the settings written. Dropping the
// users table makes the account write fail, and the settings write must be undone with it.
void TestWelcomeController::bothWritesOrNeither_data() {
    QTest::addColumn<QString>("breakage");
    QTest::addColumn<bool>("saved");
    QTest::newRow("no admin row still counts as done")
        << "DELETE FROM users WHERE username = 'admin'" << true;
    QTest::newRow("failed account write keeps the shop unnamed") << "DROP TABLE users" << false;
}

void TestWelcomeController::bothWritesOrNeither() {
    QFETCH(QString, breakage);
    QFETCH(bool, saved);
    TestEnv env;
    Database& db = DatabaseHelper::instance().database();
    db.execute(breakage);

    // Returns a bool rather than throwing. As the checks below show, the third argument lands in
    // nama_toko and the fifth in no_wa_bos.
    QCOMPARE(WelcomeController::simpanRegistrasi("Jl. Mawar 1", "Budi", "Toko Maju", "0811", "0822", "kunci"),
             saved);
    // A half-done save would name the shop (so setup never comes back) with the owner password unset.
    QCOMPARE(db.scalar("SELECT nama_toko FROM pengaturan WHERE id = 1").toString(),
             saved ? QStringLiteral("Toko Maju") : QStringLiteral("Toko Baru"));
    // An undone save leaves no_wa_bos empty, as it was seeded.
    QCOMPARE(db.scalar("SELECT no_wa_bos FROM pengaturan WHERE id = 1").toString(),
             saved ? QStringLiteral("0822") : QString());
}

// All three states are refused: a different name, an empty name and no settings row at all. Only
// the seeded state is shown to accept a save.
void TestWelcomeController::namedShopIsNeverOverwritten_data() {
    QTest::addColumn<QString>("setup");
    QTest::newRow("named shop") << "UPDATE pengaturan SET nama_toko = 'Toko Maju'";
    QTest::newRow("empty name") << "UPDATE pengaturan SET nama_toko = ''";
    QTest::newRow("no settings row") << "DELETE FROM pengaturan";
}

void TestWelcomeController::namedShopIsNeverOverwritten() {
    QFETCH(QString, setup);
    TestEnv env;
    Database& db = DatabaseHelper::instance().database();
    db.execute(setup);
    // Both values are captured before the call so the checks afterwards prove nothing changed.
    // With no settings row the scalar reads as an empty string both times.
    const QString namaToko = db.scalar("SELECT nama_toko FROM pengaturan").toString();
    const QString password = db.scalar("SELECT password FROM users WHERE username = 'admin'").toString();

    // Whoever reaches the setup page of a shop that already has a name (a page left open, a second
    // copy of the program) takes nothing over.
    QTest::ignoreMessage(QtWarningMsg,
                         "Error simpan registrasi: toko ini sudah terdaftar, tidak ada yang diubah");
    QVERIFY(
        !WelcomeController::simpanRegistrasi("Jl. Lain", "Penyusup", "Toko Saya", "0899", "0899", "rebut"));
    QCOMPARE(db.scalar("SELECT nama_toko FROM pengaturan").toString(), namaToko);
    QCOMPARE(db.scalar("SELECT password FROM users WHERE username = 'admin'").toString(), password);
    QCOMPARE(db.scalar("SELECT nama_lengkap FROM users WHERE username = 'admin'").toString(),
             QStringLiteral("Owner Toko"));
    // The stored record is also checked directly against the intruder's password.
    QVERIFY(!PasswordRecord::verifyPassword("rebut", password).match);
}

QTEST_GUILESS_MAIN(TestWelcomeController)
#include "tst_welcome_controller.moc"
