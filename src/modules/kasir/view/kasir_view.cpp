/*
 * Builds the cashier page and drives the ringing-up of a sale from keyboard and scanner input,
 * while KasirController holds the cart and the chosen member. Input runs from the quantity field
 * through the search field to a lookup (scanDiJumlah or _findBarang), then to _tambahKeKeranjang,
 * which hands the line to the controller and reacts to its status; cartChanged then redraws the
 * table and totals. While the worker is still reading the catalogue, entries wait in m_tertunda
 * and _prosesTertunda replays them when the rows arrive. Each dialog opened here is kept in
 * m_dialog, and _dialogOpen holds back shortcut keys and queued work while it is visible.
 */
#include "modules/kasir/view/kasir_view.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <QtDebug>
#include <cmath>

#include "core/config/app_color.h"
#include "core/config/page_titles.h"
#include "core/platform/clock.h"
#include "core/util/format.h"
#include "core/util/qty.h"
#include "core/widget/base_layout.h"
#include "core/widget/dialog_parts.h"
#include "core/widget/konfirmasi_hapus_dialog.h"
#include "core/widget/notice.h"
#include "database/database_helper.h"
#include "database/latest_read.h"
#include "modules/barang/controller/barang_controller.h"
#include "modules/barang/controller/kedaluwarsa_controller.h"
#include "modules/kasir/controller/jam_mundur.h"
#include "modules/kasir/controller/kasir_controller.h"
#include "modules/kasir/controller/struk_builder.h"
#include "modules/kasir/view/cart_table_model.h"
#include "modules/kasir/view/item_search_popup.h"
#include "modules/kasir/view/member_picker_dialog.h"
#include "modules/kasir/view/penjualan_selesai.h"
#include "modules/kasir/view/stok_habis_dialog.h"
#include "modules/member/controller/member_controller.h"
#include "modules/pengaturan/controller/pengaturan_controller.h"
#include "modules/shift/view/shift_gate.h"

namespace {

// The line is in the cart whatever this finds: expired stock is the cashier's to check on the shelf,
// not a reason to refuse the sale.
void peringatkanKedaluwarsa(QWidget* page, const BarangModel& barang) {
    // An item without an id is not looked up.
    if (!barang.id)
        return;
    // The item's lots are checked against today's date from the shared Clock.
    const auto lots =
        KedaluwarsaController::instance().kedaluwarsaBarang(*barang.id, Clock::instance().now().date());
    // No notice when the lookup gives nothing or an empty list; otherwise an Info notice stays for
    // 6000 ms.
    if (lots && !lots->isEmpty())
        Notice::show(page, KedaluwarsaController::pesanPeringatan(barang.namaBarang, *lots),
                     Notice::Kind::Info, 6000);
}

QString panelStyle(const QString& name) {
    // The #name selector styles only the panel itself, so the widgets inside keep their own look.
    return QStringLiteral("#%1 { background: white; border: 1px solid #E0E0E0; border-radius: 10px; }")
        .arg(name);
}

QLabel* badge(const QString& text, const QString& colour) {
    auto* label = new QLabel(text);
    label->setStyleSheet(QStringLiteral("background: %1; color: white; border-radius: 4px; padding: 2px 6px;"
                                        " font-size: 11px;")
                             .arg(colour));
    // The Maximum horizontal policy keeps a badge no wider than its text.
    label->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return label;
}

}  // namespace

