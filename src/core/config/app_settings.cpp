#include "core/config/app_settings.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QSysInfo>

namespace {

QString fromEnvOrFile(const char* env, const QString& key, const QString& fallback) {
    const QString fromEnv = qEnvironmentVariable(env);
    if (!fromEnv.isEmpty())
        return fromEnv;
    const QString iniPath = QDir(AppSettings::dataDir()).filePath(QStringLiteral("lumera.ini"));
    if (QFile::exists(iniPath)) {
        QSettings ini(iniPath, QSettings::IniFormat);
        const QString value = ini.value(QStringLiteral("install/") + key).toString();
        if (!value.isEmpty())
            return value;
    }
    return fallback;
}

}  // namespace

namespace AppSettings {

QString dataDir() {
    const QString fromEnv = qEnvironmentVariable("LUMERA_DATA_DIR");
    if (!fromEnv.isEmpty())
        return QDir::cleanPath(fromEnv);
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString databasePath() {
    return QDir(dataDir()).filePath(QStringLiteral("lumera.db"));
}

QString initialOwnerPassword() {
    return fromEnvOrFile("LUMERA_INITIAL_OWNER_PASSWORD", QStringLiteral("initial_owner_password"),
                         QStringLiteral("5927"));
}

QString whatsAppHost() {
    return fromEnvOrFile("LUMERA_WHATSAPP_HOST", QStringLiteral("whatsapp_host"),
                         QStringLiteral("https://wa.me/"));
}

QString namaKomputer() {
    QString nama =
        fromEnvOrFile("LUMERA_COMPUTER_NAME", QStringLiteral("computer_name"), QString()).trimmed();
    if (nama.isEmpty())
        nama = QSysInfo::machineHostName().trimmed();
    return nama.isEmpty() ? QStringLiteral("KASIR") : nama;
}

}  // namespace AppSettings
