#include <QFile>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include "database/database_helper.h"
#include "modules/barang/controller/barang_controller.h"
#include "modules/kasir/controller/kasir_controller.h"
#include "modules/member/controller/member_controller.h"
#include "repository/barang_repository.h"
#include "repository/stok_ledger.h"
#include "support/demo_items.h"
#include "support/koneksi_lain.h"
#include "support/test_env.h"

namespace {

using DemoItems::item;

int count(const QString& sql) {
    return DatabaseHelper::instance().database().scalar(sql).toInt();
}

// What a list shows, row by row, to compare a kept list with the file.
template <typename List>
QStringList rows(const List& list) {
    QStringList out;
    for (const BarangModel& b : list)
        out << QStringLiteral("%1 %2 %3 %4").arg(*b.id).arg(b.kodeItem, b.namaBarang).arg(b.stok);
    return out;
}

// Runs one statement on a second connection to the shop, as another program or till would.
void otherProgram(const QString& sql) {
    QString error;
    QVERIFY2(KoneksiLain::jalankan({sql}, &error), qPrintable(error));
}

bool onServer() {
    return DatabaseHelper::instance().database().mesin() == Mesin::PostgreSQL;
}

}  // namespace

class TestBarangController : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void insertRefusesDuplicateCode();
    void updateMayKeepItsOwnCode();
    void searchAndLookup();
    void searchLoadedAgreesWithTheDatabase_data();
    void searchLoadedAgreesWithTheDatabase();
    void searchLoadedSeesRefreshedStock();
    void selectionAndDelete();
    void refreshReplacesOnlyTheGivenItems();
    void failureIsAnswerNotException();
    void reloadIsNeverStale();
    void ownWritesNeedNoFullRead_data();
    void ownWritesNeedNoFullRead();
    void anotherTillsSaleReachesTheKeptLists();
};

void TestBarangController::insertRefusesDuplicateCode() {
    TestEnv env;
    auto& c = BarangController::instance();
    QSignalSpy lists(&c, &BarangController::itemsChanged);
    QString error;
    QVERIFY(c.insertBarang(item("A001", "Gula", 12), &error));
    QVERIFY(error.isEmpty());
    QCOMPARE(c.items().size(), 1);  // the list was reloaded
    QCOMPARE(lists.count(), 1);

    QVERIFY(!c.insertBarang(item("A001", "Kopi", 3), &error));
    QCOMPARE(error, QStringLiteral("Gagal! Kode Item 'A001' sudah digunakan."));
    QCOMPARE(count("SELECT COUNT(*) FROM barang"), 1);
    QCOMPARE(count("SELECT COUNT(*) FROM riwayat_stok"), 1);
    QCOMPARE(c.items().first().namaBarang, QStringLiteral("Gula"));
    // Another letter case is another code.
    QVERIFY(c.insertBarang(item("a001", "Kopi"), &error));
}

void TestBarangController::updateMayKeepItsOwnCode() {
    TestEnv env;
    auto& c = BarangController::instance();
    QVERIFY(c.insertBarang(item("A001", "Gula")));
    QVERIFY(c.insertBarang(item("B001", "Kopi")));
    BarangModel gula = *c.findById(*c.items().at(0).id);
    QCOMPARE(gula.kodeItem, QStringLiteral("A001"));

    gula.namaBarang = "Gula Pasir";
    QVERIFY(c.updateBarang(gula));
    QCOMPARE(c.selected()->namaBarang, QStringLiteral("Gula Pasir"));
    QCOMPARE(c.findById(*gula.id)->namaBarang, QStringLiteral("Gula Pasir"));

    gula.kodeItem = "B001";
    QString error;
    QVERIFY(!c.updateBarang(gula, &error));
    QCOMPARE(error, QStringLiteral("Gagal! Kode Item 'B001' sudah digunakan."));
    QCOMPARE(count("SELECT COUNT(*) FROM barang WHERE kode_item = 'A001'"), 1);
}

void TestBarangController::searchAndLookup() {
    TestEnv env;
    auto& c = BarangController::instance();
    for (const char* n : {"Kopi Kapal Api", "Gula Pasir", "Teh Botol"})
        QVERIFY(c.insertBarang(item(n, n)));
    QVERIFY(c.search("KOPI"));
    QCOMPARE(c.items().size(), 1);
    const qint64 kopi = *c.items().first().id;
    QCOMPARE(c.indexOfId(kopi), 0);
    QVERIFY(c.search("   "));  // blanks only: the full list
    QCOMPARE(c.items().size(), 3);
    QCOMPARE(c.items().at(c.indexOfId(kopi)).namaBarang, QStringLiteral("Kopi Kapal Api"));
    QVERIFY(!c.findById(9999));
    QVERIFY(c.search("  kopi"));  // untrimmed when not blank
    QVERIFY(c.items().isEmpty());
    QVERIFY(!c.findById(kopi));
}

