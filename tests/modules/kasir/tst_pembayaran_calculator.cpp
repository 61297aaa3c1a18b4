/*
 * Checks PembayaranCalculator, the arithmetic behind the payment dialog, without any window. A
 * calculator is built from cart lines, an optional member, a settings map and a fixed now. It is
 * then fed cash text or amounts and the points switch. The tests read back the amount due, the
 * points used and earned, the note, the shortfall, the remaining credit limit, and which buttons
 * and Enter action the dialog offers. Data rows cover the edges: the bounds of the redemption
 * window, the cap on a points discount, rounding of fractional lines to the shown whole Rupiah,
 * and a credit limit met exactly or passed by one.
 */
#include <QTest>

#include "core/util/format.h"
#include "modules/kasir/controller/pembayaran_calculator.h"

namespace {

// Builds one cart line of quantity 1 priced at the whole subtotal. The poin flag decides whether
// the line counts toward points earned and points redeemed.
CartItemModel line(double subtotal, bool poin = true) {
    CartItemModel l;
    l.qty = 1;
    l.harga = subtotal;
    l.barang.isPoinAktif = poin ? 1 : 0;
    return l;
}

// kasbon is the member's current debt, limit is the credit limit (0 means no cap in the button
// rows), and poin is the points balance.
MemberModel member(double kasbon, double limit, int poin = 0) {
    MemberModel m;
    m.noWa = "0812";
    m.nama = "Bu Ani";
    m.kasbon = kasbon;
    m.limitKasbon = limit;
    m.poin = poin;
    return m;
}

// kNow falls inside kMaret's window, so any calculator built with both can redeem points.
const QDateTime kNow(QDate(2025, 3, 15), QTime(10, 0));
const QVariantMap kMaret{{"tgl_awal_tukar", "2025-03-01"}, {"tgl_akhir_tukar", "2025-03-31"}};

using Tombol = PembayaranCalculator::Tombol;
using Enter = PembayaranCalculator::Enter;

}  // namespace

class TestPembayaranCalculator : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void redemptionWindow_data();
    void redemptionWindow();
    void pointsUsed_data();
    void pointsUsed();
    void pointsEarned_data();
    void pointsEarned();
    void switchingPointsOnTrimsTheCash();
    void fractionalLineChargedAsShown();
    void comparisonsWeighTheShownFigures_data();
    void comparisonsWeighTheShownFigures();
    void buttons_data();
    void buttons();
};

void TestPembayaranCalculator::redemptionWindow_data() {
    QTest::addColumn<QVariant>("awal");
    QTest::addColumn<QVariant>("akhir");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<bool>("open");
    const QVariant a("2025-03-01"), z("2025-03-31");
    // An end date given without a time counts the whole last day, up to 23:59.
    QTest::newRow("31 March 23:59") << a << z << QDateTime(QDate(2025, 3, 31), QTime(23, 59)) << true;
    QTest::newRow("1 April 00:00") << a << z << QDateTime(QDate(2025, 4, 1), QTime(0, 0)) << false;
    // The start is exclusive: the window opens only after 00:00 on the first day.
    QTest::newRow("1 March 00:00 exactly") << a << z << QDateTime(QDate(2025, 3, 1), QTime(0, 0)) << false;
    QTest::newRow("1 March 00:00:01") << a << z << QDateTime(QDate(2025, 3, 1), QTime(0, 0, 1)) << true;
    // An end given with a time of day is still open at 11:59 the next day.
    QTest::newRow("end with a time") << a << QVariant("2025-03-31T12:00:00")
                                     << QDateTime(QDate(2025, 4, 1), QTime(11, 59)) << true;
    // Missing, empty or unreadable dates close the window instead of raising an error.
    QTest::newRow("no start") << QVariant() << z << kNow << false;
    QTest::newRow("empty end") << a << QVariant("") << kNow << false;
    QTest::newRow("unreadable") << QVariant("besok") << z << kNow << false;
}

