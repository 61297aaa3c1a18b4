/*
 * Tests AnalitikChart's static chart helpers on fixed inputs: number abbreviations, bar width,
 * axis maximum, and two-line product labels. Also covered are hour buckets and their labels,
 * arrears day counts with their colours and subtitles, date ranges for each period label, and the
 * year choices. Every date is passed in explicitly, so no case depends on the real clock except
 * where the helper itself reads it.
 */
#include <QTest>

#include "modules/analitik/controller/analitik_chart.h"

class TestAnalitikChart : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void singkatan_data();
    void singkatan();
    void lebarDanSkala();
    void labelBarang_data();
    void labelBarang();
    void jamSibuk();
    void tunggakan_data();
    void tunggakan();
    void periode_data();
    void periode();
    void pilihanTahun();
};

// The expected results follow one pattern: 0 gives an empty label, a million and up gives one
// decimal and "Jt", a thousand and up a whole number and "Rb", and below that the value rounded,
// so 12.6 gives "13".
void TestAnalitikChart::singkatan_data() {
    QTest::addColumn<double>("nilai");
    QTest::addColumn<QString>("label");
    QTest::newRow("nol") << 0.0 << "";
    QTest::newRow("600000 + 1900000") << 2500000.0 << "2.5 Jt";
    QTest::newRow("tepat sejuta") << 1000000.0 << "1.0 Jt";
    QTest::newRow("ribuan") << 750000.0 << "750 Rb";
    QTest::newRow("tepat seribu") << 1000.0 << "1 Rb";
    QTest::newRow("di bawah seribu") << 999.0 << "999";
    QTest::newRow("pecahan kecil") << 12.6 << "13";
}

void TestAnalitikChart::singkatan() {
    QFETCH(double, nilai);
    QFETCH(QString, label);
    QCOMPARE(AnalitikChart::singkatan(nilai), label);
}

void TestAnalitikChart::lebarDanSkala() {
    // Up to 15 bars are 35 wide; at 16 they narrow to 12.
    QCOMPARE(AnalitikChart::lebarBatang(1), 35);
    QCOMPARE(AnalitikChart::lebarBatang(15), 35);
    QCOMPARE(AnalitikChart::lebarBatang(16), 12);
    // Two sales of one day in one bar.
    QCOMPARE(AnalitikChart::skalaMaks({2500000, 100000}, 1.2, 100000), 3000000.0);
    QCOMPARE(AnalitikChart::skalaMaks({}, 1.2, 100000), 100000.0);
    QCOMPARE(AnalitikChart::skalaMaks({0, 0}, 1.15, 100), 100.0);
    QCOMPARE(AnalitikChart::skalaMaks({20, 40}, 1.15, 100), 46.0);
    QCOMPARE(AnalitikChart::skalaMaks({-5000}, 1.2, 100000), 100000.0);
    // labelNilaiBarang abbreviates only for "omset" and gives an empty text for 0. warnaBarang
    // gives index 10 the same colour as index 0.
    QCOMPARE(AnalitikChart::labelHari("2025-03-07"), QString("07/03"));
    QCOMPARE(AnalitikChart::labelNilaiBarang(24, "qty"), QString("24"));
    QCOMPARE(AnalitikChart::labelNilaiBarang(750000, "omset"), QString("750 Rb"));
    QCOMPARE(AnalitikChart::labelNilaiBarang(0, "qty"), QString());
    QCOMPARE(AnalitikChart::warnaBarang(0), AnalitikChart::warnaBarang(10));
    QVERIFY(AnalitikChart::warnaBarang(0) != AnalitikChart::warnaBarang(1));
}

