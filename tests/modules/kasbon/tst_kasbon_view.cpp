/*
 * Drives the page that lists members with a positive kasbon as a user would: members are inserted
 * straight into the database, the view is shown, and each debtor card is found by the member's
 * no_wa kept under Qt::UserRole. The card's buttons are painted by KartuDelegate, so clicks go to
 * the rectangle the delegate reports, and payment dialogs are awaited as children of the view.
 * Results are read back from the database, the notice label, and the URLs and printed PDFs that
 * the TestEnv each test creates first records.
 */
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QProcess>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QUrlQuery>

#include "core/widget/kartu_delegate.h"
#include "core/widget/notice.h"
#include "database/database_helper.h"
#include "modules/kasbon/view/bayar_kasbon_dialog.h"
#include "modules/kasbon/view/kasbon_view.h"
#include "modules/member/controller/member_controller.h"
#include "support/test_env.h"

namespace {

// Inserts a member row directly, bypassing the page; the kasbon amount alone decides whether the
// page lists the member, as the first test shows with 0 and -500 left out.
void tambahMember(const QString& noWa, const QString& nama, double kasbon) {
    DatabaseHelper::instance().database().insert(
        "members",
        {{"no_wa", noWa}, {"nama", nama}, {"kategori", "Ecer"}, {"kasbon", kasbon}, {"created_at", "x"}});
}

double kasbonTersimpan(const QString& noWa) {
    return DatabaseHelper::instance()
        .database()
        .scalar("SELECT kasbon FROM members WHERE no_wa = ?", {noWa})
        .toDouble();
}

// Looks the list up by object name; null when the view has no such child.
QListView* debtorList(QWidget& view) {
    return view.findChild<QListView*>(QStringLiteral("debtorList"));
}

// The debtor's card on the list on show; invalid when the member is not listed.
QModelIndex card(QWidget& view, const QString& noWa) {
    QListView* list = debtorList(view);
    // A hidden list counts as listing nobody, so after the last debt is paid the card reads as
    // invalid whatever the model still holds.
    if (!list || !list->isVisible())
        return {};
    for (int r = 0; r < list->model()->rowCount(); ++r) {
        const QModelIndex i = list->model()->index(r, 0);
        // Cards are matched on the member's no_wa in Qt::UserRole, not on the displayed name.
        if (i.data(Qt::UserRole).toString() == noWa)
            return i;
    }
    return {};
}

QString sisaHutang(QWidget& view, const QString& noWa) {
    // Gives an empty string when the card is missing, since data() on an invalid QModelIndex
    // returns an invalid QVariant.
    return card(view, noWa).data(KartuDelegate::SubjudulRole).toString();
}

// A click on the button the card draws, where the user sees it.
bool klikTombol(QWidget& view, const QString& noWa, const QString& tombol) {
    const QModelIndex i = card(view, noWa);
    if (!i.isValid())
        return false;
    QListView* list = debtorList(view);
    // Scrolling first lets cards far down a long list, such as the 2000th debtor, be clicked.
    list->scrollTo(i);
    auto* delegate = qobject_cast<KartuDelegate*>(list->itemDelegate());
    // The buttons are painted, not widgets, so the click position comes from tombolRect for the
    // card's current visual rectangle.
    const QRect r = delegate->tombolRect(list->visualRect(i), tombol);
    // Returns false rather than clicking when the button would fall outside the visible viewport.
    if (!list->viewport()->rect().contains(r))
        return false;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    return true;
}

BayarKasbonDialog* bukaDialog(QWidget& view, const QString& noWa) {
    // The payment dialog is opened through the card's painted pay button, exactly as a user does.
    if (!klikTombol(view, noWa, QStringLiteral("bayarButton")))
        return nullptr;
    BayarKasbonDialog* dialog = nullptr;
    // The lambda assigns dialog while testing it, so after the wait the pointer is the visible
    // dialog; on timeout the function gives nullptr.
    if (!QTest::qWaitFor(
            [&] { return (dialog = view.findChild<BayarKasbonDialog*>()) && dialog->isVisible(); }))
        return nullptr;
    return dialog;
}

QString noticeText(QWidget* w) {
    QLabel* label = Notice::current(w);
    // Empty when no notice is currently shown on w.
    return label ? label->text() : QString();
}

QString teksWA(const QUrl& url) {
    // FullyDecoded turns percent-escapes back into the message text, so spaces and the emoji
    // compare literally.
    return QUrlQuery(url).queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded);
}

QString pdfText(const QString& path) {
    QProcess p;
    // -layout keeps the slip's columns on their lines, and "-" sends the text to standard output
    // instead of a file.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // If pdftotext cannot start or runs past 30 seconds the result is an empty string, so the slip
    // check fails instead of blocking.
    if (!p.waitForFinished(30000))
        return QString();
    // simplified() collapses the layout padding to single spaces, which is why the expected lines
    // use one space around each colon.
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

}  // namespace

