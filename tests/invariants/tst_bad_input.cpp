// Every kind of typo in the money and quantity fields, typed into the real field with its formatter,
// read as its page reads it and handed to the controller: a refusal says why and writes nothing; what
// the field makes into a number is stored exactly as shown.

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "core/platform/clock.h"
#include "core/util/format.h"
#include "core/util/qty.h"
#include "core/widget/input_formatters.h"
#include "database/database_helper.h"
#include "modules/barang/controller/barang_controller.h"
#include "modules/barang/model/barang_form.h"
#include "modules/kasbon/controller/kasbon_controller.h"
#include "modules/kasir/controller/kasir_controller.h"
#include "modules/kasir/view/pembayaran_dialog.h"
#include "modules/laporan/controller/laporan_controller.h"
#include "modules/pembelian/controller/pembelian_controller.h"
#include "modules/pembelian/model/daftar_pembelian.h"
#include "modules/pengaturan/controller/pengaturan_controller.h"
#include "modules/pengaturan/model/pengaturan_form.h"
#include "modules/stok/controller/stok_controller.h"
#include "modules/supplier/controller/supplier_controller.h"
#include "support/stok_fixture.h"
#include "support/test_env.h"

namespace {

Database& db() {
    return DatabaseHelper::instance().database();
}

// Types the text into the field key by key; a character outside one UTF-16 unit (an emoji) is one
// key with both units.
void typeInto(QLineEdit* field, const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, text.mid(i, n), Qt::NoModifier);
        i += n - 1;
    }
}

// What a field shows after the text was typed key by key.
QString typed(InputFormatters::Kind kind, const QString& text) {
    QLineEdit field;
    InputFormatters::attach(&field, kind);
    typeInto(&field, text);
    return field.text();
}

// A stored item priced 1 000 a piece with 10 in stock, as the pages hand it to their controllers.
BarangModel hargaSeribu() {
    const BarangModel stored = StokFixture::storedItem("A1", "Gula", 10);
    db().execute("UPDATE barang SET harga_dasar_ecer = 1000, harga_modal = 800 WHERE id = ?", {*stored.id});
    return BarangModel::fromMap(db().query("barang", "id = ?", {*stored.id}).first());
}

// Every row of a table in one text, to show that a refusal changed nothing. Sorted here: a table
// without a key has no stored order on the server.
QString digest(const QString& table) {
    QStringList rows;
    for (const QVariantMap& row : db().rawQuery("SELECT * FROM " + table)) {
        QStringList fields;
        for (auto it = row.cbegin(); it != row.cend(); ++it)
            fields << it.key() + '=' + it.value().toString();
        rows << fields.join(',');
    }
    rows.sort();
    return rows.join('\n');
}

const QString kTwentyDigits = QStringLiteral("12345678901234567890");
const QString kEmoji = QStringLiteral("\U0001F4B0");

// The inputs every field gets, with what a field that keeps only digits stores (0: refused).
void digitsOnlyRows(const QString& refusal, const QString& twentyDigits) {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::addColumn<double>("stored");
    QTest::newRow("empty") << "" << refusal << 0.0;
    QTest::newRow("blanks") << "   " << refusal << 0.0;
    QTest::newRow("letters") << "abc" << refusal << 0.0;
    QTest::newRow("1,5") << "1,5" << QString() << 15.0;
    QTest::newRow("1.5") << "1.5" << QString() << 15.0;
    QTest::newRow("-1") << "-1" << QString() << 1.0;
    QTest::newRow("0") << "0" << refusal << 0.0;
    QTest::newRow("1e309") << "1e309" << QString() << 1309.0;
    QTest::newRow("nan") << "nan" << refusal << 0.0;
    QTest::newRow("20 digits") << kTwentyDigits << twentyDigits << 0.0;
    QTest::newRow("pasted Rp 2.500,-") << "Rp 2.500,-" << QString() << 2500.0;
    QTest::newRow("emoji") << kEmoji << refusal << 0.0;
}

}  // namespace

