#pragma once

#include <QString>
#include <QStringList>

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

// What an INSERT does when it meets a row with the same key.
enum class Konflik { Abort, Replace, Ignore };

// One INSERT of `kolom` (one bound value each) into `tabel`. `kunci` is the table's primary key, which
// the server needs to name for a replace; `kembalikan`, when not empty, is the key column whose new
// value the statement hands back as its one row (the server has no last-insert id).
QString sisip(Mesin mesin, Konflik konflik, const QString& tabel, const QStringList& kolom,
              const QStringList& kunci, const QString& kembalikan);

// The start of a write transaction, and of a read transaction that sees one moment throughout.
QString mulaiTulis(Mesin mesin);
QString mulaiBaca(Mesin mesin);

// A statement whose rows have one column `name`: the columns `tabel` has.
QString daftarKolom(Mesin mesin, const QString& tabel);
// A statement taking an index name and giving one row when the index exists (its definition).
QString cariIndeks(Mesin mesin);

// A CREATE TABLE / ALTER TABLE ADD COLUMN / CREATE INDEX text of the file format, as the engine
// takes it: the file engine's text unchanged; on the server, whole numbers are 64-bit (Rupiah totals
// pass 2^31), reals double precision, an AUTOINCREMENT key an identity column that still takes
// explicit ids, texts compared byte by byte as the file does, and no foreign keys (the file never
// enforces them).
QString skema(Mesin mesin, const QString& sql);

}  // namespace Dialek