class TestKasbonView : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void payWithPrintedProofThenPayOff();
    void dialogRefusals();
    void reminder();
    void expensesFromTheKeyboard();
    void expenseRefusedOrFailedKeepsTheForm();
    void debtorListBuildsNothingPerRow();
};

void TestKasbonView::payWithPrintedProofThenPayOff() {
    TestEnv env;
    // The shop name set here is expected on the slip in upper case.
    DatabaseHelper::instance().database().update("pengaturan", {{"nama_toko", "Toko Maju Jaya"}}, "id = 1");
    tambahMember("0812", "Siti Aminah", 150000);
    // Zero and negative kasbon are added to show that only positive debts get a card.
    tambahMember("0813", "Lunas", 0);
    tambahMember("0814", "Minus", -500);
    KasbonView view;
    view.resize(1200, 800);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QVERIFY(card(view, "0812").isValid());
    QVERIFY(!card(view, "0813").isValid() && !card(view, "0814").isValid());
    // Amounts use dots as thousand separators: 150000 shows as "Rp 150.000".
    QCOMPARE(sisaHutang(view, "0812"), QStringLiteral("Sisa Hutang: Rp 150.000"));

    auto* dialog = bukaDialog(view, "0812");
    QVERIFY(dialog);
    auto* nominal = dialog->findChild<QLineEdit*>("nominalBayarField");
    // The amount field must take focus when the dialog opens, so typing goes straight into it.
    QTRY_COMPARE(QApplication::focusWidget(), nominal);
    QCOMPARE(dialog->findChild<QLabel*>("sisaHutangLabel")->text(), QStringLiteral("Rp 150.000"));
    QTest::keyClicks(nominal, "50000");
    // The field regroups digits as they are typed, so "50000" reads back as "50.000".
    QCOMPARE(nominal->text(), QStringLiteral("50.000"));
    const int reads = MemberController::instance().memberReads();
    QTest::mouseClick(dialog->findChild<QPushButton*>("cetakWaButton"), Qt::LeftButton);
    // Waiting for the dialog to leave the view's children lets the payment finish before the
    // checks below.
    QTRY_VERIFY(!view.findChild<BayarKasbonDialog*>());
    // Only the paying member is read again, not every member.
    QCOMPARE(MemberController::instance().memberReads(), reads);

    // 150000 owed less the 50000 paid leaves 100000.
    QCOMPARE(kasbonTersimpan("0812"), 100000.0);
    QCOMPARE(
        DatabaseHelper::instance().database().scalar("SELECT nominal_bayar FROM riwayat_kasbon").toDouble(),
        50000.0);
    QCOMPARE(env.urls().opened().size(), 1);
    // The test expects the leading 0 of "0812" to be replaced by 62 in the URL path.
    QCOMPARE(env.urls().opened()[0].path(), QStringLiteral("/62812"));
    QVERIFY(teksWA(env.urls().opened()[0]).contains(QStringLiteral("Sisa Hutang     : Rp 100.000 📖")));

    // The paper slip, line by line in order.
    QCOMPARE(env.printer().written().size(), 1);
    const QString text = pdfText(env.printer().written().first());
    const QStringList expected = {"BUKTI SETORAN KASBON",        "TOKO MAJU JAYA",
                                  "No : CCL-202503050907",       "Tgl : 5/3/2025 09:07",
                                  "Pel : Siti Aminah",           "Kasbon Awal: Rp 150.000",
                                  "Bayar/Cicil: Rp 50.000",      "SISA HUTANG: Rp 100.000",
                                  "Dana sudah masuk & tercatat", "otentik di sistem kami."};
    // from moves past each match, so the lines must appear in this order, not merely somewhere in
    // the text.
    qsizetype from = 0;
    for (const QString& e : expected) {
        const qsizetype at = text.indexOf(e, from);
        QVERIFY2(at >= 0, qPrintable(e + QStringLiteral(" in: ") + text));
        from = at + e.size();
    }

    // The card's remaining debt refreshes after the payment; QTRY waits for it.
    QTRY_COMPARE(sisaHutang(view, "0812"), QStringLiteral("Sisa Hutang: Rp 100.000"));
    // The rest, from the keyboard: Enter pays without paper.
    env.clock().advanceMs(60000);
    // A fresh dialog is opened; the earlier pointer belonged to a dialog already gone.
    dialog = bukaDialog(view, "0812");
    QVERIFY(dialog);
    QTest::keyClicks(dialog->findChild<QLineEdit*>("nominalBayarField"), "100000");
    // Return in the amount field pays without printing: the printer count stays at 1 while a
    // second URL is still opened.
    QTest::keyClick(dialog->findChild<QLineEdit*>("nominalBayarField"), Qt::Key_Return);
    QTRY_VERIFY(!view.findChild<BayarKasbonDialog*>());
    QCOMPARE(kasbonTersimpan("0812"), 0.0);
    QCOMPARE(env.printer().written().size(), 1);
    QCOMPARE(env.urls().opened().size(), 2);
    // Paid down to 0, the member drops off the list and the empty-list label takes its place.
    QTRY_VERIFY(!card(view, "0812").isValid());
    QVERIFY(view.findChild<QLabel*>("emptyDebtorLabel")->isVisible());
}

