/*
 * Builds the items page: a searchable item list on the left and a detail panel on the right that
 * shows, edits or creates one item, plus dialogs for price labels, expiry and the stock card. The
 * list is fed from BarangController's items through BarangTableModel and refreshed on
 * itemsChanged; search, save and delete go through the controller. Three members drive the panel:
 * m_selected, m_new and m_editing. Each action sets them and then calls _applyState, which shows
 * or hides the panel, locks or unlocks the fields and swaps the button rows. Form fields are
 * created from BarangForm::fields and kept in m_fields by column name; _isiForm and _bacaForm walk
 * that map to move text between a BarangForm and the widgets.
 */
#include "modules/barang/view/barang_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "core/config/page_titles.h"
#include "core/platform/clock.h"
#include "core/widget/base_layout.h"
#include "core/widget/error_dialog.h"
#include "core/widget/input_formatters.h"
#include "core/widget/kolom_lentur.h"
#include "core/widget/konfirmasi_hapus_dialog.h"
#include "core/widget/notice.h"
#include "modules/barang/controller/barang_controller.h"
#include "modules/barang/model/barang_form.h"
#include "modules/barang/model/barang_table_model.h"
#include "modules/barang/model/riwayat_harga_table_model.h"
#include "modules/barang/view/kartu_stok_dialog.h"
#include "modules/barang/view/kedaluwarsa_dialog.h"
#include "modules/barang/view/label_harga_dialog.h"
#include "modules/supplier/controller/supplier_controller.h"

namespace {

// Indexes of the stacked panel's pages, matching the order in which _buildDetail adds them.
enum PanelPage { EmptyPanel, DetailPanel };

// "harga_dasar_ecer" -> "hargaDasarEcerField"
QString fieldName(const QString& column) {
    // Each underscore is dropped and makes the next character upper case, so a doubled underscore
    // upper-cases just the one character after it.
    QString name;
    bool upper = false;
    for (QChar c : column) {
        if (c == QLatin1Char('_')) {
            upper = true;
            continue;
        }
        name += upper ? c.toUpper() : c;
        upper = false;
    }
    return name + QStringLiteral("Field");
}

// The detail panel is narrow on a small window: its labels wrap rather than widening the form.
QLabel* sectionTitle(const QString& text) {
    auto* label = new QLabel(text);
    label->setStyleSheet(QStringLiteral("font-weight: bold; color: #212121; margin-top: 8px;"));
    label->setWordWrap(true);
    return label;
}

// Wraps like sectionTitle; used for field captions and the header subtitle.
QLabel* smallLabel(const QString& text) {
    auto* label = new QLabel(text);
    label->setStyleSheet(QStringLiteral("color: #757575; font-size: 12px;"));
    label->setWordWrap(true);
    return label;
}

}  // namespace

BarangView::BarangView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("barangView"));
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    // Stretch factors of 13 and 7 give the list about 65% of the row and the panel the rest when
    // both are shown.
    row->addWidget(_buildList(), 13);
    row->addWidget(_buildDetail(), 7);

    // Title and subtitle come from the same route that is passed to BaseLayout below.
    const PageTitle t = PageTitles::forRoute(QStringLiteral("/barang"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new BaseLayout(t.title, t.subtitle, content, QStringLiteral("/barang")));

    auto& barang = BarangController::instance();
    connect(&barang, &BarangController::itemsChanged, this, &BarangView::_refreshList);
    auto& suppliers = SupplierController::instance();
    connect(&suppliers, &SupplierController::suppliersChanged, this, &BarangView::_refreshSuppliers);

    // The form is cleared and the state applied before loading, so the page starts with the panel
    // hidden and the fields read-only.
    _isiForm(BarangForm::cleared());
    _applyState();
    QString error;
    // On a load failure the notice is posted to the event loop, so it appears once the view has
    // been built and placed, not from inside the constructor.
    if (!barang.loadBarang(&error))
        QTimer::singleShot(
            0, this, [this, error] { Notice::error(this, QStringLiteral("Gagal memuat barang: ") + error); });
    suppliers.loadSuppliers();
    // Called directly as well, so the table and the total show the controller's list even without
    // an itemsChanged signal.
    _refreshList();
    _refreshSuppliers();
    // The focus call is deferred until the page is shown; with m_search as context, the call is
    // dropped if the field is destroyed first.
    QTimer::singleShot(0, m_search, [this] { m_search->setFocus(); });
}

