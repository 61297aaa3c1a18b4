#pragma once

#include "core/platform/clock.h"

// A clock that stands still until the test moves it.
class FixedClock : public Clock {
public:
    explicit FixedClock(const QDateTime& time) : m_time(time) {}
    QDateTime now() const override { return m_time; }
    void set(const QDateTime& time) { m_time = time; }
    void advanceMs(qint64 ms) { m_time = m_time.addMSecs(ms); }

private:
    QDateTime m_time;
};
