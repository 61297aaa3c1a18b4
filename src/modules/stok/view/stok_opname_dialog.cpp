/*
 * Runs a stock take session through the StokOpnameController singleton, on two stacked pages: a
 * start page that picks the scope (all items, one category or one supplier) and a session page for
 * counting. _muat reads the active session and picks the page, so it runs again after a session
 * starts or is cancelled. On the session page, _scan looks items up and _catat records each count.
 * Both keep the local counters m_jumlahDihitung and m_jumlahBelum in step instead of recounting.
 * m_belumUsang defers reading the uncounted list until its tab is shown. _posting asks for
 * confirmation, then posts in the background while a progress dialog follows it.
 */
#include "modules/stok/view/stok_opname_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "core/platform/clock.h"
#include "core/util/qty.h"
#include "core/util/tanggal.h"
#include "core/widget/konfirmasi_hapus_dialog.h"
#include "core/widget/notice.h"
#include "core/widget/pilihan_dialog.h"
#include "modules/stok/model/opname_list_model.h"

namespace {

// Values match the order the pages are added to m_stack in the constructor: the start page at 0,
// the session page at 1.
enum Halaman { Mulai, Sesi };

// Builds a read-only view where one whole row is selected at a time and the columns share the
// view's width evenly.
QTableView* tabel(OpnameListModel* model, const QString& name) {
    auto* t = new QTableView;
    t->setObjectName(name);
    t->setModel(model);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setWordWrap(false);
    t->verticalHeader()->hide();
    // Same height for every row: the view need not measure rows it fetched but does not show.
    t->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    t->verticalHeader()->setDefaultSectionSize(30);
    t->horizontalHeader()->setStretchLastSection(false);
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    t->horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { font-weight: bold; }"));
    return t;
}

}  // namespace

// Both models are created before the pages, because _buildSesi hands them to tabel; _muat comes
// last because it touches widgets from both pages.
StokOpnameDialog::StokOpnameDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("stokOpnameDialog"));
    setWindowTitle(QStringLiteral("Stock Opname"));
    // Fits a 1366x768 screen with the window's frame and the taskbar.
    // On a smaller window it takes what the window has, less a margin.
    const QSize ruang = parent ? parent->window()->size() - QSize(40, 40) : QSize(1040, 620);
    // Example: a parent window of 1366x728 gives ruang 1326x688, so the size is 1040x620; a parent
    // window of 900x600 gives 860x560. Without a parent the size is 1040x620.
    resize(qMin(1040, ruang.width()), qMin(620, ruang.height()));
    // The two models differ only in their Jenis; both are owned by the dialog.
    m_dihitung = new OpnameListModel(OpnameListModel::Jenis::Dihitung, this);
    m_belum = new OpnameListModel(OpnameListModel::Jenis::BelumDihitung, this);
    auto* col = new QVBoxLayout(this);
    m_stack = new QStackedWidget;
    m_stack->addWidget(_buildMulai());
    m_stack->addWidget(_buildSesi());
    col->addWidget(m_stack, 1);
    _muat();
}

