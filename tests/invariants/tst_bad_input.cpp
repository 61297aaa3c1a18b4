// Every kind of typo in the money and quantity fields, typed into the real field with its formatter,
// read as its page reads it and handed to the controller: a refusal says why and writes nothing; what
// the field makes into a number is stored exactly as shown.

#include <QLineEdit>
#include <QTest>

#include "core/util/format.h"
#include "core/widget/input_formatters.h"
#include "database/database_helper.h"
#include "modules/kasbon/controller/kasbon_controller.h"
#include "modules/stok/controller/stok_controller.h"
#include "modules/supplier/controller/supplier_controller.h"
#include "support/stok_fixture.h"
#include "support/test_env.h"

namespace {

Database& db() {
    return DatabaseHelper::instance().database();
}

// What a field shows after the text was typed key by key.
QString typed(InputFormatters::Kind kind, const QString& text) {
    QLineEdit field;
    InputFormatters::attach(&field, kind);
    // Key by key; a character outside one UTF-16 unit (an emoji) is one key with both units.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, &field, Qt::Key_unknown, text.mid(i, n), Qt::NoModifier);
        i += n - 1;
    }
    return field.text();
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
                                                          StokController::parseJumlah(text), &error);
    QCOMPARE(ok, message.isEmpty());
    QCOMPARE(error, message);
    QCOMPARE(db().scalar("SELECT COUNT(*) FROM riwayat_stok").toInt(), ok ? 1 : 0);
    QCOMPARE(StokFixture::storedStok(*item.id), 10 + stored);
}

QTEST_MAIN(TstBadInput)
#include "tst_bad_input.moc"
