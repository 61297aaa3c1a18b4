/*
 * Shows one row per scale prefix from 20 to 29, each a check box with two combo boxes, and
 * converts between these rows and a LabelTimbangan rule set. setAturan sets every row from the
 * rules; aturan() builds a fresh rule set from the checked rows only. m_baris keeps the rows in
 * prefix order, with grid row = prefix - 20.
 */
#include "modules/pengaturan/view/label_timbangan_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

LabelTimbanganPanel::LabelTimbanganPanel(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("labelTimbanganBox"));
    setStyleSheet(
        QStringLiteral("QFrame#labelTimbanganBox { background: #F5F5F5; border: 1px solid #E0E0E0; "
                       "border-radius: 8px; }"));
    auto* col = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("⚖  Label Timbangan"));
    heading->setStyleSheet(QStringLiteral("font-weight: bold; color: #424242;"));
    col->addWidget(heading);
    auto* note = new QLabel(
        QStringLiteral("Barcode EAN-13 dari timbangan label: 2 digit awalan, kode item (= Kode Item barang), "
                       "berat dalam gram atau harga dalam Rupiah, lalu 1 digit cek."));
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("color: #757575; font-size: 11px; font-style: italic;"));
    col->addWidget(note);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(2);
    for (int prefix = 20; prefix <= 29; ++prefix) {
        const int row = prefix - 20;
        Baris b{prefix, new QCheckBox(QStringLiteral("Awalan %1").arg(prefix)), new QComboBox, new QComboBox};
        b.aktif->setObjectName(QStringLiteral("timbanganAktif%1").arg(prefix));
        b.isi->setObjectName(QStringLiteral("timbanganIsi%1").arg(prefix));
        b.isi->addItems({QStringLiteral("Berat (gram)"), QStringLiteral("Harga (Rupiah)")});
        b.kode->setObjectName(QStringLiteral("timbanganKode%1").arg(prefix));
        b.kode->addItems(
            {QStringLiteral("Kode 5 digit (2+5+5+1)"), QStringLiteral("Kode 6 digit (2+6+4+1)")});
        // The lambda copies the Baris, which holds widget pointers, so it still drives the right
        // widgets after b is copied into m_baris. It runs once straight away so an unchecked row
        // starts with its combos disabled.
        auto sync = [b] {
            b.isi->setEnabled(b.aktif->isChecked());
            b.kode->setEnabled(b.aktif->isChecked());
        };
        connect(b.aktif, &QCheckBox::toggled, this, sync);
        sync();
        grid->addWidget(b.aktif, row, 0);
        grid->addWidget(b.isi, row, 1);
        grid->addWidget(b.kode, row, 2);
        m_baris << b;
    }
    grid->setColumnStretch(3, 1);
    col->addLayout(grid);
}

void LabelTimbanganPanel::setAturan(const LabelTimbangan& aturan) {
    for (const Baris& b : std::as_const(m_baris)) {
        const auto a = aturan.aturanUntuk(b.prefix);
        // A prefix with no rule is unchecked and its combos reset to index 0 (weight, 5-digit
        // code).
        b.aktif->setChecked(a.has_value());
        b.isi->setCurrentIndex(a && a->isi == LabelTimbangan::Isi::Harga ? 1 : 0);
        b.kode->setCurrentIndex(a && a->digitKode == 6 ? 1 : 0);
    }
}

LabelTimbangan LabelTimbanganPanel::aturan() const {
    QList<LabelTimbangan::Aturan> list;
    for (const Baris& b : m_baris) {
        if (!b.aktif->isChecked())
            continue;
        // Combo index 1 means price or a 6-digit code, and index 0 means weight or a 5-digit code.
        // For example, prefix 22 checked with indices 1 and 0 gives {22, Harga, 5}. Unchecked rows
        // keep their choices on screen but add no rule.
        list << LabelTimbangan::Aturan{
            b.prefix, b.isi->currentIndex() == 1 ? LabelTimbangan::Isi::Harga : LabelTimbangan::Isi::Berat,
            b.kode->currentIndex() == 1 ? 6 : 5};
    }
    return LabelTimbangan(list);
}
