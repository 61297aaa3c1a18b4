/*
 * Tests KasirController on a database filled per test. The cases cover finding items by code,
 * barcode or name parts through the search index, choosing a price by unit and member category,
 * and the rules for adding to the cart. They also cover storing a sale with its detail, stock
 * ledger, member and kasbon payment rows, and building the receipt. Each test opens a TestEnv
 * before touching the singletons and writes rows straight into tables with store and member. It
 * then calls BarangController::loadBarang, since the cashier's search index is built from that
 * list, drives KasirController, and reads the tables back with one and count. The sale time comes
 * from TestEnv, so invoice numbers and timestamps can be compared as fixed strings.
 */
#include <QRegularExpression>
#include <QTest>

#include "core/config/session_manager.h"
#include "core/util/format.h"
#include "core/util/qty.h"
#include "database/database_helper.h"
#include "modules/barang/controller/barang_controller.h"
#include "modules/kasbon/controller/kasbon_controller.h"
#include "modules/kasir/controller/kasir_controller.h"
#include "modules/kasir/controller/pembayaran_calculator.h"
#include "modules/kasir/controller/struk_builder.h"
#include "repository/member_repository.h"
#include "support/penolak.h"
#include "support/test_env.h"

namespace {

// Builds an item with only code, name, stock and retail base price set. Every other price, pack
// size and barcode keeps its default, so a unit only exists where a test sets it.
BarangModel item(const QString& kode, const QString& nama, double stok, double ecer) {
    BarangModel b;
    b.kodeItem = kode;
    b.namaBarang = nama;
    b.stok = stok;
    b.hargaDasarEcer = ecer;
    return b;
}

// Returns the new row id, which the sale tests put into cart lines. Storing alone does not reach
// the cashier: a test that searches must call loadBarang afterwards, as seedShop does.
qint64 store(const BarangModel& b) {
    // Written directly: no opening-balance ledger row, so the ledger holds only what a sale writes.
    return DatabaseHelper::instance().database().insert(QStringLiteral("barang"), b.toMap());
}

// The shop of the lookup and stock cases, loaded into the shared list.
void seedShop() {
    // The four items give eight search entries. Kopi has a base unit and a pack with no barcode,
    // so the pack is reached by name only. Goreng has a base unit plus a pack and a carton, each
    // with a barcode. Soto has only its base unit. Rokok has a base unit and a barcoded pack
    // without a price, which the tests use for the HargaKosong refusal.
    BarangModel kopi = item("ABC001", "Kopi Kapal Api Mix", 25, 1500);
    kopi.isiPakRcg = 10;  // no pack barcode of its own
    kopi.hargaPakEcer = 14000;
    store(kopi);
    BarangModel goreng = item("IND01", "Indomie Goreng", 500, 3000);
    goreng.isiPakRcg = 5;
    goreng.barcodePakRcg = "899PAK";
    goreng.hargaPakEcer = 14500;
    goreng.isiDus = 40;
    goreng.barcodeDus = "899DUS";
    goreng.hargaDusEcer = 110000;
    store(goreng);
    store(item("IND02", "Indomie Soto", 100, 3000));
    BarangModel rokok = item("RK01", "Rokok Kretek", 100, 25000);
    rokok.isiPakRcg = 10;
    rokok.barcodePakRcg = "RKPAK";  // pack price never set
    store(rokok);
    // QVERIFY in a void helper only returns from the helper; a failed load still marks the running
    // test as failed.
    QVERIFY(BarangController::instance().loadBarang());
}

// Aborts the whole run instead of failing one row, because every caller needs a real entry to go
// on. Any search that gives None or Several stops here.
SearchEntry entryFor(const QString& code) {
    const auto r = KasirController::instance().findBarang(code);
    if (r.kind != BarangSearchIndex::Kind::One)
        qFatal("no single entry for %s", qPrintable(code));
    return r.matches.first();
}

// Inserts the member and returns the same copy. The name is "Bu " plus the last three digits of
// the number, so "0812000444" becomes "Bu 444", as seen in the refusal messages. totalBelanja
// starts at 1000, which is why later checks expect 1000 plus the sale.
MemberModel member(const QString& noWa, const QString& kategori, double kasbon = 0, double limit = 0,
                   int poin = 0) {
    MemberModel m;
    m.noWa = noWa;
    m.nama = QStringLiteral("Bu ") + noWa.right(3);
    m.kategori = kategori;
    m.kasbon = kasbon;
    m.limitKasbon = limit;
    m.poin = poin;
    m.totalBelanja = 1000;
    MemberRepository::instance().insertMember(m);
    return m;
}

// Only the item id and a name are filled in on the barang. Stock, unit sizes and prices other than
// harga come from whatever simpanTransaksi reads from the stored row.
CartItemModel line(qint64 id, double qty, double harga, const QString& satuan = "PCS", double pengali = 1) {
    CartItemModel l;
    l.barang.id = id;
    l.barang.namaBarang = QStringLiteral("Barang %1").arg(id);
    l.qty = qty;
    l.harga = harga;
    l.satuan = satuan;
    l.pengali = pengali;
    return l;
}

// Returns an empty map when the query yields no rows, so a value() read on it gives an invalid
// QVariant rather than crashing.
QVariantMap one(const QString& sql, const QVariantList& args = {}) {
    const auto rows = DatabaseHelper::instance().database().rawQuery(sql, args);
    return rows.isEmpty() ? QVariantMap() : rows.first();
}

// The table name is pasted into the SQL, so it only takes the fixed names the tests pass.
int count(const QString& table) {
    return DatabaseHelper::instance().database().scalar("SELECT COUNT(*) FROM " + table).toInt();
}

}  // namespace

// Each slot with a _data twin runs once per row added there. The other slots run once. Every slot
// builds its own TestEnv.
class TestKasirController : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void findBarang_data();
    void findBarang();
    void indexFollowsReloads();
    void harga_data();
    void harga();
    void stockCheckCountsEveryLineOfTheItem();
    void quantityRefused_data();
    void quantityRefused();
    void scanInQtyField_data();
    void scanInQtyField();
    void addingMergesAndRefuses();
    void repricingAndTotals();
    void chosenMemberIsReadAgain_data();
    void chosenMemberIsReadAgain();
    void saleWritesEveryRowFromStoredStock();
    void sameSecondSalesBothStored();
    void creditSale();
    void payCreditFromChange_data();
    void payCreditFromChange();
    void saleAmountsAreWholeRupiah_data();
    void saleAmountsAreWholeRupiah();
    void totalZero();
    void failureStoresNothing_data();
    void failureStoresNothing();
    void receiptFromStoredFigures();
};

