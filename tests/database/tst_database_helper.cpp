/*
 * Tests the lazily opened shop database behind the DatabaseHelper singleton. A missing file is
 * created with the fixed table layout in kSchema, user_version 1, a seeded settings row and an
 * owner account, while later opens add missing columns and lookup indexes and report their
 * progress. It also covers WAL journaling with FULL sync, close folding the log into the file,
 * refusal of a non-SQLite file, non-cascading deletes, and rollback of transactions. Each slot
 * makes its own TestEnv before calling database(); several call close() and reopen so the next
 * open sees an altered, older or replaced file, and refuseRollback forces ROLLBACK to fail.
 */
#include <sqlite3.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QTest>

#include "core/config/startup.h"
#include "database/database_helper.h"
#include "database/password_record.h"
#include "support/test_env.h"

// The file format: every table with its columns as "name TYPE [NN] [PK] [=default]", in creation order.
// The last columns of transaksi, detail_transaksi, riwayat_retur, pengaturan and detail_pembelian are
// added at every open when missing, so older files get them too.
static const QList<QPair<QString, QStringList>> kSchema = {
    {"barang",
     {"id INTEGER PK",
      "kode_item TEXT NN",
      "nama_barang TEXT NN",
      "kategori TEXT",
      "supplier TEXT",
      "merk TEXT",
      "satuan_dasar TEXT NN",
      "isi_pak_rcg INTEGER =0",
      "barcode_pak_rcg TEXT",
      "isi_dus INTEGER =0",
      "barcode_dus TEXT",
      "stok REAL =0",
      "stok_minimal REAL =0",
      "harga_modal REAL =0",
      "harga_dasar_ecer REAL =0",
      "harga_pak_ecer REAL =0",
      "harga_dus_ecer REAL =0",
      "harga_dasar_warung REAL =0",
      "harga_pak_warung REAL =0",
      "harga_dus_warung REAL =0",
      "harga_dasar_grosir REAL =0",
      "harga_pak_grosir REAL =0",
      "harga_dus_grosir REAL =0",
      "minimal_belanja_warung INTEGER =0",
      "status_jual INTEGER =1",
      "is_poin_aktif INTEGER =1",
      "created_at TEXT",
      "updated_at TEXT"}},
    {"riwayat_stok",
     {"id INTEGER PK", "id_barang INTEGER NN", "jenis_transaksi TEXT NN", "qty REAL =0", "satuan TEXT NN",
      "no_transaksi TEXT", "keterangan TEXT", "masuk REAL =0", "keluar REAL =0", "saldo REAL =0",
      "nama_pihak TEXT", "qty_konversi REAL =0", "stok_akhir REAL =0", "created_at TEXT", "komputer TEXT"}},
    {"members",
     {"no_wa TEXT PK", "nama TEXT NN", "alamat TEXT", "kategori TEXT NN", "total_belanja REAL =0",
      "poin INTEGER =0", "kasbon REAL =0", "limit_kasbon REAL =0", "created_at TEXT", "updated_at TEXT"}},
    {"transaksi",
     {"id INTEGER PK", "no_faktur TEXT NN", "tanggal TEXT NN", "id_member TEXT", "nama_member TEXT",
      "nama_kasir TEXT ='-'", "total_item INTEGER NN", "total_qty REAL NN", "grand_total REAL NN",
      "bayar REAL NN", "kembalian REAL NN", "catatan TEXT", "created_at TEXT NN", "updated_at TEXT",
      "poin_dipakai INTEGER", "diskon_poin REAL", "komputer TEXT", "id_shift INTEGER"}},
    {"detail_transaksi",
     {"id INTEGER PK", "id_transaksi INTEGER NN", "id_barang INTEGER NN", "qty REAL NN", "satuan TEXT NN",
      "harga_jual REAL NN", "diskon REAL =0", "subtotal REAL NN", "pengali REAL"}},
    {"riwayat_retur",
     {"id INTEGER PK", "no_faktur TEXT NN", "id_barang INTEGER NN", "qty_retur REAL NN",
      "nominal_retur REAL NN", "catatan TEXT", "created_at TEXT NN", "bagian_kasbon REAL", "bagian_poin REAL",
      "poin_kembali INTEGER", "bagian_tunai REAL", "komputer TEXT", "id_shift INTEGER"}},
    {"pengaturan",
     {"id INTEGER PK", "nama_toko TEXT", "alamat_toko TEXT", "no_wa_toko TEXT", "no_wa_bos TEXT",
      "kelipatan_poin REAL =100000", "pesan_struk TEXT", "nilai_tukar_poin REAL =100", "tgl_awal_tukar TEXT",
      "tgl_akhir_tukar TEXT", "updated_at TEXT", "label_timbangan TEXT", "pecahan_kertas TEXT",
      "pecahan_logam TEXT", "hari_kedaluwarsa INTEGER"}},
    {"riwayat_kasbon",
     {"id INTEGER PK", "no_ref TEXT NN", "tanggal TEXT NN", "id_member TEXT NN", "nominal_bayar REAL NN",
      "created_at TEXT NN", "komputer TEXT", "id_shift INTEGER", "id_transaksi INTEGER"}},
    {"pengeluaran",
     {"id INTEGER PK", "tanggal TEXT NN", "keterangan TEXT NN", "nominal REAL NN", "created_at TEXT NN",
      "komputer TEXT", "id_shift INTEGER"}},
    {"voucher",
     {"id INTEGER PK", "kode_voucher TEXT NN", "id_member TEXT NN", "nominal_voucher REAL NN",
      "is_dipakai INTEGER =0", "created_at TEXT NN", "expired_at TEXT NN"}},
    {"supplier",
     {"id INTEGER PK", "nama TEXT NN", "no_wa TEXT", "alamat TEXT", "hutang REAL =0", "created_at TEXT"}},
    {"pembelian",
     {"no_faktur TEXT PK", "tanggal TEXT", "id_supplier INTEGER", "nama_supplier TEXT", "total_item INTEGER",
      "grand_total REAL", "bayar REAL", "sisa_hutang REAL", "catatan TEXT", "created_at TEXT",
      "komputer TEXT"}},
    {"detail_pembelian",
     {"id INTEGER PK", "no_faktur TEXT", "id_barang TEXT", "qty REAL", "satuan TEXT", "harga_modal REAL",
      "subtotal REAL", "pengali REAL", "tgl_kedaluwarsa TEXT", "batch TEXT", "id_riwayat INTEGER"}},
    {"riwayat_hutang_supplier",
     {"id INTEGER PK", "no_ref TEXT", "tanggal TEXT", "id_supplier INTEGER", "nominal_bayar REAL",
      "created_at TEXT", "komputer TEXT"}},
    {"users",
     {"id INTEGER PK", "username TEXT NN", "password TEXT NN", "nama_lengkap TEXT NN", "role TEXT NN",
      "status INTEGER =1", "created_at TEXT"}},
    // The price history and the shelf-label queue.
    {"riwayat_harga",
     {"id INTEGER PK", "id_barang INTEGER NN", "kolom TEXT NN", "harga_lama REAL", "harga_baru REAL",
      "sumber TEXT", "nama_user TEXT", "created_at TEXT NN"}},
    {"antrian_label", {"id_barang INTEGER PK", "created_at TEXT NN"}},
    // The stock-take sessions and their counted lines, made at every open when missing.
    {"stok_opname",
     {"id INTEGER PK", "no_opname TEXT NN", "lingkup TEXT NN", "nilai_lingkup TEXT",
      "status TEXT NN ='DRAFT'", "nol_kan_sisa INTEGER =0", "dibuat_oleh TEXT", "created_at TEXT NN",
      "posted_at TEXT"}},
    {"detail_stok_opname",
     {"id INTEGER PK", "id_opname INTEGER NN", "id_barang INTEGER NN", "qty_hitung REAL NN =0",
      "stok_saat_hitung REAL NN =0", "id_riwayat_hitung INTEGER NN =0", "selisih REAL", "created_at TEXT",
      "updated_at TEXT"}},
};

