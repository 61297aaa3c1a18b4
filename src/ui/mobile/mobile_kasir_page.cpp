/*
 * Builds a cashier screen for a narrow window on top of the shared KasirController: a header, a
 * customer row, a quantity-and-search row, the cart table and a bottom bar with the total and pay
 * button, stacked top to bottom. Typed or scanned text goes through tambah and tambahEntry into
 * the controller. The cart and customer display are then redrawn from the controller's cartChanged
 * and memberChanged signals, and once at construction. Every dialog the page opens is kept in
 * m_dialog, and dialogOpen blocks adding, member picking and paying while one is visible. After
 * each add or dialog, resetInput and fokusCari set the quantity back to 1 and give the search
 * field the focus.
 */
#include "ui/mobile/mobile_kasir_page.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/config/session_manager.h"
#include "core/platform/clock.h"
#include "core/util/format.h"
#include "core/widget/icons.h"
#include "core/widget/notice.h"
#include "modules/barang/controller/barang_controller.h"
#include "modules/kasir/controller/kasir_controller.h"
#include "modules/kasir/view/cart_table_model.h"
#include "modules/kasir/view/item_search_popup.h"
#include "modules/kasir/view/member_picker_dialog.h"
#include "modules/kasir/view/penjualan_selesai.h"
#include "modules/kasir/view/stok_habis_dialog.h"
#include "modules/member/controller/member_controller.h"
#include "modules/pengaturan/controller/pengaturan_controller.h"
#include "modules/shift/view/shift_gate.h"

namespace {

// One accent colour, used by the header, the entry row border, the + and pay buttons, the clear
// link and the total.
const QString kCrimson = QStringLiteral("#C62828");

QLabel* label(const QString& text, const QString& style, QWidget* parent = nullptr) {
    auto* l = new QLabel(text, parent);
    l->setStyleSheet(style);
    return l;
}

// A flat "✕" button with only its object name set; the caller wires what it does. It serves both
// for clearing the customer and as each cart line's remove sign.
QToolButton* closeSign(const QString& objectName) {
    auto* b = new QToolButton;
    b->setObjectName(objectName);
    b->setText(QStringLiteral("✕"));
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

}  // namespace

MobileKasirPage::MobileKasirPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("mobileKasirPage"));
    // Without WA_StyledBackground a plain QWidget would not paint the #mobileKasirPage background
    // rule.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#mobileKasirPage { background: #F5F5F5; }"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildHeader());
    auto* body = new QVBoxLayout;
    body->setContentsMargins(12, 12, 12, 0);
    body->setSpacing(10);
    body->addWidget(buildPelanggan());
    body->addWidget(buildEntryRow());
    // Only the cart gets a stretch factor, so it takes up all spare height. The header, customer
    // row, entry row and bottom bar keep their natural size.
    body->addWidget(buildKeranjang(), 1);
    layout->addLayout(body, 1);
    layout->addWidget(buildBottomBar());

    auto& kasir = KasirController::instance();
    connect(&kasir, &KasirController::cartChanged, this, &MobileKasirPage::refreshCart);
    connect(&kasir, &KasirController::memberChanged, this, &MobileKasirPage::refreshPelanggan);
    // Passes the controller's menggantungTerjawab answer, with its tersimpan flag and the sale, to
    // PenjualanSelesai, with this page as the widget it reports on.
    connect(&kasir, &KasirController::menggantungTerjawab, this,
            [this](bool tersimpan, const KasirController::PenjualanMenggantung& penjualan) {
                PenjualanSelesai::menggantungTerjawab(this, tersimpan, penjualan);
            });
    // The same lists as the desktop cashier, read afresh when the page opens.
    QString error;
    // The || short-circuits: if the goods fail to load, members are not loaded at all, and error
    // holds only the first failure. The notice is deferred to the event loop because the page is
    // still being constructed.
    if (!BarangController::instance().loadBarang(&error) || !MemberController::instance().loadMembers(&error))
        QTimer::singleShot(0, this, [this, error] { Notice::error(this, error); });
    kasir.searchIndex().ensureBuilt();
    // Both pages share the controller, so a cart or member already chosen elsewhere shows here at
    // once.
    refreshPelanggan();
    refreshCart();
    // The desktop page's keys: F4 picks the member, End pays.
    auto* f4 = new QShortcut(QKeySequence(Qt::Key_F4), this);
    // With this context F4 works only while focus is in this page or its children. Top-level
    // dialogs the page opens do not receive it.
    f4->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f4, &QShortcut::activated, this, &MobileKasirPage::pilihMember);
    // End inside a text field would only move its cursor: the fields hand it to the page.
    m_qty->installEventFilter(this);
    m_search->installEventFilter(this);
    // The focus call is queued with m_search as context, so it is dropped if the field is
    // destroyed first. While the constructor runs, the page is not yet in a window.
    QTimer::singleShot(0, m_search, [this] { m_search->setFocus(); });
}

