/*
 * Tests StokLedger, which turns a stock movement into a riwayat_stok row and a new barang.stok
 * figure. It also tests the readers in RiwayatStokRepository and KartuStokController. The sale,
 * purchase, adjustment and salesReturn builders describe a movement, and apply executes it. apply
 * reads the item's stored stock, writes a row with masuk, keluar and saldo, and updates the item.
 * It returns an Entry, or nothing when the item is missing. Items come from
 * StokFixture::storedItem, and ledger() reads rows back in the order they were written.
 */
#include <QRegularExpression>
#include <QTest>

#include "core/platform/clock.h"
#include "database/database_helper.h"
#include "models/record_error.h"
#include "modules/barang/controller/kartu_stok_controller.h"
#include "repository/barang_repository.h"
#include "repository/riwayat_stok_repository.h"
#include "repository/stok_ledger.h"
#include "support/stok_fixture.h"
#include "support/test_env.h"

namespace {

Database& db() {
    return DatabaseHelper::instance().database();
}

// Every item is named "Barang " plus its code; isiPak and isiDus default to 0.
BarangModel storedItem(const QString& kode, double stok, int isiPak = 0, int isiDus = 0) {
    return StokFixture::storedItem(kode, "Barang " + kode, stok, isiPak, isiDus);
}

using StokFixture::storedStok;

// Ordered by id, which is write order, independent of created_at.
QList<QVariantMap> ledger() {
    return db().rawQuery("SELECT * FROM riwayat_stok ORDER BY id");
}

}  // namespace

class TestStokLedger : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void saleLinesOfOneItemChainInOneDocument();
    void purchaseWritesCostWithStock();
    void adjustment_data();
    void adjustment();
    void adjustmentsInOneMillisecondTakeTheirOwnNumbers();
    void returnUsesStoredBaseUnit();
    void missingItemWritesNothing();
    void failureRollsBackStockAndRows();
    void importOpeningBalance();
    void movementListAndStockCard();
    void stockCardKeepsLedgerOrderWhenClockGoesBack();
};

// Two lines in one sale document chain: 50 − 1 Pak at 10 each = 40, then 40 − 3 PCS at 1 each =
// 37. The stored stock is used, not the copy's stok.
void TestStokLedger::saleLinesOfOneItemChainInOneDocument() {
    TestEnv env;
    // The screen's copy says 999; only the stored 50 counts.
    BarangModel b = storedItem("A001", 50, 10, 24);
    b.stok = 999;
    const QString waktu = "2025-03-05T09:07:00.000";
    // Checked after the transaction: a failed check inside it would only leave the lambda, and the
    // transaction would still commit.
    std::optional<StokLedger::Entry> first, second;
    // Both applies commit together in the one transaction opened here.
    db().transaction([&] {
        first = StokLedger::apply(db(),
                                  StokLedger::sale(*b.id, 1, "Pak", 10, "N-250305090700", QString(), waktu));
        second =
            StokLedger::apply(db(), StokLedger::sale(*b.id, 3, "PCS", 1, "N-250305090700", QString(), waktu));
    });
    QVERIFY(first && second);
    QCOMPARE(first->stokSebelum, 50.0);
    QCOMPARE(second->stokSebelum, 40.0);
    const auto rows = ledger();
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0].value("saldo").toDouble(), 40.0);
    QCOMPARE(rows[0].value("keluar").toDouble(), 10.0);
    QCOMPARE(rows[0].value("qty").toDouble(), 1.0);
    QCOMPARE(rows[0].value("satuan").toString(), QStringLiteral("Pak"));
    QCOMPARE(rows[1].value("saldo").toDouble(), 37.0);
    QCOMPARE(rows[1].value("stok_akhir").toDouble(), 37.0);
    QCOMPARE(rows[1].value("masuk").toDouble(), 0.0);
    // A sale leaves masuk and qty_konversi at 0; the base count goes to keluar alone.
    QCOMPARE(rows[1].value("qty_konversi").toDouble(), 0.0);
    QCOMPARE(rows[1].value("jenis_transaksi").toString(), QStringLiteral("KSR"));
    QCOMPARE(rows[1].value("keterangan").toString(), QStringLiteral("Penjualan Kasir"));
    // An empty party name is written as UMUM/CASH.
    QCOMPARE(rows[1].value("nama_pihak").toString(), QStringLiteral("UMUM/CASH"));
    QCOMPARE(rows[1].value("no_transaksi").toString(), QStringLiteral("N-250305090700"));
    QCOMPARE(rows[1].value("created_at").toString(), waktu);
    QCOMPARE(storedStok(*b.id), 37.0);
    // The item's updated_at takes the movement's time.
    QCOMPARE(db().scalar("SELECT updated_at FROM barang WHERE id = ?", {*b.id}).toString(), waktu);

    // A second sale starts from what the first left; a member's name is the other party.
    StokLedger::apply(db(), StokLedger::sale(*b.id, 2, "Dus", 24, "N-2", "Budi", waktu));
    // The second sale removes 2 Dus at 24 each: 37 − 48 = −11.
    QCOMPARE(ledger().last().value("saldo").toDouble(), -11.0);  // nothing refuses a negative stock
    QCOMPARE(ledger().last().value("nama_pihak").toString(), QStringLiteral("Budi"));
    QCOMPARE(storedStok(*b.id), -11.0);
}

