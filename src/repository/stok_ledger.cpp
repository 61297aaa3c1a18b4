/*
 * Builds stock movements and writes each one to the riwayat_stok ledger together with the item's
 * new stock. The factories only fill in a Movement: its kind, the quantity as entered and in base
 * units, whether it adds, removes or sets stock, and its reference and text. apply() then reads
 * barang.stok under a row lock, works out masuk, keluar and saldo, draws a reference when asked
 * to, writes the ledger row and the item update in the order the Movement chooses, and logs any
 * price column carried in extraBarang to the price history. lockItems runs before the apply()
 * calls of one document; the two opening-balance writers insert only a ledger row.
 */
#include "repository/stok_ledger.h"

#include <algorithm>

#include "core/config/app_settings.h"
#include "core/platform/clock.h"
#include "database/database.h"
#include "database/dialek.h"
#include "database/nomor_urut.h"
#include "models/barang_model.h"
#include "repository/riwayat_harga_repository.h"

namespace {

// Used both for the row inserts and for the reference draw in apply(), which checks the
// no_transaksi column of this same table.
const QString kTable = QStringLiteral("riwayat_stok");

// stok_akhir is given the same value as saldo. qty_konversi is set only when recordKonversi is on;
// otherwise the column keeps its table default. A null namaPihak becomes a typed null QString, so
// nama_pihak is written as NULL.
QVariantMap ledgerRow(const StokLedger::Movement& m, const QString& satuan, const StokLedger::Entry& e) {
    QVariantMap row{
        {"id_barang", m.idBarang},
        {"jenis_transaksi", m.jenisTransaksi},
        {"no_transaksi", m.noTransaksi},
        {"qty", m.qty},
        {"satuan", satuan},
        {"keterangan", m.keterangan},
        {"masuk", e.masuk},
        {"keluar", e.keluar},
        {"saldo", e.saldo},
        {"stok_akhir", e.saldo},
        {"nama_pihak", m.namaPihak.isNull() ? QVariant(QMetaType::fromType<QString>()) : m.namaPihak},
        {"created_at", m.waktu},
        {"komputer", AppSettings::namaKomputer()},
    };
    if (m.recordKonversi)
        row.insert(QStringLiteral("qty_konversi"), m.base);
    return row;
}

}  // namespace

// Two calls in the same millisecond give the same reference.
QString StokLedger::clockReference(const QString& prefix) {
    return prefix + QString::number(Clock::instance().now().toMSecsSinceEpoch());
}

StokLedger::Movement StokLedger::sale(qint64 idBarang, double qty, const QString& satuan, double pengali,
                                      const QString& noFaktur, const QString& namaMember,
                                      const QString& waktu) {
    Movement m;
    m.idBarang = idBarang;
    m.jenisTransaksi = QStringLiteral("KSR");
    m.qty = qty;
    m.satuan = satuan;
    // Example: 2 of a unit that holds 12 base units gives base = 24, and that is what leaves the
    // stock.
    m.base = qty * pengali;
    m.effect = Effect::Out;
    m.noTransaksi = noFaktur;
    m.keterangan = QStringLiteral("Penjualan Kasir");
    m.namaPihak = namaMember.isEmpty() ? QStringLiteral("UMUM/CASH") : namaMember;
    m.waktu = waktu;
    return m;
}

StokLedger::Movement StokLedger::purchase(qint64 idBarang, double qty, const QString& satuan, double pengali,
                                          const QString& noFaktur, const QString& namaSupplier,
                                          std::optional<double> hargaModal, const QString& waktu) {
    Movement m;
    m.idBarang = idBarang;
    m.jenisTransaksi = QStringLiteral("BLI");
    m.qty = qty;
    m.satuan = satuan;
    m.base = qty * pengali;
    m.effect = Effect::In;
    // apply() writes barang before the ledger row when this is set.
    m.stockFirst = true;
    m.noTransaksi = noFaktur;
    m.keterangan = QStringLiteral("Pembelian dari Agen: ") +
                   (namaSupplier.isEmpty() ? QStringLiteral("Umum") : namaSupplier);
    m.namaPihak = namaSupplier.isEmpty() ? QStringLiteral("UMUM") : namaSupplier;
    m.waktu = waktu;
    // Without a cost, extraBarang stays empty, so apply() leaves harga_modal alone and writes no
    // price history.
    if (hargaModal)
        m.extraBarang.insert(QStringLiteral("harga_modal"), *hargaModal);
    return m;
}

