/*
 * Logs a user in. loginAsync first makes sure the users table exists and, when no "admin" row is
 * found, hashes the configured initial owner password through Background::run and inserts an owner
 * account. It then looks the username up and verifies the password through a second
 * Background::run, and selesai judges the result. selesai also upgrades a matching legacy
 * plain-text record to a fresh hash and opens the session. Every outcome, including database and
 * hashing errors, reaches the caller as a LoginResult through done.
 */
#include "modules/auth/controller/login_controller.h"

#include <QObject>
#include <QtDebug>
#include <exception>

#include "core/config/app_settings.h"
#include "core/config/session_manager.h"
#include "core/platform/clock.h"
#include "core/util/background.h"
#include "database/database_helper.h"
#include "database/password_record.h"

namespace {

// The same text answers both an unknown username and a wrong password, so the message does not
// reveal which accounts exist.
const QString kSalah = QStringLiteral("Username atau password salah!");
const QString kNonaktif = QStringLiteral("Akun ini dinonaktifkan!");
const QString kBerhasil = QStringLiteral("Login Berhasil!");
const QString kAdmin = QStringLiteral("admin");

struct HashAwal {
    QString record;
    QString error;
};

// Runs as background work, so a hashing exception is carried back as text for the callback to
// report instead of being thrown.
HashAwal hitungHashAwal(const QString& initialPassword) {
    try {
        return {PasswordRecord::hashPassword(initialPassword), {}};
    } catch (const std::exception& e) {
        return {{}, QString::fromUtf8(e.what())};
    }
}

// An account is disabled only by a stored number equal to 0; NULL or anything else lets it in.
bool nonaktif(const QVariant& status) {
    // A status of int 0 or double 0.0 is disabled. A string "0", a 1 or a NULL all let the account
    // in.
    if (status.isNull())
        return false;
    switch (status.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
            return status.toDouble() == 0.0;
        default:
            return false;
    }
}

}  // namespace

// A function-local static, built on first use and shared by every caller.
LoginController& LoginController::instance() {
    static LoginController controller;
    return controller;
}

// The raw error goes to the log, and the user sees it behind the "Error Sistem: " prefix.
LoginResult LoginController::gagalSistem(const QString& error) {
    qWarning().noquote() << "Error Login (Controller):" << error;
    return {false, QStringLiteral("Error Sistem: ") + error};
}

// Returns true when no "admin" row exists, meaning the caller must create one. Only one id is read
// to decide this.
bool LoginController::siapkanTabel() {
    Database& db = DatabaseHelper::instance().database();
    db.execute(Dialek::skema(db.mesin(), DatabaseHelper::createUsersTableSql(true)));
    return db
        .query(QStringLiteral("users"), QStringLiteral("username = ?"), {kAdmin}, {}, 1,
               {QStringLiteral("id")})
        .isEmpty();
}

void LoginController::buatAdmin(const QString& record) {
    Database& db = DatabaseHelper::instance().database();
    // Between the read and now nothing else may have added it, but a second "admin" would be refused
    // by the UNIQUE key and turn a good login into an error, so look once more.
    if (!db.query(QStringLiteral("users"), QStringLiteral("username = ?"), {kAdmin}, {}, 1,
                  {QStringLiteral("id")})
             .isEmpty()) {
        return;
    }
    db.insert(QStringLiteral("users"), {{QStringLiteral("username"), kAdmin},
                                        {QStringLiteral("password"), record},
                                        {QStringLiteral("nama_lengkap"), QStringLiteral("Owner Toko")},
                                        {QStringLiteral("role"), QStringLiteral("OWNER")},
                                        {QStringLiteral("status"), 1},
                                        {QStringLiteral("created_at"), Clock::nowTimestamp()}});
}

