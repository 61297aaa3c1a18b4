#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include "core/config/app_settings.h"
#include "database/database_helper.h"
#include "database/statement_recorder.h"
#include "support/koneksi_lain.h"
#include "support/test_env.h"

// What the rest of the program relies on from the data layer whichever engine it runs on: the suite
// runs this program on the file and again on a server.
namespace {

Database& db() {
    return DatabaseHelper::instance().database();
}

qint64 addItem(const QString& kode, const QVariantMap& more = {}) {
    QVariantMap values{{"kode_item", kode}, {"nama_barang", kode}, {"satuan_dasar", "PCS"}};
    values.insert(more);
    return db().insert(QStringLiteral("barang"), values);
}

const QString kOther = QStringLiteral("lain");

// A second connection to the same shop, as another till would have.
QSqlDatabase otherConnection() {
    if (db().mesin() == Mesin::PostgreSQL) {
        DatabaseHelper::bukaServer(kOther, false);
    } else {
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kOther);
        other.setDatabaseName(DatabaseHelper::instance().path());
        other.open();
    }
    return QSqlDatabase::database(kOther);
}

// Restores an environment variable at the end of a test that changes it.
struct EnvGuard {
    explicit EnvGuard(const char* name)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name)) {}
    ~EnvGuard() {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

// The statements an open of the shop sends, as they go to the engine.
QStringList sent;
void recordSent(const QString& sql, const QVariantList&) {
    sent << sql.trimmed();
}
QStringList sentByReopen() {
    DatabaseHelper::instance().close();
    sent.clear();
    StatementRecorder::set(&recordSent);
    db();
    StatementRecorder::set(nullptr);
    return sent;
}
QStringList schemaChanges(const QStringList& statements) {
    static const QRegularExpression change(QStringLiteral("^(CREATE|ALTER|DROP|COMMENT)\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    return statements.filter(change);
}

}  // namespace

class TestDatabaseEngine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void numbersComeBackAsTheFileGivesThem_data();
    void numbersComeBackAsTheFileGivesThem();
    void explicitIdsMoveTheNextIdOn();
    void conflicts();
    void failedStatementInANestedTransactionLeavesTheOuterOne();
    void readTransactionSeesOneMoment();
    void changedRowsSinceAMark_data();
    void changedRowsSinceAMark();
    void forEachRowReadsTheStoredKinds_data();
    void forEachRowReadsTheStoredKinds();
    void closedShiftIsRefusedByTheDatabase();
    void schemaBehavesAsTheFile();
    void serverSchemaIsSetUpOnceAndMendedWhenChanged_data();
    void serverSchemaIsSetUpOnceAndMendedWhenChanged();
    void engineSettings_data();
    void engineSettings();
    void unknownEngineOpensNothing();
};

void TestDatabaseEngine::numbersComeBackAsTheFileGivesThem_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariant>("expected");
    // Two items of 3 000 000 000 per carton: their sum passes 2^32 and must stay exact.
    QTest::newRow("sum of whole numbers")
        << "SELECT SUM(isi_dus) FROM barang" << QVariant(qint64(6000000000));
    QTest::newRow("count") << "SELECT COUNT(*) FROM barang" << QVariant(qint64(2));
    QTest::newRow("sum of reals") << "SELECT SUM(stok) FROM barang" << QVariant(4.0);
    QTest::newRow("fraction") << "SELECT MIN(stok) FROM barang" << QVariant(1.5);
    QTest::newRow("comparison") << "SELECT MIN(stok) < 2 FROM barang" << QVariant(qint64(1));
    QTest::newRow("whole column") << "SELECT MAX(isi_dus) FROM barang" << QVariant(qint64(3000000000));
    QTest::newRow("sum over no rows") << "SELECT SUM(isi_dus) FROM barang WHERE id < 0" << QVariant();
}

