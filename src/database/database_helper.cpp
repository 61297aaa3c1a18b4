#include "database/database_helper.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QStorageInfo>
#include <QtDebug>

#include "core/config/app_settings.h"
#include "core/platform/clock.h"
#include "database/jejak_server.h"
#include "database/password_record.h"
#include "database/penjaga_server.h"
#include "database/read_worker.h"
#include "database/sebab_gagal.h"
#include "database/skema_cap.h"
#include "database/skema_gudang.h"

const QString DatabaseHelper::kConnectionName = QStringLiteral("lumera");

namespace {
// Bytes the write-ahead log is cut back to after a checkpoint.
constexpr qint64 kLogBatas = 4 * 1024 * 1024;
// How often a start tries its schema check again when it gave way to another till, and how long it
// waits for a lock each time: well below the server's deadlock check (1 s by default), and long enough
// for a till's sale, which holds its locks for milliseconds.
constexpr int kUlangBentuk = 30;
constexpr int kTungguKunciBentukMs = 200;
}  // namespace

namespace {

// The file format: table by table, in creation order. Changing a line here changes the file format.
const char* const kCreateBarang = R"(CREATE TABLE barang (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  kode_item TEXT NOT NULL UNIQUE,
  nama_barang TEXT NOT NULL,
  kategori TEXT,
  supplier TEXT,
  merk TEXT,
  satuan_dasar TEXT NOT NULL,
  isi_pak_rcg INTEGER DEFAULT 0,
  barcode_pak_rcg TEXT,
  isi_dus INTEGER DEFAULT 0,
  barcode_dus TEXT,
  stok REAL DEFAULT 0,
  stok_minimal REAL DEFAULT 0,
  harga_modal REAL DEFAULT 0,
  harga_dasar_ecer REAL DEFAULT 0,
  harga_pak_ecer REAL DEFAULT 0,
  harga_dus_ecer REAL DEFAULT 0,
  harga_dasar_warung REAL DEFAULT 0,
  harga_pak_warung REAL DEFAULT 0,
  harga_dus_warung REAL DEFAULT 0,
  harga_dasar_grosir REAL DEFAULT 0,
  harga_pak_grosir REAL DEFAULT 0,
  harga_dus_grosir REAL DEFAULT 0,
  minimal_belanja_warung INTEGER DEFAULT 0,
  status_jual INTEGER DEFAULT 1,
  is_poin_aktif INTEGER DEFAULT 1,
  created_at TEXT,
  updated_at TEXT
))";

const char* const kCreateRiwayatStok = R"(CREATE TABLE riwayat_stok (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  id_barang INTEGER NOT NULL,
  jenis_transaksi TEXT NOT NULL,
  qty REAL DEFAULT 0,
  satuan TEXT NOT NULL,
  no_transaksi TEXT,
  keterangan TEXT,
  masuk REAL DEFAULT 0,
  keluar REAL DEFAULT 0,
  saldo REAL DEFAULT 0,
  nama_pihak TEXT,
  qty_konversi REAL DEFAULT 0,
  stok_akhir REAL DEFAULT 0,
  created_at TEXT,
  FOREIGN KEY (id_barang) REFERENCES barang (id) ON DELETE CASCADE
))";

const char* const kCreateMembers = R"(CREATE TABLE members (
  no_wa TEXT PRIMARY KEY,
  nama TEXT NOT NULL,
  alamat TEXT,
  kategori TEXT NOT NULL,
  total_belanja REAL DEFAULT 0,
  poin INTEGER DEFAULT 0,
  kasbon REAL DEFAULT 0,
  limit_kasbon REAL DEFAULT 0,
  created_at TEXT,
  updated_at TEXT
))";

const char* const kCreateTransaksi = R"(CREATE TABLE transaksi (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  no_faktur TEXT NOT NULL UNIQUE,
  tanggal TEXT NOT NULL,
  id_member TEXT,
  nama_member TEXT,
  nama_kasir TEXT DEFAULT '-',
  total_item INTEGER NOT NULL,
  total_qty REAL NOT NULL,
  grand_total REAL NOT NULL,
  bayar REAL NOT NULL,
  kembalian REAL NOT NULL,
  catatan TEXT,
  created_at TEXT NOT NULL,
  updated_at TEXT
))";

const char* const kCreateDetailTransaksi = R"(CREATE TABLE detail_transaksi (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  id_transaksi INTEGER NOT NULL,
  id_barang INTEGER NOT NULL,
  qty REAL NOT NULL,
  satuan TEXT NOT NULL,
  harga_jual REAL NOT NULL,
  diskon REAL DEFAULT 0,
  subtotal REAL NOT NULL,
  FOREIGN KEY (id_transaksi) REFERENCES transaksi (id) ON DELETE CASCADE
))";

const char* const kCreateRiwayatRetur = R"(CREATE TABLE riwayat_retur (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  no_faktur TEXT NOT NULL,
  id_barang INTEGER NOT NULL,
  qty_retur REAL NOT NULL,
  nominal_retur REAL NOT NULL,
  catatan TEXT,
  created_at TEXT NOT NULL
))";

const char* const kCreatePengaturan = R"(CREATE TABLE pengaturan (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  nama_toko TEXT,
  alamat_toko TEXT,
  no_wa_toko TEXT,
  no_wa_bos TEXT,
  kelipatan_poin REAL DEFAULT 100000,
  pesan_struk TEXT,
  nilai_tukar_poin REAL DEFAULT 100,
  tgl_awal_tukar TEXT,
  tgl_akhir_tukar TEXT,
  updated_at TEXT
))";

const char* const kCreateRiwayatKasbon = R"(CREATE TABLE riwayat_kasbon (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  no_ref TEXT NOT NULL UNIQUE,
  tanggal TEXT NOT NULL,
  id_member TEXT NOT NULL,
  nominal_bayar REAL NOT NULL,
  created_at TEXT NOT NULL
))";

const char* const kCreatePengeluaran = R"(CREATE TABLE pengeluaran (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  tanggal TEXT NOT NULL,
  keterangan TEXT NOT NULL,
  nominal REAL NOT NULL,
  created_at TEXT NOT NULL
))";

const char* const kCreateVoucher = R"(CREATE TABLE voucher (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  kode_voucher TEXT NOT NULL UNIQUE,
  id_member TEXT NOT NULL,
  nominal_voucher REAL NOT NULL,
  is_dipakai INTEGER DEFAULT 0,
  created_at TEXT NOT NULL,
  expired_at TEXT NOT NULL,
  FOREIGN KEY (id_member) REFERENCES members (no_wa) ON DELETE CASCADE
))";

