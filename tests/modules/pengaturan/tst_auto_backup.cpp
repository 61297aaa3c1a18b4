/*
 * Tests the automatic backup of the shop database. BackupRotation::toDelete is checked on plain
 * lists of copy times. The AutoBackup singleton is driven through setFolders, start, tick or
 * request, and waitUntilIdle, inside a TestEnv whose clock makes the first copy 2025-03-05
 * 09:07:00. Results are read from disk: filesIn lists the folder, and membersIn opens a copy on
 * its own SQLite connection. placeBackups seeds a folder with copies from earlier runs. cleanup
 * stops the singleton after every test, so each test starts from a stopped service.
 */
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include "core/config/app_settings.h"
#include "database/database_file_check.h"
#include "database/database_helper.h"
#include "database/salinan_server.h"
#include "modules/pengaturan/controller/auto_backup.h"
#include "modules/pengaturan/controller/backup_rotation.h"
#include "support/test_env.h"

namespace {

Database& db() {
    return DatabaseHelper::instance().database();
}

AutoBackup& autoBackup() {
    return AutoBackup::instance();
}

// Hidden and system entries are listed too, sorted by name, so any stray file beside the copies
// shows up in the exact-list comparisons.
QStringList filesIn(const QString& dir) {
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// The quoted parts are literal text. 2025-03-05 09:07 gives Lumera_2025-03-05_09-07-00.db, the
// name expected for a copy made at that moment.
QString fileName(const QDateTime& time) {
    return time.toString("'Lumera_'yyyy-MM-dd_HH-mm-ss'.db'");
}

void addMember(const QString& noWa) {
    db().execute("INSERT INTO members (no_wa, nama, kategori) VALUES (?, 'X', 'Ecer')", {noWa});
}

// Returns -1 when the file cannot be opened or has no members table, so a broken copy never
// matches an expected count of zero.
int membersIn(const QString& path) {
    int n = -1;
    {
        QSqlDatabase copy = QSqlDatabase::addDatabase("QSQLITE", "copy");
        copy.setDatabaseName(path);
        if (copy.open()) {
            QSqlQuery q(copy);
            if (q.exec("SELECT count(*) FROM members") && q.next())
                n = q.value(0).toInt();
        }
    }
    QSqlDatabase::removeDatabase("copy");
    return n;
}

// Backups made by earlier runs: sound copies of the shop's data under the names of these times.
void placeBackups(const QString& folder, const QList<QDateTime>& times) {
    QDir().mkpath(folder);
    QString source = AppSettings::databasePath();
    // With the PostgreSQL engine there is no database file, so SalinanServer::keFile writes one
    // next to the folder. An empty string from it means success.
    if (db().mesin() == Mesin::PostgreSQL) {
        source = folder + "/../server.db";
        QCOMPARE(SalinanServer::keFile(source), QString());
    }
    DatabaseHelper::instance().close();
    // Each time gets its own copy of the same source file. A failed QVERIFY here returns from this
    // helper only, but the failure is still recorded.
    for (const QDateTime& time : times)
        QVERIFY(QFile::copy(source, QDir(folder).filePath(fileName(time))));
}

// Text that does not match yyyy-MM-dd HH:mm yields an invalid QDateTime, not an error.
QList<QDateTime> times(const QStringList& texts) {
    QList<QDateTime> out;
    for (const QString& text : texts)
        out << QDateTime::fromString(text, "yyyy-MM-dd HH:mm");
    return out;
}

}  // namespace

class TestAutoBackup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs after every test function, so a service started by one test does not keep running into
    // the next.
    void cleanup() { autoBackup().stop(); }
    void rotation_data();
    void rotation();
    void scheduleFollowsTheClockAndTheWrites();
    void backupIsCheckedBeforeItCounts();
    void secondFolder();
    void rotationOnDisk();
    void staleWarning_data();
    void staleWarning();
};

