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
};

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

    QCOMPARE(WelcomeController::simpanRegistrasi("Jl. Mawar 1", "Budi", "Toko Maju", "0811", "0822", "kunci"),
             saved);
    // A half-done save would name the shop (so setup never comes back) with the owner password unset.
    QCOMPARE(db.scalar("SELECT nama_toko FROM pengaturan WHERE id = 1").toString(),
             saved ? QStringLiteral("Toko Maju") : QStringLiteral("Toko Baru"));
    QCOMPARE(db.scalar("SELECT no_wa_bos FROM pengaturan WHERE id = 1").toString(),
             saved ? QStringLiteral("0822") : QString());
}

QTEST_GUILESS_MAIN(TestWelcomeController)
#include "tst_welcome_controller.moc"