void TestKasirController::findBarang_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("found");  // "kode/satuan" per match, in order

    // Kind is carried as an int because QTest columns need a registered type; the comparison casts
    // the result the same way.
    const int one = int(BarangSearchIndex::Kind::One);
    const int several = int(BarangSearchIndex::Kind::Several);
    const int none = int(BarangSearchIndex::Kind::None);
    // The text is trimmed and lowered before matching, and for a full code the base-unit entry
    // comes first.
    QTest::newRow("code, other case, blanks: base unit first")
        << "  abc001 " << one << QStringList{"ABC001/PCS"};
    QTest::newRow("pack barcode") << "899pak" << one << QStringList{"IND01/Pak"};
    QTest::newRow("carton barcode") << "899DUS" << one << QStringList{"IND01/Dus"};
    // Kopi's pack has no barcode, so only the name brings it in, listed after the base unit.
    QTest::newRow("name part, pack offered in the popup")
        << "kapal" << several << QStringList{"ABC001/PCS", "ABC001/Pak"};
    QTest::newRow("one item of one unit") << "SOTO" << one << QStringList{"IND02/PCS"};
    QTest::newRow("% words in any order")
        << "goreng % indomie" << several << QStringList{"IND01/PCS", "IND01/Pak", "IND01/Dus"};
    // Both "899" and "us" occur in the carton barcode "899DUS", so the carton entry alone matches.
    QTest::newRow("% parts all in the barcode") << "899%us" << one << QStringList{"IND01/Dus"};
    // Every part must be found in one field. "soto" is only in IND02's name and "899" only in
    // IND01's barcodes, so no entry has both.
    QTest::newRow("% parts split between name and barcode match nothing")
        << "soto%899" << none << QStringList{};
    QTest::newRow("barcode part") << "rkpa" << one << QStringList{"RK01/Pak"};
    // The order shows entries grouped by item, base unit then pack then carton.
    QTest::newRow("several items") << "indomie" << several
                                   << QStringList{"IND01/PCS", "IND01/Pak", "IND01/Dus", "IND02/PCS"};
    QTest::newRow("nothing") << "teh botol" << none << QStringList{};
}

void TestKasirController::findBarang() {
    QFETCH(QString, text);
    QFETCH(int, kind);
    QFETCH(QStringList, found);
    TestEnv env;
    seedShop();
    const auto r = KasirController::instance().findBarang(text);
    QCOMPARE(int(r.kind), kind);
    QStringList got;
    for (const SearchEntry& e : r.matches)
        got << e.barang.kodeItem + "/" + e.satuan;
    QCOMPARE(got, found);
    // The keyword given back is the trimmed, lowered text, for example "  abc001 " becomes
    // "abc001".
    QCOMPARE(r.keyword, text.trimmed().toLower());

    // The index answers exactly as a walk of freshly generated entries would.
    const auto entries = BarangSearchIndex::generateVirtualItems(BarangController::instance().items());
    // Two entries for kopi, three for goreng, one for soto and two for rokok make eight.
    QCOMPARE(entries.size(), 8);
    // Whenever some generated entry's barcode equals the keyword exactly, the first match returned
    // must be that entry. The loop stops at the first such entry, and rows with no exact barcode
    // check nothing here.
    for (const SearchEntry& e : entries) {
        if (e.barcode.toLower() == r.keyword) {
            QCOMPARE(got.first(), e.barang.kodeItem + "/" + e.satuan);
            break;
        }
    }
}

void TestKasirController::indexFollowsReloads() {
    TestEnv env;
    seedShop();
    auto& kasir = KasirController::instance();
    // Read through entryFor, so the value comes from the index entry, not from the table.
    QCOMPARE(entryFor("IND02").barang.stok, 100.0);

    // A stock change elsewhere reaches the entries after the refresh of that item.
    Database& db = DatabaseHelper::instance().database();
    const qint64 id = db.scalar("SELECT id FROM barang WHERE kode_item = 'IND02'").toLongLong();
    // Taken before the stock change, to show a figure-only refresh keeps the same catalogue shape.
    const quint64 shape = BarangController::instance().catalogueShape();
    db.execute("UPDATE barang SET stok = 7 WHERE id = ?", {id});
    // The UPDATE alone does not reach the index; refreshBarang with the item's id is what carries
    // stock 7 into its entry.
    QVERIFY(BarangController::instance().refreshBarang({id}));
    QCOMPARE(entryFor("IND02").barang.stok, 7.0);
    // Only a figure moved: the entries are not built again.
    QCOMPARE(BarangController::instance().catalogueShape(), shape);

    // A carton added under the same name: the item keeps its place, but its entries are rebuilt.
    db.execute("UPDATE barang SET isi_dus = 12, barcode_dus = 'NEWDUS' WHERE id = ?", {id});
    // Adding a carton changes the units the item offers, so this refresh must give IND02 a new Dus
    // entry under barcode NEWDUS.
    QVERIFY(BarangController::instance().refreshBarang({id}));
    QCOMPARE(entryFor("newdus").barang.kodeItem, QStringLiteral("IND02"));
    QCOMPARE(entryFor("newdus").satuan, QStringLiteral("Dus"));

    // A new barcode after a full reload; the old one is gone.
    db.execute("UPDATE barang SET barcode_pak_rcg = 'NEWPAK' WHERE kode_item = 'IND01'");
    QVERIFY(BarangController::instance().loadBarang());
    QCOMPARE(entryFor("newpak").satuan, QStringLiteral("Pak"));
    // After the full reload the old pack barcode finds nothing, so entries are not kept from
    // before.
    QCOMPARE(int(kasir.findBarang("899PAK").kind), int(BarangSearchIndex::Kind::None));
    // Eight seeded entries plus the carton added to IND02 make nine.
    QCOMPARE(kasir.searchIndex().entryCount(), 9);

    // The items page narrowing its list (in memory or in the file) never narrows what can be scanned.
    QVERIFY(BarangController::instance().searchLoaded("kopi"));
    QCOMPARE(BarangController::instance().items().size(), 1);
    QCOMPARE(entryFor("IND02").barang.namaBarang, QStringLiteral("Indomie Soto"));
    QVERIFY(BarangController::instance().search("rokok"));
    QCOMPARE(entryFor("ind01").barang.namaBarang, QStringLiteral("Indomie Goreng"));
    QCOMPARE(kasir.searchIndex().entryCount(), 9);
}

