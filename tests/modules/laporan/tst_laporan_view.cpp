/*
 * Drives the report page through Qt Test as a user would. Each slot builds its own test
 * environment, seeds the database through the fixture helpers, and opens either the page or the
 * main window at the cashier route. It then clicks, types and waits, checking labels, table
 * models, notices, printed files and opened links. The helpers in the anonymous namespace find
 * widgets by object name and prefer the visible one. Order matters throughout: a row must be
 * selected before its panel's buttons exist, and reads that run off the window thread are awaited
 * with QTRY or qWaitFor before any comparison.
 */
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>

#include "core/widget/kartu_delegate.h"
#include "core/widget/notice.h"
#include "core/widget/rentang_tanggal_dialog.h"
#include "modules/laporan/controller/laporan_teks.h"
#include "modules/laporan/laporan_fixture.h"
#include "modules/laporan/view/laporan_view.h"
#include "modules/laporan/view/retur_dialog.h"
#include "modules/laporan/view/tutup_kasir_dialog.h"
#include "modules/pengaturan/controller/pengaturan_controller.h"
#include "modules/shift/controller/shift_controller.h"
#include "routes/main_window.h"
#include "support/read_gate.h"
#include "support/test_env.h"

using namespace LaporanFixture;

namespace {

// Ids that seed() hands back, so a test can address the stored sale, its Dus line and the noodle
// item later; each stays 0 until seed() fills it.
struct Toko {
    qint64 sale = 0;
    qint64 dusLine = 0;
    qint64 item = 0;
};

// Today (5 March 2025): a member's sale of 2 Dus and a bottle, a kasbon payment and an expense.
Toko seed() {
    Toko t;
    member("081234", "Bu Ani");
    t.item = barang("IND01", 1000, 24, 0, 10, 0, "Indomie Goreng");
    const qint64 teh = barang("TEH1", 2000, 0, 0, 10, 0, "Teh Botol");
    // The member number given here is the one the resend test expects in its chat link: 081234
    // becomes /6281234.
    t.sale =
        sale({"N-250305080000", "2025-03-05T08:00:00.000", {}, 105000, 110000, 5000, "081234", "Bu Ani"});
    t.dusLine = line(t.sale, t.item, 2, "Dus", 50000);
    line(t.sale, teh, 1, "Pcs", 5000);
    kasbon("CCL-20250305090000", "2025-03-05T09:00:00.000", "081234", 25000);
    pengeluaran("2025-03-05T07:00:00.000", "Beli galon", 15000);
    // Set through the settings controller, whose data() the reprint test passes to the receipt
    // layout functions.
    PengaturanController::instance().updatePengaturan({{"nama_toko", "Toko Maju"}});
    return t;
}

// Empty when no notice is showing on the widget, so comparing with QString() checks that nothing
// was reported.
QString noticeText(QWidget* w) {
    QLabel* label = Notice::current(w);
    return label ? label->text() : QString();
}

// Polls with QTest::qWaitFor, spinning the event loop, until a child of type T exists and is
// visible. The assignment inside the predicate keeps the last child found. It returns nullptr on
// timeout, so callers can QVERIFY the result.
template <typename T>
T* waitDialog(QWidget& parent) {
    T* dialog = nullptr;
    if (!QTest::qWaitFor([&] { return (dialog = parent.findChild<T*>()) && dialog->isVisible(); }))
        return nullptr;
    return dialog;
}

// Matches the invoice number as a suffix of the column-0 text, because the cell carries a leading
// marker, as in '⇥  EXP-00001'. Returns -1 when no row matches.
int rowOf(LaporanView& view, const QString& noFaktur) {
    auto* table = view.findChild<QTableView*>("riwayatTable");
    for (int r = 0; r < table->model()->rowCount(); ++r)
        if (table->model()->index(r, 0).data().toString().endsWith(noFaktur))
            return r;
    return -1;
}

void clickRow(LaporanView& view, int row) {
    auto* table = view.findChild<QTableView*>("riwayatTable");
    // The click goes to the viewport, which receives the table's mouse events, at the centre of
    // the row's column-2 cell.
    const QRect rect = table->visualRect(table->model()->index(row, 2));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, rect.center());
}

// A missing label yields a marker text naming it rather than an empty string, so a failed
// comparison shows which label was not found.
QString labelText(QWidget& w, const char* name) {
    // A replaced panel lingers hidden until the event loop deletes it.
    for (QLabel* l : w.findChildren<QLabel*>(QLatin1String(name)))
        if (l->isVisibleTo(&w))
            return l->text();
    return QStringLiteral("<%1 tidak ada>").arg(QLatin1String(name));
}

