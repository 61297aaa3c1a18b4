/*
 * Shows one item's price history, paged by entry id through RiwayatHargaRepository::halaman,
 * kHalaman rows per page. setBarang resets to the chosen item and reads the first page. fetchMore
 * appends later pages, each starting after the last row's id. m_habis ends paging when there is no
 * item, after a short page, or on a DatabaseError, which is caught and passed to failed together
 * with the caller's error pointer.
 */
#include "modules/barang/model/riwayat_harga_table_model.h"

#include <QDateTime>

#include "core/util/format.h"
#include "database/database_error.h"

RiwayatHargaTableModel::RiwayatHargaTableModel(QObject* parent) : QAbstractTableModel(parent) {}

bool RiwayatHargaTableModel::setBarang(std::optional<qint64> idBarang, QString* error) {
    beginResetModel();
    m_idBarang = idBarang;
    m_rows.clear();
    // No item means done at once, so the view never fetches and muatHalaman, which dereferences
    // m_idBarang, is not reached.
    m_habis = !idBarang;
    endResetModel();
    // The first page is read after endResetModel, so it arrives as an ordinary row insert.
    return m_habis || muatHalaman(error);
}

bool RiwayatHargaTableModel::muatHalaman(QString* error) {
    QList<RiwayatHargaRepository::Entry> page;
    try {
        page = RiwayatHargaRepository::halaman(
            *m_idBarang, m_rows.isEmpty() ? std::nullopt : std::optional(m_rows.last().id), kHalaman);
    } catch (const DatabaseError& e) {
        m_habis = true;
        return failed(e, error);
    }
    // A full page of 50 keeps fetching on; a page of 49 or fewer ends it.
    m_habis = page.size() < kHalaman;
    if (page.isEmpty())
        return true;
    beginInsertRows({}, int(m_rows.size()), int(m_rows.size() + page.size() - 1));
    m_rows += page;
    endInsertRows();
    return true;
}

int RiwayatHargaTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

int RiwayatHargaTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant RiwayatHargaTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const RiwayatHargaRepository::Entry& e = m_rows.at(index.row());
    // Alignment is answered before the role filter below, for the two price columns only.
    if (role == Qt::TextAlignmentRole && (index.column() == Lama || index.column() == Baru))
        return int(Qt::AlignRight | Qt::AlignVCenter);
    // The tooltip repeats the display text, so text cut off in a narrow column can still be read.
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    switch (index.column()) {
        case Waktu: {
            // Only the first 19 characters, date and time to the second, are parsed, so any
            // trailing fraction or zone is ignored; text that does not parse is shown as stored.
            const QDateTime t = QDateTime::fromString(e.createdAt.left(19), Qt::ISODate);
            return t.isValid() ? t.toString(QStringLiteral("dd-MM-yyyy HH:mm")) : e.createdAt;
        }
        case Harga:
            return RiwayatHargaRepository::namaKolom(e.kolom);
        case Lama:
            return Format::rupiah(e.hargaLama);
        case Baru:
            return Format::rupiah(e.hargaBaru);
        case Oleh:
            return e.namaUser;
        case Sumber:
            return e.sumber;
    }
    return {};
}

QVariant RiwayatHargaTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    static const char* const kHeaders[] = {"Waktu", "Harga", "Lama", "Baru", "Oleh", "Sumber"};
    // A section outside the header list gives an invalid QVariant.
    return section >= 0 && section < ColumnCount ? QString::fromLatin1(kHeaders[section]) : QVariant();
}

bool RiwayatHargaTableModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && !m_habis;
}

void RiwayatHargaTableModel::fetchMore(const QModelIndex& parent) {
    if (canFetchMore(parent))
        muatHalaman(nullptr);
}
