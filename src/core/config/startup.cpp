/*
 * Decides which page the window opens with by reading the first row of the pengaturan table: a
 * shop still named kNamaTokoBaru goes to first-run setup, otherwise the cashier or login depending
 * on the session. Any failure to read the settings returns an empty route with a cause and the
 * file path that was tried.
 */
#include "core/config/startup.h"

#include <QMetaType>
#include <QtDebug>
#include <exception>

#include "core/config/app_settings.h"
#include "core/config/session_manager.h"
#include "database/database_helper.h"
#include "database/sebab_gagal.h"

Startup::HalamanAwal Startup::pilihHalamanAwal() {
    HalamanAwal awal;
    auto& helper = DatabaseHelper::instance();
    try {
        Database& db = helper.database();
        awal.file = helper.path();
        const QList<QVariantMap> rows = db.query(QStringLiteral("pengaturan"), {}, {}, {}, 1);
        if (rows.isEmpty()) {
            awal.sebab = QStringLiteral("data pengaturan toko tidak ada di file database");
            qWarning().noquote() << "Error: tabel pengaturan kosong";
            return awal;
        }
        const QVariant nama = rows.first().value(QStringLiteral("nama_toko"));
        // A null name passes and then compares as an empty string; only a non-null value of
        // another type counts as damaged.
        if (!nama.isNull() && nama.metaType().id() != QMetaType::QString) {
            awal.sebab = QStringLiteral("nama toko di file database rusak (bukan teks)");
            qWarning().noquote() << "Error: nama_toko bukan teks";
            return awal;
        }
        if (nama.toString() == kNamaTokoBaru)
            awal.route = QStringLiteral("/welcome");
        else
            awal.route = SessionManager::isLoggedIn() ? QStringLiteral("/kasir") : QStringLiteral("/login");
        return awal;
    } catch (const DatabaseError& e) {
        qWarning().noquote() << "Error:" << e.message();
        awal.sebab = SebabGagal::jelaskan(e.message());
    } catch (const std::exception& e) {
        qWarning().noquote() << "Error:" << e.what();
        awal.sebab = QString::fromUtf8(e.what());
    }
    // If opening failed before the path was recorded, use the helper's path, or the configured
    // path when that is empty too.
    if (awal.file.isEmpty())
        awal.file = helper.path().isEmpty() ? AppSettings::databasePath() : helper.path();
    return awal;
}

QString Startup::chooseInitialRoute() {
    return pilihHalamanAwal().route;
}
