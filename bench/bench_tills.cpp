// A till beside the back office, on the shop server: the till stores sales one after another, first
// alone, then while a second program (the back-office computer, a process of its own with its own
// connection) runs the year-wide reports and analytics in a loop: the year's revenue, its revenue and
// profit (Rugi Laba), its top items, its revenue trend and the kasbon analysis. Each sale's commit
// time, median and slowest, both ways in the same run. Goal: the reports add at most a frame (16 ms)
// to the median sale and no long stall.
//
// Arguments: [years] [sales per day] [items] [sales measured]. The shop is generated in a file and
// restored into the server the way "Restore DB" does. The server: LUMERA_DB_HOST (and _PORT, _USER)
// from the environment, else a throw-away one started with tests/support/pg_server.sh and removed at
// the end.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <atomic>
#include <memory>
#include <thread>

#include "../tests/support/demo_shop.h"
#include "../tests/support/fixed_clock.h"
#include "bench_sale.h"
#include "bench_server.h"
#include "bench_timing.h"
#include "core/config/session_manager.h"
#include "core/platform/clock.h"
#include "database/database_helper.h"
#include "database/read_worker.h"
#include "database/salinan_server.h"
#include "modules/barang/controller/barang_controller.h"
#include "modules/kasir/controller/kasir_controller.h"
#include "modules/laporan/controller/laporan_controller.h"
#include "modules/member/controller/member_controller.h"