// m_bacaKatalog is parented to the page, so the catalogue reader goes when the page does.
KasirView::KasirView(QWidget* parent) : QWidget(parent), m_bacaKatalog(new LatestRead(this)) {
    setObjectName(QStringLiteral("kasirView"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    // Checked each time the page opens: sales rung up now would be dated in the past.
    const QString jam = JamMundur::peringatan();
    // The banner is added only when JamMundur returns a text.
    if (!jam.isEmpty()) {
        auto* warning = new QLabel(jam);
        warning->setObjectName(QStringLiteral("jamMundurLabel"));
        warning->setWordWrap(true);
        warning->setStyleSheet(
            QStringLiteral("background: #FFEBEE; color: #C62828; font-weight: bold;"
                           " border-radius: 6px; padding: 6px 10px;"));
        column->addWidget(warning);
    }
    column->addWidget(_buildTopRow());
    column->addWidget(_buildCart(), 1);
    column->addWidget(_buildBottomRow());

    const PageTitle t = PageTitles::forRoute(QStringLiteral("/kasir"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // BaseLayout wraps the content with the title and subtitle registered for the /kasir route.
    outer->addWidget(new BaseLayout(t.title, t.subtitle, content, QStringLiteral("/kasir")));

    auto& kasir = KasirController::instance();
    // Every cart change redraws the table, totals and remove buttons; a member change rebuilds the
    // shortcut panel, which shows the member's details.
    connect(&kasir, &KasirController::cartChanged, this, &KasirView::_refreshCart);
    connect(&kasir, &KasirController::memberChanged, this, &KasirView::_rebuildShortcutPanel);
    connect(&kasir, &KasirController::menggantungTerjawab, this,
            [this](bool tersimpan, const KasirController::PenjualanMenggantung& penjualan) {
                // The answer is passed straight to PenjualanSelesai, with this page as parent.
                PenjualanSelesai::menggantungTerjawab(this, tersimpan, penjualan);
            });

    // The lists are read afresh whenever the page opens, and so is the chosen customer, whose
    // category may have changed on the members page; the entries of the scanner are built right away
    // so that the first scan does not wait for them. The first read of the whole catalogue and of the
    // members (most of a second on a large shop) goes to the read worker, so the window shows first.
    QString error;
    auto& barang = BarangController::instance();
    auto& member = MemberController::instance();
    const bool barangSiap = barang.catalogueLoaded(), memberSiap = member.membersLoaded();
    // Only lists that are already loaded are read again here; segarkanMember always runs. The ||
    // stops at the first failure, so later reads are skipped and error holds that failure's text.
    if ((barangSiap && !barang.loadBarang(&error)) || (memberSiap && !member.loadMembers(&error)) ||
        !kasir.segarkanMember(&error))
        QTimer::singleShot(0, this, [this, error] { Notice::error(this, error); });
    if (barangSiap)
        kasir.searchIndex().ensureBuilt();
    if (!barangSiap || !memberSiap)
        _muatKatalog(!barangSiap, !memberSiap);

    _refreshCart();
    _rebuildShortcutPanel();
    // F4 and End work on key-down wherever the focus is on the page, also inside the fields, which
    // would otherwise take End for themselves.
    qApp->installEventFilter(this);
}

KasirView::~KasirView() {
    // Pairs with the installEventFilter on qApp in the constructor.
    qApp->removeEventFilter(this);
}

QWidget* KasirView::_buildTopRow() {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);

    auto* qtyBox = new QVBoxLayout;
    auto* qtyLabel = new QLabel(QStringLiteral("JUMLAH"));
    qtyLabel->setStyleSheet(QStringLiteral("font-weight: bold; color: #757575;"));
    qtyBox->addWidget(qtyLabel);
    // Starts at "1", the quantity a scan uses unless the cashier types another.
    m_qty = new QLineEdit(QStringLiteral("1"));
    m_qty->setObjectName(QStringLiteral("qtyField"));
    m_qty->setPlaceholderText(QStringLiteral("1"));
    m_qty->setAlignment(Qt::AlignCenter);
    m_qty->setFixedWidth(120);
    m_qty->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_qty->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: bold; padding: 8px;"));
    // Filtered so that the whole text is selected whenever the field gains focus (see
    // eventFilter).
    m_qty->installEventFilter(this);
    // Enter here goes to _onQtyEnter, which first treats the text as a scanned code and otherwise
    // as a quantity.
    connect(m_qty, &QLineEdit::returnPressed, this, &KasirView::_onQtyEnter);
    qtyBox->addWidget(m_qty);
    layout->addLayout(qtyBox);

    auto* searchBox = new QVBoxLayout;
    auto* searchLabel = new QLabel(QStringLiteral("Cari Barang"));
    searchLabel->setStyleSheet(QStringLiteral("font-weight: bold; color: #757575;"));
    auto* searchHead = new QHBoxLayout;
    searchHead->addWidget(searchLabel);
    // Shown by _muatKatalog while the worker reads, and hidden when its rows arrive.
    m_katalogMemuat = new QLabel(QStringLiteral("Memuat daftar barang..."));
    m_katalogMemuat->setObjectName(QStringLiteral("katalogMemuatLabel"));
    m_katalogMemuat->setStyleSheet(QStringLiteral("color: #EF6C00; font-style: italic;"));
    m_katalogMemuat->hide();
    searchHead->addWidget(m_katalogMemuat);
    searchHead->addStretch(1);
    searchBox->addLayout(searchHead);
    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("searchField"));
    m_search->setPlaceholderText(QStringLiteral("Scan / Kode Item / Nama Barang..."));
    m_search->setFrame(false);
    m_search->setStyleSheet(QStringLiteral("font-size: 18px; padding: 6px; background: transparent;"));
    // Enter in the search field looks up, or queues, the typed text.
    connect(m_search, &QLineEdit::returnPressed, this, &KasirView::_onSearchEnter);
    auto* searchFrame = new QFrame;
    searchFrame->setObjectName(QStringLiteral("searchFrame"));
    searchFrame->setStyleSheet(
        QStringLiteral("#searchFrame { background: white; border: 1px solid #BDBDBD; border-radius: 6px; }"));
    auto* searchRow = new QHBoxLayout(searchFrame);
    searchRow->setContentsMargins(10, 0, 10, 0);
    auto* magnifier = new QLabel(QStringLiteral("⌕"));
    magnifier->setStyleSheet(QStringLiteral("font-size: 20px; color: #757575;"));
    searchRow->addWidget(magnifier);
    searchRow->addWidget(m_search, 1);
    auto* keyboard = new QLabel(QStringLiteral("⌨"));
    keyboard->setStyleSheet(QStringLiteral("font-size: 20px; color: #757575;"));
    searchRow->addWidget(keyboard);
    searchBox->addWidget(searchFrame);
    layout->addLayout(searchBox, 1);
    return row;
}

QWidget* KasirView::_buildCart() {
    m_cartStack = new QStackedWidget;
    m_cartStack->setObjectName(QStringLiteral("cartStack"));

    auto* empty = new QWidget;
    empty->setObjectName(QStringLiteral("emptyCart"));
    auto* emptyLayout = new QVBoxLayout(empty);
    emptyLayout->addStretch(1);
    // Icon, heading and hint of the empty-cart page, each centred with its own style.
    for (const auto& [text, style] :
         {std::pair{QStringLiteral("⊞"), QStringLiteral("font-size: 64px; color: #BDBDBD;")},
          std::pair{QStringLiteral("Belum ada item belanja"),
                    QStringLiteral("font-size: 18px; font-weight: bold; color: #757575;")},
          std::pair{QStringLiteral("Scan atau masukkan kode item untuk mulai"),
                    QStringLiteral("color: #9E9E9E;")}}) {
        auto* label = new QLabel(text);
        label->setAlignment(Qt::AlignCenter);
        label->setStyleSheet(style);
        emptyLayout->addWidget(label);
    }
    emptyLayout->addStretch(1);
    // Index 0 is the empty-cart page and index 1 the table; _refreshCart switches between them by
    // these indexes.
    m_cartStack->addWidget(empty);

    m_cartModel = new CartTableModel(this);
    m_table = new QTableView;
    m_table->setObjectName(QStringLiteral("cartTable"));
    m_table->setModel(m_cartModel);
    // The table never takes focus, so keys stay with the quantity and search fields.
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(40);
    auto* header = m_table->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setSectionResizeMode(CartTableModel::NamaBarang, QHeaderView::Stretch);
    // The figures take no more than their titles and a shop's amounts need, so that on an 800-pixel
    // window the name still reads and the subtotal shows without scrolling.
    header->resizeSection(CartTableModel::No, 36);
    header->resizeSection(CartTableModel::Satuan, 76);
    header->resizeSection(CartTableModel::Qty, 56);
    header->resizeSection(CartTableModel::Harga, 100);
    header->resizeSection(CartTableModel::Diskon, 72);
    header->resizeSection(CartTableModel::Subtotal, 110);
    header->resizeSection(CartTableModel::Aksi, 70);
    header->setStyleSheet(
        QStringLiteral("QHeaderView::section { background: %1; color: white; font-weight: bold; padding: 8px;"
                       " border: none; }")
            .arg(AppColor::primary().name()));
    m_cartStack->addWidget(m_table);
    return m_cartStack;
}

QWidget* KasirView::_buildBottomRow() {
    auto* row = new QWidget;
    row->setFixedHeight(140);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);

    auto* notePanel = new QWidget;
    notePanel->setObjectName(QStringLiteral("notePanel"));
    notePanel->setAttribute(Qt::WA_StyledBackground);
    notePanel->setStyleSheet(panelStyle(notePanel->objectName()));
    auto* noteLayout = new QVBoxLayout(notePanel);
    auto* noteTitle = new QLabel(QStringLiteral("Catatan Kasir"));
    noteTitle->setStyleSheet(QStringLiteral("font-weight: bold;"));
    noteLayout->addWidget(noteTitle);
    m_note = new QPlainTextEdit;
    m_note->setObjectName(QStringLiteral("noteField"));
    m_note->setPlaceholderText(QStringLiteral("Tulis catatan transaksi..."));
    // Tab leaves the note field instead of typing a tab into it.
    m_note->setTabChangesFocus(true);
    noteLayout->addWidget(m_note, 1);
    // The note, shortcut and total panels share the row width 3:4:3.
    layout->addWidget(notePanel, 3);

    m_shortcutPanel = new QWidget;
    m_shortcutPanel->setObjectName(QStringLiteral("shortcutPanel"));
    m_shortcutPanel->setAttribute(Qt::WA_StyledBackground);
    m_shortcutPanel->setStyleSheet(panelStyle(m_shortcutPanel->objectName()));
    m_shortcutLayout = new QVBoxLayout(m_shortcutPanel);
    layout->addWidget(m_shortcutPanel, 4);

    auto* totalPanel = new QWidget;
    totalPanel->setObjectName(QStringLiteral("totalPanel"));
    totalPanel->setAttribute(Qt::WA_StyledBackground);
    totalPanel->setStyleSheet(panelStyle(totalPanel->objectName()));
    auto* totalLayout = new QVBoxLayout(totalPanel);
    auto* totalTitle = new QLabel(QStringLiteral("TOTAL BELANJA"));
    totalTitle->setStyleSheet(QStringLiteral("font-weight: bold; color: #757575;"));
    totalLayout->addWidget(totalTitle);
    m_grandTotal = new QLabel;
    m_grandTotal->setObjectName(QStringLiteral("grandTotalLabel"));
    m_grandTotal->setStyleSheet(
        QStringLiteral("font-size: 28px; font-weight: bold; color: %1;").arg(AppColor::primary().name()));
    totalLayout->addWidget(m_grandTotal);
    auto* rule = new QFrame;
    rule->setFrameShape(QFrame::HLine);
    rule->setStyleSheet(QStringLiteral("color: #E0E0E0;"));
    totalLayout->addWidget(rule);
    auto* counts = new QHBoxLayout;
    m_totalItem = new QLabel;
    m_totalItem->setObjectName(QStringLiteral("totalItemLabel"));
    m_totalQty = new QLabel;
    m_totalQty->setObjectName(QStringLiteral("totalQtyLabel"));
    counts->addWidget(m_totalItem);
    counts->addStretch(1);
    counts->addWidget(m_totalQty);
    totalLayout->addLayout(counts);
    layout->addWidget(totalPanel, 3);
    return row;
}

void KasirView::_rebuildShortcutPanel() {
    // The panel is emptied first, so each memberChanged rebuilds it from scratch.
    DialogParts::clearLayout(m_shortcutLayout);
    const auto& member = KasirController::instance().selectedMember();
    // With a member shown, the buttons get smaller padding and text to leave room for the member
    // rows.
    const bool small = member.has_value();
    if (member) {
        auto* nameRow = new QHBoxLayout;
        auto* name = new QLabel(QStringLiteral("<b>%1</b>").arg(member->nama.toHtmlEscaped()));
        name->setObjectName(QStringLiteral("memberNameLabel"));
        nameRow->addWidget(name, 1);
        auto* hapus = new QPushButton(QStringLiteral("X Hapus"));
        hapus->setObjectName(QStringLiteral("hapusMemberButton"));
        hapus->setFlat(true);
        hapus->setFocusPolicy(Qt::NoFocus);
        hapus->setCursor(Qt::PointingHandCursor);
        hapus->setStyleSheet(QStringLiteral("color: #C62828; font-weight: bold;"));
        connect(hapus, &QPushButton::clicked, this, &KasirView::_hapusMember);
        nameRow->addWidget(hapus);
        m_shortcutLayout->addLayout(nameRow);
        auto* badges = new QHBoxLayout;
        auto* noWa = new QLabel(member->noWa);
        noWa->setStyleSheet(QStringLiteral("color: #757575;"));
        badges->addWidget(noWa);
        badges->addWidget(badge(member->kategori, QStringLiteral("#1565C0")));
        badges->addWidget(
            badge(QString::number(member->poin) + QStringLiteral(" Poin"), QStringLiteral("#EF6C00")));
        // A limitKasbon of 0 shows as "Limit: Bebas".
        badges->addWidget(badge(member->limitKasbon != 0
                                    ? QStringLiteral("Limit: Rp ") + Format::rupiah(member->limitKasbon)
                                    : QStringLiteral("Limit: Bebas"),
                                QStringLiteral("#455A64")));
        // The debt badge appears only when the member owes something.
        if (member->kasbon > 0)
            badges->addWidget(badge(QStringLiteral("Hutang: Rp ") + Format::rupiah(member->kasbon),
                                    QStringLiteral("#C62828")));
        badges->addStretch(1);
        m_shortcutLayout->addLayout(badges);
    } else {
        auto* title = new QLabel(QStringLiteral("Shortcut Tombol:"));
        title->setStyleSheet(QStringLiteral("font-weight: bold;"));
        m_shortcutLayout->addWidget(title);
    }

    auto* buttons = new QHBoxLayout;
    struct Key {
        const char* name;
        QString key;
        QString action;
        void (KasirView::*slot)();
    };
    const Key keys[] = {
        {"memberButton", QStringLiteral("F4"), QStringLiteral("MEMBER"), &KasirView::_bukaMemberPicker},
        {"pendingButton", QStringLiteral("F9"), QStringLiteral("PENDING"), nullptr},
        {"shiftButton", QStringLiteral("F7"), QStringLiteral("SHIFT"), &KasirView::_menuShift},
        {"bayarButton", QStringLiteral("END"), QStringLiteral("BAYAR"),
         &KasirView::_tampilkanPopUpPembayaran},
        {"batalButton", QStringLiteral("Esc"), QStringLiteral("BATAL"), &KasirView::_batal},
    };
    for (const Key& k : keys) {
        auto* b = new QPushButton(k.key + QLatin1Char('\n') + k.action);
        b->setObjectName(QString::fromLatin1(k.name));
        // Clicking a shortcut button leaves the focus where it was.
        b->setFocusPolicy(Qt::NoFocus);
        b->setStyleSheet(QStringLiteral("QPushButton { background: #F5F5F5; border: 1px solid #E0E0E0;"
                                        " border-radius: 6px; padding: %1px; font-size: %2px; }")
                             .arg(small ? 2 : 8)
                             .arg(small ? 10 : 12));
        if (k.slot)
            connect(b, &QPushButton::clicked, this, k.slot);
        buttons->addWidget(b);
    }
    m_shortcutLayout->addLayout(buttons);
}

void KasirView::_refreshCart() {
    const auto& kasir = KasirController::instance();
    // Page 0 when the cart is empty, the table otherwise.
    m_cartStack->setCurrentIndex(kasir.cart().isEmpty() ? 0 : 1);
    // Runs after the model's own reset, because its cartChanged connection was made first (in
    // _buildCart, before the connect in the constructor). rowCount is therefore already the new
    // cart size, and each row gets a new remove button.
    for (int row = 0; row < m_cartModel->rowCount(); ++row) {
        auto* remove = new QPushButton(QStringLiteral("✕"));
        remove->setObjectName(QStringLiteral("hapusLineButton_%1").arg(row));
        remove->setFocusPolicy(Qt::NoFocus);
        remove->setCursor(Qt::PointingHandCursor);
        remove->setStyleSheet(
            QStringLiteral("QPushButton { background: #C62828; color: white; border-radius: 4px;"
                           " margin: 6px 14px; font-weight: bold; }"));
        // The row is captured by value; every cart change rebuilds the buttons, so the captured
        // index matches the line shown on that row.
        connect(remove, &QPushButton::clicked, this, [row] { KasirController::instance().removeLine(row); });
        m_table->setIndexWidget(m_cartModel->index(row, CartTableModel::Aksi), remove);
    }
    m_grandTotal->setText(QStringLiteral("Rp ") + Format::rupiah(kasir.grandTotal()));
    m_totalItem->setText(QStringLiteral("Total Item: ") + QString::number(kasir.totalItem()));
    m_totalQty->setText(QStringLiteral("Total Qty: ") + Qty::format(kasir.totalQty()));
}

void KasirView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The shift check runs only on the first show, not every time the page is shown again.
    if (!m_shown) {
        m_shown = true;
        _focusQty(0);
        // After log-in the float comes first: no sale is taken without the cashier's open shift.
        QTimer::singleShot(0, this, [this] {
            if (isVisible() && !_dialogOpen())
                ShiftGate::pastikan(this, [this] { _focusQty(0); });
        });
    }
}

