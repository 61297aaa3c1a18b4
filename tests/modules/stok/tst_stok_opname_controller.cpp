/*
 * Tests the stock-count sessions of StokOpnameController. mulai opens a session over a scope
 * (every item, a category or a supplier), hitung records counts per item, and posting writes one
 * Opname ledger row per item whose count differs, sets the stock, and marks the session POSTED.
 * The main rule under test is that a difference is fixed at the time of the count, so sales or
 * receipts after an item's count are carried on top of the counted figure rather than undone.
 * Other tests cover refusals that write nothing, a session that survives a reopened database,
 * postingLatar reporting on the calling thread, and the paged counted and uncounted lists.
 */
#include <QTest>

#include "core/config/session_manager.h"
#include "database/database_helper.h"
#include "models/cart_item_model.h"
#include "modules/barang/controller/barang_controller.h"
#include "modules/kasir/controller/kasir_controller.h"
#include "modules/stok/controller/stok_controller.h"
#include "modules/stok/controller/stok_opname_controller.h"
#include "modules/stok/model/opname_list_model.h"
#include "support/stok_fixture.h"
#include "support/test_env.h"

namespace {

using Lingkup = StokOpnameController::Lingkup;
using StokFixture::storedItem;
using StokFixture::storedStok;

Database& db() {
    return DatabaseHelper::instance().database();
}

StokOpnameController& opname() {
    return StokOpnameController::instance();
}

// Counts every ledger row, so it is compared before and after a posting, or against a saved count,
// to prove what was written.
int ledgerRows() {
    return db().scalar("SELECT COUNT(*) FROM riwayat_stok").toInt();
}

// A cash sale of qty base units through the cashier's writer.
void jual(const BarangModel& item, double qty) {
    // Builds a one-line cash sale in the item's base unit with multiplier 1, so qty is base units.
    // It is paid exactly its subtotal and saved through the cashier's controller, which moves
    // stock as a real sale does. A refusal fails the current test with the controller's message.
    CartItemModel line;
    line.barang = item;
    line.qty = qty;
    line.harga = 1000;
    line.satuan = item.satuanDasar;
    line.pengali = 1;
    SimpanTransaksiInput in;
    in.items = {line};
    in.total = in.bayar = line.subtotal();
    QString error;
    QVERIFY2(KasirController::instance().simpanTransaksi(in, nullptr, &error), qPrintable(error));
}

qint64 mulaiSemua() {
    QString error;
    // Starts a session over every item. On refusal it logs the reason and returns 0, so the
    // caller's QVERIFY(id) fails with the reason in the log.
    const auto s = opname().mulai(Lingkup::Semua, QString(), &error);
    if (!s)
        qWarning("%s", qPrintable(error));
    return s ? s->id : 0;
}

void setKategori(const BarangModel& item, const QString& kategori) {
    // Writes the category directly so that the scope of a Kategori session can be set up.
    db().execute("UPDATE barang SET kategori = ? WHERE id = ?", {kategori, *item.id});
}

}  // namespace

class TestStokOpnameController : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void postsTheDifferenceCarriedOverLaterMovements_data();
    void postsTheDifferenceCarriedOverLaterMovements();
    void scansAddAndACorrectionSets();
    void typedTextFindsByCodeOrName_data();
    void typedTextFindsByCodeOrName();
    void survivesARestartInTheMiddle();
    void postingTwiceIsRefused();
    void uncountedItemsStayUnlessSetToZero();
    void aShelfPostedTogetherWritesEachItemsOwnRow();
    void postsOffTheWindowThread();
    void aPostingOffTheWindowThreadIsRefusedAsAtHome();
    void aCountedItemThatIsGoneFailsThePostingWhole();
    void refusalsWriteNothing();
    void listsReadInPages();
};

