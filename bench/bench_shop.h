#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <memory>

#include "../tests/support/demo_shop.h"
#include "../tests/support/fixed_clock.h"
#include "core/platform/clock.h"

// The generated shop of the report benchmarks as their command line asks for it: [years] [sales per
// day] [folder to keep the file in, for a look with the sqlite3 tool]. Points the data folder there,
// else at `scratch`, and stops the clock on the evening of the shop's last day.
inline DemoShop::Options benchShop(int argc, char** argv, const QString& scratch) {
    qputenv("LUMERA_DATA_DIR", argc > 3 ? QByteArray(argv[3]) : scratch.toUtf8());
    DemoShop::Options o;
    if (argc > 1)
        o.years = QString::fromLatin1(argv[1]).toInt();
    if (argc > 2)
        o.salesPerDay = QString::fromLatin1(argv[2]).toInt();
    Clock::install(std::make_unique<FixedClock>(QDateTime(o.lastDay, QTime(20, 0))));
    return o;
}
