/*
 * Opens the login page as the route table builds it and drives it with real keystrokes and clicks.
 * It checks focus, the password visibility toggle, the busy state during a check, and what the
 * page shows after a refusal. A successful sign-in is followed through Navigator's replace
 * request. In a full MainWindow it is also followed through a cashier's shift float, sale and
 * drawer recap, confirming that the session's name and role reach each screen and that the last
 * user name is remembered after logout. A final test checks the warning shown when a stored sale
 * is newer than the clock.
 */
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "core/config/session_manager.h"
#include "core/widget/notice.h"
#include "database/database_helper.h"
#include "database/password_record.h"
#include "modules/auth/view/login_view.h"
#include "modules/kasir/controller/kasir_controller.h"
#include "modules/laporan/view/tutup_kasir_dialog.h"
#include "routes/main_window.h"
#include "routes/navigator.h"
#include "routes/route_generator.h"
#include "support/test_env.h"

class TestLoginView : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void opensReadyForThePassword();
    void blankPasswordSendsNothing();
    void enterTwiceChecksOnceAndOpensCashier();
    void failureEmptiesAndFocusesPassword();
    void cashierSignsInAndIsRemembered();
    void clockBehindTheNewestSaleWarns();

private:
    // The page as the route table builds it, shown and active so focus behaves as in a real window.
    static std::unique_ptr<QWidget> openPage() {
        // The unique_ptr owns the page, so the page is deleted when a test returns or when the
        // pointer is assigned a new page.
        std::unique_ptr<QWidget> page(RouteGenerator::generateRoute(QStringLiteral("/login")));
        page->resize(1000, 700);
        page->show();
        page->activateWindow();
        // A window that never becomes active only logs a warning; the focus checks that follow
        // then fail on their own.
        if (!QTest::qWaitForWindowActive(page.get()))
            qWarning("window not active");
        return page;
    }
    // Finds a line edit by object name and returns null when none has that name.
    static QLineEdit* field(QWidget* page, const char* name) { return page->findChild<QLineEdit*>(name); }
};

void TestLoginView::opensReadyForThePassword() {
    TestEnv env;
    auto page = openPage();
    QVERIFY(qobject_cast<LoginView*>(page.get()));
    QLineEdit* user = field(page.get(), "usernameField");
    QLineEdit* pw = field(page.get(), "passwordField");
    QVERIFY(user && pw);
    // QTRY is used because focus arrives only after the shown page has processed its events.
    QTRY_VERIFY(pw->hasFocus());

    // The first time on this computer the built-in owner's name is filled in; any account may sign in.
    QCOMPARE(user->text(), QStringLiteral("admin"));
    // The prefilled name is editable, so typing appends to it. Return in the name field moves the
    // cursor to the password field instead of signing in.
    QVERIFY(!user->isReadOnly());
    user->setFocus();
    QTest::keyClicks(user, "x");
    QCOMPARE(user->text(), QStringLiteral("adminx"));
    QTest::keyClick(user, Qt::Key_Return);
    QVERIFY(pw->hasFocus());

    QCOMPARE(pw->echoMode(), QLineEdit::Password);
    // The eye action is a child of the password field. Each trigger flips the echo mode between
    // Password and Normal.
    auto* eye = pw->findChild<QAction*>("eyeToggle");
    QVERIFY(eye);
    eye->trigger();
    QCOMPARE(pw->echoMode(), QLineEdit::Normal);
    eye->trigger();
    QCOMPARE(pw->echoMode(), QLineEdit::Password);
}

