/*
 * Builds the kasbon page as two panels inside BaseLayout: debtors on the left and the drawer
 * expense form with today's list on the right. Debtor cards come from MemberController's members,
 * filtered to kasbon above 0 each time membersChanged fires. A card's button or activation opens
 * BayarKasbonDialog, whose bayar signal runs _prosesPotongHutang to store the payment, refresh
 * that member and send the proofs. Expenses are kept in m_pengeluaran, reloaded from
 * KasbonController after each save, and shown through m_pengeluaranModel. Each list sits in a
 * stack whose first page is grey text shown when it is empty.
 */
#include "modules/kasbon/view/kasbon_view.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/config/app_color.h"
#include "core/config/page_titles.h"
#include "core/util/format.h"
#include "core/widget/base_layout.h"
#include "core/widget/input_formatters.h"
#include "core/widget/kartu_delegate.h"
#include "core/widget/kartu_list_model.h"
#include "core/widget/notice.h"
#include "modules/kasbon/controller/bukti_kasbon.h"
#include "modules/kasbon/controller/kasbon_controller.h"
#include "modules/kasbon/view/bayar_kasbon_dialog.h"
#include "modules/member/controller/member_controller.h"

namespace {

// Page indexes of each stack: listStack adds the empty label first and the list second.
enum ListPage { Empty, List };
const QString kOrange = QStringLiteral("#EF6C00");

QLabel* headingBar(const QString& text, const QString& color) {
    auto* bar = new QLabel(text);
    bar->setStyleSheet(
        QStringLiteral("background: %1; color: white; font-weight: bold; padding: 10px; border-radius: 6px;")
            .arg(color));
    return bar;
}

QLabel* greyText(const QString& text, const QString& objectName) {
    auto* label = new QLabel(text);
    label->setObjectName(objectName);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: #757575;"));
    return label;
}

// Opaque red, shared by debt amounts, expense amounts and the badge text on debtor cards.
const QColor kMerah = QColor::fromRgba(0xFFC62828);

// A list of cards; the stack shows the grey text when it has none.
QStackedWidget* listStack(QLabel* empty, QListView* list) {
    auto* stack = new QStackedWidget;
    stack->addWidget(empty);
    stack->addWidget(list);
    return stack;
}

// An expense card shows its description as the title and its amount in red after a minus sign. Any
// other role gets an empty QVariant.
QVariant _kartuPengeluaran(const QVariantMap& row, int role) {
    switch (role) {
        case Qt::DisplayRole:
            return row.value(QStringLiteral("keterangan"));
        case KartuDelegate::NilaiRole:
            return QStringLiteral("- Rp ") + Format::rupiah(row.value(QStringLiteral("nominal")));
        case KartuDelegate::NilaiWarnaRole:
            return kMerah;
    }
    return {};
}

}  // namespace

KasbonView::KasbonView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("kasbonView"));
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    // Stretch factors 6 and 4 split the width about 60/40 between debtors and expenses.
    row->addWidget(_buildDebtorPanel(), 6);
    row->addWidget(_buildExpensePanel(), 4);

    const PageTitle t = PageTitles::forRoute(QStringLiteral("/kasbon"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new BaseLayout(t.title, t.subtitle, content, QStringLiteral("/kasbon")));

    // Nothing else calls _rebuildDebtors, so the debtor cards change only when this signal fires.
    connect(&MemberController::instance(), &MemberController::membersChanged, this,
            &KasbonView::_rebuildDebtors);
    // The connection comes first, so a membersChanged sent during this load still reaches the
    // cards.
    _loadData();
}

QWidget* KasbonView::_buildDebtorPanel() {
    auto* panel = new QWidget;
    auto* col = new QVBoxLayout(panel);
    col->setContentsMargins(0, 0, 0, 0);
    col->addWidget(headingBar(QStringLiteral("DAFTAR PELANGGAN (KASBON)"), AppColor::primary().name()));
    // Each card has two buttons, named reminderButton and bayarButton. tombolDiklik hands those
    // names back, and _tombolKartu picks the action from them.
    auto* delegate = new KartuDelegate(
        {{QStringLiteral("reminderButton"), QStringLiteral("☎"), QColor::fromRgba(0xFF2E7D32),
          QStringLiteral("Ingatkan lewat WhatsApp"), 40},
         {QStringLiteral("bayarButton"), QStringLiteral("▭ Bayar"), AppColor::primary(), {}, 84}});
    // The row lambda ignores the column and passes only the member and the role on to
    // _buildKasbonCard.
    m_debtors = new KartuListModel<MemberModel>(
        [](const MemberModel& m, int, int role) { return _buildKasbonCard(m, role); }, this);
    m_debtorList = KartuDelegate::buatList(QStringLiteral("debtorList"), delegate);
    m_debtorList->setModel(m_debtors);
    connect(delegate, &KartuDelegate::tombolDiklik, this, &KasbonView::_tombolKartu);
    // Enter (or a double click) on a card opens its payment.
    connect(m_debtorList, &QListView::activated, this,
            [this](const QModelIndex& index) { _tombolKartu(index, QStringLiteral("bayarButton")); });
    m_debtorStack = listStack(greyText(QStringLiteral("Tidak ada pelanggan yang memiliki hutang."),
                                       QStringLiteral("emptyDebtorLabel")),
                              m_debtorList);
    col->addWidget(m_debtorStack, 1);
    return panel;
}

