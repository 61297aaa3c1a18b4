/*
 * Works the cashier page as a cashier would, with keys, clicks and dialogs, then checks the cart
 * and member held by the KasirController singleton, the stored rows, the printer and URL fakes of
 * TestEnv, and the notices shown. Each test builds a TestEnv, seeds three items and two members
 * with seed(), and opens a KasirView; the KasirDriver helpers ring up a quantity and a code and
 * wait for dialogs to appear. The tests cover keyboard payment, short payment and credit, points,
 * stock refusals, members changed at another till, the clock warning, scans made before the
 * catalogue has loaded, and the popup's stock text.
 */
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>

#include "core/config/session_manager.h"
#include "core/widget/konfirmasi_hapus_dialog.h"
#include "core/widget/notice.h"
#include "core/widget/responsive_layout.h"
#include "database/database_helper.h"
#include "modules/kasir/controller/kasir_controller.h"
#include "modules/kasir/view/item_search_popup.h"
#include "modules/kasir/view/kasir_view.h"
#include "modules/kasir/view/member_picker_dialog.h"
#include "modules/kasir/view/pembayaran_dialog.h"
#include "modules/kasir/view/stok_habis_dialog.h"
#include "modules/member/controller/member_controller.h"
#include "modules/pengaturan/controller/pengaturan_controller.h"
#include "modules/shift/controller/shift_controller.h"
#include "repository/member_repository.h"
#include "routes/main_window.h"
#include "support/kasir_driver.h"
#include "support/read_gate.h"
#include "support/test_env.h"

namespace {

using KasirDriver::openDialog;
using KasirDriver::ring;
using KasirDriver::tampilkan;

// Three items (IND01 with a carton of 40 and carton prices, IND02 with only 5 left, RK01 with no
// price), two members with 7 points and 20.000 of debt each, the shop's name, a point per 10.000,
// and an open shift.
void seed() {
    Database& db = DatabaseHelper::instance().database();
    // Builds the model without inserting it, so a caller can add carton fields before the insert.
    auto add = [&](const QString& kode, const QString& nama, double stok, double ecer, double grosir) {
        BarangModel b;
        b.kodeItem = kode;
        b.namaBarang = nama;
        b.stok = stok;
        b.hargaDasarEcer = ecer;
        b.hargaDasarGrosir = grosir;
        return b;
    };
    // The carton barcode 899DUS sells 40 pieces for 110.000 retail or 105.000 wholesale.
    BarangModel goreng = add("IND01", "Indomie Goreng", 100, 3000, 2800);
    goreng.isiDus = 40;
    goreng.barcodeDus = "899DUS";
    goreng.hargaDusEcer = 110000;
    goreng.hargaDusGrosir = 105000;
    db.insert("barang", goreng.toMap());
    // Five in stock lets the stock-out dialog be reached with a quantity of 6; no wholesale price,
    // so Grosir members still pay 3.000.
    db.insert("barang", add("IND02", "Indomie Soto", 5, 3000, 0).toMap());
    BarangModel rokok = add("RK01", "Rokok Kretek", 50, 0, 0);  // no price yet
    db.insert("barang", rokok.toMap());

    // One Grosir and one Warung member, each owing 20.000, so payments show the debt rows and
    // credit adds to it.
    for (const auto& [noWa, nama, kategori] : {std::tuple{"081234567890", "Budi Santoso", "Grosir"},
                                               std::tuple{"085711112222", "Ani", "Warung"}}) {
        MemberModel m;
        m.noWa = noWa;
        m.nama = nama;
        m.kategori = kategori;
        m.poin = 7;
        m.kasbon = 20000;
        MemberRepository::instance().insertMember(m);
    }
    PengaturanController::instance().updatePengaturan(
        {{"nama_toko", "Toko Maju"}, {"kelipatan_poin", 10000}});
    // The cashier's shift is open, as after the float was given at log-in.
    ShiftController::instance().bukaShift(0);
}

// Keys are sent to whatever holds the focus, so a test fails if the page moved the focus somewhere
// else.
QWidget* focused() {
    return QApplication::focusWidget();
}

// Empty when no notice is showing.
QString noticeText(QWidget* w) {
    QLabel* label = Notice::current(w);
    return label ? label->text() : QString();
}

// Reads the cart table's display text, so formatting such as thousand separators and comma
// decimals is part of the check.
QString cell(KasirView& view, int row, int column) {
    auto* table = view.findChild<QTableView*>("cartTable");
    return table->model()->index(row, column).data().toString();
}

}  // namespace

class TestKasirView : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void keyboardSaleWithMemberPrintAndWhatsApp();
    void popupStockOutAndRefusals();
    void shortPaymentAndFailures();
    void pointsSwitchInTheRedemptionPeriod();
    void cartAndMemberSurviveTheCompactPage();
    void afterTheSaleNotices_data();
    void afterTheSaleNotices();
    void memberDeletedMeanwhile();
    void memberChangedMeanwhileIsReadWhenThePageOpens();
    void pointsSpentMeanwhileAreRefused();
    void scannerOnlySale();
    void clockBehindTheNewestSaleWarns();
    void scansWaitForTheCatalogue();
    void popupSaysWhatIsAvailable_data();
    void popupSaysWhatIsAvailable();
};

