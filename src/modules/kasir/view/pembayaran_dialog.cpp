/*
 * Builds the payment confirmation around its own copy of a PembayaranCalculator. The constructor
 * lays out the total, the points discount, an optional points switch, a member box, the cash
 * field, the change label and an empty button container. Every edit of the cash field or toggle of
 * the points switch is fed into the calculator, then refresh rewrites the labels and rebuilds the
 * buttons from the calculator's tombol(). A button or Enter becomes a Pilihan handed to pilih,
 * which emits bayarDipilih at once for cash, or only after a confirmation for credit; nothing is
 * stored here.
 */
#include "modules/kasir/view/pembayaran_dialog.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/util/batas.h"
#include "core/util/format.h"
#include "core/widget/dialog_parts.h"
#include "core/widget/input_formatters.h"
#include "core/widget/konfirmasi_hapus_dialog.h"

namespace {

const QString kGreen = QStringLiteral("#2E7D32");
const QString kRed = QStringLiteral("#C62828");
const QString kOrange = QStringLiteral("#EF6C00");

// Solid button in the given colour, turning grey when disabled.
QString filled(const QString& colour) {
    return QStringLiteral(
               "QPushButton { background: %1; color: white; padding: 10px; border-radius: 6px;"
               " font-weight: bold; } QPushButton:disabled { background: #BDBDBD; }")
        .arg(colour);
}
// Outlined counterpart of filled: 8px padding plus the 2px border equals filled's 10px padding, so
// the two kinds stand the same height side by side.
QString outlined(const QString& colour) {
    return QStringLiteral(
               "QPushButton { background: white; color: %1; border: 2px solid %1; padding: 8px;"
               " border-radius: 6px; font-weight: bold; } QPushButton:disabled { color: #BDBDBD;"
               " border-color: #BDBDBD; }")
        .arg(colour);
}

}  // namespace

