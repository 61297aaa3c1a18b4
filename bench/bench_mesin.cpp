// The sale store, the catalogue read and the month and year reports on both engines, on the generated
// shop: each as the program runs it, beside the very same statements sent through the engine's own C
// client in the same run (the sqlite3 C API on the file, libpq on the server). The statements are not
// copied by hand: the program's own are recorded as they go to the engine, texts and values, and sent
// again as they were, so the anchor can never drift from what the program really runs.
//
// Arguments: [years] [sales per day] [items]. The shop is generated in a temporary SQLite file, then
// loaded into the server with COPY. The server: LUMERA_DB_HOST (and _PORT, _USER) from the environment,
// else a throw-away one started with tests/support/pg_server.sh and removed at the end. Without libpq at
// build time only the file's rows are measured.
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QMutex>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <csignal>
#include <exception>
#include <memory>
#include <utility>

#include "../tests/support/demo_shop.h"
#include "../tests/support/fixed_clock.h"
#include "bench_sale.h"
#include "bench_server.h"
#include "bench_timing.h"
#include "core/config/session_manager.h"
#include "core/platform/clock.h"
#include "database/database_helper.h"
#include "database/read_worker.h"
#include "database/statement_recorder.h"
#include "modules/barang/controller/barang_controller.h"
#include "modules/kasir/controller/kasir_controller.h"
#include "modules/laporan/controller/barang_harian.h"
#include "modules/laporan/controller/laporan_controller.h"
#include "modules/member/controller/member_controller.h"
#include "repository/barang_repository.h"

#ifdef LUMERA_BENCH_LIBPQ
#include <libpq-fe.h>
#endif