const char* const kCreateSupplier = R"(CREATE TABLE supplier (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  nama TEXT NOT NULL,
  no_wa TEXT,
  alamat TEXT,
  hutang REAL DEFAULT 0,
  created_at TEXT
))";

const char* const kCreatePembelian = R"(CREATE TABLE pembelian (
  no_faktur TEXT PRIMARY KEY,
  tanggal TEXT,
  id_supplier INTEGER,
  nama_supplier TEXT,
  total_item INTEGER,
  grand_total REAL,
  bayar REAL,
  sisa_hutang REAL,
  catatan TEXT,
  created_at TEXT
))";

const char* const kCreateDetailPembelian = R"(CREATE TABLE detail_pembelian (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  no_faktur TEXT,
  id_barang TEXT,
  qty REAL,
  satuan TEXT,
  harga_modal REAL,
  subtotal REAL
))";

const char* const kCreateRiwayatHutangSupplier = R"(CREATE TABLE riwayat_hutang_supplier (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  no_ref TEXT,
  tanggal TEXT,
  id_supplier INTEGER,
  nominal_bayar REAL,
  created_at TEXT
))";

const char* const kCreateUsersTemplate = R"(CREATE TABLE %1users (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  username TEXT NOT NULL UNIQUE,
  password TEXT NOT NULL,
  nama_lengkap TEXT NOT NULL,
  role TEXT NOT NULL,
  status INTEGER DEFAULT 1,
  created_at TEXT
))";

}  // namespace

namespace {

// Price history and the shelf-label queue: tables of their own, made at every open when missing, so
// older files get them too.
const char* const kCreateRiwayatHarga = R"(CREATE TABLE IF NOT EXISTS riwayat_harga (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  id_barang INTEGER NOT NULL,
  kolom TEXT NOT NULL,
  harga_lama REAL,
  harga_baru REAL,
  sumber TEXT,
  nama_user TEXT,
  created_at TEXT NOT NULL
))";

// One row per item whose shelf label shows an outdated price; printing its label removes it.
const char* const kCreateAntrianLabel = R"(CREATE TABLE IF NOT EXISTS antrian_label (
  id_barang INTEGER PRIMARY KEY,
  created_at TEXT NOT NULL
))";

void ensureHargaLabelTables(Database& db) {
    for (const char* sql : {kCreateRiwayatHarga, kCreateAntrianLabel})
        db.execute(Dialek::skema(db.mesin(), QString::fromUtf8(sql)));
}

}  // namespace

DatabaseHelper& DatabaseHelper::instance() {
    static DatabaseHelper helper;
    return helper;
}

Database& DatabaseHelper::database() {
    if (!m_db)
        open();
    return *m_db;
}

