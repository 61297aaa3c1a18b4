/*
 * Renders the printed receipt as a PDF and checks it from two sides. One side is the StrukLayout
 * that StrukBuilder computes; the other is the file itself, read back by the poppler tools pdfinfo
 * and pdftotext run as child processes. penjualanLengkap builds a member's credit sale with a
 * points discount, so that every optional section appears, and its figures are traced through the
 * expected lines. The layout tests check fonts, alignment to the margins of the 58 mm roll, rule
 * lines and the closing paper feed. The remaining tests print through TestEnv's printer and
 * rewrite the PDF page box in place, including the failures each path must report.
 */
#include <QFontInfo>
#include <QFontMetricsF>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include "core/platform/clock.h"
#include "core/platform/print_service.h"
#include "modules/kasir/controller/struk_builder.h"
#include "support/test_env.h"

namespace {

// A member's credit sale with a points discount: every optional part of the printed receipt shows.
StrukData penjualanLengkap(int jumlahBaris) {
    StrukData d;
    d.isiDataToko({{QStringLiteral("nama_toko"), QStringLiteral("Toko Maju Jaya")},
                   {QStringLiteral("alamat_toko"), QStringLiteral("Jl. Merdeka 10, Bandung")},
                   {QStringLiteral("no_wa_toko"), QStringLiteral("0812-3456-789")},
                   {QStringLiteral("pesan_struk"), QStringLiteral("Terima kasih, datang lagi ya!")}});
    d.noFaktur = QStringLiteral("N-250305090700");
    d.waktu = Clock::instance().now();
    d.namaKasir = QStringLiteral("Rina");
    d.items = {{QStringLiteral("Gula Pasir"), 2.5, QStringLiteral("kg"), 17400, 0}};
    // The first row is always 2,5 kg of sugar. Each further row is a 12.500 coffee sachet,
    // numbered from 1.
    for (int i = 1; i < jumlahBaris; ++i)
        d.items.append({QStringLiteral("Kopi Sachet %1").arg(i), 1, QStringLiteral("Pak"), 12500, 0});
    double total = 0;
    for (const StrukItem& item : d.items)
        total += item.subtotal();
    d.member = StrukMember{QStringLiteral("Siti Aminah"), QStringLiteral("0813"), 10000, 300};
    d.diskonPoin = 3500;
    d.poinDipakai = 35;
    d.poinDidapat = 2;
    // With two rows, 43.500 + 12.500 = 56.000. Less the 3.500 discount for 35 points, 52.500 is
    // due.
    d.totalBayar = total - d.diskonPoin;
    // Paying 20.000 puts 32.500 on credit, making 42.500 in all with the earlier 10.000. The
    // points come to 300 - 35 + 2 = 267.
    d.bayar = 20000;
    d.kembalian = 0;
    d.isKasbon = true;
    return d;
}

// Returns an empty string when the program cannot start, runs past 30 seconds or exits non-zero.
// Callers therefore see any failure as no output.
QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

QSizeF pageSize(const QString& pdf) {
    // Reads the size in points from pdfinfo's Page size line. An empty size makes the comparisons
    // that follow fail.
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts"))
            .match(run(QStringLiteral("pdfinfo"), {pdf}));
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

QString simplified(const QString& text) {
    return text.simplified();
}

// True when every fragment occurs in the text, each after the one before.
bool inOrder(const QString& text, const QStringList& fragments, QString* missing) {
    // Whitespace is collapsed on both sides, so pdftotext's column spacing does not matter.
    const QString flat = simplified(text);
    qsizetype from = 0;
    for (const QString& f : fragments) {
        const qsizetype at = flat.indexOf(simplified(f), from);
        if (at < 0) {
            *missing = f;
            return false;
        }
        // The search resumes after the end of the last match, so a repeated fragment must occur
        // again further on.
        from = at + simplified(f).size();
    }
    return true;
}

}  // namespace

class TestStrukPdf : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void fontHasHelveticaMetrics();
    void pageIsRollWideAndAsLongAsItsContent();
    void everyLineInOrder();
    void longInvoiceKeepsItsDateBeside();
    void layoutStyles();
    void printsStoredSaleTimeAndReportsFailures();
    void pageBoxFailuresAreReported_data();
    void pageBoxFailuresAreReported();
};

// QProcess::execute returns a negative value when the program cannot be started or crashes.
void TestStrukPdf::initTestCase() {
    // The set-up installs poppler-utils: without it these checks would prove nothing, so they fail.
    if (QProcess::execute(QStringLiteral("pdftotext"), {QStringLiteral("-v")}) < 0)
        QFAIL("pdftotext (poppler-utils) is not installed");
}