QWidget* BarangView::_buildList() {
    auto* panel = new QWidget;
    auto* col = new QVBoxLayout(panel);
    col->setContentsMargins(0, 0, 0, 0);

    auto* top = new QHBoxLayout;
    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("searchField"));
    m_search->setPlaceholderText(QStringLiteral("Cari nama barang / Scan Barcode..."));
    m_search->setClearButtonEnabled(true);
    auto* icon = new QLabel(QStringLiteral("⌕"));
    icon->setStyleSheet(QStringLiteral("font-size: 18px; color: #757575;"));
    top->addWidget(icon);
    top->addWidget(m_search, 1);
    m_total = new QLabel;
    m_total->setObjectName(QStringLiteral("totalLabel"));
    m_total->setStyleSheet(
        QStringLiteral("background: white; border: 1px solid #E0E0E0; border-radius: 6px; "
                       "padding: 6px 12px; font-weight: bold;"));
    top->addWidget(m_total);
    auto* tambah = new QPushButton(QStringLiteral("+  Tambah Baru"));
    tambah->setObjectName(QStringLiteral("tambahBaruButton"));
    connect(tambah, &QPushButton::clicked, this, &BarangView::_tambahBaru);
    top->addWidget(tambah);
    auto* label = new QPushButton(QStringLiteral("Label Harga"));
    label->setObjectName(QStringLiteral("labelHargaButton"));
    label->setToolTip(QStringLiteral("Cetak label rak barang yang harganya berubah (Ctrl+L)"));
    connect(label, &QPushButton::clicked, this, &BarangView::_labelHarga);
    // The shortcut's parent is this view, so under Qt's default context it fires whenever the
    // view's window is active, not only when the button has focus.
    auto* labelKey = new QShortcut(QKeySequence(QStringLiteral("Ctrl+L")), this);
    connect(labelKey, &QShortcut::activated, this, &BarangView::_labelHarga);
    top->addWidget(label);
    auto* kedaluwarsa = new QPushButton(QStringLiteral("⌛  Kedaluwarsa"));
    kedaluwarsa->setObjectName(QStringLiteral("kedaluwarsaButton"));
    connect(kedaluwarsa, &QPushButton::clicked, this, [this] {
        // The dialog deletes itself on close, and open() shows it window-modal and returns at
        // once.
        auto* dialog = new KedaluwarsaDialog(this);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
    });
    top->addWidget(kedaluwarsa);
    col->addLayout(top);

    m_model = new BarangTableModel(this);
    m_table = new QTableView;
    m_table->setObjectName(QStringLiteral("barangTable"));
    m_table->setModel(m_model);
    m_table->verticalHeader()->hide();
    // Fixed heights and widths: the view never measures rows, so 100 000 of them cost nothing.
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setDefaultSectionSize(36);
    auto* header = m_table->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setFixedHeight(38);
    header->setHighlightSections(false);
    header->setTextElideMode(Qt::ElideRight);
    // Starting widths come from the model, so the table and columnWidth agree.
    for (int c = 0; c < BarangTableModel::ColumnCount; ++c)
        m_table->setColumnWidth(c, BarangTableModel::columnWidth(c));
    // The name takes what the figures leave, so the stock and prices stay in view.
    KolomLentur::pasang(m_table, BarangTableModel::Nama, 150);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_table->setWordWrap(false);
    m_table->setTextElideMode(Qt::ElideRight);
    // No view selection: the chosen row is shown by the model's tint through setSelectedId in
    // _applyState.
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setStyleSheet(
        QStringLiteral("QTableView { background: white; } QHeaderView::section { "
                       "background: #F5F5F5; font-weight: bold; border: none; "
                       "border-bottom: 1px solid #E0E0E0; padding: 4px; }"));
    // A click picks by row number, which _pilihBarang maps to an item through the model.
    connect(m_table, &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            _pilihBarang(index.row());
    });
    col->addWidget(m_table, 1);

    // Every change of text, including the clear button, runs a search at once, with no delay.
    connect(m_search, &QLineEdit::textChanged, this, &BarangView::_onSearch);
    return panel;
}

