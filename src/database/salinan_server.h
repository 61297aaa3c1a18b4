#pragma once

#include <QString>

#include "database/database_copy.h"

// The shop server's data in and out of the one backup format there is: the file a one-computer shop
// runs on. A backup of the server is such a file, so every backup restores into either engine and is
// checked the same way; a restore into the server loads such a file. Each runs on connections of its
// own (to the server the installation names, and to the file), so it may run on any thread.
namespace SalinanServer {

// Writes every table of the server, as one moment of it (tills may sell meanwhile), into a new file of
// the schema a fresh file gets, checks it (DatabaseFileCheck), syncs it and renames it to target. Empty
// on success; otherwise the reason, in Indonesian, and target is untouched.
QString keFile(const QString& target, const DatabaseCopy::Progress& progress = {});

// Replaces every table's rows on the server by those of source (a file that passed the file check), in
// one transaction: on any failure the server keeps exactly what it had. Id counters go past the ids
// loaded. Empty on success; otherwise the reason, in Indonesian.
QString dariFile(const QString& source, const DatabaseCopy::Progress& progress = {});

}  // namespace SalinanServer