// One full sale by keyboard: two lines, a member chosen with F4, cash paid with Enter, then the
// stored sale, the member's points, the printed and sent receipts, and a page reset for the next
// customer.
void TestKasirView::keyboardSaleWithMemberPrintAndWhatsApp() {
    TestEnv env;
    seed();
    // The logged-in name is what the stored sale and the receipt show as the cashier.
    SessionManager::loginUser(7, QStringLiteral("Rina"), QStringLiteral("KASIR"));
    QVERIFY(ShiftController::instance().bukaShift(0));
    KasirView view;
    QVERIFY(tampilkan(view));
    auto* qtyField = view.findChild<QLineEdit*>("qtyField");
    QVERIFY(view.findChild<QWidget*>("emptyCart")->isVisible());

    // The code is found regardless of case; after the line the quantity goes back to 1 and the
    // search field is cleared.
    ring(view, "2", "ind01");
    QTRY_VERIFY(qtyField->hasFocus());
    QCOMPARE(qtyField->text(), QStringLiteral("1"));
    QCOMPARE(view.findChild<QLineEdit*>("searchField")->text(), QString());
    // The carton barcode adds a separate Dus line rather than 40 pieces to the first.
    ring(view, "1", "899dus");
    QTRY_VERIFY(qtyField->hasFocus());
    QCOMPARE(KasirController::instance().cart().size(), 2);
    QCOMPARE(cell(view, 1, 2), QStringLiteral("Dus"));
    QCOMPARE(cell(view, 0, 4), QStringLiteral("3.000"));
    // 2 × 3.000 + 110.000 = 116.000.
    QCOMPARE(view.findChild<QLabel*>("grandTotalLabel")->text(), QStringLiteral("Rp 116.000"));

    // F4 from the quantity field, the member by name in capitals, arrow down, Enter.
    QTest::keyClick(focused(), Qt::Key_F4);
    // Waits for the dialog to open and returns it, or null if it never appears.
    auto* picker = openDialog<MemberPickerDialog>(view);
    QVERIFY(picker);
    auto* memberSearch = picker->findChild<QLineEdit*>("memberSearchField");
    QTRY_VERIFY(memberSearch->hasFocus());
    // Each name is drawn once: left of where the row's own text starts there is only background
    // (the style's copy of the name would start there).
    {
        // Samples the background just inside the row's top-left corner, then requires every pixel
        // in the first ten columns, three pixels in from top and bottom, to match it.
        auto* list = picker->findChild<QListView*>("memberList");
        const QRect row = list->visualRect(list->model()->index(0, 0));
        const QImage image = list->viewport()->grab().toImage();
        const QRgb background = image.pixel(row.left() + 1, row.top() + 2);
        for (int x = row.left() + 1; x < row.left() + 11; ++x) {
            for (int y = row.top() + 3; y < row.bottom() - 3; ++y)
                QVERIFY2(image.pixel(x, y) == background, qPrintable(QString("%1,%2").arg(x).arg(y)));
        }
    }
    // Typing filters but does not highlight; Down picks the first match, so Enter never chooses a
    // member by accident.
    QTest::keyClicks(memberSearch, "BUDI");
    QCOMPARE(picker->highlighted(), -1);
    QTest::keyClick(memberSearch, Qt::Key_Down);
    QCOMPARE(picker->highlighted(), 0);
    QTest::keyClick(focused(), Qt::Key_Return);
    QTRY_VERIFY(!view.findChild<MemberPickerDialog*>());
    QTRY_VERIFY(qtyField->hasFocus());
    QCOMPARE(view.findChild<QLabel*>("memberNameLabel")->text(), QStringLiteral("<b>Budi Santoso</b>"));
    // Budi is Grosir: IND01 drops to 2.800 and the carton to 105.000.
    QCOMPARE(cell(view, 0, 4), QStringLiteral("2.800"));
    QCOMPARE(cell(view, 1, 4), QStringLiteral("105.000"));

    // End from the quantity field opens the payment; the cash is typed and Enter stores the sale.
    QTest::keyClick(focused(), Qt::Key_End);
    auto* pay = openDialog<PembayaranDialog>(view);
    QVERIFY(pay);
    auto* cash = pay->findChild<QLineEdit*>("cashField");
    QTRY_VERIFY(cash->hasFocus());
    // 2 × 2.800 + 105.000 = 110.600.
    QCOMPARE(pay->findChild<QLabel*>("totalTagihanLabel")->text(), QStringLiteral("Rp 110.600"));
    // With no cash typed yet, the print-and-send button stays off.
    QVERIFY(!pay->findChild<QPushButton*>("cetakWaButton")->isEnabled());
    QTest::keyClicks(cash, "120000");
    // The field formats typed cash with thousand separators as it goes.
    QCOMPARE(cash->text(), QStringLiteral("120.000"));
    // 120.000 − 110.600 = 9.400.
    QCOMPARE(pay->findChild<QLabel*>("kembalianLabel")->text(), QStringLiteral("Kembalian: Rp 9.400"));
    // The member owes 20.000: the orange row too.
    QCOMPARE(pay->findChild<QPushButton*>("cetakWaPotongButton")->text(),
             QStringLiteral("CETAK && WA (POTONG KASBON)"));
    view.findChild<QPlainTextEdit*>("noteField")->setPlainText("antar sore");
    QTest::keyClick(cash, Qt::Key_Return);
    QTRY_VERIFY(!view.findChild<PembayaranDialog*>());

    Database& db = DatabaseHelper::instance().database();
    const auto sale = db.rawQuery("SELECT * FROM transaksi");
    QCOMPARE(sale.size(), 1);
    // The invoice number is built from the test clock's date and time, 05/03/2025 09:07:00.
    QCOMPARE(sale[0].value("no_faktur").toString(), QStringLiteral("N-250305090700"));
    QCOMPARE(sale[0].value("grand_total").toDouble(), 110600.0);
    QCOMPARE(sale[0].value("bayar").toDouble(), 120000.0);
    QCOMPARE(sale[0].value("kembalian").toDouble(), 9400.0);
    QCOMPARE(sale[0].value("id_member").toString(), QStringLiteral("081234567890"));
    QCOMPARE(sale[0].value("catatan").toString(), QStringLiteral("antar sore"));
    // 100 − 2 pieces − one carton of 40 = 58.
    QCOMPARE(db.scalar("SELECT stok FROM barang WHERE kode_item = 'IND01'").toDouble(), 58.0);
    const auto m = db.rawQuery("SELECT * FROM members WHERE no_wa = '081234567890'");
    QCOMPARE(m[0].value("kasbon").toDouble(), 20000.0);  // Enter pays cash, not from the change
    // 110.600 at one point per 10.000 earns 11 on top of the 7 held.
    QCOMPARE(m[0].value("poin").toInt(), 7 + 11);
    QCOMPARE(m[0].value("total_belanja").toDouble(), 110600.0);

    // Receipts: printed, and the text receipt sent to the member.
    QCOMPARE(env.printer().written().size(), 1);
    QCOMPARE(env.urls().opened().size(), 1);
    const QString url = QUrl::fromPercentEncoding(env.urls().opened().first().toEncoded());
    // The member's number is sent with its leading 0 replaced by 62, and the text starts with the
    // shop name.
    QVERIFY2(url.startsWith("https://wa.me/6281234567890?text=*TOKO MAJU*"), qPrintable(url));
    QVERIFY(url.contains("N-250305090700"));
    // The receipt names who rang the sale up, as stored with it.
    QCOMPARE(sale[0].value("nama_kasir").toString(), QStringLiteral("Rina"));
    QVERIFY2(url.contains("Kasir : Rina\n"), qPrintable(url));

    // The page is ready for the next customer.
    QCOMPARE(noticeText(&view), QStringLiteral("Transaksi berhasil!"));
    QVERIFY(KasirController::instance().cart().isEmpty());
    QVERIFY(!KasirController::instance().selectedMember());
    QVERIFY(!view.findChild<QLabel*>("memberNameLabel"));
    QCOMPARE(view.findChild<QPlainTextEdit*>("noteField")->toPlainText(), QString());
    QCOMPARE(qtyField->text(), QStringLiteral("1"));
    QTRY_VERIFY(qtyField->hasFocus());
    QTRY_VERIFY(view.findChild<QWidget*>("emptyCart")->isVisible());
    // The stock check of the next sale sees the stored stock.
    QCOMPARE(KasirController::instance().findBarang("ind01").matches.first().barang.stok, 58.0);
}

