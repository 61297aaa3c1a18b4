/*
 * Records one cash movement into or out of the drawer during a shift. The constructor builds the
 * form with Kas Masuk preselected and the Ribuan input formatter on the amount field. _simpan
 * parses the amount, takes the direction from the radio buttons and hands amount and reason to
 * ShiftController::catatKas. On any failure the red label shows the error and the dialog stays
 * open for another try; on success a notice is shown and the dialog accepts.
 */
#include "modules/shift/view/kas_shift_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/util/format.h"
#include "core/widget/dialog_parts.h"
#include "core/widget/input_formatters.h"
#include "core/widget/notice.h"
#include "modules/shift/controller/shift_controller.h"

KasShiftDialog::KasShiftDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("kasShiftDialog"));
    setWindowTitle(QStringLiteral("Kas Masuk / Kas Keluar"));
    setModal(true);
    auto* col = new QVBoxLayout(this);
    DialogParts::addTitleBar(this, col, QStringLiteral("KAS MASUK / KAS KELUAR"));
    auto* jenis = new QHBoxLayout;
    m_masuk = new QRadioButton(QStringLiteral("Kas Masuk"));
    m_masuk->setObjectName(QStringLiteral("kasMasukRadio"));
    m_keluar = new QRadioButton(QStringLiteral("Kas Keluar"));
    m_keluar->setObjectName(QStringLiteral("kasKeluarRadio"));
    // Both radio buttons end up under the same parent widget, so Qt keeps them auto-exclusive;
    // checking Kas Masuk here makes it the default direction.
    m_masuk->setChecked(true);
    jenis->addWidget(m_masuk);
    jenis->addWidget(m_keluar);
    jenis->addStretch();
    col->addLayout(jenis);
    col->addWidget(new QLabel(QStringLiteral("Nominal (Rp)")));
    m_nominal = new QLineEdit;
    m_nominal->setObjectName(QStringLiteral("nominalKasField"));
    InputFormatters::attach(m_nominal, InputFormatters::Kind::Ribuan);
    col->addWidget(m_nominal);
    col->addWidget(new QLabel(QStringLiteral("Alasan (Cth: Uang kembalian, Setor ke bank)")));
    m_alasan = new QLineEdit;
    m_alasan->setObjectName(QStringLiteral("alasanKasField"));
    col->addWidget(m_alasan);
    m_pesan = new QLabel;
    m_pesan->setObjectName(QStringLiteral("pesanLabel"));
    m_pesan->setStyleSheet(QStringLiteral("color: #C62828;"));
    // Hidden until _simpan has an error to show; after that it stays visible and each failed try
    // replaces its text.
    m_pesan->hide();
    col->addWidget(m_pesan);
    auto* simpan = new QPushButton(QStringLiteral("SIMPAN"));
    simpan->setObjectName(QStringLiteral("simpanKasButton"));
    // As the default button it is also triggered by Enter in either field.
    simpan->setDefault(true);
    simpan->setMinimumHeight(40);
    simpan->setStyleSheet(
        QStringLiteral("background: #EF6C00; color: white; font-weight: bold; border-radius: 8px;"));
    connect(simpan, &QPushButton::clicked, this, &KasShiftDialog::_simpan);
    col->addWidget(simpan);
    setMinimumWidth(360);
    m_nominal->setFocus();
}

void KasShiftDialog::_simpan() {
    bool ok = false;
    const double nominal = Format::parseAmount(m_nominal->text(), &ok);
    // This generic text is the fallback. catatKas may overwrite it through the pointer, but when
    // parsing fails it is shown unchanged.
    QString error = QStringLiteral("Nominal dan alasan tidak valid!");
    const auto jenis =
        m_masuk->isChecked() ? ShiftController::JenisKas::Masuk : ShiftController::JenisKas::Keluar;
    // The || short-circuits, so an amount that does not parse never reaches catatKas and nothing
    // is stored.
    if (!ok || !ShiftController::instance().catatKas(jenis, nominal, m_alasan->text(), &error)) {
        m_pesan->setText(error);
        m_pesan->show();
        return;
    }
    // The notice goes to the parent because accept() closes this dialog right after. The dialog
    // itself is used only when it has no parent.
    Notice::success(parentWidget() ? parentWidget() : this, m_masuk->isChecked()
                                                                ? QStringLiteral("Kas masuk dicatat.")
                                                                : QStringLiteral("Kas keluar dicatat."));
    accept();
}