void TestDatabaseEngine::numbersComeBackAsTheFileGivesThem() {
    QFETCH(QString, sql);
    QFETCH(QVariant, expected);
    TestEnv env;
    addItem("A", {{"isi_dus", qint64(3000000000)}, {"stok", 1.5}});
    addItem("B", {{"isi_dus", qint64(3000000000)}, {"stok", 2.5}});
    const QVariant got = db().scalar(sql);
    const QVariant viaRows = db().rawQuery(sql).first().first();
    for (const QVariant& v : {got, viaRows}) {
        if (!expected.isValid()) {
            QVERIFY(v.isNull());
            continue;
        }
        QCOMPARE(v.metaType(), expected.metaType());
        QCOMPARE(v, expected);
    }
}

void TestDatabaseEngine::explicitIdsMoveTheNextIdOn() {
    TestEnv env;
    const qint64 first = addItem("A");
    QVERIFY(first > 0);
    // A restored or imported row keeps its id; the next new row must not be given one already taken.
    QCOMPARE(addItem("B", {{"id", first + 50}}), first + 50);
    QCOMPARE(addItem("C"), first + 51);
    // A NULL id asks for the next one, as the file's key does.
    QCOMPARE(addItem("D", {{"id", QVariant()}}), first + 52);
    QCOMPARE(db().scalar("SELECT kode_item FROM barang WHERE id = ?", {first + 51}).toString(), QString("C"));
}

void TestDatabaseEngine::conflicts() {
    TestEnv env;
    db().insert("members", {{"no_wa", "0811"}, {"nama", "Budi"}, {"kategori", "Ecer"}, {"poin", 5}});
    // Abort: the duplicate is refused and nothing changes.
    QVERIFY_THROWS_EXCEPTION(
        DatabaseError, db().insert("members", {{"no_wa", "0811"}, {"nama", "X"}, {"kategori", "Ecer"}}));
    // Ignore: the old row stays as it was.
    db().insert("members", {{"no_wa", "0811"}, {"nama", "Y"}, {"kategori", "Ecer"}},
                Database::Conflict::Ignore);
    QCOMPARE(db().scalar("SELECT nama FROM members WHERE no_wa = '0811'").toString(), QString("Budi"));
    // Replace: the new row whole.
    db().insert("members", {{"no_wa", "0811"}, {"nama", "Budi Baru"}, {"kategori", "Warung"}, {"poin", 9}},
                Database::Conflict::Replace);
    const QVariantMap row = db().rawQuery("SELECT * FROM members WHERE no_wa = '0811'").first();
    QCOMPARE(row.value("nama").toString(), QString("Budi Baru"));
    QCOMPARE(row.value("kategori").toString(), QString("Warung"));
    QCOMPARE(row.value("poin").toLongLong(), 9);
    QCOMPARE(db().scalar("SELECT COUNT(*) FROM members").toLongLong(), 1);
}

// On the server a failed statement spoils its whole transaction; the nested one's savepoint must keep
// the outer one going, as on the file.
void TestDatabaseEngine::failedStatementInANestedTransactionLeavesTheOuterOne() {
    TestEnv env;
    const qint64 id = addItem("A");
    db().transaction([&] {
        db().execute("UPDATE barang SET stok = 7 WHERE id = ?", {id});
        try {
            db().transaction([&] {
                db().execute("UPDATE barang SET stok = 8 WHERE id = ?", {id});
                addItem("A");  // duplicate code
            });
            QFAIL("a duplicate code was accepted");
        } catch (const DatabaseError&) {
        }
        db().execute("UPDATE barang SET stok_minimal = 2 WHERE id = ?", {id});
    });
    const QVariantMap row = db().rawQuery("SELECT stok, stok_minimal FROM barang WHERE id = ?", {id}).first();
    QCOMPARE(row.value("stok").toDouble(), 7.0);
    QCOMPARE(row.value("stok_minimal").toDouble(), 2.0);
    // And a failed outer transaction leaves nothing behind.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, db().transaction([&] {
        db().execute("UPDATE barang SET stok = 1 WHERE id = ?", {id});
        db().execute("UPDATE tidak_ada SET x = 1");
    }));
    QCOMPARE(db().scalar("SELECT stok FROM barang WHERE id = ?", {id}).toDouble(), 7.0);
    QVERIFY(!db().inTransaction());
}

