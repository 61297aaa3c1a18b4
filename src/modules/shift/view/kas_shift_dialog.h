#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QRadioButton;

// "KAS MASUK / KAS KELUAR": cash put into the drawer (change money) or taken out (to the bank)
// during the shift, with its reason. Stores through ShiftController; accepted when stored.
class KasShiftDialog : public QDialog {
    Q_OBJECT
public:
    explicit KasShiftDialog(QWidget* parent = nullptr);

private:
    void _simpan();

    QRadioButton* m_masuk;
    QRadioButton* m_keluar;
    QLineEdit* m_nominal;
    QLineEdit* m_alasan;
    QLabel* m_pesan;
};
