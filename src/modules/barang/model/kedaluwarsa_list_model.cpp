/*
 * Lists lots from KedaluwarsaController::daftar a page at a time. reload clears the rows and reads
 * the first page under the given date, day window and filter. The view then calls fetchMore for
 * later pages while canFetchMore holds. Each request starts after the last row's expiry date and
 * detail id, so pages follow the controller's order without repeats. m_atEnd stops fetching after
 * a short page or a failed read. cell gives each column's text, and data adds colour, bold and
 * alignment on top of it.
 */
#include "modules/barang/model/kedaluwarsa_list_model.h"

#include <QColor>
#include <QFont>

#include "core/util/qty.h"

KedaluwarsaListModel::KedaluwarsaListModel(QObject* parent, int pageSize)
    : QAbstractTableModel(parent), m_pageSize(pageSize) {}

bool KedaluwarsaListModel::reload(const QDate& hariIni, int hari, KedaluwarsaController::Saring saring,
                                  QString* error) {
    // The first page is read inside the reset, so its rows reach the view with the reset itself
    // and are not announced again.
    beginResetModel();
    m_rows.clear();
    m_hariIni = hariIni;
    m_hari = hari;
    m_saring = saring;
    // Cleared before reading so readPage can set it again; a failed first read leaves it true.
    m_atEnd = false;
    const bool ok = readPage(error);
    endResetModel();
    return ok;
}

bool KedaluwarsaListModel::readPage(QString* error) {
    // With no rows yet the key stays empty, which asks for the first page.
    std::optional<QPair<QDate, qint64>> setelah;
    if (!m_rows.isEmpty())
        setelah = qMakePair(m_rows.last().tglKedaluwarsa, m_rows.last().idDetail);
    const auto page =
        KedaluwarsaController::instance().daftar(m_hariIni, m_hari, m_saring, m_pageSize, setelah, error);
    if (!page) {
        m_atEnd = true;
        return false;
    }
    // A page shorter than the page size means nothing follows. With 200, a page of 150 ends the
    // list; a page of exactly 200 allows one more read, which may come back empty.
    if (page->size() < m_pageSize)
        m_atEnd = true;
    if (!page->isEmpty()) {
        const int first = int(m_rows.size());
        // Only pages after the first announce inserts, because during reload the rows land inside
        // the reset begun there, where insert signals must not be sent.
        if (first > 0)
            beginInsertRows({}, first, first + int(page->size()) - 1);
        m_rows.append(*page);
        if (first > 0)
            endInsertRows();
    }
    return true;
}

int KedaluwarsaListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

int KedaluwarsaListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : KolomCount;
}

bool KedaluwarsaListModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && !m_atEnd;
}

// A later page's error text is dropped, but the failure still sets m_atEnd and stops further
// fetching.
void KedaluwarsaListModel::fetchMore(const QModelIndex& parent) {
    if (canFetchMore(parent))
        readPage(nullptr);
}

QString KedaluwarsaListModel::cell(const KedaluwarsaController::Lot& lot, int column) {
    switch (column) {
        case Status:
            return lot.sudahKedaluwarsa ? QStringLiteral("Kedaluwarsa") : QStringLiteral("Segera");
        case Tanggal:
            return lot.tglKedaluwarsa.toString(QStringLiteral("dd/MM/yyyy"));
        case Kode:
            return lot.kodeItem;
        case Nama:
            return lot.namaBarang;
        case Batch:
            return lot.batch.isEmpty() ? QStringLiteral("-") : lot.batch;
        case Faktur:
            return lot.noFaktur;
        case Sisa:
            return Qty::format(lot.sisa);
        case Satuan:
            return lot.satuanDasar;
    }
    return {};
}

QVariant KedaluwarsaListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const auto& lot = m_rows.at(index.row());
    switch (role) {
        case Qt::DisplayRole:
            return cell(lot, index.column());
        case Qt::ForegroundRole:
            // Only the Status column is coloured, with one colour for expired lots and another for
            // those expiring soon.
            if (index.column() == Status)
                return lot.sudahKedaluwarsa ? QColor(0xC62828) : QColor(0xE65100);
            return {};
        case Qt::FontRole:
            if (index.column() == Status || index.column() == Nama) {
                QFont bold;
                bold.setBold(true);
                return bold;
            }
            return {};
        case Qt::TextAlignmentRole:
            // The quantity is right-aligned; the role is answered with an int of the alignment
            // flags.
            if (index.column() == Sisa)
                return int(Qt::AlignRight | Qt::AlignVCenter);
            return int(Qt::AlignLeft | Qt::AlignVCenter);
    }
    return {};
}

QVariant KedaluwarsaListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // No row numbers and no header role other than display text.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const QStringList titles{"Status", "Kedaluwarsa", "Kode",      "Nama Barang",
                                    "Batch",  "No. Faktur",  "Sisa Stok", "Satuan"};
    // value() gives an empty string for a section outside the list.
    return titles.value(section);
}
