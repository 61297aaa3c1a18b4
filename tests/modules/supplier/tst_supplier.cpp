/*
 * Drives the supplier screen and SupplierController against the database of a fresh TestEnv in
 * each slot. Each test seeds supplier rows directly, then acts through the visible widgets or by
 * calling bayarHutang. The anonymous-namespace helpers find a supplier's card by the id in
 * Qt::UserRole, click the buttons KartuDelegate paints where they are drawn, and wait for dialogs
 * to become visible. Assertions check the stored hutang and the riwayat_hutang_supplier rows
 * against what the screen showed, so every refusal must leave both unchanged. Each data-driven
 * slot pairs a _data method that fills the columns with a body that fetches them.
 */
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include "core/widget/kartu_delegate.h"
#include "core/widget/notice.h"
#include "database/database_helper.h"
#include "modules/supplier/controller/supplier_controller.h"
#include "modules/supplier/view/bayar_hutang_dialog.h"
#include "modules/supplier/view/supplier_form_dialog.h"
#include "modules/supplier/view/supplier_view.h"
#include "support/penolak.h"
#include "support/test_env.h"

namespace {

// Looks the list up by object name; a null result makes cardOf report the supplier as not listed.
QListView* supplierList(QWidget& view) {
    return view.findChild<QListView*>(QStringLiteral("supplierList"));
}

// The supplier's card on the list on show; invalid when it is not listed.
QModelIndex cardOf(QWidget& view, qint64 id) {
    // A hidden list counts as listing nothing, so a QTRY_VERIFY on cardOf keeps polling until the
    // list is actually on show.
    QListView* list = supplierList(view);
    if (!list || !list->isVisible())
        return {};
    // Scans column 0 top to bottom, and the first row whose UserRole equals the id wins.
    for (int r = 0; r < list->model()->rowCount(); ++r) {
        const QModelIndex i = list->model()->index(r, 0);
        if (i.data(Qt::UserRole).toLongLong() == id)
            return i;
    }
    return {};
}

// A click on the button the card draws, where the user sees it.
bool klik(QWidget& view, qint64 id, const QString& tombol) {
    const QModelIndex i = cardOf(view, id);
    if (!i.isValid())
        return false;
    QListView* list = supplierList(view);
    // Scrolling first brings the card's visualRect into the viewport; without it the button of a
    // card far down the list (id 1999 of 2000) would fall outside, and klik would return false.
    list->scrollTo(i);
    // The delegate reports where it paints the named button inside the card's rectangle, so the
    // click lands on the spot the user would see.
    auto* delegate = qobject_cast<KartuDelegate*>(list->itemDelegate());
    const QRect r = delegate->tombolRect(list->visualRect(i), tombol);
    // A button that is not wholly inside the viewport is not clicked, so a true result means the
    // button was fully visible.
    if (!list->viewport()->rect().contains(r))
        return false;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    return true;
}

template <typename T>
T* openDialog(QWidget& view) {
    T* dialog = nullptr;
    // The lambda assigns dialog as it tests, so the pointer returned is the instance seen visible;
    // on timeout the result is nullptr for the caller's check.
    if (!QTest::qWaitFor([&] { return (dialog = view.findChild<T*>()) && dialog->isVisible(); }))
        return nullptr;
    return dialog;
}

QString noticeText(QWidget* w) {
    // A null label maps to an empty string, which lets data rows expecting no notice compare
    // against "".
    QLabel* label = Notice::current(w);
    return label ? label->text() : QString();
}

}  // namespace

class TestSupplier : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void addEditPayAndPayOff();
    void formAndPaymentRefusals_data();
    void formAndPaymentRefusals();
    void chat_data();
    void chat();
    void failedPaymentChangesNothing();
    void paymentWeighsTheStoredDebt_data();
    void paymentWeighsTheStoredDebt();
    void paymentOfTheWholeStoredDebt();
    void fractionalDebtIsPaidAsShown_data();
    void fractionalDebtIsPaidAsShown();
    void listBuildsNothingPerRow();
};

