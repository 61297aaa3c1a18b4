/*
 * Checks which route start-up picks from the stored shop name and the session. The seeded new-shop
 * name gives "/welcome", any other readable name gives "/kasir" when logged in and "/login" when
 * not. An empty route, meaning the error page, comes with a cause and the database file when the
 * settings cannot be read. pilihHalamanAwal returns the choice with its cause, and
 * chooseInitialRoute must agree on the route. Each case closes the helper's connection first, so
 * start-up opens the file itself.
 */
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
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
    void lockedFileNeverStartsOnWelcome_data();
    void lockedFileNeverStartsOnWelcome();
};

void TestStartup::initialRoute_data() {
    QTest::addColumn<QString>("setup");  // SQL run on the seeded file first, or "" for none
    QTest::addColumn<bool>("loggedIn");
    QTest::addColumn<QString>("route");  // "" : the start-up error page
    QTest::addColumn<QString>("sebab");  // part of the cause it names
    QTest::newRow("new shop name") << "" << false << "/welcome"
                                   << "";
    // The new-shop name leads to /welcome even with a logged-in session.
    QTest::newRow("new shop name, logged in") << "" << true << "/welcome"
                                              << "";
    // The new-shop name is matched exactly: a change of case here, or the trailing blank below,
    // makes it a named shop.
    QTest::newRow("other case") << "UPDATE pengaturan SET nama_toko = 'toko baru'" << true << "/kasir"
                                << "";
    QTest::newRow("trailing blank") << "UPDATE pengaturan SET nama_toko = 'Toko Baru '" << false << "/login"
                                    << "";
    QTest::newRow("named shop, logged in")
        << "UPDATE pengaturan SET nama_toko = 'Toko Maju'" << true << "/kasir"
        << "";
    QTest::newRow("named shop, logged out")
        << "UPDATE pengaturan SET nama_toko = 'Toko Maju'" << false << "/login"
        << "";
    // A NULL name is treated as a named shop and leads to login.
    QTest::newRow("NULL name") << "UPDATE pengaturan SET nama_toko = NULL" << false << "/login"
                               << "";
    // A settings row that cannot be read as a new shop's is never handed to the first-run setup,
    // which would write the owner's password.
    QTest::newRow("no settings row") << "DELETE FROM pengaturan" << true << ""
                                     << "pengaturan toko tidak ada";
    // A blob in nama_toko is refused with "bukan teks" rather than read as a name.
    QTest::newRow("name not text") << "UPDATE pengaturan SET nama_toko = x'546f6b6f'" << true << ""
                                   << "bukan teks";
    QTest::newRow("settings table gone") << "DROP TABLE pengaturan" << true << ""
                                         << "pengaturan";
}

void TestStartup::initialRoute() {
    QFETCH(QString, setup);
    QFETCH(bool, loggedIn);
    QFETCH(QString, route);
    QFETCH(QString, sebab);
    TestEnv env(TestEnv::Mode::SeededDatabase, TestEnv::Sesi::Kosong);
    if (!setup.isEmpty())
        DatabaseHelper::instance().database().execute(setup);
    // Closing the connection after the setup makes start-up open the file afresh and read the
    // changed settings.
    DatabaseHelper::instance().close();
    if (loggedIn)
        SessionManager::loginUser(3, QStringLiteral("Rina"), QStringLiteral("KASIR"));
    // An error route must also log a warning starting with "Error: ".
    if (route.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Error: "));
    const Startup::HalamanAwal awal = Startup::pilihHalamanAwal();
    QCOMPARE(awal.route, route);
    QCOMPARE(Startup::chooseInitialRoute(), route);
    QCOMPARE(awal.gagal(), route.isEmpty());
    if (awal.gagal()) {
        QVERIFY2(awal.sebab.contains(sebab), qPrintable(awal.sebab));
        // Both paths are made canonical so that relative forms or links of the same file compare
        // equal.
        QCOMPARE(QFileInfo(awal.file).canonicalFilePath(), QFileInfo(env.dbPath()).canonicalFilePath());
    }
}

void TestStartup::freshInstallationStartsOnWelcome() {
    TestEnv env(TestEnv::Mode::NoDatabase);
    QFile::remove(env.dataDir());  // the data folder is created when missing
    // Points the data folder two levels below a path that does not exist, so start-up must create
    // every folder and the database file and still choose /welcome.
    qputenv("LUMERA_DATA_DIR", (env.dataDir() + "/baru/lagi").toUtf8());
    QCOMPARE(Startup::chooseInitialRoute(), QStringLiteral("/welcome"));
    QVERIFY(QFile::exists(env.dataDir() + "/baru/lagi/lumera.db"));
}

void TestStartup::lockedFileNeverStartsOnWelcome_data() {
    QTest::addColumn<QString>("namaToko");
    QTest::newRow("named shop") << "Toko Maju";
    QTest::newRow("new shop") << "Toko Baru";
}

void TestStartup::lockedFileNeverStartsOnWelcome() {
    QFETCH(QString, namaToko);
    TestEnv env;
    // Run for both a named shop and the new-shop name, so a locked file that fell back to the
    // first-run page would show up in the "new shop" row.
    DatabaseHelper::instance().database().execute("UPDATE pengaturan SET nama_toko = ?", {namaToko});
    DatabaseHelper::instance().close();

    // Another program (a backup tool, a second copy importing items) holds the write lock.
    const QString other = QStringLiteral("pemegang-kunci");
    {
        QSqlDatabase lock = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), other);
        lock.setDatabaseName(env.dbPath());
        QVERIFY(lock.open());
        QSqlQuery q(lock);
        // A second connection holds an exclusive transaction, keeping start-up's connection from
        // reading the file until ROLLBACK.
        QVERIFY(q.exec("BEGIN EXCLUSIVE"));
        // Changes no value.
        QVERIFY(q.exec("UPDATE barang SET stok = stok"));

        // The warning is expected to mention the lock, and the cause must be "dikunci program
        // lain" rather than a first-run route.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Error: .*locked"));
        const Startup::HalamanAwal awal = Startup::pilihHalamanAwal();
        QVERIFY(awal.gagal());
        QVERIFY2(awal.sebab.contains(QStringLiteral("dikunci program lain")), qPrintable(awal.sebab));
        QVERIFY(q.exec("ROLLBACK"));
    }
    // Removed only after the block, once the QSqlDatabase and QSqlQuery objects are destroyed; Qt
    // warns when a connection still in use is removed.
    QSqlDatabase::removeDatabase(other);

    // Once the other program lets go, the same start reads the shop as it is.
    DatabaseHelper::instance().close();
    // After the lock is gone, the new-shop name leads to /welcome and the named shop to /kasir,
    // the logged-in route.
    QCOMPARE(Startup::chooseInitialRoute(),
             namaToko == QLatin1String("Toko Baru") ? QStringLiteral("/welcome") : QStringLiteral("/kasir"));
    // The name is read back unchanged, so the failed start wrote nothing to the settings.
    QCOMPARE(DatabaseHelper::instance().database().scalar("SELECT nama_toko FROM pengaturan").toString(),
             namaToko);
}

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
