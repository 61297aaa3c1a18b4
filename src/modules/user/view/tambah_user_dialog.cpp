/*
 * Builds the three line edits and the two buttons. Pressing Simpan emits simpan with the raw texts
 * and leaves the dialog open; Batal rejects it. setBusy switches only the Simpan button.
 */
#include "modules/user/view/tambah_user_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/config/app_color.h"

TambahUserDialog::TambahUserDialog(const QString& nama, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("tambahUserDialog"));
    setWindowTitle(QStringLiteral("Tambah User Baru"));
    setFixedWidth(300);
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Tambah User Baru"));
    title->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: bold;"));
    layout->addWidget(title);
    // Adds a caption label and then its edit to the layout in order, and returns the edit so it
    // can be stored.
    auto field = [layout](const QString& label, const QString& name) {
        layout->addWidget(new QLabel(label));
        auto* edit = new QLineEdit;
        edit->setObjectName(name);
        layout->addWidget(edit);
        return edit;
    };
    m_nama = field(QStringLiteral("Nama Lengkap"), QStringLiteral("namaField"));
    m_nama->setText(nama);
    m_username = field(QStringLiteral("Username"), QStringLiteral("usernameField"));
    m_password = field(QStringLiteral("Password"), QStringLiteral("passwordField"));
    m_password->setEchoMode(QLineEdit::Password);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* batal = new QPushButton(QStringLiteral("Batal"));
    batal->setObjectName(QStringLiteral("batalButton"));
    // With Batal not auto-default and Simpan the default button, Enter in any field presses
    // Simpan.
    batal->setAutoDefault(false);
    m_simpan = new QPushButton(QStringLiteral("Simpan"));
    m_simpan->setObjectName(QStringLiteral("simpanButton"));
    m_simpan->setDefault(true);
    m_simpan->setStyleSheet(
        QStringLiteral("background: %1; color: white; padding: 6px 14px; border: none; border-radius: 4px;")
            .arg(AppColor::primary().name()));
    buttons->addWidget(batal);
    buttons->addWidget(m_simpan);
    layout->addLayout(buttons);
    connect(batal, &QPushButton::clicked, this, &QDialog::reject);
    // The texts go out untrimmed; trimming is left to the receiver.
    connect(m_simpan, &QPushButton::clicked, this,
            [this] { Q_EMIT simpan(m_nama->text(), m_username->text(), m_password->text()); });
    m_nama->setFocus();
}

QString TambahUserDialog::nama() const {
    return m_nama->text();
}

// Only Simpan is switched; the fields and Batal stay usable while busy.
void TambahUserDialog::setBusy(bool busy) {
    m_simpan->setEnabled(!busy);
}
