/*
 * Drives the shift dialogs and panels with real key presses against a test database, and checks
 * what the widgets show against the rows the shift controller writes. Each test builds its own
 * TestEnv, which records printer output and opened links and owns the clock. shiftBudi seeds an
 * open shift with one cash sale, so the drawer should hold a known amount. A count moves through
 * three stages: it is typed blind, stored with Enter (status BUKA to DIHITUNG), and then closed
 * with a reason (TUTUP), which prints the Z report and opens a link to the owner. init and cleanup
 * set and clear the computer name around every test.
 */
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QUrlQuery>

#include "core/config/session_manager.h"
#include "database/database_helper.h"
#include "modules/kasir/view/kasir_view.h"
#include "modules/pengaturan/controller/pengaturan_controller.h"
#include "modules/shift/controller/shift_controller.h"
#include "modules/shift/view/buka_shift_dialog.h"
#include "modules/shift/view/hitung_laci_dialog.h"
#include "modules/shift/view/kas_shift_dialog.h"
#include "modules/shift/view/shift_panel.h"
#include "support/test_env.h"

namespace {

// Every helper and check goes through this one shared connection, which is also the one the
// controllers write to.
Database& db() {
    return DatabaseHelper::instance().database();
}

// Budi's shift with a float of 100.000 and one cash sale of 30.000 (paid 50.000): 130.000 expected.
qint64 shiftBudi() {
    // The cashier logs in first because bukaShift opens the shift for the logged-in user. The
    // nama_kasir check in halamanKasirMemintaModalAwal relies on this.
    SessionManager::loginUser(7, "Budi", "KASIR");
    ShiftModel s;
    // Callers treat 0 as failure and check the id with QVERIFY.
    if (!ShiftController::instance().bukaShift(100000, &s))
        return 0;
    // The sale row is inserted directly with this shift's id, so it counts as one of the shift's
    // cash sales. 50.000 is paid and 20.000 returned as change, so only 30.000 stays in the
    // drawer: 100.000 + 30.000 = 130.000.
    db().insert("transaksi", {{"no_faktur", "N-1"},
                              {"tanggal", "2025-03-05T09:00:00.000"},
                              {"nama_kasir", "Budi"},
                              {"total_item", 1},
                              {"total_qty", 1.0},
                              {"grand_total", 30000.0},
                              {"bayar", 50000.0},
                              {"kembalian", 20000.0},
                              {"created_at", "2025-03-05T09:00:00.000"},
                              {"id_shift", s.id}});
    return s.id;
}

// Every text the dialog holds, shown or not.
QString semuaTeks(QWidget* w) {
    // findChildren ignores visibility, so a figure on a hidden label is caught too. Joining
    // everything into one string lets a single contains() prove that a figure appears nowhere.
    QStringList out;
    for (QLabel* l : w->findChildren<QLabel*>())
        out << l->text();
    for (QLineEdit* e : w->findChildren<QLineEdit*>())
        out << e->text();
    return out.join(QLatin1Char('|'));
}

QSpinBox* spin(QWidget* d, int i) {
    // With the default denominations used here, index 0 counts 100.000 notes and index 3 counts
    // 10.000 notes, as the running total below confirms.
    return d->findChild<QSpinBox*>(QStringLiteral("jumlahPecahan_%1").arg(i));
}

}  // namespace

class TstShiftView : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        // Each shift stores this computer name (its komputer column), so the name is set before
        // every test.
        qputenv("LUMERA_COMPUTER_NAME", "KASIR-1");
        // The settings controller is a singleton that lives across tests, so it is reset before
        // each one.
        PengaturanController::instance().reset();
    }
    void cleanup() { qunsetenv("LUMERA_COMPUTER_NAME"); }

    void kasirMenghitungTanpaMelihatSeharusnya();
    void ownerMelihatSeharusnyaSejakAwal();
    void halamanKasirMemintaModalAwal();
    void hitunganTersimpanSebelumCrashDilanjutkan();
    void kasMasukKeluarDariKeyboard();
    void daftarShiftTutupDenganFilter();
};

