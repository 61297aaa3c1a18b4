/*
 * Loads libpq's functions by name once and keeps them as one shared table. It also pulls the
 * driver's own libpq connection out of an open Qt SQL connection, so callers can run COPY and raw
 * reads on it. muat must have returned a table before any of its members are used, and habiskan
 * and pesan work on the handle that sambungan returns.
 */
#include "database/klien_pq.h"

#include <QLibrary>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

const KlienPq* KlienPq::muat() {
    // The lambda runs once, under C++'s thread-safe static initialisation; a failed load is kept
    // as well, so later calls return nullptr without trying again.
    static const KlienPq* const loaded = []() -> const KlienPq* {
        QLibrary lib(QStringLiteral("pq"), 5);
        if (!lib.load())
            return nullptr;
        static KlienPq k;
        bool all = true;
        // Each resolve fills one member, and all turns false at the first missing symbol: a single
        // gap makes the whole table unavailable.
        auto take = [&lib, &all](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(lib.resolve(name));
            all = all && fn;
        };
        take(k.exec, "PQexec");
        take(k.execParams, "PQexecParams");
        take(k.resultStatus, "PQresultStatus");
        take(k.resultErrorMessage, "PQresultErrorMessage");
        take(k.errorMessage, "PQerrorMessage");
        take(k.clear, "PQclear");
        take(k.getResult, "PQgetResult");
        take(k.putCopyData, "PQputCopyData");
        take(k.putCopyEnd, "PQputCopyEnd");
        take(k.getCopyData, "PQgetCopyData");
        take(k.freeMem, "PQfreemem");
        take(k.ntuples, "PQntuples");
        take(k.nfields, "PQnfields");
        take(k.ftype, "PQftype");
        take(k.getValue, "PQgetvalue");
        take(k.getLength, "PQgetlength");
        take(k.getIsNull, "PQgetisnull");
        return all ? &k : nullptr;
    }();
    return loaded;
}

void* KlienPq::sambungan(const QSqlDatabase& db) {
    if (!db.isOpen() || !db.driver())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    // Only a handle whose type name is libpq's connection pointer is unwrapped; the variant holds
    // that pointer, so its data is read as a void*.
    if (!handle.isValid() ||
        (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0))
        return nullptr;
    return *static_cast<void* const*>(handle.constData());
}

void KlienPq::habiskan(void* conn) const {
    // getResult returns null once nothing is pending, which ends the loop.
    while (void* r = getResult(conn))
        clear(r);
}

QString KlienPq::pesan(void* conn, const void* result) const {
    const char* text = result ? resultErrorMessage(result) : nullptr;
    // When the result has no message, or an empty one, the connection's message is used instead.
    if (!text || !*text)
        text = errorMessage(conn);
    return QString::fromUtf8(text).trimmed();
}
