/*
 * Exercises purchase saving end to end against a test database. Each database case builds a
 * DaftarPembelian from an item's units, hands its lines to PembelianController::simpanPembelian,
 * then reads pembelian, detail_pembelian, barang, riwayat_stok and supplier back with raw SQL.
 * TestEnv is created first in each of those cases, and its controllable clock makes invoice
 * numbers and timestamps exact values. The helpers set rows up through the repository or direct
 * SQL, so the controller is the only code under test that writes. The last two cases need no
 * database and check the list's merge and edit rules and the search's matching on their own.
 */
#include <QTest>

#include "database/database_helper.h"
#include "modules/pembelian/controller/pembelian_controller.h"
#include "modules/pembelian/controller/pembelian_search.h"
#include "modules/pembelian/model/daftar_pembelian.h"
#include "modules/supplier/controller/supplier_controller.h"
#include "repository/barang_repository.h"
#include "support/demo_items.h"
#include "support/penolak.h"
#include "support/test_env.h"

namespace {

// Every helper and check goes through this shared connection, so rows the controller writes are
// visible to the raw queries below.
Database& db() {
    return DatabaseHelper::instance().database();
}

// Kopi: base "PCS", a pack of 10, a carton of 24, cost 5000 per piece; stored with stock 10.
BarangModel kopi() {
    BarangModel b = DemoItems::item("KP01", "Kopi Bubuk");
    b.isiPakRcg = 10;
    b.isiDus = 24;
    b.hargaModal = 5000;
    b.id = BarangRepository::instance().insert(b);
    // Stock is set by a direct UPDATE after insertion and mirrored in the copy, so each test
    // starts from 10 pieces whatever the insert itself stores.
    db().execute("UPDATE barang SET stok = 10 WHERE id = ?", {*b.id});
    b.stok = 10;
    return b;
}

// The row is inserted directly with the given debt. The model's hutang is a snapshot that later
// writes to the table do not update.
SupplierModel supplier(const QString& nama, double hutang) {
    SupplierModel s;
    s.nama = nama;
    s.hutang = hutang;
    s.id = db().insert("supplier", {{"nama", nama}, {"hutang", hutang}});
    return s;
}

// Matches the unit name exactly and with case, e.g. "Dus" on kopi() gives the carton of 24. A name
// with no unit aborts the whole run through qFatal instead of returning.
PembelianEntry entry(const BarangModel& b, const QString& satuan) {
    for (const BarangModel::Unit& u : b.units())
        if (u.satuan == satuan)
            return {b, u};
    qFatal("no unit %s", qPrintable(satuan));
}

// With no rows an empty map comes back, so a value read from a missing row converts to 0 or an
// empty string instead of crashing.
QVariantMap one(const QString& sql, const QVariantList& args = {}) {
    const auto rows = db().rawQuery(sql, args);
    return rows.isEmpty() ? QVariantMap() : rows.first();
}

// The table name is concatenated into the SQL, so callers pass only fixed table names.
int count(const QString& table) {
    return db().scalar("SELECT COUNT(*) FROM " + table).toInt();
}

}  // namespace

// Each _data slot feeds its rows to the slot of the same name without the suffix.
class TestPembelianController : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void twoCartonsAtTheDefaultPrice();
    void editedPriceSetsTheCostPerBaseUnit();
    void sameItemInTwoUnitsChains();
    void creditPurchases_data();
    void creditPurchases();
    void secondCreditPurchaseAddsToTheStoredDebt();
    void weighedPurchaseOwesWholeRupiah();
    void sameSecondTakesTheNextNumber();
    void failuresWriteNothing_data();
    void failuresWriteNothing();
    void listMergesAndKeepsBadEdits();
    void searchEntries();
};