QWidget* StokOpnameDialog::_buildMulai() {
    auto* box = new QWidget;
    auto* col = new QVBoxLayout(box);
    auto* judul = new QLabel(QStringLiteral("MULAI STOCK OPNAME"));
    judul->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold; color: #1565C0;"));
    col->addWidget(judul);
    col->addWidget(new QLabel(QStringLiteral("Barang yang dihitung")));
    m_lingkup = new QComboBox;
    m_lingkup->setObjectName(QStringLiteral("lingkupCombo"));
    // Each entry stores its Lingkup as an int, which _isiNilaiLingkup and _mulai cast back.
    m_lingkup->addItem(QStringLiteral("Semua barang"), int(StokOpnameController::Lingkup::Semua));
    m_lingkup->addItem(QStringLiteral("Satu kategori"), int(StokOpnameController::Lingkup::Kategori));
    m_lingkup->addItem(QStringLiteral("Satu supplier"), int(StokOpnameController::Lingkup::Supplier));
    col->addWidget(m_lingkup);
    m_nilai = new QComboBox;
    m_nilai->setObjectName(QStringLiteral("nilaiLingkupCombo"));
    // Stays disabled until _isiNilaiLingkup sees a scope other than Semua; _muat calls it to set
    // the first state.
    m_nilai->setEnabled(false);
    col->addWidget(m_nilai);
    // Changing the scope empties and refills the value list.
    connect(m_lingkup, &QComboBox::currentIndexChanged, this, &StokOpnameDialog::_isiNilaiLingkup);
    auto* mulai = new QPushButton(QStringLiteral("Mulai Stock Opname"));
    mulai->setObjectName(QStringLiteral("mulaiOpnameButton"));
    // Enter on the start page starts the session.
    mulai->setDefault(true);
    mulai->setStyleSheet(QStringLiteral(
        "background: #1565C0; color: white; font-weight: bold; padding: 10px; border-radius: 8px;"));
    connect(mulai, &QPushButton::clicked, this, &StokOpnameDialog::_mulai);
    col->addWidget(mulai);
    auto* info = new QLabel(QStringLiteral(
        "Selama stock opname, penjualan tetap boleh berjalan: selisih dihitung terhadap stok saat barang "
        "dihitung, ditambah pergerakan sesudahnya."));
    info->setWordWrap(true);
    info->setStyleSheet(QStringLiteral("color: #616161;"));
    col->addWidget(info);
    col->addStretch(1);
    return box;
}