// Exercises the item popup, the stock-out dialog, refused codes, comma quantities, line deletion
// and the two ways of emptying the cart.
void TestKasirView::popupStockOutAndRefusals() {
    TestEnv env;
    seed();
    KasirView view;
    QVERIFY(tampilkan(view));
    auto* qtyField = view.findChild<QLineEdit*>("qtyField");
    auto* search = view.findChild<QLineEdit*>("searchField");

    // End with an empty cart does nothing.
    QTRY_VERIFY(qtyField->hasFocus());
    // The short wait gives a dialog time to appear; none may.
    QTest::keyClick(qtyField, Qt::Key_End);
    QTest::qWait(20);
    QVERIFY(!view.findChild<PembayaranDialog*>());

    // Several matches: the popup, highlight kept on the first row by Up, Down, Enter.
    ring(view, "2", "indomie");
    auto* popup = openDialog<ItemSearchPopup>(view);
    QVERIFY(popup);
    QCOMPARE(popup->findChild<QTableView*>("itemTable")->model()->rowCount(), 3);
    // 100 base units in cartons of 40: two whole cartons and what is left in pieces, never "2.5".
    QCOMPARE(popup->findChild<QTableView*>("itemTable")->model()->index(1, 2).data().toString(),
             QStringLiteral("2 + 20 PCS"));
    QCOMPARE(popup->findChild<QTableView*>("itemTable")->model()->index(0, 2).data().toString(),
             QStringLiteral("100"));
    // Barcodes show whole, so a pack row and a carton row never look alike.
    auto* itemTable = popup->findChild<QTableView*>("itemTable");
    // Each barcode column is wider than its text in that cell's own font, so no barcode is elided.
    for (int row = 0; row < itemTable->model()->rowCount(); ++row) {
        const QModelIndex barcode = itemTable->model()->index(row, 0);
        const QFont font = barcode.data(Qt::FontRole).value<QFont>();
        QVERIFY(itemTable->columnWidth(0) > QFontMetrics(font).horizontalAdvance(barcode.data().toString()));
    }
    // Up on the first row stays there; Down then moves to the carton row, which Enter adds with
    // quantity 2.
    QTest::keyClick(focused(), Qt::Key_Up);
    QCOMPARE(popup->highlighted(), 0);
    QTest::keyClick(focused(), Qt::Key_Down);
    QTest::keyClick(focused(), Qt::Key_Return);
    QTRY_VERIFY(!view.findChild<ItemSearchPopup*>());
    QTRY_VERIFY(qtyField->hasFocus());
    QCOMPARE(KasirController::instance().cart().size(), 1);
    QCOMPARE(KasirController::instance().cart().first().satuan, QStringLiteral("Dus"));
    QCOMPARE(KasirController::instance().cart().first().qty, 2.0);

    // Escape closes the popup without a choice.
    ring(view, "1", "indomie");
    QVERIFY(openDialog<ItemSearchPopup>(view));
    QTest::keyClick(focused(), Qt::Key_Escape);
    QTRY_VERIFY(!view.findChild<ItemSearchPopup*>());
    QTRY_VERIFY(qtyField->hasFocus());
    QCOMPARE(KasirController::instance().cart().size(), 1);

    // Not enough stock: the dialog holds the focus, Enter closes it, the fields keep their text.
    ring(view, "6", "ind02");
    auto* stokHabis = openDialog<StokHabisDialog>(view);
    QVERIFY(stokHabis);
    QCOMPARE(stokHabis->findChild<QLabel*>("sisaLabel")->text(),
             QStringLiteral("Sisa Stok: 5 Pcs (Base Unit)"));
    auto* ok = stokHabis->findChild<QPushButton*>("okButton");
    QTRY_VERIFY(ok->hasFocus());
    // Moving the focus off the OK button inside the dialog sends it back, so a stray Enter only
    // closes the dialog.
    stokHabis->findChild<QLabel*>("barangLabel")->setFocus();
    QTRY_VERIFY(ok->hasFocus());
    QTest::keyClick(ok, Qt::Key_Return);
    QTRY_VERIFY(!view.findChild<StokHabisDialog*>());
    QTRY_VERIFY(qtyField->hasFocus());
    // Both fields keep their text so the cashier can correct the quantity and ring the same item
    // again.
    QCOMPARE(qtyField->text(), QStringLiteral("6"));
    QCOMPARE(search->text(), QStringLiteral("ind02"));
    QCOMPARE(KasirController::instance().cart().size(), 1);

    // Unknown code and a unit without a price.
    search->clear();
    // An unknown code clears the search field and puts the focus back in it for the next try.
    ring(view, "1", "teh botol");
    QCOMPARE(noticeText(&view), QStringLiteral("Barang tidak ditemukan!"));
    QTRY_VERIFY(search->hasFocus());
    QCOMPARE(search->text(), QString());
    QTest::keyClicks(search, "rk01");
    QTest::keyClick(search, Qt::Key_Return);
    // RK01 has no price, so it is refused and the quantity resets to 1.
    QCOMPARE(noticeText(&view),
             QStringLiteral("GAGAL! Harga Rokok Kretek untuk satuan PCS belum disetting (Rp 0)."));
    QCOMPARE(qtyField->text(), QStringLiteral("1"));
    QCOMPARE(KasirController::instance().cart().size(), 1);

    // Enter on an empty search goes back to the quantity; a quantity with a comma; delete a line.
    QTest::keyClick(search, Qt::Key_Return);
    // 2,5 × 3.000 = 7.500; total quantity 2 + 2,5 = 4,5.
    ring(view, "2,5", "ind02");
    QTRY_COMPARE(KasirController::instance().cart().size(), 2);
    QCOMPARE(cell(view, 1, 3), QStringLiteral("2,5"));
    QCOMPARE(cell(view, 1, 6), QStringLiteral("7.500"));
    QCOMPARE(view.findChild<QLabel*>("totalQtyLabel")->text(), QStringLiteral("Total Qty: 4,5"));
    // Deleting the first line renumbers the remaining one to 1.
    view.findChild<QPushButton*>("hapusLineButton_0")->click();
    QCOMPARE(KasirController::instance().cart().size(), 1);
    QCOMPARE(cell(view, 0, 0), QStringLiteral("1"));
    QCOMPARE(cell(view, 0, 1), QStringLiteral("Indomie Soto"));

    // BATAL on a cart with lines asks first; "YA, KOSONGKAN" empties the cart and clears the member.
    KasirController::instance().setSelectedMember(MemberModel{});
    view.findChild<QPushButton*>("batalButton")->click();
    auto* tanya = openDialog<KonfirmasiHapusDialog>(view);
    QVERIFY(tanya);
    QCOMPARE(tanya->objectName(), QStringLiteral("konfirmasiBatalDialog"));
    tanya->findChild<QPushButton*>("yaButton")->click();
    QTRY_VERIFY(!view.findChild<KonfirmasiHapusDialog*>());
    QVERIFY(KasirController::instance().cart().isEmpty());
    QVERIFY(!KasirController::instance().selectedMember());
    QVERIFY(view.findChild<QWidget*>("emptyCart")->isVisible());

    // Inside a popup Esc only closes the popup.
    ring(view, "1", "ind02");
    QTRY_COMPARE(KasirController::instance().cart().size(), 1);
    ring(view, "1", "indomie");
    QVERIFY(openDialog<ItemSearchPopup>(view));
    QTest::keyClick(focused(), Qt::Key_Escape);
    QTRY_VERIFY(!view.findChild<ItemSearchPopup*>());
    QCOMPARE(KasirController::instance().cart().size(), 1);
    QTRY_VERIFY(qtyField->hasFocus());

    // Esc on the cart asks: Esc again keeps everything, so one press too many loses nothing.
    KasirController::instance().setSelectedMember(MemberModel{});
    // Esc on a cart with lines asks; Esc in the dialog answers no, so cart and member stay.
    QTest::keyClick(search, Qt::Key_Escape);
    QVERIFY(openDialog<KonfirmasiHapusDialog>(view));
    QTest::keyClick(focused(), Qt::Key_Escape);
    QTRY_VERIFY(!view.findChild<KonfirmasiHapusDialog*>());
    QCOMPARE(KasirController::instance().cart().size(), 1);
    QVERIFY(KasirController::instance().selectedMember());
    QTRY_VERIFY(qtyField->hasFocus());
    // Esc, then Enter: the cart is emptied on purpose.
    QTest::keyClick(qtyField, Qt::Key_Escape);
    QVERIFY(openDialog<KonfirmasiHapusDialog>(view));
    // Enter in the confirmation answers yes: cart and member are cleared.
    QTest::keyClick(focused(), Qt::Key_Return);
    QTRY_VERIFY(!view.findChild<KonfirmasiHapusDialog*>());
    QVERIFY(KasirController::instance().cart().isEmpty());
    QVERIFY(!KasirController::instance().selectedMember());
    QTRY_VERIFY(qtyField->hasFocus());
    // On an empty cart there is nothing to lose and nothing to ask.
    QTest::keyClick(qtyField, Qt::Key_Escape);
    // With an empty cart, Esc opens no dialog.
    QVERIFY(!view.findChild<KonfirmasiHapusDialog*>());
}

