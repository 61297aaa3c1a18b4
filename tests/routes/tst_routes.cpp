/*
 * Tests the routing layer. RouteGenerator::generateRoute builds a page for each known route name:
 * a BaseLayout frame whose activeRoute matches the name, except /login and /welcome, which have no
 * frame. Any other string gets a bare notFoundPage. MainWindow swaps in a new page and deletes the
 * old one when Navigator::instance().replace is called. ResponsiveLayout switches between its two
 * builders at a width of 600 and builds the page anew on each swap. A write lock held by another
 * connection at window creation puts a banner above every page.
 */
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include "core/widget/base_layout.h"
#include "core/widget/responsive_layout.h"
#include "routes/main_window.h"
#include "routes/navigator.h"
#include "routes/route_generator.h"
#include "support/test_env.h"

class TestRoutes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyRouteHasItsPage_data();
    void everyRouteHasItsPage();
    void unknownNameShowsOnlyNotFound_data();
    void unknownNameShowsOnlyNotFound();
    void windowReplacesPageOnRequest();
    void responsiveWidthRule_data();
    void responsiveWidthRule();
    void swappingRebuildsThePage();
    void fileThatCannotBeWrittenShowsABanner();
};

void TestRoutes::everyRouteHasItsPage_data() {
    QTest::addColumn<QString>("route");
    QTest::addColumn<bool>("framed");
    for (const char* r : {"/kasir", "/barang", "/stok", "/pembelian", "/member", "/supplier", "/laporan",
                          "/kasbon", "/analitik", "/data-user", "/pengaturan"})
        QTest::newRow(r) << QString::fromLatin1(r) << true;
    QTest::newRow("/login") << "/login" << false;
    QTest::newRow("/welcome") << "/welcome" << false;
}

void TestRoutes::everyRouteHasItsPage() {
    QFETCH(QString, route);
    QFETCH(bool, framed);
    TestEnv env;
    std::unique_ptr<QWidget> page(RouteGenerator::generateRoute(route));
    page->resize(1200, 800);
    page->show();
    QCOMPARE(page->objectName() == QLatin1String("notFoundPage"), false);
    auto* frame = page->findChild<BaseLayout*>();
    // findChild searches only descendants, so a page that is itself the BaseLayout needs this
    // separate check.
    if (qobject_cast<BaseLayout*>(page.get()))
        frame = static_cast<BaseLayout*>(page.get());
    QCOMPARE(frame != nullptr, framed);
    if (framed)
        QCOMPARE(frame->activeRoute(), route);
}

// Each row differs from /kasir by one detail, so matching that folded case, dropped a trailing
// slash or cut at "?" would wrongly find a real page.
void TestRoutes::unknownNameShowsOnlyNotFound_data() {
    QTest::addColumn<QString>("route");
    QTest::newRow("other case") << "/Kasir";
    QTest::newRow("trailing slash") << "/kasir/";
    QTest::newRow("with arguments") << "/kasir?x=1";
    QTest::newRow("empty") << "";
}

void TestRoutes::unknownNameShowsOnlyNotFound() {
    QFETCH(QString, route);
    std::unique_ptr<QWidget> page(RouteGenerator::generateRoute(route));
    QCOMPARE(page->objectName(), QStringLiteral("notFoundPage"));
    const auto labels = page->findChildren<QLabel*>();
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels.first()->text(), QStringLiteral("Route tidak ditemukan"));
    // findChildren counts every descendant widget, so a count of one means the label is the page's
    // only content.
    QCOMPARE(page->findChildren<QWidget*>().size(), 1);
}