// Same visibility rule as labelText, for buttons; null when no visible button has the name.
QPushButton* button(QWidget& w, const QString& name) {
    for (QPushButton* b : w.findChildren<QPushButton*>(name))
        if (b->isVisibleTo(&w))
            return b;
    return nullptr;
}

// The sale panel's list of line cards; a hidden one left by an earlier panel is skipped.
QListView* detailList(QWidget& w) {
    for (QListView* l : w.findChildren<QListView*>(QStringLiteral("detailList")))
        if (l->isVisibleTo(&w))
            return l;
    return nullptr;
}

// What the sale panel's line cards show under a role, top to bottom.
QStringList detailCards(QWidget& w, int role) {
    QStringList out;
    // Gives an empty list when no sale panel is shown, so the comparison reports the missing
    // cards.
    if (QListView* list = detailList(w))
        for (int r = 0; r < list->model()->rowCount(); ++r)
            out << list->model()->index(r, 0).data(role).toString();
    return out;
}

// A click on the return button the card of a sale line draws.
bool klikRetur(QWidget& w, qint64 lineId) {
    QListView* list = detailList(w);
    if (!list)
        return false;
    for (int r = 0; r < list->model()->rowCount(); ++r) {
        const QModelIndex i = list->model()->index(r, 0);
        // Lines are matched by the id stored under Qt::UserRole, the same id the fixture's line()
        // returned.
        if (i.data(Qt::UserRole).toLongLong() != lineId)
            continue;
        // Scrolled into view first, because a long sale can leave the line below the visible area.
        list->scrollTo(i);
        auto* delegate = qobject_cast<KartuDelegate*>(list->itemDelegate());
        // The delegate paints the button instead of creating a widget, so its rectangle comes from
        // the delegate's geometry for the item's visual rect.
        const QRect rect = delegate->tombolRect(list->visualRect(i), QStringLiteral("returButton"));
        // Refuses a click that would land outside the visible area and returns false, so the
        // caller's QVERIFY fails instead of clicking something else.
        if (!list->viewport()->rect().contains(rect))
            return false;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
        return true;
    }
    return false;
}

// The page as the menu opens it, at a desktop size.
std::unique_ptr<LaporanView> bukaHalaman() {
    auto view = std::make_unique<LaporanView>();
    view->resize(1300, 800);
    view->show();
    if (!QTest::qWaitForWindowExposed(view.get()))
        view->hide();  // fails the caller's check
    return view;
}

}  // namespace

// Each private slot is one test case, and each starts by constructing its own TestEnv. The _data
// slot supplies the rows for returnDialogTakesWhatItFillsIn.
class TestLaporanView : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void historyAndReturnFlow();
    void returnDialogTakesWhatItFillsIn_data();
    void returnDialogTakesWhatItFillsIn();
    void reprintAndResend();
    void periodChips();
    void failedLongReadKeepsTheRows();
    void reportFiguresComeBeforeTheHistory();
    void f12FromCashierOpensRecap();
    void recapPanelNeedsOwnerNumber();
    void lowStockPanel();
    void panelsBuildNothingPerRow();
    void tillFilterAndSaleTill();
};