class TstBadInput : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Twenty digits cannot be stored exactly: refused as not valid.
    void pengeluaran_data() {
        digitsOnlyRows(QStringLiteral("Keterangan dan Nominal tidak valid!"),
                       QStringLiteral("Keterangan dan Nominal tidak valid!"));
    }
    void pengeluaran();
    void bayarKasbon_data() {
        digitsOnlyRows(QStringLiteral("Nominal bayar tidak valid!"),
                       KasbonController::pesanMelebihiHutang(1000000));
    }
    void bayarKasbon();
    void bayarHutangSupplier_data();
    void bayarHutangSupplier();
    void jumlahPenyesuaianStok_data();
    void jumlahPenyesuaianStok();
    void uangDiterimaKasir_data();
    void uangDiterimaKasir();
    void jumlahPembelian_data();
    void jumlahPembelian();
    void dpPembelian_data();
    void dpPembelian();
    void hargaBarang_data();
    void hargaBarang();
    void jumlahRetur_data();
    void jumlahRetur();
    void pengaturanPoin_data();
    void pengaturanPoin();
};

// The drawer expense amount (kasbon page): a digits-only field.
void TstBadInput::pengeluaran() {
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(double, stored);
    TestEnv env;
    QString error;
    const bool ok = KasbonController::instance().simpanPengeluaran(
        QStringLiteral("Listrik"), Format::parseAmount(typed(InputFormatters::Kind::Ribuan, text)), &error);
    QCOMPARE(ok, message.isEmpty());
    QCOMPARE(error, message);
    QCOMPARE(db().scalar("SELECT COUNT(*) FROM pengeluaran").toInt(), ok ? 1 : 0);
    if (ok)
        QCOMPARE(db().scalar("SELECT nominal FROM pengeluaran").toDouble(), stored);
}

// The kasbon payment amount: a digits-only field, weighed against a debt of 1 000 000.
void TstBadInput::bayarKasbon() {
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(double, stored);
    TestEnv env;
    db().insert("members",
                {{"no_wa", "0811"}, {"nama", "Budi"}, {"kategori", "Ecer"}, {"kasbon", 1000000.0}});
    QString error;
    const bool ok = KasbonController::instance().bayarKasbon(
        QStringLiteral("0811"), Format::parseAmount(typed(InputFormatters::Kind::Ribuan, text)), nullptr,
        &error);
    QCOMPARE(ok, message.isEmpty());
    QCOMPARE(error, message);
    QCOMPARE(db().scalar("SELECT COUNT(*) FROM riwayat_kasbon").toInt(), ok ? 1 : 0);
    QCOMPARE(db().scalar("SELECT kasbon FROM members").toDouble(), 1000000.0 - stored);
}

void TstBadInput::bayarHutangSupplier_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::addColumn<double>("stored");
    const QString refusal = QStringLiteral("Nominal bayar tidak valid!");
    // This field reads its whole text as a number at every key and shows 0 for anything else, so a
    // stray key leaves 0 and the next digit follows it: what is stored is what the field shows.
    QTest::newRow("empty") << "" << refusal << 0.0;
    QTest::newRow("blanks") << "   " << refusal << 0.0;
    QTest::newRow("letters") << "abc" << refusal << 0.0;
    QTest::newRow("1,5") << "1,5" << QString() << 5.0;
    QTest::newRow("1.5") << "1.5" << QString() << 15.0;
    QTest::newRow("-1") << "-1" << QString() << 1.0;
    QTest::newRow("0") << "0" << refusal << 0.0;
    QTest::newRow("1e309") << "1e309" << QString() << 309.0;
    QTest::newRow("nan") << "nan" << refusal << 0.0;
    QTest::newRow("20 digits") << kTwentyDigits << refusal << 0.0;
    QTest::newRow("above the debt") << "1000001"
                                    << "Nominal bayar melebihi sisa hutang!" << 0.0;
    QTest::newRow("pasted Rp 2.500,-") << "Rp 2.500,-" << refusal << 0.0;
    QTest::newRow("emoji") << kEmoji << refusal << 0.0;
}

