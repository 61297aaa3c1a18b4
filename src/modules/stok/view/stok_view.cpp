/*
 * Provides the stock page. On the left is the movement history, drawn from StokController's shared
 * riwayat model. On the right is a panel for manual stock in, out and opname adjustments, plus a
 * button that opens StokOpnameDialog. The flow runs: an action button sets m_aksi through
 * _pilihAksi; Enter in the search field runs _cariBarang, which picks one item directly or through
 * a picker. The quantity, unit and reason then go to _simpanStok, which calls prosesStok and
 * resets the panel with _batal. _redraw derives the visible panel page and colours from m_aksi and
 * m_barang. s_openPages counts live pages so the shared history is released only when the last
 * page is destroyed.
 */
#include "modules/stok/view/stok_view.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "core/config/page_titles.h"
#include "core/util/qty.h"
#include "core/widget/base_layout.h"
#include "core/widget/dialog_parts.h"
#include "core/widget/notice.h"
#include "core/widget/pilihan_dialog.h"
#include "modules/barang/controller/barang_controller.h"
#include "modules/stok/controller/stok_controller.h"
#include "modules/stok/model/riwayat_stok_list_model.h"
#include "modules/stok/view/stok_opname_dialog.h"

namespace {

// Each enum matches the order in which widgets are added to its stacked widget.
enum RiwayatPage { Rows, Empty };
enum PanelPage { NoAction, Action };
enum ItemPage { NoItem, Item };

// Masuk is green and Keluar red; any other action, Opname included, is blue.
QString aksiColour(const QString& aksi) {
    if (aksi == QLatin1String("Masuk"))
        return QStringLiteral("#2E7D32");
    if (aksi == QLatin1String("Keluar"))
        return QStringLiteral("#C62828");
    return QStringLiteral("#1565C0");
}

// The same mapping as aksiColour, in lighter shades for the item card background.
QString tint(const QString& aksi) {
    if (aksi == QLatin1String("Masuk"))
        return QStringLiteral("#E8F5E9");
    if (aksi == QLatin1String("Keluar"))
        return QStringLiteral("#FFEBEE");
    return QStringLiteral("#E3F2FD");
}

// Draws one character, bold and centred, on a transparent 18x18 pixmap in the given colour.
QIcon glyphIcon(const QString& glyph, const QColor& colour) {
    QPixmap pixmap(18, 18);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    QFont font = p.font();
    font.setPixelSize(15);
    font.setBold(true);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(pixmap.rect(), Qt::AlignCenter, glyph);
    return QIcon(pixmap);
}

// The arrow of each movement in front of its time: green down for stock in, red up for stock out,
// blue circular arrows for every other kind.
class ArahDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // The three icons are static, so each is drawn once on first use. HasDecoration makes the icon
    // show even when the model gives none for the Tanggal column.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        static const QIcon masuk = glyphIcon(QStringLiteral("↓"), QColor(0x2E7D32));
        static const QIcon keluar = glyphIcon(QStringLiteral("↑"), QColor(0xC62828));
        static const QIcon lain = glyphIcon(QStringLiteral("⟳"), QColor(0x1565C0));
        const auto arah = RiwayatStokListModel::Arah(index.data(RiwayatStokListModel::ArahRole).toInt());
        option->features |= QStyleOptionViewItem::HasDecoration;
        option->icon = arah == RiwayatStokListModel::Arah::Masuk    ? masuk
                       : arah == RiwayatStokListModel::Arah::Keluar ? keluar
                                                                    : lain;
        option->decorationSize = QSize(18, 18);
    }
};

// Strong focus lets both Tab and a click reach the button, and the focus style draws a dark border
// so keyboard focus is visible.
QPushButton* actionButton(const QString& text, const QString& name, const QString& colour) {
    auto* b = new QPushButton(text);
    b->setObjectName(name);
    b->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: white; font-weight: bold; padding: 10px;"
                       " border-radius: 8px; } QPushButton:focus { border: 3px solid #212121; }")
            .arg(colour));
    b->setFocusPolicy(Qt::StrongFocus);
    return b;
}

}  // namespace

namespace {
// Pages being replaced overlap for a moment: the list is let go only when the last one closes.
int s_openPages = 0;
}  // namespace

