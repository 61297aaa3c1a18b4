#include "database/read_worker.h"

#include <sqlite3.h>
#include <QCoreApplication>
#include <QLibrary>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QThread>
#include <QTimer>
#include <QtDebug>

#include "core/config/app_settings.h"
#include "database/database.h"
#include "database/database_helper.h"

namespace {

const QString kConnectionName = QStringLiteral("lumera-baca");

void shutdownAtExit() {
    ReadWorker::instance().shutdown();
}

// Asked by SQLite every few hundred steps of a statement: a dropped read stops here. Unlike
// sqlite3_interrupt() it cannot miss a statement that has not quite started yet.
int stopDropped(void* self) {
    const ReadWorker::Job* job = static_cast<ReadWorker*>(self)->current();
    return job && job->dropped.load() ? 1 : 0;
}

// libpq's cancel request, taken from the client library the server driver has loaded already, so the
// program builds without that library's headers. The driver itself offers no cancel.
struct PembatalServer {
    using GetCancel = void* (*)(void* conn);
    using Cancel = int (*)(void* cancel, char* errbuf, int errbufsize);
    using FreeCancel = void (*)(void* cancel);
    GetCancel getCancel = nullptr;
    Cancel cancel = nullptr;
    FreeCancel freeCancel = nullptr;

    static const PembatalServer& instance() {
        static const PembatalServer p;
        return p;
    }

private:
    PembatalServer() {
        QLibrary lib(QStringLiteral("pq"), 5);
        if (!lib.load())
            return;
        getCancel = reinterpret_cast<GetCancel>(lib.resolve("PQgetCancel"));
        cancel = reinterpret_cast<Cancel>(lib.resolve("PQcancel"));
        freeCancel = reinterpret_cast<FreeCancel>(lib.resolve("PQfreeCancel"));
        if (!getCancel || !cancel || !freeCancel)
            getCancel = nullptr;
    }
};

// How often a dropped read's cancel is sent again while it still runs: a cancel that reaches the server
// between two statements, or before the first has arrived, stops nothing.
constexpr int kUlangBatalMs = 50;

}  // namespace

ReadWorker& ReadWorker::instance() {
    static ReadWorker worker;
    return worker;
}

Database& ReadWorker::database() {
    ReadWorker& w = instance();
    if (w.m_thread && QThread::currentThread() == w.m_thread)
        return w.open();
    return DatabaseHelper::instance().database();
}

void ReadWorker::post(const std::shared_ptr<Job>& job, std::function<void()> task) {
    if (!m_thread) {
        m_thread = new QThread;
        m_thread->setObjectName(QStringLiteral("lumera-baca"));
        m_context = new QObject;
        m_context->moveToThread(m_thread);
        m_thread->start();
        // The thread must end before the application object goes, which is when post routines run.
        qAddPostRoutine(&shutdownAtExit);
    }
    // The file the window thread uses now; a test or a restore may have moved it since the last read.
    DatabaseHelper& helper = DatabaseHelper::instance();
    QString path = helper.isOpen() ? helper.path() : AppSettings::databasePath();
    if (!helper.isOpen() && AppSettings::mesinDb() == Mesin::PostgreSQL)
        path = QStringLiteral("postgresql:");
    const quint64 epoch = m_epoch.load();
    QMetaObject::invokeMethod(
        m_context, [this, job, epoch, path, task = std::move(task)] { execute(job, epoch, path, task); },
        Qt::QueuedConnection);
}

void ReadWorker::execute(const std::shared_ptr<Job>& job, quint64 epoch, const QString& path,
                         const std::function<void()>& task) {
    {
        QMutexLocker lock(&m_mutex);
        if (job->dropped.load() || epoch != m_epoch.load())
            return;  // the promise goes with the task: its future is cancelled
        m_running = job;
    }
    m_current = job.get();
    m_wantedPath = path;
    try {
        task();
    } catch (const std::exception& e) {
        // The controllers answer failures as values; anything else leaves the future without a result.
        qWarning().noquote() << "Error: pembacaan latar:" << e.what();
    }
    m_current = nullptr;
    QMutexLocker lock(&m_mutex);
    m_running.reset();
}

