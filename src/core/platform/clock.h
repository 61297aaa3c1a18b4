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