void TestStokOpnameController::postsTheDifferenceCarriedOverLaterMovements_data() {
    QTest::addColumn<double>("stokAwal");
    QTest::addColumn<double>("jualSebelum");  // sold before the count
    QTest::addColumn<double>("hitung");
    QTest::addColumn<double>("jualSesudah");   // sold between the count and the posting
    QTest::addColumn<double>("masukSesudah");  // taken in between the count and the posting
    QTest::addColumn<double>("masuk");
    QTest::addColumn<double>("keluar");
    QTest::addColumn<double>("stokAkhir");
    // Stock 10 and count 8 give 2 out, and nothing happens afterwards, so the stock ends at 8.
    QTest::newRow("short, nothing since") << 10.0 << 0.0 << 8.0 << 0.0 << 0.0 << 0.0 << 2.0 << 8.0;
    // The count of 8 against 10 fixes 2 out. Three are then sold (10 → 7), and the posting applies
    // −2, giving 5.
    QTest::newRow("short, sold since") << 10.0 << 0.0 << 8.0 << 3.0 << 0.0 << 0.0 << 2.0 << 5.0;
    // The count of 12 against 10 fixes 2 in. One is then sold (10 → 9), and the posting adds 2,
    // giving 11.
    QTest::newRow("over, sold since") << 10.0 << 0.0 << 12.0 << 1.0 << 0.0 << 2.0 << 0.0 << 11.0;
    // The count of 12 against 10 fixes 2 in. Five are then received (10 → 15), and the posting
    // adds 2, giving 17.
    QTest::newRow("over, bought since") << 10.0 << 0.0 << 12.0 << 0.0 << 5.0 << 2.0 << 0.0 << 17.0;
    // A sale before the count is in the stock the count is measured against: no difference.
    QTest::newRow("sold before the count") << 10.0 << 4.0 << 6.0 << 0.0 << 0.0 << 0.0 << 0.0 << 6.0;
    // The count matches the stock of 10, so there is no row. The three sold afterwards leave 7.
    QTest::newRow("right, sold since") << 10.0 << 0.0 << 10.0 << 3.0 << 0.0 << 0.0 << 0.0 << 7.0;
    // A count of 1.75 against 2.5 fixes 0.75 out. Selling 0.5 leaves 2.0, and the posting takes
    // 0.75, giving 1.25.
    QTest::newRow("fraction") << 2.5 << 0.0 << 1.75 << 0.5 << 0.0 << 0.0 << 0.75 << 1.25;
}

void TestStokOpnameController::postsTheDifferenceCarriedOverLaterMovements() {
    QFETCH(double, stokAwal);
    QFETCH(double, jualSebelum);
    QFETCH(double, hitung);
    QFETCH(double, jualSesudah);
    QFETCH(double, masukSesudah);
    QFETCH(double, masuk);
    QFETCH(double, keluar);
    QFETCH(double, stokAkhir);
    TestEnv env;
    const BarangModel item = storedItem("A1", "Aqua", stokAwal);
    // A second item counted at exactly its stock shows that a matching count writes no row and
    // leaves the item alone.
    const BarangModel other = storedItem("B1", "Beras", 7);
    // The session starts before the early sale, so "before" means before the hitung call, not
    // before mulai.
    const qint64 id = mulaiSemua();
    QVERIFY(id);
    if (jualSebelum > 0)
        jual(item, jualSebelum);
    QString error;
    // The last true adds to any earlier count of the item; false would replace it, as
    // scansAddAndACorrectionSets shows.
    QVERIFY2(opname().hitung(id, *item.id, hitung, 1, true, &error), qPrintable(error));
    QVERIFY(opname().hitung(id, *other.id, 7, 1, true));  // counted right: no row
    // Moving the clock a minute puts the later movements strictly after the count's time.
    env.clock().advanceMs(60000);
    if (jualSesudah > 0)
        jual(item, jualSesudah);
    if (masukSesudah > 0)
        QVERIFY(StokController::instance().prosesStok(item, "Masuk", item.satuanDasar, masukSesudah));
    // The baseline is taken after every other movement, so the difference below counts only the
    // posting's rows.
    const int before = ledgerRows();

    StokOpnameController::HasilPosting hasil;
    QVERIFY2(opname().posting(id, false, &error, &hasil), qPrintable(error));
    QCOMPARE(storedStok(*item.id), stokAkhir);
    QCOMPARE(storedStok(*other.id), 7.0);
    const bool differs = masuk != 0 || keluar != 0;
    // Only the item whose count differs gets a row; the correctly counted item never does.
    QCOMPARE(hasil.barisLedger, differs ? 1 : 0);
    QCOMPARE(ledgerRows(), before + hasil.barisLedger);
    if (differs) {
        const QVariantMap row = db().rawQuery("SELECT * FROM riwayat_stok ORDER BY id DESC LIMIT 1").first();
        const QString no = db().scalar("SELECT no_opname FROM stok_opname WHERE id = ?", {id}).toString();
        QCOMPARE(row.value("id_barang").toLongLong(), *item.id);
        QCOMPARE(row.value("jenis_transaksi").toString(), QStringLiteral("Opname"));
        // The ledger row carries the session's number, which starts with SO-, as its transaction
        // number.
        QCOMPARE(row.value("no_transaksi").toString(), no);
        QVERIFY(no.startsWith("SO-"));
        QCOMPARE(row.value("keterangan").toString(), QStringLiteral("Update Stok: Opname - Stock Opname"));
        QCOMPARE(row.value("masuk").toDouble(), masuk);
        QCOMPARE(row.value("keluar").toDouble(), keluar);
        QCOMPARE(row.value("saldo").toDouble(), stokAkhir);
        QCOMPARE(row.value("stok_akhir").toDouble(), stokAkhir);
        // qty holds the counted figure, while masuk and keluar hold the difference.
        QCOMPARE(row.value("qty").toDouble(), hitung);
    }
    // Stock is the newest ledger balance of the item whenever the item has rows.
    const QVariant saldo = db().scalar(
        "SELECT saldo FROM riwayat_stok WHERE id_barang = ? ORDER BY id DESC LIMIT 1", {*item.id});
    // If the item has no ledger row, the query returns no value and this check is skipped.
    if (saldo.isValid())
        QCOMPARE(saldo.toDouble(), stokAkhir);
    QCOMPARE(db().scalar("SELECT status FROM stok_opname WHERE id = ?", {id}).toString(),
             QStringLiteral("POSTED"));
}

