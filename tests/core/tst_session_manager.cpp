/*
 * Checks that SessionManager keeps a login in the user-scope QSettings store, so that init(),
 * which rereads the store, brings it back, and that logout empties the store. Both tests start
 * from TestEnv with Sesi::Kosong, where no login is stored. The defaults then show: not logged in,
 * name "Unknown", role "KASIR".
 */
#include <QSettings>
#include <QTest>

#include "core/config/session_manager.h"
#include "support/test_env.h"

class TestSessionManager : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void freshStoreGivesDefaults();
    void loginSurvivesRestartAndLogoutClearsAll();
};

void TestSessionManager::freshStoreGivesDefaults() {
    TestEnv env(TestEnv::Mode::SeededDatabase, TestEnv::Sesi::Kosong);
    QCOMPARE(SessionManager::isLoggedIn(), false);
    QCOMPARE(SessionManager::userNama(), QStringLiteral("Unknown"));
    QCOMPARE(SessionManager::userRole(), QStringLiteral("KASIR"));
}

void TestSessionManager::loginSurvivesRestartAndLogoutClearsAll() {
    TestEnv env(TestEnv::Mode::SeededDatabase, TestEnv::Sesi::Kosong);
    SessionManager::loginUser(7, QStringLiteral("Sari"), QStringLiteral("ADMIN"));
    SessionManager::init();  // a restart reads the store afresh
    QCOMPARE(SessionManager::isLoggedIn(), true);
    QCOMPARE(SessionManager::userId(), 7);
    QCOMPARE(SessionManager::userNama(), QStringLiteral("Sari"));
    QCOMPARE(SessionManager::userRole(), QStringLiteral("ADMIN"));

    {
        // Writes a key SessionManager itself never set into the same store; allKeys() must still
        // be empty after logout, so logout clears the whole store, not only the session's own
        // keys.
        QSettings other(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Lumera"),
                        QStringLiteral("Lumera"));
        other.setValue(QStringLiteral("lastPrinter"), QStringLiteral("POS58"));
    }
    SessionManager::init();
    SessionManager::logout();
    SessionManager::init();
    QCOMPARE(SessionManager::isLoggedIn(), false);
    QCOMPARE(SessionManager::userNama(), QStringLiteral("Unknown"));
    QCOMPARE(SessionManager::userRole(), QStringLiteral("KASIR"));
    QSettings after(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Lumera"),
                    QStringLiteral("Lumera"));
    QVERIFY(after.allKeys().isEmpty());
}

QTEST_GUILESS_MAIN(TestSessionManager)
#include "tst_session_manager.moc"
