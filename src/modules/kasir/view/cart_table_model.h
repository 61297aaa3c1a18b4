#pragma once

#include <QAbstractTableModel>

// The cart of the shared cashier controller as the cashier table shows it; resets whenever the cart
// changes (a cart holds a handful of lines).
class CartTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { No, NamaBarang, Satuan, Qty, Harga, Diskon, Subtotal, Aksi, ColumnCount };

    explicit CartTableModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
};
