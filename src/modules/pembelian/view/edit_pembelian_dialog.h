#pragma once

#include <QDialog>

#include "models/cart_item_model.h"

class QLineEdit;

// Changes one purchase line: "Jumlah" and "Harga Modal". Hands the typed texts back through
// simpan(); the page applies them and closes the dialog.
class EditPembelianDialog : public QDialog {
    Q_OBJECT
public:
    EditPembelianDialog(const CartItemModel& line, QWidget* parent);

Q_SIGNALS:
    void simpan(const QString& jumlah, const QString& harga);

private:
    QLineEdit* m_jumlah;
    QLineEdit* m_harga;
};