// Each row gives the unit, the member category (empty means no member) and the expected price from
// the fixed item built in harga.
void TestKasirController::harga_data() {
    QTest::addColumn<QString>("satuan");
    QTest::addColumn<QString>("kategori");  // empty: no member
    QTest::addColumn<double>("expected");
    // Base: 1000 / 900 / 800. Pack: 9000 / 0 / 0. Carton: 20000 / 19000 / 0.
    QTest::newRow("no member") << "PCS"
                               << "" << 1000.0;
    QTest::newRow("Ecer") << "PCS"
                          << "Ecer" << 1000.0;
    QTest::newRow("Warung") << "PCS"
                            << "Warung" << 900.0;
    QTest::newRow("Grosir") << "PCS"
                            << "Grosir" << 800.0;
    // "grosir" in lower case is not the Grosir category, so the retail base price 1000 applies.
    QTest::newRow("category compared exactly") << "PCS"
                                               << "grosir" << 1000.0;
    // Warung has no pack price (0), so the retail pack price 9000 is used.
    QTest::newRow("pack Warung falls back to retail") << "Pak"
                                                      << "Warung" << 9000.0;
    // Pack Grosir is 0, Warung pack is 0 too, so the retail 9000 is reached after two fallbacks.
    QTest::newRow("pack Grosir falls back twice") << "Pak"
                                                  << "Grosir" << 9000.0;
    // Carton Grosir is 0, so the Warung carton price 19000 is used before retail.
    QTest::newRow("carton Grosir falls back to small-shop") << "Dus"
                                                            << "Grosir" << 19000.0;
    QTest::newRow("carton no member") << "Dus"
                                      << "" << 20000.0;
    // Unit names match without regard to case, so "dus" reads carton prices.
    QTest::newRow("unit in any letter case: carton prices") << "dus"
                                                            << "Grosir" << 19000.0;
    // A unit that is neither pack nor carton takes the base prices, here Grosir 800.
    QTest::newRow("another unit: base prices") << "Btl"
                                               << "Grosir" << 800.0;
}

void TestKasirController::harga() {
    QFETCH(QString, satuan);
    QFETCH(QString, kategori);
    QFETCH(double, expected);
    // hargaByMember is static and reads only the item and member passed in, so no database is
    // opened for these rows.
    BarangModel b;
    b.hargaDasarEcer = 1000;
    b.hargaDasarWarung = 900;
    b.hargaDasarGrosir = 800;
    b.hargaPakEcer = 9000;
    b.hargaDusEcer = 20000;
    b.hargaDusWarung = 19000;
    b.minimalBelanjaWarung = 1000000;  // plays no part
    MemberModel m;
    m.kategori = kategori;
    // An empty category stands for no member at all, passed as nullptr rather than a member with
    // an empty category.
    QCOMPARE(KasirController::hargaByMember(b, satuan, kategori.isEmpty() ? nullptr : &m), expected);
}

void TestKasirController::stockCheckCountsEveryLineOfTheItem() {
    TestEnv env;
    seedShop();
    auto& kasir = KasirController::instance();
    // Index 1 is the pack, because the name search lists kopi's base unit first.
    const SearchEntry pack = kasir.findBarang("kapal").matches.at(1);
    QCOMPARE(pack.satuan, QStringLiteral("Pak"));
    // Two packs of 10 put 20 base units of kopi in the cart.
    QCOMPARE(int(kasir.tambahKeKeranjang(pack, "2").status), int(KasirController::TambahStatus::Ditambah));
    // Stock 25 with 20 in the cart: one more pack is 30.
    QCOMPARE(int(kasir.tambahKeKeranjang(pack, "1").status), int(KasirController::TambahStatus::StokKurang));
    QCOMPARE(kasir.cart().size(), 1);
    QCOMPARE(kasir.cart().first().qty, 2.0);
    // Five base units make exactly 25.
    QCOMPARE(int(kasir.tambahKeKeranjang(entryFor("ABC001"), "5").status),
             int(KasirController::TambahStatus::Ditambah));
    // 25 are already in the cart, so even 0,1 more exceeds stock 25.
    QCOMPARE(int(kasir.tambahKeKeranjang(entryFor("ABC001"), "0,1").status),
             int(KasirController::TambahStatus::StokKurang));
    QCOMPARE(kasir.cart().size(), 2);
    // totalQty adds line quantities as sold, 2 packs plus 5 pieces, not base units.
    QCOMPARE(kasir.totalQty(), 7.0);
    // A huge quantity is refused, never a line.
    QCOMPARE(int(kasir.tambahKeKeranjang(entryFor("IND02"), "99999999999999999999").status),
             int(KasirController::TambahStatus::QtyTidakValid));
}

void TestKasirController::quantityRefused_data() {
    QTest::addColumn<QString>("qty");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("pesan");  // for a refused quantity
    const int refused = int(KasirController::TambahStatus::QtyTidakValid);
    const QString notPositive = "GAGAL! Jumlah harus lebih dari 0. Retur dicatat lewat menu Laporan.";
    QTest::newRow("negative") << "-10" << refused << notPositive;
    QTest::newRow("negative fraction") << "-0,5" << refused << notPositive;
    QTest::newRow("zero") << "0" << refused << notPositive;
    QTest::newRow("zero with decimals") << "0,00" << refused << notPositive;
    // One over the bound of 1.000.000 gets the maximum message, not the not-positive one.
    QTest::newRow("beyond the bound") << "1000001" << refused << "GAGAL! Jumlah maksimal 1.000.000!";
    // A barcode typed where a quantity belongs is read as a number and refused by the same bound.
    QTest::newRow("a scanned barcode as quantity")
        << "8991040000017" << refused << "GAGAL! Jumlah maksimal 1.000.000!";
    // Exactly 1.000.000 passes the quantity rule, and only the stock of 100 refuses it.
    QTest::newRow("at the bound: only the stock refuses")
        << "1000000" << int(KasirController::TambahStatus::StokKurang) << "";
    QTest::newRow("a fraction") << "0,5" << int(KasirController::TambahStatus::Ditambah) << "";
    // Text that cannot be parsed is added as a quantity of 1, matching Qty::parse(...).value_or(1)
    // in the check.
    QTest::newRow("unreadable counts as 1") << "lima" << int(KasirController::TambahStatus::Ditambah) << "";
}

void TestKasirController::quantityRefused() {
    QFETCH(QString, qty);
    QFETCH(int, status);
    QFETCH(QString, pesan);
    TestEnv env;
    seedShop();
    auto& kasir = KasirController::instance();
    // Starts with a line of 3 soto at 3000 so a refusal can be seen leaving it untouched.
    kasir.tambahKeKeranjang(entryFor("IND02"), "3");
    const auto r = kasir.tambahKeKeranjang(entryFor("IND02"), qty);
    QCOMPARE(int(r.status), status);
    const bool added = status == int(KasirController::TambahStatus::Ditambah);
    // When added, the line grows by the parsed quantity: "0,5" gives 3,5 and "lima" gives 4.
    // Otherwise it stays 3.
    QCOMPARE(kasir.cart().first().qty, added ? 3 + Qty::parse(qty).value_or(1) : 3.0);
    // The total follows the one line at 3000, so "lima" gives 4 × 3000 = 12.000.
    QCOMPARE(kasir.grandTotal(), kasir.cart().first().qty * 3000);
    // Message text is only checked for rows that carry one, which are the refused quantities.
    if (!pesan.isEmpty())
        QCOMPARE(KasirController::pesanQtyTidakValid(r.qty), pesan);
}