void DatabaseHelper::close() {
    // The reports' read connection goes too: the file may be replaced next (a restore), and an open
    // handle would keep reading the old one (or, on Windows, keep it from being replaced at all).
    ReadWorker::instance().close();
    if (!m_db)
        return;
    // Everything in the log goes into the file and the log is emptied: the file alone is then the
    // whole shop, whatever happens to it next (a copy, a swap).
    try {
        if (m_db->mesin() == Mesin::SQLite)
            m_db->scalar(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    } catch (const DatabaseError& e) {
        qWarning().noquote() << "Error: checkpoint sebelum menutup:" << e.message();
    }
    m_db.reset();
    {
        QSqlDatabase db = QSqlDatabase::database(kConnectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(kConnectionName);
}

QString DatabaseHelper::periksaTulis() {
    struct Batal {};
    try {
        Database& db = database();
        try {
            db.transaction([&db] {
                // Rewriting the header's own value still writes the first page, through the journal
                // beside the file; the rollback leaves the file as it was.
                setSchemaVersion(db, schemaVersion(db));
                throw Batal{};
            });
        } catch (const Batal&) {
        }
    } catch (const DatabaseError& e) {
        qWarning().noquote() << "Error:" << e.message();
        return SebabGagal::jelaskan(e.message());
    }
    if (m_db && m_db->mesin() == Mesin::PostgreSQL)
        return {};  // the server's disk is the server's to watch
    // A few sales need little room, but the journal of a large write needs room beside the file.
    const QStorageInfo disk(QFileInfo(m_path).absolutePath());
    constexpr qint64 kSisaMinimal = 20LL * 1024 * 1024;
    if (disk.isValid() && disk.bytesAvailable() >= 0 && disk.bytesAvailable() < kSisaMinimal)
        return QStringLiteral("disk hampir penuh (sisa %1 MB)").arg(disk.bytesAvailable() / (1024 * 1024));
    return {};
}

Mesin DatabaseHelper::mesinTerpilih() {
    QString galat;
    const std::optional<Mesin> mesin = AppSettings::mesinDb(&galat);
    if (!mesin)
        throw DatabaseError(galat);
    return *mesin;
}

QString DatabaseHelper::bukaServer(const QString& name, bool hanyaBaca) {
    QString galat;
    const AppSettings::ServerDb server = AppSettings::serverDb(&galat);
    if (!galat.isEmpty())
        throw DatabaseError(galat);
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
        throw DatabaseError(
            QStringLiteral("Driver PostgreSQL untuk Qt (paket libqt6sql6-psql) belum terpasang"));
    const QString nama = server.nama.isEmpty() ? QStringLiteral("lumera") : server.nama;
    const QString lokasi =
        QStringLiteral("postgresql://%1%2%3/%4")
            .arg(server.user.isEmpty() ? QString() : server.user + QLatin1Char('@'), server.host,
                 server.port ? QStringLiteral(":%1").arg(server.port) : QString(), nama);
    if (QSqlDatabase::contains(name))
        QSqlDatabase::removeDatabase(name);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    if (!server.host.isEmpty())
        db.setHostName(server.host);
    if (server.port)
        db.setPort(server.port);
    db.setDatabaseName(nama);
    if (!server.user.isEmpty())
        db.setUserName(server.user);
    // A large sum must come back exact, as the file gives it: Database::seragam() turns it into a
    // whole number again.
    db.setNumericalPrecisionPolicy(QSql::HighPrecision);
    // No password here: libpq takes it from PGPASSFILE / ~/.pgpass or PGPASSWORD by itself.
    // A till must notice a cut cable within seconds, not after the system's two-hour keepalive: the
    // socket is probed when quiet, and data the server does not acknowledge fails the connection.
    QStringList pilihan{QStringLiteral("connect_timeout=10"), QStringLiteral("keepalives_idle=5"),
                        QStringLiteral("keepalives_interval=2"), QStringLiteral("keepalives_count=3"),
                        QStringLiteral("tcp_user_timeout=10000")};
    // The server's notices ("already exists, skipping" at every open's set-up) are no news to anyone:
    // warnings and errors still come through.
    QString opsi = QStringLiteral("-c client_min_messages=warning");
    if (hanyaBaca)
        opsi += QStringLiteral(" -c default_transaction_read_only=on");
    pilihan << QStringLiteral("options='%1'").arg(opsi);
    db.setConnectOptions(pilihan.join(QLatin1Char(';')));
    if (!db.open()) {
        const QString error = db.lastError().text();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
        throw DatabaseError(QStringLiteral("Server database %1 tidak dapat dibuka: %2").arg(lokasi, error));
    }
    return lokasi;
}

int DatabaseHelper::schemaVersion(Database& db) {
    if (db.mesin() == Mesin::SQLite)
        return db.scalar(QStringLiteral("PRAGMA user_version")).toInt();
    // The server has no header to hold it: a table of one row does.
    db.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS lumera_versi (versi BIGINT NOT NULL)"));
    return db.scalar(QStringLiteral("SELECT versi FROM lumera_versi")).toInt();
}

void DatabaseHelper::setSchemaVersion(Database& db, int version) {
    if (db.mesin() == Mesin::SQLite) {
        db.execute(QStringLiteral("PRAGMA user_version = %1").arg(version));
        return;
    }
    if (db.execute(QStringLiteral("UPDATE lumera_versi SET versi = ?"), {version}) == 0)
        db.execute(QStringLiteral("INSERT INTO lumera_versi (versi) VALUES (?)"), {version});
}

void DatabaseHelper::open() {
    const Mesin mesin = mesinTerpilih();
    const QString dir = AppSettings::dataDir();
    if (dir.isEmpty())
        throw DatabaseError(QStringLiteral("Folder data aplikasi tidak ditemukan"));
    if (!QDir().mkpath(dir))
        throw DatabaseError(QStringLiteral("Folder data tidak dapat dibuat: ") + dir);
    if (mesin == Mesin::PostgreSQL) {
        // The till's code goes into every number it draws on the server: a mistyped one is said at once,
        // before a sale could be numbered in a series it was not meant for.
        QString galatKode;
        AppSettings::kodeTill(&galatKode);
        if (!galatKode.isEmpty())
            throw DatabaseError(galatKode);
        m_path = bukaServer(kConnectionName, false);
        qInfo().noquote() << "DEBUG: LOKASI DATABASE ->" << m_path;
    } else {
        m_path = QDir::toNativeSeparators(QDir(dir).filePath(QStringLiteral("lumera.db")));
        qInfo().noquote() << "DEBUG: LOKASI DATABASE ->" << m_path;

        if (QSqlDatabase::contains(kConnectionName))
            QSqlDatabase::removeDatabase(kConnectionName);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kConnectionName);
        db.setDatabaseName(m_path);
        if (!db.open()) {
            const QString error = db.lastError().text();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(kConnectionName);
            throw DatabaseError(error);
        }
    }

    auto db = std::make_unique<Database>(kConnectionName);
    try {
        if (mesin == Mesin::SQLite) {
            // Write-ahead logging: a report reading a year of sales on the worker's connection never
            // holds up a sale or a return, and they never hold up the report. With synchronous FULL the
            // log is synced to the disk at every commit, so a committed sale survives a power cut
            // (NORMAL would sync only at checkpoints and could lose the last sales, though never
            // corrupt the file).
            db->scalar(QStringLiteral("PRAGMA journal_mode=WAL"));
            db->execute(QStringLiteral("PRAGMA synchronous=FULL"));
            // The log is folded back into the file every 1000 pages (SQLite's automatic checkpoint);
            // after a long report kept it from restarting, this brings its file back to a few megabytes.
            db->scalar(QStringLiteral("PRAGMA journal_size_limit=%1").arg(kLogBatas));
            db->execute(QStringLiteral("PRAGMA foreign_keys=OFF"));
        }
        // On a server the other tills write while this one starts. The check of the schema locks one
        // table after another and can meet a till that holds one of them and waits for another: the
        // server would then end one of the two, and it may well be the till's sale. So the check waits
        // only briefly for any lock and gives up first, before the server looks for such a knot; it
        // leaves nothing behind and is the same whenever it runs, so it runs again. Two tills starting
        // at once take turns: their checks would lock the same tables in different orders.
        for (int coba = 1;; ++coba) {
            try {
                db->transaction([&] {
                    if (const QString giliran = Dialek::kunciNomor(db->mesin()); !giliran.isEmpty())
                        db->scalar(giliran, {QStringLiteral("lumera.skema")});
                    if (db->mesin() == Mesin::PostgreSQL)
                        db->execute(
                            QStringLiteral("SET LOCAL lock_timeout = '%1ms'").arg(kTungguKunciBentukMs));
                    bentuk(*db, true);
                });
                break;
            } catch (const DatabaseError& e) {
                const bool kunciHabis = e.kode() == QLatin1String("55P03");  // lock_not_available
                if (!(e.bentrok() || kunciHabis) || coba >= kUlangBentuk)
                    throw;
            }
        }
        // Heard from here on, before any list is read: another till's commit then reaches the kept
        // lists row by row. Without it they simply read everything again.
        if (db->mesin() == Mesin::PostgreSQL && !db->listenForChanges())
            qWarning().noquote() << "Error: kabar perubahan dari server tidak dapat didengar";
        if (db->mesin() == Mesin::PostgreSQL)
            PenjagaServer::instance().awasi();
        else
            PenjagaServer::instance().berhenti();
    } catch (...) {
        db.reset();
        {
            QSqlDatabase conn = QSqlDatabase::database(kConnectionName, false);
            conn.close();
        }
        QSqlDatabase::removeDatabase(kConnectionName);
        throw;
    }
    m_db = std::move(db);
}

void DatabaseHelper::bentuk(Database& db, bool isiAwal) {
    // Checking the server's schema piece by piece costs a few hundred milliseconds of catalogue reads
    // and replaced functions and triggers at every open; a schema this build set up, and nobody changed
    // since, is taken as it is.
    if (db.mesin() == Mesin::PostgreSQL && serverSchemaCurrent(db))
        return;
    const int version = schemaVersion(db);
    if (version == 0) {
        onCreate(db, isiAwal);
        setSchemaVersion(db, 1);
    }
    ensureColumns(db);
    ensureHargaLabelTables(db);
    ensureIndexes(db);
    ensureShift(db);
    SkemaGudang::pastikan(db);
    if (db.mesin() == Mesin::PostgreSQL) {
        ensureServerTriggers(db);
        ensureServerNotices(db);
        ensureServerChangeCounter(db);
        markServerSchemaCurrent(db);
    }
}

namespace {

// The server's schema as a fingerprint of its catalogue: every table, index and sequence with its
// columns and their types, every index's definition, every trigger with whether it is on, every
// function's body. A dropped index, a column added by hand or a trigger left off all change it.
const QString kSidikKatalog = QStringLiteral(R"(
SELECT md5(string_agg(x, E'
' ORDER BY x)) FROM (
  SELECT c.relname || '.' || CAST(c.relkind AS TEXT) || '.' || a.attnum || '.' || a.attname || '.' ||
         format_type(a.atttypid, a.atttypmod) || '.' || CAST(a.attnotnull AS TEXT) AS x
    FROM pg_class c JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped
   WHERE c.relnamespace = CAST(current_schema() AS regnamespace)
  UNION ALL
  SELECT pg_get_indexdef(i.indexrelid) FROM pg_index i JOIN pg_class c ON c.oid = i.indexrelid
   WHERE c.relnamespace = CAST(current_schema() AS regnamespace)
  UNION ALL
  SELECT c.relname || '.' || t.tgname || '.' || CAST(t.tgenabled AS TEXT) || '.' || pg_get_triggerdef(t.oid)
    FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid
   WHERE NOT t.tgisinternal AND c.relnamespace = CAST(current_schema() AS regnamespace)
  UNION ALL
  SELECT p.proname || '.' || md5(p.prosrc) FROM pg_proc p
   WHERE p.pronamespace = CAST(current_schema() AS regnamespace)
) s)");

// This build's set-up and the catalogue it leaves: both must match for the set-up to be skipped.
QString capSkema(const QString& katalog) {
    return QStringLiteral(LUMERA_SKEMA_CAP) + QLatin1Char(':') + katalog;
}

}  // namespace

bool DatabaseHelper::serverSchemaCurrent(Database& db) {
    const QList<QVariantMap> rows = db.rawQuery(
        QStringLiteral("SELECT obj_description(to_regclass('lumera_versi'), 'pg_class') AS cap, (") +
        kSidikKatalog + QStringLiteral(") AS katalog"));
    if (rows.isEmpty())
        return false;
    const QString cap = rows.first().value(QStringLiteral("cap")).toString();
    return !cap.isEmpty() && cap == capSkema(rows.first().value(QStringLiteral("katalog")).toString());
}

void DatabaseHelper::markServerSchemaCurrent(Database& db) {
    // COMMENT takes no bound value; the mark is made of hex digits and one colon, never outside text.
    const QString cap = capSkema(db.scalar(kSidikKatalog).toString());
    static const QRegularExpression hanyaHeksa(QStringLiteral("^[0-9a-f]+:[0-9a-f]+$"));
    if (!hanyaHeksa.match(cap).hasMatch())
        return;
    db.execute(QStringLiteral("COMMENT ON TABLE lumera_versi IS '%1'").arg(cap));
}

qint64 DatabaseHelper::serverChangeCount(Database& db) {
    return db
        .scalar(QStringLiteral("SELECT last_value + CASE WHEN is_called THEN 1 ELSE 0 END FROM lumera_ubah"))
        .toLongLong();
}

void DatabaseHelper::ensureServerChangeCounter(Database& db) {
    // Whether anything was written since a moment, by any till: the file answers it from its header;
    // on the server every writing statement draws a number. A sequence never waits for another
    // transaction's lock, so tills writing at once never queue on it, and a number drawn by a write
    // that is later rolled back only costs one backup too many.
    db.execute(QStringLiteral("CREATE SEQUENCE IF NOT EXISTS lumera_ubah"));
    db.execute(QStringLiteral(
        R"(CREATE OR REPLACE FUNCTION lumera_catat_ubah() RETURNS trigger LANGUAGE plpgsql AS $f$
BEGIN PERFORM nextval('lumera_ubah'); RETURN NULL; END $f$)"));
    const QList<QVariantMap> tables = db.rawQuery(
        QStringLiteral("SELECT table_name AS tabel FROM information_schema.tables WHERE table_schema = "
                       "current_schema() AND table_type = 'BASE TABLE' AND table_name <> 'lumera_versi'"));
    for (const QVariantMap& row : tables)
        db.execute(QStringLiteral("CREATE OR REPLACE TRIGGER %1_ubah AFTER INSERT OR UPDATE OR DELETE OR "
                                  "TRUNCATE ON %1 FOR EACH STATEMENT EXECUTE FUNCTION lumera_catat_ubah()")
                       .arg(row.value(QStringLiteral("tabel")).toString()));
}

void DatabaseHelper::bentukFileKosong(Database& db) {
    db.transaction([&db] { bentuk(db, false); });
}

void DatabaseHelper::ensureColumns(Database& db) {
    // Not part of the tables' declared shape either: figures that later readers need and that cannot be
    // worked out again from other rows. Older files get them at their next open; their older rows keep
    // NULL there, and the readers then fall back to what such a row always meant.
    struct Column {
        const char* table;
        const char* name;
        const char* type;
    };
    static const Column kColumns[] = {
        // Base units per line unit as the line was written: an item's pack or carton may change later.
        {"detail_transaksi", "pengali", "REAL"},
        {"detail_pembelian", "pengali", "REAL"},
        // What the sale's points paid: a return gives back its share of them.
        {"transaksi", "poin_dipakai", "INTEGER"},
        {"transaksi", "diskon_poin", "REAL"},
        // How a return's value went back: lowering the sale's kasbon, as points, and as cash.
        {"riwayat_retur", "bagian_kasbon", "REAL"},
        {"riwayat_retur", "bagian_poin", "REAL"},
        {"riwayat_retur", "poin_kembali", "INTEGER"},
        {"riwayat_retur", "bagian_tunai", "REAL"},
        // The prefixes the shop's label scales print and what each carries (NULL: the default rule).
        {"pengaturan", "label_timbangan", "TEXT"},
        // The till that wrote the row, when several share one shop server (NULL: written before tills
        // were named, shown as "-").
        {"transaksi", "komputer", "TEXT"},
        {"riwayat_kasbon", "komputer", "TEXT"},
        {"pengeluaran", "komputer", "TEXT"},
        {"riwayat_retur", "komputer", "TEXT"},
        {"riwayat_stok", "komputer", "TEXT"},
        {"pembelian", "komputer", "TEXT"},
        {"riwayat_hutang_supplier", "komputer", "TEXT"},
    };
    QHash<QString, QSet<QString>> known;
    for (const Column& column : kColumns) {
        const QString table = QString::fromLatin1(column.table);
        if (!known.contains(table)) {
            QSet<QString>& names = known[table];
            for (const QVariantMap& row : db.rawQuery(Dialek::daftarKolom(db.mesin(), table)))
                names.insert(row.value(QStringLiteral("name")).toString());
        }
        if (!known.value(table).contains(QString::fromLatin1(column.name)))
            db.execute(Dialek::skema(
                db.mesin(), QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                                .arg(table, QLatin1String(column.name), QLatin1String(column.type))));
    }
}

DatabaseHelper::IndexProgress DatabaseHelper::s_indexProgress;

void DatabaseHelper::setIndexProgress(IndexProgress progress) {
    s_indexProgress = std::move(progress);
}

void DatabaseHelper::ensureIndexes(Database& db) {
    // Not part of the tables' declared shape: lookup indexes that keep the catalogue, the stock card,
    // the history and the reports fast on years of data. Each is made at every open when it is missing,
    // so older files get them too; there, on years of rows, building them takes seconds, once.
    struct Index {
        const char* name;
        const char* table;
        const char* columns;
        const char* label;
        const char* where = nullptr;  // a partial index: only the rows the one query that uses it reads
    };
    static const Index kIndexes[] = {
        // Same byte order as ORDER BY nama_barang, so the catalogue is read in order without a sort.
        {"idx_barang_nama", "barang", "nama_barang", "Daftar barang"},
        {"idx_riwayat_stok_barang", "riwayat_stok", "id_barang, created_at", "Kartu stok"},
        {"idx_detail_transaksi_transaksi", "detail_transaksi", "id_transaksi", "Rincian transaksi"},
        {"idx_transaksi_tanggal", "transaksi", "tanggal", "Riwayat transaksi"},
        {"idx_riwayat_kasbon_created_at", "riwayat_kasbon", "created_at", "Riwayat kasbon"},
        {"idx_pengeluaran_created_at", "pengeluaran", "created_at", "Pengeluaran laci"},
        // The low-stock list: the items at or below their minimum, already in stock order. The report's
        // condition is the index's, so SQLite reads this short index instead of every item.
        {"idx_barang_stok_tipis", "barang", "stok", "Stok tipis", "stok <= stok_minimal"},
        // Kasbon ageing: the indebted members, and per member only the sales paid for less than their
        // total, both answered from the index alone. The conditions are the ageing query's own, as
        // written, so SQLite recognises that the indexes serve it.
        // The reports that sum over a period's lines (cost of goods, top items) read them as one range of
        // this index, and the items once in name order from the next: no seek per line.
        {"idx_detail_transaksi_isi", "detail_transaksi",
         "id_transaksi, id, id_barang, satuan, qty, subtotal, pengali", "Laporan penjualan"},
        {"idx_barang_nama_isi", "barang", "nama_barang, isi_dus, isi_pak_rcg, harga_modal, satuan_dasar",
         "Barang terlaris"},
        // The drawer recap's returns of the day, and a sale's earlier returns.
        {"idx_riwayat_retur_created_at", "riwayat_retur", "created_at", "Riwayat retur"},
        {"idx_riwayat_retur_faktur", "riwayat_retur", "no_faktur", "Riwayat retur"},
        // The trend, busy hours and top members of a period, from the index alone.
        {"idx_transaksi_tanggal_total", "transaksi", "tanggal, grand_total, nama_member",
         "Analitik penjualan"},
        {"idx_members_berkasbon", "members", "no_wa, nama, kasbon", "Analisa kasbon",
         "CAST(kasbon AS REAL) > 0"},
        {"idx_transaksi_belum_lunas", "transaksi", "id_member, tanggal, bayar, grand_total", "Analisa kasbon",
         "CAST(bayar AS REAL) < CAST(grand_total AS REAL)"},
        // An item's price history, newest first, a page at a time.
        {"idx_riwayat_harga_barang", "riwayat_harga", "id_barang, id", "Riwayat harga"},
        // What came into each item after a given ledger row: the expiry list's first-in-first-out rule
        // reads it per lot. Only rows that bring stock in are kept (sales, the bulk of the ledger, are not).
        {"idx_riwayat_stok_masuk", "riwayat_stok", "id_barang, id, masuk", "Barang kedaluwarsa", "masuk > 0"},
        // A scan during a stock take finds a pack's or a carton's barcode without reading every item.
        {"idx_barang_barcode_pak", "barang", "barcode_pak_rcg", "Stock opname"},
        {"idx_barang_barcode_dus", "barang", "barcode_dus", "Stock opname"},
        // The history and reports of one till, and the list of tills found, which steps from one name
        // to the next on these instead of reading every sale.
        {"idx_transaksi_komputer", "transaksi", "komputer, tanggal", "Filter komputer"},
        {"idx_riwayat_kasbon_komputer", "riwayat_kasbon", "komputer, created_at", "Filter komputer"},
        {"idx_pengeluaran_komputer", "pengeluaran", "komputer, created_at", "Filter komputer"},
        // A supplier payment's reference is looked up before it is taken: it must not repeat.
        {"idx_riwayat_hutang_supplier_ref", "riwayat_hutang_supplier", "no_ref", "Pembayaran supplier"},
        // A stock adjustment's reference is looked up before it is taken, as above.
        {"idx_riwayat_stok_nomor", "riwayat_stok", "no_transaksi", "Nomor mutasi stok"},
    };
    auto sql = [](const Index& index) {
        return QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                   .arg(QLatin1String(index.name), QLatin1String(index.table), QLatin1String(index.columns)) +
               (index.where ? QStringLiteral(" WHERE ") + QLatin1String(index.where) : QString());
    };
    auto create = [&db, &sql](const Index& index) { db.execute(Dialek::skema(db.mesin(), sql(index))); };
    QList<const Index*> missing;
    for (const Index& index : kIndexes) {
        // An index of an older file that covers fewer columns than this one is built again.
        const QVariant stored = db.scalar(Dialek::cariIndeks(db.mesin()), {QString::fromLatin1(index.name)});
        bool exists = stored.isValid();
        // The server keeps its own rewriting of the text, so there a name only says it exists; no older
        // server schema has narrower indexes to replace.
        if (exists && db.mesin() == Mesin::SQLite && stored.toString() != sql(index)) {
            db.execute(QStringLiteral("DROP INDEX %1").arg(QLatin1String(index.name)));
            exists = false;
        }
        const bool hasRows =
            !exists &&
            db.scalar(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(QLatin1String(index.table))).isValid();
        if (hasRows)
            missing << &index;
        else if (!exists)
            create(index);
    }
    if (missing.isEmpty())
        return;
    qInfo().noquote() << "Membangun indeks pencarian pada data lama (sekali saja):" << missing.size()
                      << "indeks";
    for (int i = 0; i < missing.size(); ++i) {
        const Index& index = *missing.at(i);
        if (s_indexProgress)
            s_indexProgress(QString::fromUtf8(index.label), i, int(missing.size()));
        create(index);
    }
    if (s_indexProgress)
        s_indexProgress(QString(), int(missing.size()), int(missing.size()));
    qInfo().noquote() << "Indeks pencarian selesai dibangun.";
}

void DatabaseHelper::onCreate(Database& db, bool isiAwal) {
    if (!isiAwal) {
        // A file that is to receive another database's rows: the tables alone.
        for (const char* sql : {kCreateBarang, kCreateRiwayatStok, kCreateMembers, kCreateTransaksi,
                                kCreateDetailTransaksi, kCreateRiwayatRetur, kCreatePengaturan,
                                kCreateRiwayatKasbon, kCreatePengeluaran, kCreateVoucher, kCreateSupplier,
                                kCreatePembelian, kCreateDetailPembelian, kCreateRiwayatHutangSupplier})
            db.execute(Dialek::skema(db.mesin(), QString::fromUtf8(sql)));
        db.execute(Dialek::skema(db.mesin(), createUsersTableSql(false)));
        return;
    }
    qInfo().noquote() << "MENCIPTAKAN DATABASE DARI NOL (CLEAN BUILD)...";
    const QString now = Clock::nowTimestamp();
    for (const char* sql : {kCreateBarang, kCreateRiwayatStok, kCreateMembers, kCreateTransaksi,
                            kCreateDetailTransaksi, kCreateRiwayatRetur, kCreatePengaturan}) {
        db.execute(Dialek::skema(db.mesin(), QString::fromUtf8(sql)));
    }
    db.insert(QStringLiteral("pengaturan"), {{QStringLiteral("nama_toko"), QStringLiteral("Toko Baru")},
                                             {QStringLiteral("kelipatan_poin"), 100000.0}});
    for (const char* sql : {kCreateRiwayatKasbon, kCreatePengeluaran, kCreateVoucher, kCreateSupplier,
                            kCreatePembelian, kCreateDetailPembelian, kCreateRiwayatHutangSupplier}) {
        db.execute(Dialek::skema(db.mesin(), QString::fromUtf8(sql)));
    }
    db.execute(Dialek::skema(db.mesin(), createUsersTableSql(false)));
    db.insert(QStringLiteral("users"), {{QStringLiteral("username"), QStringLiteral("admin")},
                                        {QStringLiteral("password"),
                                         PasswordRecord::hashPassword(AppSettings::initialOwnerPassword())},
                                        {QStringLiteral("nama_lengkap"), QStringLiteral("Owner Toko")},
                                        {QStringLiteral("role"), QStringLiteral("OWNER")},
                                        {QStringLiteral("status"), 1},
                                        {QStringLiteral("created_at"), now}});
    qInfo().noquote() << "✅ DATABASE CLEAN BUILD SELESAI!";
}

QString DatabaseHelper::createUsersTableSql(bool ifNotExists) {
    return QString::fromUtf8(kCreateUsersTemplate)
        .arg(ifNotExists ? QStringLiteral("IF NOT EXISTS ") : QString());
}

void DatabaseHelper::ensureShift(Database& db) {
    // Shifts and their drawer counts, added at every open when missing, so an older file gets them too.
    // Rows written before shifts existed keep NULL in id_shift: they belong to no shift and stay in the
    // calendar-day reports only.
    static const char* const kTables[] = {
        // status: BUKA (taking sales), DIHITUNG (the count is stored, awaiting the reason for a
        // difference), TUTUP (closed, numbered, never changed again).
        R"(CREATE TABLE IF NOT EXISTS shift (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  id_user INTEGER NOT NULL,
  nama_kasir TEXT NOT NULL,
  komputer TEXT NOT NULL,
  mulai TEXT NOT NULL,
  modal_awal REAL NOT NULL DEFAULT 0,
  status TEXT NOT NULL DEFAULT 'BUKA',
  dihitung_at TEXT,
  uang_seharusnya REAL,
  uang_dihitung REAL,
  selisih REAL,
  alasan_selisih TEXT,
  selesai TEXT,
  ditutup_oleh TEXT,
  no_z INTEGER
))",
        // Cash put into or taken out of the drawer during a shift (change money, money to the bank).
        R"(CREATE TABLE IF NOT EXISTS kas_shift (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  id_shift INTEGER NOT NULL,
  jenis TEXT NOT NULL,
  nominal REAL NOT NULL,
  alasan TEXT NOT NULL,
  nama_user TEXT,
  created_at TEXT NOT NULL
))",
        // The blind count, one row per denomination counted.
        R"(CREATE TABLE IF NOT EXISTS hitung_shift (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  id_shift INTEGER NOT NULL,
  pecahan REAL NOT NULL,
  jenis TEXT NOT NULL,
  jumlah INTEGER NOT NULL,
  subtotal REAL NOT NULL
))",
        // A closed shift is never changed: a later finding is a correction that refers to it.
        R"(CREATE TABLE IF NOT EXISTS koreksi_shift (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  id_shift INTEGER NOT NULL,
  nominal REAL NOT NULL,
  alasan TEXT NOT NULL,
  nama_user TEXT NOT NULL,
  created_at TEXT NOT NULL
))",
        // One shift still open (or counted, not yet closed) per cashier per computer.
        "CREATE UNIQUE INDEX IF NOT EXISTS shift_terbuka ON shift (id_user, komputer) WHERE selesai IS "
        "NULL",
        // Z numbers run per computer; two closings can never share one.
        "CREATE UNIQUE INDEX IF NOT EXISTS shift_no_z ON shift (komputer, no_z) WHERE no_z IS NOT NULL",
        "CREATE INDEX IF NOT EXISTS shift_selesai ON shift (selesai)",
        "CREATE INDEX IF NOT EXISTS shift_kas ON kas_shift (id_shift)",
        "CREATE INDEX IF NOT EXISTS shift_hitung ON hitung_shift (id_shift)",
        "CREATE INDEX IF NOT EXISTS shift_koreksi ON koreksi_shift (id_shift)",
    };
    for (const char* sql : kTables)
        db.execute(Dialek::skema(db.mesin(), QString::fromUtf8(sql)));
    if (db.mesin() == Mesin::SQLite) {
        for (const QString& sql : shiftTriggers())
            db.execute(sql);
    }

    // The shift a row of money belongs to; a kasbon payment taken from a sale's change also names that
    // sale, since its cash already sits in the sale's paid-less-change.
    struct Column {
        const char* table;
        const char* name;
    };
    static const Column kColumns[] = {
        {"transaksi", "id_shift"},     {"riwayat_kasbon", "id_shift"}, {"riwayat_kasbon", "id_transaksi"},
        {"riwayat_retur", "id_shift"}, {"pengeluaran", "id_shift"},
    };
    QHash<QString, QSet<QString>> known;
    for (const Column& column : kColumns) {
        const QString table = QString::fromLatin1(column.table);
        if (!known.contains(table)) {
            QSet<QString>& names = known[table];
            for (const QVariantMap& row : db.rawQuery(Dialek::daftarKolom(db.mesin(), table)))
                names.insert(row.value(QStringLiteral("name")).toString());
        }
        if (!known.value(table).contains(QString::fromLatin1(column.name)))
            db.execute(Dialek::skema(db.mesin(), QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 INTEGER")
                                                     .arg(table, QLatin1String(column.name))));
        db.execute(QStringLiteral("CREATE INDEX IF NOT EXISTS shift_%1_%2 ON %1 (%2) WHERE %2 IS NOT NULL")
                       .arg(table, QLatin1String(column.name)));
    }
    // The notes and coins the closing asks for, as the shop set them (NULL: the usual Rupiah list).
    QSet<QString> pengaturan;
    for (const QVariantMap& row : db.rawQuery(Dialek::daftarKolom(db.mesin(), QStringLiteral("pengaturan"))))
        pengaturan.insert(row.value(QStringLiteral("name")).toString());
    for (const char* name : {"pecahan_kertas", "pecahan_logam"}) {
        if (!pengaturan.contains(QString::fromLatin1(name)))
            db.execute(Dialek::skema(
                db.mesin(),
                QStringLiteral("ALTER TABLE pengaturan ADD COLUMN %1 TEXT").arg(QLatin1String(name))));
    }
}