// The supplier debt payment amount, weighed against a debt of 1 000 000.
void TstBadInput::bayarHutangSupplier() {
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(double, stored);
    TestEnv env;
    const qint64 id = db().insert("supplier", {{"nama", "Agen"}, {"hutang", 1000000.0}});
    const bool ok = SupplierController::instance().bayarHutang(
        id, Format::parseAmount(typed(InputFormatters::Kind::Thousands, text)));
    QCOMPARE(ok, message.isEmpty());
    if (!ok)
        QCOMPARE(SupplierController::instance().lastError(), message);
    QCOMPARE(db().scalar("SELECT COUNT(*) FROM riwayat_hutang_supplier").toInt(), ok ? 1 : 0);
    QCOMPARE(db().scalar("SELECT hutang FROM supplier").toDouble(), 1000000.0 - stored);
}

void TstBadInput::jumlahPenyesuaianStok_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::addColumn<double>("stored");
    const QString refusal = StokController::kJumlahTidakValid;
    QTest::newRow("empty") << "" << refusal << 0.0;
    QTest::newRow("blanks") << "   " << refusal << 0.0;
    QTest::newRow("letters") << "abc" << refusal << 0.0;
    QTest::newRow("1,5") << "1,5" << QString() << 1.5;
    QTest::newRow("1.5") << "1.5" << QString() << 1.5;
    QTest::newRow("-1") << "-1" << refusal << 0.0;
    QTest::newRow("0") << "0" << refusal << 0.0;
    QTest::newRow("1e309") << "1e309" << refusal << 0.0;
    QTest::newRow("nan") << "nan" << refusal << 0.0;
    QTest::newRow("20 digits") << kTwentyDigits << refusal << 0.0;
    QTest::newRow("pasted Rp 2.500,-") << "Rp 2.500,-" << refusal << 0.0;
    QTest::newRow("emoji") << kEmoji << refusal << 0.0;
}

// The stock page's "Jumlah", read by its rule and handed to an incoming adjustment.
void TstBadInput::jumlahPenyesuaianStok() {
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(double, stored);
    TestEnv env;
    const BarangModel item = StokFixture::storedItem("A1", "Gula", 10);
    QString error;
    const bool ok = StokController::instance().prosesStok(item, QStringLiteral("Masuk"), item.satuanDasar,
                                                          Qty::parse(text).value_or(0), &error);
    QCOMPARE(ok, message.isEmpty());
    QCOMPARE(error, message);
    QCOMPARE(db().scalar("SELECT COUNT(*) FROM riwayat_stok").toInt(), ok ? 1 : 0);
    QCOMPARE(StokFixture::storedStok(*item.id), 10 + stored);
}

void TstBadInput::uangDiterimaKasir_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");  // the line under the cash field; empty: hidden
    QTest::addColumn<double>("stored");  // cash of the stored sale; 0: Enter stores nothing
    // A bill of 1 000 without a member: the field keeps only digits, so a stray sign drops out.
    QTest::newRow("empty") << ""
                           << "" << 0.0;
    QTest::newRow("blanks") << "   "
                            << "" << 0.0;
    QTest::newRow("letters") << "abc"
                             << "" << 0.0;
    QTest::newRow("1,5") << "1,5"
                         << "Kurang: Rp 985" << 0.0;
    QTest::newRow("1.5") << "1.5"
                         << "Kurang: Rp 985" << 0.0;
    QTest::newRow("-1") << "-1"
                        << "Kurang: Rp 999" << 0.0;
    QTest::newRow("0") << "0"
                       << "" << 0.0;
    QTest::newRow("1e309") << "1e309"
                           << "Kembalian: Rp 309" << 1309.0;
    QTest::newRow("nan") << "nan"
                         << "" << 0.0;
    QTest::newRow("20 digits") << kTwentyDigits << "Uang diterima maksimal Rp 1.000.000.000.000!" << 0.0;
    QTest::newRow("pasted Rp 2.500,-") << "Rp 2.500,-"
                                       << "Kembalian: Rp 1.500" << 2500.0;
    QTest::newRow("emoji") << kEmoji << "" << 0.0;
}