// 2 Dus at 24 each bring in 48: 10 + 48 = 58, then one PCS makes 59. The first purchase's cost,
// 120000 / 24 = 5000 per base unit, goes to harga_modal. The second passes no cost and leaves
// 5000. An empty supplier is written as Umum in the description and UMUM as the party.
void TestStokLedger::purchaseWritesCostWithStock() {
    TestEnv env;
    const BarangModel b = storedItem("A001", 10, 0, 24);
    StokLedger::apply(db(), StokLedger::purchase(*b.id, 2, "Dus", 24, "B-250314093005", QString(),
                                                 120000.0 / 24, "2025-03-14T09:30:05.000"));
    StokLedger::apply(db(), StokLedger::purchase(*b.id, 1, "PCS", 1, "B-2", "Agen Jaya", std::nullopt, "t"));
    const auto rows = ledger();
    QCOMPARE(rows[0].value("masuk").toDouble(), 48.0);
    QCOMPARE(rows[0].value("saldo").toDouble(), 58.0);
    QCOMPARE(rows[0].value("keterangan").toString(), QStringLiteral("Pembelian dari Agen: Umum"));
    QCOMPARE(rows[0].value("nama_pihak").toString(), QStringLiteral("UMUM"));
    QCOMPARE(rows[1].value("keterangan").toString(), QStringLiteral("Pembelian dari Agen: Agen Jaya"));
    QCOMPARE(rows[1].value("nama_pihak").toString(), QStringLiteral("Agen Jaya"));
    QCOMPARE(rows[1].value("saldo").toDouble(), 59.0);
    QCOMPARE(db().scalar("SELECT harga_modal FROM barang WHERE id = ?", {*b.id}).toDouble(), 5000.0);
}

// Each row gives the action, unit, quantity and starting stock, then the expected masuk, keluar,
// saldo, qty_konversi, the reason typed and the expected description.
void TestStokLedger::adjustment_data() {
    QTest::addColumn<QString>("aksi");
    QTest::addColumn<QString>("satuan");
    QTest::addColumn<double>("qty");
    QTest::addColumn<double>("stokAwal");
    QTest::addColumn<double>("masuk");
    QTest::addColumn<double>("keluar");
    QTest::addColumn<double>("saldo");
    QTest::addColumn<double>("konversi");
    QTest::addColumn<QString>("alasan");  // as the page puts it together; blanks around it dropped
    QTest::addColumn<QString>("keterangan");
    QTest::newRow("Masuk 2 Dus") << "Masuk"
                                 << "Dus" << 2.0 << 10.0 << 48.0 << 0.0 << 58.0 << 48.0 << QStringLiteral("")
                                 << QStringLiteral("Update Stok: Masuk");
    // The unit "rcg" converts at 10, the isiPak given to storedItem, so 1 out removes 10: 42 → 32.
    // The reason is trimmed and joined after " - ".
    QTest::newRow("Keluar by pak label")
        << "Keluar"
        << "rcg" << 1.0 << 42.0 << 0.0 << 10.0 << 32.0 << 10.0 << QStringLiteral("Rusak: pecah 1 pak ")
        << QStringLiteral("Update Stok: Keluar - Rusak: pecah 1 pak");
    QTest::newRow("Keluar past zero") << "Keluar"
                                      << "PCS" << 50.0 << 42.0 << 0.0 << 50.0 << -8.0 << 50.0
                                      << QStringLiteral("") << QStringLiteral("Update Stok: Keluar");
    // A count sets the stock and writes how far it was off.
    QTest::newRow("Opname short") << "Opname"
                                  << "PCS" << 30.0 << 42.0 << 0.0 << 12.0 << 30.0 << 30.0
                                  << QStringLiteral("Hitung fisik")
                                  << QStringLiteral("Update Stok: Opname - Hitung fisik");
    // A count of 2 Dus is 48 against a stored 42, so masuk records the 6 over. A reason made only
    // of blanks adds nothing to the description.
    QTest::newRow("Opname 2 Dus over") << "Opname"
                                       << "Dus" << 2.0 << 42.0 << 6.0 << 0.0 << 48.0 << 48.0
                                       << QStringLiteral("  ") << QStringLiteral("Update Stok: Opname");
    QTest::newRow("Opname as stored") << "Opname"
                                      << "PCS" << 42.0 << 42.0 << 0.0 << 0.0 << 42.0 << 42.0
                                      << QStringLiteral("") << QStringLiteral("Update Stok: Opname");
    QTest::newRow("Masuk fraction") << "Masuk"
                                    << "PCS" << 1.5 << 0.0 << 1.5 << 0.0 << 1.5 << 1.5 << QStringLiteral("")
                                    << QStringLiteral("Update Stok: Masuk");
}