void DatabaseHelper::ensureServerTriggers(Database& db) {
    // The closed-shift rules, as the file's triggers keep them, in the server's own trigger language.
    db.execute(
        QStringLiteral(R"(CREATE OR REPLACE FUNCTION lumera_tolak() RETURNS trigger LANGUAGE plpgsql AS $f$
BEGIN RAISE EXCEPTION '%', TG_ARGV[0]; END $f$)"));
    db.execute(QStringLiteral(
        R"(CREATE OR REPLACE FUNCTION lumera_shift_harus_buka() RETURNS trigger LANGUAGE plpgsql AS $f$
BEGIN
  IF COALESCE((SELECT status FROM shift WHERE id = NEW.id_shift), '') <> 'BUKA' THEN
    RAISE EXCEPTION '%', TG_ARGV[0];
  END IF;
  RETURN NEW;
END $f$)"));
    static const char* const kTriggers[] = {
        R"(CREATE OR REPLACE TRIGGER shift_tutup_tetap BEFORE UPDATE ON shift FOR EACH ROW
WHEN (OLD.status = 'TUTUP') EXECUTE FUNCTION lumera_tolak('Shift sudah ditutup dan tidak dapat diubah.'))",
        R"(CREATE OR REPLACE TRIGGER shift_hitungan_tetap BEFORE UPDATE ON shift FOR EACH ROW
WHEN (OLD.status = 'DIHITUNG' AND (NEW.status NOT IN ('DIHITUNG', 'TUTUP')
OR NEW.uang_dihitung IS DISTINCT FROM OLD.uang_dihitung OR NEW.uang_seharusnya IS DISTINCT FROM OLD.uang_seharusnya
OR NEW.selisih IS DISTINCT FROM OLD.selisih OR NEW.modal_awal IS DISTINCT FROM OLD.modal_awal))
EXECUTE FUNCTION lumera_tolak('Hitungan laci sudah tersimpan dan tidak dapat diubah.'))",
        R"(CREATE OR REPLACE TRIGGER shift_tutup_tidak_dihapus BEFORE DELETE ON shift FOR EACH ROW
WHEN (OLD.status = 'TUTUP') EXECUTE FUNCTION lumera_tolak('Shift sudah ditutup dan tidak dapat dihapus.'))",
        R"(CREATE OR REPLACE TRIGGER kas_shift_hanya_terbuka BEFORE INSERT ON kas_shift FOR EACH ROW
EXECUTE FUNCTION lumera_shift_harus_buka('Shift tidak terbuka.'))",
        R"(CREATE OR REPLACE TRIGGER hitung_shift_hanya_terbuka BEFORE INSERT ON hitung_shift FOR EACH ROW
