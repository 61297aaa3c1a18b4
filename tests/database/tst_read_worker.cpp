#include <QFile>
#include <QTest>
#include <QThread>

#include "database/database_helper.h"
#include "database/latest_read.h"
#include "database/read_worker.h"
#include "support/read_gate.h"
#include "support/test_env.h"

namespace {

Database& db() {
    return DatabaseHelper::instance().database();
}

void pengeluaran(const QString& keterangan) {
    db().insert("pengeluaran", {{"tanggal", "2025-03-05"},
                                {"keterangan", keterangan},
                                {"nominal", 1000.0},
                                {"created_at", "2025-03-05T08:00:00.000"}});
}

// What the worker reads through the connection a controller gets, and where.
struct Bacaan {
    QThread* thread = nullptr;
    qint64 jumlah = -1;
};

Bacaan baca() {
    auto job = std::make_shared<ReadWorker::Job>();
    QFuture<Bacaan> f = ReadWorker::instance().run<Bacaan>(job, [] {
        return Bacaan{QThread::currentThread(),
                      ReadWorker::database().scalar("SELECT COUNT(*) FROM pengeluaran").toLongLong()};
    });
    if (!QTest::qWaitFor([&] { return f.isFinished(); }) || f.resultCount() == 0)
        return {};
    return f.result();
}

// A statement that would run for minutes unless it is stopped.
const char* const kPanjang =
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000000000) SELECT COUNT(*) "
    "FROM n";

}  // namespace

class TestReadWorker : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsOnItsOwnReadOnlyConnection();
    void newestReadWins();
    void droppedRunningReadStops();
    void closeStopsTheReadAndFollowsAReplacedFile();
};

void TestReadWorker::readsOnItsOwnReadOnlyConnection() {
    TestEnv env;
    pengeluaran("Beli galon");
    Bacaan b = baca();
    QVERIFY(b.thread);
    QVERIFY(b.thread != QThread::currentThread());
    QCOMPARE(b.jumlah, 1);

    // The connection is kept and sees what the window thread commits afterwards.
    pengeluaran("Beli plastik");
    b = baca();
    QCOMPARE(b.jumlah, 2);

    // A write sent to the worker's connection is refused and changes nothing.
    auto job = std::make_shared<ReadWorker::Job>();
    QFuture<QString> f = ReadWorker::instance().run<QString>(job, [] {
        try {
            ReadWorker::database().execute("DELETE FROM pengeluaran");
            return QString("terhapus");
        } catch (const DatabaseError& e) {
            return e.message();
        }
    });
    QTRY_VERIFY(f.isFinished());
    QVERIFY2(f.result().contains(db().mesin() == Mesin::PostgreSQL ? "read-only" : "readonly"),
             qPrintable(f.result()));
    QCOMPARE(db().scalar("SELECT COUNT(*) FROM pengeluaran").toInt(), 2);
    // The window thread still gets its own connection.
    QCOMPARE(&ReadWorker::database(), &db());
}

void TestReadWorker::newestReadWins() {
    TestEnv env;
    pengeluaran("Beli galon");
    ReadGate gate;
    LatestRead read;
    QStringList delivered;
    bool bRan = false;
    auto count = [] {
        return std::optional<qint64>(
            ReadWorker::database().scalar("SELECT COUNT(*) FROM pengeluaran").toLongLong());
    };
    read.start<std::optional<qint64>>(count, [&](const auto&) { delivered << "A"; });
    QTRY_COMPARE(gate.arrived(), 1);  // A runs, held at its statement
    read.start<std::optional<qint64>>(
        [&] {
            bRan = true;
            return count();
        },
        [&](const auto&) { delivered << "B"; });
    read.start<std::optional<qint64>>(count, [&](const std::optional<qint64>& n) {
        delivered << QStringLiteral("C=%1").arg(n.value_or(-1));
    });
    QVERIFY(read.busy());
    gate.openAll();
    QTRY_VERIFY(!read.busy());
    QTest::qWait(50);  // a late answer of A would arrive now
    QCOMPARE(delivered, QStringList{"C=1"});
    QVERIFY(!bRan);  // dropped while queued: never run
    QCOMPARE(gate.arrived(), 2);
}

void TestReadWorker::droppedRunningReadStops() {
    TestEnv env;
    LatestRead read;
    std::optional<QString> answer;
    auto work = [] {
        try {
            ReadWorker::database().scalar(kPanjang);
            return std::optional<QString>("selesai");
        } catch (const DatabaseError& e) {
            return std::optional<QString>(e.message());
        }
    };
    read.start<std::optional<QString>>(work, [&](const auto& a) { answer = a; });
    QTRY_VERIFY(ReadWorker::instance().busy());
    QTest::qWait(300);
    QVERIFY(ReadWorker::instance().busy());  // the statement runs, and would for minutes
    read.cancel();
    // Stopped, not run to its end: the worker is free for the next read.
    QTRY_VERIFY(!ReadWorker::instance().busy());
    QVERIFY(!answer);
    QCOMPARE(baca().jumlah, 0);
}

void TestReadWorker::closeStopsTheReadAndFollowsAReplacedFile() {
    TestEnv env;
    const bool server = db().mesin() == Mesin::PostgreSQL;
    const QString snapshot = env.dataDir() + "/snapshot.db";
    if (!server)
        QVERIFY(QFile::copy(env.dbPath(), snapshot));  // no expense yet
    pengeluaran("Beli galon");
    QCOMPARE(baca().jumlah, 1);

    auto job = std::make_shared<ReadWorker::Job>();
    QFuture<QString> f = ReadWorker::instance().run<QString>(job, [] {
        try {
            ReadWorker::database().scalar(kPanjang);
            return QString("selesai");
        } catch (const DatabaseError& e) {
            return e.message();
        }
    });
    QTRY_VERIFY(ReadWorker::instance().busy());
    // What a restore does before it replaces the file: the running read is stopped and its answer is
    // a failure, when close() returns.
    DatabaseHelper::instance().close();
    QVERIFY(f.isFinished());
    QVERIFY2(f.result().contains(server ? "canceling statement" : "interrupt"), qPrintable(f.result()));
    // Replacing the file is the file engine's restore; a server keeps its database.
    if (server)
        return;

    QVERIFY(QFile::remove(env.dbPath()));
    QVERIFY(QFile::copy(snapshot, env.dbPath()));
    db();
    QCOMPARE(baca().jumlah, 0);  // the restored file, not the one that was replaced
}

QTEST_GUILESS_MAIN(TestReadWorker)
#include "tst_read_worker.moc"