void TestDatabaseEngine::readTransactionSeesOneMoment() {
    TestEnv env;
    addItem("A");
    const Database::Mark mark = db().mark();
    {
        QSqlDatabase other = otherConnection();
        QVERIFY2(other.isOpen(), qPrintable(other.lastError().text()));
        db().readTransaction([&] {
            QCOMPARE(db().scalar("SELECT COUNT(*) FROM barang").toLongLong(), 1);
            QSqlQuery q(other);
            QVERIFY2(
                q.exec("INSERT INTO barang (kode_item, nama_barang, satuan_dasar) VALUES ('B', 'B', 'PCS')"),
                qPrintable(q.lastError().text()));
            QCOMPARE(db().scalar("SELECT COUNT(*) FROM barang").toLongLong(), 1);
        });
    }
    QSqlDatabase::removeDatabase(kOther);
    QCOMPARE(db().scalar("SELECT COUNT(*) FROM barang").toLongLong(), 2);
    // Another connection's row: a kept list may not be told that nothing changed. The server names
    // it; the file only says that it changed.
    const auto changed = db().changedRowsSince(mark, "barang");
    if (db().mesin() == Mesin::PostgreSQL)
        QCOMPARE(changed, std::optional<QSet<qint64>>(QSet<qint64>{2}));
    else
        QVERIFY(!changed.has_value());
}

void TestDatabaseEngine::changedRowsSinceAMark_data() {
    QTest::addColumn<QStringList>("own");    // on the program's connection
    QTest::addColumn<QStringList>("other");  // then on a second connection, as another till
    // The ids changedRowsSince() names for barang ("none": it cannot tell), on the file and the server.
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("server");
    const QString insertMany =
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 250) INSERT INTO barang "
        "(kode_item, nama_barang, satuan_dasar) SELECT 'K' || i, 'K' || i, 'PCS' FROM n";
    QTest::newRow("own update") << QStringList{"UPDATE barang SET stok = 1 WHERE id = 2"} << QStringList{}
                                << "2"
                                << "2";
    QTest::newRow("own insert and delete")
        << QStringList{"INSERT INTO barang (kode_item, nama_barang, satuan_dasar) VALUES ('D', 'D', 'PCS')",
                       "DELETE FROM barang WHERE id = 1"}
        << QStringList{} << "1,4"
        << "1,4";
    QTest::newRow("own write to another table")
        << QStringList{"UPDATE members SET poin = 1"} << QStringList{} << ""
        << "";
    QTest::newRow("whole table emptied") << QStringList{"DELETE FROM barang"} << QStringList{} << "none"
                                         << "1,2,3";
    QTest::newRow("many rows in one statement") << QStringList{insertMany} << QStringList{} << "#250"
                                                << "none";
    QTest::newRow("another till's commit")
        << QStringList{} << QStringList{"UPDATE barang SET stok = 5 WHERE id IN (1, 3)"} << "none"
        << "1,3";
    QTest::newRow("another till's rollback")
        << QStringList{} << QStringList{"BEGIN", "UPDATE barang SET stok = 5 WHERE id = 1", "ROLLBACK"} << ""
        << "";
    QTest::newRow("own and another till's")
        << QStringList{"UPDATE barang SET stok = 1 WHERE id = 2"}
        << QStringList{"BEGIN", "DELETE FROM barang WHERE id = 3", "COMMIT"} << "none"
        << "2,3";
}

