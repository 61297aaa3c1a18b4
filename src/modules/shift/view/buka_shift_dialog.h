#pragma once

#include <QDialog>

#include "modules/shift/model/shift_model.h"

class QLabel;
class QLineEdit;

// "BUKA SHIFT": asks the cash already in the drawer before the first sale of a shift. Opens the
// logged-in user's shift itself through ShiftController and reports it by shiftDibuka.
class BukaShiftDialog : public QDialog {
    Q_OBJECT
public:
    explicit BukaShiftDialog(QWidget* parent = nullptr);

Q_SIGNALS:
    void shiftDibuka(const ShiftModel& shift);

private:
    void _simpan();

    QLineEdit* m_modal;
    QLabel* m_pesan;
};
