#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "core/widget/konfirmasi_hapus_dialog.h"
#include "core/widget/notice.h"
#include "database/database_helper.h"
#include "database/password_record.h"
#include "modules/user/view/data_user_view.h"
#include "modules/user/view/tambah_user_dialog.h"
#include "support/test_env.h"

namespace {

QVariantMap user(const QString& username) {
    const auto rows = DatabaseHelper::instance().database().query("users", "username = ?", {username});
    return rows.isEmpty() ? QVariantMap() : rows.first();
}

QString noticeText(QWidget* w) {
    QLabel* label = Notice::current(w);
    return label ? label->text() : QString();
}

template <typename T>
T* dialogOf(QWidget& view) {
    T* dialog = nullptr;
    if (!QTest::qWaitFor([&] { return (dialog = view.findChild<T*>()) && dialog->isVisible(); }))
        return nullptr;
    return dialog;
}

// Clicks the list row of the account, as the owner would.
bool pilih(QWidget& view, const QString& username) {
    auto* list = view.findChild<QListWidget*>("userList");
    for (int i = 0; i < list->count(); ++i) {
        QWidget* row = list->itemWidget(list->item(i));
        if (row->findChild<QLabel*>("usernameLabel")->text() != username)
            continue;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(i)).center());
        return list->currentRow() == i;
    }
    return false;
}

QStringList usernamesShown(QWidget& view) {
    auto* list = view.findChild<QListWidget*>("userList");
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->itemWidget(list->item(i))->findChild<QLabel*>("usernameLabel")->text();
    return out;
}

}  // namespace

class TestDataUserView : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void addSelectChangeToggleDelete();
    void refusalsKeepWhatWasTyped();
};

void TestDataUserView::addSelectChangeToggleDelete() {
    TestEnv env;
    DataUserView view;
    view.resize(1200, 800);
    view.show();
    QCOMPARE(usernamesShown(view), QStringList{"admin"});
    QVERIFY(view.findChild<QLabel*>("noSelectionLabel")->isVisible());

    QTest::mouseClick(view.findChild<QPushButton*>("addUserButton"), Qt::LeftButton);
    auto* dialog = dialogOf<TambahUserDialog>(view);
    QVERIFY(dialog);
    QTest::keyClicks(dialog->findChild<QLineEdit*>("namaField"), "Budi");
    QTest::keyClicks(dialog->findChild<QLineEdit*>("usernameField"), "budi");
    QTest::keyClicks(dialog->findChild<QLineEdit*>("passwordField"), "kasir123");
    QCOMPARE(dialog->findChild<QLineEdit*>("passwordField")->echoMode(), QLineEdit::Password);
    QTest::keyClick(dialog->findChild<QLineEdit*>("passwordField"), Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(!view.findChild<TambahUserDialog*>(), 20000);
    QCOMPARE(usernamesShown(view), (QStringList{"budi", "admin"}));
    QCOMPARE(user("budi").value("role").toString(), QStringLiteral("KASIR"));
    QVERIFY(PasswordRecord::verifyPassword("kasir123", user("budi").value("password").toString()).match);

    // Rename, promote and give a new password.
    QVERIFY(pilih(view, "budi"));
    auto* nama = view.findChild<QLineEdit*>("namaField");
    auto* password = view.findChild<QLineEdit*>("passwordField");
    QCOMPARE(nama->text(), QStringLiteral("Budi"));
    QCOMPARE(password->text(), QString());
    QCOMPARE(view.findChild<QComboBox*>("jabatanField")->currentText(), QStringLiteral("KASIR"));
    QVERIFY(view.findChild<QCheckBox*>("aktifSwitch")->isChecked());
    nama->setText("Budi Santoso");
    view.findChild<QComboBox*>("jabatanField")->setCurrentText("ADMIN");
    QTest::keyClicks(password, "baru");
    QTest::mouseClick(view.findChild<QPushButton*>("simpanButton"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(view.findChild<QLabel*>("noSelectionLabel")->isVisible(), 20000);
    QCOMPARE(user("budi").value("nama_lengkap").toString(), QStringLiteral("Budi Santoso"));
    QCOMPARE(user("budi").value("role").toString(), QStringLiteral("ADMIN"));
    QVERIFY(PasswordRecord::verifyPassword("baru", user("budi").value("password").toString()).match);
    QCOMPARE(password->text(), QString());

    // Off and on again.
    QVERIFY(pilih(view, "budi"));
    auto* aktif = view.findChild<QCheckBox*>("aktifSwitch");
    QTest::mouseClick(aktif, Qt::LeftButton, {}, QPoint(6, aktif->height() / 2));
    QCOMPARE(user("budi").value("status").toInt(), 0);
    QVERIFY(!aktif->isChecked());
    QTest::mouseClick(aktif, Qt::LeftButton, {}, QPoint(6, aktif->height() / 2));
    QCOMPARE(user("budi").value("status").toInt(), 1);
    QVERIFY(aktif->isChecked());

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
    QCOMPARE(noticeText(dialog), QStringLiteral("Gagal! Username admin sudah dipakai."));
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->findChild<QLineEdit*>("usernameField")->text(), QStringLiteral("admin"));
    QTest::mouseClick(dialog->findChild<QPushButton*>("batalButton"), Qt::LeftButton);
    QTRY_VERIFY(!view.findChild<TambahUserDialog*>());

    // The only active owner can be neither switched off, demoted nor deleted.
    QVERIFY(pilih(view, "admin"));
    auto* aktif = view.findChild<QCheckBox*>("aktifSwitch");
    QTest::mouseClick(aktif, Qt::LeftButton, {}, QPoint(6, aktif->height() / 2));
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
    QVERIFY(konfirmasi->isVisible());
    QVERIFY(noticeText(konfirmasi).startsWith(QStringLiteral("Tidak bisa menghapus user ini")));
    QVERIFY(!user("admin").isEmpty());
}

QTEST_MAIN(TestDataUserView)
#include "tst_data_user_view.moc"