bool KasirView::memuatKatalog() const {
    // True while the worker's read of the catalogue and members is running.
    return m_bacaKatalog->busy();
}

void KasirView::_muatKatalog(bool barang, bool member) {
    m_katalogMemuat->show();
    // Writes after this mark (a sale of the kept cart) are read in when the rows arrive.
    const Database::Mark mark = DatabaseHelper::instance().database().mark();
    using Katalog = KasirController::Katalog;
    // The first lambda does the read of whichever lists are missing; the second receives its rows
    // together with the mark taken before the read.
    m_bacaKatalog->start<Katalog>([barang, member] { return KasirController::bacaKatalog(barang, member); },
                                  [this, mark](const Katalog& katalog) {
                                      QString error;
                                      auto& kasir = KasirController::instance();
                                      // When terimaKatalog refuses the rows, the lists are loaded
                                      // directly and the index is built.
                                      if (!kasir.terimaKatalog(katalog, mark, &error)) {
                                          // The worker could not read them: read them here instead.
                                          QString again;
                                          if (!BarangController::instance().loadBarang(&again) ||
                                              !MemberController::instance().loadMembers(&again))
                                              Notice::error(this, again.isEmpty() ? error : again);
                                          kasir.searchIndex().ensureBuilt();
                                      }
                                      m_katalogMemuat->hide();
                                      // Queued entries are replayed first, then a member picker
                                      // that F4 asked for while loading.
                                      _prosesTertunda();
                                      if (m_pickerTertunda) {
                                          m_pickerTertunda = false;
                                          _bukaMemberPicker();
                                      }
                                  });
}