// The model belongs to the controller and outlives this page, so its connections to this page are
// cut before the page goes. With an old and a new page alive, the count goes 2 to 1 and nothing is
// released.
StokView::~StokView() {
    StokController::instance().riwayat()->disconnect(this);
    if (--s_openPages == 0)
        StokController::instance().lepasRiwayat();
}

StokView::StokView(QWidget* parent) : QWidget(parent) {
    ++s_openPages;
    setObjectName(QStringLiteral("stokView"));
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    // The history takes 13 parts of the width and the panel 7.
    row->addWidget(_buildRiwayat(), 13);
    row->addWidget(_buildPanel(), 7);

    const PageTitle t = PageTitles::forRoute(QStringLiteral("/stok"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new BaseLayout(t.title, t.subtitle, content, QStringLiteral("/stok")));

    // The newest rows first, so the list shows at once; the item list the lookups need follows as
    // soon as the page is drawn.
    QString error;
    // The history loads synchronously; a load error is shown on the next event-loop turn, once the
    // page exists on screen.
    if (!StokController::instance().loadRiwayat(&error))
        QTimer::singleShot(0, this, [this, error] { Notice::error(this, error); });
    _refreshRiwayatState();
    QTimer::singleShot(0, this, [this] {
        QString loadError;
        if (!BarangController::instance().loadBarang(&loadError))
            Notice::error(this, loadError);
    });
    // With m_aksi still empty this shows the intro page; it needs the panel widgets built above.
    _redraw();
    // The keyboard starts at the first action: Enter on it, then the search text.
    QTimer::singleShot(0, this, [this] {
        if (auto* first = findChild<QPushButton*>(QStringLiteral("masukButton")))
            first->setFocus();
    });
}

QWidget* StokView::_buildRiwayat() {
    auto* box = new QWidget;
    auto* col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout;
    bar->setSpacing(12);
    // Each entry gives the button text, its object name and the action string passed to aksiColour
    // and _pilihAksi.
    const struct {
        const char* text;
        const char* name;
        const char* aksi;
    } actions[] = {{"↓  Item Masuk", "masukButton", "Masuk"},
                   {"↑  Item Keluar", "keluarButton", "Keluar"},
                   {"☑  Opname", "opnameButton", "Opname"}};
    for (const auto& a : actions) {
        const QString aksi = QString::fromLatin1(a.aksi);
        auto* b = actionButton(QString::fromUtf8(a.text), QString::fromLatin1(a.name), aksiColour(aksi));
        b->installEventFilter(this);
        // aksi is captured by value, so each button keeps its own action.
        connect(b, &QPushButton::clicked, this, [this, aksi] { _pilihAksi(aksi); });
        bar->addWidget(b, 1);
    }
    // The stock take with the scanner: a session of its own, kept across restarts.
    auto* opname = actionButton(QStringLiteral("▦  Stock Opname"), QStringLiteral("stokOpnameButton"),
                                QStringLiteral("#37474F"));
    opname->installEventFilter(this);
    connect(opname, &QPushButton::clicked, this, &StokView::_bukaStokOpname);
    bar->addWidget(opname, 1);
    col->addLayout(bar);

    m_riwayatStack = new QStackedWidget;
    m_table = new QTableView;
    m_table->setObjectName(QStringLiteral("riwayatTable"));
    m_table->setModel(StokController::instance().riwayat());
    // The arrow delegate is set only for the Tanggal column.
    m_table->setItemDelegateForColumn(RiwayatStokListModel::Tanggal, new ArahDelegate(m_table));
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The table takes no keyboard focus, so Tab moves between the buttons and fields.
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setShowGrid(false);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_table->setWordWrap(false);
    // Viewport resizes reach eventFilter, which redoes the column widths.
    m_table->viewport()->installEventFilter(this);
    m_table->verticalHeader()->hide();
    // Every row has the same height, so the view need not measure rows it fetched but does not show.
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setDefaultSectionSize(34);
    m_table->horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { font-weight: bold; }"));
    m_riwayatStack->addWidget(m_table);
    auto* empty = new QLabel(QStringLiteral("Belum ada riwayat transaksi stok"));
    empty->setObjectName(QStringLiteral("emptyRiwayatLabel"));
    empty->setAlignment(Qt::AlignCenter);
    empty->setStyleSheet(QStringLiteral("color: #757575; font-size: 15px;"));
    m_riwayatStack->addWidget(empty);
    col->addWidget(m_riwayatStack, 1);

    auto* model = StokController::instance().riwayat();
    // After a full reload the empty state is rechecked and the list starts at the top again.
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
        _refreshRiwayatState();
        m_table->scrollToTop();
    });
    // Rows come at the end (the next page, as the user scrolls) or at the top (a new movement); the
    // list never jumps for either.
    connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this, [this](const QModelIndex&, int first) {
        m_topBeforeInsert = first == 0 ? m_table->rowAt(0) : -1;
    });
    connect(model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
        _refreshRiwayatState();
        _keepPlace(first, last);
    });
    return box;
}

