/*
 * Drives the user-management view through its list, detail panel and dialogs, using a fresh
 * TestEnv database in each slot. Helpers read a users row by username, read the current notice,
 * wait for a dialog to become visible, and select an account by clicking its row where the list
 * draws it. Rows are matched by the username in KartuDelegate::SubjudulRole. The slots check that
 * edits reach the users table and that stored passwords satisfy PasswordRecord::verifyPassword.
 * They also check that refusals leave the typed fields and the table unchanged, and that the
 * widget count does not grow with the number of accounts.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>

#include "core/widget/kartu_delegate.h"
#include "core/widget/konfirmasi_hapus_dialog.h"
#include "core/widget/notice.h"
#include "database/database_helper.h"
#include "database/password_record.h"
#include "modules/user/view/data_user_view.h"
#include "modules/user/view/tambah_user_dialog.h"
#include "support/test_env.h"

namespace {

QVariantMap user(const QString& username) {
    // Gives the first matching row, or an empty map when there is none, so isEmpty() shows that an
    // account was deleted.
    const auto rows = DatabaseHelper::instance().database().query("users", "username = ?", {username});
    return rows.isEmpty() ? QVariantMap() : rows.first();
}

QString noticeText(QWidget* w) {
    QLabel* label = Notice::current(w);
    return label ? label->text() : QString();
}

// Polls until a dialog of type T is a visible child of the view, and returns nullptr on timeout so
// callers can QVERIFY it.
template <typename T>
T* dialogOf(QWidget& view) {
    T* dialog = nullptr;
    if (!QTest::qWaitFor([&] { return (dialog = view.findChild<T*>()) && dialog->isVisible(); }))
        return nullptr;
    return dialog;
}

QListView* userList(QWidget& view) {
    return view.findChild<QListView*>("userList");
}

// Clicks the list row of the account, as the owner would.
bool pilih(QWidget& view, const QString& username) {
    QListView* list = userList(view);
    // Rows are matched on the username in SubjudulRole; a username that is not listed makes pilih
    // return false without clicking anything.
    for (int i = 0; i < list->model()->rowCount(); ++i) {
        const QModelIndex index = list->model()->index(i, 0);
        if (index.data(KartuDelegate::SubjudulRole).toString() != username)
            continue;
        list->scrollTo(index);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
        // Succeeds only if the click made that row both current and selected, so a click that
        // lands elsewhere returns false.
        return list->currentIndex().row() == i && list->selectionModel()->isSelected(index);
    }
    return false;
}

QStringList usernamesShown(QWidget& view) {
    QListView* list = userList(view);
    QStringList out;
    for (int i = 0; i < list->model()->rowCount(); ++i)
        out << list->model()->index(i, 0).data(KartuDelegate::SubjudulRole).toString();
    return out;
}

}  // namespace

class TestDataUserView : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void addSelectChangeToggleDelete();
    void refusalsKeepWhatWasTyped();
    void listBuildsNothingPerRow();
};

void TestDataUserView::addSelectChangeToggleDelete() {
    TestEnv env;
    DataUserView view;
    view.resize(1200, 800);
    view.show();
    // A fresh environment holds only the admin account, and with nothing selected the placeholder
    // label shows.
    QCOMPARE(usernamesShown(view), QStringList{"admin"});
    QVERIFY(view.findChild<QLabel*>("noSelectionLabel")->isVisible());

    QTest::mouseClick(view.findChild<QPushButton*>("addUserButton"), Qt::LeftButton);
    auto* dialog = dialogOf<TambahUserDialog>(view);
    QVERIFY(dialog);
    QTest::keyClicks(dialog->findChild<QLineEdit*>("namaField"), "Budi");
    QTest::keyClicks(dialog->findChild<QLineEdit*>("usernameField"), "budi");
    QTest::keyClicks(dialog->findChild<QLineEdit*>("passwordField"), "kasir123");
    QCOMPARE(dialog->findChild<QLineEdit*>("passwordField")->echoMode(), QLineEdit::Password);
    // Pressing Return in the password field submits the dialog; the QTRY below allows up to 20
    // seconds for it to close.
    QTest::keyClick(dialog->findChild<QLineEdit*>("passwordField"), Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(!view.findChild<TambahUserDialog*>(), 20000);
    // The new account is listed above admin, so the list puts the newest account first.
    QCOMPARE(usernamesShown(view), (QStringList{"budi", "admin"}));
    // An account added without choosing a role is stored as KASIR, and its stored password
    // verifies against what was typed.
    QCOMPARE(user("budi").value("role").toString(), QStringLiteral("KASIR"));
    QVERIFY(PasswordRecord::verifyPassword("kasir123", user("budi").value("password").toString()).match);

    // Rename, promote and give a new password.
    QVERIFY(pilih(view, "budi"));
    auto* nama = view.findChild<QLineEdit*>("namaField");
    auto* password = view.findChild<QLineEdit*>("passwordField");
    QCOMPARE(nama->text(), QStringLiteral("Budi"));
    // Selecting an account leaves the password field empty; the stored value is never loaded into
    // it.
    QCOMPARE(password->text(), QString());
    QCOMPARE(view.findChild<QComboBox*>("jabatanField")->currentText(), QStringLiteral("KASIR"));
    QVERIFY(view.findChild<QCheckBox*>("aktifSwitch")->isChecked());
    nama->setText("Budi Santoso");
    view.findChild<QComboBox*>("jabatanField")->setCurrentText("ADMIN");
    QTest::keyClicks(password, "baru");
    QTest::mouseClick(view.findChild<QPushButton*>("simpanButton"), Qt::LeftButton);
    // After a save the selection clears and the placeholder returns; the typed password is also
    // cleared, as checked below.
    QTRY_VERIFY_WITH_TIMEOUT(view.findChild<QLabel*>("noSelectionLabel")->isVisible(), 20000);
    QCOMPARE(user("budi").value("nama_lengkap").toString(), QStringLiteral("Budi Santoso"));
    QCOMPARE(user("budi").value("role").toString(), QStringLiteral("ADMIN"));
    QVERIFY(PasswordRecord::verifyPassword("baru", user("budi").value("password").toString()).match);
    QCOMPARE(password->text(), QString());

    // Off and on again.
    QVERIFY(pilih(view, "budi"));
    auto* aktif = view.findChild<QCheckBox*>("aktifSwitch");
    // The click lands near the left edge at mid-height, where the check indicator sits. Each click
    // writes status at once (0, then 1) without pressing save.
    QTest::mouseClick(aktif, Qt::LeftButton, {}, QPoint(6, aktif->height() / 2));
    QCOMPARE(user("budi").value("status").toInt(), 0);
    QVERIFY(!aktif->isChecked());
    QTest::mouseClick(aktif, Qt::LeftButton, {}, QPoint(6, aktif->height() / 2));
    QCOMPARE(user("budi").value("status").toInt(), 1);
    QVERIFY(aktif->isChecked());
    // The reload after each switch keeps the account highlighted.
    QCOMPARE(userList(view)->selectionModel()->selectedIndexes().size(), 1);
    QCOMPARE(userList(view)->selectionModel()->selectedIndexes().first().data(KartuDelegate::SubjudulRole),
             QVariant("budi"));

    // Delete.
    QTest::mouseClick(view.findChild<QPushButton*>("hapusButton"), Qt::LeftButton);
    auto* konfirmasi = dialogOf<KonfirmasiHapusDialog>(view);
    QVERIFY(konfirmasi);
    QCOMPARE(konfirmasi->windowTitle(), QStringLiteral("Hapus User"));
    QCOMPARE(konfirmasi->findChild<QPushButton*>("yaButton")->text(), QStringLiteral("Hapus"));
    QTest::mouseClick(konfirmasi->findChild<QPushButton*>("yaButton"), Qt::LeftButton);
    QTRY_VERIFY(!view.findChild<KonfirmasiHapusDialog*>());
    QVERIFY(user("budi").isEmpty());
    QCOMPARE(usernamesShown(view), QStringList{"admin"});
    QVERIFY(view.findChild<QLabel*>("noSelectionLabel")->isVisible());
}

void TestDataUserView::refusalsKeepWhatWasTyped() {
    TestEnv env;
    DataUserView view;
    view.resize(1200, 800);
    view.show();

    QTest::mouseClick(view.findChild<QPushButton*>("addUserButton"), Qt::LeftButton);
    auto* dialog = dialogOf<TambahUserDialog>(view);
    QVERIFY(dialog);
    QTest::keyClicks(dialog->findChild<QLineEdit*>("usernameField"), "admin");
    QTest::keyClicks(dialog->findChild<QLineEdit*>("passwordField"), "x");
    QTest::mouseClick(dialog->findChild<QPushButton*>("simpanButton"), Qt::LeftButton);
    // A username that is already taken is refused, and the dialog stays open with what was typed.
    QCOMPARE(noticeText(dialog), QStringLiteral("Gagal! Username admin sudah dipakai."));
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->findChild<QLineEdit*>("usernameField")->text(), QStringLiteral("admin"));
    QTest::mouseClick(dialog->findChild<QPushButton*>("batalButton"), Qt::LeftButton);
    QTRY_VERIFY(!view.findChild<TambahUserDialog*>());

    // The only active owner can be neither switched off, demoted nor deleted.
    QVERIFY(pilih(view, "admin"));
    auto* aktif = view.findChild<QCheckBox*>("aktifSwitch");
    QTest::mouseClick(aktif, Qt::LeftButton, {}, QPoint(6, aktif->height() / 2));
    // The refused toggle leaves the switch checked and status at 1.
    QVERIFY(aktif->isChecked());
    QVERIFY(noticeText(&view).startsWith(QStringLiteral("Tidak bisa menonaktifkan user ini")));
    QCOMPARE(user("admin").value("status").toInt(), 1);

    view.findChild<QComboBox*>("jabatanField")->setCurrentText("KASIR");
    QTest::mouseClick(view.findChild<QPushButton*>("simpanButton"), Qt::LeftButton);
    QVERIFY(noticeText(&view).startsWith(QStringLiteral("Tidak bisa mengubah jabatan user ini")));
    QVERIFY(view.findChild<QLineEdit*>("namaField")->isVisible());  // the panel stays
    QCOMPARE(user("admin").value("role").toString(), QStringLiteral("OWNER"));

    QTest::mouseClick(view.findChild<QPushButton*>("hapusButton"), Qt::LeftButton);
    auto* konfirmasi = dialogOf<KonfirmasiHapusDialog>(view);
    QVERIFY(konfirmasi);
    QTest::mouseClick(konfirmasi->findChild<QPushButton*>("yaButton"), Qt::LeftButton);
    // A refused delete keeps the confirmation dialog open and shows the notice on it; the account
    // remains.
    QVERIFY(konfirmasi->isVisible());
    QVERIFY(noticeText(konfirmasi).startsWith(QStringLiteral("Tidak bisa menghapus user ini")));
    QVERIFY(!user("admin").isEmpty());
}

// Two thousand accounts open with the same widgets as twenty: the rows are drawn, not built. The
// list keeps the newest first and the last row can be picked like the first.
void TestDataUserView::listBuildsNothingPerRow() {
    TestEnv env;
    // Keeps admin and adds accounts - 1 cashiers, so the list should hold exactly the number of
    // accounts; otherwise the lambda returns -1.
    auto widgetsFor = [](int accounts) -> qsizetype {
        Database& db = DatabaseHelper::instance().database();
        db.execute("DELETE FROM users WHERE username <> 'admin'");
        db.execute(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                           "INSERT INTO users (username, password, nama_lengkap, role, status) "
                           "SELECT 'kasir' || i, 'x', 'Kasir ' || i, 'KASIR', 1 FROM n")
                .arg(accounts - 1));
        DataUserView view;
        view.resize(1200, 800);
        view.show();
        if (!QTest::qWaitForWindowExposed(&view) || userList(view)->model()->rowCount() != accounts)
            return -1;
        return view.findChildren<QWidget*>().size();
    };
    const qsizetype few = widgetsFor(20);
    QVERIFY(few > 0);
    // Equal widget counts for 20 and 2000 accounts show that no widget is created per row.
    QCOMPARE(widgetsFor(2000), few);

    DataUserView view;
    view.resize(1200, 800);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // kasir1999, the last inserted, is listed first and admin last.
    QCOMPARE(usernamesShown(view).first(), QStringLiteral("kasir1999"));
    QCOMPARE(usernamesShown(view).last(), QStringLiteral("admin"));
    // admin sits at the bottom of 2000 rows, so this relies on pilih scrolling the row into view
    // before clicking.
    QVERIFY(pilih(view, "admin"));
    QCOMPARE(view.findChild<QLineEdit*>("namaField")->text(), user("admin").value("nama_lengkap").toString());
    QCOMPARE(view.findChild<QComboBox*>("jabatanField")->currentText(), QStringLiteral("OWNER"));
    QVERIFY(pilih(view, "kasir1"));
    QCOMPARE(view.findChild<QLineEdit*>("namaField")->text(), QStringLiteral("Kasir 1"));
    QCOMPARE(view.findChild<QComboBox*>("jabatanField")->currentText(), QStringLiteral("KASIR"));
}

QTEST_MAIN(TestDataUserView)
#include "tst_data_user_view.moc"
