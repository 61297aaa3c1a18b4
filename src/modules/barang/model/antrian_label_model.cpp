/*
 * Backs the queue list. muatUlang empties the rows and reads the first page, and Qt's fetchMore
 * reads each next page of kHalaman queued items until a short page marks the end. Each page starts
 * after the id of the last loaded row, and its items are fetched in one call. Each row keeps the
 * item, its queue time and the label computed for the current tier and unit; setPilihan recomputes
 * those labels in place.
 */
#include "modules/barang/model/antrian_label_model.h"

#include <QDateTime>
#include <QHash>

#include "core/util/format.h"
#include "database/database_error.h"
#include "repository/barang_repository.h"
#include "repository/riwayat_harga_repository.h"

AntrianLabelModel::AntrianLabelModel(QObject* parent) : QAbstractTableModel(parent) {}

bool AntrianLabelModel::muatUlang(QString* error) {
    beginResetModel();
    m_rows.clear();
    // Cleared before loading so paging can resume; a failed read sets it back to true, so
    // fetchMore does not retry a broken query.
    m_habis = false;
    endResetModel();
    return muatHalaman(error);
}

void AntrianLabelModel::setPilihan(LabelHarga::Tingkat tingkat, LabelHarga::Unit unit) {
    m_tingkat = tingkat;
    m_unit = unit;
    for (Row& r : m_rows)
        r.label = LabelHarga::untuk(r.barang, m_tingkat, m_unit);
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(int(m_rows.size()) - 1, ColumnCount - 1));
}

bool AntrianLabelModel::muatHalaman(QString* error) {
    QList<Row> page;
    try {
        // Continues after the id of the last loaded row; a row without an id would resume after 0.
        const std::optional<qint64> after =
            m_rows.isEmpty() ? std::nullopt : std::optional<qint64>(m_rows.last().barang.id.value_or(0));
        const auto queued = RiwayatHargaRepository::antrianHalaman(after, kHalaman);
        // Decided from the queue page before deleted items are dropped, so a page whose items were
        // all deleted still counts as full and the next fetch goes on.
        m_habis = queued.size() < kHalaman;
        QList<qint64> ids;
        for (const auto& a : queued)
            ids << a.idBarang;
        QHash<qint64, BarangModel> byId;
        for (const BarangModel& b : BarangRepository::instance().getByIds(ids))
            byId.insert(*b.id, b);
        for (const auto& a : queued) {
            const auto it = byId.constFind(a.idBarang);
            // Queued items that no longer exist are skipped, so a page may add fewer than kHalaman
            // rows.
            if (it != byId.cend())
                page.append({*it, a.createdAt, LabelHarga::untuk(*it, m_tingkat, m_unit)});
        }
    } catch (const DatabaseError& e) {
        m_habis = true;
        return failed(e, error);
    }
    // beginInsertRows must not get a last row below the first, so an empty page inserts nothing.
    if (page.isEmpty())
        return true;
    beginInsertRows({}, int(m_rows.size()), int(m_rows.size() + page.size() - 1));
    m_rows += page;
    endInsertRows();
    return true;
}

int AntrianLabelModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

int AntrianLabelModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant AntrianLabelModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row& r = m_rows.at(index.row());
    if (role == Qt::TextAlignmentRole && index.column() == Harga)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    switch (index.column()) {
        case Kode:
            return r.barang.kodeItem;
        case Nama:
            return r.barang.namaBarang;
        case Harga:
            return Format::rupiah(r.label.harga);
        case Satuan:
            return r.label.satuan;
        case Barcode:
            return r.label.barcode;
        case Masuk: {
            // Only the first 19 characters are parsed, dropping any fraction or zone; text that
            // still does not parse is shown as stored.
            const QDateTime t = QDateTime::fromString(r.masuk.left(19), Qt::ISODate);
            return t.isValid() ? t.toString(QStringLiteral("dd-MM-yyyy HH:mm")) : r.masuk;
        }
    }
    return {};
}

QVariant AntrianLabelModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    static const char* const kHeaders[] = {"Kode",   "Nama Barang", "Harga",
                                           "Satuan", "Barcode",     "Masuk Antrian"};
    return section >= 0 && section < ColumnCount ? QString::fromLatin1(kHeaders[section]) : QVariant();
}

bool AntrianLabelModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && !m_habis;
}

void AntrianLabelModel::fetchMore(const QModelIndex& parent) {
    if (canFetchMore(parent))
        muatHalaman(nullptr);
}