// The carton price is derived as 24 x 5000 = 120000, so two cost 240000. Stock goes 10 + 2 x 24 =
// 58, and the cost per piece stays 120000 / 24 = 5000. With no supplier, the supplier columns stay
// null and the ledger names the party UMUM.
void TestPembelianController::twoCartonsAtTheDefaultPrice() {
    TestEnv env;
    const BarangModel b = kopi();
    DaftarPembelian daftar;
    daftar.tambah(entry(b, "Dus"), 2);
    QCOMPARE(daftar.lines().first().harga, 120000.0);
    QCOMPARE(daftar.grandTotal(), 240000.0);

    QString noFaktur;
    // Paying the grand total makes this a full cash purchase. nullptr skips the error text, and
    // the last pointer receives the invoice number.
    QVERIFY(PembelianController::instance().simpanPembelian(daftar.lines(), "", false, std::nullopt,
                                                            daftar.grandTotal(), daftar.grandTotal(), nullptr,
                                                            &noFaktur));
    // The invoice number and tanggal both follow the TestEnv clock, which is why they can be
    // compared as literals.
    QCOMPARE(noFaktur, QStringLiteral("B-250305090700"));
    const QVariantMap p = one("SELECT * FROM pembelian");
    QCOMPARE(p.value("no_faktur").toString(), noFaktur);
    QCOMPARE(p.value("tanggal").toString(), QStringLiteral("2025-03-05T09:07:00.000"));
    QVERIFY(p.value("id_supplier").isNull());
    QVERIFY(p.value("nama_supplier").isNull());
    QCOMPARE(p.value("total_item").toInt(), 1);
    QCOMPARE(p.value("bayar").toDouble(), 240000.0);
    QCOMPARE(p.value("sisa_hutang").toDouble(), 0.0);
    const QVariantMap d = one("SELECT * FROM detail_pembelian");
    QCOMPARE(d.value("no_faktur").toString(), noFaktur);
    QCOMPARE(d.value("qty").toDouble(), 2.0);
    QCOMPARE(d.value("satuan").toString(), QStringLiteral("Dus"));
    QCOMPARE(d.value("harga_modal").toDouble(), 120000.0);
    QCOMPARE(d.value("subtotal").toDouble(), 240000.0);
    QCOMPARE(d.value("pengali").toDouble(), 24.0);  // the carton as it was bought, whatever it holds later
    const QVariantMap item = one("SELECT * FROM barang WHERE id = ?", {*b.id});
    QCOMPARE(item.value("stok").toDouble(), 58.0);
    QCOMPARE(item.value("harga_modal").toDouble(), 5000.0);
    const QVariantMap r = one("SELECT * FROM riwayat_stok");
    QCOMPARE(r.value("jenis_transaksi").toString(), QStringLiteral("BLI"));
    QCOMPARE(r.value("no_transaksi").toString(), noFaktur);
    QCOMPARE(r.value("masuk").toDouble(), 48.0);
    QCOMPARE(r.value("saldo").toDouble(), 58.0);
    QCOMPARE(r.value("nama_pihak").toString(), QStringLiteral("UMUM"));
    QCOMPARE(r.value("keterangan").toString(), QStringLiteral("Pembelian dari Agen: Umum"));
    // The ledger row and the purchase carry one created_at, so both are stamped from the same
    // reading.
    QCOMPARE(r.value("created_at").toString(), p.value("created_at").toString());
}

// "2,0" uses the comma as the decimal mark and "144.000" the dot as thousands separator. The total
// becomes 2 x 144000 = 288000, and the item's cost becomes 144000 / 24 = 6000 per piece.
void TestPembelianController::editedPriceSetsTheCostPerBaseUnit() {
    TestEnv env;
    const BarangModel b = kopi();
    const SupplierModel s = supplier("CV Sumber", 0);
    DaftarPembelian daftar;
    daftar.tambah(entry(b, "Dus"), 2);
    QVERIFY(daftar.ubah(0, "2,0", "144.000"));
    QCOMPARE(daftar.grandTotal(), 288000.0);
    QVERIFY(PembelianController::instance().simpanPembelian(daftar.lines(), "", false, s, daftar.grandTotal(),
                                                            daftar.grandTotal()));
    QCOMPARE(one("SELECT harga_modal FROM barang").value("harga_modal").toDouble(), 6000.0);
    const QVariantMap r = one("SELECT * FROM riwayat_stok");
    QCOMPARE(r.value("nama_pihak").toString(), QStringLiteral("CV Sumber"));
    QCOMPARE(r.value("keterangan").toString(), QStringLiteral("Pembelian dari Agen: CV Sumber"));
    QCOMPARE(one("SELECT nama_supplier FROM pembelian").value("nama_supplier").toString(), s.nama);
    // A cash purchase with a supplier owes nothing.
    QCOMPARE(one("SELECT hutang FROM supplier").value("hutang").toDouble(), 0.0);
}

