#pragma once

#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>

// Copies of the shop's file made by SQLite itself, never byte for byte: a file that another program is
// still writing (an open transaction, a journal or a log beside it) can only give its committed
// contents this way. Every copy is written under a hidden temporary name beside its target, checked
// (DatabaseFileCheck) and synced, and only then renamed to the name it is meant to have, so a file that
// looks like a copy is one. A kill leaves at most a hidden temporary, which removeLeftovers() takes
// away at the next start. Runs on its own connections, so it may run on any thread.
namespace DatabaseCopy {

// Pages copied of pages in all; called on the copying thread.
using Progress = std::function<void(qint64 done, qint64 total)>;

// How long a copy waits for another program's write lock on the source before it gives up.
constexpr int kBusyWaitMs = 3000;

// Copies source to target (replacing it) through SQLite's backup interface on a read-only
// connection. A source with a hot journal or log beside it (its writer was killed) is recovered on a
// private copy, never in place: the source and its companions are left exactly as they were. Empty on
// success; otherwise the reason, in Indonesian, and target is untouched.
QString copyChecked(const QString& source, const QString& target, const Progress& progress = {});

// A hidden name beside target for its temporary: ".<name>.<tag>-<random>".
QString tempPathBeside(const QString& target, const QString& tag);

// The file and what SQLite may have written beside it (-journal, -wal, -shm).
void removeWithCompanions(const QString& path);
QStringList companions(const QString& path);

// Removes the hidden temporaries a killed copy, backup or restore left in dir (and their journals).
// Returns the names removed.
QStringList removeLeftovers(const QString& dir);

// The file is on the disk when it returns true; after a rename the folder entry is synced too.
bool syncFile(const QString& path);
void syncFolder(const QString& dir);
// Replaces target by source in one step; empty on success.
QString replaceFile(const QString& source, const QString& target);

}  // namespace DatabaseCopy
