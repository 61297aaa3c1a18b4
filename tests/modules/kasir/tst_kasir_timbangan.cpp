/*
 * Checks scale-label barcodes at the till: a code that starts with a configured prefix is read as
 * a weight or a price label and becomes one item with its own quantity, while bad check digits,
 * unknown item codes and items without a retail price are refused with a message, and a barcode
 * the shop registered keeps its own item. Each test builds a fresh TestEnv and seeds the same four
 * items, and cleanup resets the KasirController singleton so one test's cart never reaches the
 * next. The last test takes a weighed line through tier pricing, points, storing, the receipt text
 * and a partial return.
 */
#include <QTest>

#include "core/util/label_timbangan.h"
#include "database/database_helper.h"
#include "modules/barang/controller/barang_controller.h"
#include "modules/kasir/controller/kasir_controller.h"
#include "modules/kasir/controller/pembayaran_calculator.h"
#include "modules/kasir/controller/struk_builder.h"
#include "modules/laporan/controller/laporan_controller.h"
#include "modules/pengaturan/controller/pengaturan_controller.h"
#include "repository/member_repository.h"
#include "support/test_env.h"

namespace {

using Kind = BarangSearchIndex::Kind;

// Inserts one item with its three base-unit price tiers and returns what the database insert
// returns; warung and grosir default to 0, which leaves those tiers unset.
qint64 store(const QString& kode, const QString& nama, const QString& satuan, double stok, double ecer,
             double warung = 0, double grosir = 0) {
    BarangModel b;
    b.kodeItem = kode;
    b.namaBarang = nama;
    b.satuanDasar = satuan;
    b.stok = stok;
    b.hargaDasarEcer = ecer;
    b.hargaDasarWarung = warung;
    b.hargaDasarGrosir = grosir;
    return DatabaseHelper::instance().database().insert(QStringLiteral("barang"), b.toMap());
}

// Rice by the kilo with three tiers, meat by the kilo, an item without a retail price, and an egg
// tray whose registered pack barcode happens to read like a scale's label.
void seedShop() {
    // The five-digit code 00123 and the six-digit 001234 let the same label digits resolve
    // differently depending on how many digits a rule takes as the item code.
    store("00123", "Beras Pandan Wangi", "Kg", 50, 13000, 12500, 12000);
    store("001234", "Daging Sapi", "Kg", 20, 120000);
    // A retail price of 0 is what makes the price-label row below fail: a price label needs the
    // price per kilo to turn money into weight.
    store("00777", "Cabai Rawit", "Kg", 5, 0);
    BarangModel telur;
    telur.kodeItem = "TLR01";
    telur.namaBarang = "Telur Ayam";
    telur.satuanDasar = "Butir";
    telur.stok = 300;
    telur.hargaDasarEcer = 2000;
    // The pack holds 30 eggs, so the registered pack barcode sells in packs, not in the base unit.
    telur.isiPakRcg = 30;
    // This registered code starts with the weight-label prefix 20, so the lookup must try
    // registered barcodes before reading any code as a label.
    telur.barcodePakRcg = "2000123010007";
    telur.hargaPakEcer = 55000;
    DatabaseHelper::instance().database().insert(QStringLiteral("barang"), telur.toMap());
    // Loads the catalogue after the inserts so that the lookups below see all four items.
    QVERIFY(BarangController::instance().loadBarang());
}

// Stores the label rules the way the settings page does; a QVERIFY failure here only returns from
// this helper, so the calling test is marked failed but goes on.
void setLabelTimbangan(const QVariant& text) {
    QVERIFY(PengaturanController::instance().updatePengaturan({{QStringLiteral("label_timbangan"), text}}));
}

// Returns the first row of the query, or an empty map when there is none, so a missing row reads
// as 0 rather than crashing.
QVariantMap one(const QString& sql, const QVariantList& args = {}) {
    const auto rows = DatabaseHelper::instance().database().rawQuery(sql, args);
    return rows.isEmpty() ? QVariantMap() : rows.first();
}

}  // namespace

class TestKasirTimbangan : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void scan_data();
    void scan();
    void scanInTheQuantityField();
    void weighedLineThroughTiersSaleReceiptAndReturn();
};

void TestKasirTimbangan::cleanup() {
    KasirController::instance().reset();
}

