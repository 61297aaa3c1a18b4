#pragma once

#include <QString>

// What a failed database operation means for the person at the till, in Indonesian: SQLite's own
// text names the cause in English ("database is locked"), which nobody at a shop should have to read.
namespace SebabGagal {

// The cause named in a few words ("file database sedang dikunci program lain"); for an error it does
// not recognise, the error's own text without the driver's "Unable to ..." tail.
QString jelaskan(const QString& error);

}  // namespace SebabGagal
