/*
 * Exercises the main page frame: the menu entries each role sees and which is active, the header
 * texts, how menu clicks and logout go through the Navigator and session, the theme colour in
 * style sheets, the F12 hook, and how the frame folds its menu and hides header extras as it
 * narrows. Each test builds a TestEnv first, logs in where the role matters, then wraps a
 * placeholder QLabel page in a BaseLayout.
 */
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "core/config/app_color.h"
#include "core/config/session_manager.h"
#include "core/widget/base_layout.h"
#include "modules/kasir/controller/kasir_controller.h"
#include "routes/navigator.h"
#include "support/test_env.h"

namespace {
// objectName is menu/ plus the route, and mid(4) keeps the route's leading slash, so menu/kasir
// gives /kasir; order is that of the frame's children.
QStringList menuLabels(const BaseLayout& frame) {
    QStringList labels;
    for (auto* b : frame.findChildren<QPushButton*>()) {
        if (b->objectName().startsWith(QStringLiteral("menu/")))
            labels << b->objectName().mid(4);
    }
    return labels;
}
}  // namespace

class TestBaseLayout : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void menuPerRole_data();
    void menuPerRole();
    void headerShowsTitleUserAndClock();
    void menuClicksReplaceThePage();
    void logoutClearsSession();
    void themeColourReachesNextPage();
    void f12OpensDrawerClosing();
    void narrowFrameFoldsAndKeepsTheTitle_data();
    void narrowFrameFoldsAndKeepsTheTitle();
};

// Roles match exactly: only upper-case ADMIN and OWNER widen the menu, and every other value,
// lower-case owner included, gets the cashier's two entries.
void TestBaseLayout::menuPerRole_data() {
    QTest::addColumn<QString>("role");  // empty: nobody logged in
    QTest::addColumn<QStringList>("routes");
    const QStringList kasir{"/kasir", "/member"};
    QTest::newRow("KASIR") << "KASIR" << kasir;
    QTest::newRow("no session") << "" << kasir;
    QTest::newRow("unknown role") << "MANAGER" << kasir;
    QTest::newRow("lower-case owner") << "owner" << kasir;
    QTest::newRow("ADMIN") << "ADMIN" << QStringList{"/kasir", "/barang", "/stok", "/pembelian", "/member"};
    QTest::newRow("OWNER") << "OWNER" << QStringList{"/kasir",    "/barang",    "/stok",      "/pembelian",
                                                     "/member",   "/data-user", "/supplier",  "/kasbon",
                                                     "/analitik", "/laporan",   "/pengaturan"};
}

void TestBaseLayout::menuPerRole() {
    QFETCH(QString, role);
    QFETCH(QStringList, routes);
    TestEnv env(TestEnv::Mode::SeededDatabase, TestEnv::Sesi::Kosong);
    if (!role.isEmpty())
        SessionManager::loginUser(1, QStringLiteral("Budi"), role);
    BaseLayout frame(QStringLiteral("MEMBER"), QStringLiteral("Data Pelanggan"), new QLabel,
                     QStringLiteral("/member"));
    QCOMPARE(menuLabels(frame), routes);
    // Exactly the button for the route given to the frame carries the active property.
    for (auto* b : frame.findChildren<QPushButton*>()) {
        if (b->objectName().startsWith(QStringLiteral("menu/")))
            QCOMPARE(b->property("active").toBool(), b->objectName() == QStringLiteral("menu/member"));
    }
}

void TestBaseLayout::headerShowsTitleUserAndClock() {
    TestEnv env(TestEnv::Mode::SeededDatabase, TestEnv::Sesi::Kosong);
    BaseLayout frame(QStringLiteral("KASIR"), QStringLiteral("Transaksi Penjualan"), new QLabel,
                     QStringLiteral("/kasir"));
    QCOMPARE(frame.findChild<QLabel*>("pageTitle")->text(), QStringLiteral("KASIR"));
    QCOMPARE(frame.findChild<QLabel*>("pageSubtitle")->text(), QStringLiteral("Transaksi Penjualan"));
    // With nobody logged in the user label shows the KASIR role and the name Unknown.
    QCOMPARE(frame.findChild<QLabel*>("userLabel")->text(), QStringLiteral("KASIR : Unknown"));
    QCOMPARE(frame.findChild<QLabel*>("clockLabel")->text(), QStringLiteral("05/03/2025 - 09:07"));
    QCOMPARE(frame.findChild<QLabel*>("footerLabel")->text(), QStringLiteral("Lumera Desktop v1.0.0"));
    QVERIFY(frame.findChild<QLabel*>("onlinePill")->text().contains(QStringLiteral("Online")));
}