QWidget* BarangView::_buildDetail() {
    m_panel = new QStackedWidget;
    m_panel->setObjectName(QStringLiteral("detailPanel"));
    m_panel->setStyleSheet(
        QStringLiteral("#detailPanel { background: white; border: 1px solid #E0E0E0; "
                       "border-radius: 8px; }"));

    // Added first, so it sits at EmptyPanel's index.
    auto* empty = new QLabel(QStringLiteral("Pilih barang untuk melihat detail"));
    empty->setObjectName(QStringLiteral("emptyDetailLabel"));
    empty->setAlignment(Qt::AlignCenter);
    empty->setStyleSheet(QStringLiteral("color: #757575;"));
    m_panel->addWidget(empty);

    auto* detail = new QWidget;
    auto* col = new QVBoxLayout(detail);
    auto* head = new QHBoxLayout;
    auto* headIcon = new QLabel(QStringLiteral("▣"));
    headIcon->setStyleSheet(QStringLiteral("font-size: 24px; color: #C62828;"));
    head->addWidget(headIcon);
    auto* headText = new QVBoxLayout;
    auto* headTitle = new QLabel(QStringLiteral("DETAIL BARANG"));
    headTitle->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 16px;"));
    headText->addWidget(headTitle);
    headText->addWidget(smallLabel(QStringLiteral("Data master barang")));
    head->addLayout(headText, 1);
    col->addLayout(head);

    // One line edit per form field, named through fieldName; amount fields get digit grouping and
    // a digits-only input hint.
    for (const BarangForm::Field& f : BarangForm::fields()) {
        auto* field = new QLineEdit;
        field->setObjectName(fieldName(f.column));
        if (f.kind == BarangForm::Kind::Amount) {
            InputFormatters::attach(field, InputFormatters::Kind::DigitsThousands);
            field->setInputMethodHints(Qt::ImhDigitsOnly);
        }
        m_fields.insert(f.column, field);
    }
    // Wraps an already-created field from m_fields with its caption, looked up by column name.
    auto labelled = [this](const QString& label, const QString& column) {
        auto* box = new QWidget;
        auto* v = new QVBoxLayout(box);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(2);
        v->addWidget(smallLabel(label));
        v->addWidget(m_fields.value(column));
        return box;
    };

    // The form sits in a scroll area that resizes its content to its width, so a tall form scrolls
    // inside the narrow panel instead of stretching it.
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("detailScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* form = new QWidget;
    auto* f = new QVBoxLayout(form);

    f->addWidget(sectionTitle(QStringLiteral("Informasi Utama")));
    f->addWidget(labelled(QStringLiteral("Kode Item / Barcode"), QStringLiteral("kode_item")));
    f->addWidget(labelled(QStringLiteral("Nama Barang"), QStringLiteral("nama_barang")));
    auto* pair1 = new QHBoxLayout;
    pair1->addWidget(labelled(QStringLiteral("Kategori"), QStringLiteral("kategori")));
    pair1->addWidget(labelled(QStringLiteral("Satuan"), QStringLiteral("satuan_dasar")));
    f->addLayout(pair1);
    f->addWidget(smallLabel(QStringLiteral("Supplier (Opsional)")));
    m_supplier = new QComboBox;
    m_supplier->setObjectName(QStringLiteral("supplierBox"));
    // A long supplier name is cut in the box, not allowed to widen the panel beyond the window.
    m_supplier->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_supplier->setMinimumContentsLength(12);
    m_supplier->setPlaceholderText(QStringLiteral("Pilih Supplier"));
    f->addWidget(m_supplier);
    m_poin = new QCheckBox(QStringLiteral("POIN"));
    m_poin->setObjectName(QStringLiteral("poinSwitch"));
    f->addWidget(m_poin);

    f->addWidget(sectionTitle(QStringLiteral("Manajemen Stok")));
    auto* pair2 = new QHBoxLayout;
    pair2->addWidget(labelled(QStringLiteral("Stok Saat Ini (Otomatis)"), QStringLiteral("stok")));
    pair2->addWidget(labelled(QStringLiteral("Batas Stok Minimal"), QStringLiteral("stok_minimal")));
    f->addLayout(pair2);

    f->addWidget(sectionTitle(QStringLiteral("Konfigurasi Grosir (Pak / Dus)")));
    auto* pair3 = new QHBoxLayout;
    pair3->addWidget(labelled(QStringLiteral("Isi Per Pak / Rcg"), QStringLiteral("isi_pak_rcg")));
    pair3->addWidget(labelled(QStringLiteral("Barcode Pak / Rcg"), QStringLiteral("barcode_pak_rcg")));
    f->addLayout(pair3);
    auto* pair4 = new QHBoxLayout;
    pair4->addWidget(labelled(QStringLiteral("Isi Per Dus"), QStringLiteral("isi_dus")));
    pair4->addWidget(labelled(QStringLiteral("Barcode Dus"), QStringLiteral("barcode_dus")));
    f->addLayout(pair4);

    f->addWidget(sectionTitle(QStringLiteral("Harga Modal & Ecer Dasar")));
    auto* prices = new QGridLayout;
    // Columns and captions are paired by index, one grid row each.
    const QStringList ecer{QStringLiteral("harga_modal"), QStringLiteral("harga_dasar_ecer"),
                           QStringLiteral("harga_pak_ecer"), QStringLiteral("harga_dus_ecer")};
    const QStringList ecerLabels{QStringLiteral("Harga Modal"), QStringLiteral("Harga Jual Pcs (Ecer)"),
                                 QStringLiteral("Harga Jual Pak (Ecer)"),
                                 QStringLiteral("Harga Jual Dus (Ecer)")};
    for (int i = 0; i < ecer.size(); ++i) {
        prices->addWidget(new QLabel(ecerLabels.at(i)), i, 0);
        prices->addWidget(m_fields.value(ecer.at(i)), i, 1);
    }
    f->addLayout(prices);

    auto* khusus = new QFrame;
    khusus->setObjectName(QStringLiteral("hargaKhususFrame"));
    khusus->setStyleSheet(
        QStringLiteral("#hargaKhususFrame { border: 1px solid #E0E0E0; border-radius: 8px; "
                       "background: #FAFAFA; }"));
    auto* k = new QVBoxLayout(khusus);
    auto* kTitle = new QLabel(QStringLiteral("★  Pengaturan Harga Khusus"));
    kTitle->setStyleSheet(QStringLiteral("font-weight: bold; color: #EF6C00;"));
    k->addWidget(kTitle);
    auto* tiers = new QHBoxLayout;
    const QStringList units{QStringLiteral("Pcs"), QStringLiteral("Pak / Rcg"), QStringLiteral("Dus")};
    // Two price levels, each with three column names built from its suffix; for example,
    // "harga_pak_" with "grosir" gives "harga_pak_grosir".
    for (const auto& [levelLabel, level] :
         {std::pair{QStringLiteral("Level Warung"), QStringLiteral("warung")},
          std::pair{QStringLiteral("Level Grosir"), QStringLiteral("grosir")}}) {
        auto* grid = new QGridLayout;
        auto* title = new QLabel(levelLabel);
        title->setStyleSheet(QStringLiteral("font-weight: bold;"));
        grid->addWidget(title, 0, 0, 1, 2);
        const QStringList columns{QStringLiteral("harga_dasar_") + level,
                                  QStringLiteral("harga_pak_") + level, QStringLiteral("harga_dus_") + level};
        // Three rows, matching the three entries of both units and columns.
        for (int i = 0; i < 3; ++i) {
            grid->addWidget(new QLabel(units.at(i)), i + 1, 0);
            grid->addWidget(m_fields.value(columns.at(i)), i + 1, 1);
        }
        tiers->addLayout(grid);
    }
    k->addLayout(tiers);
    f->addWidget(khusus);

    // Every change of a price or the cost, newest first, read a page at a time as it scrolls.
    f->addWidget(sectionTitle(QStringLiteral("Riwayat Harga")));
    m_riwayatHarga = new RiwayatHargaTableModel(this);
    auto* riwayat = new QTableView;
    riwayat->setObjectName(QStringLiteral("riwayatHargaTable"));
    riwayat->setModel(m_riwayatHarga);
    riwayat->verticalHeader()->hide();
    riwayat->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    riwayat->verticalHeader()->setDefaultSectionSize(26);
    // The last column, Sumber, takes whatever width remains after the fixed ones.
    riwayat->horizontalHeader()->setStretchLastSection(true);
    riwayat->setColumnWidth(RiwayatHargaTableModel::Waktu, 110);
    riwayat->setColumnWidth(RiwayatHargaTableModel::Harga, 80);
    riwayat->setColumnWidth(RiwayatHargaTableModel::Lama, 70);
    riwayat->setColumnWidth(RiwayatHargaTableModel::Baru, 70);
    riwayat->setColumnWidth(RiwayatHargaTableModel::Oleh, 80);
    riwayat->setEditTriggers(QAbstractItemView::NoEditTriggers);
    riwayat->setSelectionBehavior(QAbstractItemView::SelectRows);
    // A fixed height keeps the history from pushing the form down; the table scrolls on its own,
    // and scrolling pulls further pages from the model.
    riwayat->setFixedHeight(170);
    f->addWidget(riwayat);
    f->addStretch(1);
    scroll->setWidget(form);
    col->addWidget(scroll, 1);

    // Both button rows are built; _applyState shows the view row outside editing and the edit row
    // during it.
    m_viewButtons = new QWidget;
    auto* vb = new QHBoxLayout(m_viewButtons);
    vb->setContentsMargins(0, 0, 0, 0);
    auto* ubah = new QPushButton(QStringLiteral("✎  Ubah"));
    ubah->setObjectName(QStringLiteral("ubahButton"));
    auto* hapus = new QPushButton(QStringLiteral("✕  Hapus"));
    hapus->setObjectName(QStringLiteral("hapusButton"));
    hapus->setStyleSheet(QStringLiteral("color: white; background: #C62828; padding: 6px;"));
    auto* kartu = new QPushButton(QStringLiteral("⟲  Kartu Stok"));
    kartu->setObjectName(QStringLiteral("kartuStokButton"));
    vb->addWidget(ubah, 1);
    vb->addWidget(hapus, 1);
    // The stock-card button gets twice the share of each of the other two.
    vb->addWidget(kartu, 2);
    connect(ubah, &QPushButton::clicked, this, &BarangView::_ubah);
    connect(hapus, &QPushButton::clicked, this, &BarangView::_hapus);
    connect(kartu, &QPushButton::clicked, this, &BarangView::_kartuStok);
    col->addWidget(m_viewButtons);

    m_editButtons = new QWidget;
    auto* eb = new QHBoxLayout(m_editButtons);
    eb->setContentsMargins(0, 0, 0, 0);
    auto* batal = new QPushButton(QStringLiteral("✕  Batal"));
    batal->setObjectName(QStringLiteral("batalButton"));
    auto* simpan = new QPushButton(QStringLiteral("✓  Simpan"));
    simpan->setObjectName(QStringLiteral("simpanButton"));
    simpan->setStyleSheet(QStringLiteral("color: white; background: #2E7D32; padding: 6px;"));
    eb->addWidget(batal, 1);
    eb->addWidget(simpan, 1);
    connect(batal, &QPushButton::clicked, this, &BarangView::_batal);
    connect(simpan, &QPushButton::clicked, this, &BarangView::_simpan);
    col->addWidget(m_editButtons);

    m_panel->addWidget(detail);
    return m_panel;
}

void BarangView::_onSearch(const QString& text) {
    QString error;
    // searchLoaded reports failure with a message, which is shown as a notice; the list is left as
    // it was.
    if (!BarangController::instance().searchLoaded(text, &error))
        Notice::error(this, QStringLiteral("Gagal mencari barang: ") + error);
}

void BarangView::_refreshList() {
    const auto& items = BarangController::instance().items();
    // The model takes its own copy of the controller's list.
    m_model->setItems(items);
    // The count is of the list on show, so during a search it shows the number of matches.
    m_total->setText(QStringLiteral("Total: %1 Item").arg(items.size()));
}

void BarangView::_refreshSuppliers() {
    // The choice is remembered by name, because the box is emptied and refilled.
    const QString chosen = m_supplier->currentText();
    // While blocked, the clear and the refill emit no index-change signals.
    const QSignalBlocker block(m_supplier);
    m_supplier->clear();
    for (const SupplierModel& s : SupplierController::instance().suppliers())
        m_supplier->addItem(s.nama);
    // An empty name leaves no choice. A name no longer listed makes findText return -1, which also
    // leaves the box on its placeholder.
    m_supplier->setCurrentIndex(chosen.isEmpty() ? -1 : m_supplier->findText(chosen, Qt::MatchExactly));
}

void BarangView::_isiForm(const BarangForm& form) {
    // A column missing from form.texts gives an empty string, which clears that field.
    for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it)
        it.value()->setText(form.texts.value(it.key()));
    m_poin->setChecked(form.poin);
    // Chosen by exact name; an empty or unknown name gives index -1, showing the placeholder.
    m_supplier->setCurrentIndex(
        form.supplier.isEmpty() ? -1 : m_supplier->findText(form.supplier, Qt::MatchExactly));
}

