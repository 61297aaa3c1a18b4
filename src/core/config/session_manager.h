#pragma once

#include <QString>

class QSettings;

// Who is logged in, kept in the per-user preference store so it survives a restart.
class SessionManager {
public:
    static void init();
    static void loginUser(int userId, const QString& nama, const QString& role);
    // Clears every key of the program's store, not only the session keys.
    static void logout();

    static bool isLoggedIn();
    static int userId();
    static QString userNama();
    static QString userRole();

    // The user name of the last successful login on this computer ("admin" before the first). Kept
    // apart from the session, so a logout does not forget it.
    static QString lastUsername();
    static void rememberUsername(const QString& username);

private:
    static QSettings& store();
};
