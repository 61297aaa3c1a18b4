/*
 * Checks a database file without writing to it, and reads a short summary from it. Each call opens
 * its own read-only Qt SQLite connection under a fresh UUID name, so calls never share one.
 * check() first turns away a missing or empty file, then checkOpen() runs its tests in order:
 * reading the schema, integrity_check, user_version 1, every required table and column, and last
 * any trigger or view not written by DatabaseHelper::shiftTriggers(). The first test that fails
 * returns its Indonesian reason, and an empty string means all of them passed.
 */
#include "database/database_file_check.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QUuid>

#include "database/database_helper.h"

namespace {

// The tables every file of this program holds, with the columns the program reads from them.
const QHash<QString, QStringList>& requiredTables() {
    // Built once, on the first call, and shared by every later check. Only presence is tested, so
    // a file may carry extra columns, but a missing one fails it.
    static const QHash<QString, QStringList> tables{
        {"barang",
         {"id",
          "kode_item",
          "nama_barang",
          "kategori",
          "supplier",
          "merk",
          "satuan_dasar",
          "isi_pak_rcg",
          "barcode_pak_rcg",
          "isi_dus",
          "barcode_dus",
          "stok",
          "stok_minimal",
          "harga_modal",
          "harga_dasar_ecer",
          "harga_pak_ecer",
          "harga_dus_ecer",
          "harga_dasar_warung",
          "harga_pak_warung",
          "harga_dus_warung",
          "harga_dasar_grosir",
          "harga_pak_grosir",
          "harga_dus_grosir",
          "minimal_belanja_warung",
          "status_jual",
          "is_poin_aktif",
          "created_at",
          "updated_at"}},
        {"riwayat_stok",
         {"id", "id_barang", "jenis_transaksi", "qty", "satuan", "no_transaksi", "keterangan", "masuk",
          "keluar", "saldo", "nama_pihak", "qty_konversi", "stok_akhir", "created_at"}},
        {"members",
         {"no_wa", "nama", "alamat", "kategori", "total_belanja", "poin", "kasbon", "limit_kasbon",
          "created_at", "updated_at"}},
        {"transaksi",
         {"id", "no_faktur", "tanggal", "id_member", "nama_member", "nama_kasir", "total_item", "total_qty",
          "grand_total", "bayar", "kembalian", "catatan", "created_at", "updated_at"}},
        {"detail_transaksi",
         {"id", "id_transaksi", "id_barang", "qty", "satuan", "harga_jual", "diskon", "subtotal"}},
        {"riwayat_retur",
         {"id", "no_faktur", "id_barang", "qty_retur", "nominal_retur", "catatan", "created_at"}},
        {"pengaturan",
         {"id", "nama_toko", "alamat_toko", "no_wa_toko", "no_wa_bos", "kelipatan_poin", "pesan_struk",
          "nilai_tukar_poin", "tgl_awal_tukar", "tgl_akhir_tukar", "updated_at"}},
        {"riwayat_kasbon", {"id", "no_ref", "tanggal", "id_member", "nominal_bayar", "created_at"}},
        {"pengeluaran", {"id", "tanggal", "keterangan", "nominal", "created_at"}},
        {"voucher",
         {"id", "kode_voucher", "id_member", "nominal_voucher", "is_dipakai", "created_at", "expired_at"}},
        {"supplier", {"id", "nama", "no_wa", "alamat", "hutang", "created_at"}},
        {"pembelian",
         {"no_faktur", "tanggal", "id_supplier", "nama_supplier", "total_item", "grand_total", "bayar",
          "sisa_hutang", "catatan", "created_at"}},
        {"detail_pembelian", {"id", "no_faktur", "id_barang", "qty", "satuan", "harga_modal", "subtotal"}},
        {"riwayat_hutang_supplier",
         {"id", "no_ref", "tanggal", "id_supplier", "nominal_bayar", "created_at"}},
        {"users", {"id", "username", "password", "nama_lengkap", "role", "status", "created_at"}},
    };
    return tables;
}

QString checkOpen(QSqlDatabase& db) {
    QSqlQuery q(db);
    // Reading the schema is what first touches the file: a file that is not SQLite fails here.
    if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")))
        return QStringLiteral("File bukan database yang dapat dibaca (%1).")
            .arg(q.lastError().databaseText());

    if (!q.exec(QStringLiteral("PRAGMA integrity_check")))
        return QStringLiteral("Database rusak (%1).").arg(q.lastError().databaseText());
    QStringList problems;
    while (q.next())
        problems << q.value(0).toString();
    // Anything but exactly the single row ok fails the file. For example, three problem rows give
    // a list of three, and only the first one, cut to 200 characters, is reported.
    if (problems != QStringList{QStringLiteral("ok")})
        return QStringLiteral("Database rusak (%1).").arg(problems.value(0).left(200));

    if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next())
        return QStringLiteral("Versi database tidak dapat dibaca (%1).").arg(q.lastError().databaseText());
    const int version = q.value(0).toInt();
    // Only version 1 passes. A file whose version was never set (0) and a newer one are refused
    // alike.
    if (version != 1)
        return QStringLiteral("Versi database %1 tidak dikenal; program ini membuka versi 1.").arg(version);

