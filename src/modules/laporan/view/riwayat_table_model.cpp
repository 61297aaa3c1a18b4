/*
 * Shows a RiwayatPeriode as a four-column table and tints one selected entry. data() works out
 * each cell's text, colour and font only when the view asks for it, based on the entry's kind:
 * Kasbon, Pengeluaran or any other. The selection is kept as an (id, tipe) pair rather than a row
 * number, so it still holds after the list is replaced. setSelected repaints only the backgrounds
 * of the old and the new row. setEntries and clear swap the whole list under a model reset.
 */
#include "modules/laporan/view/riwayat_table_model.h"

#include <QColor>
#include <QFont>

#include "core/config/app_color.h"
#include "core/util/format.h"
#include "modules/laporan/controller/laporan_controller.h"

namespace {
// Each kind has a lighter and a darker shade. warnaTipe uses the lighter ones for totals and the
// selection tint, and the darker ones colour the first column.
const QColor kOranye = QColor::fromRgba(0xFFEF6C00);
const QColor kOranyeTua = QColor::fromRgba(0xFFE65100);
const QColor kMerah = QColor::fromRgba(0xFFD32F2F);
const QColor kMerahTua = QColor::fromRgba(0xFFB71C1C);
}  // namespace

// Matches the short kind text exactly: "CCL" gives orange, "EXP" gives red, and any other text, an
// empty one included, gives the app's primary colour.
QColor RiwayatTableModel::warnaTipe(const QString& tipe) {
    if (tipe == QLatin1String("CCL"))
        return kOranye;
    if (tipe == QLatin1String("EXP"))
        return kMerah;
    return AppColor::primary();
}

void RiwayatTableModel::setEntries(RiwayatPeriode entries) {
    // The list is replaced as a whole, so a reset makes every view drop its indexes and read the
    // row count again.
    beginResetModel();
    m_entries = std::move(entries);
    endResetModel();
}

void RiwayatTableModel::clear() {
    // An empty list goes through the same reset. The selected pair is kept, so the entry is tinted
    // again if it comes back in a later list.
    setEntries({});
}

QVariantMap RiwayatTableModel::entry(int row) const {
    // A row number the view still holds from before a reset gives an empty map instead of reaching
    // past the list.
    if (row < 0 || row >= m_entries.size())
        return {};
    return m_entries.entry(row);
}

int RiwayatTableModel::rowOf(const QVariant& id, const QString& tipe) const {
    // An invalid id means no selection; -1 is returned, and setSelected skips it.
    if (!id.isValid())
        return -1;
    return m_entries.indexOf(id.toLongLong(), tipe);
}

void RiwayatTableModel::setSelected(const QVariant& id, const QString& tipe) {
    // The old row has to be found before the pair is overwritten, because afterwards it could no
    // longer be located.
    const int old = rowOf(m_selectedId, m_selectedTipe);
    m_selectedId = id;
    m_selectedTipe = tipe;
    const int now = rowOf(id, tipe);
    // Both rows are repainted, skipping -1; if old and new are the same row, it is repainted
    // twice. Only BackgroundRole is named, so views have no need to re-read the text.
    for (int row : {old, now})
        if (row >= 0)
            Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1), {Qt::BackgroundRole});
}

int RiwayatTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_entries.size();
}

int RiwayatTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 4;
}

QVariant RiwayatTableModel::data(const QModelIndex& index, int role) const {
    // Guards against a row the view asks for after the list has shrunk but before it has caught
    // up.
    if (!index.isValid() || index.row() >= m_entries.size())
        return {};
    const int i = index.row();
    using Tipe = RiwayatPeriode::Tipe;
    const Tipe tipe = m_entries.tipe(i);
    switch (role) {
        case Qt::DisplayRole:
            switch (index.column()) {
                case 0: {
                    // The kind decides the icon; the invoice number follows after two spaces.
                    const QString icon = tipe == Tipe::Kasbon        ? QStringLiteral("◫")
                                         : tipe == Tipe::Pengeluaran ? QStringLiteral("⇥")
                                                                     : QStringLiteral("⊞");
                    return icon + QStringLiteral("  ") + m_entries.noFaktur(i);
                }
                case 1:
                    return LaporanController::formatTanggalSingkat(m_entries.tanggal(i));
                case 2:
                    return m_entries.namaMember(i);
                case 3:
                    // Pengeluaran is money going out, so its total gets "- Rp"; the stored amount
                    // itself is formatted unchanged.
                    return (tipe == Tipe::Pengeluaran ? QStringLiteral("- Rp ") : QStringLiteral("Rp ")) +
                           Format::rupiah(m_entries.total(i));
            }
            break;
        case Qt::ForegroundRole:
            // Column 0 uses the darker kind shade, or dark text for plain sales; column 3 uses
            // warnaTipe through the kind's text, so an expense total is red.
            if (index.column() == 0)
                return tipe == Tipe::Kasbon        ? kOranyeTua
                       : tipe == Tipe::Pengeluaran ? kMerahTua
                                                   : AppColor::kTextDark;
            if (index.column() == 3)
                return warnaTipe(RiwayatPeriode::tipeTeks(tipe));
            break;
        case Qt::BackgroundRole:
            // A row is tinted only when both the id and the kind text match the pair, so an entry
            // of another kind with the same id stays plain.
            if (m_selectedId.isValid() && m_entries.id(i) == m_selectedId.toLongLong() &&
                RiwayatPeriode::tipeTeks(tipe) == m_selectedTipe) {
                QColor tint = warnaTipe(m_selectedTipe);
                // The selected row gets its kind's colour at 10% opacity, for example a faint red
                // behind an expense.
                tint.setAlphaF(0.1f);
                return tint;
            }
            break;
        case Qt::TextAlignmentRole:
            if (index.column() == 3)
                return QVariant(Qt::AlignRight | Qt::AlignVCenter);
            break;
        case Qt::FontRole:
            if (index.column() == 3) {
                QFont f;
                f.setBold(true);
                return f;
            }
            break;
        case Qt::UserRole:
            // UserRole hands the whole entry map to the view, the same map that entry() returns.
            return m_entries.entry(i);
    }
    return {};
}

QVariant RiwayatTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::DisplayRole) {
        static const QStringList titles{QStringLiteral("No Faktur"), QStringLiteral("Waktu"),
                                        QStringLiteral("Pelanggan"), QStringLiteral("Total")};
        // QStringList::value gives an empty string for a section past the four titles.
        return titles.value(section);
    }
    if (role == Qt::TextAlignmentRole && section == 3)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}
