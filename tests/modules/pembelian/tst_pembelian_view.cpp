/*
 * Drives the purchase page the way a user would, with key presses and clicks on a shown window,
 * and checks both what the page displays and the rows it saves. seed() stores items and a supplier
 * and loads the shared item list before the page is built. The helpers read the line list through
 * its model and the card delegate's roles, and klik() hits buttons the delegate paints rather than
 * real widgets. Each case creates TestEnv before seeding and follows one keyboard flow through to
 * saving.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "core/widget/kartu_delegate.h"
#include "core/widget/notice.h"
#include "core/widget/pilihan_dialog.h"
#include "database/database_helper.h"
#include "modules/barang/controller/barang_controller.h"
#include "modules/pembelian/view/edit_pembelian_dialog.h"
#include "modules/pembelian/view/pembelian_view.h"
#include "repository/barang_repository.h"
#include "support/demo_items.h"
#include "support/test_env.h"

namespace {

Database& db() {
    return DatabaseHelper::instance().database();
}

// Kopi has a carton of 24 with barcode 899DUS at 5000 a piece and stock 10. Teh costs 3000 a
// piece, and the one supplier already owes 50000.
void seed() {
    BarangModel kopi = DemoItems::item("KP01", "Kopi Bubuk");
    kopi.isiDus = 24;
    kopi.barcodeDus = "899DUS";
    kopi.hargaModal = 5000;
    const qint64 id = BarangRepository::instance().insert(kopi);
    db().execute("UPDATE barang SET stok = 10 WHERE id = ?", {id});
    BarangModel teh = DemoItems::item("TH01", "Teh Celup");
    teh.hargaModal = 3000;
    BarangRepository::instance().insert(teh);
    db().insert("supplier", {{"nama", "CV Sumber"}, {"hutang", 50000.0}});
    // The page searches the shared list as the last page that loaded it left it.
    BarangController::instance().loadBarang();
}

// With no notice showing, the text is empty, so any compare against a message fails instead of
// crashing.
QString noticeText(QWidget* w) {
    QLabel* label = Notice::current(w);
    return label ? label->text() : QString();
}

QListView* lineList(QWidget& view) {
    return view.findChild<QListView*>("lineList");
}

// The subtitle role carries quantity, unit and price, e.g. "2 x Dus @ Rp 120.000", while the
// display role holds the item name.
QStringList lines(PembelianView& view) {
    QStringList out;
    const QAbstractItemModel* model = lineList(view)->model();
    for (int r = 0; r < model->rowCount(); ++r)
        out << model->index(r, 0).data(KartuDelegate::SubjudulRole).toString();
    return out;
}

// A click on a button the line's card draws, where the user sees it.
bool klik(QWidget& view, int row, const QString& tombol) {
    QListView* list = lineList(view);
    const QModelIndex i = list->model()->index(row, 0);
    // Scrolling first, then requiring the whole button rect inside the viewport, makes a hidden or
    // missing row return false instead of clicking whatever is drawn there.
    list->scrollTo(i);
    auto* delegate = qobject_cast<KartuDelegate*>(list->itemDelegate());
    const QRect r = delegate->tombolRect(list->visualRect(i), tombol);
    if (!i.isValid() || !list->viewport()->rect().contains(r))
        return false;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    return true;
}

}  // namespace

class TestPembelianView : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void creditPurchaseFromTheKeyboard();
    void expiryAndBatchFromTheKeyboard();
};

void TestPembelianView::creditPurchaseFromTheKeyboard() {
    TestEnv env;
    seed();
    PembelianView view;
    // The window is 1280 x 800 so the cards' buttons fit in view, which klik() requires.
    view.resize(1280, 800);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    auto* search = view.findChild<QLineEdit*>("searchField");
    auto* qty = view.findChild<QLineEdit*>("qtyField");
    QTRY_VERIFY(search->hasFocus());

    // A quantity of 0 buys nothing: refused, no line.
    qty->setFocus();
    qty->selectAll();
    // A quantity of 0 is accepted in the field; the refusal comes only when Enter in the search
    // tries to add the item.
    QTest::keyClicks(qty, "0");
    QTest::keyClick(qty, Qt::Key_Return);
    QTest::keyClicks(search, "TH01");
    QTest::keyClick(search, Qt::Key_Return);
    QCOMPARE(noticeText(&view), QStringLiteral("Jumlah harus lebih dari 0!"));
    QVERIFY(lines(view).isEmpty());

    // Quantity, Enter, then a scanner: the carton barcode and Enter add the entry exactly once.
    search->clear();
    qty->setFocus();
    qty->selectAll();
    QTest::keyClicks(qty, "2");
    QTest::keyClick(qty, Qt::Key_Return);
    QVERIFY(search->hasFocus());
    QTest::keyClicks(search, "899DUS");
    QTest::keyClick(search, Qt::Key_Return);
    // The wait is past the half-second typing delay, showing that the delayed search does not add
    // the scanned carton a second time.
    QTest::qWait(700);
    // 2 cartons at 24 x 5000 = 120000 each.
    QCOMPARE(lines(view), QStringList{"2 x Dus @ Rp 120.000"});
    QCOMPARE(lineList(view)->model()->index(0, 0).data().toString(), QStringLiteral("Kopi Bubuk"));
    // Lines are drawn, not built: more lines, the same widgets.
    const qsizetype widgetsWithOneLine = view.findChildren<QWidget*>().size();
    QCOMPARE(qty->text(), QStringLiteral("1"));
    QVERIFY(search->hasFocus());

    // Typing alone searches half a second later.
    QTest::keyClicks(search, "teh");
    // Straight after typing the count is unchanged; once the delay passes, the single match is
    // added without Enter.
    QCOMPARE(lines(view).size(), 1);
    QTRY_COMPARE(lines(view).size(), 2);
    QCOMPARE(lines(view).at(1), QStringLiteral("1 x PCS @ Rp 3.000"));
    // 240000 for the cartons + 3000 for the tea = 243000.
    QCOMPARE(view.findChild<QLabel*>("grandTotalLabel")->text(), QStringLiteral("Rp 243.000"));

    // Several entries: the choice dialog; the carton again merges into its line.
    QTest::keyClicks(search, "kopi");
    QTest::keyClick(search, Qt::Key_Return);
    PilihanDialog* pick = nullptr;
    QTRY_VERIFY((pick = view.findChild<PilihanDialog*>()) && pick->isVisible());
    QCOMPARE(pick->windowTitle(), QStringLiteral("Pilih Barang (kopi)"));
    QCOMPARE(pick->table()->model()->index(1, 0).data().toString(), QStringLiteral("Kopi Bubuk (Dus)"));
    // Row 1 is the carton. Down moves there from the first row and Enter takes it, merging into
    // the existing 2 cartons to make 3.
    QTest::keyClick(pick->table(), Qt::Key_Down);
    QTest::keyClick(pick->table(), Qt::Key_Return);
    QTRY_VERIFY(!view.findChild<PilihanDialog*>());
    QCOMPARE(lines(view).first(), QStringLiteral("3 x Dus @ Rp 120.000"));
    QTRY_VERIFY(search->hasFocus());

    // The line edit: letters keep the old quantity, the price becomes 144.000.
    QCOMPARE(view.findChildren<QWidget*>().size(), widgetsWithOneLine);
    QVERIFY(klik(view, 0, "editLineButton"));
    EditPembelianDialog* edit = nullptr;
    QTRY_VERIFY((edit = view.findChild<EditPembelianDialog*>()) && edit->isVisible());
    auto* jumlah = edit->findChild<QLineEdit*>("jumlahField");
    auto* harga = edit->findChild<QLineEdit*>("hargaField");
    QCOMPARE(jumlah->text(), QStringLiteral("3"));
    QCOMPARE(harga->text(), QStringLiteral("120.000"));
    jumlah->setText("dua");
    harga->clear();
    // The field adds the thousands separator while the digits are typed.
    QTest::keyClicks(harga, "144000");
    QCOMPARE(harga->text(), QStringLiteral("144.000"));
    QTest::mouseClick(edit->findChild<QPushButton*>("simpanButton"), Qt::LeftButton);
    QTRY_VERIFY(!view.findChild<EditPembelianDialog*>());
    QCOMPARE(lines(view).first(), QStringLiteral("3 x Dus @ Rp 144.000"));
    // 3 x 144000 + 3000 = 435000.
    QCOMPARE(view.findChild<QLabel*>("grandTotalLabel")->text(), QStringLiteral("Rp 435.000"));
    // Back in the search field for the next scan.
    QTRY_VERIFY(search->hasFocus());

    // An item whose carton has no barcode of its own: its exact code is the base unit at once, not
    // the list of both entries that share the code.
    BarangModel gula = DemoItems::item("GL01", "Gula Pasir");
    gula.isiDus = 10;
    gula.hargaModal = 1000;
    BarangRepository::instance().insert(gula);
    // The new item becomes searchable on the page only through this reload.
    BarangController::instance().loadBarang();
    QTest::keyClicks(search, "gl01");
    QTest::keyClick(search, Qt::Key_Return);
    // Enter adds at once, so a short wait is enough to show that no dialog opened.
    QTest::qWait(50);
    QVERIFY(!view.findChild<PilihanDialog*>());
    QCOMPARE(lines(view).size(), 3);
    QCOMPARE(lines(view).at(2), QStringLiteral("1 x PCS @ Rp 1.000"));
    // 435000 + 1000 = 436000; the Gula line is then removed by its card button.
    QCOMPARE(view.findChild<QLabel*>("grandTotalLabel")->text(), QStringLiteral("Rp 436.000"));
    QVERIFY(klik(view, 2, "hapusLineButton"));
    QCOMPARE(lines(view), (QStringList{"3 x Dus @ Rp 144.000", "1 x PCS @ Rp 3.000"}));

    // Credit without a supplier is refused; ticking and unticking clears the down payment.
    auto* tempo = view.findChild<QCheckBox*>("tempoCheck");
    auto* dp = view.findChild<QLineEdit*>("dpField");
    auto* simpan = view.findChild<QPushButton*>("simpanPembelianButton");
    tempo->setFocus();
    // Ticking shows the down-payment field. Unticking and ticking again leaves it empty, so a
    // typed amount does not survive the change.
    QTest::keyClick(tempo, Qt::Key_Space);
    QVERIFY(tempo->isChecked());
    QVERIFY(dp->isVisible());
    QTest::keyClicks(dp, "5000");
    QTest::keyClick(tempo, Qt::Key_Space);
    QTest::keyClick(tempo, Qt::Key_Space);
    QCOMPARE(dp->text(), QString());
    simpan->setFocus();
    QTest::keyClick(simpan, Qt::Key_Space);
    // The refusal stores nothing.
    QCOMPARE(noticeText(&view), QStringLiteral("Pilih Supplier jika ingin membayar secara Tempo!"));
    QCOMPARE(db().scalar("SELECT COUNT(*) FROM pembelian").toInt(), 0);

    // The supplier, a down payment of 100.000; a failed store keeps the lines and says why.
    auto* supplier = view.findChild<QComboBox*>("supplierCombo");
    supplier->setFocus();
    // Down selects CV Sumber, the only supplier.
    QTest::keyClick(supplier, Qt::Key_Down);
    QCOMPARE(supplier->currentText(), QStringLiteral("CV Sumber"));
    QTest::keyClicks(dp, "100000");
    QCOMPARE(dp->text(), QStringLiteral("100.000"));
    // The trigger refuses the ledger insert. The purchase count of 0 shows the whole save was
    // undone, and the lines stay on the page for a retry.
    db().execute(
        "CREATE TRIGGER t BEFORE INSERT ON riwayat_stok BEGIN SELECT RAISE(ABORT, 'disk penuh'); END");
    QTest::keyClick(simpan, Qt::Key_Space);
    QVERIFY2(noticeText(&view).startsWith("Gagal menyimpan pembelian: disk penuh"),
             qPrintable(noticeText(&view)));
    QCOMPARE(lines(view).size(), 2);
    QCOMPARE(db().scalar("SELECT COUNT(*) FROM pembelian").toInt(), 0);
    // Dropping the trigger lets the same lines save on the next press.
    db().execute("DROP TRIGGER t");

    QTest::keyClick(simpan, Qt::Key_Space);
    QCOMPARE(noticeText(&view), QStringLiteral("Pembelian sukses tersimpan!"));
    const auto p = db().rawQuery("SELECT * FROM pembelian");
    QCOMPARE(p.size(), 1);
    QCOMPARE(p.first().value("grand_total").toDouble(), 435000.0);
    QCOMPARE(p.first().value("bayar").toDouble(), 100000.0);
    // 435000 - 100000 = 335000 owed, so the debt becomes 50000 + 335000 = 385000.
    QCOMPARE(p.first().value("sisa_hutang").toDouble(), 335000.0);
    QCOMPARE(p.first().value("nama_supplier").toString(), QStringLiteral("CV Sumber"));
    QCOMPARE(p.first().value("catatan").toString(), QString());
    QCOMPARE(db().scalar("SELECT hutang FROM supplier").toDouble(), 385000.0);
    const auto kopi = db().rawQuery("SELECT stok, harga_modal FROM barang WHERE kode_item = 'KP01'");
    // 3 cartons x 24 = 72 pieces, at a new cost of 144000 / 24 = 6000. Each line writes its own
    // BLI row, hence two.
    QCOMPARE(kopi.first().value("stok").toDouble(), 10.0 + 72.0);
    QCOMPARE(kopi.first().value("harga_modal").toDouble(), 6000.0);
    QCOMPARE(db().scalar("SELECT COUNT(*) FROM riwayat_stok WHERE jenis_transaksi = 'BLI'").toInt(), 2);

    // The page is ready for the next purchase, and the shared list shows the new stock.
    QVERIFY(lines(view).isEmpty());
    QCOMPARE(supplier->currentIndex(), -1);
    QVERIFY(!tempo->isChecked());
    QCOMPARE(dp->text(), QString());
    QCOMPARE(view.findChild<QLabel*>("grandTotalLabel")->text(), QStringLiteral("Rp 0"));
    double stokKopi = -1;
    // Read from the controller's shared list, not the database, to show that the page refreshed it
    // after saving: 10 + 72 = 82.
    for (const BarangModel& b : BarangController::instance().items()) {
        if (b.kodeItem == QLatin1String("KP01"))
            stokKopi = b.stok;
    }
    QCOMPARE(stokKopi, 82.0);
}

// Quantity, Tab, the expiry date, Enter, the batch, Enter, the code, Enter: the line carries its lot,
// a bad date is refused with nothing added, and the saved line keeps both.
void TestPembelianView::expiryAndBatchFromTheKeyboard() {
    TestEnv env;
    seed();
    PembelianView view;
    view.resize(1280, 800);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    auto* search = view.findChild<QLineEdit*>("searchField");
    auto* qty = view.findChild<QLineEdit*>("qtyField");
    auto* tgl = view.findChild<QLineEdit*>("tglKedaluwarsaField");
    auto* batch = view.findChild<QLineEdit*>("batchField");
    QTRY_VERIFY(search->hasFocus());

    qty->setFocus();
    qty->selectAll();
    QTest::keyClicks(qty, "4");
    QTest::keyClick(qty, Qt::Key_Tab);
    QVERIFY(tgl->hasFocus());
    // An impossible day is taken by the field, and Enter still moves on; the date is only checked
    // when the line is added.
    QTest::keyClicks(tgl, "31/02/2026");
    QTest::keyClick(tgl, Qt::Key_Return);
    QVERIFY(batch->hasFocus());
    QTest::keyClicks(batch, "LOT-7");
    QTest::keyClick(batch, Qt::Key_Return);
    QVERIFY(search->hasFocus());
    QTest::keyClicks(search, "TH01");
    QTest::keyClick(search, Qt::Key_Return);
    // Nothing is added and focus goes back to the date so it can be corrected.
    QCOMPARE(noticeText(&view), QStringLiteral("Tanggal kedaluwarsa tidak valid! Tulis seperti 31/12/2026."));
    QVERIFY(lines(view).isEmpty());
    QVERIFY(tgl->hasFocus());

    tgl->selectAll();
    QTest::keyClicks(tgl, "28/02/2026");
    QTest::keyClick(tgl, Qt::Key_Return);
    // The batch text is still there, so Enter passes through it and Enter in the search adds the
    // line with both lot values.
    QTest::keyClick(batch, Qt::Key_Return);
    QTest::keyClick(search, Qt::Key_Return);
    QCOMPARE(lines(view), QStringList{"4 x PCS @ Rp 3.000  ·  Exp 28/02/2026  ·  Batch LOT-7"});
    // Both fields are emptied after adding, so the next line starts with no lot.
    QCOMPARE(tgl->text(), QString());
    QCOMPARE(batch->text(), QString());

    QTest::mouseClick(view.findChild<QPushButton*>("simpanPembelianButton"), Qt::LeftButton);
    QTRY_COMPARE(noticeText(&view), QStringLiteral("Pembelian sukses tersimpan!"));
    const QVariantMap line =
        db().rawQuery("SELECT tgl_kedaluwarsa, batch, id_riwayat FROM detail_pembelian").first();
    // The date is stored in year-month-day form, and id_riwayat ties the line to its own ledger
    // row of 4 coming in.
    QCOMPARE(line.value("tgl_kedaluwarsa").toString(), QStringLiteral("2026-02-28"));
    QCOMPARE(line.value("batch").toString(), QStringLiteral("LOT-7"));
    QVERIFY(db().scalar("SELECT 1 FROM riwayat_stok WHERE id = ? AND jenis_transaksi = 'BLI' AND masuk = 4",
                        {line.value("id_riwayat")})
                .isValid());
}

// Needs a full application object, because the page and its dialogs are widgets.
QTEST_MAIN(TestPembelianView)
#include "tst_pembelian_view.moc"
