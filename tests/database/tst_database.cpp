/*
 * Tests the file engine of the Database that DatabaseHelper holds. A mark followed by
 * changedRowsSince names the row ids this connection changed in one table. It gives no set at all
 * after changes it cannot follow. forEachRow reports the stored kind of each cell, and cached
 * prepared statements do not block another connection's writes. Each test builds a TestEnv before
 * using db(). otherProgram writes through a separate QSQLITE connection named "other".
 */
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include "database/database_helper.h"
#include "support/test_env.h"

namespace {

Database& db() {
    return DatabaseHelper::instance().database();
}

// The code doubles as the name. Only the three columns given here are set, and the new row's id is
// returned.
qint64 addItem(const QString& kode) {
    return db().insert(QStringLiteral("barang"),
                       {{"kode_item", kode}, {"nama_barang", kode}, {"satuan_dasar", "PCS"}});
}

// Runs one statement on a second connection to the same file, as another program would.
void otherProgram(const QString& path, const QString& sql) {
    {
        // The handle and query live in this inner block so that they are destroyed before
        // removeDatabase. Qt warns when a connection is removed while still in use. A failed check
        // returns only from this helper, but it still marks the test failed.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        other.setDatabaseName(path);
        QVERIFY(other.open());
        QSqlQuery q(other);
        QVERIFY2(q.exec(sql), qPrintable(q.lastError().text()));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
}

}  // namespace

class TestDatabase : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void journalNamesOwnWrites();
    void journalGivesUpOnWhatItCannotFollow_data();
    void journalGivesUpOnWhatItCannotFollow();
    void forEachRowKeepsTheKindOfEachCell();
    void cachedStatementsReleaseTheFile();
};

void TestDatabase::journalNamesOwnWrites() {
    TestEnv env;
    const qint64 a = addItem("A");
    const qint64 b = addItem("B");
    // A and B were inserted before the mark, so the result is an empty set, not a missing one.
    const Database::Mark mark = db().mark();
    QCOMPARE(db().changedRowsSince(mark, "barang"), std::optional<QSet<qint64>>(QSet<qint64>{}));

    const qint64 c = addItem("C");
    db().execute("UPDATE barang SET stok = 3 WHERE id = ?", {a});
    // A deleted row is still named: b is in the set even though it is gone.
    db().remove("barang", "id = ?", {b});
    db().insert("members", {{"no_wa", "0811"}, {"nama", "Budi"}, {"kategori", "Ecer"}});  // another table
    QCOMPARE(db().changedRowsSince(mark, "barang"), std::optional<QSet<qint64>>(QSet<qint64>{a, b, c}));
    QCOMPARE(db().changedRowsSince(mark, "members")->size(), 1);
    // A committed transaction counts like single statements.
    db().transaction([&] { db().execute("UPDATE barang SET stok = 4 WHERE id = ?", {c}); });
    // c was already named, so updating it again keeps the count at 3.
    QCOMPARE(db().changedRowsSince(mark, "barang")->size(), 3);
    // Three changed ids against a limit of 2 give no set rather than a partial one.
    QVERIFY(!db().changedRowsSince(mark, "barang", 2).has_value());  // more than asked for
}

void TestDatabase::journalGivesUpOnWhatItCannotFollow_data() {
    QTest::addColumn<int>("what");
    QTest::newRow("another connection commits") << 0;
    QTest::newRow("the file is reopened") << 1;
    QTest::newRow("a DELETE without WHERE") << 2;
    QTest::newRow("a REPLACE deletes a colliding row") << 3;
    QTest::newRow("a transaction rolls back") << 4;
    QTest::newRow("the schema changes") << 5;
}

