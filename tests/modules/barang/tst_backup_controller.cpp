/*
 * Exercises BackupController's backup, restore and CSV import/export on whichever engine the run
 * uses, and calls SalinanServer and DatabaseCopy directly for copies that are stopped midway. Each
 * operation gets its path from a file dialog whose answers the test queues in env.fileDialogs()
 * beforehand, and reports its outcome as the returned message text. Helpers build shop data and
 * dump every row of a file or of the server for exact comparison. Others simulate other programs
 * with extra connections, cap the file size to mimic a full disk, and switch engines by closing
 * the shared DatabaseHelper and setting LUMERA_DB_ENGINE. Server-only tests skip on the file
 * engine, and file-only tests skip on the server.
 */
#include <sys/resource.h>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <csignal>
#include <stdexcept>

#include "core/config/session_manager.h"
#include "database/database_copy.h"
#include "database/database_file_check.h"
#include "database/database_helper.h"
#include "database/salinan_server.h"
#include "modules/barang/controller/backup_controller.h"
#include "modules/pengaturan/controller/auto_backup.h"
#include "support/test_env.h"

namespace {

Database& db() {
    return DatabaseHelper::instance().database();
}

BackupController& backup() {
    return BackupController::instance();
}

// Returns the path, so a call can sit directly inside fileDialogs().enqueue. A file that cannot be
// opened stops the whole run with qFatal, so no test goes on with a file that was never written.
QString writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    f.write(bytes);
    return path;
}

// A missing or unreadable file reads as an empty array, so byte comparisons still run and simply
// differ.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The table name is pasted into the SQL text unbound, so only the fixed names these tests pass
// belong here.
qint64 count(const QString& table) {
    return db().scalar("SELECT count(*) FROM " + table).toLongLong();
}

// The member file's 8 header names, separated by commas. When column 1 differs, the member import
// quotes this exact header in its refusal.
const QByteArray kMemberHeader = "no_wa,nama,alamat,kategori,total_belanja,poin,kasbon,limit_kasbon";
// The 22 item columns separated by ";". The export writes the same names joined by ",", and the
// import reads both forms, as itemRoundTripThroughOwnExport shows.
const QByteArray kBarangHeader =
    "kode_item;nama_barang;kategori;supplier;merk;satuan_dasar;isi_pak_rcg;barcode_pak_rcg;isi_dus;barcode_"
    "dus;"
    "stok;stok_minimal;harga_modal;harga_dasar_ecer;harga_pak_ecer;harga_dus_ecer;harga_dasar_warung;"
    "harga_pak_warung;harga_dus_warung;harga_dasar_grosir;harga_pak_grosir;harga_dus_grosir";

// One ";" item row: code, name, stock, retail base price; the rest plain.
QByteArray itemRow(const QByteArray& kode, const QByteArray& nama, const QByteArray& stok,
                   const QByteArray& harga = "3500") {
    // Field positions: 1 code, 2 name, 6 base unit PCS, 7 isi_pak_rcg 10, 9 isi_dus 24, 11 stock,
    // 14 retail base price. Tests change isi_dus by replacing ";24;" and the base unit by
    // replacing ";PCS;". Each pattern matches only that field as long as the stock passed is not
    // 24.
    return kode + ";" + nama + ";Sembako;Agen;Merk;PCS;10;;24;;" + stok + ";5;3000;" + harga +
           ";34000;80000;3400;33000;79000;3300;32000;78000";
}

// Members get category 'Ecer', and kasbon is 0 unless given.
void addMember(const QString& noWa, const QString& nama, double kasbon = 0) {
    db().execute("INSERT INTO members (no_wa, nama, kategori, kasbon) VALUES (?, ?, 'Ecer', ?)",
                 {noWa, nama, kasbon});
}

// The 22 file columns of every item, by code.
QMap<QString, QVariantMap> items() {
    // Rows are keyed by kode_item. QMap keeps keys sorted, so keys() is the sorted list of codes
    // the tests compare against.
    QMap<QString, QVariantMap> out;
    for (const QVariantMap& row : db().rawQuery("SELECT * FROM barang"))
        out.insert(row.value("kode_item").toString(), row);
    return out;
}

// The shop's file grows past a few megabytes (ledger rows with a long note).
void grow(int rows) {
    // All rows go in one transaction. Each note is 400 copies of one letter that cycles a to z
    // with the row index, so 6000 rows add about 2.4 million characters.
    db().transaction([&] {
        for (int i = 0; i < rows; ++i)
            db().execute(
                "INSERT INTO riwayat_stok (id_barang, jenis_transaksi, satuan, keterangan) VALUES (1, 'KSR', "
                "'PCS', ?)",
                {QString(400, QChar(u'a' + i % 26))});
    });
}

// Every file in dir, hidden ones too.
QStringList filesIn(const QString& dir) {
    // The temporaries a copy leaves have names starting with a dot, hence QDir::Hidden alongside
    // plain files.
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

// Writes past this size fail as on a full disk (the process's file-size limit).
class FileSizeLimit {
public:
    // A write past RLIMIT_FSIZE raises SIGXFSZ, whose default action ends the process; with the
    // signal ignored, the write fails with an error instead. Only the soft limit is changed, and
    // the destructor restores the saved limits, so the cap holds just for the object's scope.
    explicit FileSizeLimit(rlim_t bytes) {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_old); }

private:
    rlimit m_old{};
};

// A second connection of its own to path, as another program would have.
class OtherConnection {
public:
    // Opens its own named QSqlDatabase connection on the path. Names must differ while two are
    // alive, which is why the journal check passes "look".
    explicit OtherConnection(const QString& path, const QString& name = "other") : m_name(name) {
        m_db = QSqlDatabase::addDatabase("QSQLITE", name);
        m_db.setDatabaseName(path);
        m_db.open();
    }
    // The handle is reset before removeDatabase, because Qt warns when a connection is removed
    // while a QSqlDatabase copy still uses it.
    ~OtherConnection() {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    bool exec(const QString& sql) {
        QSqlQuery q(m_db);
        return q.exec(sql);
    }
    // Returns the first column of the first row. A statement that fails or yields no row gives an
    // invalid QVariant.
    QVariant value(const QString& sql) {
        QSqlQuery q(m_db);
        return q.exec(sql) && q.next() ? q.value(0) : QVariant();
    }

private:
    QString m_name;
    QSqlDatabase m_db;
};

// A minimal item: code, name, base unit PCS and stock, with every other column at its default.
void addItem(const QString& kode, const QString& nama, double stok) {
    db().execute("INSERT INTO barang (kode_item, nama_barang, satuan_dasar, stok) VALUES (?, ?, 'PCS', ?)",
                 {kode, nama, stok});
}

// A small shop with what a move must carry exactly: money past 2^31 and with fractions of a unit,
// times as texts, NULLs, quotes and line breaks, a text column holding digits, a closed shift with its
// drawer counts, and a ledger whose newest row was deleted (its id is never handed out again).
void fillShop() {
    // The retail price 12345678901 is past 2^31 and the stock 2.5 is a fraction. The name holds
    // double quotes and a comma, and the code '00123' is a text of digits whose leading zeros must
    // survive a move.
    db().execute(
        "INSERT INTO barang (kode_item, nama_barang, satuan_dasar, stok, harga_modal, harga_dasar_ecer, "
        "created_at) VALUES ('00123', 'Beras \"Raja\", 5 kg', 'SAK', 2.5, 61500, 12345678901, "
        "'2025-03-04T08:00:00.000')");
    db().execute(
        "INSERT INTO barang (kode_item, nama_barang, satuan_dasar, stok) VALUES ('K2', 'Kopi', 'PCS', 0)");
    // The member's name carries a CR LF inside the value.
    addMember("0812", "Bu Siti\r\nWarung", 150000);
    // limit_kasbon is set to NULL and poin to a small integer, so both a NULL number and an
    // integer number must travel.
    db().execute("UPDATE members SET limit_kasbon = NULL, poin = 7 WHERE no_wa = '0812'");
    // The totals agree: 2.5 × 12345678901 = 30864197252.5, and paying 30864200000 leaves 2747.5
    // change. A move that drops a fraction or wraps past 2^31 changes these figures.
    db().execute(
        "INSERT INTO transaksi (no_faktur, tanggal, id_member, total_item, total_qty, grand_total, bayar, "
        "kembalian, created_at) VALUES ('TRX-1', '2025-03-05T09:07:00.000', '0812', 1, 2.5, 30864197252.5, "
        "30864200000, 2747.5, '2025-03-05T09:07:00.000')");
    db().execute(
        "INSERT INTO detail_transaksi (id_transaksi, id_barang, qty, satuan, harga_jual, subtotal) VALUES "
        "(1, 1, 2.5, 'SAK', 12345678901, 30864197252.5)");
    db().execute(
        "INSERT INTO detail_pembelian (no_faktur, id_barang, qty, satuan, harga_modal, subtotal) VALUES "
        "('PB-1', '1', 4, 'SAK', 61500, 246000)");
    // Three ledger rows with saldo 1 to 3.
    for (int i = 0; i < 3; ++i)
        db().execute(
            "INSERT INTO riwayat_stok (id_barang, jenis_transaksi, satuan, masuk, saldo, created_at) VALUES "
            "(1, 'Masuk', 'SAK', 1, ?, '2025-03-05T09:00:00.000')",
            {i + 1});
    // Deleting the newest ledger row leaves the sqlite_sequence counter at 3 (checked in
    // shopMovesToTheServerAndBackWhole), so the next ledger row must get id 4.
    db().execute("DELETE FROM riwayat_stok WHERE id = 3");
    // The cash movement and the drawer count are inserted before the shift is closed at the end.
    // Once closed, a shift refuses such changes, as the server part of
    // shopMovesToTheServerAndBackWhole shows.
    db().execute(
        "INSERT INTO shift (id_user, nama_kasir, komputer, mulai, modal_awal) VALUES (1, 'Owner Toko', "
        "'KASIR-1', '2025-03-05T07:00:00.000', 200000)");
    db().execute(
        "INSERT INTO kas_shift (id_shift, jenis, nominal, alasan, created_at) VALUES (1, 'KELUAR', 50000, "
        "'Setor bank', '2025-03-05T08:00:00.000')");
    db().execute(
        "INSERT INTO hitung_shift (id_shift, pecahan, jenis, jumlah, subtotal) VALUES (1, 100000, 'KERTAS', "
        "2, 200000)");
    db().execute(
        "UPDATE shift SET status = 'TUTUP', selesai = '2025-03-05T17:00:00.000', no_z = 1 WHERE id = 1");
}

// Every row of every table of a backup file (the id counters too), each cell with its storage class,
// reals to the last digit.
QStringList dumpFile(const QString& path) {
    // The inner block ends every QSqlDatabase and QSqlQuery copy before removeDatabase runs. The
    // file is opened read-only, so a dump never changes what it compares. A file that will not
    // open yields a single marker line that matches no real dump.
    QStringList out;
    {
        QSqlDatabase file = QSqlDatabase::addDatabase("QSQLITE", "dump");
        file.setDatabaseName(path);
        file.setConnectOptions("QSQLITE_OPEN_READONLY");
        if (!file.open())
            return {"tidak terbuka"};
        QSqlQuery q(file);
        // Tables come in name order, sqlite_sequence included, which is how the id counters enter
        // the dump.
        q.exec("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
        QStringList tables;
        while (q.next())
            tables << q.value(0).toString();
        for (const QString& table : tables) {
            // LIMIT 0 returns no rows but still fills the record with the column names.
            q.exec("SELECT * FROM " + table + " LIMIT 0");
            const int columns = q.record().count();
            QStringList cells;
            for (int i = 0; i < columns; ++i)
                cells << QString("typeof(%1), %1").arg(q.record().fieldName(i));
            QStringList order;
            for (int i = 1; i <= columns; ++i)
                order << QString::number(2 * i);
            q.exec(QString("SELECT %1 FROM %2 ORDER BY %3").arg(cells.join(", "), table, order.join(", ")));
            while (q.next()) {
                QStringList row{table};
                for (int i = 0; i < 2 * columns; i += 2) {
                    const QString kind = q.value(i).toString();
                    const QVariant value = q.value(i + 1);
                    // Reals print with 17 significant digits, enough to tell any two doubles
                    // apart, so a value off in its last bit shows as a different line.
                    row << kind + ":" +
                               (kind == "real" ? QString::number(value.toDouble(), 'g', 17)
                                               : value.toString());
                }
                out << row.join("|");
            }
        }
    }
    QSqlDatabase::removeDatabase("dump");
    return out;
}

// Every row of every shop table on the server, and where each id counter stands.
QStringList dumpServer() {
    // Lists the base tables of the current schema by name. Each table's rows are then ordered by
    // every column position, so the output does not depend on the server's storage order.
    QStringList out;
    const auto tables = db().rawQuery(
        "SELECT table_name FROM information_schema.tables WHERE table_schema = current_schema() AND "
        "table_type = 'BASE TABLE' ORDER BY table_name");
    for (const QVariantMap& t : tables) {
        const QString table = t.value("table_name").toString();
        const int columns = db().scalar(
                                    "SELECT count(*) FROM information_schema.columns WHERE table_schema = "
                                    "current_schema() AND table_name = ?",
                                    {table})
                                .toInt();
        QStringList order;
        for (int i = 1; i <= columns; ++i)
            order << QString::number(i);
        for (const QVariantMap& row :
             db().rawQuery(QString("SELECT * FROM %1 ORDER BY %2").arg(table, order.join(", ")))) {
            QStringList cells{table};
            // QVariantMap iterates in key order, so cells come sorted by column name rather than
            // in table order.
            for (auto it = row.cbegin(); it != row.cend(); ++it)
                cells << it.key() + "=" + it.value().toString();
            out << cells.join("|");
        }
        // Only an identity column named id yields a counter line; other tables give no value and
        // are skipped. pg_sequence_last_value reports where the sequence stands, which decides the
        // next id handed out.
        const QVariant counter = db().scalar(
            "SELECT pg_sequence_last_value(CAST(pg_get_serial_sequence(?, 'id') AS regclass)) FROM "
            "information_schema.columns WHERE table_schema = current_schema() AND table_name = ? AND "
            "column_name = 'id' AND is_identity = 'YES'",
            {table, table});
        if (counter.isValid())
            out << table + " counter " + counter.toString();
    }
    return out;
}

// Switches the engine the next open uses, and puts the test's own back at the end.
class EngineSwitch {
public:
    // Keeps the engine the run started with and puts it back on destruction, so a test that
    // switches engines leaves later tests on their usual one.
    EngineSwitch() : m_old(qgetenv("LUMERA_DB_ENGINE")) {}
    ~EngineSwitch() { use(m_old); }
    // The helper is closed first so that its next open reads the new LUMERA_DB_ENGINE. A
    // connection left open would keep running on the old engine.
    static void use(const QByteArray& engine) {
        DatabaseHelper::instance().close();
        qputenv("LUMERA_DB_ENGINE", engine);
    }

private:
    QByteArray m_old;
};

}  // namespace

class TestBackupController : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cancelledDialogs();
    void backupFromBeforeTillsRestores();
    void onlyTheOwnerCopiesOrReplacesTheShop_data();
    void onlyTheOwnerCopiesOrReplacesTheShop();
    void memberRoundTrip();
    void memberImport_data();
    void memberImport();
    void memberLettersInNumbersGiveNull();
    void itemRoundTripThroughOwnExport();
    void itemImportStockAndOpeningBalance();
    void reimportKeepsIdAndOtherColumns();
    void importedStockIsTheLastBalance_data();
    void importedStockIsTheLastBalance();
    void itemImportRefusesBadFiles_data();
    void itemImportRefusesBadFiles();
    void itemImportKeepsRowsBeforeAFailure();
    void suggestedBackupName();
    void backupIsCheckedCopy();
    void backupDuringWriteOnAnotherConnection();
    void backupRefusals();
    void restoreRefusals_data();
    void restoreRefusals();
    void restoreReplacesAndKeepsSafetyCopy();
    void csvTextCellsRoundTrip_data();
    void csvTextCellsRoundTrip();
    void importOnFullDiskSaysSo();
    void restoreTakesOnlyCommittedData_data();
    void restoreTakesOnlyCommittedData();
    void restoreRefusesAFileBeingWritten();
    void restoreAsksBeforeReplacing();
    void restoreNeverMixesWithAnotherProgramsLog();
    void fullDiskLeavesNoFileBehind();
    void killedCopyLeavesOnlyAHiddenTemporary();
    void leftoversRemovedAtStart();
    void restoreLeavesNoOldLogBesideTheFile();
    void shopMovesToTheServerAndBackWhole();
    void textsCrossTheServerAsTheyAre_data();
    void textsCrossTheServerAsTheyAre();
    void failedServerRestoreLeavesTheServerAsItWas();
    void serverBackupIsOneMoment();
};

