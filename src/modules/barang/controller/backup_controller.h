#pragma once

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
// checked before it is announced; a restore checks the chosen file first, keeps the current file as a
// safety copy and swaps the new one in by a rename; an import checks the whole file before it writes.
//
// Long work reports through the optional progress callback (done of total; total 0 while the amount is
// unknown) and runs its file work off the window thread, waiting in a local event loop, so the window
// stays alive. The caller keeps other database work away meanwhile (a modal progress dialog does).
class BackupController : public QObject {
    Q_OBJECT
public:
    using Progress = std::function<void(qint64 done, qint64 total)>;

    static BackupController& instance();

    QString backupDatabase(const Progress& progress = {});
    QString restoreDatabase(const Progress& progress = {});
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