void KasirView::_prosesTertunda() {
    auto& kasir = KasirController::instance();
    // Stops while a dialog is open (for example a popup for several matches); that popup's
    // finished handler schedules this again, so the rest of the queue carries on afterwards.
    while (!m_tertunda.isEmpty() && !_dialogOpen()) {
        const Tertunda t = m_tertunda.takeFirst();
        // Restores the quantity that was in the field when the entry was queued, since
        // _tambahKeKeranjang reads it from there.
        m_qty->setText(t.qty);
        // Entries typed into the quantity field are replayed as codes through scanDiJumlah.
        if (t.dariJumlah) {
            QString pesan;
            if (const auto entry = kasir.scanDiJumlah(t.text, &pesan)) {
                _tambahKeKeranjang(*entry);
                continue;
            }
            Notice::error(this, pesan.isEmpty() ? QStringLiteral("Barang tidak ditemukan!") : pesan, 4000);
            _resetInput();
            continue;
        }
        if (const auto entry = _findBarang(t.text))
            _tambahKeKeranjang(*entry);
    }
}

bool KasirView::_dialogOpen() const {
    // Only the last dialog opened here counts, and only while it is visible.
    return m_dialog && m_dialog->isVisible();
}

bool KasirView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        auto* widget = qobject_cast<QWidget*>(watched);
        // Esc does what the "Esc BATAL" button does; in a popup or dialog it stays theirs.
        if ((key->key() == Qt::Key_F4 || key->key() == Qt::Key_End || key->key() == Qt::Key_Escape ||
             key->key() == Qt::Key_F7) &&
            widget && (widget == this || isAncestorOf(widget)) && !_dialogOpen()) {
            // An auto-repeated press is eaten but runs nothing, so holding a key acts once.
            if (!key->isAutoRepeat()) {
                if (key->key() == Qt::Key_F7)
                    _menuShift();
                else if (key->key() == Qt::Key_F4)
                    _bukaMemberPicker();
                else if (key->key() == Qt::Key_End)
                    _tampilkanPopUpPembayaran();
                else
                    _batal();
            }
            return true;
        }
    }
    if (watched == m_qty && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, m_qty, [this] { m_qty->selectAll(); });
    return QWidget::eventFilter(watched, event);
}

