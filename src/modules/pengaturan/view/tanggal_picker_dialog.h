#pragma once

#include <QDate>
#include <QDialog>

class QCalendarWidget;

// Picks one day between 1 January 2020 and 1 January 2100, starting at the given day.
class TanggalPickerDialog : public QDialog {
    Q_OBJECT
public:
    explicit TanggalPickerDialog(const QDate& mulai, QWidget* parent = nullptr);
    QDate tanggal() const;

private:
    QCalendarWidget* m_calendar;
};
