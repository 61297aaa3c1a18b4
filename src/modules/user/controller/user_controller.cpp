/*
 * Implements the account operations. Each write first checks the KelolaUser permission through
 * HakAkses, then hands a lambda to tulis, which runs it inside one database transaction and turns
 * a Ditolak or a DatabaseError into false plus a message. addUser and changePassword derive the
 * password record through Background::run with buatRecord and open the write transaction only in
 * the completion callback. jagaOwnerTerakhir is called inside the same transaction as the
 * demotion, disabling or deletion, so the count of the other active owners and the write happen
 * together.
 */
#include "modules/user/controller/user_controller.h"

#include <QtDebug>
#include <exception>

#include "core/config/hak_akses.h"
#include "core/util/background.h"
#include "database/database_helper.h"
#include "database/dialek.h"
#include "database/password_record.h"

namespace {

const QString kOwner = QStringLiteral("OWNER");
// Used whenever the id matches no row: the guard finds nothing, or an update or remove touches
// zero rows.
const QString kTidakAda = QStringLiteral("User tidak ditemukan!");

// A refusal found inside a transaction: it rolls back and the message goes to the screen as is.
struct Ditolak {
    QString pesan;
};

// The result of the background derivation. Callers look at error before using record; an empty
// error means the derivation did not throw.
struct Record {
    QString record;
    QString error;
};

// Catches std::exception so that a failure travels back to the callback as data in Record instead
// of as an exception out of the background task.
Record buatRecord(const QString& password) {
    try {
        return {PasswordRecord::hashPassword(password), {}};
    } catch (const std::exception& e) {
        return {{}, QString::fromUtf8(e.what())};
    }
}

// Callers may pass a null pointer, and the text is then dropped.
void setError(QString* error, const QString& text) {
    if (error)
        *error = text;
}

// The query yields a value only when a row matches. An invalid result means the name is free; the
// match is on the exact text given.
bool usernameDipakai(Database& db, const QString& username) {
    return db.scalar(QStringLiteral("SELECT 1 FROM users WHERE username = ?"), {username}).isValid();
}

// Refuses when the account is the only active OWNER left. Active is what the login lets in: anything
// but a stored number 0.
void jagaOwnerTerakhir(Database& db, qint64 id, const QString& aksi) {
    // An engine-specific SQL expression for "status is not a stored number 0". It is spliced into
    // both queries so the row check and the count use the same test.
    const QString aktif = Dialek::bukanAngkaNol(db.mesin(), QStringLiteral("status"));
    const auto rows =
        db.rawQuery(QStringLiteral("SELECT role, %1 AS aktif FROM users WHERE id = ?").arg(aktif), {id});
    if (rows.isEmpty())
        throw Ditolak{kTidakAda};
    // Only an active OWNER needs protecting. For a KASIR, an ADMIN or an inactive OWNER the guard
    // returns and the write goes on.
    if (rows.first().value(QStringLiteral("role")).toString() != kOwner ||
        !rows.first().value(QStringLiteral("aktif")).toBool())
        return;
    // Counts the other active owners. Example: active OWNERs with ids 1 and 4. For id 1, lain is 1
    // and the change passes; after that, for id 4, lain is 0 and the change is refused.
    const int lain =
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM users WHERE id <> ? AND role = ? AND %1").arg(aktif),
                  {id, kOwner})
            .toInt();
    if (lain == 0)
        throw Ditolak{QStringLiteral("Tidak bisa %1 user ini: ia satu-satunya OWNER yang aktif, tanpa OWNER "
                                     "halaman Data User dan Pengaturan tidak bisa dibuka lagi.")
                          .arg(aksi)};
}

// Runs one write; a refusal or a database failure becomes the message and false.
template <typename Fn>
bool tulis(QString* error, Fn&& fn) {
    try {
        Database& db = DatabaseHelper::instance().database();
        // Anything fn throws leaves through transaction, which the Ditolak comment relies on to
        // roll the write back. True is reported only after fn returns normally.
        db.transaction([&] { fn(db); });
        return true;
    } catch (const Ditolak& d) {
        setError(error, d.pesan);
    } catch (const DatabaseError& e) {
        // failed gets no error pointer here; the message for the screen is built on the next line
        // with a fixed prefix.
        failed(e, nullptr);
        setError(error, QStringLiteral("Gagal menyimpan user: ") + e.message());
    }
    return false;
}

}  // namespace

// A function-local static, built on the first call; C++ makes that first construction happen once
// even across threads.
UserController& UserController::instance() {
    static UserController controller;
    return controller;
}

QString UserController::duplicateMessage(const QString& username) {
    return QStringLiteral("Gagal! Username %1 sudah dipakai.").arg(username);
}

// The columns are named so that the password column is never fetched. "id DESC" gives the newest
// accounts first.
QList<QVariantMap> UserController::getUsers(QString* error) {
    try {
        return DatabaseHelper::instance().database().query(
            QStringLiteral("users"), {}, {}, QStringLiteral("id DESC"), -1,
            {QStringLiteral("id"), QStringLiteral("username"), QStringLiteral("nama_lengkap"),
             QStringLiteral("role"), QStringLiteral("status"), QStringLiteral("created_at")});
    } catch (const DatabaseError& e) {
        failed(e, error);
        return {};
    }
}

