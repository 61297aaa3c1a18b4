/*
 * Tests BarangRepository, the singleton over the barang table, and its link to the riwayat_stok
 * ledger. An insert with positive stock also writes one opening ledger row, and both writes roll
 * back together. Items are built by DemoItems::item, pasangPenolak makes a table refuse writes,
 * and env.clock() fixes timestamps. The remaining tests cover code lookup, search, byte sort
 * order, update and remove, and a stored value that cannot be read back.
 */
#include <QTest>

#include "core/platform/clock.h"
#include "database/database_helper.h"
#include "models/record_error.h"
#include "repository/barang_repository.h"
#include "support/demo_items.h"
#include "support/penolak.h"
#include "support/test_env.h"

namespace {

using DemoItems::item;

// Keeps the result order, so the list comparisons also check ordering.
QStringList names(const QList<BarangModel>& list) {
    QStringList out;
    for (const auto& b : list)
        out << b.namaBarang;
    return out;
}

}  // namespace

class TestBarangRepository : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void insertWithoutStockWritesNoLedgerRow();
    void insertWithStockWritesOpeningRow();
    void insertRollsBackTogether();
    void kodeExistsHonoursExceptId();
    void searchIgnoresAsciiCase();
    void getAllSortsByBytes();
    void updateAndRemove();
    void unreadableRowIsReported();
};

// Zero and negative opening stock both write no ledger row; the negative figure is stored as
// given.
void TestBarangRepository::insertWithoutStockWritesNoLedgerRow() {
    TestEnv env;
    auto& repo = BarangRepository::instance();
    const qint64 zero = repo.insert(item("A000", "Nol", 0));
    repo.insert(item("A999", "Minus", -3));
    // insert returns the new row's id, which is positive.
    QVERIFY(zero > 0);
    auto& db = DatabaseHelper::instance().database();
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM riwayat_stok").toInt(), 0);
    QCOMPARE(db.scalar("SELECT stok FROM barang WHERE kode_item = 'A999'").toDouble(), -3.0);
}

void TestBarangRepository::insertWithStockWritesOpeningRow() {
    TestEnv env;
    // The fixed clock, down to milliseconds, becomes the ledger row's created_at checked below.
    env.clock().set(QDateTime(QDate(2025, 3, 14), QTime(9, 30, 5, 120)));
    const qint64 id = BarangRepository::instance().insert(item("A001", "Gula", 12));
    const auto rows = DatabaseHelper::instance().database().rawQuery("SELECT * FROM riwayat_stok");
    QCOMPARE(rows.size(), 1);
    const QVariantMap r = rows.first();
    QCOMPARE(r.value("id_barang").toLongLong(), id);
    QCOMPARE(r.value("jenis_transaksi").toString(), QStringLiteral("SA"));
    // The opening row's number is "SA-" followed by the item code.
    QCOMPARE(r.value("no_transaksi").toString(), QStringLiteral("SA-A001"));
    QCOMPARE(r.value("keterangan").toString(), QStringLiteral("Saldo Awal (Input Barang Baru)"));
    QCOMPARE(r.value("qty").toDouble(), 12.0);
    QCOMPARE(r.value("masuk").toDouble(), 12.0);
    QCOMPARE(r.value("saldo").toDouble(), 12.0);
    QCOMPARE(r.value("keluar").toDouble(), 0.0);
    // On the opening row the 12 is in qty, masuk and saldo, while stok_akhir and qty_konversi stay
    // 0.
    QCOMPARE(r.value("stok_akhir").toDouble(), 0.0);
    QCOMPARE(r.value("qty_konversi").toDouble(), 0.0);
    QCOMPARE(r.value("satuan").toString(), QStringLiteral("PCS"));
    QCOMPARE(r.value("nama_pihak").toString(), QStringLiteral("-"));
    QCOMPARE(r.value("created_at").toString(), QStringLiteral("2025-03-14T09:30:05.120"));
    const auto stored = BarangRepository::instance().getById(id);
    QVERIFY(stored.has_value());
    QCOMPARE(stored->stok, 12.0);
    QCOMPARE(stored->kodeItem, QStringLiteral("A001"));
}

void TestBarangRepository::insertRollsBackTogether() {
    TestEnv env;
    auto& db = DatabaseHelper::instance().database();
    // A ledger that refuses rows makes the second write fail: the item must not stay behind.
    pasangPenolak(db, "refuse", "INSERT", "riwayat_stok", "ditolak");
    // The ledger insert fails after the item insert, so the whole insert throws DatabaseError. No
    // barang row is left, and no transaction stays open.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, BarangRepository::instance().insert(item("A001", "Gula", 5)));
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM barang WHERE kode_item = 'A001'").toInt(), 0);
    QVERIFY(!db.inTransaction());
}