void TestBaseLayout::menuClicksReplaceThePage() {
    TestEnv env;
    SessionManager::loginUser(1, QStringLiteral("Budi"), QStringLiteral("ADMIN"));
    Navigator::instance().replace(QStringLiteral("/kasir"));
    BaseLayout frame(QStringLiteral("KASIR"), QString(), new QLabel, QStringLiteral("/kasir"));
    // The Navigator is shared, so the spy is attached after replace(/kasir) to count only the
    // clicks.
    QSignalSpy spy(&Navigator::instance(), &Navigator::replaceRequested);
    frame.findChild<QPushButton*>("menu/kasir")->click();
    QCOMPARE(spy.count(), 0);  // the page already shown is not reloaded
    frame.findChild<QPushButton*>("menu/stok")->click();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(Navigator::instance().lastRequested(), QStringLiteral("/stok"));
}

void TestBaseLayout::logoutClearsSession() {
    TestEnv env;
    SessionManager::loginUser(4, QStringLiteral("Sari"), QStringLiteral("OWNER"));
    BaseLayout frame(QStringLiteral("BARANG"), QString(), new QLabel, QStringLiteral("/barang"));
    QCOMPARE(frame.findChild<QLabel*>("userLabel")->text(), QStringLiteral("OWNER : Sari"));
    // The cart item and member are set through the cashier controller's own calls so that logout's
    // clearing of them can be observed.
    auto& kasir = KasirController::instance();
    SearchEntry entry;
    entry.barang = BarangModel{};
    entry.barang.id = 1;
    entry.barang.stok = 10;
    entry.barang.hargaDasarEcer = 1000;
    entry.satuan = "PCS";
    kasir.tambahKeKeranjang(entry, "2");
    MemberModel member;
    member.noWa = "0812";
    kasir.setSelectedMember(member);
    QCOMPARE(kasir.cart().size(), 1);
    frame.findChild<QPushButton*>("logoutButton")->click();
    QVERIFY(!SessionManager::isLoggedIn());
    // The cart and the customer are not handed on to whoever logs in next.
    QVERIFY(kasir.cart().isEmpty());
    QVERIFY(!kasir.selectedMember());
    // After logout the role reads back as KASIR, as it does with no session.
    QCOMPARE(SessionManager::userRole(), QStringLiteral("KASIR"));
    QCOMPARE(Navigator::instance().lastRequested(), QStringLiteral("/login"));
}

void TestBaseLayout::themeColourReachesNextPage() {
    TestEnv env;
    SessionManager::loginUser(1, QStringLiteral("Budi"), QStringLiteral("OWNER"));
    AppColor::setPrimary(AppColor::kEmerald);
    BaseLayout frame(QStringLiteral("BARANG"), QString(), new QLabel, QStringLiteral("/barang"));
    QVERIFY(frame.findChild<QLabel*>("brandLabel")->styleSheet().contains(QStringLiteral("#00897b")));
    QVERIFY(frame.findChild<QPushButton*>("menu/barang")->styleSheet().contains(QStringLiteral("#00897b")));
    QCOMPARE(AppColor::primaryLight().alpha(), 26);  // 10 % of 255
    QCOMPARE(AppColor::primaryLight().rgb(), AppColor::kEmerald.rgb());
}

void TestBaseLayout::f12OpensDrawerClosing() {
    TestEnv env;
    QWidget* openedOn = nullptr;
    BaseLayout::setTutupKasirOpener([&openedOn](QWidget* page) { openedOn = page; });
    auto* field = new QLabel;
    field->setFocusPolicy(Qt::StrongFocus);
    BaseLayout frame(QStringLiteral("KASIR"), QString(), field, QStringLiteral("/kasir"));
    frame.show();
    QVERIFY(QTest::qWaitForWindowActive(&frame));
    field->setFocus();
    // F12 pressed on the page's focused widget must reach the frame, and the opener receives the
    // frame, not the field.
    QTest::keyClick(field, Qt::Key_F12);
    QCOMPARE(openedOn, &frame);
    // The hook is static and its lambda refers to a local of this test, so it is cleared before
    // that local goes away.
    BaseLayout::setTutupKasirOpener(nullptr);
}