namespace {

const char* const kKantorFlag = "--kantor";

// The back office: every year-wide report in turn, until killed; one line per round.
int runKantor(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    const QDate lastDay = QDate::fromString(QString::fromLatin1(argv[2]), Qt::ISODate);
    Clock::install(std::make_unique<FixedClock>(QDateTime(lastDay, QTime(20, 0))));
    SessionManager::init();
    SessionManager::loginUser(1, QStringLiteral("Kantor"), QStringLiteral("OWNER"));
    auto& lc = LaporanController::instance();
    const QString today = lastDay.toString(Qt::ISODate);
    const QString year = QDate(lastDay.year(), 1, 1).toString(Qt::ISODate);
    DatabaseHelper::instance().database();
    QTextStream out(stdout);
    out << "READY\n";
    out.flush();
    for (;;) {
        QElapsedTimer t;
        t.start();
        const bool ok = lc.getLaporanOmset(year, today) && lc.getLaporanOmsetLaba(year, today) &&
                        lc.getTopBarang(year, today, QStringLiteral("qty")) &&
                        lc.getTopBarang(year, today, QStringLiteral("omset")) &&
                        lc.getTrenOmset(year, today) && lc.getAnalisaKasbon();
        if (!ok)
            return 3;
        out << "ROUND " << t.nsecsElapsed() / 1e6 << "\n";
        out.flush();
    }
}

// A paid 5-line sale, the size of an ordinary one, to a member now and then.
SimpanTransaksiInput someSale(QRandomGenerator& rng) {
    const QList<MemberModel>& members = MemberController::instance().members();
    const MemberModel* member = rng.bounded(3) == 0 ? &members.at(rng.bounded(int(members.size()))) : nullptr;
    return benchSale(rng, BarangController::instance().items(), 5, 3, member);
}

struct Times {
    double median = 0;
    double p95 = 0;
    double max = 0;
};

// `count` sales, each timed from the call to its commit; the clock moves a second per sale, as a till's
// does, so each takes the number of its own second.
Times sales(int count, QRandomGenerator& rng, FixedClock& clock) {
    QList<double> times;
    for (int i = 0; i < count; ++i) {
        clock.advanceMs(1000);
        const SimpanTransaksiInput in = someSale(rng);
        SimpanTransaksiResult result;
        times << onceMs([&] {
            QString error;
            if (!KasirController::instance().simpanTransaksi(in, &result, &error))
                qFatal("sale not stored: %s", qPrintable(error));
        });
    }
    std::sort(times.begin(), times.end());
    return {times.at(times.size() / 2), times.at(times.size() * 95 / 100), times.last()};
}

// Whether any connection waits for a lock while the till sells: the server's own view of its
// connections, sampled every 5 ms on a connection of its own, on a thread of its own.
class LockWatch {
public:
    void start() {
        m_thread = std::thread([this] { run(); });
    }
    void stop() {
        m_stop = true;
        m_thread.join();
    }
    int samples() const { return m_samples; }
    int waiting() const { return m_waiting; }
    QStringList statements() const { return QStringList(m_statements.cbegin(), m_statements.cend()); }

private:
    void run() {
        const QString name = QStringLiteral("bench-pantau");
        DatabaseHelper::bukaServer(name, true);
        {
            QSqlQuery q(QSqlDatabase::database(name));
            while (!m_stop) {
                if (!q.exec(QStringLiteral(
                        "SELECT wait_event, left(query, 80) FROM pg_stat_activity WHERE datname = "
                        "current_database() AND pid <> pg_backend_pid() AND wait_event_type = 'Lock'")))
                    qFatal("lock watch: %s", qPrintable(q.lastError().text()));
                ++m_samples;
                bool any = false;
                while (q.next()) {
                    any = true;
                    m_statements.insert(q.value(0).toString() + QStringLiteral(": ") + q.value(1).toString());
                }
                if (any)
                    ++m_waiting;
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }
        QSqlDatabase::removeDatabase(name);
    }

    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    int m_samples = 0;
    int m_waiting = 0;
    QSet<QString> m_statements;
};

void adminCommand(const QString& sql) {
    const QString name = QStringLiteral("bench-admin");
    {
        const QByteArray wanted = qgetenv("LUMERA_DB_NAME");
        qputenv("LUMERA_DB_NAME", "postgres");
        DatabaseHelper::bukaServer(name, false);
        qputenv("LUMERA_DB_NAME", wanted);
        QSqlQuery q(QSqlDatabase::database(name));
        if (!q.exec(sql))
            qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    }
    QSqlDatabase::removeDatabase(name);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && qstrcmp(argv[1], kKantorFlag) == 0)
        return runKantor(argc, argv);
    QCoreApplication app(argc, argv);
    QTemporaryDir dir, config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    qputenv("LUMERA_INITIAL_OWNER_PASSWORD", "bench");
    SessionManager::init();
    DemoShop::Options o;
    o.years = 1;
    o.items = 5000;
    o.members = 2000;
    if (argc > 1)
        o.years = QString::fromLatin1(argv[1]).toInt();
    if (argc > 2)
        o.salesPerDay = QString::fromLatin1(argv[2]).toInt();
    if (argc > 3)
        o.items = QString::fromLatin1(argv[3]).toInt();
    const int measured = argc > 4 ? QString::fromLatin1(argv[4]).toInt() : 200;
    auto clockOwned = std::make_unique<FixedClock>(QDateTime(o.lastDay, QTime(20, 0)));
    FixedClock& clock = *clockOwned;
    Clock::install(std::move(clockOwned));

    // The shop, generated in a file.
    qputenv("LUMERA_DB_ENGINE", "sqlite");
    qputenv("LUMERA_DATA_DIR", dir.path().toUtf8());
    const DemoShop::Result shop = DemoShop::generate(DatabaseHelper::instance().database(), o);
    DatabaseHelper::instance().close();
    const QString file = QDir(dir.path()).filePath(QStringLiteral("lumera.db"));
    benchOut() << QStringLiteral("Shop: %1 items, %2 years, %3 sales, %4 lines, %5 ledger rows\n")
                      .arg(o.items)
                      .arg(o.years)
                      .arg(shop.sales)
                      .arg(shop.lines)
                      .arg(shop.ledger);

