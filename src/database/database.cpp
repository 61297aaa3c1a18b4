#include "database/database.h"
#include "database/statement_recorder.h"

#include "database/jejak_server.h"
#include "database/klien_pq.h"
#include "database/penjaga_server.h"

#include <sqlite3.h>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtDebug>
#include <cstring>

namespace {

QList<QVariantMap> readRows(QSqlQuery& q, Mesin mesin) {
    QList<QVariantMap> rows;
    const QSqlRecord record = q.record();
    const int columns = record.count();
    QStringList names;
    QList<int> types;
    names.reserve(columns);
    for (int i = 0; i < columns; ++i) {
        names << record.fieldName(i);
        types << record.field(i).metaType().id();
    }
    const bool server = mesin == Mesin::PostgreSQL;
    while (q.next()) {
        QVariantMap row;
        for (int i = 0; i < columns; ++i)
            row.insert(names.at(i), server ? Database::seragam(q.value(i), types.at(i)) : q.value(i));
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
StatementRecorder::Fn statementRecorder = nullptr;

// The server's report reads "ERROR:  <message>" with its code and the driver's words after; the
// callers show and match the message itself, as the file engine gives it.
QString errorText(const QSqlError& error) {
    static const QLatin1String kServer("ERROR:  ");
    QString text = error.databaseText();
    if (!text.startsWith(kServer))
        return error.text();
    text = text.mid(kServer.size());
    return text.left(text.indexOf(QLatin1Char('\n'))).trimmed();
}

// The file stores a boolean as the whole number it is everywhere else; the server would refuse TRUE
// in a BIGINT column.
QVariant bindable(const QVariant& v) {
    if (v.metaType().id() == QMetaType::Bool)
        return QVariant(qint64(v.toBool() ? 1 : 0));
    return v;
}

}  // namespace

void Database::setStatementHook(StatementHook hook) {
    statementHook = hook;
}

void StatementRecorder::set(Fn recorder) {
    statementRecorder = recorder;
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

QVariant Database::seragam(const QVariant& value, int fieldType) {
    if (value.isNull())
        return QVariant(QMetaType::fromType<QString>());
    switch (value.metaType().id()) {
        case QMetaType::Bool:
            return QVariant(qint64(value.toBool() ? 1 : 0));
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::ULongLong:
            return QVariant(value.toLongLong());
        case QMetaType::QString: {
            // An exact NUMERIC reaches here as its text (the connection asks for high precision, so
            // that a large sum is never rounded through a double first).
            if (fieldType != QMetaType::Double)
                return value;
            const QString text = value.toString();
            const qsizetype dot = text.indexOf(QLatin1Char('.'));
            bool whole = true;
            for (qsizetype i = dot + 1; dot >= 0 && i < text.size(); ++i)
                whole = whole && text.at(i) == QLatin1Char('0');
            if (whole) {
                bool ok = false;
                const qint64 n = (dot >= 0 ? text.left(dot) : text).toLongLong(&ok);
                if (ok)
                    return QVariant(n);
            }
            return QVariant(text.toDouble());
        }
        default:
            return value;
    }
}

Database::Database(const QString& connectionName) : m_connectionName(connectionName) {
    const QSqlDatabase db = connection();
    if (db.driverName() == QLatin1String("QPSQL"))
        m_mesin = Mesin::PostgreSQL;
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
    m_jejak.reset();
    m_statements.clear();
    m_direct = QSqlQuery();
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

const Database::Kunci& Database::kunci(const QString& table) const {
    auto it = m_kunci.find(table);
    if (it != m_kunci.end())
        return *it;
    Kunci k;
    if (m_mesin == Mesin::PostgreSQL) {
        const QList<QVariantMap> rows = rawQuery(
            QStringLiteral("SELECT a.attname AS kolom, format_type(a.atttypid, a.atttypmod) AS jenis FROM "
                           "pg_index i JOIN pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = "
                           "ANY(i.indkey) WHERE i.indrelid = CAST(CAST(? AS TEXT) AS regclass) AND "
                           "i.indisprimary"),
            {table});
        for (const QVariantMap& row : rows)
            k.kolom << row.value(QStringLiteral("kolom")).toString();
        if (rows.size() == 1) {
            const QString jenis = rows.first().value(QStringLiteral("jenis")).toString();
            if (jenis == QLatin1String("bigint") || jenis == QLatin1String("integer"))
                k.id = k.kolom.first();
        }
    }
    return *m_kunci.insert(table, k);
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
    if (statementRecorder)
        statementRecorder(sql, args);
    noteSql(sql);
    if (m_mesin == Mesin::PostgreSQL && args.isEmpty()) {
        // The server prepares only queries and data changes (PREPARE ... AS), never BEGIN or a CREATE;
        // a statement without values is sent as it is.
        m_direct = QSqlQuery(connection());
        m_direct.setForwardOnly(true);
        if (!m_direct.exec(sql)) {
            const QSqlError sqlError = m_direct.lastError();
            const QString error = errorText(sqlError);
            periksaKoneksi(sqlError);
            throw DatabaseError(error, sqlError.nativeErrorCode());
        }
        return m_direct;
    }
    auto it = m_statements.find(sql);
    if (it == m_statements.end()) {
        if (m_statements.size() >= kStatementCacheSize)
            m_statements.clear();
        QSqlQuery q(connection());
        q.setForwardOnly(true);
        if (!q.prepare(sql)) {
            const QSqlError sqlError = q.lastError();
            const QString error = errorText(sqlError);
            periksaKoneksi(sqlError);
            throw DatabaseError(error, sqlError.nativeErrorCode());
        }
        it = m_statements.insert(sql, q);
    }
    QSqlQuery& q = *it;
    for (int i = 0; i < args.size(); ++i)
        q.bindValue(i, bindable(args.at(i)));
    if (!q.exec()) {
        const QSqlError sqlError = q.lastError();
        const QString error = errorText(sqlError);
        q.finish();
        periksaKoneksi(sqlError);
        throw DatabaseError(error, sqlError.nativeErrorCode());
    }
    return q;
}

bool Database::terputus() const {
    return m_mesin == Mesin::PostgreSQL && !connection().isOpen();
}

void Database::periksaKoneksi(const QSqlError& error) const {
    if (m_mesin != Mesin::PostgreSQL)
        return;
    // The server's driver closes a connection that libpq found broken, though not always before the
    // failed statement returns; the server's own word for it is a connection exception (class 08) or
    // its shutting down (57P01-57P03). A statement refused for its own sake is neither.
    const QString code = error.nativeErrorCode();
    if (terputus() || code.startsWith(QLatin1String("08")) || code == QLatin1String("57P01") ||
        code == QLatin1String("57P02") || code == QLatin1String("57P03"))
        PenjagaServer::instance().tandaiPutus();
}

void Database::done(QSqlQuery& q) const {
    // The server's driver reads a forward-only result row by row and leaves what was not read on the
    // connection until its next statement; a notice from another connection waits behind it, and the
    // kept lists would not hear of that commit until the program asks the server something. A read
    // stops early only after a row or two (scalar()), so the rest is read here.
    if (m_mesin == Mesin::PostgreSQL && q.isActive() && q.isSelect()) {
        while (q.next()) {
        }
    }
    // Resets the statement, so that a half-read SELECT does not keep the file's read lock.
    q.finish();
}

namespace {

// The server's column types of the statement a Row is reading, taken once per statement: the driver
// builds the whole record afresh at every record(), and asking it per cell made reading the catalogue
// (28 columns) cost seconds. One per thread, since the report worker reads on a connection of its own.
struct ServerColumns {
    const QSqlQuery* query = nullptr;
    std::vector<int> types;
};
thread_local ServerColumns serverColumns;

}  // namespace

Database::Row::Row(QSqlQuery* query) : m_query(query) {
    const QSqlRecord record = query->record();
    m_utf8.resize(size_t(record.count()));
    serverColumns.query = query;
    serverColumns.types.clear();
    for (int i = 0; i < record.count(); ++i)
        serverColumns.types.push_back(record.field(i).metaType().id());
}

namespace {

// The server's type numbers (pg_type) that the direct read tells apart; every other type is a text.
enum : unsigned int {
    kBool = 16,
    kBytea = 17,
    kInt8 = 20,
    kInt2 = 21,
    kInt4 = 23,
    kOid = 26,
    kFloat4 = 700,
    kFloat8 = 701,
    kNumeric = 1700
};

// An exact NUMERIC's text is a whole number when nothing but zeros follows its point, as seragam() says.
bool teksBulat(const char* text) {
    const char* dot = std::strchr(text, '.');
    if (!dot)
        return std::strpbrk(text, "eEnN") == nullptr;  // not NaN nor an exponent
    for (const char* p = dot + 1; *p; ++p)
        if (*p != '0')
            return false;
    return true;
}

}  // namespace

Database::Row::Row(const KlienPq* pq, const void* result) : m_pq(pq), m_result(result) {
    const int columns = pq->nfields(result);
    m_utf8.resize(size_t(columns));
    for (int c = 0; c < columns; ++c) {
        switch (pq->ftype(result, c)) {
            case kBool:
            case kInt2:
            case kInt4:
            case kInt8:
            case kOid:
                m_kinds.push_back(Kind::Integer);
                break;
            case kFloat4:
            case kFloat8:
                m_kinds.push_back(Kind::Real);
                break;
            case kNumeric:
                // Whole or not is a matter of each value; Real marks the column for kind().
                m_kinds.push_back(Kind::Real);
                break;
            case kBytea:
                m_kinds.push_back(Kind::Blob);
                break;
            default:
                m_kinds.push_back(Kind::Text);
        }
    }
}

const char* Database::Row::cell(int column) const {
    return m_pq->getValue(m_result, m_row, column);
}

Database::Row::Kind Database::Row::kind(int column) const {
    if (m_pq) {
        if (m_pq->getIsNull(m_result, m_row, column))
            return Kind::Null;
        const Kind k = m_kinds[size_t(column)];
        if (k == Kind::Real && m_pq->ftype(m_result, column) == kNumeric && teksBulat(cell(column)))
            return Kind::Integer;
        return k;
    }
    if (m_query) {
        const QVariant v = value(column);
        if (v.isNull())
            return Kind::Null;
        switch (v.metaType().id()) {
            case QMetaType::LongLong:
                return Kind::Integer;
            case QMetaType::Double:
                return Kind::Real;
            case QMetaType::QByteArray:
                return Kind::Blob;
            default:
                return Kind::Text;
        }
    }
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
    if (m_pq) {
        const char* text = cell(column);
        if (*text == 't' || *text == 'f')
            return *text == 't' ? 1 : 0;  // a boolean, as the driver gives it
        if (m_kinds[size_t(column)] == Kind::Real)
            return qint64(std::strtod(text, nullptr));
        return std::strtoll(text, nullptr, 10);
    }
    if (m_query)
        return value(column).toLongLong();
    return sqlite3_column_int64(m_statement, column);
}

double Database::Row::real(int column) const {
    if (m_pq) {
        const char* text = cell(column);
        if (*text == 't' || *text == 'f')
            return *text == 't' ? 1 : 0;
        return std::strtod(text, nullptr);
    }
    if (m_query)
        return value(column).toDouble();
    return sqlite3_column_double(m_statement, column);
}

QString Database::Row::text(int column) const {
    if (m_pq) {
        if (m_pq->getIsNull(m_result, m_row, column))
            return QString();
        if (m_kinds[size_t(column)] == Kind::Text)
            return QString::fromUtf8(cell(column), m_pq->getLength(m_result, m_row, column));
        return value(column).toString();
    }
    if (m_query)
        return value(column).toString();
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    if (!bytes)
        return QString();
    return QString::fromUtf8(bytes, sqlite3_column_bytes(m_statement, column));
}

QByteArrayView Database::Row::utf8(int column) const {
    if (m_pq && m_kinds[size_t(column)] == Kind::Text) {
        if (m_pq->getIsNull(m_result, m_row, column))
            return QByteArrayView();
        return QByteArrayView(cell(column), m_pq->getLength(m_result, m_row, column));
    }
    if (m_query || m_pq) {
        QByteArray& bytes = m_utf8[size_t(column)];
        bytes = value(column).toString().toUtf8();
        return bytes;
    }
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    return bytes ? QByteArrayView(bytes, sqlite3_column_bytes(m_statement, column)) : QByteArrayView();
}

QVariant Database::Row::value(int column) const {
    if (m_pq) {
        switch (kind(column)) {
            case Kind::Null:
                return QVariant(QMetaType::fromType<QString>());
            case Kind::Integer:
                return QVariant(integer(column));
            case Kind::Real:
                return QVariant(real(column));
            case Kind::Blob: {
                const QByteArray hex(cell(column), m_pq->getLength(m_result, m_row, column));
                return QByteArray::fromHex(hex.startsWith("\\x") ? hex.mid(2) : hex);
            }
            case Kind::Text:
                break;
        }
        return text(column);
    }
    if (m_query) {
        const bool known = serverColumns.query == m_query && size_t(column) < serverColumns.types.size();
        return seragam(m_query->value(column), known ? serverColumns.types[size_t(column)]
                                                     : m_query->record().field(column).metaType().id());
    }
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
    if (m_mesin == Mesin::PostgreSQL) {
        // A statement without values (the whole catalogue, the member list) is read straight through
        // libpq when it can be reached: the driver would build a QVariant for every cell, and that is
        // most of the time of a long read. Statements with values keep the driver's binding.
        const KlienPq* pq = args.isEmpty() ? KlienPq::muat() : nullptr;
        if (void* conn = pq ? KlienPq::sambungan(connection()) : nullptr) {
            if (statementHook)
                statementHook();
            if (statementRecorder)
                statementRecorder(sql, args);
            noteSql(sql);
            const std::unique_ptr<void, void (*)(void*)> result(pq->exec(conn, sql.toUtf8().constData()),
                                                                pq->clear);
            if (pq->resultStatus(result.get()) != KlienPq::BarisOk)
                throw DatabaseError(pq->pesan(conn, result.get()));
            Row row(pq, result.get());
            const int rows = pq->ntuples(result.get());
            for (row.m_row = 0; row.m_row < rows; ++row.m_row)
                fn(row);
            return;
        }
        QSqlQuery& q = run(sql, args);
        const Row row(&q);
        try {
            while (q.next())
                fn(row);
        } catch (...) {
            done(q);
            throw;
        }
        done(q);
        return;
    }
    sqlite3* h = handle();
    if (!h)
        throw DatabaseError(QStringLiteral("Database tidak terbuka"));
    if (statementHook)
        statementHook();
    if (statementRecorder)
        statementRecorder(sql, args);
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
    QList<QVariantMap> rows = readRows(q, m_mesin);
    done(q);
    return rows;
}

QList<QVariantMap> Database::rawQuery(const QString& sql, const QVariantList& args) const {
    QSqlQuery& q = run(sql, args);
    QList<QVariantMap> rows = readRows(q, m_mesin);
    done(q);
    return rows;
}

QVariant Database::scalar(const QString& sql, const QVariantList& args) const {
    QSqlQuery& q = run(sql, args);
    QVariant value;
    if (q.next())
        value = m_mesin == Mesin::PostgreSQL ? seragam(q.value(0), q.record().field(0).metaType().id())
                                             : q.value(0);
    done(q);
    return value;
}

qint64 Database::insert(const QString& table, const QVariantMap& values, Conflict conflict) {
    QStringList names;
    QVariantList args;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        names << it.key();
        args << it.value();
    }
    const Kunci& k = kunci(table);
    const QString sql = Dialek::sisip(m_mesin, conflict, table, names, k.kolom, k.id);
    if (conflict == Conflict::Replace)
        ++m_untracked;
    QSqlQuery& q = run(sql, args);
    qint64 id = 0;
    if (m_mesin == Mesin::PostgreSQL)
        id = !k.id.isEmpty() && q.next() ? q.value(0).toLongLong() : 0;
    else
        id = q.lastInsertId().toLongLong();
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
            throw DatabaseError(errorText(q.lastError()), q.lastError().nativeErrorCode());
        for (const QVariantList& args : argLists) {
            if (statementHook)
                statementHook();
            if (statementRecorder)
                statementRecorder(sql, args);
            for (int i = 0; i < args.size(); ++i)
                q.bindValue(i, bindable(args.at(i)));
            if (!q.exec())
                throw DatabaseError(errorText(q.lastError()), q.lastError().nativeErrorCode());
        }
    });
}

bool Database::sqliteInTransaction() const {
    // The server's driver does not say; there m_depth is the only account, and rollback() ends what
    // it opened.
    sqlite3* h = handle();
    return h && sqlite3_get_autocommit(h) == 0;
}

bool Database::rollbackAll(QString* error) {
    QSqlQuery q(connection());
    const bool ok = q.exec(QStringLiteral("ROLLBACK"));
    if (!ok && error)
        *error = errorText(q.lastError());
    if (m_mesin == Mesin::PostgreSQL)
        return ok;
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
    execute(m_depth == 0 ? Dialek::mulaiTulis(m_mesin) : QStringLiteral("SAVEPOINT sp%1").arg(m_depth));
    ++m_depth;
}

void Database::beginRead() {
    // The file's plain BEGIN takes no lock until its first read, and the read-only connection may run it.
    execute(Dialek::mulaiBaca(m_mesin));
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
    if (m_mesin == Mesin::PostgreSQL) {
        // The round trip of this read also brings every announcement of a commit that ended before it.
        m.dataVersion =
            scalar(QStringLiteral(
                       "SELECT CAST(CAST(pg_snapshot_xmax(pg_current_snapshot()) AS TEXT) AS BIGINT)"))
                .toLongLong();
        m.totalChanges = m.dataVersion;
        if (m_jejak) {
            m_jejak->tarik();
            m.journalEnd = m_jejak->ujung();
        }
        m.untracked = m_untracked;
        return m;
    }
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
    if (m_mesin == Mesin::PostgreSQL) {
        if (!m_jejak || since.generation != m_generation || since.totalChanges < 0)
            return std::nullopt;
        const Mark now = mark();
        if (since.untracked != now.untracked)
            return std::nullopt;
        return m_jejak->sejak(since.journalEnd, table, limit);
    }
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

bool Database::listenForChanges() {
    if (m_mesin != Mesin::PostgreSQL)
        return false;
    auto jejak = std::make_unique<JejakServer>();
    if (!jejak->dengarkan(m_connectionName))
        return false;
    m_jejak = std::move(jejak);
    return true;
}
