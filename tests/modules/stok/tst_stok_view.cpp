#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>

#include "core/widget/notice.h"
#include "core/widget/pilihan_dialog.h"
#include "database/database_helper.h"
#include "modules/stok/controller/stok_controller.h"
#include "modules/stok/model/riwayat_stok_list_model.h"
#include "modules/stok/view/stok_view.h"
#include "repository/barang_repository.h"
#include "repository/stok_ledger.h"
#include "support/demo_items.h"
#include "support/stok_fixture.h"
#include "support/test_env.h"

namespace {

Database& db() {
    return DatabaseHelper::instance().database();
}

qint64 store(const QString& kode, const QString& nama, double stok, int isiDus = 0) {
    return *StokFixture::storedItem(kode, nama, stok, 0, isiDus).id;
}

QString noticeText(QWidget* w) {
    QLabel* label = Notice::current(w);
    return label ? label->text() : QString();
}

}  // namespace

class TestStokView : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void adjustmentFromTheKeyboard();
    void lookupChoicesAndRefusals();
    void movementListKeepsItsPlace();
    void opnameSaysWhyAndHowFarOff();
};

// Action, code, Enter, quantity and unit, Enter: the movement is stored and listed first.
void TestStokView::adjustmentFromTheKeyboard() {
    TestEnv env;
    const qint64 kopi = store("KP01", "Kopi Bubuk", 10, 24);
    store("KP02", "Kopi Susu", 3);
    StokView view;
    view.resize(1280, 800);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QTRY_VERIFY(view.findChild<QLabel*>("emptyRiwayatLabel")->isVisible());
    QVERIFY(view.findChild<QLabel*>("pilihAksiLabel")->isVisible());

    auto* masuk = view.findChild<QPushButton*>("masukButton");
    QTRY_VERIFY(masuk->hasFocus());
    QTest::keyClick(masuk, Qt::Key_Return);
    QCOMPARE(view.aksi(), QStringLiteral("Masuk"));
    QCOMPARE(view.findChild<QLabel*>("panelHeader")->text(), QStringLiteral("▦  INPUT ITEM MASUK"));
    QVERIFY(view.findChild<QLabel*>("cariDuluLabel")->isVisible());
    auto* search = view.findChild<QLineEdit*>("searchField");
    QTRY_VERIFY(search->hasFocus());
    // The code in small letters selects that item directly.
    QTest::keyClicks(search, "kp01");
    QTest::keyClick(search, Qt::Key_Return);
    auto* jumlah = view.findChild<QLineEdit*>("jumlahField");
    QTRY_VERIFY(jumlah->hasFocus());
    QCOMPARE(search->text(), QString());
    QCOMPARE(view.findChild<QLabel*>("itemKodeLabel")->text(), QStringLiteral("Kode: KP01"));
    QCOMPARE(view.findChild<QLabel*>("itemStokLabel")->text(), QStringLiteral("10 PCS"));
    auto* satuan = view.findChild<QComboBox*>("satuanCombo");
    QCOMPARE(satuan->count(), 2);  // base unit and "Dus": no pack
    QCOMPARE(satuan->currentText(), QStringLiteral("PCS"));

    // The comma is filtered out; "2" then the carton from the unit choice.
    QTest::keyClicks(jumlah, "2,");
    QCOMPARE(jumlah->text(), QStringLiteral("2"));
    QTest::keyClick(jumlah, Qt::Key_Tab);
    QTRY_VERIFY(satuan->hasFocus());
    QTest::keyClick(satuan, Qt::Key_Down);
    QCOMPARE(satuan->currentText(), QStringLiteral("Dus"));
    jumlah->setFocus();
    QTest::keyClick(jumlah, Qt::Key_Return);

    QCOMPARE(noticeText(&view), QStringLiteral("Stok berhasil diperbarui!"));
    QCOMPARE(db().scalar("SELECT stok FROM barang WHERE id = ?", {kopi}).toDouble(), 58.0);
    const auto rows = db().rawQuery("SELECT * FROM riwayat_stok");
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().value("satuan").toString(), QStringLiteral("Dus"));
    QCOMPARE(rows.first().value("qty").toDouble(), 2.0);
    QCOMPARE(rows.first().value("masuk").toDouble(), 48.0);
    // Back to the start, with the new movement as the first row.
    QVERIFY(view.aksi().isEmpty());
    QVERIFY(view.findChild<QLabel*>("pilihAksiLabel")->isVisible());
    QCOMPARE(jumlah->text(), QStringLiteral("1"));
    auto* table = view.findChild<QTableView*>("riwayatTable");
    QTRY_VERIFY(table->isVisible());
    QCOMPARE(table->model()->rowCount(), 1);
    QCOMPARE(table->model()->index(0, 1).data().toString(), QStringLiteral("Kopi Bubuk"));
    QCOMPARE(table->model()->index(0, 4).data().toString(), QStringLiteral("58.00"));
    QCOMPARE(table->model()->index(0, 0).data().toString(), QStringLiteral("05/03/2025 09:07"));
}

