#include "modules/barang/controller/backup_controller.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <QUuid>
#include <QtConcurrent>
#include <atomic>
#include <filesystem>
#include <system_error>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

#include "core/config/app_settings.h"
#include "core/platform/clock.h"
#include "core/platform/file_dialogs.h"
#include "core/util/csv_reader.h"
#include "core/util/csv_writer.h"
#include "database/database_file_check.h"
#include "database/database_helper.h"
#include "modules/member/model/member_csv.h"
#include "repository/stok_ledger.h"

namespace {

const QString kCsvFilter = QStringLiteral("CSV (*.csv)");

// Runs work on the thread pool and waits for it in a local event loop, so the window keeps painting.
// While it waits, done (when given) is handed to progress five times a second.
template <typename T>
T offThread(std::function<T()> work, const BackupController::Progress& progress = {},
            const std::atomic<qint64>* done = nullptr, qint64 total = 0) {
    QFuture<T> future = QtConcurrent::run(std::move(work));
    if (QCoreApplication::instance() && !future.isFinished()) {
        QEventLoop loop;
        QFutureWatcher<T> watcher;
        QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
        QTimer tick;
        if (progress) {
            QObject::connect(&tick, &QTimer::timeout, &loop,
                             [&] { progress(done ? done->load() : 0, total); });
            tick.start(200);
        }
        watcher.setFuture(future);
        if (!future.isFinished())
            loop.exec();
    }
    return future.result();
}

std::filesystem::path fsPath(const QString& path) {
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

bool syncToDisk(QFile& file) {
    if (!file.flush())
        return false;
#ifdef Q_OS_WIN
    return _commit(file.handle()) == 0;
#else
    return ::fsync(file.handle()) == 0;
#endif
}

// After a rename the folder entry itself must reach the disk, or a power cut can bring back the old name.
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

// Replaces target by source in one step: a reader sees the old file or the new one, never a mix.
QString replaceFile(const QString& source, const QString& target) {
    std::error_code ec;
    std::filesystem::rename(fsPath(source), fsPath(target), ec);
    if (ec)
        return QStringLiteral("File tidak dapat diganti: ") + QString::fromStdString(ec.message());
    syncFolder(QFileInfo(target).absolutePath());
    return {};
}

// A byte copy that is on the disk when it returns.
QString copySynced(const QString& from, const QString& to, std::atomic<qint64>* done = nullptr) {
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return QStringLiteral("File tidak dapat dibuka: ") + in.errorString();
    QFile out(to);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QStringLiteral("File tidak dapat ditulis: ") + out.errorString();
    QByteArray chunk;
    while (!(chunk = in.read(1 << 20)).isEmpty()) {
        if (out.write(chunk) != chunk.size())
            return QStringLiteral("File tidak dapat ditulis: ") + out.errorString();
        if (done)
            *done += chunk.size();
    }
    if (in.error() != QFileDevice::NoError)
        return QStringLiteral("File tidak dapat dibaca: ") + in.errorString();
    if (!syncToDisk(out))
        return QStringLiteral("File tidak dapat disimpan ke disk: ") + out.errorString();
    return {};
}

QString samePathKey(const QString& path) {
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

QString tempPathBeside(const QString& target, const QString& tag) {
    const QFileInfo info(target);
    return info.absoluteDir().filePath(
        QStringLiteral(".%1.%2-%3")
            .arg(info.fileName(), tag, QUuid::createUuid().toString(QUuid::WithoutBraces).left(8)));
}

// SQLite copies a consistent snapshot itself (VACUUM INTO) on a second, read-only connection, then the
// copy is checked before it takes the chosen name.
QString makeBackup(const QString& source, const QString& target) {
    const QString temp = tempPathBeside(target, QStringLiteral("backup"));
    const QString name =
        QStringLiteral("lumera-backup-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(source);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open()) {
            error = db.lastError().text();
        } else {
            QSqlQuery q(db);
            if (!q.prepare(QStringLiteral("VACUUM INTO ?")))
                error = q.lastError().text();
            else {
                q.addBindValue(temp);
                if (!q.exec())
                    error = q.lastError().text();
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    if (error.isEmpty()) {
        const QString problem = DatabaseFileCheck::check(temp);
        if (!problem.isEmpty())
            error = QStringLiteral("Salinan tidak lolos pemeriksaan: ") + problem;
    }
    if (error.isEmpty()) {
        QFile copy(temp);
        if (!copy.open(QIODevice::ReadWrite) || !syncToDisk(copy))
            error = QStringLiteral("Salinan tidak dapat disimpan ke disk: ") + copy.errorString();
    }
    if (error.isEmpty())
        error = replaceFile(temp, target);
    if (!error.isEmpty())
        QFile::remove(temp);
    return error;
}

QString safetyCopyPath(const QString& live) {
    const QFileInfo info(live);
    const QString stamp = Clock::instance().now().toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
    QString path = info.absoluteDir().filePath(QStringLiteral("lumera_sebelum_restore_%1.db").arg(stamp));
    for (int n = 2; QFileInfo::exists(path); ++n)
        path =
            info.absoluteDir().filePath(QStringLiteral("lumera_sebelum_restore_%1_%2.db").arg(stamp).arg(n));
    return path;
}

bool writeFile(const QString& path, const QByteArray& data, QString* error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

}  // namespace

BackupController& BackupController::instance() {
    static BackupController controller;
    return controller;
}

QString BackupController::suggestedBackupName() {
    return QStringLiteral("Backup_Lumera_%1.db")
        .arg(Clock::instance().now().date().toString(QStringLiteral("yyyy-MM-dd")));
}

QString BackupController::backupDatabase(const Progress& progress) {
    try {
        const QString source = AppSettings::databasePath();
        if (!QFileInfo::exists(source))
            return QStringLiteral("Gagal Backup: File database sumber tidak ditemukan di ") + source;
        const QString target = FileDialogs::instance().getSaveFileName(
            QStringLiteral("Simpan Backup Database"), suggestedBackupName(), QString());
        if (target.isEmpty())
            return QStringLiteral("Batal");
        if (samePathKey(target) == samePathKey(source))
            return QStringLiteral("Gagal Backup: Backup tidak boleh menimpa database yang sedang dipakai.");
        const QString error = offThread<QString>([=] { return makeBackup(source, target); }, progress);
        if (!error.isEmpty())
            return QStringLiteral("Gagal Backup: ") + error;
        return QStringLiteral("Backup Database Berhasil!");
    } catch (const std::exception& e) {
        return QStringLiteral("Gagal Backup: ") + QString::fromUtf8(e.what());
    }
}

QString BackupController::restoreDatabase(const Progress& progress) {
    const QString prefix = QStringLiteral("Gagal Restore: ");
    try {
        const QString chosen =
            FileDialogs::instance().getOpenFileName(QStringLiteral("Restore Database"), QString());
        if (chosen.isEmpty())
            return QStringLiteral("Batal");
        const QString live = AppSettings::databasePath();
        if (samePathKey(chosen) == samePathKey(live))
            return prefix + QStringLiteral("File yang dipilih adalah database yang sedang dipakai.");
        if (!QFileInfo(chosen).isFile())
            return prefix + QStringLiteral("File tidak ditemukan: ") + chosen;
        QDir().mkpath(QFileInfo(live).absolutePath());

        // The file that will become the database is the one that is checked: first copy, then look.
        const QString incoming = tempPathBeside(live, QStringLiteral("restore"));
        std::atomic<qint64> copied{0};
        const QString problem = offThread<QString>(
            [&] {
                QString error = copySynced(chosen, incoming, &copied);
                if (error.isEmpty())
                    error = DatabaseFileCheck::check(incoming);
                return error;
            },
            progress, &copied, QFileInfo(chosen).size());
        if (!problem.isEmpty()) {
            QFile::remove(incoming);
            return prefix + problem;
        }

        DatabaseHelper::instance().close();
        auto reopenOld = [&](const QString& error) {
            QFile::remove(incoming);
            try {
                DatabaseHelper::instance().database();
            } catch (const std::exception&) {
            }
            return prefix + error;
        };
        QString safety;
        if (QFileInfo::exists(live)) {
            safety = safetyCopyPath(live);
            const QString error = offThread<QString>([&] { return copySynced(live, safety); }, progress);
            if (!error.isEmpty()) {
                QFile::remove(safety);
                return reopenOld(QStringLiteral("Salinan pengaman tidak dapat dibuat: ") + error);
            }
            // A journal or a write-ahead log left beside the old file would be played back into the
            // restored one: they go with the safety copy, whose pages they belong to.
            for (const QString& suffix : {QStringLiteral("-journal"), QStringLiteral("-wal")}) {
                const QString journal = live + suffix;
                if (QFileInfo::exists(journal) && !QFile::rename(journal, safety + suffix))
                    return reopenOld(QStringLiteral("Jurnal database lama tidak dapat dipindahkan."));
            }
        }
        // The log's index is only a cache of the log; SQLite builds it again for whoever opens the file.
        if (const QString shm = live + QStringLiteral("-shm"); QFileInfo::exists(shm) && !QFile::remove(shm))
            return reopenOld(QStringLiteral("Jurnal database lama tidak dapat dipindahkan."));
        const QString replaced = replaceFile(incoming, live);
        if (!replaced.isEmpty())
            return reopenOld(replaced);

        try {
            DatabaseHelper::instance().database();
        } catch (const std::exception& e) {
            // The checked file would not open after all: the shop goes back to its old data.
            DatabaseHelper::instance().close();
            if (!safety.isEmpty()) {
                const QString back = tempPathBeside(live, QStringLiteral("restore"));
                if (copySynced(safety, back).isEmpty())
                    replaceFile(back, live);
                QFile::remove(back);
            }
            return reopenOld(QString::fromUtf8(e.what()) + QStringLiteral(" Database lama dipakai kembali."));
        }
        return QStringLiteral("Restore Berhasil! Silakan RESTART aplikasi.");
    } catch (const std::exception& e) {
        return prefix + QString::fromUtf8(e.what());
    }
}

namespace {

// Both exports: every stored row of the table, the header first, to the file the user picks.
std::optional<QString> exportCsv(const QString& table, const QStringList& columns, const QString& nullText,
                                 const QString& title, const QString& suggestedName, const QString& prefix,
                                 const QString& success, const BackupController::Progress& progress) {
    try {
        if (progress)
            progress(0, 0);
        const auto rows = DatabaseHelper::instance().database().rawQuery(
            QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                .arg(columns.join(QStringLiteral(", ")), table));
        CsvWriter writer;
        writer.addRow(columns);
        for (const QVariantMap& row : rows)
            writer.addRow(CsvWriter::fields(row, columns, nullText));
        const QString path = FileDialogs::instance().getSaveFileName(title, suggestedName, kCsvFilter);
        if (path.isEmpty())
            return std::nullopt;
        QString error;
        if (!writeFile(path, writer.data(), &error))
            return prefix + error;
        return success;
    } catch (const std::exception& e) {
        return prefix + QString::fromUtf8(e.what());
    }
}

// Both imports up to the first write: the open dialog, the file read and checked whole off the window
// thread. Returns the message to stop with, or nothing when plan holds rows to store.
template <typename Plan>
std::optional<QString> readImport(const QString& title, const QString& prefix,
                                  Plan (*read)(const QByteArray&), const BackupController::Progress& progress,
                                  Plan* plan) {
    const QString path = FileDialogs::instance().getOpenFileName(title, kCsvFilter);
    if (path.isEmpty())
        return QStringLiteral("Batal");
    QByteArray bytes;
    QString error;
    if (!CsvReader::readFile(path, &bytes, &error))
        return prefix + error;
    *plan = offThread<Plan>([&] { return read(bytes); }, progress);
    if (plan->empty)
        return QStringLiteral("File Kosong!");
    if (!plan->error.isEmpty())
        return prefix + plan->error;
    return std::nullopt;
}

}  // namespace

std::optional<QString> BackupController::exportMemberKeCSV(const Progress& progress) {
    return exportCsv(QStringLiteral("members"), MemberCsv::columns(), QStringLiteral("null"),
                     QStringLiteral("Simpan Template Member"), QStringLiteral("Backup_Member.csv"),
                     QStringLiteral("Gagal Export Member: "), QStringLiteral("Sukses Export Data Member!"),
                     progress);
}

std::optional<QString> BackupController::exportBarangKeCSV(const Progress& progress) {
    return exportCsv(QStringLiteral("barang"), BarangCsv::columns(), QStringLiteral(""),
                     QStringLiteral("Simpan Template Barang"), QStringLiteral("Daftar_barang_full.csv"),
                     QStringLiteral("Gagal Export Barang: "), QStringLiteral("Sukses Export Data Barang!"),
                     progress);
}

QString BackupController::importMemberDariCSV(const Progress& progress) {
    const QString prefix = QStringLiteral("Gagal Import Member: ");
    try {
        MemberCsv::Plan plan;
        if (auto stop =
                readImport(QStringLiteral("Import Member"), prefix, &MemberCsv::read, progress, &plan))
            return *stop;
        QStringList marks;
        for (int i = 0; i < MemberCsv::columns().size(); ++i)
            marks << QStringLiteral("?");
        // All rows or none: one transaction.
        DatabaseHelper::instance().database().batch(
            QStringLiteral("INSERT OR REPLACE INTO members (%1) VALUES (%2)")
                .arg(MemberCsv::columns().join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
            plan.rows);
        return QStringLiteral("Berhasil Import %1 Data Member!").arg(plan.fileRows);
    } catch (const std::exception& e) {
        return prefix + QString::fromUtf8(e.what());
    }
}

QString BackupController::importBarangDariCSV(const Progress& progress) {
    const QString prefix = QStringLiteral("Gagal Import Barang: ");
    try {
        BarangCsv::Plan plan;
        if (auto stop =
                readImport(QStringLiteral("Import Barang"), prefix, &BarangCsv::read, progress, &plan))
            return *stop;
        QString error;
        const int stored =
            storeBarangRows(DatabaseHelper::instance().database(), plan.rows, &error, progress);
        if (!error.isEmpty())
            return prefix + error;
        return QStringLiteral("Berhasil Import %1 Barang dengan Saldo Awal!").arg(stored);
    } catch (const std::exception& e) {
        return prefix + QString::fromUtf8(e.what());
    }
}

namespace {

// The statements of an item import, written once for the whole file; the statement helper keeps them
// prepared. Only the fixed column names of the item file go into the text, every value is bound.
class BarangRowWriter {
public:
    explicit BarangRowWriter(Database& db) : m_db(db) {
        const QStringList& columns = BarangCsv::columns();
        QStringList marks;
        QStringList sets;
        for (const QString& column : columns) {
            marks << QStringLiteral("?");
            sets << column + QStringLiteral(" = ?");
        }
        m_insert = QStringLiteral("INSERT INTO barang (%1) VALUES (%2)")
                       .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        m_update = QStringLiteral("UPDATE barang SET %1 WHERE id = ?").arg(sets.join(QStringLiteral(", ")));
    }

    void store(const BarangCsv::Row& row) {
        const QList<QVariantMap> found =
            m_db.rawQuery(QStringLiteral("SELECT id, stok FROM barang WHERE kode_item = ?"), {row.kodeItem});
        qint64 id = 0;
        double before = 0;
        if (!found.isEmpty()) {
            id = found.first().value(QStringLiteral("id")).toLongLong();
            before = found.first().value(QStringLiteral("stok")).toDouble();
            m_db.execute(m_update, QVariantList(row.values) << id);
        } else {
            m_db.execute(m_insert, row.values);
            id = m_db.scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
        }
        // A stored item whose file stock is 0 (or any stock it did not hold) has its stock changed by
        // the import too: without a row of its own, the card's last balance would still show the old
        // stock. Every stock the file sets that differs from the one before (0 for a new item) gets its
        // opening row; a stock left as it was (the file "Export Barang" just wrote) moved nothing.
        if (row.stok != before)
            StokLedger::importOpeningBalance(m_db, id, row.stok, row.satuanDasar);
    }

private:
    Database& m_db;
    QString m_insert;
    QString m_update;
};

}  // namespace

int BackupController::storeBarangRows(Database& db, const QList<BarangCsv::Row>& rows, QString* error,
                                      const Progress& progress, Commit commit) {
    int stored = 0;
    auto storeAll = [&] {
        BarangRowWriter writer(db);
        for (const BarangCsv::Row& row : rows) {
            try {
                db.transaction([&] { writer.store(row); });
            } catch (const DatabaseError& e) {
                if (error)
                    *error = QStringLiteral("Baris %1: %2 (%3 baris sebelumnya tersimpan)")
                                 .arg(row.line)
                                 .arg(e.message())
                                 .arg(stored);
                break;
            }
            ++stored;
            if (progress && stored % 500 == 0)
                progress(stored, rows.size());
        }
    };
    // One commit for the whole file instead of one per row (each a few disk flushes); the savepoint
    // around each row keeps a failing row from leaving its item without its opening balance.
    if (commit == Commit::OneTransaction)
        db.transaction(storeAll);
    else
        storeAll();
    if (progress)
        progress(stored, rows.size());
    return stored;
}
