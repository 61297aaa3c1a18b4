#pragma once

#include <QDateTime>
#include <QFuture>
#include <QFutureWatcher>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include "database/database.h"

// Backups the shop never has to remember: one at each drawer closing, one at exit and one every hour
// while the program runs, each only when something was written since the last one. Each is made by
// SQLite on a worker thread with its own connection (the window and its sales go on meanwhile),
// checked, written under a temporary name and renamed when complete, then copied to the optional
// second folder (a USB stick, a synced folder), and the older copies are thinned out (BackupRotation).
//
// Only the program starts it (start()); a test that does not start it gets no backups from the drawer
// closing or the clock.
class AutoBackup : public QObject {
    Q_OBJECT
public:
    enum class Reason { TutupKasir, Keluar, Berkala };

    struct Entry {
        QString path;
        QDateTime waktu;  // from the file's name
        qint64 size = 0;
        qint64 jumlahTransaksi = -1;  // -1: not read (or unreadable)
    };

    static AutoBackup& instance();

    // The folder beside the data folder ("<data folder> Backup"), used while none is set.
    static QString defaultFolder();
    QString folder() const;
    QString secondFolder() const;  // empty: none
    // Empty folder text puts the default back (first) or switches the second folder off.
    void setFolders(const QString& folder, const QString& secondFolder);

    // The program's start: removes the temporaries a killed copy left (data folder, backup folders)
    // and starts the hourly check.
    void start();
    void stop();
    bool isStarted() const { return m_started; }

    // A backup for reason, on the worker (of the file, or of the shop server as a backup file), when
    // something was written since the last one. False when there is nothing to do (nothing changed, not
    // started, or one is running).
    bool request(Reason reason);
    // The hourly check; the timer calls it every minute, tests call it after moving the clock.
    void tick();
    // Waits for a running backup (at exit, before a restore replaces the file).
    void waitUntilIdle();
    bool busy() const { return m_running; }

    // The backups of the main folder, newest first; with summary each is opened for its sales count.
    QList<Entry> list(bool withSummary) const;
    // Empty while the newest backup is at most two days old; otherwise the start page's warning.
    QString staleWarning() const;

    // The outcome of the last backup run: its file, the failure, a warning (second folder missing).
    QString lastPath() const { return m_lastPath; }
    QString lastError() const { return m_lastError; }
    QString lastWarning() const { return m_lastWarning; }

    static constexpr qint64 kIntervalMs = 60LL * 60 * 1000;
    static constexpr qint64 kStaleDays = 2;

Q_SIGNALS:
    void finished();

private:
    struct Outcome {
        QString path;
        QString error;
        QString warning;
    };
    AutoBackup() = default;
    bool changedSinceLast();
    static qint64 serverMark();
    void takeOutcome();
    static Outcome run(const QString& live, const QString& name, const QString& folder,
                       const QString& second);

    bool m_started = false;
    bool m_running = false;
    QTimer m_timer;
    QFuture<Outcome> m_future;
    QFutureWatcher<Outcome> m_watcher;
    bool m_haveMark = false;
    Database::Mark m_mark;
    qint64 m_serverMark = 0;
    QDateTime m_lastRun;
    QString m_lastPath;
    QString m_lastError;
    QString m_lastWarning;
};
