/*
 * Works out which backup times to delete. The times are sorted newest first. Each period kind
 * (hour, day, ISO week, month) then keeps the newest backup of each of its first N distinct
 * periods, and the overall newest is added. Every time not kept comes back, newest first.
 */
#include "modules/pengaturan/controller/backup_rotation.h"

#include <QSet>
#include <algorithm>
#include <functional>

namespace BackupRotation {

QList<QDateTime> toDelete(const QList<QDateTime>& backups, const Policy& policy) {
    QList<QDateTime> newestFirst = backups;
    std::sort(newestFirst.begin(), newestFirst.end(), std::greater<>());

    QSet<qint64> keep;
    // The walk goes newest first, so the first time met for a key is that period's newest. It
    // stops after count distinct keys, so a count of 0 or less keeps nothing. Kept times are
    // unioned by milliseconds, so equal times share one fate.
    auto keepPerPeriod = [&](int count, const std::function<qint64(const QDateTime&)>& period) {
        QSet<qint64> seen;
        for (const QDateTime& time : std::as_const(newestFirst)) {
            if (seen.size() >= count)
                break;
            const qint64 key = period(time);
            if (seen.contains(key))
                continue;
            seen.insert(key);
            keep.insert(time.toMSecsSinceEpoch());
        }
    };
    keepPerPeriod(policy.hourly,
                  [](const QDateTime& t) { return t.date().toJulianDay() * 24 + t.time().hour(); });
    keepPerPeriod(policy.daily, [](const QDateTime& t) { return t.date().toJulianDay(); });
    keepPerPeriod(policy.weekly, [](const QDateTime& t) {
        int year = 0;
        const int week = t.date().weekNumber(&year);
        return qint64(year) * 100 + week;
    });
    keepPerPeriod(policy.monthly,
                  [](const QDateTime& t) { return qint64(t.date().year()) * 12 + t.date().month(); });
    if (!newestFirst.isEmpty())
        keep.insert(newestFirst.first().toMSecsSinceEpoch());

    QList<QDateTime> out;
    for (const QDateTime& time : std::as_const(newestFirst)) {
        if (!keep.contains(time.toMSecsSinceEpoch()))
            out << time;
    }
    return out;
}

}  // namespace BackupRotation
