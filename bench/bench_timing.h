#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QTextStream>
#include <algorithm>
#include <functional>

// The median of repeated runs, in milliseconds: one slow run on a shared machine does not move it.
inline double medianMs(int runs, const std::function<void()>& step) {
    QList<qint64> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        step();
        times << t.nsecsElapsed();
    }
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2) / 1e6;
}

// Once, for a step too long to repeat.
inline double onceMs(const std::function<void()>& step) {
    QElapsedTimer t;
    t.start();
    step();
    return t.nsecsElapsed() / 1e6;
}

// The one stream every row goes to; flushed per row, so a long run shows how far it has come.
inline QTextStream& benchOut() {
    static QTextStream stream(stdout);
    return stream;
}

inline void benchRow(const QString& label, double value, const QString& unit = QStringLiteral("ms")) {
    benchOut() << QStringLiteral("  %1 %2 %3\n").arg(label, -64).arg(value, 10, 'f', 2).arg(unit);
    benchOut().flush();
}