// With today's seed, the history holds the sale, the kasbon payment and the expense, newest first.
// The return dialog rejects each bad quantity with a notice and stays open, and nothing reaches
// riwayat_retur until a valid 1 is saved. Returning 1 of the 2 Dus at Rp 50.000 takes the total
// from 105.000 to 55.000.
void TestLaporanView::historyAndReturnFlow() {
    TestEnv env;
    const Toko t = seed();
    const auto page = bukaHalaman();
    LaporanView& view = *page;
    QVERIFY(view.isVisible());
    // Nothing is selected when the page opens, so the right side shows the hint.
    QVERIFY(view.selectedEntry().isEmpty());
    QCOMPARE(labelText(view, "hintLabel"), QString("Pilih transaksi atau menu laporan di panel kiri."));
    auto* table = view.findChild<QTableView*>("riwayatTable");
    QCOMPARE(table->model()->rowCount(), 3);
    QCOMPARE(table->model()->index(2, 0).data().toString(), QString("⇥  EXP-00001"));  // oldest last

    clickRow(view, rowOf(view, "N-250305080000"));
    QCOMPARE(view.selectedEntry().value("tipe").toString(), QString("INV"));
    QCOMPARE(labelText(view, "grandTotalLabel"), QString("Rp 105.000"));
    // Each line with its unit, as the receipt prints it.
    QCOMPARE(detailCards(view, KartuDelegate::SubjudulRole),
             QStringList({"Rp 50.000 x 2 DUS", "Rp 5.000 x 1 PCS"}));
    QCOMPARE(detailCards(view, KartuDelegate::NilaiRole), QStringList({"Rp 100.000", "Rp 5.000"}));
    QVERIFY(klikRetur(view, t.dusLine));
    auto* dialog = waitDialog<ReturDialog>(view);
    QVERIFY(dialog);
    QCOMPARE(labelText(*dialog, "maksimalReturLabel"), QString("Maksimal Retur: 2 Dus"));
    auto* field = dialog->findChild<QLineEdit*>("returQtyField");
    QCOMPARE(field->text(), QString("2"));
    // Each of these is refused: zero, a negative, 3 (above the 2 sold), '2,5' and text.
    for (const char* bad : {"0", "-1", "3", "2,5", "abc"}) {
        field->setText(QString::fromLatin1(bad));
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(noticeText(dialog), QString("Jumlah retur tidak valid!"));
        QVERIFY(dialog->isVisible());
    }
    // Proves that none of the refused entries was stored.
    QCOMPARE(db().scalar("SELECT COUNT(*) FROM riwayat_retur").toInt(), 0);
    field->setText("1");
    button(*dialog, "simpanReturButton")->click();
    // Waits until the dialog is gone from the widget tree, not just hidden, before the notice is
    // checked.
    QTRY_VERIFY(!view.findChild<ReturDialog*>());
    QCOMPARE(noticeText(&view), QString("Retur berhasil diproses!"));
    // Still the same sale, with its new total and the line at 1.0.
    QCOMPARE(view.selectedEntry().value("id").toLongLong(), t.sale);
    QCOMPARE(labelText(view, "grandTotalLabel"), QString("Rp 55.000"));
    QCOMPARE(table->model()->index(rowOf(view, "N-250305080000"), 3).data().toString(), QString("Rp 55.000"));
    QCOMPARE(db().scalar("SELECT qty FROM detail_transaksi WHERE id = ?", {t.dusLine}).toDouble(), 1.0);

    // The arrow keys walk the history; an expense shows its own panel.
    table->setFocus();
    // End jumps to the last row, the oldest entry, which is the expense at 07:00.
    QTest::keyClick(table, Qt::Key_End);
    QCOMPARE(view.selectedEntry().value("tipe").toString(), QString("EXP"));
    QCOMPARE(labelText(view, "nominalLabel"), QString("- Rp 15.000"));
    QCOMPARE(labelText(view, "waktuLabel"), QString("5/3/2025, 07:00"));
}

// A weighed line: the dialog shows the most that may come back and fills the field with it, in the
// one quantity form, and takes that text, or any smaller one with a comma or a point, as it is.
void TestLaporanView::returnDialogTakesWhatItFillsIn_data() {
    QTest::addColumn<QString>("typed");  // empty: the field as the dialog filled it in
    QTest::addColumn<double>("handedOn");
    // An empty typed value leaves the dialog's own '2,5' in place, and that must be handed on as
    // 2.5.
    QTest::newRow("as filled in") << QString() << 2.5;
    QTest::newRow("comma") << "1,25" << 1.25;
    QTest::newRow("point") << "0.5" << 0.5;
}

// The dialog is built directly from a line map with no page around it, so the test connects
// simpanDiminta itself and records every quantity emitted. Exactly one emission with the expected
// value is required, and no notice.
void TestLaporanView::returnDialogTakesWhatItFillsIn() {
    QFETCH(QString, typed);
    QFETCH(double, handedOn);
    TestEnv env;
    ReturDialog dialog({{"nama_barang", "Beras"}, {"qty", 2.5}, {"satuan", "Kg"}, {"harga_jual", 13000.0}});
    dialog.show();
    QCOMPARE(labelText(dialog, "maksimalReturLabel"), QString("Maksimal Retur: 2,5 Kg"));
    auto* field = dialog.findChild<QLineEdit*>("returQtyField");
    QCOMPARE(field->text(), QString("2,5"));
    if (!typed.isEmpty())
        field->setText(typed);
    QList<double> asked;
    // As the page does: a stored return closes the dialog.
    connect(&dialog, &ReturDialog::simpanDiminta, &dialog, [&asked, &dialog](double qty) {
        asked << qty;
        dialog.accept();
    });
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(asked, QList<double>{handedOn});
    // An empty notice shows that the dialog raised no validation error along the way.
    QCOMPARE(noticeText(&dialog), QString());
}

