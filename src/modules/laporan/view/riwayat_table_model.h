#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QVariantMap>

// The history of a period as the table shows it: No Faktur, Waktu, Pelanggan, Total. The whole period
// is held here; the view asks only for the rows it draws. The selected entry, found by (id, tipe),
// is tinted with its kind's colour.
class RiwayatTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setEntries(const QList<QVariantMap>& entries);
    const QList<QVariantMap>& entries() const { return m_entries; }
    QVariantMap entry(int row) const { return m_entries.value(row); }
    // -1 when the pair is not in the list.
    int rowOf(const QVariant& id, const QString& tipe) const;
    void setSelected(const QVariant& id, const QString& tipe);

    static QColor warnaTipe(const QString& tipe);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<QVariantMap> m_entries;
    QVariant m_selectedId;
    QString m_selectedTipe;
};