void TestPembayaranCalculator::redemptionWindow() {
    QFETCH(QVariant, awal);
    QFETCH(QVariant, akhir);
    QFETCH(QDateTime, now);
    QFETCH(bool, open);
    // The static check and an instance built from the same settings must agree. The member holds
    // 10 points, so only the window decides.
    QCOMPARE(PembayaranCalculator::tukarPoinBuka(awal, akhir, now), open);
    PembayaranCalculator calc({line(50000)}, member(0, 0, 10),
                              {{"tgl_awal_tukar", awal}, {"tgl_akhir_tukar", akhir}}, now);
    QCOMPARE(calc.bisaTukarPoin(), open);
}

void TestPembayaranCalculator::pointsUsed_data() {
    QTest::addColumn<double>("eligible");
    QTest::addColumn<double>("diskon");
    QTest::addColumn<qint64>("used");
    QTest::addColumn<QString>("note");
    // 300 points are worth 30.000, which is 100 Rupiah a point when nilai_tukar_poin is unset. So
    // 25.050 eligible needs 250,5 points, counted as 251, and the discount is the full 25.050.
    QTest::newRow("25.050") << 25050.0 << 25050.0 << qint64(251) << "x [Tukar 251 Poin = Diskon Rp 25.050]";
    // 40.000 eligible is more than the points can cover, so the discount stops at all 300 points,
    // worth 30.000.
    QTest::newRow("40.000") << 40000.0 << 30000.0 << qint64(300) << "x [Tukar 300 Poin = Diskon Rp 30.000]";
    QTest::newRow("exactly all points")
        << 30000.0 << 30000.0 << qint64(300) << "x [Tukar 300 Poin = Diskon Rp 30.000]";
}

void TestPembayaranCalculator::pointsUsed() {
    QFETCH(double, eligible);
    QFETCH(double, diskon);
    QFETCH(qint64, used);
    QFETCH(QString, note);
    // A line that earns no points is never paid with points.
    PembayaranCalculator calc({line(eligible), line(10000, false)}, member(0, 0, 300), kMaret, kNow);
    QVERIFY(calc.bisaTukarPoin());
    QCOMPARE(calc.nilaiSemuaPoin(), 30000.0);
    calc.setPakaiPoin(true);
    QCOMPARE(calc.diskonPoin(), diskon);
    QCOMPARE(calc.poinDipakai(), used);
    // The 10.000 line that earns no points is always paid in full. For example, 25.050 + 10.000 -
    // 25.050 leaves 10.000 due.
    QCOMPARE(calc.totalTagihan(), eligible + 10000 - diskon);
    // While points are in use, catatan appends the redemption to the given note. Once points are
    // off, it returns the note unchanged.
    QCOMPARE(calc.catatan("x"), note);
    calc.setPakaiPoin(false);
    QCOMPARE(calc.diskonPoin(), 0.0);
    QCOMPARE(calc.poinDipakai(), qint64(0));
    QCOMPARE(calc.catatan("x"), QStringLiteral("x"));
}

void TestPembayaranCalculator::pointsEarned_data() {
    QTest::addColumn<QVariantMap>("pengaturan");
    QTest::addColumn<qint64>("earned");
    QTest::addColumn<bool>("redeem");
    // Only the 20.000 line earns points, and at one point per 10.000 that makes 2.
    QTest::newRow("kelipatan 10.000, one eligible line of 20.000")
        << QVariantMap{{"kelipatan_poin", 10000}} << qint64(2) << false;
    // Without kelipatan_poin the rate is 100.000 per point, so 20.000 earns nothing.
    QTest::newRow("absent: 100.000 per point") << QVariantMap{} << qint64(0) << false;
    // A multiple of zero, or a negative one, awards no points.
    QTest::newRow("kelipatan 0 awards none") << QVariantMap{{"kelipatan_poin", 0}} << qint64(0) << false;
    QTest::newRow("kelipatan negative awards none")
        << QVariantMap{{"kelipatan_poin", -5}} << qint64(0) << false;
    QVariantMap zeroNilai = kMaret;
    zeroNilai.insert("nilai_tukar_poin", 0);
    zeroNilai.insert("kelipatan_poin", 10000);
    // Points are still earned here, but a value of zero per point blocks redemption even inside
    // the window.
    QTest::newRow("nilai_tukar 0 redeems none") << zeroNilai << qint64(2) << false;
    // Only these last two rows carry window dates. So only the open window with a non-zero value
    // lets the member's 50 points redeem.
    QVariantMap open = kMaret;
    open.insert("kelipatan_poin", 10000);
    QTest::newRow("window open") << open << qint64(2) << true;
}

