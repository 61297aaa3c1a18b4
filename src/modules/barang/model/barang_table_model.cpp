/*
 * Presents the item catalogue as an eight-column table for the items page. setItems swaps in a
 * whole KatalogBarang and resets the view. data reads rows through itemAt, which keeps a copy of
 * the last row it fetched, and shades the row whose id matches the selected id. setSelectedId
 * repaints only that role across the table.
 */
#include "modules/barang/model/barang_table_model.h"

#include <QColor>
#include <QLocale>

#include "core/util/format.h"

namespace {

// A 13-digit barcode reads whole in its column; the name stretches over what is left.
constexpr int kWidths[BarangTableModel::ColumnCount] = {44, 120, 200, 100, 64, 64, 120, 120};

}  // namespace

BarangTableModel::BarangTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void BarangTableModel::setItems(const KatalogBarang& items) {
    beginResetModel();
    m_items = items;
    // The cached row is dropped with the old catalogue, or itemAt could return an item of the
    // previous list for the same row number.
    m_cachedRow = -1;
    m_cached = {};
    endResetModel();
}

const BarangModel& BarangTableModel::itemAt(int row) const {
    // Repeated calls for the same row, one per column, reuse one copy instead of reading m_items
    // again.
    if (row != m_cachedRow) {
        m_cached = m_items.at(row);
        m_cachedRow = row;
    }
    return m_cached;
}

void BarangTableModel::setSelectedId(std::optional<qint64> id) {
    if (id == m_selectedId)
        return;
    m_selectedId = id;
    // Every row is signalled for BackgroundRole only, because the previously shaded row's position
    // is not kept.
    if (!m_items.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(int(m_items.size()) - 1, ColumnCount - 1),
                           {Qt::BackgroundRole});
}

int BarangTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_items.size());
}

int BarangTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant BarangTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_items.size())
        return {};
    switch (role) {
        case Qt::DisplayRole: {
            const BarangModel& b = itemAt(index.row());
            switch (index.column()) {
                case No:
                    // Counts from 1 in the current order, not the item id.
                    return QString::number(index.row() + 1);
                case Kode:
                    return b.kodeItem;
                case Nama:
                    return b.namaBarang;
                case Kategori:
                    return b.kategori;
                case Satuan:
                    return b.satuanDasar;
                case Stok:
                    return formatStok(b.stok);
                case HargaModal:
                    return Format::ribuan(b.hargaModal);
                case HargaJual:
                    return Format::ribuan(b.hargaDasarEcer);
            }
            return {};
        }
        case Qt::TextAlignmentRole:
            // Stok and the columns after it hold numbers and align right.
            return index.column() >= Stok ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                          : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
        case Qt::BackgroundRole:
            // Compares by id rather than by row, so the shading follows the item through a new
            // setItems while m_selectedId stays the same.
            if (m_selectedId && m_items.id(index.row()) == m_selectedId)
                return QColor(0xF4, 0x43, 0x36, 15);  // red at 6 %
            return {};
        default:
            return {};
    }
}

QVariant BarangTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Vertical headers and sections outside the table fall back to the base class.
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    static const QStringList headers{QStringLiteral("No"),          QStringLiteral("Kode"),
                                     QStringLiteral("Nama Barang"), QStringLiteral("Kategori"),
                                     QStringLiteral("Satuan"),      QStringLiteral("Stok"),
                                     QStringLiteral("Harga Modal"), QStringLiteral("Harga Jual")};
    if (role == Qt::DisplayRole)
        return headers.at(section);
    if (role == Qt::TextAlignmentRole)
        return section >= Stok ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                               : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

int BarangTableModel::columnWidth(int column) {
    return column >= 0 && column < ColumnCount ? kWidths[column] : 0;
}

QString BarangTableModel::formatStok(double stok) {
    // Shortest round-trip digits, then ".0" added to a whole value: 12 shows "12.0", 2.5 shows
    // "2.5"; infinities and NaN stay as Qt writes them.
    QString text = QString::number(stok, 'f', QLocale::FloatingPointShortest);
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1String("inf")) &&
        !text.contains(QLatin1String("nan")))
        text += QStringLiteral(".0");
    return text;
}