namespace {

// Rows of a small table with a NOT NULL column, for the transaction cases.
int count() {
    // database() opens the file again when the helper is closed, which closeFoldsTheLogIntoTheFile
    // relies on when it counts after a close.
    return DatabaseHelper::instance().database().scalar("SELECT COUNT(*) FROM pengeluaran").toInt();
}
// created_at "x" only satisfies NOT NULL. A null QString for keterangan breaks that column's NOT
// NULL, which is how transactionRollsBackOnThrow makes the second insert fail.
void add(const QString& what) {
    DatabaseHelper::instance().database().insert(
        "pengeluaran",
        {{"tanggal", "2025-03-05"}, {"keterangan", what}, {"nominal", 1000}, {"created_at", "x"}});
}

}  // namespace

// Every slot touches the one DatabaseHelper instance, so a slot that changes global state, such as
// the index progress callback, clears it before it returns.
class TestDatabaseHelper : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void freshFileHasTheFileFormat();
    void freshFileUsesInitialOwnerPasswordSetting();
    void versionOneFileIsUsedUnchanged();
    void closeThenReopenSeesReplacedFile();
    void olderFileBuildsItsLookupIndexesOnceWithProgress();
    void olderFileGetsTheStoredFiguresColumns();
    void writeAheadLogKeepsWritesFromWaitingForReads();
    void logIsCutBackAfterACheckpoint();
    void closeFoldsTheLogIntoTheFile();
    void notADatabaseIsNeverOverwritten();
    void deletesDoNotCascade();
    void transactionRollsBackOnThrow();
    void failedRollbackLeavesNoTransactionOpen_data();
    void failedRollbackLeavesNoTransactionOpen();
};

