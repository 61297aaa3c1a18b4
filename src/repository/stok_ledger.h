#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <optional>

class BarangModel;
class Database;

// The one writer of stock-ledger rows. Every operation that moves an item's stock (sale, purchase,
// stock adjustment, sales return) builds a Movement with one of the factories below and hands it to
// apply() inside its own transaction. apply() reads the stock stored at that moment, so a second line
// of the same item in one document starts from what the first line left, and it writes the ledger
// row and the item's new `stok` together: `saldo` and `barang.stok` always agree.
//
// Opening balances are different: the new item row already holds its stock, so only the ledger row
// is written (openingBalance, importOpeningBalance).
class StokLedger {
public:
    enum class Effect { In, Out, Set };

    // Build it with a factory; the fields are public so a caller can read what will be written.
    struct Movement {
        qint64 idBarang = 0;
        QString jenisTransaksi;
        double qty = 0;   // as entered, in `satuan`
        QString satuan;   // empty: the stored base unit of the item (or "Pcs" when it has none)
        double base = 0;  // the movement in base units
        Effect effect = Effect::In;
        bool recordKonversi = false;  // only adjustments and returns fill qty_konversi
        bool stockFirst = false;      // purchases and returns update the item before writing the row
        QString noTransaksi;
        // Set: the reference is drawn inside apply()'s transaction instead, the first of this prefix and
        // the clock's milliseconds (in the till's series) that no ledger row holds yet. Tills adjusting
        // at the same moment would otherwise write the same reference.
        QString awalanNomor;
        QString keterangan;
        QVariant namaPihak;       // a null QVariant writes NULL
        QString waktu;            // the row's created_at and the item's updated_at
        QVariantMap extraBarang;  // more item columns written with the stock (a purchase's harga_modal)
    };

    // What apply() wrote.
    struct Entry {
        qint64 id = 0;  // the new riwayat_stok row
        double stokSebelum = 0;
        double masuk = 0;
        double keluar = 0;
        double saldo = 0;     // the item's stock now
        QString noTransaksi;  // the reference the row was written with
    };

    // A sale line ("KSR"): qty in the line's unit, pengali its base units per unit; an empty member
    // name means a sale without a member ("UMUM/CASH"). waktu is the sale's timestamp.
    static Movement sale(qint64 idBarang, double qty, const QString& satuan, double pengali,
                         const QString& noFaktur, const QString& namaMember, const QString& waktu);
    // A purchase line ("BLI"); an empty supplier name means a purchase without a supplier. When
    // hargaModal is given, the item's cost price per base unit is written with the stock.
    static Movement purchase(qint64 idBarang, double qty, const QString& satuan, double pengali,
                             const QString& noFaktur, const QString& namaSupplier,
                             std::optional<double> hargaModal, const QString& waktu);
    // A stock adjustment: aksi must be "Masuk", "Keluar" or "Opname" (the caller offers only these); the
    // unit label as chosen on the screen is converted by BarangModel::pengali. Reference and
    // time come from the clock. The reason, when given, follows the kind in the row's keterangan
    // ("Update Stok: Opname - Rusak"). An opname records how far the stock was off as masuk or keluar.
    static Movement adjustment(const BarangModel& item, const QString& aksi, const QString& satuan,
                               double qty, const QString& alasan = QString());
    // A stock take's line ("Opname", reason "Stock Opname"): qtyHitung base units were counted and the
    // stock becomes target, the count carried over the movements written since the item was counted.
    // The reference is the session's number; the row is written under the item's stored base unit.
    static Movement stockTake(qint64 idBarang, double qtyHitung, double target, const QString& noOpname,
                              const QString& waktu);
    // A sales return ("Retur") of baseQty base units, written under the item's stored base unit.
    static Movement salesReturn(qint64 idBarang, double baseQty, const QString& noFaktur,
                                const QString& waktu);

    // Applies the movement inside the caller's transaction (or its own when there is none). Returns
    // nothing, and writes nothing, when the item row does not exist: a sale should then fail, a
    // return skips the item. A stock may go below zero; nothing here refuses it.
    static std::optional<Entry> apply(Database& db, const Movement& movement);
    // Before the lines of one document are applied: their items' rows, locked in one order, so that
    // two documents sharing items cannot each hold one the other waits for.
    static void lockItems(Database& db, QList<qint64> idBarang);

    // "SA": the row of an item created with stock (reference "SA-" + its code). Returns the row id.
    static qint64 openingBalance(Database& db, qint64 idBarang, const QString& kodeItem, double stok,
                                 const QString& satuanDasar, const QString& waktu);
    // "Saldo Awal": the row of an item imported from CSV with stock (reference "SA-" + milliseconds).
    static qint64 importOpeningBalance(Database& db, qint64 idBarang, double stok,
                                       const QString& satuanDasar);

    // The stored form of a reference built from the clock: prefix + milliseconds since 1970 UTC.
    static QString clockReference(const QString& prefix);
};