BarangForm BarangView::_bacaForm() const {
    BarangForm form;
    for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it)
        form.texts.insert(it.key(), it.value()->text());
    form.poin = m_poin->isChecked();
    // No choice reads as an empty string, meaning no supplier.
    form.supplier = m_supplier->currentIndex() >= 0 ? m_supplier->currentText() : QString();
    return form;
}

void BarangView::_applyState() {
    // Nothing to show yet: the table takes the panel's room until an item is chosen or added.
    m_panel->setCurrentIndex(m_selected || m_new ? DetailPanel : EmptyPanel);
    // With neither a selection nor a new item the panel is hidden, and the list takes the whole
    // row.
    m_panel->setVisible(m_selected || m_new);
    for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it) {
        // Stock is always read-only, even while editing.
        const bool editable = m_editing && it.key() != QStringLiteral("stok");
        it.value()->setReadOnly(!editable);
        // Only editable fields keep their frame, so locked ones read as plain text.
        it.value()->setFrame(editable);
    }
    m_supplier->setEnabled(m_editing);
    m_poin->setEnabled(m_editing);
    m_viewButtons->setVisible(!m_editing);
    m_editButtons->setVisible(m_editing);
    // The model tints the selected item's row; a new item, with nothing selected, tints none.
    m_model->setSelectedId(m_selected ? m_selected->id : std::nullopt);
}

