/*
 * Tests the stock adjustments the stock screen makes through StokController. Each accepted
 * adjustment must write exactly one riwayat_stok ledger row and set barang.stok to that row's
 * balance. A refused or failed adjustment must leave both the stock and the ledger untouched.
 * Other tests cover the in-memory helpers cariBarang and satuanPilihan, and check that
 * RiwayatStokListModel, read page by page, returns the same rows as the full ledger join query.
 * Items are created and their stock read back through the StokFixture helpers.
 */
#include <QTest>

#include "core/util/qty.h"
#include "database/database_helper.h"
#include "modules/barang/controller/barang_controller.h"
#include "modules/stok/controller/stok_controller.h"
#include "modules/stok/model/riwayat_stok_list_model.h"
#include "repository/barang_repository.h"
#include "repository/stok_ledger.h"
#include "support/demo_items.h"
#include "support/penolak.h"
#include "support/stok_fixture.h"
#include "support/test_env.h"

namespace {

Database& db() {
    return DatabaseHelper::instance().database();
}

using StokFixture::storedItem;
using StokFixture::storedStok;

// Counts the whole ledger, so a zero proves that nothing at all was written.
int ledgerRows() {
    return db().scalar("SELECT COUNT(*) FROM riwayat_stok").toInt();
}

}  // namespace

class TestStokController : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void prosesStok_data();
    void prosesStok();
    void refusedQuantityWritesNothing_data();
    void refusedQuantityWritesNothing();
    void failureLeavesStockAndLedger();
    void lookup();
    void unitsAndJumlah();
    void pagedListMatchesTheFullQuery();
};

void TestStokController::prosesStok_data() {
    QTest::addColumn<QString>("aksi");
    QTest::addColumn<QString>("satuan");
    QTest::addColumn<double>("qty");
    QTest::addColumn<double>("stokAwal");
    QTest::addColumn<double>("masuk");
    QTest::addColumn<double>("keluar");
    QTest::addColumn<double>("stokAkhir");
    // The item holds a pack of 10 and a carton of 24. The ledger writer's own tests cover every kind
    // and unit; these are the screen's path through the controller.
    QTest::newRow("2 Dus in") << "Masuk"
                              << "Dus" << 2.0 << 10.0 << 48.0 << 0.0 << 58.0;
    // An opname sets the stock to the count rather than adding to it. Counting 15 against 40 is
    // recorded as 25 out.
    QTest::newRow("opname 15 base") << "Opname"
                                    << "PCS" << 15.0 << 40.0 << 0.0 << 25.0 << 15.0;
    // An item counted in "Rcg" whose pack holds 10: its base unit is what it says.
    QTest::newRow("5 in the base unit Rcg") << "Masuk"
                                            << "Rcg" << 5.0 << 10.0 << 5.0 << 0.0 << 15.0;
}

void TestStokController::prosesStok() {
    QFETCH(QString, aksi);
    QFETCH(QString, satuan);
    QFETCH(double, qty);
    QFETCH(double, stokAwal);
    QFETCH(double, masuk);
    QFETCH(double, keluar);
    QFETCH(double, stokAkhir);
    TestEnv env;
    BarangModel b = storedItem("A001", "Kopi", stokAwal, 10, 24);
    if (satuan == QLatin1String("Rcg")) {
        // The unit is renamed both in the database and in the local copy passed to prosesStok.
        db().execute("UPDATE barang SET satuan_dasar = 'Rcg' WHERE id = ?", {*b.id});
        b.satuanDasar = QStringLiteral("Rcg");
    }
    // A second item with one ledger row means the list must hold two rows afterwards, with the new
    // movement first.
    StokLedger::apply(db(), StokLedger::adjustment(storedItem("B001", "Teh", 0), "Masuk", "PCS", 1));
    // Both kept lists are loaded before the adjustment and never reloaded afterwards. The checks
    // at the end therefore show that prosesStok itself brings them up to date.
    BarangController::instance().loadBarang();
    StokController::instance().loadRiwayat();
    b.stok = 999;  // a screen's stale copy: only the stored stock counts

    QString error;
    QVERIFY2(StokController::instance().prosesStok(b, aksi, satuan, qty, &error), qPrintable(error));
    QCOMPARE(storedStok(*b.id), stokAkhir);
    const auto rows = db().rawQuery("SELECT * FROM riwayat_stok WHERE id_barang = ?", {*b.id});
    // Only the new movement exists for this item, so exactly one row.
    QCOMPARE(rows.size(), 1);
    const QVariantMap& r = rows.first();
    QCOMPARE(r.value("jenis_transaksi").toString(), aksi);
    // qty and satuan keep the figures as entered, while masuk and keluar are in base units, as the
    // Dus row shows (2 entered, 48 in).
    QCOMPARE(r.value("qty").toDouble(), qty);
    QCOMPARE(r.value("satuan").toString(), satuan);
    QCOMPARE(r.value("masuk").toDouble(), masuk);
    QCOMPARE(r.value("keluar").toDouble(), keluar);
    QCOMPARE(r.value("saldo").toDouble(), stokAkhir);
    QCOMPARE(r.value("stok_akhir").toDouble(), stokAkhir);

    // The new movement is the first row of the list, and the shared list shows the new stock.
    RiwayatStokListModel* list = StokController::instance().riwayat();
    // The second item's row plus the new one.
    QCOMPARE(list->rowCount(), 2);
    QCOMPARE(list->at(0).id, std::optional<qint64>(r.value("id").toLongLong()));
    QCOMPARE(BarangController::instance().findById(*b.id)->stok, stokAkhir);
}

