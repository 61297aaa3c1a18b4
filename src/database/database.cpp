#include "database/database.h"

#include <sqlite3.h>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtDebug>

namespace {

QString conflictClause(Database::Conflict conflict) {
    switch (conflict) {
        case Database::Conflict::Replace:
            return QStringLiteral("INSERT OR REPLACE INTO ");
        case Database::Conflict::Ignore:
            return QStringLiteral("INSERT OR IGNORE INTO ");
        case Database::Conflict::Abort:
            break;
    }
    return QStringLiteral("INSERT INTO ");
}

QList<QVariantMap> readRows(QSqlQuery& q) {
    QList<QVariantMap> rows;
    const QSqlRecord record = q.record();
    const int columns = record.count();
    QStringList names;
    names.reserve(columns);
    for (int i = 0; i < columns; ++i)
        names << record.fieldName(i);
    while (q.next()) {
        QVariantMap row;
        for (int i = 0; i < columns; ++i)
            row.insert(names.at(i), q.value(i));
        rows.append(row);
    }
    return rows;
}

// Enough for every statement the program runs repeatedly; statements built for one use (an IN list of
// a given length) would otherwise pile up.
constexpr int kStatementCacheSize = 256;
// A journal this long is trimmed to its newer half; a list marked before that simply re-reads.
constexpr size_t kJournalMax = 200000;

void bindValue(sqlite3_stmt* s, int index, const QVariant& v) {
    int rc = SQLITE_OK;
    if (!v.isValid() || v.isNull()) {
        rc = sqlite3_bind_null(s, index);
    } else {
        switch (v.metaType().id()) {
            case QMetaType::Bool:
                rc = sqlite3_bind_int64(s, index, v.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(s, index, v.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray bytes = v.toByteArray();
                rc = sqlite3_bind_blob(s, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
                break;
            }
            default: {
                if (Database::isIntegerValue(v)) {
                    rc = sqlite3_bind_int64(s, index, v.toLongLong());
                    break;
                }
                const QByteArray text = v.toString().toUtf8();
                rc = sqlite3_bind_text(s, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
                break;
            }
        }
    }
    if (rc != SQLITE_OK)
        throw DatabaseError(QString::fromUtf8(sqlite3_errstr(rc)));
}

Database::StatementHook statementHook = nullptr;

}  // namespace

void Database::setStatementHook(StatementHook hook) {
    statementHook = hook;
}

bool Database::isIntegerValue(const QVariant& value) {
    switch (value.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::ULong:
            return true;
        default:
            return false;
    }
}

Database::Database(const QString& connectionName) : m_connectionName(connectionName) {
    // Every open of the file is a new generation, so nothing read before a reopen counts as current.
    static qint64 generations = 0;
    m_generation = ++generations;
    if (sqlite3* h = handle())
        sqlite3_update_hook(h,
                            reinterpret_cast<void (*)(void*, int, const char*, const char*, sqlite3_int64)>(
                                &Database::onRowChanged),
                            this);
}

Database::~Database() {
    m_statements.clear();
    if (sqlite3* h = handle())
        sqlite3_update_hook(h, nullptr, nullptr);
}

QSqlDatabase Database::connection() const {
    return QSqlDatabase::database(m_connectionName, false);
}

sqlite3* Database::handle() const {
    return sqliteHandle(connection());
}

sqlite3* Database::sqliteHandle(const QSqlDatabase& db) {
    if (!db.isOpen() || !db.driver())
        return nullptr;
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(v.constData());
}

void Database::onRowChanged(void* self, int /*op*/, const char* database, const char* table, qint64 rowid) {
    auto* d = static_cast<Database*>(self);
    if (qstrcmp(database, "main") != 0) {
        ++d->m_untracked;
        return;
    }
    int number = -1;
    for (size_t i = 0; i < d->m_tableNames.size(); ++i) {
        if (d->m_tableNames[i] == table) {
            number = int(i);
            break;
        }
    }
    if (number < 0) {
        number = int(d->m_tableNames.size());
        d->m_tableNames.emplace_back(table);
    }
    d->m_journal.push_back({number, rowid});
    if (d->m_journal.size() > kJournalMax) {
        const size_t drop = d->m_journal.size() / 2;
        d->m_journal.erase(d->m_journal.begin(), d->m_journal.begin() + qsizetype(drop));
        d->m_journalBase += qint64(drop);
    }
}

void Database::noteSql(const QString& sql) const {
    // A REPLACE deletes the rows it collides with without telling the journal, and a ROLLBACK
    // restores rows silently: lists marked before can no longer be patched row by row.
    if (sql.contains(QLatin1String("REPLACE"), Qt::CaseInsensitive) ||
        sql.contains(QLatin1String("ROLLBACK"), Qt::CaseInsensitive))
        ++m_untracked;
}

QSqlQuery& Database::run(const QString& sql, const QVariantList& args) const {
    if (statementHook)
        statementHook();
    noteSql(sql);
    auto it = m_statements.find(sql);
    if (it == m_statements.end()) {
        if (m_statements.size() >= kStatementCacheSize)
            m_statements.clear();
        QSqlQuery q(connection());
        q.setForwardOnly(true);
        if (!q.prepare(sql))
            throw DatabaseError(q.lastError().text());
        it = m_statements.insert(sql, q);
    }
    QSqlQuery& q = *it;
    for (int i = 0; i < args.size(); ++i)
        q.bindValue(i, args.at(i));
    if (!q.exec()) {
        const QString error = q.lastError().text();
        q.finish();
        throw DatabaseError(error);
    }
    return q;
}

void Database::done(QSqlQuery& q) const {
    // Resets the statement, so that a half-read SELECT does not keep the file's read lock.
    q.finish();
}

Database::Row::Kind Database::Row::kind(int column) const {
    switch (sqlite3_column_type(m_statement, column)) {
        case SQLITE_INTEGER:
            return Kind::Integer;
        case SQLITE_FLOAT:
            return Kind::Real;
        case SQLITE_BLOB:
            return Kind::Blob;
        case SQLITE_NULL:
            return Kind::Null;
        default:
            return Kind::Text;
    }
}

qint64 Database::Row::integer(int column) const {
    return sqlite3_column_int64(m_statement, column);
}

double Database::Row::real(int column) const {
    return sqlite3_column_double(m_statement, column);
}

QString Database::Row::text(int column) const {
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    if (!bytes)
        return QString();
    return QString::fromUtf8(bytes, sqlite3_column_bytes(m_statement, column));
}

QByteArrayView Database::Row::utf8(int column) const {
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    return bytes ? QByteArrayView(bytes, sqlite3_column_bytes(m_statement, column)) : QByteArrayView();
}

QVariant Database::Row::value(int column) const {
    switch (kind(column)) {
        case Kind::Null:
            return QVariant(QMetaType::fromType<QString>());
        case Kind::Integer:
            return QVariant(integer(column));
        case Kind::Real:
            return QVariant(real(column));
        case Kind::Blob:
            return QByteArray(static_cast<const char*>(sqlite3_column_blob(m_statement, column)),
                              sqlite3_column_bytes(m_statement, column));
        case Kind::Text:
            break;
    }
    return text(column);
}

void Database::forEachRow(const QString& sql, const QVariantList& args,
                          const std::function<void(const Row&)>& fn) const {
    sqlite3* h = handle();
    if (!h)
        throw DatabaseError(QStringLiteral("Database tidak terbuka"));
    if (statementHook)
        statementHook();
    noteSql(sql);
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(h, text.constData(), int(text.size()), &statement, nullptr) != SQLITE_OK) {
        const QString error = QString::fromUtf8(sqlite3_errmsg(h));
        sqlite3_finalize(statement);
        throw DatabaseError(error);
    }
    // Finalised on every way out, the callback's exceptions included.
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> guard(statement, &sqlite3_finalize);
    for (int i = 0; i < args.size(); ++i)
        bindValue(statement, i + 1, args.at(i));
    const Row row(statement);
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
        fn(row);
    if (rc != SQLITE_DONE)
        throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(h)));
}