void TestStokOpnameController::scansAddAndACorrectionSets() {
    TestEnv env;
    const BarangModel item = [] {
        // The item has 10 per pack and 24 per carton. Barcodes for the pack and the carton are
        // then set, while its own code MIE stands for the base unit.
        BarangModel b = storedItem("MIE", "Mie", 100, 10, 24);
        DatabaseHelper::instance().database().execute(
            "UPDATE barang SET barcode_pak_rcg = 'MIE-P', barcode_dus = 'MIE-D' WHERE id = ?", {*b.id});
        return b;
    }();
    const qint64 id = mulaiSemua();
    // cari resolves a barcode to the item together with the unit and multiplier that barcode
    // stands for.
    auto found = opname().cari("MIE-D");
    QCOMPARE(found.size(), 1);
    QCOMPARE(found.first().satuan, QStringLiteral("Dus"));
    QCOMPARE(found.first().pengali, 24.0);
    double total = 0;
    // Two cartons are 2 × 24 = 48 base units, and the running total comes back through the last
    // pointer.
    QVERIFY(opname().hitung(id, *item.id, 2, found.first().pengali, true, nullptr, &total));
    QCOMPARE(total, 48.0);
    found = opname().cari("MIE-P");
    QCOMPARE(found.first().pengali, 10.0);
    // Adding one pack: 48 + 10 = 58.
    QVERIFY(opname().hitung(id, *item.id, 1, found.first().pengali, true, nullptr, &total));
    QCOMPARE(total, 58.0);
    found = opname().cari("MIE");
    QCOMPARE(found.first().pengali, 1.0);
    // Adding one base unit: 58 + 1 = 59.
    QVERIFY(opname().hitung(id, *item.id, 1, 1, true, nullptr, &total));
    QCOMPARE(total, 59.0);
    // A correction replaces the count; 0 is a real count (the item is not there).
    QVERIFY(opname().hitung(id, *item.id, 0, 1, false, nullptr, &total));
    QCOMPARE(total, 0.0);
    // All the scans and the correction share one detail line for the item.
    QCOMPARE(db().scalar("SELECT COUNT(*) FROM detail_stok_opname").toInt(), 1);
    // Typed text finds by name.
    QCOMPARE(opname().cari("mi").size(), 1);
    QVERIFY(opname().cari("tidak ada").isEmpty());
}

void TestStokOpnameController::typedTextFindsByCodeOrName_data() {
    QTest::addColumn<bool>("katalog");  // the item list is kept in memory
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("names");
    // Every case runs twice: once against the in-memory item list and once against the database.
    for (const bool katalog : {false, true}) {
        const char* from = katalog ? "kept list" : "file";
        QTest::addRow("%s: name, any case, by name", from)
            << katalog << "KOPI" << QStringList{"Kopi 50% Gula", "kopi susu"};
        // Here part of a code matches: "gl" finds GL-01, unlike StokController::cariBarang, which
        // matches only whole codes.
        QTest::addRow("%s: part of a code", from) << katalog << "gl" << QStringList{"Gula Pasir"};
        // Typed wildcards are plain characters.
        QTest::addRow("%s: a percent sign", from) << katalog << "50%" << QStringList{"Kopi 50% Gula"};
        // "a_b" must not also find "Teh aXb", which it would if the underscore worked as a SQL
        // LIKE wildcard.
        QTest::addRow("%s: an underscore", from) << katalog << "a_b" << QStringList{"Teh a_b"};
        QTest::addRow("%s: nothing", from) << katalog << "zzz" << QStringList{};
    }
}

void TestStokOpnameController::typedTextFindsByCodeOrName() {
    QFETCH(bool, katalog);
    QFETCH(QString, text);
    QFETCH(QStringList, names);
    TestEnv env;
    storedItem("KS01", "kopi susu", 1);
    storedItem("KP02", "Kopi 50% Gula", 1);
    storedItem("GL-01", "Gula Pasir", 1);
    storedItem("TH01", "Teh a_b", 1);
    storedItem("TH02", "Teh aXb", 1);
    // loadBarang fills the kept list that cari can search. reset clears it, so the search has to
    // read the database.
    if (katalog)
        QVERIFY(BarangController::instance().loadBarang());
    else
        BarangController::instance().reset();
    QStringList found;
    QString error;
    for (const auto& t : opname().cari(text, &error))
        found << t.barang.namaBarang;
    // A search that finds nothing still reports no error.
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(found, names);
}