void TstShiftView::kasirMenghitungTanpaMelihatSeharusnya() {
    TestEnv env;
    // These settings are written before the shift is closed because the Z report takes its title
    // and its link target from them. '0812-3456' becomes the path '/628123456'.
    db().execute("UPDATE pengaturan SET no_wa_bos = '0812-3456', nama_toko = 'Toko Maju'");
    const qint64 id = shiftBudi();
    QVERIFY(id);
    const auto shift = ShiftController::instance().shiftSaya();
    QVERIFY(shift);
    HitungLaciDialog d(*shift, Pecahan::bawaan());
    // Sizing the dialog to its hint means the screen-size check below measures the layout the
    // cashier actually gets.
    d.resize(d.sizeHint());
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    // The blind count fits a 1366x768 screen and starts on the first denomination.
    QVERIFY(d.sizeHint().width() <= 1366 && d.sizeHint().height() <= 768);
    // QTRY is used because focus may land only after the window is shown. Starting on the first
    // denomination lets the count begin without a mouse.
    QTRY_VERIFY(spin(&d, 0)->hasFocus());
    QVERIFY(!semuaTeks(&d).contains("130.000"));
    // A cashier's dialog has no owner label at all, not merely a hidden one.
    QVERIFY(!d.findChild<QLabel*>("seharusnyaOwnerLabel"));

    // One 100.000 and two 10.000 notes, typed and tabbed: the running total follows.
    QTest::keyClicks(spin(&d, 0), "1");
    // Tab moves focus from one denomination to the next. Three presses from index 0 reach index 3,
    // and the two denominations skipped stay at 0.
    QTest::keyClick(spin(&d, 0), Qt::Key_Tab);
    QTest::keyClick(spin(&d, 1), Qt::Key_Tab);
    QTest::keyClick(spin(&d, 2), Qt::Key_Tab);
    QVERIFY(spin(&d, 3)->hasFocus());
    QTest::keyClicks(spin(&d, 3), "2");
    // The total follows the typing before anything is stored: 1 × 100.000 + 2 × 10.000 = 120.000.
    QCOMPARE(d.findChild<QLabel*>("totalHitungLabel")->text(), QString("Rp 120.000"));
    QCOMPARE(d.findChild<QLabel*>("subtotalPecahan_3")->text(), QString("20.000"));
    QVERIFY(!semuaTeks(&d).contains("130.000"));
    // Typing and moving between fields writes nothing, so the shift is still open.
    QCOMPARE(db().scalar("SELECT status FROM shift").toString(), QString("BUKA"));

    // Enter stores the count; only then the figures show.
    QTest::keyClick(spin(&d, 3), Qt::Key_Return);
    // Enter stores the count and the status moves to DIHITUNG. QTRY waits in case the save is not
    // immediate.
    QTRY_COMPARE(db().scalar("SELECT status FROM shift").toString(), QString("DIHITUNG"));
    QCOMPARE(db().scalar("SELECT uang_dihitung FROM shift").toDouble(), 120000.0);
    QCOMPARE(d.findChild<QLabel*>("uangSeharusnyaValue")->text(), QString("Rp 130.000"));
    // The difference is counted minus expected: 120.000 − 130.000 = −10.000, which is marked
    // KURANG.
    QCOMPARE(d.findChild<QLabel*>("selisihValue")->text(), QString("-Rp 10.000 (KURANG)"));
    auto* alasan = d.findChild<QLineEdit*>("alasanSelisihField");
    // Because there is a difference, focus jumps straight to the reason field.
    QTRY_VERIFY(alasan->hasFocus());
    // A difference needs its reason; without one nothing closes.
    QTest::keyClick(alasan, Qt::Key_Return);
    // Pressing Enter with an empty reason only shows this message. The status stays DIHITUNG and
    // no link is opened, as the next two checks show.
    QCOMPARE(d.findChild<QLabel*>("pesanLabel")->text(), QString("Alasan selisih wajib diisi!"));
    QCOMPARE(db().scalar("SELECT status FROM shift").toString(), QString("DIHITUNG"));
    QVERIFY(env.urls().opened().isEmpty());
    QTest::keyClicks(alasan, "Salah kembalian");
    QTest::keyClick(alasan, Qt::Key_Return);
    QTRY_COMPARE(db().scalar("SELECT status FROM shift").toString(), QString("TUTUP"));
    QCOMPARE(db().scalar("SELECT alasan_selisih FROM shift").toString(), QString("Salah kembalian"));
    // This is the first closing in a fresh database, so it gets Z number 1, which the report title
    // repeats.
    QCOMPARE(db().scalar("SELECT no_z FROM shift").toInt(), 1);
    // The Z report went to the 58 mm printer and to the owner's WhatsApp.
    QCOMPARE(env.printer().written().size(), 1);
    QCOMPARE(env.urls().opened().size(), 1);
    const QUrl wa = env.urls().opened().first();
    QCOMPARE(wa.path(), QString("/628123456"));
    // FullyDecoded turns the query back into the plain report text, newlines included, before it
    // is compared.
    const QString teks = QUrlQuery(wa).queryItemValue("text", QUrl::FullyDecoded);
    QVERIFY2(teks.startsWith("*LAPORAN Z #1 - TOKO MAJU*\n"), qPrintable(teks));
    for (const char* bagian : {"*UANG SEHARUSNYA     : Rp 130.000*", "*UANG DIHITUNG       : Rp 120.000*",
                               "*SELISIH             : -Rp 10.000 (KURANG)*",
                               "Modal Awal          : Rp 100.000", "Penjualan Tunai (+) : Rp 30.000",
                               "Alasan: Salah kembalian", "100.000 x 1 = 100.000", "10.000 x 2 = 20.000"})
        QVERIFY2(teks.contains(QLatin1String(bagian)), bagian);
    // After a successful close the dialog hides itself.
    QVERIFY(!d.isVisible());
}