// The payment dialog's cash field, then Enter: the cashier page stores what the dialog chose.
void TstBadInput::uangDiterimaKasir() {
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QFETCH(double, stored);
    TestEnv env;
    KasirController& kasir = KasirController::instance();
    kasir.reset();
    const BarangModel item = hargaSeribu();
    QCOMPARE(int(kasir.tambahKeKeranjang(SearchEntry{item, item.satuanDasar, 1, item.kodeItem}, "1").status),
             int(KasirController::TambahStatus::Ditambah));
    PembayaranDialog dialog(
        PembayaranCalculator(kasir.cart(), std::nullopt, PengaturanController::instance().data(),
                             Clock::instance().now()),
        std::nullopt, nullptr);
    connect(&dialog, &PembayaranDialog::bayarDipilih, &dialog, [&](const PembayaranDialog::Pilihan& pilihan) {
        QVERIFY(kasir.simpanTransaksi(
            kasir.inputPenjualan(dialog.calculator(), pilihan.potongKasbon, QString())));
    });
    auto* cash = dialog.findChild<QLineEdit*>("cashField");
    QVERIFY(cash);
    typeInto(cash, text);
    auto* label = dialog.findChild<QLabel*>("kembalianLabel");
    QCOMPARE(label->isHidden() ? QString() : label->text(), shown);
    QTest::keyClick(cash, Qt::Key_Return);
    QCOMPARE(db().scalar("SELECT COUNT(*) FROM transaksi").toInt(), stored > 0 ? 1 : 0);
    QCOMPARE(db().scalar("SELECT COUNT(*) FROM detail_transaksi").toInt(), stored > 0 ? 1 : 0);
    if (stored > 0) {
        QCOMPARE(db().scalar("SELECT bayar FROM transaksi").toDouble(), stored);
        QCOMPARE(db().scalar("SELECT kembalian FROM transaksi").toDouble(), stored - 1000);
    }
    QCOMPARE(StokFixture::storedStok(*item.id), stored > 0 ? 9.0 : 10.0);
    kasir.reset();
}

void TstBadInput::jumlahPembelian_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::addColumn<double>("stored");
    // A plain field read as a decimal with "," or "."; what is not a number buys 1.
    const QString refusal = QStringLiteral("Jumlah harus lebih dari 0!");
    QTest::newRow("empty") << "" << QString() << 1.0;
    QTest::newRow("blanks") << "   " << QString() << 1.0;
    QTest::newRow("letters") << "abc" << QString() << 1.0;
    QTest::newRow("1,5") << "1,5" << QString() << 1.5;
    QTest::newRow("1.5") << "1.5" << QString() << 1.5;
    QTest::newRow("-1") << "-1" << refusal << 0.0;
    QTest::newRow("0") << "0" << refusal << 0.0;
    QTest::newRow("1e309") << "1e309" << QString() << 1.0;
    QTest::newRow("nan") << "nan" << QString() << 1.0;
    QTest::newRow("20 digits") << kTwentyDigits << "Jumlah maksimal 1.000.000!" << 0.0;
    QTest::newRow("pasted Rp 2.500,-") << "Rp 2.500,-" << QString() << 1.0;
    QTest::newRow("emoji") << kEmoji << QString() << 1.0;
}

