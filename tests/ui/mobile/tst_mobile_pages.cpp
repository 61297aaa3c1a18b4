/*
 * Drives the narrow cashier page, and the main window at narrow widths, with simulated keys and
 * clicks, then checks the cashier controller and the stored rows. Each test seeds the same small
 * shop: two items, one with a carton of 40, one member and the shop settings. Dialogs are awaited
 * until they are the active window. Cart state is read from KasirController, whose instance the
 * page reads too, so a cart filled through the controller before the page opens shows on it.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "core/config/session_manager.h"
#include "core/widget/notice.h"
#include "core/widget/responsive_layout.h"
#include "database/database_helper.h"
#include "modules/barang/controller/barang_controller.h"
#include "modules/kasir/controller/kasir_controller.h"
#include "modules/kasir/view/item_search_popup.h"
#include "modules/kasir/view/member_picker_dialog.h"
#include "modules/kasir/view/pembayaran_dialog.h"
#include "modules/member/controller/member_controller.h"
#include "modules/pengaturan/controller/pengaturan_controller.h"
#include "modules/shift/controller/shift_controller.h"
#include "modules/welcome/view/welcome_view.h"
#include "repository/member_repository.h"
#include "routes/main_window.h"
#include "routes/route_generator.h"
#include "support/test_env.h"
#include "ui/mobile/mobile_kasir_page.h"

namespace {

Database& db() {
    return DatabaseHelper::instance().database();
}

// Items go straight into the barang table as rows, not through a controller. IND01 sells at 3000 a
// piece and 110000 a carton of 40, and IND02 sells at 3500 with only 5 in stock.
void seed() {
    auto add = [](const QString& kode, const QString& nama, double stok, double ecer) {
        BarangModel b;
        b.kodeItem = kode;
        b.namaBarang = nama;
        b.satuanDasar = QStringLiteral("PCS");
        b.stok = stok;
        b.hargaDasarEcer = ecer;
        return b;
    };
    BarangModel goreng = add("IND01", "Indomie Goreng", 100, 3000);
    goreng.isiDus = 40;
    goreng.barcodeDus = "899DUS";
    goreng.hargaDusEcer = 110000;
    db().insert("barang", goreng.toMap());
    db().insert("barang", add("IND02", "Indomie Soto", 5, 3500).toMap());
    MemberModel m;
    m.noWa = "081234567890";
    m.nama = "Budi Santoso";
    m.kategori = "Ecer";
    MemberRepository::instance().insertMember(m);
    PengaturanController::instance().updatePengaturan(
        {{"nama_toko", "Toko Maju"}, {"kelipatan_poin", 10000}});
}

// Polls until a child of type T exists and is the active window, recording it from inside the
// lambda; it returns nullptr if the wait times out, which the callers turn into a failed QVERIFY.
template <typename T>
T* openDialog(QWidget& page) {
    T* dialog = nullptr;
    if (!QTest::qWaitFor([&] { return (dialog = page.findChild<T*>()) && dialog->isActiveWindow(); }))
        return nullptr;
    return dialog;
}

QWidget* focused() {
    return QApplication::focusWidget();
}

// Only visible labels count, so text in hidden parts of the page cannot fail the sample-content
// checks.
QStringList shownTexts(QWidget& page) {
    QStringList out;
    for (QLabel* l : page.findChildren<QLabel*>())
        if (l->isVisible())
            out << l->text();
    return out;
}

}  // namespace

class TestMobilePages : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void compactCashierSells();
    void compactCashierSharesTheDesktopCart();
    void narrowWindows_data();
    void narrowWindows();
};

// A whole sale on the narrow page: code, name and popup, remove, member, payment, stored.
void TestMobilePages::compactCashierSells() {
    TestEnv env;
    seed();
    // A cashier, not the owner, logs in and opens a shift before the controller is reset and the
    // page is built, so the name label can be checked against this log-in.
    SessionManager::loginUser(7, QStringLiteral("Rina"), QStringLiteral("KASIR"));
    QVERIFY(ShiftController::instance().bukaShift(0));  // her float was given at log-in
    KasirController::instance().reset();
    MobileKasirPage page;
    page.resize(400, 700);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));

    // The logged-in cashier, and no sample content.
    QCOMPARE(page.findChild<QLabel*>("kasirNameLabel")->text(), QStringLiteral("Kasir: Rina"));
    const QStringList texts = shownTexts(page);
    QVERIFY(!texts.join('|').contains("Gula Pasir"));
    QVERIFY(!texts.join('|').contains("Admin (Shift Pagi)"));
    QVERIFY(page.findChild<QWidget*>("emptyCart")->isVisible());
    QCOMPARE(page.findChild<QLabel*>("grandTotalLabel")->text(), QStringLiteral("Rp 0"));

    auto* qty = page.findChild<QLineEdit*>("qtyField");
    auto* search = page.findChild<QLineEdit*>("searchField");
    // The page puts the cursor in the search field once it is shown, and QTRY waits for that.
    QTRY_VERIFY(search->hasFocus());

    // Quantity 2 and an exact code: the base unit at once.
    qty->setFocus();
    qty->selectAll();
    QTest::keyClicks(qty, "2");
    QTest::keyClick(qty, Qt::Key_Return);
    QTRY_VERIFY(search->hasFocus());
    // Typed in lower case, the code still finds IND01 exactly. Afterwards the quantity goes back
    // to 1 and the search field is cleared.
    QTest::keyClicks(search, "ind01");
    QTest::keyClick(search, Qt::Key_Return);
    QCOMPARE(KasirController::instance().cart().size(), 1);
    QCOMPARE(KasirController::instance().cart().first().qty, 2.0);
    QCOMPARE(qty->text(), QStringLiteral("1"));
    QCOMPARE(search->text(), QString());

    // A name that fits several entries opens the item list; the second row (the carton) is chosen.
    QTest::keyClicks(search, "indomie");
    QTest::mouseClick(page.findChild<QPushButton*>("addButton"), Qt::LeftButton);
    auto* popup = openDialog<ItemSearchPopup>(page);
    QVERIFY(popup);
    QTest::keyClick(focused(), Qt::Key_Down);
    QTest::keyClick(focused(), Qt::Key_Return);
    QTRY_VERIFY(!page.findChild<ItemSearchPopup*>());
    // With the carton line, the total is 2 × 3000 + 110000 = 116000, shown with a dot between
    // thousands.
    QCOMPARE(KasirController::instance().cart().size(), 2);
    QCOMPARE(KasirController::instance().cart().at(1).satuan, QStringLiteral("Dus"));
    auto* table = page.findChild<QTableView*>("cartTable");
    QTRY_VERIFY(table->isVisible());
    QCOMPARE(page.findChild<QLabel*>("grandTotalLabel")->text(), QStringLiteral("Rp 116.000"));
    QCOMPARE(page.findChild<QLabel*>("totalItemLabel")->text(), QStringLiteral("Total (2 Item)"));

    // The remove sign of the first line takes it out.
    auto* hapus = page.findChild<QAbstractButton*>("hapusLineButton_0");
    QVERIFY(hapus && hapus->isVisible());
    QTest::mouseClick(hapus, Qt::LeftButton);
    QCOMPARE(KasirController::instance().cart().size(), 1);
    QCOMPARE(KasirController::instance().cart().first().satuan, QStringLiteral("Dus"));

    // The member comes from the real picker, and the badge shows the one chosen.
    QTest::mouseClick(page.findChild<QPushButton*>("memberButton"), Qt::LeftButton);
    auto* picker = openDialog<MemberPickerDialog>(page);
    QVERIFY(picker);
    auto* memberSearch = picker->findChild<QLineEdit*>("memberSearchField");
    QTest::keyClicks(memberSearch, "budi");
    // Down moves from the search field into the result list, and Return picks the highlighted
    // member, which closes the picker.
    QTest::keyClick(memberSearch, Qt::Key_Down);
    QTest::keyClick(focused(), Qt::Key_Return);
    QTRY_VERIFY(!page.findChild<MemberPickerDialog*>());
    QVERIFY(page.findChild<QWidget*>("customerBadge")->isVisible());
    QCOMPARE(page.findChild<QLabel*>("customerBadgeName")->text(), QStringLiteral("Budi Santoso"));
    QCOMPARE(KasirController::instance().selectedMember()->noWa, QStringLiteral("081234567890"));

    // "BAYAR" opens the real payment dialog; cash and Enter store the sale.
    QTest::mouseClick(page.findChild<QPushButton*>("payButton"), Qt::LeftButton);
    auto* pay = openDialog<PembayaranDialog>(page);
    QVERIFY(pay);
    auto* cash = pay->findChild<QLineEdit*>("cashField");
    QTRY_VERIFY(cash->hasFocus());
    // Only the carton line is left, so the total is 110000; the 120000 typed is stored as the
    // amount paid.
    QTest::keyClicks(cash, "120000");
    QTest::keyClick(cash, Qt::Key_Return);
    QTRY_VERIFY(!page.findChild<PembayaranDialog*>());

    const auto sale = db().rawQuery("SELECT * FROM transaksi");
    QCOMPARE(sale.size(), 1);
    QCOMPARE(sale[0].value("grand_total").toDouble(), 110000.0);
    QCOMPARE(sale[0].value("bayar").toDouble(), 120000.0);
    QCOMPARE(sale[0].value("nama_kasir").toString(), QStringLiteral("Rina"));
    QCOMPARE(sale[0].value("id_member").toString(), QStringLiteral("081234567890"));
    // IND01's stock falls from 100 to 60, one carton of 40 counted in base units; one detail row
    // is left because the two-piece line was removed.
    QCOMPARE(db().scalar("SELECT stok FROM barang WHERE kode_item = 'IND01'").toDouble(), 60.0);
    QCOMPARE(db().scalar("SELECT COUNT(*) FROM detail_transaksi").toInt(), 1);
    // The sale went to the printer and the member's WhatsApp, as from the desktop page.
    QCOMPARE(env.printer().written().size(), 1);
    QCOMPARE(env.urls().opened().size(), 1);
    QCOMPARE(Notice::current(&page)->text(), QStringLiteral("Transaksi berhasil!"));
    // After the sale the page returns to an empty cart with no member and the cursor in search.
    QVERIFY(KasirController::instance().cart().isEmpty());
    QVERIFY(page.findChild<QWidget*>("emptyCart")->isVisible());
    QVERIFY(!page.findChild<QWidget*>("customerBadge")->isVisible());
    QTRY_VERIFY(search->hasFocus());
}

// A stock refusal and an unknown code on the narrow page, and the cart the desktop page left.
void TestMobilePages::compactCashierSharesTheDesktopCart() {
    TestEnv env;
    seed();
    // The owner fills the cart through the controller. The item list is loaded and the search
    // index built first, and findBarang must return exactly one match for IND02.
    SessionManager::loginUser(1, QStringLiteral("Owner Toko"), QStringLiteral("OWNER"));
    KasirController::instance().reset();
    BarangController::instance().loadBarang();
    KasirController::instance().searchIndex().ensureBuilt();
    const auto soto = KasirController::instance().findBarang("IND02");
    QCOMPARE(soto.kind, BarangSearchIndex::Kind::One);
    QCOMPARE(KasirController::instance().tambahKeKeranjang(soto.matches.first(), "3").status,
             KasirController::TambahStatus::Ditambah);

    MobileKasirPage page;
    page.resize(400, 700);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // The page, built after the cart was filled, shows the controller's line (name in column 1)
    // and 3 × 3500 = 10500 as the total.
    QCOMPARE(page.findChild<QTableView*>("cartTable")->model()->index(0, 1).data().toString(),
             QStringLiteral("Indomie Soto"));
    QCOMPARE(page.findChild<QLabel*>("grandTotalLabel")->text(), QStringLiteral("Rp 10.500"));

    auto* search = page.findChild<QLineEdit*>("searchField");
    QTRY_VERIFY(search->hasFocus());
    QTest::keyClicks(search, "gula");
    // No item matches gula: a notice appears and the field is cleared for the next entry.
    QTest::keyClick(search, Qt::Key_Return);
    QCOMPARE(Notice::current(&page)->text(), QStringLiteral("Barang tidak ditemukan!"));
    QCOMPARE(search->text(), QString());

    // Three more of five in stock would be six: refused, and the cart keeps its three.
    auto* qty = page.findChild<QLineEdit*>("qtyField");
    // setText puts 3 in the quantity without key events, so the next add asks for 3.
    qty->setText("3");
    QTest::keyClicks(search, "IND02");
    QTest::keyClick(search, Qt::Key_Return);
    // The refusal shows up as a dialog found by object name, and nothing reaches the transaksi
    // table.
    QTRY_VERIFY(page.findChild<QDialog*>("stokHabisDialog"));
    QCOMPARE(KasirController::instance().cart().first().qty, 3.0);
    QCOMPARE(db().scalar("SELECT COUNT(*) FROM transaksi").toInt(), 0);
}

void TestMobilePages::narrowWindows_data() {
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("narrowPage");
    // When responsive is true, the route's page is a ResponsiveLayout whose current page is
    // checked; otherwise the route's page itself is checked.
    QTest::addColumn<bool>("responsive");
    QTest::newRow("kasir") << QStringLiteral("/kasir") << QStringLiteral("mobileKasirPage") << true;
    // The first-run page narrows itself: the whole form, without its greeting panel.
    QTest::newRow("welcome") << QStringLiteral("/welcome") << QStringLiteral("welcomeView") << false;
}

void TestMobilePages::narrowWindows() {
    QFETCH(QString, route);
    QFETCH(QString, narrowPage);
    QFETCH(bool, responsive);
    TestEnv env;
    SessionManager::loginUser(1, QStringLiteral("Owner Toko"), QStringLiteral("OWNER"));
    // The window opens on the given route at 420 wide, narrow enough for the narrow form of both
    // pages.
    MainWindow window(route);
    window.resize(420, 600);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QWidget* shown = window.currentPage();
    if (responsive) {
        auto* layout = qobject_cast<ResponsiveLayout*>(shown);
        QVERIFY(layout);
        // QTRY waits until the layout reports its narrow form before the shown page is taken from
        // it.
        QTRY_VERIFY(layout->isMobile());
        shown = layout->currentPage();
    }
    QCOMPARE(shown->objectName(), narrowPage);
    QTRY_COMPARE(window.width(), 420);  // nothing on it grows the window
    if (route == "/welcome") {
        // Each field of the form must stay visible and wider than 200 pixels at this width; at
        // 1024 wide the greeting panel must show again.
        QVERIFY(!shown->findChild<QWidget*>("welcomePanel")->isVisible());
        for (const char* name : {"namaPemilikField", "namaTokoField", "passwordAdminField"}) {
            auto* f = shown->findChild<QLineEdit*>(name);
            QVERIFY2(f->isVisible() && f->width() > 200, name);
        }
        window.resize(1024, 600);
        QTRY_VERIFY(shown->findChild<QWidget*>("welcomePanel")->isVisible());
    } else {
        // At 800 wide the layout must leave its narrow form and show kasirView again.
        window.resize(800, 600);
        auto* layout = qobject_cast<ResponsiveLayout*>(window.currentPage());
        QTRY_VERIFY(!layout->isMobile());
        QCOMPARE(layout->currentPage()->objectName(), QStringLiteral("kasirView"));
    }
}

// QTEST_MAIN builds a full application, which the widgets and dialogs here need.
QTEST_MAIN(TestMobilePages)
#include "tst_mobile_pages.moc"
