/*
 * Runs the owner password recovery over in-memory text streams and checks its exit code, what it
 * prints, and the stored admin password. Two matching entries replace the password; differing,
 * blank or absent input changes nothing and returns 1. A direct call to resetOwnerPassword shows
 * that the admin account is recreated when the users table is empty.
 */
#include <QTest>
#include <QTextStream>

#include "database/database_helper.h"
#include "modules/auth/controller/login_controller.h"
#include "modules/auth/controller/owner_recovery.h"
#include "support/login_wait.h"
#include "support/test_env.h"

namespace {

struct Hasil {
    int code = -1;
    QString output;
};

// The input string plays the console lines. Everything run writes lands in h.output once the
// stream is flushed before returning.
Hasil jalankan(QString input) {
    QTextStream in(&input, QIODevice::ReadOnly);
    Hasil h;
    QTextStream out(&h.output, QIODevice::WriteOnly);
    h.code = OwnerRecovery::run(in, out, false);
    out.flush();
    return h;
}

QString storedRecord() {
    return DatabaseHelper::instance()
        .database()
        .scalar("SELECT password FROM users WHERE username = 'admin'")
        .toString();
}

}  // namespace

class TestOwnerRecovery : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void newPasswordLetsTheOwnerIn();
    void refusalsChangeNothing_data();
    void refusalsChangeNothing();
    void missingAdminIsCreated();
};

void TestOwnerRecovery::newPasswordLetsTheOwnerIn() {
    TestEnv env;
    // The two entries differ only in surrounding blanks, yet they match, and the password that
    // works afterwards is "baru 123". Both lines are therefore trimmed before comparing and
    // storing.
    const Hasil h = jalankan(QStringLiteral(" baru 123 \nbaru 123\n"));
    QCOMPARE(h.code, 0);
    QVERIFY(h.output.contains(QStringLiteral("Password baru: ")));
    QVERIFY(h.output.contains(QStringLiteral("Password akun admin sudah diganti.")));
    QVERIFY(!h.output.contains(QStringLiteral("baru 123")));  // never echoed back
    // The seed's old password no longer signs in, and the new one does.
    QVERIFY(!loginAndWait("admin", "5927").value_or(LoginResult{}).status);
    QVERIFY(loginAndWait("admin", "baru 123").value_or(LoginResult{}).status);
}

void TestOwnerRecovery::refusalsChangeNothing_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("message");
    QTest::newRow("different") << "satu\ndua\n"
                               << "Password tidak sama. Tidak ada yang diubah.";
    QTest::newRow("blank") << "  \n\n"
                           << "Gagal: Password tidak boleh kosong. Tidak ada yang diubah.";
    // No input at all is refused with the same message as a blank entry.
    QTest::newRow("no input") << ""
                              << "Gagal: Password tidak boleh kosong. Tidak ada yang diubah.";
}

void TestOwnerRecovery::refusalsChangeNothing() {
    QFETCH(QString, input);
    QFETCH(QString, message);
    TestEnv env;
    // The stored record is compared as text before and after, so any rewrite would show, even one
    // that stored the same password again.
    const QString before = storedRecord();
    const Hasil h = jalankan(input);
    QCOMPARE(h.code, 1);
    QVERIFY2(h.output.contains(message), qPrintable(h.output));
    QCOMPARE(storedRecord(), before);
}

void TestOwnerRecovery::missingAdminIsCreated() {
    TestEnv env;
    // With every user deleted, the reset creates one active OWNER account named admin. Signing in
    // with the new password proves the stored record.
    DatabaseHelper::instance().database().execute("DELETE FROM users");
    QString error;
    QVERIFY2(OwnerRecovery::resetOwnerPassword(QStringLiteral("pulih"), &error), qPrintable(error));
    const auto rows = DatabaseHelper::instance().database().query("users");
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].value("role").toString(), QStringLiteral("OWNER"));
    QCOMPARE(rows[0].value("status").toInt(), 1);
    QVERIFY(loginAndWait("admin", "pulih").value_or(LoginResult{}).status);
}

QTEST_GUILESS_MAIN(TestOwnerRecovery)
#include "tst_owner_recovery.moc"