void TestStokView::lookupChoicesAndRefusals() {
    TestEnv env;
    store("KP01", "Kopi Bubuk", 10);
    const qint64 susu = store("KP02", "Kopi Susu", 40);
    StokView view;
    view.resize(1280, 800);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QTest::mouseClick(view.findChild<QPushButton*>("opnameButton"), Qt::LeftButton);
    auto* search = view.findChild<QLineEdit*>("searchField");
    QTRY_VERIFY(search->hasFocus());

    QTest::keyClicks(search, "garam");
    QTest::keyClick(search, Qt::Key_Return);
    QCOMPARE(noticeText(&view), QStringLiteral("Barang tidak ditemukan!"));
    QCOMPARE(search->text(), QString());

    // Two names hold "kopi": the choice dialog; Escape clears the search.
    QTest::keyClicks(search, "KOPI");
    QTest::keyClick(search, Qt::Key_Return);
    PilihanDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = view.findChild<PilihanDialog*>()) && dialog->isVisible());
    QCOMPARE(dialog->windowTitle(), QStringLiteral("⌕  Daftar Item (Kata Kunci: kopi)"));
    QCOMPARE(dialog->table()->model()->rowCount(), 2);
    QCOMPARE(dialog->table()->model()->index(1, 2).data().toString(), QStringLiteral("40"));
    QTest::keyClick(dialog->table(), Qt::Key_Escape);
    QTRY_VERIFY(!view.findChild<PilihanDialog*>());
    QVERIFY(!view.selectedBarang());
    QCOMPARE(search->text(), QString());

    QTest::keyClicks(search, "kopi");
    QTest::keyClick(search, Qt::Key_Return);
    QTRY_VERIFY((dialog = view.findChild<PilihanDialog*>()) && dialog->isVisible());
    QTest::keyClick(dialog->table(), Qt::Key_Down);
    QTest::keyClick(dialog->table(), Qt::Key_Return);
    QTRY_VERIFY(!view.findChild<PilihanDialog*>());
    QCOMPARE(view.selectedBarang()->kodeItem, QStringLiteral("KP02"));
    auto* jumlah = view.findChild<QLineEdit*>("jumlahField");
    QTRY_VERIFY(jumlah->hasFocus());

    // 0 is refused (an opname cannot set 0); the panel keeps the item.
    jumlah->clear();
    QTest::keyClicks(jumlah, "0");
    QTest::keyClick(jumlah, Qt::Key_Return);
    QCOMPARE(noticeText(&view), QStringLiteral("Jumlah harus lebih dari 0!"));
    QCOMPARE(db().scalar("SELECT COUNT(*) FROM riwayat_stok").toInt(), 0);

    // A failing write: the message, and the panel as it was.
    db().execute(
        "CREATE TRIGGER t BEFORE INSERT ON riwayat_stok BEGIN SELECT RAISE(ABORT, 'disk penuh'); END");
    jumlah->clear();
    QTest::keyClicks(jumlah, "1.5");
    QTest::keyClick(jumlah, Qt::Key_Return);
    QVERIFY2(noticeText(&view).startsWith("Error Database: disk penuh"), qPrintable(noticeText(&view)));
    QCOMPARE(view.aksi(), QStringLiteral("Opname"));
    QCOMPARE(jumlah->text(), QStringLiteral("1.5"));
    QCOMPARE(db().scalar("SELECT stok FROM barang WHERE id = ?", {susu}).toDouble(), 40.0);

    // "Batal" from the keyboard.
    auto* batal = view.findChild<QPushButton*>("batalButton");
    batal->setFocus();
    QTest::keyClick(batal, Qt::Key_Return);
    QVERIFY(view.aksi().isEmpty());
    QVERIFY(!view.selectedBarang());
    QCOMPARE(jumlah->text(), QStringLiteral("1"));
}

