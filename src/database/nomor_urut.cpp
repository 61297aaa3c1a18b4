#include "database/nomor_urut.h"

#include "database/database.h"
#include "database/dialek.h"

namespace NomorUrut {

void kunci(Database& db, const QString& jenis) {
    const QString sql = Dialek::kunciNomor(db.mesin());
    if (!sql.isEmpty())
        db.scalar(sql, {QStringLiteral("lumera.nomor.") + jenis});
}

QString ambil(Database& db, const QString& tabel, const QString& kolom, QDateTime waktu,
              const std::function<QString(const QDateTime&)>& nomor) {
    kunci(db, tabel + QLatin1Char('.') + kolom);
    const QString ada = QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(tabel, kolom);
    QString hasil = nomor(waktu);
    while (db.scalar(ada, {hasil}).isValid()) {
        waktu = waktu.addSecs(1);
        hasil = nomor(waktu);
    }
    return hasil;
}

}  // namespace NomorUrut