// Each row gives the text typed into the quantity field and the entry it must be read as, or empty
// when it stays a quantity.
void TestKasirController::scanInQtyField_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("found");  // "kode/satuan", empty: a quantity as typed
    QTest::newRow("item code with letters") << "IND02"
                                            << "IND02/PCS";
    QTest::newRow("pack barcode, other case") << "899pak"
                                              << "IND01/Pak";
    QTest::newRow("carton barcode with blanks") << " 899DUS "
                                                << "IND01/Dus";
    QTest::newRow("thirteen-digit barcode") << "8991040000017"
                                            << "TB01/Pak";
    QTest::newRow("numeric code with a leading zero") << "0042"
                                                      << "0042/PCS";
    QTest::newRow("quantity") << "12"
                              << "";
    QTest::newRow("decimal quantity") << "2,5"
                                      << "";
    // An item with code 123456 is stored, yet six digits are still taken as a quantity.
    QTest::newRow("six-digit code stays a quantity") << "123456"
                                                     << "";
    QTest::newRow("seven digits, no such code") << "1234567"
                                                << "";
    // scanDiJumlah only decides scan versus quantity; the refusal of -10 happens later, when it is
    // added.
    QTest::newRow("negative: a quantity, refused when added") << "-10"
                                                              << "";
    QTest::newRow("letters that are no code") << "abc"
                                              << "";
    QTest::newRow("part of a code") << "IND0"
                                    << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestKasirController::scanInQtyField() {
    QFETCH(QString, text);
    QFETCH(QString, found);
    TestEnv env;
    // These three are stored before seedShop so that its loadBarang brings them into the index
    // too.
    BarangModel teh = item("TB01", "Teh Botol", 50, 4000);
    teh.isiPakRcg = 12;
    // TB01 is reached through its thirteen-digit pack barcode, which only scanDiJumlah should
    // treat as a scan.
    teh.barcodePakRcg = "8991040000017";  // only a pack barcode: the pack entry
    store(teh);
    store(item("0042", "Gula Curah", 50, 14000));
    store(item("123456", "Garam", 50, 2000));
    seedShop();
    // The result is optional, and an empty QString on both sides stands for no entry found.
    const auto entry = KasirController::instance().scanDiJumlah(text);
    QCOMPARE(entry ? entry->barang.kodeItem + "/" + entry->satuan : QString(),
             found.isEmpty() ? QString() : found);
}

void TestKasirController::addingMergesAndRefuses() {
    TestEnv env;
    seedShop();
    auto& kasir = KasirController::instance();
    // A local copy of the entry, so changing its price below does not touch the stored item.
    SearchEntry soto = entryFor("IND02");
    kasir.tambahKeKeranjang(soto, "3");
    // The same item and unit again, now with a higher price in its record: one line, first price.
    soto.barang.hargaDasarEcer = 3500;
    // Same item and unit, so it merges into the first line at 5,5, keeping the first price 3000,
    // not 3500.
    kasir.tambahKeKeranjang(soto, "2,5");
    QCOMPARE(kasir.cart().size(), 1);
    QCOMPARE(kasir.cart().first().qty, 5.5);
    QCOMPARE(kasir.cart().first().harga, 3000.0);
    // An unreadable quantity adds 1, giving 6,5.
    kasir.tambahKeKeranjang(soto, "lima");
    QCOMPARE(kasir.cart().first().qty, 6.5);

    // A unit without a price is refused and adds nothing.
    const auto r = kasir.tambahKeKeranjang(entryFor("RKPAK"), "1");
    QCOMPARE(int(r.status), int(KasirController::TambahStatus::HargaKosong));
    QCOMPARE(kasir.cart().size(), 1);

    // Another unit of the same item is its own line.
    kasir.tambahKeKeranjang(entryFor("899pak"), "1");
    kasir.tambahKeKeranjang(entryFor("ind01"), "1");
    QCOMPARE(kasir.cart().size(), 3);
    // Removing index 0 drops soto, so the pack line moves to the front.
    kasir.removeLine(0);
    QCOMPARE(kasir.cart().first().satuan, QStringLiteral("Pak"));
}

void TestKasirController::repricingAndTotals() {
    TestEnv env;
    auto& kasir = KasirController::instance();
    // An empty cart gives zero for every total.
    QCOMPARE(kasir.totalItem(), 0);
    QCOMPARE(kasir.totalQty(), 0.0);
    QCOMPARE(kasir.grandTotal(), 0.0);

    BarangModel b = item("X1", "Gula", 100, 15000);
    b.hargaDasarGrosir = 14000;
    b.isiPakRcg = 10;
    b.hargaPakEcer = 140000;
    b.hargaPakGrosir = 135000;
    b.isiDus = 20;
    b.hargaDusEcer = 280000;  // no wholesale carton price: falls back to retail
    store(b);
    QVERIFY(BarangController::instance().loadBarang());
    // Searching the code finds only the base-unit entry, though the item has three units.
    const auto entries = kasir.findBarang("x1");
    QCOMPARE(entries.matches.size(), 1);
    // Entries are taken straight from the generated list in base, pack, carton order, so at(0..2)
    // are PCS, Pak and Dus.
    const auto all = BarangSearchIndex::generateVirtualItems(BarangController::instance().items());
    kasir.tambahKeKeranjang(all.at(0), "2,5");
    kasir.tambahKeKeranjang(all.at(1), "1");
    kasir.tambahKeKeranjang(all.at(2), "2");
    // 2,5 × 15.000 + 140.000 + 2 × 280.000 = 737.500.
    QCOMPARE(kasir.grandTotal(), 2.5 * 15000 + 140000 + 2 * 280000);

    // Choosing a Grosir member re-prices every line already in the cart: base 14.000 and pack
    // 135.000. The carton keeps 280.000 because it has no wholesale price.
    kasir.setSelectedMember(member("0811000001", "Grosir"));
    QCOMPARE(kasir.cart().at(0).harga, 14000.0);
    QCOMPARE(kasir.cart().at(1).harga, 135000.0);
    QCOMPARE(kasir.cart().at(2).harga, 280000.0);
    // 2,5 × 14.000 + 135.000 + 560.000 = 730.000.
    QCOMPARE(kasir.grandTotal(), 2.5 * 14000 + 135000 + 2 * 280000);
    // Clearing the member brings back the retail prices.
    kasir.setSelectedMember(std::nullopt);
    QCOMPARE(kasir.cart().at(0).harga, 15000.0);
    QCOMPARE(kasir.cart().at(1).harga, 140000.0);
    // Three lines, with 2,5 + 1 + 2 = 5,5 in quantity.
    QCOMPARE(kasir.totalItem(), 3);
    QCOMPARE(kasir.totalQty(), 5.5);
}

// The member chosen at the till is a copy; the members page may change the row meanwhile. Reading it
// again (as the cashier page does when it opens) re-prices the cart for what is stored now.
void TestKasirController::chosenMemberIsReadAgain_data() {
    // Each row gives the SQL run on the members table, the base price expected afterwards and
    // whether the member stays chosen.
    QTest::addColumn<QString>("change");
    QTest::addColumn<double>("harga");
    QTest::addColumn<bool>("stillChosen");
    QTest::newRow("Ecer made Grosir")
        << "UPDATE members SET kategori = 'Grosir', poin = 7" << 14000.0 << true;
    QTest::newRow("Ecer made Warung")
        << "UPDATE members SET kategori = 'Warung', poin = 7" << 14500.0 << true;
    // With the row gone, segarkanMember drops the chosen member and the cart goes back to retail
    // 15.000.
    QTest::newRow("member deleted") << "DELETE FROM members" << 15000.0 << false;
}

