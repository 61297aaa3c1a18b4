/*
 * A dialog for adding a supplier or editing one. When editing, the fields are prefilled from the
 * supplier copied into m_editing. Simpan trims every field, requires a name, and emits submitted
 * with the edited supplier's id and debt carried over. It never closes itself, so the receiver can
 * keep it open when saving fails.
 */
#include "modules/supplier/view/supplier_form_dialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/widget/notice.h"

SupplierFormDialog::SupplierFormDialog(const std::optional<SupplierModel>& editing, QWidget* parent)
    : QDialog(parent), m_editing(editing) {
    setObjectName(QStringLiteral("supplierFormDialog"));
    // The title depends only on whether a supplier was passed in.
    const QString title = editing ? QStringLiteral("Edit Supplier") : QStringLiteral("Tambah Supplier Baru");
    setWindowTitle(title);
    setMinimumWidth(420);

    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("⌂  ") + title);
    heading->setObjectName(QStringLiteral("dialogTitle"));
    heading->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: bold;"));
    layout->addWidget(heading);

    auto* form = new QFormLayout;
    m_nama = new QLineEdit;
    m_nama->setObjectName(QStringLiteral("namaField"));
    m_noWa = new QLineEdit;
    m_noWa->setObjectName(QStringLiteral("noWaField"));
    m_noWa->setPlaceholderText(QStringLiteral("☎ 08xx"));
    // This is only a hint to the input method; characters other than dialable ones can still be
    // typed.
    m_noWa->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_alamat = new QPlainTextEdit;
    m_alamat->setObjectName(QStringLiteral("alamatField"));
    m_alamat->setFixedHeight(56);
    // Without this, Tab would insert a tab character into the address instead of moving on to the
    // next field.
    m_alamat->setTabChangesFocus(true);
    form->addRow(QStringLiteral("Nama Supplier / Agen"), m_nama);
    form->addRow(QStringLiteral("No. WhatsApp"), m_noWa);
    form->addRow(QStringLiteral("Alamat Lengkap"), m_alamat);
    layout->addLayout(form);
    if (editing) {
        m_nama->setText(editing->nama);
        m_noWa->setText(editing->noWa);
        m_alamat->setPlainText(editing->alamat);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* batal = new QPushButton(QStringLiteral("Batal"));
    batal->setObjectName(QStringLiteral("cancelButton"));
    auto* simpan = new QPushButton(QStringLiteral("Simpan"));
    simpan->setObjectName(QStringLiteral("saveButton"));
    // The default button, so Enter in a line edit triggers simpan.
    simpan->setDefault(true);
    buttons->addWidget(batal);
    buttons->addWidget(simpan);
    layout->addLayout(buttons);
    connect(batal, &QPushButton::clicked, this, &QDialog::reject);
    connect(simpan, &QPushButton::clicked, this, &SupplierFormDialog::simpan);
}

void SupplierFormDialog::simpan() {
    SupplierModel supplier;
    supplier.nama = m_nama->text().trimmed();
    // The name is checked after trimming, so a name made only of spaces is refused.
    if (supplier.nama.isEmpty()) {
        Notice::error(this, QStringLiteral("Nama Supplier wajib diisi!"));
        return;
    }
    supplier.noWa = m_noWa->text().trimmed();
    supplier.alamat = m_alamat->toPlainText().trimmed();
    // The id is what lets updateSupplier find the row. Without it, that call returns false and
    // nothing is written.
    if (m_editing) {
        supplier.id = m_editing->id;
        supplier.hutang = m_editing->hutang;
    }
    // The dialog stays open; the receiver accepts it after a successful save.
    Q_EMIT submitted(supplier);
}
