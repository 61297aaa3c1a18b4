// The crash storm: a child process rings up sales, purchases, adjustments, payments and expenses
// through the real controllers on a real file, printing each reference only after its commit
// returned; this process kills it with SIGKILL at random moments (a pause between statements keeps
// most kills inside a transaction), then opens the file the way the program does and checks that
// nothing confirmed is missing, nothing is stored in part and no figure drifted.
// With LUMERA_DB_ENGINE=postgresql (the suite's second run) the child writes to the tests' server
// instead; only the client is killed, and the server must have rolled back whatever it left open.
//
// CTest runs the short form. The long form by hand:
//   LUMERA_STORM_KILLS=5000 QTEST_FUNCTION_TIMEOUT=7200000 ./tst_crash_storm
// LUMERA_STORM_SEED repeats a run; the seed is printed at the start.

#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QSettings>
#include <QTest>

#include "core/config/session_manager.h"
#include "core/platform/clock.h"
#include "database/database_helper.h"
#include "support/shop_operations.h"
#include "support/storm_child.h"
#include "support/test_env.h"

namespace {

const char* const kChildFlag = "--storm-child";

// Child: args are the data folder, the clock's start (seconds since 1970) and the seed.
int runChild(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 5)
        return 2;
    const QString dir = QString::fromLocal8Bit(argv[2]);
    StormChild::start(dir);
    auto clock =
        std::make_unique<FixedClock>(QDateTime::fromSecsSinceEpoch(QByteArray(argv[3]).toLongLong()));
    FixedClock* time = clock.get();
    Clock::install(std::move(clock));
    QRandomGenerator rng(QByteArray(argv[4]).toUInt());
    StormChild::pauseRng().seed(rng.generate());
    Database::setStatementHook(StormChild::pauseBetweenStatements);

    DatabaseHelper::instance().database();
    StormChild::say(QStringLiteral("READY"));
    for (;;) {
        time->advanceMs(1000);
        const auto& op = ShopOperations::all().at(ShopOperations::pick(rng));
        if (const auto done = op.run(rng))
            StormChild::say(done->line());
    }
}

}  // namespace

class TstCrashStorm : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void everyKillLeavesTheFileWhole();
};

void TstCrashStorm::initTestCase() {
    // Every open of the file announces its place; hundreds of them would bury the storm's own report.
    // Installed here, after the test library installed its own, which it passes the rest to.
    static QtMessageHandler testLibrary = nullptr;
    testLibrary =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
            if (!message.startsWith(QLatin1String("DEBUG: LOKASI DATABASE")))
                testLibrary(type, context, message);
        });
}

