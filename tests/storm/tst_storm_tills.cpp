// Several tills on one shop server at once: three client processes, each a till of its own name, ring
// up sales, purchases, returns, stock adjustments and counts, kasbon sales and payments, supplier
// payments, drawer expenses and shifts through the real controllers, on a shop of five items, three
// members and two suppliers, so that they meet on the same rows all the time. Each till prints an
// operation only after its commit returned. Now and then this process kills one of them with SIGKILL
// and starts it again; right after each kill, with the other tills still writing, it checks the
// shop through its own connection, in one snapshot: every confirmed operation whole, stock equal to
// the last ledger balance, each ledger row starting from the balance before it, kasbon and supplier
// debt equal to their histories, no number stored twice and none confirmed to two tills.
//
// Only on the server engine: on the file one writer at a time is the file's own rule.
//
// CTest runs the short form on the tests' server. The long form by hand, on a server of one's own:
//   S=/tmp/lumera-pg-storm; bash tests/support/pg_server.sh start $S
//   export LUMERA_DB_ENGINE=postgresql LUMERA_DB_HOST=$S LUMERA_DB_USER=lumera
//   LUMERA_STORM_OPS=6000 LUMERA_STORM_KILLS=150 QTEST_FUNCTION_TIMEOUT=7200000 build/tests/tst_storm_tills
//   bash tests/support/pg_server.sh stop $S
// LUMERA_STORM_CLIENTS sets the number of tills (3), LUMERA_STORM_SEED repeats the choices of a run
// (the interleaving of the tills never repeats).

#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QSettings>
#include <QTest>
#include <memory>

#include "core/config/session_manager.h"
#include "core/platform/clock.h"
#include "database/database_helper.h"
#include "support/koneksi_lain.h"
#include "support/shop_operations.h"
#include "support/storm_child.h"
#include "support/test_env.h"

namespace {

const char* const kTillFlag = "--till";

// What the tills do: every writer of the shop's daily work. New items and imports stay out, so the
// few items stay few.
const QStringList& operationNames() {
    static const QStringList names{
        QStringLiteral("penjualan tunai"),
        QStringLiteral("penjualan kasbon"),
        QStringLiteral("penjualan tunai pakai poin"),
        QStringLiteral("penjualan kasbon pakai poin"),
        QStringLiteral("pembelian"),
        QStringLiteral("penyesuaian stok"),
        QStringLiteral("bayar kasbon"),
        QStringLiteral("bayar hutang supplier"),
        QStringLiteral("pengeluaran"),
        QStringLiteral("retur"),
        QStringLiteral("retur penjualan pakai poin"),
        QStringLiteral("retur penjualan kasbon"),
        QStringLiteral("ubah isi pak dan dus"),
        QStringLiteral("stock opname"),
        QStringLiteral("buka shift"),
        QStringLiteral("kas masuk/keluar shift"),
        QStringLiteral("hitung laci shift"),
        QStringLiteral("tutup shift"),
    };
    return names;
}

// A till: args are its own folder (preference store) and the seed; its name comes with the
// environment, as an installation's would.
int runTill(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 4)
        return 2;
    const QString dir = QString::fromLocal8Bit(argv[2]);
    StormChild::start(dir);
    // The wall clock, shared by all tills as on a real shop's computers, but standing still while one
    // operation runs, so an operation knows the references it took from it.
    auto clock = std::make_unique<FixedClock>(QDateTime::currentDateTime());
    FixedClock* time = clock.get();
    Clock::install(std::move(clock));
    QRandomGenerator rng(QByteArray(argv[3]).toUInt());
    StormChild::pauseRng().seed(rng.generate());

    QList<ShopOperations::Operation> operations;
    int totalWeight = 0;
    for (const ShopOperations::Operation& op : ShopOperations::all())
        if (operationNames().contains(QLatin1String(op.name))) {
            operations.append(op);
            totalWeight += op.weight;
        }
    if (operations.size() != operationNames().size())
        return 3;

