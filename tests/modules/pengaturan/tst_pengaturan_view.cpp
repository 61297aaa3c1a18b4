#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "core/config/app_color.h"
#include "core/widget/notice.h"
#include "database/database_helper.h"
#include "modules/pengaturan/model/pengaturan_form.h"
#include "modules/pengaturan/view/pengaturan_view.h"
#include "modules/pengaturan/view/tanggal_picker_dialog.h"
#include "routes/navigator.h"
#include "support/test_env.h"

namespace {

QString noticeText(QWidget* w) {
    QLabel* label = Notice::current(w);
    return label ? label->text() : QString();
}

QLineEdit* field(QWidget& view, const char* name) {
    return view.findChild<QLineEdit*>(QString::fromLatin1(name));
}

QVariant stored(const char* column) {
    return DatabaseHelper::instance().database().scalar(
        QStringLiteral("SELECT %1 FROM pengaturan WHERE id = 1").arg(QString::fromLatin1(column)));
}

void retype(QLineEdit* f, const QString& text) {
    f->setFocus();
    f->selectAll();
    QTest::keyClick(f, Qt::Key_Backspace);
    QTest::keyClicks(f, text);
}

TanggalPickerDialog* bukaPicker(QWidget& view, QLineEdit* f) {
    QTest::mouseClick(f, Qt::LeftButton);
    TanggalPickerDialog* dialog = nullptr;
    if (!QTest::qWaitFor(
            [&] { return (dialog = view.findChild<TanggalPickerDialog*>()) && dialog->isVisible(); }))
        return nullptr;
    return dialog;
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
    void themeAndDatabaseButtons();
};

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
    QCOMPARE(map.size(), 9);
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
    QCOMPARE(field(view, "kelipatanPoinField")->text(), QStringLiteral("100.000"));
    QCOMPARE(field(view, "nilaiTukarPoinField")->text(), QStringLiteral("100"));
    QCOMPARE(field(view, "tglAwalTukarField")->text(), QString());

    retype(field(view, "namaTokoField"), "Toko Maju Jaya");
    retype(field(view, "noWaBosField"), "0812-999");
    retype(field(view, "kelipatanPoinField"), "250.000");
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
    QTest::keyClicks(awal, "2025");
    QCOMPARE(awal->text(), QString());

    auto* picker = bukaPicker(view, awal);
    QVERIFY(picker);
    auto* calendar = picker->findChild<QCalendarWidget*>("calendar");
    QCOMPARE(calendar->selectedDate(), QDate(2025, 3, 5));  // today
    QCOMPARE(calendar->minimumDate(), QDate(2020, 1, 1));
    QCOMPARE(calendar->maximumDate(), QDate(2100, 1, 1));
    calendar->setSelectedDate(QDate(2025, 3, 28));
    QTest::mouseClick(picker->findChild<QPushButton*>("pilihButton"), Qt::LeftButton);
    QTRY_VERIFY(!view.findChild<TanggalPickerDialog*>());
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
    QTest::keyClick(awal, Qt::Key_Backspace);
    QCOMPARE(awal->text(), QStringLiteral("2025-03-28"));

    QTest::mouseClick(view.findChild<QPushButton*>("simpanButton"), Qt::LeftButton);
    QCOMPARE(stored("tgl_awal_tukar").toString(), QStringLiteral("2025-03-28"));
}

void TestPengaturanView::failedSaveKeepsTheTypedValues() {
    TestEnv env;
    PengaturanView view;
    view.show();
    DatabaseHelper::instance().database().execute("UPDATE pengaturan SET id = 7");
    retype(field(view, "namaTokoField"), "Toko Baru Sekali");
    QTest::mouseClick(view.findChild<QPushButton*>("simpanButton"), Qt::LeftButton);
    QCOMPARE(noticeText(&view),
             QStringLiteral("Gagal menyimpan pengaturan: Data pengaturan toko tidak ditemukan."));
    QCOMPARE(field(view, "namaTokoField")->text(), QStringLiteral("Toko Baru Sekali"));
    QCOMPARE(stored("nama_toko"), QVariant());
}

void TestPengaturanView::themeAndDatabaseButtons() {
    TestEnv env;
    PengaturanView view;
    view.show();
    QVERIFY(view.findChild<QPushButton*>("tema_CRIMSON")->isChecked());
    QVERIFY(!view.findChild<QPushButton*>("tema_EMERALD")->isChecked());
    QTest::mouseClick(view.findChild<QPushButton*>("tema_EMERALD"), Qt::LeftButton);
    QCOMPARE(AppColor::primary(), AppColor::kEmerald);
    QCOMPARE(Navigator::instance().lastRequested(), QStringLiteral("/pengaturan"));
    PengaturanView fresh;
    QVERIFY(fresh.findChild<QPushButton*>("tema_EMERALD")->isChecked());
    QVERIFY(fresh.findChild<QPushButton*>("simpanButton")->styleSheet().contains(AppColor::kEmerald.name()));

    for (const char* name : {"backupDbButton", "restoreDbButton", "exportBarangButton", "importBarangButton",
                             "exportMemberButton", "importMemberButton"}) {
        auto* b = view.findChild<QPushButton*>(QString::fromLatin1(name));
        QVERIFY2(b, name);
        QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(noticeText(&view), b->text() + QStringLiteral(" belum tersedia di versi ini."));
    }
}

QTEST_MAIN(TestPengaturanView)
#include "tst_pengaturan_view.moc"