void TestStrukPdf::fontHasHelveticaMetrics() {
    // The receipt font must resolve to one of these three families. The failure message names the
    // family that was found.
    const QString family = QFontInfo(StrukLayout::font(false, 9)).family();
    QVERIFY2(
        QStringList({QStringLiteral("Liberation Sans"), QStringLiteral("Arial"), QStringLiteral("Helvetica")})
            .contains(family),
        qPrintable(family));
}

void TestStrukPdf::pageIsRollWideAndAsLongAsItsContent() {
    TestEnv env;
    QString error;
    const QString satu = env.dataDir() + QStringLiteral("/satu.pdf");
    const QString lima = env.dataDir() + QStringLiteral("/lima.pdf");
    QVERIFY2(StrukBuilder::simpanPdf(penjualanLengkap(1), satu, &error), qPrintable(error));
    QVERIFY2(StrukBuilder::simpanPdf(penjualanLengkap(5), lima, &error), qPrintable(error));

    const QSizeF s1 = pageSize(satu);
    const QSizeF s5 = pageSize(lima);
    // 164,4 points is 58 mm, the roll width, whatever the number of lines.
    QCOMPARE(qRound(s1.width() * 10), 1644);
    QCOMPARE(qRound(s5.width() * 10), 1644);
    // The page is exactly the laid-out content plus the margins, and each line adds to it.
    QVERIFY(qAbs(s1.height() - StrukBuilder::layout(penjualanLengkap(1)).tinggi()) < 0.5);
    QVERIFY(qAbs(s5.height() - StrukBuilder::layout(penjualanLengkap(5)).tinggi()) < 0.5);
    // Four more cart lines: a name line and a price row each.
    const qreal line = QFontMetricsF(StrukLayout::font(false, StrukLayout::kUkuranTeks)).height();
    QVERIFY2(qAbs(s5.height() - s1.height() - 8 * line) < 0.01,
             qPrintable(QStringLiteral("%1 -> %2").arg(s1.height()).arg(s5.height())));
}

void TestStrukPdf::everyLineInOrder() {
    TestEnv env;
    const QString pdf = env.dataDir() + QStringLiteral("/struk.pdf");
    // A null error pointer is accepted when the reason is not needed.
    QVERIFY(StrukBuilder::simpanPdf(penjualanLengkap(2), pdf, nullptr));
    // -layout keeps each receipt row on one text line, and the trailing - sends the text to
    // standard output.
    const QString text =
        run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY(!text.isEmpty());
    // Gula 2.5 x 17.400 = 43.500, kopi 12.500: total 56.000, less 3.500 from points = 52.500.
    const QStringList expected = {
        QStringLiteral("TOKO MAJU JAYA"),
        QStringLiteral("Jl. Merdeka 10, Bandung"),
        QStringLiteral("Telp/WA: 0812-3456-789"),
        QStringLiteral("No. : N-250305090700 05-03-2025"),
        QStringLiteral("Kasir: Rina 09:07"),
        QStringLiteral("Pel. : Siti Aminah"),
        QStringLiteral("GULA PASIR"),
        QStringLiteral("17.400 x 2,500 KG = 43.500"),
        QStringLiteral("KOPI SACHET 1"),
        QStringLiteral("12.500 x 1 PAK = 12.500"),
        QStringLiteral("BRS=2 , QTY=3,5"),
        QStringLiteral("Subtotal = 56.000"),
        QStringLiteral("Tukar Poin (35) = - 3.500"),
        QStringLiteral("TOTAL = 52.500"),
        QStringLiteral("Tunai = 20.000"),
        QStringLiteral("Kembali = 0"),
        QStringLiteral("TAMBAH KASBON"),
        QStringLiteral("Hutang Baru: Rp 32.500"),
        QStringLiteral("SISA HUTANG: Rp 42.500"),
        QStringLiteral("TOTAL POIN: 267 Pts"),
        QStringLiteral("Terima kasih, datang lagi ya!"),
        QStringLiteral(". ."),  // the paper feed: a dot, then the white dot
    };
    QString missing;
    // On failure, the message names the first missing fragment and shows the whole text.
    QVERIFY2(inOrder(text, expected, &missing), qPrintable(missing + QStringLiteral(" in:\n") + text));
    // With a points discount the BRS row carries no amount.
    QVERIFY2(!simplified(text).contains(QStringLiteral("QTY=3,5 52.500")), qPrintable(text));
}

