#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include "database/database_file_check.h"
#include "database/database_helper.h"
#include "models/barang_model.h"
#include "support/test_env.h"

// The check keeps its own list of the item columns (the database layer knows no record): a file
// without any column the item record reads must still be refused before it can replace the shop's.
class TestDatabaseFileCheck : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyItemColumnIsRequired_data();
    void everyItemColumnIsRequired();
    void onlyTheShiftTriggersAsWritten();
};

void TestDatabaseFileCheck::everyItemColumnIsRequired_data() {
    QTest::addColumn<QString>("column");
    for (const QString& column : BarangModel::columns())
        QTest::newRow(qPrintable(column)) << column;
}

void TestDatabaseFileCheck::everyItemColumnIsRequired() {
    QFETCH(QString, column);
    TestEnv env;
    DatabaseHelper::instance().database();  // the shop's file, with its schema
    const QString copy = env.dataDir() + QStringLiteral("/salinan.db");
    QVERIFY(QFile::copy(env.dataDir() + QStringLiteral("/lumera.db"), copy));
    QCOMPARE(DatabaseFileCheck::check(copy), QString());
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("ubah"));
        db.setDatabaseName(copy);
        QVERIFY(db.open());
        QSqlQuery q(db);
        // Renamed rather than dropped: an indexed or unique column cannot be dropped.
        QVERIFY(q.exec(QStringLiteral("ALTER TABLE barang RENAME COLUMN %1 TO %1_lama").arg(column)));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("ubah"));
    QCOMPARE(DatabaseFileCheck::check(copy),
             QStringLiteral("File bukan database Lumera: kolom barang.%1 tidak ada.").arg(column));
}

// The shop's own file holds the triggers that keep a closed shift as it was; a file whose trigger of
// the same name does something else (here: nothing, so a closed shift could be rewritten) is refused.
void TestDatabaseFileCheck::onlyTheShiftTriggersAsWritten() {
    TestEnv env;
    DatabaseHelper::instance().database();
    const QString copy = env.dataDir() + QStringLiteral("/salinan.db");
    QVERIFY(QFile::copy(env.dataDir() + QStringLiteral("/lumera.db"), copy));
    QCOMPARE(DatabaseFileCheck::check(copy), QString());
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("ubah"));
        db.setDatabaseName(copy);
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("DROP TRIGGER shift_tutup_tetap")));
        QVERIFY(q.exec(QStringLiteral(
            "CREATE TRIGGER shift_tutup_tetap BEFORE UPDATE ON shift WHEN 0 BEGIN SELECT 1; END")));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("ubah"));
    QCOMPARE(
        DatabaseFileCheck::check(copy),
        QStringLiteral("File memuat trigger/view yang tidak dibuat program ini: trigger shift_tutup_tetap."));
}

QTEST_GUILESS_MAIN(TestDatabaseFileCheck)
#include "tst_database_file_check.moc"
