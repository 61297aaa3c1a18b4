/*
 * Keeps the logged-in user in a QSettings store under "Lumera", created on first use by store() or
 * replaced by init(). Login writes all four session keys and syncs; logout clears the whole store,
 * syncs, then runs every handler registered through saatLogout in registration order. The last
 * user name lives in a separate "LumeraPerangkat" store opened on each call, so the clear at
 * logout leaves it in place.
 */
#include "core/config/session_manager.h"

#include <QList>
#include <QSettings>
#include <memory>

namespace {
// Function-local statics, so the store and the handler list are created on first use.
std::unique_ptr<QSettings>& handle() {
    static std::unique_ptr<QSettings> settings;
    return settings;
}
const QString kIsLoggedIn = QStringLiteral("isLoggedIn");
const QString kUserId = QStringLiteral("userId");
const QString kUserNama = QStringLiteral("userNama");
const QString kUserRole = QStringLiteral("userRole");

QList<std::function<void()>>& logoutHandlers() {
    static QList<std::function<void()>> handlers;
    return handlers;
}
}  // namespace

void SessionManager::init() {
    handle() = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                           QStringLiteral("Lumera"), QStringLiteral("Lumera"));
}

QSettings& SessionManager::store() {
    // Opened lazily, so callers need not call init() first; a later init() replaces the open
    // store.
    if (!handle())
        init();
    return *handle();
}

void SessionManager::loginUser(int userId, const QString& nama, const QString& role) {
    QSettings& s = store();
    s.setValue(kIsLoggedIn, true);
    s.setValue(kUserId, userId);
    s.setValue(kUserNama, nama);
    s.setValue(kUserRole, role);
    // Synced at once so the session is on disk before the program could exit.
    s.sync();
}

void SessionManager::logout() {
    QSettings& s = store();
    s.clear();
    s.sync();
    for (const auto& handler : logoutHandlers())
        handler();
}

void SessionManager::saatLogout(std::function<void()> handler) {
    logoutHandlers().append(std::move(handler));
}

// With nothing stored these read as: not logged in, id 0, name "Unknown", role "KASIR".
bool SessionManager::isLoggedIn() {
    return store().value(kIsLoggedIn, false).toBool();
}
int SessionManager::userId() {
    return store().value(kUserId, 0).toInt();
}
QString SessionManager::userNama() {
    return store().value(kUserNama, QStringLiteral("Unknown")).toString();
}
QString SessionManager::userRole() {
    return store().value(kUserRole, QStringLiteral("KASIR")).toString();
}

namespace {
// Its own store: logout clears every key of the session's.
const QString kPerangkat = QStringLiteral("LumeraPerangkat");
const QString kLastUsername = QStringLiteral("lastUsername");
}  // namespace

QString SessionManager::lastUsername() {
    const QSettings s(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Lumera"), kPerangkat);
    const QString name = s.value(kLastUsername).toString();
    // A stored empty name counts as none, so "admin" is returned.
    return name.isEmpty() ? QStringLiteral("admin") : name;
}

void SessionManager::rememberUsername(const QString& username) {
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Lumera"), kPerangkat);
    s.setValue(kLastUsername, username);
    s.sync();
}