// The menu folds below 1100 pixels: 1099 folds, 1100 does not. leastShown is a lower bound on how
// many of the three header extras stay visible at each width.
void TestBaseLayout::narrowFrameFoldsAndKeepsTheTitle_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("folded");
    QTest::addColumn<int>("leastShown");  // of the header's pill, clock and user
    QTest::newRow("1366") << 1366 << false << 3;
    QTest::newRow("1100") << 1100 << false << 1;
    QTest::newRow("1099") << 1099 << true << 2;
    QTest::newRow("1024") << 1024 << true << 2;
    QTest::newRow("800") << 800 << true << 0;
    QTest::newRow("600") << 600 << true << 0;
}

// Below the fold width the menu keeps only its signs (the names as tooltips), and the header's
// extras give way in order, the pill first, then the clock, then the user, before the longest title
// would be cut.
void TestBaseLayout::narrowFrameFoldsAndKeepsTheTitle() {
    QFETCH(int, width);
    QFETCH(bool, folded);
    QFETCH(int, leastShown);
    TestEnv env;
    SessionManager::loginUser(1, QStringLiteral("Pemilik Toko Maju Jaya"), QStringLiteral("OWNER"));
    BaseLayout frame(QStringLiteral("KASBON & PENGELUARAN"),
                     QStringLiteral("Manajemen Hutang Pelanggan & Pengeluaran Laci"), new QLabel,
                     QStringLiteral("/kasbon"));
    // Height stays at 600 so only the width varies; showing the frame and waiting for exposure
    // lets layout run before the checks.
    frame.resize(width, 600);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    // QTRY retries while events are processed, since the fold follows the layout of the shown
    // frame.
    QTRY_COMPARE(frame.menuTerlipat(), folded);
    auto* menu = frame.findChild<QWidget*>("menuColumn");
    QCOMPARE(menu->width(), folded ? BaseLayout::kLebarMenuTerlipat : BaseLayout::kLebarMenu);
    auto* entry = frame.findChild<QPushButton*>("menu/kasbon");
    // In button text a single & marks a shortcut, so the label doubles it to show one; the tooltip
    // is plain text and keeps one.
    QCOMPARE(entry->text(), folded ? QString() : QStringLiteral("KASBON && PENGELUARAN"));
    QCOMPARE(entry->toolTip(), QStringLiteral("KASBON & PENGELUARAN"));
    QVERIFY(!entry->icon().isNull());
    QCOMPARE(frame.findChild<QLabel*>("footerLabel")->isVisible(), !folded);

    QList<bool> shown;
    for (const char* name : {"onlinePill", "clockLabel", "userLabel"})
        shown << frame.findChild<QLabel*>(name)->isVisible();
    QVERIFY(shown.count(true) >= leastShown);
    // Hidden ones are the first in the giving-way order: never the user while the pill still shows.
    QVERIFY(!(shown[0] && !shown[1]) && !(shown[1] && !shown[2]));
    auto* title = frame.findChild<QLabel*>("pageTitle");
    // Both titles must get at least their preferred width, so the longest title is never cut.
    QTRY_VERIFY(title->width() >= title->sizeHint().width());
    auto* subtitle = frame.findChild<QLabel*>("pageSubtitle");
    QVERIFY(subtitle->width() >= subtitle->sizeHint().width());
    // Every shown extra sits right of the titles, inside the header.
    auto* header = frame.findChild<QWidget*>("header");
    for (const char* name : {"onlinePill", "clockLabel", "userLabel"}) {
        auto* extra = frame.findChild<QLabel*>(name);
        if (!extra->isVisible())
            continue;
        const QRect r(extra->mapTo(header, QPoint(0, 0)), extra->size());
        QVERIFY2(header->rect().contains(r), name);
        QVERIFY2(r.left() >= title->mapTo(header, QPoint(title->width(), 0)).x(), name);
    }
    // The content must not widen the frame past the width it was given.
    QCOMPARE(frame.width(), width);
}

QTEST_MAIN(TestBaseLayout)
#include "tst_base_layout.moc"
