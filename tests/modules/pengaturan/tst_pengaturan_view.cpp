/*
 * Tests PengaturanView through real widgets found by object name, with a TestEnv database and
 * queued file dialog answers. PengaturanForm is first tested alone for how number fields parse and
 * fall back to defaults. The view is then tested for loading, saving and reformatting, dates set
 * only through TanggalPickerDialog, themes, the database buttons, and the restore confirmation.
 * SlowFileDialogs and RestoreAnswer act as a user who is slow or who answers the restore box,
 * noting meanwhile whether a progress window appeared. The last test restores a chosen copy from
 * the automatic backup list.
 */
#include <QAbstractItemModel>
#include <QApplication>
#include <QCalendarWidget>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "core/config/app_color.h"
#include "core/widget/notice.h"
#include "database/database_helper.h"
#include "modules/barang/controller/backup_controller.h"
#include "modules/pengaturan/controller/auto_backup.h"
#include "modules/pengaturan/model/pengaturan_form.h"
#include "modules/pengaturan/view/backup_otomatis_panel.h"
#include "modules/pengaturan/view/pengaturan_view.h"
#include "modules/pengaturan/view/tanggal_picker_dialog.h"
#include "routes/navigator.h"
#include "support/test_env.h"

namespace {

// Empty when no notice is showing, so a missing notice never equals an expected text.
QString noticeText(QWidget* w) {
    QLabel* label = Notice::current(w);
    return label ? label->text() : QString();
}

// Returns nullptr if no line edit has that object name.
QLineEdit* field(QWidget& view, const char* name) {
    return view.findChild<QLineEdit*>(QString::fromLatin1(name));
}

// Reads row id 1 only; with no such row the result is a null QVariant.
QVariant stored(const char* column) {
    return DatabaseHelper::instance().database().scalar(
        QStringLiteral("SELECT %1 FROM pengaturan WHERE id = 1").arg(QString::fromLatin1(column)));
}

// Replaces the text through key events, as a user would: select all, one Backspace, then type. The
// field reacts as it does to real typing.
void retype(QLineEdit* f, const QString& text) {
    f->setFocus();
    f->selectAll();
    QTest::keyClick(f, Qt::Key_Backspace);
    QTest::keyClicks(f, text);
}

// Clicks the field and waits, up to qWaitFor's default timeout, for a visible picker; returns
// nullptr if none shows.
TanggalPickerDialog* bukaPicker(QWidget& view, QLineEdit* f) {
    QTest::mouseClick(f, Qt::LeftButton);
    TanggalPickerDialog* dialog = nullptr;
    if (!QTest::qWaitFor(
            [&] { return (dialog = view.findChild<TanggalPickerDialog*>()) && dialog->isVisible(); }))
        return nullptr;
    return dialog;
}

// True if any progress dialog under the view is visible right now.
bool progressShown(QWidget& view) {
    for (QProgressDialog* p : view.findChildren<QProgressDialog*>())
        if (p->isVisible())
            return true;
    return false;
}

// A file dialog the user takes a while with: it waits in its own event loop, as a native one does,
// and notes whether a progress window appeared over it meanwhile.
class SlowFileDialogs : public FileDialogs {
public:
    // Holds the view by reference, so the view must outlive this object.
    SlowFileDialogs(QWidget& view, const QString& answer) : m_view(view), m_answer(answer) {}
    QString getOpenFileName(const QString&, const QString&) override { return wait(); }
    QString getSaveFileName(const QString&, const QString&, const QString&) override { return wait(); }
    // Set once a progress window is seen during any wait, and never reset.
    bool covered = false;
    // Counts calls to either dialog, so a test can check the button asked exactly once.
    int asked = 0;

private:
    // Runs the event loop in 50 ms steps for 1.2 s, checking for a progress window at each step,
    // then returns the fixed answer. An empty answer is read as a cancel.
    QString wait() {
        ++asked;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 1200) {
            QTest::qWait(50);
            covered = covered || progressShown(m_view);
        }
        return m_answer;
    }
    QWidget& m_view;
    QString m_answer;
};

