/*
 * Lists dated purchase lots that still hold stock. sqlLot builds one statement from a filter
 * clause, and baca turns each row into a Lot, marking it expired against the given day. daftar
 * builds that clause from the Saring choice and the window, and pages through the results by the
 * key (date, purchase line). kedaluwarsaBarang first probes for any expired dated lot, and runs
 * the full statement only when one exists. The window lives in the settings, and database errors
 * come back as nullopt with the message.
 */
#include "modules/barang/controller/kedaluwarsa_controller.h"

#include "core/util/qty.h"
#include "database/database_helper.h"
#include "database/skema_gudang.h"
#include "modules/pengaturan/controller/pengaturan_controller.h"

namespace {

// The lots chosen by `syarat` (on detail_pembelian d) in date order, each with what is left of it: the
// item's stock less what came in after the lot, read from the ledger's index of inflows (sales, the bulk of
// the ledger, are not in it). One statement; it stops at the page's last lot.
QString sqlLot(const QString& syarat, int limit) {
    // The lot's rest is clamped to [0, what came in] with CASE: both engines read it alike, where the
    // two-argument MIN and MAX exist on one only.
    return QStringLiteral(
               "SELECT * FROM (SELECT id, id_barang, no_faktur, batch, tgl_kedaluwarsa, kode_item, "
               "nama_barang, "
               "satuan_dasar, qty_lot, CASE WHEN qty_lot IS NULL THEN NULL WHEN sisa_stok < 0 THEN 0 WHEN "
               "sisa_stok > qty_lot THEN qty_lot ELSE sisa_stok END AS sisa FROM (SELECT d.id, r.id_barang, "
               "d.no_faktur, d.batch, d.tgl_kedaluwarsa, b.kode_item, b.nama_barang, b.satuan_dasar, r.masuk "
               "AS qty_lot, COALESCE(b.stok, 0) - (SELECT COALESCE(SUM(s.masuk), 0) FROM riwayat_stok s "
               "WHERE "
               "s.id_barang = r.id_barang AND s.id > r.id AND s.masuk > 0) AS sisa_stok FROM "
               "detail_pembelian "
               "d JOIN riwayat_stok r ON r.id = d.id_riwayat JOIN barang b ON b.id = r.id_barang WHERE "
               "d.tgl_kedaluwarsa IS NOT NULL AND %1) AS dasar) AS lot WHERE sisa > 0 ORDER BY "
               "tgl_kedaluwarsa, id LIMIT %2")
        .arg(syarat)
        .arg(limit);
}

// Rows are read by column name, so the order of columns in the statement does not matter; the date
// comes back as ISO text and is parsed back into a QDate.
QList<KedaluwarsaController::Lot> baca(const QString& sql, const QVariantList& args, const QDate& hariIni) {
    QList<KedaluwarsaController::Lot> out;
    for (const QVariantMap& row : DatabaseHelper::instance().database().rawQuery(sql, args)) {
        KedaluwarsaController::Lot l;
        l.idDetail = row.value(QStringLiteral("id")).toLongLong();
        l.idBarang = row.value(QStringLiteral("id_barang")).toLongLong();
        l.kodeItem = row.value(QStringLiteral("kode_item")).toString();
        l.namaBarang = row.value(QStringLiteral("nama_barang")).toString();
        l.satuanDasar = row.value(QStringLiteral("satuan_dasar")).toString();
        l.noFaktur = row.value(QStringLiteral("no_faktur")).toString();
        l.batch = row.value(QStringLiteral("batch")).toString();
        l.tglKedaluwarsa =
            QDate::fromString(row.value(QStringLiteral("tgl_kedaluwarsa")).toString(), Qt::ISODate);
        l.qtyLot = row.value(QStringLiteral("qty_lot")).toDouble();
        l.sisa = row.value(QStringLiteral("sisa")).toDouble();
        // Strictly before today: a lot dated today is not expired yet and falls under
        // SegeraKedaluwarsa, whose lower bound is today inclusive.
        l.sudahKedaluwarsa = l.tglKedaluwarsa < hariIni;
        out.append(l);
    }
    return out;
}

}  // namespace

KedaluwarsaController& KedaluwarsaController::instance() {
    static KedaluwarsaController controller;
    return controller;
}

int KedaluwarsaController::hariBatas() {
    // A stored value that is not a whole number, or is zero or negative, falls back to the
    // schema's default; "abc" and 0 both give kHariKedaluwarsaBawaan.
    const QVariant stored = PengaturanController::instance().data().value(QStringLiteral("hari_kedaluwarsa"));
    bool ok = false;
    const int hari = stored.toInt(&ok);
    return ok && hari > 0 ? hari : SkemaGudang::kHariKedaluwarsaBawaan;
}

