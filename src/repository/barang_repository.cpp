#include "repository/barang_repository.h"

#include <QSet>

#include "core/platform/clock.h"
#include "database/database_helper.h"
#include "database/dialek.h"
#include "database/read_worker.h"
#include "repository/riwayat_harga_repository.h"
#include "repository/stok_ledger.h"

namespace {

const QString kTable = QStringLiteral("barang");

Database& db() {
    return DatabaseHelper::instance().database();
}

// A shop repeats a few categories, suppliers, brands and units over its whole catalogue, and an
// import stamps thousands of items with one time: one shared copy of each such text instead of one
// per item.
class TextPool {
public:
    void share(QString& text) {
        if (text.isEmpty())
            return;
        const auto known = m_texts.constFind(text);
        if (known != m_texts.cend())
            text = *known;
        else
            m_texts.insert(text);
    }
    void share(std::optional<QString>& text) {
        if (text)
            share(*text);
    }

private:
    QSet<QString> m_texts;
};

// Lists of 100 000 items are decoded straight from the statement into the records: a map, or even a
// QVariant, per cell costs several times the read itself. The name index gives the order without a
// sort; the id settles equal names the same way every time.
// On the read worker's thread (the cashier's first read of the catalogue) this reads through the
// worker's own connection.
template <typename Sink>
void readItems(const QString& where, const QVariantList& args, Sink&& sink) {
    Database& from = ReadWorker::database();
    QString sql = QStringLiteral("SELECT ") + BarangModel::columns().join(QStringLiteral(", ")) +
                  QStringLiteral(" FROM barang");
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    sql += QStringLiteral(" ORDER BY nama_barang ASC, id ASC");
    from.forEachRow(sql, args, [&sink](const Database::Row& row) { sink(BarangModel::fromRow(row)); });
}

QList<BarangModel> readItems(const QString& where, const QVariantList& args) {
    QList<BarangModel> list;
    // The whole catalogue is kept for the session: sized once, it is not grown by doubling through
    // copies that the allocator keeps as resident waste.
    if (where.isEmpty())
        list.reserve(
            ReadWorker::database().scalar(QStringLiteral("SELECT COUNT(*) FROM barang")).toLongLong());
    TextPool pool;
    readItems(where, args, [&list, &pool](BarangModel b) {
        pool.share(b.kategori);
        pool.share(b.supplier);
        pool.share(b.merk);
        pool.share(b.satuanDasar);
        pool.share(b.createdAt);
        pool.share(b.updatedAt);
        list.append(std::move(b));
    });
    return list;
}

}  // namespace

BarangRepository& BarangRepository::instance() {
    static BarangRepository repository;
    return repository;
}

QList<BarangModel> BarangRepository::getAll() const {
    return readItems({}, {});
}

KatalogBarang BarangRepository::getKatalog() const {
    KatalogBarang all;
    all.reserve(ReadWorker::database().scalar(QStringLiteral("SELECT COUNT(*) FROM barang")).toLongLong());
    readItems({}, {}, [&all](const BarangModel& b) { all.append(b); });
    all.squeeze();
    return all;
}

QList<BarangModel> BarangRepository::search(const QString& keyword) const {
    const QString pattern = QLatin1Char('%') + keyword + QLatin1Char('%');
    // ASCII letters match in either case, on the server as on the file.
    const Mesin mesin = db().mesin();
    return readItems(Dialek::miripTanpaKapitalPolos(mesin, QStringLiteral("kode_item")) +
                         QStringLiteral(" OR ") +
                         Dialek::miripTanpaKapitalPolos(mesin, QStringLiteral("nama_barang")),
                     {pattern, pattern});
}

qint64 BarangRepository::insert(const BarangModel& item) {
    Database& database = db();
    return database.transaction([&] {
        // A plain insert: replacing on a code collision would silently delete another item with its
        // stock. The controller refuses duplicate codes before it gets here.
        const qint64 id = database.insert(kTable, item.toMap());
        const QString now = Clock::nowTimestamp();
        if (item.stok > 0)
            StokLedger::openingBalance(database, id, item.kodeItem, item.stok, item.satuanDasar, now);
        RiwayatHargaRepository::antrikanBaru(database, id, item.toMap(), now);
        return id;
    });
}