void TestAutoBackup::rotation_data() {
    QTest::addColumn<QList<QDateTime>>("backups");
    QTest::addColumn<QList<QDateTime>>("deleted");
    // A single copy is never removed, whatever its age.
    QTest::newRow("the only copy stays") << times({"2025-03-05 09:00"}) << QList<QDateTime>();
    // 09:10 and 09:40 fall in the same hour, so only 09:40 remains.
    QTest::newRow("two in one hour: the older goes")
        << times({"2025-03-05 09:40", "2025-03-05 09:10"}) << times({"2025-03-05 09:10"});
    QList<QDateTime> hourly;
    QList<QDateTime> firstDay;
    // h covers 48 hours from 2025-03-04 00:00: h/24 picks the day and h%24 the hour, so h = 30 is
    // 2025-03-05 06:00.
    for (int h = 0; h < 48; ++h) {
        const QDateTime t(QDate(2025, 3, 4).addDays(h / 24), QTime(h % 24, 0));
        hourly << t;
        if (h < 23)
            firstDay << t;  // the day before keeps only its newest, 23:00
    }
    // Of the 48 copies, 23 go and 25 stay: all 24 of 2025-03-05 plus 23:00 of the day before.
    QTest::newRow("two days of hourly copies") << hourly << firstDay;
    // A year of one copy a day at 18:00: the last 24 days (one per hour that has a copy) and the newest
    // of each of the 12 months.
    QList<QDateTime> daily;
    QList<QDateTime> gone;
    const QDate last(2025, 3, 5);
    // 365 days, from 2024-03-06 to 2025-03-05.
    for (QDate d = last.addDays(-364); d <= last; d = d.addDays(1)) {
        const QDateTime t(d, QTime(18, 0));
        daily << t;
        // True for 2025-02-10 through 2025-03-05, the 24 newest days.
        const bool recent = d > last.addDays(-24);
        // The last day of each month from April 2024 on. 2024-03-31 is excluded, and March 2025 is
        // covered by the recent days, which makes twelve months. Since 2025-02-28 is both recent
        // and a month end, 34 copies stay and 331 go.
        const bool monthEnd = d.addDays(1).month() != d.month() && d >= QDate(2024, 4, 1);
        if (!recent && !monthEnd)
            gone << t;
    }
    QTest::newRow("a year of daily copies") << daily << gone;
    // Age alone removes nothing: three copies from one day nine months back all stay beside the
    // newest.
    QTest::newRow("a shop closed for months keeps its old copies")
        << times({"2025-03-05 09:00", "2024-06-01 10:00", "2024-06-01 09:00", "2024-06-01 08:00"})
        << QList<QDateTime>();
}

void TestAutoBackup::rotation() {
    QFETCH(QList<QDateTime>, backups);
    QFETCH(QList<QDateTime>, deleted);
    QList<QDateTime> got = BackupRotation::toDelete(backups);
    // Both lists are sorted, so the order toDelete returns does not matter to the comparison.
    std::sort(got.begin(), got.end());
    std::sort(deleted.begin(), deleted.end());
    QCOMPARE(got, deleted);
    // Every case also requires at least one copy to survive.
    QVERIFY(got.size() < backups.size());
}

void TestAutoBackup::scheduleFollowsTheClockAndTheWrites() {
    TestEnv env;
    const QString folder = env.dataDir() + "/cadangan";
    autoBackup().setFolders(folder, {});
    autoBackup().start();
    auto runTick = [] {
        autoBackup().tick();
        autoBackup().waitUntilIdle();
    };
    runTick();  // no backup yet
    // The first tick copies at once, named for the starting clock of 09:07, and the copy passes
    // DatabaseFileCheck with no error.
    QCOMPARE(filesIn(folder), QStringList{"Lumera_2025-03-05_09-07-00.db"});
    QCOMPARE(DatabaseFileCheck::check(folder + "/Lumera_2025-03-05_09-07-00.db"), QString());

    addMember("0812");
    env.clock().advanceMs(30 * 60 * 1000);
    runTick();  // within the hour
    QCOMPARE(filesIn(folder).size(), 1);
    // At 10:08 the hour has passed and the member added at 09:07 is unsaved, so a second copy
    // appears. The first copy still has no members, because each copy reflects its own moment.
    env.clock().advanceMs(31 * 60 * 1000);
    runTick();
    QCOMPARE(filesIn(folder),
             (QStringList{"Lumera_2025-03-05_09-07-00.db", "Lumera_2025-03-05_10-08-00.db"}));
    QCOMPARE(membersIn(folder + "/Lumera_2025-03-05_10-08-00.db"), 1);
    QCOMPARE(membersIn(folder + "/Lumera_2025-03-05_09-07-00.db"), 0);

    env.clock().advanceMs(2 * 60 * 60 * 1000);
    runTick();  // nothing written since
    QCOMPARE(filesIn(folder).size(), 2);
    // TutupKasir needs no hour to pass but still needs an unsaved write: false before addMember,
    // true after.
    QVERIFY(!autoBackup().request(AutoBackup::Reason::TutupKasir));
    addMember("0813");
    QVERIFY(autoBackup().request(AutoBackup::Reason::TutupKasir));
    autoBackup().waitUntilIdle();
    QCOMPARE(autoBackup().lastError(), QString());
    // The copy is named for the unchanged clock of 12:08.
    QCOMPARE(autoBackup().lastPath(), folder + "/Lumera_2025-03-05_12-08-00.db");
    QCOMPARE(membersIn(autoBackup().lastPath()), 2);
    // Exit needs no hour either; within one hour only the newest copy stays.
    addMember("0814");
    env.clock().advanceMs(60 * 1000);
    QVERIFY(autoBackup().request(AutoBackup::Reason::Keluar));
    autoBackup().waitUntilIdle();
    // 12:09 replaced the 12:08 copy in the same hour, while 09-07 and 10-08 stay in their own
    // hours.
    QCOMPARE(filesIn(folder), (QStringList{"Lumera_2025-03-05_09-07-00.db", "Lumera_2025-03-05_10-08-00.db",
                                           "Lumera_2025-03-05_12-09-00.db"}));
    QCOMPARE(membersIn(autoBackup().lastPath()), 3);
}