void TestSupplier::addEditPayAndPayOff() {
    TestEnv env;
    Database& db = DatabaseHelper::instance().database();
    SupplierView view;
    view.resize(1200, 800);
    view.show();
    // A fresh environment holds no suppliers, so the empty-state label is what the view shows.
    QVERIFY(view.findChild<QLabel*>("emptyLabel")->isVisible());

    // Add.
    view.findChild<QPushButton*>("addSupplierButton")->click();
    auto* form = openDialog<SupplierFormDialog>(view);
    QCOMPARE(form->windowTitle(), QStringLiteral("Tambah Supplier Baru"));
    // The name is typed with leading and trailing spaces; the stored name checked below has them
    // trimmed.
    QTest::keyClicks(form->findChild<QLineEdit*>("namaField"), "  CV Sumber Rejeki ");
    QTest::keyClicks(form->findChild<QLineEdit*>("noWaField"), "0857-6655-4433");
    QTest::keyClicks(form->findChild<QPlainTextEdit*>("alamatField"), "Jl. Pasar 3");
    form->findChild<QPushButton*>("saveButton")->click();
    QTRY_VERIFY(!view.findChild<SupplierFormDialog*>());
    QCOMPARE(noticeText(&view), QStringLiteral("Berhasil menambah supplier!"));
    auto rows = db.query("supplier");
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].value("nama").toString(), QStringLiteral("CV Sumber Rejeki"));
    QCOMPARE(rows[0].value("hutang").toDouble(), 0.0);
    // created_at comes from TestEnv's clock, not wall time, so the stamp is fixed; the edit below
    // must leave it as it is.
    QCOMPARE(rows[0].value("created_at").toString(), QStringLiteral("2025-03-05T09:07:00.000"));
    const qint64 id = rows[0].value("id").toLongLong();
    QTRY_VERIFY(cardOf(view, id).isValid());

    // A credit purchase elsewhere left a debt; editing the profile never touches it.
    db.execute("UPDATE supplier SET hutang = 200000 WHERE id = ?", {id});
    // The debt was written past the controller, so the suppliers must be reloaded before the card
    // can show the new figure.
    SupplierController::instance().loadSuppliers();
    QTRY_VERIFY(cardOf(view, id).isValid());
    QVERIFY(klik(view, id, "editButton"));
    form = openDialog<SupplierFormDialog>(view);
    QCOMPARE(form->windowTitle(), QStringLiteral("Edit Supplier"));
    QCOMPARE(form->findChild<QLineEdit*>("namaField")->text(), QStringLiteral("CV Sumber Rejeki"));
    form->findChild<QLineEdit*>("namaField")->setText("CV Sumber Makmur");
    form->findChild<QPushButton*>("saveButton")->click();
    QTRY_VERIFY(!view.findChild<SupplierFormDialog*>());
    QCOMPARE(noticeText(&view), QStringLiteral("Berhasil mengupdate supplier!"));
    rows = db.query("supplier");
    QCOMPARE(rows[0].value("nama").toString(), QStringLiteral("CV Sumber Makmur"));
    QCOMPARE(rows[0].value("hutang").toDouble(), 200000.0);
    QCOMPARE(rows[0].value("created_at").toString(), QStringLiteral("2025-03-05T09:07:00.000"));

    // Pay part of it.
    QTRY_VERIFY(cardOf(view, id).isValid());
    // NilaiRole carries the formatted debt with dot thousands separators: 200000 becomes "Rp
    // 200.000".
    QCOMPARE(cardOf(view, id).data(KartuDelegate::NilaiRole).toString(), QStringLiteral("Rp 200.000"));
    QCOMPARE(cardOf(view, id).data(KartuDelegate::NilaiWarnaRole).value<QColor>(), QColor(0xC6, 0x28, 0x28));
    QVERIFY(klik(view, id, "bayarButton"));
    auto* pay = openDialog<BayarHutangDialog>(view);
    QTest::keyClicks(pay->findChild<QLineEdit*>("nominalField"), "50000");
    // The field reformats as keys arrive: typing "50000" leaves "50.000" in the field.
    QCOMPARE(pay->findChild<QLineEdit*>("nominalField")->text(), QStringLiteral("50.000"));
    pay->findChild<QPushButton*>("prosesButton")->click();
    QTRY_VERIFY(!view.findChild<BayarHutangDialog*>());
    QCOMPARE(noticeText(&view), QStringLiteral("Pembayaran hutang berhasil diproses!"));
    // 200000 minus the 50000 paid leaves 150000.
    QCOMPARE(db.scalar("SELECT hutang FROM supplier").toDouble(), 150000.0);
    const auto payments = db.query("riwayat_hutang_supplier");
    QCOMPARE(payments.size(), 1);
    QCOMPARE(payments[0].value("nominal_bayar").toDouble(), 50000.0);
    QCOMPARE(payments[0].value("id_supplier").toLongLong(), id);
    // no_ref is BYR- followed by the test clock's milliseconds since the epoch; the pattern on the
    // next line pins that to exactly 13 digits.
    QCOMPARE(payments[0].value("no_ref").toString(),
             QStringLiteral("BYR-%1").arg(TestEnv::defaultTime().toMSecsSinceEpoch()));
    QVERIFY(QRegularExpression("^BYR-\\d{13}$").match(payments[0].value("no_ref").toString()).hasMatch());

    // Pay it off exactly.
    env.clock().advanceMs(1000);
    QTRY_VERIFY(cardOf(view, id).isValid());
    QVERIFY(klik(view, id, "bayarButton"));
    pay = openDialog<BayarHutangDialog>(view);
    QTest::keyClicks(pay->findChild<QLineEdit*>("nominalField"), "150000");
    pay->findChild<QPushButton*>("prosesButton")->click();
    QTRY_VERIFY(!view.findChild<BayarHutangDialog*>());
    // Paying exactly the 150000 left is accepted and leaves 0, so a payment equal to the debt is
    // not treated as above it.
    QCOMPARE(db.scalar("SELECT hutang FROM supplier").toDouble(), 0.0);
    QTRY_VERIFY(cardOf(view, id).isValid());
    QCOMPARE(cardOf(view, id).data(KartuDelegate::NilaiRole).toString(), QStringLiteral("Rp 0"));
    QCOMPARE(cardOf(view, id).data(KartuDelegate::NilaiWarnaRole).value<QColor>(), QColor(0x2E, 0x7D, 0x32));
    // With the debt at 0, the pay button shows a notice instead of opening the dialog, and the
    // history keeps only the two earlier payments.
    QVERIFY(klik(view, id, "bayarButton"));
    QCOMPARE(noticeText(&view), QStringLiteral("Hutang sudah lunas!"));
    QVERIFY(!view.findChild<BayarHutangDialog*>());
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM riwayat_hutang_supplier").toInt(), 2);
}

