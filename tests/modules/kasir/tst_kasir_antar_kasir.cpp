#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "core/config/session_manager.h"
#include "core/widget/notice.h"
#include "database/database_helper.h"
#include "modules/barang/controller/barang_controller.h"
#include "modules/kasir/controller/kasir_controller.h"
#include "modules/kasir/view/item_search_popup.h"
#include "modules/kasir/view/kasir_view.h"
#include "modules/kasir/view/pembayaran_dialog.h"
#include "modules/kasir/view/stok_habis_dialog.h"
#include "modules/shift/controller/shift_controller.h"
#include "support/kasir_driver.h"
#include "support/koneksi_lain.h"
#include "support/test_env.h"

// Two tills on one shop server: what till A sells reaches till B's cashier page by the server's
// notices alone, and B cannot sell what A already took. Till A is a second connection of this
// process; till B is the real page.
namespace {

using KasirDriver::openDialog;
using KasirDriver::ring;
using KasirDriver::tampilkan;

void seed() {
    Database& db = DatabaseHelper::instance().database();
    BarangModel goreng;
    goreng.kodeItem = "IND01";
    goreng.namaBarang = "Indomie Goreng";
    goreng.stok = 100;
    goreng.hargaDasarEcer = 3000;
    goreng.isiDus = 40;
    goreng.barcodeDus = "899DUS";
    goreng.hargaDusEcer = 110000;
    db.insert("barang", goreng.toMap());
    BarangModel soto;
    soto.kodeItem = "IND02";
    soto.namaBarang = "Mie Soto";
    soto.stok = 10;
    soto.hargaDasarEcer = 3000;
    db.insert("barang", soto.toMap());
    QVERIFY(ShiftController::instance().bukaShift(0));
}

// Till A's sale of `qty` base units of the item: its stock row and its ledger row, in one commit.
void tillASells(const QString& kode, double qty) {
    QString error;
    const QString id = QStringLiteral("(SELECT id FROM barang WHERE kode_item = '%1')").arg(kode);
    QVERIFY2(
        KoneksiLain::jalankan(
            {"BEGIN",
             QStringLiteral("INSERT INTO riwayat_stok (id_barang, jenis_transaksi, qty, satuan, "
                            "no_transaksi, keterangan, masuk, keluar, saldo, stok_akhir, created_at) "
                            "SELECT id, 'KSR', %2, 'PCS', 'N-A1', 'Penjualan Kasir', 0, %2, stok - %2, "
                            "stok - %2, '2025-03-05T09:07:00.000' FROM barang WHERE kode_item = '%1'")
                 .arg(kode)
                 .arg(qty),
             QStringLiteral("UPDATE barang SET stok = stok - %1 WHERE id = %2").arg(qty).arg(id), "COMMIT"},
            &error),
        qPrintable(error));
}

double storedStock(const QString& kode) {
    return DatabaseHelper::instance()
        .database()
        .scalar("SELECT stok FROM barang WHERE kode_item = ?", {kode})
        .toDouble();
}

}  // namespace

class TestKasirAntarKasir : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void openPopupAndScannerFollowTheOtherTill();
    void paymentWeighsTheStoredStock_data();
    void paymentWeighsTheStoredStock();
};

void TestKasirAntarKasir::initTestCase() {
    TestEnv env;
    if (DatabaseHelper::instance().database().mesin() != Mesin::PostgreSQL)
        QSKIP("Hanya di server: file tidak mengabarkan tulisan koneksi lain");
}