void TestBarangController::searchLoadedAgreesWithTheDatabase_data() {
    QTest::addColumn<QString>("keyword");
    for (const char* k : {"kopi", "KOPI", "  kopi", "t_h", "k%i", "%", "_", "100%", "a001", "é", "É", "sU",
                          "ö", "x", "Teh Botol 1L", "susu _ kental", "1\\2", "\\_"})
        QTest::newRow(k) << QString::fromUtf8(k);
}

// The items page narrows the loaded list in memory; it must find exactly what the query finds,
// LIKE's wildcards, its ASCII-only case rule and its lack of an escape character included.
void TestBarangController::searchLoadedAgreesWithTheDatabase() {
    QFETCH(QString, keyword);
    TestEnv env;
    auto& c = BarangController::instance();
    const QList<QPair<QString, QString>> rows{
        {"A001", "Kopi Kapal Api"}, {"a002", "kopi susu"},   {"B100%", "Teh Botol 1L"},
        {"C3", "Café Racikan"},     {"C4", "CAFÉ BUBUK"},    {"D5", "Tahu Putih"},
        {"E6", "Öl Zaitun"},        {"F7", "Susu 😀 Kental"}, {"G8", "Gula_Pasir"},
        {"H9", "Pipa 1\\2 inci"},   {"H10", "Pipa 12 inci"}};
    for (const auto& [kode, nama] : rows)
        QVERIFY(c.insertBarang(item(kode, nama)));
    auto names = [&c] {
        QStringList list;
        for (const BarangModel& b : c.items())
            list << b.namaBarang;
        return list;
    };
    QVERIFY(c.search(keyword));
    const QStringList fromDatabase = names();
    QVERIFY(c.loadBarang());
    QVERIFY(c.searchLoaded(keyword));
    QCOMPARE(names(), fromDatabase);
}

void TestBarangController::searchLoadedSeesRefreshedStock() {
    TestEnv env;
    auto& c = BarangController::instance();
    QVERIFY(c.insertBarang(item("A001", "Gula", 10)));
    QVERIFY(c.insertBarang(item("B001", "Kopi", 10)));
    const qint64 gula = *c.items().first().id;
    QVERIFY(c.searchLoaded("kopi"));  // the page shows a narrowed list while a sale moves the stock
    DatabaseHelper::instance().database().execute("UPDATE barang SET stok = 4 WHERE id = ?", {gula});
    QVERIFY(c.refreshBarang({gula}));
    QVERIFY(c.searchLoaded("gula"));
    QCOMPARE(c.items().size(), 1);
    QCOMPARE(c.items().first().stok, 4.0);
    QVERIFY(c.searchLoaded(" "));
    QCOMPARE(c.items().size(), 2);
    QCOMPARE(c.findById(gula)->stok, 4.0);
}

void TestBarangController::selectionAndDelete() {
    TestEnv env;
    auto& c = BarangController::instance();
    QSignalSpy changed(&c, &BarangController::changed);
    c.editBarang();  // nothing selected: nothing happens
    QCOMPARE(changed.count(), 0);
    QVERIFY(c.insertBarang(item("A001", "Gula", 5)));
    c.selectBarang(c.items().first());
    QVERIFY(c.selected().has_value());
    changed.clear();
    c.editBarang();
    QCOMPARE(changed.count(), 1);
    QVERIFY(c.deleteBarang(*c.selected()->id));
    QVERIFY(!c.selected().has_value());
    QVERIFY(c.items().isEmpty());
    QCOMPARE(count("SELECT COUNT(*) FROM riwayat_stok"), 1);  // the ledger keeps the item's rows
    c.selectBarang(item("X", "X"));
    c.newBarang();
    QVERIFY(!c.selected().has_value());
}

void TestBarangController::refreshReplacesOnlyTheGivenItems() {
    TestEnv env;
    auto& c = BarangController::instance();
    for (const char* n : {"A", "B", "C"})
        QVERIFY(c.insertBarang(item(n, n, 10)));
    const KatalogBarang before = c.items();
    const qint64 a = *before.at(0).id, b = *before.at(1).id, cc = *before.at(2).id;
    auto& db = DatabaseHelper::instance().database();
    db.execute("UPDATE barang SET stok = 4");  // every item changed, only two are asked for
    db.execute("DELETE FROM barang WHERE id = ?", {cc});
    QVERIFY(c.refreshBarang({a, cc}));
    QCOMPARE(c.items().size(), 2);
    QCOMPARE(c.findById(a)->stok, 4.0);
    QCOMPARE(c.findById(b)->stok, 10.0);
    QVERIFY(!c.findById(cc));
    QCOMPARE(c.indexOfId(b), 1);
    // A page's copy of the old list is untouched.
    QCOMPARE(before.size(), 3);
    QCOMPARE(before.at(0).stok, 10.0);
    // The whole list was on show: the kept catalogue follows, for the search box and the next opening.
    QVERIFY(c.searchLoaded(" "));
    QCOMPARE(c.items().size(), 2);
    QCOMPARE(c.findById(a)->stok, 4.0);
    QVERIFY(!c.findById(cc));
    QVERIFY(c.searchLoaded("A"));
    QCOMPARE(c.items().size(), 1);
    QCOMPARE(c.items().first().stok, 4.0);
}