void TestKasirController::chosenMemberIsReadAgain() {
    QFETCH(QString, change);
    QFETCH(double, harga);
    QFETCH(bool, stillChosen);
    TestEnv env;
    // Three base prices, 15.000 / 14.500 / 14.000, so each category change shows up as its own
    // price.
    BarangModel b = item("G1", "Gula", 100, 15000);
    b.hargaDasarWarung = 14500;
    b.hargaDasarGrosir = 14000;
    store(b);
    QVERIFY(BarangController::instance().loadBarang());
    auto& kasir = KasirController::instance();
    kasir.setSelectedMember(member("0811000002", "Ecer"));
    kasir.tambahKeKeranjang(entryFor("G1"), "2");
    QCOMPARE(kasir.cart().first().harga, 15000.0);

    DatabaseHelper::instance().database().execute(change);
    // The controller keeps its own copy of the member, so a change in the table alone does not
    // re-price.
    QCOMPARE(kasir.cart().first().harga, 15000.0);  // nothing changes until it is read again
    // Returns true in every row here, including the deleted one; there the member is cleared
    // rather than the call failing.
    QVERIFY(kasir.segarkanMember());
    QCOMPARE(kasir.cart().first().harga, harga);
    // Two pieces at the new price, for example 2 × 14.000 = 28.000.
    QCOMPARE(kasir.grandTotal(), 2 * harga);
    QCOMPARE(kasir.selectedMember().has_value(), stillChosen);
    if (stillChosen)
        QCOMPARE(kasir.selectedMember()->poin, 7);
}

void TestKasirController::saleWritesEveryRowFromStoredStock() {
    // The Kosong session has no user logged in, which is why nama_kasir is stored as "Unknown".
    TestEnv env(TestEnv::Mode::SeededDatabase, TestEnv::Sesi::Kosong);
    // The item is built and stored in one expression so only its id stays in scope; stock starts
    // at 100 with 24 per carton.
    const qint64 id = store([] {
        BarangModel b = item("MIE", "Mie", 100, 3000);
        b.isiDus = 24;
        return b;
    }());
    SimpanTransaksiInput in;
    // One carton (24 base units) at 70.000 and three pieces at 3.000 give 70.000 + 9.000 = 79.000.
    in.items = {line(id, 1, 70000, "Dus", 24), line(id, 3, 3000)};
    in.catatan = "titip";
    in.total = 79000;
    in.bayar = 100000;
    in.kembalian = 21000;
    SimpanTransaksiResult r;
    QVERIFY(KasirController::instance().simpanTransaksi(in, &r));
    // The number is "N-" followed by the sale time 2025-03-05 09:07:00 written as 250305090700.
    QCOMPARE(r.noFaktur, QStringLiteral("N-250305090700"));
    QCOMPARE(r.waktu, TestEnv::defaultTime());
    QCOMPARE(r.kembalian, 21000.0);

    const QVariantMap t = one("SELECT * FROM transaksi");
    QCOMPARE(t.value("no_faktur").toString(), r.noFaktur);
    QCOMPARE(t.value("tanggal").toString(), QStringLiteral("2025-03-05T09:07:00.000"));
    QCOMPARE(t.value("created_at").toString(), QStringLiteral("2025-03-05T09:07:00.000"));
    // No member was given, so both member columns and updated_at are NULL.
    QVERIFY(t.value("id_member").isNull());
    QVERIFY(t.value("nama_member").isNull());
    QVERIFY(t.value("updated_at").isNull());
    QCOMPARE(t.value("nama_kasir").toString(), QStringLiteral("Unknown"));
    // total_item counts lines (2), and total_qty adds line quantities 1 + 3 = 4, not base units.
    QCOMPARE(t.value("total_item").toInt(), 2);
    QCOMPARE(t.value("total_qty").toDouble(), 4.0);
    QCOMPARE(t.value("grand_total").toDouble(), 79000.0);
    QCOMPARE(t.value("bayar").toDouble(), 100000.0);
    QCOMPARE(t.value("kembalian").toDouble(), 21000.0);
    QCOMPARE(t.value("catatan").toString(), QStringLiteral("titip"));

    const auto details =
        DatabaseHelper::instance().database().rawQuery("SELECT * FROM detail_transaksi ORDER BY id");
    QCOMPARE(details.size(), 2);
    QCOMPARE(details[0].value("satuan").toString(), QStringLiteral("Dus"));
    QCOMPARE(details[0].value("subtotal").toDouble(), 70000.0);
    // Each line keeps the base units per unit it was sold with.
    QCOMPARE(details[0].value("pengali").toDouble(), 24.0);
    QCOMPARE(details[1].value("pengali").toDouble(), 1.0);
    QCOMPARE(details[1].value("harga_jual").toDouble(), 3000.0);
    QCOMPARE(details[1].value("subtotal").toDouble(), 9000.0);
    QCOMPARE(details[1].value("diskon").toDouble(), 0.0);

    const auto ledger =
        DatabaseHelper::instance().database().rawQuery("SELECT * FROM riwayat_stok ORDER BY id");
    QCOMPARE(ledger.size(), 2);
    // The carton leaves as 24 base units: 100 − 24 = 76. The three pieces then give 76 − 3 = 73.
    // Each row records its own running balance.
    QCOMPARE(ledger[0].value("keluar").toDouble(), 24.0);
    QCOMPARE(ledger[0].value("saldo").toDouble(), 76.0);
    // qty keeps the quantity in the unit sold, 1 carton, beside keluar in base units.
    QCOMPARE(ledger[0].value("qty").toDouble(), 1.0);
    QCOMPARE(ledger[1].value("keluar").toDouble(), 3.0);
    QCOMPARE(ledger[1].value("saldo").toDouble(), 73.0);
    QCOMPARE(ledger[1].value("stok_akhir").toDouble(), 73.0);
    QCOMPARE(ledger[1].value("jenis_transaksi").toString(), QStringLiteral("KSR"));
    QCOMPARE(ledger[1].value("no_transaksi").toString(), r.noFaktur);
    // Without a member, the ledger names the party "UMUM/CASH".
    QCOMPARE(ledger[1].value("nama_pihak").toString(), QStringLiteral("UMUM/CASH"));
    QCOMPARE(ledger[1].value("created_at").toString(), t.value("tanggal").toString());
    // The stored stock and the item's updated_at follow the sale, so the last ledger balance and
    // barang.stok agree at 73.
    QCOMPARE(one("SELECT stok, updated_at FROM barang").value("stok").toDouble(), 73.0);
    QCOMPARE(one("SELECT updated_at FROM barang").value("updated_at").toString(),
             t.value("tanggal").toString());
}