QList<QVariantMap> Database::query(const QString& table, const QString& where, const QVariantList& args,
                                   const QString& orderBy, int limit, const QStringList& columns) const {
    QString sql =
        QStringLiteral("SELECT %1 FROM %2")
            .arg(columns.isEmpty() ? QStringLiteral("*") : columns.join(QStringLiteral(", ")), table);
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    if (!orderBy.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + orderBy;
    QVariantList allArgs = args;
    if (limit >= 0) {
        sql += QStringLiteral(" LIMIT ?");
        allArgs << limit;
    }
    QSqlQuery& q = run(sql, allArgs);
    QList<QVariantMap> rows = readRows(q);
    done(q);
    return rows;
}

QList<QVariantMap> Database::rawQuery(const QString& sql, const QVariantList& args) const {
    QSqlQuery& q = run(sql, args);
    QList<QVariantMap> rows = readRows(q);
    done(q);
    return rows;
}

QVariant Database::scalar(const QString& sql, const QVariantList& args) const {
    QSqlQuery& q = run(sql, args);
    const QVariant value = q.next() ? q.value(0) : QVariant();
    done(q);
    return value;
}

qint64 Database::insert(const QString& table, const QVariantMap& values, Conflict conflict) {
    QStringList names;
    QStringList marks;
    QVariantList args;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        names << it.key();
        marks << QStringLiteral("?");
        args << it.value();
    }
    QString sql = conflictClause(conflict) + table;
    sql += names.isEmpty() ? QStringLiteral(" DEFAULT VALUES")
                           : QStringLiteral(" (%1) VALUES (%2)").arg(names.join(", "), marks.join(", "));
    if (conflict == Conflict::Replace)
        ++m_untracked;
    QSqlQuery& q = run(sql, args);
    const qint64 id = q.lastInsertId().toLongLong();
    done(q);
    return id;
}