EXECUTE FUNCTION lumera_shift_harus_buka('Hitungan laci sudah tersimpan.'))",
        R"(CREATE OR REPLACE TRIGGER kas_shift_tetap BEFORE UPDATE ON kas_shift FOR EACH ROW
EXECUTE FUNCTION lumera_tolak('Catatan kas tidak dapat diubah.'))",
        R"(CREATE OR REPLACE TRIGGER hitung_shift_tetap BEFORE UPDATE ON hitung_shift FOR EACH ROW
EXECUTE FUNCTION lumera_tolak('Hitungan laci tidak dapat diubah.'))",
    };
    for (const char* sql : kTriggers)
        db.execute(QString::fromUtf8(sql));

    // The file's AUTOINCREMENT hands out one past the largest id ever used, explicit ones included (a
    // restore, an import keeping its ids), and takes a NULL id as "give me one"; an identity column
    // counts on from its own last value and refuses a NULL. Each insert is shaped here to the file's
    // rule, whoever writes it.
    db.execute(
        QStringLiteral(R"(CREATE OR REPLACE FUNCTION lumera_id_maju() RETURNS trigger LANGUAGE plpgsql AS $f$
BEGIN
  IF NEW.id IS NULL THEN
    NEW.id := nextval(CAST(TG_ARGV[0] AS regclass));
  ELSIF NEW.id >= COALESCE(pg_sequence_last_value(CAST(TG_ARGV[0] AS regclass)) + 1, 1) THEN
    PERFORM setval(CAST(TG_ARGV[0] AS regclass), NEW.id);
  END IF;
  RETURN NEW;
END $f$)"));
    const QList<QVariantMap> tables = db.rawQuery(
        QStringLiteral("SELECT table_name AS tabel, pg_get_serial_sequence(table_name, 'id') AS urutan FROM "
                       "information_schema.columns WHERE table_schema = current_schema() AND column_name = "
                       "'id' AND is_identity = 'YES'"));
    for (const QVariantMap& row : tables) {
        const QString tabel = row.value(QStringLiteral("tabel")).toString();
        const QString urutan =
            row.value(QStringLiteral("urutan")).toString().replace(QLatin1Char('\''), QStringLiteral("''"));
        db.execute(
            QStringLiteral("CREATE OR REPLACE TRIGGER %1_id_maju BEFORE INSERT ON %1 FOR EACH ROW EXECUTE "
                           "FUNCTION lumera_id_maju('%2')")
                .arg(tabel, urutan));
    }
}