// 2,5 of an item costing 3.333 is bought on credit with 1.000 down: the line, the total and the debt
// are whole Rupiah, so paying the debt the supplier page shows clears it.
void TestPembelianController::weighedPurchaseOwesWholeRupiah() {
    TestEnv env;
    BarangModel b = DemoItems::item("BR01", "Beras");
    b.satuanDasar = "Kg";
    b.hargaModal = 3333;
    b.id = BarangRepository::instance().insert(b);
    const SupplierModel s = supplier("CV Padi", 0);
    DaftarPembelian daftar;
    daftar.tambah(entry(b, "Kg"), 2.5);
    // 2.5 x 3333 = 8332.5, which comes out as 8333, so no half Rupiah is ever owed.
    QCOMPARE(daftar.grandTotal(), 8333.0);
    QVERIFY(PembelianController::instance().simpanPembelian(daftar.lines(), "", true, s, 1000,
                                                            daftar.grandTotal()));
    QCOMPARE(one("SELECT subtotal FROM detail_pembelian").value("subtotal").toDouble(), 8333.0);
    const QVariantMap p = one("SELECT grand_total, bayar, sisa_hutang FROM pembelian");
    QCOMPARE(p.value("grand_total").toDouble(), 8333.0);
    // 8333 - 1000 down = 7333 owed, the same amount that is added to the supplier's debt.
    QCOMPARE(p.value("sisa_hutang").toDouble(), 7333.0);
    QCOMPARE(one("SELECT hutang FROM supplier").value("hutang").toDouble(), 7333.0);
    // Paying back exactly the shown amount leaves zero, which would fail if a fraction had been
    // stored.
    QVERIFY(SupplierController::instance().bayarHutang(*s.id, 7333));
    QCOMPARE(one("SELECT hutang FROM supplier").value("hutang").toDouble(), 0.0);
}

// The two Pak adds merge into one line of 2 packs (20 pieces), so two ledger rows are written. The
// first gives 10 + 20 = 30, then 30 + 3 = 33, each saldo starting from the previous one.
void TestPembelianController::sameItemInTwoUnitsChains() {
    TestEnv env;
    const BarangModel b = kopi();
    DaftarPembelian daftar;
    daftar.tambah(entry(b, "Pak"), 1);
    daftar.tambah(entry(b, "PCS"), 3);
    daftar.tambah(entry(b, "Pak"), 1);  // merged into the first line
    QCOMPARE(daftar.lines().size(), 2);
    QCOMPARE(daftar.lines().first().qty, 2.0);
    QVERIFY(PembelianController::instance().simpanPembelian(daftar.lines(), "", false, std::nullopt,
                                                            daftar.grandTotal(), daftar.grandTotal()));
    const auto rows = db().rawQuery("SELECT masuk, saldo FROM riwayat_stok ORDER BY id");
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0).value("saldo").toDouble(), 30.0);
    QCOMPARE(rows.at(1).value("masuk").toDouble(), 3.0);
    QCOMPARE(rows.at(1).value("saldo").toDouble(), 33.0);
    QCOMPARE(one("SELECT stok, harga_modal FROM barang").value("stok").toDouble(), 33.0);
    // The last line's cost per base unit is the one kept.
    QCOMPARE(one("SELECT harga_modal FROM barang").value("harga_modal").toDouble(), 5000.0);
}

// Each row is a total of 300000 against a supplier already owing 50000. On credit, total - bayar
// is owed and added to the debt: 100000 down leaves 200000, making 250000. Paying the whole total,
// or buying in cash, leaves the debt at 50000.
void TestPembelianController::creditPurchases_data() {
    QTest::addColumn<bool>("tempo");
    QTest::addColumn<double>("bayar");
    QTest::addColumn<double>("sisa");
    QTest::addColumn<double>("hutang");
    QTest::newRow("down payment") << true << 100000.0 << 200000.0 << 250000.0;
    QTest::newRow("no down payment") << true << 0.0 << 300000.0 << 350000.0;
    QTest::newRow("covers the total") << true << 300000.0 << 0.0 << 50000.0;
    QTest::newRow("cash") << false << 300000.0 << 0.0 << 50000.0;
}

void TestPembelianController::creditPurchases() {
    QFETCH(bool, tempo);
    QFETCH(double, bayar);
    QFETCH(double, sisa);
    QFETCH(double, hutang);
    TestEnv env;
    const BarangModel b = kopi();
    const SupplierModel s = supplier("CV Sumber", 50000);
    DaftarPembelian daftar;
    daftar.tambah(entry(b, "PCS"), 60);  // 60 x 5000
    // The grand total is a literal here, and bayar is the amount paid now.
    QVERIFY(PembelianController::instance().simpanPembelian(daftar.lines(), "", tempo, s, bayar, 300000));
    const QVariantMap p = one("SELECT * FROM pembelian");
    QCOMPARE(p.value("bayar").toDouble(), bayar);
    QCOMPARE(p.value("sisa_hutang").toDouble(), sisa);
    QCOMPARE(p.value("id_supplier").toLongLong(), *s.id);
    QCOMPARE(one("SELECT hutang FROM supplier").value("hutang").toDouble(), hutang);
}