int Database::update(const QString& table, const QVariantMap& values, const QString& where,
                     const QVariantList& args) {
    if (values.isEmpty())
        return 0;
    QStringList sets;
    QVariantList allArgs;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        sets << it.key() + QStringLiteral(" = ?");
        allArgs << it.value();
    }
    QString sql = QStringLiteral("UPDATE %1 SET %2").arg(table, sets.join(", "));
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    allArgs += args;
    return execute(sql, allArgs);
}

int Database::remove(const QString& table, const QString& where, const QVariantList& args) {
    QString sql = QStringLiteral("DELETE FROM ") + table;
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    return execute(sql, args);
}

int Database::execute(const QString& sql, const QVariantList& args) {
    QSqlQuery& q = run(sql, args);
    const int changed = q.numRowsAffected();
    done(q);
    return changed;
}

void Database::batch(const QString& sql, const QList<QVariantList>& argLists) {
    noteSql(sql);
    transaction([&] {
        QSqlQuery q(connection());
        if (!q.prepare(sql))
            throw DatabaseError(q.lastError().text());
        for (const QVariantList& args : argLists) {
            if (statementHook)
                statementHook();
            for (int i = 0; i < args.size(); ++i)
                q.bindValue(i, args.at(i));
            if (!q.exec())
                throw DatabaseError(q.lastError().text());
        }
    });
}

bool Database::sqliteInTransaction() const {
    sqlite3* h = handle();
    return h && sqlite3_get_autocommit(h) == 0;
}

bool Database::rollbackAll(QString* error) {
    QSqlQuery q(connection());
    if (!q.exec(QStringLiteral("ROLLBACK")) && error)
        *error = q.lastError().text();
    return !sqliteInTransaction();
}