QWidget* MobileKasirPage::buildHeader() {
    auto* header = new QFrame;
    header->setObjectName(QStringLiteral("mobileHeader"));
    header->setStyleSheet(QStringLiteral("#mobileHeader { background: %1; }").arg(kCrimson));
    auto* l = new QVBoxLayout(header);
    l->setContentsMargins(16, 12, 16, 12);
    l->setSpacing(2);
    l->addWidget(
        label(QStringLiteral("Lumera"), QStringLiteral("color: white; font-weight: bold; font-size: 18px;")));
    // The name is read once at construction and does not follow a later change of user.
    auto* kasir = label(QStringLiteral("Kasir: ") + SessionManager::userNama(),
                        QStringLiteral("color: white; font-size: 11px;"));
    kasir->setObjectName(QStringLiteral("kasirNameLabel"));
    // PlainText keeps a user name that contains markup from being rendered as rich text.
    kasir->setTextFormat(Qt::PlainText);
    l->addWidget(kasir);
    return header;
}

QWidget* MobileKasirPage::buildPelanggan() {
    auto* box = new QWidget;
    auto* l = new QVBoxLayout(box);
    l->setContentsMargins(0, 0, 0, 0);

    // The badge and the member search box share one slot: refreshPelanggan shows exactly one of
    // them, depending on whether the controller has a member.
    m_badge = new QFrame;
    m_badge->setObjectName(QStringLiteral("customerBadge"));
    m_badge->setStyleSheet(QStringLiteral(
        "#customerBadge { background: #FFF59D; border: 1px solid #FBC02D; border-radius: 8px; }"));
    auto* bl = new QHBoxLayout(m_badge);
    bl->setContentsMargins(10, 6, 4, 6);
    bl->addWidget(new QLabel(QStringLiteral("Pelanggan: ")));
    auto* crown = new QLabel;
    crown->setPixmap(Icons::pixmap(QStringLiteral("crown"), QColor(0xF9A825), 16, devicePixelRatioF()));
    bl->addWidget(crown);
    m_badgeName = new QLabel;
    m_badgeName->setObjectName(QStringLiteral("customerBadgeName"));
    m_badgeName->setTextFormat(Qt::PlainText);
    QFont bold = m_badgeName->font();
    bold.setBold(true);
    m_badgeName->setFont(bold);
    bl->addWidget(m_badgeName, 1);
    QToolButton* clear = closeSign(QStringLiteral("clearCustomerButton"));
    // The page does not hide the badge here. It changes only when refreshPelanggan runs on the
    // controller's memberChanged signal.
    connect(clear, &QToolButton::clicked, this,
            [] { KasirController::instance().setSelectedMember(std::nullopt); });
    bl->addWidget(clear);
    l->addWidget(m_badge);

    // No customer: the member picker of the desktop cashier, a tap away.
    m_searchBox = new QFrame;
    m_searchBox->setObjectName(QStringLiteral("memberSearchBox"));
    m_searchBox->setStyleSheet(QStringLiteral(
        "#memberSearchBox { background: white; border: 1px solid #E0E0E0; border-radius: 8px; }"));
    auto* sl = new QHBoxLayout(m_searchBox);
    sl->setContentsMargins(10, 2, 4, 2);
    auto* people = new QLabel;
    people->setPixmap(Icons::pixmap(QStringLiteral("people"), QColor(0x757575), 18, devicePixelRatioF()));
    sl->addWidget(people);
    auto* pick = new QPushButton(QStringLiteral("Pilih Member (F4)"));
    pick->setObjectName(QStringLiteral("memberButton"));
    pick->setFlat(true);
    pick->setStyleSheet(QStringLiteral("text-align: left; color: #757575; padding: 6px;"));
    connect(pick, &QPushButton::clicked, this, &MobileKasirPage::pilihMember);
    sl->addWidget(pick, 1);
    l->addWidget(m_searchBox);
    return box;
}