void TestPembayaranCalculator::pointsEarned() {
    QFETCH(QVariantMap, pengaturan);
    QFETCH(qint64, earned);
    QFETCH(bool, redeem);
    PembayaranCalculator calc({line(20000), line(95000, false), line(9999, false)}, member(0, 0, 50),
                              pengaturan, kNow);
    // totalEligible sums only the lines flagged for points: 20.000 of the 124.999 in the cart.
    QCOMPARE(calc.totalEligible(), 20000.0);
    QCOMPARE(calc.poinDidapat(), earned);
    QCOMPARE(calc.bisaTukarPoin(), redeem);
    calc.setPakaiPoin(true);
    // setPakaiPoin(true) produces a discount only when redemption is allowed.
    QCOMPARE(calc.diskonPoin() > 0, redeem);
}

void TestPembayaranCalculator::switchingPointsOnTrimsTheCash() {
    // 50.000 due, 50 points of 100: 5.000 off.
    PembayaranCalculator calc({line(50000)}, member(0, 0, 50), kMaret, kNow);
    // Cash text uses dots as thousand separators, so 100.000 reads as one hundred thousand.
    calc.setBayarText("100.000");
    QCOMPARE(calc.bayar(), 100000.0);
    // Cash already covers the bill here. Turning points on returns the new figure for the cash
    // field and lowers the cash to the new amount due, so no change appears.
    const auto shown = calc.setPakaiPoin(true);
    QVERIFY(shown);
    QCOMPARE(*shown, QStringLiteral("45000"));
    QCOMPARE(calc.bayar(), 45000.0);
    QCOMPARE(calc.totalTagihan(), 45000.0);
    QCOMPARE(int(calc.tombol()), int(Tombol::Tunai));
    // Less cash than due stays as typed.
    calc.setBayarText("20.000");
    // When the cash is below the amount due, switching points returns nothing and leaves the cash
    // as typed.
    QVERIFY(!calc.setPakaiPoin(false));
    QCOMPARE(calc.bayar(), 20000.0);
    // Cash text that cannot be parsed counts as 0.
    calc.setBayarText("abc");
    QCOMPARE(calc.bayar(), 0.0);

    // Points covering everything: nothing due, Enter stores it although the buttons are disabled.
    PembayaranCalculator all({line(3000)}, member(0, 0, 50), kMaret, kNow);
    // 50 points are worth 5.000, more than the 3.000 line. So the discount stops at 3.000 and
    // nothing is due.
    all.setPakaiPoin(true);
    QCOMPARE(all.totalTagihan(), 0.0);
    QCOMPARE(int(all.tombol()), int(Tombol::Nonaktif));
    QCOMPARE(int(all.enter()), int(Enter::Tunai));
}

void TestPembayaranCalculator::fractionalLineChargedAsShown() {
    // 2,5 x 3.733 = 9.332,5 is charged as 9.333; less 10 points of 100: 8.333 due, owed credit 5.000.
    CartItemModel l = line(0);
    l.qty = 2.5;
    l.harga = 3733;
    PembayaranCalculator calc({l}, member(5000, 0, 10), kMaret, kNow);
    // 9.332,5 rounds up to the 9.333 the dialog shows.
    QCOMPARE(calc.grandTotal(), 9333.0);
    calc.setBayarText("10.000");
    const auto shown = calc.setPakaiPoin(true);
    QVERIFY(shown);
    // 10 points at 100 take 1.000 off: 9.333 - 1.000 = 8.333. The 10.000 cash is trimmed to that
    // figure.
    QCOMPARE(*shown, QStringLiteral("8333"));
    // The field's textChanged hands the shown figure back: it is the amount due, no change.
    calc.setBayarText(*shown);
    QCOMPARE(calc.bayar(), 8333.0);
    QCOMPARE(calc.totalTagihan(), 8333.0);
    QCOMPARE(int(calc.tombol()), int(Tombol::Tunai));  // no orange row: there is no change
    calc.setBayarText("8.334");
    // One Rupiah of change, with credit still owed, offers paying the debt from the change.
    QCOMPARE(int(calc.tombol()), int(Tombol::TunaiPotongKasbon));
}