void BarangView::_pilihBarang(int row) {
    // Ignores rows the current list no longer has.
    if (row < 0 || row >= m_model->rowCount())
        return;
    // A copy, because itemAt's reference lasts only until its next call.
    const BarangModel item = m_model->itemAt(row);
    m_selected = item;
    m_editing = false;
    m_new = false;
    // The supplier names on offer are passed to BarangForm::fromItem along with the item.
    QStringList names;
    for (const SupplierModel& s : SupplierController::instance().suppliers())
        names << s.nama;
    _isiForm(BarangForm::fromItem(item, names));
    _applyState();
    QString error;
    // A failed history read only shows a notice; the item stays shown.
    if (!m_riwayatHarga->setBarang(item.id, &error))
        Notice::error(this, QStringLiteral("Gagal memuat riwayat harga: ") + error);
    BarangController::instance().selectBarang(item);
}

void BarangView::_tambahBaru() {
    BarangController::instance().newBarang();
    m_selected.reset();
    m_editing = true;
    m_new = true;
    _isiForm(BarangForm::cleared());
    // With no item, setBarang reads nothing and returns true, so its result is not checked here.
    m_riwayatHarga->setBarang(std::nullopt);
    _applyState();
    // Focus goes to the code field, which heads the form.
    m_fields.value(QStringLiteral("kode_item"))->setFocus();
}

