/*
 * Keeps the numbering rules. A per-kind lock is taken with SQL from the engine's dialect, the
 * series comes from the till code on a server only, and the search steps a timestamp forward until
 * the number built from it is not yet stored.
 */
#include "database/nomor_urut.h"

#include "core/config/app_settings.h"
#include "database/database.h"
#include "database/dialek.h"

namespace NomorUrut {

void kunci(Database& db, const QString& jenis) {
    // When the dialect gives no statement for this engine, no lock is taken.
    const QString sql = Dialek::kunciNomor(db.mesin());
    if (!sql.isEmpty())
        db.scalar(sql, {QStringLiteral("lumera.nomor.") + jenis});
}

QString seri(const Database& db) {
    // An invalid code never reaches here on a server: the shop refuses to open with it.
    return db.mesin() == Mesin::PostgreSQL ? AppSettings::kodeTill() : QString();
}

QString awalan(const QString& jenis, const QString& seri) {
    return seri.isEmpty() ? jenis : jenis + seri + QLatin1Char('-');
}

QString ambil(Database& db, const QString& tabel, const QString& kolom, const QString& seri, QDateTime waktu,
              const std::function<QString(const QDateTime&)>& nomor, qint64 langkahMs) {
    // The lock kind is table.column, with .series added when there is one (t.c becomes t.c.A in
    // series A), so each series is locked on its own.
    QString jenis = tabel + QLatin1Char('.') + kolom;
    if (!seri.isEmpty())
        jenis += QLatin1Char('.') + seri;
    kunci(db, jenis);
    const QString ada = QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(tabel, kolom);
    QString hasil = nomor(waktu);
    // Each number already taken moves the time on by langkahMs (1000 by default, one second) and
    // builds the number again; the loop ends at the first number the column does not hold.
    while (db.scalar(ada, {hasil}).isValid()) {
        waktu = waktu.addMSecs(langkahMs);
        hasil = nomor(waktu);
    }
    return hasil;
}

QString ambil(Database& db, const QString& tabel, const QString& kolom, QDateTime waktu,
              const std::function<QString(const QDateTime&)>& nomor) {
    return ambil(db, tabel, kolom, QString(), waktu, nomor);
}

}  // namespace NomorUrut