// Covers paying short without a member, a credit sale that needs confirming, a store the database
// refuses, and a sale that stands though printing fails.
void TestKasirView::shortPaymentAndFailures() {
    TestEnv env;
    seed();
    KasirView view;
    QVERIFY(tampilkan(view));
    // 25 × 3.000 = 75.000.
    ring(view, "25", "ind01");  // 75.000
    QTRY_COMPARE(KasirController::instance().cart().size(), 1);

    // Short without a member: only "Sesuaikan Belanjaan"; Enter does nothing.
    view.findChild<QPushButton*>("bayarButton")->click();
    auto* pay = openDialog<PembayaranDialog>(view);
    QVERIFY(pay);
    QTest::keyClicks(pay->findChild<QLineEdit*>("cashField"), "50000");
    // 75.000 − 50.000 = 25.000 short, and with no member the shortfall cannot go on credit.
    QCOMPARE(pay->findChild<QLabel*>("kembalianLabel")->text(), QStringLiteral("Kurang: Rp 25.000"));
    QCOMPARE(pay->findChild<QLabel*>("kasbonWarningLabel")->text(),
             QStringLiteral("Non-Member tidak bisa kasbon!"));
    QTest::keyClick(pay->findChild<QLineEdit*>("cashField"), Qt::Key_Return);
    // Enter with too little cash keeps the dialog open; only "Sesuaikan Belanjaan" leaves it.
    QVERIFY(pay->isVisible());
    pay->findChild<QPushButton*>("sesuaikanButton")->click();
    QTRY_VERIFY(!view.findChild<PembayaranDialog*>());
    // Closing through that button stores nothing.
    QCOMPARE(DatabaseHelper::instance().database().scalar("SELECT COUNT(*) FROM transaksi").toInt(), 0);

    // A member without a limit may buy on credit; a failed store keeps the dialog and the cart.
    MemberModel ani = *MemberController::instance().findByNoWa("085711112222");
    KasirController::instance().setSelectedMember(ani);
    Database& db = DatabaseHelper::instance().database();
    // A SQLite trigger aborts every insert into transaksi with the message penuh, to make storing
    // fail.
    db.execute("CREATE TRIGGER tolak BEFORE INSERT ON transaksi BEGIN SELECT RAISE(ABORT, 'penuh'); END");
    QTest::keyClick(focused(), Qt::Key_End);
    pay = openDialog<PembayaranDialog>(view);
    QVERIFY(pay);
    QCOMPARE(pay->findChild<QLabel*>("sisaLimitLabel")->text(), QStringLiteral("Limit: Bebas"));
    QTest::keyClicks(pay->findChild<QLineEdit*>("cashField"), "50000");
    // The credit sale names the debt it creates and asks once more before booking it.
    QCOMPARE(pay->findChild<QLabel*>("kembalianLabel")->text(),
             QStringLiteral("Kurang: Rp 25.000  \u2192 KASBON Rp 25.000"));
    QCOMPARE(pay->findChild<QPushButton*>("cetakWaHutangButton")->text(),
             QStringLiteral("CETAK && WA (KASBON Rp 25.000)"));
    QCOMPARE(pay->findChild<QPushButton*>("waSajaHutangButton")->text(),
             QStringLiteral("WA SAJA (KASBON Rp 25.000)"));
    QTest::keyClick(pay->findChild<QLineEdit*>("cashField"), Qt::Key_Return);
    auto* tanya = openDialog<KonfirmasiHapusDialog>(view);
    QVERIFY(tanya);
    QCOMPARE(tanya->objectName(), QStringLiteral("konfirmasiKasbonDialog"));
    QVERIFY2(tanya->findChild<QLabel*>("konfirmasiText")->text().contains("KASBON Rp 25.000 atas nama Ani"),
             qPrintable(tanya->findChild<QLabel*>("konfirmasiText")->text()));
    // Enter does not book debt a second time round: it answers "BATAL".
    QTest::keyClick(focused(), Qt::Key_Return);
    QTRY_VERIFY(!view.findChild<KonfirmasiHapusDialog*>());
    QVERIFY(pay->isVisible());
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM transaksi").toInt(), 0);

    // The failed store logs a warning; it is declared expected so the test does not fail on it.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Error: penuh"));
    pay->findChild<QPushButton*>("waSajaHutangButton")->click();
    tanya = openDialog<KonfirmasiHapusDialog>(view);
    QVERIFY(tanya);
    tanya->findChild<QPushButton*>("yaButton")->click();
    // The database's message appears in the notice, and the dialog and cart stay for another try.
    QCOMPARE(noticeText(&view),
             QStringLiteral("GAGAL! Transaksi tidak tersimpan: penuh. Keranjang masih utuh, coba lagi."));
    QVERIFY(pay->isVisible());
    QCOMPARE(KasirController::instance().cart().size(), 1);

    // Stored on the second try; the printer fails and the member has a number: the sale stands.
    db.execute("DROP TRIGGER tolak");
    env.printer().setFailure("Printer mati");
    pay->findChild<QPushButton*>("cetakWaHutangButton")->click();
    tanya = openDialog<KonfirmasiHapusDialog>(view);
    QVERIFY(tanya);
    tanya->findChild<QPushButton*>("yaButton")->click();
    QTRY_VERIFY(!view.findChild<PembayaranDialog*>());
    // The sale is stored and the print failure is added to the success notice on its own line.
    QCOMPARE(noticeText(&view), QStringLiteral("Transaksi berhasil!\nGagal Print PDF: Printer mati"));
    QCOMPARE(db.scalar("SELECT kembalian FROM transaksi").toDouble(), 0.0);
    // 20.000 owed before plus 25.000 booked = 45.000.
    QCOMPARE(db.scalar("SELECT kasbon FROM members WHERE no_wa = '085711112222'").toDouble(), 45000.0);
    QCOMPARE(env.urls().opened().size(), 1);
    QVERIFY(QUrl::fromPercentEncoding(env.urls().opened().first().toEncoded()).contains("*TAMBAH KASBON*"));
    QVERIFY(KasirController::instance().cart().isEmpty());
}