// What a kept list is told after a mark: the rows written since, by whichever connection on the
// server, where the file engine can only name its own connection's rows.
void TestDatabaseEngine::changedRowsSinceAMark() {
    QFETCH(QStringList, own);
    QFETCH(QStringList, other);
    QFETCH(QString, file);
    QFETCH(QString, server);
    TestEnv env;
    QCOMPARE((QList<qint64>{addItem("A"), addItem("B"), addItem("C")}), (QList<qint64>{1, 2, 3}));
    const Database::Mark mark = db().mark();
    for (const QString& sql : own)
        db().execute(sql);
    QString error;
    QVERIFY2(KoneksiLain::jalankan(other, &error), qPrintable(error));
    const auto changed = db().changedRowsSince(mark, "barang");
    const QString expected = db().mesin() == Mesin::PostgreSQL ? server : file;
    if (expected == "none") {
        QVERIFY(!changed.has_value());
    } else if (expected.startsWith('#')) {
        QVERIFY(changed.has_value());
        QCOMPARE(changed->size(), expected.mid(1).toInt());
    } else {
        QSet<qint64> ids;
        for (const QString& id : expected.split(',', Qt::SkipEmptyParts))
            ids.insert(id.toLongLong());
        QCOMPARE(changed, std::optional<QSet<qint64>>(ids));
    }
    // Taken in, the next mark starts afresh.
    QCOMPARE(db().changedRowsSince(db().mark(), "barang"), std::optional<QSet<qint64>>(QSet<qint64>{}));
}

// The long reads take each cell as the engine stored it: on the server a statement without values (the
// whole catalogue) is read another way than one with values, and both must give the same kinds.
void TestDatabaseEngine::forEachRowReadsTheStoredKinds_data() {
    QTest::addColumn<QString>("where");
    QTest::addColumn<QVariantList>("args");
    QTest::newRow("with a value") << "isi_dus = ?" << QVariantList{qint64(1) << 40};
    QTest::newRow("without values") << "isi_dus = 1099511627776" << QVariantList{};
}

void TestDatabaseEngine::forEachRowReadsTheStoredKinds() {
    QFETCH(QString, where);
    QFETCH(QVariantList, args);
    TestEnv env;
    const double exact = 0.1 + 0.2;  // 0.30000000000000004: every one of its 17 digits counts
    addItem("Kopi ☕ Ümit", {{"isi_dus", qint64(1) << 40}, {"stok", 2.5}, {"harga_modal", exact}});
    addItem("Teh", {{"isi_dus", 3}});
    int rows = 0;
    db().forEachRow(
        "SELECT isi_dus, stok, nama_barang, merk, harga_modal, (SELECT SUM(isi_dus) FROM barang), (SELECT "
        "COUNT(*) FROM barang) FROM barang WHERE " +
            where,
        args, [&](const Database::Row& r) {
            ++rows;
            QCOMPARE(r.kind(0), Database::Row::Kind::Integer);
            QCOMPARE(r.integer(0), qint64(1) << 40);
            QCOMPARE(r.value(0), QVariant(qint64(1) << 40));
            QCOMPARE(r.kind(1), Database::Row::Kind::Real);
            QCOMPARE(r.real(1), 2.5);
            QCOMPARE(r.kind(2), Database::Row::Kind::Text);
            QCOMPARE(r.text(2), QStringLiteral("Kopi ☕ Ümit"));
            QCOMPARE(QByteArray(r.utf8(2).data(), r.utf8(2).size()), QStringLiteral("Kopi ☕ Ümit").toUtf8());
            QCOMPARE(r.kind(3), Database::Row::Kind::Null);
            QVERIFY(r.value(3).isNull());
            QCOMPARE(r.real(4), exact);
            QCOMPARE(r.value(4), QVariant(exact));
            // A sum of whole numbers is a whole number on both engines, past 2^31 too.
            QCOMPARE(r.kind(5), Database::Row::Kind::Integer);
            QCOMPARE(r.integer(5), (qint64(1) << 40) + 3);
            QCOMPARE(r.value(6), QVariant(qint64(2)));
        });
    QCOMPARE(rows, 1);
    QVERIFY_THROWS_EXCEPTION(DatabaseError,
                             db().forEachRow("SELECT nope FROM barang", {}, [](const Database::Row&) {}));
}

