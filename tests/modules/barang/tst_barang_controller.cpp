#include <QFile>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include "database/database_helper.h"
#include "modules/barang/controller/barang_controller.h"
#include "repository/barang_repository.h"
#include "support/demo_items.h"
#include "support/test_env.h"

namespace {

using DemoItems::item;

int count(const QString& sql) {
    return DatabaseHelper::instance().database().scalar(sql).toInt();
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
    QVERIFY(c.findById(9999) == nullptr);
    QVERIFY(c.search("  kopi"));  // untrimmed when not blank
    QVERIFY(c.items().isEmpty());
    QVERIFY(c.findById(kopi) == nullptr);
}

void TestBarangController::searchLoadedAgreesWithTheDatabase_data() {
    QTest::addColumn<QString>("keyword");
    for (const char* k : {"kopi", "KOPI", "  kopi", "t_h", "k%i", "%", "_", "100%", "a001", "é", "É", "sU",
                          "ö", "x", "Teh Botol 1L", "susu _ kental"})
        QTest::newRow(k) << QString::fromUtf8(k);
}

// The items page narrows the loaded list in memory; it must find exactly what the query finds,
// LIKE's wildcards and its ASCII-only case rule included.
void TestBarangController::searchLoadedAgreesWithTheDatabase() {
    QFETCH(QString, keyword);
    TestEnv env;
    auto& c = BarangController::instance();
    const QList<QPair<QString, QString>> rows{
        {"A001", "Kopi Kapal Api"}, {"a002", "kopi susu"},   {"B100%", "Teh Botol 1L"},
        {"C3", "Café Racikan"},     {"C4", "CAFÉ BUBUK"},    {"D5", "Tahu Putih"},
        {"E6", "Öl Zaitun"},        {"F7", "Susu 😀 Kental"}, {"G8", "Gula_Pasir"}};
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
    const QList<BarangModel> before = c.items();
    const qint64 a = *before.at(0).id, b = *before.at(1).id, cc = *before.at(2).id;
    auto& db = DatabaseHelper::instance().database();
    db.execute("UPDATE barang SET stok = 4");  // every item changed, only two are asked for
    db.execute("DELETE FROM barang WHERE id = ?", {cc});
    QVERIFY(c.refreshBarang({a, cc}));
    QCOMPARE(c.items().size(), 2);
    QCOMPARE(c.findById(a)->stok, 4.0);
    QCOMPARE(c.findById(b)->stok, 10.0);
    QVERIFY(c.findById(cc) == nullptr);
    QCOMPARE(c.indexOfId(b), 1);
    // A page's copy of the old list is untouched.
    QCOMPARE(before.size(), 3);
    QCOMPARE(before.at(0).stok, 10.0);
}

void TestBarangController::failureIsAnswerNotException() {
    TestEnv env;
    auto& c = BarangController::instance();
    QVERIFY(c.insertBarang(item("A001", "Gula")));
    DatabaseHelper::instance().database().execute("UPDATE barang SET stok = 'banyak'");
    QString error;
    QVERIFY(!c.loadBarang(&error));
    QVERIFY(error.contains("stok"));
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

    // A write by another connection to the same file.
    {
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other");
        other.setDatabaseName(env.dbPath());
        QVERIFY(other.open());
        QVERIFY(QSqlQuery(other).exec("UPDATE barang SET stok = 9"));
        other.close();
    }
    QSqlDatabase::removeDatabase("other");
    QVERIFY(c.loadBarang());
    QCOMPARE(stokOf(), 9.0);

    // The file replaced while closed (a restore).
    DatabaseHelper::instance().close();
    QVERIFY(QFile::copy(env.dbPath(), env.dataDir() + "/copy.db"));
    {
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other");
        other.setDatabaseName(env.dataDir() + "/copy.db");
        QVERIFY(other.open());
        QVERIFY(QSqlQuery(other).exec("UPDATE barang SET stok = 11"));
        other.close();
    }
    QSqlDatabase::removeDatabase("other");
    QVERIFY(QFile::remove(env.dbPath()));
    QVERIFY(QFile::copy(env.dataDir() + "/copy.db", env.dbPath()));
    QVERIFY(c.loadBarang());
    QCOMPARE(stokOf(), 11.0);

    // Nothing changed: the same list comes back, whole, after a narrowing search.
    QVERIFY(c.insertBarang(item("B2", "Kopi")));
    QVERIFY(c.searchLoaded("kopi"));
    QCOMPARE(c.items().size(), 1);
    QVERIFY(c.loadBarang());
    QCOMPARE(c.items().size(), 2);
}

QTEST_GUILESS_MAIN(TestBarangController)
#include "tst_barang_controller.moc"