QWidget* MobileKasirPage::buildEntryRow() {
    auto* row = new QFrame;
    row->setObjectName(QStringLiteral("entryRow"));
    row->setStyleSheet(
        QStringLiteral("#entryRow { background: white; border: 2px solid %1; border-radius: 8px; }"
                       " QLineEdit { border: none; }")
            .arg(kCrimson));
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(8, 4, 4, 4);
    // resetInput sets this back to 1, and each tambahEntry ends in resetInput, so a typed quantity
    // applies to the next item only.
    m_qty = new QLineEdit(QStringLiteral("1"));
    m_qty->setObjectName(QStringLiteral("qtyField"));
    m_qty->setPlaceholderText(QStringLiteral("1"));
    m_qty->setAlignment(Qt::AlignCenter);
    // This only hints at a numeric on-screen keyboard; any text can still be typed.
    // tambahKeKeranjang receives the raw text and can answer QtyTidakValid.
    m_qty->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_qty->setFixedWidth(48);
    m_qty->setToolTip(QStringLiteral("Jumlah"));
    connect(m_qty, &QLineEdit::returnPressed, this, [this] {
        // A scanner that fired into the quantity field sells its code once, as on the desktop page.
        QString pesan;
        // tambahEntry reads m_qty, so the reset to 1 has to come first. Otherwise the scanned
        // code's digits would be taken as the quantity.
        if (const auto scanned = KasirController::instance().scanDiJumlah(m_qty->text(), &pesan)) {
            m_qty->setText(QStringLiteral("1"));
            tambahEntry(*scanned);
            return;
        }
        // No entry but a message means the text was rejected: the field goes back to 1, selected
        // for retyping. No entry and no message is an ordinary quantity, and Enter moves on to the
        // search field.
        if (!pesan.isEmpty()) {
            Notice::error(this, pesan, 4000);
            m_qty->setText(QStringLiteral("1"));
            m_qty->selectAll();
            return;
        }
        m_search->setFocus();
    });
    l->addWidget(m_qty);
    l->addWidget(label(QStringLiteral("x"), QStringLiteral("color: #757575; font-weight: bold;")));
    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("searchField"));
    m_search->setPlaceholderText(QStringLiteral("Scan Barcode / Nama..."));
    // Enter in this field and the + button both run tambah.
    connect(m_search, &QLineEdit::returnPressed, this, &MobileKasirPage::tambah);
    l->addWidget(m_search, 1);
    auto* add = new QPushButton(QStringLiteral("+"));
    add->setObjectName(QStringLiteral("addButton"));
    add->setFixedWidth(36);
    add->setToolTip(QStringLiteral("Tambah ke keranjang"));
    add->setStyleSheet(QStringLiteral("background: %1; color: white; font-weight: bold; border-radius: 6px;"
                                      " padding: 4px;")
                           .arg(kCrimson));
    connect(add, &QPushButton::clicked, this, &MobileKasirPage::tambah);
    l->addWidget(add);
    return row;
}