// A parse failure turns into 0 through value_or. Every row therefore reaches prosesStok as a value
// that is not above zero, and each gets the same message.
void TestStokController::refusedQuantityWritesNothing_data() {
    QTest::addColumn<QString>("jumlah");
    QTest::newRow("empty") << "";
    QTest::newRow("letters") << "abc";
    QTest::newRow("zero") << "0";
    QTest::newRow("negative") << "-2";
    QTest::newRow("inf") << "inf";
}

void TestStokController::refusedQuantityWritesNothing() {
    QFETCH(QString, jumlah);
    TestEnv env;
    const BarangModel b = storedItem("A001", "Kopi", 40);
    QString error;
    QVERIFY(
        !StokController::instance().prosesStok(b, "Opname", "PCS", Qty::parse(jumlah).value_or(0), &error));
    QCOMPARE(error, QStringLiteral("Jumlah harus lebih dari 0!"));
    QCOMPARE(storedStok(*b.id), 40.0);
    QCOMPARE(ledgerRows(), 0);
}

void TestStokController::failureLeavesStockAndLedger() {
    TestEnv env;
    const BarangModel b = storedItem("A001", "Kopi", 40);
    // The ledger row is written first; the stock update then fails.
    pasangPenolak(db(), "tolak", "UPDATE", "barang", "disk penuh");
    QString error;
    QVERIFY(!StokController::instance().prosesStok(b, "Masuk", "PCS", 5, &error));
    QVERIFY2(error.startsWith("disk penuh"), qPrintable(error));
    QCOMPARE(storedStok(*b.id), 40.0);
    // The ledger row written before the failing update is gone too, so both writes commit or roll
    // back together.
    QCOMPARE(ledgerRows(), 0);

    // An item deleted after the screen took it: nothing written, and said so.
    lepasPenolak(db(), "tolak", "barang");
    BarangRepository::instance().remove(*b.id);
    // b is the screen's old copy. The controller checks the stored item again, refuses, and names
    // the item in its message.
    QVERIFY(!StokController::instance().prosesStok(b, "Masuk", "PCS", 5, &error));
    QCOMPARE(error, QStringLiteral("Barang Kopi tidak ada di database."));
    QCOMPARE(ledgerRows(), 0);
}

void TestStokController::lookup() {
    const KatalogBarang items(
        QList<BarangModel>{DemoItems::item("KP1", "Kopi Susu kp1"), DemoItems::item("GL1", "Gula Pasir"),
                           DemoItems::item("KP2", "Kopi Hitam"), DemoItems::item("kp1x", "Teh")});
    using Kind = StokController::Lookup::Kind;
    // The code in another letter case wins, although two names contain the text.
    auto r = StokController::cariBarang(items, "  kP1 ");
    QCOMPARE(r.kind, Kind::One);
    QCOMPARE(r.matches.first().kodeItem, QStringLiteral("KP1"));
    r = StokController::cariBarang(items, "KOPI");
    QCOMPARE(r.kind, Kind::Several);
    // The keyword comes back trimmed and lowercased.
    QCOMPARE(r.keyword, QStringLiteral("kopi"));
    QCOMPARE(r.matches.size(), 2);
    // Several matches keep the catalogue's order, KP1 before KP2.
    QCOMPARE(r.matches.at(1).kodeItem, QStringLiteral("KP2"));
    r = StokController::cariBarang(items, "pasir");
    QCOMPARE(r.kind, Kind::One);
    QCOMPARE(r.matches.first().kodeItem, QStringLiteral("GL1"));
    // Codes are matched whole only; names by their parts.
    QCOMPARE(StokController::cariBarang(items, "GL").kind, Kind::None);
    QCOMPARE(StokController::cariBarang(items, "garam").kind, Kind::None);
}

