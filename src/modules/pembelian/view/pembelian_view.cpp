/*
 * Builds the purchase page: a left column for entering lines (quantity, optional expiry and batch,
 * and a search box) above a card list of the lines, and a right panel with the supplier, credit
 * payment with its down payment, the grand total and the save button. Searches go through _cari,
 * which adds an exact-code or single match with _tambah or opens a picker when there are several.
 * _tambah checks the quantity and lot, adds to m_daftar and resets the inputs. Each successful
 * add, edit, remove or save ends with _refreshLines, which refills the list model, switches
 * between the empty label and the list, and rewrites the total. _simpan passes the lines and their
 * lots to PembelianController and, on success, clears the page and reloads the shared item and
 * supplier lists.
 */
#include "modules/pembelian/view/pembelian_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "core/config/app_color.h"
#include "core/config/page_titles.h"
#include "core/util/format.h"
#include "core/util/qty.h"
#include "core/widget/base_layout.h"
#include "core/widget/input_formatters.h"
#include "core/widget/kartu_delegate.h"
#include "core/widget/kartu_list_model.h"
#include "core/widget/notice.h"
#include "core/widget/pilihan_dialog.h"
#include "modules/barang/controller/barang_controller.h"
#include "modules/pembelian/controller/pembelian_controller.h"
#include "modules/pembelian/view/edit_pembelian_dialog.h"
#include "modules/supplier/controller/supplier_controller.h"

namespace {
// Indices into m_linesStack, in the order _buildLeft adds its pages: the "Belum ada barang" label
// first, then the list.
enum LinesPage { NoLines, Lines };
}

// Places the left column and the right panel at a 7:3 width ratio. _refreshLines at the end needs
// m_linesModel, m_linesStack and m_grandTotal, which exist only once both build methods have run.
PembelianView::PembelianView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pembelianView"));
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    row->addWidget(_buildLeft(), 7);
    row->addWidget(_buildRight(), 3);

    const PageTitle t = PageTitles::forRoute(QStringLiteral("/pembelian"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new BaseLayout(t.title, t.subtitle, content, QStringLiteral("/pembelian")));

    // Single shot and restarted on every keystroke, so the search runs 500 ms after the last
    // change, using the text saved in m_pendingText.
    m_searchTimer = new QTimer(this);
    m_searchTimer->setSingleShot(true);
    m_searchTimer->setInterval(500);
    connect(m_searchTimer, &QTimer::timeout, this, [this] { _cari(m_pendingText); });

    auto& suppliers = SupplierController::instance();
    // Connected before loadSuppliers, so a suppliersChanged signal caused by that load reaches
    // _refreshSuppliers.
    connect(&suppliers, &SupplierController::suppliersChanged, this, &PembelianView::_refreshSuppliers);
    suppliers.loadSuppliers();
    _refreshLines();
    // Deferred to the event loop so focus is set once the page is in place; because m_searchField
    // is the context object, the call is dropped if the field is destroyed first.
    QTimer::singleShot(0, m_searchField, [this] { m_searchField->setFocus(); });
}

