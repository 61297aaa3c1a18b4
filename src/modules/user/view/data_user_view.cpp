/*
 * Builds the "/data-user" page. A list column shows the rows from UserController::getUsers through
 * a KartuListModel, and a detail column is a QStackedWidget holding either a placeholder or the
 * edit card. m_users keeps the rows as loaded and m_selected keeps a copy of the chosen row;
 * selecting a row fills the card from that copy. Each save, toggle or delete calls UserController
 * and then _loadUsers to reread every account. Signals are blocked around programmatic changes to
 * the selection and the active checkbox, so refreshes do not re-enter _selectUser or write through
 * _toggleStatus.
 */
#include "modules/user/view/data_user_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/config/app_color.h"
#include "core/config/page_titles.h"
#include "core/widget/base_layout.h"
#include "core/widget/kartu_delegate.h"
#include "core/widget/kartu_list_model.h"
#include "core/widget/konfirmasi_hapus_dialog.h"
#include "core/widget/notice.h"
#include "modules/user/controller/user_controller.h"
#include "modules/user/view/tambah_user_dialog.h"

namespace {

// The values follow the order in which widgets are added to m_detailStack: the placeholder label
// is index 0 and the card is index 1.
enum DetailPage { NothingSelected, Detail };

// A row without an id gives 0.
qint64 idOf(const QVariantMap& row) {
    return row.value(QStringLiteral("id")).toLongLong();
}

// One account's row: the full name over the user name, the role in bold at the right.
QVariant userRow(const QVariantMap& row, int role) {
    switch (role) {
        case Qt::DisplayRole:
            return row.value(QStringLiteral("nama_lengkap"));
        case Qt::UserRole:
            return idOf(row);
        case KartuDelegate::SubjudulRole:
            return row.value(QStringLiteral("username"));
        case KartuDelegate::NilaiRole:
            return row.value(QStringLiteral("role"));
        case KartuDelegate::NilaiWarnaRole:
            return AppColor::kTextDark;
    }
    // Other roles give an invalid QVariant, which the view treats as no data.
    return {};
}

QLabel* greyLabel(const QString& text) {
    auto* label = new QLabel(text);
    label->setStyleSheet(QStringLiteral("color: #757575; font-weight: bold;"));
    return label;
}

}  // namespace

DataUserView::DataUserView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("dataUserView"));
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    // The stretch factors 2 and 1 give the list about two thirds of the width.
    row->addWidget(_buildListColumn(), 2);
    row->addWidget(_buildDetailColumn(), 1);

    const PageTitle t = PageTitles::forRoute(QStringLiteral("/data-user"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new BaseLayout(t.title, t.subtitle, content, QStringLiteral("/data-user")));
    // Runs last because it needs m_list and m_model, which _buildListColumn creates.
    _loadUsers();
}

QWidget* DataUserView::_buildListColumn() {
    auto* col = new QWidget;
    auto* layout = new QVBoxLayout(col);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* tambah = new QPushButton(QStringLiteral("✚ Tambah User"));
    tambah->setObjectName(QStringLiteral("addUserButton"));
    tambah->setStyleSheet(QStringLiteral("background: %1; color: white; font-weight: bold; padding: 10px; "
                                         "border: none; border-radius: 6px;")
                              .arg(AppColor::primary().name()));
    layout->addWidget(tambah);
    auto* delegate = new KartuDelegate({}, nullptr, 56);
    delegate->setBentuk(KartuDelegate::Bentuk::Baris);
    delegate->setWarnaPilihan(AppColor::primaryLight());
    m_model = new KartuListModel<QVariantMap>(
        [](const QVariantMap& row, int, int role) { return userRow(row, role); }, this);
    m_list = KartuDelegate::buatList(QStringLiteral("userList"), delegate);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setStyleSheet(QStringLiteral("QListView { background: white; border: 1px solid #E0E0E0; }"));
    m_list->setModel(m_model);
    layout->addWidget(m_list, 1);
    connect(tambah, &QPushButton::clicked, this, &DataUserView::_showAddUserDialog);
    // Connected after setModel, because setModel replaces the selection model and a connection
    // made earlier would be left on the old one. An invalid current index becomes -1, which
    // _selectUser ignores.
    connect(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { _selectUser(current.isValid() ? current.row() : -1); });
    return col;
}

