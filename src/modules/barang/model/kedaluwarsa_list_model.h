/*
 * Declares the paged expiry-list model. reload sets the date, day window and filter, then reads
 * the first page. Later pages come through Qt's canFetchMore and fetchMore as the view scrolls.
 */
#pragma once

#include <QAbstractTableModel>
#include <QDate>

#include "modules/barang/controller/kedaluwarsa_controller.h"

// The expiry list: lots with stock left, by date, read a page at a time as the view scrolls (keyset on
// the date and the purchase line).
class KedaluwarsaListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The order here is the column order, and headerData's titles follow it.
    enum Kolom { Status, Tanggal, Kode, Nama, Batch, Faktur, Sisa, Satuan, KolomCount };
    // Rows per read unless the constructor is given another size.
    static constexpr int kPageSize = 200;

    explicit KedaluwarsaListModel(QObject* parent = nullptr, int pageSize = kPageSize);

    bool reload(const QDate& hariIni, int hari, KedaluwarsaController::Saring saring,
                QString* error = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent = {}) const override;
    void fetchMore(const QModelIndex& parent = {}) override;

    const KedaluwarsaController::Lot& at(int row) const { return m_rows.at(row); }
    static QString cell(const KedaluwarsaController::Lot& lot, int column);

private:
    bool readPage(QString* error);

    int m_pageSize;
    QDate m_hariIni;
    int m_hari = 30;
    KedaluwarsaController::Saring m_saring = KedaluwarsaController::Saring::Semua;
    QList<KedaluwarsaController::Lot> m_rows;
    // Starts true, so a model that was never reloaded asks the view for nothing.
    bool m_atEnd = true;
};