QWidget* PembelianView::_buildLeft() {
    auto* box = new QWidget;
    auto* col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    auto* inputs = new QHBoxLayout;
    auto* qtyCol = new QVBoxLayout;
    qtyCol->addWidget(new QLabel(QStringLiteral("QTY")));
    // Starts at "1", and _tambah sets it back to "1" after each line; text that cannot be parsed
    // also counts as 1.
    m_qty = new QLineEdit(QStringLiteral("1"));
    m_qty->setObjectName(QStringLiteral("qtyField"));
    m_qty->setFixedWidth(90);
    m_qty->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    qtyCol->addWidget(m_qty);
    inputs->addLayout(qtyCol);
    // The lot of the next line, both optional: Tab from the quantity reaches them, Enter moves on.
    auto* tglCol = new QVBoxLayout;
    tglCol->addWidget(new QLabel(QStringLiteral("Kedaluwarsa")));
    m_tglKedaluwarsa = new QLineEdit;
    m_tglKedaluwarsa->setObjectName(QStringLiteral("tglKedaluwarsaField"));
    m_tglKedaluwarsa->setPlaceholderText(QStringLiteral("dd/mm/yyyy"));
    m_tglKedaluwarsa->setFixedWidth(110);
    tglCol->addWidget(m_tglKedaluwarsa);
    inputs->addLayout(tglCol);
    auto* batchCol = new QVBoxLayout;
    batchCol->addWidget(new QLabel(QStringLiteral("Batch")));
    m_batch = new QLineEdit;
    m_batch->setObjectName(QStringLiteral("batchField"));
    m_batch->setMaxLength(kBatchMaks);
    m_batch->setFixedWidth(110);
    batchCol->addWidget(m_batch);
    inputs->addLayout(batchCol);
    auto* searchCol = new QVBoxLayout;
    // A blank label keeps the search field level with the labelled fields beside it.
    searchCol->addWidget(new QLabel(QStringLiteral(" ")));
    m_searchField = new QLineEdit;
    m_searchField->setObjectName(QStringLiteral("searchField"));
    m_searchField->setPlaceholderText(QStringLiteral("⌕  Cari Barang / Scan Barcode"));
    searchCol->addWidget(m_searchField);
    inputs->addLayout(searchCol, 1);
    col->addLayout(inputs);

    // Quantity, Enter, then the code or name.
    connect(m_qty, &QLineEdit::returnPressed, this, [this] { m_searchField->setFocus(); });
    connect(m_tglKedaluwarsa, &QLineEdit::returnPressed, this, [this] { m_batch->setFocus(); });
    connect(m_batch, &QLineEdit::returnPressed, this, [this] { m_searchField->setFocus(); });
    // Typing "gula" quickly restarts the timer four times, so only one search runs, for "gula",
    // half a second after the last key.
    connect(m_searchField, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_pendingText = text;
        m_searchTimer->start();
    });
    // Stopping the timer first keeps the same text from being searched a second time when the
    // debounce would have fired.
    connect(m_searchField, &QLineEdit::returnPressed, this, [this] {
        m_searchTimer->stop();
        _cari(m_searchField->text());
    });

    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("linesCard"));
    card->setStyleSheet(
        QStringLiteral("#linesCard { background: white; border: 1px solid #E0E0E0; border-radius: 10px; }"));
    auto* cardLayout = new QVBoxLayout(card);
    m_linesStack = new QStackedWidget;
    auto* empty = new QLabel(QStringLiteral("Belum ada barang"));
    empty->setObjectName(QStringLiteral("emptyLinesLabel"));
    empty->setAlignment(Qt::AlignCenter);
    empty->setStyleSheet(QStringLiteral("color: #9E9E9E;"));
    m_linesStack->addWidget(empty);
    // tombolDiklik hands back a button's name ("editLineButton" or "hapusLineButton"), and the
    // handler below compares against it.
    auto* delegate = new KartuDelegate({{QStringLiteral("editLineButton"), QStringLiteral("✎"),
                                         QColor::fromRgba(0xFF1565C0), QStringLiteral("Edit"), 36},
                                        {QStringLiteral("hapusLineButton"), QStringLiteral("✕"),
                                         QColor::fromRgba(0xFFC62828), QStringLiteral("Hapus"), 36}},
                                       nullptr, 56);
    // The model asks _baris for every role. The lot is looked up in m_daftar.lots() by the number
    // the model passes; QList::value returns a default LotPembelian when that list has no such
    // entry, so the subtitle then shows no expiry or batch.
    m_linesModel = new KartuListModel<CartItemModel>(
        [this](const CartItemModel& line, int nomor, int role) {
            return _baris(line, m_daftar.lots().value(nomor), role);
        },
        this);
    auto* lines = KartuDelegate::buatList(QStringLiteral("lineList"), delegate);
    lines->setModel(m_linesModel);
    // _editLine checks its own range. Removal is checked here against the line count, so a click
    // on a stale index does nothing.
    connect(delegate, &KartuDelegate::tombolDiklik, this, [this](const QModelIndex& index, const QString& t) {
        if (t == QLatin1String("editLineButton")) {
            _editLine(index.row());
        } else if (t == QLatin1String("hapusLineButton") && index.row() < m_daftar.lines().size()) {
            m_daftar.hapus(index.row());
            _refreshLines();
        }
    });
    m_linesStack->addWidget(lines);
    cardLayout->addWidget(m_linesStack);
    col->addWidget(card, 1);
    return box;
}

