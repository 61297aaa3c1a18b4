#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "modules/barang/model/barang_csv.h"

class Database;

// The settings page's six database buttons: backup and restore of the whole file, export and import
// of the item and member lists as CSV. Each asks for a file through the FileDialogs seam and returns
// the message to show; none throws.
//
// Nothing here can destroy the shop's data on a wrong file: a backup is made by SQLite itself and
// checked before it is announced; a restore lets SQLite copy what the chosen file holds committed,
// checks that copy, asks (through the confirm callback) before it replaces anything, keeps the current
// file as a checked safety copy and swaps the new one in by a rename; an import checks the whole file
// before it writes.
//
// Long work reports through the optional progress callback (done of total; total 0 while the amount is
// unknown) and runs its file work off the window thread, waiting in a local event loop, so the window
// stays alive. The caller keeps other database work away meanwhile (a modal progress dialog does).
class BackupController : public QObject {
    Q_OBJECT
public:
    using Progress = std::function<void(qint64 done, qint64 total)>;

    // What the question before a restore names: the chosen file, when it was written, its sales.
    struct RestoreInfo {
        QString path;
        QDateTime tanggalBackup;
        qint64 jumlahTransaksi = 0;
        QString transaksiTerakhir;  // the newest sale's tanggal, empty without sales
    };
    // Asked once the chosen file is copied and checked, before the shop's file is touched; false
    // cancels ("Batal"). Without one the restore goes on.
    using Confirm = std::function<bool(const RestoreInfo&)>;

    static BackupController& instance();

    QString backupDatabase(const Progress& progress = {});
    QString restoreDatabase(const Progress& progress = {}, const Confirm& confirm = {});
    // The same checked restore from a file already chosen (the list of automatic backups).
    QString restoreFrom(const QString& path, const Progress& progress = {}, const Confirm& confirm = {});
    // The question the settings page asks before a restore.
    static QString restoreQuestion(const RestoreInfo& info);
    // Nothing when the user cancels the save dialog.
    std::optional<QString> exportMemberKeCSV(const Progress& progress = {});
    QString importMemberDariCSV(const Progress& progress = {});
    std::optional<QString> exportBarangKeCSV(const Progress& progress = {});
    QString importBarangDariCSV(const Progress& progress = {});

    // The suggested backup name for today: Backup_Lumera_YYYY-MM-DD.db.
    static QString suggestedBackupName();

    // PerRow is the older form, each row its own transaction; it stays for the benchmark's comparison.
    enum class Commit { OneTransaction, PerRow };
    // Stores checked item rows on the shared connection. Each row is the item (a stored code keeps its
    // id and the columns the file does not carry) and, with stock above 0, its "Saldo Awal" ledger row,
    // under one savepoint: a failing row is undone whole and stops the import, and the rows before it
    // are committed. Returns the rows stored; error receives the failure that stopped the import.
    static int storeBarangRows(Database& db, const QList<BarangCsv::Row>& rows, QString* error,
                               const Progress& progress = {}, Commit commit = Commit::OneTransaction);

private:
    BackupController() = default;
};