PembayaranDialog::PembayaranDialog(const PembayaranCalculator& calculator,
                                   const std::optional<MemberModel>& member, QWidget* parent)
    : QDialog(parent), m_calc(calculator), m_member(member) {
    setObjectName(QStringLiteral("pembayaranDialog"));
    setWindowTitle(QStringLiteral("Konfirmasi Pembayaran"));
    setModal(true);
    setFixedWidth(400);

    auto* layout = new QVBoxLayout(this);
    DialogParts::addTitleBar(this, layout, QStringLiteral("Konfirmasi Pembayaran"), 18);

    layout->addWidget(new QLabel(QStringLiteral("Total Tagihan Belanja")));
    m_total = new QLabel;
    m_total->setObjectName(QStringLiteral("totalTagihanLabel"));
    m_total->setStyleSheet(QStringLiteral("font-size: 30px; font-weight: bold; color: #1565C0;"));
    layout->addWidget(m_total);
    m_diskon = new QLabel;
    m_diskon->setObjectName(QStringLiteral("diskonPoinLabel"));
    m_diskon->setStyleSheet(QStringLiteral("color: %1;").arg(kOrange));
    layout->addWidget(m_diskon);

    // The points box exists only when the calculator allows redeeming; otherwise m_poin stays
    // null.
    if (m_calc.bisaTukarPoin()) {
        auto* box = new QFrame;
        box->setObjectName(QStringLiteral("poinBox"));
        box->setStyleSheet(QStringLiteral("#poinBox { background: #FFF3E0; border: 1px solid %1;"
                                          " border-radius: 8px; }")
                               .arg(kOrange));
        auto* row = new QHBoxLayout(box);
        auto* text = new QLabel(QStringLiteral("<b>★ Pakai Poin THR?</b><br>Saldo: %1 Poin (Setara Rp %2)")
                                    .arg(m_member->poin)
                                    .arg(Format::rupiah(m_calc.nilaiSemuaPoin())));
        text->setObjectName(QStringLiteral("poinLabel"));
        row->addWidget(text, 1);
        m_poin = new QCheckBox;
        m_poin->setObjectName(QStringLiteral("poinSwitch"));
        // Without focus the switch never takes the cursor, so typing and Return keep going to the
        // cash field.
        m_poin->setFocusPolicy(Qt::NoFocus);
        connect(m_poin, &QCheckBox::toggled, this, [this](bool on) {
            // When the calculator proposes a cash text for the new points state, the field is
            // rewritten, which feeds the calculator again through textChanged; m_cash is created
            // further down, but this runs only on later toggles.
            if (const auto shown = m_calc.setPakaiPoin(on))
                m_cash->setText(*shown);
            refresh();
        });
        row->addWidget(m_poin);
        layout->addWidget(box);
    }

    if (m_member) {
        auto* box = new QFrame;
        box->setObjectName(QStringLiteral("memberBox"));
        box->setStyleSheet(QStringLiteral("#memberBox { background: #F5F5F5; border-radius: 8px; }"));
        auto* row = new QHBoxLayout(box);
        auto* left = new QLabel(QStringLiteral("☺ <b>%1</b><br>Hutang Saat Ini: Rp %2")
                                    .arg(m_member->nama.toHtmlEscaped(), Format::rupiah(m_member->kasbon)));
        row->addWidget(left, 1);
        const auto sisa = m_calc.sisaLimit();
        // A limit of 0 shows as unlimited; otherwise the remaining limit is shown, as 0 when the
        // calculator gives none.
        m_sisaLimit = new QLabel(m_member->limitKasbon != 0
                                     ? QStringLiteral("Sisa Limit: Rp ") + Format::rupiah(sisa.value_or(0))
                                     : QStringLiteral("Limit: Bebas"));
        m_sisaLimit->setObjectName(QStringLiteral("sisaLimitLabel"));
        row->addWidget(m_sisaLimit);
        layout->addWidget(box);
    }

    layout->addWidget(new QLabel(QStringLiteral("Uang Diterima (Cash)")));
    auto* cashRow = new QHBoxLayout;
    auto* prefix = new QLabel(QStringLiteral("Rp "));
    prefix->setStyleSheet(QStringLiteral("font-size: 22px; font-weight: bold;"));
    cashRow->addWidget(prefix);
    m_cash = new QLineEdit;
    m_cash->setObjectName(QStringLiteral("cashField"));
    m_cash->setStyleSheet(QStringLiteral("font-size: 22px; font-weight: bold; padding: 6px;"));
    m_cash->setInputMethodHints(Qt::ImhDigitsOnly);
    InputFormatters::attach(m_cash, InputFormatters::Kind::Ribuan);
    // The field's text as it is now, not the signal's: when the formatter regroups a keystroke (a stray
    // "," after "2.500"), the keystroke's own change arrives after the regrouped one and would leave
    // the figures at the refused text while the field shows 2.500.
    connect(m_cash, &QLineEdit::textChanged, this, [this] {
        m_calc.setBayarText(m_cash->text());
        refresh();
    });
    // Return in the cash field lets the calculator decide between a cash sale, a credit sale or
    // nothing.
    connect(m_cash, &QLineEdit::returnPressed, this, &PembayaranDialog::onEnter);
    cashRow->addWidget(m_cash, 1);
    layout->addLayout(cashRow);

    m_kembalian = new QLabel;
    m_kembalian->setObjectName(QStringLiteral("kembalianLabel"));
    layout->addWidget(m_kembalian);

    // Container whose layout refresh empties and refills on every change.
    m_buttons = new QWidget;
    m_buttons->setObjectName(QStringLiteral("paymentButtons"));
    m_buttonsLayout = new QVBoxLayout(m_buttons);
    m_buttonsLayout->setContentsMargins(0, 8, 0, 0);
    layout->addWidget(m_buttons);

    // Fills the labels and buttons before any input, so the dialog opens showing the total and the
    // disabled buttons.
    refresh();
    m_cash->setFocus();
}

QWidget* PembayaranDialog::button(const QString& objectName, const QString& text, const QString& style,
                                  Pilihan pilihan) {
    // "&" would become a keyboard mnemonic: doubled, it shows as itself.
    QString label = text;
    label.replace(QLatin1Char('&'), QStringLiteral("&&"));
    auto* b = new QPushButton(label);
    b->setObjectName(objectName);
    b->setStyleSheet(style);
    // No auto-default and no focus: Return can never press a button, and stays with the cash field
    // and onEnter.
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    // The flags are captured by value, so each button keeps its own choice even though refresh
    // builds new buttons on every keystroke.
    connect(b, &QPushButton::clicked, this, [this, pilihan] { pilih(pilihan); });
    return b;
}