// Both saves pass the same stale model. The debt ends at 250000 + 300000 = 550000, not 50000 +
// 300000, so the stored value is what gets added to.
void TestPembelianController::secondCreditPurchaseAddsToTheStoredDebt() {
    TestEnv env;
    const BarangModel b = kopi();
    const SupplierModel s = supplier("CV Sumber", 50000);  // the page's copy keeps saying 50000
    DaftarPembelian daftar;
    daftar.tambah(entry(b, "PCS"), 60);
    auto& c = PembelianController::instance();
    QVERIFY(c.simpanPembelian(daftar.lines(), "", true, s, 100000, 300000));
    QCOMPARE(one("SELECT hutang FROM supplier").value("hutang").toDouble(), 250000.0);
    // Moves the clock a minute, so the second purchase has its own timestamp.
    env.clock().advanceMs(60000);
    QVERIFY(c.simpanPembelian(daftar.lines(), "", true, s, 0, 300000));
    QCOMPARE(one("SELECT hutang FROM supplier").value("hutang").toDouble(), 550000.0);
}

// Saves at 0, 300 and 600 ms all fall in one second. Each later save takes the next number after
// the one already used, while tanggal keeps the exact millisecond reading. Stock ends at 10 + 3 x
// 1 = 13.
void TestPembelianController::sameSecondTakesTheNextNumber() {
    TestEnv env;
    const BarangModel b = kopi();
    DaftarPembelian daftar;
    daftar.tambah(entry(b, "PCS"), 1);
    auto& c = PembelianController::instance();
    QStringList numbers;
    for (int i = 0; i < 3; ++i) {
        QString no;
        QVERIFY(c.simpanPembelian(daftar.lines(), "", false, std::nullopt, 5000, 5000, nullptr, &no));
        numbers << no;
        env.clock().advanceMs(300);
    }
    QCOMPARE(numbers, (QStringList{"B-250305090700", "B-250305090701", "B-250305090702"}));
    // The stored time stays the real reading.
    const auto rows = db().rawQuery("SELECT tanggal FROM pembelian ORDER BY no_faktur");
    QCOMPARE(rows.at(2).value("tanggal").toString(), QStringLiteral("2025-03-05T09:07:00.600"));
    QCOMPARE(count("detail_pembelian"), 3);
    QCOMPARE(one("SELECT stok FROM barang").value("stok").toDouble(), 13.0);
}

// Each row makes the save fail after both lines are built, and pesan is how the error text must
// begin. The deleted-item and missing-supplier rows rely on the controller's own checks; the
// zero-quantity row uses a Teh line of 0.
void TestPembelianController::failuresWriteNothing_data() {
    // A refusal is "event table" of a write made to fail; otherwise a statement run first.
    QTest::addColumn<QString>("tolak");
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("pesan");
    QTest::newRow("ledger refused") << "INSERT riwayat_stok"
                                    << ""
                                    << "disk penuh";
    QTest::newRow("debt refused") << "UPDATE supplier"
                                  << ""
                                  << "terkunci";
    QTest::newRow("second item deleted") << ""
                                         << "DELETE FROM barang WHERE kode_item = 'TH01'"
                                         << "Barang Teh tidak ada di database.";
    QTest::newRow("supplier gone") << ""
                                   << "DELETE FROM supplier"
                                   << "Supplier CV Sumber tidak ada di database.";
    QTest::newRow("zero quantity") << ""
                                   << ""
                                   << "Jumlah Teh harus lebih dari 0!";
}

// Kopi's carton line comes first, so its stock staying at 10 shows that earlier writes were
// undone. No failure may leave rows in the three purchase tables, and the supplier keeps its 50000
// debt.
void TestPembelianController::failuresWriteNothing() {
    QFETCH(QString, tolak);
    QFETCH(QString, setup);
    QFETCH(QString, pesan);
    TestEnv env;
    const BarangModel b = kopi();
    BarangModel teh = DemoItems::item("TH01", "Teh");
    teh.id = BarangRepository::instance().insert(teh);
    const SupplierModel s = supplier("CV Sumber", 50000);
    DaftarPembelian daftar;
    daftar.tambah(entry(b, "Dus"), 1);
    // Only the row with neither a refusal nor a setup statement is the zero-quantity case.
    const bool nol = tolak.isEmpty() && setup.isEmpty();
    daftar.tambah(entry(teh, "PCS"), nol ? 0 : 4);
    if (!tolak.isEmpty())
        pasangPenolak(db(), "t", tolak.section(' ', 0, 0), tolak.section(' ', 1), pesan);
    if (!setup.isEmpty())
        db().execute(setup);

    QString error;
    // Credit with no down payment, so the debt update is part of the save the refusals can hit.
    QVERIFY(!PembelianController::instance().simpanPembelian(daftar.lines(), "", true, s, 0, 120000, &error));
    QVERIFY2(error.startsWith(pesan), qPrintable(error));
    QCOMPARE(count("pembelian"), 0);
    QCOMPARE(count("detail_pembelian"), 0);
    QCOMPARE(count("riwayat_stok"), 0);
    QCOMPARE(one("SELECT stok, harga_modal FROM barang WHERE id = ?", {*b.id}).value("stok").toDouble(),
             10.0);
    // With the supplier deleted there is no row to read, so the debt check is skipped.
    if (!setup.startsWith("DELETE FROM supplier"))
        QCOMPARE(one("SELECT hutang FROM supplier").value("hutang").toDouble(), 50000.0);
}