void TestKasirTimbangan::scan_data() {
    // A null value means the row saves nothing, so the lookup runs with the built-in default
    // rules.
    QTest::addColumn<QVariant>("pengaturan");  // null: never saved
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("pesan");
    QTest::addColumn<QString>("nama");
    QTest::addColumn<QString>("satuan");
    QTest::addColumn<double>("qty");

    // A QVariant built from a type with no value is null, so scan() skips saving and the shop
    // keeps its defaults.
    const QVariant bawaan(QMetaType::fromType<QString>());
    // Four rules of prefix, kind and item-code length: 20 and 21 read weight, 28 and 29 read
    // price, with five- and six-digit item codes respectively.
    const QString semua = QStringLiteral("20:B:5,21:B:6,28:H:5,29:H:6");
    // With nothing saved, prefix 20 labels already work; the 750 g replaces the typed 3 as the
    // quantity.
    QTest::newRow("out of the box: 750 g of rice") << bawaan << "2000123007502" << int(Kind::One) << ""
                                                   << "Beras Pandan Wangi"
                                                   << "Kg" << 0.75;
    // Prefix 21 takes six digits as the item code, so these digits name the meat rather than the
    // rice.
    QTest::newRow("weight, six-digit item code") << QVariant(semua) << "2100123407507" << int(Kind::One) << ""
                                                 << "Daging Sapi"
                                                 << "Kg" << 0.75;
    // Rp 9.750 at Rp 13.000 a kilo is 750 g.
    QTest::newRow("price, five-digit item code") << QVariant(semua) << "2800123097509" << int(Kind::One) << ""
                                                 << "Beras Pandan Wangi"
                                                 << "Kg" << 0.75;
    // Rp 9.000 at Rp 120.000 a kilo is 75 g.
    QTest::newRow("price, six-digit item code") << QVariant(semua) << "2900123490000" << int(Kind::One) << ""
                                                << "Daging Sapi"
                                                << "Kg" << 0.075;
    // Same digits as the first row except the final check digit; the message names the whole
    // scanned code.
    QTest::newRow("bad check digit") << bawaan << "2000123007503" << int(Kind::None)
                                     << LabelTimbangan::pesanCekDigitSalah("2000123007503") << ""
                                     << "" << 0.0;
    // The message names the five-digit item code read from the label, not the whole barcode.
    QTest::newRow("unknown item code")
        << bawaan << "2000888007502" << int(Kind::None) << LabelTimbangan::pesanTidakDikenal("00888") << ""
        << "" << 0.0;
    // The refusal uses the same unpriced-unit message as an ordinary item with no retail price.
    QTest::newRow("price label, no retail price")
        << QVariant(semua) << "2800777010008" << int(Kind::None)
        << "GAGAL! Harga Cabai Rawit untuk satuan Kg belum disetting (Rp 0)."
        << ""
        << "" << 0.0;
    // Not a prefix in use: an ordinary code, which no item holds.
    QTest::newRow("prefix not configured") << bawaan << "2300123007503" << int(Kind::None) << ""
                                           << ""
                                           << "" << 0.0;
    // What the settings page stores with every prefix unticked.
    QTest::newRow("weight labels switched off")
        << QVariant(LabelTimbangan(QList<LabelTimbangan::Aturan>{}).keTeks()) << "2000123007502"
        << int(Kind::None) << ""
        << ""
        << "" << 0.0;
    // A barcode the shop registered stays that item's, whatever it looks like.
    QTest::newRow("registered barcode wins") << bawaan << "2000123010007" << int(Kind::One) << ""
                                             << "Telur Ayam"
                                             << "Pak" << 3.0;
}

// Sets the row's rules, looks the code up, and for a single match checks name and unit, then adds
// it with a typed quantity of 3 to show whether the label's quantity wins.
void TestKasirTimbangan::scan() {
    QFETCH(QVariant, pengaturan);
    QFETCH(QString, code);
    QFETCH(int, kind);
    QFETCH(QString, pesan);
    QFETCH(QString, nama);
    QFETCH(QString, satuan);
    QFETCH(double, qty);
    TestEnv env;
    seedShop();
    // Only rows carrying a saved value write the setting; a null row keeps the defaults.
    if (!pengaturan.isNull())
        setLabelTimbangan(pengaturan);
    auto& kasir = KasirController::instance();

    const auto result = kasir.findBarang(code);
    QCOMPARE(int(result.kind), kind);
    QCOMPARE(result.pesan, pesan);
    // Refused or unmatched codes end the row once kind and message are checked; there is nothing
    // to add.
    if (result.kind != Kind::One)
        return;
    const SearchEntry entry = result.matches.first();
    QCOMPARE(entry.barang.namaBarang, nama);
    QCOMPARE(entry.satuan, satuan);
    // The label's quantity replaces what was typed; an ordinary barcode takes the typed one.
    QCOMPARE(int(kasir.tambahKeKeranjang(entry, QStringLiteral("3")).status),
             int(KasirController::TambahStatus::Ditambah));
    QCOMPARE(kasir.cart().size(), 1);
    // 0.75 for a weight label, 3.0 for the registered pack barcode, which keeps the typed
    // quantity.
    QCOMPARE(kasir.cart().first().qty, qty);
}

// scanDiJumlah decides whether the quantity field's text is a label: a valid label gives an entry
// carrying the label's quantity, a bad label gives no entry with a message, and a typed number
// gives no entry and no message so it is used as a quantity.
void TestKasirTimbangan::scanInTheQuantityField() {
    // After each line the focus is in the quantity field, so the scanner's next label lands there.
    TestEnv env;
    seedShop();
    auto& kasir = KasirController::instance();
    QString pesan;
    const auto entry = kasir.scanDiJumlah(QStringLiteral("2000123007502"), &pesan);
    QVERIFY(entry);
    QVERIFY(pesan.isEmpty());
    // value_or(0) makes a missing label quantity fail the comparison instead of being read.
    QCOMPARE(entry->qtyLabel.value_or(0), 0.75);
    QVERIFY(!kasir.scanDiJumlah(QStringLiteral("2000123007503"), &pesan));
    QCOMPARE(pesan, LabelTimbangan::pesanCekDigitSalah(QStringLiteral("2000123007503")));
    // A typed quantity is still a quantity.
    pesan.clear();
    // A comma decimal is a plain quantity, not a code: no entry and no message.
    QVERIFY(!kasir.scanDiJumlah(QStringLiteral("2,5"), &pesan));
    QVERIFY(pesan.isEmpty());
}

