/*
 * Checks the scale-label reader against rule texts of the form prefix:kind:digits, where a B rule
 * yields a weight and an H rule a price, and checks that rules written back as text read in as the
 * same rules. It also covers grams per unit and receipt quantities for weighed lines, the EAN-13
 * check digit and bar pattern, and the Code 128 values and modules a shelf label draws. Each test
 * pairs a _data function that fills rows with a body that fetches and compares them.
 */
#include <QTest>

#include "core/util/barcode.h"
#include "core/util/label_timbangan.h"
#include "core/util/qty.h"
#include "core/util/satuan.h"

using Status = LabelTimbangan::Status;
using Isi = LabelTimbangan::Isi;
Q_DECLARE_METATYPE(Status)
Q_DECLARE_METATYPE(Isi)

// Scale codes with both layouts and both kinds of content, and the barcodes a shelf label draws.
class TestLabelTimbangan : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void baca_data();
    void baca();
    void teksPengaturan_data();
    void teksPengaturan();
    void gramPerSatuan_data();
    void gramPerSatuan();
    void qtyStruk_data();
    void qtyStruk();
    void ean13CheckDigit_data();
    void ean13CheckDigit();
    void ean13Modules();
    void code128_data();
    void code128();
};

// A label is thirteen digits: two for the prefix, then the item code, the value and one check
// digit. For 2000123007502 under 20:B:5 the item is 00123, 00750 reads as 750 and 2 is the check;
// under 21:B:6 the item takes six digits and the value four, so 2100123407507 gives 001234 and
// 0750.
void TestLabelTimbangan::baca_data() {
    QTest::addColumn<QString>("pengaturan");
    QTest::addColumn<QString>("code");
    QTest::addColumn<Status>("status");
    QTest::addColumn<QString>("kodeItem");
    QTest::addColumn<Isi>("isi");
    QTest::addColumn<qint64>("nilai");

    const QString bawaan = QStringLiteral("20:B:5");
    const QString semua = QStringLiteral("20:B:5,21:B:6,28:H:5,29:H:6");
    QTest::newRow("default: 2+5+5+1, 750 g")
        << bawaan << "2000123007502" << Status::Ok << "00123" << Isi::Berat << qint64(750);
    QTest::newRow("blanks around a scan")
        << bawaan << " 2000123007502 " << Status::Ok << "00123" << Isi::Berat << qint64(750);
    QTest::newRow("weight, 2+6+4+1") << semua << "2100123407507" << Status::Ok << "001234" << Isi::Berat
                                     << qint64(750);
    QTest::newRow("price, 2+5+5+1") << semua << "2800123125004" << Status::Ok << "00123" << Isi::Harga
                                    << qint64(12500);
    QTest::newRow("price, 2+6+4+1") << semua << "2900123495005" << Status::Ok << "001234" << Isi::Harga
                                    << qint64(9500);
    // A configured prefix with a wrong check digit gives CekDigitSalah rather than BukanLabel; the
    // item, kind and value columns of rows that are not Ok are only placeholders.
    QTest::newRow("bad check digit") << bawaan << "2000123007503" << Status::CekDigitSalah << "" << Isi::Berat
                                     << qint64(0);
    QTest::newRow("bad check digit, price prefix")
        << semua << "2800123125005" << Status::CekDigitSalah << "" << Isi::Berat << qint64(0);
    // The check digit 3 is right for this code (weighted sum 47), so BukanLabel here comes from
    // prefix 23 alone.
    QTest::newRow("prefix not configured")
        << bawaan << "2300123007503" << Status::BukanLabel << "" << Isi::Berat << qint64(0);
    // Rule text stored as empty means no prefix is in use, unlike a setting never saved, which
    // falls back to 20:B:5.
    QTest::newRow("no prefix in use")
        << ""
        << "2000123007502" << Status::BukanLabel << "" << Isi::Berat << qint64(0);
    // A retail code with a valid check but prefix 40 matches no rule.
    QTest::newRow("a retail EAN-13") << semua << "4006381333931" << Status::BukanLabel << "" << Isi::Berat
                                     << qint64(0);
    QTest::newRow("twelve digits") << bawaan << "200012300750" << Status::BukanLabel << "" << Isi::Berat
                                   << qint64(0);
    QTest::newRow("a letter") << bawaan << "20001230075A2" << Status::BukanLabel << "" << Isi::Berat
                              << qint64(0);
}