QWidget* DataUserView::_buildDetailColumn() {
    m_detailStack = new QStackedWidget;
    auto* none = new QLabel(QStringLiteral("Pilih user untuk melihat detail"));
    none->setObjectName(QStringLiteral("noSelectionLabel"));
    none->setAlignment(Qt::AlignCenter);
    none->setStyleSheet(QStringLiteral("color: #757575;"));
    m_detailStack->addWidget(none);

    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("detailCard"));
    card->setStyleSheet(
        QStringLiteral("QFrame#detailCard { background: white; border: 1px solid #E0E0E0; "
                       "border-radius: 8px; }"));
    auto* layout = new QVBoxLayout(card);
    auto* heading = new QLabel(QStringLiteral("DETAIL USER"));
    heading->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 16px;"));
    layout->addWidget(heading);
    auto* rule = new QFrame;
    rule->setFrameShape(QFrame::HLine);
    layout->addWidget(rule);
    layout->addWidget(greyLabel(QStringLiteral("Nama Lengkap")));
    m_nama = new QLineEdit;
    m_nama->setObjectName(QStringLiteral("namaField"));
    layout->addWidget(m_nama);
    layout->addWidget(greyLabel(QStringLiteral("Ganti Password (Kosongkan jika tetap)")));
    m_password = new QLineEdit;
    m_password->setObjectName(QStringLiteral("passwordField"));
    m_password->setEchoMode(QLineEdit::Password);
    layout->addWidget(m_password);
    layout->addWidget(greyLabel(QStringLiteral("Jabatan")));
    m_jabatan = new QComboBox;
    m_jabatan->setObjectName(QStringLiteral("jabatanField"));
    m_jabatan->addItems({QStringLiteral("OWNER"), QStringLiteral("ADMIN"), QStringLiteral("KASIR")});
    // This is only the starting value; _selectUser sets the stored role.
    m_jabatan->setCurrentText(QStringLiteral("KASIR"));
    layout->addWidget(m_jabatan);
    m_aktif = new QCheckBox(QStringLiteral("Akun Aktif"));
    m_aktif->setObjectName(QStringLiteral("aktifSwitch"));
    layout->addWidget(m_aktif);
    layout->addStretch(1);

    auto* buttons = new QHBoxLayout;
    auto* hapus = new QPushButton(QStringLiteral("✖"));
    hapus->setObjectName(QStringLiteral("hapusButton"));
    hapus->setToolTip(QStringLiteral("Hapus User"));
    hapus->setStyleSheet(QStringLiteral("color: #C62828; padding: 6px;"));
    auto* batal = new QPushButton(QStringLiteral("Batal"));
    batal->setObjectName(QStringLiteral("batalButton"));
    m_simpan = new QPushButton(QStringLiteral("Simpan"));
    m_simpan->setObjectName(QStringLiteral("simpanButton"));
    m_simpan->setStyleSheet(
        QStringLiteral("background: %1; color: white; padding: 6px 14px; border: none; border-radius: 4px;")
            .arg(AppColor::primary().name()));
    buttons->addStretch(1);
    buttons->addWidget(hapus);
    buttons->addWidget(batal);
    buttons->addWidget(m_simpan);
    layout->addLayout(buttons);
    m_detailStack->addWidget(card);

    // Enter in either field saves just like the Simpan button.
    connect(m_nama, &QLineEdit::returnPressed, this, &DataUserView::_simpanDetail);
    connect(m_password, &QLineEdit::returnPressed, this, &DataUserView::_simpanDetail);
    connect(m_simpan, &QPushButton::clicked, this, &DataUserView::_simpanDetail);
    connect(batal, &QPushButton::clicked, this, &DataUserView::_clearSelection);
    connect(hapus, &QPushButton::clicked, this, &DataUserView::_hapus);
    // The checkbox writes to the database as soon as it is toggled, separately from Simpan.
    connect(m_aktif, &QCheckBox::toggled, this, &DataUserView::_toggleStatus);
    return m_detailStack;
}

void DataUserView::_loadUsers() {
    QString error;
    // When the read fails, getUsers returns an empty list, so the list empties while m_selected
    // keeps its old copy.
    m_users = UserController::instance().getUsers(&error);
    if (!error.isEmpty())
        Notice::error(this, QStringLiteral("Gagal memuat user: ") + error);
    // Without the blocker, setRows and setCurrentIndex could fire currentRowChanged and re-run
    // _selectUser, refilling the card over edits not yet saved.
    const QSignalBlocker block(m_list->selectionModel());
    m_model->setRows(m_users);
    // The account on show keeps its highlight after the reload.
    if (m_selected) {
        for (int i = 0; i < m_users.size(); ++i) {
            // The match is by id, not by position, because a reload can shift rows. Example: the
            // selected account is at row 0, a new account is added, and the selected one moves to
            // row 1. m_selected itself is not refreshed from the new rows.
            if (idOf(m_users.at(i)) == idOf(*m_selected)) {
                m_list->setCurrentIndex(m_model->index(i));
                break;
            }
        }
    }
    m_list->viewport()->update();
}

void DataUserView::_selectUser(int row) {
    // Ignores -1 and any index left over from a list that has since shrunk.
    if (row < 0 || row >= m_users.size())
        return;
    m_selected = m_users.at(row);
    m_nama->setText(m_selected->value(QStringLiteral("nama_lengkap")).toString());
    m_jabatan->setCurrentText(m_selected->value(QStringLiteral("role")).toString());
    {
        // Blocked so that filling the checkbox does not call _toggleStatus and write a status
        // change.
        const QSignalBlocker block(m_aktif);
        // Only a status of exactly 1 shows as active.
        m_aktif->setChecked(m_selected->value(QStringLiteral("status")).toInt() == 1);
    }
    m_detailStack->setCurrentIndex(Detail);
}

