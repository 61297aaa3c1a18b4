/*
 * Checks the number, phone and link helpers in Format and the live formatting that InputFormatters
 * attaches to a QLineEdit. Data rows pair an input with the exact text expected: amounts grouped
 * with dots and rounded to whole rupiah, and typed amounts parsed back with NaN, infinity and
 * overflow refused. Phone numbers turn a leading 0 or +62 into 62, and WhatsApp links carry their
 * message percent-encoded. The last two tests run inside TestEnv, whose urls() records every link
 * opened and can be told to refuse opening.
 */
#include <QLineEdit>
#include <QTest>

#include "core/platform/url_launcher.h"
#include "core/util/format.h"
#include "core/widget/input_formatters.h"
#include "support/test_env.h"

class TestFormat : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rupiah_data();
    void rupiah();
    void ribuanKeepsIntegersAndNull();
    void parseAmount_data();
    void parseAmount();
    void formatterSequences_data();
    void formatterSequences();
    void phone_data();
    void phone();
    void linkEncodesMessage();
    void openWhatsAppAsksBeforeOpening();
};

void TestFormat::rupiah_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("999") << 999.0 << "999";
    QTest::newRow("1000") << 1000.0 << "1.000";
    QTest::newRow("half rounds up") << 7654321.5 << "7.654.322";
    QTest::newRow("negative") << -25000.0 << "-25.000";
    QTest::newRow("0.5") << 0.5 << "1";
    // −0.4 rounds to zero, and the text must be "0", without a sign.
    QTest::newRow("-0.4 is not minus zero") << -0.4 << "0";
    QTest::newRow("-1000") << -1000.0 << "-1.000";
    QTest::newRow("1.5 million") << 1500000.0 << "1.500.000";
    // A default QString::number would give "1.23457e+10" for this value, so the row proves the
    // digits are written out in full and grouped.
    QTest::newRow("large, no exponent") << 12345678901.0 << "12.345.678.901";
}

void TestFormat::rupiah() {
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(Format::rupiah(value), expected);
    // Both overloads must give the same text for the same number.
    QCOMPARE(Format::rupiah(QVariant(value)), expected);
}

void TestFormat::ribuanKeepsIntegersAndNull() {
    QCOMPARE(Format::ribuan(QVariant()), QStringLiteral("0"));
    QCOMPARE(Format::ribuan(QVariant(qlonglong(1234567))), QStringLiteral("1.234.567"));
    // A fraction inside a QVariant is rounded before grouping: 2500.4 gives 2.500.
    QCOMPARE(Format::ribuan(QVariant(2500.4)), QStringLiteral("2.500"));
    QCOMPARE(Format::rupiah(QVariant()), QStringLiteral("0"));
    // groupDigits works on the digits as given, so leading zeros are grouped, not dropped: 0004567
    // becomes 0.004.567.
    QCOMPARE(Format::groupDigits(QStringLiteral("0004567")), QStringLiteral("0.004.567"));
    QCOMPARE(Format::currencyIdr(12500), QStringLiteral("Rp 12.500"));
}

void TestFormat::parseAmount_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("ok");
    QTest::newRow("grouped") << "12.500" << 12500.0 << true;
    QTest::newRow("blanks around") << " 7 " << 7.0 << true;
    QTest::newRow("letters") << "abc" << 0.0 << false;
    // Words the number reader takes for NaN and infinity are no amount (found by fuzz_angka).
    QTest::newRow("nan") << "nan" << 0.0 << false;
    QTest::newRow("inf") << "inf" << 0.0 << false;
    QTest::newRow("-inf") << "-inf" << 0.0 << false;
    // 1e309 is above the largest double (about 1.8e308), so reading it would give infinity, which
    // is refused like "inf".
    QTest::newRow("beyond a double") << "1e309" << 0.0 << false;
}

void TestFormat::parseAmount() {
    QFETCH(QString, text);
    QFETCH(double, value);
    QFETCH(bool, ok);
    // parsed starts as the opposite of the expected flag, so the comparison proves parseAmount
    // wrote it rather than left it alone.
    bool parsed = !ok;
    QCOMPARE(Format::parseAmount(text, &parsed), value);
    QCOMPARE(parsed, ok);
}