// The longest invoice number (December, a two-digit hour) and the date share the header's first line
// on 58 mm paper, inside the margins and apart.
void TestStrukPdf::longInvoiceKeepsItsDateBeside() {
    TestEnv env;
    StrukData d = penjualanLengkap(1);
    d.noFaktur = QStringLiteral("N-251231235959");
    d.waktu = QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59));
    // The header's date is found by comparing with d.tanggal(), the same text the layout draws.
    const StrukLayout layout = StrukBuilder::layout(d);
    const StrukLayout::Baris* nomor = nullptr;
    const StrukLayout::Baris* tanggal = nullptr;
    for (const StrukLayout::Baris& b : layout.baris()) {
        if (b.text == QStringLiteral("No. : N-251231235959"))
            nomor = &b;
        if (b.text == d.tanggal())
            tanggal = &b;
    }
    QVERIFY(nomor && tanggal);
    // A shared baseline means the number and the date sit on one line, and the number ends before
    // the date begins.
    QCOMPARE(tanggal->baseline, nomor->baseline);
    QVERIFY(nomor->rect.right() < tanggal->rect.left());
    QVERIFY(nomor->rect.left() >= StrukLayout::kMargin - 0.01);
    QVERIFY(tanggal->rect.right() <= StrukLayout::kLebarKertas - StrukLayout::kMargin + 0.01);
    // Smaller only as far as it must be: never under 7 points.
    QVERIFY(nomor->font.pixelSize() >= 7);
}

void TestStrukPdf::layoutStyles() {
    const StrukLayout l = StrukBuilder::layout(penjualanLengkap(2));
    // find returns a copy of the first row with that text, or a default Baris. A missing text
    // therefore shows up as a failed check.
    auto find = [&l](const QString& text) {
        for (const StrukLayout::Baris& b : l.baris())
            if (b.text == text)
                return b;
        return StrukLayout::Baris{};
    };
    const qreal left = StrukLayout::kMargin;
    const qreal right = StrukLayout::kLebarKertas - StrukLayout::kMargin;

    const auto header = find(QStringLiteral("TOKO MAJU JAYA"));
    QVERIFY(header.font.bold());
    QCOMPARE(header.font.pixelSize(), 12);
    QVERIFY(qAbs(header.rect.center().x() - StrukLayout::kLebarKertas / 2) < 0.01);
    // The header is centred on the paper and starts at the top margin.
    QCOMPARE(header.rect.top(), StrukLayout::kMargin);

    // Rows: the label at the left edge, the amount ending at the right edge, on the same line.
    const auto label = find(QStringLiteral("TOTAL      ="));
    const auto amount = find(QStringLiteral("52.500"));
    QVERIFY(label.font.bold() && amount.font.bold());
    QCOMPARE(label.rect.left(), left);
    QVERIFY(qAbs(amount.rect.right() - right) < 0.01);
    QCOMPARE(label.baseline, amount.baseline);
    QVERIFY(!find(QStringLiteral("Tunai      =")).font.bold());
    QVERIFY(!find(QStringLiteral("Subtotal   =")).font.bold());
    QVERIFY(qAbs(find(QStringLiteral("56.000")).rect.right() - right) < 0.01);

    for (const QString& t : {QStringLiteral("TAMBAH KASBON"), QStringLiteral("SISA HUTANG: Rp 42.500"),
                             QStringLiteral("TOTAL POIN: 267 Pts")}) {
        // The KASBON heading, the remaining debt and the points total are bold at 10 pixels. The
        // new-debt line is plain at 9.
        QVERIFY2(find(t).font.bold() && find(t).font.pixelSize() == 10, qPrintable(t));
    }
    QVERIFY(!find(QStringLiteral("Hutang Baru: Rp 32.500")).font.bold());
    QCOMPARE(find(QStringLiteral("Hutang Baru: Rp 32.500")).font.pixelSize(), 9);

    int rules = 0;
    qreal lastBaseline = 0;
    for (const StrukLayout::Baris& b : l.baris()) {
        rules += b.rule ? 1 : 0;
        QVERIFY2(b.rect.left() >= left - 0.01 && b.rect.right() <= right + 0.01, qPrintable(b.text));
        lastBaseline = std::max(lastBaseline, b.baseline);
    }
    QCOMPARE(rules, 4);  // under the header, under the lines, above KASBON, above POIN
    // The last mark is the white 1-point dot, 50 points below the dot before it, and the page ends
    // one margin below it.
    const StrukLayout::Baris& last = l.baris().constLast();
    QCOMPARE(last.text, QStringLiteral("."));
    QCOMPARE(last.color, QColor(Qt::white));
    QCOMPARE(last.font.pixelSize(), 1);
    const StrukLayout::Baris& feed = l.baris().at(l.baris().size() - 2);
    QCOMPARE(feed.text, QStringLiteral("."));
    QVERIFY(qAbs(last.rect.top() - feed.rect.bottom() - 50) < 0.01);
    QVERIFY(qAbs(l.tinggi() - (last.rect.bottom() + StrukLayout::kMargin)) < 0.01);

    // A long name wraps inside the margins instead of running off the paper.
    StrukData panjang = penjualanLengkap(1);
    panjang.items[0].nama = QStringLiteral("Minyak Goreng Kemasan Premium Pouch Isi Ulang Dua Liter");
    const StrukLayout lp = StrukBuilder::layout(panjang);
    // The long name wraps into several lines, so one item fewer shrinks the page by less than 20
    // points.
    QVERIFY(lp.tinggi() > l.tinggi() - 20);  // one item less, but the name takes several lines
    for (const StrukLayout::Baris& b : lp.baris())
        QVERIFY2(b.rect.right() <= right + 0.01, qPrintable(b.text));
}

