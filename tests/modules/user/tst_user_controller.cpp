/*
 * Tests UserController's account operations against the database that TestEnv prepares, which
 * these tests show already holds one active OWNER account named admin. The asynchronous calls
 * addUser and changePassword are driven through tunggu, which blocks until their callback answers.
 * The synchronous calls updateUser, toggleStatus and deleteUser return a bool and fill an error
 * string. Results are checked by reading the users table directly through user(). tambahLangsung
 * seeds rows that bypass the controller, so each test starts from a known state.
 */
#include <QTest>

#include "database/database_helper.h"
#include "database/password_record.h"
#include "modules/auth/controller/login_controller.h"
#include "modules/user/controller/user_controller.h"
#include "support/login_wait.h"
#include "support/test_env.h"

namespace {

// selesai becomes true only when the callback runs, so after a timeout it stays false and ok stays
// false.
struct Hasil {
    bool selesai = false;
    bool ok = false;
    QString pesan;
};

// Runs an asynchronous operation and waits for its answer.
template <typename Call>
Hasil tunggu(Call call) {
    // The call receives &context; it lives on this stack frame until the wait below is over.
    QObject context;
    Hasil h;
    // All three fields are assigned at once, so selesai being true always comes with the real ok
    // and message.
    call(&context, [&h](bool ok, const QString& pesan) { h = {true, ok, pesan}; });
    // qWaitFor spins the event loop for up to 20000 ms. On timeout the message is replaced by a
    // marker, so a QVERIFY2 failure shows that the call never answered rather than an empty
    // message.
    if (!QTest::qWaitFor([&] { return h.selesai; }, 20000))
        h.pesan = QStringLiteral("<tidak selesai>");
    return h;
}

// Returns the first row whose username matches exactly, or an empty map when there is none; the
// tests use the empty map to confirm a deletion.
QVariantMap user(const QString& username) {
    const auto rows = DatabaseHelper::instance().database().query("users", "username = ?", {username});
    return rows.isEmpty() ? QVariantMap() : rows.first();
}

// Bypasses the controller's checks and hashing: the password column holds the literal "x", not a
// password record. The returned id is what later controller calls receive.
qint64 tambahLangsung(const QString& username, const QString& role, int status) {
    return DatabaseHelper::instance().database().insert("users", {{"username", username},
                                                                  {"password", "x"},
                                                                  {"nama_lengkap", username},
                                                                  {"role", role},
                                                                  {"status", status}});
}

}  // namespace

class TestUserController : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void addedAccountLogsInWithTrimmedPassword();
    void addRefusals_data();
    void addRefusals();
    void changeNameRolePasswordAndStatus();
    void lastActiveOwnerIsKept_data();
    void lastActiveOwnerIsKept();
    void listNewestFirstWithoutPasswords();
};

// The padded username is found as "kasir1", so it is trimmed. The role and status are checked as
// KASIR and 1 although neither is passed in.
void TestUserController::addedAccountLogsInWithTrimmedPassword() {
    TestEnv env;
    auto& users = UserController::instance();
    const Hasil h =
        tunggu([&](QObject* c, auto done) { users.addUser(c, "  kasir1 ", " rahasia 1 ", "Budi", done); });
    QVERIFY2(h.ok, qPrintable(h.pesan));
    const QVariantMap row = user("kasir1");
    QCOMPARE(row.value("nama_lengkap").toString(), QStringLiteral("Budi"));
    QCOMPARE(row.value("role").toString(), QStringLiteral("KASIR"));
    QCOMPARE(row.value("status").toInt(), 1);
    QVERIFY(PasswordRecord::isRecord(row.value("password").toString()));
    // The login page trims what is typed; the account must let that in.
    QVERIFY(loginAndWait("kasir1", "rahasia 1").value_or(LoginResult{}).status);
}

// " admin" is refused as taken, so trimming happens before the uniqueness check; input made only
// of blanks counts as empty.
void TestUserController::addRefusals_data() {
    QTest::addColumn<QString>("username");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("message");
    QTest::newRow("taken") << " admin"
                           << "x"
                           << "Gagal! Username admin sudah dipakai.";
    QTest::newRow("blank password") << "kasir2"
                                    << "   "
                                    << "Username dan Password wajib diisi!";
    QTest::newRow("blank user name") << "  "
                                     << "abc"
                                     << "Username dan Password wajib diisi!";
}

void TestUserController::addRefusals() {
    QFETCH(QString, username);
    QFETCH(QString, password);
    QFETCH(QString, message);
    TestEnv env;
    const Hasil h = tunggu([&](QObject* c, auto done) {
        UserController::instance().addUser(c, username, password, "Nama", done);
    });
    // selesai is checked so that a timeout is not mistaken for a refusal.
    QVERIFY(h.selesai && !h.ok);
    QCOMPARE(h.pesan, message);
    // A count of 1 means only the seeded admin remains; a refusal leaves no partial row behind.
    QCOMPARE(DatabaseHelper::instance().database().scalar("SELECT COUNT(*) FROM users").toInt(), 1);
}

