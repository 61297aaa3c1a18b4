#pragma once

#include <QDialog>
#include <QList>

#include "modules/shift/model/shift_model.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;

// "TUTUP SHIFT": the blind count of the drawer and the closing. The cashier types how many of each
// note and coin, with a running total, and stores the count; only then does the dialog show the
// expected figure and the difference, ask the reason for a difference, and close the shift, which
// prints the Z report and sends it to the owner's WhatsApp. The owner sees the expected figure from
// the start. A shift whose count was stored before (a crash in between) opens at the closing step.
class HitungLaciDialog : public QDialog {
    Q_OBJECT
public:
    HitungLaciDialog(const ShiftModel& shift, const QList<Pecahan>& pecahan, QWidget* parent = nullptr);

    Rupiah totalHitung() const;

Q_SIGNALS:
    void shiftDitutup(const ShiftModel& shift);

private:
    void _hitungUlang();
    void _simpanHitungan();
    void _tampilkanHasil();
    void _tutupShift();

    ShiftModel m_shift;
    QList<Pecahan> m_pecahan;
    QList<QSpinBox*> m_jumlah;
    QList<QLabel*> m_subtotal;
    QStackedWidget* m_langkah;
    QLabel* m_total;
    QLabel* m_pesan;
    QLabel* m_seharusnya = nullptr;
    QLabel* m_hasilSeharusnya;
    QLabel* m_hasilDihitung;
    QLabel* m_hasilSelisih;
    QLineEdit* m_alasan;
    QPushButton* m_simpan;
    QPushButton* m_tutup;
};
