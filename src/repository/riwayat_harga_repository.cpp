/*
 * Records item price changes in riwayat_harga and keeps a queue of items in antrian_label. catat
 * compares each stored price with the new one and writes one history row per changed column. It
 * queues the item when any selling price changed, and antrikanBaru queues a new item that has a
 * selling price. hargaTersimpan, catat, antrikan and antrikanBaru write through the Database they
 * are given, so they run inside the caller's transaction. halaman, antrianHalaman, jumlahAntrian
 * and keluarkan use the shared database and page by id.
 */
#include "repository/riwayat_harga_repository.h"

#include <QHash>

#include "core/config/session_manager.h"
#include "core/util/rupiah.h"
#include "database/database_helper.h"

// Ten price columns of barang, harga_modal first. This order decides which columns are tracked and
// the order of the rows catat writes.
const QStringList& RiwayatHargaRepository::kolomHarga() {
    static const QStringList kolom = {
        QStringLiteral("harga_modal"),        QStringLiteral("harga_dasar_ecer"),
        QStringLiteral("harga_pak_ecer"),     QStringLiteral("harga_dus_ecer"),
        QStringLiteral("harga_dasar_warung"), QStringLiteral("harga_pak_warung"),
        QStringLiteral("harga_dus_warung"),   QStringLiteral("harga_dasar_grosir"),
        QStringLiteral("harga_pak_grosir"),   QStringLiteral("harga_dus_grosir")};
    return kolom;
}

bool RiwayatHargaRepository::kolomJual(const QString& kolom) {
    // Every tracked column except harga_modal counts as a selling price; a name outside the list
    // is never one.
    return kolom != QLatin1String("harga_modal") && kolomHarga().contains(kolom);
}

QString RiwayatHargaRepository::namaKolom(const QString& kolom) {
    static const QHash<QString, QString> nama = {
        {QStringLiteral("harga_modal"), QStringLiteral("Harga Modal")},
        {QStringLiteral("harga_dasar_ecer"), QStringLiteral("Ecer Pcs")},
        {QStringLiteral("harga_pak_ecer"), QStringLiteral("Ecer Pak")},
        {QStringLiteral("harga_dus_ecer"), QStringLiteral("Ecer Dus")},
        {QStringLiteral("harga_dasar_warung"), QStringLiteral("Warung Pcs")},
        {QStringLiteral("harga_pak_warung"), QStringLiteral("Warung Pak")},
        {QStringLiteral("harga_dus_warung"), QStringLiteral("Warung Dus")},
        {QStringLiteral("harga_dasar_grosir"), QStringLiteral("Grosir Pcs")},
        {QStringLiteral("harga_pak_grosir"), QStringLiteral("Grosir Pak")},
        {QStringLiteral("harga_dus_grosir"), QStringLiteral("Grosir Dus")}};
    // An unknown column falls back to its own name, e.g. "diskon" stays "diskon".
    return nama.value(kolom, kolom);
}

// BarangRepository::update calls this inside its transaction, before the write, so the old prices
// are the ones being replaced. A missing row gives an empty map.
QVariantMap RiwayatHargaRepository::hargaTersimpan(Database& db, qint64 idBarang) {
    const auto rows = db.rawQuery(
        QStringLiteral("SELECT %1 FROM barang WHERE id = ?").arg(kolomHarga().join(QStringLiteral(", "))),
        {idBarang});
    return rows.isEmpty() ? QVariantMap() : rows.first();
}

// Only columns present in baru are compared; a price absent from baru writes nothing. Every row of
// one call shares sumber and waktu. The return value is the number of rows written.
int RiwayatHargaRepository::catat(Database& db, qint64 idBarang, const QVariantMap& lama,
                                  const QVariantMap& baru, const QString& sumber, const QString& waktu) {
    int written = 0;
    bool jualBerubah = false;
    // Read once, so every row of one save names the same user.
    const QString user = SessionManager::userNama();
    for (const QString& kolom : kolomHarga()) {
        if (!baru.contains(kolom))
            continue;
        // Money compares as whole Rupiah: a cost of 833,33 read back as 833,3300001 is no change.
        const Rupiah sebelum = Rupiah::fromVariant(lama.value(kolom));
        const Rupiah sesudah = Rupiah::fromVariant(baru.value(kolom));
        if (sebelum == sesudah)
            continue;
        // The stored values are the rounded Rupiah that were compared, not the raw variants.
        db.insert(QStringLiteral("riwayat_harga"), {{QStringLiteral("id_barang"), idBarang},
                                                    {QStringLiteral("kolom"), kolom},
                                                    {QStringLiteral("harga_lama"), sebelum.toDouble()},
                                                    {QStringLiteral("harga_baru"), sesudah.toDouble()},
                                                    {QStringLiteral("sumber"), sumber},
                                                    {QStringLiteral("nama_user"), user},
                                                    {QStringLiteral("created_at"), waktu}});
        ++written;
        jualBerubah = jualBerubah || kolomJual(kolom);
    }
    // A new cost changes nothing on the shelf.
    if (jualBerubah)
        antrikan(db, idBarang, waktu);
    // Example: modal 1000→1100 with ecer 1500→1500 writes one row for harga_modal, queues nothing,
    // and returns 1.
    return written;
}