void TstShiftView::ownerMelihatSeharusnyaSejakAwal() {
    TestEnv env;
    QVERIFY(shiftBudi());
    // The owner logs in after the cashier has opened the shift. shiftTerbuka then returns the
    // cashier's open shift.
    SessionManager::loginUser(1, "Owner Toko", "OWNER");
    const auto terbuka = ShiftController::instance().shiftTerbuka();
    QVERIFY(terbuka && terbuka->size() == 1);
    HitungLaciDialog d(terbuka->first(), Pecahan::bawaan());
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    auto* label = d.findChild<QLabel*>("seharusnyaOwnerLabel");
    QVERIFY(label);
    // The owner sees the expected amount before any count: 100.000 float + 30.000 sale.
    QCOMPARE(label->text(), QString("Uang seharusnya: Rp 130.000"));
}

void TstShiftView::halamanKasirMemintaModalAwal() {
    TestEnv env;
    SessionManager::loginUser(7, "Budi", "KASIR");
    // This cashier has no open shift, so the view opens BukaShiftDialog by itself once it is
    // shown.
    KasirView view;
    view.resize(1366, 768);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    BukaShiftDialog* d = nullptr;
    // The assignment inside QTRY binds d to the dialog as soon as it exists.
    QTRY_VERIFY((d = view.findChild<BukaShiftDialog*>()) && d->isVisible());
    auto* modal = d->findChild<QLineEdit*>("modalAwalField");
    QTRY_VERIFY(modal->hasFocus());
    // Bad input is refused in words and writes nothing.
    QTest::keyClicks(modal, "abc");
    // The letters are typed and then the text is replaced with a lone minus sign. This way Enter
    // is tested on "-" whatever the field did with "abc".
    modal->setText("-");
    QTest::keyClick(modal, Qt::Key_Return);
    QVERIFY(!d->findChild<QLabel*>("pesanLabel")->isHidden());
    // A refused float creates no shift row.
    QCOMPARE(db().scalar("SELECT COUNT(*) FROM shift").toInt(), 0);
    modal->selectAll();
    QTest::keyClicks(modal, "75000");
    // The field formats with dot thousands separators as the user types, yet the stored float is
    // the plain number 75000.
    QCOMPARE(modal->text(), QString("75.000"));
    QTest::keyClick(modal, Qt::Key_Return);
    QTRY_COMPARE(db().scalar("SELECT COUNT(*) FROM shift").toInt(), 1);
    QCOMPARE(db().scalar("SELECT modal_awal FROM shift").toDouble(), 75000.0);
    QCOMPARE(db().scalar("SELECT nama_kasir FROM shift").toString(), QString("Budi"));
    // The computer name comes from the environment variable set in init.
    QCOMPARE(db().scalar("SELECT komputer FROM shift").toString(), QString("KASIR-1"));
    // Once the shift is open the dialog is removed from the view, not just hidden.
    QTRY_VERIFY(!view.findChild<BukaShiftDialog*>());
}