// Each row pairs what is typed with the notice expected. Four invalid inputs share one message,
// and "above debt" types one more than the 100000 debt used in the body.
void TestSupplier::formAndPaymentRefusals_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << ""
                           << "Nominal bayar tidak valid!";
    QTest::newRow("zero") << "0"
                          << "Nominal bayar tidak valid!";
    QTest::newRow("only dots") << "..."
                               << "Nominal bayar tidak valid!";
    QTest::newRow("letters") << "abc"
                             << "Nominal bayar tidak valid!";
    QTest::newRow("above debt") << "100001"
                                << "Nominal bayar melebihi sisa hutang!";
}

void TestSupplier::formAndPaymentRefusals() {
    QFETCH(QString, typed);
    QFETCH(QString, message);
    TestEnv env;
    Database& db = DatabaseHelper::instance().database();
    // The dialog is built from a SupplierModel that mirrors the inserted row, so the debt it
    // checks against (100000) matches the stored one.
    SupplierModel s;
    s.id = db.insert("supplier", {{"nama", "Agen"}, {"hutang", 100000.0}});
    s.nama = "Agen";
    s.hutang = 100000;
    BayarHutangDialog pay(s);
    pay.show();
    QTest::keyClicks(pay.findChild<QLineEdit*>("nominalField"), typed);
    pay.findChild<QPushButton*>("prosesButton")->click();
    QCOMPARE(noticeText(&pay), message);
    // A refused payment keeps the dialog open and writes nothing: hutang stays at 100000 and no
    // history row appears.
    QVERIFY(pay.isVisible());
    QCOMPARE(db.scalar("SELECT hutang FROM supplier").toDouble(), 100000.0);
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM riwayat_hutang_supplier").toInt(), 0);

    // std::nullopt opens the form for a new supplier. A name of only spaces is refused as empty,
    // and the supplier count stays at the single row inserted above.
    SupplierFormDialog form(std::nullopt);
    form.show();
    QTest::keyClicks(form.findChild<QLineEdit*>("namaField"), "   ");
    form.findChild<QPushButton*>("saveButton")->click();
    QCOMPARE(noticeText(&form), QStringLiteral("Nama Supplier wajib diisi!"));
    QVERIFY(form.isVisible());
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM supplier").toInt(), 1);
}