QWidget* PembelianView::_buildRight() {
    auto* box = new QFrame;
    box->setObjectName(QStringLiteral("pembelianPanel"));
    box->setStyleSheet(QStringLiteral("#pembelianPanel { background: white; border-radius: 10px; }"));
    auto* col = new QVBoxLayout(box);
    m_supplier = new QComboBox;
    m_supplier->setObjectName(QStringLiteral("supplierCombo"));
    // A long supplier name is cut in the box, not allowed to widen the panel beyond the window.
    m_supplier->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Twelve characters set the minimum width the combo asks for; longer names are cut off.
    m_supplier->setMinimumContentsLength(12);
    // With nothing chosen (index -1) the placeholder shows, and _simpan treats -1 as no supplier.
    m_supplier->setPlaceholderText(QStringLiteral("Pilih Supplier (Opsional)"));
    col->addWidget(m_supplier);
    m_tempo = new QCheckBox(QStringLiteral("Bayar Tempo (Hutang)"));
    m_tempo->setObjectName(QStringLiteral("tempoCheck"));
    connect(m_tempo, &QCheckBox::toggled, this, &PembelianView::_setTempo);
    col->addWidget(m_tempo);

    m_dpBox = new QWidget;
    auto* dpCol = new QVBoxLayout(m_dpBox);
    dpCol->setContentsMargins(0, 0, 0, 0);
    dpCol->addWidget(new QLabel(QStringLiteral("DP / Bayar Awal (Opsional)")));
    auto* dpRow = new QHBoxLayout;
    dpRow->addWidget(new QLabel(QStringLiteral("Rp ")));
    m_dp = new QLineEdit;
    m_dp->setObjectName(QStringLiteral("dpField"));
    m_dp->setInputMethodHints(Qt::ImhDigitsOnly);
    InputFormatters::attach(m_dp, InputFormatters::Kind::Thousands);
    dpRow->addWidget(m_dp, 1);
    dpCol->addLayout(dpRow);
    // Stays hidden until the credit box is ticked; _setTempo toggles it.
    m_dpBox->setVisible(false);
    col->addWidget(m_dpBox);
    col->addStretch(1);

    col->addWidget(new QLabel(QStringLiteral("Grand Total")));
    m_grandTotal = new QLabel;
    m_grandTotal->setObjectName(QStringLiteral("grandTotalLabel"));
    m_grandTotal->setStyleSheet(
        QStringLiteral("font-size: 28px; font-weight: bold; color: %1;").arg(AppColor::primary().name()));
    col->addWidget(m_grandTotal);
    auto* simpan = new QPushButton(QStringLiteral("SIMPAN PEMBELIAN"));
    simpan->setObjectName(QStringLiteral("simpanPembelianButton"));
    simpan->setStyleSheet(QStringLiteral("background: %1; color: white; font-weight: bold; padding: 12px;"
                                         " border-radius: 8px;")
                              .arg(AppColor::primary().name()));
    connect(simpan, &QPushButton::clicked, this, &PembelianView::_simpan);
    col->addWidget(simpan);
    return box;
}