// Inside the redemption period (1 to 5 March, the test clock's day) the points switch discounts
// the bill.
void TestKasirView::pointsSwitchInTheRedemptionPeriod() {
    TestEnv env;
    seed();
    PengaturanController::instance().updatePengaturan(
        {{"tgl_awal_tukar", "2025-03-01"}, {"tgl_akhir_tukar", "2025-03-05"}});
    PengaturanController::instance().reset();
    KasirView view;
    QVERIFY(tampilkan(view));
    ring(view, "25", "ind01");
    QTRY_COMPARE(KasirController::instance().cart().size(), 1);
    KasirController::instance().setSelectedMember(*MemberController::instance().findByNoWa("081234567890"));
    // Budi is Grosir: 25 × 2.800 = 70.000.
    QCOMPARE(KasirController::instance().grandTotal(), 70000.0);  // wholesale

    QTest::keyClick(focused(), Qt::Key_End);
    auto* pay = openDialog<PembayaranDialog>(view);
    QVERIFY(pay);
    auto* cash = pay->findChild<QLineEdit*>("cashField");
    QTest::keyClicks(cash, "100000");
    // Seven points are worth 700: 70.000 − 700 = 69.300, and the cash field is set to the exact
    // total so the change is 0.
    pay->findChild<QCheckBox*>("poinSwitch")->click();
    QCOMPARE(pay->findChild<QLabel*>("totalTagihanLabel")->text(), QStringLiteral("Rp 69.300"));
    QCOMPARE(pay->findChild<QLabel*>("diskonPoinLabel")->text(), QStringLiteral("(Diskon Poin: -Rp 700)"));
    QCOMPARE(cash->text(), QStringLiteral("69300"));
    QCOMPARE(pay->findChild<QLabel*>("kembalianLabel")->text(), QStringLiteral("Kembalian: Rp 0"));
    pay->findChild<QPushButton*>("waSajaButton")->click();
    QTRY_VERIFY(!view.findChild<PembayaranDialog*>());

    Database& db = DatabaseHelper::instance().database();
    QCOMPARE(db.scalar("SELECT catatan FROM transaksi").toString(),
             QStringLiteral(" [Tukar 7 Poin = Diskon Rp 700]"));
    QCOMPARE(db.scalar("SELECT grand_total FROM transaksi").toDouble(), 69300.0);
    QCOMPARE(db.scalar("SELECT poin FROM members WHERE no_wa = '081234567890'").toInt(), 7);  // -7 +7
    QCOMPARE(env.printer().written().size(), 0);  // "WA SAJA" prints nothing
    QCOMPARE(env.urls().opened().size(), 1);
}