// Follows a weighed line from two rice labels through member pricing, payment with points, stored
// rows, receipt text and a 250 g return.
void TestKasirTimbangan::weighedLineThroughTiersSaleReceiptAndReturn() {
    TestEnv env;
    seedShop();
    auto& kasir = KasirController::instance();
    // A Grosir member, so the rice switches to its 12.000 wholesale price once selected.
    MemberModel grosir;
    grosir.noWa = QStringLiteral("081200001111");
    grosir.nama = QStringLiteral("Warung Bu Sri");
    grosir.kategori = QStringLiteral("Grosir");
    MemberRepository::instance().insertMember(grosir);

    // Two labels of the same rice (500 g and 250 g) make one line of their summed weight.
    for (const char* code : {"2000123005003", "2000123002507"})
        QCOMPARE(int(kasir.tambahKeKeranjang(kasir.findBarang(code).matches.first(), "1").status),
                 int(KasirController::TambahStatus::Ditambah));
    // Refused before the cart changes: the cart still holds only the one summed line.
    QCOMPARE(int(kasir.tambahKeKeranjang(kasir.findBarang("2000123000008").matches.first(), "1").status),
             int(KasirController::TambahStatus::QtyTidakValid));  // a label of 0 g sells nothing
    QCOMPARE(kasir.cart().size(), 1);
    // 0,5 Kg + 0,25 Kg = 0,75 Kg on one line, and 0,75 × 13.000 = 9.750.
    QCOMPARE(kasir.cart().first().qty, 0.75);
    QCOMPARE(kasir.cart().first().harga, 13000.0);
    QCOMPARE(kasir.grandTotal(), 9750.0);
    // The member's tier prices the weighed line like any other.
    kasir.setSelectedMember(grosir);
    // 0,75 × 12.000 = 9.000 once the wholesale tier applies.
    QCOMPARE(kasir.cart().first().harga, 12000.0);
    QCOMPARE(kasir.grandTotal(), 9000.0);

    // One point per 3.000: 9.000 / 3.000 gives 3 points; the sale time is fixed.
    PembayaranCalculator calc(kasir.cart(), kasir.selectedMember(), {{"kelipatan_poin", 3000}},
                              QDateTime(QDate(2025, 3, 5), QTime(9, 7)));
    calc.setBayarText(QStringLiteral("10000"));
    QCOMPARE(calc.poinDidapat(), qint64(3));  // points follow the weighed line's amount
    const SimpanTransaksiInput in = kasir.inputPenjualan(calc, false, QString());
    SimpanTransaksiResult r;
    QString error;
    QVERIFY2(kasir.simpanTransaksi(in, &r, &error), qPrintable(error));

    const QVariantMap line = one("SELECT id, id_transaksi, qty, satuan, subtotal FROM detail_transaksi");
    QCOMPARE(line.value("qty").toDouble(), 0.75);
    QCOMPARE(line.value("subtotal").toDouble(), 9000.0);
    // 50 Kg in stock less 0,75 Kg sold leaves 49,25.
    QCOMPARE(one("SELECT stok FROM barang WHERE kode_item = '00123'").value("stok").toDouble(), 49.25);
    QCOMPARE(one("SELECT poin FROM members").value("poin").toLongLong(), qint64(3));

    // Both receipts show the weight to the gram.
    const StrukData struk = KasirController::strukPenjualan(in, r, {});
    // Price × weight with three decimals, matching the 9.000 subtotal; the string is printed on
    // failure.
    QVERIFY2(StrukBuilder::teksWA(struk).contains(QStringLiteral("12.000 x 0,750 KG = 9.000")),
             qPrintable(StrukBuilder::teksWA(struk)));

    // Returning 250 g puts 0,25 Kg back.
    QVERIFY2(LaporanController::instance().prosesRetur(
                 one("SELECT id FROM barang WHERE kode_item = '00123'").value("id").toLongLong(),
                 line.value("id").toLongLong(), line.value("id_transaksi").toLongLong(), r.noFaktur, 12000,
                 0.25, &error),
             qPrintable(error));
    // 49,25 + 0,25 = 49,5 back in stock, and the sold line drops from 0,75 to 0,5.
    QCOMPARE(one("SELECT stok FROM barang WHERE kode_item = '00123'").value("stok").toDouble(), 49.5);
    QCOMPARE(one("SELECT qty FROM detail_transaksi").value("qty").toDouble(), 0.5);
}

// No widgets are shown, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestKasirTimbangan)
#include "tst_kasir_timbangan.moc"
