#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <csignal>
#include <exception>
#include <utility>

#include "bench_timing.h"

// A throw-away server a bench starts (tests/support/pg_server.sh), stopped on every way out: a normal
// end, a qFatal, an escaped exception or an interrupt. A bench that stops half-way must not leave a
// server running.
namespace BenchServer {

inline QString& folder() {
    static QString started;
    return started;
}

inline QtMessageHandler& previousHandler() {
    static QtMessageHandler handler = nullptr;
    return handler;
}

inline void stop() {
    if (folder().isEmpty())
        return;
    const QString started = std::exchange(folder(), QString());
    QProcess::execute(
        QStringLiteral("bash"),
        {QStringLiteral(LUMERA_SOURCE_DIR "/tests/support/pg_server.sh"), QStringLiteral("stop"), started});
}

inline void stopOnFatal(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg) {
        benchOut() << message << '\n';
        benchOut().flush();
        stop();
    }
    previousHandler()(type, context, message);
}

inline void stopOnSignal(int sig) {
    // Not async-signal-safe, but the run is being abandoned anyway; leaving the server is worse.
    stop();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

// Starts a server in `started` and watches for an early end; false when it did not start.
inline bool start(const QString& started) {
    previousHandler() = qInstallMessageHandler(&stopOnFatal);
    std::set_terminate([] {
        stop();
        std::abort();
    });
    std::signal(SIGINT, &stopOnSignal);
    std::signal(SIGTERM, &stopOnSignal);
    std::signal(SIGHUP, &stopOnSignal);
    folder() = started;
    return QProcess::execute(QStringLiteral("bash"),
                             {QStringLiteral(LUMERA_SOURCE_DIR "/tests/support/pg_server.sh"),
                              QStringLiteral("start"), started}) == 0;
}

}  // namespace BenchServer