// The responsive layout may swap the page when the window crosses the mobile width; cart and
// member must survive because they live in the controller, not the view.
void TestKasirView::cartAndMemberSurviveTheCompactPage() {
    TestEnv env;
    seed();
    MainWindow window(QStringLiteral("/kasir"));
    window.resize(1280, 800);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* responsive = qobject_cast<ResponsiveLayout*>(window.currentPage());
    QVERIFY(responsive);
    auto* view = qobject_cast<KasirView*>(responsive->currentPage());
    QVERIFY(view);
    ring(*view, "3", "ind02");
    QTRY_COMPARE(KasirController::instance().cart().size(), 1);
    KasirController::instance().setSelectedMember(*MemberController::instance().findByNoWa("085711112222"));

    // Narrow to switch to the compact page, then wide again to come back.
    window.resize(500, 800);
    QTRY_VERIFY(responsive->isMobile());
    window.resize(1000, 800);
    QTRY_VERIFY(!responsive->isMobile());
    // The page is fetched again because the earlier pointer may no longer be the page shown.
    view = qobject_cast<KasirView*>(responsive->currentPage());
    QVERIFY(view);
    QCOMPARE(KasirController::instance().cart().size(), 1);
    QCOMPARE(KasirController::instance().cart().first().qty, 3.0);
    QCOMPARE(cell(*view, 0, 1), QStringLiteral("Indomie Soto"));
    QCOMPARE(view->findChild<QLabel*>("memberNameLabel")->text(), QStringLiteral("<b>Ani</b>"));
}

// "cancel" is a print dialog closed without printing, which is not reported as a failure.
void TestKasirView::afterTheSaleNotices_data() {
    QTest::addColumn<QString>("printer");  // "ok", "cancel", "fail"
    QTest::addColumn<bool>("waOpens");
    QTest::addColumn<QString>("notice");
    QTest::newRow("printed and sent") << "ok" << true << "Transaksi berhasil!";
    QTest::newRow("print dialog cancelled") << "cancel" << true << "Transaksi berhasil!";
    QTest::newRow("WhatsApp fails") << "cancel" << false << "Transaksi berhasil!\nGagal membuka WhatsApp!";
    QTest::newRow("both fail")
        << "fail" << false << "Transaksi berhasil!\nGagal Print PDF: Kertas habis\nGagal membuka WhatsApp!";
}

void TestKasirView::afterTheSaleNotices() {
    QFETCH(QString, printer);
    QFETCH(bool, waOpens);
    QFETCH(QString, notice);
    TestEnv env;
    seed();
    // Cancelling leaves nothing written but raises no failure message; only "fail" adds one.
    env.printer().setCancelled(printer == "cancel");
    if (printer == "fail")
        env.printer().setFailure("Kertas habis");
    env.urls().setCanOpen(waOpens);
    KasirView view;
    QVERIFY(tampilkan(view));
    ring(view, "1", "ind02");
    QTRY_COMPARE(KasirController::instance().cart().size(), 1);
    KasirController::instance().setSelectedMember(*MemberController::instance().findByNoWa("085711112222"));
    QTest::keyClick(focused(), Qt::Key_End);
    auto* pay = openDialog<PembayaranDialog>(view);
    QVERIFY(pay);
    QTest::keyClicks(pay->findChild<QLineEdit*>("cashField"), "5000");
    // The print-and-send button, so both the printer and WhatsApp are tried.
    pay->findChild<QPushButton*>("cetakWaButton")->click();
    QTRY_VERIFY(!view.findChild<PembayaranDialog*>());
    QCOMPARE(noticeText(&view), notice);
    QCOMPARE(DatabaseHelper::instance().database().scalar("SELECT COUNT(*) FROM transaksi").toInt(), 1);
    // Only a real print writes a page; a cancelled or failed one writes none.
    QCOMPARE(env.printer().written().size(), printer == "ok" ? 1 : 0);
}

// The selected member is removed from the database while the cart holds them; storing must refuse
// the sale rather than book debt to nobody.
void TestKasirView::memberDeletedMeanwhile() {
    TestEnv env;
    seed();
    KasirView view;
    QVERIFY(tampilkan(view));
    ring(view, "2", "ind02");
    QTRY_COMPARE(KasirController::instance().cart().size(), 1);
    KasirController::instance().setSelectedMember(*MemberController::instance().findByNoWa("085711112222"));
    Database& db = DatabaseHelper::instance().database();
    db.execute("DELETE FROM members WHERE no_wa = '085711112222'");

    // A credit sale to the vanished member: refused whole, the member cleared, the cart kept.
    QTest::keyClick(focused(), Qt::Key_End);
    auto* pay = openDialog<PembayaranDialog>(view);
    QVERIFY(pay);
    QTest::keyClicks(pay->findChild<QLineEdit*>("cashField"), "1000");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Error: Member Ani tidak ditemukan"));
    // 1.000 against 6.000 makes it a credit sale, which needs the member to exist.
    pay->findChild<QPushButton*>("waSajaHutangButton")->click();
    auto* tanya = openDialog<KonfirmasiHapusDialog>(view);
    QVERIFY(tanya);
    tanya->findChild<QPushButton*>("yaButton")->click();
    QTRY_VERIFY(!view.findChild<PembayaranDialog*>());
    QCOMPARE(noticeText(&view),
             QStringLiteral("Member Ani tidak ditemukan! Transaksi dibatalkan, pilih member lagi."));
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM transaksi").toInt(), 0);
    // Nothing is stored and the stock of 5 is untouched.
    QCOMPARE(db.scalar("SELECT stok FROM barang WHERE kode_item = 'IND02'").toDouble(), 5.0);
    QVERIFY(!KasirController::instance().selectedMember());
    QVERIFY(!view.findChild<QLabel*>("memberNameLabel"));
    QCOMPARE(KasirController::instance().cart().size(), 1);
    QTRY_VERIFY(view.findChild<QLineEdit*>("qtyField")->hasFocus());
}