QWidget* KasbonView::_buildExpensePanel() {
    auto* panel = new QWidget;
    auto* col = new QVBoxLayout(panel);
    col->setContentsMargins(0, 0, 0, 0);
    col->addWidget(headingBar(QStringLiteral("⇪ PENGELUARAN LACI"), kOrange));

    m_keterangan = new QLineEdit;
    m_keterangan->setObjectName(QStringLiteral("keteranganField"));
    m_keterangan->setPlaceholderText(QStringLiteral("Keterangan (Cth: Beli Galon, Parkir)"));
    col->addWidget(new QLabel(QStringLiteral("Keterangan (Cth: Beli Galon, Parkir)")));
    col->addWidget(m_keterangan);

    col->addWidget(new QLabel(QStringLiteral("Nominal (Rp)")));
    auto* amountRow = new QHBoxLayout;
    amountRow->addWidget(new QLabel(QStringLiteral("Rp ")));
    m_nominal = new QLineEdit;
    m_nominal->setObjectName(QStringLiteral("nominalPengeluaranField"));
    m_nominal->setInputMethodHints(Qt::ImhDigitsOnly);
    InputFormatters::attach(m_nominal, InputFormatters::Kind::Ribuan);
    amountRow->addWidget(m_nominal, 1);
    col->addLayout(amountRow);

    m_simpanPengeluaran = new QPushButton(QStringLiteral("✔ Simpan Pengeluaran"));
    m_simpanPengeluaran->setObjectName(QStringLiteral("simpanPengeluaranButton"));
    m_simpanPengeluaran->setFixedHeight(45);
    m_simpanPengeluaran->setStyleSheet(
        QStringLiteral("background: %1; color: white; font-weight: bold; border-radius: 6px;").arg(kOrange));
    col->addWidget(m_simpanPengeluaran);

    auto* rule = new QFrame;
    rule->setFrameShape(QFrame::HLine);
    rule->setStyleSheet(QStringLiteral("color: #E0E0E0;"));
    col->addWidget(rule);
    auto* heading = new QLabel(QStringLiteral("Riwayat Pengeluaran Hari Ini"));
    heading->setStyleSheet(QStringLiteral("color: #757575; font-weight: bold;"));
    col->addWidget(heading);
    m_pengeluaranModel = new KartuListModel<QVariantMap>(
        [](const QVariantMap& row, int, int role) { return _kartuPengeluaran(row, role); }, this);
    auto* pengeluaranList =
        KartuDelegate::buatList(QStringLiteral("pengeluaranList"), new KartuDelegate({}, nullptr, 44));
    pengeluaranList->setModel(m_pengeluaranModel);
    m_pengeluaranStack = listStack(
        greyText(QStringLiteral("Belum ada pengeluaran hari ini."), QStringLiteral("emptyPengeluaranLabel")),
        pengeluaranList);
    col->addWidget(m_pengeluaranStack, 1);

    // From the keyboard: Enter in the description goes on to the amount, Enter there saves.
    connect(m_keterangan, &QLineEdit::returnPressed, m_nominal, [this] { m_nominal->setFocus(); });
    connect(m_nominal, &QLineEdit::returnPressed, this, &KasbonView::_prosesSimpanPengeluaran);
    connect(m_simpanPengeluaran, &QPushButton::clicked, this, &KasbonView::_prosesSimpanPengeluaran);
    return panel;
}

void KasbonView::_loadData() {
    QString error;
    if (!MemberController::instance().loadMembers(&error))
        Notice::error(this, QStringLiteral("Gagal memuat member: ") + error);
    _loadPengeluaran();
}

void KasbonView::_rebuildDebtors() {
    QList<MemberModel> debtors;
    // Only members who still owe get a card, so someone who pays off the whole debt drops out on
    // the next membersChanged.
    for (const MemberModel& m : MemberController::instance().members())
        if (m.kasbon > 0)
            debtors.append(m);
    // With no debtors, the stack shows the grey "Tidak ada pelanggan" text instead of an empty
    // list.
    m_debtorStack->setCurrentIndex(debtors.isEmpty() ? Empty : List);
    m_debtors->setRows(std::move(debtors));
}

QVariant KasbonView::_buildKasbonCard(const MemberModel& member, int role) {
    switch (role) {
        case Qt::DisplayRole:
            return member.nama;
        case Qt::UserRole:
            return member.noWa;
        case KartuDelegate::SubjudulRole:
            return QStringLiteral("Sisa Hutang: Rp ") + Format::rupiah(member.kasbon);
        case KartuDelegate::SubjudulWarnaRole:
            return kMerah;
        case KartuDelegate::SubjudulTebalRole:
            return true;
        case KartuDelegate::LencanaRole:
            return QStringLiteral("☺");
        case KartuDelegate::LencanaWarnaRole:
            return QColor::fromRgba(0xFFFFEBEE);
        case KartuDelegate::LencanaTeksRole:
            return kMerah;
    }
    return {};
}

