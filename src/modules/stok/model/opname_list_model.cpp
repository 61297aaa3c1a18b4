/*
 * Feeds a table view one of two lists of a stock-take session, read from the database a page at a
 * time. The Dihitung list holds the count rows joined to their items, latest change first; the
 * BelumDihitung list holds the items of the session's scope that have no count row, by name and
 * then id. reload resets the model, asks the controller for the session to learn its scope
 * condition and argument, and reads the first page. The view's fetchMore then reads each later
 * page, continuing after the last row held (a keyset, not an offset), until m_atEnd is set by a
 * short page or a failed read.
 */
#include "modules/stok/model/opname_list_model.h"

#include <QColor>
#include <QFont>
#include <cmath>

#include "core/util/qty.h"
#include "database/database_helper.h"
#include "modules/stok/controller/stok_opname_controller.h"

OpnameListModel::OpnameListModel(Jenis jenis, QObject* parent, int pageSize)
    : QAbstractTableModel(parent), m_jenis(jenis), m_pageSize(pageSize) {}

// The scope condition and its arguments stay as they were, but with id 0 and m_atEnd set, no page
// is read until the next reload.
void OpnameListModel::clear() {
    beginResetModel();
    m_rows.clear();
    m_idOpname = 0;
    m_atEnd = true;
    endResetModel();
}

// The first page is appended inside the reset bracket, so it needs no row-insert signals of its
// own. Id 0 leaves an empty list that is already at its end.
bool OpnameListModel::reload(qint64 idOpname, QString* error) {
    beginResetModel();
    m_rows.clear();
    m_idOpname = idOpname;
    m_atEnd = idOpname == 0;
    bool ok = true;
    if (idOpname != 0) {
        // When the session cannot be read, the error comes from sesi and the list stays empty with
        // m_atEnd set, so the view never asks for more.
        const auto sesi = StokOpnameController::instance().sesi(idOpname, error);
        if (!sesi) {
            m_atEnd = true;
            ok = false;
        } else {
            // Kept for every later page of the BelumDihitung list. Semua binds no argument; a
            // category or supplier scope binds its name.
            m_syarat = StokOpnameController::syaratLingkup(sesi->lingkup);
            m_argsLingkup.clear();
            if (sesi->lingkup != StokOpnameController::Lingkup::Semua)
                m_argsLingkup << sesi->nilaiLingkup;
            ok = readPage(error);
        }
    }
    endResetModel();
    return ok;
}

bool OpnameListModel::readPage(QString* error) {
    QList<Baris> page;
    try {
        Database& db = DatabaseHelper::instance().database();
        // The session id is always the first placeholder. Scope arguments follow it, then the
        // keyset values, in the order the SQL text is built.
        QVariantList args{m_idOpname};
        QString sql;
        if (m_jenis == Jenis::Dihitung) {
            // Latest count first; keyset on (updated_at, id) below the last row read.
            sql = QStringLiteral(
                "SELECT d.id, d.id_barang, d.qty_hitung, d.stok_saat_hitung, d.updated_at, b.kode_item, "
                "b.nama_barang, b.satuan_dasar, b.stok FROM detail_stok_opname d LEFT JOIN barang b ON b.id "
                "= "
                "d.id_barang WHERE d.id_opname = ?");
            // The id breaks ties between counts with the same updated_at, so no row is skipped or
            // read twice. For example, with a last row at time T and id 40, the next page takes
            // rows older than T, or rows at T with an id below 40.
            if (!m_rows.isEmpty()) {
                sql += QStringLiteral(" AND (d.updated_at < ? OR (d.updated_at = ? AND d.id < ?))");
                args << m_rows.last().updatedAt << m_rows.last().updatedAt << m_rows.last().id;
            }
            sql += QStringLiteral(" ORDER BY d.updated_at DESC, d.id DESC LIMIT %1").arg(m_pageSize);
        } else {
            // NOT EXISTS keeps only items with no count row in this session. m_syarat is appended
            // after AND, so its placeholders come right after the session id.
            sql =
                QStringLiteral(
                    "SELECT b.id, b.id AS id_barang, b.kode_item, b.nama_barang, b.satuan_dasar, b.stok FROM "
                    "barang b WHERE NOT EXISTS (SELECT 1 FROM detail_stok_opname d WHERE d.id_opname = ? AND "
                    "d.id_barang = b.id) AND ") +
                m_syarat;
            args += m_argsLingkup;
            if (!m_rows.isEmpty()) {
                // Same keyset idea by name, then id, ascending.
                sql += QStringLiteral(" AND (b.nama_barang > ? OR (b.nama_barang = ? AND b.id > ?))");
                args << m_rows.last().namaBarang << m_rows.last().namaBarang << m_rows.last().id;
            }
            sql += QStringLiteral(" ORDER BY b.nama_barang, b.id LIMIT %1").arg(m_pageSize);
        }
        // The BelumDihitung query has no qty_hitung, stok_saat_hitung or updated_at columns, so
        // those fields read as 0 or empty for its rows.
        for (const QVariantMap& row : db.rawQuery(sql, args)) {
            Baris b;
            b.id = row.value(QStringLiteral("id")).toLongLong();
            b.idBarang = row.value(QStringLiteral("id_barang")).toLongLong();
            const QVariant kode = row.value(QStringLiteral("kode_item"));
            // The LEFT JOIN gives a null code when the counted item is no longer stored; cell then
            // shows "-" for its name as well.
            b.kodeItem = kode.isNull() ? QStringLiteral("-") : kode.toString();
            b.namaBarang = row.value(QStringLiteral("nama_barang")).toString();
            b.satuan = row.value(QStringLiteral("satuan_dasar")).toString();
            b.stok = row.value(QStringLiteral("stok")).toDouble();
            b.qtyHitung = row.value(QStringLiteral("qty_hitung")).toDouble();
            b.stokSaatHitung = row.value(QStringLiteral("stok_saat_hitung")).toDouble();
            b.updatedAt = row.value(QStringLiteral("updated_at")).toString();
            page.append(b);
        }
    } catch (const DatabaseError& e) {
        // Stops further fetches, so a failing read is not repeated on every scroll.
        m_atEnd = true;
        return failed(e, error);
    }
    // A page shorter than m_pageSize ends the list; a last page that is exactly full costs one
    // more, empty read.
    if (page.size() < m_pageSize)
        m_atEnd = true;
    if (!page.isEmpty()) {
        // Rows are empty here only for reload's first page, which is already covered by the reset.
        const int first = int(m_rows.size());
        if (first > 0)
            beginInsertRows({}, first, first + int(page.size()) - 1);
        m_rows.append(page);
        if (first > 0)
            endInsertRows();
    }
    return true;
}

int OpnameListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

int OpnameListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : (m_jenis == Jenis::Dihitung ? int(DKolom) : int(BKolom));
}

bool OpnameListModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && !m_atEnd;
}

void OpnameListModel::fetchMore(const QModelIndex& parent) {
    if (canFetchMore(parent))
        readPage(nullptr);
}

QString OpnameListModel::cell(const Baris& b, int column) const {
    if (m_jenis == Jenis::BelumDihitung) {
        switch (column) {
            case BKode:
                return b.kodeItem;
            case BNama:
                return b.namaBarang;
            case BSatuan:
                return b.satuan;
            case BStok:
                return Qty::format(b.stok);
        }
        return {};
    }
    switch (column) {
        case DKode:
            return b.kodeItem;
        case DNama:
            return b.kodeItem == QLatin1String("-") ? QStringLiteral("-") : b.namaBarang;
        case DSatuan:
            return b.satuan;
        case DHitung:
            return Qty::format(b.qtyHitung);
        case DStokTercatat:
            return Qty::format(b.stokSaatHitung);
        case DSelisih: {
            // Count minus the stock stored when counted: a count of 8 against 10 is a loss of 2,
            // and a count of 12 gets a "+" prefix for a gain of 2. Zero gets no prefix.
            const double selisih = b.qtyHitung - b.stokSaatHitung;
            return (selisih > 0 ? QStringLiteral("+") : QString()) + Qty::format(selisih);
        }
        case DStokSekarang:
            return Qty::format(b.stok);
    }
    return {};
}

QVariant OpnameListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Baris& b = m_rows.at(index.row());
    switch (role) {
        case Qt::DisplayRole:
            return cell(b, index.column());
        case IdBarangRole:
            return b.idBarang;
        case Qt::TextAlignmentRole:
            // Every column from DHitung onward is a number.
            if ((m_jenis == Jenis::Dihitung && index.column() >= DHitung) ||
                (m_jenis == Jenis::BelumDihitung && index.column() == BStok))
                return int(Qt::AlignRight | Qt::AlignVCenter);
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        case Qt::ForegroundRole:
            // A loss and a gain each get their own colour; no difference keeps the default.
            if (m_jenis == Jenis::Dihitung && index.column() == DSelisih) {
                const double selisih = b.qtyHitung - b.stokSaatHitung;
                if (selisih < 0)
                    return QColor(0xC62828);
                if (selisih > 0)
                    return QColor(0x2E7D32);
            }
            return {};
        case Qt::FontRole:
            if (m_jenis == Jenis::Dihitung && (index.column() == DNama || index.column() == DSelisih)) {
                QFont bold;
                bold.setBold(true);
                return bold;
            }
            return {};
    }
    return {};
}

QVariant OpnameListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const QStringList dihitung{"Kode",          "Nama Barang", "Satuan",       "Dihitung",
                                      "Stok Tercatat", "Selisih",     "Stok Sekarang"};
    static const QStringList belum{"Kode", "Nama Barang", "Satuan", "Stok Tercatat"};
    // Titles are in column-enum order; a section out of range gives an empty string.
    return (m_jenis == Jenis::Dihitung ? dihitung : belum).value(section);
}