// Answers the restore question with the named button once it shows; keeps what it saw.
struct RestoreAnswer {
    // The box's text as it was when answered.
    QString text;
    bool progressOverIt = false;
    bool answered = false;
    // The box runs its own modal loop, so the click that opens it does not return until the box
    // closes. A 30 ms timer owned by the view therefore polls the active modal widget and answers
    // from inside that loop. It acts only on the box named konfirmasiRestore, then stops and
    // deletes itself, so each arm answers once. Because this is captured, the RestoreAnswer must
    // outlive the answer.
    void arm(QWidget& view, const char* button) {
        auto* timer = new QTimer(&view);
        timer->setInterval(30);
        QObject::connect(timer, &QTimer::timeout, timer, [this, &view, timer, button] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || box->objectName() != "konfirmasiRestore" || !box->isVisible())
                return;
            text = box->text();
            progressOverIt = progressShown(view);
            answered = true;
            timer->stop();
            timer->deleteLater();
            box->findChild<QPushButton*>(QString::fromLatin1(button))->click();
        });
        timer->start();
    }
};

// The fixed time 2025-03-04 16:45:10 is what the restore box later shows as 04-03-2025 16:45.
void addSale(const QString& faktur) {
    DatabaseHelper::instance().database().execute(
        "INSERT INTO transaksi (no_faktur, tanggal, total_item, total_qty, grand_total, bayar, kembalian, "
        "created_at) VALUES (?, '2025-03-04T16:45:10.000', 1, 1, 3500, 3500, 0, '2025-03-04T16:45:10.000')",
        {faktur});
}

int sales() {
    return DatabaseHelper::instance().database().scalar("SELECT count(*) FROM transaksi").toInt();
}

}  // namespace

class TestPengaturanView : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void numbersParsedWithTheirDefaults_data();
    void numbersParsedWithTheirDefaults();
    void loadsSavesAndReformats();
    void datesOnlyFromThePicker();
    void failedSaveKeepsTheTypedValues();
    void themeChoice();
    void databaseButtonsRunTheOperations();
    void progressOnlyAfterTheFileIsChosen_data();
    void progressOnlyAfterTheFileIsChosen();
    void restoreAsksWithDateAndSales();
    void backupListRestoresTheChosenOne();
};

// Dots group digits, so 250.000 is 250000. Letters or an empty field fall back to 100000 for
// kelipatan_poin and 100 for nilai_tukar_poin. Blanks around a number are ignored.
void TestPengaturanView::numbersParsedWithTheirDefaults_data() {
    QTest::addColumn<QString>("kelipatan");
    QTest::addColumn<QString>("nilai");
    QTest::addColumn<double>("kelipatanStored");
    QTest::addColumn<double>("nilaiStored");
    QTest::newRow("grouped") << "250.000"
                             << "1.500" << 250000.0 << 1500.0;
    QTest::newRow("letters") << "abc"
                             << "seratus" << 100000.0 << 100.0;
    QTest::newRow("empty") << ""
                           << "" << 100000.0 << 100.0;
    QTest::newRow("blanks around") << " 50000 "
                                   << "75" << 50000.0 << 75.0;
}

void TestPengaturanView::numbersParsedWithTheirDefaults() {
    QFETCH(QString, kelipatan);
    QFETCH(QString, nilai);
    QFETCH(double, kelipatanStored);
    QFETCH(double, nilaiStored);
    PengaturanForm f;
    f.namaToko = QStringLiteral(" Toko ");
    f.kelipatanPoin = kelipatan;
    f.nilaiTukarPoin = nilai;
    const QVariantMap map = f.toMap();
    // toMap gives all 11 columns whatever was filled in.
    QCOMPARE(map.size(), 11);
    QCOMPARE(map.value("kelipatan_poin").toDouble(), kelipatanStored);
    QCOMPARE(map.value("nilai_tukar_poin").toDouble(), nilaiStored);
    QCOMPARE(map.value("nama_toko").toString(), QStringLiteral(" Toko "));  // texts exactly as typed
}