StokLedger::Movement StokLedger::adjustment(const BarangModel& item, const QString& aksi,
                                            const QString& satuan, double qty, const QString& alasan) {
    Movement m;
    // An item that has no id yet gives 0; apply() returns nothing when no barang row has that id.
    m.idBarang = item.id.value_or(0);
    m.jenisTransaksi = aksi;
    m.qty = qty;
    m.satuan = satuan;
    m.base = qty * item.pengali(satuan);
    // Any aksi other than "Masuk" or "Opname" removes stock, "Keluar" included. For Opname, qty
    // times pengali is the count that becomes the new stock.
    m.effect = aksi == QLatin1String("Masuk")    ? Effect::In
               : aksi == QLatin1String("Opname") ? Effect::Set
                                                 : Effect::Out;
    m.recordKonversi = true;
    // Because awalanNomor is set, apply() replaces this reference with one it draws inside its
    // transaction.
    m.noTransaksi = clockReference(QStringLiteral("STK-"));
    m.awalanNomor = QStringLiteral("STK-");
    m.keterangan = QStringLiteral("Update Stok: ") + aksi;
    if (!alasan.trimmed().isEmpty())
        m.keterangan += QStringLiteral(" - ") + alasan.trimmed();
    m.namaPihak = QStringLiteral("Gudang/Admin");
    // Unlike the other factories, the time is taken from the clock when the movement is built, not
    // passed in by a caller.
    m.waktu = Clock::nowTimestamp();
    return m;
}

StokLedger::Movement StokLedger::stockTake(qint64 idBarang, double qtyHitung, double target,
                                           const QString& noOpname, const QString& waktu) {
    Movement m;
    m.idBarang = idBarang;
    m.jenisTransaksi = QStringLiteral("Opname");
    // qty keeps the figure that was counted, while base, the stock that gets written, is target.
    m.qty = qtyHitung;
    m.base = target;
    m.effect = Effect::Set;
    m.recordKonversi = true;
    m.noTransaksi = noOpname;
    m.keterangan = QStringLiteral("Update Stok: Opname - Stock Opname");
    m.namaPihak = QStringLiteral("Gudang/Admin");
    m.waktu = waktu;
    return m;
}

StokLedger::Movement StokLedger::salesReturn(qint64 idBarang, double baseQty, const QString& noFaktur,
                                             const QString& waktu) {
    Movement m;
    m.idBarang = idBarang;
    m.jenisTransaksi = QStringLiteral("Retur");
    // satuan stays empty, so apply() writes the row under the item's stored base unit.
    m.qty = baseQty;
    m.base = baseQty;
    m.effect = Effect::In;
    m.recordKonversi = true;
    m.stockFirst = true;
    m.noTransaksi = noFaktur;
    m.keterangan = QStringLiteral("Retur Penjualan");
    m.namaPihak = QStringLiteral("-");
    m.waktu = waktu;
    return m;
}