void TestDatabaseEngine::closedShiftIsRefusedByTheDatabase() {
    TestEnv env;
    const qint64 id = db().insert(
        "shift", {{"id_user", 1}, {"nama_kasir", "A"}, {"komputer", "K1"}, {"mulai", "2025-03-05 08:00:00"}});
    db().insert("kas_shift", {{"id_shift", id},
                              {"jenis", "MASUK"},
                              {"nominal", 1000},
                              {"alasan", "modal"},
                              {"created_at", "2025-03-05 08:01:00"}});
    db().execute("UPDATE shift SET status = 'TUTUP' WHERE id = ?", {id});
    try {
        db().execute("UPDATE shift SET modal_awal = 5 WHERE id = ?", {id});
        QFAIL("a closed shift was changed");
    } catch (const DatabaseError& e) {
        QVERIFY2(e.message().contains("Shift sudah ditutup dan tidak dapat diubah."),
                 qPrintable(e.message()));
    }
    try {
        db().insert("kas_shift", {{"id_shift", id},
                                  {"jenis", "KELUAR"},
                                  {"nominal", 1},
                                  {"alasan", "x"},
                                  {"created_at", "2025-03-05 09:00:00"}});
        QFAIL("cash was added to a closed shift");
    } catch (const DatabaseError& e) {
        QVERIFY2(e.message().contains("Shift tidak terbuka."), qPrintable(e.message()));
    }
    QCOMPARE(db().scalar("SELECT COUNT(*) FROM kas_shift").toLongLong(), 1);
}

// The shape the server's translation of the file format must keep.
void TestDatabaseEngine::schemaBehavesAsTheFile() {
    TestEnv env;
    // Texts sort byte by byte: capitals before small letters, whatever the server's locale.
    for (const char* kode : {"b", "B", "a", "A"})
        addItem(kode);
    QStringList order;
    for (const QVariantMap& row : db().rawQuery("SELECT kode_item FROM barang ORDER BY nama_barang"))
        order << row.value("kode_item").toString();
    QCOMPARE(order, QStringList({"A", "B", "a", "b"}));
    // The file never enforces its foreign keys: a ledger line of a deleted item stays, and deleting an
    // item takes nothing else with it.
    const qint64 id = addItem("X");
    db().insert("riwayat_stok", {{"id_barang", id}, {"jenis_transaksi", "MASUK"}, {"satuan", "PCS"}});
    db().insert("riwayat_stok", {{"id_barang", 999999}, {"jenis_transaksi", "MASUK"}, {"satuan", "PCS"}});
    db().remove("barang", "id = ?", {id});
    QCOMPARE(db().scalar("SELECT COUNT(*) FROM riwayat_stok").toLongLong(), 2);
    // Rupiah totals pass 2^31 in whole-number columns.
    db().execute("UPDATE barang SET minimal_belanja_warung = ? WHERE kode_item = 'A'", {qint64(5000000000)});
    QCOMPARE(db().scalar("SELECT minimal_belanja_warung FROM barang WHERE kode_item = 'A'"),
             QVariant(qint64(5000000000)));
}

// Opening a shop whose server schema this build set up costs one read, not a set-up; a schema changed
// behind the program's back, or set up by another build, is set up again at the next open.
void TestDatabaseEngine::serverSchemaIsSetUpOnceAndMendedWhenChanged_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("whole");  // 1 when the schema is as the program sets it up
    QTest::newRow("lookup index dropped")
        << "DROP INDEX idx_barang_nama"
        << "SELECT count(*) FROM pg_indexes WHERE indexname = 'idx_barang_nama'";
    QTest::newRow("closed-shift rule switched off")
        << "ALTER TABLE shift DISABLE TRIGGER shift_tutup_tetap"
        << "SELECT count(*) FROM pg_trigger WHERE tgname = 'shift_tutup_tetap' AND tgenabled = 'O'";
    QTest::newRow("rule's function replaced")
        << "CREATE OR REPLACE FUNCTION lumera_tolak() RETURNS trigger LANGUAGE plpgsql AS $f$ BEGIN RETURN "
           "NULL; END $f$"
        << "SELECT count(*) FROM pg_proc WHERE proname = 'lumera_tolak' AND prosrc LIKE '%RAISE EXCEPTION%'";
    QTest::newRow("column dropped")
        << "ALTER TABLE pengaturan DROP COLUMN hari_kedaluwarsa"
        << "SELECT count(*) FROM information_schema.columns WHERE table_name = 'pengaturan' AND column_name "
           "= 'hari_kedaluwarsa'";
    QTest::newRow("set up by another build")
        << "COMMENT ON TABLE lumera_versi IS 'bukan:ini'"
        << "SELECT count(*) FROM pg_description WHERE objoid = to_regclass('lumera_versi') AND description "
           "LIKE '%:%' AND description <> 'bukan:ini'";
}