QWidget* MobileKasirPage::buildKeranjang() {
    auto* box = new QWidget;
    auto* l = new QVBoxLayout(box);
    l->setContentsMargins(0, 0, 0, 0);
    auto* title = new QHBoxLayout;
    title->addWidget(
        label(QStringLiteral("KERANJANG BELANJA"), QStringLiteral("font-weight: bold; color: #212121;")));
    title->addStretch();
    auto* clear = new QPushButton(QStringLiteral("Kosongkan"));
    clear->setObjectName(QStringLiteral("clearCartButton"));
    clear->setFlat(true);
    clear->setStyleSheet(QStringLiteral("color: %1; border: none;").arg(kCrimson));
    connect(clear, &QPushButton::clicked, this, [this] {
        KasirController::instance().clear();
        resetInput();
    });
    title->addWidget(clear);
    l->addLayout(title);

    m_cartStack = new QStackedWidget;
    m_cartStack->setObjectName(QStringLiteral("cartStack"));
    auto* empty = label(QStringLiteral("Belum ada item belanja"), QStringLiteral("color: #9E9E9E;"));
    empty->setObjectName(QStringLiteral("emptyCart"));
    empty->setAlignment(Qt::AlignCenter);
    m_cartStack->addWidget(empty);

    m_cartModel = new CartTableModel(this);
    m_table = new QTableView;
    m_table->setObjectName(QStringLiteral("cartTable"));
    m_table->setModel(m_cartModel);
    // No focus, no selection and no editing keep the keyboard on the entry row. Lines change only
    // through the controller, for example through the remove signs.
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    // The name column stretches to fill whatever width the fixed unit, quantity, subtotal and
    // remove columns leave, so no horizontal bar is shown.
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(40);
    auto* header = m_table->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setSectionResizeMode(CartTableModel::NamaBarang, QHeaderView::Stretch);
    // Number, price and discount are hidden to save width.
    for (int c : {CartTableModel::No, CartTableModel::Harga, CartTableModel::Diskon})
        m_table->setColumnHidden(c, true);
    header->resizeSection(CartTableModel::Satuan, 56);
    header->resizeSection(CartTableModel::Qty, 44);
    header->resizeSection(CartTableModel::Subtotal, 96);
    header->resizeSection(CartTableModel::Aksi, 40);
    // Index 0 is the empty-cart label and index 1 the table; refreshCart switches between them by
    // these numbers.
    m_cartStack->addWidget(m_table);
    l->addWidget(m_cartStack, 1);
    return box;
}

QWidget* MobileKasirPage::buildBottomBar() {
    auto* bar = new QFrame;
    bar->setObjectName(QStringLiteral("bottomBar"));
    bar->setStyleSheet(QStringLiteral("#bottomBar { background: white; border-top: 1px solid #E0E0E0; }"));
    auto* l = new QHBoxLayout(bar);
    l->setContentsMargins(16, 10, 16, 10);
    auto* total = new QVBoxLayout;
    // Both total labels start empty. The constructor's first refreshCart gives them their text.
    m_totalCaption = label(QString(), QStringLiteral("color: #757575;"));
    m_totalCaption->setObjectName(QStringLiteral("totalItemLabel"));
    total->addWidget(m_totalCaption);
    m_total =
        label(QString(), QStringLiteral("color: %1; font-weight: bold; font-size: 22px;").arg(kCrimson));
    m_total->setObjectName(QStringLiteral("grandTotalLabel"));
    total->addWidget(m_total);
    l->addLayout(total, 1);
    auto* pay = new QPushButton(QStringLiteral("BAYAR ->"));
    pay->setObjectName(QStringLiteral("payButton"));
    pay->setStyleSheet(QStringLiteral("background: %1; color: white; font-weight: bold; border-radius: 8px;"
                                      " padding: 12px 20px;")
                           .arg(kCrimson));
    connect(pay, &QPushButton::clicked, this, &MobileKasirPage::bayar);
    l->addWidget(pay);
    return bar;
}