    const auto& tables = requiredTables();
    // QHash keys come in no fixed order, so they are sorted to make a file with several missing
    // tables report the same table on every run.
    QStringList names = tables.keys();
    names.sort();
    for (const QString& table : names) {
        // Table names come from the list above, never from the file.
        if (!q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table)))
            return QStringLiteral("Database tidak dapat dibaca (%1).").arg(q.lastError().databaseText());
        QStringList present;
        while (q.next())
            present << q.value(1).toString();
        // table_info on a table that does not exist returns no rows rather than an error, so an
        // empty list means the table is absent.
        if (present.isEmpty())
            return QStringLiteral("File bukan database Lumera: tabel %1 tidak ada.").arg(table);
        for (const QString& column : tables.value(table)) {
            if (!present.contains(column))
                return QStringLiteral("File bukan database Lumera: kolom %1.%2 tidak ada.")
                    .arg(table, column);
        }
    }

    // This program creates no view, and no trigger but those that keep a closed shift as it was, each
    // exactly as it writes it. Any other that came with the file would run inside every sale (a trigger
    // that sets each price to 1 was seen) or show other rows than the tables hold.
    QSet<QString> sendiri;
    // Each of this program's trigger texts is matched without its IF NOT EXISTS. A stored trigger
    // whose text differs in any way, even in spacing, counts as foreign.
    for (QString sql : DatabaseHelper::shiftTriggers())
        sendiri.insert(sql.remove(QStringLiteral("IF NOT EXISTS ")));
    if (!q.exec(QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE type IN ('trigger', 'view') "
                               "ORDER BY type, name")))
        return QStringLiteral("Database tidak dapat dibaca (%1).").arg(q.lastError().databaseText());
    QStringList foreign;
    while (q.next()) {
        // Only triggers can be excused here; every view lands in the foreign list.
        if (q.value(0).toString() == QLatin1String("trigger") && sendiri.contains(q.value(2).toString()))
            continue;
        // Names are cut to 60 characters so that a long list still gives a readable message.
        foreign << q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString().left(60);
    }
    if (!foreign.isEmpty())
        return QStringLiteral("File memuat trigger/view yang tidak dibuat program ini: %1.")
            .arg(foreign.join(QStringLiteral(", ")));
    return {};
}

}  // namespace

QString DatabaseFileCheck::check(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return QStringLiteral("File tidak ditemukan: ") + path;
    if (info.size() == 0)
        return QStringLiteral("File kosong, bukan database.");

    // Qt keeps connections by name, and a fixed name would collide between two checks running at
    // once on different threads.
    const QString name = QStringLiteral("lumera-check-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        // Opening read-only means neither the check nor a failed open can change the file or leave
        // new files beside it.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open())
            error =
                QStringLiteral("File tidak dapat dibuka sebagai database (%1).").arg(db.lastError().text());
        else
            error = checkOpen(db);
        db.close();
    }
    // This runs only after the block has ended, so no QSqlDatabase copy of the connection is still
    // alive. The connection is dropped on every path, whether the check passed or failed.
    QSqlDatabase::removeDatabase(name);
    return error;
}

// On false, out is left as it was.
bool DatabaseFileCheck::summary(const QString& path, Summary* out) {
    const QString name =
        QStringLiteral("lumera-summary-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery q(db);
            // count(*) always returns one row, so only a failed query or a missing transaksi table
            // makes ok false.
            ok = q.exec(QStringLiteral("SELECT count(*), max(tanggal) FROM transaksi")) && q.next();
            if (ok) {
                out->jumlahTransaksi = q.value(0).toLongLong();
                // With no sales, the count is 0 and max() is NULL, which reads back as an empty
                // string.
                out->transaksiTerakhir = q.value(1).toString();
            }
        }
        db.close();
    }
    // This is the same teardown as in check(): the connection is dropped whether it opened or not.
    QSqlDatabase::removeDatabase(name);
    return ok;
}
