#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QTextStream>
#include <memory>

#include "../tests/support/demo_shop.h"
#include "../tests/support/fixed_clock.h"
#include "core/platform/clock.h"
#include "database/database_helper.h"

// The generated shop of the report benchmarks as their command line asks for it: [years] [sales per
// day] [folder to keep the file in, for a look with the sqlite3 tool; a shop already there is used as it
// is, by the benchmarks that open it with DemoShop::openOrGenerate]. Points the data folder there,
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

// The shop file kept in the data folder from an earlier run, or a new one generated there, with the
// planner's statistics a shop that has run for a while would have. Says on `out` when it generated.
inline Database& keptBenchShop(const DemoShop::Options& o, QTextStream& out) {
    const QString folder = qEnvironmentVariable("LUMERA_DATA_DIR");
    const bool ada = QFileInfo::exists(QDir(folder).filePath(QStringLiteral("lumera.db")));
    Database& db = DatabaseHelper::instance().database();
    if (!ada) {
        const DemoShop::Result shop = DemoShop::generate(db, o);
        out << QStringLiteral("Generated in %1 s: %2 sales, %3 lines\n")
                   .arg(shop.ms / 1000.0, 0, 'f', 1)
                   .arg(shop.sales)
                   .arg(shop.lines);
        db.execute(QStringLiteral("ANALYZE"));
    }
    return db;
}
