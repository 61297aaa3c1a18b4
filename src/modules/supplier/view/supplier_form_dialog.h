#pragma once

#include <QDialog>

#include "modules/supplier/model/supplier_model.h"

class QLineEdit;
class QPlainTextEdit;

// Add or edit a supplier's profile; hands the trimmed supplier back through submitted().
class SupplierFormDialog : public QDialog {
    Q_OBJECT
public:
    // Without a supplier the dialog adds a new one.
    explicit SupplierFormDialog(const std::optional<SupplierModel>& editing, QWidget* parent = nullptr);
    bool isEditing() const { return m_editing.has_value(); }

Q_SIGNALS:
    void submitted(const SupplierModel& supplier);

private:
    void simpan();

    std::optional<SupplierModel> m_editing;
    QLineEdit* m_nama;
    QLineEdit* m_noWa;
    QPlainTextEdit* m_alamat;
};
