/*
 * Makes automatic database backups. request checks whether anything changed since the last backup,
 * records a change mark and starts run on a QtConcurrent worker; takeOutcome collects the Outcome
 * on the main thread when the watcher reports the end, or directly from waitUntilIdle. After
 * start, a one-minute timer calls tick, which requests a backup once an hour has passed since
 * m_lastRun. Backup files are recognised only by the Lumera_<timestamp>.db name, which entriesIn
 * parses and sorts newest first, and rotate deletes the files whose times BackupRotation returns.
 * m_running is set from request until takeOutcome, and busy() turns away any new request in
 * between.
 */
#include "modules/pengaturan/controller/auto_backup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QtConcurrent>

#include "core/config/app_settings.h"
#include "core/platform/clock.h"
#include "database/database_copy.h"
#include "database/database_file_check.h"
#include "database/database_helper.h"
#include "database/salinan_server.h"
#include "modules/pengaturan/controller/backup_rotation.h"

namespace {

const QString kFolderKey = QStringLiteral("backup/folder");
const QString kSecondKey = QStringLiteral("backup/folder_kedua");
// Backup names are written with this format in request and parsed with it in entriesIn; if the two
// differ, existing backups stop being listed and rotated.
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd_HH-mm-ss");

// Apart from the session store: a logout clears every key of that one.
QSettings store() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Lumera"),
                     QStringLiteral("Backup"));
}

// Compiled once. Group 1 is the timestamp, so a file such as "Lumera_copy.db" passes the glob
// below but is skipped.
const QRegularExpression& namePattern() {
    static const QRegularExpression pattern(
        QStringLiteral("^Lumera_(\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d)\\.db$"));
    return pattern;
}

// A file is one of ours by its name; only those are listed and ever deleted.
QList<AutoBackup::Entry> entriesIn(const QString& folder) {
    QList<AutoBackup::Entry> out;
    const QDir dir(folder);
    for (const QFileInfo& info : dir.entryInfoList({QStringLiteral("Lumera_*.db")}, QDir::Files)) {
        const auto match = namePattern().match(info.fileName());
        if (!match.hasMatch())
            continue;
        AutoBackup::Entry entry;
        entry.path = info.absoluteFilePath();
        // An impossible timestamp, such as month 13, parses to an invalid time, and the file is
        // dropped two lines down.
        entry.waktu = QDateTime::fromString(match.captured(1), kTimeFormat);
        entry.size = info.size();
        if (entry.waktu.isValid())
            out << entry;
    }
    // Newest first: start, changedSinceLast and staleWarning take the first entry as the latest
    // backup.
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.waktu > b.waktu; });
    return out;
}

// A cheap look: a complete SQLite header. The full check ran before the file got its name.
bool looksGood(const QString& path) {
    // The file must open, be at least 512 bytes and begin with the 16-byte SQLite header text.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.size() >= 512 &&
           file.read(16) == QByteArray("SQLite format 3\0", 16);
}

void rotate(const QString& folder) {
    const QList<AutoBackup::Entry> entries = entriesIn(folder);
    QList<QDateTime> times;
    for (const auto& entry : entries)
        times << entry.waktu;
    // Matching is by time, so every listed file carrying a returned timestamp is removed.
    const QList<QDateTime> gone = BackupRotation::toDelete(times);
    for (const auto& entry : entries) {
        if (gone.contains(entry.waktu))
            QFile::remove(entry.path);
    }
}

}  // namespace

// Function-local static; the constructor is private, so this is the only instance.
AutoBackup& AutoBackup::instance() {
    static AutoBackup backup;
    return backup;
}

QString AutoBackup::defaultFolder() {
    const QFileInfo data(AppSettings::dataDir());
    // A data directory "Data" gives a sibling folder "Data Backup".
    return QDir(data.absolutePath()).filePath(data.fileName() + QStringLiteral(" Backup"));
}

QString AutoBackup::folder() const {
    const QString set = store().value(kFolderKey).toString();
    return set.isEmpty() ? defaultFolder() : set;
}

QString AutoBackup::secondFolder() const {
    return store().value(kSecondKey).toString();
}

void AutoBackup::setFolders(const QString& folder, const QString& secondFolder) {
    QSettings s = store();
    // Trimming turns an all-space entry into empty text, which folder() reads as the default and
    // secondFolder() as switched off.
    s.setValue(kFolderKey, folder.trimmed());
    s.setValue(kSecondKey, secondFolder.trimmed());
    s.sync();
}

