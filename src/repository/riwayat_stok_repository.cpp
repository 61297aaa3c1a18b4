/*
 * Reads the riwayat_stok ledger for the movement lists and the stock card. Each list query LEFT
 * JOINs barang on the item id, so rows of an item no longer in barang still come back, with a null
 * name and code. The anonymous helper runs the SQL on the shared database connection and turns
 * each row map into a RiwayatStokModel. Paging runs on the ledger's row id: getMovementsBefore
 * walks back to older pages, and getMovementsAfter fetches the rows newer than the last id a
 * screen has seen.
 */
#include "repository/riwayat_stok_repository.h"

#include "database/database_helper.h"

namespace {

QList<RiwayatStokModel> movements(const QString& sql, const QVariantList& args) {
    const auto rows = DatabaseHelper::instance().database().rawQuery(sql, args);
    QList<RiwayatStokModel> list;
    list.reserve(rows.size());
    for (const QVariantMap& row : rows)
        list.append(RiwayatStokModel::fromMap(row));
    return list;
}

}  // namespace

RiwayatStokRepository& RiwayatStokRepository::instance() {
    static RiwayatStokRepository repository;
    return repository;
}

QList<RiwayatStokModel> RiwayatStokRepository::getMovements(int limit) const {
    QString sql = QStringLiteral(
        "SELECT r.*, b.nama_barang, b.kode_item FROM riwayat_stok r "
        "LEFT JOIN barang b ON r.id_barang = b.id ORDER BY r.id DESC");
    QVariantList args;
    // A negative limit, the default, adds no LIMIT clause, so the whole ledger is returned; a
    // limit of 0 returns no rows.
    if (limit >= 0) {
        sql += QStringLiteral(" LIMIT ?");
        args << limit;
    }
    return movements(sql, args);
}

QList<RiwayatStokModel> RiwayatStokRepository::getMovementsBefore(std::optional<qint64> beforeId,
                                                                  int limit) const {
    QString sql = QStringLiteral(
        "SELECT r.*, b.nama_barang, b.kode_item FROM riwayat_stok r "
        "LEFT JOIN barang b ON r.id_barang = b.id");
    QVariantList args;
    if (beforeId) {
        sql += QStringLiteral(" WHERE r.id < ?");
        args << *beforeId;
    }
    // Without beforeId there is no WHERE clause, so the first page is the newest `limit` rows; the
    // next page passes the smallest id of the page before.
    sql += QStringLiteral(" ORDER BY r.id DESC LIMIT ?");
    args << limit;
    return movements(sql, args);
}

// The rows are sorted newest first before LIMIT applies, so when more than `limit` rows were
// written since afterId, the ones just after afterId are the ones left out.
QList<RiwayatStokModel> RiwayatStokRepository::getMovementsAfter(qint64 afterId, int limit) const {
    return movements(QStringLiteral("SELECT r.*, b.nama_barang, b.kode_item FROM riwayat_stok r "
                                    "LEFT JOIN barang b ON r.id_barang = b.id WHERE r.id > ? "
                                    "ORDER BY r.id DESC LIMIT ?"),
                     {afterId, limit});
}

QList<QVariantMap> RiwayatStokRepository::getKartuStok(qint64 idBarang, int year, int month) const {
    // In the order things happened, which is the ledger's id: a clock set back gives a movement an
    // earlier time than the balance it started from, never an earlier place in the ledger.
    return DatabaseHelper::instance().database().rawQuery(
        QStringLiteral(
            "SELECT * FROM riwayat_stok WHERE id_barang = ? AND created_at LIKE ? ORDER BY id ASC"),
        {idBarang, monthPattern(year, month)});
}

// Both parts are padded with zeros: year 987 and month 11 give "0987-11%", which LIKE matches
// against created_at text that starts with that year and month.
QString RiwayatStokRepository::monthPattern(int year, int month) {
    return QStringLiteral("%1-%2%").arg(year, 4, 10, QLatin1Char('0')).arg(month, 2, 10, QLatin1Char('0'));
}