void BarangView::_ubah() {
    // Editing needs a shown item; a new item is already in edit mode.
    if (!m_selected)
        return;
    BarangController::instance().editBarang();
    m_editing = true;
    _applyState();
}

// Cancelling drops the selection as well as the edit, so the form is cleared and the panel hides.
// A successful save or delete ends the same way.
void BarangView::_batal() {
    m_editing = false;
    m_new = false;
    m_selected.reset();
    _isiForm(BarangForm::cleared());
    m_riwayatHarga->setBarang(std::nullopt);
    _applyState();
}

void BarangView::_simpan() {
    if (!m_editing)
        return;
    auto& controller = BarangController::instance();
    const BarangForm form = _bacaForm();
    // periksa gives an empty string when the form is acceptable and a message otherwise; on a
    // message nothing is saved.
    if (const QString salah = form.periksa(); !salah.isEmpty()) {
        ErrorDialog::showError(this, salah);
        return;
    }
    // A new item starts from nothing; an edit passes the selected item for toItem to build on.
    // Either way the current time is stamped in.
    const BarangModel item = form.toItem(m_new ? std::nullopt : m_selected, Clock::nowTimestamp());
    QString error;
    bool ok = false;
    if (m_new) {
        ok = controller.insertBarang(item, &error);
    } else {
        ok = controller.updateBarang(item, &error);
        // An update that fails without a message is reported as a duplicate item code.
        if (!ok && error.isEmpty())
            error = BarangController::duplicateKodeMessage(item.kodeItem);
    }
    if (!ok) {
        // The form keeps its mode and what was typed, so the user can correct it.
        ErrorDialog::showError(this, error);
        return;
    }
    // Read before _batal clears m_new, to pick the right message.
    const bool baru = m_new;
    controller.newBarang();
    _batal();
    // The save reloaded the whole list; the list on show is still the one the search box asks for.
    if (!m_search->text().trimmed().isEmpty())
        _onSearch(m_search->text());
    Notice::success(this, baru ? QStringLiteral("Barang %1 berhasil ditambahkan").arg(item.namaBarang)
                               : QStringLiteral("Barang %1 berhasil disimpan").arg(item.namaBarang));
}

void BarangView::_hapus() {
    // An item with no id cannot be deleted, so the button does nothing.
    if (!m_selected || !m_selected->id)
        return;
    // The id is copied into the lambda, so the deletion does not depend on m_selected while the
    // dialog is open.
    const qint64 id = *m_selected->id;
    auto* dialog = new KonfirmasiHapusDialog(QStringLiteral("Yakin hapus barang ini?"), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &KonfirmasiHapusDialog::confirmed, this, [this, dialog, id] {
        auto& controller = BarangController::instance();
        if (!controller.deleteBarang(id))
            return;  // the dialog stays open and the item stays
        // Accepting closes the dialog, and WA_DeleteOnClose then deletes it.
        dialog->accept();
        // After a delete the controller and the panel return to their empty state, like after a
        // save.
        controller.newBarang();
        _batal();
    });
    dialog->open();
}

void BarangView::_labelHarga() {
    auto* dialog = new LabelHargaDialog(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

void BarangView::_kartuStok() {
    if (!m_selected)
        return;
    // The dialog gets the shown item and opens window-modal; it deletes itself on close.
    auto* dialog = new KartuStokDialog(*m_selected, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}