void DatabaseHelper::ensureServerNotices(Database& db) {
    // Every committed change of the tables the program keeps in memory is announced with the keys of
    // its rows, whoever wrote it (another till, a back-office computer, this program's own background
    // connections). One notice per statement: a sale's few lines cost a few notices, and a statement
    // of many rows (an import, a restore, a whole-shop stock take) names only its table, for which a
    // kept list reads everything again anyway. The server delivers a notice only with its commit.
    db.execute(QStringLiteral(
                   R"(CREATE OR REPLACE FUNCTION lumera_kabar_baris() RETURNS trigger LANGUAGE plpgsql AS $f$
DECLARE
  banyak BIGINT;
  daftar TEXT;
BEGIN
  IF TG_OP = 'TRUNCATE' THEN
    PERFORM pg_notify('%1', TG_TABLE_NAME || ':*');
    RETURN NULL;
  END IF;
  EXECUTE format('SELECT count(*), string_agg(CAST(k AS TEXT), '','') FROM (SELECT DISTINCT k FROM (%s) s '
                 'LIMIT %2) t',
                 CASE TG_OP WHEN 'INSERT' THEN format('SELECT %s AS k FROM baru', TG_ARGV[0])
                            WHEN 'DELETE' THEN format('SELECT %s AS k FROM lama', TG_ARGV[0])
                            ELSE format('SELECT %s AS k FROM baru UNION ALL SELECT %s FROM lama', TG_ARGV[0], TG_ARGV[0])
                 END)
    INTO banyak, daftar;
  IF banyak > 0 THEN
    PERFORM pg_notify('%1', TG_TABLE_NAME || ':' || CASE WHEN banyak > %3 THEN '*' ELSE daftar END);
  END IF;
  RETURN NULL;
END $f$)")
                   .arg(JejakServer::kSaluran)
                   .arg(JejakServer::kKunciPerKabar + 1)
                   .arg(JejakServer::kKunciPerKabar));
    struct Tabel {
        const char* nama;
        const char* kunciTeks;  // the text key a row is named by, when the table has no whole-number id
    };
    static const Tabel kTabel[] = {
        {"barang", nullptr}, {"members", "no_wa"}, {"transaksi", nullptr}, {"detail_transaksi", nullptr}};
    for (const Tabel& t : kTabel) {
        const QString tabel = QString::fromLatin1(t.nama);
        const QString kunci = t.kunciTeks ? Dialek::nomorBaris(db.mesin(), QString::fromLatin1(t.kunciTeks))
                                          : QStringLiteral("id");
        const QString arg =
            QStringLiteral("'%1'").arg(QString(kunci).replace(QLatin1Char('\''), QStringLiteral("''")));
        db.execute(
            QStringLiteral("CREATE OR REPLACE TRIGGER %1_kabar_sisip AFTER INSERT ON %1 REFERENCING NEW "
                           "TABLE AS baru FOR EACH STATEMENT EXECUTE FUNCTION lumera_kabar_baris(%2)")
                .arg(tabel, arg));
        db.execute(
            QStringLiteral("CREATE OR REPLACE TRIGGER %1_kabar_ubah AFTER UPDATE ON %1 REFERENCING OLD "
                           "TABLE AS lama NEW TABLE AS baru FOR EACH STATEMENT EXECUTE FUNCTION "
                           "lumera_kabar_baris(%2)")
                .arg(tabel, arg));
        db.execute(
            QStringLiteral("CREATE OR REPLACE TRIGGER %1_kabar_hapus AFTER DELETE ON %1 REFERENCING OLD "
                           "TABLE AS lama FOR EACH STATEMENT EXECUTE FUNCTION lumera_kabar_baris(%2)")
                .arg(tabel, arg));
        db.execute(QStringLiteral("CREATE OR REPLACE TRIGGER %1_kabar_kosong AFTER TRUNCATE ON %1 FOR EACH "
                                  "STATEMENT EXECUTE FUNCTION lumera_kabar_baris(%2)")
                       .arg(tabel, arg));
    }
}