void TestBarangController::failureIsAnswerNotException() {
    TestEnv env;
    auto& c = BarangController::instance();
    QVERIFY(c.insertBarang(item("A001", "Gula")));
    QString error;
    // Only the file's typeless columns can hold a text where a number belongs.
    if (DatabaseHelper::instance().database().mesin() == Mesin::SQLite) {
        DatabaseHelper::instance().database().execute("UPDATE barang SET stok = 'banyak'");
        QVERIFY(!c.loadBarang(&error));
        QVERIFY(error.contains("stok"));
    }
    DatabaseHelper::instance().database().execute("DROP TABLE barang");
    QVERIFY(!c.insertBarang(item("B001", "Kopi"), &error));
    QVERIFY(error.contains("barang"));
}

void TestBarangController::reloadIsNeverStale() {
    TestEnv env;
    auto& c = BarangController::instance();
    auto& db = DatabaseHelper::instance().database();
    QVERIFY(c.insertBarang(item("A1", "Gula", 5)));
    auto stokOf = [&c] { return c.items().isEmpty() ? -1.0 : c.items().first().stok; };

    // A write on the program's own connection.
    db.execute("UPDATE barang SET stok = 7");
    QVERIFY(c.loadBarang());
    QCOMPARE(stokOf(), 7.0);

    // A write by another connection to the same shop.
    otherProgram("UPDATE barang SET stok = 9");
    QVERIFY(c.loadBarang());
    QCOMPARE(stokOf(), 9.0);

    // The shop changed while the program's connection was closed (on the file: the file replaced, a
    // restore). Read once on a fresh connection first, so that the connection's own counters stand
    // where they will stand again after the reopen: only the new opening tells the two apart.
    DatabaseHelper::instance().close();
    QVERIFY(c.loadBarang());
    QCOMPARE(stokOf(), 9.0);
    if (onServer()) {
        otherProgram("UPDATE barang SET stok = 11");  // a connection opened while the program's is not
        DatabaseHelper::instance().close();
    } else {
        DatabaseHelper::instance().close();
        QVERIFY(QFile::copy(env.dbPath(), env.dataDir() + "/copy.db"));
        {
            QSqlDatabase copy = QSqlDatabase::addDatabase("QSQLITE", "copy");
            copy.setDatabaseName(env.dataDir() + "/copy.db");
            QVERIFY(copy.open());
            QVERIFY(QSqlQuery(copy).exec("UPDATE barang SET stok = 11"));
        }
        QSqlDatabase::removeDatabase("copy");
        QVERIFY(QFile::remove(env.dbPath()));
        QVERIFY(QFile::copy(env.dataDir() + "/copy.db", env.dbPath()));
    }
    QVERIFY(c.loadBarang());
    QCOMPARE(stokOf(), 11.0);

    // Nothing changed: the same list comes back, whole, after a narrowing search.
    QVERIFY(c.insertBarang(item("B2", "Kopi")));
    QVERIFY(c.searchLoaded("kopi"));
    QCOMPARE(c.items().size(), 1);
    QVERIFY(c.loadBarang());
    QCOMPARE(c.items().size(), 2);
}

void TestBarangController::ownWritesNeedNoFullRead_data() {
    QTest::addColumn<QString>("write");
    for (const char* w : {"sale", "edit", "rename", "adjustment", "insert", "delete", "other program"})
        QTest::newRow(w) << QString::fromLatin1(w);
}