Database& ReadWorker::open() {
    if (m_db && m_openPath == m_wantedPath)
        return *m_db;
    closeHere();
    if (m_wantedPath.isEmpty())
        throw DatabaseError(QStringLiteral("Folder data aplikasi tidak ditemukan"));
    if (m_wantedPath.startsWith(QLatin1String("postgresql:"))) {
        // The server's own read-only session. A dropped read there is stopped by a cancel request,
        // which the window thread may send while this thread waits for the statement.
        DatabaseHelper::bukaServer(kConnectionName, true);
        const QVariant handle = QSqlDatabase::database(kConnectionName, false).driver()->handle();
        const PembatalServer& pq = PembatalServer::instance();
        if (pq.getCancel && handle.isValid() &&
            (qstrcmp(handle.typeName(), "PGconn*") == 0 || qstrcmp(handle.typeName(), "pg_conn*") == 0)) {
            void* cancel = pq.getCancel(*static_cast<void* const*>(handle.constData()));
            QMutexLocker lock(&m_mutex);
            m_serverCancel = cancel;
        }
    } else {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kConnectionName);
        db.setDatabaseName(m_wantedPath);
        // Reads only: a write sent here by mistake fails instead of racing the window thread's writes.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open()) {
            const QString error = db.lastError().text();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(kConnectionName);
            throw DatabaseError(error);
        }
        if (sqlite3* h = Database::sqliteHandle(db))
            sqlite3_progress_handler(h, 500, &stopDropped, this);
    }
    m_db = std::make_unique<Database>(kConnectionName);
    m_openPath = m_wantedPath;
    return *m_db;
}

void ReadWorker::closeHere() {
    if (!m_db && !QSqlDatabase::contains(kConnectionName))
        return;
    {
        QMutexLocker lock(&m_mutex);
        if (m_serverCancel)
            PembatalServer::instance().freeCancel(m_serverCancel);
        m_serverCancel = nullptr;
    }
    m_db.reset();
    {
        QSqlDatabase db = QSqlDatabase::database(kConnectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(kConnectionName);
    m_openPath.clear();
}

void ReadWorker::drop(const std::shared_ptr<Job>& job) {
    if (!job)
        return;
    job->dropped = true;  // a running statement stops at its next progress check (the file's)
    QMutexLocker lock(&m_mutex);
    cancelOnServer(job);
}

void ReadWorker::cancelOnServer(const std::shared_ptr<Job>& job) {
    if (!m_serverCancel || m_running != job)
        return;
    char error[256];
    PembatalServer::instance().cancel(m_serverCancel, error, int(sizeof error));
    // Sent again until the job has ended; the check runs on the thread that dropped it, when it has an
    // event loop (the window's), else the next statement runs to its end as on a server without cancel.
    if (QThread* here = QThread::currentThread(); here != m_thread && here->eventDispatcher()) {
        std::weak_ptr<Job> weak = job;
        QTimer::singleShot(kUlangBatalMs, [this, weak] {
            const std::shared_ptr<Job> still = weak.lock();
            QMutexLocker lock(&m_mutex);
            if (still)
                cancelOnServer(still);
        });
    }
}

void ReadWorker::close() {
    if (!m_thread)
        return;
    {
        QMutexLocker lock(&m_mutex);
        ++m_epoch;
        if (m_running) {
            m_running->dropped = true;
            cancelOnServer(m_running);
        }
    }
    if (QThread::currentThread() == m_thread)
        closeHere();
    else
        QMetaObject::invokeMethod(
            m_context, [this] { closeHere(); }, Qt::BlockingQueuedConnection);
}

void ReadWorker::shutdown() {
    if (!m_thread)
        return;
    close();
    m_thread->quit();
    m_thread->wait();
    delete m_context;
    delete m_thread;
    m_context = nullptr;
    m_thread = nullptr;
}

bool ReadWorker::busy() const {
    QMutexLocker lock(&m_mutex);
    return m_running != nullptr;
}