void TestLabelTimbangan::baca() {
    QFETCH(QString, pengaturan);
    QFETCH(QString, code);
    QFETCH(Status, status);
    QFETCH(QString, kodeItem);
    QFETCH(Isi, isi);
    QFETCH(qint64, nilai);
    const LabelTimbangan::Hasil h = LabelTimbangan::dariTeks(pengaturan).baca(code);
    QCOMPARE(h.status, status);
    if (status != Status::Ok)
        return;
    QCOMPARE(h.kodeItem, kodeItem);
    QCOMPARE(h.isi, isi);
    QCOMPARE(h.nilai, nilai);
}

// pernahDisimpan separates a setting never stored (nullopt, the default rule) from one stored as
// empty text (no rules). keTeks sorts rules by prefix and keeps the first rule given for a
// repeated prefix; in the last row prefixes 19 and 30, kind X, length 7, a missing part and
// non-numeric text are all dropped, leaving 25:H:6.
void TestLabelTimbangan::teksPengaturan_data() {
    QTest::addColumn<bool>("pernahDisimpan");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("expected");
    QTest::newRow("never saved: prefix 20, weight, five digits") << false << ""
                                                                 << "20:B:5";
    QTest::newRow("saved empty: none") << true << ""
                                       << "";
    QTest::newRow("kept in prefix order") << true << "29:H:6,20:B:5"
                                          << "20:B:5,29:H:6";
    QTest::newRow("first rule of a prefix wins") << true << "21:H:5,21:B:6"
                                                 << "21:H:5";
    QTest::newRow("unreadable entries left out") << true << "19:B:5,30:B:5,22:X:5,23:B:7,24:B,abc,25:H:6"
                                                 << "25:H:6";
}

void TestLabelTimbangan::teksPengaturan() {
    QFETCH(bool, pernahDisimpan);
    QFETCH(QString, stored);
    QFETCH(QString, expected);
    const LabelTimbangan aturan =
        LabelTimbangan::dariTeks(pernahDisimpan ? std::optional<QString>(stored) : std::nullopt);
    QCOMPARE(aturan.keTeks(), expected);
    // What is written reads back as the same rules.
    QCOMPARE(LabelTimbangan::dariTeks(aturan.keTeks()).aturan(), aturan.aturan());
}

void TestLabelTimbangan::gramPerSatuan_data() {
    QTest::addColumn<QString>("satuan");
    QTest::addColumn<int>("gram");
    QTest::newRow("Kg") << "Kg" << 1000;
    QTest::newRow("KILO") << "KILO" << 1000;
    QTest::newRow("Ons") << "Ons" << 100;
    QTest::newRow("gram") << " Gram " << 1;
    QTest::newRow("gr") << "gr" << 1;
}

void TestLabelTimbangan::gramPerSatuan() {
    QFETCH(QString, satuan);
    QFETCH(int, gram);
    QCOMPARE(Satuan::gramPerSatuan(satuan), gram);
}

// Weighed units show three decimals so a reading keeps its grams, unless the quantity is whole;
// other units keep the plain quantity format with trailing zeros trimmed.
void TestLabelTimbangan::qtyStruk_data() {
    QTest::addColumn<double>("qty");
    QTest::addColumn<QString>("satuan");
    QTest::addColumn<QString>("expected");
    QTest::newRow("a weighed line to the gram") << 0.75 << "KG"
                                                << "0,750";
    QTest::newRow("grams below ten") << 1.005 << "Kg"
                                     << "1,005";
    QTest::newRow("ounces") << 2.5 << "Ons"
                            << "2,500";
    QTest::newRow("a whole weight") << 2.0 << "KG"
                                    << "2";
    QTest::newRow("other units as ever") << 2.5 << "PCS"
                                         << "2,5";
}

void TestLabelTimbangan::qtyStruk() {
    QFETCH(double, qty);
    QFETCH(QString, satuan);
    QFETCH(QString, expected);
    QCOMPARE(Qty::formatDalam(qty, satuan), expected);
}

// The check follows the EAN-13 rule: digits in odd places weigh 1, in even places 3, and the check
// tops the sum up to a multiple of ten. For 200012300750 the sums are 11 and 3 × 9 = 27, total 38,
// so the check is 2. Input that is not exactly twelve digits gives no value.
void TestLabelTimbangan::ean13CheckDigit_data() {
    QTest::addColumn<QString>("twelve");
    QTest::addColumn<int>("check");  // -1: not twelve digits
    QTest::newRow("retail EAN") << "400638133393" << 1;
    QTest::newRow("scale label") << "200012300750" << 2;
    QTest::newRow("sum a multiple of ten") << "200000000000" << 8;
    QTest::newRow("Indonesian prefix") << "890100000001" << 9;
    QTest::newRow("eleven digits") << "40063813339" << -1;
    QTest::newRow("a letter") << "40063813339A" << -1;
}

