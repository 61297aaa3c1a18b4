/*
 * Drives the cashier and settings pages the way a user and a barcode scanner would, and checks
 * that scale labels become weighed cart lines. Each test builds a fresh TestEnv and inserts the
 * same rice item, code 00123 at 13.000 per Kg, straight into the barang table. The first test
 * types labels into the view's fields and reads the cart back through the table model's columns.
 * The second saves the scale prefixes on the settings page, then asks the shared KasirController
 * to resolve labels with no cashier view at all.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "core/util/label_timbangan.h"
#include "core/widget/notice.h"
#include "database/database_helper.h"
#include "modules/barang/controller/barang_controller.h"
#include "modules/kasir/controller/kasir_controller.h"
#include "modules/kasir/view/cart_table_model.h"
#include "modules/kasir/view/kasir_view.h"
#include "modules/pengaturan/view/pengaturan_view.h"
#include "modules/shift/controller/shift_controller.h"
#include "support/test_env.h"

// The cashier page with a label scale's codes, driven as a scanner drives it.
class TestKasirViewTimbangan : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void scannedLabelsSellByWeight();
    void settingsPageChoosesThePrefixes();
};

void TestKasirViewTimbangan::scannedLabelsSellByWeight() {
    TestEnv env;
    BarangModel beras;
    beras.kodeItem = QStringLiteral("00123");
    beras.namaBarang = QStringLiteral("Beras Pandan Wangi");
    beras.satuanDasar = QStringLiteral("Kg");
    beras.stok = 50;
    beras.hargaDasarEcer = 13000;
    DatabaseHelper::instance().database().insert(QStringLiteral("barang"), beras.toMap());

    // The cashier's shift is open, as after the float was given at log-in.
    QVERIFY(ShiftController::instance().bukaShift(0));
    KasirView view;
    view.resize(1366, 768);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // The scans below wait until memuatKatalog() reports that the catalogue has finished loading.
    QVERIFY(QTest::qWaitFor([&] { return !view.memuatKatalog(); }));
    auto* qty = view.findChild<QLineEdit*>(QStringLiteral("qtyField"));
    auto* search = view.findChild<QLineEdit*>(QStringLiteral("searchField"));
    auto* cart = view.findChild<QTableView*>(QStringLiteral("cartTable"));
    // Focus starts in the quantity field, so the scanner's keystrokes land there.
    QTRY_VERIFY(qty->hasFocus());

    // The scanner types the label into the quantity field, where the focus waits after each line.
    QTest::keyClicks(qty, QStringLiteral("2000123007502"));
    QTest::keyClick(qty, Qt::Key_Return);
    // 0,750 Kg at 13.000 gives the 9.750 subtotal. The quantity column shows three decimals after
    // a comma, and amounts use dots for thousands.
    QTRY_COMPARE(cart->model()->rowCount(), 1);
    QCOMPARE(cart->model()->index(0, CartTableModel::NamaBarang).data().toString(),
             QStringLiteral("Beras Pandan Wangi"));
    QCOMPARE(cart->model()->index(0, CartTableModel::Qty).data().toString(), QStringLiteral("0,750"));
    QCOMPARE(cart->model()->index(0, CartTableModel::Subtotal).data().toString(), QStringLiteral("9.750"));
    // After the scan, the quantity field is back at its default of 1, ready for the next item.
    QCOMPARE(qty->text(), QStringLiteral("1"));

    // A label with a wrong check digit, typed in the search field, is refused with its reason.
    QTRY_VERIFY(qty->hasFocus());
    // Return in the quantity field moves the focus on to the search field, where the next code is
    // typed.
    QTest::keyClick(qty, Qt::Key_Return);
    QTRY_VERIFY(search->hasFocus());
    QTest::keyClicks(search, QStringLiteral("2000123007503"));
    QTest::keyClick(search, Qt::Key_Return);
    QLabel* notice = nullptr;
    QTRY_VERIFY((notice = Notice::current(&view)));
    // This label differs from the accepted one only in its last digit. The notice must be the
    // exact text LabelTimbangan builds for that code.
    QCOMPARE(notice->text(), LabelTimbangan::pesanCekDigitSalah(QStringLiteral("2000123007503")));
    QCOMPARE(cart->model()->rowCount(), 1);
    // A refused code adds no line, and it still empties the search field.
    QVERIFY(search->text().isEmpty());
    // KasirController is a shared instance that outlives env and view, so its state is reset
    // before the next test function runs.
    KasirController::instance().reset();
}

void TestKasirViewTimbangan::settingsPageChoosesThePrefixes() {
    TestEnv env;
    BarangModel beras;
    beras.kodeItem = QStringLiteral("00123");
    beras.namaBarang = QStringLiteral("Beras Pandan Wangi");
    beras.satuanDasar = QStringLiteral("Kg");
    beras.stok = 50;
    beras.hargaDasarEcer = 13000;
    DatabaseHelper::instance().database().insert(QStringLiteral("barang"), beras.toMap());

    PengaturanView page;
    page.resize(1366, 768);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    auto* aktif20 = page.findChild<QCheckBox*>(QStringLiteral("timbanganAktif20"));
    auto* aktif28 = page.findChild<QCheckBox*>(QStringLiteral("timbanganAktif28"));
    // Prefix 20 starts enabled and prefix 28 disabled. The content combo of prefix 28 stays
    // disabled while its box is unchecked.
    QTRY_VERIFY(aktif20->isChecked());  // out of the box
    QVERIFY(!aktif28->isChecked());
    QVERIFY(!page.findChild<QComboBox*>(QStringLiteral("timbanganIsi28"))->isEnabled());

    // The shop's scale prints prices under prefix 28 and no weights.
    aktif20->setChecked(false);
    aktif28->setChecked(true);
    page.findChild<QComboBox*>(QStringLiteral("timbanganIsi28"))->setCurrentIndex(1);
    page.findChild<QPushButton*>(QStringLiteral("simpanButton"))->click();
    // Saving writes all the scale choices as one string into the single settings row, the one with
    // id 1.
    QCOMPARE(DatabaseHelper::instance()
                 .database()
                 .scalar(QStringLiteral("SELECT label_timbangan FROM pengaturan WHERE id = 1"))
                 .toString(),
             QStringLiteral("28:H:5"));
    QTRY_VERIFY(aktif28->isChecked());  // shown again as stored

    // The inserted item reaches findBarang only through the catalogue loaded here. The new
    // prefixes are then checked on the controller directly.
    QVERIFY(BarangController::instance().loadBarang());
    auto& kasir = KasirController::instance();
    // With prefix 20 switched off, the weight label that sold rice in the first test now resolves
    // to nothing.
    QCOMPARE(int(kasir.findBarang(QStringLiteral("2000123007502")).kind), int(BarangSearchIndex::Kind::None));
    const auto priced = kasir.findBarang(QStringLiteral("2800123097509"));
    QCOMPARE(int(priced.kind), int(BarangSearchIndex::Kind::One));
    // A price label yields a quantity as well: 0,75 Kg of the 13.000-per-Kg item, which is worth
    // 9.750.
    QCOMPARE(priced.matches.first().qtyLabel.value_or(0), 0.75);
}

QTEST_MAIN(TestKasirViewTimbangan)
#include "tst_kasir_view_timbangan.moc"