// There are two levels of stacked pages: m_panelStack shows the intro until an action is picked,
// and m_itemStack shows the search hint until an item is picked.
QWidget* StokView::_buildPanel() {
    m_panel = new QFrame;
    m_panel->setObjectName(QStringLiteral("stokPanel"));
    auto* col = new QVBoxLayout(m_panel);
    m_panelStack = new QStackedWidget;
    col->addWidget(m_panelStack);

    auto* intro = new QLabel(QStringLiteral("Pilih aksi (Masuk/Keluar/Opname)\nuntuk mulai mengelola stok."));
    intro->setObjectName(QStringLiteral("pilihAksiLabel"));
    intro->setAlignment(Qt::AlignCenter);
    intro->setStyleSheet(QStringLiteral("color: #757575; font-size: 15px;"));
    m_panelStack->addWidget(intro);

    auto* form = new QWidget;
    auto* f = new QVBoxLayout(form);
    m_header = new QLabel;
    m_header->setObjectName(QStringLiteral("panelHeader"));
    f->addWidget(m_header);
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    f->addWidget(line);
    f->addWidget(new QLabel(QStringLiteral("Cari Barang")));
    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("searchField"));
    m_search->setPlaceholderText(QStringLiteral("Ketik Kode / Nama Barang..."));
    m_search->addAction(QIcon(glyphIcon(QStringLiteral("⌕"), QColor(0x757575))), QLineEdit::LeadingPosition);
    connect(m_search, &QLineEdit::returnPressed, this, &StokView::_cariBarang);
    f->addWidget(m_search);

    m_itemStack = new QStackedWidget;
    auto* hint = new QLabel(QStringLiteral("⌕\nCari barang terlebih dahulu untuk\nmemasukkan data stok."));
    hint->setObjectName(QStringLiteral("cariDuluLabel"));
    hint->setAlignment(Qt::AlignCenter);
    hint->setStyleSheet(QStringLiteral("color: #9E9E9E; font-size: 14px;"));
    m_itemStack->addWidget(hint);

    auto* itemBox = new QWidget;
    auto* i = new QVBoxLayout(itemBox);
    i->setContentsMargins(0, 8, 0, 0);
    m_card = new QFrame;
    m_card->setObjectName(QStringLiteral("itemCard"));
    auto* c = new QVBoxLayout(m_card);
    m_nama = new QLabel;
    m_nama->setObjectName(QStringLiteral("itemNamaLabel"));
    m_nama->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 15px;"));
    m_kode = new QLabel;
    m_kode->setObjectName(QStringLiteral("itemKodeLabel"));
    auto* stokRow = new QHBoxLayout;
    stokRow->addWidget(new QLabel(QStringLiteral("Stok Saat Ini:")));
    m_stok = new QLabel;
    m_stok->setObjectName(QStringLiteral("itemStokLabel"));
    m_stok->setStyleSheet(QStringLiteral("font-weight: bold;"));
    stokRow->addWidget(m_stok);
    stokRow->addStretch(1);
    c->addWidget(m_nama);
    c->addWidget(m_kode);
    c->addLayout(stokRow);
    i->addWidget(m_card);

    auto* fields = new QHBoxLayout;
    auto* jumlahCol = new QVBoxLayout;
    jumlahCol->addWidget(new QLabel(QStringLiteral("Jumlah")));
    m_jumlah = new QLineEdit(QStringLiteral("1"));
    m_jumlah->setObjectName(QStringLiteral("jumlahField"));
    // Only digits and dots can be typed; Qty::parse decides in _simpanStok whether the text is a
    // number.
    m_jumlah->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), m_jumlah));
    m_jumlah->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    connect(m_jumlah, &QLineEdit::returnPressed, this, &StokView::_simpanStok);
    jumlahCol->addWidget(m_jumlah);
    auto* satuanCol = new QVBoxLayout;
    satuanCol->addWidget(new QLabel(QStringLiteral("Satuan")));
    m_satuanCombo = new QComboBox;
    m_satuanCombo->setObjectName(QStringLiteral("satuanCombo"));
    // activated fires only on a user choice, not on setCurrentText in _redraw, so m_satuan keeps
    // the unit the user picked.
    connect(m_satuanCombo, &QComboBox::activated, this,
            [this](int index) { m_satuan = m_satuanCombo->itemText(index); });
    satuanCol->addWidget(m_satuanCombo);
    fields->addLayout(jumlahCol, 1);
    fields->addLayout(satuanCol, 1);
    i->addLayout(fields);
    // Every adjustment says why: a short list, and a note of one's own beside it.
    i->addWidget(new QLabel(QStringLiteral("Alasan")));
    auto* alasanRow = new QHBoxLayout;
    // Filled by _redraw from the reasons for the current action.
    m_alasanCombo = new QComboBox;
    m_alasanCombo->setObjectName(QStringLiteral("alasanCombo"));
    alasanRow->addWidget(m_alasanCombo, 1);
    m_catatan = new QLineEdit;
    m_catatan->setObjectName(QStringLiteral("catatanAlasanField"));
    m_catatan->setPlaceholderText(QStringLiteral("Keterangan (opsional)"));
    m_catatan->setMaxLength(100);
    connect(m_catatan, &QLineEdit::returnPressed, this, &StokView::_simpanStok);
    alasanRow->addWidget(m_catatan, 1);
    i->addLayout(alasanRow);
    i->addStretch(1);

    auto* buttons = new QHBoxLayout;
    auto* batal = new QPushButton(QStringLiteral("Batal"));
    batal->setObjectName(QStringLiteral("batalButton"));
    batal->setStyleSheet(
        QStringLiteral("color: #616161; border: 1px solid #9E9E9E; border-radius: 6px; padding: 8px;"));
    connect(batal, &QPushButton::clicked, this, &StokView::_batal);
    // Both buttons take Enter through eventFilter.
    batal->installEventFilter(this);
    m_simpan = new QPushButton(QStringLiteral("Simpan Stok"));
    m_simpan->setObjectName(QStringLiteral("simpanStokButton"));
    connect(m_simpan, &QPushButton::clicked, this, &StokView::_simpanStok);
    m_simpan->installEventFilter(this);
    buttons->addWidget(batal, 1);
    buttons->addWidget(m_simpan, 1);
    i->addLayout(buttons);
    m_itemStack->addWidget(itemBox);
    f->addWidget(m_itemStack, 1);
    m_panelStack->addWidget(form);
    return m_panel;
}