void DataUserView::_clearSelection() {
    // m_selected is reset first, so a following _loadUsers highlights nothing.
    m_selected.reset();
    m_detailStack->setCurrentIndex(NothingSelected);
    const QSignalBlocker block(m_list->selectionModel());
    m_list->selectionModel()->clear();
    m_list->viewport()->update();
}

void DataUserView::_showAddUserDialog() {
    // The dialog is prefilled with whatever name is currently in the detail card. WA_DeleteOnClose
    // deletes the dialog once it closes.
    auto* dialog = new TambahUserDialog(m_nama->text(), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &TambahUserDialog::simpan, this,
            [this, dialog](const QString& nama, const QString& username, const QString& password) {
                // Disables Simpan until the callback answers, so a second press cannot start a
                // second derivation.
                dialog->setBusy(true);
                // The dialog is the context: closed first, it takes the pending answer with it.
                UserController::instance().addUser(
                    dialog, username, password, nama,
                    [this, dialog, username](bool ok, const QString& pesan) {
                        dialog->setBusy(false);
                        // On a refusal the dialog stays open with what was typed, and the error
                        // shows on the dialog.
                        if (!ok) {
                            Notice::error(dialog, pesan);
                            return;
                        }
                        // The card's name field is cleared because its text was offered as the
                        // prefill.
                        m_nama->clear();
                        dialog->accept();
                        _loadUsers();
                        Notice::success(
                            this, QStringLiteral("User %1 berhasil ditambahkan").arg(username.trimmed()));
                    });
            });
    dialog->open();
}

void DataUserView::_simpanDetail() {
    // The Simpan check stops Enter in a field from starting a second save while a password change
    // is still pending, because the button is disabled for that time.
    if (!m_selected || !m_simpan->isEnabled())
        return;
    const qint64 id = idOf(*m_selected);
    QString error;
    // Name and role are written first, synchronously. If the password change later fails, they
    // stay stored, and the error path reloads the list to show them.
    if (!UserController::instance().updateUser(id, m_nama->text(), m_jabatan->currentText(), &error)) {
        Notice::error(this, error);
        return;
    }
    // A password empty after trimming means "keep the old one", matching changePassword's refusal
    // of empty passwords.
    if (m_password->text().trimmed().isEmpty()) {
        _selesaiSimpan();
        return;
    }
    m_simpan->setEnabled(false);
    // The text is sent untrimmed; changePassword trims it.
    UserController::instance().changePassword(this, id, m_password->text(),
                                              [this](bool ok, const QString& pesan) {
                                                  m_simpan->setEnabled(true);
                                                  if (!ok) {
                                                      Notice::error(this, pesan);
                                                      _loadUsers();
                                                      return;
                                                  }
                                                  _selesaiSimpan();
                                              });
}

void DataUserView::_selesaiSimpan() {
    // The selection is cleared before the reload, so the reload reselects nothing and the card
    // returns to the placeholder.
    m_password->clear();
    _clearSelection();
    _loadUsers();
    Notice::success(this, QStringLiteral("Data user berhasil disimpan"));
}

void DataUserView::_toggleStatus(bool aktif) {
    if (!m_selected)
        return;
    // The stored status comes from the m_selected copy, and the controller flips it. Example:
    // stored 1, box unchecked, so toggleStatus(id, 1) writes 0.
    const int status = m_selected->value(QStringLiteral("status")).toInt();
    QString error;
    if (!UserController::instance().toggleStatus(idOf(*m_selected), status, &error)) {
        Notice::error(this, error);
        // Puts the box back with signals blocked so the revert does not call _toggleStatus again.
        const QSignalBlocker block(m_aktif);
        m_aktif->setChecked(!aktif);
        return;
    }
    (*m_selected)[QStringLiteral("status")] = aktif ? 1 : 0;
    // m_selected is updated on the line above because _loadUsers does not refresh it, so the next
    // toggle reads the new value.
    _loadUsers();
}

void DataUserView::_hapus() {
    if (!m_selected)
        return;
    auto* dialog = new KonfirmasiHapusDialog(
        QStringLiteral("Yakin ingin menghapus user ini secara permanen?"), QStringLiteral("Hapus User"),
        QStringLiteral("Batal"), QStringLiteral("Hapus"), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The id is captured when the dialog opens, so the deletion targets that account even if the
    // selection changes meanwhile.
    const qint64 id = idOf(*m_selected);
    connect(dialog, &KonfirmasiHapusDialog::confirmed, this, [this, dialog, id] {
        QString error;
        if (!UserController::instance().deleteUser(id, &error)) {
            // On failure the confirmation stays open and shows the error on itself.
            Notice::error(dialog, error);
            return;
        }
        dialog->accept();
        _clearSelection();
        _loadUsers();
    });
    dialog->open();
}
