#include "modules/supplier/view/supplier_view.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/config/page_titles.h"
#include "core/util/format.h"
#include "core/widget/base_layout.h"
#include "core/widget/notice.h"
#include "modules/supplier/controller/supplier_controller.h"
#include "modules/supplier/view/bayar_hutang_dialog.h"
#include "modules/supplier/view/supplier_form_dialog.h"

namespace {
enum Page { Loading, Empty, List };
const QString kDatabaseFailure = QStringLiteral("Gagal menyimpan ke database: ");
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
    connect(tambah, &QPushButton::clicked, this, [this] { _bukaForm(nullptr); });
    top->addWidget(tambah);
    col->addLayout(top);

    m_stack = new QStackedWidget;
    auto* spinner = new QProgressBar;
    spinner->setObjectName(QStringLiteral("loadingIndicator"));
    spinner->setRange(0, 0);
    m_stack->addWidget(spinner);
    auto* empty = new QLabel(QStringLiteral("⌂\nBelum ada data Supplier"));
    empty->setObjectName(QStringLiteral("emptyLabel"));
    empty->setAlignment(Qt::AlignCenter);
    empty->setStyleSheet(QStringLiteral("color: #757575; font-size: 16px;"));
    m_stack->addWidget(empty);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_cards = new QWidget;
    m_cardsLayout = new QVBoxLayout(m_cards);
    scroll->setWidget(m_cards);
    m_stack->addWidget(scroll);
    col->addWidget(m_stack, 1);

    const PageTitle t = PageTitles::forRoute(QStringLiteral("/supplier"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new BaseLayout(t.title, t.subtitle, content, QStringLiteral("/supplier")));

    auto& controller = SupplierController::instance();
    connect(&controller, &SupplierController::loadingChanged, this, [this](bool loading) {
        if (loading)
            m_stack->setCurrentIndex(Loading);
    });
    connect(&controller, &SupplierController::suppliersChanged, this, &SupplierView::_rebuildList);
    controller.loadSuppliers();
}

void SupplierView::_rebuildList() {
    while (QLayoutItem* item = m_cardsLayout->takeAt(0)) {
        if (item->widget())
            item->widget()->deleteLater();
        delete item;
    }
    const auto& suppliers = SupplierController::instance().suppliers();
    for (const SupplierModel& s : suppliers)
        m_cardsLayout->addWidget(_card(s));
    m_cardsLayout->addStretch(1);
    m_stack->setCurrentIndex(suppliers.isEmpty() ? Empty : List);
}

QWidget* SupplierView::_card(const SupplierModel& s) {
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("supplierCard_%1").arg(s.id.value_or(0)));
    card->setStyleSheet(
        QStringLiteral("#%1 { background: white; border: 1px solid #E0E0E0; border-radius: 8px; }")
            .arg(card->objectName()));
    auto* row = new QHBoxLayout(card);
    auto* badge = new QLabel(s.nama.left(1).toUpper());
    badge->setFixedSize(40, 40);
    badge->setAlignment(Qt::AlignCenter);
    badge->setStyleSheet(
        QStringLiteral("background: #E3F2FD; color: #1565C0; border-radius: 20px; font-weight: bold;"));
    row->addWidget(badge);
    auto* names = new QVBoxLayout;
    auto* nama = new QLabel(s.nama);
    nama->setObjectName(QStringLiteral("namaLabel"));
    nama->setStyleSheet(QStringLiteral("font-weight: bold;"));
    auto* alamat = new QLabel(s.alamat);
    alamat->setStyleSheet(QStringLiteral("color: #757575;"));
    names->addWidget(nama);
    names->addWidget(alamat);
    row->addLayout(names, 1);

    auto* debt = new QVBoxLayout;
    debt->addWidget(new QLabel(QStringLiteral("Sisa Hutang")));
    auto* amount = new QLabel(Format::currencyIdr(s.hutang));
    amount->setObjectName(QStringLiteral("hutangLabel"));
    amount->setProperty("lunas", s.hutang <= 0);
    amount->setStyleSheet(
        QStringLiteral("font-weight: bold; color: %1;").arg(s.hutang > 0 ? "#C62828" : "#2E7D32"));
    debt->addWidget(amount);
    row->addLayout(debt);

    auto* edit = new QPushButton(QStringLiteral("✎"));
    edit->setObjectName(QStringLiteral("editButton"));
    edit->setToolTip(QStringLiteral("Edit Profil"));
    edit->setStyleSheet(QStringLiteral("color: #1565C0; padding: 4px 10px;"));
    edit->setFixedWidth(36);
    auto* chat = new QPushButton(QStringLiteral("☎ Chat"));
    chat->setObjectName(QStringLiteral("chatButton"));
    chat->setStyleSheet(QStringLiteral("color: #2E7D32; border: 1px solid #2E7D32; padding: 4px 10px;"));
    auto* bayar = new QPushButton(QStringLiteral("▭ Bayar"));
    bayar->setObjectName(QStringLiteral("bayarButton"));
    bayar->setStyleSheet(QStringLiteral("color: white; background: %1; padding: 4px 10px;")
                             .arg(s.hutang > 0 ? "#0D47A1" : "#9E9E9E"));
    row->addWidget(edit);
    row->addWidget(chat);
    row->addWidget(bayar);
    connect(edit, &QPushButton::clicked, this, [this, s] { _bukaForm(&s); });
    connect(chat, &QPushButton::clicked, this, [this, s] { _launchWhatsApp(s); });
    connect(bayar, &QPushButton::clicked, this, [this, s] { _bayar(s); });
    return card;
}

void SupplierView::_bukaForm(const SupplierModel* editing) {
    auto* dialog =
        new SupplierFormDialog(editing ? std::optional<SupplierModel>(*editing) : std::nullopt, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &SupplierFormDialog::submitted, this, [this, dialog](const SupplierModel& supplier) {
        auto& controller = SupplierController::instance();
        const bool editing = dialog->isEditing();
        const bool ok = editing ? controller.updateSupplier(supplier) : controller.addSupplier(supplier);
        if (!ok) {
            // The dialog stays open with what was typed, so nothing is lost.
            Notice::error(dialog, kDatabaseFailure + controller.lastError());
            return;
        }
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
    if (!Format::openWhatsApp(supplier.noWa))
        Notice::error(this, QStringLiteral("Gagal membuka WhatsApp!"));
}

void SupplierView::_bayar(const SupplierModel& supplier) {
    if (supplier.hutang <= 0) {
        Notice::error(this, QStringLiteral("Hutang sudah lunas!"));
        return;
    }
    auto* dialog = new BayarHutangDialog(supplier, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    const qint64 id = supplier.id.value_or(0);
    connect(dialog, &BayarHutangDialog::bayar, this, [this, dialog, id](double amount) {
        auto& controller = SupplierController::instance();
        if (!controller.bayarHutang(id, amount)) {
            Notice::error(dialog, kDatabaseFailure + controller.lastError());
            return;
        }
        dialog->accept();
        Notice::success(this, QStringLiteral("Pembayaran hutang berhasil diproses!"));
    });
    dialog->open();
}