void TestStrukPdf::printsStoredSaleTimeAndReportsFailures() {
    TestEnv env;
    const StrukData d = penjualanLengkap(1);  // stored at 09:07 on 5 March 2025
    // 61 seconds move the test clock from 09:07 into 09:08, so a receipt stamped at print time
    // would show 09:08.
    env.clock().advanceMs(61 * 1000);         // printed in the next minute
    QString error;
    QVERIFY2(StrukBuilder::cetakStruk(d, &error), qPrintable(error));
    // TestEnv's printer keeps the path of each PDF it receives.
    QCOMPARE(env.printer().written().size(), 1);
    const QString text =
        run(QStringLiteral("pdftotext"),
            {QStringLiteral("-layout"), env.printer().written().first(), QStringLiteral("-")});
    QVERIFY2(simplified(text).contains(QStringLiteral("No. : N-250305090700 05-03-2025")), qPrintable(text));
    QVERIFY2(simplified(text).contains(QStringLiteral("Kasir: Rina 09:07")), qPrintable(text));
    QVERIFY(!text.contains(QStringLiteral("09:08")));

    // With a failure set, cetakStruk returns false, passes on the printer's message, and nothing
    // more is written.
    env.printer().setFailure(QStringLiteral("Printer tidak ditemukan"));
    error.clear();
    QVERIFY(!StrukBuilder::cetakStruk(d, &error));
    QCOMPARE(error, QStringLiteral("Printer tidak ditemukan"));
    QCOMPARE(env.printer().written().size(), 1);
}

void TestStrukPdf::pageBoxFailuresAreReported_data() {
    QTest::addColumn<QByteArray>("pdf");
    QTest::addColumn<QByteArray>("after");  // empty: refused, the bytes untouched
    // The box is rewritten for 164,4 x 299,6 points. The bottom moves to 0,4 so that 300 - 0,4 =
    // 299,6, and spaces pad the text back to its old length.
    QTest::newRow("exact box, padded to its old length")
        << QByteArray("<< /MediaBox [0 0 164.0000 300.0000] >>")
        << QByteArray("<< /MediaBox [0 0.4 164.4 300      ] >>");
    // Each refused row leaves the bytes as they were: no box, two boxes, an unclosed box, three
    // numbers, a non-number, or a box too short to hold the new figures.
    QTest::newRow("no page box") << QByteArray("<< /Type /Page >>") << QByteArray();
    QTest::newRow("two pages") << QByteArray("/MediaBox [0 0 1 2] /MediaBox [0 0 1 2]") << QByteArray();
    QTest::newRow("box never closed") << QByteArray("/MediaBox [0 0 164 300") << QByteArray();
    QTest::newRow("three numbers") << QByteArray("/MediaBox [0 164 300]") << QByteArray();
    QTest::newRow("not a number") << QByteArray("/MediaBox [0 0 164 abc]") << QByteArray();
    QTest::newRow("no room for the exact figures") << QByteArray("/MediaBox [0 0 1 300]") << QByteArray();
}

void TestStrukPdf::pageBoxFailuresAreReported() {
    QFETCH(QByteArray, pdf);
    QFETCH(QByteArray, after);
    QByteArray bytes = pdf;
    // An empty string means success; otherwise the string holds the reason.
    const QString error = PdfWriter::setExactPageBox(bytes, QSizeF(164.4, 299.6));
    QCOMPARE(error.isEmpty(), !after.isEmpty());
    QCOMPARE(bytes, after.isEmpty() ? pdf : after);
    // The length never changes, so byte offsets elsewhere in the PDF still point to the same
    // places.
    QCOMPARE(bytes.size(), pdf.size());

    // A file that cannot be written is a failure with its path, never a success.
    TestEnv env;
    QString writeError;
    // The tidak/ada directories are never created, so the file cannot be opened for writing.
    const QString path = env.dataDir() + QStringLiteral("/tidak/ada/struk.pdf");
    QVERIFY(!StrukBuilder::simpanPdf(penjualanLengkap(1), path, &writeError));
    QVERIFY2(writeError.startsWith(QStringLiteral("File PDF tidak dapat ditulis: ") + path),
             qPrintable(writeError));
}

QTEST_MAIN(TestStrukPdf)
#include "tst_struk_pdf.moc"