// The optional second argument excludes the row with that id, so an item keeping its own code is
// not counted as a clash.
void TestBarangRepository::kodeExistsHonoursExceptId() {
    TestEnv env;
    auto& repo = BarangRepository::instance();
    const qint64 id = repo.insert(item("A001", "Gula"));
    QVERIFY(repo.isKodeItemExists("A001"));
    QVERIFY(!repo.isKodeItemExists("a001"));  // exact and case-sensitive
    QVERIFY(!repo.isKodeItemExists("A001", id));
    const qint64 other = repo.insert(item("B001", "Kopi"));
    // Excluding a different item's id still finds A001.
    QVERIFY(repo.isKodeItemExists("A001", other));
    // Inserting a taken code is refused; it never replaces the stored item and its stock.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, repo.insert(item("A001", "Gula Tiruan", 5)));
    // After the refused insert, the stored item keeps its original name.
    QCOMPARE(repo.getById(id)->namaBarang, QStringLiteral("Gula"));
}

void TestBarangRepository::searchIgnoresAsciiCase() {
    TestEnv env;
    auto& repo = BarangRepository::instance();
    repo.insert(item("KPI-01", "Kopi Kapal Api"));
    repo.insert(item("X1", "GULA PASIR"));
    repo.insert(item("X2", "Teh Botol"));
    // The search matches names and codes without regard to ASCII case: "kpi" finds the code
    // KPI-01.
    QCOMPARE(names(repo.search("kopi")), QStringList{"Kopi Kapal Api"});
    QCOMPARE(names(repo.search("kpi")), QStringList{"Kopi Kapal Api"});  // by code
    QCOMPARE(names(repo.search("pasir")), QStringList{"GULA PASIR"});
    // "x" matches the codes X1 and X2 and returns both items.
    QCOMPARE(names(repo.search("x")), (QStringList{"GULA PASIR", "Teh Botol"}));
    // The keyword is used as typed: "_" is a one-letter wildcard, blanks are not trimmed.
    QCOMPARE(names(repo.search("t_h")), QStringList{"Teh Botol"});
    // The leading blank is kept, so " kopi" matches nothing.
    QVERIFY(repo.search(" kopi").isEmpty());
}

void TestBarangRepository::getAllSortsByBytes() {
    TestEnv env;
    auto& repo = BarangRepository::instance();
    // Each item uses the same string as code and name.
    for (const char* n : {"beras", "Zebra", "Apel", "anggur", "Mangga"})
        repo.insert(item(n, n));
    // Plain byte order puts every uppercase initial before any lowercase one, so "anggur" follows
    // "Zebra".
    QCOMPARE(names(repo.getAll()), (QStringList{"Apel", "Mangga", "Zebra", "anggur", "beras"}));
}

void TestBarangRepository::updateAndRemove() {
    TestEnv env;
    auto& repo = BarangRepository::instance();
    const qint64 id = repo.insert(item("A001", "Gula", 7));
    BarangModel b = *repo.getById(id);
    b.namaBarang = "Gula Pasir";
    b.hargaDasarEcer = 15000;
    b.isiDus = 20;
    // update returns the number of rows changed, here 1.
    QCOMPARE(repo.update(b), 1);
    const BarangModel back = *repo.getById(id);
    // Comparing toMap checks every mapped field round-trips through the table.
    QCOMPARE(back.toMap(), b.toMap());
    // An edit made from an older copy never writes its stock over the stored figure.
    DatabaseHelper::instance().database().execute("UPDATE barang SET stok = 4 WHERE id = ?", {id});
    b.namaBarang = "Gula Pasir Lokal";
    // The copy still carries stok 7, yet the update returns 1 and leaves the stored 4 in place
    // while the name changes.
    QCOMPARE(repo.update(b), 1);
    QCOMPARE(repo.getById(id)->stok, 4.0);
    QCOMPARE(repo.getById(id)->namaBarang, QStringLiteral("Gula Pasir Lokal"));
    // remove returns the number of rows deleted, so a second call on the same id gives 0.
    QCOMPARE(repo.remove(id), 1);
    QCOMPARE(repo.remove(id), 0);
    QVERIFY(!repo.getById(id).has_value());
    // The opening row stays with the deleted item.
    QCOMPARE(DatabaseHelper::instance().database().scalar("SELECT COUNT(*) FROM riwayat_stok").toInt(), 1);
}

// Stores the text 'mahal' in harga_modal. On PostgreSQL the insert itself throws. On the other
// engine the row is stored, and reading it makes getAll throw RecordError.
void TestBarangRepository::unreadableRowIsReported() {
    TestEnv env;
    Database& db = DatabaseHelper::instance().database();
    const QString sql = QStringLiteral(
        "INSERT INTO barang (kode_item, nama_barang, satuan_dasar, harga_modal) VALUES ('Z', 'Z', 'PCS', "
        "'mahal')");
    if (db.mesin() == Mesin::PostgreSQL) {
        // The server's typed column refuses the text at the door, so no such row can reach a reader.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, db.execute(sql));
        QVERIFY(BarangRepository::instance().getAll().isEmpty());
        return;
    }
    db.execute(sql);
    QVERIFY_THROWS_EXCEPTION(RecordError, BarangRepository::instance().getAll());
}

QTEST_GUILESS_MAIN(TestBarangRepository)
#include "tst_barang_repository.moc"
