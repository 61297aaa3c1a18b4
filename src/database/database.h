#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "database/database_error.h"
#include "database/dialek.h"

struct sqlite3;
struct sqlite3_stmt;
class JejakServer;
class KlienPq;
class QSqlError;

// The statement helpers every part of the program uses on the one shared connection.
// Every value is bound; names of tables and columns come from the code, never from input.
class Database {
public:
    using Conflict = Dialek::Konflik;

    explicit Database(const QString& connectionName);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // One row of forEachRow(), read straight from the statement: no QVariant, map or record per cell.
    class Row {
    public:
        enum class Kind { Null, Integer, Real, Text, Blob };
        Kind kind(int column) const;
        qint64 integer(int column) const;
        double real(int column) const;
        QString text(int column) const;
        // The cell's text as SQLite holds it (UTF-8), valid until the next row: for comparing many
        // cells without building a QString each. Ask kind() first: this converts a number to text.
        QByteArrayView utf8(int column) const;
        // The cell as rawQuery() would give it, for the rare cell of an unexpected kind.
        QVariant value(int column) const;

    private:
        friend class Database;
        explicit Row(sqlite3_stmt* statement) : m_statement(statement) {}
        // The server's rows come through the Qt driver; there is no statement to read from directly.
        explicit Row(QSqlQuery* query);
        // A server result read straight through libpq, row by row: no QVariant per cell.
        Row(const KlienPq* pq, const void* result);
        const char* cell(int column) const;
        sqlite3_stmt* m_statement = nullptr;
        QSqlQuery* m_query = nullptr;
        mutable std::vector<QByteArray> m_utf8;  // server only: each column's last utf8() text
        const KlienPq* m_pq = nullptr;
        const void* m_result = nullptr;
        int m_row = 0;
        std::vector<Kind> m_kinds;  // libpq only: each column's kind by its server type
    };

    QList<QVariantMap> query(const QString& table, const QString& where = {}, const QVariantList& args = {},
                             const QString& orderBy = {}, int limit = -1,
                             const QStringList& columns = {}) const;
    QList<QVariantMap> rawQuery(const QString& sql, const QVariantList& args = {}) const;
    // First column of the first row, or an invalid QVariant when there is no row.
    QVariant scalar(const QString& sql, const QVariantList& args = {}) const;
    // Steps a SELECT and hands each row to fn as it comes. For the large lists (the whole catalogue):
    // building a QVariantMap, or even a QVariant, per cell costs several times what SQLite needs to
    // read the rows. fn must not run statements itself.
    void forEachRow(const QString& sql, const QVariantList& args,
                    const std::function<void(const Row&)>& fn) const;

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
        return commitAfter(fn);
    }
    bool inTransaction() const { return m_depth > 0; }
    // Runs fn inside one read transaction, so that every statement of it reads the file as it stood at
    // the first one: a report of several statements gives figures of one moment even while sales are
    // committed meanwhile (with write-ahead logging a reader keeps its snapshot and holds up no writer).
    // Inside a transaction already open, fn simply runs in it.
    template <typename Fn>
    auto readTransaction(Fn&& fn) -> std::invoke_result_t<Fn&> {
        if (m_depth > 0)
            return fn();
        beginRead();
        return commitAfter(fn);
    }

    // Where the file stood when a list was read into memory. With changedRowsSince() a kept list takes
    // in the program's own writes row by row; only what this connection cannot account for (another
    // connection's commit, a reopened or restored file, a schema change, a rolled-back transaction, a
    // REPLACE that deletes rows silently) forces a full re-read. On the server, once listening
    // (listenForChanges()), other connections' commits are taken in row by row too: the server
    // announces them. There dataVersion is the server's transaction horizon, which moves with every
    // commit of a write anywhere, as the file's data_version does with another connection's.
    struct Mark {
        qint64 generation = 0;  // 0: never taken
        qint64 dataVersion = 0;
        qint64 schemaVersion = 0;
        qint64 totalChanges = 0;
        qint64 journalEnd = 0;
        qint64 untracked = 0;
    };
    Mark mark() const;
    // The row ids of `table` that this connection inserted, changed or deleted since the mark; nothing
    // when that cannot be known, or when more than `limit` rows changed (a re-read is then cheaper).
    std::optional<QSet<qint64>> changedRowsSince(const Mark& mark, const QString& table,
                                                 int limit = 5000) const;
    // Server only: hears the schema triggers' announcements of committed rows on this connection,
    // whoever wrote them. The window thread's connection does; without it (the file, or a server that
    // refused) changedRowsSince() knows nothing of the server's rows and answers nothing.
    bool listenForChanges();

    // Server only: the connection was lost under the program (the server stopped, the network cut);
    // whatever the last statement was, the program cannot tell from here whether it took effect.
    bool terputus() const;

    QSqlDatabase connection() const;
    // The engine this connection speaks to, for the few statements Dialek has to shape.
    Mesin mesin() const { return m_mesin; }
    // SQLite's own handle of an open Qt SQL connection; null when it is not an open SQLite one.
    static sqlite3* sqliteHandle(const QSqlDatabase& db);

    // True for a QVariant holding a whole number of any width (what SQLite stores as INTEGER).
    static bool isIntegerValue(const QVariant& value);
    // A cell as the file engine gives it: a whole number as qint64 (the server's BIGINT, INTEGER, its
    // exact NUMERIC that SUM over BIGINT returns, and a boolean comparison's answer), a fraction as
    // double, NULL as a null text. `fieldType` is the column's type as the driver reports it.
    static QVariant seragam(const QVariant& value, int fieldType);

    // Test-only: a function called before every statement on any connection. The crash tests set it
    // to pause between the statements of a transaction, so that a kill lands inside one. The program
    // never sets it; unset it costs one test of a null pointer per statement.
    using StatementHook = void (*)();
    static void setStatementHook(StatementHook hook);