QWidget* StokOpnameDialog::_buildSesi() {
    auto* box = new QWidget;
    auto* col = new QVBoxLayout(box);
    m_judul = new QLabel;
    m_judul->setObjectName(QStringLiteral("opnameJudulLabel"));
    m_judul->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: bold; color: #1565C0;"));
    col->addWidget(m_judul);

    auto* input = new QHBoxLayout;
    auto* qtyCol = new QVBoxLayout;
    qtyCol->addWidget(new QLabel(QStringLiteral("Jumlah")));
    m_qty = new QLineEdit(QStringLiteral("1"));
    m_qty->setObjectName(QStringLiteral("qtyField"));
    m_qty->setFixedWidth(90);
    m_qty->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    qtyCol->addWidget(m_qty);
    input->addLayout(qtyCol);
    auto* scanCol = new QVBoxLayout;
    scanCol->addWidget(new QLabel(QStringLiteral("Scan / Kode / Nama Barang")));
    m_scan = new QLineEdit;
    m_scan->setObjectName(QStringLiteral("scanField"));
    m_scan->setPlaceholderText(QStringLiteral("Scan barcode lalu Enter..."));
    scanCol->addWidget(m_scan);
    input->addLayout(scanCol, 1);
    m_ganti = new QCheckBox(QStringLiteral("Koreksi (ganti jumlah, bukan tambah)"));
    m_ganti->setObjectName(QStringLiteral("gantiCheck"));
    input->addWidget(m_ganti, 0, Qt::AlignBottom);
    col->addLayout(input);
    // Enter in the quantity field moves to the scan field, so the keyboard flow is quantity,
    // Enter, scan, Enter.
    connect(m_qty, &QLineEdit::returnPressed, this, [this] { m_scan->setFocus(); });
    connect(m_scan, &QLineEdit::returnPressed, this, &StokOpnameDialog::_scan);

    m_tabs = new QTabWidget;
    m_tabs->setObjectName(QStringLiteral("opnameTabs"));
    m_dihitungTable = tabel(m_dihitung, QStringLiteral("dihitungTable"));
    m_belumTable = tabel(m_belum, QStringLiteral("belumDihitungTable"));
    // Lets eventFilter turn the Delete key on the counted list into a removal.
    m_dihitungTable->installEventFilter(this);
    m_tabs->addTab(m_dihitungTable, QStringLiteral("Sudah Dihitung"));
    m_tabs->addTab(m_belumTable, QStringLiteral("Belum Dihitung"));
    // The uncounted list is read only when its tab (index 1) is shown and something has marked it
    // stale. The flag is cleared before reading, so a failed read is not repeated on later visits
    // until another change marks the list stale again.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 1 && m_belumUsang && m_sesi) {
            m_belumUsang = false;
            QString error;
            if (!m_belum->reload(m_sesi->id, &error))
                Notice::error(this, error);
        }
    });
    col->addWidget(m_tabs, 1);

    m_ringkasan = new QLabel;
    m_ringkasan->setObjectName(QStringLiteral("ringkasanLabel"));
    col->addWidget(m_ringkasan);
    // Read by _posting when the confirmation question is built.
    m_nolkan = new QCheckBox(QStringLiteral("Jadikan 0 stok barang yang belum dihitung"));
    m_nolkan->setObjectName(QStringLiteral("nolkanCheck"));
    col->addWidget(m_nolkan);

    auto* buttons = new QHBoxLayout;
    auto* hapus = new QPushButton(QStringLiteral("Hapus Hitungan (Del)"));
    hapus->setObjectName(QStringLiteral("hapusHitunganButton"));
    connect(hapus, &QPushButton::clicked, this, &StokOpnameDialog::_hapusTerpilih);
    auto* batal = new QPushButton(QStringLiteral("Batalkan Opname"));
    batal->setObjectName(QStringLiteral("batalkanOpnameButton"));
    batal->setStyleSheet(QStringLiteral("color: #C62828;"));
    connect(batal, &QPushButton::clicked, this, &StokOpnameDialog::_batalkanSesi);
    auto* tutup = new QPushButton(QStringLiteral("Simpan & Tutup"));
    tutup->setObjectName(QStringLiteral("tutupButton"));
    tutup->setAutoDefault(false);
    connect(tutup, &QPushButton::clicked, this, &QDialog::accept);
    auto* posting = new QPushButton(QStringLiteral("Posting"));
    posting->setObjectName(QStringLiteral("postingButton"));
    posting->setAutoDefault(false);
    posting->setStyleSheet(QStringLiteral(
        "background: #1565C0; color: white; font-weight: bold; padding: 8px 18px; border-radius: 6px;"));
    connect(posting, &QPushButton::clicked, this, &StokOpnameDialog::_posting);
    // None of these buttons acts as the dialog's default. Enter in the quantity or scan field is
    // therefore left to their returnPressed handlers instead of clicking one of these buttons.
    for (QPushButton* b : {hapus, batal, tutup})
        b->setAutoDefault(false);
    buttons->addWidget(hapus);
    buttons->addWidget(batal);
    buttons->addStretch(1);
    buttons->addWidget(tutup);
    buttons->addWidget(posting);
    col->addLayout(buttons);
    return box;
}

// Returning true keeps the table from handling Delete itself; every other event goes to the base
// class.
bool StokOpnameDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_dihitungTable && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        _hapusTerpilih();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// The error is shown on the next event-loop turn, so a notice raised while the constructor runs
// comes after the caller has opened the dialog.
void StokOpnameDialog::_muat() {
    QString error;
    m_sesi = StokOpnameController::instance().sesiAktif(&error);
    if (!error.isEmpty())
        QTimer::singleShot(0, this, [this, error] { Notice::error(this, error); });
    // With no active session, both lists are emptied and the scope controls are set back to their
    // first state.
    if (!m_sesi) {
        m_dihitung->clear();
        m_belum->clear();
        m_stack->setCurrentIndex(Mulai);
        _isiNilaiLingkup();
        // Focus is also deferred, since the dialog is not shown yet when the constructor runs.
        QTimer::singleShot(0, m_lingkup, [this] { m_lingkup->setFocus(); });
        return;
    }
    m_stack->setCurrentIndex(Sesi);
    // The title carries the session number, its scope label and its start time, formatted against
    // the current clock.
    m_judul->setText(QStringLiteral("STOCK OPNAME %1  ·  %2  ·  mulai %3")
                         .arg(m_sesi->noOpname, m_sesi->lingkupLabel(),
                              Tanggal::format(m_sesi->createdAt, Clock::instance().now())));
    _segarkan();
    QTimer::singleShot(0, m_scan, [this] { m_scan->setFocus(); });
}

