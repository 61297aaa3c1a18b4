/*
 * Builds the SQL fragments that differ between engines: each function gives the server's text when
 * the engine is PostgreSQL and the file engine's otherwise, so any other value gets the file's
 * SQL. The functions share no state; kunciBarisUrut and miripTanpaKapitalPolos build on kunciBaris
 * and miripTanpaKapital.
 */
#include "database/dialek.h"

namespace Dialek {

QString kunciBaris(Mesin mesin) {
    return mesin == Mesin::PostgreSQL ? QStringLiteral(" FOR UPDATE") : QString();
}

QString miripTanpaKapital(Mesin mesin, const QString& kolom) {
    return mesin == Mesin::PostgreSQL ? kolom + QStringLiteral(" ILIKE ?")
                                      : kolom + QStringLiteral(" LIKE ?");
}

QString gabungTeks(Mesin mesin, const QString& ekspresi, const QString& pemisah) {
    // The separator becomes an SQL string literal with each single quote doubled, so pemisah "a'b"
    // becomes 'a''b'.
    const QString literal = QLatin1Char('\'') +
                            QString(pemisah).replace(QLatin1Char('\''), QStringLiteral("''")) +
                            QLatin1Char('\'');
    if (mesin == Mesin::PostgreSQL)
        return QStringLiteral("string_agg(CAST(%1 AS TEXT), %2)").arg(ekspresi, literal);
    return QStringLiteral("group_concat(%1, %2)").arg(ekspresi, literal);
}

QString hariDari(Mesin mesin, const QString& ekspresi) {
    if (mesin == Mesin::PostgreSQL)
        return QStringLiteral("substr(%1, 1, 10)").arg(ekspresi);
    return QStringLiteral("date(%1)").arg(ekspresi);
}

QString urutanSimpan(Mesin mesin, const QString& kunci) {
    return mesin == Mesin::PostgreSQL ? kunci : QStringLiteral("rowid");
}

QString timpaBaris(Mesin mesin, const QString& tabel, const QStringList& kolom, const QString& kunci,
                   const QStringList& kolomLain) {
    QStringList tanda;
    // One placeholder per column, so values are bound in kolom's order.
    for (qsizetype i = 0; i < kolom.size(); ++i)
        tanda << QStringLiteral("?");
    const QString isi = QStringLiteral(" (%1) VALUES (%2)")
                            .arg(kolom.join(QStringLiteral(", ")), tanda.join(QStringLiteral(", ")));
    if (mesin != Mesin::PostgreSQL)
        return QStringLiteral("INSERT OR REPLACE INTO ") + tabel + isi;
    // With kolom {id, nama}, kunci id and kolomLain {stok}, the result ends "ON CONFLICT (id) DO
    // UPDATE SET nama = excluded.nama, stok = DEFAULT". The key stays out of the SET list.
    QStringList set;
    for (const QString& k : kolom) {
        if (k != kunci)
            set << k + QStringLiteral(" = excluded.") + k;
    }
    for (const QString& k : kolomLain)
        set << k + QStringLiteral(" = DEFAULT");
    return QStringLiteral("INSERT INTO ") + tabel + isi + QStringLiteral(" ON CONFLICT (") + kunci +
           QStringLiteral(") DO UPDATE SET ") + set.join(QStringLiteral(", "));
}

QString bukanAngkaNol(Mesin mesin, const QString& kolom) {
    // A NULL column counts as not zero on both engines: COALESCE turns the server's NULL into
    // TRUE, and on the file typeof gives 'null'.
    if (mesin == Mesin::PostgreSQL)
        return QStringLiteral("COALESCE(%1 <> 0, TRUE)").arg(kolom);
    return QStringLiteral("NOT (typeof(%1) IN ('integer', 'real') AND %1 = 0)").arg(kolom);
}

QString pakaiIndeks(Mesin mesin, const QString& nama) {
    return mesin == Mesin::PostgreSQL ? QString() : QStringLiteral(" INDEXED BY ") + nama;
}

QString kunciBarisUrut(Mesin mesin, const QString& tabel, const QString& kunci, int jumlah) {
    // A count of zero or less also yields an empty text, so no statement is built with an empty IN
    // list.
    if (mesin != Mesin::PostgreSQL || jumlah <= 0)
        return {};
    QStringList tanda;
    for (int i = 0; i < jumlah; ++i)
        tanda << QStringLiteral("?");
    return QStringLiteral("SELECT %1 FROM %2 WHERE %1 IN (%3) ORDER BY %1")
               .arg(kunci, tabel, tanda.join(", ")) +
           kunciBaris(mesin);
}

QString miripTanpaKapitalPolos(Mesin mesin, const QString& kolom) {
    const QString mirip = miripTanpaKapital(mesin, kolom);
    // An empty ESCAPE switches off the server's backslash escape.
    return mesin == Mesin::PostgreSQL ? mirip + QStringLiteral(" ESCAPE ''") : mirip;
}

QString tipePecahan(Mesin mesin) {
    return mesin == Mesin::PostgreSQL ? QStringLiteral("DOUBLE PRECISION") : QStringLiteral("REAL");
}

}  // namespace Dialek