void AutoBackup::start() {
    // A second call does nothing. Clearing the mark makes the first request compare file times,
    // because it has no in-memory mark yet.
    if (m_started)
        return;
    m_started = true;
    m_haveMark = false;
    for (const QString& dir : {AppSettings::dataDir(), folder(), secondFolder()}) {
        if (!dir.isEmpty())
            DatabaseCopy::removeLeftovers(dir);
    }
    const QList<Entry> entries = entriesIn(folder());
    // Taken from the newest backup's name, so a restart within the hour does not make tick back up
    // again at once; with no backups it is invalid and the first tick requests one.
    m_lastRun = entries.isEmpty() ? QDateTime() : entries.first().waktu;
    // UniqueConnection keeps a stop and restart from connecting these slots twice.
    connect(&m_watcher, &QFutureWatcherBase::finished, this, &AutoBackup::takeOutcome, Qt::UniqueConnection);
    connect(&m_timer, &QTimer::timeout, this, &AutoBackup::tick, Qt::UniqueConnection);
    m_timer.start(60 * 1000);
}

void AutoBackup::stop() {
    // Collects a running backup before stopping, so its outcome is recorded; the mark is dropped
    // so a later start checks by file times again.
    waitUntilIdle();
    m_timer.stop();
    m_started = false;
    m_haveMark = false;
}

qint64 AutoBackup::serverMark() {
    Database& db = DatabaseHelper::instance().database();
    // Zero when the engine is not PostgreSQL; only the server branch of changedSinceLast compares
    // this value.
    if (db.mesin() != Mesin::PostgreSQL)
        return 0;
    return DatabaseHelper::serverChangeCount(db);
}

bool AutoBackup::changedSinceLast() {
    const Database::Mark now = DatabaseHelper::instance().database().mark();
    const bool server = DatabaseHelper::instance().database().mesin() == Mesin::PostgreSQL;
    // With a mark from this run, the server is compared by generation and server change count, and
    // a file database by all five mark fields.
    if (m_haveMark && server)
        return now.generation != m_mark.generation || serverMark() != m_serverMark;
    if (m_haveMark) {
        return now.generation != m_mark.generation || now.dataVersion != m_mark.dataVersion ||
               now.totalChanges != m_mark.totalChanges || now.untracked != m_mark.untracked ||
               now.schemaVersion != m_mark.schemaVersion;
    }
    // First look of this run: the file (or its log) written after the newest backup was.
    const QList<Entry> entries = entriesIn(folder());
    if (entries.isEmpty() || server)
        return true;  // the server keeps no time of its last write
    // Example: database or non-empty log last written at 10:05 and newest backup modified at 10:00
    // gives true.
    const QDateTime backedUp = QFileInfo(entries.first().path).lastModified();
    const QString live = AppSettings::databasePath();
    QDateTime written = QFileInfo(live).lastModified();
    const QFileInfo log(live + QStringLiteral("-wal"));
    if (log.exists() && log.size() > 0)
        written = std::max(written, log.lastModified());
    return written > backedUp;
}

bool AutoBackup::request(Reason reason) {
    Q_UNUSED(reason);
    if (!m_started || busy())
        return false;
    // Reading the mark can throw; the error is then kept in m_lastError and no backup starts.
    try {
        if (!changedSinceLast())
            return false;
        // The mark is taken before the copy starts, so writes made during the copy show up as a
        // change on the next request.
        m_mark = DatabaseHelper::instance().database().mark();
        m_serverMark = serverMark();
        m_haveMark = true;
    } catch (const std::exception& e) {
        m_lastError = QString::fromUtf8(e.what());
        return false;
    }
    const QDateTime now = Clock::instance().now();
    // Set at request time, so tick waits a full hour from this attempt even if the copy fails.
    m_lastRun = now;
    const QString name = QStringLiteral("Lumera_") + now.toString(kTimeFormat) + QStringLiteral(".db");
    m_running = true;
    // An empty source stands for the shop server.
    const QString live = DatabaseHelper::instance().database().mesin() == Mesin::PostgreSQL
                             ? QString()
                             : AppSettings::databasePath();
    // The arguments go to the worker by value; run is static and touches no member.
    m_future = QtConcurrent::run(&AutoBackup::run, live, name, folder(), secondFolder());
    m_watcher.setFuture(m_future);
    return true;
}

