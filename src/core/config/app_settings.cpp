/*
 * Resolves installation settings: each is looked up in an environment variable, then in the
 * [install] section of lumera.ini in the data folder, then a built-in fallback. Every lookup but
 * the data folder's goes through dataDir, so changing LUMERA_DATA_DIR moves the ini file too. The
 * computer name and till code are cached per thread, keyed on their environment value and the data
 * folder; the other settings are read afresh on each call. A bad till code, engine name or port
 * writes an Indonesian reason into the optional galat.
 */
#include "core/config/app_settings.h"

#include <QDir>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QSysInfo>
#include <optional>
#include <utility>

namespace {

// An empty environment value counts as unset, and an empty ini value falls through to the
// fallback, so neither source can set a setting to empty. The ini file is opened again on every
// call.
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
    // Every sale, payment and expense asks for it inside its transaction: the file and the host name
    // are read once per data folder and environment value, not parsed again on each write.
    struct Kunci {
        QString env, folder;
        bool operator==(const Kunci&) const = default;
    };
    // The key holds the environment value and the folder but not the ini file's contents, so an
    // edit to computer_name is not seen while both stay the same.
    static thread_local std::optional<std::pair<Kunci, QString>> simpan;
    const Kunci kunci{qEnvironmentVariable("LUMERA_COMPUTER_NAME"), dataDir()};
    if (simpan && simpan->first == kunci)
        return simpan->second;
    // Whitespace-only counts as unset after trimming, so " " in the ini gives the host name, and
    // an empty host name gives "KASIR".
    QString nama =
        fromEnvOrFile("LUMERA_COMPUTER_NAME", QStringLiteral("computer_name"), QString()).trimmed();
    if (nama.isEmpty())
        nama = QSysInfo::machineHostName().trimmed();
    if (nama.isEmpty())
        nama = QStringLiteral("KASIR");
    simpan = std::make_pair(kunci, nama);
    return nama;
}

QString kodeTill(QString* galat) {
    // Read inside every numbered write, like the computer name: parsed once per data folder and value.
    struct Kunci {
        QString env, folder;
        bool operator==(const Kunci&) const = default;
    };
    // The raw trimmed text is cached, not the check's outcome, so an invalid code reports its
    // reason to galat on every call, not only the first.
    static thread_local std::optional<std::pair<Kunci, QString>> simpan;
    const Kunci kunci{qEnvironmentVariable("LUMERA_TILL_CODE"), dataDir()};
    QString teks;
    if (simpan && simpan->first == kunci) {
        teks = simpan->second;
    } else {
        teks = fromEnvOrFile("LUMERA_TILL_CODE", QStringLiteral("till_code"), QString()).trimmed();
        simpan = std::make_pair(kunci, teks);
    }
    static const QRegularExpression sah(QStringLiteral("^[A-Za-z0-9]{1,3}$"));
    // Unset is not an error: empty returns before the pattern check and galat stays untouched.
    if (teks.isEmpty())
        return {};
    if (!sah.match(teks).hasMatch()) {
        if (galat)
            *galat = QStringLiteral(
                         "Kode komputer \"%1\" tidak sah: isi till_code (atau LUMERA_TILL_CODE) dengan 1-3 "
                         "huruf atau angka, misalnya A atau K2")
                         .arg(teks);
        return {};
    }
    // E.g. "k2" passes the pattern and comes back "K2"; "AB-1" fails and returns empty.
    return teks.toUpper();
}

std::optional<Mesin> mesinDb(QString* galat) {
    // Not cached; trimmed and compared without case, so " PostgreSQL " picks PostgreSQL and an
    // unset value gives SQLite.
    const QString nama =
        fromEnvOrFile("LUMERA_DB_ENGINE", QStringLiteral("db_engine"), QStringLiteral("sqlite")).trimmed();
    if (nama.compare(QLatin1String("sqlite"), Qt::CaseInsensitive) == 0)
        return Mesin::SQLite;
    if (nama.compare(QLatin1String("postgresql"), Qt::CaseInsensitive) == 0)
        return Mesin::PostgreSQL;
    if (galat)
        *galat = QStringLiteral(
                     "Mesin database \"%1\" tidak dikenal: isi db_engine (atau LUMERA_DB_ENGINE) "
                     "dengan sqlite atau postgresql")
                     .arg(nama);
    return std::nullopt;
}

// The struct is returned even when the port is refused, so a caller must look at galat to notice;
// galat is only written on failure and never cleared.
ServerDb serverDb(QString* galat) {
    ServerDb server;
    server.host = fromEnvOrFile("LUMERA_DB_HOST", QStringLiteral("db_host"), QString()).trimmed();
    server.nama = fromEnvOrFile("LUMERA_DB_NAME", QStringLiteral("db_name"), QString()).trimmed();
    server.user = fromEnvOrFile("LUMERA_DB_USER", QStringLiteral("db_user"), QString()).trimmed();
    const QString port = fromEnvOrFile("LUMERA_DB_PORT", QStringLiteral("db_port"), QString()).trimmed();
    if (!port.isEmpty()) {
        bool ok = false;
        const int nomor = port.toInt(&ok);
        // E.g. "70000" is out of range and "5432x" fails toInt; either leaves port at 0 and sets
        // galat.
        if (ok && nomor > 0 && nomor < 65536)
            server.port = nomor;
        else if (galat)
            *galat = QStringLiteral(
                         "Port server database \"%1\" tidak sah: isi db_port (atau LUMERA_DB_PORT) "
                         "dengan angka 1-65535")
                         .arg(port);
    }
    return server;
}

}  // namespace AppSettings
