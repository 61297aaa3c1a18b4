/*
 * Saves the first-run registration: the shop details into pengaturan row 1, and the owner's name
 * and password record onto the "admin" user, in one transaction. The password is first trimmed, or
 * replaced by the initial owner password when empty. buatRecord derives the record and catches
 * exceptions into Record::error, then tulis writes it. simpanRegistrasi does all of this on the
 * calling thread, while simpanRegistrasiAsync derives the record through Background::run and calls
 * tulis in the callback.
 */
#include "modules/welcome/controller/welcome_controller.h"

#include <QtDebug>
#include <exception>

#include "core/config/app_settings.h"
#include "core/config/startup.h"
#include "core/util/background.h"
#include "database/database_helper.h"
#include "database/dialek.h"
#include "database/password_record.h"
#include "modules/pengaturan/controller/pengaturan_controller.h"

// Catches std::exception so a derivation failure comes back as Record::error instead of throwing.
WelcomeController::Record WelcomeController::buatRecord(const QString& password) {
    try {
        return {PasswordRecord::hashPassword(password), {}};
    } catch (const std::exception& e) {
        return {{}, QString::fromUtf8(e.what())};
    }
}

bool WelcomeController::tulis(const QString& alamat, const QString& namaPemilik, const QString& namaToko,
                              const QString& noWaToko, const QString& noWaBos, const Record& record) {
    // A derivation failure is logged and nothing is written.
    if (!record.error.isEmpty()) {
        qWarning().noquote() << "Error simpan registrasi:" << record.error;
        return false;
    }
    try {
        Database& db = DatabaseHelper::instance().database();
        const bool disimpan =
            db.transaction([&] {
                // Read inside the writing transaction: a shop that got its name meanwhile (another copy of
                // the program, a restore) is never renamed, nor its owner's password replaced.
                const QVariant nama =
                    db.scalar(QStringLiteral("SELECT nama_toko FROM pengaturan WHERE id = ?") +
                                  Dialek::kunciBaris(db.mesin()),
                              {1});
                // Goes on only when row 1 exists and still carries Startup::kNamaTokoBaru.
                // Returning false from the lambda makes disimpan false with no update run.
                if (!nama.isValid() || nama.toString() != Startup::kNamaTokoBaru) {
                    qWarning().noquote()
                        << "Error simpan registrasi: toko ini sudah terdaftar, tidak ada yang diubah";
                    return false;
                }
                db.update(QStringLiteral("pengaturan"),
                          {{QStringLiteral("nama_toko"), namaToko},
                           {QStringLiteral("alamat_toko"), alamat},
                           {QStringLiteral("no_wa_toko"), noWaToko},
                           {QStringLiteral("no_wa_bos"), noWaBos}},
                          QStringLiteral("id = ?"), {1});
                // The owner account is found by the username "admin".
                db.update(QStringLiteral("users"),
                          {{QStringLiteral("password"), record.record},
                           {QStringLiteral("nama_lengkap"), namaPemilik}},
                          QStringLiteral("username = ?"), {QStringLiteral("admin")});
                return true;
            });
        // The reset runs only after the transaction has reported the write.
        if (disimpan)
            PengaturanController::instance().reset();
        return disimpan;
    } catch (const DatabaseError& e) {
        qWarning().noquote() << "Error simpan registrasi:" << e.message();
    } catch (const std::exception& e) {
        qWarning().noquote() << "Error simpan registrasi:" << e.what();
    }
    return false;
}

namespace {
// The login page trims what is typed before checking it, so a password saved with blanks around it
// could never be entered again: store it the way it will be typed there.
QString passwordDisimpan(const QString& typed) {
    const QString password = typed.trimmed();
    // Example: "  abc " is stored as "abc", and "   " falls back to
    // AppSettings::initialOwnerPassword().
    return password.isEmpty() ? AppSettings::initialOwnerPassword() : password;
}
}  // namespace

bool WelcomeController::simpanRegistrasi(const QString& alamat, const QString& namaPemilik,
                                         const QString& namaToko, const QString& noWaToko,
                                         const QString& noWaBos, const QString& password) {
    // Here the slow derivation runs on the calling thread before tulis.
    return tulis(alamat, namaPemilik, namaToko, noWaToko, noWaBos, buatRecord(passwordDisimpan(password)));
}

void WelcomeController::simpanRegistrasiAsync(QObject* context, const QString& alamat,
                                              const QString& namaPemilik, const QString& namaToko,
                                              const QString& noWaToko, const QString& noWaBos,
                                              const QString& password, std::function<void(bool)> done) {
    // Trimmed on the calling thread, so the background lambda needs only pw.
    const QString pw = passwordDisimpan(password);
    Background::run<Record>(
        context, [pw] { return buatRecord(pw); },
        [=, done = std::move(done)](const Record& record) {
            done(tulis(alamat, namaPemilik, namaToko, noWaToko, noWaBos, record));
        });
}
