#pragma once

#include <QFuture>
#include <QMutex>
#include <QPromise>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>

class Database;
class QObject;
class QThread;

// The long reads of the report pages (a year of sales) run here, on a thread of their own with a
// read-only connection to the same file: a Qt SQL connection belongs to the thread that opened it, and
// the window must keep painting while SQLite walks the rows. One thread and one connection, opened on
// the first read and kept; closed with the main connection (a restore replaces the file underneath)
// and when the application ends.
class ReadWorker {
public:
    // One queued read. Dropping it skips it when it has not started yet and stops its statement when it
    // runs (its answer is then a failed read, which nobody waits for any more).
    struct Job {
        std::atomic<bool> dropped{false};
    };

    static ReadWorker& instance();

    // Runs work on the worker thread. The future holds work's answer, or is cancelled without one when
    // the job was dropped before it started or the connection was closed while it waited.
    template <typename T>
    QFuture<T> run(const std::shared_ptr<Job>& job, std::function<T()> work) {
        auto promise = std::make_shared<QPromise<T>>();
        promise->start();
        QFuture<T> future = promise->future();
        post(job, [promise, work = std::move(work)] {
            promise->addResult(work());
            promise->finish();
        });
        return future;
    }

    void drop(const std::shared_ptr<Job>& job);

    // The connection for the calling thread: the worker's own on the worker thread, the program's main
    // connection anywhere else. Controllers read through it, so the same query serves both.
    static Database& database();

    // Closes the worker's connection: the running statement is stopped and every job queued so far
    // is skipped. The next job opens the file again. Called from the window thread.
    void close();
    // Ends the thread (at the end of the application).
    void shutdown();

    // The worker thread runs a job now (for tests: a read that is still on its way).
    bool busy() const;
    // The job the worker thread runs now; read by its statements' progress check.
    const Job* current() const { return m_current.load(); }

private:
    ReadWorker() = default;
    void post(const std::shared_ptr<Job>& job, std::function<void()> task);
    void execute(const std::shared_ptr<Job>& job, quint64 epoch, const QString& path,
                 const std::function<void()>& task);
    // On the server: asks it to stop the statement of `job` while that job runs, again and again until
    // it ends. Called with m_mutex held.
    void cancelOnServer(const std::shared_ptr<Job>& job);
    Database& open();
    void closeHere();

    QThread* m_thread = nullptr;
    QObject* m_context = nullptr;  // lives on m_thread; queued calls run there

    // Guarded by m_mutex: what runs now, so that close() can stop it.
    mutable QMutex m_mutex;
    std::shared_ptr<Job> m_running;
    std::atomic<const Job*> m_current{nullptr};
    std::atomic<quint64> m_epoch{0};
    // The server's cancel handle of the worker's connection (libpq's PGcancel); null on the file.
    void* m_serverCancel = nullptr;

    // Worker thread only.
    std::unique_ptr<Database> m_db;
    QString m_openPath;
    QString m_wantedPath;
};