// The purchase page's "QTY", read when an item is added, then the purchase saved as cash.
void TstBadInput::jumlahPembelian() {
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(double, stored);
    TestEnv env;
    const BarangModel item = hargaSeribu();
    const double qty = Qty::parse(text).value_or(1);
    QCOMPARE(DaftarPembelian::periksaJumlah(qty), message);
    if (message.isEmpty()) {
        DaftarPembelian daftar;
        daftar.tambah({item, item.units().first()}, qty);
        QVERIFY(PembelianController::instance().simpanPembelian(
            daftar.lines(), QString(), false, std::nullopt, daftar.grandTotal(), daftar.grandTotal()));
    }
    QCOMPARE(db().scalar("SELECT COUNT(*) FROM pembelian").toInt(), message.isEmpty() ? 1 : 0);
    QCOMPARE(db().scalar("SELECT COALESCE(SUM(qty), 0) FROM detail_pembelian").toDouble(), stored);
    QCOMPARE(StokFixture::storedStok(*item.id), 10 + stored);
}

void TstBadInput::dpPembelian_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::addColumn<double>("stored");
    // The field reads its whole text as a number at every key and shows 0 for anything else, so a
    // stray key leaves 0 and the next digit follows it; an empty or 0 down payment owes it all.
    QTest::newRow("empty") << "" << QString() << 0.0;
    QTest::newRow("blanks") << "   " << QString() << 0.0;
    QTest::newRow("letters") << "abc" << QString() << 0.0;
    QTest::newRow("1,5") << "1,5" << QString() << 5.0;
    QTest::newRow("1.5") << "1.5" << QString() << 15.0;
    QTest::newRow("-1") << "-1" << QString() << 1.0;
    QTest::newRow("0") << "0" << QString() << 0.0;
    QTest::newRow("1e309") << "1e309" << QString() << 309.0;
    QTest::newRow("nan") << "nan" << QString() << 0.0;
    QTest::newRow("19 digits") << kTwentyDigits.left(19) << "DP / Bayar Awal maksimal Rp 1.000.000.000.000!"
                               << 0.0;
    QTest::newRow("20 digits") << kTwentyDigits << QString() << 0.0;
    QTest::newRow("pasted Rp 2.500,-") << "Rp 2.500,-" << QString() << 0.0;
    QTest::newRow("emoji") << kEmoji << QString() << 0.0;
}

// "DP / Bayar Awal" of a credit purchase of 8 000 from a supplier that owes nothing yet.
void TstBadInput::dpPembelian() {
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(double, stored);
    TestEnv env;
    const BarangModel item = hargaSeribu();
    SupplierModel supplier;
    supplier.nama = QStringLiteral("Agen");
    supplier.id = db().insert("supplier", {{"nama", supplier.nama}, {"hutang", 0.0}});
    DaftarPembelian daftar;
    daftar.tambah({item, item.units().first()}, 10);  // at the cost price 800: 8 000
    QString error;
    const bool ok = PembelianController::instance().simpanPembelian(
        daftar.lines(), QString(), true, supplier,
        Format::parseAmount(typed(InputFormatters::Kind::Thousands, text)), daftar.grandTotal(), &error);
    QCOMPARE(ok, message.isEmpty());
    QCOMPARE(error, message);
    QCOMPARE(db().scalar("SELECT COUNT(*) FROM pembelian").toInt(), ok ? 1 : 0);
    QCOMPARE(db().scalar("SELECT COUNT(*) FROM riwayat_stok").toInt(), ok ? 1 : 0);
    if (ok)
        QCOMPARE(db().scalar("SELECT bayar FROM pembelian").toDouble(), stored);
    QCOMPARE(db().scalar("SELECT hutang FROM supplier").toDouble(), ok ? 8000 - stored : 0.0);
}

