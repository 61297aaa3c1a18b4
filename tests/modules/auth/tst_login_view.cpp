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
#include "modules/auth/view/login_view.h"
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

private:
    // The page as the route table builds it, shown and active so focus behaves as in a real window.
    static std::unique_ptr<QWidget> openPage() {
        std::unique_ptr<QWidget> page(RouteGenerator::generateRoute(QStringLiteral("/login")));
        page->resize(1000, 700);
        page->show();
        page->activateWindow();
        if (!QTest::qWaitForWindowActive(page.get()))
            qWarning("window not active");
        return page;
    }
    static QLineEdit* field(QWidget* page, const char* name) { return page->findChild<QLineEdit*>(name); }
};

void TestLoginView::opensReadyForThePassword() {
    TestEnv env;
    auto page = openPage();
    QVERIFY(qobject_cast<LoginView*>(page.get()));
    QLineEdit* user = field(page.get(), "usernameField");
    QLineEdit* pw = field(page.get(), "passwordField");
    QVERIFY(user && pw);
    QTRY_VERIFY(pw->hasFocus());

    QCOMPARE(user->text(), QStringLiteral("admin"));
    QVERIFY(user->isReadOnly());
    user->setFocus();
    QTest::keyClicks(user, "x");
    QCOMPARE(user->text(), QStringLiteral("admin"));

    QCOMPARE(pw->echoMode(), QLineEdit::Password);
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
    QTest::keyClick(pw, Qt::Key_Return);
    QTest::keyClick(pw, Qt::Key_Return);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(started.count(), 1);
    QVERIFY(view->isBusy());
    QVERIFY(!button->isEnabled());
    QVERIFY(button->text().isEmpty());
    QVERIFY(button->findChild<QWidget*>("busySpinner")->isVisible());

    QTRY_COMPARE_WITH_TIMEOUT(navigated.count(), 1, 20000);
    QCOMPARE(navigated.first().first().toString(), QStringLiteral("/kasir"));
    QCOMPARE(started.count(), 1);
    QVERIFY(SessionManager::isLoggedIn());
    QCOMPARE(
        SessionManager::userId(),
        DatabaseHelper::instance().database().scalar("SELECT id FROM users WHERE username='admin'").toInt());
    QCOMPARE(SessionManager::userNama(), QStringLiteral("Owner Toko"));
    QCOMPARE(SessionManager::userRole(), QStringLiteral("OWNER"));
}

void TestLoginView::failureEmptiesAndFocusesPassword() {
    TestEnv env;
    auto page = openPage();
    auto* view = qobject_cast<LoginView*>(page.get());
    QSignalSpy navigated(&Navigator::instance(), &Navigator::replaceRequested);
    QLineEdit* pw = field(page.get(), "passwordField");
    auto* button = page->findChild<QPushButton*>("loginButton");

    QTest::keyClicks(pw, "1234");
    button->setFocus();  // the answer must bring the cursor back, wherever it was
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(view->isBusy());
    QTRY_VERIFY_WITH_TIMEOUT(!view->isBusy(), 20000);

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

QTEST_MAIN(TestLoginView)
#include "tst_login_view.moc"