// Walks one account through an edit, password changes, two status toggles and deletion. It then
// shows that every write on the deleted id fails.
void TestUserController::changeNameRolePasswordAndStatus() {
    TestEnv env;
    auto& users = UserController::instance();
    const qint64 id = tambahLangsung("kasir1", "KASIR", 1);
    // Still the plain "x" from tambahLangsung, kept to prove that updateUser leaves the password
    // column alone.
    const QString before = user("kasir1").value("password").toString();

    QString error;
    QVERIFY2(users.updateUser(id, "Budi Santoso", "ADMIN", &error), qPrintable(error));
    QCOMPARE(user("kasir1").value("nama_lengkap").toString(), QStringLiteral("Budi Santoso"));
    QCOMPARE(user("kasir1").value("role").toString(), QStringLiteral("ADMIN"));
    QCOMPARE(user("kasir1").value("password").toString(), before);

    Hasil h = tunggu([&](QObject* c, auto done) { users.changePassword(c, id, " baru123 ", done); });
    QVERIFY2(h.ok, qPrintable(h.pesan));
    // The padded " baru123 " verifies as "baru123", so a changed password is trimmed the same way
    // as at creation.
    QVERIFY(PasswordRecord::verifyPassword("baru123", user("kasir1").value("password").toString()).match);
    h = tunggu([&](QObject* c, auto done) { users.changePassword(c, id, "  ", done); });
    // A password made only of blanks is refused.
    QVERIFY(!h.ok);

    // toggleStatus receives the current status and stores the other one: passing 1 leaves 0, and
    // passing 0 leaves 1.
    QVERIFY(users.toggleStatus(id, 1, &error));
    QCOMPARE(user("kasir1").value("status").toInt(), 0);
    QVERIFY(users.toggleStatus(id, 0, &error));
    QCOMPARE(user("kasir1").value("status").toInt(), 1);

    QVERIFY(users.deleteUser(id, &error));
    QVERIFY(user("kasir1").isEmpty());
    // The row is gone: every write on it fails whole.
    QVERIFY(!users.updateUser(id, "X", "KASIR", &error));
    // A missing row is reported with the same message by updateUser here and by changePassword
    // below.
    QCOMPARE(error, QStringLiteral("User tidak ditemukan!"));
    QVERIFY(!users.toggleStatus(id, 1, &error));
    QVERIFY(!users.deleteUser(id, &error));
    h = tunggu([&](QObject* c, auto done) { users.changePassword(c, id, "abc", done); });
    QCOMPARE(h.pesan, QStringLiteral("User tidak ditemukan!"));
}

// The second account's role and status decide whether admin may lose OWNER. Only another OWNER
// with status 1 allows it.
void TestUserController::lastActiveOwnerIsKept_data() {
    QTest::addColumn<QString>("otherRole");
    QTest::addColumn<int>("otherStatus");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("only owner") << "KASIR" << 1 << false;
    QTest::newRow("other owner disabled") << "OWNER" << 0 << false;
    QTest::newRow("other owner active") << "OWNER" << 1 << true;
}

void TestUserController::lastActiveOwnerIsKept() {
    QFETCH(QString, otherRole);
    QFETCH(int, otherStatus);
    QFETCH(bool, allowed);
    TestEnv env;
    auto& users = UserController::instance();
    tambahLangsung("lain", otherRole, otherStatus);
    // admin's id is read from the table because the seed row is not created in this test.
    const qint64 admin = user("admin").value("id").toLongLong();

    QString error;
    // Demoting admin to ADMIN must succeed exactly when allowed is true.
    QCOMPARE(users.updateUser(admin, "Owner Toko", "ADMIN", &error), allowed);
    if (!allowed) {
        QCOMPARE(error, QStringLiteral(
                            "Tidak bisa mengubah jabatan user ini: ia satu-satunya OWNER yang aktif, tanpa "
                            "OWNER halaman Data User dan Pengaturan tidak bisa dibuka lagi."));
        QCOMPARE(user("admin").value("role").toString(), QStringLiteral("OWNER"));
        // Renaming while staying OWNER is fine.
        QVERIFY(users.updateUser(admin, "Pak Owner", "OWNER", &error));
        // Passing status 1 asks to deactivate admin; this is refused while admin is the only
        // active OWNER, and its status stays 1.
        QVERIFY(!users.toggleStatus(admin, 1, &error));
        QVERIFY(error.startsWith(QStringLiteral("Tidak bisa menonaktifkan user ini")));
        QCOMPARE(user("admin").value("status").toInt(), 1);
        QVERIFY(!users.deleteUser(admin, &error));
        QVERIFY(error.startsWith(QStringLiteral("Tidak bisa menghapus user ini")));
        QVERIFY(!user("admin").isEmpty());
    } else {
        // Puts admin back to OWNER, so the disable and delete below run with a second active OWNER
        // present and both succeed.
        QVERIFY(users.updateUser(admin, "Owner Toko", "OWNER", &error));
        QVERIFY(users.toggleStatus(admin, 1, &error));
        QVERIFY(users.deleteUser(admin, &error));
        // Now "lain" is the last one.
        QVERIFY(!users.deleteUser(user("lain").value("id").toLongLong(), &error));
    }
}

// Two rows are inserted after the seeded admin. getUsers returns all 3, newest first: "dua",
// inserted last, comes first, and admin comes last. No returned map carries the password column.
void TestUserController::listNewestFirstWithoutPasswords() {
    TestEnv env;
    tambahLangsung("satu", "KASIR", 1);
    tambahLangsung("dua", "ADMIN", 0);
    const auto rows = UserController::instance().getUsers();
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[0].value("username").toString(), QStringLiteral("dua"));
    QCOMPARE(rows[2].value("username").toString(), QStringLiteral("admin"));
    for (const QVariantMap& r : rows)
        QVERIFY(!r.contains("password"));
}

QTEST_GUILESS_MAIN(TestUserController)
#include "tst_user_controller.moc"