// Empty text does nothing, so clearing the field, which fires textChanged and starts the timer,
// never searches. Otherwise an exact code match is added at once, no match shows an error, one
// match is added, and several matches open a picker.
void PembelianView::_cari(const QString& text) {
    if (text.isEmpty())
        return;
    // Reloaded for every search, so items changed elsewhere, such as by refreshBarang after a
    // save, are seen.
    m_search.setItems(BarangController::instance().items());
    // A scanned or typed code adds its unit at once, as at the cashier.
    if (const auto persis = m_search.kodePersis(text)) {
        _tambah(*persis);
        return;
    }
    const QList<PembelianEntry> found = m_search.cari(text);
    if (found.isEmpty()) {
        Notice::error(this, QStringLiteral("Barang tidak ditemukan!"));
        m_searchField->clear();
        // clear() fires textChanged and starts the timer; stopping it drops that empty search.
        m_searchTimer->stop();
        return;
    }
    if (found.size() == 1) {
        _tambah(found.first());
        return;
    }
    QList<QStringList> rows;
    rows.reserve(found.size());
    // Each choice shows the item and its unit, for example "Gula (kg)", so the same item in two
    // units can be told apart.
    for (const PembelianEntry& e : found)
        rows << QStringList{e.barang.namaBarang + QStringLiteral(" (") + e.unit.satuan + QStringLiteral(")")};
    auto* dialog = new PilihanDialog(
        QStringLiteral("Pilih Barang (") + PembelianSearch::keyword(text) + QStringLiteral(")"), {}, rows,
        this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->resize(400, 400);
    // found is captured by value, so the chosen row indexes the list this picker was built from
    // even if another search runs meanwhile.
    connect(dialog, &PilihanDialog::dipilih, this, [this, found](int row) {
        _tambah(found.at(row));
        PilihanDialog::fokusSetelahnya(m_searchField);
    });
    dialog->open();
}

// The quantity comes from the field, defaulting to 1. periksaJumlah and periksaLot return a
// non-empty message on rejection; the line is then not added and every input keeps its text so it
// can be corrected.
void PembelianView::_tambah(const PembelianEntry& entry) {
    const double qty = Qty::parse(m_qty->text()).value_or(1);
    if (const QString salah = DaftarPembelian::periksaJumlah(qty); !salah.isEmpty()) {
        Notice::error(this, salah);
        return;
    }
    LotPembelian lot;
    // On success this also fills lot from the two texts, and that lot is stored with the line.
    if (const QString salah = DaftarPembelian::periksaLot(m_tglKedaluwarsa->text(), m_batch->text(), &lot);
        !salah.isEmpty()) {
        Notice::error(this, salah);
        // The lot error is about the expiry or batch text, so focus goes to the expiry field with
        // its text selected for retyping.
        m_tglKedaluwarsa->setFocus();
        m_tglKedaluwarsa->selectAll();
        return;
    }
    m_daftar.tambah(entry, qty, lot);
    m_searchField->clear();
    // clear() just started the debounce timer through textChanged; stopping it avoids a pointless
    // search.
    m_searchTimer->stop();
    m_qty->setText(QStringLiteral("1"));
    m_tglKedaluwarsa->clear();
    m_batch->clear();
    m_searchField->setFocus();
    _refreshLines();
}

void PembelianView::_refreshLines() {
    // Setting the whole list each time keeps rows and their indices aligned with m_daftar, which
    // the edit and remove buttons use.
    m_linesModel->setRows(m_daftar.lines());
    m_linesStack->setCurrentIndex(m_daftar.isEmpty() ? NoLines : Lines);
    m_grandTotal->setText(Format::currencyIdr(m_daftar.grandTotal()));
}

// Example subtitle: a line of 2 in unit "dus" with an expiry and batch "A1" reads "2 x dus @
// <price>  ·  Exp <day/month/year>  ·  Batch A1". The expiry is stored in ISO form and reformatted
// here. Roles not handled return an invalid QVariant.
QVariant PembelianView::_baris(const CartItemModel& line, const LotPembelian& lot, int role) {
    switch (role) {
        case Qt::DisplayRole:
            return line.barang.namaBarang;
        case KartuDelegate::SubjudulRole: {
            QString text = Qty::format(line.qty) + QStringLiteral(" x ") + line.satuan +
                           QStringLiteral(" @ ") + Format::currencyIdr(line.harga);
            if (!lot.tglKedaluwarsa.isEmpty())
                text +=
                    QStringLiteral("  ·  Exp ") +
                    QDate::fromString(lot.tglKedaluwarsa, Qt::ISODate).toString(QStringLiteral("dd/MM/yyyy"));
            if (!lot.batch.isEmpty())
                text += QStringLiteral("  ·  Batch ") + lot.batch;
            return text;
        }
        case KartuDelegate::SubjudulWarnaRole:
            return QColor::fromRgba(0xFF616161);
    }
    return {};
}

void PembelianView::_editLine(int index) {
    // Guards against a stale row from the delegate.
    if (index < 0 || index >= m_daftar.lines().size())
        return;
    auto* dialog = new EditPembelianDialog(m_daftar.lines().at(index), m_daftar.lots().value(index), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // An invalid input shows its error over the dialog and leaves it open, so the typed values can
    // be corrected. The lot is checked before ubah, so a bad lot leaves the line untouched.
    connect(dialog, &EditPembelianDialog::simpan, this,
            [this, dialog, index](const QString& jumlah, const QString& harga, const QString& tgl,
                                  const QString& batch) {
                if (const QString salah = DaftarPembelian::periksaLot(tgl, batch); !salah.isEmpty()) {
                    Notice::error(dialog, salah);
                    return;
                }
                // ubah returns false when it rejects the amount or price; the message comes from
                // periksaJumlah on the typed amount, with unparsable text counted as 1.
                if (!m_daftar.ubah(index, jumlah, harga)) {
                    Notice::error(dialog, DaftarPembelian::periksaJumlah(Qty::parse(jumlah).value_or(1)));
                    return;
                }
                m_daftar.ubahLot(index, tgl, batch);
                dialog->accept();
                _refreshLines();
            });
    // Back to the search field however the dialog closed: the next scan lands there.
    connect(dialog, &QDialog::finished, this, [this] { PilihanDialog::fokusSetelahnya(m_searchField); });
    // open() makes the dialog window-modal, so the page's remove button cannot shift lines while
    // it is up, and the captured index keeps pointing at the same line.
    dialog->open();
}

// Rebuilds the combo from SupplierController in the same order as its list, which _simpan relies
// on when it maps the combo index back to a supplier.
void PembelianView::_refreshSuppliers() {
    const auto& list = SupplierController::instance().suppliers();
    // Read before clear(), which changes the current item. The choice is restored by id; if that
    // supplier is gone, findData gives -1 and nothing stays selected.
    const QVariant chosen = m_supplier->currentData();
    m_supplier->clear();
    for (const SupplierModel& s : list)
        m_supplier->addItem(s.nama, s.id ? QVariant(*s.id) : QVariant());
    m_supplier->setCurrentIndex(chosen.isValid() ? m_supplier->findData(chosen) : -1);
}

void PembelianView::_setTempo(bool tempo) {
    // A down payment typed before the box was unticked is not carried into a later credit
    // purchase.
    m_dp->clear();
    m_dpBox->setVisible(tempo);
}

void PembelianView::_simpan() {
    if (m_daftar.isEmpty())
        return;
    std::optional<SupplierModel> supplier;
    const int at = m_supplier->currentIndex();
    // The combo index equals the index in the controller's list because _refreshSuppliers fills it
    // in that order; the bounds check covers a list that has since shrunk.
    if (at >= 0 && at < SupplierController::instance().suppliers().size())
        supplier = SupplierController::instance().suppliers().at(at);
    const bool tempo = m_tempo->isChecked();
    if (tempo && !supplier) {
        Notice::error(this, QStringLiteral("Pilih Supplier jika ingin membayar secara Tempo!"));
        return;
    }
    const double grandTotal = m_daftar.grandTotal();
    // Credit pays only what the DP field holds; cash pays the whole grand total.
    const double bayar = tempo ? Format::parseAmount(m_dp->text()) : grandTotal;
    QString error;
    if (!PembelianController::instance().simpanPembelian(m_daftar.lines(), QString(), tempo, supplier, bayar,
                                                         grandTotal, &error, nullptr, m_daftar.lots())) {
        // The lines stay for another try.
        Notice::error(this, QStringLiteral("Gagal menyimpan pembelian: ") + error);
        return;
    }
    // Ids are collected before m_daftar.clear() empties the lines; lines whose item has no id are
    // skipped.
    QList<qint64> ids;
    for (const CartItemModel& line : m_daftar.lines())
        if (line.barang.id)
            ids << *line.barang.id;
    m_daftar.clear();
    m_supplier->setCurrentIndex(-1);
    // Unticking fires _setTempo when the box was ticked, which hides the DP box; the clear below
    // also covers the case where it was already off.
    m_tempo->setChecked(false);
    m_dp->clear();
    _refreshLines();
    // The shared lists show the new stock, cost and debt.
    BarangController::instance().refreshBarang(ids);
    SupplierController::instance().loadSuppliers();
    Notice::success(this, QStringLiteral("Pembelian sukses tersimpan!"));
    m_searchField->setFocus();
}
