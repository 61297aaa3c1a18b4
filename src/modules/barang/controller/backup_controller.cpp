#include "modules/barang/controller/backup_controller.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QLocale>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <QUuid>
#include <QtConcurrent>
#include <atomic>

#include "core/config/app_settings.h"
#include "core/config/hak_akses.h"
#include "core/platform/clock.h"
#include "core/platform/file_dialogs.h"
#include "core/util/csv_reader.h"
#include "core/util/csv_writer.h"
#include "database/database_copy.h"
#include "database/database_file_check.h"
#include "database/database_helper.h"
#include "database/dialek.h"
#include "database/salinan_server.h"
#include "modules/member/model/member_csv.h"
#include "modules/pengaturan/controller/auto_backup.h"
#include "repository/riwayat_harga_repository.h"
#include "repository/stok_ledger.h"

namespace {

// Backup, restore and the data exchange copy out or replace the whole shop: the owner's, checked before
// any dialog opens. The refusal with the operation's own prefix, or nothing when the session may.
std::optional<QString> ditolak(const QString& prefix) {
    QString error;
    if (HakAkses::periksa(HakAkses::Operasi::Pengaturan, &error))
        return std::nullopt;
    return prefix + error;
}

const QString kCsvFilter = QStringLiteral("CSV (*.csv)");

// SQLite's words for SQLITE_FULL; the shop needs to hear what to do about it.
bool diskFull(const QString& message) {
    return message.contains(QLatin1String("database or disk is full"), Qt::CaseInsensitive);
}

QString inIndonesian(const QString& message) {
    return diskFull(message) ? QStringLiteral(
                                   "Disk penuh: data tidak dapat disimpan. Kosongkan ruang disk lalu "
                                   "coba lagi.")
                             : message;
}

// The rows an import left out, named after its success message; nothing when none was.
QString skippedNote(const QList<int>& rows, const QString& why) {
    if (rows.isEmpty())
        return {};
    QStringList numbers;
    for (int i = 0; i < rows.size() && i < 20; ++i)
        numbers << QString::number(rows.at(i));
    if (rows.size() > 20)
        numbers << QStringLiteral("...");
    return QStringLiteral(" %1 baris dilewati (baris %2): %3.")
        .arg(rows.size())
        .arg(numbers.join(QStringLiteral(", ")), why);
}

// Runs work on the thread pool and waits for it in a local event loop, so the window keeps painting.
// While it waits, done (when given) is handed to progress five times a second.
template <typename T>
T offThread(std::function<T()> work, const BackupController::Progress& progress = {},
            const std::atomic<qint64>* done = nullptr, const std::atomic<qint64>* total = nullptr) {
    QFuture<T> future = QtConcurrent::run(std::move(work));
    if (QCoreApplication::instance() && !future.isFinished()) {
        QEventLoop loop;
        QFutureWatcher<T> watcher;
        QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
        QTimer tick;
        if (progress) {
            QObject::connect(&tick, &QTimer::timeout, &loop,
                             [&] { progress(done ? done->load() : 0, total ? total->load() : 0); });
            tick.start(200);
        }
        watcher.setFuture(future);
        if (!future.isFinished())
            loop.exec();
    }
    return future.result();
}

QString samePathKey(const QString& path) {
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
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

// Page counts from the copying thread, read by the progress timer on the window thread.
struct CopyProgress {
    std::atomic<qint64> done{0};
    std::atomic<qint64> total{0};
    DatabaseCopy::Progress callback() {
        return [this](qint64 d, qint64 t) {
            done = d;
            total = t;
        };
    }
};

QString copyOffThread(const QString& source, const QString& target,
                      const BackupController::Progress& progress) {
    CopyProgress pages;
    return offThread<QString>([&] { return DatabaseCopy::copyChecked(source, target, pages.callback()); },
                              progress, &pages.done, &pages.total);
}

// The shop server's data into a backup file of the file engine's format.
QString serverCopyOffThread(const QString& target, const BackupController::Progress& progress) {
    CopyProgress rows;
    return offThread<QString>([&] { return SalinanServer::keFile(target, rows.callback()); }, progress,
                              &rows.done, &rows.total);
}

bool onServer() {
    return DatabaseHelper::mesinTerpilih() == Mesin::PostgreSQL;
}

// The shop's file has nothing beside it once every connection of this program is closed: with a log,
// the last connection folds it into the file and removes it. What stays belongs to another program
// that has the file open (or to a crash); a file renamed in under it would be mixed with it.
bool companionsLeft(const QString& live) {
    for (const QString& companion : DatabaseCopy::companions(live)) {
        if (QFileInfo::exists(companion))
            return true;
    }
    return false;
}

void settleCompanions(const QString& live) {
    if (!companionsLeft(live))
        return;
    // One read on a connection of its own lets SQLite roll back a crash's journal or fold in its log;
    // closing it removes them when nobody else holds the file.
    const QString name =
        QStringLiteral("lumera-settle-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(live);
        if (db.open()) {
            QSqlQuery q(db);
            q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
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
    if (auto stop = ditolak(QStringLiteral("Gagal Backup: ")))
        return *stop;
    try {
        if (onServer()) {
            const QString target = FileDialogs::instance().getSaveFileName(
                QStringLiteral("Simpan Backup Database"), suggestedBackupName(), QString());
            if (target.isEmpty())
                return QStringLiteral("Batal");
            const QString error = serverCopyOffThread(target, progress);
            if (!error.isEmpty())
                return QStringLiteral("Gagal Backup: ") + error;
            return QStringLiteral("Backup Database Berhasil!");
        }
        const QString source = AppSettings::databasePath();
        if (!QFileInfo::exists(source))
            return QStringLiteral("Gagal Backup: File database sumber tidak ditemukan di ") + source;
        const QString target = FileDialogs::instance().getSaveFileName(
            QStringLiteral("Simpan Backup Database"), suggestedBackupName(), QString());
        if (target.isEmpty())
            return QStringLiteral("Batal");
        if (samePathKey(target) == samePathKey(source))
            return QStringLiteral("Gagal Backup: Backup tidak boleh menimpa database yang sedang dipakai.");
        const QString error = copyOffThread(source, target, progress);
        if (!error.isEmpty())
            return QStringLiteral("Gagal Backup: ") + error;
        return QStringLiteral("Backup Database Berhasil!");
    } catch (const std::exception& e) {
        return QStringLiteral("Gagal Backup: ") + QString::fromUtf8(e.what());
    }
}

QString BackupController::restoreDatabase(const Progress& progress, const Confirm& confirm) {
    if (auto stop = ditolak(QStringLiteral("Gagal Restore: ")))
        return *stop;
    const QString chosen =
        FileDialogs::instance().getOpenFileName(QStringLiteral("Restore Database"), QString());
    if (chosen.isEmpty())
        return QStringLiteral("Batal");
    return restoreFrom(chosen, progress, confirm);
}

QString BackupController::restoreQuestion(const RestoreInfo& info) {
    const QLocale id(QLocale::Indonesian, QLocale::Indonesia);
    QString terakhir;
    const QDateTime last = QDateTime::fromString(info.transaksiTerakhir.left(19), Qt::ISODate);
    if (last.isValid())
        terakhir = QStringLiteral(" (terakhir %1)").arg(last.toString(QStringLiteral("dd-MM-yyyy HH:mm")));
    return QStringLiteral(
               "Data toko sekarang akan diganti dengan isi backup ini:\n\n%1\nTanggal backup: %2\n"
               "Jumlah transaksi: %3%4\n\nData sekarang disimpan dulu sebagai salinan pengaman. "
               "Lanjutkan restore?")
        .arg(QFileInfo(info.path).fileName(), info.tanggalBackup.toString(QStringLiteral("dd-MM-yyyy HH:mm")),
             id.toString(info.jumlahTransaksi), terakhir);
}

namespace {

// The server's side of a restore, once the chosen file is copied, checked and confirmed: a safety copy
// of the server's data as a backup file, then the load in one transaction. Empty on success.
QString restoreServer(const QString& live, const QString& incoming,
                      const BackupController::Progress& progress) {
    const QString safety = safetyCopyPath(live);
    const QString error = serverCopyOffThread(safety, progress);
    if (!error.isEmpty())
        return QStringLiteral("Salinan pengaman tidak dapat dibuat: ") + error;
    // The window's and the reports' connections go, so that no transaction of theirs holds a table the
    // load must empty; the reopen afterwards makes every kept list read the server again.
    DatabaseHelper::instance().close();
    CopyProgress rows;
    const QString loaded =
        offThread<QString>([&] { return SalinanServer::dariFile(incoming, rows.callback()); }, progress,
                           &rows.done, &rows.total);
    try {
        DatabaseHelper::instance().database();
    } catch (const std::exception& e) {
        if (loaded.isEmpty())
            return QString::fromUtf8(e.what());
    }
    if (!loaded.isEmpty())
        return loaded + QStringLiteral(" Data di server tidak diubah.");
    return {};
}

}  // namespace

QString BackupController::restoreFrom(const QString& chosen, const Progress& progress,
                                      const Confirm& confirm) {
    const QString prefix = QStringLiteral("Gagal Restore: ");
    if (auto stop = ditolak(prefix))
        return *stop;
    try {
        const QString live = AppSettings::databasePath();
        // On the server a file of that name is no live database: it may well be the shop's old file.
        if (!onServer() && samePathKey(chosen) == samePathKey(live))
            return prefix + QStringLiteral("File yang dipilih adalah database yang sedang dipakai.");
        if (!QFileInfo(chosen).isFile())
            return prefix + QStringLiteral("File tidak ditemukan: ") + chosen;
        QDir().mkpath(QFileInfo(live).absolutePath());

        // SQLite copies what the chosen file holds committed into a hidden file beside the shop's, and
        // that copy is what is checked and what becomes the database; the chosen file is only read.
        const QString incoming = DatabaseCopy::tempPathBeside(live, QStringLiteral("restore"));
        const QString problem = copyOffThread(chosen, incoming, progress);
        if (!problem.isEmpty())
            return prefix + problem;
        auto dropIncoming = [&] { DatabaseCopy::removeWithCompanions(incoming); };

        RestoreInfo info;
        info.path = chosen;
        info.tanggalBackup = QFileInfo(chosen).lastModified();
        DatabaseFileCheck::Summary summary;
        if (DatabaseFileCheck::summary(incoming, &summary)) {
            info.jumlahTransaksi = summary.jumlahTransaksi;
            info.transaksiTerakhir = summary.transaksiTerakhir;
        }
        if (confirm && !confirm(info)) {
            dropIncoming();
            return QStringLiteral("Batal");
        }

        AutoBackup::instance().waitUntilIdle();
        if (onServer()) {
            const QString result = restoreServer(live, incoming, progress);
            dropIncoming();
            return result.isEmpty() ? QStringLiteral("Restore Berhasil! Silakan RESTART aplikasi.")
                                    : prefix + result;
        }
        QString safety;
        if (QFileInfo::exists(live)) {
            safety = safetyCopyPath(live);
            const QString error = copyOffThread(live, safety, progress);
            if (!error.isEmpty()) {
                dropIncoming();
                return prefix + QStringLiteral("Salinan pengaman tidak dapat dibuat: ") + error;
            }
        }

        // Every connection goes (the window's and the reports' worker), so nothing of the old file
        // stays open or beside it when the new one takes its name.
        DatabaseHelper::instance().close();
        auto reopenOld = [&](const QString& error) {
            dropIncoming();
            try {
                DatabaseHelper::instance().database();
            } catch (const std::exception&) {
            }
            return prefix + error;
        };
        settleCompanions(live);
        if (companionsLeft(live))
            return reopenOld(QStringLiteral(
                "Database sedang dibuka program lain (ada file -wal/-shm/-journal di sampingnya). Tutup "
                "program itu, lalu coba lagi."));
        const QString replaced = DatabaseCopy::replaceFile(incoming, live);
        if (!replaced.isEmpty())
            return reopenOld(replaced);
        DatabaseCopy::removeWithCompanions(incoming);

        try {
            DatabaseHelper::instance().database();
        } catch (const std::exception& e) {
            // The checked file would not open after all: the shop goes back to its old data.
            DatabaseHelper::instance().close();
            if (!safety.isEmpty())
                DatabaseCopy::copyChecked(safety, live);
            return reopenOld(QString::fromUtf8(e.what()) + QStringLiteral(" Database lama dipakai kembali."));
        }
        return QStringLiteral("Restore Berhasil! Silakan RESTART aplikasi.");
    } catch (const std::exception& e) {
        return prefix + QString::fromUtf8(e.what());
    }
}

namespace {

// Both exports: every stored row of the table, the header first, to the file the user picks.
std::optional<QString> exportCsv(const QString& table, const QString& key, const QStringList& columns,
                                 const QString& nullText, const QString& title, const QString& suggestedName,
                                 const QString& prefix, const QString& success,
                                 const BackupController::Progress& progress) {
    if (auto stop = ditolak(prefix))
        return stop;
    try {
        // The file first: nothing is read, and no progress shows, while the dialog waits for the user.
        const QString path = FileDialogs::instance().getSaveFileName(title, suggestedName, kCsvFilter);
        if (path.isEmpty())
            return std::nullopt;
        if (progress)
            progress(0, 0);
        Database& db = DatabaseHelper::instance().database();
        const auto rows = db.rawQuery(
            QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                .arg(columns.join(QStringLiteral(", ")), table, Dialek::urutanSimpan(db.mesin(), key)));
        CsvWriter writer;
        writer.addRow(columns);
        for (const QVariantMap& row : rows)
            writer.addRow(CsvWriter::fields(row, columns, nullText));
        QString error;
        if (!writeFile(path, writer.data(), &error))
            return prefix + inIndonesian(error);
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
    if (auto stop = ditolak(prefix))
        return stop;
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
    return exportCsv(QStringLiteral("members"), QStringLiteral("no_wa"), MemberCsv::columns(),
                     QStringLiteral("null"), QStringLiteral("Simpan Template Member"),
                     QStringLiteral("Backup_Member.csv"), QStringLiteral("Gagal Export Member: "),
                     QStringLiteral("Sukses Export Data Member!"), progress);
}

std::optional<QString> BackupController::exportBarangKeCSV(const Progress& progress) {
    return exportCsv(QStringLiteral("barang"), QStringLiteral("id"), BarangCsv::columns(), QStringLiteral(""),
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
        // All rows or none: one transaction. A number already stored is replaced whole: its times
        // are not in the file and start empty, as for a new member.
        Database& db = DatabaseHelper::instance().database();
        db.batch(Dialek::timpaBaris(db.mesin(), QStringLiteral("members"), MemberCsv::columns(),
                                    QStringLiteral("no_wa"),
                                    {QStringLiteral("created_at"), QStringLiteral("updated_at")}),
                 plan.rows);
        return QStringLiteral("Berhasil Import %1 Data Member!").arg(plan.fileRows) +
               skippedNote(plan.skipped, QStringLiteral("no_wa kosong"));
    } catch (const std::exception& e) {
        return prefix + inIndonesian(QString::fromUtf8(e.what()));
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
        return QStringLiteral("Berhasil Import %1 Barang dengan Saldo Awal!").arg(stored) +
               skippedNote(plan.skipped, QStringLiteral("kode_item kosong atau kurang dari 22 kolom"));
    } catch (const std::exception& e) {
        return prefix + inIndonesian(QString::fromUtf8(e.what()));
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
        // The stored prices an update replaces are read with the row it finds.
        m_find = QStringLiteral("SELECT id, stok, %1 FROM barang WHERE kode_item = ?")
                     .arg(RiwayatHargaRepository::kolomHarga().join(QStringLiteral(", ")));
        for (const QString& kolom : RiwayatHargaRepository::kolomHarga()) {
            const qsizetype index = columns.indexOf(kolom);
            if (index >= 0)
                m_priceColumns.append({kolom, index});
        }
    }

    void store(const BarangCsv::Row& row) {
        const QList<QVariantMap> found = m_db.rawQuery(m_find, {row.kodeItem});
        qint64 id = 0;
        double before = 0;
        // The file's prices by column, for the price history and the label queue.
        QVariantMap prices;
        for (const auto& [kolom, index] : m_priceColumns)
            prices.insert(kolom, row.values.value(index));
        const QString now = Clock::nowTimestamp();
        if (!found.isEmpty()) {
            id = found.first().value(QStringLiteral("id")).toLongLong();
            before = found.first().value(QStringLiteral("stok")).toDouble();
            m_db.execute(m_update, QVariantList(row.values) << id);
            RiwayatHargaRepository::catat(m_db, id, found.first(), prices, QStringLiteral("Import CSV"), now);
        } else {
            m_db.execute(m_insert, row.values);
            // The code is unique: it finds the new row on either engine, where a last-insert id
            // is the file engine's alone.
            id = m_db.scalar(QStringLiteral("SELECT id FROM barang WHERE kode_item = ?"), {row.kodeItem})
                     .toLongLong();
            RiwayatHargaRepository::antrikanBaru(m_db, id, prices, now);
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
    QString m_find;
    QList<std::pair<QString, qsizetype>> m_priceColumns;
};

}  // namespace

int BackupController::storeBarangRows(Database& db, const QList<BarangCsv::Row>& rows, QString* error,
                                      const Progress& progress, Commit commit) {
    int stored = 0;
    bool full = false;
    auto storeAll = [&] {
        BarangRowWriter writer(db);
        for (const BarangCsv::Row& row : rows) {
            try {
                db.transaction([&] { writer.store(row); });
            } catch (const DatabaseError& e) {
                full = diskFull(e.message());
                if (error)
                    *error = QStringLiteral("Baris %1: %2 (%3 baris sebelumnya tersimpan)")
                                 .arg(row.line)
                                 .arg(inIndonesian(e.message()))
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
    if (commit == Commit::OneTransaction) {
        try {
            db.transaction(storeAll);
        } catch (const DatabaseError& e) {
            // The commit failed: a full disk makes SQLite roll the whole transaction back, so none of
            // the file's rows stayed.
            stored = 0;
            if (error)
                *error = (full || diskFull(e.message()))
                             ? inIndonesian(QStringLiteral("database or disk is full")) +
                                   QStringLiteral(" Tidak ada barang yang tersimpan.")
                             : e.message();
        }
    } else {
        storeAll();
    }
    if (progress)
        progress(stored, rows.size());
    return stored;
}
