/*
 * Drives the analytics page as a user would and checks what it draws. Each test seeds a fixed set
 * of members, items and sales, shows the page at desktop size, then clicks view buttons, period
 * chips, sort radios or the year box. After each action it waits until sedangMemuat turns false
 * before reading the result. The helpers read back the bar charts (stacked sums, axis maximum,
 * categories, bar colours), the visible labels and the roles of the leaderboard cards. Two tests
 * go further: one holds reads at a gate to show that a newer period discards an older answer, and
 * one renames the sales table so that a read fails.
 */
#include <QAbstractBarSeries>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QValueAxis>

#include "core/widget/kartu_delegate.h"
#include "core/widget/notice.h"
#include "modules/analitik/view/analitik_view.h"
#include "modules/analitik/view/batang_chart_view.h"
#include "modules/laporan/laporan_fixture.h"
#include "support/read_gate.h"
#include "support/test_env.h"

using namespace LaporanFixture;

namespace {

// Today is 5 March 2025 (the test clock). Two big sales on the 3rd, three small ones today.
void seed() {
    // Only member whose kasbon is above zero, so the kasbon leaderboard lists only her, at Rp
    // 30.000.
    db().insert("members",
                {{"no_wa", "0811"}, {"nama", "Bu Ani"}, {"kategori", "Ecer"}, {"kasbon", 30000.0}});
    // The name is too long for one chart label: its category becomes "<b>Mie</b><br>Goreng Rasa
    // ...", while the shorter Sabun name fits whole.
    const qint64 mie = barang("MIE", 1000, 12, 0, 0, 0, "Mie Goreng Rasa Ayam Bawang");
    const qint64 sabun = barang("SBN", 1000, 0, 0, 0, 0, "Sabun Cuci Piring");
    // The two sales on the 3rd give 600000 + 1900000 = 2500000; today's three give 10000 + 20000 +
    // 30000 = 60000. These are the two trend bars.
    const qint64 a = sale({"N-1", "2025-03-03T10:00:00.000", {}, 600000, 600000, 0, "0811", "Bu Ani"});
    // 2 cartons of 12 pieces count as 24 in the top-items chart; by revenue they count as 2 ×
    // 300000 = 600000.
    line(a, mie, 2, "Dus", 300000);
    // Has no lines, so it counts for Pak Budi's spending (1 visit, 1900000) but adds nothing to
    // the top items.
    sale({"N-2", "2025-03-03T11:00:00.000", {}, 1900000, 1900000, 0, "0812", "Pak Budi"});
    // Sales under the walk-in name and with no name (N-4) do not reach the member leaderboard,
    // which shows only Pak Budi and Bu Ani.
    const qint64 b = sale({"N-3", "2025-03-05T08:15:00.000", {}, 10000, 10000, 0, {}, "UMUM/CASH"});
    // 3 pieces at 2000 give the 6000 revenue bar.
    line(b, sabun, 3, "Pcs", 2000);
    sale({"N-4", "2025-03-05T08:50:00.000", {}, 20000, 20000, 0, {}, {}});
    // Unpaid (bayar 0) and dated today, so the kasbon card reads "since 2025-03-05 (0 days)". It
    // also makes Bu Ani's totals 630000 over 2 visits. The busy-hours chart sees two sales at hour
    // 8 and this one at hour 13.
    sale({"N-5", "2025-03-05T13:05:00.000", {}, 30000, 0, 0, "0811", "Bu Ani"});
}

// axisMax stays -1 when the chart has no value axis.
struct Chart {
    QList<double> values;  // per bar, over the stacked sets
    double axisMax = -1;
    QStringList categories;
    QList<QColor> colours;  // the colour of each bar's set
};

// Reads only the chart's first series. A chart without a bar series gives an empty Chart.
Chart read(QChartView* view) {
    Chart c;
    QChart* chart = view->chart();
    auto* series = qobject_cast<QAbstractBarSeries*>(chart->series().value(0));
    if (!series)
        return c;
    const auto sets = series->barSets();
    // The bar count is taken from the first set.
    const int n = sets.isEmpty() ? 0 : int(sets.first()->count());
    for (int i = 0; i < n; ++i) {
        double sum = 0;
        QColor colour;
        for (QBarSet* s : sets) {
            sum += s->at(i);
            // A bar's colour is that of the last set with a nonzero value at that bar. A bar whose
            // value is zero in every set keeps an invalid colour.
            if (s->at(i) != 0)
                colour = s->color();
        }
        c.values << sum;
        c.colours << colour;
    }
    if (auto* y = qobject_cast<QValueAxis*>(chart->axes(Qt::Vertical).value(0)))
        c.axisMax = y->max();
    if (auto* x = qobject_cast<QBarCategoryAxis*>(chart->axes(Qt::Horizontal).value(0)))
        for (const QString& s : x->categories())
            c.categories << QString(s).remove(QChar(0x200B));
    return c;
}

// The chart now shown (the one it replaced may wait for its deferred deletion).
BatangChartView* shown(QWidget& root, const QString& name) {
    // A replaced chart can still be a child until its deferred deletion runs; only the visible one
    // is the current chart.
    for (BatangChartView* c : root.findChildren<BatangChartView*>(name))
        if (c->isVisible())
            return c;
    return nullptr;
}

// A radio choice reacts to a click on its circle or text, not anywhere in its row.
void pick(QWidget& root, const char* name) {
    auto* r = root.findChild<QRadioButton*>(name);
    QVERIFY(r);
    // x = 8 at half the height lands on the radio's circle.
    QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(8, r->height() / 2));
    QVERIFY(r->isChecked());
}

