#include "database/database.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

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
    for (int i = 0; i < columns; ++i) names << record.fieldName(i);
    while (q.next()) {
        QVariantMap row;
        for (int i = 0; i < columns; ++i) row.insert(names.at(i), q.value(i));
        rows.append(row);
    }
    return rows;
}

Database::StatementHook statementHook = nullptr;

}  // namespace

void Database::setStatementHook(StatementHook hook) { statementHook = hook; }

Database::Database(const QString& connectionName) : m_connectionName(connectionName) {
    // Every open of the file is a new generation, so nothing read before a reopen counts as current.
    static qint64 generations = 0;
    m_generation = ++generations;
}

QSqlDatabase Database::connection() const { return QSqlDatabase::database(m_connectionName, false); }

QSqlQuery Database::prepare(const QString& sql, const QVariantList& args) const {
    if (statementHook) statementHook();
    QSqlQuery q(connection());
    q.setForwardOnly(true);
    if (!q.prepare(sql)) throw DatabaseError(q.lastError().text());
    for (int i = 0; i < args.size(); ++i) q.bindValue(i, args.at(i));
    if (!q.exec()) throw DatabaseError(q.lastError().text());
    return q;
}

QList<QVariantMap> Database::query(const QString& table, const QString& where, const QVariantList& args,
                                   const QString& orderBy, int limit, const QStringList& columns) const {
    QString sql = QStringLiteral("SELECT %1 FROM %2")
                      .arg(columns.isEmpty() ? QStringLiteral("*") : columns.join(QStringLiteral(", ")), table);
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where;
    if (!orderBy.isEmpty()) sql += QStringLiteral(" ORDER BY ") + orderBy;
    QVariantList allArgs = args;
    if (limit >= 0) {
        sql += QStringLiteral(" LIMIT ?");
        allArgs << limit;
    }
    QSqlQuery q = prepare(sql, allArgs);
    return readRows(q);
}

QList<QVariantMap> Database::rawQuery(const QString& sql, const QVariantList& args) const {
    QSqlQuery q = prepare(sql, args);
    return readRows(q);
}

QVariant Database::scalar(const QString& sql, const QVariantList& args) const {
    QSqlQuery q = prepare(sql, args);
    return q.next() ? q.value(0) : QVariant();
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
    QSqlQuery q = prepare(sql, args);
    return q.lastInsertId().toLongLong();
}

int Database::update(const QString& table, const QVariantMap& values, const QString& where,
                     const QVariantList& args) {
    if (values.isEmpty()) return 0;
    QStringList sets;
    QVariantList allArgs;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        sets << it.key() + QStringLiteral(" = ?");
        allArgs << it.value();
    }
    QString sql = QStringLiteral("UPDATE %1 SET %2").arg(table, sets.join(", "));
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where;
    allArgs += args;
    return prepare(sql, allArgs).numRowsAffected();
}

int Database::remove(const QString& table, const QString& where, const QVariantList& args) {
    QString sql = QStringLiteral("DELETE FROM ") + table;
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where;
    return prepare(sql, args).numRowsAffected();
}

int Database::execute(const QString& sql, const QVariantList& args) {
    return prepare(sql, args).numRowsAffected();
}

void Database::batch(const QString& sql, const QList<QVariantList>& argLists) {
    transaction([&] {
        QSqlQuery q(connection());
        if (!q.prepare(sql)) throw DatabaseError(q.lastError().text());
        for (const QVariantList& args : argLists) {
            if (statementHook) statementHook();
            for (int i = 0; i < args.size(); ++i) q.bindValue(i, args.at(i));
            if (!q.exec()) throw DatabaseError(q.lastError().text());
        }
    });
}

void Database::begin() {
    // IMMEDIATE takes the write lock up front, so a transaction never fails half-way for a lock.
    execute(m_depth == 0 ? QStringLiteral("BEGIN IMMEDIATE")
                         : QStringLiteral("SAVEPOINT sp%1").arg(m_depth));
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
    --m_depth;
    QSqlQuery q(connection());
    if (m_depth == 0) {
        q.exec(QStringLiteral("ROLLBACK"));
    } else {
        q.exec(QStringLiteral("ROLLBACK TO sp%1").arg(m_depth));
        q.exec(QStringLiteral("RELEASE sp%1").arg(m_depth));
    }
}

QString Database::changeStamp() const {
    return QStringLiteral("%1/%2/%3")
        .arg(m_generation)
        .arg(scalar(QStringLiteral("SELECT total_changes()")).toLongLong())
        .arg(scalar(QStringLiteral("PRAGMA data_version")).toLongLong());
}
