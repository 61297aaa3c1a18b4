/*
 * Checks that, once TerjemahanQt::pasang has run on the application, Qt's message box, non-native
 * save dialog, print dialog and printer properties dialog show every Indonesian text listed in
 * their data row and none of the listed English ones, and that the date picker's calendar names
 * its month and days in Indonesian. initTestCase runs before every row, so each later check
 * depends on its two pasang calls succeeding. texts() gathers the visible strings of one widget
 * tree, and dialogTexts compares that list with the row. The properties dialog is read from a
 * zero-delay timer because it runs its own event loop.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "core/widget/terjemahan_qt.h"
#include "modules/pengaturan/view/tanggal_picker_dialog.h"

namespace {

// findChildren searches the whole tree, so nested widgets count too. Every combo entry is taken,
// not just the current one. Window titles are not collected here.
QStringList texts(QWidget* root) {
    QStringList out;
    for (QLabel* l : root->findChildren<QLabel*>())
        out << l->text();
    for (QAbstractButton* b : root->findChildren<QAbstractButton*>())
        out << b->text();
    for (QGroupBox* g : root->findChildren<QGroupBox*>())
        out << g->title();
    for (QTabWidget* t : root->findChildren<QTabWidget*>()) {
        for (int i = 0; i < t->count(); ++i)
            out << t->tabText(i);
    }
    for (QComboBox* c : root->findChildren<QComboBox*>()) {
        for (int i = 0; i < c->count(); ++i)
            out << c->itemText(i);
    }
    return out;
}

}  // namespace

// Qt's own dialogs, as a shop meets them, speak Indonesian once the program's catalogue is installed;
// the calendar names its months and days in Indonesian.
class TestTerjemahanQt : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void dialogTexts_data();
    void dialogTexts();
    void calendarIsIndonesian();
};

void TestTerjemahanQt::initTestCase() {
    QVERIFY(TerjemahanQt::pasang(qApp));
    // Twice is still one catalogue.
    QVERIFY(TerjemahanQt::pasang(qApp));
}

void TestTerjemahanQt::dialogTexts_data() {
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QStringList>("indonesian");
    QTest::addColumn<QStringList>("english");
    QTest::newRow("message box") << "message" << QStringList{"Simpan", "Batal", "&Ya", "&Tidak"}
                                 << QStringList{"Save", "Cancel", "&Yes", "&No"};
    QTest::newRow("save file") << "file"
                               << QStringList{"Lihat di:", "&Nama file:", "Jenis file:", "&Simpan", "Batal"}
                               << QStringList{"Look in:", "File &name:", "Files of type:", "&Save", "Cancel"};
    QTest::newRow("print") << "print"
                           << QStringList{"Printer", "&Nama:", "&Cetak", "Batal", "&Pilihan >>", "Salinan:"}
                           << QStringList{"&Name:",      "&Print",      "Cancel",
                                          "P&roperties", "&Options >>", "Copies:"};
    // The printer's properties, opened from the print dialog: paper sizes and the print server's
    // job options.
    QTest::newRow("printer properties")
        << "properties"
        << QStringList{"Properti Printer",
                       "Pilihan Pekerjaan",
                       "Kendali Pekerjaan",
                       "Cetak Sekarang",
                       "Akhir Pekan (Sabtu sampai Minggu)",
                       "Amplop C5",
                       "Kartu Pos Ganda"}
        << QStringList{"Job Control", "Print Immediately", "Weekend (Saturday to Sunday)",
                       "Envelope C5", "Double Postcard",   "Top Secret"};
}

void TestTerjemahanQt::dialogTexts() {
    QFETCH(QString, dialog);
    QFETCH(QStringList, indonesian);
    QFETCH(QStringList, english);
    std::unique_ptr<QWidget> shown;
    QPrinter printer;
    if (dialog == "message") {
        auto* box =
            new QMessageBox(QMessageBox::Question, "Lumera", "Simpan perubahan?",
                            QMessageBox::Save | QMessageBox::Cancel | QMessageBox::Yes | QMessageBox::No);
        shown.reset(box);
    } else if (dialog == "file") {
        auto* files = new QFileDialog(nullptr, "Simpan Backup");
        // A platform dialog would not be made of Qt widgets, so texts() would find none of its
        // strings.
        files->setOption(QFileDialog::DontUseNativeDialog);
        files->setAcceptMode(QFileDialog::AcceptSave);
        shown.reset(files);
    } else if (dialog == "print") {
        printer.setOutputFormat(QPrinter::PdfFormat);
        shown.reset(new QPrintDialog(&printer));
    } else {
        // The default output format is kept here. The properties button found below must be
        // enabled for this row to pass.
        shown.reset(new QPrintDialog(&printer));
    }
    shown->show();
    QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
    QStringList seen;
    if (dialog == "properties") {
        auto* open = shown->findChild<QPushButton*>("properties");
        QVERIFY(open && open->isEnabled());
        // The properties dialog runs its own loop: read it from inside, then close it.
        QTimer::singleShot(0, [&seen, parent = shown.get()] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                auto* properties = qobject_cast<QDialog*>(top);
                // The print dialog is itself a visible QDialog, so it is excluded. The window
                // title is added because texts() leaves titles out. reject() ends the inner loop
                // so that click() returns.
                if (properties && properties != parent && properties->isVisible()) {
                    seen = texts(properties);
                    seen << properties->windowTitle();
                    properties->reject();
                }
            }
        });
        open->click();
        QVERIFY(!seen.isEmpty());
    } else {
        seen = texts(shown.get());
    }
    // Matching is on whole strings, mnemonic ampersands included, so "&Simpan" and "Simpan" count
    // as different texts.
    for (const QString& t : indonesian)
        QVERIFY2(seen.contains(t), qPrintable(t + " not in " + seen.join(" | ")));
    for (const QString& t : english)
        QVERIFY2(!seen.contains(t), qPrintable(t + " still shown"));
}

// The picker is opened on 15 December 2025, so the month button must read "Desember".
void TestTerjemahanQt::calendarIsIndonesian() {
    TanggalPickerDialog picker(QDate(2025, 12, 15));
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    auto* calendar = picker.findChild<QCalendarWidget*>("calendar");
    QVERIFY(calendar);
    // This object name is Qt's own internal name for the calendar's month button.
    auto* month = calendar->findChild<QToolButton*>("qt_calendar_monthbutton");
    QVERIFY(month);
    QCOMPARE(month->text(), QStringLiteral("Desember"));
    // In QLocale's numbering, day 1 is Monday.
    QCOMPARE(calendar->locale().dayName(1, QLocale::ShortFormat), QStringLiteral("Sen"));
}

QTEST_MAIN(TestTerjemahanQt)
#include "tst_terjemahan_qt.moc"