// A one-computer shop's file goes to the server, the server's backup comes back to a file, and that
// file runs the shop on the file engine again: the same rows in every table at each step.
void TestBackupController::shopMovesToTheServerAndBackWhole() {
    TestEnv env;
    if (db().mesin() != Mesin::PostgreSQL)
        QSKIP("Needs the shop server; runs in this program's server run.");
    EngineSwitch engines;
    // The shop is built on the file engine first, so the reference dump comes from a file the
    // server has never touched.
    EngineSwitch::use("sqlite");
    fillShop();
    const QString fromFile = env.dataDir() + "/toko.db";
    env.fileDialogs().enqueue(fromFile);
    // The file shop's backup and its dump are the reference that every later dump must equal, line
    // for line.
    QCOMPARE(backup().backupDatabase(), QStringLiteral("Backup Database Berhasil!"));
    const QStringList original = dumpFile(fromFile);
    // Exactly one sale row is present, and the ledger counter stands at 3 even though that row was
    // deleted.
    QVERIFY(original.filter(QRegularExpression("^transaksi\\|")).size() == 1);
    QVERIFY(original.contains("sqlite_sequence|text:riwayat_stok|integer:3"));

    EngineSwitch::use("postgresql");
    // The file is loaded into the server. The big total and the timestamp text read back from the
    // server unchanged.
    QCOMPARE(backup().restoreFrom(fromFile), QStringLiteral("Restore Berhasil! Silakan RESTART aplikasi."));
    QCOMPARE(db().scalar("SELECT grand_total FROM transaksi WHERE no_faktur = 'TRX-1'").toDouble(),
             30864197252.5);
    QCOMPARE(db().scalar("SELECT tanggal FROM transaksi").toString(),
             QStringLiteral("2025-03-05T09:07:00.000"));
    const QString fromServer = env.dataDir() + "/server.db";
    env.fileDialogs().enqueue(fromServer);
    // The server's own backup, dumped the same way, must equal the file's dump: same rows, storage
    // classes, exact reals and counters.
    QCOMPARE(backup().backupDatabase(), QStringLiteral("Backup Database Berhasil!"));
    QCOMPARE(dumpFile(fromServer), original);

    // The server goes on where the file stood: past the deleted ledger row, the closed shift closed.
    QCOMPARE(db().insert("riwayat_stok", {{"id_barang", 2}, {"jenis_transaksi", "Masuk"}, {"satuan", "PCS"}}),
             qint64(4));
    // On the server too, the closed shift refuses an update and refuses a new cash movement.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, db().execute("UPDATE shift SET modal_awal = 1 WHERE id = 1"));
    QVERIFY_THROWS_EXCEPTION(
        DatabaseError,
        db().execute(
            "INSERT INTO kas_shift (id_shift, jenis, nominal, alasan, created_at) VALUES (1, 'MASUK', "
            "1, 'x', 'x')"));

    // Back on the file engine, the server's backup becomes the live file. The helper is closed
    // before dumping, so the read-only dump sees the file alone, with nothing still held in a log
    // beside it.
    EngineSwitch::use("sqlite");
    QCOMPARE(backup().restoreFrom(fromServer), QStringLiteral("Restore Berhasil! Silakan RESTART aplikasi."));
    DatabaseHelper::instance().close();
    QCOMPARE(dumpFile(env.dbPath()), original);
}

// The server's bulk form marks a missing value, a row's end and a field's end with signs a shop's text
// may well hold itself: a text goes to the server and comes back as the very same text, never a NULL,
// a cut row or a shifted column.
void TestBackupController::textsCrossTheServerAsTheyAre_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("tab") << QStringLiteral("Kopi\tSusu");
    QTest::newRow("backslash") << QStringLiteral("C:\\toko\\nota");
    QTest::newRow("the mark of a missing value") << QStringLiteral("\\N");
    QTest::newRow("the mark of the end of data") << QStringLiteral("\\.");
    QTest::newRow("line ends") << QStringLiteral("baris 1\nbaris 2\r\n");
    // An empty text must come back as empty text, not as NULL. The merk column of the same row
    // stays NULL, so the two are told apart in one row.
    QTest::newRow("empty, not missing") << QString("");
    QTest::newRow("letters beyond ASCII") << QStringLiteral("Kopi ☕ Ñyonya «Ü»");
}

void TestBackupController::textsCrossTheServerAsTheyAre() {
    QFETCH(QString, text);
    TestEnv env;
    if (db().mesin() != Mesin::PostgreSQL)
        QSKIP("Needs the shop server; runs in this program's server run.");
    EngineSwitch engines;
    EngineSwitch::use("sqlite");
    // merk is NULL on purpose beside the tested name, and the stock 1.5 checks that a fraction in
    // the same row keeps its place.
    db().execute(
        "INSERT INTO barang (kode_item, nama_barang, merk, satuan_dasar, stok) VALUES (?, ?, NULL, "
        "'PCS', 1.5)",
        {QStringLiteral("T1"), text});
    // A second row that sorts after T1. A text that ended the row or the data early would cut or
    // shift this row.
    db().execute(
        "INSERT INTO barang (kode_item, nama_barang, satuan_dasar, stok) VALUES ('T2', 'sesudah', "
        "'PCS', 2)");
    const QString fromFile = env.dataDir() + "/toko.db";
    env.fileDialogs().enqueue(fromFile);
    QCOMPARE(backup().backupDatabase(), QStringLiteral("Backup Database Berhasil!"));
    const QStringList original = dumpFile(fromFile);

    EngineSwitch::use("postgresql");
    QCOMPARE(backup().restoreFrom(fromFile), QStringLiteral("Restore Berhasil! Silakan RESTART aplikasi."));
    const QList<QVariantMap> rows =
        db().rawQuery("SELECT kode_item, nama_barang, merk, stok FROM barang ORDER BY kode_item");
    // Both rows arrive on the server. The tested name matches exactly and is not NULL, merk is
    // still NULL, and the stock is 1.5.
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0).value("nama_barang").toString(), text);
    QVERIFY(!rows.at(0).value("nama_barang").isNull());
    QVERIFY(rows.at(0).value("merk").isNull());
    QCOMPARE(rows.at(0).value("stok").toDouble(), 1.5);
    QCOMPARE(rows.at(1).value("nama_barang").toString(), QStringLiteral("sesudah"));

    const QString fromServer = env.dataDir() + "/server.db";
    env.fileDialogs().enqueue(fromServer);
    // The server's backup dumps identically to the file it came from, so the text also survived
    // the way back.
    QCOMPARE(backup().backupDatabase(), QStringLiteral("Backup Database Berhasil!"));
    QCOMPARE(dumpFile(fromServer), original);
}

// A file the server cannot take whole (a text where the server keeps numbers, in a table loaded late)
// fails the restore and leaves every row and every id counter of the server as it was.
void TestBackupController::failedServerRestoreLeavesTheServerAsItWas() {
    TestEnv env;
    if (db().mesin() != Mesin::PostgreSQL)
        QSKIP("Needs the shop server; runs in this program's server run.");
    fillShop();
    const QString chosen = env.dataDir() + "/rusak.db";
    env.fileDialogs().enqueue(chosen);
    QCOMPARE(backup().backupDatabase(), QStringLiteral("Backup Database Berhasil!"));
    {
        // The test writes the text 'seribu' into nominal through a plain SQLite connection, which
        // accepts it. The file therefore still passes DatabaseFileCheck, while the server refuses
        // the row when loading it.
        OtherConnection file(chosen);
        QVERIFY(
            file.exec("INSERT INTO koreksi_shift (id_shift, nominal, alasan, nama_user, created_at) VALUES "
                      "(1, 'seribu', 'x', 'x', 'x')"));
    }
    QCOMPARE(DatabaseFileCheck::check(chosen), QString());
    // The server moves on after the backup; that is what must survive.
    addMember("0899", "Sesudah Backup", 5000);
    db().execute("DELETE FROM barang WHERE kode_item = 'K2'");
    // The snapshot of every row and counter before the restore; the ledger counter stands at 3.
    const QStringList before = dumpServer();
    QVERIFY(before.contains("riwayat_stok counter 3"));

    const QString answer = backup().restoreFrom(chosen);
    // The reply names the table the server refused and ends by saying the server's data was not
    // changed.
    QVERIFY2(answer.startsWith("Gagal Restore: Baris tabel koreksi_shift tidak dapat dimuat ke server: ") &&
                 answer.endsWith(" Data di server tidak diubah."),
             qPrintable(answer));
    // Every row and every counter must equal the snapshot after the failed load.
    QCOMPARE(dumpServer(), before);
    // The rules the load set aside are in force again.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, db().execute("UPDATE shift SET modal_awal = 1 WHERE id = 1"));
    // The next ledger id is still 4, so the failed load left the sequence where it stood.
    QCOMPARE(db().insert("riwayat_stok", {{"id_barang", 1}, {"jenis_transaksi", "Masuk"}, {"satuan", "SAK"}}),
             qint64(4));
    // The safety copy was taken before the load began.
    const QStringList safety = QDir(env.dataDir()).entryList({"lumera_sebelum_restore_*.db"});
    QCOMPARE(safety.size(), 1);
    QCOMPARE(DatabaseFileCheck::check(env.dataDir() + "/" + safety.first()), QString());
}

