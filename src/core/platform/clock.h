#pragma once

#include <QDateTime>
#include <memory>

// Everything that reads the time reads it here, so tests can fix it.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;

    static Clock& instance();
    // Tests install a fixed clock; nullptr puts the system clock back.
    static void install(std::unique_ptr<Clock> clock);

    // Local time as stored in the file: "yyyy-MM-ddTHH:mm:ss.zzz", no zone.
    static QString timestamp(const QDateTime& time);
    static QString nowTimestamp() { return timestamp(instance().now()); }
};

class SystemClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

class FixedClock : public Clock {
public:
    explicit FixedClock(const QDateTime& time) : m_time(time) {}
    QDateTime now() const override { return m_time; }
    void set(const QDateTime& time) { m_time = time; }
    void advanceMs(qint64 ms) { m_time = m_time.addMSecs(ms); }

private:
    QDateTime m_time;
};
