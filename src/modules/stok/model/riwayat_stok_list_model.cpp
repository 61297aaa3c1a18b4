/*
 * Shows the stock ledger newest first, read through RiwayatStokRepository a page at a time.
 * readPage asks for rows older than the oldest one held, and takeNewest asks for rows newer than
 * the newest one held, so the list grows at both ends without reading anything again. m_loaded
 * separates a released list, which ignores takeNewest, from a reloaded one. m_atEnd stops
 * fetchMore after a short page or a failed read. cell, jenisLabel and arahOf turn a row into text,
 * a label and a direction, which data uses for display, background, bold and alignment.
 */
#include "modules/stok/model/riwayat_stok_list_model.h"

#include <QColor>
#include <QDebug>
#include <QFont>
#include <QHash>
#include <cmath>

#include "core/platform/clock.h"
#include "core/util/tanggal.h"
#include "database/database_error.h"
#include "repository/riwayat_stok_repository.h"

RiwayatStokListModel::RiwayatStokListModel(QObject* parent, int pageSize)
    : QAbstractTableModel(parent), m_pageSize(pageSize) {}

bool RiwayatStokListModel::reload(QString* error) {
    beginResetModel();
    m_rows.clear();
    // Cleared before reading, so that a full first page lets the view fetch more; m_loaded lets
    // takeNewest work from now on.
    m_atEnd = false;
    m_loaded = true;
    const bool ok = readPage(error);
    endResetModel();
    return ok;
}

bool RiwayatStokListModel::takeNewest(QString* error) {
    if (!m_loaded)
        return true;
    // With no rows, or a newest row without an id, there is no key to read after, so the newest
    // page is read from scratch.
    if (m_rows.isEmpty() || !m_rows.first().id)
        return reload(error);
    QList<RiwayatStokModel> fresh;
    try {
        // One more than a page tells a burst of writes (an import) from a few movements.
        fresh = RiwayatStokRepository::instance().getMovementsAfter(*m_rows.first().id, m_pageSize + 1);
    } catch (const DatabaseError& e) {
        return failed(e, error);
    }
    // With a page size of 200, getting 201 rows means more than a page arrived. The list is then
    // read again from the newest page, dropping the deeper rows already read.
    if (fresh.size() > m_pageSize)
        return reload(error);
    if (!fresh.isEmpty()) {
        // The new rows are newest first and go above the old ones. With 3 new rows, rows 0 to 2
        // are inserted and the old row 0 becomes row 3.
        beginInsertRows({}, 0, int(fresh.size()) - 1);
        fresh.append(m_rows);
        m_rows.swap(fresh);
        endInsertRows();
    }
    return true;
}

void RiwayatStokListModel::release() {
    beginResetModel();
    m_rows.clear();
    // squeeze gives back the list's capacity, not just its rows. m_atEnd keeps the view from
    // fetching.
    m_rows.squeeze();
    m_atEnd = true;
    m_loaded = false;
    endResetModel();
}

bool RiwayatStokListModel::readPage(QString* error) {
    // The oldest row held marks where the next page starts; nullopt when nothing is held yet.
    const std::optional<qint64> before = m_rows.isEmpty() ? std::nullopt : m_rows.last().id;
    QList<RiwayatStokModel> page;
    try {
        page = RiwayatStokRepository::instance().getMovementsBefore(before, m_pageSize);
    } catch (const DatabaseError& e) {  // a RecordError too
        // Stop here rather than ask again on every scroll.
        m_atEnd = true;
        return failed(e, error);
    }
    if (page.size() < m_pageSize)
        m_atEnd = true;
    if (!page.isEmpty()) {
        const int first = int(m_rows.size());
        // Rows are empty here only during reload, whose reset already covers the first page.
        if (first > 0)
            beginInsertRows({}, first, first + int(page.size()) - 1);
        m_rows.append(page);
        if (first > 0)
            endInsertRows();
    }
    return true;
}

int RiwayatStokListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

int RiwayatStokListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

bool RiwayatStokListModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && !m_atEnd;
}

void RiwayatStokListModel::fetchMore(const QModelIndex& parent) {
    if (canFetchMore(parent))
        readPage(nullptr);
}

// Only the exact texts "Masuk" and "Keluar" give a direction; anything else is Lain.
RiwayatStokListModel::Arah RiwayatStokListModel::arahOf(const QString& jenis) {
    if (jenis == QLatin1String("Masuk"))
        return Arah::Masuk;
    if (jenis == QLatin1String("Keluar"))
        return Arah::Keluar;
    return Arah::Lain;
}

QString RiwayatStokListModel::cell(const RiwayatStokModel& row, int column) {
    switch (column) {
        case Tanggal:
            if (!row.createdAt || row.createdAt->trimmed().isEmpty())
                return QStringLiteral("-");
            // Formatted against the clock's current time.
            return Tanggal::format(*row.createdAt, Clock::instance().now());
        case NamaBarang:
            return row.namaBarang.value_or(QStringLiteral("-"));
        case Qty:
            // Rounded to a whole number: 2.5 shows as 3 and -2.5 as -3, since std::round rounds
            // halves away from zero.
            return QString::number(std::round(row.qty), 'f', 0);
        case Satuan:
            return row.satuan;
        case StokAkhir:
            return QString::number(row.stokAkhir, 'f', 2);
        case Jenis:
            return jenisLabel(row.jenisTransaksi);
    }
    return {};
}

QString RiwayatStokListModel::jenisLabel(const QString& jenisTransaksi) {
    static const QHash<QString, QString> labels{
        {QStringLiteral("KSR"), QStringLiteral("Penjualan")},
        {QStringLiteral("BLI"), QStringLiteral("Pembelian")},
        {QStringLiteral("SA"), QStringLiteral("Saldo Awal")},
        {QStringLiteral("Retur"), QStringLiteral("Retur Jual")},
    };
    // A code with no label is shown as it is stored.
    return labels.value(jenisTransaksi, jenisTransaksi);
}

QVariant RiwayatStokListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const RiwayatStokModel& row = m_rows.at(index.row());
    const Arah arah = arahOf(row.jenisTransaksi);
    switch (role) {
        case Qt::DisplayRole:
            return cell(row, index.column());
        case Qt::BackgroundRole:
            // Each row's background follows its direction, with a third colour for Lain.
            return arah == Arah::Masuk    ? QColor(0xE8F5E9)
                   : arah == Arah::Keluar ? QColor(0xFFEBEE)
                                          : QColor(0xE3F2FD);
        case Qt::FontRole:
            if (index.column() == NamaBarang || index.column() == StokAkhir) {
                QFont bold;
                bold.setBold(true);
                return bold;
            }
            return {};
        case Qt::TextAlignmentRole:
            if (index.column() == Qty || index.column() == StokAkhir)
                return int(Qt::AlignRight | Qt::AlignVCenter);
            if (index.column() == Satuan)
                return int(Qt::AlignCenter);
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        case ArahRole:
            return int(arah);
    }
    return {};
}

QVariant RiwayatStokListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::DisplayRole) {
        static const QStringList titles{"Tanggal", "Nama Barang", "Qty", "Satuan", "Stok Akhir", "Jenis"};
        return titles.value(section);
    }
    if (role == Qt::TextAlignmentRole) {
        // Matches the alignment data gives the cells of those columns.
        if (section == Qty || section == StokAkhir)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        if (section == Satuan)
            return int(Qt::AlignCenter);
    }
    return {};
}