QStringList DatabaseHelper::shiftTriggers() {
    static const char* const kTriggers[] = {
        // The file itself refuses to change a closed shift or to add to it, whoever writes.
        R"(CREATE TRIGGER IF NOT EXISTS shift_tutup_tetap BEFORE UPDATE ON shift WHEN OLD.status = 'TUTUP'
BEGIN SELECT RAISE(ABORT, 'Shift sudah ditutup dan tidak dapat diubah.'); END)",
        // Once counted, the count and the expected figure stand; only the closing may follow.
        R"(CREATE TRIGGER IF NOT EXISTS shift_hitungan_tetap BEFORE UPDATE ON shift WHEN OLD.status = 'DIHITUNG'
AND (NEW.status NOT IN ('DIHITUNG', 'TUTUP') OR NEW.uang_dihitung IS NOT OLD.uang_dihitung
OR NEW.uang_seharusnya IS NOT OLD.uang_seharusnya OR NEW.selisih IS NOT OLD.selisih
OR NEW.modal_awal IS NOT OLD.modal_awal)
BEGIN SELECT RAISE(ABORT, 'Hitungan laci sudah tersimpan dan tidak dapat diubah.'); END)",
        R"(CREATE TRIGGER IF NOT EXISTS shift_tutup_tidak_dihapus BEFORE DELETE ON shift WHEN OLD.status = 'TUTUP'