// Reprint writes one non-empty file through the test printer. The layout built from the page's
// data lists the header, both lines in stored order, and then the total. Resend opens one link
// whose path is the member's number and whose text query equals the WhatsApp text built from the
// same entry and lines. When links cannot be opened, a notice reports it.
void TestLaporanView::reprintAndResend() {
    TestEnv env;
    seed();
    const auto page = bukaHalaman();
    LaporanView& view = *page;
    QVERIFY(view.isVisible());
    clickRow(view, rowOf(view, "N-250305080000"));
    button(view, "cetakUlangButton")->click();
    QCOMPARE(env.printer().written().size(), 1);
    QVERIFY(QFileInfo(env.printer().written().first()).size() > 0);
    // The page's lines, in the stored order, between the header and the total.
    QStringList texts;
    // The layout is rebuilt from the page's own selected entry and lines, so the order checks test
    // what the page holds.
    const StrukLayout struk = LaporanTeks::cetakUlangLayout(view.selectedEntry(), view.detailLines(),
                                                            PengaturanController::instance().data());
    for (const auto& b : struk.baris())
        texts << b.text;
    const int head = texts.indexOf("** CETAK ULANG **");
    const int dus = texts.indexOf("INDOMIE GORENG");
    const int teh = texts.indexOf("TEH BOTOL");
    // indexOf returns -1 for a missing text, so the chain of < also fails if any heading or line
    // is absent.
    QVERIFY(head >= 0 && head < dus && dus < teh && teh < texts.indexOf("TOTAL      ="));
    QVERIFY(texts.contains("Rp 50.000 x 2 DUS"));

    button(view, "kirimWaButton")->click();
    QCOMPARE(env.urls().opened().size(), 1);
    const QUrl url = env.urls().opened().first();
    // The leading 0 of 081234 gives way to 62, which yields 6281234.
    QCOMPARE(url.path(), QString("/6281234"));
    QCOMPARE(QUrlQuery(url).queryItemValue("text", QUrl::FullyDecoded),
             LaporanTeks::cetakUlangWA(view.selectedEntry(), view.detailLines(),
                                       PengaturanController::instance().data()));
    // Makes the test URL opener report failure, so the page's error path runs.
    env.urls().setCanOpen(false);
    button(view, "kirimWaButton")->click();
    QCOMPARE(noticeText(&view), QString("Gagal membuka WhatsApp!"));
}

