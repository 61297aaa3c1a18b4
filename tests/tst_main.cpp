/*
 * Runs the built program as a child process with --reset-owner-password and types two password
 * lines on its input. It then checks the exit code and whether the stored admin password record
 * changed: equal lines change it and exit with 0, while differing or empty lines exit with 1 and
 * leave it.
 */
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

#include "database/database_helper.h"
#include "database/password_record.h"
#include "support/test_env.h"

// The program itself, as a shop starts it from a console.
class TestMain : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void resetOwnerPasswordExits_data();
    void resetOwnerPasswordExits();
};

void TestMain::resetOwnerPasswordExits_data() {
    QTest::addColumn<QByteArray>("typed");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<bool>("changed");
    QTest::newRow("same twice") << QByteArray("baru 123\nbaru 123\n") << 0 << true;
    QTest::newRow("not the same") << QByteArray("baru 123\nbaru 124\n") << 1 << false;
    QTest::newRow("empty") << QByteArray("\n\n") << 1 << false;
}

void TestMain::resetOwnerPasswordExits() {
    QFETCH(QByteArray, typed);
    QFETCH(int, exitCode);
    QFETCH(bool, changed);
    TestEnv env;
    const QString before = DatabaseHelper::instance()
                               .database()
                               .scalar("SELECT password FROM users WHERE username = 'admin'")
                               .toString();
    // This process's connection is closed while the child works on the same database; the later
    // read reopens it and so sees what the child committed.
    DatabaseHelper::instance().close();

    QProcess program;
    // Starts from this process's environment, which carries what TestEnv set (on the server, the
    // database name); the offscreen platform lets the program start without a display.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LUMERA_DATA_DIR"), env.dataDir());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(LUMERA_EXE), {QStringLiteral("--reset-owner-password")});
    QVERIFY(program.waitForStarted());
    program.write(typed);
    // Closing the input after the two lines gives the program end of input instead of leaving it
    // waiting for more.
    program.closeWriteChannel();
    QVERIFY(program.waitForFinished(60000));
    // A crash on the way out (the connection torn down after the SQL driver) is no normal exit.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), exitCode);

    const QString after = DatabaseHelper::instance()
                              .database()
                              .scalar("SELECT password FROM users WHERE username = 'admin'")
                              .toString();
    QCOMPARE(after != before, changed);
    if (changed)
        QVERIFY(PasswordRecord::verifyPassword(QStringLiteral("baru 123"), after).match);
}

QTEST_GUILESS_MAIN(TestMain)
#include "tst_main.moc"
