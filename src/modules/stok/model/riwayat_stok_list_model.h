#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>

#include "models/riwayat_stok_model.h"

// The movement list of the stock page: every ledger row, newest first, with the item's name and code.
// Years of ledger hold over a million rows, so it reads one page at a time as the view scrolls
// (keyset on the row key) instead of reading them all when the page opens.
class RiwayatStokListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Tanggal, NamaBarang, Qty, Satuan, StokAkhir, Jenis, ColumnCount };
    // Which way a row moved the stock: the view draws its arrow from this.
    enum class Arah { Masuk, Keluar, Lain };
    static constexpr int ArahRole = Qt::UserRole + 1;
    static constexpr int kPageSize = 200;

    explicit RiwayatStokListModel(QObject* parent = nullptr, int pageSize = kPageSize);

    // Drops what was read and reads the newest page again. False (with the list empty) when the read
    // failed; error then holds the message.
    bool reload(QString* error = nullptr);
    // Puts the rows written since the newest one shown at the top, keeping every row already read (and
    // so the place of a user who scrolled down). Reads the first page when nothing was read yet, and
    // nothing while the list is released.
    bool takeNewest(QString* error = nullptr);
    // Drops every row read, until the next reload: the list of a closed page holds no memory.
    void release();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent = {}) const override;
    void fetchMore(const QModelIndex& parent = {}) override;

    const RiwayatStokModel& at(int row) const { return m_rows.at(row); }
    // True once the oldest row has been read (or a read failed).
    bool atEnd() const { return m_atEnd; }

    static Arah arahOf(const QString& jenisTransaksi);
    // The text of one cell: "14/03/2025 09:30" (or "-" without a time), the name (or "-" for a deleted
    // item), the quantity rounded to whole, the unit, the stock after the movement with two decimals,
    // the kind of movement in words.
    static QString cell(const RiwayatStokModel& row, int column);
    // What a stored kind means to the shop: "KSR" is "Penjualan", "BLI" "Pembelian", and so on.
    static QString jenisLabel(const QString& jenisTransaksi);

private:
    bool readPage(QString* error);

    QList<RiwayatStokModel> m_rows;
    int m_pageSize;
    bool m_atEnd = true;
    bool m_loaded = false;
};