// The members page changed the chosen member's category while the cashier was elsewhere: coming back
// to the cashier page re-prices the cart for the stored category.
void TestKasirView::memberChangedMeanwhileIsReadWhenThePageOpens() {
    TestEnv env;
    seed();
    {
        // The first page is destroyed at the end of this block; the cart and member stay in the
        // controller.
        KasirView view;
        QVERIFY(tampilkan(view));
        ring(view, "2", "ind01");
        QTRY_COMPARE(KasirController::instance().cart().size(), 1);
        KasirController::instance().setSelectedMember(
            *MemberController::instance().findByNoWa("085711112222"));
        QCOMPARE(cell(view, 0, 4), QStringLiteral("3.000"));  // a Warung member without a Warung price
    }
    // Changed straight in the database, as the members page or another till would.
    DatabaseHelper::instance().database().execute(
        "UPDATE members SET kategori = 'Grosir', poin = 3 WHERE no_wa = '085711112222'");
    KasirView view;
    QVERIFY(tampilkan(view));
    // Opening the page reads the member again: Grosir gives 2.800, and 2 × 2.800 = 5.600.
    QCOMPARE(KasirController::instance().cart().first().harga, 2800.0);
    QCOMPARE(KasirController::instance().selectedMember()->kategori, QStringLiteral("Grosir"));
    QCOMPARE(view.findChild<QLabel*>("grandTotalLabel")->text(), QStringLiteral("Rp 5.600"));
}

// The dialog offered the 7 points the cashier's copy held; another till spent 5 of them meanwhile.
// The sale is refused with the reason, nothing is stored, and the member is read again.
void TestKasirView::pointsSpentMeanwhileAreRefused() {
    TestEnv env;
    seed();
    PengaturanController::instance().updatePengaturan(
        {{"tgl_awal_tukar", "2025-03-01"}, {"tgl_akhir_tukar", "2025-03-05"}});
    PengaturanController::instance().reset();
    KasirView view;
    QVERIFY(tampilkan(view));
    ring(view, "1", "ind02");
    QTRY_COMPARE(KasirController::instance().cart().size(), 1);
    KasirController::instance().setSelectedMember(*MemberController::instance().findByNoWa("085711112222"));
    Database& db = DatabaseHelper::instance().database();
    // The stored balance drops to 2 while the selected member copy still holds 7.
    db.execute("UPDATE members SET poin = 2 WHERE no_wa = '085711112222'");

    QTest::keyClick(focused(), Qt::Key_End);
    auto* pay = openDialog<PembayaranDialog>(view);
    QVERIFY(pay);
    pay->findChild<QCheckBox*>("poinSwitch")->click();
    QTest::keyClicks(pay->findChild<QLineEdit*>("cashField"), "5000");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Error: Poin Ani tidak cukup"));
    pay->findChild<QPushButton*>("cetakWaButton")->click();
    QTRY_VERIFY(!view.findChild<PembayaranDialog*>());
    // The refusal names both numbers, the stored balance and the points the dialog offered.
    QCOMPARE(noticeText(&view),
             QStringLiteral("Poin Ani tidak cukup! Saldo poin 2, dipakai 7. Buka pembayaran lagi."));
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM transaksi").toInt(), 0);
    QCOMPARE(db.scalar("SELECT poin FROM members WHERE no_wa = '085711112222'").toInt(), 2);
    // The controller's member copy is refreshed from the database after the refusal.
    QCOMPARE(KasirController::instance().selectedMember()->poin, 2);
    QCOMPARE(KasirController::instance().cart().size(), 1);
}

// A sale rung only by scanning codes into the quantity field, mixed with the typed flow and a
// refused negative quantity.
void TestKasirView::scannerOnlySale() {
    TestEnv env;
    seed();
    BarangModel teh;
    teh.kodeItem = "8991040000017";
    teh.namaBarang = "Teh Botol";
    teh.stok = 50;
    teh.hargaDasarEcer = 4000;
    DatabaseHelper::instance().database().insert("barang", teh.toMap());
    KasirView view;
    QVERIFY(tampilkan(view));
    auto* qtyField = view.findChild<QLineEdit*>("qtyField");
    auto& kasir = KasirController::instance();

    // A scanner types the code and Enter into whatever holds the focus, which after each line is
    // the quantity field.
    auto scan = [&](const QString& code) {
        QTRY_VERIFY(qtyField->hasFocus());
        // The whole "1" is selected, so the scanned code replaces it instead of being appended.
        QCOMPARE(qtyField->selectedText(), qtyField->text());
        QTest::keyClicks(focused(), code);
        QTest::keyClick(focused(), Qt::Key_Return);
    };
    scan("IND01");
    QTRY_COMPARE(kasir.cart().size(), 1);
    scan("8991040000017");
    QTRY_COMPARE(kasir.cart().size(), 2);
    // The carton barcode scanned adds a carton line of quantity 1.
    scan("899DUS");
    QTRY_COMPARE(kasir.cart().size(), 3);
    QTRY_VERIFY(qtyField->hasFocus());
    QCOMPARE(qtyField->text(), QStringLiteral("1"));

    // The typed flow is as it was: quantity, Enter, code, Enter.
    ring(view, "2", "ind02");
    QTRY_COMPARE(kasir.cart().size(), 4);
    QCOMPARE(kasir.cart().at(3).qty, 2.0);
    // A negative quantity is refused and adds nothing.
    ring(view, "-10", "ind02");
    QCOMPARE(noticeText(&view),
             QStringLiteral("GAGAL! Jumlah harus lebih dari 0. Retur dicatat lewat menu Laporan."));
    QCOMPARE(kasir.cart().at(3).qty, 2.0);
    // 3.000 + 4.000 + 110.000 + 2 × 3.000; the refused −10 changed nothing.
    QCOMPARE(kasir.grandTotal(), 3000 + 4000 + 110000 + 6000.0);

    QTRY_VERIFY(qtyField->hasFocus());
    QTest::keyClick(focused(), Qt::Key_End);
    auto* pay = openDialog<PembayaranDialog>(view);
    QVERIFY(pay);
    QTest::keyClicks(pay->findChild<QLineEdit*>("cashField"), "125000");
    QTest::keyClick(pay->findChild<QLineEdit*>("cashField"), Qt::Key_Return);
    QTRY_VERIFY(!view.findChild<PembayaranDialog*>());

    Database& db = DatabaseHelper::instance().database();
    QCOMPARE(db.scalar("SELECT grand_total FROM transaksi").toDouble(), 123000.0);
    // 125.000 − 123.000 = 2.000 change.
    QCOMPARE(db.scalar("SELECT kembalian FROM transaksi").toDouble(), 2000.0);
    const auto lines = db.rawQuery(
        "SELECT b.kode_item, d.satuan, d.qty FROM detail_transaksi d JOIN barang b ON b.id = d.id_barang "
        "ORDER BY d.id");
    QStringList got;
    for (const auto& l : lines)
        got << QStringLiteral("%1/%2/%3")
                   .arg(l.value("kode_item").toString(), l.value("satuan").toString(),
                        l.value("qty").toString());
    // Lines are stored in the order they were rung, each with its unit and quantity.
    QCOMPARE(got, (QStringList{"IND01/PCS/1", "8991040000017/PCS/1", "IND01/Dus/1", "IND02/PCS/2"}));
    // One piece and one carton of 40 sold from IND01.
    QCOMPARE(db.scalar("SELECT stok FROM barang WHERE kode_item = 'IND01'").toDouble(), 100.0 - 1 - 40);
}