void TestPengaturanView::loadsSavesAndReformats() {
    TestEnv env;
    PengaturanView view;
    view.resize(1200, 900);
    view.show();
    QCOMPARE(field(view, "namaTokoField")->text(), QStringLiteral("Toko Baru"));
    // The stored 100000 is shown with dot grouping.
    QCOMPARE(field(view, "kelipatanPoinField")->text(), QStringLiteral("100.000"));
    QCOMPARE(field(view, "nilaiTukarPoinField")->text(), QStringLiteral("100"));
    QCOMPARE(field(view, "tglAwalTukarField")->text(), QString());

    retype(field(view, "namaTokoField"), "Toko Maju Jaya");
    retype(field(view, "noWaBosField"), "0812-999");
    retype(field(view, "kelipatanPoinField"), "250.000");
    // abc is saved as the default 100, and after the save the field is rewritten to 100, while
    // 250.000 keeps its grouped form.
    retype(field(view, "nilaiTukarPoinField"), "abc");
    view.findChild<QPlainTextEdit*>("pesanStrukField")->setPlainText("Terima kasih\nDatang lagi");
    QTest::mouseClick(view.findChild<QPushButton*>("simpanButton"), Qt::LeftButton);

    QCOMPARE(noticeText(&view), QStringLiteral("Pengaturan berhasil disimpan!"));
    QCOMPARE(stored("nama_toko").toString(), QStringLiteral("Toko Maju Jaya"));
    QCOMPARE(stored("no_wa_bos").toString(), QStringLiteral("0812-999"));
    QCOMPARE(stored("kelipatan_poin").toDouble(), 250000.0);
    QCOMPARE(stored("nilai_tukar_poin").toDouble(), 100.0);
    QCOMPARE(stored("pesan_struk").toString(), QStringLiteral("Terima kasih\nDatang lagi"));
    QCOMPARE(field(view, "kelipatanPoinField")->text(), QStringLiteral("250.000"));
    QCOMPARE(field(view, "nilaiTukarPoinField")->text(), QStringLiteral("100"));

    // No row at all: the numbers show their defaults and the other fields keep what they hold.
    DatabaseHelper::instance().database().execute("DELETE FROM pengaturan");
    PengaturanForm f;
    f.namaToko = QStringLiteral("tetap");
    f.kelipatanPoin = QStringLiteral("7");
    // muat succeeds on an empty table, resetting only the two number fields.
    QVERIFY(f.muat());
    QCOMPARE(f.namaToko, QStringLiteral("tetap"));
    QCOMPARE(f.kelipatanPoin, QStringLiteral("100.000"));
    QCOMPARE(f.nilaiTukarPoin, QStringLiteral("100"));
}

void TestPengaturanView::datesOnlyFromThePicker() {
    TestEnv env;
    PengaturanView view;
    view.resize(1200, 900);
    view.show();
    auto* awal = field(view, "tglAwalTukarField");
    // Typed characters never reach the date field; only the picker writes it.
    QTest::keyClicks(awal, "2025");
    QCOMPARE(awal->text(), QString());

    auto* picker = bukaPicker(view, awal);
    QVERIFY(picker);
    auto* calendar = picker->findChild<QCalendarWidget*>("calendar");
    // The picker opens on the test clock's date and limits choices to 2020-01-01 through
    // 2100-01-01.
    QCOMPARE(calendar->selectedDate(), QDate(2025, 3, 5));  // today
    QCOMPARE(calendar->minimumDate(), QDate(2020, 1, 1));
    QCOMPARE(calendar->maximumDate(), QDate(2100, 1, 1));
    calendar->setSelectedDate(QDate(2025, 3, 28));
    QTest::mouseClick(picker->findChild<QPushButton*>("pilihButton"), Qt::LeftButton);
    QTRY_VERIFY(!view.findChild<TanggalPickerDialog*>());
    // The chosen date is written as yyyy-MM-dd.
    QCOMPARE(awal->text(), QStringLiteral("2025-03-28"));

    // Cancelled: unchanged. Enter on the field opens the picker from the keyboard.
    awal->setFocus();
    QTest::keyClick(awal, Qt::Key_Return);
    QTRY_VERIFY(view.findChild<TanggalPickerDialog*>());
    picker = view.findChild<TanggalPickerDialog*>();
    picker->findChild<QCalendarWidget*>("calendar")->setSelectedDate(QDate(2026, 1, 1));
    QTest::mouseClick(picker->findChild<QPushButton*>("batalButton"), Qt::LeftButton);
    QTRY_VERIFY(!view.findChild<TanggalPickerDialog*>());
    QCOMPARE(awal->text(), QStringLiteral("2025-03-28"));
    // Backspace cannot clear the date either.
    QTest::keyClick(awal, Qt::Key_Backspace);
    QCOMPARE(awal->text(), QStringLiteral("2025-03-28"));

    QTest::mouseClick(view.findChild<QPushButton*>("simpanButton"), Qt::LeftButton);
    QCOMPARE(stored("tgl_awal_tukar").toString(), QStringLiteral("2025-03-28"));
}