void TestSupplier::chat_data() {
    QTest::addColumn<QString>("noWa");
    QTest::addColumn<bool>("canOpen");
    QTest::addColumn<QString>("opened");
    QTest::addColumn<QString>("message");
    // The dashes are dropped and the leading 0 becomes 62 in the URL that is opened, with no
    // notice.
    QTest::newRow("opens") << "0857-6655-4433" << true << "https://wa.me/6285766554433"
                           << "";
    // An empty number is refused before any URL is opened, even though opening would succeed.
    QTest::newRow("no number") << "" << true << ""
                               << "Nomor WA tidak tersedia!";
    // With canOpen false the test URL handler reports failure; the failure notice shows and
    // nothing is recorded as opened.
    QTest::newRow("cannot open") << "0857" << false << ""
                                 << "Gagal membuka WhatsApp!";
}

void TestSupplier::chat() {
    QFETCH(QString, noWa);
    QFETCH(bool, canOpen);
    QFETCH(QString, opened);
    QFETCH(QString, message);
    TestEnv env;
    // The environment's URL stub records what is opened instead of launching it; setCanOpen
    // decides whether opening reports success.
    env.urls().setCanOpen(canOpen);
    const qint64 id =
        DatabaseHelper::instance().database().insert("supplier", {{"nama", "Agen"}, {"no_wa", noWa}});
    SupplierView view;
    view.show();
    QTRY_VERIFY(cardOf(view, id).isValid());
    QVERIFY(klik(view, id, "chatButton"));
    // toEncoded gives the exact encoded URL, read as Latin-1 text; when nothing was opened the
    // expected value is the empty string.
    QCOMPARE(env.urls().opened().isEmpty() ? QString()
                                           : QString::fromLatin1(env.urls().opened().first().toEncoded()),
             opened);
    QCOMPARE(noticeText(&view), message);
}

void TestSupplier::failedPaymentChangesNothing() {
    TestEnv env;
    Database& db = DatabaseHelper::instance().database();
    const qint64 id = db.insert("supplier", {{"nama", "Agen"}, {"hutang", 90000.0}});
    // The payment row cannot be written: the debt must not drop either.
    pasangPenolak(db, "tolak", "INSERT", "riwayat_hutang_supplier", "disk penuh");
    // bayarHutang returns false and lastError carries the database's own text, so the reason the
    // write failed reaches the caller.
    QVERIFY(!SupplierController::instance().bayarHutang(id, 40000));
    QCOMPARE(db.scalar("SELECT hutang FROM supplier").toDouble(), 90000.0);
    QVERIFY(SupplierController::instance().lastError().contains("disk penuh"));
}