void TestKasirController::sameSecondSalesBothStored() {
    TestEnv env;
    // A logged-in cashier's name is what nama_kasir takes from here on.
    SessionManager::loginUser(2, "Sari", "KASIR");
    const qint64 id = store(item("MIE", "Mie", 10, 3000));
    // A sale earlier stored at 09:07:01 already holds the next number.
    DatabaseHelper::instance().database().execute(
        "INSERT INTO transaksi (no_faktur, tanggal, total_item, total_qty, grand_total, bayar, kembalian, "
        "created_at) VALUES ('N-250305090701', 'x', 0, 0, 0, 0, 0, 'x')");
    SimpanTransaksiInput in;
    in.items = {line(id, 2, 3000)};
    in.total = in.bayar = 6000;
    QStringList numbers;
    // Both sales use the same fixed time. The first takes ...0700; the second finds ...0700 and
    // ...0701 stored and takes ...0702.
    for (int i = 0; i < 2; ++i) {
        SimpanTransaksiResult r;
        QVERIFY(KasirController::instance().simpanTransaksi(in, &r));
        QCOMPARE(r.waktu, TestEnv::defaultTime());
        numbers << r.noFaktur;
    }
    QCOMPARE(numbers, (QStringList{"N-250305090700", "N-250305090702"}));
    // The filler row plus two sales make three rows in transaksi.
    QCOMPARE(count("transaksi"), 3);
    QCOMPARE(one("SELECT nama_kasir FROM transaksi WHERE no_faktur = 'N-250305090702'").value("nama_kasir"),
             QVariant("Sari"));
    const auto ledger =
        DatabaseHelper::instance().database().rawQuery("SELECT saldo FROM riwayat_stok ORDER BY id");
    QCOMPARE(ledger.size(), 2);
    // Stock 10 less two pieces per sale leaves 8, then 6.
    QCOMPARE(ledger[1].value("saldo").toDouble(), 6.0);
    QCOMPARE(one("SELECT stok FROM barang").value("stok").toDouble(), 6.0);
}

void TestKasirController::creditSale() {
    TestEnv env;
    const qint64 id = store(item("MIE", "Mie", 100, 50000));
    // Stored kasbon 10.000 and 4 points before the sale.
    const MemberModel m = member("0812000111", "Ecer", 10000, 0, 4);
    SimpanTransaksiInput in;
    in.items = {line(id, 1, 50000)};
    in.member = m;
    in.total = 50000;
    in.bayar = 20000;
    // A negative change means the shortfall of 30.000 is put on the member's kasbon.
    in.kembalian = -30000;
    in.poinDidapat = 2;
    in.poinDipakai = 1;
    SimpanTransaksiResult r;
    QVERIFY(KasirController::instance().simpanTransaksi(in, &r));
    // The stored and returned change is clamped to 0, with the 30.000 reported as hutangBaru
    // instead.
    QCOMPARE(r.kembalian, 0.0);
    QCOMPARE(r.hutangBaru, 30000.0);
    QCOMPARE(one("SELECT kembalian FROM transaksi").value("kembalian").toDouble(), 0.0);
    QCOMPARE(one("SELECT id_member FROM transaksi").value("id_member").toString(), m.noWa);
    QCOMPARE(one("SELECT nama_member FROM transaksi").value("nama_member").toString(), m.nama);
    const QVariantMap stored = one("SELECT * FROM members");
    // 10.000 already owed + 30.000 new = 40.000.
    QCOMPARE(stored.value("kasbon").toDouble(), 40000.0);
    // The baseline 1000 from member plus the 50.000 sale.
    QCOMPARE(stored.value("total_belanja").toDouble(), 51000.0);
    // 4 + 2 earned − 1 used = 5.
    QCOMPARE(stored.value("poin").toInt(), 5);
    QCOMPARE(stored.value("updated_at").toString(), QStringLiteral("2025-03-05T09:07:00.000"));
    QCOMPARE(one("SELECT nama_pihak FROM riwayat_stok").value("nama_pihak").toString(), m.nama);
    // New debt is written on the member row only; riwayat_kasbon gets rows only for payments.
    QCOMPARE(count("riwayat_kasbon"), 0);
}

void TestKasirController::payCreditFromChange_data() {
    QTest::addColumn<double>("kasbon");      // stored
    QTest::addColumn<double>("copyKasbon");  // on the cashier's copy of the member
    QTest::addColumn<bool>("potong");
    QTest::addColumn<double>("kembalian");
    QTest::addColumn<double>("kasbonAfter");
    QTest::addColumn<double>("paid");
    // Each row gives stored kasbon, the copy's kasbon, the flag, the change left, kasbon after and
    // the amount paid. The amount paid is the smaller of the stored kasbon and the 50.000 change,
    // and the copy's figure never counts.
    QTest::newRow("kasbon 30.000") << 30000.0 << 30000.0 << true << 20000.0 << 0.0 << 30000.0;
    // 80.000 owed, but only the 50.000 change can be taken, leaving 30.000 owed and no change.
    QTest::newRow("kasbon 80.000") << 80000.0 << 80000.0 << true << 0.0 << 30000.0 << 50000.0;
    QTest::newRow("without the flag") << 30000.0 << 30000.0 << false << 50000.0 << 30000.0 << 0.0;
    // Paid off meanwhile down to 5.000: only that is taken from the change.
    QTest::newRow("stale copy owes more") << 5000.0 << 30000.0 << true << 45000.0 << 0.0 << 5000.0;
    // Paid off completely meanwhile: nothing is taken, no payment row.
    QTest::newRow("stale copy, nothing owed") << 0.0 << 30000.0 << true << 50000.0 << 0.0 << 0.0;
    // Borrowed more meanwhile: the stored debt is what is paid from the change.
    QTest::newRow("stale copy owes less") << 40000.0 << 10000.0 << true << 10000.0 << 0.0 << 40000.0;
}

void TestKasirController::payCreditFromChange() {
    QFETCH(double, kasbon);
    QFETCH(double, copyKasbon);
    QFETCH(bool, potong);
    QFETCH(double, kembalian);
    QFETCH(double, kasbonAfter);
    QFETCH(double, paid);
    TestEnv env;
    const qint64 id = store(item("MIE", "Mie", 100, 50000));
    SimpanTransaksiInput in;
    in.items = {line(id, 1, 50000)};
    in.member = member("0812000222", "Warung", kasbon);
    // Only the in-memory copy is changed, so it can disagree with the stored row.
    in.member->kasbon = copyKasbon;
    in.bayarKasbonDariKembalian = potong;
    in.total = 50000;
    in.bayar = 100000;
    in.kembalian = 50000;
    SimpanTransaksiResult r;
    QVERIFY(KasirController::instance().simpanTransaksi(in, &r));
    QCOMPARE(r.kembalian, kembalian);
    QCOMPARE(r.kasbonDibayar, paid);
    // The before-figure is the stored kasbon, not the copy's.
    QCOMPARE(r.kasbonSebelum, kasbon);
    QCOMPARE(r.kasbonSesudah, kasbonAfter);
    QCOMPARE(one("SELECT kembalian FROM transaksi").value("kembalian").toDouble(), kembalian);
    QCOMPARE(one("SELECT kasbon FROM members").value("kasbon").toDouble(), kasbonAfter);
    const auto rows = DatabaseHelper::instance().database().rawQuery("SELECT * FROM riwayat_kasbon");
    // A payment row exists only when something was actually taken from the change.
    QCOMPARE(rows.size(), paid > 0 ? 1 : 0);
    if (paid > 0) {
        // The reference is "CCL-" plus the sale time as 20250305090700, and tanggal keeps only the
        // date.
        QCOMPARE(rows[0].value("no_ref").toString(), QStringLiteral("CCL-20250305090700"));
        QCOMPARE(rows[0].value("tanggal").toString(), QStringLiteral("2025-03-05"));
        QCOMPARE(rows[0].value("id_member").toString(), QStringLiteral("0812000222"));
        QCOMPARE(rows[0].value("nominal_bayar").toDouble(), paid);
        QCOMPARE(rows[0].value("created_at").toString(), QStringLiteral("2025-03-05T09:07:00.000"));
    }
}