void RiwayatHargaRepository::antrikan(Database& db, qint64 idBarang, const QString& waktu) {
    // With Ignore, an insert that conflicts with a stored row is skipped instead of failing the
    // caller's transaction.
    db.insert(QStringLiteral("antrian_label"),
              {{QStringLiteral("id_barang"), idBarang}, {QStringLiteral("created_at"), waktu}},
              Database::Conflict::Ignore);
}

void RiwayatHargaRepository::antrikanBaru(Database& db, qint64 idBarang, const QVariantMap& values,
                                          const QString& waktu) {
    for (const QString& kolom : kolomHarga()) {
        // The first selling price above zero queues the item once and stops. An item with only a
        // cost, or with all prices at zero, is not queued.
        if (kolomJual(kolom) && Rupiah::fromVariant(values.value(kolom)) > Rupiah()) {
            antrikan(db, idBarang, waktu);
            return;
        }
    }
}

// History is read newest first. sebelumId is the smallest id of the previous page; for example,
// after ids 120..71 the next call passes 71 and gets ids below it.
QList<RiwayatHargaRepository::Entry> RiwayatHargaRepository::halaman(qint64 idBarang,
                                                                     std::optional<qint64> sebelumId,
                                                                     int limit) {
    QString sql = QStringLiteral(
        "SELECT id, kolom, harga_lama, harga_baru, sumber, nama_user, created_at FROM riwayat_harga "
        "WHERE id_barang = ?");
    QVariantList args{idBarang};
    if (sebelumId) {
        sql += QStringLiteral(" AND id < ?");
        args << *sebelumId;
    }
    sql += QStringLiteral(" ORDER BY id DESC LIMIT ?");
    args << limit;
    QList<Entry> list;
    for (const QVariantMap& row : DatabaseHelper::instance().database().rawQuery(sql, args)) {
        Entry e;
        e.id = row.value(QStringLiteral("id")).toLongLong();
        e.idBarang = idBarang;
        e.kolom = row.value(QStringLiteral("kolom")).toString();
        e.hargaLama = row.value(QStringLiteral("harga_lama")).toDouble();
        e.hargaBaru = row.value(QStringLiteral("harga_baru")).toDouble();
        e.sumber = row.value(QStringLiteral("sumber")).toString();
        e.namaUser = row.value(QStringLiteral("nama_user")).toString();
        e.createdAt = row.value(QStringLiteral("created_at")).toString();
        list.append(e);
    }
    return list;
}

// Ascending by id_barang. setelahId is the last id_barang of the previous page. The EXISTS clause
// skips queued rows whose item was deleted, since removing an item leaves its queue row.
QList<RiwayatHargaRepository::Antrian> RiwayatHargaRepository::antrianHalaman(std::optional<qint64> setelahId,
                                                                              int limit) {
    QString sql = QStringLiteral(
        "SELECT a.id_barang, a.created_at FROM antrian_label a "
        "WHERE EXISTS (SELECT 1 FROM barang b WHERE b.id = a.id_barang)");
    QVariantList args;
    if (setelahId) {
        sql += QStringLiteral(" AND a.id_barang > ?");
        args << *setelahId;
    }
    sql += QStringLiteral(" ORDER BY a.id_barang LIMIT ?");
    args << limit;
    QList<Antrian> list;
    for (const QVariantMap& row : DatabaseHelper::instance().database().rawQuery(sql, args))
        list.append({row.value(QStringLiteral("id_barang")).toLongLong(),
                     row.value(QStringLiteral("created_at")).toString()});
    return list;
}

// Uses the same EXISTS filter as antrianHalaman, so the count matches what the pages return.
qint64 RiwayatHargaRepository::jumlahAntrian() {
    return DatabaseHelper::instance()
        .database()
        .scalar(QStringLiteral("SELECT COUNT(*) FROM antrian_label a "
                               "WHERE EXISTS (SELECT 1 FROM barang b WHERE b.id = a.id_barang)"))
        .toLongLong();
}

int RiwayatHargaRepository::keluarkan(const QList<qint64>& ids) {
    Database& db = DatabaseHelper::instance().database();
    // All deletes share one transaction, so the list leaves the queue all at once or not at all.
    // An id that is not queued adds 0, and an empty list returns 0.
    return db.transaction([&] {
        int removed = 0;
        for (qint64 id : ids)
            removed += db.remove(QStringLiteral("antrian_label"), QStringLiteral("id_barang = ?"), {id});
        return removed;
    });
}