// The clock moves to the Sunday after the seeded day, so today's history is empty and the message
// replaces the table. Choosing this week starts a read off the window thread; once it ends, the
// three seeded rows and the profit figures appear. The range picker is handled from zero-delay
// timers that run while the click has it open. A rejected picker keeps this week, an accepted 1–4
// March range empties both history and figures, and choosing a cashier changes the scope note.
void TestLaporanView::periodChips() {
    TestEnv env;
    seed();
    // The week chip's start of 3 March is the Monday before this Sunday, 9 March.
    env.clock().set(QDateTime(QDate(2025, 3, 9), QTime(20, 0)));  // a Sunday
    const auto page = bukaHalaman();
    LaporanView& view = *page;
    QVERIFY(view.isVisible());
    auto* table = view.findChild<QTableView*>("riwayatTable");
    QCOMPARE(table->model()->rowCount(), 0);
    auto* kosong = view.findChild<QLabel*>("riwayatKosong");
    QVERIFY(kosong->isVisible());
    QCOMPARE(kosong->text(), QString("Belum ada transaksi hari ini"));
    QVERIFY(!table->isVisible());  // the message takes the table's place
    button(view, "rugiLabaButton")->click();
    // The figures are the whole shop's, and the panel says so.
    QCOMPARE(labelText(view, "cakupanLabel"), QString("Angka di bawah untuk seluruh toko (semua kasir)."));
    button(view, "chipMingguIni")->click();
    QCOMPARE(view.tanggalAwal(), QDate(2025, 3, 3));
    // A week is read off the window thread: the indicator first, then the rows and the figures.
    QVERIFY(view.sedangMemuat());
    QVERIFY(view.findChild<QWidget*>("riwayatLoading")->isVisibleTo(&view));
    QTRY_VERIFY(!view.sedangMemuat());
    QVERIFY(!view.findChild<QWidget*>("riwayatLoading")->isVisibleTo(&view));
    QCOMPARE(table->model()->rowCount(), 3);
    QCOMPARE(view.selectedReport(), QString("Rugi Laba"));
    QTRY_COMPARE(labelText(view, "omsetValue"), QString("Rp 105.000"));
    QCOMPARE(labelText(view, "hppValue"), QString("- Rp 50.000"));  // 2 x 24 x 1000 + 1 x 2000
    // Rp 105.000 in sales, less 50.000 in cost and the 15.000 expense, leaves 40.000.
    QCOMPARE(labelText(view, "labaBersihValue"), QString("Rp 40.000"));

    // A cancelled range picker changes nothing.
    QTimer::singleShot(0, [&] {
        if (auto* d = waitDialog<RentangTanggalDialog>(view))
            d->reject();
    });
    button(view, "chipPilihTanggal")->click();
    QCOMPARE(view.periodLabel(), QString("Minggu Ini"));
    QVERIFY(button(view, "chipMingguIni")->property("terpilih").toBool());
    QCOMPARE(button(view, "chipPilihTanggal")->text(), QString("Pilih Tanggal"));

    QTimer::singleShot(0, [&] {
        if (auto* d = waitDialog<RentangTanggalDialog>(view)) {
            d->findChild<QDateEdit*>("tanggalAwalEdit")->setDate(QDate(2025, 3, 1));
            d->findChild<QDateEdit*>("tanggalAkhirEdit")->setDate(QDate(2025, 3, 4));
            d->accept();
        }
    });
    button(view, "chipPilihTanggal")->click();
    QCOMPARE(button(view, "chipPilihTanggal")->text(), QString("1/3 - 4/3"));
    // The 5 March sale lies outside 1–4 March, so the history and the net profit both drop to
    // zero.
    QTRY_COMPARE(table->model()->rowCount(), 0);
    QTRY_COMPARE(labelText(view, "labaBersihValue"), QString("Rp 0"));
    // An empty period other than today says so by name.
    QCOMPARE(kosong->text(), QString("Belum ada transaksi pada periode ini (1/3 - 4/3)"));
    QVERIFY(kosong->isVisible());

    // A cashier chosen for the history: the panel says its figures are still the whole shop's.
    auto* kasir = view.findChild<QComboBox*>("kasirFilter");
    QVERIFY(kasir->count() > 1);
    kasir->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which fires only on user interaction, so the test
    // emits it as a user's choice would.
    Q_EMIT kasir->activated(1);
    QTRY_VERIFY(labelText(view, "cakupanLabel").contains("bukan hanya " + kasir->itemData(1).toString()));
}

// Checks the history's column shares at two widths. It then makes the next read fail by renaming
// the transaksi table, so a month's read ends with an error notice. The three rows already shown
// remain, and the loading indicator goes away.
void TestLaporanView::failedLongReadKeepsTheRows() {
    TestEnv env;
    seed();
    const auto page = bukaHalaman();
    LaporanView& view = *page;
    auto* table = view.findChild<QTableView*>("riwayatTable");
    QCOMPARE(table->model()->rowCount(), 3);
    // No Faktur, Waktu, Pelanggan and Total share the width 2:1:2:2, at any width.
    for (int width : {1300, 900}) {
        view.resize(width, 800);
        // Waiting on column 1 first lets the relayout after the resize settle before all four
        // columns are checked.
        QTRY_VERIFY(qAbs(table->columnWidth(1) - table->viewport()->width() / 7.0) <= 1);
        const double w = table->viewport()->width();
        const QList<int> shares{2, 1, 2, 2};
        // For a 1400 px viewport, the shares give 400, 200, 400 and 400; each column may be off by
        // one pixel from rounding.
        for (int c = 0; c < 4; ++c)
            QVERIFY2(qAbs(table->columnWidth(c) - w * shares[c] / 7) <= 1,
                     qPrintable(QString("%1: %2 of %3").arg(c).arg(table->columnWidth(c)).arg(w)));
    }
    // With the table renamed, any query on transaksi fails, and the page must treat that as a
    // failed read.
    db().execute("ALTER TABLE transaksi RENAME TO transaksi_lama");
    view._aturFilterTanggal("Bulan Ini");
    QVERIFY(view.sedangMemuat());
    QTRY_VERIFY(!view.sedangMemuat());
    QCOMPARE(noticeText(&view), QString("Gagal memuat riwayat transaksi!"));
    QCOMPARE(table->model()->rowCount(), 3);
    QVERIFY(!view.findChild<QWidget*>("riwayatLoading")->isVisibleTo(&view));
}