void KasirView::_focusQty(int delayMs) {
    QTimer::singleShot(delayMs, m_qty, [this] {
        // Back from a dialog the page's window takes the keyboard again.
        if (!_dialogOpen())
            window()->activateWindow();
        // Selecting the text lets the next scan or quantity replace it.
        m_qty->setFocus();
        m_qty->selectAll();
    });
}

void KasirView::_resetInput() {
    m_search->clear();
    m_qty->setText(QStringLiteral("1"));
    // Selected at once: a scan that follows straight away replaces the "1" instead of extending it.
    m_qty->selectAll();
}

void KasirView::_onQtyEnter() {
    if (memuatKatalog()) {
        // A code, not a quantity: it waits for the catalogue, and the field is ready for the next.
        const QString text = m_qty->text().trimmed();
        // A text that jumlahMasukAkal rejects as a quantity is queued as a code with quantity "1";
        // a plausible quantity falls through and moves on to the search field.
        if (!text.isEmpty() && !KasirController::jumlahMasukAkal(text)) {
            m_tertunda.append({text, QStringLiteral("1"), true});
            _resetInput();
            return;
        }
    }
    // After each line the focus is back here, so a scanner's next code lands in this field.
    QString pesan;
    // When the text is a code, the field is set to "1" before the line is added, and
    // _tambahKeKeranjang reads that "1": a code scanned into this field adds one unit.
    if (const auto scanned = KasirController::instance().scanDiJumlah(m_qty->text(), &pesan)) {
        m_qty->setText(QStringLiteral("1"));
        _tambahKeKeranjang(*scanned);
        return;
    }
    if (!pesan.isEmpty()) {  // a scale's label that cannot be sold: said here, the field ready again
        Notice::error(this, pesan, 4000);
        _resetInput();
        return;
    }
    // Otherwise the text stays as the quantity and the search field takes the focus after 10 ms.
    QTimer::singleShot(10, m_search, [this] { m_search->setFocus(); });
}