    DatabaseHelper::instance().database();
    Database::setStatementHook(StormChild::pauseBetweenStatements);
    StormChild::say(QStringLiteral("READY"));
    for (;;) {
        time->set(QDateTime::currentDateTime());
        int n = rng.bounded(totalWeight);
        qsizetype i = 0;
        while ((n -= operations.at(i).weight) >= 0)
            ++i;
        // A controller answers a failure as a refusal; anything thrown past it is a fault, named here.
        try {
            if (const auto done = operations.at(i).run(rng))
                StormChild::say(done->line());
        } catch (const DatabaseError& e) {
            qCritical("\"%s\" melempar DatabaseError: %s", operations.at(i).name, qPrintable(e.message()));
            return 4;
        }
    }
}

struct Confirmed {
    ShopOperations::Done done;
    QString till;
};

class Till {
public:
    Till(QString name, QString dir) : m_name(std::move(name)), m_dir(std::move(dir)) {}

    const QString& name() const { return m_name; }
    bool ready() const { return m_ready; }
    bool running() const { return m_process && m_process->state() != QProcess::NotRunning; }

    void start(quint32 seed) {
        m_process = std::make_unique<QProcess>();
        m_ready = false;
        m_buffer.clear();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LUMERA_COMPUTER_NAME"), m_name);
        m_process->setProcessEnvironment(env);
        m_process->setStandardErrorFile(m_dir + QStringLiteral("/stderr.log"), QIODevice::Append);
        QObject::connect(m_process.get(), &QProcess::readyReadStandardOutput, m_process.get(),
                         [this] { take(); });
        m_process->start(QCoreApplication::applicationFilePath(),
                         {QString::fromLatin1(kTillFlag), m_dir, QString::number(seed)});
        ++m_starts;
    }

    // SIGKILL, then what it printed before it died: only whole lines were confirmed.
    void kill() {
        m_process->kill();
        m_process->waitForFinished();
        take();
        m_process.reset();
        // A kill between the creation of the preference store's lock file and the writing of its owner
        // leaves an empty lock that Qt only takes for stale after 30 s. The till is dead: any lock left
        // in its own store is stale.
        QDirIterator locks(m_dir + QStringLiteral("/settings"), {QStringLiteral("*.lock")},
                           QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (locks.hasNext())
            QFile::remove(locks.next());
    }

    // Lines confirmed since the last call.
    QList<Confirmed> takeConfirmed() { return std::exchange(m_confirmed, {}); }

    // The till's own warnings, for a failure's message.
    QString log() const { return QString::fromUtf8(wholeLog().right(3000)); }
    // Its writes the server ended for another till's sake: the cashier was told the sale failed.
    QStringList conflicts() const {
        QStringList lines;
        for (const QByteArray& line : wholeLog().split('\n'))
            if (line.contains("deadlock") || line.contains("could not serialize"))
                lines << QString::fromUtf8(line);
        return lines;
    }

private:
    QByteArray wholeLog() const {
        QFile f(m_dir + QStringLiteral("/stderr.log"));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }

    void take() {
        m_buffer += m_process->readAllStandardOutput();
        qsizetype end;
        while ((end = m_buffer.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(m_buffer.left(end));
            m_buffer.remove(0, end + 1);
            if (line == QLatin1String("READY"))
                m_ready = true;
            else
                m_confirmed.append({ShopOperations::Done::fromLine(line), m_name});
        }
    }

    QString m_name;
    QString m_dir;
    std::unique_ptr<QProcess> m_process;
    QByteArray m_buffer;
    bool m_ready = false;
    int m_starts = 0;
    QList<Confirmed> m_confirmed;
};

// The kinds whose number a till draws for itself: one confirmed to two tills is a collision.
bool numbered(const QString& kind) {
    static const QSet<QString> kinds{QStringLiteral("KSR"), QStringLiteral("BLI"), QStringLiteral("CCL"),
                                     QStringLiteral("BYR"), QStringLiteral("ADJ"), QStringLiteral("OPN")};
    return kinds.contains(kind);
}

}  // namespace

class TstStormTills : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void conflictTellsItselfApart_data();
    void conflictTellsItselfApart();
    void tillsCollideAndLoseNothing();
};

void TstStormTills::conflictTellsItselfApart_data() {
    QTest::addColumn<QString>("write");
    QTest::addColumn<QString>("kode");
    QTest::addColumn<bool>("bentrok");
    // Another till changed the row since this transaction's snapshot: run again, it goes through.
    QTest::newRow("baris diubah kasir lain")
        << QStringLiteral("UPDATE barang SET stok = 6 WHERE kode_item = 'B001'") << QStringLiteral("40001")
        << true;
    // A number already taken stays taken: running it again would fail the same way.
    QTest::newRow("kode sudah ada")
        << QStringLiteral(
               "INSERT INTO barang (kode_item, nama_barang, satuan_dasar) VALUES ('B001', 'Lagi', 'PCS')")
        << QStringLiteral("23505") << false;
}