void TestFormat::formatterSequences_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QStringList>("edits");  // each edit is the whole text after the user's keystroke
    QTest::addColumn<QStringList>("shown");
    // The kinds pass through the data column as ints and are cast back when attached.
    const int thousands = int(InputFormatters::Kind::Thousands);
    const int digits = int(InputFormatters::Kind::DigitsThousands);
    const int ribuan = int(InputFormatters::Kind::Ribuan);
    // With Thousands, a letter turns the whole field into 0, whereas Ribuan drops the letter and
    // keeps 1.000.
    QTest::newRow("Thousands: letter makes 0")
        << thousands << "1.000" << QStringList{"1.000a"} << QStringList{"0"};
    // Deleting the last digit leaves "1.00", which is regrouped from its digits: 100.
    QTest::newRow("Thousands: delete last digit")
        << thousands << "1.000" << QStringList{"1.00"} << QStringList{"100"};
    QTest::newRow("Thousands: type 5")
        << thousands << "1.000" << QStringList{"1.0005"} << QStringList{"10.005"};
    QTest::newRow("Thousands: only dots") << thousands << "" << QStringList{"."} << QStringList{""};
    QTest::newRow("Thousands: sign kept") << thousands << "" << QStringList{"-5000"} << QStringList{"-5.000"};
    // All text other than digits, here "Rp", the comma and the trailing dash, is dropped and 2500
    // is regrouped as 2.500.
    QTest::newRow("_Thousands: pasted Rp")
        << digits << "" << QStringList{"Rp 2.500,-"} << QStringList{"2.500"};
    QTest::newRow("_Thousands: letters only") << digits << "" << QStringList{"abc"} << QStringList{""};
    // At "1.0000" the digits 10000 are regrouped as 10.000; the earlier steps show that grouping
    // only starts at four digits.
    QTest::newRow("Ribuan: typing 10000") << ribuan << "" << QStringList{"1", "10", "100", "1000", "1.0000"}
                                          << QStringList{"1", "10", "100", "1.000", "10.000"};
    QTest::newRow("Ribuan: letter dropped")
        << ribuan << "1.000" << QStringList{"1.000x"} << QStringList{"1.000"};
    QTest::newRow("Ribuan: leading zeros")
        << ribuan << "" << QStringList{"0004567"} << QStringList{"0.004.567"};
}

void TestFormat::formatterSequences() {
    QFETCH(int, kind);
    QFETCH(QString, start);
    QFETCH(QStringList, edits);
    QFETCH(QStringList, shown);
    QLineEdit field;
    field.setText(start);
    // Attached after the start text is set, so the first reformat happens only on the first
    // simulated edit.
    InputFormatters::attach(&field, InputFormatters::Kind(kind));
    for (int i = 0; i < edits.size(); ++i) {
        field.setText(edits.at(i));
        // setText does not emit textEdited, so the test emits it by hand, as a keystroke in the
        // field would.
        Q_EMIT field.textEdited(edits.at(i));
        QCOMPARE(field.text(), shown.at(i));
        // After each reformat the cursor must sit after the last character, even when dots were
        // added or removed.
        QCOMPARE(field.cursorPosition(), field.text().size());
    }
}

void TestFormat::phone_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    // Dashes are removed and the leading 0 becomes 62: 0812-7788-990 gives 628127788990.
    QTest::newRow("dashes") << "0812-7788-990"
                            << "628127788990";
    QTest::newRow("plus 62") << "+62 812 7788 990"
                             << "628127788990";
    // Without a leading 0 or +62 the digits are left as they are.
    QTest::newRow("no leading zero") << "812778"
                                     << "812778";
    QTest::newRow("empty") << ""
                           << "";
    // Only the first zero is replaced: 00812 gives 620812.
    QTest::newRow("only first zero") << "00812"
                                     << "620812";
}

void TestFormat::phone() {
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(Format::normalizePhone(input), expected);
}

void TestFormat::linkEncodesMessage() {
    TestEnv env;
    const QUrl url =
        Format::whatsAppLink(QStringLiteral("628127788990"), QStringLiteral("a = b\n*Rp* (ok)!"));
    // Space, "=" and the newline are encoded as %20, %3D and %0A, while "*", "(", ")" and "!" stay
    // as they are.
    QCOMPARE(url.toEncoded(), QByteArray("https://wa.me/628127788990?text=a%20%3D%20b%0A*Rp*%20(ok)!"));
    QCOMPARE(Format::whatsAppLink(QStringLiteral("62812")).toEncoded(), QByteArray("https://wa.me/62812"));
    QCOMPARE(Format::encodeUriComponent(QStringLiteral("é&")), QStringLiteral("%C3%A9%26"));
    // This variable replaces the link's host; with no number the path is empty, which gives
    // "/?text=x".
    qputenv("LUMERA_WHATSAPP_HOST", "https://chat.example");
    QCOMPARE(Format::whatsAppLink(QString(), QStringLiteral("x")).toEncoded(),
             QByteArray("https://chat.example/?text=x"));
}

void TestFormat::openWhatsAppAsksBeforeOpening() {
    TestEnv env;
    // "0812 1" is normalised to 628121 before the link is built.
    QVERIFY(Format::openWhatsApp(QStringLiteral("0812 1"), QStringLiteral("Halo")));
    QCOMPARE(env.urls().opened().size(), 1);
    QCOMPARE(env.urls().opened().first().toEncoded(), QByteArray("https://wa.me/628121?text=Halo"));
    // Once the URL opener refuses, openWhatsApp answers false and no further link is recorded, so
    // the count stays 1.
    env.urls().setCanOpen(false);
    QVERIFY(!Format::openWhatsApp(QStringLiteral("0812"), QStringLiteral("Halo")));
    QCOMPARE(env.urls().opened().size(), 1);
}

QTEST_MAIN(TestFormat)
#include "tst_format.moc"