// Semua leaves the value list empty and disabled; the other two scopes fill it from the
// controller.
void StokOpnameDialog::_isiNilaiLingkup() {
    const auto lingkup = StokOpnameController::Lingkup(m_lingkup->currentData().toInt());
    m_nilai->clear();
    m_nilai->setEnabled(lingkup != StokOpnameController::Lingkup::Semua);
    if (lingkup == StokOpnameController::Lingkup::Kategori)
        m_nilai->addItems(StokOpnameController::instance().kategoriPilihan());
    else if (lingkup == StokOpnameController::Lingkup::Supplier)
        m_nilai->addItems(StokOpnameController::instance().supplierPilihan());
}

// For Semua, m_nilai is empty, so its current text is an empty string. On success the session is
// read back through _muat rather than taken from mulai.
void StokOpnameDialog::_mulai() {
    QString error;
    const auto lingkup = StokOpnameController::Lingkup(m_lingkup->currentData().toInt());
    if (!StokOpnameController::instance().mulai(lingkup, m_nilai->currentText(), &error)) {
        Notice::error(this, error);
        return;
    }
    _muat();
}

// Reads both counts and the counted list from the controller, falling back to 0 for a count it
// cannot give. The calls share one error string, and one notice is shown at the end if it is
// non-empty.
void StokOpnameDialog::_segarkan() {
    if (!m_sesi)
        return;
    QString error;
    auto& c = StokOpnameController::instance();
    m_jumlahDihitung = c.jumlahDihitung(m_sesi->id, &error).value_or(0);
    m_jumlahBelum = c.jumlahBelumDihitung(m_sesi->id, &error).value_or(0);
    m_dihitung->reload(m_sesi->id, &error);
    // The uncounted list is read now only if its tab is on screen; otherwise it waits for the tab
    // change handler.
    m_belumUsang = true;
    if (m_tabs->currentIndex() == 1) {
        m_belumUsang = false;
        m_belum->reload(m_sesi->id, &error);
    }
    _tulisJumlah();
    if (!error.isEmpty())
        Notice::error(this, error);
}

// Only writes the stored counters; nothing is read from the controller here.
void StokOpnameDialog::_tulisJumlah() {
    m_tabs->setTabText(0, QStringLiteral("Sudah Dihitung (%1)").arg(m_jumlahDihitung));
    m_tabs->setTabText(1, QStringLiteral("Belum Dihitung (%1)").arg(m_jumlahBelum));
    m_ringkasan->setText(QStringLiteral("%1 barang sudah dihitung, %2 barang belum dihitung.")
                             .arg(m_jumlahDihitung)
                             .arg(m_jumlahBelum));
}

