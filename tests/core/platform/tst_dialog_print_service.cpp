/*
 * Prints a receipt and a kasbon payment proof through DialogPrintService onto a QPrinter writing
 * PDF with a Letter or A4 page, as the system dialog would leave it. The written file's page size
 * is read back with the pdfinfo tool. The document's own page size must win, matching
 * doc.pageSizePt within one point in width and height.
 */
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "core/platform/clock.h"
#include "core/platform/widgets/dialog_print_service.h"
#include "modules/kasbon/controller/bukti_kasbon.h"
#include "modules/kasir/controller/struk_builder.h"
#include "support/test_env.h"

namespace {

// Parses pdfinfo's "Page size: W x H pts" line; a failed run, a run over 30 seconds or output
// without that line gives a default QSizeF, which isValid() reports as invalid.
QSizeF pageSize(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts"))
            .match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

// A one-line receipt whose amounts agree: 2 kg at 17400 makes the 34800 total, and 50000 paid
// leaves 15200 change.
PrintDocument struk() {
    StrukData d;
    d.isiDataToko({{QStringLiteral("nama_toko"), QStringLiteral("Toko Maju Jaya")}});
    d.noFaktur = QStringLiteral("N-251231235959");
    d.waktu = Clock::instance().now();
    d.namaKasir = QStringLiteral("Rina");
    d.items = {{QStringLiteral("Gula Pasir"), 2, QStringLiteral("kg"), 17400, 0}};
    d.totalBayar = 34800;
    d.bayar = 50000;
    d.kembalian = 15200;
    return StrukBuilder::dokumen(d);
}

PrintDocument buktiKasbon() {
    BuktiKasbonData d;
    d.namaToko = QStringLiteral("Toko Maju Jaya");
    d.namaMember = QStringLiteral("Budi Santoso");
    d.bayar = {QStringLiteral("CCL-20250305090700"), Clock::instance().now(), 50000, 20000, 30000};
    return BuktiKasbon::dokumen(d);
}

}  // namespace

// The print path after the system dialog: whatever page the dialog left on the printer (its default
// Letter or A4 when a printer or "Print to File" is picked), the document prints on its own 58 mm page.
class TestDialogPrintService : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void printsOnTheRollPage_data();
    void printsOnTheRollPage();
};

void TestDialogPrintService::printsOnTheRollPage_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("dialogPage");
    QTest::newRow("receipt after Letter") << "struk" << int(QPageSize::Letter);
    QTest::newRow("receipt after A4") << "struk" << int(QPageSize::A4);
    QTest::newRow("kasbon proof after Letter") << "kasbon" << int(QPageSize::Letter);
}

void TestDialogPrintService::printsOnTheRollPage() {
    QFETCH(QString, kind);
    QFETCH(int, dialogPage);
    TestEnv env;
    const PrintDocument doc = kind == "struk" ? struk() : buktiKasbon();
    // 58 mm is 58 / 25.4 × 72 ≈ 164.4 pt, so both documents must already carry a roll-width page
    // before printing; a wrong size is then caught here rather than blamed on the printer.
    QVERIFY(doc.pageSizePt.width() > 164 && doc.pageSizePt.width() < 165);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cetak.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    // What the dialog leaves behind when the user picks "Print to File".
    printer.setPageSize(QPageSize(QPageSize::PageSizeId(dialogPage)));

    QString error;
    // On failure cetakDi leaves its reason in error, which is printed as the failure message.
    QVERIFY2(DialogPrintService::cetakDi(printer, doc, &error), qPrintable(error));
    const QSizeF page = pageSize(path);
    QVERIFY2(page.isValid(), "pdfinfo could not read the printed file");
    // Qt's printer rounds the page box to whole points.
    QVERIFY2(qAbs(page.width() - doc.pageSizePt.width()) <= 1.0, qPrintable(QString::number(page.width())));
    QVERIFY2(qAbs(page.height() - doc.pageSizePt.height()) <= 1.0,
             qPrintable(QString::number(page.height())));
}

QTEST_MAIN(TestDialogPrintService)
#include "tst_dialog_print_service.moc"
