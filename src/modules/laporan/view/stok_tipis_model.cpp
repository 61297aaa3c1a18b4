/*
 * Holds the low-stock rows as small structs and builds each cell's text, colour and alignment in
 * data() when asked. The constructor copies the five needed fields out of each map once and keeps
 * nothing else of the map. A row counts as out of stock when its stock is not above zero. That row
 * shows "STOK HABIS!" in red; any other row shows "MENIPIS" in orange.
 */
#include "modules/laporan/view/stok_tipis_model.h"

#include <QColor>
#include <QFont>

#include "core/util/qty.h"

namespace {
const QColor kOranye = QColor::fromRgba(0xFFEF6C00);
const QColor kMerah = QColor::fromRgba(0xFFC62828);
}  // namespace

// The list of maps is taken by value and read once; a missing key becomes empty text or 0, and a
// stock of 0 is shown as out.
StokTipisModel::StokTipisModel(QList<QVariantMap> rows, QObject* parent) : QAbstractTableModel(parent) {
    m_rows.reserve(rows.size());
    for (const QVariantMap& r : rows)
        m_rows.append({r.value(QStringLiteral("kode_item")).toString(),
                       r.value(QStringLiteral("nama_barang")).toString(),
                       r.value(QStringLiteral("satuan_dasar")).toString(),
                       r.value(QStringLiteral("stok")).toDouble(),
                       r.value(QStringLiteral("stok_minimal")).toDouble()});
}

int StokTipisModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

int StokTipisModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant StokTipisModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Baris& b = m_rows.at(index.row());
    // Written as not-above-zero, so 0, negative stock (say -2 after overselling) and NaN all count
    // as out; a stock of 2 against a minimum of 5 stays MENIPIS.
    const bool habis = !(b.stok > 0);
    switch (role) {
        case Qt::DisplayRole:
            switch (index.column()) {
                case Lencana:
                    return QStringLiteral("⚠");
                case Barang:
                    return b.nama + QStringLiteral("\nKode: ") + b.kode;
                case Sisa:
                    // The figures say which is which: what is left against the minimum that was set.
                    return (habis ? QStringLiteral("STOK HABIS!") : QStringLiteral("MENIPIS")) +
                           QStringLiteral("\nSisa ") + Qty::format(b.stok) + QStringLiteral(" / min. ") +
                           Qty::format(b.minimal) + QLatin1Char(' ') + b.satuan;
            }
            break;
        case Qt::ForegroundRole:
            // The badge and the state column carry the warning colour; the name column keeps the
            // view's default text colour.
            if (index.column() != Barang)
                return habis ? kMerah : kOranye;
            break;
        case Qt::FontRole:
            if (index.column() == Sisa) {
                QFont tebal;
                tebal.setBold(true);
                return tebal;
            }
            break;
        case Qt::TextAlignmentRole:
            // Every column gets an alignment, as an int: the figures go to the right and the badge
            // and the name go to the left.
            if (index.column() == Sisa)
                return int(Qt::AlignRight | Qt::AlignVCenter);
            return int(Qt::AlignLeft | Qt::AlignVCenter);
    }
    return {};
}
