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

// The calendar day ("yyyy-MM-dd") of the stored time text `ekspresi`. The file engine's date() also
// reads a zone suffix or an overflowing day that an older file may hold; the server has no such
// function, and the texts this program writes (local time, no zone) begin with their day.
QString hariDari(Mesin mesin, const QString& ekspresi);

// The order rows were stored in, for lists that keep it (an export): the file's row number; the server
// keeps no such order, and there the table's key `kunci` stands for it.
QString urutanSimpan(Mesin mesin, const QString& kunci);

// A statement that stores one row of `kolom` (bound in that order) in `tabel`, taking the place of a
// row with the same `kunci`. As on the file engine, `kolomLain` (the table's other columns) go back to
// their defaults, so nothing of the replaced row survives.
QString timpaBaris(Mesin mesin, const QString& tabel, const QStringList& kolom, const QString& kunci,
                   const QStringList& kolomLain);

// True unless `kolom` holds the number 0. The file's columns are typeless, and a text "0" there is
// not the number; the server's typed column holds numbers only.
QString bukanAngkaNol(Mesin mesin, const QString& kolom);

// Pins the file engine's plan to index `nama` (placed after the table name): its planner may otherwise
// pick one that reads the table twice. The server's planner takes no such hint.
QString pakaiIndeks(Mesin mesin, const QString& nama);

// A statement that locks the rows of `tabel` whose `kunci` is one of `jumlah` bound values, in key
// order, for a write that touches several of them: two writers then take them in one order and never
// wait for each other in a circle. Empty on the file engine, whose write lock is already whole.
QString kunciBarisUrut(Mesin mesin, const QString& tabel, const QString& kunci, int jumlah);

// As miripTanpaKapital, for a pattern made of typed text: only % and _ are wildcards, as on the file
// engine, which has no escape character unless a statement names one. The server's LIKE takes a
// backslash as one by default, so a search for "1\2" would find "12" there.
QString miripTanpaKapitalPolos(Mesin mesin, const QString& kolom);

// The type a CAST names for a real number: REAL is a double on the file, a single-precision float on
// the server, where a sum of Rupiah would lose its last digits.
QString tipePecahan(Mesin mesin);

// A statement that keeps every other writer off `tabel` until the transaction ends, for a write that
// reads and rewrites a large share of its rows at once (a whole-shop stock take): locking each row
// would cost more than the write. Readers go on. Empty on the file engine, whose write lock is whole.
QString kunciTabel(Mesin mesin, const QString& tabel);

// The calendar day of one bound text argument (a period's end as the caller gives it), NULL when the
// text does not begin with one. The file engine's date() gives NULL for a text it cannot read, so a
// period with such an end holds no rows; the server's plain first ten characters would compare the text
// itself, and "bukan" as an end would take in every later day.
QString hariArgumen(Mesin mesin);

// A statement taking one bound name that holds a lock of that name until the transaction ends, for a
// writer that looks for the next free reference number: the server lets two transactions read the same
// numbers at once, where the file's write lock lets only one. Empty on the file engine.
QString kunciNomor(Mesin mesin);

// A whole number standing for the row of `tabel` whose key is the text column `kunciTeks`, as kept
// lists compare rows with the changes the engine tells of: the file's row number; the server has none
// and announces a 64-bit hash of the key instead, computed by this same expression.
QString nomorBaris(Mesin mesin, const QString& kunciTeks);

}  // namespace Dialek
