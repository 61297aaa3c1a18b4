#include <QFile>
#include <QTest>

#include "core/config/session_manager.h"
#include "core/config/startup.h"
#include "database/database_helper.h"
#include "support/test_env.h"

class TestStartup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initialRoute_data();
    void initialRoute();
    void freshInstallationStartsOnWelcome();
};

void TestStartup::initialRoute_data() {
    QTest::addColumn<QString>("setup");  // SQL run on the seeded file first, or "" for none
    QTest::addColumn<bool>("loggedIn");
    QTest::addColumn<QString>("route");
    QTest::newRow("new shop name") << "" << false << "/welcome";
    QTest::newRow("new shop name, logged in") << "" << true << "/welcome";
    QTest::newRow("no settings row") << "DELETE FROM pengaturan" << true << "/welcome";
    QTest::newRow("other case") << "UPDATE pengaturan SET nama_toko = 'toko baru'" << true << "/kasir";
    QTest::newRow("trailing blank") << "UPDATE pengaturan SET nama_toko = 'Toko Baru '" << false << "/login";
    QTest::newRow("named shop, logged in")
        << "UPDATE pengaturan SET nama_toko = 'Toko Maju'" << true << "/kasir";
    QTest::newRow("named shop, logged out")
        << "UPDATE pengaturan SET nama_toko = 'Toko Maju'" << false << "/login";
    QTest::newRow("NULL name") << "UPDATE pengaturan SET nama_toko = NULL" << false << "/login";
    QTest::newRow("name not text") << "UPDATE pengaturan SET nama_toko = x'546f6b6f'" << true << "/welcome";
    QTest::newRow("settings table gone") << "DROP TABLE pengaturan" << true << "/welcome";
}

void TestStartup::initialRoute() {
    QFETCH(QString, setup);
    QFETCH(bool, loggedIn);
    QFETCH(QString, route);
    TestEnv env;
    if (!setup.isEmpty())
        DatabaseHelper::instance().database().execute(setup);
    DatabaseHelper::instance().close();
    if (loggedIn)
        SessionManager::loginUser(3, QStringLiteral("Rina"), QStringLiteral("KASIR"));
    QCOMPARE(Startup::chooseInitialRoute(), route);
}

void TestStartup::freshInstallationStartsOnWelcome() {
    TestEnv env(TestEnv::Mode::NoDatabase);
    QFile::remove(env.dataDir());  // the data folder is created when missing
    qputenv("LUMERA_DATA_DIR", (env.dataDir() + "/baru/lagi").toUtf8());
    QCOMPARE(Startup::chooseInitialRoute(), QStringLiteral("/welcome"));
    QVERIFY(QFile::exists(env.dataDir() + "/baru/lagi/lumera.db"));
}

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