void MobileKasirPage::refreshPelanggan() {
    // selectedMember is an optional: with none, the badge name is blanked and only the picker box
    // shows.
    const auto& member = KasirController::instance().selectedMember();
    m_badgeName->setText(member ? member->nama : QString());
    m_badge->setVisible(member.has_value());
    m_searchBox->setVisible(!member.has_value());
}

void MobileKasirPage::refreshCart() {
    const auto& kasir = KasirController::instance();
    m_cartStack->setCurrentIndex(kasir.cart().isEmpty() ? 0 : 1);
    // Each refresh puts a new remove sign on every row, and setIndexWidget deletes the one it
    // replaces. The row number is captured by value, so a sign removes whatever line sat at that
    // row at the last refresh. For example, with three lines, removing row 0 and refreshing again
    // gives the two remaining lines fresh signs for rows 0 and 1.
    for (int row = 0; row < m_cartModel->rowCount(); ++row) {
        QToolButton* remove = closeSign(QStringLiteral("hapusLineButton_%1").arg(row));
        remove->setFocusPolicy(Qt::NoFocus);
        remove->setToolTip(QStringLiteral("Hapus"));
        connect(remove, &QToolButton::clicked, this, [row] { KasirController::instance().removeLine(row); });
        m_table->setIndexWidget(m_cartModel->index(row, CartTableModel::Aksi), remove);
    }
    m_totalCaption->setText(QStringLiteral("Total (%1 Item)").arg(kasir.totalItem()));
    m_total->setText(QStringLiteral("Rp ") + Format::rupiah(kasir.grandTotal()));
}

bool MobileKasirPage::dialogOpen() const {
    // m_dialog is a QPointer, so a dialog deleted on close reads as null. A dialog that is hidden
    // but still alive also counts as closed.
    return m_dialog && m_dialog->isVisible();
}

void MobileKasirPage::resetInput() {
    m_search->clear();
    m_qty->setText(QStringLiteral("1"));
    fokusCari();
}

void MobileKasirPage::fokusCari() {
    // After the event that closed a dialog, so the dialog's own hand-back of the focus comes first.
    QTimer::singleShot(0, m_search, [this] {
        // If another dialog opened in the meantime, it keeps the focus. Otherwise the main window
        // is activated again, since the closed dialog had been the active one, and then the search
        // field takes the focus.
        if (dialogOpen())
            return;
        window()->activateWindow();
        m_search->setFocus();
    });
}

void MobileKasirPage::tambah() {
    const QString text = m_search->text().trimmed();
    // Blank text does nothing, and neither does Enter while the item list or any other dialog is
    // still open.
    if (text.isEmpty() || dialogOpen())
        return;
    // findBarang gives one of three kinds: exactly one match is added straight away, none shows an
    // error, and several open a list to choose from.
    const auto result = KasirController::instance().findBarang(text);
    switch (result.kind) {
        case BarangSearchIndex::Kind::One:
            tambahEntry(result.matches.first());
            return;
        case BarangSearchIndex::Kind::None:
            // The controller's own message is shown when it gives one, otherwise a generic
            // not-found. Only the search text is cleared; a typed quantity stays.
            Notice::error(this,
                          result.pesan.isEmpty() ? QStringLiteral("Barang tidak ditemukan!") : result.pesan,
                          4000);
            m_search->clear();
            m_search->setFocus();
            return;
        case BarangSearchIndex::Kind::Several: {
            // open() makes the list window-modal and returns at once, and WA_DeleteOnClose frees
            // it after it closes. On finished, the chosen entry is added, or on cancel the input
            // is reset.
            auto* popup = new ItemSearchPopup(result.keyword, result.matches, this);
            popup->setAttribute(Qt::WA_DeleteOnClose);
            m_dialog = popup;
            connect(popup, &QDialog::finished, this, [this, popup] {
                if (popup->chosen())
                    tambahEntry(*popup->chosen());
                else
                    resetInput();
            });
            popup->open();
            return;
        }
    }
}

