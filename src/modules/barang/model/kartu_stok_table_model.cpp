/*
 * Turns the stock-card rows handed to setRows into a read-only table. Each row is a map keyed by
 * column name. cell turns one key into text: a dash for missing text fields, thousands grouping
 * for the three figures, and Tanggal::format for the date. setRows replaces the whole list in one
 * reset and keeps the moment it is given, so every date cell of one load is formatted against the
 * same time. data and headerData use the same alignment test, so each header lines up with its
 * column.
 */
#include "modules/barang/model/kartu_stok_table_model.h"

#include "core/util/format.h"
#include "core/util/tanggal.h"

namespace {

// A key missing from the map gives an invalid QVariant and an SQL NULL gives a null one; both show
// as "-" rather than an empty cell.
QString orDash(const QVariant& value) {
    return value.isNull() || !value.isValid() ? QStringLiteral("-") : value.toString();
}

}  // namespace

KartuStokTableModel::KartuStokTableModel(QObject* parent) : QAbstractTableModel(parent) {}

// A reset rather than row inserts, because the whole card is replaced at once and views must drop
// every index they hold.
void KartuStokTableModel::setRows(const QList<QVariantMap>& rows, const QDateTime& now) {
    beginResetModel();
    m_rows = rows;
    m_now = now;
    endResetModel();
}

// A flat table: any valid parent has no children.
int KartuStokTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

int KartuStokTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

// Static, so the text of a cell can be produced from a row without a model instance.
QString KartuStokTableModel::cell(const QVariantMap& row, int column, const QDateTime& now) {
    switch (column) {
        case NoTransaksi:
            return orDash(row.value(QStringLiteral("no_transaksi")));
        case Tanggal:
            return Tanggal::format(row.value(QStringLiteral("created_at")), now);
        case Tipe:
            return orDash(row.value(QStringLiteral("jenis_transaksi")));
        case Keterangan:
            return orDash(row.value(QStringLiteral("keterangan")));
        case Masuk:
            return Format::ribuan(row.value(QStringLiteral("masuk")));
        case Keluar:
            return Format::ribuan(row.value(QStringLiteral("keluar")));
        case Saldo:
            return Format::ribuan(row.value(QStringLiteral("saldo")));
        case Pihak:
            return orDash(row.value(QStringLiteral("nama_pihak")));
    }
    // A column outside the enum gives an empty string.
    return {};
}

QVariant KartuStokTableModel::data(const QModelIndex& index, int role) const {
    // The row is checked against the current list, so an index kept from before a reset yields
    // nothing.
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    if (role == Qt::DisplayRole)
        return cell(m_rows.at(index.row()), index.column(), m_now);
    // Every column at or after Masuk in enum order is right-aligned and the others left;
    // headerData below applies the same test to the headers.
    if (role == Qt::TextAlignmentRole)
        return index.column() >= Masuk ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                       : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

QVariant KartuStokTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Vertical headers and sections outside the enum get the base class's default.
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    // Built once, in enum order, so a section number indexes it directly.
    static const QStringList headers{QStringLiteral("No Transaksi"), QStringLiteral("Tanggal"),
                                     QStringLiteral("Tipe"),         QStringLiteral("Keterangan"),
                                     QStringLiteral("Masuk (+)"),    QStringLiteral("Keluar (-)"),
                                     QStringLiteral("Saldo"),        QStringLiteral("Pelanggan/Supplier")};
    if (role == Qt::DisplayRole)
        return headers.at(section);
    if (role == Qt::TextAlignmentRole)
        return section >= Masuk ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}
