#pragma once

#include <QString>

// Looks at a database file without changing it: it must open as SQLite, pass integrity_check, carry
// the user version this program opens and hold this program's tables, and no trigger or view (this
// program makes none). Used on a fresh backup copy and
// on a file chosen for restore, before it can replace the shop's data. Runs on its own read-only
// connection, so it may run on any thread.
namespace DatabaseFileCheck {

// What a checked file holds, for the question before a restore and the list of backups.
struct Summary {
    qint64 jumlahTransaksi = 0;
    QString transaksiTerakhir;  // the newest sale's tanggal, empty without sales
};
// Reads the summary of a file that passed check(); false when it cannot be read.
bool summary(const QString& path, Summary* out);

// Empty when the file is a sound database of this program; otherwise the reason, in Indonesian.
QString check(const QString& path);

}  // namespace DatabaseFileCheck
