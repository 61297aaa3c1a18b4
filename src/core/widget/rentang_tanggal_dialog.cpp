/*
 * Asks for a date range with two calendar-popup date edits in a form, and awal and akhir read back
 * the edits' current dates. The end edit's minimum follows the start, so the end never falls
 * before it.
 */
#include "core/widget/rentang_tanggal_dialog.h"

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>

#include "core/widget/terjemahan_qt.h"

RentangTanggalDialog::RentangTanggalDialog(const QDate& awal, const QDate& akhir, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("rentangTanggalDialog"));
    setWindowTitle(QStringLiteral("Pilih Tanggal"));
    setMaximumSize(400, 550);
    auto* form = new QFormLayout(this);
    // Both edits share this setup, and the calendar uses the Indonesian locale so that month and
    // day names match the rest of the program.
    auto edit = [&](const QDate& d, const char* name) {
        auto* e = new QDateEdit(d);
        e->setObjectName(QLatin1String(name));
        e->setDisplayFormat(QStringLiteral("d/M/yyyy"));
        e->setLocale(TerjemahanQt::lokalKalender());
        e->setCalendarPopup(true);
        // QDateEdit moves any date given outside this range to the nearest bound.
        e->setDateRange(QDate(2020, 1, 1), QDate(2050, 1, 1));
        return e;
    };
    m_awal = edit(awal, "tanggalAwalEdit");
    m_akhir = edit(akhir, "tanggalAkhirEdit");
    form->addRow(QStringLiteral("Dari"), m_awal);
    form->addRow(QStringLiteral("Sampai"), m_akhir);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Pilih"));
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("pilihTanggalButton"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Batal"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("batalTanggalButton"));
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // A range picker never gives an end before its start.
    connect(m_awal, &QDateEdit::dateChanged, this, [this](const QDate& d) { m_akhir->setMinimumDate(d); });
    // The dateChanged lambda fires only on later changes, so the starting minimum is set here by
    // hand. If akhir is earlier than awal, the end edit moves up to awal.
    m_akhir->setMinimumDate(awal);
}

QDate RentangTanggalDialog::awal() const {
    return m_awal->date();
}
QDate RentangTanggalDialog::akhir() const {
    return m_akhir->date();
}
