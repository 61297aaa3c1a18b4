/*
 * Random shift operations run through the shift controller for the current user, each returning a
 * Done record whose kind and ref let checkStored find the row afterwards. Each writer returns
 * nothing when the shift is not in the state it needs, or when the controller refuses. checkAll
 * reads the shift rows back and recomputes their money, counts, Z numbers and references from the
 * rows that carry each shift's id.
 */
#include "support/shift_operations.h"

#include <QSet>

#include "core/config/app_settings.h"
#include "database/database_helper.h"
#include "modules/shift/controller/shift_controller.h"

namespace ShiftOperations {

namespace {

Database& db() {
    return DatabaseHelper::instance().database();
}

// Wraps a kind tag and a reference into a Done record. No stock, kasbon or debt deltas are set,
// because shift writes change none of them.
ShopOperations::Done selesai(const char* kind, const QString& ref) {
    ShopOperations::Done done;
    done.kind = QString::fromLatin1(kind);
    done.ref = ref;
    return done;
}

}  // namespace

std::optional<ShopOperations::Done> buka(QRandomGenerator& rng) {
    // Skips when the user already has a shift in any state, open or counted.
    if (ShiftController::instance().shiftSaya())
        return std::nullopt;
    ShiftModel s;
    // The opening float is a whole multiple of 1000, from 0 up to 499000.
    if (!ShiftController::instance().bukaShift(1000.0 * rng.bounded(500), &s))
        return std::nullopt;
    return selesai("SFT", QString::number(s.id));
}

std::optional<ShopOperations::Done> kas(QRandomGenerator& rng) {
    const auto s = ShiftController::instance().shiftSaya();
    // Cash in and out are only recorded while the shift is open.
    if (!s || !s->terbuka())
        return std::nullopt;
    // The random number in the reason lets checkStored find this cash row by its reason.
    const QString alasan = QStringLiteral("Kas %1").arg(rng.generate());
    const auto jenis = rng.bounded(2) ? ShiftController::JenisKas::Masuk : ShiftController::JenisKas::Keluar;
    // The amount runs from 1000 to 100000 in steps of 1000, going in or out at random.
    if (!ShiftController::instance().catatKas(jenis, 1000.0 * (1 + rng.bounded(100)), alasan))
        return std::nullopt;
    return selesai("KAS", alasan);
}

std::optional<ShopOperations::Done> hitung(QRandomGenerator& rng) {
    const auto s = ShiftController::instance().shiftSaya();
    if (!s || !s->terbuka())
        return std::nullopt;
    // Half the time the drawer holds exactly what it should (the owner may read it), else anything.
    const auto x = ShiftController::instance().laporan(s->id);
    // There is nothing to count against when the controller gives no report or the report has no
    // cash part.
    if (!x || !x->kas)
        return std::nullopt;
    QList<HitunganPecahan> hitungan;
    const Rupiah seharusnya = x->kas->seharusnya();
    // Only an expected amount that is not negative and is a whole multiple of 100 is split by
    // denomination. Otherwise the count is random.
    if (rng.bounded(2) && seharusnya >= Rupiah() && seharusnya.value() % 100 == 0) {
        qint64 sisa = seharusnya.value();
        // The amount is split greedily in list order, carrying the remainder. If the first two
        // values were 100000 and 50000, then 175000 would take one of each and leave 25000 for the
        // rest of the list.
        for (const Pecahan& p : Pecahan::bawaan()) {
            hitungan << HitunganPecahan{p, sisa / p.nilai.value()};
            sisa %= p.nilai.value();
        }
    } else {
        // Zero to five pieces of each denomination, so the difference is usually not zero.
        for (const Pecahan& p : Pecahan::bawaan())
            hitungan << HitunganPecahan{p, rng.bounded(6)};
    }
    if (!ShiftController::instance().simpanHitungan(s->id, hitungan))
        return std::nullopt;
    return selesai("HIT", QString::number(s->id));
}

std::optional<ShopOperations::Done> tutup(QRandomGenerator& rng) {
    const auto s = ShiftController::instance().shiftSaya();
    // A shift can only be closed once its count is stored.
    if (!s || !s->dihitung())
        return std::nullopt;
    // The reason is left empty only when the difference is zero, and then only half the time. Any
    // nonzero difference carries "Selisih".
    const QString alasan =
        s->selisih.value_or(Rupiah()).isZero() && rng.bounded(2) ? QString() : QStringLiteral("Selisih");
    ShiftModel hasil;
    // A close that returns no Z number is treated as not done.
    if (!ShiftController::instance().tutupShift(s->id, alasan, &hasil) || !hasil.noZ)
        return std::nullopt;
    // The ref is the computer and the Z number joined by '#', for example "KASIR-1#3".
    return selesai("ZTP", hasil.komputer + QLatin1Char('#') + QString::number(*hasil.noZ));
}

// Returns an empty list when the row is found and one message when it is not. It returns nothing
// for kinds it does not handle, so the caller can try its own kinds next.
std::optional<QStringList> checkStored(const QString& kind, const QString& ref) {
    bool stored = false;
    if (kind == QLatin1String("SFT")) {
        stored =
            db().scalar(QStringLiteral("SELECT 1 FROM shift WHERE id = ?"), {ref.toLongLong()}).isValid();
    } else if (kind == QLatin1String("KAS")) {
        stored = db().scalar(QStringLiteral("SELECT 1 FROM kas_shift WHERE alasan = ?"), {ref}).isValid();
    } else if (kind == QLatin1String("HIT")) {
        stored = db().scalar(QStringLiteral("SELECT 1 FROM shift WHERE id = ? AND uang_dihitung IS NOT NULL"),
                             {ref.toLongLong()})
                     .isValid();
    } else if (kind == QLatin1String("ZTP")) {
        // The split is at the last '#', so a computer name containing '#' still splits correctly.
        const qsizetype hash = ref.lastIndexOf(QLatin1Char('#'));
        stored =
            db().scalar(QStringLiteral("SELECT 1 FROM shift WHERE komputer = ? AND no_z = ? AND status = "
                                       "'TUTUP'"),
                        {ref.left(hash), ref.mid(hash + 1).toLongLong()})
                .isValid();
    } else {
        return std::nullopt;
    }
    if (stored)
        return QStringList();
    return QStringList{QStringLiteral("%1 %2 dikonfirmasi tetapi tidak tersimpan utuh").arg(kind, ref)};
}

QStringList checkAll() {
    QStringList faults;
    // For each shift, the query also fetches the sum of its denomination subtotals and the number
    // of denomination rows whose subtotal differs from value times pieces.
    for (const QVariantMap& r : db().rawQuery(QStringLiteral(
             "SELECT id, status, modal_awal, uang_seharusnya, uang_dihitung, selisih, dihitung_at, selesai, "
             "no_z, (SELECT SUM(subtotal) FROM hitung_shift h WHERE h.id_shift = shift.id) AS hitung, "
             "(SELECT "
             "COUNT(*) FROM hitung_shift h WHERE h.subtotal <> h.pecahan * h.jumlah AND h.id_shift = "
             "shift.id) AS baris_salah FROM shift"))) {
        const qint64 id = r.value(QStringLiteral("id")).toLongLong();
        const QString status = r.value(QStringLiteral("status")).toString();
        const bool tutup = status == QLatin1String("TUTUP");
        // A closed shift must have both a Z number and an end time, and a shift in any other
        // status must have neither.
        if (tutup != !r.value(QStringLiteral("no_z")).isNull() ||
            tutup != !r.value(QStringLiteral("selesai")).isNull())
            faults << QStringLiteral("Shift %1 (%2): nomor Z dan waktu selesai tidak sesuai statusnya")
                          .arg(id)
                          .arg(status);
        // An open shift must not have a count yet. The money checks below apply only to counted or
        // closed shifts, so an open one skips them.
        if (status == QLatin1String("BUKA")) {
            if (!r.value(QStringLiteral("uang_dihitung")).isNull() ||
                !r.value(QStringLiteral("hitung")).isNull())
                faults << QStringLiteral("Shift %1 masih buka tetapi punya hitungan").arg(id);
            continue;
        }
        // The formula written out here, apart from the controller's: the drawer's float, plus the cash kept
        // from sales, plus the kasbon taken at the counter (a payment from a sale's change is already in
        // that sale's cash), less cash handed back on returns and the expenses, plus cash in less out.
        const Rupiah seharusnya = Rupiah::fromVariant(db().scalar(
            QStringLiteral(
                "SELECT s.modal_awal + COALESCE((SELECT SUM(bayar - kembalian) FROM transaksi WHERE id_shift "
                "= "
                "s.id), 0) + COALESCE((SELECT SUM(nominal_bayar) FROM riwayat_kasbon WHERE id_shift = s.id "
                "AND "
                "id_transaksi IS NULL), 0) - COALESCE((SELECT SUM(bagian_tunai) FROM riwayat_retur WHERE "
                "id_shift = s.id), 0) - COALESCE((SELECT SUM(nominal) FROM pengeluaran WHERE id_shift = "
                "s.id), "
                "0) + COALESCE((SELECT SUM(CASE jenis WHEN 'MASUK' THEN nominal ELSE -nominal END) FROM "
                "kas_shift WHERE id_shift = s.id), 0) FROM shift s WHERE s.id = ?"),
            {id}));
        const Rupiah stored = Rupiah::fromVariant(r.value(QStringLiteral("uang_seharusnya")));
        // The stored expected cash must equal the formula recomputed over the rows as they stand
        // now.
        if (stored != seharusnya)
            faults << QStringLiteral("Shift %1: uang seharusnya %2, rumus atas baris shift %3")
                          .arg(id)
                          .arg(stored.value())
                          .arg(seharusnya.value());
        const Rupiah dihitung = Rupiah::fromVariant(r.value(QStringLiteral("uang_dihitung")));
        // The counted cash must equal the sum of the denomination subtotals, and no denomination
        // row may be miscomputed.
        if (dihitung != Rupiah::fromVariant(r.value(QStringLiteral("hitung"))) ||
            r.value(QStringLiteral("baris_salah")).toLongLong() != 0)
            faults << QStringLiteral("Shift %1: uang dihitung %2 bukan jumlah pecahannya")
                          .arg(id)
                          .arg(dihitung.value());
        // The difference is the count less the expected amount: 98000 counted against 100000
        // expected must be stored as -2000.
        if (Rupiah::fromVariant(r.value(QStringLiteral("selisih"))) != dihitung - stored)
            faults << QStringLiteral("Shift %1: selisih bukan dihitung - seharusnya").arg(id);
        // Nothing joins a shift once its count is stored.
        const QString dihitungAt = r.value(QStringLiteral("dihitung_at")).toString();
        // Any money row stamped after the count time yet carrying this shift's id is reported,
        // along with the statement that found it.
        for (const char* sql : {"SELECT COUNT(*) FROM transaksi WHERE id_shift = ? AND created_at > ?",
                                "SELECT COUNT(*) FROM riwayat_kasbon WHERE id_shift = ? AND created_at > ?",
                                "SELECT COUNT(*) FROM riwayat_retur WHERE id_shift = ? AND created_at > ?",
                                "SELECT COUNT(*) FROM pengeluaran WHERE id_shift = ? AND created_at > ?",
                                "SELECT COUNT(*) FROM kas_shift WHERE id_shift = ? AND created_at > ?"})
            if (db().scalar(QString::fromLatin1(sql), {id, dihitungAt}).toLongLong() != 0)
                faults << QStringLiteral("Shift %1: baris masuk setelah hitungan (%2)")
                              .arg(id)
                              .arg(QLatin1String(sql));
    }
    // Z numbers: 1..n per computer.
    for (const QVariantMap& r : db().rawQuery(QStringLiteral(
             "SELECT komputer, COUNT(*) AS n, COUNT(DISTINCT no_z) AS beda, MIN(no_z) AS awal, MAX(no_z) AS "
             "akhir FROM shift WHERE no_z IS NOT NULL GROUP BY komputer"))) {
        const qint64 n = r.value(QStringLiteral("n")).toLongLong();
        // For example, Z numbers 1, 2, 4 give n=3 but a maximum of 4, and 1, 1, 2 give only 2
        // distinct numbers. Both cases are reported.
        if (r.value(QStringLiteral("beda")).toLongLong() != n ||
            r.value(QStringLiteral("awal")).toLongLong() != 1 ||
            r.value(QStringLiteral("akhir")).toLongLong() != n)
            faults << QStringLiteral("Nomor Z komputer %1 tidak urut tanpa celah: %2 shift, %3..%4")
                          .arg(r.value(QStringLiteral("komputer")).toString())
                          .arg(n)
                          .arg(r.value(QStringLiteral("awal")).toLongLong())
                          .arg(r.value(QStringLiteral("akhir")).toLongLong());
    }
    // Every row of money that names a shift names one that exists.
    for (const char* table : {"transaksi", "riwayat_kasbon", "riwayat_retur", "pengeluaran", "kas_shift"}) {
        // The table names come from the fixed list above and go into the statement as they are.
        const qint64 yatim =
            db().scalar(
                    QStringLiteral("SELECT COUNT(*) FROM %1 WHERE id_shift IS NOT NULL AND id_shift NOT IN "
                                   "(SELECT id FROM shift)")
                        .arg(QLatin1String(table)))
                .toLongLong();
        if (yatim)
            faults << QStringLiteral("%1 baris %2 merujuk shift yang tidak ada")
                          .arg(yatim)
                          .arg(QLatin1String(table));
    }
    return faults;
}

}  // namespace ShiftOperations
