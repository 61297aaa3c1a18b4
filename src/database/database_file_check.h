#pragma once

#include <QString>

// Looks at a database file without changing it: it must open as SQLite, pass integrity_check, carry
// the user version this program opens and hold this program's tables. Used on a fresh backup copy and
// on a file chosen for restore, before it can replace the shop's data. Runs on its own read-only
// connection, so it may run on any thread.
namespace DatabaseFileCheck {

// Empty when the file is a sound database of this program; otherwise the reason, in Indonesian.
QString check(const QString& path);

}  // namespace DatabaseFileCheck
