/*
 * Drives the stock-opname dialog through real widgets and keystrokes, then checks what its tables
 * and tabs show and what ends up in the database. The tests build a fresh TestEnv and store items
 * through StokFixture before opening the dialog, either from the stock page's button or on its
 * own. The helper hitung mimics a scanner: an optional quantity, then a code, each confirmed with
 * Enter. The tests cover counting and posting, a session that survives a closed dialog and a
 * closed connection, and the dialog's size at two screen sizes.
 */
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include "core/widget/konfirmasi_hapus_dialog.h"
#include "core/widget/notice.h"
#include "database/database_helper.h"
#include "modules/stok/controller/stok_opname_controller.h"
#include "modules/stok/model/opname_list_model.h"
#include "modules/stok/view/stok_opname_dialog.h"
#include "modules/stok/view/stok_view.h"
#include "support/stok_fixture.h"
#include "support/test_env.h"

namespace {

// Reads stored rows back directly, without going through the dialog.
Database& db() {
    return DatabaseHelper::instance().database();
}

// Quantity, Enter, code, Enter: what a scanner does after the quantity was typed.
void hitung(StokOpnameDialog& dialog, const QString& qty, const QString& code) {
    auto* qtyField = dialog.findChild<QLineEdit*>("qtyField");
    auto* scan = dialog.findChild<QLineEdit*>("scanField");
    // An empty qty skips the quantity step, so the code is counted with whatever the field already
    // holds. Waiting for scanField focus proves that Enter moved on before the code is typed.
    if (!qty.isEmpty()) {
        qtyField->setFocus();
        // Selecting first makes the typed quantity replace the old value instead of being appended
        // to it.
        qtyField->selectAll();
        QTest::keyClicks(qtyField, qty);
        QTest::keyClick(qtyField, Qt::Key_Return);
        QTRY_VERIFY(scan->hasFocus());
    }
    QTest::keyClicks(scan, code);
    QTest::keyClick(scan, Qt::Key_Return);
}

}  // namespace

// Each private slot is one scenario, run by QTEST_MAIN in declaration order.
class TestStokOpnameDialog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void countFromTheKeyboardAndPost();
    void theSessionIsThereAgainAfterClosing();
    void fitsTheWindow_data();
    void fitsTheWindow();
};

void TestStokOpnameDialog::countFromTheKeyboardAndPost() {
    TestEnv env;
    const BarangModel kopi = StokFixture::storedItem("KP01", "Kopi Bubuk", 10, 0, 24);
    // Kopi was stored with 24 per carton, so scanning KPDUS counts 24 pieces.
    db().execute("UPDATE barang SET barcode_dus = 'KPDUS' WHERE id = ?", {*kopi.id});
    const BarangModel teh = StokFixture::storedItem("TH01", "Teh Celup", 5);

    // Opened from the stock page's own button.
    StokView page;
    page.resize(1366, 768);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.findChild<QPushButton*>("stokOpnameButton")->click();
    StokOpnameDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = page.findChild<StokOpnameDialog*>()) != nullptr);
    QTRY_VERIFY(dialog->isVisible());
    QVERIFY(dialog->width() <= 1366 && dialog->height() <= 768);
    // There is no session until mulaiOpnameButton is pressed.
    QVERIFY(!dialog->sesi());
    dialog->findChild<QPushButton*>("mulaiOpnameButton")->click();
    QVERIFY(dialog->sesi());
    auto* scan = dialog->findChild<QLineEdit*>("scanField");
    QTRY_VERIFY(scan->hasFocus());

    // 1 carton by its barcode, then 3 more by the item code: the scans add up.
    hitung(*dialog, QString(), "KPDUS");
    hitung(*dialog, "3", "KP01");
    auto* table = dialog->findChild<QTableView*>("dihitungTable");
    // There is a single row because both scans hit the same item: 24 from the carton plus 3 typed
    // makes 27. Against the recorded 10, that gives +17.
    QTRY_COMPARE(table->model()->rowCount(), 1);
    auto cell = [&](int column) { return table->model()->index(0, column).data().toString(); };
    QCOMPARE(cell(OpnameListModel::DNama), QStringLiteral("Kopi Bubuk"));
    QCOMPARE(cell(OpnameListModel::DHitung), QStringLiteral("27"));
    QCOMPARE(cell(OpnameListModel::DStokTercatat), QStringLiteral("10"));
    QCOMPARE(cell(OpnameListModel::DSelisih), QStringLiteral("+17"));
    auto* tabs = dialog->findChild<QTabWidget*>("opnameTabs");
    QCOMPARE(tabs->tabText(0), QStringLiteral("Sudah Dihitung (1)"));
    QCOMPARE(tabs->tabText(1), QStringLiteral("Belum Dihitung (1)"));
    // After a scan, focus stays in the emptied scan field, ready for the next code.
    QVERIFY(scan->hasFocus());
    QCOMPARE(scan->text(), QString());

    // The uncounted list names the item left alone at posting.
    tabs->setCurrentIndex(1);
    auto* belum = dialog->findChild<QTableView*>("belumDihitungTable");
    QTRY_COMPARE(belum->model()->rowCount(), 1);
    QCOMPARE(belum->model()->index(0, OpnameListModel::BNama).data().toString(), QStringLiteral("Teh Celup"));

    // Posting asks for confirmation first, and the prompt counts the items that will keep their
    // stock.
    dialog->findChild<QPushButton*>("postingButton")->click();
    KonfirmasiHapusDialog* confirm = nullptr;
    QTRY_VERIFY((confirm = dialog->findChild<KonfirmasiHapusDialog*>()) != nullptr);
    QVERIFY(confirm->findChild<QLabel*>("konfirmasiText")
                ->text()
                .contains("1 barang belum dihitung: stoknya tidak diubah."));
    confirm->findChild<QPushButton*>("yaButton")->click();
    QTRY_VERIFY(!dialog->isVisible());
    // Kopi takes its counted 27, while teh, never counted, keeps 5. Posting ends the session.
    QCOMPARE(StokFixture::storedStok(*kopi.id), 27.0);
    QCOMPARE(StokFixture::storedStok(*teh.id), 5.0);
    QVERIFY(!StokOpnameController::instance().sesiAktif());
}

