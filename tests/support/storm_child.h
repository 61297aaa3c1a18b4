#pragma once

#include <unistd.h>
#include <QByteArray>
#include <QRandomGenerator>
#include <QSettings>
#include <QString>

#include "core/config/session_manager.h"

// What a storm's child process (a till that may be killed at any moment) shares with every other.
namespace StormChild {

inline QRandomGenerator& pauseRng() {
    static QRandomGenerator rng(QRandomGenerator::global()->generate());
    return rng;
}

// Up to a millisecond between two statements: transactions stay open long enough to meet another
// writer's, and a kill usually lands inside one.
inline void pauseBetweenStatements() {
    ::usleep(pauseRng().bounded(1000));
}

inline void say(const QString& line) {
    const QByteArray bytes = line.toUtf8() + '\n';
    // One write per line: a line that reached the parent was written whole.
    [[maybe_unused]] const auto written = ::write(STDOUT_FILENO, bytes.constData(), size_t(bytes.size()));
}

// The child's own data folder and preference store, and the owner logged in, as a till at work.
inline void start(const QString& dir) {
    qputenv("LUMERA_DATA_DIR", dir.toUtf8());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir + QStringLiteral("/settings"));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir + QStringLiteral("/settings"));
    SessionManager::init();
    SessionManager::loginUser(1, QStringLiteral("Owner Toko"), QStringLiteral("OWNER"));
}

}  // namespace StormChild
