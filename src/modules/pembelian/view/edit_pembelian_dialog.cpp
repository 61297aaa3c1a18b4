/*
 * Builds an edit form for one purchase line, prefilled from the line and its lot: the quantity,
 * the cost price with thousands groups, and an optional expiry date and batch. Each field is shown
 * in the text format that DaftarPembelian::ubah and ubahLot read back. Simpan only emits the four
 * raw texts and neither checks them nor closes the dialog itself. Batal rejects.
 */
#include "modules/pembelian/view/edit_pembelian_dialog.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/util/format.h"
#include "core/util/qty.h"
#include "core/widget/input_formatters.h"
#include "modules/pembelian/model/daftar_pembelian.h"

EditPembelianDialog::EditPembelianDialog(const CartItemModel& line, const LotPembelian& lot, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("editPembelianDialog"));
    const QString judul = QStringLiteral("Edit ") + line.barang.namaBarang;
    setWindowTitle(judul);
    setMinimumWidth(340);
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(judul);
    title->setObjectName(QStringLiteral("titleLabel"));
    title->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: bold;"));
    layout->addWidget(title);

    layout->addWidget(new QLabel(QStringLiteral("Jumlah")));
    // Qty::format writes the quantity so that Qty::parse in DaftarPembelian::ubah reads it back
    // unchanged.
    m_jumlah = new QLineEdit(Qty::format(line.qty));
    m_jumlah->setObjectName(QStringLiteral("jumlahField"));
    m_jumlah->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    layout->addWidget(m_jumlah);
    layout->addWidget(new QLabel(QStringLiteral("Harga Modal")));
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Rp ")));
    m_harga = new QLineEdit;
    m_harga->setObjectName(QStringLiteral("hargaField"));
    m_harga->setInputMethodHints(Qt::ImhDigitsOnly);
    InputFormatters::attach(m_harga, InputFormatters::Kind::Thousands);
    // Format::rupiah gives the "." groups that DaftarPembelian::ubah removes when it parses the
    // price.
    m_harga->setText(Format::rupiah(line.harga));
    row->addWidget(m_harga, 1);
    layout->addLayout(row);
    auto* lotRow = new QHBoxLayout;
    auto* tglCol = new QVBoxLayout;
    tglCol->addWidget(new QLabel(QStringLiteral("Kedaluwarsa (Opsional)")));
    // The stored ISO date is shown as dd/MM/yyyy, the form periksaLot reads; for example
    // "2026-12-31" becomes "31/12/2026". A line without a date shows an empty field, which ubahLot
    // keeps as no date.
    m_tgl = new QLineEdit(
        lot.tglKedaluwarsa.isEmpty()
            ? QString()
            : QDate::fromString(lot.tglKedaluwarsa, Qt::ISODate).toString(QStringLiteral("dd/MM/yyyy")));
    m_tgl->setObjectName(QStringLiteral("tglKedaluwarsaField"));
    m_tgl->setPlaceholderText(QStringLiteral("dd/mm/yyyy"));
    tglCol->addWidget(m_tgl);
    auto* batchCol = new QVBoxLayout;
    batchCol->addWidget(new QLabel(QStringLiteral("Batch (Opsional)")));
    m_batch = new QLineEdit(lot.batch);
    m_batch->setObjectName(QStringLiteral("batchField"));
    // The field refuses more characters than periksaLot accepts, so a long batch cannot be typed
    // in.
    m_batch->setMaxLength(kBatchMaks);
    batchCol->addWidget(m_batch);
    lotRow->addLayout(tglCol);
    lotRow->addLayout(batchCol);
    layout->addLayout(lotRow);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* batal = new QPushButton(QStringLiteral("Batal"));
    batal->setObjectName(QStringLiteral("batalButton"));
    auto* simpanButton = new QPushButton(QStringLiteral("Simpan"));
    simpanButton->setObjectName(QStringLiteral("simpanButton"));
    // Enter in any field triggers Simpan.
    simpanButton->setDefault(true);
    buttons->addWidget(batal);
    buttons->addWidget(simpanButton);
    layout->addLayout(buttons);
    connect(batal, &QPushButton::clicked, this, &QDialog::reject);
    connect(simpanButton, &QPushButton::clicked, this,
            [this] { Q_EMIT simpan(m_jumlah->text(), m_harga->text(), m_tgl->text(), m_batch->text()); });
    // Selecting the quantity lets the first keystroke replace it.
    m_jumlah->setFocus();
    m_jumlah->selectAll();
}