void KasirView::_onSearchEnter() {
    const QString text = m_search->text().trimmed();
    // Enter on an empty search goes back to the quantity field.
    if (text.isEmpty()) {
        _focusQty();
        return;
    }
    if (memuatKatalog()) {
        // Queued with the current quantity text, so a "3" typed before the name still adds 3 when
        // it is replayed.
        m_tertunda.append({text, m_qty->text(), false});
        _resetInput();
        _focusQty();
        return;
    }
    if (const auto entry = _findBarang(text))
        _tambahKeKeranjang(*entry);
}

std::optional<SearchEntry> KasirView::_findBarang(const QString& text) {
    const auto result = KasirController::instance().findBarang(text);
    switch (result.kind) {
        case BarangSearchIndex::Kind::One:
            // One match is added straight away.
            return result.matches.first();
        case BarangSearchIndex::Kind::None:
            Notice::error(this,
                          result.pesan.isEmpty() ? QStringLiteral("Barang tidak ditemukan!") : result.pesan,
                          4000);
            // Cleared and refocused so the cashier can type again at once.
            m_search->clear();
            m_search->setFocus();
            return std::nullopt;
        case BarangSearchIndex::Kind::Several: {
            // Several matches open a popup to pick from; the chosen entry is added in its finished
            // handler.
            auto* popup = new ItemSearchPopup(result.keyword, result.matches, this);
            popup->setAttribute(Qt::WA_DeleteOnClose);
            m_dialog = popup;
            connect(popup, &QDialog::finished, this, [this, popup] {
                if (popup->chosen())
                    _tambahKeKeranjang(*popup->chosen());
                _resetInput();
                // The focus returns to the quantity field only if no other dialog has taken
                // m_dialog, such as the stock dialog opened by adding the chosen line.
                if (!_dialogOpen() || m_dialog == popup)
                    _focusQty();
                if (!m_tertunda.isEmpty())
                    QTimer::singleShot(0, this, &KasirView::_prosesTertunda);
            });
            // open() returns at once, so _findBarang returns nullopt and the line is added later
            // through finished.
            popup->open();
            return std::nullopt;
        }
    }
    return std::nullopt;
}

