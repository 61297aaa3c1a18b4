#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include "database/database_helper.h"

// A second connection to the same shop, as another program or another till would have: to the same
// file on the file engine, to the same database on the server.
namespace KoneksiLain {

// Runs the statements in order on a second connection opened for them and closed after; false, with
// the engine's words in *error, at the first that fails.
inline bool jalankan(const QStringList& sql, QString* error = nullptr) {
    const QString nama = QStringLiteral("koneksi_lain");
    bool ok = true;
    {
        QSqlDatabase lain;
        if (DatabaseHelper::instance().database().mesin() == Mesin::PostgreSQL) {
            try {
                DatabaseHelper::bukaServer(nama, false);
            } catch (const DatabaseError& e) {
                if (error)
                    *error = e.message();
                return false;
            }
            lain = QSqlDatabase::database(nama);
        } else {
            lain = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nama);
            lain.setDatabaseName(DatabaseHelper::instance().path());
            lain.open();
        }
        for (const QString& s : sql) {
            QSqlQuery q(lain);
            if (!q.exec(s)) {
                if (error)
                    *error = q.lastError().text();
                ok = false;
                break;
            }
        }
        lain.close();
    }
    QSqlDatabase::removeDatabase(nama);
    return ok;
}

}  // namespace KoneksiLain
