#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <optional>

#include "models/barang_model.h"
#include "models/katalog_barang.h"

// The items page's table: one row per item of the list it is given, the selected item's row tinted.
// It holds a shared copy of the controller's list, so a reset costs nothing per row; a row is built
// from the compact list only when the view asks for it (the last one is kept: a row's cells are asked
// for one after another).
class BarangTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { No, Kode, Nama, Kategori, Satuan, Stok, HargaModal, HargaJual, ColumnCount };

    explicit BarangTableModel(QObject* parent = nullptr);

    void setItems(const KatalogBarang& items);
    void setSelectedId(std::optional<qint64> id);
    // Valid until the next call.
    const BarangModel& itemAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Widths in points; together 930.
    static int columnWidth(int column);
    // The shortest decimal that reads back to the same number, with at least one digit after the
    // point: 12 -> "12.0", 2.5 -> "2.5".
    static QString formatStok(double stok);

private:
    KatalogBarang m_items;
    std::optional<qint64> m_selectedId;
    mutable int m_cachedRow = -1;
    mutable BarangModel m_cached;
};