    // Onto the server, through the program's own restore.
    QString started;
    if (qEnvironmentVariableIsEmpty("LUMERA_DB_HOST")) {
        started = QStringLiteral("/tmp/lumera-pg-tills-%1").arg(QCoreApplication::applicationPid());
        if (!BenchServer::start(started))
            qFatal("the throw-away server did not start");
        qputenv("LUMERA_DB_HOST", started.toUtf8());
        qputenv("LUMERA_DB_USER", "lumera");
    }
    qputenv("LUMERA_DB_ENGINE", "postgresql");
    const QString name = QStringLiteral("lumera_tills_%1").arg(QCoreApplication::applicationPid());
    adminCommand(QStringLiteral("CREATE DATABASE ") + name);
    qputenv("LUMERA_DB_NAME", name.toUtf8());
    DatabaseHelper::instance().database();  // the schema, as at a first start
    DatabaseHelper::instance().close();
    const double restoreMs = onceMs([&] {
        if (const QString error = SalinanServer::dariFile(file); !error.isEmpty())
            qFatal("restore: %s", qPrintable(error));
    });
    // A server that has run for a while has its statistics and its visibility map.
    DatabaseHelper::instance().database().execute(QStringLiteral("VACUUM ANALYZE"));
    benchOut() << QStringLiteral("Restored into the server in %1 s\n").arg(restoreMs / 1000.0, 0, 'f', 1);
    benchOut().flush();

    SessionManager::loginUser(1, QStringLiteral("Kasir"), QStringLiteral("OWNER"));
    BarangController::instance().loadBarang();
    MemberController::instance().loadMembers();
    QRandomGenerator rng(11);
    sales(20, rng, clock);  // the statements prepared, the rows cached
    // The watch runs both ways, so that its own queries weigh on both alike.
    LockWatch watchAlone;
    watchAlone.start();
    const Times alone = sales(measured, rng, clock);
    watchAlone.stop();

    // The back office starts, reads a first round, and keeps reading while the till sells again.
    QProcess kantor;
    kantor.setProcessChannelMode(QProcess::SeparateChannels);
    kantor.setStandardErrorFile(QProcess::nullDevice());
    kantor.start(QCoreApplication::applicationFilePath(),
                 {QString::fromLatin1(kKantorFlag), o.lastDay.toString(Qt::ISODate)});
    QByteArray out;
    auto rounds = [&out] { return out.count("ROUND "); };
    while (rounds() < 1 && kantor.waitForReadyRead(120000))
        out += kantor.readAllStandardOutput();
    if (rounds() < 1)
        qFatal("the back office read nothing");
    const int before = rounds();
    LockWatch watch;
    watch.start();
    QElapsedTimer during;
    during.start();
    const Times withReports = sales(measured, rng, clock);
    const double duringMs = during.elapsed();
    watch.stop();
    while (kantor.waitForReadyRead(10))
        out += kantor.readAllStandardOutput();
    const int roundsDuring = rounds() - before;
    kantor.kill();
    kantor.waitForFinished();
    QList<double> roundMs;
    for (const QByteArray& line : out.split('\n'))
        if (line.startsWith("ROUND "))
            roundMs << line.mid(6).toDouble();
    std::sort(roundMs.begin(), roundMs.end());

    benchOut() << QStringLiteral("\nSale stored (5 lines), %1 sales each way, ms:\n").arg(measured);
    benchRow(QStringLiteral("alone: median"), alone.median);
    benchRow(QStringLiteral("alone: 95th percentile"), alone.p95);
    benchRow(QStringLiteral("alone: slowest"), alone.max);
    benchRow(QStringLiteral("during the year reports: median"), withReports.median);
    benchRow(QStringLiteral("during the year reports: 95th percentile"), withReports.p95);
    benchRow(QStringLiteral("during the year reports: slowest"), withReports.max);
    benchRow(QStringLiteral("added at the median (goal < 16)"), withReports.median - alone.median);
    benchRow(QStringLiteral("back office: one round of the year reports, median"),
             roundMs.at(roundMs.size() / 2));
    benchRow(QStringLiteral("back office: rounds finished while the till sold"), roundsDuring, QString());
    benchRow(QStringLiteral("till: time selling with the reports running"), duringMs);
    benchRow(QStringLiteral("lock waits seen alone (samples with one, of %1)").arg(watchAlone.samples()),
             watchAlone.waiting(), QString());
    benchRow(
        QStringLiteral("lock waits seen with the reports (samples with one, of %1)").arg(watch.samples()),
        watch.waiting(), QString());
    for (const QString& statement : watchAlone.statements() + watch.statements())
        benchOut() << QStringLiteral("    waiting: %1\n").arg(statement);

    ReadWorker::instance().shutdown();
    DatabaseHelper::instance().close();
    adminCommand(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(name));
    BenchServer::stop();
    return 0;
}
