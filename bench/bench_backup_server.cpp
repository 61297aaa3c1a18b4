// "Backup DB" and "Restore DB" of a generated shop on both engines, each beside its engine's own tool
// in the same run: on the file, the checked copy beside a bare pass of SQLite's backup interface; on
// the server, the backup file written from the server beside pg_dump of the same database, and the
// load of that file into the server beside pg_restore of that dump into an empty database.
// Arguments: [years] [sales per day] [folder: the shop's file is kept there and reused]. The server is
// the one the LUMERA_DB_* settings name (LUMERA_DB_HOST, LUMERA_DB_USER, ...); without LUMERA_DB_HOST
// only the file engine is measured. The server database "lumera_bench_backup" (and its "_anchor") is
// made afresh each run.
#include <sqlite3.h>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

#include "bench_shop.h"
#include "bench_timing.h"
#include "core/config/app_settings.h"
#include "core/config/session_manager.h"
#include "database/database_copy.h"
#include "database/salinan_server.h"
#include "modules/barang/controller/backup_controller.h"

namespace {

QTextStream out(stdout);

void row(const QString& what, double ms, const QString& note = {}) {
    out << QStringLiteral("%1 %2 ms  %3\n").arg(what, -52).arg(ms, 10, 'f', 0).arg(note);
    out.flush();
}

// SQLite's backup interface in one step, with no check and no sync: the least a copy can cost.
QString bareBackup(const QString& source, const QString& target) {
    sqlite3* src = nullptr;
    sqlite3* dst = nullptr;
    sqlite3_open_v2(QFile::encodeName(source).constData(), &src, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_open_v2(QFile::encodeName(target).constData(), &dst, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                    nullptr);
    sqlite3_backup* b = sqlite3_backup_init(dst, "main", src, "main");
    const int rc = b ? sqlite3_backup_step(b, -1) : SQLITE_ERROR;
    sqlite3_backup_finish(b);
    sqlite3_close(src);
    sqlite3_close(dst);
    return rc == SQLITE_DONE ? QString() : QStringLiteral("backup gagal");
}

// A client program of the server's own, against the database the settings name.
bool tool(const QString& program, QStringList args) {
    const QString host = qEnvironmentVariable("LUMERA_DB_HOST");
    const QString user = qEnvironmentVariable("LUMERA_DB_USER");
    if (!host.isEmpty())
        args << QStringLiteral("-h") << host;
    if (!user.isEmpty())
        args << QStringLiteral("-U") << user;
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QStringLiteral("/usr/lib/postgresql/15/bin/") + program, args);
    return p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

void serverCommand(const QString& sql) {
    tool(QStringLiteral("psql"),
         {QStringLiteral("-q"), QStringLiteral("-d"), QStringLiteral("postgres"), QStringLiteral("-c"), sql});
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir scratch;
    const QString serverHost = qEnvironmentVariable("LUMERA_DB_HOST");
    qputenv("LUMERA_DB_ENGINE", "sqlite");
    const DemoShop::Options o = benchShop(argc, argv, scratch.path());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, scratch.path() + QStringLiteral("/s"));
    SessionManager::init();
    SessionManager::loginUser(1, QStringLiteral("Owner Toko"), QStringLiteral("OWNER"));

    Database& db = keptBenchShop(o, out);
    const qint64 sales = db.scalar(QStringLiteral("SELECT count(*) FROM transaksi")).toLongLong();
    qint64 rows = 0;
    for (const QVariantMap& t : db.rawQuery(QStringLiteral(
             "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'")))
        rows +=
            db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(t.value("name").toString())).toLongLong();
    const QString live = AppSettings::databasePath();
    DatabaseHelper::instance().close();
    out << QStringLiteral("Shop: %1 sales, %2 rows in all, file %3 MB\n")
               .arg(sales)
               .arg(rows)
               .arg(QFileInfo(live).size() / 1e6, 0, 'f', 1);

    const QString shopFile = scratch.filePath(QStringLiteral("toko.db"));
    QString error;
    row(QStringLiteral("file: Backup DB (checked copy)"),
        onceMs([&] { error = DatabaseCopy::copyChecked(live, shopFile); }), error);
    const QString bare = scratch.filePath(QStringLiteral("bare.db"));
    row(QStringLiteral("  anchor: sqlite3_backup_step(-1), no check"),
        onceMs([&] { error = bareBackup(live, bare); }), error);
    row(QStringLiteral("file: Restore DB (copy, check, safety copy, swap)"),
        onceMs([&] { error = BackupController::instance().restoreFrom(shopFile); }), error);
    DatabaseHelper::instance().close();

    if (serverHost.isEmpty()) {
        out << "No LUMERA_DB_HOST: the server engine is not measured.\n";
        return 0;
    }
    const QString name = QStringLiteral("lumera_bench_backup");
    serverCommand(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
    serverCommand(QStringLiteral("CREATE DATABASE %1").arg(name));
    qputenv("LUMERA_DB_ENGINE", "postgresql");
    qputenv("LUMERA_DB_NAME", name.toUtf8());
    DatabaseHelper::instance().database();  // the schema on the empty server database, as at a first start

    row(QStringLiteral("server: Restore DB of the shop's file (empty server)"),
        onceMs([&] { error = BackupController::instance().restoreFrom(shopFile); }), error);
    DatabaseHelper::instance().close();
    tool(QStringLiteral("psql"), {QStringLiteral("-q"), QStringLiteral("-d"), name, QStringLiteral("-c"),
                                  QStringLiteral("VACUUM ANALYZE")});
    row(QStringLiteral("server: Restore DB again (server full)"),
        onceMs([&] { error = BackupController::instance().restoreFrom(shopFile); }), error);
    DatabaseHelper::instance().close();
    const QString dump = scratch.filePath(QStringLiteral("toko.dump"));
    const QString fromServer = scratch.filePath(QStringLiteral("server.db"));
    row(QStringLiteral("server: Backup DB (to the backup file, checked)"),
        onceMs([&] { error = SalinanServer::keFile(fromServer); }), error);
    row(QStringLiteral("  anchor: pg_dump -Fc of the same database"), onceMs([&] {
            error = tool(QStringLiteral("pg_dump"), {QStringLiteral("-Fc"), QStringLiteral("-f"), dump, name})
                        ? QString()
                        : QStringLiteral("pg_dump gagal");
        }),
        error);
    const QString anchor = name + QStringLiteral("_anchor");
    serverCommand(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(anchor));
    serverCommand(QStringLiteral("CREATE DATABASE %1").arg(anchor));
    row(QStringLiteral("  anchor: pg_restore --single-transaction (empty db)"), onceMs([&] {
            error = tool(QStringLiteral("pg_restore"),
                         {QStringLiteral("--single-transaction"), QStringLiteral("-d"), anchor, dump})
                        ? QString()
                        : QStringLiteral("pg_restore gagal");
        }),
        error);
    serverCommand(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(anchor));
    serverCommand(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
    return 0;
}
