#pragma once

#include <QDialog>

#include "models/cart_item_model.h"
#include "modules/pembelian/model/lot_pembelian.h"

class QLineEdit;

// Changes one purchase line: "Jumlah", "Harga Modal" and the optional expiry date and batch. Hands the
// typed texts back through simpan(); the page applies them and closes the dialog.
class EditPembelianDialog : public QDialog {
    Q_OBJECT
public:
    EditPembelianDialog(const CartItemModel& line, const LotPembelian& lot, QWidget* parent);

Q_SIGNALS:
    void simpan(const QString& jumlah, const QString& harga, const QString& tglKedaluwarsa,
                const QString& batch);

private:
    QLineEdit* m_jumlah;
    QLineEdit* m_harga;
    QLineEdit* m_tgl;
    QLineEdit* m_batch;
};