void KasirView::_tambahKeKeranjang(const SearchEntry& entry) {
    // The quantity comes from the field's text, whatever it holds at this moment.
    const auto result = KasirController::instance().tambahKeKeranjang(entry, m_qty->text());
    switch (result.status) {
        case KasirController::TambahStatus::StokKurang: {
            // Not enough stock: the dialog shows the item's name and its current stock, and focus
            // returns once it closes.
            auto* dialog = new StokHabisDialog(entry.barang.namaBarang, entry.barang.stok, this);
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            m_dialog = dialog;
            connect(dialog, &QDialog::finished, this, [this] { _focusQty(0); });
            dialog->open();
            return;
        }
        case KasirController::TambahStatus::QtyTidakValid:
            // The message is built from the quantity the controller rejected.
            Notice::error(this, KasirController::pesanQtyTidakValid(result.qty));
            _resetInput();
            _focusQty();
            return;
        case KasirController::TambahStatus::HargaKosong:
            Notice::error(this,
                          QStringLiteral("GAGAL! Harga ") + entry.barang.namaBarang +
                              QStringLiteral(" untuk satuan ") + entry.satuan +
                              QStringLiteral(" belum disetting (Rp 0)."),
                          3000);
            _resetInput();
            return;
        case KasirController::TambahStatus::Ditambah:
            _resetInput();
            _focusQty();
            // The expiry warning comes only for a line that was added.
            peringatkanKedaluwarsa(this, entry.barang);
            return;
    }
}

