#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <optional>

#include "repository/riwayat_harga_repository.h"

// One item's price history for its detail panel, newest first, read a page at a time as the view
// scrolls: an item repriced daily for years never loads whole.
class RiwayatHargaTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Waktu, Harga, Lama, Baru, Oleh, Sumber, ColumnCount };
    static constexpr int kHalaman = 50;

    explicit RiwayatHargaTableModel(QObject* parent = nullptr);

    // Shows this item's history (none: empty). False with the message when the first page failed.
    bool setBarang(std::optional<qint64> idBarang, QString* error = nullptr);
    const RiwayatHargaRepository::Entry& entryAt(int row) const { return m_rows.at(row); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    bool muatHalaman(QString* error);

    std::optional<qint64> m_idBarang;
    QList<RiwayatHargaRepository::Entry> m_rows;
    bool m_habis = true;
};
