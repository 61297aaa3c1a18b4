#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <type_traits>

#include "database/database_error.h"

class QSqlQuery;

// The statement helpers every part of the program uses on the one shared connection.
// Every value is bound; names of tables and columns come from the code, never from input.
class Database {
public:
    enum class Conflict { Abort, Replace, Ignore };

    explicit Database(const QString& connectionName);

    QList<QVariantMap> query(const QString& table, const QString& where = {}, const QVariantList& args = {},
                             const QString& orderBy = {}, int limit = -1,
                             const QStringList& columns = {}) const;
    QList<QVariantMap> rawQuery(const QString& sql, const QVariantList& args = {}) const;
    // First column of the first row, or an invalid QVariant when there is no row.
    QVariant scalar(const QString& sql, const QVariantList& args = {}) const;

    // Returns the new row id.
    qint64 insert(const QString& table, const QVariantMap& values, Conflict conflict = Conflict::Abort);
    // Returns the number of rows changed.
    int update(const QString& table, const QVariantMap& values, const QString& where = {},
               const QVariantList& args = {});
    int remove(const QString& table, const QString& where = {}, const QVariantList& args = {});
    // Runs one statement; returns the number of rows it changed.
    int execute(const QString& sql, const QVariantList& args = {});
    // Runs one prepared statement once per argument list, inside one transaction.
    void batch(const QString& sql, const QList<QVariantList>& argLists);

    // Commits when fn returns, rolls back when it throws (and rethrows). Nested calls use savepoints,
    // so a helper that needs atomicity can call transaction() whether or not its caller already did.
    template <typename Fn>
    auto transaction(Fn&& fn) -> std::invoke_result_t<Fn&> {
        begin();
        try {
            if constexpr (std::is_void_v<std::invoke_result_t<Fn&>>) {
                fn();
                commit();
            } else {
                auto result = fn();
                commit();
                return result;
            }
        } catch (...) {
            rollback();
            throw;
        }
    }
    bool inTransaction() const { return m_depth > 0; }

    // Changes whenever any row of the file may have changed since it was last taken: a write on this
    // connection (total_changes), a write by another connection (data_version) or a reopened file (a new generation).
    // Lets a list kept in memory skip a re-read when nothing changed.
    QString changeStamp() const;

    QSqlDatabase connection() const;

    // Test-only: a function called before every statement on any connection. The crash tests set it
    // to pause between the statements of a transaction, so that a kill lands inside one. The program
    // never sets it; unset it costs one test of a null pointer per statement.
    using StatementHook = void (*)();
    static void setStatementHook(StatementHook hook);

private:
    QSqlQuery prepare(const QString& sql, const QVariantList& args) const;
    void begin();
    void commit();
    void rollback();

    QString m_connectionName;
    int m_depth = 0;
    qint64 m_generation = 0;
};