void TestLabelTimbangan::ean13CheckDigit() {
    QFETCH(QString, twelve);
    QFETCH(int, check);
    const auto got = Barcode::ean13CheckDigit(twelve);
    QCOMPARE(got.value_or(-1), check);
    // The full code must pass and the next digit mod 10 must fail, so ean13Valid is held to the
    // same rule from both sides.
    if (check >= 0) {
        QVERIFY(Barcode::ean13Valid(twelve + QString::number(check)));
        QVERIFY(!Barcode::ean13Valid(twelve + QString::number((check + 1) % 10)));
    }
}

// An EAN-13 pattern is 95 modules: 3 for the start guard, 6 × 7 on the left, 5 for the centre
// guard, 6 × 7 on the right and 3 for the end guard.
void TestLabelTimbangan::ean13Modules() {
    // 4 006381 333931: first digit 4 sets the left half to L G L L G G; the right half is R-coded.
    const QString expected =
        QStringLiteral("101") + QStringLiteral("0001101") + QStringLiteral("0100111") +    // 0 L, 0 G
        QStringLiteral("0101111") + QStringLiteral("0111101") +                            // 6 L, 3 L
        QStringLiteral("0001001") + QStringLiteral("0110011") +                            // 8 G, 1 G
        QStringLiteral("01010") + QStringLiteral("1000010") + QStringLiteral("1000010") +  // 3 R, 3 R
        QStringLiteral("1000010") + QStringLiteral("1110100") +                            // 3 R, 9 R
        QStringLiteral("1000010") + QStringLiteral("1100110") +                            // 3 R, 1 R
        QStringLiteral("101");
    QCOMPARE(Barcode::ean13Modules(u"4006381333931"), expected);
    QCOMPARE(Barcode::pilih(u"4006381333931"), Barcode::Jenis::Ean13);
    // A wrong check digit is no EAN-13: the label draws it as Code 128 instead.
    QVERIFY(Barcode::ean13Modules(u"4006381333932").isEmpty());
    QCOMPARE(Barcode::pilih(u"4006381333932"), Barcode::Jenis::Code128);
}

// The check value is the start value plus each data symbol times its position, mod 103. For
// AB1234: 104 + 33 + 2 × 34 + 3 × 99 + 4 × 12 + 5 × 34 = 720, and 720 mod 103 = 102.
void TestLabelTimbangan::code128_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("values");  // start, data, check
    // Start B = 104; W=55 i=73 k=75 p=80 e=69 d=68 a=65; check = weighted sum mod 103.
    QTest::newRow("letters in set B")
        << "Wikipedia" << QList<int>{104, 55, 73, 75, 73, 80, 69, 68, 73, 65, 88};
    QTest::newRow("short code in set B") << "IND01" << QList<int>{104, 41, 46, 36, 16, 17, 82};
    // An even run of digits alone: start C (105), pairs 12 34 56, check (105+12+68+168) % 103 = 44.
    QTest::newRow("digits in set C") << "123456" << QList<int>{105, 12, 34, 56, 44};
    // Letters then a run of four digits: B for "AB", switch to C (99), then 12 34.
    QTest::newRow("switch to set C") << "AB1234" << QList<int>{104, 33, 34, 99, 12, 34, 102};
    QTest::newRow("not printable") << "A\tB" << QList<int>{};
    QTest::newRow("empty") << "" << QList<int>{};
}

// Modules are checked by length and fixed ends rather than symbol by symbol: for 123456 the five
// values give 5 × 11 + 13 = 68 modules.
void TestLabelTimbangan::code128() {
    QFETCH(QString, text);
    QFETCH(QList<int>, values);
    QCOMPARE(Barcode::code128Values(text), values);
    const QString modules = Barcode::code128Modules(text);
    if (values.isEmpty()) {
        QVERIFY(modules.isEmpty());
        return;
    }
    // Eleven modules per symbol and thirteen for the stop; bars at both ends.
    QCOMPARE(modules.size(), values.size() * 11 + 13);
    const QString start =
        values.first() == 104 ? QStringLiteral("11010010000") : QStringLiteral("11010011100");
    QVERIFY(modules.startsWith(start));
    QVERIFY(modules.endsWith(QStringLiteral("1100011101011")));
}

QTEST_GUILESS_MAIN(TestLabelTimbangan)
#include "tst_label_timbangan.moc"
