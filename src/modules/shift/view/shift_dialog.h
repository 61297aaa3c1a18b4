#pragma once

#include <QDialog>

#include "modules/shift/model/shift_model.h"

// "SHIFT SAYA": the cashier's own shift from the cashier page: who and since when, cash in or out,
// the X report, and the closing with the blind count.
class ShiftDialog : public QDialog {
    Q_OBJECT
public:
    explicit ShiftDialog(const ShiftModel& shift, QWidget* parent = nullptr);

private:
    void _kasMasukKeluar();
    void _laporanX();
    void _tutupShift();

    ShiftModel m_shift;
};