BEGIN SELECT RAISE(ABORT, 'Shift sudah ditutup dan tidak dapat dihapus.'); END)",
        R"(CREATE TRIGGER IF NOT EXISTS kas_shift_hanya_terbuka BEFORE INSERT ON kas_shift
WHEN COALESCE((SELECT status FROM shift WHERE id = NEW.id_shift), '') <> 'BUKA'
BEGIN SELECT RAISE(ABORT, 'Shift tidak terbuka.'); END)",
        R"(CREATE TRIGGER IF NOT EXISTS hitung_shift_hanya_terbuka BEFORE INSERT ON hitung_shift
WHEN COALESCE((SELECT status FROM shift WHERE id = NEW.id_shift), '') <> 'BUKA'
BEGIN SELECT RAISE(ABORT, 'Hitungan laci sudah tersimpan.'); END)",
        R"(CREATE TRIGGER IF NOT EXISTS kas_shift_tetap BEFORE UPDATE ON kas_shift
BEGIN SELECT RAISE(ABORT, 'Catatan kas tidak dapat diubah.'); END)",
        R"(CREATE TRIGGER IF NOT EXISTS hitung_shift_tetap BEFORE UPDATE ON hitung_shift
BEGIN SELECT RAISE(ABORT, 'Hitungan laci tidak dapat diubah.'); END)",
    };
    QStringList out;
    for (const char* sql : kTriggers)
        out << QString::fromUtf8(sql);
    return out;
}