void TstCrashStorm::everyKillLeavesTheFileWhole() {
    const int kills = ShopOperations::envOr("LUMERA_STORM_KILLS", 200);
    const quint32 seed = ShopOperations::seedFromEnv("LUMERA_STORM_SEED");
    qInfo("crash storm: %d kills, LUMERA_STORM_SEED=%u", kills, seed);
    QRandomGenerator rng(seed);

    TestEnv env;
    ShopOperations::seedShop();
    DatabaseHelper::instance().close();
    const QString wal = env.dbPath() + QStringLiteral("-wal");

    QList<ShopOperations::Done> confirmed;  // every operation any child printed
    int logLeft = 0;
    int beforeReady = 0;
    QElapsedTimer elapsed;
    elapsed.start();
    const qint64 start = TestEnv::defaultTime().toSecsSinceEpoch();
    for (int kill = 0; kill < kills; ++kill) {
        QProcess child;
        child.setStandardErrorFile(QProcess::nullDevice());
        // Each run gets its own day on the clock, so references never meet an earlier run's.
        child.start(QCoreApplication::applicationFilePath(),
                    {QString::fromLatin1(kChildFlag), env.dataDir(),
                     QString::number(start + qint64(kill) * 86400), QString::number(rng.generate())});
        QVERIFY2(child.waitForStarted(), qPrintable(child.errorString()));
        QByteArray out;
        // One kill in ten lands while the file is being opened, the rest while it is being written.
        if (rng.bounded(10) == 0) {
            child.waitForFinished(rng.bounded(60));
        } else {
            // Generous: on a loaded 2-core machine a child has been seen to need more than 10 s to get
            // going. A child that never starts still fails here.
            while (!out.contains("READY\n") && child.state() == QProcess::Running &&
                   child.waitForReadyRead(60000))
                out += child.readAllStandardOutput();
            QVERIFY2(out.contains("READY\n"),
                     qPrintable(QStringLiteral("the child did not start (kill %1)").arg(kill)));
            child.waitForFinished(5 + rng.bounded(200));
        }
        QCOMPARE(child.state(), QProcess::Running);  // a child that stopped by itself met a failure
        child.kill();
        child.waitForFinished();
        out += child.readAllStandardOutput();
        // A kill between the creation of the preference store's lock file and the writing of its owner
        // leaves an empty lock that Qt only takes for stale after 30 s: the next child then waits that
        // long before it can save its session. Nobody runs now, so any lock left there is stale.
        QDirIterator locks(env.dataDir() + QStringLiteral("/settings"), {QStringLiteral("*.lock")},
                           QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (locks.hasNext())
            QFile::remove(locks.next());
        if (!out.contains("READY\n"))
            ++beforeReady;
        if (QFileInfo(wal).size() > 0)
            ++logLeft;

        // Only whole lines were confirmed; a line cut by the kill was not.
        const QList<QByteArray> lines = out.split('\n');
        const qsizetype firstNew = confirmed.size();
        for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
            const QString line = QString::fromUtf8(lines.at(i));
            if (line == QLatin1String("READY"))
                continue;
            confirmed.append(ShopOperations::Done::fromLine(line));
        }

        QStringList faults = ShopInvariants::checkAll();
        // The new references each time, all of them now and then and at the end.
        const bool everything = kill % 25 == 24 || kill + 1 == kills;
        for (qsizetype i = everything ? 0 : firstNew; i < confirmed.size(); ++i) {
            const ShopOperations::Done& done = confirmed.at(i);
            faults += ShopInvariants::checkStored(done.kind, done.ref);
            if (done.kind == QLatin1String("KSR"))
                faults += ShopInvariants::checkSaleTotal(done.ref, done.diskon);
        }
        // The file is opened afresh after every kill, as the program would find it; the server's
        // connection can stay, since the server itself is never killed.
        if (DatabaseHelper::instance().database().mesin() == Mesin::SQLite)
            DatabaseHelper::instance().close();
        if (!faults.isEmpty())
            QFAIL(qPrintable(QStringLiteral("after kill %1 (LUMERA_STORM_SEED=%2):\n%3")
                                 .arg(kill + 1)
                                 .arg(seed)
                                 .arg(faults.join(QLatin1Char('\n')))));
    }
    QVERIFY(!confirmed.isEmpty());
    QMap<QString, int> byKind;
    for (const ShopOperations::Done& done : confirmed)
        ++byKind[done.kind];
    QStringList kinds;
    for (auto it = byKind.cbegin(); it != byKind.cend(); ++it)
        kinds << QStringLiteral("%1 %2").arg(it.key()).arg(it.value());
    qInfo(
        "crash storm: %d kills in %.1f s, %lld confirmed operations (%s), %d kills left a write-ahead log "
        "to recover, %d before the file was open",
        kills, elapsed.elapsed() / 1000.0, qint64(confirmed.size()),
        qPrintable(kinds.join(QStringLiteral(", "))), logLeft, beforeReady);
}

int main(int argc, char** argv) {
    if (argc >= 2 && qstrcmp(argv[1], kChildFlag) == 0)
        return runChild(argc, argv);
    QCoreApplication app(argc, argv);
    TstCrashStorm test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_crash_storm.moc"
