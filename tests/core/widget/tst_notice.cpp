#include <QLabel>
#include <QTest>

#include "core/widget/notice.h"
#include "support/test_env.h"

// The bottom notice is as wide as its text needs, up to the window, and never clipped.
class TestNotice : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fitsItsText_data();
    void fitsItsText();
};

void TestNotice::fitsItsText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("lines");  // text lines as shown
    QTest::newRow("short refusal on one line") << "Barang tidak ditemukan!" << 1;
    QTest::newRow("two lines as written") << "Transaksi berhasil!\nGagal membuka WhatsApp!" << 2;
    QTest::newRow("longer than the window wraps inside it")
        << QString(
               "GAGAL! Harga Minyak Goreng Kemasan Premium Pouch Isi Ulang Dua Liter untuk satuan Dus "
               "belum disetting (Rp 0). ")
               .repeated(3)
        << 0;
}

void TestNotice::fitsItsText() {
    QFETCH(QString, text);
    QFETCH(int, lines);
    TestEnv env;
    QWidget window;
    window.resize(1366, 768);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // A wider notice before must not leave its size behind.
    Notice::error(&window, QString(200, 'x'));
    Notice::error(&window, text);
    QLabel* label = Notice::current(&window);
    QVERIFY(label);
    const QRect shown = label->geometry();
    QVERIFY(window.rect().contains(shown));
    // All of the text fits in the label's box at its width.
    QVERIFY2(label->heightForWidth(shown.width()) <= shown.height(),
             qPrintable(QString("%1 > %2").arg(label->heightForWidth(shown.width())).arg(shown.height())));
    const int lineHeight = label->fontMetrics().lineSpacing();
    const QRect content = label->contentsRect();
    if (lines > 0) {
        // Exactly as many lines as the text has: nothing wrapped into extra, cut lines.
        QVERIFY2(content.height() < (lines + 1) * lineHeight, qPrintable(QString::number(content.height())));
        QVERIFY(shown.width() < window.width() - 40);
        for (const QString& line : text.split('\n'))
            QVERIFY(content.width() >= label->fontMetrics().horizontalAdvance(line));
    } else {
        QCOMPARE(shown.width(), window.width() - 40);
        QVERIFY(content.height() >= 2 * lineHeight);
    }
    // Centred at the bottom, clear of the edge.
    QVERIFY(qAbs(shown.center().x() - window.width() / 2) <= 1);
    QCOMPARE(shown.bottom() + 1, window.height() - 24);
}

QTEST_MAIN(TestNotice)
#include "tst_notice.moc"
