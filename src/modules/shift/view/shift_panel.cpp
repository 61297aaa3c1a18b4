/*
 * Builds the owner's shift panel from two ShiftTableModel tables. One lists the open shifts, with
 * the X report and the closing; the other lists the closed shifts filtered by cashier and date
 * range, with Z reprint, WhatsApp and correction. muatUlang refills the cashier filter and both
 * tables. It runs at construction and after a closing dialog finishes, while the filters and a
 * saved correction reload only the closed list. Actions get the selected row's shift id through
 * _terpilih, where 0 means nothing is selected, and fetch the report again from ShiftController.
 */
#include "modules/shift/view/shift_panel.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/platform/clock.h"
#include "core/util/format.h"
#include "core/widget/dialog_parts.h"
#include "core/widget/flow_layout.h"
#include "core/widget/notice.h"
#include "modules/laporan/controller/laporan_controller.h"
#include "modules/pengaturan/controller/pengaturan_controller.h"
#include "modules/shift/controller/shift_controller.h"
#include "modules/shift/model/shift_table_model.h"
#include "modules/shift/view/hitung_laci_dialog.h"
#include "modules/shift/view/laporan_shift_aksi.h"

namespace {

// Read-only tables that select one whole row at a time; the actions take their row from
// currentIndex().
QTableView* tabel(const QString& name, ShiftTableModel* model) {
    auto* t = new QTableView;
    t->setObjectName(name);
    t->setModel(model);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->verticalHeader()->hide();
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}

QPushButton* tombol(const QString& text, const QString& name) {
    auto* b = new QPushButton(text);
    b->setObjectName(name);
    b->setMinimumHeight(32);
    return b;
}

// With the default empty name, the object name is left empty, as for the second heading.
QLabel* judul(const QString& text, const QString& name = {}) {
    auto* l = new QLabel(text);
    l->setObjectName(name);
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("font-weight: bold; color: #455A64;"));
    return l;
}

// The panel sits in the reports' narrow column: its rows of buttons and filters wrap rather than widen
// the column on a small laptop.
FlowLayout* baris(QVBoxLayout* col) {
    auto* box = new QWidget;
    col->addWidget(box);
    return new FlowLayout(box, 8, 6);
}

}  // namespace

ShiftPanel::ShiftPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("panelShift"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);

    col->addWidget(judul(QStringLiteral("SHIFT TERBUKA"), QStringLiteral("panelTitle")));
    m_terbukaModel = new ShiftTableModel(this);
    m_terbuka = tabel(QStringLiteral("shiftTerbukaTable"), m_terbukaModel);
    // The capped height keeps the open list from crowding out the closed list, which gets the
    // stretch below.
    m_terbuka->setMaximumHeight(130);
    col->addWidget(m_terbuka);
    FlowLayout* aksiTerbuka = baris(col);
    auto* x = tombol(QStringLiteral("Laporan X"), QStringLiteral("laporanXTerpilihButton"));
    connect(x, &QPushButton::clicked, this, &ShiftPanel::_laporanX);
    auto* tutup = tombol(QStringLiteral("Hitung && Tutup Shift"), QStringLiteral("tutupShiftTerpilihButton"));
    connect(tutup, &QPushButton::clicked, this, &ShiftPanel::_tutupTerpilih);
    aksiTerbuka->addWidget(x);
    aksiTerbuka->addWidget(tutup);

    col->addWidget(judul(QStringLiteral("SHIFT SELESAI")));
    FlowLayout* filter = baris(col);
    m_kasir = new QComboBox;
    m_kasir->setObjectName(QStringLiteral("shiftKasirFilter"));
    // A long cashier name is cut in the box rather than widening the narrow column.
    m_kasir->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_kasir->setMinimumContentsLength(10);
    // The default range is whatever LaporanController returns for "Bulan Ini" on the clock's
    // current date.
    const auto periode =
        LaporanController::periode(QStringLiteral("Bulan Ini"), Clock::instance().now().date());
    m_dari = new QDateEdit(periode.first);
    m_dari->setObjectName(QStringLiteral("shiftDariTanggal"));
    m_sampai = new QDateEdit(periode.second);
    m_sampai->setObjectName(QStringLiteral("shiftSampaiTanggal"));
    // Both date edits reload on every date change, so stepping a date runs one query per step.
    for (QDateEdit* d : {m_dari, m_sampai}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("d/M/yyyy"));
        connect(d, &QDateEdit::dateChanged, this, &ShiftPanel::_muatTutup);
    }
    // activated fires only on a user choice, so the clear and refill in muatUlang trigger no
    // reload of their own before it calls _muatTutup itself.
    connect(m_kasir, &QComboBox::activated, this, &ShiftPanel::_muatTutup);
    filter->addWidget(m_kasir);
    filter->addWidget(m_dari);
    filter->addWidget(new QLabel(QStringLiteral("s/d")));
    filter->addWidget(m_sampai);
    m_tutupModel = new ShiftTableModel(this);
    m_tutup = tabel(QStringLiteral("shiftTutupTable"), m_tutupModel);
    m_tutup->setMinimumHeight(160);
    // Stretch factor 1 gives the closed list all spare height.
    col->addWidget(m_tutup, 1);
    m_ringkasan = new QLabel;
    m_ringkasan->setObjectName(QStringLiteral("shiftRingkasanLabel"));
    m_ringkasan->setWordWrap(true);
    col->addWidget(m_ringkasan);
    auto* cetak = tombol(QStringLiteral("Cetak Z"), QStringLiteral("cetakZButton"));
    connect(cetak, &QPushButton::clicked, this, [this] { _cetakZ(false); });
    auto* wa = tombol(QStringLiteral("Kirim Z ke WA Bos"), QStringLiteral("kirimZButton"));
    connect(wa, &QPushButton::clicked, this, [this] { _cetakZ(true); });
    auto* koreksi = tombol(QStringLiteral("Koreksi"), QStringLiteral("koreksiShiftButton"));
    connect(koreksi, &QPushButton::clicked, this, &ShiftPanel::_koreksi);
    FlowLayout* aksiTutup = baris(col);
    aksiTutup->addWidget(cetak);
    aksiTutup->addWidget(wa);
    aksiTutup->addWidget(koreksi);
    // The first load runs only after every widget exists, because _muatTutup reads the filters.
    muatUlang();
}

