#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>
#include <functional>

class QObject;

// The accounts that log in. Operations never throw: a refusal or failure answers false with the
// message for the screen. Passwords are stored only as password records, derived in the thread pool
// because the derivation is slow on purpose; stored records never leave this class.
//
// The last active "OWNER" cannot be deleted, disabled or demoted: without one, nobody could open the
// user page or the settings again.
class UserController {
public:
    using Done = std::function<void(bool ok, const QString& pesan)>;

    static UserController& instance();

    // Every account, newest first, with id, username, nama_lengkap, role, status and created_at (never
    // the password); empty with *error set when the read failed.
    QList<QVariantMap> getUsers(QString* error = nullptr);

    // A new "KASIR", status 1. The user name and the password are stored without blanks around them,
    // as the login page compares what is typed; either one empty, or a user name already taken, is
    // refused before anything is derived or written. done runs on the thread of context, and not at
    // all when context is destroyed first.
    void addUser(QObject* context, const QString& username, const QString& password,
                 const QString& namaLengkap, Done done);
    bool updateUser(qint64 id, const QString& namaLengkap, const QString& role, QString* error = nullptr);
    // A password empty after trimming is refused (the page keeps the old one without calling this).
    void changePassword(QObject* context, qint64 id, const QString& password, Done done);
    // Sets status 0 when currentStatus is 1, else 1.
    bool toggleStatus(qint64 id, int currentStatus, QString* error = nullptr);
    bool deleteUser(qint64 id, QString* error = nullptr);

    static QString duplicateMessage(const QString& username);

private:
    UserController() = default;
};