void TestKasirView::clockBehindTheNewestSaleWarns() {
    TestEnv env;
    seed();
    {
        KasirView view;
        // With no sale stored yet, the page does not create the warning label at all.
        QVERIFY(!view.findChild<QLabel*>("jamMundurLabel"));
    }
    // The newest sale is from 09:08; the clock now reads 09:07 the same day.
    DatabaseHelper::instance().database().execute(
        "INSERT INTO transaksi (no_faktur, tanggal, total_item, total_qty, grand_total, bayar, kembalian,"
        " created_at) VALUES ('N-25030590800', '2025-03-05T09:08:00.000', 1, 1, 1000, 1000, 0,"
        " '2025-03-05T09:08:00.000')");
    KasirView view;
    QVERIFY(tampilkan(view));
    auto* warning = view.findChild<QLabel*>("jamMundurLabel");
    QVERIFY(warning);
    QVERIFY(warning->isVisible());
    QCOMPARE(warning->text(),
             QStringLiteral("PERHATIAN: Jam komputer (05/03/2025 09:07) lebih awal dari transaksi terakhir "
                            "(05/03/2025 09:08). Betulkan tanggal & jam komputer sebelum berjualan!"));
    // Once the clock is right again, the page opens without it.
    env.clock().set(QDateTime(QDate(2025, 3, 5), QTime(9, 8)));
    KasirView later;
    QVERIFY(!later.findChild<QLabel*>("jamMundurLabel"));
}

// The page shows before the catalogue is read; what is scanned or typed meanwhile waits for it, is
// added in order with its own quantity, and the cashier sees that the list is loading.
void TestKasirView::scansWaitForTheCatalogue() {
    TestEnv env;
    seed();
    // While the gate holds the reads, the page stays in its loading state, as the checks below
    // show.
    ReadGate gate;
    KasirView view;
    view.resize(1280, 800);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QVERIFY(view.memuatKatalog());
    auto* memuat = view.findChild<QLabel*>("katalogMemuatLabel");
    QVERIFY(memuat->isVisible());
    QCOMPARE(memuat->text(), QStringLiteral("Memuat daftar barang..."));
    auto* qtyField = view.findChild<QLineEdit*>("qtyField");

    // A scanner's code into the quantity field, then a typed quantity and code.
    QTRY_VERIFY(qtyField->hasFocus());
    QTest::keyClicks(qtyField, "899DUS");
    QTest::keyClick(qtyField, Qt::Key_Return);
    // The quantity field going back to 1 shows the scan was taken and queued, not lost.
    QTRY_COMPARE(qtyField->text(), QStringLiteral("1"));
    ring(view, "3", "ind02");
    QTRY_VERIFY(qtyField->hasFocus());
    auto& kasir = KasirController::instance();
    // Nothing reaches the cart until the catalogue is read.
    QVERIFY(kasir.cart().isEmpty());
    // F4 before the members are read: the picker waits for them too.
    QTest::keyClick(qtyField, Qt::Key_F4);
    // F4 is held back too; the picker opens only after loading.
    QVERIFY(!view.findChild<MemberPickerDialog*>());
    QVERIFY(view.memuatKatalog());

    gate.openAll();
    QTRY_VERIFY(!view.memuatKatalog());
    // Both queued entries arrive in the order given, each with its own quantity.
    QTRY_COMPARE(kasir.cart().size(), 2);
    QCOMPARE(kasir.cart().at(0).satuan, QStringLiteral("Dus"));
    QCOMPARE(kasir.cart().at(0).qty, 1.0);
    QCOMPARE(kasir.cart().at(1).barang.kodeItem, QStringLiteral("IND02"));
    QCOMPARE(kasir.cart().at(1).qty, 3.0);
    QVERIFY(!memuat->isVisible());
    auto* picker = openDialog<MemberPickerDialog>(view);
    QVERIFY(picker);
    // The deferred picker opens with both seeded members.
    QCOMPARE(picker->findChild<QListView*>("memberList")->model()->rowCount(), 2);
    // Closing the picker without a choice returns the focus to the quantity field.
    picker->reject();
    QTRY_VERIFY(qtyField->hasFocus());
}

void TestKasirView::popupSaysWhatIsAvailable_data() {
    QTest::addColumn<double>("stok");
    QTest::addColumn<double>("pengali");
    QTest::addColumn<QString>("text");
    // 70 is less than one carton of 72, so 0 whole cartons and 70 pieces.
    QTest::newRow("70 of a carton of 72") << 70.0 << 72.0 << "0 + 70 PCS";
    QTest::newRow("two whole cartons") << 144.0 << 72.0 << "2";
    // 150 = 2 × 72 + 6.
    QTest::newRow("whole and some") << 150.0 << 72.0 << "2 + 6 PCS";
    // A multiplier of 1 is the base unit itself: a plain number, with a comma for fractions.
    QTest::newRow("base unit whole") << 7.0 << 1.0 << "7";
    QTest::newRow("base unit fraction") << 7.5 << 1.0 << "7,5";
    // Negative stock is shown only in the base unit, never as negative cartons.
    QTest::newRow("below zero") << -3.0 << 12.0 << "-3 PCS";
}

// The popup never rounds a carton into being: whole units, and the rest in the base unit.
void TestKasirView::popupSaysWhatIsAvailable() {
    QFETCH(double, stok);
    QFETCH(double, pengali);
    QFETCH(QString, text);
    // A static call, so the popup's text is checked without a page or database.
    QCOMPARE(ItemSearchPopup::stokText(stok, pengali, QStringLiteral("PCS")), text);
}

// Runs with a full QApplication, since the tests show widgets and grab their pixels.
QTEST_MAIN(TestKasirView)
#include "tst_kasir_view.moc"