void TestSupplier::paymentWeighsTheStoredDebt_data() {
    QTest::addColumn<double>("stored");
    QTest::addColumn<bool>("supplierStored");
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("message");
    // The dialog was opened on a debt of 100 000 in each case.
    QTest::newRow("paid down since") << 30000.0 << true << 50000.0 << "Nominal bayar melebihi sisa hutang!";
    // The row is removed after it is inserted, so the id no longer names a supplier.
    QTest::newRow("supplier gone") << 0.0 << false << 50000.0 << "Supplier tidak ditemukan di database!";
    QTest::newRow("zero") << 100000.0 << true << 0.0 << "Nominal bayar tidak valid!";
    QTest::newRow("negative") << 100000.0 << true << -1.0 << "Nominal bayar tidak valid!";
    // NaN and infinity are refused as invalid amounts rather than compared with the debt.
    QTest::newRow("not a number") << 100000.0 << true << qQNaN() << "Nominal bayar tidak valid!";
    QTest::newRow("infinite") << 100000.0 << true << qInf() << "Nominal bayar tidak valid!";
}

void TestSupplier::paymentWeighsTheStoredDebt() {
    QFETCH(double, stored);
    QFETCH(bool, supplierStored);
    QFETCH(double, amount);
    QFETCH(QString, message);
    TestEnv env;
    Database& db = DatabaseHelper::instance().database();
    const qint64 id = db.insert("supplier", {{"nama", "Agen"}, {"hutang", stored}});
    if (!supplierStored)
        db.remove("supplier");
    QVERIFY(!SupplierController::instance().bayarHutang(id, amount));
    QCOMPARE(SupplierController::instance().lastError(), message);
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM riwayat_hutang_supplier").toInt(), 0);
    // The debt can only be read back while the supplier row still exists.
    if (supplierStored)
        QCOMPARE(db.scalar("SELECT hutang FROM supplier").toDouble(), stored);
}

void TestSupplier::paymentOfTheWholeStoredDebt() {
    TestEnv env;
    Database& db = DatabaseHelper::instance().database();
    const qint64 id = db.insert("supplier", {{"nama", "Agen"}, {"hutang", 30000.0}});
    // Paying the whole stored 30000 succeeds, brings hutang to 0 and writes one history row for
    // the same amount.
    QVERIFY(SupplierController::instance().bayarHutang(id, 30000));
    QCOMPARE(db.scalar("SELECT hutang FROM supplier").toDouble(), 0.0);
    QCOMPARE(db.scalar("SELECT nominal_bayar FROM riwayat_hutang_supplier").toDouble(), 30000.0);
}

// A debt an older file holds with a fraction is shown rounded: the dialog and the payment weigh that
// figure, so paying it leaves exactly 0 and one Rupiah more is refused.
void TestSupplier::fractionalDebtIsPaidAsShown_data() {
    QTest::addColumn<double>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");  // empty: paid
    QTest::addColumn<double>("left");
    // 7332.5 is shown rounded to 7333, so typing 7333 pays it off and leaves exactly 0.
    QTest::newRow("paid as shown") << 7332.5 << "7333"
                                   << "" << 0.0;
    // 7334 is one more than the shown 7333, so the dialog and the controller both refuse it and
    // the stored 7332.5 stays.
    QTest::newRow("one more") << 7332.5 << "7334"
                              << "Nominal bayar melebihi sisa hutang!" << 7332.5;
    // 0.5 is shown as Rp 1, so paying 1 clears it.
    QTest::newRow("half a Rupiah, shown as Rp 1") << 0.5 << "1"
                                                  << "" << 0.0;
}

