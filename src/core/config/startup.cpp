#include "core/config/startup.h"

#include <QMetaType>
#include <QtDebug>
#include <exception>

#include "core/config/session_manager.h"
#include "database/database_helper.h"

QString Startup::chooseInitialRoute() {
    try {
        Database& db = DatabaseHelper::instance().database();
        const QList<QVariantMap> rows = db.query(QStringLiteral("pengaturan"), {}, {}, {}, 1);
        if (rows.isEmpty())
            return QStringLiteral("/welcome");
        const QVariant nama = rows.first().value(QStringLiteral("nama_toko"));
        if (!nama.isNull() && nama.metaType().id() != QMetaType::QString) {
            qWarning().noquote() << "Error: nama_toko bukan teks";
            return QStringLiteral("/welcome");
        }
        if (nama.toString() == QLatin1String("Toko Baru"))
            return QStringLiteral("/welcome");
        return SessionManager::isLoggedIn() ? QStringLiteral("/kasir") : QStringLiteral("/login");
    } catch (const DatabaseError& e) {
        qWarning().noquote() << "Error:" << e.message();
    } catch (const std::exception& e) {
        qWarning().noquote() << "Error:" << e.what();
    }
    return QStringLiteral("/welcome");
}