// A weighed line is charged, stored and owed as the whole Rupiah the screen shows, so the member can
// clear the debt by paying exactly the figure on the kasbon page; a debt an older file holds with a
// fraction is paid from the change to exactly 0.
void TestKasirController::saleAmountsAreWholeRupiah_data() {
    QTest::addColumn<double>("harga");
    QTest::addColumn<QString>("qty");
    QTest::addColumn<double>("storedKasbon");
    QTest::addColumn<bool>("potong");
    QTest::addColumn<QString>("cash");
    QTest::addColumn<double>("grandTotal");
    QTest::addColumn<double>("kembalian");
    QTest::addColumn<double>("kasbonAfter");
    QTest::newRow("2,5 x 3.333 on credit with 1.000 cash")
        << 3333.0 << "2,5" << 0.0 << false << "1.000" << 8333.0 << 0.0 << 7333.0;
    QTest::newRow("0,2 x 1.002 paid with 200")
        << 1002.0 << "0,2" << 0.0 << false << "200" << 200.0 << 0.0 << 0.0;
    QTest::newRow("older fractional debt paid from the change")
        << 10000.0 << "1" << 7332.5 << true << "20.000" << 10000.0 << 2667.0 << 0.0;
}

void TestKasirController::saleAmountsAreWholeRupiah() {
    QFETCH(double, harga);
    QFETCH(QString, qty);
    QFETCH(double, storedKasbon);
    QFETCH(bool, potong);
    QFETCH(QString, cash);
    QFETCH(double, grandTotal);
    QFETCH(double, kembalian);
    QFETCH(double, kasbonAfter);
    TestEnv env;
    store(item("B1", "Beras", 100, harga));
    QVERIFY(BarangController::instance().loadBarang());
    auto& kasir = KasirController::instance();
    kasir.setSelectedMember(member("0812000555", "Ecer", storedKasbon));
    QCOMPARE(int(kasir.tambahKeKeranjang(entryFor("B1"), qty).status),
             int(KasirController::TambahStatus::Ditambah));
    // The calculator reads the cart and the chosen member, with no settings and a fixed time.
    // Enter must accept the cash before inputPenjualan turns it into a sale input.
    PembayaranCalculator calc(kasir.cart(), kasir.selectedMember(), {},
                              QDateTime(QDate(2025, 3, 5), QTime(9, 7)));
    calc.setBayarText(cash);
    QVERIFY(int(calc.enter()) != int(PembayaranCalculator::Enter::Tidak));
    SimpanTransaksiResult r;
    QVERIFY(kasir.simpanTransaksi(kasir.inputPenjualan(calc, potong, QString()), &r));

    const QVariantMap t = one("SELECT grand_total, bayar, kembalian FROM transaksi");
    QCOMPARE(t.value("grand_total").toDouble(), grandTotal);
    // With a single line, the detail subtotal must equal the rounded grand total, not the
    // unrounded product.
    QCOMPARE(one("SELECT subtotal FROM detail_transaksi").value("subtotal").toDouble(), grandTotal);
    QCOMPARE(t.value("kembalian").toDouble(), kembalian);
    QCOMPARE(one("SELECT kasbon FROM members").value("kasbon").toDouble(), kasbonAfter);
    // The member's total_belanja grows by the rounded total from the baseline 1000.
    QCOMPARE(one("SELECT total_belanja FROM members").value("total_belanja").toDouble(), 1000 + grandTotal);

    // What the kasbon page shows is what clears it.
    if (kasbonAfter > 0) {
        // Only the first row leaves kasbon (7.333). Formatting it as the page shows it and parsing
        // that back must pay it to exactly 0.
        const QString shown = Format::rupiah(kasbonAfter);
        QVERIFY(KasbonController::instance().bayarKasbon("0812000555", Format::parseAmount(shown)));
        QCOMPARE(one("SELECT kasbon FROM members").value("kasbon").toDouble(), 0.0);
    }
}

void TestKasirController::totalZero() {
    TestEnv env;
    const qint64 id = store(item("MIE", "Mie", 100, 3000));
    SimpanTransaksiInput in;
    // total, bayar and kembalian are never set here; the member spends all 30 points.
    in.items = {line(id, 1, 3000)};
    in.member = member("0812000333", "Ecer", 5000, 0, 30);
    in.poinDipakai = 30;
    QVERIFY(KasirController::instance().simpanTransaksi(in));
    const QVariantMap t = one("SELECT * FROM transaksi");
    QCOMPARE(t.value("grand_total").toDouble(), 0.0);
    QCOMPARE(t.value("bayar").toDouble(), 0.0);
    QCOMPARE(t.value("kembalian").toDouble(), 0.0);
    // Nothing is short, so kasbon stays at the stored 5.000.
    QCOMPARE(one("SELECT kasbon FROM members").value("kasbon").toDouble(), 5000.0);
    // All 30 points are spent, leaving 0.
    QCOMPARE(one("SELECT poin FROM members").value("poin").toInt(), 0);
}

void TestKasirController::failureStoresNothing_data() {
    QTest::addColumn<QString>("fault");
    QTest::newRow("credit sale without a member") << "credit";
    QTest::newRow("item deleted meanwhile") << "deleted";
    QTest::newRow("member update refused") << "trigger";
    QTest::newRow("member deleted meanwhile") << "member gone";
    QTest::newRow("points spent meanwhile") << "points";
}

