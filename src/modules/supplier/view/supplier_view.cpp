/*
 * The supplier page: an add button above a stack that switches between a busy indicator, an empty
 * message and a list of cards. KartuDelegate draws each card from the roles _card answers. Card
 * button clicks come back through tombolDiklik and are routed by object name to the profile form,
 * WhatsApp or the payment dialog. The page follows SupplierController: loadingChanged shows the
 * indicator, and suppliersChanged refills the list, so a reload started from any page redraws this
 * one too. The form and payment dialogs call the controller themselves and close only when it
 * succeeds.
 */
#include "modules/supplier/view/supplier_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/config/page_titles.h"
#include "core/util/format.h"
#include "core/widget/base_layout.h"
#include "core/widget/kartu_delegate.h"
#include "core/widget/kartu_list_model.h"
#include "core/widget/notice.h"
#include "modules/supplier/controller/supplier_controller.h"
#include "modules/supplier/view/bayar_hutang_dialog.h"
#include "modules/supplier/view/supplier_form_dialog.h"

namespace {
// These values must match the order in which the widgets are added to m_stack: indicator, empty
// label, list.
enum Page { Loading, Empty, List };
const QString kDatabaseFailure = QStringLiteral("Gagal menyimpan ke database: ");
const QColor kMerah = QColor::fromRgba(0xFFC62828);
const QColor kHijau = QColor::fromRgba(0xFF2E7D32);
// The pay button's colour on a card: dark blue while something is owed, grey once paid off.
constexpr int BayarWarnaRole = KartuDelegate::NilaiJudulRole + 1;
}  // namespace

SupplierView::SupplierView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("supplierView"));
    auto* content = new QWidget;
    auto* col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    auto* top = new QHBoxLayout;
    top->addStretch(1);
    auto* tambah = new QPushButton(QStringLiteral("⌂+  Tambah Supplier"));
    tambah->setObjectName(QStringLiteral("addSupplierButton"));
    // nullptr makes the form add a new supplier.
    connect(tambah, &QPushButton::clicked, this, [this] { _bukaForm(nullptr); });
    top->addWidget(tambah);
    col->addLayout(top);

    m_stack = new QStackedWidget;
    auto* spinner = new QProgressBar;
    spinner->setObjectName(QStringLiteral("loadingIndicator"));
    // A range of 0 to 0 makes QProgressBar show a busy animation instead of a percentage.
    spinner->setRange(0, 0);
    m_stack->addWidget(spinner);
    auto* empty = new QLabel(QStringLiteral("⌂\nBelum ada data Supplier"));
    empty->setObjectName(QStringLiteral("emptyLabel"));
    empty->setAlignment(Qt::AlignCenter);
    empty->setStyleSheet(QStringLiteral("color: #757575; font-size: 16px;"));
    m_stack->addWidget(empty);
    // The object names given here are the strings _tombolKartu matches. The pay button's entry
    // also names BayarWarnaRole, so its colour comes from _card for each supplier.
    auto* delegate =
        new KartuDelegate({{QStringLiteral("editButton"), QStringLiteral("✎"), QColor::fromRgba(0xFF1565C0),
                            QStringLiteral("Edit Profil"), 36},
                           {QStringLiteral("chatButton"), QStringLiteral("☎ Chat"), kHijau, {}, 72, true},
                           {QStringLiteral("bayarButton"),
                            QStringLiteral("▭ Bayar"),
                            QColor::fromRgba(0xFF0D47A1),
                            {},
                            76,
                            false,
                            BayarWarnaRole}},
                          nullptr, 68);
    // Every role the delegate asks for goes to _card with that row's supplier; the two int
    // arguments are not used.
    m_model = new KartuListModel<SupplierModel>(
        [](const SupplierModel& s, int, int role) { return _card(s, role); }, this);
    auto* list = KartuDelegate::buatList(QStringLiteral("supplierList"), delegate);
    list->setModel(m_model);
    connect(delegate, &KartuDelegate::tombolDiklik, this, &SupplierView::_tombolKartu);
    m_stack->addWidget(list);
    col->addWidget(m_stack, 1);

    const PageTitle t = PageTitles::forRoute(QStringLiteral("/supplier"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new BaseLayout(t.title, t.subtitle, content, QStringLiteral("/supplier")));

    auto& controller = SupplierController::instance();
    // Only the switch to Loading happens here. Leaving it is done by _rebuildList, because
    // loadSuppliers emits suppliersChanged after it turns loading off.
    connect(&controller, &SupplierController::loadingChanged, this, [this](bool loading) {
        if (loading)
            m_stack->setCurrentIndex(Loading);
    });
    connect(&controller, &SupplierController::suppliersChanged, this, &SupplierView::_rebuildList);
    // The first load starts as soon as the page is built.
    controller.loadSuppliers();
}