std::optional<StokLedger::Entry> StokLedger::apply(Database& db, const Movement& m) {
    // The whole read, compute and write sequence sits in one lambda, so it can run inside the
    // caller's transaction or be wrapped in a new one below.
    auto run = [&]() -> std::optional<Entry> {
        // The stock basis: what is stored now, inside this transaction, never a screen's copy; the
        // row stays locked until the new balance is written, so a second till waits for it.
        const auto rows = db.rawQuery(QStringLiteral("SELECT stok, satuan_dasar FROM barang WHERE id = ?") +
                                          Dialek::kunciBaris(db.mesin()),
                                      {m.idBarang});
        // Returns before any write, so neither the ledger nor the price history changes.
        if (rows.isEmpty())
            return std::nullopt;
        const QVariantMap& item = rows.first();

        Entry e;
        // A NULL stock counts as 0.
        e.stokSebelum =
            item.value(QStringLiteral("stok")).isNull() ? 0.0 : item.value(QStringLiteral("stok")).toDouble();
        switch (m.effect) {
            case Effect::In:
                e.masuk = m.base;
                e.saldo = e.stokSebelum + m.base;
                break;
            // Nothing stops the balance from going negative: a stock of 5 minus a base of 8 gives
            // a saldo of -3.
            case Effect::Out:
                e.keluar = m.base;
                e.saldo = e.stokSebelum - m.base;
                break;
            case Effect::Set:
                // A count says how far the stock was off: the difference goes in as masuk or keluar,
                // so every row still reads stock before + masuk - keluar = saldo.
                e.saldo = m.base;
                // Stored 10, counted 7: saldo 7, keluar 3. Counted 12: masuk 2. An equal count
                // writes keluar 0 and masuk 0.
                if (e.saldo > e.stokSebelum)
                    e.masuk = e.saldo - e.stokSebelum;
                else
                    e.keluar = e.stokSebelum - e.saldo;
                break;
        }
        QString satuan = m.satuan;
        // The stored unit is used only when the movement gives none; a NULL satuan_dasar becomes
        // "Pcs", but an empty one stays empty.
        if (satuan.isEmpty()) {
            const QVariant stored = item.value(QStringLiteral("satuan_dasar"));
            satuan = stored.isNull() ? QStringLiteral("Pcs") : stored.toString();
        }

        // Starting from extraBarang puts a purchase's harga_modal into the same UPDATE as the new
        // stock and updated_at.
        QVariantMap itemValues = m.extraBarang;
        itemValues.insert(QStringLiteral("stok"), e.saldo);
        itemValues.insert(QStringLiteral("updated_at"), m.waktu);
        auto updateItem = [&] {
            db.update(QStringLiteral("barang"), itemValues, QStringLiteral("id = ?"), {m.idBarang});
        };

        // A purchase's cost replaces the stored one: the price history keeps what it was.
        QVariantMap hargaLama;
        QVariantMap hargaBaru;
        // Only the keys of extraBarang that are price columns reach the history; any other extra
        // column is written to barang but not logged.
        for (const QString& kolom : RiwayatHargaRepository::kolomHarga()) {
            if (m.extraBarang.contains(kolom))
                hargaBaru.insert(kolom, m.extraBarang.value(kolom));
        }
        // The stored prices are read before updateItem runs, so hargaLama holds the figures the
        // update is about to replace; read afterwards, the new cost would be compared with itself.
        if (!hargaBaru.isEmpty())
            hargaLama = RiwayatHargaRepository::hargaTersimpan(db, m.idBarang);

        e.noTransaksi = m.noTransaksi;
        if (!m.awalanNomor.isEmpty()) {
            const QString seri = NomorUrut::seri(db);
            const QString awalan = NomorUrut::awalan(m.awalanNomor, seri);
            // The draw runs inside the same transaction as the insert below, so the check against
            // existing no_transaksi values and the write happen together.
            e.noTransaksi = NomorUrut::ambil(
                db, kTable, QStringLiteral("no_transaksi"), seri, Clock::instance().now(),
                [&awalan](const QDateTime& t) { return awalan + QString::number(t.toMSecsSinceEpoch()); }, 1);
        }
        // A copy carries the drawn reference into ledgerRow, and the caller's Movement is left as
        // it was.
        Movement tertulis = m;
        tertulis.noTransaksi = e.noTransaksi;

        // Both orders write the same values; stockFirst only decides whether barang or
        // riwayat_stok is written first inside the transaction.
        if (m.stockFirst)
            updateItem();
        e.id = db.insert(kTable, ledgerRow(tertulis, satuan, e));
        if (!m.stockFirst)
            updateItem();
        // Purchases have no awalanNomor, so m.noTransaksi is the reference actually written. Every
        // other kind passes its keterangan as the source.
        if (!hargaBaru.isEmpty())
            RiwayatHargaRepository::catat(db, m.idBarang, hargaLama, hargaBaru,
                                          m.jenisTransaksi == QLatin1String("BLI")
                                              ? QStringLiteral("Pembelian ") + m.noTransaksi
                                              : m.keterangan,
                                          m.waktu);
        return e;
    };
    // Inside a caller's transaction the read and the writes already belong to it; alone (a single
    // adjustment) they get one of their own.
    if (db.inTransaction())
        return run();
    return db.transaction(run);
}