// A backup of a file this program would refuse to restore is no backup: it is not kept.
void TestAutoBackup::backupIsCheckedBeforeItCounts() {
    TestEnv env;
    const QString folder = env.dataDir() + "/cadangan";
    autoBackup().setFolders(folder, {});
    autoBackup().start();
    // The file's copy carries a trigger no file of this program has; the server's copy lacks a column
    // every file has, which its rows cannot leave empty.
    const bool file = db().mesin() == Mesin::SQLite;
    if (file)
        db().execute("CREATE TRIGGER asing AFTER INSERT ON members BEGIN SELECT 1; END");
    else
        db().execute("ALTER TABLE users DROP COLUMN nama_lengkap");
    QVERIFY(autoBackup().request(AutoBackup::Reason::Berkala));
    autoBackup().waitUntilIdle();
    // lastError must name the offending object, and nothing is left in the folder.
    QVERIFY2(autoBackup().lastError().contains(file ? "trigger asing" : "users.nama_lengkap"),
             qPrintable(autoBackup().lastError()));
    QCOMPARE(filesIn(folder), QStringList());
    // The failed run leaves the state unsaved: the next request tries again.
    if (file)
        db().execute("DROP TRIGGER asing");
    else
        db().execute("ALTER TABLE users ADD COLUMN nama_lengkap TEXT DEFAULT 'Owner Toko'");
    QVERIFY(autoBackup().request(AutoBackup::Reason::Berkala));
    autoBackup().waitUntilIdle();
    QCOMPARE(autoBackup().lastError(), QString());
    QCOMPARE(filesIn(folder).size(), 1);
}

void TestAutoBackup::secondFolder() {
    TestEnv env;
    const QString folder = env.dataDir() + "/cadangan";
    const QString usb = env.dataDir() + "/usb";
    // The usb folder does not exist yet.
    autoBackup().setFolders(folder, usb);
    autoBackup().start();
    QVERIFY(autoBackup().request(AutoBackup::Reason::Berkala));
    autoBackup().waitUntilIdle();
    QCOMPARE(autoBackup().lastError(), QString());
    // A missing second folder gives a warning, not an error. The copy is still written to the
    // first folder, and the warning names both paths.
    QCOMPARE(autoBackup().lastWarning(),
             QStringLiteral("Folder backup kedua tidak ditemukan: %1. Backup hanya tersimpan di %2.")
                 .arg(usb, folder));
    QCOMPARE(filesIn(folder).size(), 1);

    QVERIFY(QDir().mkpath(usb));
    addMember("0812");
    // At 09:08 a write is pending, so the request has something new to copy.
    env.clock().advanceMs(60 * 1000);
    QVERIFY(autoBackup().request(AutoBackup::Reason::Berkala));
    autoBackup().waitUntilIdle();
    // With the folder present, the warning clears and the second folder gets its own copy with the
    // new member.
    QCOMPARE(autoBackup().lastWarning(), QString());
    QCOMPARE(filesIn(usb), QStringList{"Lumera_2025-03-05_09-08-00.db"});
    QCOMPARE(membersIn(usb + "/Lumera_2025-03-05_09-08-00.db"), 1);
}

