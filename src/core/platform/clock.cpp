/*
 * Holds the process-wide clock in one slot that starts as the system clock; install swaps it and
 * falls back to the system clock on nullptr.
 */
#include "core/platform/clock.h"

namespace {
std::unique_ptr<Clock>& slot() {
    static std::unique_ptr<Clock> clock = std::make_unique<SystemClock>();
    return clock;
}
}  // namespace

Clock& Clock::instance() {
    return *slot();
}

void Clock::install(std::unique_ptr<Clock> clock) {
    slot() = clock ? std::move(clock) : std::make_unique<SystemClock>();
}

QString Clock::timestamp(const QDateTime& time) {
    return time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}
