/*
 * Drives LoginController through the blocking helper loginAndWait and checks three things for each
 * attempt: the LoginResult status and message, the SessionManager state it leaves, and what
 * becomes of the stored password value in the users table. A table-driven test prepares each case
 * by a setup keyword before a single login: a disabled account, a NULL status, a non-record stored
 * value, a deleted admin, or a missing or broken users table. Two further tests follow a plain
 * stored password as a good login replaces it with a hashed record. They also check that an
 * attempt whose page object is destroyed before the answer neither calls back nor signs anyone in.
 */
#include <QTest>
#include <QThreadPool>
#include <optional>

#include "core/config/session_manager.h"
#include "database/database_helper.h"
#include "database/password_record.h"
#include "modules/auth/controller/login_controller.h"
#include "support/login_wait.h"
#include "support/test_env.h"

namespace {

// These are the replies the rows compare exactly: wrong name or password, disabled account, and
// success. Any change of wording fails every row that uses them.
const QString kSalah = QStringLiteral("Username atau password salah!");
const QString kNonaktif = QStringLiteral("Akun ini dinonaktifkan!");
const QString kBerhasil = QStringLiteral("Login Berhasil!");
// This value is shaped like a stored password record, yet PasswordRecord::isRecord rejects it: the
// failing "malformed" row ends with isRecord false. The controller therefore treats it as a legacy
// plain value and compares it as text.
const QString kMalformed = QStringLiteral("pbkdf2_sha256$600000$bm90LWJhc2U2NA$c2hvcnQ=");

Database& db() {
    return DatabaseHelper::instance().database();
}

// Reads the raw stored password of one user, so a test can see whether a login rewrote it.
QString storedOf(const QString& username) {
    return db().scalar("SELECT password FROM users WHERE username = ?", {username}).toString();
}

// Writes a user straight into the table without going through the controller. Status defaults to
// 1; an empty QVariant binds NULL, which the "status NULL is active" row relies on.
void addUser(const QString& username, const QString& stored, const QString& nama, const QString& role,
             const QVariant& status = 1) {
    db().insert("users", {{"username", username},
                          {"password", stored},
                          {"nama_lengkap", nama},
                          {"role", role},
                          {"status", status}});
}

}  // namespace

class TestLoginController : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void login_data();
    void login();
    void legacyPlainValueBecomesRecord();
    void closedPageDropsTheAttempt();
};

// setup picks the extra preparation done in login(). status is both the expected LoginResult
// status and whether a session exists afterwards. pesan is the exact message, or a prefix when it
// ends in ": ". role is the session role expected on success.
void TestLoginController::login_data() {
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("username");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("status");
    QTest::addColumn<QString>("pesan");
    QTest::addColumn<QString>("role");

    const QString none;
    QTest::newRow("fresh database, initial password") << none << "admin"
                                                      << "5927" << true << kBerhasil << "OWNER";
    // Trimming is the page's job: the controller checks exactly what it is given.
    QTest::newRow("blanks are part of the password") << none << "admin"
                                                     << " 5927 " << false << kSalah << "";
    QTest::newRow("wrong password") << none << "admin"
                                    << "1234" << false << kSalah << "";
    QTest::newRow("unknown user") << none << "budi"
                                  << "5927" << false << kSalah << "";
    QTest::newRow("user name is case-sensitive") << none << "Admin"
                                                 << "5927" << false << kSalah << "";
    // A disabled account only reports itself as disabled when the password is right. With a wrong
    // password the next row gets the same reply as an unknown user.
    QTest::newRow("disabled, right password") << "disable"
                                              << "sari"
                                              << "kasir1" << false << kNonaktif << "";
    QTest::newRow("disabled, wrong password") << "disable"
                                              << "sari"
                                              << "salah" << false << kSalah << "";
    QTest::newRow("status NULL is active") << "statusNull"
                                           << "sari"
                                           << "kasir1" << true << kBerhasil << "KASIR";
    QTest::newRow("malformed record, its own text") << "malformed"
                                                    << "sari" << kMalformed << true << kBerhasil << "KASIR";
    QTest::newRow("malformed record, other text") << "malformed"
                                                  << "sari"
                                                  << "kasir1" << false << kSalah << "";
    // When "admin" is gone, the login recreates the owner with the password from
    // LUMERA_INITIAL_OWNER_PASSWORD. login() sets that to "1111", so these rows sign in with 1111
    // and not with the seed's 5927.
    QTest::newRow("deleted admin comes back") << "deleteAdmin"
                                              << "admin"
                                              << "1111" << true << kBerhasil << "OWNER";
    QTest::newRow("missing users table is created") << "dropUsers"
                                                    << "admin"
                                                    << "1111" << true << kBerhasil << "OWNER";
    // The users table is rebuilt without its password and name columns, so the lookup itself
    // fails. Only the "Error Sistem: " prefix is fixed here, followed by some non-empty detail.
    QTest::newRow("database error") << "brokenUsers"
                                    << "admin"
                                    << "5927" << false << "Error Sistem: "
                                    << "";
}