// Tills go on selling while the server is backed up: the file holds the server as it stood when the
// copy began, never a mix of before and after.
void TestBackupController::serverBackupIsOneMoment() {
    TestEnv env;
    if (db().mesin() != Mesin::PostgreSQL)
        QSKIP("Needs the shop server; runs in this program's server run.");
    // 2500 items inserted in one transaction, so the first table is long enough to be read in
    // several batches, with the progress callback running between them.
    db().transaction([] {
        for (int i = 0; i < 2500; ++i)
            db().execute(
                "INSERT INTO barang (kode_item, nama_barang, satuan_dasar, stok) VALUES (?, 'X', 'PCS', 10)",
                {QString("B%1").arg(i, 4, 10, QChar('0'))});
    });
    // A second server connection named "penulis" plays a till that keeps writing during the copy.
    DatabaseHelper::bukaServer("penulis", false);
    int writes = 0;
    const QString target = env.dataDir() + "/momen.db";
    {
        QSqlQuery till(QSqlDatabase::database("penulis"));
        // Called between the batches of the first table: the rest of it, and every later table, is
        // read after these commits.
        const QString error = SalinanServer::keFile(target, [&](qint64 done, qint64) {
            // Only the first report after some rows are done writes anything, and only once: after
            // it, writes is above zero.
            if (done == 0 || writes > 0)
                return;
            // Each statement commits on its own, because no BEGIN was issued. A success adds 1, so
            // a final 2 means both writes went through while the copy was running.
            writes += till.exec("UPDATE barang SET stok = stok - 1") ? 1 : 0;
            writes += till.exec("INSERT INTO members (no_wa, nama, kategori) VALUES ('0812', 'Andi', 'Ecer')")
                          ? 1
                          : 0;
        });
        QCOMPARE(error, QString());
    }
    // The connection is removed only after the block has ended the QSqlQuery that used it.
    QSqlDatabase::removeDatabase("penulis");
    QCOMPARE(writes, 2);
    // On the server every item went from 10 to 9, for a total of 2500 × 9 = 22500, and the member
    // exists. The file still shows all 2500 items at 10 and no member.
    QCOMPARE(db().scalar("SELECT sum(stok) FROM barang").toDouble(), 2500 * 9.0);
    QCOMPARE(count("members"), qint64(1));
    OtherConnection file(target);
    QCOMPARE(file.value("SELECT count(*) FROM barang").toInt(), 2500);
    QCOMPARE(file.value("SELECT count(*) FROM barang WHERE stok <> 10").toInt(), 0);
    QCOMPARE(file.value("SELECT count(*) FROM members").toInt(), 0);
}

void TestBackupController::cancelledDialogs() {
    TestEnv env;
    // Nothing is queued, so every dialog answers as cancelled. The four operations that return
    // text reply "Batal", and both exports reply with no message at all.
    QCOMPARE(backup().backupDatabase(), QStringLiteral("Batal"));
    QCOMPARE(backup().restoreDatabase(), QStringLiteral("Batal"));
    QCOMPARE(backup().importMemberDariCSV(), QStringLiteral("Batal"));
    QCOMPARE(backup().importBarangDariCSV(), QStringLiteral("Batal"));
    QCOMPARE(backup().exportMemberKeCSV(), std::nullopt);
    QCOMPARE(backup().exportBarangKeCSV(), std::nullopt);
    // Dialog titles are recorded in call order, so this list also fixes which dialog each
    // operation opens.
    QCOMPARE(env.fileDialogs().titles(),
             (QStringList{"Simpan Backup Database", "Restore Database", "Import Member", "Import Barang",
                          "Simpan Template Member", "Simpan Template Barang"}));
}

void TestBackupController::memberRoundTrip() {
    TestEnv env;
    // The name holds quotes and a comma. The update adds an address with CR LF, a fractional
    // total, integer points and a NULL limit.
    addMember("08570001112", "Bu \"Siti\", Warung", 150000);
    db().execute(
        "UPDATE members SET alamat = 'Jl. Mawar 1\r\nRT 2', poin = 12, total_belanja = 12.5, "
        "limit_kasbon = NULL WHERE no_wa = '08570001112'");
    addMember("0812", "Andi");
    const QString file = env.dataDir() + "/member.csv";
    env.fileDialogs().enqueue(file);
    QCOMPARE(backup().exportMemberKeCSV(), QStringLiteral("Sukses Export Data Member!"));
    const QByteArray written = readFile(file);
    // The header ends with CR LF, and the last row has no line end after it.
    QVERIFY(written.startsWith(kMemberHeader + "\r\n"));
    QVERIFY(!written.endsWith("\r\n"));
    // Quotes are doubled inside a quoted field and the CR LF stays inside the quotes. 12.5 is
    // written as is, poin as an integer, kasbon with ".0", and NULL as the word null.
    QVERIFY2(written.contains("08570001112,\"Bu \"\"Siti\"\", Warung\",\"Jl. Mawar 1\r\nRT 2\",Ecer,12.5,12,"
                              "150000.0,null"),
             written.constData());

    const auto before = db().rawQuery(
        "SELECT no_wa, nama, alamat, kategori, total_belanja, poin, kasbon, "
        "limit_kasbon FROM members ORDER BY no_wa");
    // Members are deleted before importing, so every imported row is new and the two result sets
    // compare column by column.
    db().execute("DELETE FROM members");
    env.fileDialogs().enqueue(file);
    QCOMPARE(backup().importMemberDariCSV(), QStringLiteral("Berhasil Import 2 Data Member!"));
    const auto after = db().rawQuery(
        "SELECT no_wa, nama, alamat, kategori, total_belanja, poin, kasbon, "
        "limit_kasbon FROM members ORDER BY no_wa");
    QCOMPARE(after, before);
    // The file's columns take whatever is bound: the import binds each as its column's kind.
    if (db().mesin() == Mesin::SQLite)
        QCOMPARE(
            db().scalar("SELECT typeof(no_wa) || typeof(poin) FROM members WHERE nama = 'Andi'").toString(),
            QStringLiteral("textinteger"));
}

void TestBackupController::memberImport_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("members");  // stored numbers afterwards, in order
    QTest::addColumn<double>("kasbon");        // of the stored member 0811 afterwards
    const QStringList untouched{"0811"};
    QTest::newRow("empty file") << QByteArray() << "File Kosong!" << untouched << 50000.0;
    QTest::newRow("header only") << kMemberHeader + "\r\n"
                                 << "File Kosong!" << untouched << 50000.0;
    QTest::newRow("empty first field is skipped but counted")
        << kMemberHeader +
               "\r\n0812,Andi,,Ecer,0,0,0,0\r\n,Tanpa Nomor,,Ecer,0,0,0,0\r\n0813,Budi,,Grosir,0,0,0,0"
        << "Berhasil Import 3 Data Member! 1 baris dilewati (baris 3): no_wa kosong."
        << QStringList{"0811", "0812", "0813"} << 50000.0;
    // A stored number is replaced whole: 0811 keeps its number but takes the file's kasbon of 0
    // instead of 50000.
    QTest::newRow("stored member replaced with its kasbon")
        << kMemberHeader + "\r\n0811,Lama Baru,,Ecer,0,0,0,0"
        << "Berhasil Import 1 Data Member!" << untouched << 0.0;
    QTest::newRow("byte-order mark") << "\xEF\xBB\xBF" + kMemberHeader + "\r\n0812,Andi,,Ecer,0,0,0,0"
                                     << "Berhasil Import 1 Data Member!" << QStringList{"0811", "0812"}
                                     << 50000.0;
    QTest::newRow("row with fewer fields writes nothing")
        << kMemberHeader + "\r\n0812,Andi,,Ecer,0,0,0,0\r\n0813,Budi,x"
        << "Gagal Import Member: Baris 3 hanya berisi 3 kolom; harus 8." << untouched << 50000.0;
    // A repeated number is reported with both line numbers, and nothing is stored.
    QTest::newRow("duplicate number")
        << kMemberHeader + "\r\n0812,A,,Ecer,0,0,0,0\r\n0812,B,,Ecer,0,0,0,0"
        << "Gagal Import Member: Nomor WA \"0812\" muncul dua kali (baris 2 dan 3)." << untouched << 50000.0;
    QTest::newRow("fraction of a point")
        << kMemberHeader + "\r\n0812,A,,Ecer,0,1.5,0,0"
        << "Gagal Import Member: Baris 2: poin harus bilangan bulat, bukan \"1.5\"." << untouched << 50000.0;
    // An item file with its separators turned into commas fails on the first header name, and the
    // reply quotes the correct member header.
    QTest::newRow("item file is not a member file")
        << QByteArray(kBarangHeader).replace(';', ',') + "\r\n" + itemRow("A1", "x", "0").replace(';', ',')
        << "Gagal Import Member: Kolom 1 pada baris judul harus \"no_wa\", bukan \"kode_item\". Judul yang "
           "benar: "
           "no_wa,nama,alamat,kategori,total_belanja,poin,kasbon,limit_kasbon"
        << untouched << 50000.0;
    QTest::newRow("LF line ends") << kMemberHeader + "\n0812,A,,Ecer,0,0,0,0\n0813,B,,Ecer,0,0,0,0\n"
                                  << "Berhasil Import 2 Data Member!" << QStringList{"0811", "0812", "0813"}
                                  << 50000.0;
    QTest::newRow("LF and CR LF mixed")
        << kMemberHeader + "\r\n0812,A,,Ecer,0,0,0,0\n0813,B,,Ecer,0,0,0,0"
        << "Berhasil Import 2 Data Member!" << QStringList{"0811", "0812", "0813"} << 50000.0;
    // kasbon and limit_kasbon must lie between 0 and 1,000,000,000,000. 9e307 parses as a double
    // but is past that bound.
    QTest::newRow("negative kasbon")
        << kMemberHeader + "\r\n0812,A,,Ecer,0,0,0,0\r\n0813,B,,Ecer,0,0,-100000,0"
        << "Gagal Import Member: Baris 3: kasbon harus 0 sampai 1.000.000.000.000, bukan \"-100000\"."
        << untouched << 50000.0;
    QTest::newRow("negative points") << kMemberHeader + "\r\n0812,A,,Ecer,0,-3,0,0"
                                     << "Gagal Import Member: Baris 2: poin harus 0 atau lebih, bukan \"-3\"."
                                     << untouched << 50000.0;
    QTest::newRow("limit past the form's bound")
        << kMemberHeader + "\r\n0812,A,,Ecer,0,0,0,9e307"
        << "Gagal Import Member: Baris 2: limit_kasbon harus 0 sampai 1.000.000.000.000, bukan \"9e307\"."
        << untouched << 50000.0;
    QTest::newRow("unterminated quote")
        << kMemberHeader + "\r\n0812,\"A,,Ecer,0,0,0,0"
        << "Gagal Import Member: Baris 2: tanda kutip \" tidak ditutup." << untouched << 50000.0;
    // The byte after "Caf" is not valid UTF-8, so the whole file is refused with advice on how to
    // save it.
    QTest::newRow("invalid UTF-8")
        << kMemberHeader + "\r\n0812,Caf\xE9,,Ecer,0,0,0,0"
        << "Gagal Import Member: File bukan teks UTF-8. Simpan ulang sebagai \"CSV UTF-8\"." << untouched
        << 50000.0;
}

void TestBackupController::memberImport() {
    QFETCH(QByteArray, file);
    QFETCH(QString, message);
    QFETCH(QStringList, members);
    TestEnv env;
    // A stored member 0811 with kasbon 50000 lets each row show whether the import left it alone,
    // replaced it, or added numbers beside it.
    addMember("0811", "Lama", 50000);
    env.fileDialogs().enqueue(writeFile(env.dataDir() + "/m.csv", file));
    QCOMPARE(backup().importMemberDariCSV(), message);
    QStringList stored;
    for (const QVariantMap& row : db().rawQuery("SELECT no_wa FROM members ORDER BY no_wa"))
        stored << row.value("no_wa").toString();
    QCOMPARE(stored, members);
    QFETCH(double, kasbon);
    QCOMPARE(db().scalar("SELECT kasbon FROM members WHERE no_wa = '0811'").toDouble(), kasbon);
}

