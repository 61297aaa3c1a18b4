/*
 * Builds and tears down an isolated world for one test: each TestEnv points the data folder,
 * database name and preference store at its own temporary places, pins the clock, resets the
 * shared controllers and installs recording fakes for URLs, printing and file dialogs. The
 * database comes from a template made once per process: a SQLite file copied into the folder or,
 * on PostgreSQL, a server database created from a template database through a separate maintenance
 * connection. The destructor closes the connection, removes the clock and, on the server, drops
 * the test's database.
 */
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include "core/config/app_color.h"
#include "core/config/app_settings.h"
#include "core/config/session_manager.h"
#include "core/platform/clock.h"
#include "core/platform/file_dialogs.h"
#include "core/platform/print_service.h"
#include "core/platform/url_launcher.h"
#include "database/database_helper.h"
#include "modules/barang/controller/barang_controller.h"
#include "modules/kasir/controller/kasir_controller.h"
#include "modules/member/controller/member_controller.h"
#include "modules/pengaturan/controller/pengaturan_controller.h"
#include "modules/stok/controller/stok_controller.h"
#include "modules/supplier/controller/supplier_controller.h"

namespace {

bool onServer() {
    return AppSettings::mesinDb() == Mesin::PostgreSQL;
}

// The server's own maintenance database, for creating and dropping the tests' databases (which cannot
// be done from inside the database concerned).
void serverCommand(const QString& sql) {
    // The maintenance connection is opened once under its own name. LUMERA_DB_NAME is switched to
    // postgres only while it opens, then restored. A failure to open or to run a command stops the
    // whole test process.
    static const QString kName = QStringLiteral("lumera-uji-admin");
    if (!QSqlDatabase::contains(kName)) {
        const QByteArray wanted = qgetenv("LUMERA_DB_NAME");
        qputenv("LUMERA_DB_NAME", "postgres");
        try {
            DatabaseHelper::bukaServer(kName, false);
        } catch (const DatabaseError& e) {
            qFatal("Server uji tidak dapat dibuka: %s", qPrintable(e.message()));
        }
        qputenv("LUMERA_DB_NAME", wanted);
    }
    QSqlQuery q(QSqlDatabase::database(kName));
    if (!q.exec(sql))
        qFatal("Perintah server uji gagal: %s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
}

// The process id keeps apart the database names of test processes running side by side.
QString serverPrefix() {
    return QStringLiteral("lumera_uji_%1").arg(QCoreApplication::applicationPid());
}

// One freshly created database per test process on the server, the template of each test's own.
QString templateServerDatabase() {
    static QString name;
    // Built on the first call only. A same-named database left behind is dropped first, and the
    // connection is closed afterwards, since PostgreSQL refuses a template that another session is
    // connected to.
    if (name.isEmpty()) {
        DatabaseHelper::instance().close();
        const QString wanted = serverPrefix() + QStringLiteral("_templat");
        serverCommand(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(wanted));
        serverCommand(QStringLiteral("CREATE DATABASE %1").arg(wanted));
        static QTemporaryDir dir;
        qputenv("LUMERA_DATA_DIR", dir.path().toUtf8());
        qputenv("LUMERA_DB_NAME", wanted.toUtf8());
        DatabaseHelper::instance().database();
        DatabaseHelper::instance().close();
        name = wanted;
        // Dropped when the application exits; the drop runs on the maintenance connection, so that
        // connection is removed only after it.
        qAddPostRoutine([] {
            serverCommand(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
            QSqlDatabase::removeDatabase(QStringLiteral("lumera-uji-admin"));
        });
    }
    return name;
}

// One freshly created database per test process, copied into each test's folder.
QString templateDatabase() {
    static QTemporaryDir dir;
    static bool made = false;
    // The first call opens the database in a static temporary folder and closes it again, leaving
    // a lumera.db file there to copy.
    if (!made) {
        DatabaseHelper::instance().close();
        qputenv("LUMERA_DATA_DIR", dir.path().toUtf8());
        DatabaseHelper::instance().database();
        DatabaseHelper::instance().close();
        made = true;
    }
    return QDir(dir.path()).filePath(QStringLiteral("lumera.db"));
}

}  // namespace

QDateTime TestEnv::defaultTime() {
    return QDateTime(QDate(2025, 3, 5), QTime(9, 7, 0));
}

TestEnv::TestEnv(Mode mode, Sesi sesi) {
    DatabaseHelper::instance().close();
    auto clock = std::make_unique<FixedClock>(defaultTime());
    m_clock = clock.get();
    Clock::install(std::move(clock));

    QString source;
    // On the server, the template call itself rewrites LUMERA_DB_NAME, so the test's own name is
    // set only after it; the counter gives each TestEnv of the process a different number.
    if (onServer()) {
        static int count = 0;
        m_serverDatabase = serverPrefix() + QStringLiteral("_%1").arg(++count);
        if (mode == Mode::SeededDatabase)
            serverCommand(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2")
                              .arg(m_serverDatabase, templateServerDatabase()));
        else
            serverCommand(QStringLiteral("CREATE DATABASE %1").arg(m_serverDatabase));
        qputenv("LUMERA_DB_NAME", m_serverDatabase.toUtf8());
    } else if (mode == Mode::SeededDatabase) {
        source = templateDatabase();
    }
    qputenv("LUMERA_DATA_DIR", m_dir.path().toUtf8());
    // Cleared so that these variables, if set in the shell running the tests, do not reach the
    // code under test.
    qunsetenv("LUMERA_INITIAL_OWNER_PASSWORD");
    qunsetenv("LUMERA_WHATSAPP_HOST");
    if (!source.isEmpty())
        QFile::copy(source, dbPath());

    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       m_dir.path() + QStringLiteral("/settings"));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                       m_dir.path() + QStringLiteral("/settings"));
    SessionManager::init();
    if (sesi == Sesi::Owner)
        SessionManager::loginUser(1, QStringLiteral("Owner Toko"), QStringLiteral("OWNER"));
    AppColor::setPrimary(AppColor::kCrimson);
    // Shared controllers outlive a page; each test starts them as a new run would.
    PengaturanController::instance().reset();
    BarangController::instance().reset();
    MemberController::instance().reset();
    SupplierController::instance().reset();
    KasirController::instance().reset();
    StokController::instance().reset();

    // Each fake is handed to its seam, which owns it; the raw pointer kept here backs the
    // accessors.
    auto urls = std::make_unique<RecordingUrlLauncher>();
    m_urls = urls.get();
    UrlLauncher::install(std::move(urls));
    auto printer = std::make_unique<PdfFilePrintService>(m_dir.path() + QStringLiteral("/printed"));
    m_printer = printer.get();
    PrintService::install(std::move(printer));
    auto dialogs = std::make_unique<PresetFileDialogs>();
    m_fileDialogs = dialogs.get();
    FileDialogs::install(std::move(dialogs));
}

TestEnv::~TestEnv() {
    // Closed first so that this test's connection no longer holds the database when it is dropped;
    // only server runs set m_serverDatabase.
    DatabaseHelper::instance().close();
    Clock::install(nullptr);
    if (!m_serverDatabase.isEmpty())
        serverCommand(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_serverDatabase));
}

QString TestEnv::dbPath() const {
    return QDir(m_dir.path()).filePath(QStringLiteral("lumera.db"));
}