// The page at a desktop size; its first read is on its way.
void tampilkan(AnalitikView& view) {
    view.resize(1366, 768);
    view.show();
}

QStringList texts(QWidget& root, const QString& name) {
    QStringList out;
    // Hidden labels with the same name are skipped.
    for (QLabel* l : root.findChildren<QLabel*>(name))
        if (l->isVisible())
            out << l->text();
    return out;
}

// What the cards of the list on show draw under one role, top to bottom.
QStringList cards(QWidget& root, const QString& list, int role) {
    QStringList out;
    // Only the visible list is read.
    for (QListView* v : root.findChildren<QListView*>(list)) {
        if (!v->isVisible())
            continue;
        for (int r = 0; r < v->model()->rowCount(); ++r)
            out << v->model()->index(r, 0).data(role).toString();
    }
    return out;
}

}  // namespace

class TestAnalitikView : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void viewsShowTheirFigures();
    void periodChipsAndYear();
    void newerPeriodDropsTheOlderRead();
    void failedReadKeepsTheFigures();
};

void TestAnalitikView::viewsShowTheirFigures() {
    TestEnv env;
    seed();
    AnalitikView view;
    tampilkan(view);
    // The indicator stands while the query waits for the next turn of the event loop.
    QVERIFY(view.sedangMemuat());
    QVERIFY(view.findChild<QWidget*>("loadingIndicator"));
    QTRY_VERIFY(!view.sedangMemuat());
    QCOMPARE(view.periodLabel(), QString("Bulan Ini"));
    QCOMPARE(view.findChild<QLabel*>("filterLabel")->text(),
             QString("Menampilkan data berdasarkan filter: Bulan Ini"));

    auto* tren = shown(view, "chartTrenOmset");
    QVERIFY(tren);
    Chart c = read(tren);
    // The two days with sales, in date order.
    QCOMPARE(c.values, QList<double>({2500000, 60000}));
    // The axis ends above the tallest bar: 2.5 Jt gets a maximum of 3 Jt.
    QCOMPARE(c.axisMax, 3000000.0);
    QCOMPARE(c.categories, QStringList({"03/03", "05/03"}));
    QCOMPARE(tren->labels(), QStringList({"2.5 Jt", "60 Rb"}));

    QTest::mouseClick(view.findChild<QPushButton*>("viewTopBarangButton"), Qt::LeftButton);
    QTRY_VERIFY(!view.sedangMemuat());
    auto* barang = shown(view, "chartTopBarang");
    QVERIFY(barang);
    c = read(barang);
    QCOMPARE(c.values, QList<double>({24, 3}));  // 2 cartons of 12
    // 15% headroom above the tallest bar: 24 × 1.15 = 27.6.
    QCOMPARE(c.axisMax, 24 * 1.15);
    QCOMPARE(c.categories, QStringList({"<b>Mie</b><br>Goreng Rasa ...", "<b>Sabun</b><br>Cuci Piring"}));
    // Each item's bar has its own colour.
    QVERIFY(c.colours[0] != c.colours[1]);
    pick(view, "sortOmsetRadio");
    QTRY_VERIFY(!view.sedangMemuat());
    barang = shown(view, "chartTopBarang");
    QVERIFY(barang);
    QCOMPARE(read(barang).values, QList<double>({600000, 6000}));
    QCOMPARE(barang->labels(), QStringList({"600 Rb", "6 Rb"}));

    QTest::mouseClick(view.findChild<QPushButton*>("viewJamSibukButton"), Qt::LeftButton);
    QTRY_VERIFY(!view.sedangMemuat());
    auto* jam = shown(view, "chartJamSibuk");
    QVERIFY(jam);
    c = read(jam);
    QCOMPARE(c.values.size(), 24);
    QCOMPARE(c.values[8], 2.0);
    QCOMPARE(c.values[13], 1.0);
    QCOMPARE(std::accumulate(c.values.begin(), c.values.end(), 0.0), 5.0);
    // For hours the headroom is 20%: the busiest hour's 2 sales give 2.4.
    QCOMPARE(c.axisMax, 2.4);
    // The busiest hour is drawn fully opaque and the others at 153 of 255, that is 60% opacity.
    QCOMPARE(c.colours[8].alpha(), 255);
    QCOMPARE(c.colours[13].alpha(), 153);
    // Every hour that is labelled reads as its own two digits; midnight and three o'clock always are.
    QCOMPARE(c.categories.size(), 24);
    for (int h = 0; h < 24; ++h)
        QVERIFY2(c.categories[h].isEmpty() || c.categories[h] == QString::asprintf("%02d", h),
                 qPrintable(c.categories[h]));
    QCOMPARE(c.categories[0], QString("00"));
    QCOMPARE(c.categories[3], QString("03"));
    QCOMPARE(view.findChild<QLabel*>("tanpaFilterLabel")->text(),
             QString("Tidak ada filter tambahan untuk Jam Sibuk."));

    QTest::mouseClick(view.findChild<QPushButton*>("viewTopMemberButton"), Qt::LeftButton);
    QTRY_VERIFY(!view.sedangMemuat());
    // Sorted by money: 1900000 before 630000.
    QCOMPARE(cards(view, "leaderboardMember", Qt::DisplayRole), QStringList({"Pak Budi", "Bu Ani"}));
    QCOMPARE(cards(view, "leaderboardMember", KartuDelegate::SubjudulRole),
             QStringList({"1 Kali Kunjungan", "2 Kali Kunjungan"}));
    QCOMPARE(cards(view, "leaderboardMember", KartuDelegate::NilaiRole),
             QStringList({"Rp 1.900.000", "Rp 630.000"}));
    QCOMPARE(cards(view, "leaderboardMember", KartuDelegate::LencanaIkonRole),
             QStringList({"trophy", "trophy"}));
    pick(view, "sortKunjunganRadio");
    QTRY_VERIFY(!view.sedangMemuat());
    // By visits, Bu Ani's 2 come before Pak Budi's 1.
    QCOMPARE(cards(view, "leaderboardMember", Qt::DisplayRole), QStringList({"Bu Ani", "Pak Budi"}));

    QTest::mouseClick(view.findChild<QPushButton*>("viewAnalisaKasbonButton"), Qt::LeftButton);
    QTRY_VERIFY(!view.sedangMemuat());
    QCOMPARE(cards(view, "leaderboardKasbon", Qt::DisplayRole), QStringList({"Bu Ani"}));
    QCOMPARE(cards(view, "leaderboardKasbon", KartuDelegate::SubjudulRole),
             QStringList({"Nunggak sejak: 2025-03-05 (0 hari)"}));
    QCOMPARE(cards(view, "leaderboardKasbon", KartuDelegate::NilaiRole), QStringList({"Rp 30.000"}));
}