// A focused button takes Enter as well as Space, so the page works from the keyboard alone.
bool StokView::eventFilter(QObject* watched, QEvent* event) {
    // Viewport resizes redo the column widths and still go on to the base class.
    if (m_table && watched == m_table->viewport() && event->type() == QEvent::Resize)
        _spreadColumns();
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        auto* button = qobject_cast<QPushButton*>(watched);
        // Enter or keypad Enter clicks the focused button and is consumed.
        if (button && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            button->click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Every column gets its bold title (and "Tanggal" its sign and the whole time); what the view has
// beyond that is shared out: "Tanggal" 3 shares, "Nama Barang" 3, "Qty" 1, "Satuan" 1, "Stok Akhir" 2,
// "Jenis" 2. On a narrow window the table scrolls sideways instead of cutting the titles.
void StokView::_spreadColumns() {
    // The shares add up to 12. Example: columns needing 600 in a viewport 840 wide leave 240
    // spare, given as 60, 60, 20, 20, 40, and the last column takes 240 - 200 = 40. When the
    // viewport is narrower, spare is 0 and each column keeps its least width.
    static const int shares[] = {3, 3, 1, 1, 2, 2};
    QFont bold = m_table->horizontalHeader()->font();
    bold.setBold(true);
    const QFontMetrics header(bold);
    const QFontMetrics cell(m_table->font());
    auto* model = m_table->model();
    int least[RiwayatStokListModel::ColumnCount];
    int needed = 0;
    for (int c = 0; c < RiwayatStokListModel::ColumnCount; ++c) {
        // Each column is at least as wide as its bold title plus 16 pixels.
        least[c] = header.horizontalAdvance(model->headerData(c, Qt::Horizontal).toString()) + 16;
        if (c == RiwayatStokListModel::Tanggal)
            least[c] = qMax(least[c], cell.horizontalAdvance(QStringLiteral("00/00/0000 00:00")) + 40);
        needed += least[c];
    }
    const int spare = qMax(0, m_table->viewport()->width() - needed);
    int given = 0;
    for (int c = 0; c < RiwayatStokListModel::ColumnCount; ++c) {
        const bool last = c == RiwayatStokListModel::ColumnCount - 1;
        // The last column takes whatever the integer division left over, so the widths always add
        // up to the viewport.
        const int extra = last ? spare - given : spare * shares[c] / 12;
        given += extra;
        m_table->setColumnWidth(c, least[c] + extra);
    }
}

// The empty label shows only when there are no rows and none left to fetch.
void StokView::_refreshRiwayatState() {
    auto* model = StokController::instance().riwayat();
    m_riwayatStack->setCurrentIndex(model->rowCount() == 0 && !model->canFetchMore() ? Empty : Rows);
}

// Example: row 5 was at the top and rows 0 to 1 were inserted, so the old row 5 is now row 7 and
// is scrolled back to the top. A top of 0 or -1 leaves the view where it is, showing the new rows
// first.
void StokView::_keepPlace(int first, int last) {
    const int top = m_topBeforeInsert;
    m_topBeforeInsert = -1;
    // At the top the new movement shows as the first row; further down the same rows stay on screen.
    if (first != 0 || top <= 0)
        return;
    m_table->scrollTo(m_table->model()->index(top + last - first + 1, 0), QAbstractItemView::PositionAtTop);
}

// Picking an action drops any item chosen before and sends the keyboard to the search field.
void StokView::_pilihAksi(const QString& aksi) {
    m_aksi = aksi;
    m_barang.reset();
    _redraw();
    m_search->setFocus();
}

// Searches the item list that BarangController loaded after the page was first drawn.
void StokView::_cariBarang() {
    if (m_search->text().trimmed().isEmpty())
        return;
    const auto r = StokController::cariBarang(BarangController::instance().items(), m_search->text());
    switch (r.kind) {
        case StokController::Lookup::Kind::None:
            Notice::error(this, QStringLiteral("Barang tidak ditemukan!"));
            _kosongkanPencarian();
            break;
        case StokController::Lookup::Kind::One:
            _pilihBarang(r.matches.first());
            break;
        case StokController::Lookup::Kind::Several:
            _bukaPilihan(r.keyword, r.matches);
            break;
    }
}

// Stock is rounded to a whole number for display. The rows keep the order of matches, so the
// picker's row index indexes matches.
void StokView::_bukaPilihan(const QString& keyword, const QList<BarangModel>& matches) {
    QList<QStringList> rows;
    rows.reserve(matches.size());
    for (const BarangModel& b : matches)
        rows << QStringList{b.kodeItem, b.namaBarang, QString::number(std::round(b.stok), 'f', 0),
                            b.satuanDasar};
    const QList<PilihanDialog::Kolom> kolom{
        {QStringLiteral("Kode Item"), Qt::AlignLeft | Qt::AlignVCenter, 100, 0, true},
        {QStringLiteral("Nama Item"), Qt::AlignLeft | Qt::AlignVCenter, 0, 3, false},
        {QStringLiteral("Stok"), Qt::AlignRight | Qt::AlignVCenter, 0, 1, false},
        {QStringLiteral("Satuan"), Qt::AlignCenter, 0, 1, false},
    };
    auto* dialog = new PilihanDialog(
        QStringLiteral("⌕  Daftar Item (Kata Kunci: ") + keyword + QStringLiteral(")"), kolom, rows, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    DialogParts::resizeWithin(dialog, QSize(800, 500));
    // matches is captured by value because the picker opens without blocking.
    connect(dialog, &PilihanDialog::dipilih, this, [this, matches](int row) {
        _pilihBarang(matches.at(row));
        // Closing the dialog gives the focus back to the search field; "Jumlah" takes it after that.
        PilihanDialog::fokusSetelahnya(m_jumlah);
    });
    // Cancelling the picker clears the search text and returns focus to the search field.
    connect(dialog, &QDialog::rejected, this, [this] {
        m_search->clear();
        PilihanDialog::fokusSetelahnya(m_search);
    });
    dialog->open();
}

// The dialog deletes itself when closed; an unfinished session is kept by the controller, not by
// this page.
void StokView::_bukaStokOpname() {
    auto* dialog = new StokOpnameDialog(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

void StokView::_kosongkanPencarian() {
    m_search->clear();
    m_search->setFocus();
}

// The unit starts at the item's base unit, and selecting the quantity text lets the first
// keystroke replace the default 1.
void StokView::_pilihBarang(const BarangModel& barang) {
    m_barang = barang;
    m_satuan = barang.satuanDasar;
    m_search->clear();
    _redraw();
    m_jumlah->setFocus();
    m_jumlah->selectAll();
}

// Nothing happens without an item. A quantity that does not parse, or is 0 or less, is refused
// before the controller is called.
void StokView::_simpanStok() {
    if (!m_barang)
        return;
    const double qty = Qty::parse(m_jumlah->text()).value_or(0);
    if (qty <= 0) {
        Notice::error(this, StokController::kJumlahTidakValid);
        return;
    }
    QString error;
    const QString alasan = StokController::alasanLengkap(m_alasanCombo->currentText(), m_catatan->text());
    if (!StokController::instance().prosesStok(*m_barang, m_aksi, m_satuan, qty, &error, alasan)) {
        // The invalid-quantity message is shown as it is; any other error is prefixed as a
        // database error.
        Notice::error(this, error == StokController::kJumlahTidakValid
                                ? error
                                : QStringLiteral("Error Database: ") + error);
        return;
    }
    _batal();
    Notice::success(this, QStringLiteral("Stok berhasil diperbarui!"));
}

// Returns the panel to its intro page, resets the quantity to 1 and puts focus on the first action
// button.
void StokView::_batal() {
    m_aksi.clear();
    m_barang.reset();
    m_jumlah->setText(QStringLiteral("1"));
    m_catatan->clear();
    m_search->clear();
    _redraw();
    if (auto* first = findChild<QPushButton*>(QStringLiteral("masukButton")))
        first->setFocus();
}

void StokView::_redraw() {
    m_panel->setStyleSheet(
        QStringLiteral("#stokPanel { background: white; border: 1px solid %1; border-radius: 10px; }")
            .arg(m_aksi.isEmpty() ? QStringLiteral("#E0E0E0") : aksiColour(m_aksi)));
    if (m_aksi.isEmpty()) {
        m_panelStack->setCurrentIndex(NoAction);
        return;
    }
    m_panelStack->setCurrentIndex(Action);
    const QString colour = aksiColour(m_aksi);
    m_header->setText(QStringLiteral("▦  INPUT ITEM ") + m_aksi.toUpper());
    // The reason list is refilled only when the action differs from the one it was filled for,
    // which is kept in the combo's aksi property. A chosen reason therefore survives redraws for
    // the same action.
    if (m_alasanCombo->property("aksi").toString() != m_aksi) {
        m_alasanCombo->clear();
        m_alasanCombo->addItems(StokController::alasanPilihan(m_aksi));
        m_alasanCombo->setProperty("aksi", m_aksi);
    }
    m_header->setStyleSheet(QStringLiteral("color: %1; font-weight: bold; font-size: 16px;").arg(colour));
    if (!m_barang) {
        m_itemStack->setCurrentIndex(NoItem);
        return;
    }
    m_itemStack->setCurrentIndex(Item);
    m_card->setStyleSheet(
        QStringLiteral("#itemCard { background: %1; border: 1px solid %2; border-radius: 8px; }")
            .arg(tint(m_aksi), colour));
    m_nama->setText(m_barang->namaBarang);
    m_kode->setText(QStringLiteral("Kode: ") + m_barang->kodeItem);
    m_stok->setText(QString::number(std::round(m_barang->stok), 'f', 0) + QLatin1Char(' ') +
                    m_barang->satuanDasar);
    // The unit list is rebuilt for each redraw with an item, then set back to m_satuan.
    m_satuanCombo->clear();
    m_satuanCombo->addItems(StokController::satuanPilihan(&*m_barang));
    m_satuanCombo->setCurrentText(m_satuan);
    m_simpan->setStyleSheet(
        QStringLiteral("background: %1; color: white; font-weight: bold; border-radius: 6px;"
                       " padding: 8px;")
            .arg(colour));
}