void TestStokOpnameController::survivesARestartInTheMiddle() {
    TestEnv env;
    const BarangModel a = storedItem("A1", "Aqua", 10);
    const BarangModel b = storedItem("B1", "Beras", 20);
    qint64 id = mulaiSemua();
    QVERIFY(opname().hitung(id, *a.id, 4, 1, true));
    // The sale takes the second item from 20 to 15 before it is counted, so the count of 15 after
    // the restart matches.
    jual(b, 5);  // stock 15 before b is counted
    const QString no = opname().sesiAktif()->noOpname;

    // The program ends and starts again: the file is opened afresh.
    DatabaseHelper::instance().close();
    QVERIFY(db().scalar("SELECT 1").isValid());

    const auto again = opname().sesiAktif();
    QVERIFY(again);
    QCOMPARE(again->id, id);
    QCOMPARE(again->noOpname, no);
    // Only the first item was counted before the restart.
    QCOMPARE(opname().jumlahDihitung(id).value_or(-1), 1);
    // This adds to the count of 4 from before the restart, giving 5, so the first item goes from
    // 10 to 5.
    QVERIFY(opname().hitung(id, *a.id, 1, 1, true));  // the scan before the restart still counts
    QVERIFY(opname().hitung(id, *b.id, 15, 1, true));
    QVERIFY(opname().posting(id, false));
    QCOMPARE(storedStok(*a.id), 5.0);
    QCOMPARE(storedStok(*b.id), 15.0);
    // A posted session is no longer the active one.
    QVERIFY(!opname().sesiAktif());
}

void TestStokOpnameController::postingTwiceIsRefused() {
    TestEnv env;
    const BarangModel a = storedItem("A1", "Aqua", 10);
    const qint64 id = mulaiSemua();
    QVERIFY(opname().hitung(id, *a.id, 7, 1, true));
    QVERIFY(opname().posting(id, false));
    // The ledger count after the first posting, which the refusals below must leave unchanged.
    const int rows = ledgerRows();
    QString error;
    QVERIFY(!opname().posting(id, false, &error));
    // The refusal names the session by its number.
    QCOMPARE(error, QStringLiteral("Stock opname %1 sudah diposting.").arg(opname().sesi(id)->noOpname));
    // A posted session takes no more counts and cannot be cancelled.
    QVERIFY(!opname().hitung(id, *a.id, 1, 1, true, &error));
    QVERIFY(error.contains("sudah diposting"));
    QVERIFY(!opname().batalkan(id));
    QCOMPARE(ledgerRows(), rows);
    QCOMPARE(storedStok(*a.id), 7.0);

    // Also a session whose status another writer changed after this one read it: the posting's own
    // transaction decides.
    const qint64 second = mulaiSemua();
    QVERIFY(opname().hitung(second, *a.id, 3, 1, true));
    db().execute("UPDATE stok_opname SET status = 'POSTED' WHERE id = ?", {second});
    // The session's status was changed in the database after it was started, and the posting
    // refuses. Stock stays at 7 from the first posting, not the 3 counted here.
    QVERIFY(!opname().posting(second, false, &error));
    QCOMPARE(storedStok(*a.id), 7.0);
    QCOMPARE(ledgerRows(), rows);
}

void TestStokOpnameController::uncountedItemsStayUnlessSetToZero() {
    TestEnv env;
    const BarangModel a = storedItem("A1", "Aqua", 10);
    const BarangModel b = storedItem("B1", "Beras", 20);
    const BarangModel c = storedItem("C1", "Cuka", 0);
    const BarangModel d = storedItem("D1", "Deterjen", 9);
    // Three items belong to Dapur and one to Cuci, which is outside the scope.
    for (const BarangModel& item : {a, b, c})
        setKategori(item, "Dapur");
    setKategori(d, "Cuci");

    QString error;
    auto s = opname().mulai(Lingkup::Kategori, "Dapur", &error);
    QVERIFY2(s, qPrintable(error));
    QVERIFY(opname().hitung(s->id, *a.id, 9, 1, true));
    // Outside the scope: refused, nothing written.
    QVERIFY(!opname().hitung(s->id, *d.id, 1, 1, true, &error));
    QCOMPARE(error, QStringLiteral("Barang ini di luar cakupan stock opname (Kategori: Dapur)."));
    // The two Dapur items not yet counted. The Cuci item is not part of the session, so it is not
    // among them.
    QCOMPARE(opname().jumlahBelumDihitung(s->id).value_or(-1), 2);
    OpnameListModel belum(OpnameListModel::Jenis::BelumDihitung);
    QVERIFY(belum.reload(s->id));
    QCOMPARE(belum.rowCount(), 2);
    // Uncounted items are listed by name.
    QCOMPARE(belum.at(0).namaBarang, QStringLiteral("Beras"));
    QCOMPARE(belum.at(1).namaBarang, QStringLiteral("Cuka"));

    // Posting with false leaves the uncounted items as they are, so the second item keeps 20.
    QVERIFY(opname().posting(s->id, false));
    QCOMPARE(storedStok(*a.id), 9.0);
    QCOMPARE(storedStok(*b.id), 20.0);
    QCOMPARE(storedStok(*d.id), 9.0);

    // A second count of the same shelf, this time with the uncounted set to 0: only items that hold
    // stock get a row; the other category is left alone.
    s = opname().mulai(Lingkup::Kategori, "Dapur", &error);
    QVERIFY2(s, qPrintable(error));
    QVERIFY(opname().hitung(s->id, *a.id, 9, 1, true));
    const int rows = ledgerRows();
    StokOpnameController::HasilPosting hasil;
    QVERIFY(opname().posting(s->id, true, &error, &hasil));
    // Only the second item holds stock among the uncounted: 20 goes out. The third already holds 0
    // and gets no row, and the first matches its count of 9.
    QCOMPARE(hasil.dinolkan, 1);
    QCOMPARE(hasil.barisLedger, 1);
    QCOMPARE(ledgerRows(), rows + 1);
    QCOMPARE(storedStok(*a.id), 9.0);
    QCOMPARE(storedStok(*b.id), 0.0);
    QCOMPARE(storedStok(*c.id), 0.0);
    QCOMPARE(storedStok(*d.id), 9.0);
    const QVariantMap row = db().rawQuery("SELECT * FROM riwayat_stok ORDER BY id DESC LIMIT 1").first();
    QCOMPARE(row.value("id_barang").toLongLong(), *b.id);
    QCOMPARE(row.value("keluar").toDouble(), 20.0);
    QCOMPARE(row.value("saldo").toDouble(), 0.0);
}