private:
    // The body both transaction kinds share once their BEGIN has run.
    template <typename Fn>
    auto commitAfter(Fn& fn) -> std::invoke_result_t<Fn&> {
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

    // The connection's prepared statement for this text, executed with these arguments. Statements
    // are prepared once per connection and kept: a sale runs the same few statements for every line.
    // The caller reads what it needs and then calls done().
    QSqlQuery& run(const QString& sql, const QVariantList& args) const;
    void done(QSqlQuery& q) const;
    // After a failed statement: a lost server connection is told to the watcher at once.
    void periksaKoneksi(const QSqlError& error) const;
    sqlite3* handle() const;
    void begin();
    void beginRead();
    void commit();
    void rollback();
    // SQLite's own view: a transaction is open on the connection (whatever m_depth says).
    bool sqliteInTransaction() const;
    // ROLLBACK of the whole transaction; true when none is open afterwards.
    bool rollbackAll(QString* error);
    void noteSql(const QString& sql) const;
    // The server's primary key of `table`, and the one whole-number column of it (empty when the key
    // is a text or spans columns): read once per table.
    struct Kunci {
        QStringList kolom;
        QString id;
    };
    const Kunci& kunci(const QString& table) const;
    mutable QHash<QString, Kunci> m_kunci;
    static void onRowChanged(void* self, int op, const char* database, const char* table, qint64 rowid);

    QString m_connectionName;
    Mesin m_mesin = Mesin::SQLite;
    int m_depth = 0;
    qint64 m_generation = 0;

    mutable QHash<QString, QSqlQuery> m_statements;
    mutable QSqlQuery m_direct;  // the server's statement without values, sent unprepared

    // Every row this connection changed, in order, as (table number, rowid); m_journalBase is the
    // position of the first kept entry (older ones are dropped once the journal grows large).
    struct JournalEntry {
        int table;
        qint64 rowid;
    };
    std::vector<JournalEntry> m_journal;
    qint64 m_journalBase = 0;
    std::vector<QByteArray> m_tableNames;
    mutable qint64 m_untracked = 0;
    std::unique_ptr<JejakServer> m_jejak;  // server only, once listening
};