void Database::begin() {
    if (m_depth == 0 && sqliteInTransaction()) {
        // A transaction nobody owns is still open: an earlier ROLLBACK failed. Its writes belong to a
        // unit of work that already failed, so they go now; if they cannot, nothing can be written.
        QString error;
        ++m_untracked;  // as in rollback(): the rows it puts back never reach the journal
        if (!rollbackAll(&error)) {
            qCritical().noquote() << "Error: transaksi lama tidak dapat dibatalkan:" << error;
            throw DatabaseError(QStringLiteral("Transaksi sebelumnya tidak dapat dibatalkan: ") + error);
        }
    }
    // IMMEDIATE takes the write lock up front, so a transaction never fails half-way for a lock.
    execute(m_depth == 0 ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("SAVEPOINT sp%1").arg(m_depth));
    ++m_depth;
}

void Database::beginRead() {
    // A plain BEGIN takes no lock until its first read, and the read-only connection may run it.
    execute(QStringLiteral("BEGIN"));
    ++m_depth;
}

void Database::commit() {
    --m_depth;
    try {
        execute(m_depth == 0 ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE sp%1").arg(m_depth));
    } catch (...) {
        ++m_depth;
        throw;
    }
}

void Database::rollback() {
    ++m_untracked;  // rows put back by a rollback never reach the journal
    --m_depth;
    QSqlQuery q(connection());
    if (m_depth == 0) {
        // A ROLLBACK that fails would leave the file inside the transaction and every later BEGIN
        // refused, so the till could not sell until restarted: one more try, then a loud report (and
        // the next begin() tries again before it starts).
        QString error;
        if (!rollbackAll(&error) && !rollbackAll(&error))
            qCritical().noquote() << "Error: ROLLBACK gagal, transaksi masih terbuka:" << error;
    } else {
        q.exec(QStringLiteral("ROLLBACK TO sp%1").arg(m_depth));
        q.exec(QStringLiteral("RELEASE sp%1").arg(m_depth));
    }
}

Database::Mark Database::mark() const {
    Mark m;
    m.generation = m_generation;
    m.dataVersion = scalar(QStringLiteral("PRAGMA data_version")).toLongLong();
    m.schemaVersion = scalar(QStringLiteral("PRAGMA schema_version")).toLongLong();
    sqlite3* h = handle();
    m.totalChanges = h ? sqlite3_total_changes64(h) : -1;
    m.journalEnd = m_journalBase + qint64(m_journal.size());
    m.untracked = m_untracked;
    return m;
}

std::optional<QSet<qint64>> Database::changedRowsSince(const Mark& since, const QString& table,
                                                       int limit) const {
    const Mark now = mark();
    if (since.generation != now.generation || since.dataVersion != now.dataVersion ||
        since.schemaVersion != now.schemaVersion || since.untracked != now.untracked ||
        since.journalEnd < m_journalBase || since.totalChanges < 0)
        return std::nullopt;
    // Every change SQLite counted must be one the journal saw; a DELETE without WHERE empties a table
    // in one step that the journal never hears of, but SQLite still counts its rows.
    if (now.totalChanges - since.totalChanges != now.journalEnd - since.journalEnd)
        return std::nullopt;
    const QByteArray name = table.toUtf8();
    int number = -1;
    for (size_t i = 0; i < m_tableNames.size(); ++i) {
        if (m_tableNames[i] == name)
            number = int(i);
    }
    QSet<qint64> rows;
    if (number < 0)
        return rows;
    for (size_t i = size_t(since.journalEnd - m_journalBase); i < m_journal.size(); ++i) {
        if (m_journal[i].table != number)
            continue;
        rows.insert(m_journal[i].rowid);
        if (rows.size() > limit)
            return std::nullopt;
    }
    return rows;
}