void TestSupplier::fractionalDebtIsPaidAsShown() {
    QFETCH(double, stored);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(double, left);
    TestEnv env;
    Database& db = DatabaseHelper::instance().database();
    SupplierModel s;
    s.id = db.insert("supplier", {{"nama", "Agen"}, {"hutang", stored}});
    s.nama = "Agen";
    s.hutang = stored;
    BayarHutangDialog pay(s);
    pay.show();
    QList<double> handedOn;
    // Records every amount the dialog hands on through bayar: a refusal emits nothing and a
    // success emits exactly once.
    connect(&pay, &BayarHutangDialog::bayar, &pay, [&handedOn](double amount) { handedOn << amount; });
    QTest::keyClicks(pay.findChild<QLineEdit*>("nominalField"), typed);
    pay.findChild<QPushButton*>("prosesButton")->click();
    QCOMPARE(noticeText(&pay), message);
    QCOMPARE(handedOn.size(), message.isEmpty() ? 1 : 0);

    // The controller weighs the stored debt the same way, whatever the dialog let through.
    const bool paid = SupplierController::instance().bayarHutang(*s.id, typed.toDouble());
    QCOMPARE(paid, message.isEmpty());
    if (!paid)
        QCOMPARE(SupplierController::instance().lastError(), message);
    QCOMPARE(db.scalar("SELECT hutang FROM supplier").toDouble(), left);
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM riwayat_hutang_supplier").toInt(), paid ? 1 : 0);
}

// Two thousand suppliers open with the same widgets as twenty: the cards are drawn, not built. The
// last card shows its own figures and its buttons act on its own supplier.
void TestSupplier::listBuildsNothingPerRow() {
    TestEnv env;
    // Rebuilds the table with the given number of suppliers and returns the view's widget count.
    // It returns -1 if the window or the first card never appears, and -2 if the model holds a
    // different number of rows.
    auto widgetsFor = [](int suppliers) -> qsizetype {
        Database& db = DatabaseHelper::instance().database();
        db.execute("DELETE FROM supplier");
        // The recursive CTE yields ids 1 to n. Odd ids owe 1000 * i and even ids owe 0, so id 1999
        // owes 1999000 and id 2000 owes nothing.
        db.execute(QStringLiteral(
                       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                       "INSERT INTO supplier (id, nama, no_wa, alamat, hutang) "
                       "SELECT i, 'Agen ' || i, '0857' || i, 'Jl. ' || i, CASE WHEN i % 2 = 1 THEN 1000 * i "
                       "ELSE 0 END FROM n")
                       .arg(suppliers));
        SupplierView view;
        view.resize(1200, 800);
        view.show();
        if (!QTest::qWaitForWindowExposed(&view) ||
            !QTest::qWaitFor([&] { return cardOf(view, 1).isValid(); }))
            return -1;
        if (supplierList(view)->model()->rowCount() != suppliers)
            return -2;
        return view.findChildren<QWidget*>().size();
    };
    const qsizetype few = widgetsFor(20);
    QVERIFY(few > 0);
    // Equal widget counts for 20 and 2000 suppliers show that no widget is created per row.
    QCOMPARE(widgetsFor(2000), few);

    // This view reads the 2000 rows left by the last widgetsFor call.
    SupplierView view;
    view.resize(1200, 800);
    view.show();
    QTRY_VERIFY(cardOf(view, 1999).isValid());
    const QModelIndex last = cardOf(view, 1999);
    QCOMPARE(last.data().toString(), QStringLiteral("Agen 1999"));
    QCOMPARE(last.data(KartuDelegate::SubjudulRole).toString(), QStringLiteral("Jl. 1999"));
    QCOMPARE(last.data(KartuDelegate::LencanaRole).toString(), QStringLiteral("A"));
    // The formatted debt is 1000 * 1999 = 1999000, shown as "Rp 1.999.000".
    QCOMPARE(last.data(KartuDelegate::NilaiRole).toString(), QStringLiteral("Rp 1.999.000"));
    QVERIFY(klik(view, 1999, "editButton"));
    auto* form = openDialog<SupplierFormDialog>(view);
    QVERIFY(form);
    QCOMPARE(form->findChild<QLineEdit*>("namaField")->text(), QStringLiteral("Agen 1999"));
    // Closing the form without saving lets the next click reach the list.
    form->reject();
    // Id 2000 is even, so its debt is 0 and the paid-off notice appears instead of the pay dialog.
    QVERIFY(klik(view, 2000, "bayarButton"));
    QCOMPARE(noticeText(&view), QStringLiteral("Hutang sudah lunas!"));
}

QTEST_MAIN(TestSupplier)
#include "tst_supplier.moc"