// In the expected labels, the first word goes on top and the rest below. Runs of spaces collapse,
// and a long rest is cut and ends in "...", while the 11- and 12-character rests stay whole.
void TestAnalitikChart::labelBarang_data() {
    QTest::addColumn<QString>("nama");
    QTest::addColumn<QString>("atas");
    QTest::addColumn<QString>("bawah");
    QTest::newRow("dipotong") << "Mie Goreng Rasa Ayam Bawang"
                              << "Mie"
                              << "Goreng Rasa ...";
    QTest::newRow("sebelas huruf utuh") << "Sabun Cuci Piring"
                                        << "Sabun"
                                        << "Cuci Piring";
    QTest::newRow("dua belas huruf utuh") << "Susu Kental Manis"
                                          << "Susu"
                                          << "Kental Manis";
    QTest::newRow("satu kata") << "Aqua"
                               << "Aqua"
                               << "";
    QTest::newRow("spasi ganda") << "  Kopi   Kapal  Api "
                                 << "Kopi"
                                 << "Kapal Api";
}

void TestAnalitikChart::labelBarang() {
    QFETCH(QString, nama);
    QFETCH(QString, atas);
    QFETCH(QString, bawah);
    const auto label = AnalitikChart::labelBarang(nama);
    QCOMPARE(label.first, atas);
    QCOMPARE(label.second, bawah);
}

void TestAnalitikChart::jamSibuk() {
    // Sales at 08:15 and 08:50 and one at 13:05, with rows the chart must ignore.
    const QList<QVariantMap> rows{{{"jam", "08"}, {"total_trx", 2}}, {{"jam", "13"}, {"total_trx", 1}},
                                  {{"jam", "24"}, {"total_trx", 9}}, {{"jam", "-1"}, {"total_trx", 9}},
                                  {{"jam", ""}, {"total_trx", 9}},   {{"jam", "x:"}, {"total_trx", 9}}};
    // Hours "24", "-1", "" and "x:" are dropped, so the 24 buckets add up to 3, and only the
    // busiest hour, 8, is marked.
    const QList<int> buckets = AnalitikChart::jamBuckets(rows);
    QCOMPARE(buckets.size(), 24);
    QCOMPARE(buckets[8], 2);
    QCOMPARE(buckets[13], 1);
    QCOMPARE(std::accumulate(buckets.begin(), buckets.end(), 0), 3);
    const QList<bool> opaque = AnalitikChart::jamTerpadat(buckets);
    QVERIFY(opaque[8]);
    QVERIFY(!opaque[13]);
    QCOMPARE(opaque.count(true), 1);
    // Wide bars: every hour in two digits; tighter, every third; tighter still, every sixth.
    QCOMPARE(AnalitikChart::labelJam(8, 30), QString("08"));
    QCOMPARE(AnalitikChart::labelJam(13, 22), QString("13"));
    QCOMPARE(AnalitikChart::labelJam(0, 15), QString("00"));
    QCOMPARE(AnalitikChart::labelJam(21, 15), QString("21"));
    QCOMPARE(AnalitikChart::labelJam(8, 15), QString());
    QCOMPARE(AnalitikChart::labelJam(18, 5), QString("18"));
    QCOMPARE(AnalitikChart::labelJam(9, 5), QString());
}

// A missing or unreadable date counts as 0 days, with the subtitle showing "-" or the raw text. Up
// to 14 days is the "hijau" band, 15 through 30 is "oranye", and 31 onwards is "merah".
void TestAnalitikChart::tunggakan_data() {
    QTest::addColumn<QVariant>("tanggal");
    QTest::addColumn<qint64>("hari");
    QTest::addColumn<QString>("warna");
    QTest::addColumn<QString>("subjudul");
    // Now is 2025-03-05 09:07.
    QTest::newRow("tanpa tanggal") << QVariant() << qint64(0) << "hijau"
                                   << "Nunggak sejak: - (0 hari)";
    QTest::newRow("tidak terbaca") << QVariant("kemarin") << qint64(0) << "hijau"
                                   << "Nunggak sejak: kemarin (0 hari)";
    QTest::newRow("hari ini") << QVariant("2025-03-05") << qint64(0) << "hijau"
                              << "Nunggak sejak: 2025-03-05 (0 hari)";
    QTest::newRow("14 hari") << QVariant("2025-02-19") << qint64(14) << "hijau"
                             << "Nunggak sejak: 2025-02-19 (14 hari)";
    QTest::newRow("15 hari") << QVariant("2025-02-18") << qint64(15) << "oranye"
                             << "Nunggak sejak: 2025-02-18 (15 hari)";
    QTest::newRow("30 hari") << QVariant("2025-02-03") << qint64(30) << "oranye"
                             << "Nunggak sejak: 2025-02-03 (30 hari)";
    QTest::newRow("31 hari") << QVariant("2025-02-02") << qint64(31) << "merah"
                             << "Nunggak sejak: 2025-02-02 (31 hari)";
}