void TestPengaturanView::failedSaveKeepsTheTypedValues() {
    TestEnv env;
    PengaturanView view;
    view.show();
    // Moving the only row to id 7 leaves no row 1, so the save is refused.
    DatabaseHelper::instance().database().execute("UPDATE pengaturan SET id = 7");
    retype(field(view, "namaTokoField"), "Toko Baru Sekali");
    QTest::mouseClick(view.findChild<QPushButton*>("simpanButton"), Qt::LeftButton);
    QCOMPARE(noticeText(&view),
             QStringLiteral("Gagal menyimpan pengaturan: Data pengaturan toko tidak ditemukan."));
    // The typed name stays in the field after the failure, and stored() still finds no row 1.
    QCOMPARE(field(view, "namaTokoField")->text(), QStringLiteral("Toko Baru Sekali"));
    QCOMPARE(stored("nama_toko"), QVariant());
}

void TestPengaturanView::themeChoice() {
    TestEnv env;
    PengaturanView view;
    view.show();
    // CRIMSON is the starting theme.
    QVERIFY(view.findChild<QPushButton*>("tema_CRIMSON")->isChecked());
    QVERIFY(!view.findChild<QPushButton*>("tema_EMERALD")->isChecked());
    QTest::mouseClick(view.findChild<QPushButton*>("tema_EMERALD"), Qt::LeftButton);
    // The click applies the colour at once and asks the Navigator for /pengaturan, so the page is
    // built again in the new colour.
    QCOMPARE(AppColor::primary(), AppColor::kEmerald);
    QCOMPARE(Navigator::instance().lastRequested(), QStringLiteral("/pengaturan"));
    // A new view shows the stored choice, down to the save button's style sheet.
    PengaturanView fresh;
    QVERIFY(fresh.findChild<QPushButton*>("tema_EMERALD")->isChecked());
    QVERIFY(fresh.findChild<QPushButton*>("simpanButton")->styleSheet().contains(AppColor::kEmerald.name()));
}

void TestPengaturanView::databaseButtonsRunTheOperations() {
    TestEnv env;
    PengaturanView view;
    view.show();
    // A QVERIFY2 failure here returns only from the lambda, so the test goes on and fails at the
    // next check.
    auto click = [&](const char* name) {
        auto* b = view.findChild<QPushButton*>(QString::fromLatin1(name));
        QVERIFY2(b && b->isEnabled(), name);
        QTest::mouseClick(b, Qt::LeftButton);
    };
    const QString dir = env.dataDir();
    auto write = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };

    // With nothing queued, the file dialog answers empty, which the view treats as a cancel.
    click("backupDbButton");  // the save dialog cancelled
    QCOMPARE(noticeText(&view), QStringLiteral("Batal"));

    env.fileDialogs().enqueue(dir + "/cadangan.db");
    click("backupDbButton");
    QCOMPARE(noticeText(&view), QStringLiteral("Backup Database Berhasil!"));
    QVERIFY(QFile::exists(dir + "/cadangan.db"));

    // A header and one member row with CRLF line ends, so the import reports one member.
    write(dir + "/member.csv",
          "no_wa,nama,alamat,kategori,total_belanja,poin,kasbon,limit_kasbon\r\n"
          "0812,Andi,,Ecer,0,0,0,0");
    env.fileDialogs().enqueue(dir + "/member.csv");
    click("importMemberButton");
    QCOMPARE(noticeText(&view), QStringLiteral("Berhasil Import 1 Data Member!"));

    env.fileDialogs().enqueue(dir + "/keluar.csv");
    click("exportMemberButton");
    QCOMPARE(noticeText(&view), QStringLiteral("Sukses Export Data Member!"));
    env.fileDialogs().enqueue(dir + "/barang.csv");
    click("exportBarangButton");
    QCOMPARE(noticeText(&view), QStringLiteral("Sukses Export Data Barang!"));
    env.fileDialogs().enqueue(dir + "/barang.csv");  // the header only
    click("importBarangButton");
    QCOMPARE(noticeText(&view), QStringLiteral("File Kosong!"));

    // 3000 bytes of 0xFF is not a database. Restore is refused before any progress dialog exists,
    // and the member imported above is still there.
    write(dir + "/foto.jpg", QByteArray(3000, '\xff'));
    env.fileDialogs().enqueue(dir + "/foto.jpg");
    click("restoreDbButton");
    QVERIFY2(noticeText(&view).startsWith("Gagal Restore: File bukan database"),
             qPrintable(noticeText(&view)));
    QVERIFY(!view.findChild<QProgressDialog*>());
    QCOMPARE(DatabaseHelper::instance().database().scalar("SELECT count(*) FROM members").toInt(), 1);
}