namespace {

// ---- the program's statements, as it sent them -------------------------------------------------

struct Statement {
    QString sql;
    QVariantList args;
};

QMutex recordLock;
QList<Statement>* recording = nullptr;

void record(const QString& sql, const QVariantList& args) {
    QMutexLocker lock(&recordLock);
    if (recording)
        recording->append({sql, args});
}

// What `step` sent to the engine, in order.
QList<Statement> recorded(const std::function<void()>& step) {
    QList<Statement> list;
    {
        QMutexLocker lock(&recordLock);
        recording = &list;
    }
    StatementRecorder::set(&record);
    step();
    StatementRecorder::set(nullptr);
    QMutexLocker lock(&recordLock);
    recording = nullptr;
    return list;
}

// A sale's statements once more under another invoice number, which is unique.
QList<Statement> renamed(QList<Statement> list, const QString& from, const QString& to) {
    for (Statement& s : list)
        for (QVariant& v : s.args)
            if (v.metaType().id() == QMetaType::QString && v.toString() == from)
                v = to;
    return list;
}

// ---- the C clients ---------------------------------------------------------------------------

// Every cell is fetched, as the program's readers fetch them; the sum only keeps the reads alive.
qint64 sink = 0;

class SqliteClient {
public:
    explicit SqliteClient(const QString& path) {
        if (sqlite3_open_v2(path.toUtf8().constData(), &m_h, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            qFatal("sqlite3: cannot open %s", qPrintable(path));
        // As the program's connection runs.
        sqlite3_exec(m_h, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
        sqlite3_busy_timeout(m_h, 5000);
    }
    ~SqliteClient() {
        for (sqlite3_stmt* s : std::as_const(m_prepared))
            sqlite3_finalize(s);
        sqlite3_close(m_h);
    }

    void run(const QList<Statement>& list) {
        for (const Statement& st : list) {
            sqlite3_stmt*& s = m_prepared[st.sql];
            if (!s && sqlite3_prepare_v2(m_h, st.sql.toUtf8().constData(), -1, &s, nullptr) != SQLITE_OK)
                qFatal("sqlite3: %s: %s", sqlite3_errmsg(m_h), qPrintable(st.sql));
            for (int i = 0; i < st.args.size(); ++i)
                bind(s, i + 1, st.args.at(i));
            int rc;
            const int columns = sqlite3_column_count(s);
            while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
                for (int c = 0; c < columns; ++c) {
                    switch (sqlite3_column_type(s, c)) {
                        case SQLITE_INTEGER:
                            sink += sqlite3_column_int64(s, c);
                            break;
                        case SQLITE_FLOAT:
                            sink += qint64(sqlite3_column_double(s, c));
                            break;
                        case SQLITE_NULL:
                            break;
                        default:
                            sink += sqlite3_column_bytes(s, c) + (sqlite3_column_text(s, c) ? 1 : 0);
                    }
                }
            }
            if (rc != SQLITE_DONE)
                qFatal("sqlite3: %s: %s", sqlite3_errmsg(m_h), qPrintable(st.sql));
            sqlite3_reset(s);
            sqlite3_clear_bindings(s);
        }
    }

private:
    static void bind(sqlite3_stmt* s, int i, const QVariant& v) {
        if (v.isNull())
            sqlite3_bind_null(s, i);
        else if (Database::isIntegerValue(v) || v.metaType().id() == QMetaType::Bool)
            sqlite3_bind_int64(s, i, v.toLongLong());
        else if (v.metaType().id() == QMetaType::Double)
            sqlite3_bind_double(s, i, v.toDouble());
        else
            sqlite3_bind_text(s, i, v.toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
    }

    sqlite3* m_h = nullptr;
    QHash<QString, sqlite3_stmt*> m_prepared;
};

#ifdef LUMERA_BENCH_LIBPQ

QByteArray conninfo(const QString& database) {
    QByteArray info = "dbname=" + database.toUtf8();
    if (!qEnvironmentVariableIsEmpty("LUMERA_DB_HOST"))
        info += " host=" + qgetenv("LUMERA_DB_HOST");
    if (!qEnvironmentVariableIsEmpty("LUMERA_DB_PORT"))
        info += " port=" + qgetenv("LUMERA_DB_PORT");
    if (!qEnvironmentVariableIsEmpty("LUMERA_DB_USER"))
        info += " user=" + qgetenv("LUMERA_DB_USER");
    return info;
}

// LUMERA_BENCH_RINCI=1: where the server's time goes, statement by statement, for each row.
QHash<QString, double> perStatement;

class PgClient {
public:
    explicit PgClient(const QString& database) : m_c(PQconnectdb(conninfo(database).constData())) {
        if (PQstatus(m_c) != CONNECTION_OK)
            qFatal("libpq: %s", PQerrorMessage(m_c));
    }
    ~PgClient() { PQfinish(m_c); }
    PGconn* handle() const { return m_c; }

    // A command without values and without rows wanted.
    void command(const QByteArray& sql) {
        PGresult* r = PQexec(m_c, sql.constData());
        check(r, sql);
        PQclear(r);
    }

    void run(const QList<Statement>& list) {
        static const bool rinci = qEnvironmentVariableIntValue("LUMERA_BENCH_RINCI") != 0;
        for (const Statement& st : list) {
            QElapsedTimer t;
            t.start();
            PGresult* r = nullptr;
            if (st.args.isEmpty()) {
                // The program sends a statement without values as it is, unprepared: so does this.
                r = PQexec(m_c, st.sql.toUtf8().constData());
            } else {
                auto it = m_prepared.find(st.sql);
                if (it == m_prepared.end()) {
                    const QByteArray name = "s" + QByteArray::number(m_prepared.size());
                    PGresult* p = PQprepare(m_c, name.constData(), dollars(st.sql).constData(),
                                            int(st.args.size()), nullptr);
                    check(p, st.sql.toUtf8());
                    PQclear(p);
                    it = m_prepared.insert(st.sql, name);
                }
                QList<QByteArray> texts;
                std::vector<const char*> values;
                for (const QVariant& v : st.args)
                    texts << (v.isNull() ? QByteArray() : text(v));
                for (qsizetype i = 0; i < texts.size(); ++i)
                    values.push_back(st.args.at(i).isNull() ? nullptr : texts.at(i).constData());
                r = PQexecPrepared(m_c, it->constData(), int(values.size()), values.data(), nullptr, nullptr,
                                   0);
            }
            check(r, st.sql.toUtf8());
            const int rows = PQntuples(r), columns = PQnfields(r);
            for (int row = 0; row < rows; ++row)
                for (int c = 0; c < columns; ++c)
                    sink += PQgetlength(r, row, c) + (PQgetisnull(r, row, c) ? 0 : *PQgetvalue(r, row, c));
            PQclear(r);
            if (rinci)
                perStatement[st.sql] += t.nsecsElapsed() / 1e6;
        }
    }

private:
    void check(PGresult* r, const QByteArray& sql) {
        const ExecStatusType status = PQresultStatus(r);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK && status != PGRES_COPY_IN)
            qFatal("libpq: %s: %s", PQerrorMessage(m_c), sql.constData());
    }
    static QByteArray text(const QVariant& v) {
        if (v.metaType().id() == QMetaType::Bool)
            return v.toBool() ? "1" : "0";
        if (Database::isIntegerValue(v))
            return QByteArray::number(v.toLongLong());
        if (v.metaType().id() == QMetaType::Double)
            return QByteArray::number(v.toDouble(), 'g', 17);
        return v.toString().toUtf8();
    }
    // The driver takes ? for each value; libpq wants $1, $2, ... (never inside a quoted text).
    static QByteArray dollars(const QString& sql) {
        QByteArray out;
        int n = 0;
        bool quoted = false;
        for (const char ch : sql.toUtf8()) {
            if (ch == '\'')
                quoted = !quoted;
            if (ch == '?' && !quoted)
                out += '$' + QByteArray::number(++n);
            else
                out += ch;
        }
        return out;
    }

    PGconn* m_c;
    QHash<QString, QByteArray> m_prepared;
};

// The generated file's rows into the server's tables, which the program created: COPY in text form,
// a whole number where the server's column is one, then the id sequences past the copied rows.
qint64 loadIntoServer(const QString& file, PgClient& pg) {
    QElapsedTimer t;
    t.start();
    sqlite3* h = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr);
    auto texts = [h](const char* sql) {
        QStringList list;
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(h, sql, -1, &s, nullptr);
        while (sqlite3_step(s) == SQLITE_ROW)
            list << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
        sqlite3_finalize(s);
        return list;
    };
    // The closed-shift triggers guard the till's writes, not a bulk load.
    pg.command("SET session_replication_role = replica");
    for (const QString& table :
         texts("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'")) {
        QHash<QString, QString> serverTypes;
        {
            const QByteArray sql =
                "SELECT column_name, data_type FROM information_schema.columns WHERE "
                "table_schema = 'public' AND table_name = '" +
                table.toUtf8() + "'";
            PGresult* r = PQexec(pg.handle(), sql.constData());
            for (int i = 0; i < PQntuples(r); ++i)
                serverTypes.insert(QString::fromUtf8(PQgetvalue(r, i, 0)),
                                   QString::fromUtf8(PQgetvalue(r, i, 1)));
            PQclear(r);
        }
        if (serverTypes.isEmpty())
            continue;
        QStringList columns;
        for (const QString& c :
             texts(qPrintable(QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(table))))
            if (serverTypes.contains(c))
                columns << c;
        QList<bool> whole;
        for (const QString& c : columns)
            whole << (serverTypes.value(c) == QLatin1String("bigint") ||
                      serverTypes.value(c) == QLatin1String("integer") ||
                      serverTypes.value(c) == QLatin1String("smallint"));
        pg.command("TRUNCATE " + table.toUtf8());
        pg.command("COPY " + table.toUtf8() + " (" + columns.join(", ").toUtf8() + ") FROM STDIN");
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(h, qPrintable(QStringLiteral("SELECT %1 FROM %2").arg(columns.join(", "), table)),
                           -1, &s, nullptr);
        QByteArray buffer;
        auto flush = [&] {
            if (PQputCopyData(pg.handle(), buffer.constData(), int(buffer.size())) != 1)
                qFatal("libpq COPY: %s", PQerrorMessage(pg.handle()));
            buffer.clear();
        };
        while (sqlite3_step(s) == SQLITE_ROW) {
            for (int c = 0; c < columns.size(); ++c) {
                if (c)
                    buffer += '\t';
                switch (sqlite3_column_type(s, c)) {
                    case SQLITE_NULL:
                        buffer += "\\N";
                        break;
                    case SQLITE_INTEGER:
                        buffer += QByteArray::number(sqlite3_column_int64(s, c));
                        break;
                    case SQLITE_FLOAT: {
                        const double d = sqlite3_column_double(s, c);
                        buffer += whole.at(c) ? QByteArray::number(qint64(std::llround(d)))
                                              : QByteArray::number(d, 'g', 17);
                        break;
                    }
                    default: {
                        const QByteArray raw(reinterpret_cast<const char*>(sqlite3_column_text(s, c)),
                                             sqlite3_column_bytes(s, c));
                        for (const char ch : raw) {
                            switch (ch) {
                                case '\\':
                                    buffer += "\\\\";
                                    break;
                                case '\t':
                                    buffer += "\\t";
                                    break;
                                case '\n':
                                    buffer += "\\n";
                                    break;
                                case '\r':
                                    buffer += "\\r";
                                    break;
                                default:
                                    buffer += ch;
                            }
                        }
                    }
                }
            }
            buffer += '\n';
            if (buffer.size() > (1 << 20))
                flush();
        }
        sqlite3_finalize(s);
        flush();
        if (PQputCopyEnd(pg.handle(), nullptr) != 1)
            qFatal("libpq COPY: %s", PQerrorMessage(pg.handle()));
        PGresult* r;
        while ((r = PQgetResult(pg.handle()))) {
            if (PQresultStatus(r) != PGRES_COMMAND_OK)
                qFatal("libpq COPY %s: %s", qPrintable(table), PQerrorMessage(pg.handle()));
            PQclear(r);
        }
    }
    sqlite3_close(h);
    pg.command("SET session_replication_role = DEFAULT");
    // Every id column the server numbers itself continues after the copied rows.
    PGresult* r =
        PQexec(pg.handle(),
               "SELECT table_name, column_name FROM information_schema.columns WHERE table_schema = "
               "'public' AND (column_default LIKE 'nextval%' OR is_identity = 'YES')");
    for (int i = 0; i < PQntuples(r); ++i) {
        const QByteArray table = PQgetvalue(r, i, 0), column = PQgetvalue(r, i, 1);
        pg.command("SELECT setval(pg_get_serial_sequence('" + table + "', '" + column + "'), COALESCE(MAX(" +
                   column + "), 0) + 1, false) FROM " + table);
    }
    PQclear(r);
    // A server that has run for a while has its statistics and its visibility map.
    pg.command("VACUUM ANALYZE");
    return t.elapsed();
}

#endif

// ---- the rows --------------------------------------------------------------------------------

struct Figures {
    double program = -1;
    double client = -1;
};

struct Row {
    QString label;
    double goalMs;
    Figures file, server;
};

// With LUMERA_BENCH_RINCI=1, the server statements that took the most of a row's time, per run.
void slowest(const QString& label, int runs) {
#ifdef LUMERA_BENCH_LIBPQ
    if (perStatement.isEmpty())
        return;
    QList<std::pair<double, QString>> slow;
    for (auto it = perStatement.cbegin(); it != perStatement.cend(); ++it)
        slow.append({it.value() / runs, it.key()});
    std::sort(slow.begin(), slow.end(), std::greater<>());
    benchOut() << QStringLiteral("  libpq, slowest statements of \"%1\":\n").arg(label);
    for (qsizetype i = 0; i < std::min<qsizetype>(3, slow.size()); ++i)
        benchOut() << QStringLiteral("    %1 ms  %2\n")
                          .arg(slow.at(i).first, 8, 'f', 2)
                          .arg(slow.at(i).second.left(150));
    benchOut().flush();
    perStatement.clear();
#else
    Q_UNUSED(label)
    Q_UNUSED(runs)
#endif
}

// `step` as the program runs it (median of `runs`), and beside it the statements of its last run sent
// `runs` times through `client`.
template <typename Client>
Figures measured(const QString& label, int runs, const std::function<void()>& step, Client& client) {
    Figures f;
    f.program = medianMs(runs - 1, step);
    const QList<Statement> list = recorded(step);
    f.client = medianMs(runs, [&] { client.run(list); });
    slowest(label, runs);
    return f;
}

// A paid 20-line sale to a member: the large end of what a till stores at once.
SimpanTransaksiInput someSale(QRandomGenerator& rng) {
    const QList<MemberModel>& members = MemberController::instance().members();
    return benchSale(rng, BarangController::instance().items(), 20, 3,
                     &members.at(rng.bounded(int(members.size()))));
}

template <typename Client>
void measureEngine(QList<Row>& rows, Figures Row::*engine, Client& reader, Client& writer,
                   const DemoShop::Options& o, int items) {
    auto& barang = BarangController::instance();
    auto& members = MemberController::instance();
    auto& kasir = KasirController::instance();
    auto& lc = LaporanController::instance();
    barang.reset();
    members.reset();
    kasir.reset();
    SessionManager::loginUser(1, QStringLiteral("Bench"), QStringLiteral("OWNER"));
    barang.loadBarang();
    members.loadMembers();

    // The sale: each one stored by the program, then its own statements again under a new number.
    QRandomGenerator rng(7);
    QList<double> program, client;
    for (int i = 0; i < 21; ++i) {
        const SimpanTransaksiInput in = someSale(rng);
        SimpanTransaksiResult result;
        QList<Statement> list;
        program << onceMs([&] {
            list = recorded([&] {
                QString error;
                if (!kasir.simpanTransaksi(in, &result, &error))
                    qFatal("sale not stored: %s", qPrintable(error));
            });
        });
        const QList<Statement> again = renamed(list, result.noFaktur, QStringLiteral("C-%1").arg(i));
        client << onceMs([&] { writer.run(again); });
    }
    std::sort(program.begin(), program.end());
    std::sort(client.begin(), client.end());
    (rows[0].*engine) = {program.at(program.size() / 2), client.at(client.size() / 2)};
    slowest(rows[0].label, 21);

    (rows[1].*engine) = measured(
        rows[1].label, 7,
        [&] {
            if (BarangRepository::instance().getAll().size() < items)
                qFatal("catalogue incomplete");
        },
        reader);

    const QString today = o.lastDay.toString(Qt::ISODate);
    const QString month = QDate(o.lastDay.year(), o.lastDay.month(), 1).toString(Qt::ISODate);
    const QString year = QDate(o.lastDay.year(), 1, 1).toString(Qt::ISODate);
    (rows[2].*engine) = measured(
        rows[2].label, 15, [&] { lc.getLaporanOmsetLaba(month, today); }, reader);
    (rows[3].*engine) = measured(
        rows[3].label, 15, [&] { lc.getTopBarang(month, today, QStringLiteral("qty")); }, reader);
    (rows[4].*engine) = measured(
        rows[4].label, 5, [&] { lc.getLaporanOmsetLaba(year, today); }, reader);
    (rows[5].*engine) = measured(
        rows[5].label, 5, [&] { lc.getTopBarang(year, today, QStringLiteral("qty")); }, reader);
    (rows[6].*engine) = measured(
        rows[6].label, 5, [&] { lc.getTrenOmset(year, today); }, reader);
    // The top items again with their sums per day let go first, as after the analytics page was left:
    // the period's lines are read once more.
    (rows[9].*engine) = measured(
        rows[9].label, 15,
        [&] {
            BarangHarian::lepas();
            lc.getTopBarang(month, today, QStringLiteral("qty"));
        },
        reader);
    (rows[10].*engine) = measured(
        rows[10].label, 5,
        [&] {
            BarangHarian::lepas();
            lc.getTopBarang(year, today, QStringLiteral("qty"));
        },
        reader);
    barang.reset();
    members.reset();
    kasir.reset();
}

QString cell(double ms) {
    return ms < 0 ? QStringLiteral("-") : QString::number(ms, 'f', 2);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir, config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    qputenv("LUMERA_INITIAL_OWNER_PASSWORD", "bench");
    SessionManager::init();
    DemoShop::Options o;
    if (argc > 1)
        o.years = QString::fromLatin1(argv[1]).toInt();
    if (argc > 2)
        o.salesPerDay = QString::fromLatin1(argv[2]).toInt();
    if (argc > 3)
        o.items = QString::fromLatin1(argv[3]).toInt();
    Clock::install(std::make_unique<FixedClock>(QDateTime(o.lastDay, QTime(20, 0))));

    // The shop, generated in the file.
    const QString serverWanted = qEnvironmentVariable("LUMERA_DB_ENGINE");
    qputenv("LUMERA_DB_ENGINE", "sqlite");
    qputenv("LUMERA_DATA_DIR", dir.path().toUtf8());
    Database& db = DatabaseHelper::instance().database();
    const DemoShop::Result shop = DemoShop::generate(db, o);
    db.execute(QStringLiteral("ANALYZE"));
    const QString file = QDir(dir.path()).filePath(QStringLiteral("lumera.db"));
    benchOut() << QStringLiteral(
                      "Shop: %1 items, %2 years, %3 sales, %4 lines, %5 ledger rows (generated in "
                      "%6 s)\n")
                      .arg(o.items)
                      .arg(o.years)
                      .arg(shop.sales)
                      .arg(shop.lines)
                      .arg(shop.ledger)
                      .arg(shop.ms / 1000.0, 0, 'f', 1);
    benchOut().flush();

    QList<Row> rows{
        {QStringLiteral("sale stored, 20 lines + member"), 20, {}, {}},
        {QStringLiteral("catalogue read, all items"), 50, {}, {}},
        {QStringLiteral("month: revenue and profit"), 50, {}, {}},
        {QStringLiteral("month: top items by qty"), 50, {}, {}},
        {QStringLiteral("year: revenue and profit"), 300, {}, {}},
        {QStringLiteral("year: top items by qty"), 300, {}, {}},
        {QStringLiteral("year: revenue trend"), 300, {}, {}},
        {QStringLiteral("open, schema current"), -1, {}, {}},
        {QStringLiteral("open, schema set up in full"), -1, {}, {}},
        {QStringLiteral("month: top items, sums afresh"), 50, {}, {}},
        {QStringLiteral("year: top items, sums afresh"), 300, {}, {}},
    };

    {
        // The replayed sales go to a copy, so that they never reach the program's kept lists as
        // another writer's change.
        QTemporaryDir replayDir;
        const QString replay = QDir(replayDir.path()).filePath(QStringLiteral("replay.db"));
        DatabaseHelper::instance().close();
        QFile::copy(file, replay);
        DatabaseHelper::instance().database();
        SqliteClient reader(file), writer(replay);
        measureEngine(rows, &Row::file, reader, writer, o, o.items);
    }
    // Start-up: the program's open of the shop (the file checks its schema at every open), beside the
    // C client's bare connection.
    rows[7].file = {medianMs(7,
                             [] {
                                 DatabaseHelper::instance().close();
                                 DatabaseHelper::instance().database();
                             }),
                    medianMs(7, [&] { SqliteClient bare(file); })};
    DatabaseHelper::instance().close();

#ifdef LUMERA_BENCH_LIBPQ
    if (serverWanted != QLatin1String("sqlite")) {
        if (qEnvironmentVariableIsEmpty("LUMERA_DB_HOST")) {
            const QString folder =
                QStringLiteral("/tmp/lumera-pg-bench-%1").arg(QCoreApplication::applicationPid());
            if (!BenchServer::start(folder))
                qFatal("the throw-away server did not start");
            qputenv("LUMERA_DB_HOST", folder.toUtf8());
            qputenv("LUMERA_DB_USER", "lumera");
        }
        const QString name = QStringLiteral("lumera_bench_%1").arg(QCoreApplication::applicationPid());
        {
            PgClient admin(QStringLiteral("postgres"));
            admin.command("CREATE DATABASE " + name.toUtf8());
        }
        qputenv("LUMERA_DB_ENGINE", "postgresql");
        qputenv("LUMERA_DB_NAME", name.toUtf8());
        DatabaseHelper::instance().database();  // the program's schema, as at a first start
        DatabaseHelper::instance().close();
        {
            PgClient loader(name);
            const qint64 ms = loadIntoServer(file, loader);
            benchOut() << QStringLiteral("Loaded into the server in %1 s (COPY, then VACUUM ANALYZE)\n")
                              .arg(ms / 1000.0, 0, 'f', 1);
            benchOut().flush();
        }
        DatabaseHelper::instance().database();
        {
            PgClient reader(name), writer(name);
            measureEngine(rows, &Row::server, reader, writer, o, o.items);
        }
        {
            // Start-up on the server: with the schema as this build left it, and with its mark cleared
            // first, so that the open sets the schema up piece by piece as every open once did.
            auto reopen = [] {
                DatabaseHelper::instance().close();
                DatabaseHelper::instance().database();
            };
            PgClient admin(name);
            rows[7].server = {medianMs(7, reopen), medianMs(7, [&] { PgClient bare(name); })};
            QList<double> full;
            for (int i = 0; i < 7; ++i) {
                admin.command("COMMENT ON TABLE lumera_versi IS NULL");
                full << onceMs(reopen);
            }
            std::sort(full.begin(), full.end());
            rows[8].server = {full.at(full.size() / 2), rows[7].server.client};
        }
        ReadWorker::instance().shutdown();
        DatabaseHelper::instance().close();
        {
            PgClient admin(QStringLiteral("postgres"));
            admin.command("DROP DATABASE " + name.toUtf8() + " WITH (FORCE)");
        }
        BenchServer::stop();
    }
#else
    Q_UNUSED(serverWanted)
    benchOut() << "Built without libpq (libpq-dev): the server's rows are not measured.\n";
#endif

    benchOut() << QStringLiteral(
        "\nMilliseconds, median (sale: of 21; catalogue: of 7; month: of 15; year: "
        "of 5; open: of 7, its anchor a bare connection). Goal: on the server.\n");
    benchOut() << QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 |\n")
                      .arg(QStringLiteral("row"), -32)
                      .arg(QStringLiteral("SQLite (program)"), 16)
                      .arg(QStringLiteral("SQLite C client"), 15)
                      .arg(QStringLiteral("PostgreSQL (program)"), 20)
                      .arg(QStringLiteral("libpq"), 8)
                      .arg(QStringLiteral("goal"), 8);
    for (const Row& r : rows)
        benchOut() << QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 |\n")
                          .arg(r.label, -32)
                          .arg(cell(r.file.program), 16)
                          .arg(cell(r.file.client), 15)
                          .arg(cell(r.server.program), 20)
                          .arg(cell(r.server.client), 8)
                          .arg(r.goalMs > 0 ? QStringLiteral("< %1").arg(r.goalMs) : QStringLiteral("-"), 8);
    benchOut().flush();
    return sink == 42 ? 1 : 0;
}