// A long period's report figures are read before its history: they are on screen while the history
// is still on its way, and the history follows.
void TestLaporanView::reportFiguresComeBeforeTheHistory() {
    TestEnv env;
    seed();
    // This second sale, on 1 March, is outside today's history but inside the month. The month's
    // sales therefore rise from 105.000 to 110.000, and its history from 3 rows to 4.
    sale({"N-250301100000", "2025-03-01T10:00:00.000", {}, 5000, 5000, 0});
    const auto page = bukaHalaman();
    LaporanView& view = *page;
    auto* table = view.findChild<QTableView*>("riwayatTable");
    button(view, "laporanOmsetButton")->click();
    QTRY_COMPARE(labelText(view, "omsetValue"), QString("Rp 105.000"));

    // While the gate exists, the loop below releases it one step at a time and polls. It stops
    // once the figures show 2 receipts, or after 100 tries.
    ReadGate gate;
    view.aturRentang(QDate(2025, 3, 1), QDate(2025, 3, 31));
    QCOMPARE(button(view, "chipPilihTanggal")->text(), QString("1/3 - 31/3"));
    for (int i = 0; i < 100 && labelText(view, "jmlTrxValue") != QLatin1String("2 Struk"); ++i) {
        gate.release(1);
        QTest::qWait(10);
    }
    QCOMPARE(labelText(view, "omsetValue"), QString("Rp 110.000"));
    QCOMPARE(labelText(view, "jmlTrxValue"), QString("2 Struk"));
    // At this point the figures are for the month, while the history still shows today's 3 rows
    // and the loading indicator.
    QVERIFY(view.findChild<QWidget*>("riwayatLoading")->isVisibleTo(&view));
    QCOMPARE(table->model()->rowCount(), 3);

    // Opening the gate lets the history read finish; the 1 March sale then sits last, at row 3, as
    // the oldest.
    gate.openAll();
    QTRY_VERIFY(!view.sedangMemuat());
    QCOMPARE(table->model()->rowCount(), 4);
    QVERIFY(rowOf(view, "N-250301100000") == 3);
}

// With a shift opened, the main window starts at the cashier route, and F12 from whatever has
// focus opens the recap dialog. There, money due is sales plus the kasbon payment less the
// expense. With no owner number set, the send button only shows a notice and opens no link. The
// test then checks that a click inside keeps the dialog open.
void TestLaporanView::f12FromCashierOpensRecap() {
    TestEnv env;
    seed();
    QVERIFY(ShiftController::instance().bukaShift(0));  // the float was given: the cashier page is free
    MainWindow window(QStringLiteral("/kasir"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    // Waits until some widget has focus, so the key press has a receiver.
    QTRY_VERIFY(QApplication::focusWidget());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F12);
    auto* dialog = waitDialog<TutupKasirDialog>(window);
    QVERIFY(dialog);
    QTRY_COMPARE(labelText(*dialog, "omsetValue"), QString("Rp 105.000"));
    QCOMPARE(labelText(*dialog, "setoranValue"), QString("+ Rp 25.000"));
    QCOMPARE(labelText(*dialog, "uangSeharusnyaValue"), QString("Rp 115.000"));  // 105 + 25 - 15
    QTRY_VERIFY(button(*dialog, "kirimLaporanWaButton"));
    button(*dialog, "kirimLaporanWaButton")->click();
    QCOMPARE(noticeText(dialog), QString("WA Bos belum disetting!"));
    QVERIFY(env.urls().opened().isEmpty());

    // No close button: Escape closes it, and so does a click outside it.
    QPointer<TutupKasirDialog> open = dialog;
    QTest::keyClick(dialog, Qt::Key_Escape);
    QTRY_VERIFY(!open);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F12);
    open = waitDialog<TutupKasirDialog>(window);
    QVERIFY(open);
    // The dialog's geometry is taken first, so the outside point can be placed 20 px above and to
    // the left of it.
    const QRect inside = open->geometry();
    QTest::mouseClick(open, Qt::LeftButton, {}, open->rect().center());
    QVERIFY(open && open->isVisible());  // a click inside keeps it
    QPoint outside(inside.left() - 20, inside.top() - 20);
    QVERIFY(window.geometry().contains(outside));
    // The point goes to the main window's QWindow after mapFromGlobal; the check above ensures it
    // falls within the window.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, window.mapFromGlobal(outside));
    QTRY_VERIFY(!open);
}