// No TestEnv or database: the id is set by hand and the list works on the model alone. The carton
// price is 24 x 2500 = 60000, and adding 0.5 more of the same unit merges to 2.5.
void TestPembelianController::listMergesAndKeepsBadEdits() {
    BarangModel b = DemoItems::item("KP01", "Kopi");
    b.id = 7;
    b.hargaModal = 2500;
    b.isiDus = 24;
    DaftarPembelian daftar;
    daftar.tambah(entry(b, "Dus"), 2);
    daftar.tambah(entry(b, "Dus"), 0.5);
    QCOMPARE(daftar.lines().size(), 1);
    QCOMPARE(daftar.lines().first().qty, 2.5);
    // Letters keep the old values; a quantity of 0 is refused whole.
    QVERIFY(daftar.ubah(0, "dua", "abc"));
    QCOMPARE(daftar.lines().first().qty, 2.5);
    QCOMPARE(daftar.lines().first().harga, 60000.0);
    QVERIFY(!daftar.ubah(0, "0", "50.000"));
    QCOMPARE(daftar.lines().first().harga, 60000.0);
    // Once both values parse, the total is 3 x 50000 = 150000.
    QVERIFY(daftar.ubah(0, "3", "50.000"));
    QCOMPARE(daftar.grandTotal(), 150000.0);
    daftar.hapus(0);
    QVERIFY(daftar.isEmpty());
}

// The catalog is handed to the search directly, with no database involved. The carton has its own
// barcode 899DUS, while the pack has none.
void TestPembelianController::searchEntries() {
    BarangModel kopi = DemoItems::item("KP01", "Kopi Bubuk");
    kopi.isiPakRcg = 10;  // no pack barcode: found by the code
    kopi.isiDus = 24;
    kopi.barcodeDus = "899DUS";
    const BarangModel teh = DemoItems::item("TH01", "Teh Celup");
    PembelianSearch search;
    search.setItems(KatalogBarang({kopi, teh}));
    auto labels = [&](const QString& text) {
        QStringList out;
        for (const PembelianEntry& e : search.cari(text))
            out << e.barang.kodeItem + "/" + e.unit.satuan;
        return out;
    };
    // cari trims the text and ignores case. A code match lists the units that lack their own
    // barcode, a name match lists all three units, and blank text lists nothing.
    QCOMPARE(labels(" kp01 "), (QStringList{"KP01/PCS", "KP01/Pak"}));
    QCOMPARE(labels("899dus"), QStringList{"KP01/Dus"});
    QCOMPARE(labels("BUBUK"), (QStringList{"KP01/PCS", "KP01/Pak", "KP01/Dus"}));
    QCOMPARE(labels("celup"), QStringList{"TH01/PCS"});
    QCOMPARE(labels("gula"), QStringList{});
    QCOMPARE(labels("  "), QStringList{});

    // An exact code is one unit at once: the code is the base unit even though the pack shares it;
    // a carton's own barcode is the carton; part of a code is no exact code.
    auto persis = [&](const QString& text) {
        // kodePersis gives at most one entry; the lambda returns an empty string when there is
        // none.
        const auto e = search.kodePersis(text);
        return e ? e->barang.kodeItem + "/" + e->unit.satuan : QString();
    };
    QCOMPARE(persis(" kp01 "), QString("KP01/PCS"));
    QCOMPARE(persis("899DUS"), QString("KP01/Dus"));
    QCOMPARE(persis("TH01"), QString("TH01/PCS"));
    QCOMPARE(persis("KP0"), QString());
    QCOMPARE(persis(""), QString());
}

// Runs without a GUI application object, because this file creates no widget.
QTEST_GUILESS_MAIN(TestPembelianController)
#include "tst_pembelian_controller.moc"
