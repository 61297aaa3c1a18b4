#pragma once

#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>

class QObject;

// What the login screen shows: status true when the user is now logged in, pesan the text for the user.
struct LoginResult {
    bool status = false;
    QString pesan;
};

// Checks a user name and password against the users table and records the session on success.
// The key derivation is slow on purpose, and the Qt SQL connection belongs to the window thread, so
// a login is three stages: database reads on the calling thread, the password check (and any hashing)
// on a worker, then the writes back on the calling thread; loginAsync() runs the middle stage in the
// thread pool. It never throws.
class LoginController {
public:
    static LoginController& instance();

    // Calls done on the thread of context once the result is there. When context is destroyed first,
    // the attempt is dropped: nothing is written and done is never called.
    void loginAsync(QObject* context, const QString& username, const QString& password,
                    std::function<void(const LoginResult&)> done);

private:
    LoginController() = default;

    // The users row as read before the check; nothing when the user name is unknown.
    struct Akun {
        int id = 0;
        QString username;
        QString nama;
        QString role;
        QVariant status;
        QString stored;
    };
    // Outcome of the slow stage. recordBaru is the new password record for a legacy plain value.
    struct Pemeriksaan {
        bool match = false;
        bool legacyPlain = false;
        QString recordBaru;
        QString error;
    };

    // Stage 1a: the table exists; true when "admin" must be re-created.
    static bool siapkanTabel();
    // Stage 1b (after the initial owner password was hashed, on a worker when asynchronous).
    static void buatAdmin(const QString& record);
    static std::optional<Akun> cariAkun(const QString& username);
    // Stage 2: runs on a worker in loginAsync, so it touches nothing but its arguments.
    static Pemeriksaan periksa(const QString& password, const QString& stored);
    // Stage 3.
    static LoginResult selesai(const Akun& akun, const Pemeriksaan& hasil);

    static LoginResult gagalSistem(const QString& error);
    static QString hashAwal();
};