void TestStokLedger::adjustment() {
    QFETCH(QString, aksi);
    QFETCH(QString, satuan);
    QFETCH(double, qty);
    QFETCH(double, stokAwal);
    QFETCH(double, masuk);
    QFETCH(double, keluar);
    QFETCH(double, saldo);
    QFETCH(double, konversi);
    QFETCH(QString, alasan);
    QFETCH(QString, keterangan);
    TestEnv env;
    // Freezing the clock fixes both the STK number and created_at checked below.
    env.clock().set(QDateTime::fromMSecsSinceEpoch(1741919405123));
    const BarangModel b = storedItem("A001", stokAwal, 10, 24);
    // Not inside a caller's transaction: the adjustment opens its own.
    const auto entry = StokLedger::apply(db(), StokLedger::adjustment(b, aksi, satuan, qty, alasan));
    QVERIFY(entry.has_value());
    // apply leaves no transaction open when it was called outside one.
    QVERIFY(!db().inTransaction());
    const QVariantMap r = ledger().last();
    QCOMPARE(r.value("jenis_transaksi").toString(), aksi);
    QCOMPARE(r.value("satuan").toString(), satuan);
    QCOMPARE(r.value("qty").toDouble(), qty);
    QCOMPARE(r.value("masuk").toDouble(), masuk);
    QCOMPARE(r.value("keluar").toDouble(), keluar);
    QCOMPARE(r.value("saldo").toDouble(), saldo);
    QCOMPARE(r.value("stok_akhir").toDouble(), saldo);
    QCOMPARE(r.value("qty_konversi").toDouble(), konversi);
    QCOMPARE(r.value("no_transaksi").toString(), QStringLiteral("STK-1741919405123"));
    QCOMPARE(r.value("keterangan").toString(), keterangan);
    QCOMPARE(r.value("nama_pihak").toString(), QStringLiteral("Gudang/Admin"));
    QCOMPARE(r.value("created_at").toString(), Clock::nowTimestamp());
    QCOMPARE(storedStok(*b.id), saldo);
}

// Three adjustments at the same frozen millisecond get numbers one apart: across two items, and
// for the same item again.
void TestStokLedger::adjustmentsInOneMillisecondTakeTheirOwnNumbers() {
    // The clock stands still, as for adjustments stored within one millisecond (on two tills, or an
    // item and the next): each must still be found by a reference of its own.
    TestEnv env;
    env.clock().set(QDateTime::fromMSecsSinceEpoch(1741919405123));
    const BarangModel a = storedItem("A001", 5, 0, 0);
    const BarangModel b = storedItem("B001", 5, 0, 0);
    QStringList written;
    for (const BarangModel& item : {a, b, a}) {
        const auto entry = StokLedger::apply(db(), StokLedger::adjustment(item, "Masuk", "PCS", 1));
        QVERIFY(entry.has_value());
        written << entry->noTransaksi;
    }
    QCOMPARE(written, QStringList({"STK-1741919405123", "STK-1741919405124", "STK-1741919405125"}));
    QStringList stored;
    for (const QVariantMap& row : ledger())
        stored << row.value("no_transaksi").toString();
    // The last three stored rows carry the numbers returned, in the same order.
    QCOMPARE(stored.mid(stored.size() - 3), written);
}