void ShiftPanel::muatUlang() {
    // The chosen cashier is remembered by its item data and restored after the refill. If that
    // name is gone, findData returns -1 and std::max falls back to index 0, "Semua Kasir".
    const QString dipilih = m_kasir->currentData().toString();
    m_kasir->clear();
    m_kasir->addItem(QStringLiteral("Semua Kasir"), QStringLiteral("Semua Kasir"));
    // If the cashier lookup fails, the list is left with only "Semua Kasir".
    for (const QString& nama : ShiftController::instance().daftarKasir().value_or(QStringList()))
        m_kasir->addItem(nama, nama);
    m_kasir->setCurrentIndex(std::max(0, m_kasir->findData(dipilih)));
    _muatTerbuka();
    _muatTutup();
}

void ShiftPanel::_muatTerbuka() {
    QList<ShiftController::BarisShiftTutup> rows;
    // Open shifts reuse the closed-shift row type with a default Rupiah as correction, so one
    // table model serves both lists. A failed lookup empties the table without a notice.
    for (const ShiftModel& s : ShiftController::instance().shiftTerbuka().value_or(QList<ShiftModel>()))
        rows << ShiftController::BarisShiftTutup{s, Rupiah()};
    m_terbukaModel->setRows(rows);
}

void ShiftPanel::_muatTutup() {
    QString error;
    // The dates are passed to the controller as ISO-format strings, together with the chosen
    // cashier's item data.
    const auto rows = ShiftController::instance().daftarShiftTutup(m_dari->date().toString(Qt::ISODate),
                                                                   m_sampai->date().toString(Qt::ISODate),
                                                                   m_kasir->currentData().toString(), &error);
    // On error the table and the summary keep their previous contents.
    if (!rows) {
        Notice::error(this, error);
        return;
    }
    Rupiah total;
    // A shift with no recorded difference counts as zero, and each row's correction is added to
    // its difference. For example, differences -5000 and +2000 with a +3000 correction add up to
    // 0.
    for (const auto& r : *rows)
        total += r.shift.selisih.value_or(Rupiah()) + r.koreksi;
    m_tutupModel->setRows(*rows);
    // A negative total is shown by grouping its negation after "-Rp ", so -12500 appears as "-Rp "
    // followed by 12500 grouped.
    m_ringkasan->setText(QStringLiteral("%1 shift, total selisih setelah koreksi: %2")
                             .arg(rows->size())
                             .arg(total.isNegative() ? QStringLiteral("-Rp ") + (-total).grouped()
                                                     : QStringLiteral("Rp ") + total.grouped()));
}

qint64 ShiftPanel::_terpilih(QTableView* table, ShiftTableModel* model) const {
    // When no row comes back, a notice is shown and 0 is returned, which every caller treats as
    // cancel.
    const auto* r = model->rowAt(table->currentIndex().row());
    if (!r) {
        // The cast lets this const method pass itself to Notice::error as a non-const widget.
        Notice::error(const_cast<ShiftPanel*>(this), QStringLiteral("Pilih shift di tabel terlebih dahulu."));
        return 0;
    }
    return r->shift.id;
}