void SupplierView::_rebuildList() {
    const auto& suppliers = SupplierController::instance().suppliers();
    m_model->setRows(suppliers);
    // For example, an empty list, or one left empty after a failed load, shows the empty message.
    m_stack->setCurrentIndex(suppliers.isEmpty() ? Empty : List);
}

QVariant SupplierView::_card(const SupplierModel& s, int role) {
    // Only a debt above zero counts as owing; zero or below shows green and greys the pay button.
    const bool berhutang = s.hutang > 0;
    switch (role) {
        case Qt::DisplayRole:
            return s.nama;
        case Qt::UserRole:
            // A supplier without an id gives an invalid QVariant.
            return s.id ? QVariant(*s.id) : QVariant();
        case KartuDelegate::SubjudulRole:
            return s.alamat;
        case KartuDelegate::LencanaRole:
            // The badge is the name's first character, upper-cased; an empty name gives an empty
            // badge.
            return s.nama.left(1).toUpper();
        case KartuDelegate::LencanaWarnaRole:
            return QColor::fromRgba(0xFFE3F2FD);
        case KartuDelegate::LencanaTeksRole:
            return QColor::fromRgba(0xFF1565C0);
        case KartuDelegate::NilaiJudulRole:
            return QStringLiteral("Sisa Hutang");
        case KartuDelegate::NilaiRole:
            return Format::currencyIdr(s.hutang);
        case KartuDelegate::NilaiWarnaRole:
            return berhutang ? kMerah : kHijau;
        case BayarWarnaRole:
            return berhutang ? QColor::fromRgba(0xFF0D47A1) : QColor::fromRgba(0xFF9E9E9E);
    }
    return {};
}

void SupplierView::_tombolKartu(const QModelIndex& index, const QString& tombol) {
    // Ignores an index that is invalid or points past the rows, for example after the list was
    // refilled.
    if (!index.isValid() || index.row() >= m_model->rowCount())
        return;
    // A copy is taken, so the dialog keeps its own supplier even if the list is refilled while it
    // is open.
    const SupplierModel s = m_model->rowAt(index.row());
    if (tombol == QLatin1String("editButton"))
        _bukaForm(&s);
    else if (tombol == QLatin1String("chatButton"))
        _launchWhatsApp(s);
    else if (tombol == QLatin1String("bayarButton"))
        _bayar(s);
}

void SupplierView::_bukaForm(const SupplierModel* editing) {
    auto* dialog =
        new SupplierFormDialog(editing ? std::optional<SupplierModel>(*editing) : std::nullopt, this);
    // The dialog is deleted once it closes, so the captured dialog pointer is used only while it
    // is open.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &SupplierFormDialog::submitted, this, [this, dialog](const SupplierModel& supplier) {
        auto& controller = SupplierController::instance();
        // Read from the dialog, so the same handler serves both adding and editing.
        const bool editing = dialog->isEditing();
        const bool ok = editing ? controller.updateSupplier(supplier) : controller.addSupplier(supplier);
        if (!ok) {
            // The dialog stays open with what was typed, so nothing is lost.
            Notice::error(dialog, kDatabaseFailure + controller.lastError());
            return;
        }
        // Accepting closes the dialog and, through WA_DeleteOnClose, deletes it; the success
        // notice is therefore shown on the page.
        dialog->accept();
        Notice::success(this, editing ? QStringLiteral("Berhasil mengupdate supplier!")
                                      : QStringLiteral("Berhasil menambah supplier!"));
    });
    dialog->open();
}

void SupplierView::_launchWhatsApp(const SupplierModel& supplier) {
    if (supplier.noWa.isEmpty()) {
        Notice::error(this, QStringLiteral("Nomor WA tidak tersedia!"));
        return;
    }
    // The number goes to Format::openWhatsApp as stored, without trimming or reformatting.
    if (!Format::openWhatsApp(supplier.noWa))
        Notice::error(this, QStringLiteral("Gagal membuka WhatsApp!"));
}

void SupplierView::_bayar(const SupplierModel& supplier) {
    // Checks the debt held by the card's copy of the supplier, not the stored one.
    if (supplier.hutang <= 0) {
        Notice::error(this, QStringLiteral("Hutang sudah lunas!"));
        return;
    }
    auto* dialog = new BayarHutangDialog(supplier, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // A supplier without an id is sent to the controller as 0.
    const qint64 id = supplier.id.value_or(0);
    connect(dialog, &BayarHutangDialog::bayar, this, [this, dialog, id](double amount) {
        auto& controller = SupplierController::instance();
        // On failure the dialog stays open with the typed amount, and the reason is shown over it.
        if (!controller.bayarHutang(id, amount)) {
            Notice::error(dialog, kDatabaseFailure + controller.lastError());
            return;
        }
        dialog->accept();
        Notice::success(this, QStringLiteral("Pembayaran hutang berhasil diproses!"));
    });
    dialog->open();
}
