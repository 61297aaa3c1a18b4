/*
 * GUI tests of the welcome page that RouteGenerator builds for "/welcome", driven by simulated
 * typing, key presses and clicks. openPage shows the route widget and casts it to WelcomeView.
 * Results are read back from the settings row with id 1 and from the admin row. Navigation is
 * observed through a QSignalSpy on Navigator::replaceRequested. QTEST_MAIN is used instead of the
 * GUI-less variant because the page is made of widgets.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "core/config/startup.h"
#include "core/widget/error_dialog.h"
#include "database/database_helper.h"
#include "database/password_record.h"
#include "modules/welcome/view/welcome_view.h"
#include "routes/navigator.h"
#include "routes/route_generator.h"
#include "support/test_env.h"

class TestWelcomeView : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void savesEachFieldWhereItBelongs();
    void emptyPasswordKeepsInitialAndShopNameBringsPageBack();
    void failedSaveSaysSoAndKeepsThePage();

private:
    // route owns the widget, so it is destroyed when the Page goes out of scope. view is null when
    // the route is not a WelcomeView, which the first test checks.
    struct Page {
        std::unique_ptr<QWidget> route;
        WelcomeView* view = nullptr;
    };
    static Page openPage() {
        Page page{std::unique_ptr<QWidget>(RouteGenerator::generateRoute(QStringLiteral("/welcome")))};
        page.route->resize(1200, 760);
        // The page is shown so that the window activation and focus checks below can succeed.
        page.route->show();
        page.view = qobject_cast<WelcomeView*>(page.route.get());
        return page;
    }
    // Looks the field up by objectName and reports the name when no such QLineEdit exists.
    static void type(QWidget* view, const char* name, const QString& text) {
        auto* field = view->findChild<QLineEdit*>(name);
        QVERIFY2(field, name);
        QTest::keyClicks(field, text);
    }
    static QVariantMap settings() {
        // value(0) yields an empty map when the row is absent.
        return DatabaseHelper::instance().database().query("pengaturan", "id = 1").value(0);
    }
    static QVariantMap admin() {
        return DatabaseHelper::instance().database().query("users", "username = 'admin'").value(0);
    }
};

// Every text is typed with its blanks kept. After the save, every value is stored as typed except
// the password, which is trimmed.
void TestWelcomeView::savesEachFieldWhereItBelongs() {
    TestEnv env(TestEnv::Mode::SeededDatabase, TestEnv::Sesi::Kosong);
    Page page = openPage();
    QVERIFY(page.view);
    // The spy is attached before the click, so the navigation that follows the save is counted.
    QSignalSpy navigated(&Navigator::instance(), &Navigator::replaceRequested);
    auto* pwField = page.view->findChild<QLineEdit*>("passwordAdminField");
    QCOMPARE(pwField->echoMode(), QLineEdit::Password);
    QVERIFY(QTest::qWaitForWindowActive(page.route.get()));
    // Retried, because the owner-name field may take focus only after the window becomes active.
    QTRY_VERIFY(page.view->findChild<QLineEdit*>("namaPemilikField")->hasFocus());

    type(page.view, "namaPemilikField", " Budi Santoso");
    type(page.view, "namaTokoField", "Toko Maju Jaya ");
    type(page.view, "alamatTokoField", "Jl. Merdeka 5, Bandung");
    type(page.view, "noWaField", "081234567890");
    type(page.view, "noWaBosField", "089876543210");
    // Blanks around the password go, as the login page will drop them when it is typed there.
    type(page.view, "passwordAdminField", " Rahasia9 ");
    auto* save = page.view->findChild<QPushButton*>("saveButton");
    QCOMPARE(save->height(), 55);
    QTest::mouseClick(save, Qt::LeftButton);
    // Right after the click, before the save answers, the view reports busy and the button is
    // disabled, so a second save cannot start.
    QVERIFY(page.view->isBusy());
    QVERIFY(!save->isEnabled());

    QTRY_COMPARE_WITH_TIMEOUT(navigated.count(), 1, 20000);
    QCOMPARE(navigated.first().first().toString(), QStringLiteral("/login"));

    const QVariantMap s = settings();
    // The shop name keeps its trailing blank, and below the owner name keeps its leading one.
    QCOMPARE(s.value("nama_toko").toString(), QStringLiteral("Toko Maju Jaya "));
    QCOMPARE(s.value("alamat_toko").toString(), QStringLiteral("Jl. Merdeka 5, Bandung"));
    QCOMPARE(s.value("no_wa_toko").toString(), QStringLiteral("081234567890"));
    QCOMPARE(s.value("no_wa_bos").toString(), QStringLiteral("089876543210"));
    const QVariantMap a = admin();
    QCOMPARE(a.value("nama_lengkap").toString(), QStringLiteral(" Budi Santoso"));
    QCOMPARE(a.value("role").toString(), QStringLiteral("OWNER"));
    const QString record = a.value("password").toString();
    QVERIFY(PasswordRecord::isRecord(record));
    QVERIFY(PasswordRecord::verifyPassword("Rahasia9", record).match);
    // Once a shop is saved under this name, startup chooses the login page.
    QCOMPARE(Startup::chooseInitialRoute(), QStringLiteral("/login"));
}

// Only the shop name is typed; the empty password field falls back to the value of the environment
// variable set below.
void TestWelcomeView::emptyPasswordKeepsInitialAndShopNameBringsPageBack() {
    TestEnv env(TestEnv::Mode::SeededDatabase, TestEnv::Sesi::Kosong);
    // Set before the page opens, and checked below as the password actually stored.
    qputenv("LUMERA_INITIAL_OWNER_PASSWORD", "2468");
    Page page = openPage();
    QSignalSpy navigated(&Navigator::instance(), &Navigator::replaceRequested);
    type(page.view, "namaTokoField", "Toko Baru");
    // Enter in a field saves as the button does.
    QTest::keyClick(page.view->findChild<QLineEdit*>("namaTokoField"), Qt::Key_Return);
    QVERIFY(page.view->isBusy());
    QTRY_COMPARE_WITH_TIMEOUT(navigated.count(), 1, 20000);

    // Nothing is required: empty texts are saved empty, and the password is the installation's initial one.
    QCOMPARE(settings().value("alamat_toko"), QVariant(QString("")));
    QCOMPARE(admin().value("nama_lengkap"), QVariant(QString("")));
    QVERIFY(PasswordRecord::verifyPassword("2468", admin().value("password").toString()).match);
    // "Toko Baru" is the name the settings row starts with in the welcome controller test, so
    // saving it still sends startup back to /welcome.
    QCOMPARE(Startup::chooseInitialRoute(), QStringLiteral("/welcome"));
}

// The trigger aborts every update on users, so the account write fails. The page must show an
// ErrorDialog, keep the typed text, leave the shop unnamed, navigate nowhere and re-enable the
// button.
void TestWelcomeView::failedSaveSaysSoAndKeepsThePage() {
    TestEnv env(TestEnv::Mode::SeededDatabase, TestEnv::Sesi::Kosong);
    DatabaseHelper::instance().database().execute(
        "CREATE TRIGGER tolak BEFORE UPDATE ON users BEGIN SELECT RAISE(ABORT, 'disk penuh'); END");
    Page page = openPage();
    QSignalSpy navigated(&Navigator::instance(), &Navigator::replaceRequested);
    type(page.view, "namaTokoField", "Toko Maju");
    page.view->findChild<QPushButton*>("saveButton")->click();
    ErrorDialog* dialog = nullptr;
    // The assignment inside the retried check keeps the dialog pointer; the extra parentheses mark
    // it as an intended assignment.
    QTRY_VERIFY((dialog = page.view->findChild<ErrorDialog*>()));
    QVERIFY(!dialog->findChild<QLabel*>("errorMessage")->text().isEmpty());
    QCOMPARE(navigated.count(), 0);
    QCOMPARE(page.view->findChild<QLineEdit*>("namaTokoField")->text(), QStringLiteral("Toko Maju"));
    QCOMPARE(settings().value("nama_toko").toString(), QStringLiteral("Toko Baru"));
    // Retried, because the button may be re-enabled only after the dialog appears.
    QTRY_VERIFY(page.view->findChild<QPushButton*>("saveButton")->isEnabled());
}

QTEST_MAIN(TestWelcomeView)
#include "tst_welcome_view.moc"