// A start tries its schema check again only for a transaction the server ended for another's sake:
// the server's code must come through the driver and the data layer for that.
void TstStormTills::conflictTellsItselfApart() {
    QFETCH(QString, write);
    QFETCH(QString, kode);
    QFETCH(bool, bentrok);
    TestEnv env;
    Database& db = DatabaseHelper::instance().database();
    if (db.mesin() != Mesin::PostgreSQL)
        QSKIP("Kode bentrok hanya di server (LUMERA_DB_ENGINE=postgresql)");
    ShopOperations::seedShop(1, 0, 0);
    std::optional<DatabaseError> caught;
    try {
        db.transaction([&] {
            db.execute(QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ"));
            db.scalar(QStringLiteral("SELECT stok FROM barang WHERE kode_item = 'B001'"));
            QString error;
            QVERIFY2(KoneksiLain::jalankan(
                         {QStringLiteral("UPDATE barang SET stok = 5 WHERE kode_item = 'B001'")}, &error),
                     qPrintable(error));
            db.execute(write);
        });
    } catch (const DatabaseError& e) {
        caught = e;
    }
    QVERIFY(caught.has_value());
    QCOMPARE(caught->kode(), kode);
    QCOMPARE(caught->bentrok(), bentrok);
    // Nothing of the ended transaction stays: the other till's write does.
    QCOMPARE(db.scalar(QStringLiteral("SELECT stok FROM barang WHERE kode_item = 'B001'")).toDouble(), 5.0);
}

void TstStormTills::initTestCase() {
    static QtMessageHandler testLibrary = nullptr;
    testLibrary =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
            if (!message.startsWith(QLatin1String("DEBUG: LOKASI DATABASE")))
                testLibrary(type, context, message);
        });
}