void KasirView::_bukaMemberPicker() {
    // Only one dialog at a time: a second F4 while one is open does nothing.
    if (_dialogOpen())
        return;
    if (memuatKatalog()) {
        // F4 before the members are in: the picker opens as soon as they are.
        m_pickerTertunda = true;
        return;
    }
    auto* picker = new MemberPickerDialog(this);
    picker->setAttribute(Qt::WA_DeleteOnClose);
    m_dialog = picker;
    connect(picker, &QDialog::finished, this, [this, picker] {
        // Closing without a choice keeps the current member.
        if (picker->chosen())
            KasirController::instance().setSelectedMember(picker->chosen());
        _focusQty(0);
    });
    picker->open();
}

void KasirView::_hapusMember() {
    // Clearing the member sends memberChanged, which rebuilds the shortcut panel without member
    // rows.
    KasirController::instance().setSelectedMember(std::nullopt);
    _focusQty(0);
}

void KasirView::_batal() {
    auto& kasir = KasirController::instance();
    // With an empty cart, Esc resets the controller without asking.
    if (kasir.cart().isEmpty()) {
        kasir.clear();
        _focusQty(0);
        return;
    }
    if (_dialogOpen())
        return;
    // Esc is also the key that closes the payment dialog and the popups: one press too many must not
    // lose the sale being rung up. Enter empties the cart, Esc again keeps it.
    auto* tanya = new KonfirmasiHapusDialog(
        QStringLiteral("Kosongkan keranjang (%1 item)? Belanjaan yang sudah diinput akan hilang.")
            .arg(kasir.cart().size()),
        QStringLiteral("Batalkan Transaksi"), QStringLiteral("TIDAK"), QStringLiteral("YA, KOSONGKAN"), this);
    tanya->setObjectName(QStringLiteral("konfirmasiBatalDialog"));
    tanya->setAttribute(Qt::WA_DeleteOnClose);
    tanya->yaSebagaiBawaan();
    m_dialog = tanya;
    // Confirming empties the cart, then accept closes the dialog, and finished brings the focus
    // back.
    connect(tanya, &KonfirmasiHapusDialog::confirmed, this, [tanya] {
        KasirController::instance().clear();
        tanya->accept();
    });
    connect(tanya, &QDialog::finished, this, [this] { _focusQty(0); });
    tanya->open();
}

void KasirView::_tampilkanPopUpPembayaran() {
    auto& kasir = KasirController::instance();
    // Skipped for an empty cart or an open dialog; PenjualanSelesai::bolehBayar and then
    // ShiftGate::pastikan must both agree, in that order, before the payment dialog opens.
    if (kasir.cart().isEmpty() || _dialogOpen() || !PenjualanSelesai::bolehBayar(this) ||
        !ShiftGate::pastikan(this, [this] { _focusQty(0); }))
        return;
    // The calculator takes the cart, the member, the settings and the current time, all fixed at
    // the moment the dialog opens.
    PembayaranCalculator calc(kasir.cart(), kasir.selectedMember(), PengaturanController::instance().data(),
                              Clock::instance().now());
    auto* dialog = new PembayaranDialog(calc, kasir.selectedMember(), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_dialog = dialog;
    connect(dialog, &PembayaranDialog::bayarDipilih, this,
            [this, dialog](const PembayaranDialog::Pilihan& pilihan) { _prosesTransaksi(dialog, pilihan); });
    // Closed without a sale ("Sesuaikan Belanjaan", the close button): back to ringing up.
    connect(dialog, &QDialog::rejected, this, [this] { _focusQty(0); });
    dialog->open();
}

void KasirView::_prosesTransaksi(PembayaranDialog* dialog, const PembayaranDialog::Pilihan& pilihan) {
    // When processing fails, the note, quantity and search text stay as they were.
    if (!PenjualanSelesai::proses(this, dialog, pilihan, m_note->toPlainText()))
        return;
    m_note->clear();
    m_qty->setText(QStringLiteral("1"));
    m_search->clear();
    // After a completed sale the fields are reset and the quantity field is ready for the next
    // customer.
    _focusQty(0);
}

void KasirView::_menuShift() {
    // The menu hands over to the form it opens; the page takes the keyboard back at the next action.
    ShiftGate::bukaMenu(this);
}