void TestBackupController::memberLettersInNumbersGiveNull() {
    TestEnv env;
    // Each numeric field tests a parse rule. "abc" and the word null give NULL, "1.500" reads as
    // 1.5 with the dot as decimal point, and a quoted " 7 " with blanks reads as 7.
    env.fileDialogs().enqueue(writeFile(env.dataDir() + "/m.csv",
                                        kMemberHeader + "\r\n0812,Andi,Jl. A,Warung,abc,null,1.500,\" 7 \""));
    QCOMPARE(backup().importMemberDariCSV(), QStringLiteral("Berhasil Import 1 Data Member!"));
    const QVariantMap row = db().rawQuery("SELECT * FROM members").value(0);
    QVERIFY(row.value("total_belanja").isNull());
    QVERIFY(row.value("poin").isNull());
    QCOMPARE(row.value("kasbon").toDouble(), 1.5);
    QCOMPARE(row.value("limit_kasbon").toDouble(), 7.0);
    // created_at is not among the file's columns and is left NULL.
    QVERIFY(row.value("created_at").isNull());
}

void TestBackupController::itemRoundTripThroughOwnExport() {
    TestEnv env;
    // One item with every file column filled. The name holds quotes, a comma and CR LF, and the
    // supplier holds ";", the separator of the header form.
    db().execute(
        "INSERT INTO barang (kode_item, nama_barang, kategori, supplier, merk, satuan_dasar, isi_pak_rcg, "
        "barcode_pak_rcg, isi_dus, barcode_dus, stok, stok_minimal, harga_modal, harga_dasar_ecer, "
        "harga_pak_ecer, "
        "harga_dus_ecer, harga_dasar_warung, harga_pak_warung, harga_dus_warung, harga_dasar_grosir, "
        "harga_pak_grosir, harga_dus_grosir) VALUES ('007', 'Kopi \"Mantap\", 3in1\r\nRenceng', 'Minuman', "
        "'PT; Agen', 'Kapal', 'Sachet', 10, '8990001', 24, '8990002', 12.5, 5, 3500.0, 4000, 38000, 90000, "
        "3900, "
        "37000, 89000, 3800, 36000, 88000)");
    db().execute(
        "INSERT INTO barang (kode_item, nama_barang, satuan_dasar, kategori) VALUES ('B2', 'Kosong', "
        "'PCS', NULL)");
    const QString file = env.dataDir() + "/barang.csv";
    env.fileDialogs().enqueue(file);
    QCOMPARE(backup().exportBarangKeCSV(), QStringLiteral("Sukses Export Data Barang!"));
    const QByteArray written = readFile(file);
    QVERIFY(written.startsWith(QByteArray(kBarangHeader).replace(';', ',') + "\r\n"));
    // Integer columns are written without decimals and reals with ".0": 12.5 stock, 5.0 minimum,
    // 3500.0 cost.
    QVERIFY2(written.contains(",Sachet,10,8990001,24,8990002,12.5,5.0,3500.0,4000.0,"), written.constData());
    // NULL text columns become empty fields. An item with no counts writes 0 for the integer
    // contents and 0.0 for stock.
    QVERIFY2(written.contains("B2,Kosong,,,,PCS,0,,0,,0.0,"), written.constData());

    const auto before = items();
    db().execute("DELETE FROM barang");
    // The ledger is emptied too, so the count at the end shows only rows the import wrote.
    db().execute("DELETE FROM riwayat_stok");
    env.fileDialogs().enqueue(file);
    // The export's comma form imports back as is.
    QCOMPARE(backup().importBarangDariCSV(), QStringLiteral("Berhasil Import 2 Barang dengan Saldo Awal!"));
    const auto after = items();
    QCOMPARE(after.keys(), before.keys());
    for (const QString& kode : before.keys()) {
        for (const char* column : {"kode_item", "nama_barang", "supplier", "isi_pak_rcg", "barcode_dus",
                                   "stok", "harga_modal", "harga_dus_grosir"})
            QCOMPARE(after[kode].value(QLatin1String(column)).toString(),
                     before[kode].value(QLatin1String(column)).toString());
    }
    // The empty field of a NULL text comes back as empty text.
    QCOMPARE(after["B2"].value("kategori"), QVariant(QStringLiteral("")));
    // One opening row: the item with stock 12.5 gets one, and the item with stock 0 gets none.
    QCOMPARE(count("riwayat_stok"), 1);
}

void TestBackupController::itemImportStockAndOpeningBalance() {
    TestEnv env;
    env.fileDialogs().enqueue(writeFile(
        env.dataDir() + "/b.csv", kBarangHeader + "\r\n" + itemRow("A0", "Nol", "0") + "\r\n" +
                                      itemRow("A24", "Dua Empat", "24") + "\r\n" +
                                      itemRow("AH", "Harga Huruf", "abc", "tiga ribu") + "\r\n" +
                                      itemRow("  ", "kode kosong", "9") + "\r\n" + "PENDEK;baris pendek"));
    QCOMPARE(backup().importBarangDariCSV(),
             QStringLiteral("Berhasil Import 3 Barang dengan Saldo Awal! 2 baris dilewati (baris 5, 6): "
                            "kode_item kosong atau kurang dari 22 kolom."));
    const auto stored = items();
    QCOMPARE(stored.keys(), (QStringList{"A0", "A24", "AH"}));
    // Letters in the price and the stock read as 0.
    QCOMPARE(stored["AH"].value("harga_dasar_ecer").toDouble(), 0.0);
    QCOMPARE(stored["AH"].value("stok").toDouble(), 0.0);
    QCOMPARE(stored["A24"].value("harga_dasar_ecer").toDouble(), 3500.0);
    // A new item gets status_jual 1, and created_at stays NULL.
    QCOMPARE(stored["A24"].value("status_jual").toInt(), 1);
    QVERIFY(stored["A24"].value("created_at").isNull());

    const auto ledger = db().rawQuery("SELECT * FROM riwayat_stok");
    // Only A24 gets an opening row, because A0 and AH end with stock 0.
    QCOMPARE(ledger.size(), 1);
    const QVariantMap& row = ledger.first();
    QCOMPARE(row.value("id_barang"), stored["A24"].value("id"));
    QCOMPARE(row.value("jenis_transaksi").toString(), QStringLiteral("Saldo Awal"));
    QCOMPARE(row.value("masuk").toDouble(), 24.0);
    QCOMPARE(row.value("saldo").toDouble(), 24.0);
    QCOMPARE(row.value("stok_akhir").toDouble(), 24.0);
    QCOMPARE(row.value("satuan").toString(), QStringLiteral("PCS"));
    QCOMPARE(row.value("keterangan").toString(), QStringLiteral("Import data dari Excel"));
    // no_transaksi is "SA-" followed by the environment's fixed time in milliseconds since the
    // epoch.
    QCOMPARE(row.value("no_transaksi").toString(),
             "SA-" + QString::number(TestEnv::defaultTime().toMSecsSinceEpoch()));
    QVERIFY(row.value("nama_pihak").isNull());
}

void TestBackupController::reimportKeepsIdAndOtherColumns() {
    TestEnv env;
    // The stored item has columns the file does not carry: status_jual 0, minimal_belanja_warung
    // 5, and a creation time. It also has one ledger row of its own.
    db().execute(
        "INSERT INTO barang (kode_item, nama_barang, satuan_dasar, status_jual, minimal_belanja_warung, "
        "created_at, stok) VALUES ('A1', 'Lama', 'PCS', 0, 5, '2024-01-01T00:00:00.000', 7)");
    const qint64 id = db().scalar("SELECT id FROM barang").toLongLong();
    db().execute("INSERT INTO riwayat_stok (id_barang, jenis_transaksi, satuan) VALUES (?, 'KSR', 'PCS')",
                 {id});
    env.fileDialogs().enqueue(
        writeFile(env.dataDir() + "/b.csv", kBarangHeader + "\r\n" + itemRow("A1", "Baru", "30", "4200")));
    QCOMPARE(backup().importBarangDariCSV(), QStringLiteral("Berhasil Import 1 Barang dengan Saldo Awal!"));
    const QVariantMap item = items().value("A1");
    // The import updates in place. The id and every column outside the file stay, while name,
    // price and stock take the file's values.
    QCOMPARE(item.value("id").toLongLong(), id);
    QCOMPARE(item.value("nama_barang").toString(), QStringLiteral("Baru"));
    QCOMPARE(item.value("harga_dasar_ecer").toDouble(), 4200.0);
    QCOMPARE(item.value("stok").toDouble(), 30.0);
    QCOMPARE(item.value("status_jual").toInt(), 0);
    QCOMPARE(item.value("minimal_belanja_warung").toInt(), 5);
    QCOMPARE(item.value("created_at").toString(), QStringLiteral("2024-01-01T00:00:00.000"));
    // The stock moved from 7 to 30, which adds one ledger row, making 2 for the item.
    QCOMPARE(db().scalar("SELECT count(*) FROM riwayat_stok WHERE id_barang = ?", {id}).toInt(), 2);
}

void TestBackupController::importedStockIsTheLastBalance_data() {
    QTest::addColumn<QByteArray>("stok");
    QTest::addColumn<bool>("stored");  // the item is stored with stock 7 before the import
    QTest::addColumn<int>("rows");     // opening rows the import writes
    QTest::newRow("stored, set to 0") << QByteArray("0") << true << 1;
    // The file "Export Barang" just wrote: nothing arrived, so the card shows no movement.
    QTest::newRow("stored, same stock") << QByteArray("7") << true << 0;
    QTest::newRow("stored, more") << QByteArray("12") << true << 1;
    // A new item at stock 0 needs no opening row.
    QTest::newRow("new, 0") << QByteArray("0") << false << 0;
    QTest::newRow("new, fraction") << QByteArray("2.5") << false << 1;
}

// Whatever stock the file sets, the item's newest ledger row carries it afterwards.
void TestBackupController::importedStockIsTheLastBalance() {
    QFETCH(QByteArray, stok);
    QFETCH(bool, stored);
    QFETCH(int, rows);
    TestEnv env;
    if (stored) {
        db().execute(
            "INSERT INTO barang (kode_item, nama_barang, satuan_dasar, stok) VALUES ('A1', 'Lama', 'PCS', "
            "7)");
        db().execute(
            "INSERT INTO riwayat_stok (id_barang, jenis_transaksi, masuk, saldo, satuan) VALUES "
            "((SELECT id FROM barang), 'Masuk', 7, 7, 'PCS')");
    }
    const qint64 before = count("riwayat_stok");
    env.fileDialogs().enqueue(
        writeFile(env.dataDir() + "/b.csv", kBarangHeader + "\r\n" + itemRow("A1", "Baru", stok)));
    QCOMPARE(backup().importBarangDariCSV(), QStringLiteral("Berhasil Import 1 Barang dengan Saldo Awal!"));
    QCOMPARE(count("riwayat_stok") - before, qint64(rows));
    // The subquery picks each item's ledger row with the highest id. Its saldo must equal the
    // stock the file set: for example, stored 7 and file 0 give one new row with saldo 0.
    const auto last = db().rawQuery(
        "SELECT b.stok, (SELECT saldo FROM riwayat_stok r WHERE r.id_barang = b.id ORDER BY r.id DESC LIMIT "
        "1) "
        "AS saldo FROM barang b");
    QCOMPARE(last.size(), 1);
    QCOMPARE(last.first().value("stok").toDouble(), stok.toDouble());
    QCOMPARE(last.first().value("saldo").toDouble(), stok.toDouble());
}