void TstStormTills::tillsCollideAndLoseNothing() {
    TestEnv env;
    if (DatabaseHelper::instance().database().mesin() != Mesin::PostgreSQL)
        QSKIP("Beberapa kasir sekaligus hanya di server (LUMERA_DB_ENGINE=postgresql)");
    const int clients = std::max(2, ShopOperations::envOr("LUMERA_STORM_CLIENTS", 3));
    const int wantedOps = ShopOperations::envOr("LUMERA_STORM_OPS", 400);
    const int wantedKills = ShopOperations::envOr("LUMERA_STORM_KILLS", 12);
    const quint32 seed = ShopOperations::seedFromEnv("LUMERA_STORM_SEED");
    qInfo("till storm: %d tills, %d operations, %d kills, LUMERA_STORM_SEED=%u", clients, wantedOps,
          wantedKills, seed);
    QRandomGenerator rng(seed);
    ShopOperations::seedShop(5, 3, 2);

    std::vector<std::unique_ptr<Till>> tills;
    for (int i = 0; i < clients; ++i) {
        const QString dir = env.dataDir() + QStringLiteral("/kasir-%1").arg(i + 1);
        QVERIFY(QDir().mkpath(dir));
        tills.push_back(std::make_unique<Till>(QStringLiteral("KASIR-%1").arg(i + 1), dir));
        tills.back()->start(rng.generate());
    }

    QList<Confirmed> confirmed;
    QHash<QString, QString> tillOfNumber;  // kind + number -> the till that confirmed it
    QMap<QString, int> byKind;
    qsizetype checkedUpTo = 0;
    int kills = 0;
    QElapsedTimer elapsed;
    elapsed.start();

    // In one snapshot of the server, with the tills writing on: the whole shop, and the operations
    // confirmed since the last check (all of them when `everything`).
    auto check = [&](const QString& when, bool everything) -> QString {
        for (auto& till : tills)
            for (const Confirmed& c : till->takeConfirmed()) {
                confirmed.append(c);
                ++byKind[c.done.kind];
            }
        QStringList faults;
        Database& db = DatabaseHelper::instance().database();
        db.readTransaction([&] {
            faults += ShopInvariants::checkAll();
            faults += ShopInvariants::checkLedgerChain();
            faults += ShopInvariants::checkUniqueNumbers();
            for (qsizetype i = everything ? 0 : checkedUpTo; i < confirmed.size(); ++i) {
                const ShopOperations::Done& done = confirmed.at(i).done;
                faults += ShopInvariants::checkStored(done.kind, done.ref);
                if (done.kind == QLatin1String("KSR"))
                    faults += ShopInvariants::checkSaleTotal(done.ref, done.diskon);
            }
        });
        for (qsizetype i = checkedUpTo; i < confirmed.size(); ++i) {
            const Confirmed& c = confirmed.at(i);
            if (!numbered(c.done.kind))
                continue;
            const QString key = c.done.kind + QLatin1Char(' ') + c.done.ref;
            if (const auto other = tillOfNumber.constFind(key); other != tillOfNumber.cend())
                faults << QStringLiteral("%1 dikonfirmasi ke %2 dan ke %3").arg(key, *other, c.till);
            else
                tillOfNumber.insert(key, c.till);
        }
        checkedUpTo = confirmed.size();
        if (faults.isEmpty())
            return {};
        return QStringLiteral("%1 (LUMERA_STORM_SEED=%2):\n%3")
            .arg(when)
            .arg(seed)
            .arg(faults.join(QLatin1Char('\n')));
    };
    auto stopAll = [&] {
        for (auto& till : tills)
            if (till->running())
                till->kill();
    };

    while (kills < wantedKills || confirmed.size() < wantedOps) {
        // A while of writing; the tills' lines arrive meanwhile.
        QTest::qWait(100 + int(rng.bounded(400)));
        for (auto& till : tills)
            if (!till->running()) {
                const QString log = till->log();
                stopAll();
                QFAIL(qPrintable(QStringLiteral("%1 berhenti sendiri:\n%2").arg(till->name(), log)));
            }
        if (kills >= wantedKills) {
            if (const QString fault = check(QStringLiteral("selama badai"), false); !fault.isEmpty()) {
                stopAll();
                QFAIL(qPrintable(fault));
            }
            continue;
        }
        // Mostly a till at work; one kill in ten before it even got its connection.
        Till& victim = *tills.at(rng.bounded(clients));
        if (!victim.ready() && rng.bounded(10) != 0)
            continue;
        victim.kill();
        ++kills;
        if (const QString fault =
                check(QStringLiteral("setelah kill %1 (%2)").arg(kills).arg(victim.name()), kills % 25 == 0);
            !fault.isEmpty()) {
            stopAll();
            QFAIL(qPrintable(fault));
        }
        victim.start(rng.generate());
    }
    stopAll();
    if (const QString fault = check(QStringLiteral("di akhir"), true); !fault.isEmpty())
        QFAIL(qPrintable(fault));

    QStringList conflicts;
    for (auto& till : tills)
        conflicts += till->conflicts();
    qsizetype maxPerTill = 0;
    QHash<QString, qsizetype> perTill;
    for (const Confirmed& c : confirmed)
        maxPerTill = std::max(maxPerTill, ++perTill[c.till]);
    // Every till got work done: a till that never got a write through would hide behind the others.
    QCOMPARE(perTill.size(), qsizetype(clients));
    QStringList kinds;
    for (auto it = byKind.cbegin(); it != byKind.cend(); ++it)
        kinds << QStringLiteral("%1 %2").arg(it.key()).arg(it.value());
    qInfo(
        "till storm: %d tills, %d kills in %.1f s, %lld confirmed operations (%s), at most %lld by one "
        "till, %lld writes ended by the server for another's sake",
        clients, kills, elapsed.elapsed() / 1000.0, qint64(confirmed.size()),
        qPrintable(kinds.join(QStringLiteral(", "))), qint64(maxPerTill), qint64(conflicts.size()));
    // A till's sale refused because another till wrote at the same moment is a sale the cashier has
    // to ring up again: the writers lock in one order, and a starting till gives way to them.
    QVERIFY2(conflicts.isEmpty(), qPrintable(conflicts.join(QLatin1Char('\n'))));
}

int main(int argc, char** argv) {
    if (argc >= 2 && qstrcmp(argv[1], kTillFlag) == 0)
        return runTill(argc, argv);
    QCoreApplication app(argc, argv);
    TstStormTills test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_storm_tills.moc"