void TestLoginView::blankPasswordSendsNothing() {
    TestEnv env;
    auto page = openPage();
    auto* view = qobject_cast<LoginView*>(page.get());
    QSignalSpy started(view, &LoginView::loginStarted);
    QLineEdit* pw = field(page.get(), "passwordField");
    // Three spaces count as blank because the page checks the trimmed text. No loginStarted is
    // emitted, the notice appears, and the typed spaces stay in the field.
    QTest::keyClicks(pw, "   ");
    QTest::mouseClick(page->findChild<QPushButton*>("loginButton"), Qt::LeftButton);
    QCOMPARE(started.count(), 0);
    QVERIFY(Notice::current(page.get()));
    QCOMPARE(Notice::current(page.get())->text(), QStringLiteral("Username dan Password wajib diisi!"));
    QCOMPARE(pw->text(), QStringLiteral("   "));
}

void TestLoginView::enterTwiceChecksOnceAndOpensCashier() {
    TestEnv env;
    auto page = openPage();
    auto* view = qobject_cast<LoginView*>(page.get());
    QSignalSpy started(view, &LoginView::loginStarted);
    QSignalSpy navigated(&Navigator::instance(), &Navigator::replaceRequested);
    QLineEdit* pw = field(page.get(), "passwordField");
    auto* button = page->findChild<QPushButton*>("loginButton");

    // Blanks around the password are trimmed away before the check.
    QTest::keyClicks(pw, " 5927  ");
    // Two Returns and a click arrive while the first check runs. Only one loginStarted is counted,
    // so the later presses must not start another check.
    QTest::keyClick(pw, Qt::Key_Return);
    QTest::keyClick(pw, Qt::Key_Return);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(started.count(), 1);
    // While busy, the button is disabled and its text is replaced by a visible spinner child named
    // busySpinner.
    QVERIFY(view->isBusy());
    QVERIFY(!button->isEnabled());
    QVERIFY(button->text().isEmpty());
    QVERIFY(button->findChild<QWidget*>("busySpinner")->isVisible());

    // Allows up to twenty seconds for the background check and the navigation. replaceRequested
    // carries the target route as its first argument.
    QTRY_COMPARE_WITH_TIMEOUT(navigated.count(), 1, 20000);
    QCOMPARE(navigated.first().first().toString(), QStringLiteral("/kasir"));
    // Still one start after the answer, so the extra presses were not queued to run later.
    QCOMPARE(started.count(), 1);
    QVERIFY(SessionManager::isLoggedIn());
    // The session id must equal the stored admin row's id; name and role are those seeded for that
    // account.
    QCOMPARE(
        SessionManager::userId(),
        DatabaseHelper::instance().database().scalar("SELECT id FROM users WHERE username='admin'").toInt());
    QCOMPARE(SessionManager::userNama(), QStringLiteral("Owner Toko"));
    QCOMPARE(SessionManager::userRole(), QStringLiteral("OWNER"));
}

void TestLoginView::failureEmptiesAndFocusesPassword() {
    TestEnv env(TestEnv::Mode::SeededDatabase, TestEnv::Sesi::Kosong);
    auto page = openPage();
    auto* view = qobject_cast<LoginView*>(page.get());
    QSignalSpy navigated(&Navigator::instance(), &Navigator::replaceRequested);
    QLineEdit* pw = field(page.get(), "passwordField");
    auto* button = page->findChild<QPushButton*>("loginButton");

    // "1234" is not the seeded admin password, so the check refuses it.
    QTest::keyClicks(pw, "1234");
    button->setFocus();  // the answer must bring the cursor back, wherever it was
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(view->isBusy());
    // The page stays busy until the refused answer comes back, and then leaves the busy state.
    QTRY_VERIFY_WITH_TIMEOUT(!view->isBusy(), 20000);

    // After a refusal the page shows the controller's message and empties the password. It puts
    // the cursor back in the password field, keeps the user name, and restores the button's label.
    QVERIFY(Notice::current(page.get()));
    QCOMPARE(Notice::current(page.get())->text(), QStringLiteral("Username atau password salah!"));
    QCOMPARE(pw->text(), QString());
    QVERIFY(pw->hasFocus());
    QCOMPARE(field(page.get(), "usernameField")->text(), QStringLiteral("admin"));
    QVERIFY(button->isEnabled());
    QCOMPARE(button->text(), QStringLiteral("LOGIN"));
    QCOMPARE(navigated.count(), 0);
    QVERIFY(!SessionManager::isLoggedIn());
}