void TestRoutes::windowReplacesPageOnRequest() {
    TestEnv env;
    MainWindow window(QStringLiteral("/login"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Lumera App"));
    QCOMPARE(window.currentRoute(), QStringLiteral("/login"));
    // QPointer becomes null once its widget is deleted, which lets the test see the old page go.
    QPointer<QWidget> first = window.currentPage();
    Navigator::instance().replace(QStringLiteral("/member"));
    QCOMPARE(window.currentRoute(), QStringLiteral("/member"));
    QVERIFY(window.currentPage() != first);
    // QTRY_VERIFY keeps processing events while it polls, so a deletion put off to the event loop
    // still passes.
    QTRY_VERIFY(first.isNull());  // the old page is gone, nothing stacks
    QVERIFY(window.currentPage()->findChild<BaseLayout*>() ||
            qobject_cast<BaseLayout*>(window.currentPage()));
}

void TestRoutes::responsiveWidthRule_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("mobile");
    // 599 and 600 pin the boundary: narrower than 600 is mobile, 600 itself is not.
    QTest::newRow("599") << 599 << true;
    QTest::newRow("600") << 600 << false;
    QTest::newRow("360") << 360 << true;
    QTest::newRow("1366") << 1366 << false;
}

void TestRoutes::responsiveWidthRule() {
    QFETCH(int, width);
    QFETCH(bool, mobile);
    TestEnv env;
    MainWindow window(QStringLiteral("/kasir"));
    window.resize(width, 700);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* responsive = qobject_cast<ResponsiveLayout*>(window.currentPage());
    QVERIFY(responsive);
    // The page takes the window's width only after layout events, so this waits before isMobile is
    // read.
    QTRY_COMPARE(responsive->width(), width);
    QCOMPARE(responsive->isMobile(), mobile);
}

void TestRoutes::swappingRebuildsThePage() {
    int built = 0;
    // The first builder gives the mobile page, the second the wide page and counts how often it
    // runs.
    ResponsiveLayout layout([] { return new QLabel(QStringLiteral("kecil")); },
                            [&built] {
                                ++built;
                                auto* field = new QLineEdit;
                                field->setObjectName(QStringLiteral("typed"));
                                return field;
                            });
    layout.resize(800, 600);
    layout.show();
    QVERIFY(QTest::qWaitForWindowExposed(&layout));
    QVERIFY(!layout.isMobile());
    // Text typed here must not survive a trip through the mobile page and back.
    QTest::keyClicks(layout.findChild<QLineEdit*>("typed"), QStringLiteral("abc"));
    layout.resize(500, 600);
    QTRY_VERIFY(layout.isMobile());
    QCOMPARE(qobject_cast<QLabel*>(layout.currentPage())->text(), QStringLiteral("kecil"));
    layout.resize(700, 600);
    QTRY_VERIFY(!layout.isMobile());
    QTRY_COMPARE(layout.findChildren<QLineEdit*>().size(), 1);
    QCOMPARE(layout.findChild<QLineEdit*>("typed")->text(), QString());
    // At least two builds: the first show and the return to wide width.
    QVERIFY(built >= 2);
}

void TestRoutes::fileThatCannotBeWrittenShowsABanner() {
    TestEnv env;
    {
        MainWindow window(QStringLiteral("/login"));
        // With no other connection holding the file, the banner is not created at all.
        QVERIFY(!window.findChild<QLabel*>("peringatanBanner"));
    }
    // Another program holds the write lock: reading works, the first sale would not.
    const QString other = QStringLiteral("program-lain");
    {
        QSqlDatabase lock = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), other);
        lock.setDatabaseName(env.dbPath());
        QVERIFY(lock.open());
        QSqlQuery q(lock);
        // BEGIN IMMEDIATE takes SQLite's write lock at once, while reads still work, which is the
        // case the banner warns about.
        QVERIFY(q.exec("BEGIN IMMEDIATE"));
        QVERIFY(q.exec("UPDATE barang SET stok = stok"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Error: database is locked"));
        MainWindow window(QStringLiteral("/login"));
        auto* banner = window.findChild<QLabel*>("peringatanBanner");
        QVERIFY(banner);
        QCOMPARE(banner->text(),
                 QStringLiteral("PERHATIAN: transaksi tidak bisa disimpan, file database sedang "
                                "dikunci program lain (mis. backup atau Lumera kedua). Perbaiki "
                                "dulu lalu buka ulang program."));
        // It stays above whatever page comes next.
        Navigator::instance().replace(QStringLiteral("/kasir"));
        QCOMPARE(window.currentRoute(), QStringLiteral("/kasir"));
        // The same pointer after replace shows the banner belongs to the window rather than to the
        // page it replaced.
        QCOMPARE(window.findChild<QLabel*>("peringatanBanner"), banner);
        QVERIFY(q.exec("ROLLBACK"));
    }
    QSqlDatabase::removeDatabase(other);
}

QTEST_MAIN(TestRoutes)
#include "tst_routes.moc"