void TestPengaturanView::progressOnlyAfterTheFileIsChosen_data() {
    QTest::addColumn<QString>("button");
    QTest::newRow("backup") << "backupDbButton";
    QTest::newRow("restore") << "restoreDbButton";
    QTest::newRow("export items") << "exportBarangButton";
    QTest::newRow("import members") << "importMemberButton";
}

// The dialog waits for the user as long as the user likes, and no progress window covers it.
void TestPengaturanView::progressOnlyAfterTheFileIsChosen() {
    QFETCH(QString, button);
    TestEnv env;
    PengaturanView view;
    view.show();
    // FileDialogs::install takes ownership; slow keeps a raw pointer so asked and covered can be
    // read afterwards.
    auto dialogs = std::make_unique<SlowFileDialogs>(view, QString());
    SlowFileDialogs* slow = dialogs.get();
    FileDialogs::install(std::move(dialogs));
    // mouseClick returns only after the slow dialog's 1.2 s wait ends with an empty name.
    QTest::mouseClick(view.findChild<QPushButton*>(button), Qt::LeftButton);
    QCOMPARE(slow->asked, 1);
    QVERIFY(!slow->covered);
    // After the cancel, no progress window is left and the button is enabled again.
    QVERIFY(!progressShown(view));
    QVERIFY(view.findChild<QPushButton*>(button)->isEnabled());
}

void TestPengaturanView::restoreAsksWithDateAndSales() {
    TestEnv env;
    addSale("N-1");
    addSale("N-2");
    const QString saved = env.dataDir() + "/Backup_Lumera_2025-03-04.db";
    env.fileDialogs().enqueue(saved);
    // The backup holds both sales.
    QCOMPARE(BackupController::instance().backupDatabase(), QStringLiteral("Backup Database Berhasil!"));
    {
        QFile f(saved);
        QVERIFY(f.open(QIODevice::ReadWrite));
        // The confirmation shows this modification time, 17:00, as the backup date.
        QVERIFY(f.setFileTime(QDateTime(QDate(2025, 3, 4), QTime(17, 0)), QFileDevice::FileModificationTime));
    }
    // Emptying transaksi means a later count of 2 can only come from the restore.
    DatabaseHelper::instance().database().execute("DELETE FROM transaksi");
    PengaturanView view;
    view.show();

    RestoreAnswer no;
    no.arm(view, "konfirmasiRestoreBatal");
    env.fileDialogs().enqueue(saved);
    QTest::mouseClick(view.findChild<QPushButton*>("restoreDbButton"), Qt::LeftButton);
    // The box showed the date, the sale count and the last sale time, with no progress window over
    // it. Cancelling leaves the live data as it was.
    QVERIFY(no.answered);
    QVERIFY2(no.text.contains("Tanggal backup: 04-03-2025 17:00"), qPrintable(no.text));
    QVERIFY2(no.text.contains("Jumlah transaksi: 2 (terakhir 04-03-2025 16:45)"), qPrintable(no.text));
    QVERIFY(!no.progressOverIt);
    QCOMPARE(noticeText(&view), QStringLiteral("Batal"));
    QCOMPARE(sales(), 0);

    RestoreAnswer yes;
    yes.arm(view, "konfirmasiRestoreYa");
    env.fileDialogs().enqueue(saved);
    QTest::mouseClick(view.findChild<QPushButton*>("restoreDbButton"), Qt::LeftButton);
    QVERIFY(yes.answered);
    QCOMPARE(noticeText(&view), QStringLiteral("Restore Berhasil! Silakan RESTART aplikasi."));
    QCOMPARE(sales(), 2);
}