// A count stored just before a power cut: at the next start the cashier page resumes at the closing,
// with the stored figures, and takes no sale until the shift is closed.
void TstShiftView::hitunganTersimpanSebelumCrashDilanjutkan() {
    TestEnv env;
    const qint64 id = shiftBudi();
    QVERIFY(id);
    // This stores a count of three 50.000 notes, 150.000, leaving the shift in the DIHITUNG state
    // with no reason yet.
    QVERIFY(ShiftController::instance().simpanHitungan(id, {{Pecahan{Rupiah::whole(50000), false}, 3}}));
    // The next db() call reopens the same file, so the view must rebuild its state from the stored
    // rows.
    DatabaseHelper::instance().close();  // the program starts again on the same file
    KasirView view;
    view.resize(1366, 768);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    HitungLaciDialog* d = nullptr;
    QTRY_VERIFY((d = view.findChild<HitungLaciDialog*>()) && d->isVisible());
    // A stored count outranks opening a shift: the counting dialog appears and the opening dialog
    // does not.
    QVERIFY(!view.findChild<BukaShiftDialog*>());
    QCOMPARE(d->findChild<QLabel*>("uangSeharusnyaValue")->text(), QString("Rp 130.000"));
    QCOMPARE(d->findChild<QLabel*>("uangDihitungValue")->text(), QString("Rp 150.000"));
    // The difference is 150.000 − 130.000 = +20.000, marked LEBIH, so a reason is needed before
    // closing.
    QCOMPARE(d->findChild<QLabel*>("selisihValue")->text(), QString("+Rp 20.000 (LEBIH)"));
    auto* alasan = d->findChild<QLineEdit*>("alasanSelisihField");
    QTRY_VERIFY(alasan->hasFocus());
    QTest::keyClicks(alasan, "Uang pribadi tercampur");
    QTest::keyClick(alasan, Qt::Key_Return);
    QTRY_COMPARE(db().scalar("SELECT status FROM shift WHERE id = ?", {id}).toString(), QString("TUTUP"));
}