int BarangRepository::update(const BarangModel& item) {
    // Stock moves only through the ledger; an edit never writes back the stock of a copy that may
    // be older than the stored figure.
    QVariantMap values = item.toMap();
    values.remove(QStringLiteral("stok"));
    Database& database = db();
    if (!item.id)
        return database.update(kTable, values, QStringLiteral("id = ?"),
                               {QVariant(QMetaType::fromType<qlonglong>())});
    // The prices replaced are the stored ones, read in the same transaction as the write.
    return database.transaction([&] {
        const QVariantMap before = RiwayatHargaRepository::hargaTersimpan(database, *item.id);
        const int changed = database.update(kTable, values, QStringLiteral("id = ?"), {*item.id});
        if (changed > 0)
            RiwayatHargaRepository::catat(database, *item.id, before, values, QStringLiteral("Form Barang"),
                                          Clock::nowTimestamp());
        return changed;
    });
}

int BarangRepository::remove(qint64 id) {
    return db().remove(kTable, QStringLiteral("id = ?"), {id});
}

bool BarangRepository::isKodeItemExists(const QString& kode, std::optional<qint64> exceptId) const {
    QString where = QStringLiteral("kode_item = ?");
    QVariantList args{kode};
    if (exceptId) {
        where += QStringLiteral(" AND id != ?");
        args << *exceptId;
    }
    return !db().query(kTable, where, args, {}, 1, {QStringLiteral("id")}).isEmpty();
}

QList<BarangModel> BarangRepository::getByIds(const QList<qint64>& ids) const {
    QList<BarangModel> found;
    // In slices, so the statement stays far below SQLite's limit of bound values.
    for (qsizetype start = 0; start < ids.size(); start += 500) {
        QStringList marks;
        QVariantList args;
        for (qsizetype i = start; i < std::min(ids.size(), start + 500); ++i) {
            marks << QStringLiteral("?");
            args << ids.at(i);
        }
        found += readItems(QStringLiteral("id IN (%1)").arg(marks.join(QStringLiteral(", "))), args);
    }
    return found;
}

std::optional<BarangModel> BarangRepository::getById(qint64 id) const {
    const QList<BarangModel> found = readItems(QStringLiteral("id = ?"), {id});
    if (found.isEmpty())
        return std::nullopt;
    return found.first();
}

std::optional<BarangRepository::Bentrok> BarangRepository::findBentrok(const BarangModel& item) const {
    QStringList kodes;
    for (const QString& k : {item.kodeItem, item.barcodePakRcg, item.barcodeDus}) {
        if (!k.isEmpty() && !kodes.contains(k))
            kodes << k;
    }
    if (kodes.isEmpty())
        return std::nullopt;
    const QString marks = QStringList(kodes.size(), QStringLiteral("?")).join(QStringLiteral(", "));
    QVariantList args;
    for (int column = 0; column < 3; ++column) {
        for (const QString& k : kodes)
            args << k;
    }
    QString where =
        QStringLiteral("(kode_item IN (%1) OR barcode_pak_rcg IN (%1) OR barcode_dus IN (%1))").arg(marks);
    if (item.id) {
        where += QStringLiteral(" AND id != ?");
        args << *item.id;
    }
    const auto rows = db().query(kTable, where, args, QStringLiteral("id"), 1,
                                 {QStringLiteral("kode_item"), QStringLiteral("nama_barang"),
                                  QStringLiteral("barcode_pak_rcg"), QStringLiteral("barcode_dus")});
    if (rows.isEmpty())
        return std::nullopt;
    const QVariantMap& row = rows.first();
    Bentrok found{QString(), row.value("kode_item").toString(), row.value("nama_barang").toString()};
    for (const QString& k : kodes) {
        if (k == found.kodeItem || k == row.value("barcode_pak_rcg").toString() ||
            k == row.value("barcode_dus").toString()) {
            found.kode = k;
            break;
        }
    }
    return found;
}
