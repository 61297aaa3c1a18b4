/*
 * Asks for the opening float and opens the logged-in user's shift. Its button parses the field,
 * calls bukaShift, and on success emits shiftDibuka with the stored shift and accepts. On any
 * failure the dialog stays open with the message and the field selected for another try.
 */
#include "modules/shift/view/buka_shift_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/config/app_color.h"
#include "core/config/app_settings.h"
#include "core/config/session_manager.h"
#include "core/util/format.h"
#include "core/widget/dialog_parts.h"
#include "core/widget/input_formatters.h"
#include "modules/shift/controller/shift_controller.h"

BukaShiftDialog::BukaShiftDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("bukaShiftDialog"));
    setWindowTitle(QStringLiteral("Buka Shift"));
    setModal(true);
    auto* col = new QVBoxLayout(this);
    DialogParts::addTitleBar(this, col, QStringLiteral("BUKA SHIFT"));
    // The user and computer names are HTML-escaped because a QLabel may treat its text as rich
    // text.
    auto* info = new QLabel(
        QStringLiteral("Kasir: %1   •   Komputer: %2")
            .arg(SessionManager::userNama().toHtmlEscaped(), AppSettings::namaKomputer().toHtmlEscaped()));
    info->setObjectName(QStringLiteral("shiftInfoLabel"));
    info->setStyleSheet(QStringLiteral("color: #616161;"));
    col->addWidget(info);
    col->addWidget(new QLabel(QStringLiteral("Modal Awal (uang yang sudah ada di laci, boleh 0)")));
    m_modal = new QLineEdit(QStringLiteral("0"));
    m_modal->setObjectName(QStringLiteral("modalAwalField"));
    InputFormatters::attach(m_modal, InputFormatters::Kind::Ribuan);
    m_modal->setMinimumHeight(40);
    m_modal->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold;"));
    col->addWidget(m_modal);
    m_pesan = new QLabel;
    m_pesan->setObjectName(QStringLiteral("pesanLabel"));
    m_pesan->setStyleSheet(QStringLiteral("color: #C62828;"));
    m_pesan->setWordWrap(true);
    m_pesan->hide();
    col->addWidget(m_pesan);
    auto* buka = new QPushButton(QStringLiteral("BUKA SHIFT"));
    buka->setObjectName(QStringLiteral("bukaShiftButton"));
    buka->setDefault(true);
    buka->setMinimumHeight(44);
    buka->setStyleSheet(QStringLiteral("background: %1; color: white; font-weight: bold; border-radius: 8px;")
                            .arg(AppColor::primary().name()));
    connect(buka, &QPushButton::clicked, this, &BukaShiftDialog::_simpan);
    col->addWidget(buka);
    setMinimumWidth(380);
    // Focusing and selecting the preset "0" lets the first keystroke replace it.
    m_modal->setFocus();
    m_modal->selectAll();
}

void BukaShiftDialog::_simpan() {
    bool ok = false;
    const QString teks = m_modal->text().trimmed();
    // An empty field counts as a float of 0. Text that does not parse leaves ok false.
    const double modal = teks.isEmpty() ? 0.0 : Format::parseAmount(teks, &ok);
    QString error;
    ShiftModel shift;
    // A parse failure short-circuits before bukaShift, so error stays empty and the generic "Modal
    // awal tidak valid!" shows. A refusal by the controller shows its own message, or the generic
    // one if it gave none.
    if ((!teks.isEmpty() && !ok) || !ShiftController::instance().bukaShift(modal, &shift, &error)) {
        m_pesan->setText(error.isEmpty() ? QStringLiteral("Modal awal tidak valid!") : error);
        m_pesan->show();
        m_modal->setFocus();
        m_modal->selectAll();
        return;
    }
    // Emitted only after bukaShift succeeded, carrying the shift as bukaShift filled it.
    Q_EMIT shiftDibuka(shift);
    accept();
}