void TestDatabaseEngine::serverSchemaIsSetUpOnceAndMendedWhenChanged() {
    QFETCH(QString, change);
    QFETCH(QString, whole);
    TestEnv env;
    if (db().mesin() != Mesin::PostgreSQL)
        QSKIP("The file checks its schema at every open; runs in this program's server run.");
    const QStringList current = sentByReopen();
    QVERIFY2(!current.isEmpty(), "the open read nothing");
    QCOMPARE(schemaChanges(current), QStringList());
    QCOMPARE(db().scalar(whole).toInt(), 1);

    {
        QSqlDatabase other = otherConnection();
        QSqlQuery q(other);
        QVERIFY2(q.exec(change), qPrintable(q.lastError().text()));
    }
    QSqlDatabase::removeDatabase(kOther);
    QCOMPARE(db().scalar(whole).toInt(), 0);
    QVERIFY(!schemaChanges(sentByReopen()).isEmpty());
    QCOMPARE(db().scalar(whole).toInt(), 1);
    // Mended, it is current again.
    QCOMPARE(schemaChanges(sentByReopen()), QStringList());
}

void TestDatabaseEngine::engineSettings_data() {
    QTest::addColumn<QString>("env");
    QTest::addColumn<QString>("ini");
    QTest::addColumn<int>("mesin");  // -1: refused
    QTest::newRow("nothing set") << ""
                                 << "" << int(Mesin::SQLite);
    QTest::newRow("environment") << "postgresql"
                                 << "" << int(Mesin::PostgreSQL);
    QTest::newRow("settings file") << ""
                                   << "PostgreSQL" << int(Mesin::PostgreSQL);
    QTest::newRow("environment wins") << "sqlite"
                                      << "postgresql" << int(Mesin::SQLite);
    QTest::newRow("unknown name") << "mysql"
                                  << "" << -1;
}

void TestDatabaseEngine::engineSettings() {
    QFETCH(QString, env);
    QFETCH(QString, ini);
    QFETCH(int, mesin);
    TestEnv test(TestEnv::Mode::NoDatabase);
    EnvGuard guard("LUMERA_DB_ENGINE");
    qputenv("LUMERA_DB_ENGINE", env.toUtf8());
    QSettings file(QDir(test.dataDir()).filePath("lumera.ini"), QSettings::IniFormat);
    file.setValue("install/db_engine", ini);
    file.setValue("install/db_port", "lima");
    file.sync();
    QString galat;
    const std::optional<Mesin> got = AppSettings::mesinDb(&galat);
    if (mesin < 0) {
        QVERIFY(!got.has_value());
        QVERIFY2(galat.contains("tidak dikenal") && galat.contains(env), qPrintable(galat));
    } else {
        QCOMPARE(int(*got), mesin);
        QVERIFY(galat.isEmpty());
    }
    galat.clear();
    QCOMPARE(AppSettings::serverDb(&galat).port, 0);
    QVERIFY2(galat.contains("lima"), qPrintable(galat));
}

void TestDatabaseEngine::unknownEngineOpensNothing() {
    TestEnv env(TestEnv::Mode::NoDatabase);
    EnvGuard guard("LUMERA_DB_ENGINE");
    qputenv("LUMERA_DB_ENGINE", "oracle");
    try {
        DatabaseHelper::instance().database();
        QFAIL("an unknown engine was opened");
    } catch (const DatabaseError& e) {
        QVERIFY2(e.message().contains("\"oracle\" tidak dikenal"), qPrintable(e.message()));
    }
    QVERIFY(!DatabaseHelper::instance().isOpen());
    QVERIFY(!QFile::exists(env.dbPath()));
}

QTEST_GUILESS_MAIN(TestDatabaseEngine)
#include "tst_database_engine.moc"
