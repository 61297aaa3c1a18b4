#pragma once

#include <QAbstractTableModel>
#include <QVariantMap>

#include "modules/laporan/controller/riwayat_periode.h"

// The history of a period as the table shows it: No Faktur, Waktu, Pelanggan, Total. The whole period
// is held here, compactly; a cell's text is made when the view draws it. The selected entry, found by
// (id, tipe), is tinted with its kind's colour.
class RiwayatTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setEntries(RiwayatPeriode entries);
    // Lets the period go (a page that closes keeps nothing).
    void clear();
    const RiwayatPeriode& entries() const { return m_entries; }
    // Empty for a row that is not there.
    QVariantMap entry(int row) const;
    // -1 when the pair is not in the list.
    int rowOf(const QVariant& id, const QString& tipe) const;
    void setSelected(const QVariant& id, const QString& tipe);

    static QColor warnaTipe(const QString& tipe);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    RiwayatPeriode m_entries;
    QVariant m_selectedId;
    QString m_selectedTipe;
};
