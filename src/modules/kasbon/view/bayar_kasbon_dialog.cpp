/*
 * Builds the payment dialog for one member. It shows the name and the debt from the MemberModel
 * copy it keeps, an amount field with thousands formatting, and three buttons. Both pay buttons go
 * through _kirim, which parses the field and emits bayar with the amount and whether paper is
 * wanted. The dialog itself stores nothing and does not close on a payment; the listener decides
 * both.
 */
#include "modules/kasbon/view/bayar_kasbon_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/config/app_color.h"
#include "core/util/format.h"
#include "core/widget/input_formatters.h"

BayarKasbonDialog::BayarKasbonDialog(const MemberModel& member, QWidget* parent)
    : QDialog(parent), m_member(member) {
    setObjectName(QStringLiteral("bayarKasbonDialog"));
    setWindowTitle(QStringLiteral("Bayar Kasbon"));
    setMinimumWidth(380);
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Bayar Kasbon"));
    title->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: bold;"));
    layout->addWidget(title);
    // The label reads "Sisa Hutang: " and the member's name; the amount itself is in the next
    // label.
    auto* nama = new QLabel(QStringLiteral("Sisa Hutang: ") + member.nama);
    nama->setObjectName(QStringLiteral("namaMemberLabel"));
    nama->setStyleSheet(QStringLiteral("color: #757575;"));
    layout->addWidget(nama);
    // The debt shown is the kasbon in the model the page passed in, not one read again from the
    // database.
    auto* hutang = new QLabel(QStringLiteral("Rp ") + Format::rupiah(member.kasbon));
    hutang->setObjectName(QStringLiteral("sisaHutangLabel"));
    hutang->setStyleSheet(QStringLiteral("color: #C62828; font-size: 24px; font-weight: bold;"));
    layout->addWidget(hutang);

    layout->addWidget(new QLabel(QStringLiteral("Nominal Bayar / Cicil (Rp)")));
    m_nominal = new QLineEdit;
    m_nominal->setObjectName(QStringLiteral("nominalBayarField"));
    m_nominal->setInputMethodHints(Qt::ImhDigitsOnly);
    InputFormatters::attach(m_nominal, InputFormatters::Kind::Ribuan);
    layout->addWidget(m_nominal);

    auto* buttons = new QHBoxLayout;
    auto* batal = new QPushButton(QStringLiteral("Batal"));
    batal->setObjectName(QStringLiteral("batalButton"));
    // With autoDefault off, Enter goes to the default PROSES button even when Batal has focus.
    batal->setAutoDefault(false);
    // A doubled ampersand draws one literal "&" instead of marking a shortcut letter.
    auto* proses = new QPushButton(QStringLiteral("PROSES && WA"));
    proses->setObjectName(QStringLiteral("prosesWaButton"));
    proses->setStyleSheet(QStringLiteral(
        "background: #2E7D32; color: white; padding: 6px 12px; border: none; border-radius: 4px;"));
    // Enter in the amount field pays without paper, the quicker of the two.
    proses->setDefault(true);
    auto* cetak = new QPushButton(QStringLiteral("▤ CETAK && WA"));
    cetak->setObjectName(QStringLiteral("cetakWaButton"));
    // Turned off like Batal, so only PROSES answers Enter.
    cetak->setAutoDefault(false);
    cetak->setStyleSheet(
        QStringLiteral("background: %1; color: white; padding: 6px 12px; border: none; border-radius: 4px;")
            .arg(AppColor::primary().name()));
    buttons->addWidget(batal);
    buttons->addStretch(1);
    buttons->addWidget(proses);
    buttons->addWidget(cetak);
    layout->addLayout(buttons);

    connect(batal, &QPushButton::clicked, this, &QDialog::reject);
    // Both pay buttons share _kirim; only the cetak flag differs, so the amount check cannot drift
    // between them.
    connect(proses, &QPushButton::clicked, this, [this] { _kirim(false); });
    connect(cetak, &QPushButton::clicked, this, [this] { _kirim(true); });
    // Focus starts in the amount field, so the cashier can type at once.
    m_nominal->setFocus();
}

void BayarKasbonDialog::_kirim(bool cetak) {
    // parseAmount reads the thousands-formatted text back into a number.
    const double nominal = Format::parseAmount(m_nominal->text());
    // An empty, zero or unreadable amount does nothing: the dialog simply stays open.
    if (!(nominal > 0))
        return;
    // Sent only for a positive amount. The dialog stays open until the listener accepts it, so a
    // refused payment keeps what was typed.
    Q_EMIT bayar(nominal, cetak);
}