void TestKasirAntarKasir::openPopupAndScannerFollowTheOtherTill() {
    TestEnv env;
    seed();
    KasirView view;
    QVERIFY(tampilkan(view));

    // The popup is open on till B while till A sells: its stock column follows within a second.
    ring(view, "1", "goreng");
    auto* popup = openDialog<ItemSearchPopup>(view);
    QVERIFY(popup);
    QAbstractItemModel* model = popup->findChild<QTableView*>("itemTable")->model();
    QCOMPARE(model->index(0, 2).data().toString(), QStringLiteral("100"));
    QCOMPARE(model->index(1, 2).data().toString(), QStringLiteral("2 + 20 PCS"));
    tillASells("IND01", 67);
    QTRY_COMPARE_WITH_TIMEOUT(model->index(0, 2).data().toString(), QStringLiteral("33"), 1000);
    QCOMPARE(model->index(1, 2).data().toString(), QStringLiteral("0 + 33 PCS"));
    // No reload happened: the catalogue took in the one row the notice named.
    const int reads = BarangController::instance().catalogueReads();

    // Chosen from that popup, a carton is refused with what is left now.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    auto* habis = openDialog<StokHabisDialog>(view);
    QVERIFY(habis);
    QCOMPARE(habis->findChild<QLabel*>("sisaLabel")->text(), QStringLiteral("Sisa Stok: 33 Pcs (Base Unit)"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_VERIFY(!view.findChild<StokHabisDialog*>());

    // The scanner's next line is weighed against it too.
    tillASells("IND01", 30);
    QTRY_COMPARE_WITH_TIMEOUT(KasirController::instance().findBarang("IND01").matches.value(0).barang.stok,
                              3.0, 1000);
    ring(view, "4", "IND01");
    habis = openDialog<StokHabisDialog>(view);
    QVERIFY(habis);
    QCOMPARE(habis->findChild<QLabel*>("sisaLabel")->text(), QStringLiteral("Sisa Stok: 3 Pcs (Base Unit)"));
    QCOMPARE(BarangController::instance().catalogueReads(), reads);
    QVERIFY(KasirController::instance().cart().isEmpty());
}

void TestKasirAntarKasir::paymentWeighsTheStoredStock_data() {
    QTest::addColumn<QStringList>("lines");  // "qty code" as rung up on till B
    QTest::addColumn<QString>("soldKode");
    QTest::addColumn<double>("soldByA");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<double>("stockAfter");
    QTest::addColumn<QString>("pesan");

    QTest::newRow("A left less than the cart") << QStringList{"8 IND02"} << "IND02" << 5.0 << false << 5.0
                                               << KasirController::pesanStokKurang("Mie Soto", 5);
    QTest::newRow("A left exactly the cart")
        << QStringList{"8 IND02"} << "IND02" << 2.0 << true << 0.0 << QStringLiteral("Transaksi berhasil!");
    // The carton line still fits; the pieces after it do not. The refusal names the stock before the
    // sale, not what the carton line left.
    QTest::newRow("second unit of the item no longer fits")
        << QStringList{"1 899DUS", "5 IND01"} << "IND01" << 58.0 << false << 42.0
        << KasirController::pesanStokKurang("Indomie Goreng", 42);
}

void TestKasirAntarKasir::paymentWeighsTheStoredStock() {
    QFETCH(QStringList, lines);
    QFETCH(QString, soldKode);
    QFETCH(double, soldByA);
    QFETCH(bool, stored);
    QFETCH(double, stockAfter);
    QFETCH(QString, pesan);
    TestEnv env;
    seed();
    SessionManager::loginUser(7, QStringLiteral("Rina"), QStringLiteral("KASIR"));
    QVERIFY(ShiftController::instance().bukaShift(0));
    KasirView view;
    QVERIFY(tampilkan(view));
    for (const QString& line : lines) {
        ring(view, line.section(' ', 0, 0), line.section(' ', 1));
        QTRY_VERIFY(view.findChild<QLineEdit*>("qtyField")->hasFocus());
    }
    QCOMPARE(KasirController::instance().cart().size(), lines.size());

    tillASells(soldKode, soldByA);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    auto* pay = openDialog<PembayaranDialog>(view);
    QVERIFY(pay);
    QTest::keyClicks(pay->findChild<QLineEdit*>("cashField"), "500000");
    QTest::keyClick(pay->findChild<QLineEdit*>("cashField"), Qt::Key_Return);

    QTRY_VERIFY(!view.findChild<PembayaranDialog*>());
    QTRY_COMPARE(Notice::current(&view) ? Notice::current(&view)->text() : QString(), pesan);
    Database& db = DatabaseHelper::instance().database();
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM transaksi").toInt(), stored ? 1 : 0);
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM riwayat_stok WHERE jenis_transaksi = 'KSR' AND no_transaksi <> "
                       "'N-A1'")
                 .toInt(),
             stored ? lines.size() : 0);
    QCOMPARE(storedStock(soldKode), stockAfter);
    // Refused, the cart stays for the cashier to adjust; stored, it is empty.
    QCOMPARE(KasirController::instance().cart().size(), stored ? 0 : lines.size());
}

QTEST_MAIN(TestKasirAntarKasir)
#include "tst_kasir_antar_kasir.moc"