// Many items in one posting, each in a different state: every item must get exactly its own row (no
// row of one item priced from another's stock, a stock never set read as 0), written under its own base
// unit, and its stock must become that row's balance.
void TestStokOpnameController::aShelfPostedTogetherWritesEachItemsOwnRow() {
    TestEnv env;
    const BarangModel kurang = storedItem("K1", "Kurang", 10);
    const BarangModel lebih = storedItem("L1", "Lebih", 4);
    const BarangModel pas = storedItem("P1", "Pas", 6);
    const BarangModel laku = storedItem("J1", "Laku", 10);
    const BarangModel tanpaStok = storedItem("T1", "Tanpa stok", 5);
    const BarangModel minus = storedItem("M1", "Minus", 0);
    const BarangModel sisa = storedItem("S1", "Sisa", 7);
    const BarangModel kosong = storedItem("Z1", "Kosong", 0);
    db().execute("UPDATE barang SET stok = NULL WHERE id = ?", {*tanpaStok.id});
    db().execute("UPDATE barang SET stok = -3 WHERE id = ?", {*minus.id});
    const qint64 id = mulaiSemua();
    QVERIFY(opname().hitung(id, *kurang.id, 7, 1, true));
    QVERIFY(opname().hitung(id, *lebih.id, 9, 1, true));
    QVERIFY(opname().hitung(id, *pas.id, 6, 1, true));
    QVERIFY(opname().hitung(id, *laku.id, 8, 1, true));
    QVERIFY(opname().hitung(id, *tanpaStok.id, 2, 1, true));
    jual(laku, 3);  // after its count: carried over
    const int before = ledgerRows();
    const QString no = opname().sesi(id)->noOpname;

    QString error;
    StokOpnameController::HasilPosting hasil;
    QVERIFY2(opname().posting(id, true, &error, &hasil), qPrintable(error));

    // One expected ledger row: the counted quantity, the amounts in and out, the resulting balance
    // and the unit.
    struct Harapan {
        const BarangModel* item;
        double qty, masuk, keluar, saldo;
        QString satuan;
    };
    // The traces: Kurang 10 → 7 out 3; Lebih 4 → 9 in 5; Laku counted 8 against 10 fixes out 2,
    // the sale of 3 then leaves 7, and −2 gives 5; Tanpa stok has no stock, treated as 0, so
    // counting 2 is in 2. Pas matches and Kosong already holds 0, so neither gets a row.
    const QList<Harapan> harapan{
        {&kurang, 7, 0, 3, 7, kurang.satuanDasar},
        {&lebih, 9, 5, 0, 9, lebih.satuanDasar},
        {&laku, 8, 0, 2, 5, laku.satuanDasar},
        {&tanpaStok, 2, 2, 0, 2, tanpaStok.satuanDasar},
        // Uncounted: those holding stock go to 0, a stock below zero comes back up as masuk.
        {&minus, 0, 3, 0, 0, minus.satuanDasar},
        {&sisa, 0, 0, 7, 0, sisa.satuanDasar},
    };
    QCOMPARE(hasil.barisLedger, harapan.size());
    QCOMPARE(hasil.dinolkan, 2);
    // Takes the newest barisLedger rows by id, oldest first, to line them up with the expected
    // list.
    const auto rows = db().rawQuery(
        "SELECT * FROM riwayat_stok WHERE id > (SELECT MAX(id) FROM riwayat_stok) - ? ORDER BY id",
        {hasil.barisLedger});
    QCOMPARE(ledgerRows(), before + harapan.size());
    QCOMPARE(rows.size(), harapan.size());
    for (int i = 0; i < harapan.size(); ++i) {
        const Harapan& h = harapan.at(i);
        const QVariantMap& r = rows.at(i);
        const QByteArray nama = h.item->namaBarang.toUtf8();
        QCOMPARE(r.value("id_barang").toLongLong(), *h.item->id);
        QCOMPARE(r.value("no_transaksi").toString(), no);
        QCOMPARE(r.value("jenis_transaksi").toString(), QStringLiteral("Opname"));
        QCOMPARE(r.value("nama_pihak").toString(), QStringLiteral("Gudang/Admin"));
        QVERIFY2(r.value("qty").toDouble() == h.qty, nama);
        QVERIFY2(r.value("masuk").toDouble() == h.masuk, nama);
        QVERIFY2(r.value("keluar").toDouble() == h.keluar, nama);
        QVERIFY2(r.value("saldo").toDouble() == h.saldo, nama);
        QVERIFY2(r.value("stok_akhir").toDouble() == h.saldo, nama);
        QVERIFY2(r.value("qty_konversi").toDouble() == h.saldo, nama);
        QCOMPARE(r.value("satuan").toString(), h.satuan);
        QCOMPARE(storedStok(*h.item->id), h.saldo);
    }
    QCOMPARE(storedStok(*pas.id), 6.0);
    // The matching item and the uncounted item at 0 keep their stock without a row.
    QCOMPARE(storedStok(*kosong.id), 0.0);
    // The items set to 0 are on the session's record as counted 0, with the stock they held.
    const auto nol = db().rawQuery(
        "SELECT id_barang, qty_hitung, stok_saat_hitung, selisih FROM detail_stok_opname WHERE id_opname = ? "
        "AND id_barang IN (?, ?, ?) ORDER BY id_barang",
        {id, *minus.id, *sisa.id, *kosong.id});
    QCOMPARE(nol.size(), 2);
    QCOMPARE(nol.at(0).value("id_barang").toLongLong(), *minus.id);
    QCOMPARE(nol.at(0).value("stok_saat_hitung").toDouble(), -3.0);
    QCOMPARE(nol.at(0).value("selisih").toDouble(), 3.0);
    QCOMPARE(nol.at(1).value("id_barang").toLongLong(), *sisa.id);
    QCOMPARE(nol.at(1).value("qty_hitung").toDouble(), 0.0);
    QCOMPARE(nol.at(1).value("selisih").toDouble(), -7.0);
}