// Every amount the dialog weighs is the whole figure it shows: the amount due, the cash, and the
// remaining limit of a member whose stored debt has a fraction from an older file.
void TestPembayaranCalculator::comparisonsWeighTheShownFigures_data() {
    QTest::addColumn<double>("harga");
    QTest::addColumn<double>("qty");
    QTest::addColumn<double>("kasbon");  // of the member, who has a limit of 10.000
    QTest::addColumn<QString>("cash");
    QTest::addColumn<double>("due");
    QTest::addColumn<int>("tombol");
    QTest::addColumn<double>("shortfall");
    QTest::addColumn<QString>("sisaLimit");  // as the dialog shows it
    // 0,2 x 1.002 = 200,4 is due as 200. So 200 is enough, and 199 leaves exactly 1 short.
    QTest::newRow("0,2 x 1.002 shown as 200, paid 200")
        << 1002.0 << 0.2 << 0.0 << "200" << 200.0 << int(Tombol::Tunai) << 0.0 << "10.000";
    QTest::newRow("0,2 x 1.002, paid 199")
        << 1002.0 << 0.2 << 0.0 << "199" << 200.0 << int(Tombol::Hutang) << 1.0 << "10.000";
    // 2,5 x 3.333 = 8.332,5 is due as 8.333, so 8.332 is one Rupiah short.
    QTest::newRow("2,5 x 3.333 shown as 8.333, paid 8.333")
        << 3333.0 << 2.5 << 0.0 << "8.333" << 8333.0 << int(Tombol::Tunai) << 0.0 << "10.000";
    QTest::newRow("2,5 x 3.333, paid 8.332")
        << 3333.0 << 2.5 << 0.0 << "8.332" << 8333.0 << int(Tombol::Hutang) << 1.0 << "10.000";
    // 10.000 less a debt shown as 7.333 leaves 2.667 of credit.
    QTest::newRow("credit exactly the remaining limit")
        << 3000.0 << 1.0 << 7332.5 << "333" << 3000.0 << int(Tombol::Hutang) << 2667.0 << "2.667";
    // Paying 333 of 3.000 borrows 2.667, exactly the remaining limit, so credit is allowed. Paying
    // 332 borrows 2.668, one over, so only adjusting the amount is offered.
    QTest::newRow("one Rupiah over the remaining limit")
        << 3000.0 << 1.0 << 7332.5 << "332" << 3000.0 << int(Tombol::Sesuaikan) << 2668.0 << "2.667";
}

void TestPembayaranCalculator::comparisonsWeighTheShownFigures() {
    QFETCH(double, harga);
    QFETCH(double, qty);
    QFETCH(double, kasbon);
    QFETCH(QString, cash);
    QFETCH(double, due);
    QFETCH(int, tombol);
    QFETCH(double, shortfall);
    QFETCH(QString, sisaLimit);
    CartItemModel l = line(0);
    l.qty = qty;
    l.harga = harga;
    // The settings map is empty, so these rows test rounding and limits without any points.
    PembayaranCalculator calc({l}, member(kasbon, 10000), {}, kNow);
    calc.setBayarText(cash);
    QCOMPARE(calc.totalTagihan(), due);
    // kurang is true exactly when the due figure exceeds the cash. The shortfall is that
    // difference in whole Rupiah.
    QCOMPARE(calc.kurang(), shortfall > 0);
    QCOMPARE(calc.totalTagihan() - calc.bayar(), shortfall);
    QCOMPARE(int(calc.tombol()), tombol);
    // sisaLimit is optional. Every row here has a 10.000 limit, so it is always present.
    QCOMPARE(Format::rupiah(*calc.sisaLimit()), sisaLimit);
}