// The status is kept as a QVariant so nonaktif can check its stored type. The password record is
// kept so it can be verified in the background.
std::optional<LoginController::Akun> LoginController::cariAkun(const QString& username) {
    const auto rows = DatabaseHelper::instance().database().query(
        QStringLiteral("users"), QStringLiteral("username = ?"), {username}, {}, 1);
    if (rows.isEmpty())
        return std::nullopt;
    const QVariantMap& row = rows.first();
    Akun akun;
    akun.id = row.value(QStringLiteral("id")).toInt();
    akun.username = username;
    akun.nama = row.value(QStringLiteral("nama_lengkap")).toString();
    akun.role = row.value(QStringLiteral("role")).toString();
    akun.status = row.value(QStringLiteral("status"));
    akun.stored = row.value(QStringLiteral("password")).toString();
    return akun;
}

// Meant for background work, so exceptions become hasil.error rather than escaping.
LoginController::Pemeriksaan LoginController::periksa(const QString& password, const QString& stored) {
    Pemeriksaan hasil;
    try {
        const auto v = PasswordRecord::verifyPassword(password, stored);
        hasil.match = v.match;
        hasil.legacyPlain = v.legacyPlain;
        // The replacement record is derived here too, so the window thread never runs the slow part.
        if (v.match && v.legacyPlain)
            hasil.recordBaru = PasswordRecord::hashPassword(password);
    } catch (const std::exception& e) {
        hasil.error = QString::fromUtf8(e.what());
    }
    return hasil;
}

LoginResult LoginController::selesai(const Akun& akun, const Pemeriksaan& hasil) {
    if (!hasil.error.isEmpty())
        return gagalSistem(hasil.error);
    if (!hasil.match)
        return {false, kSalah};
    // Checked after the password, so a wrong password on a disabled account learns nothing more.
    if (nonaktif(akun.status))
        return {false, kNonaktif};
    try {
        // The upgrade is written before the session opens. If the update throws, the login reports
        // a system error and no session is set.
        if (hasil.legacyPlain) {
            DatabaseHelper::instance().database().update(QStringLiteral("users"),
                                                         {{QStringLiteral("password"), hasil.recordBaru}},
                                                         QStringLiteral("id = ?"), {akun.id});
        }
        SessionManager::loginUser(akun.id, akun.nama, akun.role);
        SessionManager::rememberUsername(akun.username);
    } catch (const DatabaseError& e) {
        return gagalSistem(e.message());
    } catch (const std::exception& e) {
        return gagalSistem(QString::fromUtf8(e.what()));
    }
    return {true, kBerhasil};
}

void LoginController::loginAsync(QObject* context, const QString& username, const QString& password,
                                 std::function<void(const LoginResult&)> done) {
    // Each database stage catches for itself: an exception must not leave a callback on a worker's way.
    auto dbStage = [done](const std::function<void()>& stage) {
        try {
            stage();
            return true;
        } catch (const DatabaseError& e) {
            done(gagalSistem(e.message()));
        } catch (const std::exception& e) {
            done(gagalSistem(QString::fromUtf8(e.what())));
        }
        return false;
    };

    auto cekAkun = [context, username, password, done, dbStage] {
        // Background::run gets copies of password, stored and the account because its callbacks
        // run after this stage and loginAsync have returned.
        dbStage([&] {
            const auto akun = cariAkun(username);
            if (!akun) {
                done({false, kSalah});
                return;
            }
            const QString stored = akun->stored;
            Background::run<Pemeriksaan>(
                context, [password, stored] { return periksa(password, stored); },
                [akun = *akun, done](const Pemeriksaan& hasil) { done(selesai(akun, hasil)); });
        });
    };

    // When the admin row already exists, the account check runs at once, with no hashing.
    dbStage([&] {
        if (!siapkanTabel()) {
            cekAkun();
            return;
        }
        const QString initial = AppSettings::initialOwnerPassword();
        Background::run<HashAwal>(
            context, [initial] { return hitungHashAwal(initial); },
            [done, dbStage, cekAkun](const HashAwal& awal) {
                if (!awal.error.isEmpty()) {
                    done(gagalSistem(awal.error));
                    return;
                }
                // The account check runs only when the admin insert stage finished; otherwise
                // dbStage has already reported the error.
                if (dbStage([&] { buatAdmin(awal.record); }))
                    cekAkun();
            });
    });
}
