#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "core/config/session_manager.h"
#include "core/widget/responsive_layout.h"
#include "database/database_helper.h"
#include "routes/route_generator.h"
#include "support/test_env.h"
#include "ui/mobile/mobile_kasir_page.h"
#include "ui/mobile/mobile_welcome_page.h"

namespace {

// Every row of every table, so that any write at all shows up as a difference.
QStringList databaseContent() {
    Database& db = DatabaseHelper::instance().database();
    QStringList out;
    const auto tables =
        db.rawQuery(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"), {});
    for (const QVariantMap& t : tables) {
        const QString name = t.value(QStringLiteral("name")).toString();
        QString quoted = name;
        quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        for (const QVariantMap& row : db.rawQuery(QStringLiteral("SELECT * FROM \"%1\"").arg(quoted), {})) {
            QStringList cells;
            for (auto it = row.begin(); it != row.end(); ++it)
                cells << it.key() + QLatin1Char('=') + it.value().toString();
            out << name + QLatin1Char(':') + cells.join(QLatin1Char('|'));
        }
    }
    return out;
}

QStringList session() {
    return {QString::number(SessionManager::isLoggedIn()), QString::number(SessionManager::userId()),
            SessionManager::userNama(), SessionManager::userRole()};
}

// Types into every field, presses Enter there, and clicks every button of the page.
void useEverything(QWidget* page) {
    for (QLineEdit* edit : page->findChildren<QLineEdit*>()) {
        if (!edit->isVisible())
            continue;
        edit->setFocus();
        QTest::keyClicks(edit, QStringLiteral("Toko 12"));
        QTest::keyClick(edit, Qt::Key_Return);
    }
    for (QAbstractButton* button : page->findChildren<QAbstractButton*>()) {
        if (button->isVisible())
            QTest::mouseClick(button, Qt::LeftButton);
    }
}

}  // namespace

class TestMobilePages : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void customerBadge();
    void typingWritesNothing();
    void narrowWindowShowsCompactPages_data();
    void narrowWindowShowsCompactPages();
};

void TestMobilePages::customerBadge() {
    TestEnv env;
    MobileKasirPage page;
    page.resize(400, 700);
    page.show();
    auto* search = page.findChild<QLineEdit*>(QStringLiteral("memberSearchField"));
    auto* badge = page.findChild<QWidget*>(QStringLiteral("customerBadge"));
    auto* name = page.findChild<QLabel*>(QStringLiteral("customerBadgeName"));
    QVERIFY(search && badge && name);
    QVERIFY(search->isVisible());
    QVERIFY(!badge->isVisible());
    QCOMPARE(search->placeholderText(), QStringLiteral("Cari Member..."));

    // Enter with nothing typed holds no name.
    QTest::keyClick(search, Qt::Key_Return);
    QVERIFY(!badge->isVisible());

    // The name is shown exactly as typed, though no such member exists.
    const QString typed = QStringLiteral("  Pak <b>Joko</b> ");
    QTest::keyClicks(search, typed);
    QTest::keyClick(search, Qt::Key_Return);
    QVERIFY(badge->isVisible());
    QVERIFY(!search->isVisible());
    QCOMPARE(name->text(), typed);
    QCOMPARE(name->textFormat(), Qt::PlainText);
    QCOMPARE(page.namaPelanggan(), typed);
    QVERIFY(name->font().bold());
    const auto counted =
        DatabaseHelper::instance().database().scalar(QStringLiteral("SELECT COUNT(*) FROM members"), {});
    QCOMPARE(counted.toInt(), 0);

    // The close sign clears the name and brings back an empty search field.
    QTest::mouseClick(page.findChild<QAbstractButton*>(QStringLiteral("clearCustomerButton")),
                      Qt::LeftButton);
    QVERIFY(!badge->isVisible());
    QVERIFY(search->isVisible());
    QCOMPARE(search->text(), QString());
    QCOMPARE(page.namaPelanggan(), QString());
}

void TestMobilePages::typingWritesNothing() {
    TestEnv env;
    SessionManager::loginUser(1, QStringLiteral("Owner Toko"), QStringLiteral("owner"));
    const QStringList before = databaseContent();
    const QStringList sessionBefore = session();
    QVERIFY(before.size() > 1);

    MobileKasirPage kasir;
    kasir.resize(400, 700);
    kasir.show();
    useEverything(&kasir);
    useEverything(&kasir);  // again, now with the badge showing and then cleared
    MobileWelcomePage welcome;
    welcome.resize(400, 700);
    welcome.show();
    useEverything(&welcome);

    QCOMPARE(databaseContent(), before);
    QCOMPARE(session(), sessionBefore);
}

void TestMobilePages::narrowWindowShowsCompactPages_data() {
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("compactPage");
    QTest::newRow("kasir") << QStringLiteral("/kasir") << QStringLiteral("mobileKasirPage");
    QTest::newRow("welcome") << QStringLiteral("/welcome") << QStringLiteral("mobileWelcomePage");
}

void TestMobilePages::narrowWindowShowsCompactPages() {
    QFETCH(QString, route);
    QFETCH(QString, compactPage);
    TestEnv env;
    SessionManager::loginUser(1, QStringLiteral("Owner Toko"), QStringLiteral("owner"));
    std::unique_ptr<QWidget> page(RouteGenerator::generateRoute(route));
    auto* responsive = qobject_cast<ResponsiveLayout*>(page.get());
    QVERIFY(responsive);
    page->resize(599, 700);
    page->show();
    QTRY_VERIFY(responsive->isMobile());
    QCOMPARE(responsive->currentPage()->objectName(), compactPage);
    page->resize(600, 700);
    QTRY_VERIFY(!responsive->isMobile());
    QVERIFY(responsive->currentPage()->objectName() != compactPage);
}

QTEST_MAIN(TestMobilePages)
#include "tst_mobile_pages.moc"
