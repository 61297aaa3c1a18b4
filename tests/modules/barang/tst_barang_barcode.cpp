/*
 * Checks, row by row, that saving an item is refused when its code, pack barcode or carton barcode
 * equals any code or barcode of another stored item. Each row first stores Gula Pasir with code
 * BRG000005, pack barcode 8991111 and carton barcode 8992222. It then inserts Kopi with the row's
 * values and checks the answer, the message and the row count. Last, it edits a stored Teh item to
 * the same values and checks that the edit is refused where a clash exists and that the stored row
 * keeps its pack barcode.
 */
#include <QTest>

#include "database/database_helper.h"
#include "modules/barang/controller/barang_controller.h"
#include "support/demo_items.h"
#include "support/test_env.h"

// A code or barcode saved on one item must not be any other item's code or barcode: the cashier's
// scan would otherwise ring up the other item at its price.
class TestBarangBarcode : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void takenCodeOrBarcodeRefused_data();
    void takenCodeOrBarcodeRefused();
};

void TestBarangBarcode::takenCodeOrBarcodeRefused_data() {
    QTest::addColumn<QString>("kode");
    QTest::addColumn<QString>("pak");
    QTest::addColumn<QString>("dus");
    QTest::addColumn<QString>("error");  // empty: saved
    // %1 is the value that clashes, so each refused row fills in the exact value it collides on;
    // the owner is named as name and code.
    const QString byGula = "Gagal! Kode/Barcode '%1' sudah dipakai oleh Gula Pasir (BRG000005).";
    QTest::newRow("pack barcode is another item's code") << "K01"
                                                         << "BRG000005"
                                                         << "" << byGula.arg("BRG000005");
    QTest::newRow("carton barcode is another item's pack barcode") << "K01"
                                                                   << ""
                                                                   << "8991111" << byGula.arg("8991111");
    QTest::newRow("code is another item's carton barcode") << "8992222"
                                                           << ""
                                                           << "" << byGula.arg("8992222");
    QTest::newRow("pack barcode is another item's carton barcode") << "K01"
                                                                   << "8992222"
                                                                   << "" << byGula.arg("8992222");
    QTest::newRow("all free") << "K01"
                              << "8993333"
                              << "8994444"
                              << "";
    QTest::newRow("own pack barcode may repeat its own code") << "K01"
                                                              << "K01"
                                                              << ""
                                                              << "";
    // brg000005 differs from Gula's code only in letter case and is saved, so the lookup compares
    // case-sensitively.
    QTest::newRow("another letter case is another code") << "K01"
                                                         << "brg000005"
                                                         << ""
                                                         << "";
}

void TestBarangBarcode::takenCodeOrBarcodeRefused() {
    QFETCH(QString, kode);
    QFETCH(QString, pak);
    QFETCH(QString, dus);
    QFETCH(QString, error);
    TestEnv env;
    auto& c = BarangController::instance();
    BarangModel gula = DemoItems::item("BRG000005", "Gula Pasir", 10);
    gula.isiPakRcg = 10;
    gula.barcodePakRcg = "8991111";
    gula.isiDus = 40;
    gula.barcodeDus = "8992222";
    // Gula must be stored before Kopi, because every expected message names Gula as the owner of
    // the clashing value.
    QVERIFY(c.insertBarang(gula));
    Database& db = DatabaseHelper::instance().database();

    BarangModel kopi = DemoItems::item(kode, "Kopi", 5);
    // A pack size is set only when the row gives a pack barcode; with an empty barcode it stays 0.
    kopi.isiPakRcg = pak.isEmpty() ? 0 : 10;
    kopi.barcodePakRcg = pak;
    kopi.isiDus = dus.isEmpty() ? 0 : 20;
    kopi.barcodeDus = dus;
    QString got;
    // The insert returns true exactly when the row expects no message, and an accepted insert
    // leaves got empty.
    QCOMPARE(c.insertBarang(kopi, &got), error.isEmpty());
    QCOMPARE(got, error);
    // A refused insert leaves Gula alone (1 row); an accepted one adds Kopi (2 rows).
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM barang").toInt(), error.isEmpty() ? 2 : 1);

    // The same rule when an item is changed: a free item edited into the taken code is refused,
    // and the stored row keeps its figures.
    BarangModel teh = DemoItems::item("TEH01", "Teh", 3);
    QVERIFY(c.insertBarang(teh));
    teh = *c.findById(db.scalar("SELECT id FROM barang WHERE kode_item = 'TEH01'").toLongLong());
    // Rows with code K01 keep Teh's own code so that only the barcodes clash; the code-clash row
    // moves Teh onto Gula's carton barcode 8992222.
    teh.kodeItem = kode == "K01" ? "TEH01" : kode;
    teh.isiPakRcg = kopi.isiPakRcg;
    teh.barcodePakRcg = pak;
    teh.isiDus = kopi.isiDus;
    teh.barcodeDus = dus;
    // In accepted rows, Teh clashes only when it takes over a Kopi pack barcode other than K01,
    // such as 8993333 or brg000005; the other accepted rows stop here.
    if (error.isEmpty()) {
        // Taken now by the kopi saved above, unless it repeats only itself.
        if (pak.isEmpty() || pak == kode)
            return;
        QVERIFY(!c.updateBarang(teh, &got));
        QVERIFY2(got.contains("Kopi (K01)"), qPrintable(got));
    } else {
        QVERIFY(!c.updateBarang(teh, &got));
        QCOMPARE(got, error);
    }
    // Teh was stored with no pack barcode, so finding none after a refused update shows the update
    // wrote nothing.
    QCOMPARE(db.scalar("SELECT barcode_pak_rcg FROM barang WHERE kode_item = 'TEH01'").toString(), QString());
}

QTEST_GUILESS_MAIN(TestBarangBarcode)
#include "tst_barang_barcode.moc"