void TestAnalitikView::periodChipsAndYear() {
    TestEnv env;
    seed();
    AnalitikView view;
    tampilkan(view);
    QTRY_VERIFY(!view.sedangMemuat());

    auto chip = [&](const char* name) {
        QTest::mouseClick(view.findChild<QPushButton*>(name), Qt::LeftButton);
        QTRY_VERIFY(!view.sedangMemuat());
    };
    auto pickYear = [&](const QString& year) {
        auto* box = view.findChild<QComboBox*>("tahunDropdown");
        QVERIFY(box);
        box->setFocus();
        const int index = box->findText(year);
        QVERIFY(index >= 0);
        box->setCurrentIndex(index);
        // setCurrentIndex alone does not emit activated, so the signal is emitted here as a user's
        // choice would emit it.
        Q_EMIT box->activated(index);
        QTRY_VERIFY(!view.sedangMemuat());
    };
    pickYear("2025");
    chip("chipTahunIni");
    QCOMPARE(view.tanggalAwal(), QDate(2025, 1, 1));
    QCOMPARE(view.tanggalAkhir(), QDate(2025, 12, 31));
    // 2025 has sales on two days, the 3rd and the 5th of March.
    QCOMPARE(read(shown(view, "chartTrenOmset")).values.size(), 2);

    // Picking another year changes only the choice, and the selected chip does nothing.
    pickYear("2024");
    QCOMPARE(view.tahun(), QString("2024"));
    QCOMPARE(view.tanggalAwal(), QDate(2025, 1, 1));
    chip("chipTahunIni");
    QCOMPARE(view.tanggalAwal(), QDate(2025, 1, 1));
    chip("chipHariIni");
    QCOMPARE(view.tanggalAwal(), QDate(2025, 3, 5));
    // Today holds only the three small sales.
    QCOMPARE(read(shown(view, "chartTrenOmset")).values, QList<double>({60000}));
    chip("chipTahunIni");
    // The chip picks up the year chosen earlier only when it is pressed again after another chip.
    QCOMPARE(view.tanggalAwal(), QDate(2024, 1, 1));
    QCOMPARE(view.tanggalAkhir(), QDate(2024, 12, 31));
    // 2024 has no sales: the empty text replaces the trend chart.
    QCOMPARE(texts(view, "analitikKosong"), QStringList({"Belum ada data transaksi di periode ini"}));
    QVERIFY(!shown(view, "chartTrenOmset"));

    chip("chipMingguIni");
    // 5 March 2025 is a Wednesday; its week starts on Monday the 3rd.
    QCOMPARE(view.tanggalAwal(), QDate(2025, 3, 3));
    QCOMPARE(view.periodLabel(), QString("Minggu Ini"));
}