void MobileKasirPage::tambahEntry(const SearchEntry& entry) {
    // The quantity text goes to the controller unparsed. The controller's result.qty feeds the
    // invalid-quantity message below.
    const auto result = KasirController::instance().tambahKeKeranjang(entry, m_qty->text());
    switch (result.status) {
        case KasirController::TambahStatus::StokKurang: {
            // A stock refusal resets the input only when its dialog closes, which is why this case
            // returns instead of falling through to resetInput below.
            auto* dialog = new StokHabisDialog(entry.barang.namaBarang, entry.barang.stok, this);
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            m_dialog = dialog;
            connect(dialog, &QDialog::finished, this, [this] { resetInput(); });
            dialog->open();
            return;
        }
        case KasirController::TambahStatus::QtyTidakValid:
            Notice::error(this, KasirController::pesanQtyTidakValid(result.qty));
            break;
        case KasirController::TambahStatus::HargaKosong:
            Notice::error(this,
                          QStringLiteral("GAGAL! Harga ") + entry.barang.namaBarang +
                              QStringLiteral(" untuk satuan ") + entry.satuan +
                              QStringLiteral(" belum disetting (Rp 0)."),
                          3000);
            break;
        case KasirController::TambahStatus::Ditambah:
            break;
    }
    // Every other outcome, added or rejected, ends with the quantity back at 1 and the focus
    // queued for the search field.
    resetInput();
}

void MobileKasirPage::pilihMember() {
    if (dialogOpen())
        return;
    // The F4 shortcut and the Pilih Member button both lead here. A chosen member goes to the
    // controller, a cancel keeps the current one, and focus goes back to the search field either
    // way.
    auto* picker = new MemberPickerDialog(this);
    picker->setAttribute(Qt::WA_DeleteOnClose);
    m_dialog = picker;
    connect(picker, &QDialog::finished, this, [this, picker] {
        if (picker->chosen())
            KasirController::instance().setSelectedMember(picker->chosen());
        fokusCari();
    });
    picker->open();
}

void MobileKasirPage::bayar() {
    auto& kasir = KasirController::instance();
    if (dialogOpen())
        return;
    // Checked in order: no open dialog, a non-empty cart, then bolehBayar and ShiftGate::pastikan.
    // A false from either of the last two ends the payment here.
    if (kasir.cart().isEmpty()) {
        Notice::error(this, QStringLiteral("Keranjang masih kosong"));
        return;
    }
    // A sale belongs to the cashier's open shift: without one, its float is asked first.
    if (!PenjualanSelesai::bolehBayar(this) || !ShiftGate::pastikan(this))
        return;
    // The calculator takes the cart, member, settings and Clock's current time as they stand when
    // payment starts.
    PembayaranCalculator calc(kasir.cart(), kasir.selectedMember(), PengaturanController::instance().data(),
                              Clock::instance().now());
    auto* dialog = new PembayaranDialog(calc, kasir.selectedMember(), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_dialog = dialog;
    connect(dialog, &PembayaranDialog::bayarDipilih, this,
            [this, dialog](const PembayaranDialog::Pilihan& pilihan) {
                // Input is reset only when proses returns true; on false nothing more happens
                // here.
                if (PenjualanSelesai::proses(this, dialog, pilihan, QString()))
                    resetInput();
            });
    // On cancel the page only refocuses the search; it does not touch the cart.
    connect(dialog, &QDialog::rejected, this, &MobileKasirPage::fokusCari);
    dialog->open();
}

bool MobileKasirPage::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == m_qty || watched == m_search) && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Pressing End in either field pays and is consumed, so the field's cursor does not move.
        // Auto-repeats are passed on, so holding End calls bayar only once.
        if (key->key() == Qt::Key_End && !key->isAutoRepeat()) {
            bayar();
            return true;
        }
    }
    // All other events, and all events from other objects, get the normal handling.
    return QWidget::eventFilter(watched, event);
}
