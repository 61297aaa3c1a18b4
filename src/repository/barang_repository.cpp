#include "repository/barang_repository.h"

#include "core/platform/clock.h"
#include "database/database_helper.h"
#include "repository/stok_ledger.h"

namespace {

const QString kTable = QStringLiteral("barang");

Database& db() { return DatabaseHelper::instance().database(); }

QList<BarangModel> toModels(const QList<QVariantMap>& rows) {
    QList<BarangModel> list;
    list.reserve(rows.size());
    for (const QVariantMap& row : rows) list.append(BarangModel::fromMap(row));
    return list;
}

}  // namespace

BarangRepository& BarangRepository::instance() {
    static BarangRepository repository;
    return repository;
}

QList<BarangModel> BarangRepository::getAll() const {
    return toModels(db().query(kTable, {}, {}, QStringLiteral("nama_barang ASC")));
}

QList<BarangModel> BarangRepository::search(const QString& keyword) const {
    const QString pattern = QLatin1Char('%') + keyword + QLatin1Char('%');
    return toModels(db().query(kTable, QStringLiteral("kode_item LIKE ? OR nama_barang LIKE ?"), {pattern, pattern},
                               QStringLiteral("nama_barang ASC")));
}

qint64 BarangRepository::insert(const BarangModel& item) {
    Database& database = db();
    return database.transaction([&] {
        const qint64 id = database.insert(kTable, item.toMap(), Database::Conflict::Replace);
        if (item.stok > 0) {
            StokLedger::openingBalance(database, id, item.kodeItem, item.stok, item.satuanDasar,
                                       Clock::nowTimestamp());
        }
        return id;
    });
}

int BarangRepository::update(const BarangModel& item) {
    return db().update(kTable, item.toMap(), QStringLiteral("id = ?"),
                       {item.id ? QVariant(*item.id) : QVariant(QMetaType::fromType<qlonglong>())});
}

int BarangRepository::remove(qint64 id) { return db().remove(kTable, QStringLiteral("id = ?"), {id}); }

bool BarangRepository::isKodeItemExists(const QString& kode, std::optional<qint64> exceptId) const {
    QString where = QStringLiteral("kode_item = ?");
    QVariantList args{kode};
    if (exceptId) {
        where += QStringLiteral(" AND id != ?");
        args << *exceptId;
    }
    return !db().query(kTable, where, args, {}, 1, {QStringLiteral("id")}).isEmpty();
}

std::optional<BarangModel> BarangRepository::getById(qint64 id) const {
    const auto rows = db().query(kTable, QStringLiteral("id = ?"), {id}, {}, 1);
    if (rows.isEmpty()) return std::nullopt;
    return BarangModel::fromMap(rows.first());
}