// The recap panel inside the page refuses to send until the owner's number is set. After that, the
// link path is the number with separators dropped and the leading 0 replaced by 62: '0812-3456
// 789' gives /628123456789.
void TestLaporanView::recapPanelNeedsOwnerNumber() {
    TestEnv env;
    seed();
    const auto page = bukaHalaman();
    LaporanView& view = *page;
    QVERIFY(view.isVisible());
    button(view, "tutupKasirButton")->click();
    QCOMPARE(labelText(view, "uangSeharusnyaValue"), QString("Rp 115.000"));
    button(view, "kirimWaBosButton")->click();
    QCOMPARE(noticeText(&view), QString("Nomer WA Bos belum disetting di Pengaturan!"));

    PengaturanController::instance().updatePengaturan({{"no_wa_bos", "0812-3456 789"}});
    PengaturanController::instance().reset();
    button(view, "kirimWaBosButton")->click();
    QCOMPARE(env.urls().opened().size(), 1);
    QCOMPARE(env.urls().opened().first().path(), QString("/628123456789"));
}

// The low-stock panel lists the short items, emptiest first, each with its state in its colour.
void TestLaporanView::lowStockPanel() {
    TestEnv env;
    barang("HABIS", 0, 0, 0, 0, 0, "Gula");
    barang("TIPIS", 0, 0, 0, 3, 5, "Kopi");
    barang("AMAN", 0, 0, 0, 9, 5, "Teh");
    // A negative stock is accepted and sorts first, as the emptiest.
    barang("MINUS", 0, 0, 0, -2.5, 1, "Beras");
    const auto page = bukaHalaman();
    LaporanView& view = *page;
    QTest::mouseClick(button(view, "stokTipisButton"), Qt::LeftButton);
    QTableView* table = nullptr;
    QTRY_VERIFY((table = view.findChild<QTableView*>("stokTipisTable")) && table->isVisible());
    const QAbstractItemModel* m = table->model();
    // Three rows: the item coded AMAN is left out, so only the short items are listed.
    QCOMPARE(m->rowCount(), 3);
    const QStringList expected[] = {{"Beras\nKode: MINUS", "STOK HABIS!\nSisa -2,5 / min. 1 Pcs"},
                                    {"Gula\nKode: HABIS", "STOK HABIS!\nSisa 0 / min. 0 Pcs"},
                                    {"Kopi\nKode: TIPIS", "MENIPIS\nSisa 3 / min. 5 Pcs"}};
    // The two empty items share one colour and the short item gets another; column 0 takes the
    // same colour as the state column.
    const QColor colours[] = {QColor(0xC6, 0x28, 0x28), QColor(0xC6, 0x28, 0x28), QColor(0xEF, 0x6C, 0x00)};
    for (int r = 0; r < 3; ++r) {
        QCOMPARE(m->index(r, 1).data().toString(), expected[r][0]);
        QCOMPARE(m->index(r, 2).data().toString(), expected[r][1]);
        QCOMPARE(m->index(r, 2).data(Qt::ForegroundRole).value<QColor>(), colours[r]);
        QCOMPARE(m->index(r, 0).data(Qt::ForegroundRole).value<QColor>(), colours[r]);
    }
}

