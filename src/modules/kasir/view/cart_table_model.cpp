/*
 * Shows the shared KasirController cart to a QTableView: each cart line is one row, and the
 * columns follow CartTableModel::Column. The model keeps no copy of the cart; rowCount and data
 * read the controller's cart on every call. Any cartChanged resets the whole model, so views drop
 * their rows and indexes and ask again. The Aksi column has a header title but no data, leaving
 * its cells for widgets the view places there.
 */
#include "modules/kasir/view/cart_table_model.h"

#include <QBrush>
#include <QColor>
#include <QFont>

#include "core/util/format.h"
#include "core/util/qty.h"
#include "modules/kasir/controller/kasir_controller.h"

CartTableModel::CartTableModel(QObject* parent) : QAbstractTableModel(parent) {
    // An empty begin/end reset pair is enough, because the cart has already changed when the
    // signal arrives and the model reads it live.
    connect(&KasirController::instance(), &KasirController::cartChanged, this, [this] {
        beginResetModel();
        endResetModel();
    });
}

int CartTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(KasirController::instance().cart().size());
}

int CartTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant CartTableModel::data(const QModelIndex& index, int role) const {
    const auto& cart = KasirController::instance().cart();
    // An invalid index or a row past the cart's end returns an empty QVariant.
    if (!index.isValid() || index.row() >= cart.size())
        return {};
    const CartItemModel& line = cart.at(index.row());
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
            case No:
                // Row numbers start at 1.
                return index.row() + 1;
            case NamaBarang:
                return line.barang.namaBarang;
            case Satuan:
                return line.satuan;
            case Qty:
                // Quantity formatted for the line's own unit, the same way the receipt shows it.
                return Qty::formatDalam(line.qty, line.satuan);
            case Harga:
                return Format::rupiah(line.harga);
            case Diskon:
                return QStringLiteral("0");
            case Subtotal:
                return Format::rupiah(line.subtotal());
            default:
                return {};
        }
    }
    if (role == Qt::ForegroundRole && index.column() == Satuan)
        return QBrush(QColor(0x1565C0));
    if (role == Qt::FontRole && index.column() == Subtotal) {
        QFont font;
        font.setBold(true);
        return font;
    }
    if (role == Qt::TextAlignmentRole) {
        switch (index.column()) {
            case NamaBarang:
                // The name column is aligned left, the money columns right, and every other column
                // centred.
                return int(Qt::AlignLeft | Qt::AlignVCenter);
            case Harga:
            case Subtotal:
                return int(Qt::AlignRight | Qt::AlignVCenter);
            default:
                return int(Qt::AlignCenter);
        }
    }
    return {};
}

QVariant CartTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const QStringList titles{"No",    "Nama Barang", "Satuan",   "Qty",
                                    "Harga", "Diskon",      "Subtotal", "Aksi"};
    // QStringList::value gives an empty string for a section outside the eight titles.
    return titles.value(section);
}
