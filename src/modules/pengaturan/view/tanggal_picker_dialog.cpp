/*
 * Shows a calendar that starts on the given day, bounded to a fixed range and set to the
 * translated calendar locale, above a Batal button that rejects the dialog and a Pilih button that
 * accepts it. tanggal() reads the calendar's current selection, so the caller takes the picked day
 * from it once the dialog has ended.
 */
#include "modules/pengaturan/view/tanggal_picker_dialog.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/widget/terjemahan_qt.h"

TanggalPickerDialog::TanggalPickerDialog(const QDate& mulai, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("tanggalPickerDialog"));
    setWindowTitle(QStringLiteral("Pilih Tanggal"));
    auto* layout = new QVBoxLayout(this);
    m_calendar = new QCalendarWidget;
    m_calendar->setObjectName(QStringLiteral("calendar"));
    m_calendar->setLocale(TerjemahanQt::lokalKalender());
    // Only days in this range can be selected, so tanggal() never returns a day outside it.
    m_calendar->setDateRange(QDate(2020, 1, 1), QDate(2100, 1, 1));
    m_calendar->setSelectedDate(mulai);
    layout->addWidget(m_calendar);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* batal = new QPushButton(QStringLiteral("Batal"));
    batal->setObjectName(QStringLiteral("batalButton"));
    // Batal is kept from becoming the default, so Enter always goes to Pilih and accepts rather
    // than cancels.
    batal->setAutoDefault(false);
    auto* pilih = new QPushButton(QStringLiteral("Pilih"));
    pilih->setObjectName(QStringLiteral("pilihButton"));
    pilih->setDefault(true);
    buttons->addWidget(batal);
    buttons->addWidget(pilih);
    layout->addLayout(buttons);
    connect(batal, &QPushButton::clicked, this, &QDialog::reject);
    connect(pilih, &QPushButton::clicked, this, &QDialog::accept);
    // Enter or a double click on a day picks it.
    connect(m_calendar, &QCalendarWidget::activated, this, &QDialog::accept);
    // With focus on the calendar, the arrow keys move between days at once, and Enter activates
    // the day under the cursor.
    m_calendar->setFocus();
}

QDate TanggalPickerDialog::tanggal() const {
    return m_calendar->selectedDate();
}