// Scrolled down to an old movement, the user stays there while the next pages load, and while a new
// movement joins the top; at the top of the list the new movement shows as the first row.
void TestStokView::movementListKeepsItsPlace() {
    TestEnv env;
    const BarangModel kopi = StokFixture::storedItem("KP01", "Kopi Bubuk", 10);
    db().execute(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 12000) "
                       "INSERT INTO riwayat_stok (id_barang, jenis_transaksi, qty, satuan, no_transaksi, "
                       "keterangan, masuk, keluar, saldo, nama_pihak, qty_konversi, stok_akhir, created_at) "
                       "SELECT %1, 'Masuk', 1, 'PCS', 'STK-' || i, 'Update Stok: Masuk', 1, 0, i, "
                       "'Gudang/Admin', 1, i, '2025-03-01T08:00:00.000' FROM n")
            .arg(*kopi.id));
    StokView view;
    view.resize(1280, 800);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    auto* table = view.findChild<QTableView*>("riwayatTable");
    QAbstractItemModel* model = table->model();
    auto idAt = [&](int row) { return StokController::instance().riwayat()->at(row).id.value_or(-1); };
    auto topRow = [&] { return table->rowAt(0); };

    // At the top, a new movement is the first row on screen.
    QVERIFY(StokController::instance().prosesStok(kopi, "Masuk", "PCS", 2));
    QCOMPARE(topRow(), 0);
    QCOMPARE(model->index(0, 4).data().toString(), QStringLiteral("12.00"));

    // Scrolling to the end of what is read loads the next page, as a user dragging down does; a
    // screenful past row 10 000.
    while (model->rowCount() <= 10100) {
        table->verticalScrollBar()->setValue(table->verticalScrollBar()->maximum());
        QCoreApplication::processEvents();
    }
    table->scrollTo(model->index(10000, 0), QAbstractItemView::PositionAtTop);
    QCOMPARE(topRow(), 10000);
    const qint64 shown = idAt(10000);

    // More pages load below: the same movement stays the first row on screen.
    const int before = model->rowCount();
    while (model->rowCount() < before + 1000 && model->canFetchMore({}))
        model->fetchMore({});
    QCoreApplication::processEvents();
    QVERIFY(model->rowCount() > before);
    QCOMPARE(idAt(topRow()), shown);

    // A movement saved meanwhile goes to the top of the list, not under the user's eyes.
    QVERIFY(StokController::instance().prosesStok(kopi, "Keluar", "PCS", 1));
    QCOMPARE(model->index(0, 4).data().toString(), QStringLiteral("11.00"));
    QCoreApplication::processEvents();
    QCOMPARE(idAt(topRow()), shown);
    QCOMPARE(topRow(), 10001);
}

// A count with its reason: the ledger row keeps the reason and how far the stock was off, and the
// list names each movement's kind, so a sale, a purchase and a count no longer look alike.
void TestStokView::opnameSaysWhyAndHowFarOff() {
    TestEnv env;
    const qint64 susu = store("SU01", "Susu Kental", 50);
    StokLedger::apply(db(),
                      StokLedger::sale(susu, 2, "PCS", 1, "N-250305080000", "", "2025-03-05T08:00:00.000"));
    StokView view;
    view.resize(1280, 800);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QTest::mouseClick(view.findChild<QPushButton*>("opnameButton"), Qt::LeftButton);
    auto* search = view.findChild<QLineEdit*>("searchField");
    QTRY_VERIFY(search->hasFocus());
    QTest::keyClicks(search, "su01");
    QTest::keyClick(search, Qt::Key_Return);
    auto* jumlah = view.findChild<QLineEdit*>("jumlahField");
    QTRY_VERIFY(jumlah->hasFocus());

    auto* alasan = view.findChild<QComboBox*>("alasanCombo");
    QVERIFY(alasan->isVisible());
    QStringList offered;
    for (int i = 0; i < alasan->count(); ++i)
        offered << alasan->itemText(i);
    QCOMPARE(offered, StokController::alasanPilihan("Opname"));
    QCOMPARE(alasan->currentText(), QStringLiteral("Hitung fisik"));
    alasan->setCurrentIndex(alasan->findText("Rusak"));
    QTest::keyClicks(view.findChild<QLineEdit*>("catatanAlasanField"), "  2 kaleng penyok ");
    jumlah->selectAll();
    QTest::keyClicks(jumlah, "46");
    QTest::keyClick(jumlah, Qt::Key_Return);
    QCOMPARE(noticeText(&view), QStringLiteral("Stok berhasil diperbarui!"));

    const QVariantMap row =
        db().rawQuery("SELECT * FROM riwayat_stok WHERE jenis_transaksi = 'Opname'").value(0);
    QCOMPARE(row.value("keterangan").toString(),
             QStringLiteral("Update Stok: Opname - Rusak: 2 kaleng penyok"));
    QCOMPARE(row.value("masuk").toDouble(), 0.0);
    QCOMPARE(row.value("keluar").toDouble(), 2.0);  // 48 counted as 46
    QCOMPARE(row.value("saldo").toDouble(), 46.0);

    auto* table = view.findChild<QTableView*>("riwayatTable");
    QTRY_COMPARE(table->model()->rowCount(), 2);
    QCOMPARE(table->model()->headerData(RiwayatStokListModel::Jenis, Qt::Horizontal).toString(),
             QStringLiteral("Jenis"));
    QCOMPARE(table->model()->index(0, RiwayatStokListModel::Jenis).data().toString(),
             QStringLiteral("Opname"));
    QCOMPARE(table->model()->index(1, RiwayatStokListModel::Jenis).data().toString(),
             QStringLiteral("Penjualan"));
    // The next adjustment starts without the old note.
    QTest::mouseClick(view.findChild<QPushButton*>("keluarButton"), Qt::LeftButton);
    QCOMPARE(view.findChild<QLineEdit*>("catatanAlasanField")->text(), QString());
}

QTEST_MAIN(TestStokView)
#include "tst_stok_view.moc"