void TestKasbonView::dialogRefusals() {
    TestEnv env;
    tambahMember("0812", "Siti Aminah", 150000);
    KasbonView view;
    view.resize(1200, 800);
    view.show();
    auto* dialog = bukaDialog(view, "0812");
    QVERIFY(dialog);
    auto* nominal = dialog->findChild<QLineEdit*>("nominalBayarField");

    // No amount, or letters (filtered away): nothing happens.
    QTest::keyClicks(nominal, "abc");
    // The field filters letters, so "abc" leaves it empty.
    QCOMPARE(nominal->text(), QString());
    // With no amount the button neither closes the dialog nor shows a notice.
    QTest::mouseClick(dialog->findChild<QPushButton*>("prosesWaButton"), Qt::LeftButton);
    QVERIFY(dialog->isVisible());
    QCOMPARE(noticeText(dialog), QString());

    // More than the debt: refused in red, the dialog and the amount stay, nothing is stored or sent.
    QTest::keyClicks(nominal, "200000");
    QTest::mouseClick(dialog->findChild<QPushButton*>("cetakWaButton"), Qt::LeftButton);
    QVERIFY(dialog->isVisible());
    QCOMPARE(noticeText(dialog), QStringLiteral("Nominal melebihi sisa hutang (Rp 150.000)!"));
    QCOMPARE(nominal->text(), QStringLiteral("200.000"));
    QCOMPARE(kasbonTersimpan("0812"), 150000.0);
    QVERIFY(env.urls().opened().isEmpty());
    QVERIFY(env.printer().written().isEmpty());

    QTest::mouseClick(dialog->findChild<QPushButton*>("batalButton"), Qt::LeftButton);
    QTRY_VERIFY(!view.findChild<BayarKasbonDialog*>());
    // Cancelling after a refusal stores no payment row.
    QCOMPARE(DatabaseHelper::instance().database().scalar("SELECT COUNT(*) FROM riwayat_kasbon").toInt(), 0);
}

void TestKasbonView::reminder() {
    TestEnv env;
    // A dash in the number checks that non-digits are dropped from the URL path: "0812-111"
    // becomes "/62812111".
    tambahMember("0812-111", "Siti Aminah", 1250000);
    KasbonView view;
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QVERIFY(klikTombol(view, "0812-111", "reminderButton"));
    QCOMPARE(env.urls().opened().size(), 1);
    QCOMPARE(env.urls().opened()[0].path(), QStringLiteral("/62812111"));
    QCOMPARE(teksWA(env.urls().opened()[0]),
             QStringLiteral("Halo Siti Aminah, sisa hutang anda Rp 1.250.000"));
}

void TestKasbonView::expensesFromTheKeyboard() {
    TestEnv env;
    // A row dated the day before the date the test expects as today must not be listed, so the
    // empty label stays visible.
    DatabaseHelper::instance().database().insert(
        "pengeluaran",
        {{"tanggal", "2025-03-04"}, {"keterangan", "Kemarin"}, {"nominal", 1.0}, {"created_at", "x"}});
    KasbonView view;
    view.resize(1200, 800);
    view.show();
    QVERIFY(view.findChild<QLabel*>("emptyPengeluaranLabel")->isVisible());

    auto* ket = view.findChild<QLineEdit*>("keteranganField");
    auto* nominal = view.findChild<QLineEdit*>("nominalPengeluaranField");
    ket->setFocus();
    QTest::keyClicks(ket, "Beli Galon");
    // Return in the description moves focus to the amount instead of saving.
    QTest::keyClick(ket, Qt::Key_Return);
    QTRY_COMPARE(QApplication::focusWidget(), nominal);
    QTest::keyClicks(nominal, "1500000");
    QCOMPARE(nominal->text(), QStringLiteral("1.500.000"));
    // Return in the amount field saves the expense.
    QTest::keyClick(nominal, Qt::Key_Return);

    QCOMPARE(noticeText(&view), QStringLiteral("Pengeluaran berhasil dicatat!"));
    QCOMPARE(ket->text(), QString());
    QCOMPARE(nominal->text(), QString());
    // The new row is expected under 2025-03-05, the date this test treats as today.
    const auto rows =
        DatabaseHelper::instance().database().query("pengeluaran", "tanggal = ?", {"2025-03-05"});
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].value("keterangan").toString(), QStringLiteral("Beli Galon"));
    QCOMPARE(rows[0].value("nominal").toDouble(), 1500000.0);
    auto* shown = view.findChild<QListView*>("pengeluaranList");
    QVERIFY(shown->isVisible());
    QCOMPARE(shown->model()->rowCount(), 1);
    QCOMPARE(shown->model()->index(0, 0).data().toString(), QStringLiteral("Beli Galon"));
    // NilaiRole carries the amount as a signed, formatted text.
    QCOMPARE(shown->model()->index(0, 0).data(KartuDelegate::NilaiRole).toString(),
             QStringLiteral("- Rp 1.500.000"));
}