void TestLoginView::cashierSignsInAndIsRemembered() {
    TestEnv env(TestEnv::Mode::SeededDatabase, TestEnv::Sesi::Kosong);
    Database& db = DatabaseHelper::instance().database();
    // The cashier's password is stored already hashed, so this sign-in goes through the record
    // path and not the plain-value path.
    db.insert("users", {{"username", "sari"},
                        {"password", PasswordRecord::hashPassword("kopi88")},
                        {"nama_lengkap", "Sari Kasir"},
                        {"role", "KASIR"},
                        {"status", 1}});
    // Ten in stock at 15000, so the 20000 paid below covers one unit.
    BarangModel gula;
    gula.kodeItem = "GL01";
    gula.namaBarang = "Gula 1kg";
    gula.satuanDasar = "PCS";
    gula.stok = 10;
    gula.hargaDasarEcer = 15000;
    db.insert("barang", gula.toMap());

    // The real window, from the login page: success replaces it with the cashier.
    MainWindow window(QStringLiteral("/login"));
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QLineEdit* user = field(window.currentPage(), "usernameField");
    QLineEdit* pw = field(window.currentPage(), "passwordField");
    QTRY_VERIFY(pw->hasFocus());
    // Selecting all first makes the typed "sari" replace the prefilled name instead of appending
    // to it, as the first test shows typing does.
    user->selectAll();
    user->setFocus();
    QTest::keyClicks(user, "sari");
    // Tab moves from the name to the password field.
    QTest::keyClick(user, Qt::Key_Tab);
    QTest::keyClicks(pw, "kopi88");
    QTest::keyClick(pw, Qt::Key_Return);
    // On success, MainWindow replaces the login page with the cashier route.
    QTRY_COMPARE_WITH_TIMEOUT(window.currentRoute(), QStringLiteral("/kasir"), 20000);
    QCOMPARE(SessionManager::userRole(), QStringLiteral("KASIR"));
    QCOMPARE(SessionManager::userNama(), QStringLiteral("Sari Kasir"));

    // The cashier's menu and name in the frame.
    QWidget* page = window.currentPage();
    // Collects buttons whose object names start with "menu/". Sorting makes the comparison
    // independent of child order; a cashier sees exactly two entries.
    QStringList menu;
    for (auto* b : page->findChildren<QPushButton*>()) {
        if (b->objectName().startsWith(QStringLiteral("menu/")))
            menu << b->objectName();
    }
    menu.sort();
    QCOMPARE(menu, (QStringList{"menu/kasir", "menu/member"}));
    QCOMPARE(page->findChild<QLabel*>("userLabel")->text(), QStringLiteral("KASIR : Sari Kasir"));

    // Before her first sale she gives the float of her shift.
    QLineEdit* modal = nullptr;
    // The assignment sits inside QTRY, so each retry looks the field up again until it exists and
    // has focus.
    QTRY_VERIFY((modal = page->findChild<QLineEdit*>("modalAwalField")) && modal->hasFocus());
    QTest::keyClicks(modal, "50000");
    QTest::keyClick(modal, Qt::Key_Return);
    // The float entered with Return opens a shift row carrying the signed-in user's full name.
    QTRY_COMPARE(DatabaseHelper::instance().database().scalar("SELECT nama_kasir FROM shift").toString(),
                 QStringLiteral("Sari Kasir"));

    // A sale rung up by her names her as its cashier.
    auto* qty = page->findChild<QLineEdit*>("qtyField");
    // After the shift starts, the cursor waits in the quantity field; Return there passes focus to
    // the search field.
    QTRY_VERIFY(qty->hasFocus());
    QTest::keyClick(qty, Qt::Key_Return);
    auto* search = page->findChild<QLineEdit*>("searchField");
    QTRY_VERIFY(search->hasFocus());
    // Typing the item code in search and pressing Return adds the item to the cart as one line.
    QTest::keyClicks(search, "GL01");
    QTest::keyClick(search, Qt::Key_Return);
    QTRY_COMPARE(KasirController::instance().cart().size(), 1);
    // End in the quantity field leads to the payment step. Its cash field is searched from the
    // whole window, not only from the page.
    QTest::keyClick(qty, Qt::Key_End);
    QLineEdit* cash = nullptr;
    QTRY_VERIFY((cash = window.findChild<QLineEdit*>("cashField")) && cash->isVisible());
    // 20000 paid for one unit at 15000 completes the sale, and exactly one transaksi row must
    // appear carrying her full name.
    QTest::keyClicks(cash, "20000");
    QTest::keyClick(cash, Qt::Key_Return);
    QTRY_COMPARE(db.scalar("SELECT COUNT(*) FROM transaksi").toInt(), 1);
    QCOMPARE(db.scalar("SELECT nama_kasir FROM transaksi").toString(), QStringLiteral("Sari Kasir"));
    // Re-activates the main window after the payment step, so the following focus check applies to
    // the quantity field of the page.
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTRY_VERIFY(qty->hasFocus());
    // The drawer recap (F12) is closed under her name.
    QTest::keyClick(qty, Qt::Key_F12);
    TutupKasirDialog* rekap = nullptr;
    // F12 opens the drawer recap dialog. Its label is looked up again until it exists, because it
    // may be filled after the dialog shows.
    QTRY_VERIFY((rekap = window.findChild<TutupKasirDialog*>()) && rekap->isVisible());
    QTRY_VERIFY(rekap->findChild<QLabel*>("kasirRekapLabel"));
    QCOMPARE(rekap->findChild<QLabel*>("kasirRekapLabel")->text(), QStringLiteral("Kasir: Sari Kasir"));
    rekap->close();

    // Logged out, the page remembers who signed in last on this computer: only the password is left.
    page->findChild<QPushButton*>("logoutButton")->click();
    QTRY_COMPARE(window.currentRoute(), QStringLiteral("/login"));
    // The logout builds a fresh login page, so both fields are looked up again.
    user = field(window.currentPage(), "usernameField");
    pw = field(window.currentPage(), "passwordField");
    // The field now holds "sari", the last user to sign in, instead of the default owner name.
    QCOMPARE(user->text(), QStringLiteral("sari"));
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTRY_VERIFY(pw->hasFocus());
}