void TestBackupController::itemImportRefusesBadFiles_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<qint64>("size");  // > 0: a file of this many bytes instead
    QTest::addColumn<QString>("message");
    const QByteArray good = kBarangHeader + "\r\n" + itemRow("N1", "Baru", "5") + "\r\n";
    QTest::newRow("empty file") << QByteArray() << qint64(0) << "File Kosong!";
    // A header without even a line end after it counts as empty.
    QTest::newRow("header only") << kBarangHeader << qint64(0) << "File Kosong!";
    // A header with 3 columns is refused, and the reply lists all 22 expected names.
    QTest::newRow("header with too few columns")
        << QByteArray("kode_item;nama_barang;stok\r\nA;B;3") << qint64(0)
        << "Gagal Import Barang: Baris judul hanya berisi 3 kolom; harus 22 kolom: " + QString(kBarangHeader);
    QTest::newRow("duplicate code")
        << good + itemRow("N1", "Lagi", "3") << qint64(0)
        << "Gagal Import Barang: Kode item \"N1\" muncul dua kali (baris 2 dan 3).";
    // Replacing ";24;" turns isi_dus into 2.5, which must be a whole number.
    QTest::newRow("fraction in a carton's content")
        << good + itemRow("N2", "x", "1").replace(";24;", ";2.5;") << qint64(0)
        << "Gagal Import Barang: Baris 3: isi_dus harus bilangan bulat, bukan \"2.5\".";
    // A base unit that takes the carton's name is refused, with advice to choose another name.
    QTest::newRow("base unit named as the carton")
        << good + itemRow("N2", "x", "1").replace(";PCS;", ";DUS;") << qint64(0)
        << "Gagal Import Barang: Baris 3: Satuan dasar \"DUS\" tidak boleh dipakai: \"Pak\" dan \"Dus\" "
           "adalah nama satuan pak dan dus. Pakai nama lain, misalnya \"Pcs\".";
    QTest::newRow("base unit named as the carton")
        << good + itemRow("N2", "x", "1").replace(";PCS;", ";DUS;") << qint64(0)
        << "Gagal Import Barang: Baris 3: Satuan dasar \"DUS\" tidak boleh dipakai: \"Pak\" dan \"Dus\" "
           "adalah nama satuan pak dan dus. Pakai nama lain, misalnya \"Pcs\".";
    QTest::newRow("unterminated quote")
        << good + "\"N3;x" << qint64(0) << "Gagal Import Barang: Baris 3: tanda kutip \" tidak ditutup.";
    // A CR alone as the line end is caught on the header line itself.
    QTest::newRow("CR-only line ends")
        << kBarangHeader + "\r" + itemRow("N1", "x", "1") << qint64(0)
        << "Gagal Import Barang: Baris 1: baris diakhiri CR saja; akhir baris harus "
           "CR LF atau LF.";
    // Stock must lie between 0 and 1,000,000. 1e300 parses as a number but is far past that bound.
    QTest::newRow("negative stock")
        << good + itemRow("N2", "x", "-50") << qint64(0)
        << "Gagal Import Barang: Baris 3: stok harus 0 sampai 1.000.000, bukan \"-50\".";
    QTest::newRow("stock 1e300")
        << good + itemRow("N2", "x", "1e300") << qint64(0)
        << "Gagal Import Barang: Baris 3: stok harus 0 sampai 1.000.000, bukan \"1e300\".";
    QTest::newRow("negative price")
        << itemRow("N2", "x", "1", "-1000").prepend(kBarangHeader + "\r\n") << qint64(0)
        << "Gagal Import Barang: Baris 2: harga_dasar_ecer harus 0 sampai 1.000.000.000.000, bukan "
           "\"-1000\".";
    QTest::newRow("price 9e307")
        << itemRow("N2", "x", "1", "9e307").prepend(kBarangHeader + "\r\n") << qint64(0)
        << "Gagal Import Barang: Baris 2: harga_dasar_ecer harus 0 sampai 1.000.000.000.000, bukan "
           "\"9e307\".";
    QTest::newRow("invalid UTF-8")
        << good + itemRow("N4", "Caf\xE9", "1") << qint64(0)
        << "Gagal Import Barang: File bukan teks UTF-8. Simpan ulang sebagai \"CSV UTF-8\".";
    // Empty content padded by the size column to 100 MB, refused for passing 64 MB.
    QTest::newRow("100 MB file") << QByteArray() << qint64(100) * 1024 * 1024
                                 << "Gagal Import Barang: File terlalu besar (lebih dari 64 MB).";
}

void TestBackupController::itemImportRefusesBadFiles() {
    QFETCH(QByteArray, file);
    QFETCH(qint64, size);
    QFETCH(QString, message);
    TestEnv env;
    // A stored item LAMA with no ledger rows must come through every refusal untouched.
    db().execute(
        "INSERT INTO barang (kode_item, nama_barang, satuan_dasar, stok) VALUES ('LAMA', 'Lama', 'PCS', 4)");
    const auto before = items();
    const QString path = writeFile(env.dataDir() + "/b.csv", file);
    // QFile::resize extends the file with zero bytes to the row's size.
    if (size > 0)
        QVERIFY(QFile::resize(path, size));
    env.fileDialogs().enqueue(path);
    QCOMPARE(backup().importBarangDariCSV(), message);
    QCOMPARE(items(), before);
    QCOMPARE(count("riwayat_stok"), 0);
}

void TestBackupController::itemImportKeepsRowsBeforeAFailure() {
    TestEnv env;
    // The file is sound; the database refuses one row (its ledger row, after the item row went in).
    if (db().mesin() == Mesin::PostgreSQL)
        db().execute(
            "CREATE TRIGGER tolak AFTER INSERT ON riwayat_stok FOR EACH ROW WHEN (NEW.qty = 13) "
            "EXECUTE FUNCTION lumera_tolak('ditolak')");
    else
        db().execute(
            "CREATE TRIGGER tolak AFTER INSERT ON riwayat_stok WHEN NEW.qty = 13 "
            "BEGIN SELECT RAISE(ABORT, 'ditolak'); END");
    env.fileDialogs().enqueue(writeFile(env.dataDir() + "/b.csv",
                                        kBarangHeader + "\r\n" + itemRow("R1", "Satu", "1") + "\r\n" +
                                            itemRow("R2", "Dua", "2") + "\r\n" + itemRow("R3", "Tiga", "13") +
                                            "\r\n" + itemRow("R4", "Empat", "4")));
    // Each engine words the refusal its own way around the trigger's text.
    const QString message = backup().importBarangDariCSV();
    QVERIFY2(message.startsWith("Gagal Import Barang: Baris 4: ") && message.contains("ditolak") &&
                 message.endsWith(" (2 baris sebelumnya tersimpan)"),
             qPrintable(message));
    QCOMPARE(items().keys(), (QStringList{"R1", "R2"}));
    QCOMPARE(count("riwayat_stok"), 2);
    // No transaction is left open after the refused row.
    QVERIFY(!db().inTransaction());
}

void TestBackupController::suggestedBackupName() {
    TestEnv env;
    env.clock().set(QDateTime(QDate(2025, 3, 3), QTime(23, 59, 59)));
    // The suggested name takes its date from the environment's clock, set just above, not from the
    // real date.
    QCOMPARE(BackupController::suggestedBackupName(), QStringLiteral("Backup_Lumera_2025-03-03.db"));
}

void TestBackupController::backupIsCheckedCopy() {
    TestEnv env;
    addMember("0812", "Andi", 25000);
    const QString target = env.dataDir() + "/Backup_Lumera_2025-03-05.db";
    // An older file already sits under the chosen name, and the backup replaces it.
    writeFile(target, "an older file of that name");
    env.fileDialogs().enqueue(target);
    int reports = 0;
    QCOMPARE(backup().backupDatabase([&](qint64, qint64) { ++reports; }),
             QStringLiteral("Backup Database Berhasil!"));
    // DatabaseFileCheck returns empty text for a sound file.
    QCOMPARE(DatabaseFileCheck::check(target), QString());
    {
        QSqlDatabase copy = QSqlDatabase::addDatabase("QSQLITE", "copy");
        copy.setDatabaseName(target);
        QVERIFY(copy.open());
        QSqlQuery q(copy);
        QVERIFY(q.exec("SELECT kasbon FROM members WHERE no_wa = '0812'") && q.next());
        QCOMPARE(q.value(0).toDouble(), 25000.0);
        // The copy carries user_version 1, the version the restore accepts according to
        // restoreRefusals.
        QVERIFY(q.exec("PRAGMA user_version") && q.next());
        QCOMPARE(q.value(0).toInt(), 1);
    }
    QSqlDatabase::removeDatabase("copy");
    // Only the backup and the live file (the server has none): no temporary copy left behind (the live
    // file's log goes into it when it closes).
    const bool file = db().mesin() == Mesin::SQLite;
    DatabaseHelper::instance().close();
    const QStringList expected = file ? QStringList{"Backup_Lumera_2025-03-05.db", "lumera.db"}
                                      : QStringList{"Backup_Lumera_2025-03-05.db"};
    // The pattern *.db* also catches -wal, -shm and -journal companions, so a leftover log or
    // temporary copy would show here.
    QCOMPARE(QDir(env.dataDir()).entryList({"*.db*"}, QDir::Files | QDir::Hidden), expected);
    // The shop goes on writing on its connection.
    addMember("0813", "Budi");
    // Both members are counted: the one added before the backup and the one added after it.
    QCOMPARE(count("members"), 2);
}

void TestBackupController::backupDuringWriteOnAnotherConnection() {
    TestEnv env;
    addMember("0812", "Andi");
    const bool file = db().mesin() == Mesin::SQLite;  // the shared connection is open and idle
    {
        QSqlDatabase other;
        if (file) {
            other = QSqlDatabase::addDatabase("QSQLITE", "other");
            other.setDatabaseName(env.dbPath());
            QVERIFY(other.open());
        } else {
            DatabaseHelper::bukaServer("other", false);
            other = QSqlDatabase::database("other");
        }
        QSqlQuery q(other);
        // On SQLite, BEGIN IMMEDIATE takes the write lock at once. The 200 inserts stay
        // uncommitted while the backup runs on the shop's connection, which must finish without
        // them.
        QVERIFY(q.exec(file ? "BEGIN IMMEDIATE" : "BEGIN"));
        for (int i = 0; i < 200; ++i)
            QVERIFY(q.exec(
                QString("INSERT INTO members (no_wa, nama, kategori) VALUES ('9%1', 'X', 'Ecer')").arg(i)));
        const QString target = env.dataDir() + "/during.db";
        env.fileDialogs().enqueue(target);
        QCOMPARE(backup().backupDatabase(), QStringLiteral("Backup Database Berhasil!"));
        QVERIFY(q.exec("COMMIT"));
        QCOMPARE(DatabaseFileCheck::check(target), QString());
        QSqlDatabase copy = QSqlDatabase::addDatabase("QSQLITE", "copy");
        copy.setDatabaseName(target);
        QVERIFY(copy.open());
        QSqlQuery c(copy);
        QVERIFY(c.exec("SELECT count(*) FROM members") && c.next());
        QCOMPARE(c.value(0).toInt(), 1);  // the snapshot before the other write committed
    }
    QSqlDatabase::removeDatabase("copy");
    QSqlDatabase::removeDatabase("other");
    // After the other connection commits, the live data holds 1 + 200 = 201 members.
    QCOMPARE(count("members"), 201);
}

void TestBackupController::backupRefusals() {
    TestEnv env;
    if (db().mesin() == Mesin::PostgreSQL)
        QSKIP("The server keeps no file of the shop's that a backup could overwrite or miss.");
    addMember("0812", "Andi");
    const QByteArray live = readFile(env.dbPath());
    // Choosing the live file itself as the target is refused, and the live file stays byte for
    // byte as it was.
    env.fileDialogs().enqueue(env.dbPath());
    QCOMPARE(backup().backupDatabase(),
             QStringLiteral("Gagal Backup: Backup tidak boleh menimpa database yang sedang dipakai."));
    QCOMPARE(readFile(env.dbPath()), live);
    QCOMPARE(count("members"), 1);

    // The helper is closed before the file is removed. The reply names the missing source even
    // though no dialog answer is queued, so the source is checked before the dialog opens.
    DatabaseHelper::instance().close();
    QVERIFY(QFile::remove(env.dbPath()));
    QCOMPARE(backup().backupDatabase(),
             "Gagal Backup: File database sumber tidak ditemukan di " + env.dbPath());
}

void TestBackupController::restoreRefusals_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    // Rows are matched as prefixes by restoreRefusals, so messages ending in "(" or ": " leave the
    // detail after them open.
    QTest::newRow("not a database") << "photo"
                                    << "Gagal Restore: File bukan database yang dapat dibaca";
    QTest::newRow("truncated backup")
        << "truncated"
        << "Gagal Restore: File bukan database yang dapat dibaca (database disk image "
           "is malformed).";
    QTest::newRow("damaged page") << "damaged"
                                  << "Gagal Restore: Database rusak (";
    QTest::newRow("empty file") << "empty"
                                << "Gagal Restore: File kosong, bukan database.";
    QTest::newRow("another program's database")
        << "other"
        << "Gagal Restore: Versi database 0 tidak dikenal; program ini "
           "membuka versi 1.";
    // A database at version 1 that lacks the program's tables is refused by name.
    QTest::newRow("another program at version 1") << "other1"
                                                  << "Gagal Restore: File bukan database Lumera: tabel";
    QTest::newRow("the live file itself")
        << "live"
        << "Gagal Restore: File yang dipilih adalah database yang sedang dipakai.";
    QTest::newRow("missing file") << "missing"
                                  << "Gagal Restore: File tidak ditemukan: ";
    QTest::newRow("a trigger of its own")
        << "trigger"
        << "Gagal Restore: File memuat trigger/view yang tidak dibuat program ini: trigger harga_satu.";
    QTest::newRow("a trigger and a view")
        << "view"
        << "Gagal Restore: File memuat trigger/view yang tidak dibuat program ini: trigger harga_satu, view "
           "ringkas.";
}

