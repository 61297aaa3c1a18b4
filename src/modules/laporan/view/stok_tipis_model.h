#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QVariantMap>

// The items at or below their minimum as the low-stock panel lists them: a warning badge, the name
// over the code, and the state over what is left against the minimum. The rows are kept as read; a
// cell's text is made only when the view draws it, so a shop with thousands of short items opens the
// panel as fast as one with three.
class StokTipisModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Lencana, Barang, Sisa, ColumnCount };

    explicit StokTipisModel(QList<QVariantMap> rows, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    struct Baris {
        QString kode;
        QString nama;
        QString satuan;
        double stok = 0;
        double minimal = 0;
    };
    QList<Baris> m_rows;
};
