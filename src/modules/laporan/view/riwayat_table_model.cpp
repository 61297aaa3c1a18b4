#include "modules/laporan/view/riwayat_table_model.h"

#include <QColor>
#include <QFont>

#include "core/config/app_color.h"
#include "core/util/format.h"
#include "modules/laporan/controller/laporan_controller.h"

namespace {
const QColor kOranye = QColor::fromRgba(0xFFEF6C00);
const QColor kOranyeTua = QColor::fromRgba(0xFFE65100);
const QColor kMerah = QColor::fromRgba(0xFFD32F2F);
const QColor kMerahTua = QColor::fromRgba(0xFFB71C1C);
}  // namespace

QColor RiwayatTableModel::warnaTipe(const QString& tipe) {
    if (tipe == QLatin1String("CCL"))
        return kOranye;
    if (tipe == QLatin1String("EXP"))
        return kMerah;
    return AppColor::primary();
}

void RiwayatTableModel::setEntries(const QList<QVariantMap>& entries) {
    beginResetModel();
    m_entries = entries;
    endResetModel();
}

int RiwayatTableModel::rowOf(const QVariant& id, const QString& tipe) const {
    for (int i = 0; i < m_entries.size(); ++i) {
        const QVariantMap& e = m_entries.at(i);
        if (e.value(QStringLiteral("tipe")).toString() == tipe &&
            e.value(QStringLiteral("id")).toLongLong() == id.toLongLong())
            return i;
    }
    return -1;
}

void RiwayatTableModel::setSelected(const QVariant& id, const QString& tipe) {
    const int old = rowOf(m_selectedId, m_selectedTipe);
    m_selectedId = id;
    m_selectedTipe = tipe;
    const int now = rowOf(id, tipe);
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
    if (!index.isValid() || index.row() >= m_entries.size())
        return {};
    const QVariantMap& e = m_entries.at(index.row());
    const QString tipe = e.value(QStringLiteral("tipe")).toString();
    switch (role) {
        case Qt::DisplayRole:
            switch (index.column()) {
                case 0: {
                    const QString icon = tipe == QLatin1String("CCL")   ? QStringLiteral("◫")
                                         : tipe == QLatin1String("EXP") ? QStringLiteral("⇥")
                                                                        : QStringLiteral("⊞");
                    return icon + QStringLiteral("  ") + e.value(QStringLiteral("no_faktur")).toString();
                }
                case 1:
                    return LaporanController::formatTanggalSingkat(
                        e.value(QStringLiteral("tanggal")).toString());
                case 2:
                    return e.value(QStringLiteral("nama_member")).toString();
                case 3:
                    return (tipe == QLatin1String("EXP") ? QStringLiteral("- Rp ") : QStringLiteral("Rp ")) +
                           Format::rupiah(e.value(QStringLiteral("total")));
            }
            break;
        case Qt::ForegroundRole:
            if (index.column() == 0)
                return tipe == QLatin1String("CCL")   ? kOranyeTua
                       : tipe == QLatin1String("EXP") ? kMerahTua
                                                      : AppColor::kTextDark;
            if (index.column() == 3)
                return warnaTipe(tipe);
            break;
        case Qt::BackgroundRole:
            if (tipe == m_selectedTipe &&
                e.value(QStringLiteral("id")).toLongLong() == m_selectedId.toLongLong() &&
                m_selectedId.isValid()) {
                QColor tint = warnaTipe(tipe);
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
            return e;
    }
    return {};
}

QVariant RiwayatTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::DisplayRole) {
        static const QStringList titles{QStringLiteral("No Faktur"), QStringLiteral("Waktu"),
                                        QStringLiteral("Pelanggan"), QStringLiteral("Total")};
        return titles.value(section);
    }
    if (role == Qt::TextAlignmentRole && section == 3)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}