void TestKasirController::failureStoresNothing() {
    QFETCH(QString, fault);
    TestEnv env;
    Database& db = DatabaseHelper::instance().database();
    const qint64 id = store(item("MIE", "Mie", 100, 50000));
    SimpanTransaksiInput in;
    // Two lines of the same item, 1 + 2 at 50.000 = 150.000, paid with 200.000. The 50.000 change
    // is set to pay off the member's 30.000.
    in.items = {line(id, 1, 50000), line(id, 2, 50000)};
    in.total = 150000;
    in.bayar = 200000;
    in.kembalian = 50000;
    in.bayarKasbonDariKembalian = true;
    in.member = member("0812000444", "Ecer", 30000);
    if (fault == "credit") {
        // Without a member, paying 100.000 of 150.000 would leave a debt no member can carry.
        in.member.reset();
        in.bayar = 100000;
    } else if (fault == "deleted") {
        // A line whose id no stored item has, after two valid lines, so any rows those lines wrote
        // must be undone.
        in.items.append(line(id + 100, 1, 50000));
    } else if (fault == "trigger") {
        // pasangPenolak is set on UPDATE of members, so the member write comes last and fails
        // after the stock and sale rows were attempted.
        pasangPenolak(db, "no_member", "UPDATE", "members", "boom");
    } else if (fault == "points") {
        // The dialog offered the 50 points the cashier's copy held; another sale spent 20 since.
        db.execute("UPDATE members SET poin = 30");
        // The copy claims 50 points and the sale spends 50 while only 30 are stored.
        in.member->poin = 50;
        in.poinDipakai = 50;
        KasirController::instance().setSelectedMember(in.member);
    } else {
        // Chosen at the till, then deleted on the members page; a credit sale must not lose its debt.
        KasirController::instance().setSelectedMember(in.member);
        // The member is deleted after being chosen. With a shortfall of 50.000, the debt would
        // have nowhere to go.
        db.execute("DELETE FROM members");
        in.bayar = 100000;
        in.kembalian = -50000;
    }
    QString error;
    // Each failure logs a warning beginning "Error: ". Ignoring it keeps the run free of an
    // unexpected message, and QTest reports a failure if it never comes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Error: "));
    QVERIFY(!KasirController::instance().simpanTransaksi(in, nullptr, &error));
    QVERIFY(!error.isEmpty());
    if (fault == "credit")
        QCOMPARE(error, QStringLiteral("Gagal! Transaksi Kasbon wajib memilih Nama Member!"));
    // A refusal about the customer's stored row makes the dialog's figures stale; the others do not.
    QCOMPARE(KasirController::instance().pembayaranKedaluwarsa(),
             fault == "points" || fault == "member gone");
    if (fault == "points") {
        QCOMPARE(error,
                 QStringLiteral("Poin Bu 444 tidak cukup! Saldo poin 30, dipakai 50. Buka pembayaran lagi."));
        QCOMPARE(one("SELECT poin FROM members").value("poin").toInt(), 30);
        // The next dialog offers what is stored.
        QCOMPARE(KasirController::instance().selectedMember()->poin, 30);
    }
    // No refusal leaves any sale, detail, ledger or kasbon payment row, and stock stays 100 even
    // when lines before the fault were processed.
    for (const char* table : {"transaksi", "detail_transaksi", "riwayat_stok", "riwayat_kasbon"})
        QCOMPARE(count(table), 0);
    QCOMPARE(one("SELECT stok FROM barang").value("stok").toDouble(), 100.0);
    if (fault == "member gone") {
        QCOMPARE(error,
                 QStringLiteral("Member Bu 444 tidak ditemukan! Transaksi dibatalkan, pilih member lagi."));
        // The deleted member is no longer chosen. The return skips the member checks below because
        // the row is gone.
        QVERIFY(!KasirController::instance().selectedMember());
        return;
    }
    // Kasbon and total_belanja keep their stored values, so the 30.000 was not paid from the
    // change and the 150.000 was not added.
    QCOMPARE(one("SELECT kasbon FROM members").value("kasbon").toDouble(), 30000.0);
    QCOMPARE(one("SELECT total_belanja FROM members").value("total_belanja").toDouble(), 1000.0);
}

void TestKasirController::receiptFromStoredFigures() {
    TestEnv env;
    seedShop();
    auto& kasir = KasirController::instance();
    // Stored: owes 5.000 with 40 points. The cashier's copy still says 30.000 and 3 points.
    MemberModel copy = member("0812000555", "Ecer", 5000, 0, 40);
    copy.kasbon = 30000;
    copy.poin = 3;
    kasir.setSelectedMember(copy);
    // 2,5 × 3.000 = 7.500.
    kasir.tambahKeKeranjang(entryFor("IND02"), "2,5");  // 7.500

    // With kelipatan_poin 5.000, 7.500 earns one point.
    PembayaranCalculator calc(kasir.cart(), kasir.selectedMember(), {{"kelipatan_poin", 5000}},
                              TestEnv::defaultTime());
    calc.setBayarText("20.000");
    const SimpanTransaksiInput in = kasir.inputPenjualan(calc, true, "titip");
    QCOMPARE(in.items.size(), 1);
    QCOMPARE(in.total, 7500.0);
    QCOMPARE(in.bayar, 20000.0);
    // 20.000 − 7.500 = 12.500 before any kasbon is taken.
    QCOMPARE(in.kembalian, 12500.0);
    QCOMPARE(in.poinDidapat, qint64(1));
    QCOMPARE(in.catatan, QStringLiteral("titip"));
    QCOMPARE(in.member->noWa, copy.noWa);

    SimpanTransaksiResult stored;
    QVERIFY(kasir.simpanTransaksi(in, &stored));
    // The receipt is built from the input and what simpanTransaksi returned, plus settings for the
    // shop name.
    const StrukData struk = KasirController::strukPenjualan(in, stored, {{"nama_toko", "Toko Maju"}});
    QCOMPARE(struk.namaToko, QStringLiteral("Toko Maju"));
    QCOMPARE(struk.noFaktur, stored.noFaktur);
    // The stored debt of 5.000, not the copy's 30.000, is taken from the change: 12.500 − 5.000 =
    // 7.500.
    QCOMPARE(struk.kembalian, 7500.0);
    QCOMPARE(struk.kasbonDibayar, 5000.0);
    QVERIFY(struk.bayarKasbonDariKembalian);
    QVERIFY(!struk.isKasbon);
    // The receipt's member carries the stored kasbon 5.000 as its before-figure.
    QCOMPARE(struk.member->kasbon, 5000.0);
    // The receipt's after-figures are exactly what the member row now holds.
    const QVariantMap row = one("SELECT kasbon, poin FROM members WHERE no_wa = '0812000555'");
    QCOMPARE(struk.sisaHutang(), row.value("kasbon").toDouble());
    QCOMPARE(struk.totalPoin(), row.value("poin").toLongLong());
    // Stored 40 points plus the 1 earned; the copy's 3 plays no part.
    QCOMPARE(struk.totalPoin(), qint64(41));
    // The WhatsApp text shows the 5.000 paid and 0 left, the figures the member row now holds.
    QVERIFY(StrukBuilder::teksWA(struk).contains("Nominal Bayar : Rp 5.000\nSISA HUTANG : Rp 0\n"));
    QVERIFY(StrukBuilder::teksWA(struk).contains("TOTAL POIN   : 41 Pts"));
}

// Runs the tests without a GUI application, so nothing here needs a display.
QTEST_GUILESS_MAIN(TestKasirController)
#include "tst_kasir_controller.moc"
