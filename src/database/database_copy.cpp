#include "database/database_copy.h"

#include <sqlite3.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QUuid>
#include <filesystem>
#include <memory>
#include <system_error>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

#include "database/database_file_check.h"

namespace {

// The tags of the temporaries this program writes; removeLeftovers() knows them by these.
const QStringList kTempTags{QStringLiteral("restore"), QStringLiteral("backup"), QStringLiteral("salinan"),
                            QStringLiteral("pulih")};

std::filesystem::path fsPath(const QString& path) {
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

using Handle = std::unique_ptr<sqlite3, int (*)(sqlite3*)>;

Handle openHandle(const QString& path, int flags, QString* error) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, flags, nullptr);
    Handle handle(raw, &sqlite3_close_v2);
    if (rc != SQLITE_OK) {
        *error = QString::fromUtf8(raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
        return Handle(nullptr, &sqlite3_close_v2);
    }
    sqlite3_extended_result_codes(raw, 1);
    return handle;
}

enum class Outcome { Done, NeedsRecovery, Failed };

// The source's own words for a failure, put into this program's.
QString sourceProblem(int code, const QString& message) {
    switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return QStringLiteral(
                "File sedang ditulis program lain. Tutup program itu (atau tunggu sampai selesai), lalu "
                "coba lagi.");
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            return QStringLiteral("File bukan database yang dapat dibaca (%1).").arg(message);
        case SQLITE_FULL:
            return QStringLiteral("Disk penuh: salinan tidak muat. Kosongkan ruang disk lalu coba lagi.");
        default:
            return QStringLiteral("File tidak dapat dibaca sebagai database (%1).").arg(message);
    }
}

// One pass of SQLite's backup from source into a new file at temp. The destination keeps no journal:
// it is a temporary until it is checked and renamed, and a journal beside it would only be one more
// file for a full disk to leave behind.
Outcome backupInto(const QString& source, bool readOnly, const QString& temp,
                   const DatabaseCopy::Progress& progress, QString* error) {
    const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    Handle src = openHandle(source, flags, error);
    if (!src) {
        *error = QStringLiteral("File tidak dapat dibuka sebagai database (%1).").arg(*error);
        return Outcome::Failed;
    }
    sqlite3_busy_timeout(src.get(), DatabaseCopy::kBusyWaitMs);
    Handle dst = openHandle(temp, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error);
    if (!dst) {
        *error = QStringLiteral("Salinan tidak dapat dibuat (%1).").arg(*error);
        return Outcome::Failed;
    }
    sqlite3_exec(dst.get(), "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);

    sqlite3_backup* backup = sqlite3_backup_init(dst.get(), "main", src.get(), "main");
    if (!backup) {
        *error = QStringLiteral("Salinan tidak dapat dibuat (%1).")
                     .arg(QString::fromUtf8(sqlite3_errmsg(dst.get())));
        return Outcome::Failed;
    }
    // Steps of a few megabytes report progress; each step reads a consistent state of the source. When
    // another connection keeps writing between steps SQLite starts over, so after a few restarts the
    // rest goes in one step (one read of the whole file, which in WAL mode blocks no writer).
    int rc = SQLITE_OK;
    int restarts = 0;
    int lastRemaining = -1;
    QElapsedTimer busySince;
    for (;;) {
        rc = sqlite3_backup_step(backup, restarts > 3 ? -1 : 1024);
        if (rc == SQLITE_DONE)
            break;
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
            if (!busySince.isValid())
                busySince.start();
            if (busySince.elapsed() > DatabaseCopy::kBusyWaitMs)
                break;
            QThread::msleep(20);
            continue;
        }
        if (rc != SQLITE_OK)
            break;
        busySince.invalidate();
        const int remaining = sqlite3_backup_remaining(backup);
        const int total = sqlite3_backup_pagecount(backup);
        if (lastRemaining >= 0 && remaining > lastRemaining)
            ++restarts;
        lastRemaining = remaining;
        if (progress)
            progress(total - remaining, total);
    }
    sqlite3_backup_finish(backup);
    if (rc == SQLITE_DONE) {
        // The copy carries the source's page 1, and with it a log mode: as a file at rest it is a plain
        // one, which any reader (also a read-only one) opens without making files beside it.
        sqlite3_exec(dst.get(), "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
        if (progress)
            progress(1, 1);
        return Outcome::Done;
    }
    // The failing side names the cause: the source (a lock, a journal it may not roll back, not a
    // database) or the destination (a full disk).
    const int srcCode = sqlite3_extended_errcode(src.get());
    const int dstCode = sqlite3_extended_errcode(dst.get());
    if ((dstCode & 0xff) == SQLITE_FULL || (rc & 0xff) == SQLITE_FULL ||
        ((dstCode & 0xff) == SQLITE_IOERR && (srcCode & 0xff) == SQLITE_OK)) {
        *error = (dstCode & 0xff) == SQLITE_IOERR ? QStringLiteral("Salinan tidak dapat ditulis (%1).")
                                                        .arg(QString::fromUtf8(sqlite3_errmsg(dst.get())))
                                                  : sourceProblem(SQLITE_FULL, {});
        return Outcome::Failed;
    }
    const int code = srcCode != SQLITE_OK ? srcCode : rc;
    const QString message = QString::fromUtf8(sqlite3_errstr(code));
    // A read-only connection may not roll back a hot journal nor rebuild a log's index: that is done
    // on a private copy.
    if (readOnly && ((code & 0xff) == SQLITE_READONLY || (code & 0xff) == SQLITE_CANTOPEN))
        return Outcome::NeedsRecovery;
    *error = sourceProblem(code, message);
    return Outcome::Failed;
}

QString byteCopy(const QString& from, const QString& to) {
    QFile::remove(to);
    if (!QFile::copy(from, to))
        return QStringLiteral("File tidak dapat disalin: ") + from;
    return {};
}

// Copies source with its journal or log under a private name, lets SQLite recover that copy (roll the
// journal back, or take the committed part of the log), and backs the result up into temp.
QString recoverInto(const QString& source, const QString& temp, const DatabaseCopy::Progress& progress) {
    const QString privateCopy = DatabaseCopy::tempPathBeside(temp, QStringLiteral("pulih"));
    QString error = byteCopy(source, privateCopy);
    for (const char* suffix : {"-journal", "-wal"}) {
        const QString companion = source + QLatin1String(suffix);
        if (error.isEmpty() && QFileInfo::exists(companion))
            error = byteCopy(companion, privateCopy + QLatin1String(suffix));
    }
    if (error.isEmpty()) {
        switch (backupInto(privateCopy, false, temp, progress, &error)) {
            case Outcome::Done:
                break;
            case Outcome::NeedsRecovery:
            case Outcome::Failed:
                error = QStringLiteral("Jurnal di samping file tidak dapat dipulihkan: ") + error;
                break;
        }
    }
    DatabaseCopy::removeWithCompanions(privateCopy);
    return error;
}

}  // namespace