void TestAutoBackup::rotationOnDisk() {
    TestEnv env;
    const QString folder = env.dataDir() + "/cadangan";
    autoBackup().setFolders(folder, {});
    // Thirty hours of copies up to 08:00 today; the next one is the 31st.
    QList<QDateTime> earlier;
    // 30 hourly times, from 2025-03-05 08:00 back to 2025-03-04 03:00.
    for (int h = 0; h < 30; ++h)
        earlier << QDateTime(QDate(2025, 3, 5), QTime(8, 0)).addSecs(-3600LL * h);
    placeBackups(folder, earlier);
    // An empty file whose name lacks the Lumera_ pattern, used to check that rotation leaves other
    // files alone.
    QFile notOurs(folder + "/catatan.db");
    QVERIFY(notOurs.open(QIODevice::WriteOnly));
    notOurs.close();
    autoBackup().start();
    addMember("0812");
    // At 09:07 this makes the 31st copy, and rotation then runs over all 31.
    QVERIFY(autoBackup().request(AutoBackup::Reason::Berkala));
    autoBackup().waitUntilIdle();
    QCOMPARE(autoBackup().lastError(), QString());
    // Kept: the new copy and the 23 hours before it (yesterday 10:00 to today 08:00); yesterday's
    // newest (23:00) is among them. Gone: yesterday 03:00 to 09:00. A file not named by this program
    // stays.
    QStringList expected{"catatan.db", "Lumera_2025-03-05_09-07-00.db"};
    for (int h = 0; h < 23; ++h)
        expected << fileName(QDateTime(QDate(2025, 3, 5), QTime(8, 0)).addSecs(-3600LL * h));
    // The expected list is sorted to match filesIn's sort by name.
    expected.sort();
    QCOMPARE(filesIn(folder), expected);
}

void TestAutoBackup::staleWarning_data() {
    QTest::addColumn<QStringList>("backups");
    QTest::addColumn<bool>("sale");
    QTest::addColumn<QString>("warning");
    // With the clock at 2025-03-05 09:07, this copy is about 15 hours old.
    QTest::newRow("yesterday") << QStringList{"2025-03-04 18:00"} << true << QString();
    // 2025-03-03 09:30 to 2025-03-05 09:07 is 47 hours 37 minutes, under two days, so no warning
    // despite the much older February copy.
    QTest::newRow("just under two days")
        << QStringList{"2025-03-03 09:30", "2025-02-01 09:00"} << true << QString();
    // About 2 days 15 hours old. The warning shows the newest copy's time as dd-MM-yyyy HH:mm.
    QTest::newRow("three days") << QStringList{"2025-03-02 18:00", "2025-02-01 09:00"} << true
                                << "Backup terakhir 02-03-2025 18:00, sudah lebih dari 2 hari. Periksa "
                                   "folder backup di menu Pengaturan.";
    // Without copies, the warning depends on whether a sale exists: a shop with no sales gets
    // none.
    QTest::newRow("none, and no sale yet") << QStringList{} << false << QString();
    QTest::newRow("none, with sales")
        << QStringList{} << true << "Belum ada backup data toko. Periksa folder backup di menu Pengaturan.";
}

void TestAutoBackup::staleWarning() {
    QFETCH(QStringList, backups);
    QFETCH(bool, sale);
    QFETCH(QString, warning);
    TestEnv env;
    const QString folder = env.dataDir() + "/cadangan";
    autoBackup().setFolders(folder, {});
    placeBackups(folder, times(backups));
    // One row in transaksi is the sale that makes a missing backup worth a warning.
    if (sale)
        db().execute(
            "INSERT INTO transaksi (no_faktur, tanggal, total_item, total_qty, grand_total, bayar, "
            "kembalian, "
            "created_at) VALUES ('N-1', '2025-03-01T10:00:00.000', 1, 1, 3500, 3500, 0, "
            "'2025-03-01T10:00:00.000')");
    // Checked without calling start(): the answer comes from the folder and the database as they
    // stand.
    QCOMPARE(autoBackup().staleWarning(), warning);
}

QTEST_GUILESS_MAIN(TestAutoBackup)
#include "tst_auto_backup.moc"