void AutoBackup::tick() {
    if (!m_started || busy())
        return;
    // Example: m_lastRun at 09:00 and a tick at 09:59 returns; a tick at 10:00 requests.
    if (m_lastRun.isValid() && m_lastRun.msecsTo(Clock::instance().now()) < kIntervalMs)
        return;
    request(Reason::Berkala);
}

void AutoBackup::waitUntilIdle() {
    if (!m_running)
        return;
    // Blocks the calling thread. takeOutcome is called directly because the watcher's finished
    // signal may not have been delivered yet; its m_running guard makes that later signal do
    // nothing.
    m_future.waitForFinished();
    takeOutcome();
}

void AutoBackup::takeOutcome() {
    if (!m_running || !m_future.isFinished())
        return;
    m_running = false;
    const Outcome outcome = m_future.result();
    m_lastPath = outcome.path;
    m_lastError = outcome.error;
    m_lastWarning = outcome.warning;
    if (!outcome.error.isEmpty()) {
        // Nothing was kept: the next request must not think this state is backed up.
        m_haveMark = false;
        qWarning().noquote() << "Error: backup otomatis gagal:" << outcome.error;
    }
    if (!outcome.warning.isEmpty())
        qWarning().noquote() << "Peringatan backup otomatis:" << outcome.warning;
    Q_EMIT finished();
}

AutoBackup::Outcome AutoBackup::run(const QString& live, const QString& name, const QString& folder,
                                    const QString& second) {
    Outcome outcome;
    // Runs on the worker thread and reports every failure through the Outcome, which takeOutcome
    // reads on the main thread.
    if (!QDir().mkpath(folder)) {
        outcome.error = QStringLiteral("Folder backup tidak dapat dibuat: ") + folder;
        return outcome;
    }
    const QString target = QDir(folder).filePath(name);
    outcome.error = live.isEmpty() ? SalinanServer::keFile(target) : DatabaseCopy::copyChecked(live, target);
    if (!outcome.error.isEmpty())
        return outcome;
    outcome.path = target;
    // Thinning happens only after a successful copy, so a failed run deletes no older backup.
    rotate(folder);
    if (second.isEmpty())
        return outcome;
    // The second folder is a stick or a synced folder that comes and goes: its absence is worth a
    // warning, never a failed backup.
    if (!QFileInfo(second).isDir()) {
        outcome.warning =
            QStringLiteral("Folder backup kedua tidak ditemukan: %1. Backup hanya tersimpan di %2.")
                .arg(second, folder);
        return outcome;
    }
    // Copied from the new backup, not the live database, so both folders hold the same state.
    const QString error = DatabaseCopy::copyChecked(target, QDir(second).filePath(name));
    if (!error.isEmpty())
        outcome.warning = QStringLiteral("Backup ke folder kedua gagal: ") + error;
    else
        rotate(second);
    return outcome;
}

QList<AutoBackup::Entry> AutoBackup::list(bool withSummary) const {
    QList<Entry> entries = entriesIn(folder());
    if (withSummary) {
        for (Entry& entry : entries) {
            DatabaseFileCheck::Summary summary;
            // jumlahTransaksi stays -1 when the header check or the summary fails.
            if (looksGood(entry.path) && DatabaseFileCheck::summary(entry.path, &summary))
                entry.jumlahTransaksi = summary.jumlahTransaksi;
        }
    }
    return entries;
}

QString AutoBackup::staleWarning() const {
    const QDateTime now = Clock::instance().now();
    // Walks newest first and skips files failing looksGood; the first good file decides.
    for (const Entry& entry : entriesIn(folder())) {
        if (!looksGood(entry.path))
            continue;
        // The limit is 2 × 86,400,000 = 172,800,000 ms; kStaleDays is qint64, so the product is
        // computed in 64 bits.
        if (entry.waktu.msecsTo(now) <= kStaleDays * 24 * 60 * 60 * 1000)
            return {};
        return QStringLiteral(
                   "Backup terakhir %1, sudah lebih dari %2 hari. Periksa folder backup di menu Pengaturan.")
            .arg(entry.waktu.toString(QStringLiteral("dd-MM-yyyy HH:mm")))
            .arg(kStaleDays);
    }
    // No good backup at all: only worth a word once there are sales to lose.
    try {
        // A failing query is swallowed, and the method then returns no warning.
        if (DatabaseHelper::instance()
                .database()
                .scalar(QStringLiteral("SELECT 1 FROM transaksi LIMIT 1"))
                .isValid())
            return QStringLiteral("Belum ada backup data toko. Periksa folder backup di menu Pengaturan.");
    } catch (const std::exception&) {
    }
    return {};
}