void ShiftPanel::_laporanX() {
    const qint64 id = _terpilih(m_terbuka, m_terbukaModel);
    if (!id)
        return;
    QString error;
    if (const auto x = ShiftController::instance().laporan(id, &error)) {
        LaporanShiftAksi::cetak(this, *x);
        LaporanShiftAksi::kirimWA(this, *x);
    } else {
        Notice::error(this, error);
    }
}

void ShiftPanel::_tutupTerpilih() {
    // Looks up the row directly instead of using _terpilih, because the closing dialog needs the
    // whole ShiftModel rather than just its id.
    const auto* r = m_terbukaModel->rowAt(m_terbuka->currentIndex().row());
    if (!r) {
        Notice::error(this, QStringLiteral("Pilih shift di tabel terlebih dahulu."));
        return;
    }
    const QVariantMap p = PengaturanController::instance().data();
    auto* d = new HitungLaciDialog(r->shift,
                                   Pecahan::daftar(p.value(QStringLiteral("pecahan_kertas")).toString(),
                                                   p.value(QStringLiteral("pecahan_logam")).toString()),
                                   this);
    d->setAttribute(Qt::WA_DeleteOnClose);
    // Any finish, saved or cancelled, reloads both lists and the filter, since a closed shift
    // moves from the open table to the closed one.
    connect(d, &QDialog::finished, this, &ShiftPanel::muatUlang);
    d->open();
}

void ShiftPanel::_cetakZ(bool wa) {
    const qint64 id = _terpilih(m_tutup, m_tutupModel);
    if (!id)
        return;
    QString error;
    const auto z = ShiftController::instance().laporan(id, &error);
    if (!z) {
        Notice::error(this, error);
        return;
    }
    // Unlike the X report, the Z report is either sent or printed: one action per button.
    if (wa)
        LaporanShiftAksi::kirimWA(this, *z);
    else
        LaporanShiftAksi::cetak(this, *z);
}

void ShiftPanel::_koreksi() {
    const qint64 id = _terpilih(m_tutup, m_tutupModel);
    if (!id)
        return;
    // The dialog is built inline and deleted on close. The lambda's captured widget pointers live
    // as long as the dialog, which is also the connection's context.
    auto* d = new QDialog(this);
    d->setObjectName(QStringLiteral("koreksiShiftDialog"));
    d->setAttribute(Qt::WA_DeleteOnClose);
    auto* col = new QVBoxLayout(d);
    DialogParts::addTitleBar(d, col, QStringLiteral("KOREKSI SHIFT"));
    col->addWidget(new QLabel(QStringLiteral("Nominal koreksi (Rp, tanda - bila kurang)")));
    auto* nominal = new QLineEdit;
    nominal->setObjectName(QStringLiteral("nominalKoreksiField"));
    col->addWidget(nominal);
    col->addWidget(new QLabel(QStringLiteral("Alasan")));
    auto* alasan = new QLineEdit;
    alasan->setObjectName(QStringLiteral("alasanKoreksiField"));
    col->addWidget(alasan);
    auto* pesan = new QLabel;
    pesan->setStyleSheet(QStringLiteral("color: #C62828;"));
    pesan->hide();
    col->addWidget(pesan);
    auto* simpan = new QPushButton(QStringLiteral("SIMPAN KOREKSI"));
    simpan->setObjectName(QStringLiteral("simpanKoreksiButton"));
    simpan->setDefault(true);
    col->addWidget(simpan);
    connect(simpan, &QPushButton::clicked, d, [this, d, id, nominal, alasan, pesan] {
        QString teks = nominal->text().trimmed();
        // A leading minus is stripped before parsing and applied to the parsed value. For example,
        // "-15000" parses as 15000 and is sent as -15000.
        const bool minus = teks.startsWith(QLatin1Char('-'));
        if (minus)
            teks.remove(0, 1);
        bool ok = false;
        const double nilai = Format::parseAmount(teks, &ok);
        QString error = QStringLiteral("Nominal dan alasan tidak valid!");
        // If parsing fails, the fallback message is shown; otherwise koreksi may replace it with
        // its own error.
        if (!ok || !ShiftController::instance().koreksi(id, minus ? -nilai : nilai, alasan->text(), &error)) {
            pesan->setText(error);
            pesan->show();
            return;
        }
        Notice::success(this, QStringLiteral("Koreksi shift dicatat."));
        d->accept();
        // Only the closed list reloads, since a correction changes that list and its total, not
        // the open shifts.
        _muatTutup();
    });
    nominal->setFocus();
    d->open();
}