void TstBadInput::hargaBarang_data() {
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::addColumn<double>("stored");
    // The price fields keep only digits, regrouped; an empty price is stored as 0 (no price).
    const QString modal = QStringLiteral("harga_modal");
    QTest::newRow("empty") << modal << "" << QString() << 0.0;
    QTest::newRow("blanks") << modal << "   " << QString() << 0.0;
    QTest::newRow("letters") << modal << "abc" << QString() << 0.0;
    QTest::newRow("1,5") << modal << "1,5" << QString() << 15.0;
    QTest::newRow("1.5") << modal << "1.5" << QString() << 15.0;
    QTest::newRow("-1") << modal << "-1" << QString() << 1.0;
    QTest::newRow("0") << modal << "0" << QString() << 0.0;
    QTest::newRow("1e309") << modal << "1e309" << QString() << 1309.0;
    QTest::newRow("nan") << modal << "nan" << QString() << 0.0;
    QTest::newRow("20 digits") << modal << kTwentyDigits << "Harga Modal maksimal Rp 1.000.000.000.000!"
                               << 0.0;
    QTest::newRow("20 digits, retail carton")
        << "harga_dus_ecer" << kTwentyDigits << "Harga Jual Dus (Ecer) maksimal Rp 1.000.000.000.000!" << 0.0;
    QTest::newRow("20 digits, small-shop piece")
        << "harga_dasar_warung" << kTwentyDigits << "Harga Warung Pcs maksimal Rp 1.000.000.000.000!" << 0.0;
    QTest::newRow("20 digits, wholesale pack")
        << "harga_pak_grosir" << kTwentyDigits << "Harga Grosir Pak / Rcg maksimal Rp 1.000.000.000.000!"
        << 0.0;
    QTest::newRow("pasted Rp 2.500,-") << modal << "Rp 2.500,-" << QString() << 2500.0;
    QTest::newRow("emoji") << modal << kEmoji << QString() << 0.0;
}

// A price of the items page's form, typed into a new item and saved as "Simpan" does.
void TstBadInput::hargaBarang() {
    QFETCH(QString, column);
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(double, stored);
    TestEnv env;
    BarangForm form = BarangForm::cleared();
    form.texts.insert("kode_item", "X1");
    form.texts.insert("nama_barang", "Kopi");
    form.texts.insert("satuan_dasar", "PCS");
    form.texts.insert(column, typed(InputFormatters::Kind::DigitsThousands, text));
    QCOMPARE(form.periksa(), message);
    if (message.isEmpty())
        QVERIFY(BarangController::instance().insertBarang(form.toItem(std::nullopt, Clock::nowTimestamp())));
    QCOMPARE(db().scalar("SELECT COUNT(*) FROM barang").toInt(), message.isEmpty() ? 1 : 0);
    if (message.isEmpty())
        QCOMPARE(db().scalar("SELECT " + column + " FROM barang").toDouble(), stored);
}

void TstBadInput::jumlahRetur_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("stored");  // returned; 0: refused with "Jumlah retur tidak valid!"
    // A line of 3: a decimal (comma or point, as every quantity field) above 0 and at most the line,
    // nothing else.
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("blanks") << "   " << 0.0;
    QTest::newRow("letters") << "abc" << 0.0;
    QTest::newRow("1,5") << "1,5" << 1.5;
    QTest::newRow("1.5") << "1.5" << 1.5;
    QTest::newRow("-1") << "-1" << 0.0;
    QTest::newRow("0") << "0" << 0.0;
    QTest::newRow("1e309") << "1e309" << 0.0;
    QTest::newRow("nan") << "nan" << 0.0;
    QTest::newRow("20 digits") << kTwentyDigits << 0.0;
    QTest::newRow("pasted Rp 2.500,-") << "Rp 2.500,-" << 0.0;
    QTest::newRow("emoji") << kEmoji << 0.0;
    QTest::newRow("the whole line") << "3" << 3.0;
    QTest::newRow("more than the line") << "3.5" << 0.0;
}

