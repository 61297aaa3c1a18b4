#pragma once

#include <QString>
#include <functional>

class QObject;

// The first-run setup: the shop's identity into the settings row (id 1) and the owner's name and
// password into the built-in account "admin". Both writes commit together or not at all, so a failed
// save never leaves a named shop whose owner password was not set.
class WelcomeController {
public:
    // The other texts are saved exactly as typed; the password without blanks around it, as the login
    // page will compare it, and an empty one means the installation's initial owner password.
    // True when both writes succeeded (a missing "admin" row still counts as done: the login re-creates it).
    // Refused, with nothing written, unless the settings row still carries the new-installation name.
    static bool simpanRegistrasi(const QString& alamat, const QString& namaPemilik, const QString& namaToko,
                                 const QString& noWaToko, const QString& noWaBos, const QString& password);

    // The same, with the slow password record derived in the thread pool and the writes done on the
    // thread of context; done is not called when context is destroyed first.
    static void simpanRegistrasiAsync(QObject* context, const QString& alamat, const QString& namaPemilik,
                                      const QString& namaToko, const QString& noWaToko,
                                      const QString& noWaBos, const QString& password,
                                      std::function<void(bool)> done);

private:
    struct Record {
        QString record;
        QString error;
    };
    static Record buatRecord(const QString& password);
    static bool tulis(const QString& alamat, const QString& namaPemilik, const QString& namaToko,
                      const QString& noWaToko, const QString& noWaBos, const Record& record);
};