void TestStokOpnameDialog::theSessionIsThereAgainAfterClosing() {
    TestEnv env;
    const BarangModel kopi = StokFixture::storedItem("KP01", "Kopi Bubuk", 10);
    {
        StokOpnameDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.findChild<QPushButton*>("mulaiOpnameButton")->click();
        hitung(dialog, "4", "KP01");
        QTRY_COMPARE(dialog.findChild<QTableView*>("dihitungTable")->model()->rowCount(), 1);
        // A typo is refused with nothing counted.
        hitung(dialog, "", "XX99");
        QTRY_VERIFY(Notice::current(&dialog));
        QCOMPARE(Notice::current(&dialog)->text(), QStringLiteral("Barang tidak ditemukan!"));
        // The refused code wrote nothing, so only the row for the count of 4 remains.
        QCOMPARE(db().scalar("SELECT COUNT(*) FROM detail_stok_opname").toInt(), 1);
        dialog.findChild<QPushButton*>("tutupButton")->click();
    }
    // With the connection closed, the session the next dialog shows can only come from what was
    // stored.
    DatabaseHelper::instance().close();
    StokOpnameDialog again;
    again.show();
    QVERIFY(QTest::qWaitForWindowExposed(&again));
    QVERIFY(again.sesi());
    auto* table = again.findChild<QTableView*>("dihitungTable");
    QCOMPARE(table->model()->rowCount(), 1);
    QCOMPARE(table->model()->index(0, OpnameListModel::DHitung).data().toString(), QStringLiteral("4"));
    // Delete on the selected count drops it.
    table->setFocus();
    table->selectRow(0);
    // Removing the count deletes its stored detail row and leaves the item's stock at 10.
    QTest::keyClick(table, Qt::Key_Delete);
    QTRY_COMPARE(table->model()->rowCount(), 0);
    QCOMPARE(db().scalar("SELECT COUNT(*) FROM detail_stok_opname").toInt(), 0);
    QCOMPARE(StokFixture::storedStok(*kopi.id), 10.0);
}

void TestStokOpnameDialog::fitsTheWindow_data() {
    QTest::addColumn<QSize>("size");
    // The shop's screen and the smallest one supported.
    QTest::newRow("1366x768") << QSize(1366, 768);
    QTest::newRow("800x600") << QSize(800, 600);
}

// Within the window it was opened from, with its whole content laid out (nothing squeezed below its
// minimum), at the shop's screen and at the smallest one.
void TestStokOpnameDialog::fitsTheWindow() {
    QFETCH(QSize, size);
    TestEnv env;
    StokFixture::storedItem("KP01", "Kopi Bubuk", 10);
    StokView page;
    page.resize(size);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.findChild<QPushButton*>("stokOpnameButton")->click();
    StokOpnameDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = page.findChild<StokOpnameDialog*>()) != nullptr && dialog->isVisible());
    dialog->findChild<QPushButton*>("mulaiOpnameButton")->click();
    QVERIFY(dialog->sesi());
    // Lets the layout settle after the session starts, before any size is measured.
    QCoreApplication::processEvents();
    QVERIFY(dialog->width() <= size.width() && dialog->height() <= size.height());
    const QSize minimum = dialog->minimumSizeHint();
    // On failure, the message gives the minimum size the dialog needed.
    QVERIFY2(minimum.width() <= dialog->width() && minimum.height() <= dialog->height(),
             qPrintable(QStringLiteral("%1x%2").arg(minimum.width()).arg(minimum.height())));
    // A visible posting button shows that the bottom of the dialog was not cut off.
    QVERIFY(dialog->findChild<QPushButton*>("postingButton")->isVisible());
}

// Builds the QApplication and runs each slot, calling fitsTheWindow once per row of
// fitsTheWindow_data.
QTEST_MAIN(TestStokOpnameDialog)
#include "tst_stok_opname_dialog.moc"
