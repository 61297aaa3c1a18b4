/*
 * Pins whole-rupiah rounding: doubles round half away from zero, a half the double holds just
 * below .5 still rounds up, and non-finite values become zero. It also covers line totals of price
 * × quantity, reading stored values of any type, and that the figure a user sees is the figure
 * compared and subtracted.
 */
#include <QTest>
#include <limits>

#include "core/util/format.h"
#include "core/util/rupiah.h"

class TestRupiah : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rounds_data();
    void rounds();
    void line_data();
    void line();
    void readsStoredValues_data();
    void readsStoredValues();
    void shownFigureIsTheComparedFigure();
};

void TestRupiah::rounds_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("whole stays") << 7333.0 << qint64(7333);
    QTest::newRow("half up") << 7332.5 << qint64(7333);
    QTest::newRow("below half down") << 200.4 << qint64(200);
    QTest::newRow("negative half away from zero") << -0.5 << qint64(-1);
    QTest::newRow("negative below half") << -0.4 << qint64(0);
    QTest::newRow("half held as ,4999.. by the double") << 14.499999999999998 << qint64(15);
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << qint64(0);
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << qint64(0);
    QTest::newRow("largest amount a form takes") << 1e18 << qint64(1'000'000'000'000'000'000);
}

void TestRupiah::rounds() {
    QFETCH(double, value);
    QFETCH(qint64, expected);
    QCOMPARE(Rupiah::fromDouble(value).value(), expected);
    QCOMPARE(Rupiah::fromDouble(value).toDouble(), double(expected));
}

// Each row multiplies first and rounds once: 3333 × 2.5 = 8332.5 rounds to 8333, and 1002 × 0.2 =
// 200.4 rounds to 200.
void TestRupiah::line_data() {
    QTest::addColumn<double>("price");
    QTest::addColumn<double>("quantity");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("2,5 x 3.333") << 3333.0 << 2.5 << qint64(8333);
    QTest::newRow("0,2 x 1.002") << 1002.0 << 0.2 << qint64(200);
    // 0,58 x 25 is 14,5, which the double holds as 14,4999...
    QTest::newRow("a half the double holds below it") << 25.0 << 0.58 << qint64(15);
    QTest::newRow("2,3 x 25, the same") << 25.0 << 2.3 << qint64(58);
    QTest::newRow("0,1 x 5 is a half") << 5.0 << 0.1 << qint64(1);
    QTest::newRow("whole quantity") << 12500.0 << 3.0 << qint64(37500);
}

void TestRupiah::line() {
    QFETCH(double, price);
    QFETCH(double, quantity);
    QFETCH(qint64, expected);
    QCOMPARE(Rupiah::line(price, quantity).value(), expected);
}

// Integers pass through, fractions and numeric text round like fromDouble (2500.5 to 2501), and
// null or non-numeric text reads as zero.
void TestRupiah::readsStoredValues_data() {
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("null") << QVariant() << qint64(0);
    QTest::newRow("integer") << QVariant(qlonglong(40000)) << qint64(40000);
    QTest::newRow("older file's fraction") << QVariant(7332.5) << qint64(7333);
    QTest::newRow("remainder of a half") << QVariant(0.5) << qint64(1);
    QTest::newRow("numeric text") << QVariant(QStringLiteral("2500.5")) << qint64(2501);
    QTest::newRow("other text") << QVariant(QStringLiteral("abc")) << qint64(0);
}

void TestRupiah::readsStoredValues() {
    QFETCH(QVariant, stored);
    QFETCH(qint64, expected);
    QCOMPARE(Rupiah::fromVariant(stored).value(), expected);
}

// A remainder that rounds to the figure shown must compare equal to it: the same whole number is
// what the user types back.
void TestRupiah::shownFigureIsTheComparedFigure() {
    // 8332.5 − 1000 is exactly 7332.5, which shows as 7.333 with a point grouping thousands; the
    // stored amount must then equal a typed 7333, not fall below it.
    const double stored = 8332.5 - 1000.0;
    const Rupiah owed = Rupiah::fromDouble(stored);
    QCOMPARE(Format::rupiah(stored), owed.grouped());
    QCOMPARE(owed.grouped(), QStringLiteral("7.333"));
    QVERIFY(!(Rupiah::whole(7333) > owed));
    QCOMPARE(owed - Rupiah::whole(7333), Rupiah());
    QVERIFY(Rupiah::whole(7334) > owed);
    QCOMPARE(Format::rupiah(25 * 0.58), QStringLiteral("15"));
    QCOMPARE((-Rupiah::whole(25000)).grouped(), QStringLiteral("-25.000"));
}

QTEST_GUILESS_MAIN(TestRupiah)
#include "tst_rupiah.moc"
