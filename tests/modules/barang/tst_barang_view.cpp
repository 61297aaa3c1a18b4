/*
 * Drives the items page as a user would: it clicks buttons found by object name, types into fields
 * and clicks table rows, then reads back the database, the table model and the controller's
 * selection. Each test builds its own TestEnv and seeds rows through the shared Database before
 * creating BarangView, so the first list already holds them. The helpers in the anonymous
 * namespace find widgets by object name and fail the test when one is missing or hidden. Error and
 * confirmation dialogs are found as children of the view and closed through their own buttons.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>

#include "core/widget/error_dialog.h"
#include "core/widget/konfirmasi_hapus_dialog.h"
#include "database/database_helper.h"
#include "modules/barang/controller/barang_controller.h"
#include "modules/barang/model/barang_table_model.h"
#include "modules/barang/view/barang_view.h"
#include "modules/barang/view/kartu_stok_dialog.h"
#include "modules/supplier/controller/supplier_controller.h"
#include "support/test_env.h"

namespace {

// Every helper uses the one database the application uses, so the rows seeded here are the rows
// the view reads.
Database& db() {
    return DatabaseHelper::instance().database();
}

// Returns the first column of the first row as an int, which suits the COUNT(*) queries below.
int count(const QString& sql, const QVariantList& args = {}) {
    return db().scalar(sql, args).toInt();
}

// Returns an empty map when no row has the code, which the delete checks test with isEmpty().
QVariantMap rowOf(const QString& kode) {
    const auto rows = db().query("barang", "kode_item = ?", {kode});
    return rows.isEmpty() ? QVariantMap() : rows.first();
}

// An item stored the way an import leaves it: with stock, a brand and a supplier no one knows.
qint64 storeKopi() {
    // The returned id is later compared with the controller's selection and with the stored id
    // after a change.
    return db().insert("barang", {{"kode_item", "B001"},
                                  {"nama_barang", "Kopi Kapal Api"},
                                  {"satuan_dasar", "PCS"},
                                  {"stok", 7.0},
                                  {"merk", "Kapal Api"},
                                  {"supplier", "Toko Lama"},
                                  {"status_jual", 0},
                                  {"minimal_belanja_warung", 3},
                                  {"harga_dasar_ecer", 2500.0},
                                  {"is_poin_aktif", 1},
                                  {"created_at", "2024-12-01T08:00:00.000"}});
}

QLineEdit* field(QWidget& view, const char* name) {
    auto* f = view.findChild<QLineEdit*>(name);
    Q_ASSERT(f);
    return f;
}

// Clears the text and retypes it key by key rather than calling setText, so the field's own input
// handling runs. A read-only field ignores the keys.
void retype(QLineEdit* f, const QString& text) {
    f->setFocus();
    f->selectAll();
    QTest::keyClick(f, Qt::Key_Backspace);
    QTest::keyClicks(f, text);
}

// A hidden button fails the check, so a button the current mode hides can't be clicked by
// accident. QVERIFY2 returns from this helper only, and the failure is still recorded.
void click(QWidget& view, const char* name) {
    auto* b = view.findChild<QPushButton*>(name);
    Q_ASSERT(b);
    QVERIFY2(b->isVisible(), name);
    b->click();
}

// Searches the model by code because the tests don't fix the row order. Returns -1 when the code
// isn't listed, which makes clickRow's index invalid.
int rowOfKode(QWidget& view, const QString& kode) {
    auto* model = view.findChild<QTableView*>("barangTable")->model();
    for (int r = 0; r < model->rowCount(); ++r) {
        if (model->index(r, BarangTableModel::Kode).data().toString() == kode)
            return r;
    }
    return -1;
}

// Scrolls first so the row's rectangle lies inside the viewport. The real mouse click then goes
// through the view's own selection handling.
void clickRow(QWidget& view, const QString& kode) {
    auto* table = view.findChild<QTableView*>("barangTable");
    const QModelIndex index = table->model()->index(rowOfKode(view, kode), BarangTableModel::Nama);
    QVERIFY(index.isValid());
    table->scrollTo(index);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(index).center());
}

QString cell(QWidget& view, const QString& kode, int column) {
    auto* model = view.findChild<QTableView*>("barangTable")->model();
    return model->index(rowOfKode(view, kode), column).data().toString();
}

// No item chosen: the detail panel gives its room to the table.
bool showsEmptyPanel(QWidget& view) {
    return !view.findChild<QWidget*>("detailPanel")->isVisible();
}

// Polls until an error dialog child exists and is shown, up to qWaitFor's default timeout. Returns
// whatever the last poll found, null if none, and callers check it with QVERIFY.
ErrorDialog* errorDialog(QWidget& view) {
    ErrorDialog* dialog = nullptr;
    (void)QTest::qWaitFor([&] { return (dialog = view.findChild<ErrorDialog*>()) && dialog->isVisible(); });
    return dialog;
}

QString totalText(QWidget& view) {
    return view.findChild<QLabel*>("totalLabel")->text();
}

}  // namespace

class TestBarangView : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void addChangeAndDelete();
    void duplicateCodeStoresNothing();
    void searchNarrowsAndSavingKeepsTheSearch();
    void databaseFailureKeepsTheForm();
    void kartuStokReadsEachMonth();
    void columnsReachableByScrolling_data();
    void columnsReachableByScrolling();
};

void TestBarangView::addChangeAndDelete() {
    // The environment is created before the supplier, the seeded item and the view touch the
    // database.
    TestEnv env;
    SupplierModel agen;
    agen.nama = "CV Agen Jaya";
    // The supplier is stored before the view is built, and the combo box below then lists exactly
    // this one.
    QVERIFY(SupplierController::instance().addSupplier(agen));
    const qint64 kopi = storeKopi();
    BarangView view;
    view.resize(1600, 900);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Before any row is chosen the panel is hidden, and the total counts only the seeded item.
    QVERIFY(showsEmptyPanel(view));
    QCOMPARE(totalText(view), QStringLiteral("Total: 1 Item"));
    // QTRY polls because focus reaches the search box only after the window is shown.
    QTRY_VERIFY(field(view, "searchField")->hasFocus());

    // Add: prices are regrouped as typed; a count holding letters is refused until corrected.
    click(view, "tambahBaruButton");
    QVERIFY(!showsEmptyPanel(view));
    // A new item starts at stock 0 in a read-only field, and the ledger count checked after saving
    // stays 0.
    QCOMPARE(field(view, "stokField")->text(), QStringLiteral("0"));
    QVERIFY(field(view, "stokField")->isReadOnly());
    QVERIFY(view.findChild<QCheckBox*>("poinSwitch")->isChecked());
    // The spaces around the code are trimmed on save, since the row is later found as A001.
    QTest::keyClicks(field(view, "kodeItemField"), " A001 ");
    QTest::keyClicks(field(view, "namaBarangField"), "Gula Pasir");
    QTest::keyClicks(field(view, "kategoriField"), "Sembako");
    QTest::keyClicks(field(view, "satuanDasarField"), "Kg");
    QTest::keyClicks(field(view, "hargaModalField"), "12.500");
    QCOMPARE(field(view, "hargaModalField")->text(), QStringLiteral("12.500"));
    // The Rp prefix and the ,- tail are dropped as the text is typed, and the digits are regrouped
    // with dots.
    QTest::keyClicks(field(view, "hargaDasarEcerField"), "Rp 14000,-");
    QCOMPARE(field(view, "hargaDasarEcerField")->text(), QStringLiteral("14.000"));
    QTest::keyClicks(field(view, "stokMinimalField"), "1000");
    // Letters in the pack contents are accepted while typing and refused only on save.
    QTest::keyClicks(field(view, "isiPakRcgField"), "abc");
    QTest::keyClicks(field(view, "isiDusField"), "20");
    auto* supplier = view.findChild<QComboBox*>("supplierBox");
    QCOMPARE(supplier->count(), 1);
    // A new item has no supplier preselected.
    QCOMPARE(supplier->currentIndex(), -1);
    supplier->setCurrentIndex(supplier->findText("CV Agen Jaya"));
    // Points start on for a new item (checked above), so this click stores 0.
    view.findChild<QCheckBox*>("poinSwitch")->click();
    click(view, "simpanButton");
    ErrorDialog* refused = errorDialog(view);
    QVERIFY(refused);
    QCOMPARE(refused->findChild<QLabel*>("errorMessage")->text(),
             QStringLiteral("Isi Per Pak / Rcg harus bilangan bulat 0 sampai 1.000.000!"));
    refused->findChild<QPushButton*>("closeButton")->click();
    QTRY_VERIFY(!view.findChild<ErrorDialog*>());
    // The refused save wrote nothing, so only the seeded item is stored.
    QCOMPARE(count("SELECT COUNT(*) FROM barang"), 1);
    // An empty pack field is stored as 0, meaning no pack.
    field(view, "isiPakRcgField")->clear();
    click(view, "simpanButton");
    QVERIFY(!view.findChild<ErrorDialog*>());
    // A successful save hides the panel and the total rises to 2.
    QVERIFY(showsEmptyPanel(view));
    QCOMPARE(totalText(view), QStringLiteral("Total: 2 Item"));

    QVariantMap gula = rowOf("A001");
    QCOMPARE(gula.value("nama_barang").toString(), QStringLiteral("Gula Pasir"));
    QCOMPARE(gula.value("satuan_dasar").toString(), QStringLiteral("Kg"));
    QCOMPARE(gula.value("harga_modal").toDouble(), 12500.0);
    QCOMPARE(gula.value("harga_dasar_ecer").toDouble(), 14000.0);
    QCOMPARE(gula.value("stok_minimal").toDouble(), 1000.0);
    QCOMPARE(gula.value("isi_pak_rcg").toInt(), 0);
    QCOMPARE(gula.value("isi_dus").toInt(), 20);
    QCOMPARE(gula.value("stok").toDouble(), 0.0);
    QCOMPARE(gula.value("merk").toString(), QString());
    // A new item is saved with status_jual 1, unlike the seeded item's 0.
    QCOMPARE(gula.value("status_jual").toInt(), 1);
    QCOMPARE(gula.value("is_poin_aktif").toInt(), 0);
    QCOMPARE(gula.value("supplier").toString(), QStringLiteral("CV Agen Jaya"));
    // created_at comes from the test environment's clock, so the expected time is fixed.
    QCOMPARE(gula.value("created_at").toString(), QStringLiteral("2025-03-05T09:07:00.000"));
    QCOMPARE(count("SELECT COUNT(*) FROM riwayat_stok"), 0);  // a new item never opens with stock

    // The list and the form show stock in their own forms.
    QCOMPARE(cell(view, "B001", BarangTableModel::Stok), QStringLiteral("7.0"));
    QCOMPARE(cell(view, "B001", BarangTableModel::HargaJual), QStringLiteral("2.500"));
    clickRow(view, "B001");
    QVERIFY(!showsEmptyPanel(view));
    QCOMPARE(field(view, "kodeItemField")->text(), QStringLiteral("B001"));
    QCOMPARE(field(view, "stokField")->text(), QStringLiteral("7"));
    // A chosen row opens read-only, with the supplier box disabled, until Ubah is pressed.
    QVERIFY(field(view, "namaBarangField")->isReadOnly());
    QVERIFY(!view.findChild<QComboBox*>("supplierBox")->isEnabled());
    // The supplier box has no entry for Toko Lama, so it shows no choice.
    QCOMPARE(view.findChild<QComboBox*>("supplierBox")->currentIndex(), -1);  // "Toko Lama" is unknown
    auto* table = view.findChild<QTableView*>("barangTable");
    const QModelIndex kopiIndex = table->model()->index(rowOfKode(view, "B001"), 0);
    // The seeded item has a background colour in the list and the new one has none. Only the
    // presence of a colour is checked.
    QVERIFY(kopiIndex.data(Qt::BackgroundRole).value<QColor>().isValid());
    QVERIFY(!table->model()->index(rowOfKode(view, "A001"), 0).data(Qt::BackgroundRole).isValid());
    QCOMPARE(BarangController::instance().selected()->id, std::optional<qint64>(kopi));

    // Change: the stock, brand, status, minimum purchase and creation time stay as stored.
    click(view, "ubahButton");
    QVERIFY(!field(view, "namaBarangField")->isReadOnly());
    // Stock stays read-only in edit mode too.
    QVERIFY(field(view, "stokField")->isReadOnly());
    QVERIFY(!view.findChild<QPushButton*>("ubahButton")->isVisible());
    retype(field(view, "hargaDasarEcerField"), "3000");
    QCOMPARE(field(view, "hargaDasarEcerField")->text(), QStringLiteral("3.000"));
    retype(field(view, "stokField"), "99");  // read-only: nothing changes
    // Moving the clock makes updated_at differ from both created_at and the time of the earlier
    // add.
    env.clock().set(QDateTime(QDate(2025, 3, 6), QTime(10, 0)));
    // Stock is written straight to the database just before the save, and 7 is what the row holds
    // afterwards, not the 99 typed into the read-only field.
    db().execute("UPDATE barang SET stok = 7 WHERE id = ?", {kopi});
    click(view, "simpanButton");
    QVERIFY(showsEmptyPanel(view));
    QVariantMap changed = rowOf("B001");
    QCOMPARE(changed.value("id").toLongLong(), kopi);
    QCOMPARE(changed.value("harga_dasar_ecer").toDouble(), 3000.0);
    QCOMPARE(changed.value("stok").toDouble(), 7.0);
    QCOMPARE(changed.value("merk").toString(), QStringLiteral("Kapal Api"));
    // status_jual, minimal_belanja_warung and created_at are not taken from the form, so the
    // stored values survive the save.
    QCOMPARE(changed.value("status_jual").toInt(), 0);
    QCOMPARE(changed.value("minimal_belanja_warung").toInt(), 3);
    QCOMPARE(changed.value("created_at").toString(), QStringLiteral("2024-12-01T08:00:00.000"));
    QCOMPARE(changed.value("updated_at").toString(), QStringLiteral("2025-03-06T10:00:00.000"));
    // The unknown supplier showed as no choice, so the save writes an empty supplier.
    QCOMPARE(changed.value("supplier").toString(), QString());  // no match: saved as none
    QCOMPARE(cell(view, "B001", BarangTableModel::HargaJual), QStringLiteral("3.000"));

    // Delete: "TIDAK" keeps the item, "YA" deletes it and empties the panel.
    clickRow(view, "A001");
    click(view, "hapusButton");
    auto* confirm = view.findChild<KonfirmasiHapusDialog*>();
    QVERIFY(confirm && confirm->isVisible());
    QCOMPARE(confirm->windowTitle(), QStringLiteral("Konfirmasi Hapus"));
    // TIDAK closes the confirmation without deleting.
    confirm->findChild<QPushButton*>("tidakButton")->click();
    QTRY_VERIFY(!view.findChild<KonfirmasiHapusDialog*>());
    QVERIFY(!rowOf("A001").isEmpty());
    click(view, "hapusButton");
    confirm = view.findChild<KonfirmasiHapusDialog*>();
    QVERIFY(confirm);
    confirm->findChild<QPushButton*>("yaButton")->click();
    // QTRY runs the event loop while it polls, so a dialog that goes away after the click is
    // awaited.
    QTRY_VERIFY(!view.findChild<KonfirmasiHapusDialog*>());
    QVERIFY(rowOf("A001").isEmpty());
    QVERIFY(showsEmptyPanel(view));
    QCOMPARE(totalText(view), QStringLiteral("Total: 1 Item"));
    // The delete also clears the controller's selection.
    QVERIFY(!BarangController::instance().selected().has_value());
}

void TestBarangView::duplicateCodeStoresNothing() {
    TestEnv env;
    storeKopi();
    // A second item is inserted directly so that a change to an existing code can be tried later.
    db().insert("barang", {{"kode_item", "A001"}, {"nama_barang", "Gula"}, {"satuan_dasar", "PCS"}});
    BarangView view;
    view.resize(1600, 900);
    view.show();

    // A new item under a code in use.
    click(view, "tambahBaruButton");
    QTest::keyClicks(field(view, "kodeItemField"), "B001");
    QTest::keyClicks(field(view, "namaBarangField"), "Kopi Lain");
    // The code is already taken, so the save is refused and the message names the code.
    click(view, "simpanButton");
    ErrorDialog* dialog = errorDialog(view);
    QVERIFY(dialog);
    QCOMPARE(dialog->findChild<QLabel*>("errorMessage")->text(),
             QStringLiteral("Gagal! Kode Item 'B001' sudah digunakan."));
    dialog->findChild<QPushButton*>("closeButton")->click();
    QTRY_VERIFY(!view.findChild<ErrorDialog*>());
    // Nothing was added, and the stored B001 keeps its name.
    QCOMPARE(count("SELECT COUNT(*) FROM barang"), 2);
    QCOMPARE(rowOf("B001").value("nama_barang").toString(), QStringLiteral("Kopi Kapal Api"));
    // The form stays as it was, still adding.
    QCOMPARE(field(view, "namaBarangField")->text(), QStringLiteral("Kopi Lain"));
    // The save button is still shown, which means the form is still in adding mode.
    QVERIFY(view.findChild<QPushButton*>("simpanButton")->isVisible());
    click(view, "batalButton");
    QVERIFY(showsEmptyPanel(view));

    // An item changed to another item's code; keeping its own code is no conflict.
    clickRow(view, "A001");
    click(view, "ubahButton");
    // A001 tries to take B001's code.
    retype(field(view, "kodeItemField"), "B001");
    click(view, "simpanButton");
    dialog = errorDialog(view);
    QVERIFY(dialog);
    QCOMPARE(dialog->findChild<QLabel*>("errorMessage")->text(),
             QStringLiteral("Gagal! Kode Item 'B001' sudah digunakan."));
    dialog->findChild<QPushButton*>("closeButton")->click();
    QTRY_VERIFY(!view.findChild<ErrorDialog*>());
    // The stored row is untouched, while the form keeps the rejected code so it can be corrected.
    QCOMPARE(rowOf("A001").value("nama_barang").toString(), QStringLiteral("Gula"));
    QCOMPARE(field(view, "kodeItemField")->text(), QStringLiteral("B001"));
    // Going back to its own code passes, because the item does not conflict with itself.
    retype(field(view, "kodeItemField"), "A001");
    retype(field(view, "namaBarangField"), "Gula Pasir");
    click(view, "simpanButton");
    QVERIFY(!view.findChild<ErrorDialog*>());
    QCOMPARE(rowOf("A001").value("nama_barang").toString(), QStringLiteral("Gula Pasir"));
}

void TestBarangView::searchNarrowsAndSavingKeepsTheSearch() {
    TestEnv env;
    storeKopi();
    db().insert("barang", {{"kode_item", "A001"}, {"nama_barang", "Gula Pasir"}, {"satuan_dasar", "PCS"}});
    db().insert("barang", {{"kode_item", "K02"}, {"nama_barang", "Kopi Susu"}, {"satuan_dasar", "PCS"}});
    BarangView view;
    view.resize(1600, 900);
    view.show();
    auto* search = field(view, "searchField");
    // ko matches the two items named Kopi and not Gula Pasir.
    QTest::keyClicks(search, "ko");
    QCOMPARE(totalText(view), QStringLiteral("Total: 2 Item"));
    // The box now reads koPI k, which matches Kopi Kapal Api but not Kopi Susu.
    QTest::keyClicks(search, "PI k");  // ASCII letters match in any case
    QCOMPARE(totalText(view), QStringLiteral("Total: 1 Item"));
    // The No column renumbers the filtered rows from 1.
    QCOMPARE(cell(view, "B001", BarangTableModel::No), QStringLiteral("1"));
    // A search of spaces only counts as empty, so all three items come back.
    retype(search, "   ");
    QCOMPARE(totalText(view), QStringLiteral("Total: 3 Item"));
    retype(search, "A001");  // a scanned code
    QCOMPARE(totalText(view), QStringLiteral("Total: 1 Item"));

    clickRow(view, "A001");
    click(view, "ubahButton");
    // The item is changed while the search is active.
    retype(field(view, "hargaModalField"), "900");
    click(view, "simpanButton");
    // The list still matches the box that holds the search.
    QCOMPARE(search->text(), QStringLiteral("A001"));
    QCOMPARE(totalText(view), QStringLiteral("Total: 1 Item"));
    // After the save the filtered list is rebuilt, and its numbering starts at 1 again.
    QCOMPARE(cell(view, "A001", BarangTableModel::No), QStringLiteral("1"));
    retype(search, "");
    QCOMPARE(totalText(view), QStringLiteral("Total: 3 Item"));
}

void TestBarangView::databaseFailureKeepsTheForm() {
    TestEnv env;
    storeKopi();
    BarangView view;
    view.resize(1600, 900);
    view.show();
    // SQLite triggers abort every insert and every delete on barang with a message, so the
    // controller's write fails inside the database rather than in form validation.
    db().execute(
        "CREATE TRIGGER no_insert BEFORE INSERT ON barang BEGIN SELECT RAISE(ABORT, 'disk penuh'); END");
    db().execute(
        "CREATE TRIGGER no_delete BEFORE DELETE ON barang BEGIN SELECT RAISE(ABORT, 'terkunci'); END");

    click(view, "tambahBaruButton");
    QTest::keyClicks(field(view, "kodeItemField"), "C001");
    QTest::keyClicks(field(view, "hargaModalField"), "5000");
    // The save reaches the trigger, and the dialog shows the database's own message text.
    click(view, "simpanButton");
    ErrorDialog* dialog = errorDialog(view);
    QVERIFY(dialog);
    QVERIFY2(dialog->findChild<QLabel*>("errorMessage")->text().contains("disk penuh"),
             qPrintable(dialog->findChild<QLabel*>("errorMessage")->text()));
    dialog->findChild<QPushButton*>("closeButton")->click();
    QTRY_VERIFY(!view.findChild<ErrorDialog*>());
    // The failed insert stored nothing.
    QCOMPARE(count("SELECT COUNT(*) FROM barang"), 1);
    // The form keeps the typed code and the regrouped price and stays editable, so the save can be
    // tried again.
    QCOMPARE(field(view, "kodeItemField")->text(), QStringLiteral("C001"));
    QCOMPARE(field(view, "hargaModalField")->text(), QStringLiteral("5.000"));
    QVERIFY(!field(view, "kodeItemField")->isReadOnly());

    // A delete that fails leaves the confirmation open and the item in place.
    clickRow(view, "B001");
    click(view, "hapusButton");
    auto* confirm = view.findChild<KonfirmasiHapusDialog*>();
    QVERIFY(confirm);
    // YA now reaches the delete trigger.
    confirm->findChild<QPushButton*>("yaButton")->click();
    // A short wait lets any queued close run, yet the confirmation must still be open.
    QTest::qWait(50);
    QVERIFY(confirm->isVisible());
    QCOMPARE(count("SELECT COUNT(*) FROM barang"), 1);
    // The item stays chosen and shown in the panel.
    QVERIFY(!showsEmptyPanel(view));
    // Closing with TIDAK leaves no dialog open when the test ends.
    confirm->findChild<QPushButton*>("tidakButton")->click();
}

void TestBarangView::kartuStokReadsEachMonth() {
    TestEnv env;
    db().insert("barang", {{"kode_item", "A001"}, {"nama_barang", "Gula Pasir"}, {"satuan_dasar", "Kg"}});
    // A001 is the only row so far, so the plain SELECT returns its id.
    const qint64 gula = db().scalar("SELECT id FROM barang").toLongLong();
    const qint64 other =
        db().insert("barang", {{"kode_item", "Z9"}, {"nama_barang", "Lain"}, {"satuan_dasar", "PCS"}});
    // Writes one ledger row straight to riwayat_stok. qty is masuk plus keluar because one of the
    // two is 0, and only KSR rows get a keterangan, so the card shows "-" for the others.
    auto ledger = [](qint64 id, const QString& jenis, const QVariant& no, double masuk, double keluar,
                     double saldo, const QVariant& pihak, const QString& at) {
        db().insert("riwayat_stok",
                    {{"id_barang", id},
                     {"jenis_transaksi", jenis},
                     {"qty", masuk + keluar},
                     {"satuan", "Kg"},
                     {"no_transaksi", no},
                     {"keterangan", jenis == "KSR" ? QVariant("Penjualan Kasir") : QVariant()},
                     {"masuk", masuk},
                     {"keluar", keluar},
                     {"saldo", saldo},
                     {"nama_pihak", pihak},
                     {"created_at", at}});
    };
    // The card lists a month's rows in the order the ledger got them.
    ledger(gula, "Saldo Awal", "SA-1", 2500.4, 0, 2500.4, QVariant(), "2025-03-01T07:05:00.000");
    ledger(gula, "KSR", "N-250314093005", 0, 3, 2497.4, "UMUM/CASH", "2025-03-14T09:30:05.000");
    ledger(gula, "BLI", "B-250210", 10, 0, 10, "CV Agen", "2025-02-10T11:00:00.000");
    // Another item's row in the same month must not appear on A001's card.
    ledger(other, "KSR", "N-X", 0, 1, 0, "UMUM/CASH", "2025-03-02T10:00:00.000");
    // The same month a year earlier shows only once the year box is changed.
    ledger(gula, "BLI", "B-240310", 5, 0, 5, "CV Agen", "2024-03-10T11:00:00.000");

    BarangView view;
    view.resize(1600, 900);
    view.show();
    clickRow(view, "A001");
    click(view, "kartuStokButton");
    auto* card = view.findChild<KartuStokDialog*>();
    QVERIFY(card && card->isVisible());
    // The title puts the name in upper case.
    QCOMPARE(card->findChild<QLabel*>("kartuStokTitle")->text(),
             QStringLiteral("⟲  KARTU STOK : A001 - GULA PASIR"));
    QCOMPARE(card->findChild<QLabel*>("satuanLabel")->text(), QStringLiteral("Satuan: Kg"));
    auto* month = card->findChild<QComboBox*>("monthBox");
    auto* year = card->findChild<QComboBox*>("yearBox");
    // The card opens on the month and year of the test environment's clock.
    QCOMPARE(month->currentText(), QStringLiteral("Maret"));
    QStringList years;
    for (int i = 0; i < year->count(); ++i)
        years << year->itemText(i);
    // The years offered don't come from the ledger, since 2023 and 2026 hold no rows.
    QCOMPARE(years, (QStringList{"2023", "2024", "2025", "2026"}));
    QCOMPARE(year->currentText(), QStringLiteral("2025"));

    auto* table = card->findChild<QTableView*>("kartuStokTable");
    auto* model = table->model();
    auto rowTexts = [model](int r) {
        QStringList cells;
        for (int c = 0; c < model->columnCount(); ++c)
            cells << model->index(r, c).data().toString();
        return cells;
    };
    QVERIFY(table->isVisible());
    // Only A001's two rows of the open month are listed. The February row, the other item's row
    // and the earlier year's row are left out.
    QCOMPARE(model->rowCount(), 2);
    // Quantities show rounded to whole units with dot groups, so 2500.4 shows as 2.500 and 2497.4
    // as 2.497. A missing keterangan or party shows as "-".
    QCOMPARE(rowTexts(0),
             (QStringList{"SA-1", "01/03/2025 07:05", "Saldo Awal", "-", "2.500", "0", "2.500", "-"}));
    QCOMPARE(rowTexts(1), (QStringList{"N-250314093005", "14/03/2025 09:30", "KSR", "Penjualan Kasir", "0",
                                       "3", "2.497", "UMUM/CASH"}));

    // Every change of period reads afresh: a row written meanwhile shows up.
    ledger(gula, "Masuk", "STK-1", 1, 0, 11, "Gudang/Admin", "2025-02-20T08:00:00.000");
    // Key_Up moves the month box one entry back.
    QTest::keyClick(month, Qt::Key_Up);  // Februari
    QCOMPARE(month->currentText(), QStringLiteral("Februari"));
    QCOMPARE(model->rowCount(), 2);
    QCOMPARE(rowTexts(0).first(), QStringLiteral("B-250210"));
    QCOMPARE(rowTexts(1).first(), QStringLiteral("STK-1"));

    // Changing the year alone also reads afresh. That February has no rows, so the empty label
    // replaces the table.
    year->setCurrentIndex(year->findText("2024"));  // February 2024: nothing
    auto* empty = card->findChild<QLabel*>("emptyLabel");
    QVERIFY(empty->isVisible());
    QCOMPARE(empty->text(), QStringLiteral("Tidak ada riwayat pergerakan stok di bulan ini."));
    // Back to March in the earlier year, where the table returns with the one row of that month.
    month->setCurrentIndex(month->findText("Maret"));  // March 2024
    QVERIFY(table->isVisible());
    QCOMPARE(model->rowCount(), 1);
    QCOMPARE(rowTexts(0).first(), QStringLiteral("B-240310"));

    card->findChild<QPushButton*>("closeButton")->click();
    QTRY_VERIFY(!view.findChild<KartuStokDialog*>());
}

void TestBarangView::columnsReachableByScrolling_data() {
    QTest::addColumn<int>("width");
    QTest::newRow("1366 x 768") << 1366;
    QTest::newRow("1600 x 900") << 1600;
    QTest::newRow("1920 x 1080") << 1920;
}

void TestBarangView::columnsReachableByScrolling() {
    QFETCH(int, width);
    TestEnv env;
    storeKopi();
    BarangView view;
    // The height keeps 16:9, so 1366 gives 768, 1600 gives 900 and 1920 gives 1080.
    view.resize(width, width * 9 / 16);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    auto* table = view.findChild<QTableView*>("barangTable");
    // The table keeps its full width and scrolls sideways where the list is narrower, so every
    // column, Stok and the price included, can be brought into view whole.
    QTest::qWait(50);
    // Every column except Nama keeps the fixed width the model gives it.
    for (int c = 0; c < BarangTableModel::ColumnCount; ++c) {
        if (c != BarangTableModel::Nama)  // the name takes what is left
            QCOMPARE(table->columnWidth(c), BarangTableModel::columnWidth(c));
    }
    auto* bar = table->horizontalScrollBar();
    // Scrolled fully right, the price column's right edge lies within the viewport and Stok's left
    // edge is not cut off.
    bar->setValue(bar->maximum());
    QVERIFY2(table->columnViewportPosition(BarangTableModel::HargaJual) +
                     table->columnWidth(BarangTableModel::HargaJual) <=
                 table->viewport()->width(),
             qPrintable(QString::number(table->viewport()->width())));
    QVERIFY(table->columnViewportPosition(BarangTableModel::Stok) >= 0);

    // The stock card's headers are never cut either.
    clickRow(view, "B001");
    click(view, "kartuStokButton");
    auto* card = view.findChild<KartuStokDialog*>();
    QVERIFY(card);
    auto* cardTable = card->findChild<QTableView*>();
    // Each stock card column is at least as wide as its header's size hint, so the header text
    // fits.
    for (int c = 0; c < cardTable->model()->columnCount(); ++c)
        QVERIFY2(cardTable->columnWidth(c) >= cardTable->horizontalHeader()->sectionSizeHint(c),
                 qPrintable(cardTable->model()->headerData(c, Qt::Horizontal).toString()));
    // reject() closes the card directly.
    card->reject();
}

QTEST_MAIN(TestBarangView)
#include "tst_barang_view.moc"