void TestPembayaranCalculator::buttons_data() {
    QTest::addColumn<double>("bayar");
    QTest::addColumn<bool>("withMember");
    QTest::addColumn<double>("kasbon");
    QTest::addColumn<double>("limit");
    QTest::addColumn<int>("tombol");
    QTest::addColumn<int>("enter");
    QTest::addColumn<bool>("overLimit");
    // Every row has 75.000 due.
    QTest::newRow("cash 0") << 0.0 << false << 0.0 << 0.0 << int(Tombol::Nonaktif) << int(Enter::Tidak)
                            << false;
    QTest::newRow("change, no member")
        << 100000.0 << false << 0.0 << 0.0 << int(Tombol::Tunai) << int(Enter::Tunai) << false;
    QTest::newRow("short, no member")
        << 50000.0 << false << 0.0 << 0.0 << int(Tombol::Sesuaikan) << int(Enter::Tidak) << false;
    // 90.000 owed plus the 25.000 shortfall makes 115.000, which is over the 100.000 limit.
    QTest::newRow("short over the limit")
        << 50000.0 << true << 90000.0 << 100000.0 << int(Tombol::Sesuaikan) << int(Enter::Tidak) << true;
    // 75.000 owed plus 25.000 short makes exactly 100.000, which is still within the limit.
    QTest::newRow("short exactly at the limit")
        << 50000.0 << true << 75000.0 << 100000.0 << int(Tombol::Hutang) << int(Enter::Hutang) << false;
    // A limit of 0 places no cap. Any shortfall goes on credit, and sisaLimit has no value.
    QTest::newRow("short, no limit") << 50000.0 << true << 90000.0 << 0.0 << int(Tombol::Hutang)
                                     << int(Enter::Hutang) << false;
    // 25.000 change with 10.000 owed offers cutting the debt from the change. Exact cash leaves no
    // change, so it is plain cash.
    QTest::newRow("change with credit owed")
        << 100000.0 << true << 10000.0 << 0.0 << int(Tombol::TunaiPotongKasbon) << int(Enter::Tunai) << false;
    QTest::newRow("exact cash with credit owed")
        << 75000.0 << true << 10000.0 << 0.0 << int(Tombol::Tunai) << int(Enter::Tunai) << false;
    // Beyond Rp 1.000.000.000.000 the cash is a slip: nothing can be stored from it.
    QTest::newRow("cash at the bound")
        << 1e12 << false << 0.0 << 0.0 << int(Tombol::Tunai) << int(Enter::Tunai) << false;
    // 1e12 itself is accepted as cash. An 18-digit amount is past the bound, so nothing is offered
    // even though change would be due.
    QTest::newRow("18-digit cash") << 123456789012345678.0 << true << 10000.0 << 0.0 << int(Tombol::Nonaktif)
                                   << int(Enter::Tidak) << false;
}

void TestPembayaranCalculator::buttons() {
    QFETCH(double, bayar);
    QFETCH(bool, withMember);
    QFETCH(double, kasbon);
    QFETCH(double, limit);
    QFETCH(int, tombol);
    QFETCH(int, enter);
    QFETCH(bool, overLimit);
    std::optional<MemberModel> m;
    if (withMember)
        m = member(kasbon, limit);
    PembayaranCalculator calc({line(75000)}, m, {}, kNow);
    // setBayar sets the cash as a number and skips the text parsing that setBayarText does.
    calc.setBayar(bayar);
    QCOMPARE(int(calc.tombol()), tombol);
    QCOMPARE(int(calc.enter()), enter);
    QCOMPARE(calc.overLimit(), overLimit);
    // A shortfall needs some cash: a cash amount of 0 is not counted as short.
    QCOMPARE(calc.kurang(), bayar > 0 && bayar < 75000);
    // A remaining limit exists only for a member with a positive limit.
    QCOMPARE(calc.sisaLimit().has_value(), withMember && limit > 0);
    QCOMPARE(calc.bayarTerlaluBesar(), bayar > 1e12);
}

QTEST_GUILESS_MAIN(TestPembayaranCalculator)
#include "tst_pembayaran_calculator.moc"
