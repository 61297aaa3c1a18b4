#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "database/database.h"

// Single owner of the connection to "lumera.db": opens it on first use (creating the schema and
// the seed rows in one transaction when the file is new) and keeps it until close().
class DatabaseHelper {
public:
    static DatabaseHelper& instance();

    // Opens the file on first use; throws DatabaseError when it cannot be opened or created.
    Database& database();
    // Closes the connection; the next database() opens the file afresh (used before a restore).
    void close();
    bool isOpen() const { return m_db != nullptr; }
    // Whether a sale could be stored now: opens the file when needed and makes one real write that it
    // rolls back, so a read-only file or folder, a lock held by another program or a full disk shows
    // at start rather than at the first sale. Empty when writable; otherwise the cause, in Indonesian.
    QString periksaTulis();
    QString path() const { return m_path; }

    // The users table as the file format declares it; the login re-runs it with IF NOT EXISTS.
    static QString createUsersTableSql(bool ifNotExists);
    // The triggers that keep a closed shift as it was closed, as every open creates them (with IF NOT
    // EXISTS); a file to be restored may hold exactly these and no other.
    static QStringList shiftTriggers();

    static const QString kConnectionName;

    // Gives an empty SQLite connection the schema a new shop's file gets (tables, indexes, triggers,
    // user version), without its first rows: the shape of a backup written from the shop server.
    static void bentukFileKosong(Database& db);
    // On the server: a number that grows with every writing statement of any connection, so that a
    // backup can tell whether anything was written since the last one.
    static qint64 serverChangeCount(Database& db);

    // Adds and opens the Qt SQL connection `name` to the shop server the installation names; throws
    // DatabaseError (in Indonesian where the cause is known) when it cannot. A read-only connection
    // refuses writes, as the file's read-only one does. Returns the server's address for messages.
    static QString bukaServer(const QString& name, bool hanyaBaca);
    // The engine the installation chose; throws DatabaseError with the reason when it names none.
    static Mesin mesinTerpilih();

    // Told before each lookup index that has to be built on a table that already holds rows (an older
    // file, once): its label, how many are done and how many there are. The window shows progress
    // through it; without one the build simply runs.
    using IndexProgress = std::function<void(const QString& label, int done, int total)>;
    static void setIndexProgress(IndexProgress progress);

private:
    DatabaseHelper() = default;
    void open();
    static void onCreate(Database& db, bool isiAwal);
    // The whole schema at an open: created on an empty database (with its first rows when isiAwal),
    // brought up to date on an older one.
    static void bentuk(Database& db, bool isiAwal);
    static void ensureColumns(Database& db);
    static void ensureIndexes(Database& db);
    static void ensureShift(Database& db);
    static void ensureServerTriggers(Database& db);
    static void ensureServerNotices(Database& db);
    static void ensureServerChangeCounter(Database& db);
    // On the server: whether its schema is the one this build sets up, untouched since (one cheap
    // read); and the mark that says so, left after a whole set-up.
    static bool serverSchemaCurrent(Database& db);
    static void markServerSchemaCurrent(Database& db);
    static int schemaVersion(Database& db);
    static void setSchemaVersion(Database& db, int version);
    static IndexProgress s_indexProgress;

    std::unique_ptr<Database> m_db;
    QString m_path;
};