// The window's posting: written on a worker connection, its steps and answer delivered on this thread,
// and the kept item list brought to the new stock without a whole read here.
void TestStokOpnameController::postsOffTheWindowThread() {
    TestEnv env;
    const BarangModel a = storedItem("A1", "Aqua", 10);
    const BarangModel b = storedItem("B1", "Beras", 20);
    const BarangModel c = storedItem("C1", "Cuka", 5);
    // The kept item list is loaded so the test can see the posting bring it up to date.
    QVERIFY(BarangController::instance().loadBarang());
    const qint64 id = mulaiSemua();
    QVERIFY(opname().hitung(id, *a.id, 4, 1, true));
    QVERIFY(opname().hitung(id, *b.id, 20, 1, true));
    // The number of full catalogue reads before the posting, used to tell a whole reread from a
    // targeted update.
    const int reads = BarangController::instance().catalogueReads();

    // The answers and progress steps are delivered through this object on the test's thread.
    QObject page;
    QList<int> langkah;
    std::optional<bool> ok;
    QString error;
    StokOpnameController::HasilPosting hasil;
    // Uncounted items set to 0 may be the whole shop: always the worker's.
    opname().postingLatar(
        id, true, &page,
        [&](int selesai, int dari) {
            // Every step reports the same fixed total.
            QCOMPARE(dari, StokOpnameController::kLangkahPosting);
            langkah << selesai;
        },
        [&](bool jadi, const QString& pesan, const StokOpnameController::HasilPosting& h) {
            ok = jadi;
            error = pesan;
            hasil = h;
        });
    // Right after the call the posting is still running, so the work is not finished inside
    // postingLatar.
    QVERIFY(opname().postingBerjalan());
    // Asked again while it runs: refused at once, and the first still goes through once.
    QString kedua;
    opname().postingLatar(id, false, &page, {}, [&](bool jadi, const QString& pesan, const auto&) {
        QVERIFY(!jadi);
        kedua = pesan;
    });
    // The second request is answered before any waiting, while the first is still running.
    QCOMPARE(kedua, QStringLiteral("Posting stock opname masih berjalan. Tunggu sampai selesai."));

    // QTRY runs the event loop so that the queued answer can arrive.
    QTRY_VERIFY(ok.has_value());
    QVERIFY2(*ok, qPrintable(error));
    QVERIFY(!opname().postingBerjalan());
    // The first item goes 10 → 4, one row. The third is zeroed from 5, a second row. The second
    // matches its count.
    QCOMPARE(hasil.barisLedger, 2);
    QCOMPARE(hasil.dinolkan, 1);
    QCOMPARE(langkah, (QList<int>{1, 2, 3, 4, 5, 6}));
    QCOMPARE(storedStok(*a.id), 4.0);
    QCOMPARE(storedStok(*c.id), 0.0);
    QCOMPARE(db().scalar("SELECT COUNT(*) FROM riwayat_stok WHERE jenis_transaksi = 'Opname'").toInt(), 2);
    QCOMPARE(opname().sesi(id)->status, QStringLiteral("POSTED"));
    // The list taken in here: on the server the rows it names, read one by one; on the file, which
    // cannot name another connection's rows, the whole list read again on the read worker.
    const bool server = db().mesin() == Mesin::PostgreSQL;
    // QTRY is used because on the file the reread happens on the read worker.
    QTRY_COMPARE(BarangController::instance().catalogueReads(), reads + (server ? 0 : 1));
    QCOMPARE(BarangController::instance().findById(*a.id)->stok, 4.0);
    QCOMPARE(BarangController::instance().findById(*c.id)->stok, 0.0);

    // A session of a few lines is written at once, its items re-read in place.
    const qint64 kecil = mulaiSemua();
    QVERIFY(opname().hitung(kecil, *b.id, 18, 1, true));
    ok.reset();
    opname().postingLatar(kecil, false, &page, {}, [&](bool jadi, const QString& pesan, const auto&) {
        ok = jadi;
        error = pesan;
    });
    // Here the answer arrived during the call, without running the event loop.
    QVERIFY(ok.has_value());
    QVERIFY2(*ok, qPrintable(error));
    QCOMPARE(storedStok(*b.id), 18.0);
    QCOMPARE(BarangController::instance().findById(*b.id)->stok, 18.0);
    // The small posting triggers no further full read of the catalogue.
    QCOMPARE(BarangController::instance().catalogueReads(), reads + (server ? 0 : 1));
}