void TestAnalitikView::newerPeriodDropsTheOlderRead() {
    TestEnv env;
    seed();
    ReadGate gate;
    AnalitikView view;
    tampilkan(view);
    QTRY_COMPARE(gate.arrived(), 1);  // the month's trend is on its way, held at the gate
    QVERIFY(view.sedangMemuat());
    QVERIFY(view.findChild<QWidget*>("loadingIndicator")->isVisible());
    QTest::mouseClick(view.findChild<QPushButton*>("chipHariIni"), Qt::LeftButton);
    // Lets the held month read finish while today's read is already requested.
    gate.release(1);
    // Today's read has reached the worker, so the month's answer is back: it must not be drawn.
    QTRY_COMPARE(gate.arrived(), 2);
    // Gives a stale answer time to be drawn, if the page were to draw it.
    QTest::qWait(50);
    QVERIFY(view.sedangMemuat());
    QVERIFY(!shown(view, "chartTrenOmset"));
    // Lets today's read through.
    gate.openAll();
    QTRY_VERIFY(!view.sedangMemuat());
    auto* tren = shown(view, "chartTrenOmset");
    QVERIFY(tren);
    QCOMPARE(read(tren).values, QList<double>({60000}));
    // Every loading indicator, including one waiting for deletion, must be hidden.
    for (QWidget* w : view.findChildren<QWidget*>("loadingIndicator"))
        QVERIFY(!w->isVisible());
}

void TestAnalitikView::failedReadKeepsTheFigures() {
    TestEnv env;
    seed();
    AnalitikView view;
    tampilkan(view);
    QTRY_VERIFY(!view.sedangMemuat());
    // With the table renamed, every later read fails.
    db().execute("ALTER TABLE transaksi RENAME TO transaksi_lama");
    QTest::mouseClick(view.findChild<QPushButton*>("chipHariIni"), Qt::LeftButton);
    QTRY_VERIFY(!view.sedangMemuat());
    QLabel* notice = Notice::current(&view);
    QVERIFY(notice);
    QCOMPARE(notice->text(), QString("Gagal memuat data analitik!"));
    auto* tren = shown(view, "chartTrenOmset");
    QVERIFY(tren);
    // The month's chart stays drawn after the failed read for today.
    QCOMPARE(read(tren).values, QList<double>({2500000, 60000}));

    // Another view has no figures of its own to keep: it says that the read failed.
    QTest::mouseClick(view.findChild<QPushButton*>("viewJamSibukButton"), Qt::LeftButton);
    QTRY_VERIFY(!view.sedangMemuat());
    QVERIFY(!shown(view, "chartTrenOmset"));
    QCOMPARE(texts(view, "analitikKosong"), QStringList({"Gagal memuat data analitik!"}));
}

// QTEST_MAIN creates the application object that the page's widgets need.
QTEST_MAIN(TestAnalitikView)
#include "tst_analitik_view.moc"
