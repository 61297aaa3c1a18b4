#pragma once

#include <QDialog>

#include "modules/supplier/model/supplier_model.h"

class QLineEdit;

// Asks how much of a supplier's debt is paid now; hands a valid amount back through bayar().
class BayarHutangDialog : public QDialog {
    Q_OBJECT
public:
    explicit BayarHutangDialog(const SupplierModel& supplier, QWidget* parent = nullptr);

Q_SIGNALS:
    void bayar(double amount);

private:
    void proses();

    SupplierModel m_supplier;
    QLineEdit* m_nominal;
};