namespace DatabaseCopy {

QString tempPathBeside(const QString& target, const QString& tag) {
    const QFileInfo info(target);
    return info.absoluteDir().filePath(
        QStringLiteral(".%1.%2-%3")
            .arg(info.fileName(), tag, QUuid::createUuid().toString(QUuid::WithoutBraces).left(8)));
}

QStringList companions(const QString& path) {
    return {path + QStringLiteral("-journal"), path + QStringLiteral("-wal"), path + QStringLiteral("-shm")};
}

void removeWithCompanions(const QString& path) {
    QFile::remove(path);
    for (const QString& companion : companions(path))
        QFile::remove(companion);
}

QStringList removeLeftovers(const QString& dir) {
    QStringList filters;
    for (const QString& tag : kTempTags)
        filters << QStringLiteral(".*.%1-*").arg(tag);
    QDir folder(dir);
    QStringList removed;
    for (const QString& name : folder.entryList(filters, QDir::Files | QDir::Hidden | QDir::System)) {
        if (folder.remove(name))
            removed << name;
    }
    return removed;
}

bool syncFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
#ifdef Q_OS_WIN
    return _commit(file.handle()) == 0;
#else
    return ::fsync(file.handle()) == 0;
#endif
}

void syncFolder(const QString& dir) {
#ifndef Q_OS_WIN
    const int fd = ::open(QFile::encodeName(dir).constData(), O_RDONLY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#else
    Q_UNUSED(dir);
#endif
}

QString replaceFile(const QString& source, const QString& target) {
    std::error_code ec;
    std::filesystem::rename(fsPath(source), fsPath(target), ec);
    if (ec)
        return QStringLiteral("File tidak dapat diganti: ") + QString::fromStdString(ec.message());
    syncFolder(QFileInfo(target).absolutePath());
    return {};
}

QString copyChecked(const QString& source, const QString& target, const Progress& progress) {
    const QFileInfo info(source);
    if (!info.isFile())
        return QStringLiteral("File tidak ditemukan: ") + source;
    if (info.size() == 0)
        return QStringLiteral("File kosong, bukan database.");

    const QString temp = tempPathBeside(target, QStringLiteral("salinan"));
    QString error;
    // A log without its index beside it has no writer any more (a running one keeps the index): even
    // a read-only connection would make an index file beside the source, so it goes the private way.
    const bool orphanLog = QFileInfo::exists(source + QStringLiteral("-wal")) &&
                           !QFileInfo::exists(source + QStringLiteral("-shm"));
    switch (orphanLog ? Outcome::NeedsRecovery : backupInto(source, true, temp, progress, &error)) {
        case Outcome::Done:
            break;
        case Outcome::NeedsRecovery:
            removeWithCompanions(temp);
            error = recoverInto(source, temp, progress);
            break;
        case Outcome::Failed:
            break;
    }
    if (error.isEmpty())
        error = DatabaseFileCheck::check(temp);
    if (error.isEmpty() && !syncFile(temp))
        error = QStringLiteral("Salinan tidak dapat disimpan ke disk.");
    if (error.isEmpty())
        error = replaceFile(temp, target);
    removeWithCompanions(temp);
    return error;
}

}  // namespace DatabaseCopy
