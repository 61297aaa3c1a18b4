#pragma once

#include <QObject>
#include <QString>
#include <QTest>
#include <optional>

#include "modules/auth/controller/login_controller.h"

// A login as the login page makes it: the check runs in the thread pool and the answer comes back
// through the event loop. Nothing when no answer came within 20 seconds.
inline std::optional<LoginResult> loginAndWait(const QString& username, const QString& password) {
    QObject context;
    std::optional<LoginResult> result;
    LoginController::instance().loginAsync(&context, username, password,
                                           [&](const LoginResult& r) { result = r; });
    if (!QTest::qWaitFor([&] { return result.has_value(); }, 20000))
        return std::nullopt;
    return result;
}