void TestDatabaseHelper::freshFileHasTheFileFormat() {
    // NoDatabase mode leaves no file, as the next line checks, so the first database() call below
    // has to create and seed it.
    TestEnv env(TestEnv::Mode::NoDatabase);
    QVERIFY(!QFile::exists(env.dbPath()));
    Database& db = DatabaseHelper::instance().database();
    QVERIFY(QFile::exists(env.dbPath()));
    // A file already at version 1 is opened without reseeding, as versionOneFileIsUsedUnchanged
    // shows.
    QCOMPARE(db.scalar("PRAGMA user_version").toInt(), 1);

    QStringList expectedTables;
    for (const auto& [table, columns] : kSchema)
        expectedTables << table;
    QStringList tables;
    // sqlite_master rowid follows creation order, which is the order kSchema lists its tables in.
    for (const auto& row :
         db.rawQuery("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                     "'sqlite_%' ORDER BY rowid"))
        tables << row.value("name").toString();
    // The shift tables every open adds come before the stock-take tables, which are made after them.
    expectedTables.insert(expectedTables.indexOf("stok_opname"), "koreksi_shift");
    // Each name goes in before the one placed just before it, giving shift, kas_shift,
    // hitung_shift, koreksi_shift, stok_opname. The four shift tables are not in kSchema, so only
    // their position is checked, not their columns.
    expectedTables.insert(expectedTables.indexOf("koreksi_shift"), "hitung_shift");
    expectedTables.insert(expectedTables.indexOf("hitung_shift"), "kas_shift");
    expectedTables.insert(expectedTables.indexOf("kas_shift"), "shift");
    QCOMPARE(tables, expectedTables);

    for (const auto& [table, columns] : kSchema) {
        QStringList actual;
        // table_info returns columns in declared order, so each row is rendered in kSchema's form.
        // For example, a NOT NULL column with DEFAULT 'DRAFT' becomes "status TEXT NN ='DRAFT'",
        // keeping the quotes because dflt_value is the default's SQL text.
        for (const auto& col : db.rawQuery(QStringLiteral("PRAGMA table_info(%1)").arg(table))) {
            QString text = col.value("name").toString() + " " + col.value("type").toString();
            if (col.value("notnull").toInt())
                text += " NN";
            if (col.value("pk").toInt())
                text += " PK";
            // A NULL dflt_value means the column has no default, so no "=" part is added.
            if (!col.value("dflt_value").isNull())
                text += " =" + col.value("dflt_value").toString();
            actual << text;
        }
        // A column that is out of order, renamed, retyped or missing its default fails here.
        QCOMPARE(actual, columns);
    }

    // UNIQUE and AUTOINCREMENT as declared, foreign keys stored but not enforced.
    const QString barangSql = db.scalar("SELECT sql FROM sqlite_master WHERE name = 'barang'").toString();
    // table_info does not report UNIQUE or AUTOINCREMENT, so these are checked in the stored
    // CREATE text.
    QVERIFY(barangSql.contains("kode_item TEXT NOT NULL UNIQUE"));
    QVERIFY(barangSql.contains("PRIMARY KEY AUTOINCREMENT"));
    // For these four tables the test only checks that some UNIQUE appears in their CREATE text;
    // QVERIFY2 prints the table name when it is missing.
    for (const char* unique : {"transaksi", "riwayat_kasbon", "voucher", "users"}) {
        QVERIFY2(db.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = '%1'")
                               .arg(QLatin1String(unique)))
                     .toString()
                     .contains("UNIQUE"),
                 unique);
    }
    // foreign_key_list gives one row per referencing column, so each of these tables declares
    // exactly one reference.
    QCOMPARE(db.rawQuery("PRAGMA foreign_key_list(riwayat_stok)").size(), 1);
    QCOMPARE(db.rawQuery("PRAGMA foreign_key_list(detail_transaksi)").size(), 1);
    QCOMPARE(db.rawQuery("PRAGMA foreign_key_list(voucher)").first().value("table").toString(), "members");
    // With foreign_keys at 0 the declared references are stored but not enforced, which is what
    // deletesDoNotCascade relies on.
    QCOMPARE(db.scalar("PRAGMA foreign_keys").toInt(), 0);
    QCOMPARE(db.scalar("PRAGMA synchronous").toInt(), 2);  // FULL

    // The seed is exactly one settings row, id 1, carrying the point defaults and a shop name.
    // Fields without a default, such as the address, stay NULL.
    const auto settings = db.query("pengaturan");
    QCOMPARE(settings.size(), 1);
    QCOMPARE(settings.first().value("id").toInt(), 1);
    QCOMPARE(settings.first().value("nama_toko").toString(), "Toko Baru");
    QCOMPARE(settings.first().value("kelipatan_poin").toDouble(), 100000.0);
    QCOMPARE(settings.first().value("nilai_tukar_poin").toDouble(), 100.0);
    QVERIFY(settings.first().value("alamat_toko").isNull());

    const auto users = db.query("users");
    QCOMPARE(users.size(), 1);
    const QVariantMap admin = users.first();
    QCOMPARE(admin.value("id").toInt(), 1);
    QCOMPARE(admin.value("username").toString(), "admin");
    QCOMPARE(admin.value("nama_lengkap").toString(), "Owner Toko");
    QCOMPARE(admin.value("role").toString(), "OWNER");
    QCOMPARE(admin.value("status").toInt(), 1);
    QCOMPARE(admin.value("created_at").toString(), "2025-03-05T09:07:00.000");
    // The stored password must be a PasswordRecord rather than the plain text, and it must verify
    // against the default owner password.
    QVERIFY(PasswordRecord::isRecord(admin.value("password").toString()));
    QVERIFY(PasswordRecord::verifyPassword("5927", admin.value("password").toString()).match);
}

void TestDatabaseHelper::freshFileUsesInitialOwnerPasswordSetting() {
    TestEnv env(TestEnv::Mode::NoDatabase);
    // The ini file is written before the first database() call, because the initial password is
    // read only when a fresh file is seeded.
    QFile ini(env.dataDir() + "/lumera.ini");
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[install]\ninitial_owner_password=tokoku88\n");
    ini.close();
    const QString stored = DatabaseHelper::instance()
                               .database()
                               .scalar("SELECT password FROM users WHERE username = 'admin'")
                               .toString();
    // The chosen password must not appear in the stored record, yet it verifies, and the default
    // no longer does.
    QVERIFY(!stored.contains("tokoku88"));
    QVERIFY(PasswordRecord::verifyPassword("tokoku88", stored).match);
    QVERIFY(!PasswordRecord::verifyPassword("5927", stored).match);
}

void TestDatabaseHelper::versionOneFileIsUsedUnchanged() {
    TestEnv env;
    Database& db = DatabaseHelper::instance().database();
    // Deleting the seeded rows and dropping a table before reopening shows that an existing
    // version-1 file gets neither its seed rows nor its dropped table back.
    db.execute("DELETE FROM pengaturan");
    db.execute("DELETE FROM users");
    db.execute("DROP TABLE voucher");
    // close() makes the next database() call open the file anew, so the checks below see what an
    // open does to this file.
    DatabaseHelper::instance().close();
    Database& again = DatabaseHelper::instance().database();
    QCOMPARE(again.scalar("SELECT COUNT(*) FROM pengaturan").toInt(), 0);
    QCOMPARE(again.scalar("SELECT COUNT(*) FROM users").toInt(), 0);
    QCOMPARE(again.scalar("SELECT COUNT(*) FROM sqlite_master WHERE name = 'voucher'").toInt(), 0);
}

void TestDatabaseHelper::closeThenReopenSeesReplacedFile() {
    TestEnv env;
    Database& db = DatabaseHelper::instance().database();
    QVERIFY(QFile::copy(env.dbPath(), env.dataDir() + "/backup.db"));
    {
        // A separate named connection changes only the backup copy, leaving the helper's open file
        // alone.
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other");
        other.setDatabaseName(env.dataDir() + "/backup.db");
        QVERIFY(other.open());
        QSqlQuery(other).exec("UPDATE pengaturan SET nama_toko = 'Toko Pulih'");
        other.close();
    }
    // removeDatabase runs after the QSqlDatabase handle has left its scope; otherwise Qt warns
    // that the connection is still in use.
    QSqlDatabase::removeDatabase("other");
    // The helper's connection still shows the seeded name, so the backup is a separate file.
    QCOMPARE(db.scalar("SELECT nama_toko FROM pengaturan").toString(), "Toko Baru");

    DatabaseHelper::instance().close();
    QVERIFY(!DatabaseHelper::instance().isOpen());
    // The file is swapped while the helper is closed, and the reopen below must read the
    // replacement's contents.
    QVERIFY(QFile::remove(env.dbPath()));
    QVERIFY(QFile::copy(env.dataDir() + "/backup.db", env.dbPath()));
    QCOMPARE(DatabaseHelper::instance().database().scalar("SELECT nama_toko FROM pengaturan").toString(),
             "Toko Pulih");
}

// A file made before the lookup indexes existed gets them at its next open; where a table already
// holds rows the build is reported (the window shows progress), and the open after that builds nothing.
void TestDatabaseHelper::olderFileBuildsItsLookupIndexesOnceWithProgress() {
    TestEnv env;
    Database& db = DatabaseHelper::instance().database();
    // Each of these three tables gets a row, so rebuilding their indexes counts as slow work and
    // is reported.
    db.insert("barang", {{"kode_item", "A1"}, {"nama_barang", "Gula"}, {"satuan_dasar", "PCS"}});
    db.insert("transaksi", {{"no_faktur", "N-1"},
                            {"tanggal", "2025-01-01T08:00:00.000"},
                            {"total_item", 1},
                            {"total_qty", 1},
                            {"grand_total", 1},
                            {"bayar", 1},
                            {"kembalian", 0},
                            {"created_at", "2025-01-01T08:00:00.000"}});
    db.insert("riwayat_stok",
              {{"id_barang", 1}, {"jenis_transaksi", "BLI"}, {"qty", 5}, {"satuan", "PCS"}, {"masuk", 5}});
    // Only names starting with idx are counted, which leaves out the sqlite_autoindex entries that
    // UNIQUE and PRIMARY KEY create.
    const QString indexes = "SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name LIKE 'idx%'";
    const int all = db.scalar(indexes).toInt();
    // 14 for the lists and reports, 1 for the price history, 7 for the stock take, the expiry lots and the
    // pack and carton barcodes, 3 for one till's rows and 1 for the supplier payments' references.
    QCOMPARE(all, 27);
    // Five indexes on the three tables holding rows are dropped to mimic a file made before they
    // existed.
    for (const char* name : {"idx_barang_nama", "idx_riwayat_stok_barang", "idx_detail_transaksi_transaksi",
                             "idx_transaksi_tanggal", "idx_riwayat_stok_masuk"})
        db.execute(QStringLiteral("DROP INDEX %1").arg(QLatin1String(name)));
    DatabaseHelper::instance().close();

    QStringList reports;
    // The callback is static and receives a label, a step number and a step count; each report is
    // recorded as "label done/total".
    DatabaseHelper::setIndexProgress([&reports](const QString& label, int done, int total) {
        reports << QStringLiteral("%1 %2/%3").arg(label).arg(done).arg(total);
    });
    // Reopening restores all 27 indexes. The five dropped ones are reported as four labelled
    // steps, each announced before it runs (starting at 0/4), so one step can cover more than one
    // index, and a last report with an empty label and done equal to total closes the run.
    QCOMPARE(DatabaseHelper::instance().database().scalar(indexes).toInt(), all);
    // Only the tables with rows take time; the empty ones get theirs silently.
    QCOMPARE(reports, QStringList({"Daftar barang 0/4", "Kartu stok 1/4", "Riwayat transaksi 2/4",
                                   "Barang kedaluwarsa 3/4", " 4/4"}));
    // The catalogue's ordered read uses the name index instead of sorting.
    const QString plan =
        DatabaseHelper::instance()
            .database()
            .rawQuery("EXPLAIN QUERY PLAN SELECT * FROM barang ORDER BY nama_barang ASC, id ASC")
            .first()
            .value("detail")
            .toString();
    // A "TEMP B-TREE" line in the plan would mean SQLite sorts the rows itself instead of walking
    // the name index.
    QVERIFY2(plan.contains("idx_barang_nama") && !plan.contains("TEMP B-TREE"), qPrintable(plan));

    // After this third open nothing is built, so not even the closing empty-label report may
    // appear.
    reports.clear();
    DatabaseHelper::instance().close();
    DatabaseHelper::instance().database();
    QVERIFY(reports.isEmpty());
    // The lambda holds a reference to the local reports list, so it is cleared before that list
    // goes out of scope.
    DatabaseHelper::setIndexProgress({});
}

// A file written before lines kept their unit size: the columns appear, its rows keep NULL there, and
// the covering index of the line reports is built again with the new column.
void TestDatabaseHelper::olderFileGetsTheStoredFiguresColumns() {
    TestEnv env;
    Database& db = DatabaseHelper::instance().database();
    // The index is dropped first because SQLite refuses to drop a column that an index uses.
    db.execute("DROP INDEX idx_detail_transaksi_isi");
    db.execute("ALTER TABLE detail_transaksi DROP COLUMN pengali");
    db.execute("ALTER TABLE riwayat_retur DROP COLUMN bagian_tunai");
    // The older form of the covering index is rebuilt without pengali, as an older file would hold
    // it.
    db.execute(
        "CREATE INDEX idx_detail_transaksi_isi ON detail_transaksi (id_transaksi, id, id_barang, satuan, "
        "qty, "
        "subtotal)");
    // One line with rows in the table makes the rebuild of this index a reported step.
    db.insert("detail_transaksi", {{"id_transaksi", 1},
                                   {"id_barang", 1},
                                   {"qty", 2},
                                   {"satuan", "Dus"},
                                   {"harga_jual", 1000},
                                   {"subtotal", 2000}});
    DatabaseHelper::instance().close();

    QStringList reports;
    DatabaseHelper::setIndexProgress([&reports](const QString& label, int done, int total) {
        reports << QStringLiteral("%1 %2/%3").arg(label).arg(done).arg(total);
    });
    Database& again = DatabaseHelper::instance().database();
    // The callback is cleared straight after the open, since reports is a local.
    DatabaseHelper::setIndexProgress({});
    // Adding the columns and rebuilding the one index gives a single labelled step and the closing
    // empty-label report.
    QCOMPARE(reports, QStringList({"Laporan penjualan 0/1", " 1/1"}));
    // The added column has no default, so the existing line reads NULL.
    QVERIFY(again.scalar("SELECT pengali FROM detail_transaksi").isNull());
    // The query only succeeds against a column that exists, so this shows that bagian_tunai was
    // added back.
    QVERIFY(again.scalar("SELECT COUNT(bagian_tunai) FROM riwayat_retur").isValid());
    QVERIFY(again.scalar("SELECT sql FROM sqlite_master WHERE name = 'idx_detail_transaksi_isi'")
                .toString()
                .contains("pengali"));
    const QString plan =
        again
            .rawQuery(
                "EXPLAIN QUERY PLAN SELECT id_transaksi, id_barang, satuan, qty, subtotal, pengali FROM "
                "detail_transaksi WHERE id_transaksi BETWEEN 1 AND 2")
            .first()
            .value("detail")
            .toString();
    // The plan can only say "COVERING INDEX" if the rebuilt index includes pengali, since the
    // query also reads pengali.
    QVERIFY2(plan.contains("COVERING INDEX idx_detail_transaksi_isi"), qPrintable(plan));
}

// A report holding its snapshot on a second connection (as the report worker does) neither stops a sale
// from committing nor sees it half-way: in the rollback journal the commit would wait on the reader's
// lock and fail after the busy wait.
void TestDatabaseHelper::writeAheadLogKeepsWritesFromWaitingForReads() {
    TestEnv env;
    Database& db = DatabaseHelper::instance().database();
    // journal_mode reports "wal" as the mode in use on the helper's connection.
    QCOMPARE(db.scalar("PRAGMA journal_mode").toString(), QString("wal"));
    QCOMPARE(db.scalar("PRAGMA synchronous").toInt(), 2);  // FULL: the log is synced at every commit
    {
        QSqlDatabase reader = QSqlDatabase::addDatabase("QSQLITE", "reader");
        reader.setDatabaseName(env.dbPath());
        // The reader is read-only and has a short busy timeout, so any wait on this connection
        // ends quickly instead of hanging the test.
        reader.setConnectOptions("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=100");
        QVERIFY(reader.open());
        QSqlQuery q(reader);
        // After BEGIN, the first SELECT fixes this reader's snapshot; it lasts until COMMIT.
        QVERIFY(q.exec("BEGIN"));
        QVERIFY(q.exec("SELECT COUNT(*) FROM pengeluaran") && q.next());
        QCOMPARE(q.value(0).toInt(), 0);
        // finish() releases the statement, but the reader's transaction, and with it the snapshot,
        // stays open.
        q.finish();

        // The write commits on the helper's connection while the reader still holds its snapshot,
        // and the helper's own count already sees it.
        add("selama laporan dibaca");
        QCOMPARE(count(), 1);
        QVERIFY(q.exec("SELECT COUNT(*) FROM pengeluaran") && q.next());
        QCOMPARE(q.value(0).toInt(), 0);  // the report's moment
        q.finish();
        // After COMMIT, the next read starts a new snapshot that includes the row written
        // meanwhile.
        QVERIFY(q.exec("COMMIT"));
        QVERIFY(q.exec("SELECT COUNT(*) FROM pengeluaran") && q.next());
        QCOMPARE(q.value(0).toInt(), 1);
        q.finish();
        reader.close();
    }
    QSqlDatabase::removeDatabase("reader");
}

// A large write (an import of a whole catalogue) grows the log; once it is folded into the file, the
// next write cuts the log's file back instead of leaving megabytes beside the shop's file.
void TestDatabaseHelper::logIsCutBackAfterACheckpoint() {
    TestEnv env;
    Database& db = DatabaseHelper::instance().database();
    // Each row carries about 100000 one-byte characters, so 100 rows put roughly 10 MB of pages
    // into the log, above the 8 MiB checked below.
    const QString besar(100000, QLatin1Char('x'));
    // The rows go in as one transaction, so the whole catalogue-sized write is in the log when it
    // commits.
    db.transaction([&] {
        for (int i = 0; i < 100; ++i)
            add(besar + QString::number(i));
    });
    const QString wal = env.dbPath() + "-wal";
    QVERIFY2(QFileInfo(wal).size() > 8 * 1024 * 1024, qPrintable(QString::number(QFileInfo(wal).size())));
    add("sesudahnya");
    // The size is read right after the next small write, which must already have cut the log's
    // file to 4 MiB or less.
    QVERIFY2(QFileInfo(wal).size() <= 4 * 1024 * 1024, qPrintable(QString::number(QFileInfo(wal).size())));
    // 100 large rows plus the one written afterwards.
    QCOMPARE(count(), 101);
}

// Closing (before a copy or a swap of the file) leaves no log beside it: the file alone holds every
// committed write.
void TestDatabaseHelper::closeFoldsTheLogIntoTheFile() {
    TestEnv env;
    // This first write opens the file and leaves a -wal file beside it.
    add("sebelum ditutup");
    QVERIFY(QFile::exists(env.dbPath() + "-wal"));
    DatabaseHelper::instance().close();
    // After close() neither the log nor the shared-memory file remains, so copying the main file
    // alone keeps every committed write.
    QVERIFY(!QFile::exists(env.dbPath() + "-wal"));
    QVERIFY(!QFile::exists(env.dbPath() + "-shm"));
    const QString copy = env.dataDir() + "/salinan/lumera.db";
    QVERIFY(QDir().mkpath(env.dataDir() + "/salinan"));
    QVERIFY(QFile::copy(env.dbPath(), copy));
    // The data directory is pointed at the copy's folder, and count() then reopens there and must
    // find the single expense.
    qputenv("LUMERA_DATA_DIR", (env.dataDir() + "/salinan").toUtf8());
    QCOMPARE(count(), 1);
    // The helper is closed again so it does not stay open on the copy.
    DatabaseHelper::instance().close();
}

void TestDatabaseHelper::notADatabaseIsNeverOverwritten() {
    TestEnv env(TestEnv::Mode::NoDatabase);
    // Forty repeats of a text line give a file that is clearly not a SQLite database.
    const QByteArray garbage = QByteArray("Ini bukan database SQLite, ini catatan belanja.\n").repeated(40);
    QFile file(env.dbPath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(garbage);
    file.close();

    // Opening throws DatabaseError and leaves the helper closed, so nothing is ever written over
    // the file.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, DatabaseHelper::instance().database());
    QVERIFY(!DatabaseHelper::instance().isOpen());
    // Start-up shows the error page, never the first-run setup over someone's file.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Error: "));
    // The start-up choice must report failure; the "Error: " warning it logs is expected and
    // ignored.
    QVERIFY(Startup::pilihHalamanAwal().gagal());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file must come back byte for byte as it was written.
    QCOMPARE(file.readAll(), garbage);
}

void TestDatabaseHelper::deletesDoNotCascade() {
    TestEnv env;
    Database& db = DatabaseHelper::instance().database();
    // One item with a stock history row, and one sale with a line for that item, give a child row
    // under each parent.
    const qint64 id =
        db.insert("barang", {{"kode_item", "A1"}, {"nama_barang", "Gula"}, {"satuan_dasar", "Kg"}});
    db.insert("riwayat_stok", {{"id_barang", id}, {"jenis_transaksi", "SA"}, {"satuan", "Kg"}});
    const qint64 trx = db.insert("transaksi", {{"no_faktur", "N-1"},
                                               {"tanggal", "x"},
                                               {"total_item", 1},
                                               {"total_qty", 1},
                                               {"grand_total", 1},
                                               {"bayar", 1},
                                               {"kembalian", 0},
                                               {"created_at", "x"}});
    db.insert("detail_transaksi", {{"id_transaksi", trx},
                                   {"id_barang", id},
                                   {"qty", 1},
                                   {"satuan", "Kg"},
                                   {"harga_jual", 1},
                                   {"subtotal", 1}});
    db.remove("barang", "id = ?", {id});
    db.remove("transaksi", "id = ?", {trx});
    // With foreign keys not enforced, deleting the parents leaves both child rows in place, still
    // holding the deleted ids.
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM riwayat_stok").toInt(), 1);
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM detail_transaksi").toInt(), 1);
}

void TestDatabaseHelper::transactionRollsBackOnThrow() {
    TestEnv env;
    Database& db = DatabaseHelper::instance().database();
    QVERIFY_THROWS_EXCEPTION(DatabaseError, db.transaction([&] {
        add("a");
        add(QString());  // NULL keterangan breaks NOT NULL: the first row must go too
    }));
    // The failing second insert undoes the first one too, so the table stays empty.
    QCOMPARE(count(), 0);

    // The inner unit's DatabaseError is caught inside the outer unit, so the outer unit still
    // commits, leaving one row and no transaction open.
    db.transaction([&] {
        add("luar");
        try {
            db.transaction([&] {
                add("dalam");
                throw DatabaseError("batal");
            });
        } catch (const DatabaseError&) {
        }
    });
    QCOMPARE(count(), 1);
    QVERIFY(!db.inTransaction());
    // transaction() hands back the value the lambda returns.
    QCOMPARE(db.transaction([&] { return 42; }), 42);
}

namespace {

// Refuses the next `refusals` ROLLBACK statements, as a failing disk would.
int refusals = 0;
// This has SQLite's authorizer callback shape. Returning SQLITE_DENY makes the ROLLBACK statement
// fail, while every other statement passes.
int refuseRollback(void*, int action, const char* what, const char*, const char*, const char*) {
    // Only ROLLBACK is refused and only while refusals is above zero, so BEGIN, COMMIT and later
    // ROLLBACKs go through.
    if (action == SQLITE_TRANSACTION && qstrcmp(what, "ROLLBACK") == 0 && refusals > 0) {
        --refusals;
        return SQLITE_DENY;
    }
    return SQLITE_OK;
}

sqlite3* handleOf(Database& db) {
    // The Qt SQLite driver's handle() is a QVariant holding the sqlite3 pointer, and constData
    // points at that stored pointer.
    return *static_cast<sqlite3* const*>(db.connection().driver()->handle().constData());
}

}  // namespace

void TestDatabaseHelper::failedRollbackLeavesNoTransactionOpen_data() {
    QTest::addColumn<int>("refused");
    // With one refusal, the helper's retried ROLLBACK goes through.
    QTest::newRow("refused once: the retry ends it") << 1;
    // With two refusals the retry is refused as well, and the SQLite transaction stays open until
    // the next unit of work.
    QTest::newRow("refused twice: the next transaction ends it first") << 2;
}

void TestDatabaseHelper::failedRollbackLeavesNoTransactionOpen() {
    QFETCH(int, refused);
    TestEnv env;
    Database& db = DatabaseHelper::instance().database();
    // The authorizer is installed on the helper's own connection, so its ROLLBACK statements pass
    // through refuseRollback.
    sqlite3_set_authorizer(handleOf(db), refuseRollback, nullptr);
    refusals = refused;
    // When the retry is refused too, the helper logs a critical message starting "Error: ROLLBACK
    // gagal", which is expected here.
    if (refused > 1)
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^Error: ROLLBACK gagal"));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, db.transaction([&] {
        add("gagal");
        throw DatabaseError("batal");
    }));
    // Either way the helper reports no transaction.
    QVERIFY(!db.inTransaction());
    // A nonzero autocommit means SQLite has no transaction open; with two refusals SQLite still
    // holds one even though the helper says otherwise.
    QCOMPARE(sqlite3_get_autocommit(handleOf(db)) != 0, refused < 2);

    // The till keeps selling: the next unit of work starts, commits, and the failed one left nothing.
    db.transaction([&] { add("berikut"); });
    // One row, holding "berikut", shows that the failed unit's "gagal" row was undone before the
    // new unit committed.
    QCOMPARE(count(), 1);
    QCOMPARE(db.scalar("SELECT keterangan FROM pengeluaran").toString(), QStringLiteral("berikut"));
    // Autocommit is back on, so no transaction is left open.
    QVERIFY(sqlite3_get_autocommit(handleOf(db)) != 0);
    // The authorizer is removed so later statements on this connection run unchecked.
    sqlite3_set_authorizer(handleOf(db), nullptr, nullptr);
}

QTEST_GUILESS_MAIN(TestDatabaseHelper)
#include "tst_database_helper.moc"
