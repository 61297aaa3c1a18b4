/*
 * Builds the return dialog for one sale line and turns the typed amount into a signal. The
 * constructor shows the item's name, its unit price and the most that can come back, which is the
 * line's own qty. It fills the field with that maximum, selected and focused. Saving passes the
 * typed text and the line's qty to LaporanController::jumlahRetur. A bad amount shows an error and
 * keeps the dialog open, and a good one is emitted as simpanDiminta. Saving neither stores nor
 * closes the dialog here; only Batal rejects it.
 */
#include "modules/laporan/view/retur_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/util/format.h"
#include "core/util/qty.h"
#include "core/widget/notice.h"
#include "modules/laporan/controller/laporan_controller.h"

ReturDialog::ReturDialog(const QVariantMap& line, QWidget* parent) : QDialog(parent), m_line(line) {
    setObjectName(QStringLiteral("returDialog"));
    setWindowTitle(QStringLiteral("Retur Barang"));
    setMinimumWidth(380);
    // The line's sold quantity is both the limit shown and the field's starting value; a missing
    // "qty" reads as 0.
    const double qty = line.value(QStringLiteral("qty")).toDouble();
    auto* col = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("<span style='color:#7B1FA2'>⟲</span> Retur Barang"));
    title->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold;"));
    col->addWidget(title);
    auto* nama =
        new QLabel(QStringLiteral("Barang: ") + line.value(QStringLiteral("nama_barang")).toString());
    nama->setStyleSheet(QStringLiteral("font-weight: bold;"));
    col->addWidget(nama);
    col->addWidget(new QLabel(QStringLiteral("Harga Satuan: Rp ") +
                              Format::rupiah(line.value(QStringLiteral("harga_jual")))));
    auto* maks = new QLabel(QStringLiteral("Maksimal Retur: ") + Qty::format(qty) + QLatin1Char(' ') +
                            line.value(QStringLiteral("satuan")).toString());
    maks->setObjectName(QStringLiteral("maksimalReturLabel"));
    maks->setStyleSheet(QStringLiteral("color: #1565C0;"));
    col->addWidget(maks);
    col->addWidget(new QLabel(QStringLiteral("Jumlah yang di-Retur / Batal")));
    // Filled with the full quantity in the same format as the limit, so saving without editing
    // returns the whole line.
    m_qty = new QLineEdit(Qty::format(qty));
    m_qty->setObjectName(QStringLiteral("returQtyField"));
    col->addWidget(m_qty);
    auto* warn = new QLabel(
        QStringLiteral("⚠️ Stok akan dikembalikan ke gudang & Total Omset dipotong otomatis."));
    warn->setWordWrap(true);
    warn->setStyleSheet(QStringLiteral("color: #C62828; font-size: 11px;"));
    col->addWidget(warn);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* batal = new QPushButton(QStringLiteral("Batal"));
    batal->setObjectName(QStringLiteral("batalReturButton"));
    auto* simpan = new QPushButton(QStringLiteral("Simpan Retur"));
    simpan->setObjectName(QStringLiteral("simpanReturButton"));
    simpan->setDefault(true);
    simpan->setStyleSheet(QStringLiteral("background: #7B1FA2; color: white; padding: 6px 14px;"));
    buttons->addWidget(batal);
    buttons->addWidget(simpan);
    col->addLayout(buttons);
    connect(batal, &QPushButton::clicked, this, &QDialog::reject);
    connect(simpan, &QPushButton::clicked, this, &ReturDialog::_simpan);
    // Enter in the field saves the same way as the button, so both routes pass the same check in
    // _simpan.
    connect(m_qty, &QLineEdit::returnPressed, this, &ReturDialog::_simpan);
    // With the prefilled amount selected, the cashier can type a smaller one straight over it.
    m_qty->selectAll();
    m_qty->setFocus();
}

void ReturDialog::_simpan() {
    // The typed text is checked against the line's qty as the upper limit; an empty optional means
    // the amount is not accepted.
    const auto qty =
        LaporanController::jumlahRetur(m_qty->text(), m_line.value(QStringLiteral("qty")).toDouble());
    // The dialog stays open with the text as typed, so the cashier can correct it and try again.
    if (!qty) {
        Notice::error(this, LaporanController::kJumlahReturTidakValid);
        return;
    }
    // Only the amount is sent; the receiver gets the line through line() and decides when the
    // dialog closes.
    Q_EMIT simpanDiminta(*qty);
}
