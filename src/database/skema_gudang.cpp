#include "database/skema_gudang.h"

#include <QSet>

#include "database/database.h"

namespace {

// One session per stock take. status: "DRAFT" while counting, "POSTED" once its differences are in the
// ledger, "BATAL" when it was given up. lingkup is "SEMUA", "KATEGORI" or "SUPPLIER" with the category's
// or supplier's name in nilai_lingkup.
const char* const kCreateStokOpname = R"(CREATE TABLE IF NOT EXISTS stok_opname (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  no_opname TEXT NOT NULL UNIQUE,
  lingkup TEXT NOT NULL,
  nilai_lingkup TEXT,
  status TEXT NOT NULL DEFAULT 'DRAFT',
  nol_kan_sisa INTEGER DEFAULT 0,
  dibuat_oleh TEXT,
  created_at TEXT NOT NULL,
  posted_at TEXT
))";

// One line per item counted in a session, in base units. stok_saat_hitung and id_riwayat_hitung are
// the item's stored stock and the ledger's newest row when the count was last changed: the difference
// is taken against them, so sales rung up while the shelves are being counted are not counted twice.
// selisih is filled at posting with what went into the ledger.
const char* const kCreateDetailStokOpname = R"(CREATE TABLE IF NOT EXISTS detail_stok_opname (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  id_opname INTEGER NOT NULL,
  id_barang INTEGER NOT NULL,
  qty_hitung REAL NOT NULL DEFAULT 0,
  stok_saat_hitung REAL NOT NULL DEFAULT 0,
  id_riwayat_hitung INTEGER NOT NULL DEFAULT 0,
  selisih REAL,
  created_at TEXT,
  updated_at TEXT,
  UNIQUE (id_opname, id_barang)
))";

void addMissingColumns(Database& db, const QString& table, const QList<QPair<QString, QString>>& columns) {
    QSet<QString> names;
    for (const QVariantMap& row : db.rawQuery(Dialek::daftarKolom(db.mesin(), table)))
        names.insert(row.value(QStringLiteral("name")).toString());
    for (const auto& [name, type] : columns)
        if (!names.contains(name))
            db.execute(Dialek::skema(
                db.mesin(), QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(table, name, type)));
}

}  // namespace

void SkemaGudang::pastikan(Database& db) {
    db.execute(Dialek::skema(db.mesin(), QString::fromUtf8(kCreateStokOpname)));
    db.execute(Dialek::skema(db.mesin(), QString::fromUtf8(kCreateDetailStokOpname)));
    db.execute(QStringLiteral("CREATE INDEX IF NOT EXISTS idx_stok_opname_status ON stok_opname (status)"));
    // The counted list shows the latest count first, a page at a time.
    db.execute(
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_detail_stok_opname_terbaru ON detail_stok_opname "
                       "(id_opname, updated_at, id)"));

    // A purchase line's expiry date ("yyyy-MM-dd") and batch text, both optional, and the ledger row its
    // goods came in with: the lot the first-in-first-out rule follows.
    addMissingColumns(db, QStringLiteral("detail_pembelian"),
                      {{QStringLiteral("tgl_kedaluwarsa"), QStringLiteral("TEXT")},
                       {QStringLiteral("batch"), QStringLiteral("TEXT")},
                       {QStringLiteral("id_riwayat"), QStringLiteral("INTEGER")}});
    // The expiry list's window in days; NULL means the default.
    addMissingColumns(db, QStringLiteral("pengaturan"),
                      {{QStringLiteral("hari_kedaluwarsa"), QStringLiteral("INTEGER")}});
    // The lots that carry a date, by item and by date: the cashier's check of one item and the list of
    // what expires soon read only these.
    db.execute(
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_detail_pembelian_kedaluwarsa ON detail_pembelian "
                       "(tgl_kedaluwarsa, id) WHERE tgl_kedaluwarsa IS NOT NULL"));
    db.execute(QStringLiteral(
        "CREATE INDEX IF NOT EXISTS idx_detail_pembelian_barang_kedaluwarsa ON detail_pembelian "
        "(id_barang, tgl_kedaluwarsa) WHERE tgl_kedaluwarsa IS NOT NULL"));
    // The ledger's inflow index and the pack and carton barcode indexes are made with the other lookup
    // indexes, under the progress window an older file's first open shows.
}