void TestStokOpnameController::aPostingOffTheWindowThreadIsRefusedAsAtHome() {
    TestEnv env;
    const BarangModel a = storedItem("A1", "Aqua", 10);
    const qint64 id = mulaiSemua();
    QVERIFY(opname().hitung(id, *a.id, 4, 1, true));
    QVERIFY(opname().posting(id, false));
    const int rows = ledgerRows();

    // Asks for a background posting and returns the answer only if it arrived during the call;
    // otherwise the optional stays empty.
    auto tanya = [&](QObject* page) {
        std::optional<QString> jawaban;
        opname().postingLatar(id, false, page, {}, [&](bool jadi, const QString& pesan, const auto&) {
            QVERIFY(!jadi);
            jawaban = pesan;
        });
        return jawaban;
    };
    // Posted already: refused with nothing written, whether it is written here or on the worker.
    QObject page;
    for (const bool nolkan : {false, true}) {
        std::optional<QString> error;
        opname().postingLatar(id, nolkan, &page, {}, [&](bool jadi, const QString& pesan, const auto&) {
            QVERIFY(!jadi);
            error = pesan;
        });
        // QTRY is used because the zeroing path answers later, from the worker.
        QTRY_VERIFY(error.has_value());
        QCOMPARE(*error, QStringLiteral("Stock opname %1 sudah diposting.").arg(opname().sesi(id)->noOpname));
        QCOMPARE(ledgerRows(), rows);
    }

    // Without the right to adjust stock: refused before any work starts.
    SessionManager::loginUser(2, QStringLiteral("Kasir"), QStringLiteral("KASIR"));
    const auto ditolak = tanya(&page);
    QVERIFY(ditolak.has_value());
    QVERIFY(ditolak->contains(QStringLiteral("tidak boleh menyesuaikan stok")));
    // The refusal comes before any posting starts.
    QVERIFY(!opname().postingBerjalan());
}

void TestStokOpnameController::aCountedItemThatIsGoneFailsThePostingWhole() {
    TestEnv env;
    const BarangModel a = storedItem("A1", "Aqua", 10);
    const BarangModel b = storedItem("B1", "Beras", 20);
    const qint64 id = mulaiSemua();
    QVERIFY(opname().hitung(id, *a.id, 3, 1, true));
    QVERIFY(opname().hitung(id, *b.id, 2, 1, true));
    // The counted item is deleted straight from the database after its count.
    db().execute("DELETE FROM barang WHERE id = ?", {*b.id});
    const int rows = ledgerRows();
    QString error;
    // The missing item fails the whole posting: even the first item's valid count is not applied,
    // and the session stays active.
    QVERIFY(!opname().posting(id, false, &error));
    QVERIFY(error.contains("tidak ada lagi"));
    QCOMPARE(ledgerRows(), rows);
    QCOMPARE(storedStok(*a.id), 10.0);
    QCOMPARE(opname().sesiAktif()->id, id);
    // Dropping the count of the gone item lets the rest go through.
    QVERIFY(opname().hapusHitungan(id, *b.id));
    QVERIFY(opname().posting(id, false, &error));
    QCOMPARE(storedStok(*a.id), 3.0);
}