// salesReturn takes a quantity already in base units: pengali("Dus") is 24. The unit written is
// the stored satuan_dasar, Btl, and 10 + 24 = 34.
void TestStokLedger::returnUsesStoredBaseUnit() {
    TestEnv env;
    const BarangModel b = storedItem("A001", 10, 0, 24);
    db().execute("UPDATE barang SET satuan_dasar = 'Btl' WHERE id = ?", {*b.id});
    // Returning 1 of a line of 2 "Dus": 24 base units come back.
    StokLedger::apply(db(), StokLedger::salesReturn(*b.id, 1 * b.pengali("Dus"), "N-1", "w"));
    QVariantMap r = ledger().last();
    QCOMPARE(r.value("jenis_transaksi").toString(), QStringLiteral("Retur"));
    QCOMPARE(r.value("qty").toDouble(), 24.0);
    QCOMPARE(r.value("masuk").toDouble(), 24.0);
    QCOMPARE(r.value("qty_konversi").toDouble(), 24.0);
    QCOMPARE(r.value("satuan").toString(), QStringLiteral("Btl"));
    QCOMPARE(r.value("saldo").toDouble(), 34.0);
    QCOMPARE(r.value("keterangan").toString(), QStringLiteral("Retur Penjualan"));
    QCOMPARE(r.value("nama_pihak").toString(), QStringLiteral("-"));
    // A NULL base unit and a NULL stock: the file declares satuan_dasar NOT NULL, so the rule is shown on a
    // copy of the table without its constraints.
    db().execute("CREATE TABLE b2 AS SELECT * FROM barang");
    db().execute("DROP TABLE barang");
    db().execute("ALTER TABLE b2 RENAME TO barang");
    db().execute("UPDATE barang SET satuan_dasar = NULL, stok = NULL WHERE id = ?", {*b.id});
    // A NULL unit is written as "Pcs", and a NULL stock counts as 0, so 0 + 2 = 2.
    StokLedger::apply(db(), StokLedger::salesReturn(*b.id, 2, "N-1", "w"));
    r = ledger().last();
    QCOMPARE(r.value("satuan").toString(), QStringLiteral("Pcs"));
    QCOMPARE(r.value("saldo").toDouble(), 2.0);
}

void TestStokLedger::missingItemWritesNothing() {
    TestEnv env;
    // Id 404 does not exist: apply returns nothing and writes no row.
    QVERIFY(!StokLedger::apply(db(), StokLedger::sale(404, 1, "PCS", 1, "N-1", QString(), "w")).has_value());
    QVERIFY(ledger().isEmpty());
}

void TestStokLedger::failureRollsBackStockAndRows() {
    TestEnv env;
    const BarangModel b = storedItem("A001", 50);
    // The failing statement after the sale aborts the transaction. Stock returns to 50 and no
    // ledger row remains.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, db().transaction([&] {
        StokLedger::apply(db(), StokLedger::sale(*b.id, 5, "PCS", 1, "N-1", QString(), "w"));
        db().execute("INSERT INTO tidak_ada VALUES (1)");
    }));
    QCOMPARE(storedStok(*b.id), 50.0);
    QVERIFY(ledger().isEmpty());
}

void TestStokLedger::importOpeningBalance() {
    TestEnv env;
    env.clock().set(QDateTime::fromMSecsSinceEpoch(1741919405123));
    const BarangModel b = storedItem("A001", 7);
    // Unlike insert's SA-plus-code row, this row is numbered SA- plus the clock's milliseconds,
    // carries the type "Saldo Awal" and leaves nama_pihak NULL.
    StokLedger::importOpeningBalance(db(), *b.id, 7, "PCS");
    const QVariantMap r = ledger().last();
    QCOMPARE(r.value("jenis_transaksi").toString(), QStringLiteral("Saldo Awal"));
    QCOMPARE(r.value("no_transaksi").toString(), QStringLiteral("SA-1741919405123"));
    QCOMPARE(r.value("keterangan").toString(), QStringLiteral("Import data dari Excel"));
    QCOMPARE(r.value("qty").toDouble(), 7.0);
    QCOMPARE(r.value("masuk").toDouble(), 7.0);
    QCOMPARE(r.value("saldo").toDouble(), 7.0);
    QCOMPARE(r.value("stok_akhir").toDouble(), 7.0);
    QVERIFY(r.value("nama_pihak").isNull());
}