// Each of these changes rows without this connection seeing every one of them: a list marked before
// must be read again whole.
void TestDatabase::journalGivesUpOnWhatItCannotFollow() {
    QFETCH(int, what);
    TestEnv env;
    addItem("A");
    const qint64 b = addItem("B");
    const Database::Mark mark = db().mark();
    // Each case number matches the data row of the same position.
    switch (what) {
        case 0:
            // This updates every row through the second connection, which this connection's
            // journal does not see.
            otherProgram(env.dbPath(), "UPDATE barang SET stok = 9");
            break;
        case 1:
            DatabaseHelper::instance().close();
            break;
        case 2:
            db().execute("DELETE FROM barang");
            break;
        case 3:
            // Giving b's id under Replace removes the existing row b before the new row goes in.
            db().insert("barang",
                        {{"id", b}, {"kode_item", "X"}, {"nama_barang", "X"}, {"satuan_dasar", "PCS"}},
                        Database::Conflict::Replace);
            break;
        case 4:
            // The exception leaves the transaction lambda after this connection's UPDATE ran, so
            // the update is rolled back.
            QVERIFY_THROWS_EXCEPTION(std::runtime_error, db().transaction([&] {
                db().execute("UPDATE barang SET stok = 5");
                throw std::runtime_error("stop");
            }));
            break;
        case 5:
            db().execute("CREATE INDEX idx_test ON barang (merk)");
            break;
    }
    // Every case must give no set; an empty or partial set would tell a kept list that it is still
    // current.
    QVERIFY(!db().changedRowsSince(mark, "barang").has_value());
}

void TestDatabase::forEachRowKeepsTheKindOfEachCell() {
    TestEnv env;
    // The columns have no declared type, so SQLite keeps each value with its own kind.
    db().execute("CREATE TABLE t (a, b, c, d, e)");
    // The value 1 << 40 is 1099511627776, well past 32 bits, so an Integer cell must hold it
    // whole.
    db().execute("INSERT INTO t VALUES (?, ?, ?, ?, ?)", {qint64(1) << 40, 2.5, QStringLiteral("Kopi ☕ Ümit"),
                                                          QVariant(), QByteArray("\x01\x02", 2)});
    int rows = 0;
    db().forEachRow("SELECT a, b, c, d, e FROM t WHERE a = ?", {qint64(1) << 40},
                    [&](const Database::Row& r) {
                        ++rows;
                        QCOMPARE(r.kind(0), Database::Row::Kind::Integer);
                        QCOMPARE(r.integer(0), qint64(1) << 40);
                        QCOMPARE(r.kind(1), Database::Row::Kind::Real);
                        QCOMPARE(r.real(1), 2.5);
                        QCOMPARE(r.kind(2), Database::Row::Kind::Text);
                        QCOMPARE(r.text(2), QStringLiteral("Kopi ☕ Ümit"));
                        QCOMPARE(r.kind(3), Database::Row::Kind::Null);
                        QCOMPARE(r.kind(4), Database::Row::Kind::Blob);
                        QCOMPARE(r.value(4).toByteArray(), QByteArray("\x01\x02", 2));
                    });
    QCOMPARE(rows, 1);
    // An unknown column throws DatabaseError rather than calling the callback with nothing.
    QVERIFY_THROWS_EXCEPTION(DatabaseError,
                             db().forEachRow("SELECT nope FROM t", {}, [](const Database::Row&) {}));
}

// Statements are kept prepared between calls; a half-read one must not keep the file's read lock,
// or another program could never write.
void TestDatabase::cachedStatementsReleaseTheFile() {
    TestEnv env;
    addItem("A");
    addItem("B");
    // Three rounds make the second and third calls reuse the statements kept from the first.
    for (int i = 0; i < 3; ++i) {
        // The statement is left with its second row unread.
        QVERIFY(db().scalar("SELECT id FROM barang ORDER BY id").isValid());  // reads one row of two
        QCOMPARE(db().query("barang", {}, {}, "id", 1).size(), 1);
        otherProgram(env.dbPath(), QStringLiteral("UPDATE barang SET stok = %1").arg(i));
        // Reading back i shows that the other connection's write went through and is visible here.
        QCOMPARE(db().scalar("SELECT stok FROM barang WHERE kode_item = 'A'").toInt(), i);
    }
}

// No QApplication is needed because nothing here shows a widget.
QTEST_GUILESS_MAIN(TestDatabase)
#include "tst_database.moc"
