#pragma once

#include <QAbstractTableModel>
#include <QList>

#include "modules/barang/controller/label_harga.h"

// The shelf-label queue as a list, a page of items at a time (an import that repriced the whole
// catalogue queues every item), each row showing the label it would print for the chosen tier and unit.
class AntrianLabelModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Kode, Nama, Harga, Satuan, Barcode, Masuk, ColumnCount };
    static constexpr int kHalaman = 200;

    explicit AntrianLabelModel(QObject* parent = nullptr);

    // Reads the queue again from its start. False with the message when that failed.
    bool muatUlang(QString* error = nullptr);
    void setPilihan(LabelHarga::Tingkat tingkat, LabelHarga::Unit unit);
    qint64 idAt(int row) const { return m_rows.at(row).barang.id.value_or(0); }
    const LabelHarga::Label& labelAt(int row) const { return m_rows.at(row).label; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    struct Row {
        BarangModel barang;
        QString masuk;
        LabelHarga::Label label;
    };
    bool muatHalaman(QString* error);

    QList<Row> m_rows;
    bool m_habis = true;
    LabelHarga::Tingkat m_tingkat = LabelHarga::Tingkat::Ecer;
    LabelHarga::Unit m_unit = LabelHarga::Unit::Dasar;
};