void TestBackupController::restoreRefusals() {
    QFETCH(QString, kind);
    QFETCH(QString, message);
    TestEnv env;
    if (kind == "live" && db().mesin() == Mesin::PostgreSQL)
        QSKIP("The server's data is in no file that could be chosen.");
    addMember("0812", "Andi");
    // The chosen file lives in a subfolder, so it and anything written beside it stay out of the
    // data folder listing compared at the end.
    const QString chosen = env.dataDir() + "/pilihan/chosen.db";
    QDir().mkpath(env.dataDir() + "/pilihan");
    if (kind == "photo") {
        writeFile(chosen, QByteArray("\x89PNG\r\n\x1a\n") + QByteArray(5000, 'x'));
    } else if (kind == "truncated" || kind == "damaged") {
        // 3000 ledger rows make the backup span more than 20 pages of 4096 bytes, so cutting or
        // scribbling leaves the header intact.
        db().transaction([] {
            for (int i = 0; i < 3000; ++i)
                db().execute(
                    "INSERT INTO riwayat_stok (id_barang, jenis_transaksi, satuan, keterangan) VALUES "
                    "(1, 'KSR', 'PCS', 'Penjualan Kasir')");
        });
        env.fileDialogs().enqueue(env.dataDir() + "/pilihan/full.db");
        QCOMPARE(backup().backupDatabase(), QStringLiteral("Backup Database Berhasil!"));
        QByteArray full = readFile(env.dataDir() + "/pilihan/full.db");
        QVERIFY(full.size() > 20 * 4096);
        // truncated keeps the first half. damaged overwrites the 13th page (offset 12 × 4096) with
        // a single repeated byte.
        if (kind == "truncated")
            full.truncate(full.size() / 2);
        else
            full.replace(12 * 4096, 4096, QByteArray(4096, '\x5a'));  // one page of the ledger scribbled over
        writeFile(chosen, full);
        // The ledger is cleared in the live data, so it differs from the chosen file and any
        // replacement would show.
        db().execute("DELETE FROM riwayat_stok");
    } else if (kind == "empty") {
        writeFile(chosen, {});
    } else if (kind == "trigger" || kind == "view") {
        env.fileDialogs().enqueue(chosen);
        QCOMPARE(backup().backupDatabase(), QStringLiteral("Backup Database Berhasil!"));
        // A real backup given a trigger, plus a view in the "view" row, that the program did not
        // create. The refusal lists them by kind and name.
        OtherConnection other(chosen);
        QVERIFY(
            other.exec("CREATE TRIGGER harga_satu AFTER INSERT ON transaksi BEGIN UPDATE barang SET "
                       "harga_dasar_ecer = 1; END"));
        if (kind == "view")
            QVERIFY(other.exec("CREATE VIEW ringkas AS SELECT kode_item FROM barang"));
    } else if (kind.startsWith("other")) {
        // The other program's file has only a notes table. The "other1" row also sets user_version
        // 1, so it passes the version check and fails on the tables.
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other");
        other.setDatabaseName(chosen);
        QVERIFY(other.open());
        QSqlQuery q(other);
        QVERIFY(q.exec("CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT)"));
        if (kind == "other1")
            QVERIFY(q.exec("PRAGMA user_version = 1"));
        other.close();
    }
    const QString path = kind == "live" ? env.dbPath() : chosen;
    // For "missing", the chosen file is removed just before the dialog returns its path.
    if (kind == "missing")
        QFile::remove(chosen);

    // After any refusal, the live bytes, the data folder listing and the member count must all be
    // as they were before the attempt.
    const QByteArray live = readFile(env.dbPath());
    const QStringList filesBefore = QDir(env.dataDir()).entryList(QDir::Files | QDir::Hidden);
    env.fileDialogs().enqueue(path);
    const QString answer = backup().restoreDatabase();
    QVERIFY2(answer.startsWith(message), qPrintable(answer));
    QVERIFY(answer.size() > QString("Gagal Restore: ").size());
    QCOMPARE(readFile(env.dbPath()), live);
    QCOMPARE(QDir(env.dataDir()).entryList(QDir::Files | QDir::Hidden), filesBefore);
    QCOMPARE(count("members"), 1);
    // Removes the connection the "other" rows added by name. OtherConnection objects have already
    // removed their own.
    QSqlDatabase::removeDatabase("other");
}

// A backup made before the rows named their till restores whole, on either engine: the till columns
// come back empty, and the rows show no till.
void TestBackupController::backupFromBeforeTillsRestores() {
    TestEnv env;
    addMember("0812", "Andi", 10000);
    db().insert("transaksi", {{"no_faktur", "N-250305080000"},
                              {"tanggal", "2025-03-05T08:00:00.000"},
                              {"total_item", 1},
                              {"total_qty", 1},
                              {"grand_total", 7000},
                              {"bayar", 7000},
                              {"kembalian", 0},
                              {"created_at", "2025-03-05T08:00:00.000"},
                              {"komputer", "KASIR 2"}});
    const QString saved = env.dataDir() + "/Backup_Lumera_2025-03-05.db";
    env.fileDialogs().enqueue(saved);
    QCOMPARE(backup().backupDatabase(), QStringLiteral("Backup Database Berhasil!"));
    {
        OtherConnection lama(saved);
        // SQLite refuses to drop a column that an index uses, so the three indexes on komputer are
        // dropped first.
        for (const char* index :
             {"idx_transaksi_komputer", "idx_riwayat_kasbon_komputer", "idx_pengeluaran_komputer"})
            QVERIFY(lama.exec(QStringLiteral("DROP INDEX %1").arg(QLatin1String(index))));
        for (const char* tabel : {"transaksi", "riwayat_kasbon", "pengeluaran", "riwayat_retur",
                                  "riwayat_stok", "pembelian", "riwayat_hutang_supplier"})
            QVERIFY(
                lama.exec(QStringLiteral("ALTER TABLE %1 DROP COLUMN komputer").arg(QLatin1String(tabel))));
        // The column is gone from the file, as in a backup made before the tills were recorded.
        QVERIFY(!lama.exec("SELECT komputer FROM transaksi"));
    }
    db().execute("DELETE FROM members");
    // restoreFrom takes the path directly, so no dialog answer is needed.
    QCOMPARE(backup().restoreFrom(saved), QStringLiteral("Restore Berhasil! Silakan RESTART aplikasi."));
    QCOMPARE(count("members"), 1);
    const QVariantMap sale = db().rawQuery("SELECT grand_total, komputer FROM transaksi").value(0);
    QCOMPARE(sale.value("grand_total").toDouble(), 7000.0);
    QVERIFY(sale.contains("komputer"));
    // The restored rows gain the column, filled with NULL.
    QVERIFY(sale.value("komputer").isNull());
}

void TestBackupController::restoreReplacesAndKeepsSafetyCopy() {
    TestEnv env;
    addMember("0812", "Andi", 10000);
    const QString saved = env.dataDir() + "/Backup_Lumera_2025-03-05.db";
    env.fileDialogs().enqueue(saved);
    QCOMPARE(backup().backupDatabase(), QStringLiteral("Backup Database Berhasil!"));

    // After the backup the shop changes its data; the restore brings back the backup's.
    db().execute("UPDATE members SET kasbon = 99000");
    addMember("0813", "Budi");
    // The clock fixes the timestamp in the safety copy's file name checked below.
    env.clock().set(QDateTime(QDate(2025, 3, 6), QTime(14, 30, 5)));
    env.fileDialogs().enqueue(saved);
    QCOMPARE(backup().restoreDatabase(), QStringLiteral("Restore Berhasil! Silakan RESTART aplikasi."));
    // The helper is open again after the restore, and it holds the backup's data: one member with
    // kasbon 10000.
    QVERIFY(DatabaseHelper::instance().isOpen());
    QCOMPARE(count("members"), 1);
    QCOMPARE(db().scalar("SELECT kasbon FROM members WHERE no_wa = '0812'").toDouble(), 10000.0);

    // The safety copy holds the data as it was just before the restore, and is a sound database.
    const QString safety = env.dataDir() + "/lumera_sebelum_restore_2025-03-06_14-30-05.db";
    QCOMPARE(DatabaseFileCheck::check(safety), QString());
    {
        OtherConnection copy(safety);
        QCOMPARE(copy.value("SELECT count(*) FROM members").toInt(), 2);
        QCOMPARE(copy.value("SELECT kasbon FROM members WHERE no_wa = '0812'").toDouble(), 99000.0);
    }
    if (db().mesin() == Mesin::PostgreSQL) {
        // The server's safety copy is a backup like any other: restoring it brings the data back.
        QCOMPARE(backup().restoreFrom(safety), QStringLiteral("Restore Berhasil! Silakan RESTART aplikasi."));
        QCOMPARE(count("members"), 2);
        QCOMPARE(db().scalar("SELECT kasbon FROM members WHERE no_wa = '0812'").toDouble(), 99000.0);
        return;
    }
    // With the write-ahead log the live file has companions while it is open.
    DatabaseHelper::instance().close();
    QCOMPARE(QDir(env.dataDir()).entryList({"*.db*", ".*"}, QDir::Files | QDir::Hidden),
             (QStringList{"Backup_Lumera_2025-03-05.db", "lumera.db",
                          "lumera_sebelum_restore_2025-03-06_14-30-05.db"}));
    // Putting the safety copy in place of the live file brings back the data from before the
    // restore, so the copy works as a database on its own.
    QVERIFY(QFile::remove(env.dbPath()));
    QVERIFY(QFile::rename(env.dataDir() + "/lumera_sebelum_restore_2025-03-06_14-30-05.db", env.dbPath()));
    QCOMPARE(count("members"), 2);
    QCOMPARE(db().scalar("SELECT kasbon FROM members WHERE no_wa = '0812'").toDouble(), 99000.0);
}

