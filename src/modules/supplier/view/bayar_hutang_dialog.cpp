/*
 * A payment dialog for one supplier. It shows the supplier's name and the remaining debt taken
 * from the copy made when the dialog opened, plus a thousands-formatted amount field. Batal
 * rejects the dialog. Proses Pembayaran checks the typed amount and emits bayar, but never closes
 * the dialog itself: the receiver accepts it only after the payment is stored, so a refused
 * payment leaves the dialog open.
 */
#include "modules/supplier/view/bayar_hutang_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/util/format.h"
#include "core/widget/input_formatters.h"
#include "core/widget/notice.h"

BayarHutangDialog::BayarHutangDialog(const SupplierModel& supplier, QWidget* parent)
    : QDialog(parent), m_supplier(supplier) {
    setObjectName(QStringLiteral("bayarHutangDialog"));
    setWindowTitle(QStringLiteral("Bayar Hutang Supplier"));
    setMinimumWidth(380);
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Bayar Hutang Supplier"));
    title->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: bold;"));
    layout->addWidget(title);
    // The name is escaped because the <b> markup makes the label render rich text, where a name
    // containing < or & would be read as markup.
    auto* nama = new QLabel(QStringLiteral("Supplier: <b>%1</b>").arg(supplier.nama.toHtmlEscaped()));
    nama->setObjectName(QStringLiteral("supplierLabel"));
    layout->addWidget(nama);
    auto* sisa = new QLabel(QStringLiteral("Sisa Hutang: ") + Format::currencyIdr(supplier.hutang));
    sisa->setObjectName(QStringLiteral("sisaHutangLabel"));
    sisa->setStyleSheet(QStringLiteral("color: #C62828; font-weight: bold;"));
    layout->addWidget(sisa);

    layout->addWidget(new QLabel(QStringLiteral("Nominal Bayar")));
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Rp ")));
    m_nominal = new QLineEdit;
    m_nominal->setObjectName(QStringLiteral("nominalField"));
    m_nominal->setInputMethodHints(Qt::ImhDigitsOnly);
    // The field shows grouped digits; proses reads them back with Format::parseAmount.
    InputFormatters::attach(m_nominal, InputFormatters::Kind::Thousands);
    row->addWidget(m_nominal, 1);
    layout->addLayout(row);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* batal = new QPushButton(QStringLiteral("Batal"));
    batal->setObjectName(QStringLiteral("cancelButton"));
    auto* proses = new QPushButton(QStringLiteral("Proses Pembayaran"));
    proses->setObjectName(QStringLiteral("prosesButton"));
    // Being the default button, Enter in the amount field triggers proses.
    proses->setDefault(true);
    proses->setStyleSheet(QStringLiteral("background: #2E7D32; color: white; padding: 6px 12px;"));
    buttons->addWidget(batal);
    buttons->addWidget(proses);
    layout->addLayout(buttons);
    connect(batal, &QPushButton::clicked, this, &QDialog::reject);
    connect(proses, &QPushButton::clicked, this, &BayarHutangDialog::proses);
}

void BayarHutangDialog::proses() {
    const double amount = Format::parseAmount(m_nominal->text());
    // Empty or unparsable text is refused here only if parseAmount returns zero or less for it.
    if (amount <= 0) {
        Notice::error(this, QStringLiteral("Nominal bayar tidak valid!"));
        return;
    }
    // Compares against the debt copied when the dialog opened. The controller checks again against
    // the stored debt, since another payment may have landed meanwhile.
    if (Rupiah::fromDouble(amount) > Rupiah::fromDouble(m_supplier.hutang)) {
        Notice::error(this, QStringLiteral("Nominal bayar melebihi sisa hutang!"));
        return;
    }
    // The dialog stays open; whoever handles bayar decides whether to accept it.
    Q_EMIT bayar(amount);
}