void TestStokOpnameController::refusalsWriteNothing() {
    {
        TestEnv env;
        const BarangModel a = storedItem("A1", "Aqua", 10);
        QString error;
        // A category of only spaces is refused like an empty one.
        QVERIFY(!opname().mulai(Lingkup::Kategori, "  ", &error));
        QCOMPARE(error, QStringLiteral("Pilih kategori yang akan dihitung!"));
        QVERIFY(!opname().mulai(Lingkup::Supplier, QString(), &error));
        QCOMPARE(error, QStringLiteral("Pilih supplier yang akan dihitung!"));
        // Neither refusal created a session.
        QCOMPARE(db().scalar("SELECT COUNT(*) FROM stok_opname").toInt(), 0);
        const qint64 id = mulaiSemua();
        // Only one session can be open at a time, and the refusal names it.
        QVERIFY(!opname().mulai(Lingkup::Semua, QString(), &error));
        QVERIFY(error.startsWith("Masih ada stock opname SO-"));
        // A count of 0 is refused when added. As a correction (false) it is accepted, as
        // scansAddAndACorrectionSets shows.
        QVERIFY(!opname().hitung(id, *a.id, 0, 1, true, &error));
        QCOMPARE(error, QStringLiteral("Jumlah harus lebih dari 0!"));
        // A negative count is refused even as a correction.
        QVERIFY(!opname().hitung(id, *a.id, -1, 1, false, &error));
        QVERIFY(!opname().hitung(id, *a.id, 2000000, 1, true, &error));
        QCOMPARE(error, QStringLiteral("Jumlah hitungan maksimal 1.000.000!"));
        // An id with no item behind it is refused with this message.
        QVERIFY(!opname().hitung(id, 9999, 1, 1, true, &error));
        QCOMPARE(error, QStringLiteral("Barang tidak ada di database."));
        QCOMPARE(db().scalar("SELECT COUNT(*) FROM detail_stok_opname").toInt(), 0);
        // A cancelled session is no longer active and cannot be posted afterwards.
        QVERIFY(opname().batalkan(id));
        QVERIFY(!opname().sesiAktif());
        QVERIFY(!opname().posting(id, false, &error));
        QVERIFY(error.contains("dibatalkan"));
        QCOMPARE(storedStok(*a.id), 10.0);
    }
    {
        // A cashier may not count stock.
        TestEnv env(TestEnv::Mode::SeededDatabase, TestEnv::Sesi::Kosong);
        QString error;
        QVERIFY(!opname().mulai(Lingkup::Semua, QString(), &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(db().scalar("SELECT COUNT(*) FROM stok_opname").toInt(), 0);
    }
}

void TestStokOpnameController::listsReadInPages() {
    TestEnv env;
    QList<BarangModel> items;
    // 25 items with zero-padded codes and names, so name order matches the index. Item i holds
    // stock i.
    for (int i = 0; i < 25; ++i)
        items << storedItem(QStringLiteral("K%1").arg(i, 2, 10, QLatin1Char('0')),
                            QStringLiteral("Barang %1").arg(i, 2, 10, QLatin1Char('0')), i);
    const qint64 id = mulaiSemua();
    // The first 12 items are counted once each, a second apart, so their count times order them.
    for (int i = 0; i < 12; ++i) {
        env.clock().advanceMs(1000);
        QVERIFY(opname().hitung(id, *items.at(i).id, 1, 1, true));
    }
    OpnameListModel dihitung(OpnameListModel::Jenis::Dihitung, nullptr, 5);
    OpnameListModel belum(OpnameListModel::Jenis::BelumDihitung, nullptr, 5);
    QVERIFY(dihitung.reload(id));
    QVERIFY(belum.reload(id));
    // With a page size of 5, a reload loads only the first page.
    QCOMPARE(dihitung.rowCount(), 5);
    while (dihitung.canFetchMore())
        dihitung.fetchMore();
    while (belum.canFetchMore())
        belum.fetchMore();
    QCOMPARE(dihitung.rowCount(), 12);
    QCOMPARE(belum.rowCount(), 13);
    // Latest count first, every count once; the rest by name.
    for (int r = 0; r < 12; ++r)
        QCOMPARE(dihitung.at(r).idBarang, *items.at(11 - r).id);
    for (int r = 0; r < 13; ++r)
        QCOMPARE(belum.at(r).idBarang, *items.at(12 + r).id);
    // Row 0 is item 11, with stock 11 and count 1: 1 − 11 = −10. Row 11 is item 0, with stock 0
    // and count 1: +1.
    QCOMPARE(dihitung.cell(dihitung.at(0), OpnameListModel::DSelisih), QStringLiteral("-10"));
    QCOMPARE(dihitung.cell(dihitung.at(11), OpnameListModel::DSelisih), QStringLiteral("+1"));
}

QTEST_GUILESS_MAIN(TestStokOpnameController)
#include "tst_stok_opname_controller.moc"
