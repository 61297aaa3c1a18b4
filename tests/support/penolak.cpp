/*
 * Installs a named trigger that aborts one kind of statement on a table, and drops it again, in
 * the syntax of whichever engine the database runs.
 */
#include "support/penolak.h"

#include "database/database.h"

void pasangPenolak(Database& db, const QString& nama, const QString& peristiwa, const QString& tabel,
                   const QString& pesan) {
    // The message becomes an SQL string literal by doubling its quotes, so it's turns into
    // 'it''s'. The name, event and table go into the statement as they are.
    const QString literal = QLatin1Char('\'') +
                            QString(pesan).replace(QLatin1Char('\''), QStringLiteral("''")) +
                            QLatin1Char('\'');
    if (db.mesin() == Mesin::PostgreSQL)
        // lumera_tolak() is the server schema's own refusal, the one the closed-shift rules use.
        db.execute(
            QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW EXECUTE FUNCTION lumera_tolak(%4)")
                .arg(nama, peristiwa, tabel, literal));
    else
        db.execute(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 BEGIN SELECT RAISE(ABORT, %4); END")
                       .arg(nama, peristiwa, tabel, literal));
}

void lepasPenolak(Database& db, const QString& nama, const QString& tabel) {
    // A PostgreSQL trigger belongs to its table, so dropping it must name the table. SQLite
    // trigger names stand alone.
    if (db.mesin() == Mesin::PostgreSQL)
        db.execute(QStringLiteral("DROP TRIGGER %1 ON %2").arg(nama, tabel));
    else
        db.execute(QStringLiteral("DROP TRIGGER %1").arg(nama));
}
