#pragma once

#include <QAbstractTableModel>
#include <QDateTime>
#include <QList>
#include <QVariantMap>

// The rows of one item's stock card, as the ledger query returns them, formatted for the card.
class KartuStokTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { NoTransaksi, Tanggal, Tipe, Keterangan, Masuk, Keluar, Saldo, Pihak, ColumnCount };

    explicit KartuStokTableModel(QObject* parent = nullptr);

    // now stands in for a date that cannot be read.
    void setRows(const QList<QVariantMap>& rows, const QDateTime& now);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The text of one cell.
    static QString cell(const QVariantMap& row, int column, const QDateTime& now);

private:
    QList<QVariantMap> m_rows;
    QDateTime m_now;
};