QString PembayaranDialog::kasbonBaru() const {
    // For a total of 150000 and cash of 100000, the amount shown is 50000.
    return QStringLiteral("KASBON Rp ") + Format::rupiah(m_calc.totalTagihan() - m_calc.bayar());
}

void PembayaranDialog::pilih(const Pilihan& pilihan) {
    // Cash choices, with or without paying debt from the change, need no further question.
    if (!pilihan.kasbon) {
        Q_EMIT bayarDipilih(pilihan);
        return;
    }
    // Debt is never booked by the key that would otherwise pay in cash: the cashier (and the customer
    // beside them) see the amount and say yes to it once more.
    auto* tanya = new KonfirmasiHapusDialog(
        QStringLiteral("Sisa pembayaran dicatat sebagai hutang:\n%1 atas nama %2.\nLanjutkan?")
            .arg(kasbonBaru(), m_member ? m_member->nama : QString()),
        QStringLiteral("Konfirmasi Kasbon"), QStringLiteral("BATAL"), QStringLiteral("YA, CATAT KASBON"),
        this);
    tanya->setObjectName(QStringLiteral("konfirmasiKasbonDialog"));
    // The question frees itself when closed, whether cancelled or confirmed.
    tanya->setAttribute(Qt::WA_DeleteOnClose);
    connect(tanya, &KonfirmasiHapusDialog::confirmed, this, [this, tanya, pilihan] {
        // The question is closed first, then the choice is handed out exactly as a cash choice
        // would be.
        tanya->accept();
        Q_EMIT bayarDipilih(pilihan);
    });
    // Once the key that asked has been handled: this dialog's own Return handling would otherwise
    // press the question's focused button with the same key.
    QTimer::singleShot(0, tanya, &QDialog::open);
}