void UserController::addUser(QObject* context, const QString& username, const QString& password,
                             const QString& namaLengkap, Done done) {
    // A refusal calls done synchronously, so done can run before addUser returns.
    if (QString pesan; !HakAkses::periksa(HakAkses::Operasi::KelolaUser, &pesan)) {
        done(false, pesan);
        return;
    }
    const QString user = username.trimmed();
    const QString pw = password.trimmed();
    if (user.isEmpty() || pw.isEmpty()) {
        done(false, QStringLiteral("Username dan Password wajib diisi!"));
        return;
    }
    // This is a quick check before the slow derivation. The lambda returns false both when the
    // name is free and when the read failed, so the error string tells the two cases apart.
    QString error;
    const bool dipakai = [&] {
        try {
            return usernameDipakai(DatabaseHelper::instance().database(), user);
        } catch (const DatabaseError& e) {
            failed(e, &error);
            return false;
        }
    }();
    if (!error.isEmpty()) {
        done(false, QStringLiteral("Gagal menyimpan user: ") + error);
        return;
    }
    if (dipakai) {
        done(false, duplicateMessage(user));
        return;
    }
    // The derivation captures only pw. The completion lambda owns user, namaLengkap and done by
    // value, because addUser has returned long before it runs.
    Background::run<Record>(
        context, [pw] { return buatRecord(pw); },
        [user, namaLengkap, done = std::move(done)](const Record& record) {
            // When the derivation fails, nothing is written.
            if (!record.error.isEmpty()) {
                done(false, QStringLiteral("Gagal menyimpan user: ") + record.error);
                return;
            }
            QString error;
            const bool ok = tulis(&error, [&](Database& db) {
                // Looked at again: the name may have been taken while the record was derived.
                if (usernameDipakai(db, user))
                    throw Ditolak{duplicateMessage(user)};
                // New accounts are always KASIR with status 1. namaLengkap is stored as given,
                // untrimmed.
                db.insert(QStringLiteral("users"), {{QStringLiteral("username"), user},
                                                    {QStringLiteral("password"), record.record},
                                                    {QStringLiteral("nama_lengkap"), namaLengkap},
                                                    {QStringLiteral("role"), QStringLiteral("KASIR")},
                                                    {QStringLiteral("status"), 1}});
            });
            done(ok, error);
        });
}

// Keeping or setting OWNER cannot lower the owner count, so the guard runs only for other roles.
// Because the guard looks at the stored role, renaming a KASIR to KASIR passes.
bool UserController::updateUser(qint64 id, const QString& namaLengkap, const QString& role, QString* error) {
    if (!HakAkses::periksa(HakAkses::Operasi::KelolaUser, error))
        return false;
    return tulis(error, [&](Database& db) {
        if (role != kOwner)
            jagaOwnerTerakhir(db, id, QStringLiteral("mengubah jabatan"));
        if (db.update(QStringLiteral("users"),
                      {{QStringLiteral("nama_lengkap"), namaLengkap}, {QStringLiteral("role"), role}},
                      QStringLiteral("id = ?"), {id}) == 0)
            throw Ditolak{kTidakAda};
    });
}

// The id is not checked before the slow derivation. An unknown id shows up only when the update
// inside tulis touches zero rows.
void UserController::changePassword(QObject* context, qint64 id, const QString& password, Done done) {
    if (QString pesan; !HakAkses::periksa(HakAkses::Operasi::KelolaUser, &pesan)) {
        done(false, pesan);
        return;
    }
    const QString pw = password.trimmed();
    if (pw.isEmpty()) {
        done(false, QStringLiteral("Password tidak boleh kosong!"));
        return;
    }
    Background::run<Record>(
        context, [pw] { return buatRecord(pw); },
        [id, done = std::move(done)](const Record& record) {
            if (!record.error.isEmpty()) {
                done(false, QStringLiteral("Gagal menyimpan user: ") + record.error);
                return;
            }
            QString error;
            const bool ok = tulis(&error, [&](Database& db) {
                if (db.update(QStringLiteral("users"), {{QStringLiteral("password"), record.record}},
                              QStringLiteral("id = ?"), {id}) == 0)
                    throw Ditolak{kTidakAda};
            });
            done(ok, error);
        });
}

bool UserController::toggleStatus(qint64 id, int currentStatus, QString* error) {
    if (!HakAkses::periksa(HakAkses::Operasi::KelolaUser, error))
        return false;
    // Any currentStatus other than 1, including 0 or 2, becomes 1. The value comes from the
    // caller's view, not from a fresh read.
    const int baru = currentStatus == 1 ? 0 : 1;
    return tulis(error, [&](Database& db) {
        // Only disabling can take away an active owner, so enabling skips the guard.
        if (baru == 0)
            jagaOwnerTerakhir(db, id, QStringLiteral("menonaktifkan"));
        if (db.update(QStringLiteral("users"), {{QStringLiteral("status"), baru}}, QStringLiteral("id = ?"),
                      {id}) == 0)
            throw Ditolak{kTidakAda};
    });
}

bool UserController::deleteUser(qint64 id, QString* error) {
    if (!HakAkses::periksa(HakAkses::Operasi::KelolaUser, error))
        return false;
    return tulis(error, [&](Database& db) {
        // The guard always runs here. It returns early unless this row is the last active OWNER,
        // and refuses with kTidakAda when the id is unknown.
        jagaOwnerTerakhir(db, id, QStringLiteral("menghapus"));
        if (db.remove(QStringLiteral("users"), QStringLiteral("id = ?"), {id}) == 0)
            throw Ditolak{kTidakAda};
    });
}