void TestLoginController::login() {
    QFETCH(QString, setup);
    QFETCH(QString, username);
    QFETCH(QString, password);
    QFETCH(bool, status);
    QFETCH(QString, pesan);
    QFETCH(QString, role);

    // The environment is built anew for every data row, so one row's dropped table or deleted
    // admin is not seen by the next.
    TestEnv env(TestEnv::Mode::SeededDatabase, TestEnv::Sesi::Kosong);
    // A re-created "admin" must take the installation's setting, not the seed's password.
    qputenv("LUMERA_INITIAL_OWNER_PASSWORD", "1111");
    // Each keyword adds a user named sari or damages the users table before the single login
    // below.
    if (setup == "disable") {
        addUser("sari", PasswordRecord::hashPassword("kasir1"), "Sari", "KASIR", 0);
    } else if (setup == "statusNull") {
        addUser("sari", PasswordRecord::hashPassword("kasir1"), "Sari", "KASIR", QVariant());
    } else if (setup == "malformed") {
        addUser("sari", kMalformed, "Sari", "KASIR");
    } else if (setup == "deleteAdmin") {
        db().execute("DELETE FROM users WHERE username = 'admin'");
    } else if (setup == "dropUsers") {
        db().execute("DROP TABLE users");
    } else if (setup == "brokenUsers") {
        // After the drop, a users table with only id and username takes its place, so the table
        // exists but the query the login needs cannot run.
        db().execute("DROP TABLE users");
        db().execute("CREATE TABLE users (id INTEGER PRIMARY KEY, username TEXT)");
    }

    // loginAndWait blocks until the asynchronous answer arrives. An empty optional means no answer
    // came, and the QVERIFY stops the row before any dereference.
    const std::optional<LoginResult> result = loginAndWait(username, password);
    QVERIFY(result.has_value());
    QCOMPARE(result->status, status);
    // In prefix mode, "Error Sistem: x" passes but the bare "Error Sistem: " does not, since the
    // reply must be longer than the prefix.
    if (pesan.endsWith(": ")) {
        QVERIFY2(result->pesan.startsWith(pesan) && result->pesan.size() > pesan.size(),
                 qPrintable(result->pesan));
    } else {
        QCOMPARE(result->pesan, pesan);
    }

    // A refused login must leave nobody signed in, and an accepted one must sign the user in.
    QCOMPARE(SessionManager::isLoggedIn(), status);
    if (status) {
        // The id and full name in the session must match the stored row of the user who signed in.
        // The role comes from the data row.
        const QVariantMap row = db().query("users", "username = ?", {username}).value(0);
        QCOMPARE(SessionManager::userId(), row.value("id").toInt());
        QCOMPARE(SessionManager::userNama(), row.value("nama_lengkap").toString());
        QCOMPARE(SessionManager::userRole(), role);
    }
    // A recreated owner gets fixed name, status and creation time. Its password is stored as a
    // hashed record, never as the plain text of the environment variable.
    if (setup == "deleteAdmin" || setup == "dropUsers") {
        const QVariantMap admin = db().query("users", "username = ?", {"admin"}).value(0);
        QCOMPARE(admin.value("nama_lengkap").toString(), QStringLiteral("Owner Toko"));
        QCOMPARE(admin.value("status").toInt(), 1);
        QCOMPARE(admin.value("created_at").toString(), QStringLiteral("2025-03-05T09:07:00.000"));
        QVERIFY(PasswordRecord::isRecord(admin.value("password").toString()));
    }
    // A malformed record is a legacy plain value: replaced by a real record after a good login only.
    if (setup == "malformed")
        QCOMPARE(PasswordRecord::isRecord(storedOf("sari")), status);
}

void TestLoginController::legacyPlainValueBecomesRecord() {
    TestEnv env;
    addUser("sari", "rahasia", "Sari", "ADMIN");
    // An attempt that gets no answer becomes a default LoginResult, so the comparisons below never
    // dereference an empty optional.
    auto attempt = [&](const QString& pw) { return loginAndWait("sari", pw).value_or(LoginResult{}); };

    // Plain values compare case-sensitively: "Rahasia" is refused and the stored value stays
    // exactly as inserted.
    QCOMPARE(attempt("Rahasia").status, false);
    QCOMPARE(storedOf("sari"), QStringLiteral("rahasia"));

    // The good login replaces the plain value with a record that verifies the same password.
    QCOMPARE(attempt("rahasia").pesan, kBerhasil);
    const QString record = storedOf("sari");
    QVERIFY(PasswordRecord::isRecord(record));
    QVERIFY(PasswordRecord::verifyPassword("rahasia", record).match);

    // The next login goes through the record and leaves it as it is.
    SessionManager::logout();
    // Signing out first makes the role checked below come from this second login, which must leave
    // the record byte for byte as the first one wrote it.
    QCOMPARE(attempt("rahasia").status, true);
    QCOMPARE(storedOf("sari"), record);
    QCOMPARE(SessionManager::userRole(), QStringLiteral("ADMIN"));
}

void TestLoginController::closedPageDropsTheAttempt() {
    TestEnv env(TestEnv::Mode::SeededDatabase, TestEnv::Sesi::Kosong);
    bool called = false;
    {
        // The page object lives only inside this block and is destroyed right after loginAsync
        // returns, while the attempt is still outstanding.
        QObject page;
        LoginController::instance().loginAsync(&page, "admin", "5927",
                                               [&](const LoginResult&) { called = true; });
    }
    // Lets any thread-pool work finish and then delivers queued events. A callback still on its
    // way would therefore have run before the checks that it did not, and that no session was
    // opened.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    QVERIFY(!called);
    QVERIFY(!SessionManager::isLoggedIn());
}

QTEST_GUILESS_MAIN(TestLoginController)
#include "tst_login_controller.moc"