void PembayaranDialog::refresh() {
    m_total->setText(QStringLiteral("Rp ") + Format::rupiah(m_calc.totalTagihan()));
    // The discount line shows only while points are being used and give a discount.
    m_diskon->setVisible(m_calc.diskonPoin() > 0);
    m_diskon->setText(QStringLiteral("(Diskon Poin: -Rp ") + Format::rupiah(m_calc.diskonPoin()) +
                      QStringLiteral(")"));

    const double bayar = m_calc.bayar();
    // Nothing is said about change or shortfall until some cash is entered.
    m_kembalian->setVisible(bayar > 0);
    // A too-large amount is checked first, then a shortfall; otherwise the change shows. For a
    // total of 150000 and cash of 200000 the green line shows 50000 change.
    if (m_calc.bayarTerlaluBesar()) {
        m_kembalian->setText(Batas::uangTerlaluBesar(QStringLiteral("Uang diterima")));
        m_kembalian->setStyleSheet(
            QStringLiteral("color: %1; font-size: 16px; font-weight: bold;").arg(kRed));
    } else if (m_calc.kurang()) {
        QString text = QStringLiteral("Kurang: Rp ") + Format::rupiah(m_calc.totalTagihan() - bayar);
        // When the shortfall can be booked as credit, the resulting debt follows after an arrow.
        if (m_calc.tombol() == PembayaranCalculator::Tombol::Hutang)
            text += QStringLiteral("  \u2192 ") + kasbonBaru();
        m_kembalian->setText(text);
        m_kembalian->setStyleSheet(
            QStringLiteral("color: %1; font-size: 16px; font-weight: bold;").arg(kRed));
    } else {
        m_kembalian->setText(QStringLiteral("Kembalian: Rp ") +
                             Format::rupiah(bayar - m_calc.totalTagihan()));
        m_kembalian->setStyleSheet(
            QStringLiteral("color: %1; font-size: 16px; font-weight: bold;").arg(kGreen));
    }

    // The previous buttons are removed, since the set of buttons depends on the current figures.
    DialogParts::clearLayout(m_buttonsLayout);
    // Two widgets on one line, sharing its width equally.
    auto row = [this](QWidget* a, QWidget* b) {
        auto* line = new QHBoxLayout;
        line->addWidget(a, 1);
        line->addWidget(b, 1);
        m_buttonsLayout->addLayout(line);
    };
    using Tombol = PembayaranCalculator::Tombol;
    switch (m_calc.tombol()) {
        // Too little to pay and no credit to offer: the two green buttons show but stay disabled,
        // carrying an empty choice.
        case Tombol::Nonaktif: {
            QWidget* wa =
                button(QStringLiteral("waSajaButton"), QStringLiteral("WA SAJA"), outlined(kGreen), {});
            QWidget* cetak =
                button(QStringLiteral("cetakWaButton"), QStringLiteral("CETAK & WA"), filled(kGreen), {});
            wa->setEnabled(false);
            cetak->setEnabled(false);
            row(wa, cetak);
            break;
        }
        // Credit would be needed but cannot be given: the warning says whether the member's limit
        // is too small or there is no member, and the button rejects the dialog so the cashier can
        // change the cart.
        case Tombol::Sesuaikan: {
            auto* warning = new QLabel(m_member ? QStringLiteral("Limit Kasbon Tidak Cukup!")
                                                : QStringLiteral("Non-Member tidak bisa kasbon!"));
            warning->setObjectName(QStringLiteral("kasbonWarningLabel"));
            warning->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(kRed));
            warning->setAlignment(Qt::AlignCenter);
            m_buttonsLayout->addWidget(warning);
            auto* adjust = new QPushButton(QStringLiteral("Sesuaikan Belanjaan"));
            adjust->setObjectName(QStringLiteral("sesuaikanButton"));
            adjust->setAutoDefault(false);
            adjust->setFocusPolicy(Qt::NoFocus);
            adjust->setStyleSheet(outlined(QStringLiteral("#616161")));
            connect(adjust, &QPushButton::clicked, this, &QDialog::reject);
            m_buttonsLayout->addWidget(adjust);
            break;
        }
        // Both red buttons book the shortfall as credit; only the second one prints.
        case Tombol::Hutang:
            row(button(QStringLiteral("waSajaHutangButton"),
                       QStringLiteral("WA SAJA (") + kasbonBaru() + QLatin1Char(')'), outlined(kRed),
                       {true, false, false}),
                button(QStringLiteral("cetakWaHutangButton"),
                       QStringLiteral("CETAK & WA (") + kasbonBaru() + QLatin1Char(')'), filled(kRed),
                       {true, false, true}));
            break;
        // Both cash states share the green pair; TunaiPotongKasbon adds the orange pair, which
        // pays debt from the change.
        case Tombol::Tunai:
        case Tombol::TunaiPotongKasbon:
            row(button(QStringLiteral("waSajaButton"), QStringLiteral("WA SAJA"), outlined(kGreen),
                       {false, false, false}),
                button(QStringLiteral("cetakWaButton"), QStringLiteral("CETAK & WA"), filled(kGreen),
                       {false, false, true}));
            if (m_calc.tombol() == Tombol::TunaiPotongKasbon) {
                // Their long labels take the full width, one under the other.
                m_buttonsLayout->addWidget(button(QStringLiteral("waSajaPotongButton"),
                                                  QStringLiteral("WA SAJA (POTONG KASBON)"),
                                                  outlined(kOrange), {false, true, false}));
                m_buttonsLayout->addWidget(button(QStringLiteral("cetakWaPotongButton"),
                                                  QStringLiteral("CETAK & WA (POTONG KASBON)"),
                                                  filled(kOrange), {false, true, true}));
            }
            break;
    }
}

void PembayaranDialog::onEnter() {
    // Enter always picks the printed variant; a credit sale still goes through pilih's
    // confirmation, and Tidak leaves Return with no effect.
    switch (m_calc.enter()) {
        case PembayaranCalculator::Enter::Tunai:
            pilih({false, false, true});
            break;
        case PembayaranCalculator::Enter::Hutang:
            pilih({true, false, true});
            break;
        case PembayaranCalculator::Enter::Tidak:
            break;
    }
}
