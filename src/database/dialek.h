#pragma once

#include <QString>

// The two engines a shop can run on: the embedded file (the default) and a shop server. Statements
// are written once in the SQL both understand; the few places where they cannot be are decided here
// and nowhere else, so a controller never asks which engine it runs on.
enum class Mesin { SQLite, PostgreSQL };

namespace Dialek {

// Appended to a SELECT that reads a stored figure which the same transaction then writes back. The
// file engine's write lock already covers the whole database; the server must lock the row, or two
// tills could both read the same stock and one update would be lost.
QString kunciBaris(Mesin mesin);

// `kolom` matched against one bound pattern without regard to letter case, as the file engine's
// LIKE does for ASCII letters.
QString miripTanpaKapital(Mesin mesin, const QString& kolom);

// The texts of `ekspresi` over a group, joined by `pemisah` (a literal from the code, never input).
QString gabungTeks(Mesin mesin, const QString& ekspresi, const QString& pemisah);

}  // namespace Dialek