// Five movements over two items and three months, then one item is deleted. Newest first, kept's
// last saldo is 1 + 2 − 1 + 4 = 6. The rows at indexes 1 and 2 share a timestamp, and the later
// write is listed first.
void TestStokLedger::movementListAndStockCard() {
    TestEnv env;
    const BarangModel kept = storedItem("A001", 0);
    const BarangModel gone = storedItem("B001", 0);
    auto& clock = env.clock();
    clock.set(QDateTime(QDate(2024, 3, 20), QTime(8, 0)));
    StokLedger::apply(db(), StokLedger::adjustment(kept, "Masuk", "PCS", 1));
    clock.set(QDateTime(QDate(2025, 3, 1), QTime(8, 0)));
    StokLedger::apply(db(), StokLedger::adjustment(kept, "Masuk", "PCS", 2));
    StokLedger::apply(db(), StokLedger::adjustment(gone, "Masuk", "PCS", 3));
    StokLedger::apply(db(),
                      StokLedger::adjustment(kept, "Keluar", "PCS", 1));  // same moment as the row before
    clock.set(QDateTime(QDate(2025, 4, 1), QTime(0, 0)));
    StokLedger::apply(db(), StokLedger::adjustment(kept, "Masuk", "PCS", 4));
    BarangRepository::instance().remove(*gone.id);

    const auto list = RiwayatStokRepository::instance().getMovements();
    QCOMPARE(list.size(), 5);
    QCOMPARE(list.first().stokAkhir, 6.0);        // newest first
    // The deleted item's row is still listed, with no name.
    QVERIFY(!list.at(2).namaBarang.has_value());  // the deleted item's row stays, without a name
    QCOMPARE(list.at(1).kodeItem.value_or(QString()), QStringLiteral("A001"));
    // The argument limits the number of rows returned.
    QCOMPARE(RiwayatStokRepository::instance().getMovements(2).size(), 2);

    // The month pattern is a zero-padded prefix used to match created_at.
    QCOMPARE(RiwayatStokRepository::monthPattern(2025, 3), QStringLiteral("2025-03%"));
    // March 2025 for kept gives its +2 (saldo 3) and then its −1 (saldo 2), oldest first. The
    // deleted item has nothing in April 2025.
    const auto card = RiwayatStokRepository::instance().getKartuStok(*kept.id, 2025, 3);
    QCOMPARE(card.size(), 2);
    QCOMPARE(card.at(0).value("saldo").toDouble(), 3.0);
    QCOMPARE(card.at(1).value("saldo").toDouble(), 2.0);
    QCOMPARE(RiwayatStokRepository::instance().getKartuStok(*kept.id, 2024, 3).size(), 1);
    QCOMPARE(RiwayatStokRepository::instance().getKartuStok(*gone.id, 2025, 4).size(), 0);

    // The card's controller answers with the same rows, and with a message instead of an exception.
    QList<QVariantMap> rows;
    QString error;
    QVERIFY(KartuStokController::getKartuStok(*kept.id, 2025, 3, &rows, &error));
    QCOMPARE(rows, card);
    // With the table renamed, the query fails. The controller logs a warning starting "Error: ",
    // empties rows and returns false with a message naming the table.
    db().execute("ALTER TABLE riwayat_stok RENAME TO riwayat_lama");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Error: .*riwayat_stok"));
    QVERIFY(!KartuStokController::getKartuStok(*kept.id, 2025, 3, &rows, &error));
    QVERIFY(rows.isEmpty());
    QVERIFY2(error.contains("riwayat_stok"), qPrintable(error));
}

// The second movement's created_at is earlier than the first's, yet the card lists them in write
// order: saldo 5, then 3.
void TestStokLedger::stockCardKeepsLedgerOrderWhenClockGoesBack() {
    TestEnv env;
    const BarangModel b = storedItem("A001", 0);
    env.clock().set(QDateTime(QDate(2025, 3, 10), QTime(9, 0)));
    StokLedger::apply(db(), StokLedger::adjustment(b, "Masuk", "PCS", 5));
    // The machine's clock went back a day (a flat CMOS battery) before the next movement.
    env.clock().set(QDateTime(QDate(2025, 3, 9), QTime(17, 0)));
    StokLedger::apply(db(), StokLedger::adjustment(b, "Keluar", "PCS", 2));

    const auto card = RiwayatStokRepository::instance().getKartuStok(*b.id, 2025, 3);
    QCOMPARE(card.size(), 2);
    QCOMPARE(card.at(0).value("saldo").toDouble(), 5.0);
    QCOMPARE(card.at(1).value("saldo").toDouble(), 3.0);
}

QTEST_GUILESS_MAIN(TestStokLedger)
#include "tst_stok_ledger.moc"