// After the program's own writes the next page opening reads only the rows they touched and still
// shows exactly what the file holds; another program's write makes it read everything again.
void TestBarangController::ownWritesNeedNoFullRead() {
    QFETCH(QString, write);
    TestEnv env;
    auto& c = BarangController::instance();
    auto& db = DatabaseHelper::instance().database();
    DemoItems::storeItems(db, DemoItems::generate(40));
    QVERIFY(c.loadBarang());
    const int reads = c.catalogueReads();
    BarangModel some = c.items().at(7);

    if (write == "sale") {
        CartItemModel line;
        line.barang = some;
        line.qty = 2;
        line.harga = 1000;
        line.satuan = some.satuanDasar;
        SimpanTransaksiInput in;
        in.items = {line};
        in.total = in.bayar = 2000;
        QVERIFY(KasirController::instance().simpanTransaksi(in));
        QVERIFY(c.refreshBarang({*some.id}));  // what the cashier does after a sale
    } else if (write == "edit") {
        some.hargaDasarEcer = 777;
        QVERIFY(c.updateBarang(some));
    } else if (write == "rename") {
        some.namaBarang = "AAA paling depan";  // moves to the top of the list
        QVERIFY(c.updateBarang(some));
    } else if (write == "adjustment") {
        QVERIFY(StokLedger::apply(db, StokLedger::adjustment(some, "Opname", "PCS", 3)).has_value());
    } else if (write == "insert") {
        QVERIFY(c.insertBarang(item("NEW1", "Kecap Baru", 5)));
    } else if (write == "delete") {
        QVERIFY(c.deleteBarang(*some.id));
    } else {
        otherProgram(QStringLiteral("UPDATE barang SET stok = 1 WHERE id = %1").arg(*some.id));
    }
    QVERIFY(c.loadBarang());
    // The server names the rows another connection wrote; the file only says that it changed.
    QCOMPARE(c.catalogueReads() - reads, write == "other program" && !onServer() ? 1 : 0);
    QCOMPARE(rows(c.items()), rows(BarangRepository::instance().getAll()));
    // The search box works on the same kept catalogue.
    QVERIFY(c.searchLoaded(" "));
    QCOMPARE(rows(c.items()), rows(BarangRepository::instance().getAll()));
}

// Another till's sale on the same shop: the stock of the kept catalogue and the kasbon of the kept
// member list follow. On the server the announcement brings it by itself, row by row, while the lists
// stay on show; its rolled-back attempt leaves nothing behind. The file has no such news: the next page
// opening reads the lists again.
void TestBarangController::anotherTillsSaleReachesTheKeptLists() {
    TestEnv env;
    auto& c = BarangController::instance();
    auto& m = MemberController::instance();
    auto& db = DatabaseHelper::instance().database();
    DemoItems::storeItems(db, DemoItems::generate(40));
    MemberModel budi;
    budi.noWa = "081200001111";
    budi.nama = "Budi";
    QVERIFY(m.insertMember(budi));
    QVERIFY(c.loadBarang());
    QVERIFY(m.loadMembers());
    const BarangModel sold = c.catalogue().at(7);
    const BarangModel untouched = c.catalogue().at(8);
    const int reads = c.catalogueReads();
    const int memberReads = m.memberReads();
    auto stokOf = [&c](qint64 id) { return c.findById(id) ? c.findById(id)->stok : -1.0; };
    auto kasbonOf = [&m] {
        return m.findByNoWa("081200001111") ? m.findByNoWa("081200001111")->kasbon : -1.0;
    };

    QString error;
    QVERIFY2(
        KoneksiLain::jalankan(
            {"BEGIN", QStringLiteral("UPDATE barang SET stok = 999 WHERE id = %1").arg(*untouched.id),
             "ROLLBACK", "BEGIN", QStringLiteral("UPDATE barang SET stok = 123 WHERE id = %1").arg(*sold.id),
             "UPDATE members SET kasbon = 45000 WHERE no_wa = '081200001111'", "COMMIT"},
            &error),
        qPrintable(error));
    if (onServer()) {
        QTRY_COMPARE(stokOf(*sold.id), 123.0);
        QTRY_COMPARE(kasbonOf(), 45000.0);
        QCOMPARE(c.catalogueReads(), reads);
        QCOMPARE(m.memberReads(), memberReads + 1);
    } else {
        QVERIFY(c.loadBarang());
        QVERIFY(m.loadMembers());
        QCOMPARE(stokOf(*sold.id), 123.0);
        QCOMPARE(kasbonOf(), 45000.0);
        QCOMPARE(c.catalogueReads(), reads + 1);
    }
    QCOMPARE(stokOf(*untouched.id), untouched.stok);
    QCOMPARE(rows(c.items()), rows(BarangRepository::instance().getAll()));
    QCOMPARE(rows(c.catalogue()), rows(BarangRepository::instance().getAll()));
    // Agreeing with the shop again, the next page opening reads nothing.
    QVERIFY(c.loadBarang());
    QVERIFY(m.loadMembers());
    QCOMPARE(c.catalogueReads(), onServer() ? reads : reads + 1);
}

QTEST_GUILESS_MAIN(TestBarangController)
#include "tst_barang_controller.moc"