// Empty text or no session does nothing. A lookup error keeps the text for another try; no match
// clears it; one match is recorded at once; several matches open a picker.
void StokOpnameDialog::_scan() {
    const QString text = m_scan->text().trimmed();
    if (text.isEmpty() || !m_sesi)
        return;
    QString error;
    const auto found = StokOpnameController::instance().cari(text, &error);
    if (!error.isEmpty()) {
        Notice::error(this, error);
        return;
    }
    if (found.isEmpty()) {
        Notice::error(this, QStringLiteral("Barang tidak ditemukan!"));
        m_scan->clear();
        return;
    }
    if (found.size() == 1) {
        _catat(found.first());
        return;
    }
    // Rows keep the order of found, so the row index the picker reports indexes found directly.
    QList<QStringList> rows;
    for (const auto& t : found)
        rows << QStringList{t.barang.kodeItem, t.barang.namaBarang, Qty::format(t.barang.stok), t.satuan};
    const QList<PilihanDialog::Kolom> kolom{
        {QStringLiteral("Kode Item"), Qt::AlignLeft | Qt::AlignVCenter, 110, 0, true},
        {QStringLiteral("Nama Item"), Qt::AlignLeft | Qt::AlignVCenter, 0, 3, false},
        {QStringLiteral("Stok"), Qt::AlignRight | Qt::AlignVCenter, 0, 1, false},
        {QStringLiteral("Satuan"), Qt::AlignCenter, 0, 1, false},
    };
    auto* dialog = new PilihanDialog(
        QStringLiteral("⌕  Daftar Item (Kata Kunci: ") + text + QStringLiteral(")"), kolom, rows, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->resize(760, 460);
    // found is captured by value because the picker is opened without blocking, and _scan has
    // returned by the time a row is chosen.
    connect(dialog, &PilihanDialog::dipilih, this, [this, found](int row) {
        _catat(found.at(row));
        PilihanDialog::fokusSetelahnya(m_scan);
    });
    connect(dialog, &QDialog::rejected, this, [this] { PilihanDialog::fokusSetelahnya(m_scan); });
    dialog->open();
}

// Unparseable quantity text becomes -1 in replace mode and 1 otherwise; for example, an empty
// field with the box unticked adds 1. The last argument but three, !ganti, tells hitung to add
// rather than replace.
void StokOpnameDialog::_catat(const StokOpnameController::Temuan& temuan) {
    const bool ganti = m_ganti->isChecked();
    const double qty = Qty::parse(m_qty->text()).value_or(ganti ? -1 : 1);
    QString error;
    double total = 0;
    bool baru = false;
    if (!StokOpnameController::instance().hitung(m_sesi->id, *temuan.barang.id, qty, temuan.pengali, !ganti,
                                                 &error, &total, &baru)) {
        Notice::error(this, error);
        // On failure the scan text is selected, so the next scan overwrites it.
        m_scan->selectAll();
        return;
    }
    // total is the item's count after this entry, as returned by hitung, shown in its base unit.
    Notice::show(this,
                 QStringLiteral("%1: %2 %3 terhitung")
                     .arg(temuan.barang.namaBarang, Qty::format(total), temuan.barang.satuanDasar),
                 Notice::Kind::Success, 2500);
    m_scan->clear();
    m_qty->setText(QStringLiteral("1"));
    m_ganti->setChecked(false);
    // When hitung reports the item as new to the session, one item moves from uncounted to
    // counted: 10 and 40 become 11 and 39.
    if (baru) {
        ++m_jumlahDihitung;
        --m_jumlahBelum;
        m_belumUsang = true;
    }
    // The counted tab is brought forward so the new entry is visible.
    m_tabs->setCurrentIndex(0);
    // The latest count comes first: only the first page is read again.
    m_dihitung->reload(m_sesi->id);
    _tulisJumlah();
    m_scan->setFocus();
}

// Removes the count of the row selected in the counted list, identified by its IdBarangRole. It
// moves the counters back the opposite way from _catat.
void StokOpnameDialog::_hapusTerpilih() {
    if (!m_sesi)
        return;
    const QModelIndex current = m_dihitungTable->currentIndex();
    if (!current.isValid()) {
        Notice::error(this, QStringLiteral("Pilih barang di daftar yang sudah dihitung."));
        return;
    }
    QString error;
    if (!StokOpnameController::instance().hapusHitungan(
            m_sesi->id, current.data(OpnameListModel::IdBarangRole).toLongLong(), &error)) {
        Notice::error(this, error);
        return;
    }
    --m_jumlahDihitung;
    ++m_jumlahBelum;
    m_belumUsang = true;
    m_dihitung->reload(m_sesi->id);
    _tulisJumlah();
}

// nolkan is taken when the question is built, so the posting does what the question said even if
// the box changes while the confirmation is open.
void StokOpnameDialog::_posting() {
    if (!m_sesi)
        return;
    // Counted once more: a count may have come from another till since the page read it.
    auto& c = StokOpnameController::instance();
    const qint64 belum = c.jumlahBelumDihitung(m_sesi->id).value_or(0);
    const bool nolkan = m_nolkan->isChecked();
    QString pertanyaan = QStringLiteral("Posting stock opname %1?\n\n%2 barang sudah dihitung.\n")
                             .arg(m_sesi->noOpname)
                             .arg(c.jumlahDihitung(m_sesi->id).value_or(0));
    // The line about uncounted items appears only when some are left, and it states what nolkan
    // will do to them.
    if (belum > 0)
        pertanyaan += nolkan ? QStringLiteral("%1 barang belum dihitung: stoknya DIJADIKAN 0.").arg(belum)
                             : QStringLiteral("%1 barang belum dihitung: stoknya tidak diubah.").arg(belum);
    auto* konfirmasi = new KonfirmasiHapusDialog(pertanyaan, QStringLiteral("Posting Stock Opname"),
                                                 QStringLiteral("Batal"), QStringLiteral("Posting"), this);
    konfirmasi->setObjectName(QStringLiteral("konfirmasiPostingDialog"));
    konfirmasi->setAttribute(Qt::WA_DeleteOnClose);
    // The progress dialog has no cancel button (empty cancel text). Auto close and reset are off,
    // so it stays until the finish callback removes it.
    connect(konfirmasi, &KonfirmasiHapusDialog::confirmed, this, [this, konfirmasi, nolkan] {
        konfirmasi->accept();
        // A whole shop's count takes seconds to write: it is written off the window thread, and this
        // shows how far it has come while the window keeps painting.
        auto* progress =
            new QProgressDialog(QStringLiteral("Memposting stock opname %1 ...").arg(m_sesi->noOpname),
                                QString(), 0, StokOpnameController::kLangkahPosting, this);
        progress->setObjectName(QStringLiteral("postingProgress"));
        progress->setWindowTitle(QStringLiteral("Posting Stock Opname"));
        progress->setWindowModality(Qt::WindowModal);
        progress->setMinimumDuration(0);
        progress->setAutoClose(false);
        progress->setAutoReset(false);
        progress->setValue(0);
        progress->show();
        // Both callbacks test jaga, so they leave the progress dialog alone once it has been
        // destroyed.
        const QPointer<QProgressDialog> jaga(progress);
        // The dialog is passed as the context for the background posting; the first callback
        // reports steps done out of kLangkahPosting.
        StokOpnameController::instance().postingLatar(
            m_sesi->id, nolkan, this,
            [jaga](int selesai, int) {
                if (jaga)
                    jaga->setValue(selesai);
            },
            [this, jaga](bool ok, const QString& error, const StokOpnameController::HasilPosting& hasil) {
                if (jaga)
                    jaga->deleteLater();
                if (!ok) {
                    Notice::error(this, error);
                    return;
                }
                // The success notice goes on the parent when there is one, because accept() closes
                // this dialog right after.
                Notice::success(parentWidget() ? parentWidget() : this,
                                QStringLiteral("Stock opname %1 diposting: %2 barang disesuaikan.")
                                    .arg(m_sesi->noOpname)
                                    .arg(hasil.barisLedger));
                accept();
            });
    });
    konfirmasi->open();
}

// On failure, the confirmation is rejected and the error shown. On success, _muat reads the active
// session again and falls back to the start page when none is left.
void StokOpnameDialog::_batalkanSesi() {
    if (!m_sesi)
        return;
    auto* konfirmasi = new KonfirmasiHapusDialog(
        QStringLiteral("Batalkan stock opname %1? Hitungannya tidak dipakai dan stok tidak berubah.")
            .arg(m_sesi->noOpname),
        QStringLiteral("Batalkan Stock Opname"), QStringLiteral("TIDAK"), QStringLiteral("YA"), this);
    konfirmasi->setAttribute(Qt::WA_DeleteOnClose);
    connect(konfirmasi, &KonfirmasiHapusDialog::confirmed, this, [this, konfirmasi] {
        QString error;
        if (!StokOpnameController::instance().batalkan(m_sesi->id, &error)) {
            konfirmasi->reject();
            Notice::error(this, error);
            return;
        }
        konfirmasi->accept();
        _muat();
    });
    konfirmasi->open();
}
