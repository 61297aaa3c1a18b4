/*
 * Serves the member list to a QTableView as seven columns, with the page's number formats, colours
 * and fonts. setMembers replaces the whole list with a model reset; the chosen member is kept by
 * number, not by row, so its tint follows it through resets and searches. data answers each role
 * for each cell from the member at that row.
 */
#include "modules/member/view/member_table_model.h"

#include <QColor>
#include <QFont>

#include "core/util/format.h"

namespace {

const QColor kNearBlack = QColor::fromRgb(0x21, 0x21, 0x21);
const QColor kDarkRed = QColor::fromRgb(0xB7, 0x1C, 0x1C);
const QColor kDarkBlue = QColor::fromRgb(0x0D, 0x47, 0xA1);
const QColor kRed = QColor::fromRgb(0xD3, 0x2F, 0x2F);
const QColor kSelectedRow = QColor::fromRgb(0xFF, 0xEB, 0xEE);

}  // namespace

MemberTableModel::MemberTableModel(QObject* parent) : QAbstractTableModel(parent) {}

// A full reset: attached views drop every row and ask again, with no row-by-row change signals.
void MemberTableModel::setMembers(const QList<MemberModel>& members) {
    beginResetModel();
    m_members = members;
    endResetModel();
}

// A linear scan over the list; an empty number matches no row, so clearing the choice tints
// nothing.
int MemberTableModel::rowOf(const QString& noWa) const {
    if (noWa.isEmpty())
        return -1;
    for (int i = 0; i < m_members.size(); ++i) {
        if (m_members.at(i).noWa == noWa)
            return i;
    }
    return -1;
}

// Only the old and new rows repaint, and only their background: moving the choice from row 3 to
// row 10 sends two dataChanged signals. A row absent from the list (-1) is passed over.
void MemberTableModel::setSelectedNoWa(const QString& noWa) {
    if (noWa == m_selectedNoWa)
        return;
    const int before = rowOf(m_selectedNoWa);
    m_selectedNoWa = noWa;
    const int after = rowOf(noWa);
    for (int row : {before, after}) {
        if (row >= 0)
            Q_EMIT dataChanged(index(row, 0), index(row, ColumnCount - 1), {Qt::BackgroundRole});
    }
}

int MemberTableModel::columnWidth(Column column) {
    // Pixel widths in Column order, one per column; the column passed must be below ColumnCount.
    static const int widths[ColumnCount] = {40, 115, 180, 90, 110, 70, 100};
    return widths[column];
}

int MemberTableModel::rowCount(const QModelIndex& parent) const {
    // Any valid parent answers 0, keeping the model a flat table.
    return parent.isValid() ? 0 : int(m_members.size());
}

int MemberTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant MemberTableModel::data(const QModelIndex& index, int role) const {
    // Rows beyond the list answer nothing, which guards against an index from before a reset.
    if (!index.isValid() || index.row() >= m_members.size())
        return {};
    const MemberModel& m = m_members.at(index.row());
    const auto column = Column(index.column());
    switch (role) {
        case Qt::DisplayRole:
            switch (column) {
                case No:
                    // The number follows the order on show, so the first row of a search reads "1"
                    // whatever its place in the full list.
                    return QString::number(index.row() + 1);
                case NoWa:
                    return m.noWa;
                case Nama:
                    return m.nama;
                case Kategori:
                    return m.kategori;
                case TotalBelanja:
                    return Format::ribuan(m.totalBelanja);
                case Poin:
                    return Format::ribuan(m.poin);
                case Kasbon:
                    return Format::ribuan(m.kasbon);
                default:
                    return {};
            }
        case Qt::TextAlignmentRole:
            // Every column from TotalBelanja on (total, points, kasbon) is a figure and aligns
            // right; the rest align left.
            return QVariant::fromValue(Qt::AlignVCenter |
                                       (column >= TotalBelanja ? Qt::AlignRight : Qt::AlignLeft));
        case Qt::ForegroundRole:
            if (column == Kategori) {
                // Categories other than Grosir and Warung, including imported ones, fall through
                // to near black like other cells.
                if (m.kategori == QLatin1String("Grosir"))
                    return kDarkRed;
                if (m.kategori == QLatin1String("Warung"))
                    return kDarkBlue;
            }
            // Only a positive kasbon is red; zero stays near black.
            if (column == Kasbon && m.kasbon > 0)
                return kRed;
            return kNearBlack;
        case Qt::FontRole:
            // Any category other than "Ecer" is bold, so an imported category stands out too.
            if (column == Kategori && m.kategori != QLatin1String("Ecer")) {
                QFont bold;
                bold.setBold(true);
                return bold;
            }
            return {};
        case Qt::BackgroundRole:
            // The tint compares numbers, so the chosen member stays tinted wherever a reset puts
            // its row.
            if (!m_selectedNoWa.isEmpty() && m.noWa == m_selectedNoWa)
                return kSelectedRow;
            return {};
        default:
            return {};
    }
}

QVariant MemberTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Only horizontal display text is answered here; other orientations and roles take the base
    // class's answer.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    static const char* titles[ColumnCount] = {
        "No", "No WA (ID)", "Nama Pelanggan", "Kategori", "Total Belanja", "Poin", "Kasbon"};
    // A section outside the seven columns answers an empty value.
    return section >= 0 && section < ColumnCount ? QString::fromUtf8(titles[section]) : QVariant();
}