// Sorting and removing duplicates makes every caller lock ids in ascending order, each id once.
// The list is taken by value, so the caller's copy is not reordered.
void StokLedger::lockItems(Database& db, QList<qint64> idBarang) {
    std::sort(idBarang.begin(), idBarang.end());
    idBarang.erase(std::unique(idBarang.begin(), idBarang.end()), idBarang.end());
    const QString sql = Dialek::kunciBarisUrut(db.mesin(), QStringLiteral("barang"), QStringLiteral("id"),
                                               int(idBarang.size()));
    // When Dialek gives no statement for this engine and count, nothing is locked.
    if (sql.isEmpty())
        return;
    QVariantList args;
    for (const qint64 id : idBarang)
        args << id;
    db.rawQuery(sql, args);
}

// The item row is neither locked nor updated here. The stock goes in as masuk and saldo with
// keluar 0, so the row still reads 0 + masuk - keluar = saldo.
qint64 StokLedger::openingBalance(Database& db, qint64 idBarang, const QString& kodeItem, double stok,
                                  const QString& satuanDasar, const QString& waktu) {
    // stok_akhir and qty_konversi keep their defaults on this kind.
    return db.insert(kTable, {
                                 {"id_barang", idBarang},
                                 {"jenis_transaksi", QStringLiteral("SA")},
                                 {"no_transaksi", QStringLiteral("SA-") + kodeItem},
                                 {"keterangan", QStringLiteral("Saldo Awal (Input Barang Baru)")},
                                 {"masuk", stok},
                                 {"keluar", 0.0},
                                 {"saldo", stok},
                                 {"nama_pihak", QStringLiteral("-")},
                                 {"qty", stok},
                                 {"satuan", satuanDasar.isNull() ? QStringLiteral("") : satuanDasar},
                                 {"created_at", waktu},
                                 {"komputer", AppSettings::namaKomputer()},
                             });
}

// Unlike openingBalance, the time and the reference come from the clock, so items imported in the
// same millisecond share a reference; stok_akhir is set here as well.
qint64 StokLedger::importOpeningBalance(Database& db, qint64 idBarang, double stok,
                                        const QString& satuanDasar) {
    // nama_pihak and qty_konversi keep their defaults on this kind.
    return db.insert(kTable, {
                                 {"id_barang", idBarang},
                                 {"jenis_transaksi", QStringLiteral("Saldo Awal")},
                                 {"no_transaksi", clockReference(QStringLiteral("SA-"))},
                                 {"keterangan", QStringLiteral("Import data dari Excel")},
                                 {"masuk", stok},
                                 {"keluar", 0.0},
                                 {"saldo", stok},
                                 {"stok_akhir", stok},
                                 {"qty", stok},
                                 {"satuan", satuanDasar.isNull() ? QStringLiteral("") : satuanDasar},
                                 {"created_at", Clock::nowTimestamp()},
                                 {"komputer", AppSettings::namaKomputer()},
                             });
}