void TestPengaturanView::backupListRestoresTheChosenOne() {
    TestEnv env;
    const QString folder = env.dataDir() + "/cadangan";
    AutoBackup::instance().setFolders(folder, {});
    AutoBackup::instance().start();
    addSale("N-1");
    // The first copy, at 2025-03-05 09:07, holds one sale.
    QVERIFY(AutoBackup::instance().request(AutoBackup::Reason::Berkala));
    AutoBackup::instance().waitUntilIdle();
    addSale("N-2");
    addSale("N-3");
    // Two days on, at 2025-03-07 09:07, the TutupKasir copy holds three sales.
    env.clock().advanceMs(2LL * 24 * 60 * 60 * 1000);
    QVERIFY(AutoBackup::instance().request(AutoBackup::Reason::TutupKasir));
    AutoBackup::instance().waitUntilIdle();
    // Stopped so the fourth sale exists only in the live database.
    AutoBackup::instance().stop();
    addSale("N-4");

    PengaturanView view;
    view.show();
    auto* panel = view.findChild<BackupOtomatisPanel*>();
    QVERIFY(panel);
    QCOMPARE(view.findChild<QLineEdit*>("backupFolderField")->text(), folder);
    auto* table = view.findChild<QTableView*>("backupList");
    // QTRY_COMPARE allows the list to fill after the view shows. Rows run newest first, with date,
    // size and sale count columns.
    QTRY_COMPARE(table->model()->rowCount(), 2);
    const QAbstractItemModel* model = table->model();
    QCOMPARE(model->index(0, 0).data().toString(), QStringLiteral("07-03-2025 09:07:00"));
    QCOMPARE(model->index(0, 2).data().toString(), QStringLiteral("3"));
    QCOMPARE(model->index(1, 0).data().toString(), QStringLiteral("05-03-2025 09:07:00"));
    QCOMPARE(model->index(1, 2).data().toString(), QStringLiteral("1"));
    QVERIFY(model->index(1, 1).data().toString().endsWith(" KB"));

    // Row 1 is the older copy, with one sale.
    table->selectRow(1);
    RestoreAnswer yes;
    yes.arm(view, "konfirmasiRestoreYa");
    QTest::mouseClick(view.findChild<QPushButton*>("restoreBackupButton"), Qt::LeftButton);
    QVERIFY(yes.answered);
    QVERIFY2(yes.text.contains("Jumlah transaksi: 1"), qPrintable(yes.text));
    QCOMPARE(noticeText(&view), QStringLiteral("Restore Berhasil! Silakan RESTART aplikasi."));
    // The four live sales are replaced by the single one in the chosen copy.
    QCOMPARE(sales(), 1);

    // A second folder that is not there is a warning on the page, not a refusal.
    view.findChild<QLineEdit*>("backupFolderKeduaField")->setText(env.dataDir() + "/usb");
    // The missing second folder is still stored; the page only shows a warning.
    QTest::mouseClick(view.findChild<QPushButton*>("simpanFolderBackupButton"), Qt::LeftButton);
    QVERIFY(view.findChild<QLabel*>("backupFolderWarning")
                ->text()
                .startsWith("Folder backup kedua tidak ditemukan"));
    QCOMPARE(AutoBackup::instance().secondFolder(), env.dataDir() + "/usb");
}

QTEST_MAIN(TestPengaturanView)
#include "tst_pengaturan_view.moc"
