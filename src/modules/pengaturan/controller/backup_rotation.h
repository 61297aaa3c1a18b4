#pragma once

#include <QDateTime>
#include <QList>

// Which automatic backups stay: the newest of each of the last 24 hours, 7 days, 4 weeks and 12
// months that have one (the same file may stand for an hour, its day, its week and its month). The
// newest backup is always kept, so the only good copy is never deleted; counting only periods that
// have a backup means a shop closed for a month still keeps its copies from before.
namespace BackupRotation {

struct Policy {
    int hourly = 24;
    int daily = 7;
    int weekly = 4;
    int monthly = 12;
};

// The times of the backups to delete, from the times of all backups (any order).
QList<QDateTime> toDelete(const QList<QDateTime>& backups, const Policy& policy = {});

}  // namespace BackupRotation