// The return dialog's quantity for a sale line of 3 at 1 000, then the return stored.
void TstBadInput::jumlahRetur() {
    QFETCH(QString, text);
    QFETCH(double, stored);
    TestEnv env;
    const BarangModel item = hargaSeribu();
    CartItemModel line;
    line.barang = item;
    line.satuan = item.satuanDasar;
    line.qty = 3;
    line.harga = 1000;
    SimpanTransaksiInput in;
    in.items = {line};
    in.total = in.bayar = 3000;
    SimpanTransaksiResult sale;
    QVERIFY(KasirController::instance().simpanTransaksi(in, &sale));
    const QVariantMap detail = db().rawQuery("SELECT id, qty, harga_jual FROM detail_transaksi").first();
    const QString before = digest("transaksi") + digest("detail_transaksi") + digest("barang");

    const auto qty = LaporanController::jumlahRetur(text, detail.value("qty").toDouble());
    QCOMPARE(qty.has_value(), stored > 0);
    if (qty)
        QVERIFY(LaporanController::instance().prosesRetur(*item.id, detail.value("id").toLongLong(),
                                                          sale.idTransaksi, sale.noFaktur,
                                                          detail.value("harga_jual").toDouble(), *qty));
    QCOMPARE(db().scalar("SELECT COUNT(*) FROM riwayat_retur").toInt(), qty ? 1 : 0);
    QCOMPARE(db().scalar("SELECT qty FROM detail_transaksi").toDouble(), 3 - stored);
    QCOMPARE(db().scalar("SELECT grand_total FROM transaksi").toDouble(), 3000 - 1000 * stored);
    QCOMPARE(StokFixture::storedStok(*item.id), 7 + stored);
    if (!qty)
        QCOMPARE(digest("transaksi") + digest("detail_transaksi") + digest("barang"), before);
}

void TstBadInput::pengaturanPoin_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");  // %1: the field's label
    QTest::addColumn<double>("stored");    // -1: the field's default
    // A plain field: "." removed and the rest read as a number; what is not one saves the default.
    QTest::newRow("empty") << "" << QString() << -1.0;
    QTest::newRow("blanks") << "   " << QString() << -1.0;
    QTest::newRow("letters") << "abc" << QString() << -1.0;
    QTest::newRow("1,5") << "1,5" << QString() << -1.0;
    QTest::newRow("1.5") << "1.5" << QString() << 15.0;
    QTest::newRow("-1") << "-1"
                        << "%1 harus lebih dari 0!" << 0.0;
    QTest::newRow("0") << "0"
                       << "%1 harus lebih dari 0!" << 0.0;
    QTest::newRow("1e309") << "1e309" << QString() << -1.0;
    QTest::newRow("nan") << "nan" << QString() << -1.0;
    QTest::newRow("20 digits") << kTwentyDigits << "%1 maksimal Rp 1.000.000.000.000!" << 0.0;
    QTest::newRow("pasted Rp 2.500,-") << "Rp 2.500,-" << QString() << -1.0;
    QTest::newRow("emoji") << kEmoji << QString() << -1.0;
}

// "Kelipatan Poin" and "Nilai Tukar 1 Poin (Rupiah)", each typed while the other holds a sound value,
// checked and saved as "SIMPAN PENGATURAN" does.
void TstBadInput::pengaturanPoin() {
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(double, stored);
    const struct {
        QString PengaturanForm::*field;
        const char* column;
        QString label;
        double bawaan;
    } fields[] = {
        {&PengaturanForm::kelipatanPoin, "kelipatan_poin", QStringLiteral("Kelipatan Poin"), 100000},
        {&PengaturanForm::nilaiTukarPoin, "nilai_tukar_poin", QStringLiteral("Nilai Tukar 1 Poin"), 100},
    };
    for (const auto& f : fields) {
        TestEnv env;
        db().execute("UPDATE pengaturan SET kelipatan_poin = 5000, nilai_tukar_poin = 50");
        const QString before = digest("pengaturan");
        PengaturanForm form;
        QVERIFY(form.muat());
        form.*f.field = text;
        const QString expected = message.isEmpty() ? QString() : message.arg(f.label);
        QCOMPARE(form.periksa(), expected);
        if (!expected.isEmpty()) {
            QCOMPARE(digest("pengaturan"), before);
            continue;
        }
        QVERIFY(PengaturanController::instance().updatePengaturan(form.toMap()));
        QCOMPARE(db().scalar(QStringLiteral("SELECT %1 FROM pengaturan").arg(f.column)).toDouble(),
                 stored < 0 ? f.bawaan : stored);
    }
}

QTEST_MAIN(TstBadInput)
#include "tst_bad_input.moc"