void KasbonView::_tombolKartu(const QModelIndex& index, const QString& tombol) {
    // Ignores an invalid index or a row past the model's end, as after the rows were replaced.
    if (!index.isValid() || index.row() >= m_debtors->rowCount())
        return;
    // A copy, so later changes to the model's rows do not reach the dialog or the reminder text.
    const MemberModel member = m_debtors->rowAt(index.row());
    if (tombol == QLatin1String("reminderButton"))
        _launchWA(member.noWa, QStringLiteral("Halo ") + member.nama +
                                   QStringLiteral(", sisa hutang anda Rp ") + Format::rupiah(member.kasbon));
    else if (tombol == QLatin1String("bayarButton"))
        _tampilkanDialogBayar(member);
}

void KasbonView::_tampilkanDialogBayar(const MemberModel& member) {
    auto* dialog = new BayarKasbonDialog(member, this);
    // The dialog deletes itself on any close: accept after a payment, or reject from Batal.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &BayarKasbonDialog::bayar, this,
            [this, dialog](double nominal, bool cetak) { _prosesPotongHutang(dialog, nominal, cetak); });
    // open() shows the dialog window-modal and returns at once; the amount arrives later through
    // bayar.
    dialog->open();
}

void KasbonView::_prosesPotongHutang(BayarKasbonDialog* dialog, double nominal, bool cetak) {
    // The name and number come from the dialog's copy, but the debt used for the payment is the
    // stored one read by bayarKasbon.
    const MemberModel member = dialog->member();
    PembayaranKasbon bayar;
    QString error;
    if (!KasbonController::instance().bayarKasbon(member.noWa, nominal, &bayar, &error)) {
        // Nothing was stored: the dialog stays open with the amount typed, and no proof goes out.
        Notice::error(dialog, error);
        return;
    }
    // Only this member's kasbon moved: re-reading all of them would stall the page on a large shop.
    MemberController::instance().refreshMember(member.noWa);

    // The paper proof comes after the payment is stored, so it never certifies a payment that failed,
    // and both proofs show the stored figures.
    const BuktiKasbonData data{BuktiKasbonData::namaTokoDariPengaturan(), member.nama, bayar};
    QString gagalCetak;
    // A cancelled print leaves gagalCetak empty, so no error shows; only a real failure gets the
    // "Gagal Print PDF: " prefix.
    if (cetak && !_cetakStrukCicilan(data, &gagalCetak) && !gagalCetak.isEmpty())
        gagalCetak = QStringLiteral("Gagal Print PDF: ") + gagalCetak;
    // The WA text is sent whether or not printing worked, because the payment is already stored.
    _launchWA(member.noWa, _generateStrukWAKasbon(data));
    // The dialog closes before any print error appears, so that notice is placed on the page
    // rather than on a closing dialog.
    dialog->accept();
    if (!gagalCetak.isEmpty())
        Notice::error(this, gagalCetak);
}

QString KasbonView::_generateStrukWAKasbon(const BuktiKasbonData& data) {
    return BuktiKasbon::teksWA(data);
}

bool KasbonView::_cetakStrukCicilan(const BuktiKasbonData& data, QString* error) {
    return BuktiKasbon::cetak(data, error);
}

bool KasbonView::_launchWA(const QString& noWa, const QString& pesan) {
    return Format::openWhatsApp(noWa, pesan);
}

void KasbonView::_prosesSimpanPengeluaran() {
    // The same check the controller makes, done first so a blank form shows the message without a
    // call.
    const QString keterangan = m_keterangan->text().trimmed();
    const double nominal = Format::parseAmount(m_nominal->text());
    if (keterangan.isEmpty() || !(nominal > 0)) {
        Notice::error(this, QStringLiteral("Keterangan dan Nominal tidak valid!"));
        return;
    }
    QString error;
    if (!KasbonController::instance().simpanPengeluaran(keterangan, nominal, &error)) {
        // The form keeps what was typed, so it can be saved again.
        Notice::error(this, error);
        return;
    }
    m_keterangan->clear();
    m_nominal->clear();
    // After a successful save, no field stays focused on the cleared form.
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    // Reloading from the database shows the stored row in its place, newest first, instead of
    // appending it locally.
    _loadPengeluaran();
    Notice::success(this, QStringLiteral("Pengeluaran berhasil dicatat!"));
}

void KasbonView::_loadPengeluaran() {
    QString error;
    m_pengeluaran = KasbonController::instance().getPengeluaranHariIni(&error);
    // A failed read still rebuilds with the empty list it got, so stale rows disappear rather than
    // linger.
    if (!error.isEmpty())
        Notice::error(this, QStringLiteral("Gagal memuat pengeluaran: ") + error);
    _rebuildPengeluaran();
}

void KasbonView::_rebuildPengeluaran() {
    m_pengeluaranModel->setRows(m_pengeluaran);
    // The stack follows the cached list: no rows shows the grey "Belum ada pengeluaran" text.
    m_pengeluaranStack->setCurrentIndex(m_pengeluaran.isEmpty() ? Empty : List);
}
