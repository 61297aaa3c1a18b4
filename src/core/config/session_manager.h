#pragma once

#include <QString>
#include <functional>

class QSettings;

// Who is logged in, kept in the per-user preference store so it survives a restart.
class SessionManager {
public:
    static void init();
    static void loginUser(int userId, const QString& nama, const QString& role);
    // Clears every key of the program's store, not only the session keys, then runs what was
    // registered with saatLogout.
    static void logout();
    // Work that belongs to whoever is logged in (the sale being rung up) is dropped at logout, so the
    // next person starts clean. The owner registers it here, once: the session knows no module.
    static void saatLogout(std::function<void()> handler);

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