void TstShiftView::kasMasukKeluarDariKeyboard() {
    TestEnv env;
    // A shift with a zero float is opened first, so the cash movements have a shift to belong to.
    QVERIFY(ShiftController::instance().bukaShift(0));
    KasShiftDialog d;
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    auto* nominal = d.findChild<QLineEdit*>("nominalKasField");
    auto* alasan = d.findChild<QLineEdit*>("alasanKasField");
    QTRY_VERIFY(nominal->hasFocus());
    QTest::keyClicks(nominal, "200000");
    QTest::keyClick(nominal, Qt::Key_Return);
    // An amount with no reason is refused with this message and writes no kas_shift row.
    QCOMPARE(d.findChild<QLabel*>("pesanLabel")->text(), QString("Nominal dan alasan tidak valid!"));
    QCOMPARE(db().scalar("SELECT COUNT(*) FROM kas_shift").toInt(), 0);
    // Choosing KELUAR and filling in the reason makes the entry valid. Enter in the reason field
    // then submits the whole dialog.
    d.findChild<QRadioButton*>("kasKeluarRadio")->setChecked(true);
    alasan->setFocus();
    QTest::keyClicks(alasan, "Setor ke bank");
    QTest::keyClick(alasan, Qt::Key_Return);
    QTRY_VERIFY(!d.isVisible());
    // The outgoing movement is stored as KELUAR with a positive amount; the direction lives in
    // jenis, not in the sign.
    QCOMPARE(db().rawQuery("SELECT jenis, nominal, alasan FROM kas_shift").first(),
             (QVariantMap{{"jenis", "KELUAR"}, {"nominal", 200000.0}, {"alasan", "Setor ke bank"}}));
}

void TstShiftView::daftarShiftTutupDenganFilter() {
    TestEnv env;
    // Opens a zero-float shift for the given user, stores a count of lembar 1.000 notes, and
    // closes the shift. A nonzero count against 0 expected is a difference and needs the reason
    // "lebih"; a zero count has no difference, so the reason is empty. The && chain returns true
    // only if all three steps succeed.
    auto tutup = [](int user, const QString& nama, qint64 lembar) {
        SessionManager::loginUser(user, nama, "KASIR");
        ShiftModel s;
        return ShiftController::instance().bukaShift(0, &s) &&
               ShiftController::instance().simpanHitungan(s.id,
                                                          {{Pecahan{Rupiah::whole(1000), false}, lembar}}) &&
               ShiftController::instance().tutupShift(s.id, lembar ? "lebih" : "");
    };
    // Three 1.000 notes against 0 expected gives +3.000 LEBIH, the text checked in column 7 below.
    QVERIFY(tutup(7, "Budi", 3));
    QVERIFY(tutup(8, "Sari", 0));
    SessionManager::loginUser(1, "Owner Toko", "OWNER");
    // The owner's own open shift is the only row in the open-shift table.
    QVERIFY(ShiftController::instance().bukaShift(0));
    ShiftPanel panel;
    panel.resize(900, 600);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    auto* tabel = panel.findChild<QTableView*>("shiftTutupTable");
    auto* terbuka = panel.findChild<QTableView*>("shiftTerbukaTable");
    QCOMPARE(terbuka->model()->rowCount(), 1);
    QCOMPARE(tabel->model()->rowCount(), 2);
    auto* kasir = panel.findChild<QComboBox*>("shiftKasirFilter");
    const int budi = kasir->findText("Budi");
    // The cashier's name must exist and must not be the first entry of the filter list.
    QVERIFY(budi > 0);
    kasir->setCurrentIndex(budi);
    // setCurrentIndex does not emit activated. The signal is emitted by hand, as a user's choice
    // would, and the table filters on it.
    Q_EMIT kasir->activated(budi);
    QCOMPARE(tabel->model()->rowCount(), 1);
    QCOMPARE(tabel->model()->index(0, 7).data().toString(), QString("+Rp 3.000 (LEBIH)"));
    // A period without closings lists none.
    panel.findChild<QDateEdit*>("shiftDariTanggal")->setDate(QDate(2025, 1, 1));
    panel.findChild<QDateEdit*>("shiftSampaiTanggal")->setDate(QDate(2025, 1, 31));
    QCOMPARE(tabel->model()->rowCount(), 0);
}

// QTEST_MAIN creates the QApplication that the widgets need.
QTEST_MAIN(TstShiftView)
#include "tst_shift_view.moc"