void TestAnalitikChart::tunggakan() {
    QFETCH(QVariant, tanggal);
    QFETCH(qint64, hari);
    QFETCH(QString, warna);
    QFETCH(QString, subjudul);
    const QDateTime now(QDate(2025, 3, 5), QTime(9, 7));
    QCOMPARE(AnalitikChart::hariTunggakan(tanggal, now), hari);
    const QHash<QString, QColor> colours{{"hijau", AnalitikChart::warnaTunggakan(0)},
                                         {"oranye", AnalitikChart::warnaTunggakan(20)},
                                         {"merah", AnalitikChart::warnaTunggakan(100)}};
    // The three reference colours must all differ, or a day count could match the colour of the
    // wrong band.
    QCOMPARE(QSet<QRgb>({colours["hijau"].rgba(), colours["oranye"].rgba(), colours["merah"].rgba()}).size(),
             3);
    QCOMPARE(AnalitikChart::warnaTunggakan(hari), colours[warna]);
    QCOMPARE(AnalitikChart::subjudulTunggakan(tanggal, hari), subjudul);
}

// "Tahun Ini" uses the given year when it is a number and today's year otherwise. The other labels
// ignore the year: "Hari Ini" is today only, "Minggu Ini" runs from the week's Monday to today,
// and "Bulan Ini" covers the whole month.
void TestAnalitikChart::periode_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("tahun");
    QTest::addColumn<QDate>("awal");
    QTest::addColumn<QDate>("akhir");
    // Today is Thursday 5 March 2026.
    QTest::newRow("tahun 2025") << "Tahun Ini"
                                << "2025" << QDate(2025, 1, 1) << QDate(2025, 12, 31);
    QTest::newRow("tahun 2024") << "Tahun Ini"
                                << "2024" << QDate(2024, 1, 1) << QDate(2024, 12, 31);
    QTest::newRow("tahun bukan angka") << "Tahun Ini"
                                       << "dua ribu" << QDate(2026, 1, 1) << QDate(2026, 12, 31);
    QTest::newRow("hari ini") << "Hari Ini"
                              << "2025" << QDate(2026, 3, 5) << QDate(2026, 3, 5);
    QTest::newRow("minggu ini") << "Minggu Ini"
                                << "2025" << QDate(2026, 3, 2) << QDate(2026, 3, 5);
    QTest::newRow("bulan ini") << "Bulan Ini"
                               << "2025" << QDate(2026, 3, 1) << QDate(2026, 3, 31);
}

void TestAnalitikChart::periode() {
    QFETCH(QString, label);
    QFETCH(QString, tahun);
    QFETCH(QDate, awal);
    QFETCH(QDate, akhir);
    const auto p = AnalitikChart::periode(label, QDate(2026, 3, 5), tahun);
    QCOMPARE(p.first, awal);
    QCOMPARE(p.second, akhir);
}

void TestAnalitikChart::pilihanTahun() {
    // A given year of 2025 lists three years ending one past it, while 2027 stretches the list to
    // end at 2027.
    QCOMPARE(AnalitikChart::pilihanTahun(2025), QStringList({"2024", "2025", "2026"}));
    QCOMPARE(AnalitikChart::pilihanTahun(2027), QStringList({"2024", "2025", "2026", "2027"}));
}

QTEST_GUILESS_MAIN(TestAnalitikChart)
#include "tst_analitik_chart.moc"