void TestLoginView::clockBehindTheNewestSaleWarns() {
    TestEnv env(TestEnv::Mode::SeededDatabase, TestEnv::Sesi::Kosong);
    auto page = openPage();
    // With only the seeded data, no sale is newer than the clock and the warning label does not
    // exist.
    QVERIFY(!page->findChild<QLabel*>("jamMundurLabel"));

    // A sale from tomorrow: the clock was set back a day since.
    DatabaseHelper::instance().database().execute(
        "INSERT INTO transaksi (no_faktur, tanggal, total_item, total_qty, grand_total, bayar, kembalian,"
        " created_at) VALUES ('N-250306100000', '2025-03-06T10:00:00.000', 1, 1, 1000, 1000, 0,"
        " '2025-03-06T10:00:00.000')");
    // Assigning a new page deletes the first one. The new page looks at the stored sales when it
    // is created, so it sees the sale just inserted.
    page = openPage();
    auto* warning = page->findChild<QLabel*>("jamMundurLabel");
    QVERIFY(warning);
    // The warning names both the clock's current time and the newer sale's time, each as
    // day/month/year hour:minute.
    QVERIFY2(warning->text().contains(QStringLiteral("05/03/2025 09:07")), qPrintable(warning->text()));
    QVERIFY2(warning->text().contains(QStringLiteral("06/03/2025 10:00")), qPrintable(warning->text()));
}

QTEST_MAIN(TestLoginView)
#include "tst_login_view.moc"
