/*
 * Pins how quantities are read from and written to text fields. Parsing accepts a comma or a point
 * as the decimal mark and rejects non-finite or malformed text; formatting uses a comma, at most
 * three decimals, no grouping and no trailing zeros; and values exact in thousandths survive the
 * round trip.
 */
#include <QTest>
#include <optional>

#include "core/util/qty.h"

using MaybeQty = std::optional<double>;
Q_DECLARE_METATYPE(MaybeQty)

class TestQty : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parse_data();
    void parse();
    void format_data();
    void format();
    void shownIsReadBack_data();
    void shownIsReadBack();
};

// Negative and zero parse as numbers, leaving the caller to decide whether they are allowed. 400
// nines exceed the largest double, so they fail like nan and inf.
void TestQty::parse_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<MaybeQty>("expected");
    QTest::newRow("plain, blanks around") << " 3 " << MaybeQty(3.0);
    QTest::newRow("decimal comma") << "2,5" << MaybeQty(2.5);
    QTest::newRow("decimal point") << "2.5" << MaybeQty(2.5);
    QTest::newRow("negative kept for the page to refuse") << "-1" << MaybeQty(-1.0);
    QTest::newRow("zero") << "0" << MaybeQty(0.0);
    QTest::newRow("letters") << "abc" << MaybeQty();
    QTest::newRow("empty") << "" << MaybeQty();
    QTest::newRow("two separators") << "1.2.3" << MaybeQty();
    QTest::newRow("comma and point") << "1,2.3" << MaybeQty();
    QTest::newRow("not a number") << "nan" << MaybeQty();
    QTest::newRow("infinity") << "inf" << MaybeQty();
    QTest::newRow("overflows") << QString(400, '9') << MaybeQty();
}

void TestQty::parse() {
    QFETCH(QString, text);
    QFETCH(MaybeQty, expected);
    QCOMPARE(Qty::parse(text), expected);
}

// Values round to thousandths before trailing zeros are dropped, so 0.1 + 0.2 and 2.0000001 lose
// their binary noise, and -0.0 prints without a sign.
void TestQty::format_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("whole") << 3.0 << "3";
    QTest::newRow("whole, never grouped") << 1500.0 << "1500";
    QTest::newRow("half") << 1.5 << "1,5";
    QTest::newRow("below one") << 0.4 << "0,4";
    QTest::newRow("two decimals") << 2.25 << "2,25";
    QTest::newRow("three decimals at most") << 1.0 / 3 << "0,333";
    QTest::newRow("sum with binary noise") << 0.1 + 0.2 << "0,3";
    QTest::newRow("noise below the third decimal is whole") << 2.0000001 << "2";
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("negative zero") << -0.0 << "0";
    // Thousandths of a double this large are no multiple of a thousand, yet it has no decimals: no
    // trailing comma (found by fuzz_angka).
    QTest::newRow("beyond exact thousandths") << 12345678901234567890.0 << "12345678901234567168";
}

void TestQty::format() {
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(Qty::format(value), expected);
}

// Whatever a field is filled with (a return dialog's "2,5", a purchase line's edit) reads back as the
// quantity it shows.
void TestQty::shownIsReadBack_data() {
    QTest::addColumn<double>("value");
    QTest::newRow("weighed") << 2.5;
    QTest::newRow("whole") << 24.0;
    QTest::newRow("three decimals") << 0.125;
    QTest::newRow("negative") << -1.75;
}

// Exact comparison holds because every row is exact in three decimals: 0.125 formats as 0,125 and
// parses back to the same double.
void TestQty::shownIsReadBack() {
    QFETCH(double, value);
    QCOMPARE(Qty::parse(Qty::format(value)), MaybeQty(value));
}

QTEST_GUILESS_MAIN(TestQty)
#include "tst_qty.moc"