// A write-ahead log of the old file left beside it (a crash, another program) is not played back into
// the restored one: it goes with the safety copy.
void TestBackupController::restoreLeavesNoOldLogBesideTheFile() {
    TestEnv env;
    if (db().mesin() == Mesin::PostgreSQL)
        QSKIP("The server keeps no log beside a file of the shop's.");
    addMember("0812", "Andi", 10000);
    const QString saved = env.dataDir() + "/cadangan.db";
    env.fileDialogs().enqueue(saved);
    QCOMPARE(backup().backupDatabase(), QStringLiteral("Backup Database Berhasil!"));
    db().execute("UPDATE members SET kasbon = 99000");
    addMember("0813", "Budi");
    const QString stale = env.dataDir() + "/stale";
    // Copies of the live write-ahead log and shared-memory file are taken while the helper is
    // open, so they still hold the changes made after the backup.
    QVERIFY(QFile::copy(env.dbPath() + "-wal", stale + "-wal"));
    QVERIFY(QFile::copy(env.dbPath() + "-shm", stale + "-shm"));
    // Closing the helper folds the log into the file; the stale copies are then put back beside
    // it, as a crash would leave them.
    DatabaseHelper::instance().close();
    QVERIFY(QFile::rename(stale + "-wal", env.dbPath() + "-wal"));
    QVERIFY(QFile::rename(stale + "-shm", env.dbPath() + "-shm"));

    env.fileDialogs().enqueue(saved);
    QCOMPARE(backup().restoreDatabase(), QStringLiteral("Restore Berhasil! Silakan RESTART aplikasi."));
    QCOMPARE(db().scalar("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
    // Only the restored data shows: one member with kasbon 10000, so the stale log's changes were
    // not played back.
    QCOMPARE(count("members"), 1);
    QCOMPARE(db().scalar("SELECT kasbon FROM members WHERE no_wa = '0812'").toDouble(), 10000.0);
}

void TestBackupController::csvTextCellsRoundTrip_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("cell");  // as the export writes it
    // A cell starting with =, @, +, -, tab or CR gets a leading apostrophe. A text already
    // starting with one gets a second, so the import can drop exactly one and restore the stored
    // text. Cells holding double quotes or CR are also quoted, with their quotes doubled.
    QTest::newRow("command") << "=cmd|' /C calc'!A0" << QByteArray("'=cmd|' /C calc'!A0");
    QTest::newRow("hyperlink") << "=HYPERLINK(\"http://x.id\",\"klik\")"
                               << QByteArray("\"'=HYPERLINK(\"\"http://x.id\"\",\"\"klik\"\")\"");
    QTest::newRow("at sign") << "@SUM(1+1)" << QByteArray("'@SUM(1+1)");
    QTest::newRow("plus") << "+F4" << QByteArray("'+F4");
    QTest::newRow("minus") << "-2+3" << QByteArray("'-2+3");
    QTest::newRow("tab") << "\tmasuk" << QByteArray("'\tmasuk");
    QTest::newRow("carriage return") << "\rbaris" << QByteArray("\"'\rbaris\"");
    QTest::newRow("already guarded") << "'=sudah" << QByteArray("''=sudah");
    QTest::newRow("apostrophe before a letter") << "'Warung" << QByteArray("''Warung");
    // Plain text is written unchanged and unquoted.
    QTest::newRow("plain text") << "Kopi Susu" << QByteArray("Kopi Susu");
}

// Export then import gives back exactly the stored text, and no cell of the file starts with
// something a spreadsheet would run.
void TestBackupController::csvTextCellsRoundTrip() {
    QFETCH(QString, text);
    QFETCH(QByteArray, cell);
    TestEnv env;
    // The same text goes into the member's name and address and the item's name and brand, so both
    // exports and both imports handle it.
    addMember("0812", text, 25000);
    db().execute("UPDATE members SET alamat = ? WHERE no_wa = '0812'", {text});
    db().execute(
        "INSERT INTO barang (kode_item, nama_barang, merk, satuan_dasar, stok, harga_dasar_ecer) VALUES "
        "('K1', ?, ?, 'PCS', 3, 3500)",
        {text, text});
    const QString memberPath = env.dataDir() + "/m.csv";
    const QString itemPath = env.dataDir() + "/b.csv";
    env.fileDialogs().enqueue(memberPath);
    QCOMPARE(backup().exportMemberKeCSV(), QStringLiteral("Sukses Export Data Member!"));
    env.fileDialogs().enqueue(itemPath);
    QCOMPARE(backup().exportBarangKeCSV(), QStringLiteral("Sukses Export Data Barang!"));
    const QByteArray memberFile = readFile(memberPath);
    const QByteArray itemFile = readFile(itemPath);
    // The member line holds the cell twice, then the category and the numbers unaffected by the
    // text.
    QVERIFY2(memberFile.contains("\r\n0812," + cell + "," + cell + ",Ecer,0.0,0,25000.0,0.0"),
             memberFile.constData());
    QVERIFY2(itemFile.contains("\r\nK1," + cell + ",,,"), itemFile.constData());
    // The item's numeric columns still come out in their usual form: 3.0 stock and 3500.0 price.
    QVERIFY2(itemFile.contains(",3.0,0.0,0.0,3500.0,"), itemFile.constData());

    db().execute("DELETE FROM members");
    db().execute("DELETE FROM barang");
    env.fileDialogs().enqueue(memberPath);
    QCOMPARE(backup().importMemberDariCSV(), QStringLiteral("Berhasil Import 1 Data Member!"));
    env.fileDialogs().enqueue(itemPath);
    QCOMPARE(backup().importBarangDariCSV(), QStringLiteral("Berhasil Import 1 Barang dengan Saldo Awal!"));
    QCOMPARE(db().scalar("SELECT nama FROM members").toString(), text);
    QCOMPARE(db().scalar("SELECT alamat FROM members").toString(), text);
    QCOMPARE(db().scalar("SELECT nama_barang FROM barang").toString(), text);
    QCOMPARE(db().scalar("SELECT merk FROM barang").toString(), text);
    QCOMPARE(db().scalar("SELECT kasbon FROM members").toDouble(), 25000.0);
}

void TestBackupController::importOnFullDiskSaysSo() {
    TestEnv env;
    if (db().mesin() == Mesin::PostgreSQL)
        QSKIP("A full disk on the server is the server's to report; this limits the file's growth.");
    addItem("LAMA", "Lama", 4);
    // The file may not grow past a few pages more: SQLite answers as on a full disk.
    const qint64 pages = db().scalar("PRAGMA page_count").toLongLong();
    db().scalar(QStringLiteral("PRAGMA max_page_count = %1").arg(pages + 4));
    QByteArray itemFile = kBarangHeader;
    QByteArray memberFile = kMemberHeader;
    // 400 rows with 200-character names need far more than four pages, in either file.
    for (int i = 0; i < 400; ++i) {
        itemFile += "\r\n" + itemRow("P" + QByteArray::number(i), QByteArray(200, 'x'), "5");
        memberFile +=
            "\r\n08" + QByteArray::number(10000 + i) + "," + QByteArray(200, 'y') + ",,Ecer,0,0,0,0";
    }
    env.fileDialogs().enqueue(writeFile(env.dataDir() + "/b.csv", itemFile));
    // The item import stores no item at all when the disk fills, and says so. The member import
    // fails the same way right after.
    QCOMPARE(backup().importBarangDariCSV(),
             QStringLiteral(
                 "Gagal Import Barang: Disk penuh: data tidak dapat disimpan. Kosongkan ruang disk lalu "
                 "coba lagi. Tidak ada barang yang tersimpan."));
    env.fileDialogs().enqueue(writeFile(env.dataDir() + "/m.csv", memberFile));
    QCOMPARE(backup().importMemberDariCSV(),
             QStringLiteral(
                 "Gagal Import Member: Disk penuh: data tidak dapat disimpan. Kosongkan ruang disk lalu "
                 "coba lagi."));
    // No transaction is left open, and items, members and ledger are exactly as before both
    // imports.
    QVERIFY(!db().inTransaction());
    QCOMPARE(items().keys(), QStringList{"LAMA"});
    QCOMPARE(count("members"), 0);
    QCOMPARE(count("riwayat_stok"), 0);
}

void TestBackupController::restoreTakesOnlyCommittedData_data() {
    QTest::addColumn<QString>("companion");  // what lies beside the chosen file
    QTest::newRow("hot journal of a killed writer") << "-journal";
    QTest::newRow("log with committed sales") << "-wal";
}

// The chosen file comes with what its writer left beside it. Only what was committed arrives, and the
// chosen file and its companion are exactly as they were.
void TestBackupController::restoreTakesOnlyCommittedData() {
    QFETCH(QString, companion);
    TestEnv env;
    addItem("A", "Asli A", 7);
    addItem("B", "Asli B", 8);
    const QString source = env.dataDir() + "/sumber.db";
    env.fileDialogs().enqueue(source);
    QCOMPARE(backup().backupDatabase(), QStringLiteral("Backup Database Berhasil!"));
    QDir().mkpath(env.dataDir() + "/usb");
    const QString chosen = env.dataDir() + "/usb/Backup.db";
    {
        OtherConnection writer(source);
        if (companion == "-journal") {
            // A small cache makes the writer spill its changes into the file before it commits.
            QVERIFY(writer.exec("PRAGMA cache_size = 2"));
            // BEGIN with no COMMIT. The tiny cache spills the changes into the file while the old
            // pages sit in the -journal beside it.
            QVERIFY(writer.exec("BEGIN"));
            QVERIFY(writer.exec("UPDATE barang SET stok = stok + 1000, nama_barang = 'DIUBAH'"));
            for (int i = 0; i < 300; ++i)
                QVERIFY(writer.exec(QString("INSERT INTO riwayat_stok (id_barang, jenis_transaksi, satuan, "
                                            "keterangan) VALUES (1, 'X', 'PCS', '%1')")
                                        .arg(QString(300, 'z'))));
        } else {
            // With WAL on and automatic checkpoints off, the committed update and sale stay only
            // in the -wal file.
            QVERIFY(writer.exec("PRAGMA journal_mode = WAL"));
            QVERIFY(writer.exec("PRAGMA wal_autocheckpoint = 0"));
            QVERIFY(writer.exec("UPDATE barang SET stok = 70 WHERE kode_item = 'A'"));
            QVERIFY(
                writer.exec("INSERT INTO transaksi (no_faktur, tanggal, total_item, total_qty, grand_total, "
                            "bayar, kembalian, created_at) VALUES ('N-1', '2025-03-05T09:00:00.000', 1, 1, "
                            "3500, 3500, 0, '2025-03-05T09:00:00.000')"));
        }
        // What the killed program leaves: the file and its companion, nobody holding them.
        QVERIFY(QFile::copy(source, chosen));
        // The copies are taken inside the block, before the writer closes and either rolls back or
        // checkpoints the source.
        QVERIFY(QFile::copy(source + companion, chosen + companion));
        if (companion == "-journal") {
            // The file alone holds the writer's uncommitted stock: the journal is what undoes it.
            const QString bare = env.dataDir() + "/tanpa_jurnal.db";
            QVERIFY(QFile::copy(source, bare));
            OtherConnection look(bare, "look");
            QCOMPARE(look.value("SELECT nama_barang FROM barang WHERE kode_item = 'A'").toString(),
                     QStringLiteral("DIUBAH"));
        }
    }
    const QByteArray chosenBytes = readFile(chosen);
    const QByteArray companionBytes = readFile(chosen + companion);

    env.fileDialogs().enqueue(chosen);
    QCOMPARE(backup().restoreDatabase(), QStringLiteral("Restore Berhasil! Silakan RESTART aplikasi."));
    const auto stored = items();
    // Journal case: nothing of the open transaction arrives, neither the stock, the name nor the
    // 300 ledger rows.
    if (companion == "-journal") {
        QCOMPARE(stored["A"].value("stok").toDouble(), 7.0);
        QCOMPARE(stored["B"].value("stok").toDouble(), 8.0);
        QCOMPARE(stored["A"].value("nama_barang").toString(), QStringLiteral("Asli A"));
        QCOMPARE(count("riwayat_stok"), 0);
    } else {
        // WAL case: the committed stock 70 and the sale arrive, although they lived only in the
        // log.
        QCOMPARE(stored["A"].value("stok").toDouble(), 70.0);
        QCOMPARE(count("transaksi"), 1);
    }
    if (db().mesin() == Mesin::SQLite)
        QCOMPARE(db().scalar("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
    // The chosen file and its companion are byte for byte unchanged. The usb folder holds only
    // them, and no hidden temporary remains in the data folder.
    QCOMPARE(readFile(chosen), chosenBytes);
    QCOMPARE(readFile(chosen + companion), companionBytes);
    QCOMPARE(filesIn(env.dataDir() + "/usb"), (QStringList{"Backup.db", "Backup.db" + companion}));
    for (const QString& name : filesIn(env.dataDir()))
        QVERIFY2(!name.startsWith('.'), qPrintable(name));
}

void TestBackupController::restoreRefusesAFileBeingWritten() {
    TestEnv env;
    addItem("A", "Asli A", 7);
    const QString chosen = env.dataDir() + "/sedang_ditulis.db";
    env.fileDialogs().enqueue(chosen);
    QCOMPARE(backup().backupDatabase(), QStringLiteral("Backup Database Berhasil!"));
    // The live stock is changed to 5 after the backup, so a replacement would show.
    db().execute("UPDATE barang SET stok = 5");
    OtherConnection writer(chosen);
    // The writer's open transaction, with pages spilled into the file, makes the chosen file one
    // that another program is still writing.
    QVERIFY(writer.exec("PRAGMA cache_size = 2"));
    QVERIFY(writer.exec("BEGIN"));
    QVERIFY(writer.exec("UPDATE barang SET stok = 1007"));
    for (int i = 0; i < 300; ++i)
        QVERIFY(
            writer.exec(QString("INSERT INTO riwayat_stok (id_barang, jenis_transaksi, satuan, keterangan) "
                                "VALUES (1, 'X', 'PCS', '%1')")
                            .arg(QString(300, 'z'))));
    env.fileDialogs().enqueue(chosen);
    // The restore is refused while that writer is mid-transaction, and the live stock stays 5.
    QCOMPARE(backup().restoreDatabase(),
             QStringLiteral("Gagal Restore: File sedang ditulis program lain. Tutup program itu (atau tunggu "
                            "sampai selesai), lalu coba lagi."));
    QCOMPARE(items()["A"].value("stok").toDouble(), 5.0);
    // The writer rolls back, and no hidden temporary is left in the data folder.
    QVERIFY(writer.exec("ROLLBACK"));
    for (const QString& name : filesIn(env.dataDir()))
        QVERIFY2(!name.startsWith('.'), qPrintable(name));
}

void TestBackupController::restoreAsksBeforeReplacing() {
    TestEnv env;
    addItem("A", "Asli", 7);
    for (const char* faktur : {"N-1", "N-2"})
        db().execute(
            "INSERT INTO transaksi (no_faktur, tanggal, total_item, total_qty, grand_total, bayar, "
            "kembalian, "
            "created_at) VALUES (?, '2025-03-04T16:45:10.000', 1, 1, 3500, 3500, 0, "
            "'2025-03-04T16:45:10.000')",
            {QString::fromLatin1(faktur)});
    const QString saved = env.dataDir() + "/Backup_Lumera_2025-03-04.db";
    env.fileDialogs().enqueue(saved);
    QCOMPARE(backup().backupDatabase(), QStringLiteral("Backup Database Berhasil!"));
    // The backup's modification time is set to a known value, so RestoreInfo's tanggalBackup can
    // be compared with it.
    const QDateTime written(QDate(2025, 3, 4), QTime(17, 0));
    {
        QFile f(saved);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(written, QFileDevice::FileModificationTime));
    }
    // Live sales are removed, so a completed restore shows as a count of 2.
    db().execute("DELETE FROM transaksi");
    const QStringList before = filesIn(env.dataDir());

    // The first pass declines and the second accepts. The callback also accepts only if no sale
    // has come back yet, so nothing may be replaced before it answers.
    for (bool yes : {false, true}) {
        BackupController::RestoreInfo asked;
        int questions = 0;
        env.fileDialogs().enqueue(saved);
        const QString answer = backup().restoreDatabase({}, [&](const BackupController::RestoreInfo& info) {
            asked = info;
            ++questions;
            // Nothing is replaced while the question waits.
            return yes && count("transaksi") == 0;
        });
        QCOMPARE(questions, 1);
        // The question reports the backup's 2 sales, its file time and its newest sale's time.
        QCOMPARE(asked.jumlahTransaksi, qint64(2));
        QCOMPARE(asked.tanggalBackup, written);
        QCOMPARE(asked.transaksiTerakhir, QStringLiteral("2025-03-04T16:45:10.000"));
        if (!yes) {
            QCOMPARE(answer, QStringLiteral("Batal"));
            QCOMPARE(count("transaksi"), 0);
            QCOMPARE(filesIn(env.dataDir()), before);
        } else {
            QCOMPARE(answer, QStringLiteral("Restore Berhasil! Silakan RESTART aplikasi."));
            QCOMPARE(count("transaksi"), 2);
        }
    }
    // Formatting example: 1234 sales are shown as "1.234" with a dot between thousands, and times
    // as day-month-year hour:minute.
    const QString question =
        BackupController::restoreQuestion({saved, written, 1234, QStringLiteral("2025-03-04T16:45:10.000")});
    QVERIFY2(question.contains("Backup_Lumera_2025-03-04.db"), qPrintable(question));
    QVERIFY2(question.contains("Tanggal backup: 04-03-2025 17:00"), qPrintable(question));
    QVERIFY2(question.contains("Jumlah transaksi: 1.234 (terakhir 04-03-2025 16:45)"), qPrintable(question));
}

// The shop's file runs with a write-ahead log. Another program that holds it open keeps its log beside
// it: the new file may not take the name under that log.
void TestBackupController::restoreNeverMixesWithAnotherProgramsLog() {
    TestEnv env;
    if (db().mesin() == Mesin::PostgreSQL)
        QSKIP("The server keeps no log beside a file of the shop's.");
    // WAL mode is set explicitly and confirmed, so the live file has a log beside it while open.
    QCOMPARE(db().scalar("PRAGMA journal_mode = WAL").toString(), QStringLiteral("wal"));
    addMember("0812", "Andi");
    const QString saved = env.dataDir() + "/simpan.db";
    env.fileDialogs().enqueue(saved);
    QCOMPARE(backup().backupDatabase(), QStringLiteral("Backup Database Berhasil!"));
    addMember("0813", "Budi");
    {
        // Another connection holds the live file open while the restore is attempted. The restore
        // is refused, and both members remain.
        OtherConnection other(env.dbPath());
        QCOMPARE(other.value("SELECT count(*) FROM members").toInt(), 2);
        env.fileDialogs().enqueue(saved);
        const QString answer = backup().restoreDatabase();
        QVERIFY2(answer.startsWith("Gagal Restore: Database sedang dibuka program lain"), qPrintable(answer));
        QCOMPARE(count("members"), 2);
    }
    // With the other program gone the same restore goes through, and nothing of the old log stays.
    env.fileDialogs().enqueue(saved);
    QCOMPARE(backup().restoreDatabase(), QStringLiteral("Restore Berhasil! Silakan RESTART aplikasi."));
    QCOMPARE(count("members"), 1);
    QCOMPARE(db().scalar("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
    DatabaseHelper::instance().close();
    // No companion of the live file remains once the helper closes, so the old log cannot be
    // replayed into the restored file.
    for (const QString& companion : DatabaseCopy::companions(env.dbPath()))
        QVERIFY2(!QFileInfo::exists(companion), qPrintable(companion));
    QCOMPARE(count("members"), 1);
}

void TestBackupController::fullDiskLeavesNoFileBehind() {
    TestEnv env;
    addMember("0812", "Andi");
    const QString small = env.dataDir() + "/kecil.db";
    env.fileDialogs().enqueue(small);
    QCOMPARE(backup().backupDatabase(), QStringLiteral("Backup Database Berhasil!"));
    // 6000 rows of 400-character notes grow the shop's data well past the size cap used below.
    grow(6000);
    const bool file = db().mesin() == Mesin::SQLite;
    if (file) {
        // The growth moves from the write-ahead log into the file itself.
        db().scalar("PRAGMA wal_checkpoint(TRUNCATE)");
        // On the file engine, the checkpoint moves the growth into the file itself, making it
        // larger than 2 MB.
        QVERIFY(QFileInfo(env.dbPath()).size() > 2 * 1024 * 1024);
    }
    QDir().mkpath(env.dataDir() + "/usb");
    const QByteArray live = readFile(env.dbPath());
    const QStringList before = filesIn(env.dataDir());
    {
        // With a 1 MB cap the backup of the large live data cannot be written. The small backup
        // can be read in, but the safety copy of the live data is over the cap, so the restore
        // stops there.
        FileSizeLimit full(1024 * 1024);
        env.fileDialogs().enqueue(env.dataDir() + "/usb/Backup.db");
        const QString backupAnswer = backup().backupDatabase();
        QVERIFY2(backupAnswer.startsWith("Gagal Backup: "), qPrintable(backupAnswer));
        // The shop's copy is small enough to come in; its safety copy is not.
        env.fileDialogs().enqueue(small);
        const QString restoreAnswer = backup().restoreDatabase();
        QVERIFY2(restoreAnswer.startsWith("Gagal Restore: Salinan pengaman tidak dapat dibuat: "),
                 qPrintable(restoreAnswer));
    }
    // Neither attempt leaves a file behind in either folder, and the live file and its rows are
    // unchanged.
    QCOMPARE(filesIn(env.dataDir() + "/usb"), QStringList());
    QCOMPARE(filesIn(env.dataDir()), before);
    QCOMPARE(readFile(env.dbPath()), live);
    QCOMPARE(count("members"), 1);
    QCOMPARE(count("riwayat_stok"), 6000);
}

// A kill in the middle of a copy (here: the copy stops by an exception half-way) leaves no file under
// the copy's name, only a hidden temporary that the next start removes.
void TestBackupController::killedCopyLeavesOnlyAHiddenTemporary() {
    TestEnv env;
    // 12000 rows make the copy report progress several times before it ends.
    grow(12000);
    const QString target = env.dataDir() + "/lumera_sebelum_restore_2025-03-05_09-07-00.db";
    bool stopped = false;
    // Throws at the first progress report strictly between start and end, leaving the copy half
    // done.
    const auto kill = [](qint64 done, qint64 total) {
        if (done > 0 && done < total)
            throw std::runtime_error("mati");
    };
    try {
        // The server copies through SalinanServer::keFile and the file engine through
        // DatabaseCopy::copyChecked, both to the same target name.
        if (db().mesin() == Mesin::PostgreSQL)
            SalinanServer::keFile(target, kill);
        else
            DatabaseCopy::copyChecked(env.dbPath(), target, kill);
    } catch (const std::runtime_error&) {
        stopped = true;
    }
    QVERIFY(stopped);
    QVERIFY(!QFileInfo::exists(target));
    QStringList hidden;
    for (const QString& name : filesIn(env.dataDir()))
        if (name.startsWith('.'))
            hidden << name;
    // Exactly one hidden file is left, and nothing exists under the target's name.
    QCOMPARE(hidden.size(), 1);
    // removeLeftovers returns the names it removed, which must equal the hidden list found above.
    QCOMPARE(DatabaseCopy::removeLeftovers(env.dataDir()), hidden);
    // Beside the shop's file only its own write-ahead log stays, which is no copy.
    QStringList left = filesIn(env.dataDir());
    left.removeAll(QStringLiteral("lumera.db-wal"));
    left.removeAll(QStringLiteral("lumera.db-shm"));
    QCOMPARE(left, db().mesin() == Mesin::SQLite ? QStringList{"lumera.db"} : QStringList{});
}

void TestBackupController::leftoversRemovedAtStart() {
    TestEnv env;
    const QString backups = env.dataDir() + "/cadangan";
    // The automatic backup folder is set so its leftovers are cleaned too; it is created just
    // after.
    AutoBackup::instance().setFolders(backups, {});
    QDir().mkpath(backups);
    // The leftovers are dot-prefixed names with a .restore-, .salinan- or .backup- part, and their
    // -journal files. The kept names include a hidden file without such a part, names containing
    // "restore" without a leading dot, and visible backups.
    const QStringList leftovers{".lumera.db.restore-1a2b3c4d", ".lumera.db.restore-1a2b3c4d-journal",
                                ".lumera_sebelum_restore_2025-03-05_09-07-00.db.salinan-0f0f0f0f"};
    const QStringList kept{".hidden_setting", "Backup_Lumera_2025-03-05.db", "catatan.restore-1.txt",
                           "lumera.db", "lumera_sebelum_restore_2025-03-04_10-00-00.db"};
    // lumera.db is not written here; on the file engine the live file already exists.
    for (const QString& name : leftovers + kept)
        if (name != "lumera.db")
            writeFile(env.dataDir() + "/" + name, QByteArray(4096, 'x'));
    writeFile(backups + "/.Lumera_2025-03-05_08-00-00.db.salinan-12345678", "x");
    writeFile(backups + "/.Lumera_2025-03-05_08-00-00.db.salinan-12345678-journal", "x");
    writeFile(backups + "/.Backup.db.backup-abcdef12-journal", "x");

    // start cleans the folders, and stop ends the automatic backup right away.
    AutoBackup::instance().start();
    AutoBackup::instance().stop();
    QStringList expected = kept;
    // On the server the live data is not a file in the data folder, so lumera.db is not expected.
    if (DatabaseHelper::mesinTerpilih() == Mesin::PostgreSQL)
        expected.removeAll("lumera.db");  // the server's data lives on the server
    expected.sort();
    QStringList present = filesIn(env.dataDir());
    present.sort();
    QCOMPARE(present, expected);
    QCOMPARE(filesIn(backups), QStringList());
}

void TestBackupController::onlyTheOwnerCopiesOrReplacesTheShop_data() {
    QTest::addColumn<QString>("operasi");
    QTest::addColumn<QString>("role");
    // 12 rows: each of the two roles with each of the six operations.
    for (const char* role : {"KASIR", "ADMIN"})
        for (const char* op :
             {"backup", "restore", "export barang", "export member", "import barang", "import member"})
            QTest::addRow("%s %s", role, op) << op << role;
}

// Refused before any dialog opens: the preset answer stays unused and nothing is written or replaced.
void TestBackupController::onlyTheOwnerCopiesOrReplacesTheShop() {
    QFETCH(QString, operasi);
    QFETCH(QString, role);
    TestEnv env;
    addItem("A", "Asli", 7);
    addMember("0812", "Andi");
    const QString path = env.dataDir() + "/berkas";
    env.fileDialogs().enqueue(path);
    // Signs in with the row's role, so the operation runs under a non-owner account.
    SessionManager::loginUser(2, QStringLiteral("Sari"), role);
    // The refusal is also logged as a warning beginning with "Error: Akses ditolak: akun" and the
    // role; ignoreMessage marks it as expected.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Error: Akses ditolak: akun " + role));
    QString answer;
    if (operasi == "backup")
        answer = backup().backupDatabase();
    else if (operasi == "restore")
        answer = backup().restoreDatabase();
    else if (operasi == "export barang")
        answer = backup().exportBarangKeCSV().value_or(QString());
    else if (operasi == "export member")
        answer = backup().exportMemberKeCSV().value_or(QString());
    else if (operasi == "import barang")
        answer = backup().importBarangDariCSV();
    else
        answer = backup().importMemberDariCSV();
    QVERIFY2(answer.startsWith("Gagal ") && answer.contains(": Akses ditolak: akun " + role),
             qPrintable(answer));
    // No dialog opened, since no titles were recorded. The queued path is never created, and items
    // and members are unchanged.
    QVERIFY(env.fileDialogs().titles().isEmpty());
    QVERIFY(!QFileInfo::exists(path));
    QCOMPARE(items().keys(), QStringList{"A"});
    QCOMPARE(count("members"), 1);
}

QTEST_GUILESS_MAIN(TestBackupController)
#include "tst_backup_controller.moc"