void TestStokController::unitsAndJumlah() {
    BarangModel b = DemoItems::item("A1", "Kopi");
    b.satuanDasar = "Btl";
    // With no item there is only the "-" placeholder.
    QCOMPARE(StokController::satuanPilihan(nullptr), QStringList{"-"});
    QCOMPARE(StokController::satuanPilihan(&b), QStringList{"Btl"});
    // The carton unit appears only once a carton content is set.
    b.isiDus = 12;
    QCOMPARE(StokController::satuanPilihan(&b), (QStringList{"Btl", "Dus"}));
    b.isiPakRcg = 6;
    // The pack unit sits between the base unit and the carton.
    QCOMPARE(StokController::satuanPilihan(&b), (QStringList{"Btl", "Pak", "Dus"}));
}

// The paged list gives exactly the rows of the movement list query, in its order, page after page.
void TestStokController::pagedListMatchesTheFullQuery() {
    TestEnv env;
    // Item a holds 24 per carton, so the one-carton opname below leaves its stock at 24.
    const BarangModel a = storedItem("A001", "Kopi", 10, 0, 24);
    const BarangModel gone = storedItem("B001", "Teh", 5);
    // The movements alternate between the items: i = 0 and 2 go to gone (1 and 3 units), i = 1 and
    // 3 go to a (2 and 4 units). The clock moves 1.5 s before each one, so their times differ.
    for (int i = 0; i < 4; ++i) {
        env.clock().advanceMs(1500);
        StokLedger::apply(db(), StokLedger::adjustment(i % 2 ? a : gone, "Masuk", "PCS", i + 1));
    }
    StokLedger::apply(db(), StokLedger::adjustment(a, "Opname", "Dus", 1));
    // Row 2 is a's first movement. In newest-first order it lands at index 3, which the "-" time
    // check below uses.
    db().execute("UPDATE riwayat_stok SET created_at = NULL WHERE id = 2");
    // Deleting the item keeps its rows. The LEFT JOIN then gives them a null name and code, so row
    // 3 (index 2) has no name.
    BarangRepository::instance().remove(*gone.id);

    const auto expected = db().rawQuery(
        "SELECT r.*, b.nama_barang, b.kode_item FROM riwayat_stok r LEFT JOIN barang b ON r.id_barang = b.id "
        "ORDER BY r.id DESC");
    QCOMPARE(expected.size(), 5);
    // The page sizes are smaller than, equal to and larger than the five rows, so page boundaries
    // fall at different places.
    for (int pageSize : {2, 5, 200}) {
        RiwayatStokListModel model(nullptr, pageSize);
        QVERIFY(model.reload());
        // The list is fetched until nothing remains, so rowCount below is the full length.
        while (model.canFetchMore())
            model.fetchMore();
        QCOMPARE(model.rowCount(), int(expected.size()));
        for (int i = 0; i < model.rowCount(); ++i) {
            const QVariantMap& row = expected.at(i);
            const RiwayatStokModel& got = model.at(i);
            QCOMPARE(got.id, std::optional<qint64>(row.value("id").toLongLong()));
            QCOMPARE(model.index(i, RiwayatStokListModel::NamaBarang).data().toString(),
                     row.value("nama_barang").isNull() ? QStringLiteral("-")
                                                       : row.value("nama_barang").toString());
            QCOMPARE(got.kodeItem.value_or("-"),
                     row.value("kode_item").isNull() ? "-" : row.value("kode_item").toString());
        }
    }

    RiwayatStokListModel model;
    model.reload();
    // The default page size holds all five rows, so a single reload already reaches the end.
    QVERIFY(model.atEnd());
    // The opname of one carton first; a deleted item's row has no name, a row without a time shows "-".
    QCOMPARE(model.index(0, RiwayatStokListModel::Tanggal).data().toString(),
             QStringLiteral("05/03/2025 09:07"));
    QCOMPARE(model.index(0, RiwayatStokListModel::Qty).data().toString(), QStringLiteral("1"));
    QCOMPARE(model.index(0, RiwayatStokListModel::Satuan).data().toString(), QStringLiteral("Dus"));
    // The stock after the movement is shown with two decimals.
    QCOMPARE(model.index(0, RiwayatStokListModel::StokAkhir).data().toString(), QStringLiteral("24.00"));
    // An opname row has the direction Lain, while an incoming adjustment has Masuk.
    QCOMPARE(model.index(0, 0).data(RiwayatStokListModel::ArahRole).toInt(),
             int(RiwayatStokListModel::Arah::Lain));
    QCOMPARE(model.index(3, RiwayatStokListModel::Tanggal).data().toString(), QStringLiteral("-"));
    QCOMPARE(model.index(2, RiwayatStokListModel::NamaBarang).data().toString(), QStringLiteral("-"));
    QCOMPARE(model.index(3, 0).data(RiwayatStokListModel::ArahRole).toInt(),
             int(RiwayatStokListModel::Arah::Masuk));
}

QTEST_GUILESS_MAIN(TestStokController)
#include "tst_stok_controller.moc"