bool KedaluwarsaController::simpanHariBatas(int hari, QString* error) {
    // Checked before any write, so a refused value such as 0 or 4000 leaves the stored setting as
    // it was.
    if (hari < 1 || hari > 3650) {
        if (error)
            *error = QStringLiteral("Jumlah hari harus 1 sampai 3650!");
        return false;
    }
    return PengaturanController::instance().updatePengaturan({{QStringLiteral("hari_kedaluwarsa"), hari}},
                                                             error);
}

std::optional<QList<KedaluwarsaController::Lot>> KedaluwarsaController::daftar(
    const QDate& hariIni, int hari, Saring saring, int limit, std::optional<QPair<QDate, qint64>> setelah,
    QString* error) {
    QString syarat;
    QVariantList args;
    // With hari = 30, SegeraKedaluwarsa takes dates from today to 30 days on, both ends included,
    // while Semua takes everything up to 30 days on, expired lots included.
    switch (saring) {
        case Saring::SudahKedaluwarsa:
            syarat = QStringLiteral("d.tgl_kedaluwarsa < ?");
            args << hariIni.toString(Qt::ISODate);
            break;
        case Saring::SegeraKedaluwarsa:
            syarat = QStringLiteral("d.tgl_kedaluwarsa >= ? AND d.tgl_kedaluwarsa <= ?");
            args << hariIni.toString(Qt::ISODate) << hariIni.addDays(hari).toString(Qt::ISODate);
            break;
        case Saring::Semua:
            syarat = QStringLiteral("d.tgl_kedaluwarsa <= ?");
            args << hariIni.addDays(hari).toString(Qt::ISODate);
            break;
    }
    // Keyset paging in step with the statement's ORDER BY tgl_kedaluwarsa, id. The next page
    // starts strictly after the last (date, purchase line) shown, and ties on the date are broken
    // by id, so no lot is repeated or skipped between pages.
    if (setelah) {
        syarat += QStringLiteral(" AND (d.tgl_kedaluwarsa > ? OR (d.tgl_kedaluwarsa = ? AND d.id > ?))");
        const QString tgl = setelah->first.toString(Qt::ISODate);
        // The date is bound twice because the paging clause has two date placeholders; arguments
        // follow the order of the placeholders, the filter's first and then the paging's.
        args << tgl << tgl << setelah->second;
    }
    try {
        return baca(sqlLot(syarat, limit), args, hariIni);
    } catch (const DatabaseError& e) {
        failed(e, error);
        return std::nullopt;
    }
}

std::optional<QList<KedaluwarsaController::Lot>> KedaluwarsaController::kedaluwarsaBarang(
    qint64 idBarang, const QDate& hariIni, QString* error) {
    try {
        Database& db = DatabaseHelper::instance().database();
        // One date string serves both the probe and the listing, so the two agree on what counts
        // as expired.
        const QString tgl = hariIni.toString(Qt::ISODate);
        // Most items have no dated lot at all: the partial index answers that at once.
        if (!db.scalar(QStringLiteral(
                           "SELECT 1 FROM detail_pembelian WHERE id_barang = ? AND tgl_kedaluwarsa < ? "
                           "LIMIT 1"),
                       {idBarang, tgl})
                 .isValid())
            return QList<Lot>();
        // The same condition as the probe, capped at 100 lots. The probe finding a dated lot does
        // not mean stock is left: if every such lot has sisa 0, the answer is an empty list.
        return baca(sqlLot(QStringLiteral("d.id_barang = ? AND d.tgl_kedaluwarsa < ?"), 100), {idBarang, tgl},
                    hariIni);
    } catch (const DatabaseError& e) {
        failed(e, error);
        return std::nullopt;
    }
}

QString KedaluwarsaController::pesanPeringatan(const QString& namaBarang, const QList<Lot>& lots) {
    // Empty text tells the cashier there is nothing to warn about.
    if (lots.isEmpty())
        return {};
    // The rests of all lots are summed into one figure; lots of 3 and 2 left give "5". The unit
    // and the "since" date come from the first lot, which is the oldest date in
    // kedaluwarsaBarang's order.
    double sisa = 0;
    for (const Lot& l : lots)
        sisa += l.sisa;
    return QStringLiteral("Perhatian: %1 masih punya stok kedaluwarsa %2 %3 (sejak %4). Periksa barangnya!")
        .arg(namaBarang, Qty::format(sisa), lots.first().satuanDasar,
             lots.first().tglKedaluwarsa.toString(QStringLiteral("dd/MM/yyyy")));
}
