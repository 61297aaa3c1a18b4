#pragma once

#include <QDate>
#include <QDialog>

class QDateEdit;

// "Pilih Tanggal": a start and an end date between 1 January 2020 and 1 January 2050.
class RentangTanggalDialog : public QDialog {
    Q_OBJECT
public:
    RentangTanggalDialog(const QDate& awal, const QDate& akhir, QWidget* parent = nullptr);
    QDate awal() const;
    QDate akhir() const;

private:
    QDateEdit* m_awal = nullptr;
    QDateEdit* m_akhir = nullptr;
};