void TestKasbonView::expenseRefusedOrFailedKeepsTheForm() {
    TestEnv env;
    KasbonView view;
    view.show();
    auto* ket = view.findChild<QLineEdit*>("keteranganField");
    auto* nominal = view.findChild<QLineEdit*>("nominalPengeluaranField");
    // A description of spaces only counts as empty, so the save is refused though the amount is
    // valid.
    QTest::keyClicks(ket, "   ");
    QTest::keyClicks(nominal, "5000");
    QTest::mouseClick(view.findChild<QPushButton*>("simpanPengeluaranButton"), Qt::LeftButton);
    QCOMPARE(noticeText(&view), QStringLiteral("Keterangan dan Nominal tidak valid!"));

    ket->setText("Parkir");
    // Dropping the table makes the next save fail in the database, to reach the error path.
    DatabaseHelper::instance().database().execute("DROP TABLE pengeluaran");
    QTest::mouseClick(view.findChild<QPushButton*>("simpanPengeluaranButton"), Qt::LeftButton);
    QVERIFY2(noticeText(&view).startsWith(QStringLiteral("Gagal simpan pengeluaran: ")),
             qPrintable(noticeText(&view)));
    // Both fields keep their text after the failure, so the user can retry.
    QCOMPARE(ket->text(), QStringLiteral("Parkir"));
    QCOMPARE(nominal->text(), QStringLiteral("5.000"));
}

// Two thousand debtors open with the same widgets as twenty: the cards are drawn, not built. They are
// listed by name, and the last one's buttons work like the first one's.
void TestKasbonView::debtorListBuildsNothingPerRow() {
    TestEnv env;
    // Rebuilds the members, shows a view and counts all its descendant widgets; -1 and -2 mark a
    // failed setup so the comparison below fails.
    auto widgetsFor = [](int debtors) -> qsizetype {
        Database& db = DatabaseHelper::instance().database();
        db.execute("DELETE FROM members");
        // Inserts debtors*2 members numbered from 100001; odd i owe 1000*i and even i owe 0, so
        // exactly debtors of them are listed. For 2000 the last is i = 3999: no_wa 08103999 owing
        // Rp 3.999.000.
        db.execute(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                           "INSERT INTO members (no_wa, nama, kategori, kasbon, created_at) "
                           "SELECT '08' || (100000 + i), 'Debitur ' || (100000 + i), 'Ecer', "
                           "CASE WHEN i % 2 THEN 1000 * i ELSE 0 END, 'x' FROM n")
                .arg(debtors * 2));
        KasbonView view;
        view.resize(1200, 800);
        view.show();
        if (!QTest::qWaitForWindowExposed(&view))
            return -1;
        QListView* list = debtorList(view);
        if (list->model()->rowCount() != debtors)
            return -2;
        return view.findChildren<QWidget*>().size();
    };
    const qsizetype few = widgetsFor(20);
    QVERIFY(few > 0);
    // Equal counts for 20 and 2000 debtors show that rows add no widgets.
    QCOMPARE(widgetsFor(2000), few);

    // This view reads the 2000-debtor data left by the last widgetsFor call.
    KasbonView view;
    view.resize(1200, 800);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QListView* list = debtorList(view);
    const QAbstractItemModel* model = list->model();
    // Only odd i owe, so sorted by name the first two cards are 100001 and 100003.
    QCOMPARE(model->index(0, 0).data().toString(), QStringLiteral("Debitur 100001"));
    QCOMPARE(model->index(1, 0).data().toString(), QStringLiteral("Debitur 100003"));
    QCOMPARE(sisaHutang(view, "08103999"), QStringLiteral("Sisa Hutang: Rp 3.999.000"));
    QVERIFY(klikTombol(view, "08103999", "reminderButton"));
    QCOMPARE(env.urls().opened().size(), 1);
    QCOMPARE(teksWA(env.urls().opened()[0]),
             QStringLiteral("Halo Debitur 103999, sisa hutang anda Rp 3.999.000"));
}

QTEST_MAIN(TestKasbonView)
#include "tst_kasbon_view.moc"