// A sale of many lines and a shop with many short items open their panels with the same widgets as a
// small one: the cards and rows are drawn, not built.
void TestLaporanView::panelsBuildNothingPerRow() {
    TestEnv env;
    // Refills the tables with the given number of items, each also a line of one sale, and opens a
    // fresh page. It returns the page's widget count once the chosen panel is shown, or -1 if the
    // panel did not show every row.
    auto widgetsFor = [](int rows, const char* report) -> qsizetype {
        db().execute("DELETE FROM barang");
        db().execute("DELETE FROM transaksi");
        db().execute("DELETE FROM detail_transaksi");
        // A recursive CTE generates ids 1 to rows. Stock i % 3 is always 0, 1 or 2, below the
        // minimum of 5, so every item appears in the low-stock table.
        db().execute(QStringLiteral(
                         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                         "INSERT INTO barang (id, kode_item, nama_barang, satuan_dasar, stok, stok_minimal) "
                         "SELECT i, 'K' || i, 'Barang ' || i, 'Pcs', i % 3, 5 FROM n")
                         .arg(rows));
        const qint64 id = sale({"N-250305080000", "2025-03-05T08:00:00.000", {}, 1000, 1000, 0});
        // One detail line per item, so the sale's card list also has exactly that many entries.
        db().execute(
            QStringLiteral("INSERT INTO detail_transaksi (id_transaksi, id_barang, qty, satuan, harga_jual, "
                           "subtotal) SELECT ?, id, 1, 'Pcs', 1000, 1000 FROM barang"),
            {id});
        const auto page = bukaHalaman();
        LaporanView& view = *page;
        if (qstrcmp(report, "sale") == 0) {
            clickRow(view, rowOf(view, "N-250305080000"));
            QListView* list = detailList(view);
            if (!list || list->model()->rowCount() != rows)
                return -1;
        } else {
            QTest::mouseClick(button(view, "stokTipisButton"), Qt::LeftButton);
            auto* table = view.findChild<QTableView*>("stokTipisTable");
            if (!table || table->model()->rowCount() != rows)
                return -1;
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the panel it replaced goes
        return view.findChildren<QWidget*>().size();
    };
    for (const char* report : {"sale", "stok"}) {
        const qsizetype few = widgetsFor(20, report);
        QVERIFY2(few > 0, report);
        // Any widget made per row would push the 2000-row count above the 20-row one.
        QCOMPARE(widgetsFor(2000, report), few);
    }
}

// The sale panel names the till that rang the sale up; the till filter keeps one till's history and
// its figures, and every till found is offered.
void TestLaporanView::tillFilterAndSaleTill() {
    TestEnv env;
    const Toko t = seed();
    // Tags the sale with KASIR-A and the expense with KASIR-B, so filtering on KASIR-B leaves just
    // the expense.
    db().update("transaksi", {{"komputer", "KASIR-A"}}, "id = ?", {t.sale});
    db().execute("UPDATE pengeluaran SET komputer = 'KASIR-B'");
    const auto page = bukaHalaman();
    LaporanView& view = *page;
    auto* table = view.findChild<QTableView*>("riwayatTable");
    QCOMPARE(table->model()->rowCount(), 3);
    clickRow(view, rowOf(view, "N-250305080000"));
    QCOMPARE(labelText(view, "komputerLabel"), QString("Komputer: KASIR-A"));

    auto* filter = view.findChild<QComboBox*>("komputerFilter");
    QVERIFY(filter);
    QStringList pilihan;
    for (int i = 0; i < filter->count(); ++i)
        pilihan << filter->itemText(i);
    QCOMPARE(pilihan, QStringList({"⌕ Tampilkan Semua Komputer", "⌕ Filter Komputer: KASIR-A",
                                   "⌕ Filter Komputer: KASIR-B"}));
    filter->setCurrentIndex(2);
    // Choosing the third entry, KASIR-B, reloads the history for that till alone.
    Q_EMIT filter->activated(2);
    QTRY_COMPARE(table->model()->rowCount(), 1);
    QCOMPARE(table->model()->index(0, 0).data().toString(), QString("⇥  EXP-00001"));
    clickRow(view, 0);
    // The expense panel shows the bare till name, without the 'Komputer:' prefix the sale panel
    // uses.
    QCOMPARE(labelText(view, "komputerLabel"), QString("KASIR-B"));
    view.pilihLaporan("Rugi Laba");
    QTRY_VERIFY(labelText(view, "cakupanLabel").contains("komputer KASIR-B"));
    // KASIR-B rang up no sale, so its sales are zero while its expense still counts.
    QTRY_COMPARE(labelText(view, "omsetValue"), QString("Rp 0"));
    QTRY_COMPARE(labelText(view, "pengeluaranValue"), QString("- Rp 15.000"));

    // A sale from before tills were named shows "-".
    db().execute("UPDATE transaksi SET komputer = NULL");
    filter->setCurrentIndex(0);
    Q_EMIT filter->activated(0);
    // Back on all tills, the three rows return.
    QTRY_COMPARE(table->model()->rowCount(), 3);
    clickRow(view, rowOf(view, "N-250305080000"));
    QCOMPARE(labelText(view, "komputerLabel"), QString("Komputer: -"));
}

// QTEST_MAIN creates the QApplication the widget tests need and runs every private slot in
// declaration order.
QTEST_MAIN(TestLaporanView)
#include "tst_laporan_view.moc"
