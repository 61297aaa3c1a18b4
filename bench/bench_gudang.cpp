// The stock take and the expiry list on a shop of 100 000 items with 500 000 ledger rows and 5 000 dated
// purchase lots. Beside each figure, its anchor in the same run: a scan beside the stock page's own save
// of one adjustment and its lookup over the shared item list, the expiry list's page beside the same answer
// worked out with one query per item, the cashier's expiry check beside the cashier's own scan lookup.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>
#include <memory>

#include "../tests/support/demo_items.h"
#include "../tests/support/fixed_clock.h"
#include "bench_timing.h"
#include "core/config/session_manager.h"
#include "core/platform/clock.h"
#include "database/database_helper.h"
#include "modules/barang/controller/barang_controller.h"
#include "modules/barang/controller/kedaluwarsa_controller.h"
#include "modules/kasir/controller/kasir_controller.h"
#include "modules/stok/controller/stok_controller.h"
#include "modules/stok/controller/stok_opname_controller.h"
#include "modules/stok/model/opname_list_model.h"

namespace {

QTextStream& out = benchOut();

// Ledger rows spread over the items, one in twenty a purchase.
void fillLedger(Database& db, int rows, int items) {
    db.execute(
        QStringLiteral(
            "INSERT INTO riwayat_stok (id_barang, jenis_transaksi, qty, satuan, no_transaksi, keterangan, "
            "masuk, keluar, saldo, nama_pihak, stok_akhir, created_at) "
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
            "SELECT (i * 7919) % ? + 1, CASE i % 20 WHEN 0 THEN 'BLI' ELSE 'KSR' END, 1 + i % 5, 'PCS', "
            "'N-' || i, 'Penjualan Kasir', CASE WHEN i % 20 = 0 THEN 10 + i % 40 ELSE 0 END, "
            "CASE WHEN i % 20 = 0 THEN 0 ELSE 1 + i % 5 END, i % 500, 'UMUM/CASH', i % 500, "
            "strftime('%Y-%m-%dT%H:%M:%S', 1609459200 + i * 120, 'unixepoch') || '.000' FROM n"),
        {rows, items});
    // The newest 5 000 purchases carry a date from two months ago to three months ahead.
    db.execute(QStringLiteral(
        "INSERT INTO detail_pembelian (no_faktur, id_barang, qty, satuan, harga_modal, subtotal, pengali, "
        "tgl_kedaluwarsa, batch, id_riwayat) SELECT 'B-' || id, id_barang, masuk, 'PCS', 1000, 1000 * masuk, "
        "1, "
        "date('2025-03-05', ((id % 150) - 60) || ' days'), 'L' || id, id FROM riwayat_stok WHERE "
        "jenis_transaksi = 'BLI' ORDER BY id DESC LIMIT 5000"));
    db.execute(QStringLiteral("ANALYZE"));
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    qputenv("LUMERA_DATA_DIR", dir.path().toUtf8());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    SessionManager::init();
    SessionManager::loginUser(1, QStringLiteral("Bench"), QStringLiteral("OWNER"));
    Clock::install(std::make_unique<FixedClock>(QDateTime(QDate(2025, 3, 5), QTime(10, 0))));
    const int itemCount = 100000;
    Database& db = DatabaseHelper::instance().database();
    DemoItems::storeItems(db, DemoItems::generate(itemCount));
    fillLedger(db, 500000, itemCount);
    out << QStringLiteral("%1 items, %2 ledger rows, %3 dated lots\n")
               .arg(itemCount)
               .arg(db.scalar(QStringLiteral("SELECT COUNT(*) FROM riwayat_stok")).toLongLong())
               .arg(db.scalar(QStringLiteral("SELECT COUNT(*) FROM detail_pembelian")).toLongLong());
    BarangController::instance().loadBarang();
    const KatalogBarang& items = BarangController::instance().items();

    // --- Stock take ---
    auto& opname = StokOpnameController::instance();
    const qint64 id = opname.mulai(StokOpnameController::Lingkup::Semua, QString())->id;
    int next = 0;
    auto kode = [&] { return items.at((next++ * 37) % items.size()).kodeItem; };
    benchRow("stock take: one scan (exact code found, count stored), median of 200", medianMs(200, [&] {
                 const auto found = opname.cari(kode());
                 opname.hitung(id, *found.first().barang.id, 1, found.first().pengali, true);
             }));
    // The same kind of work on the stock page: one adjustment, a single write of its own.
    benchRow("  anchor: one stock adjustment stored (the stock page's save), median of 50", medianMs(50, [&] {
                 const BarangModel& item = items.at((next++ * 37) % items.size());
                 StokController::instance().prosesStok(item, QStringLiteral("Masuk"), item.satuanDasar, 1);
             }));
    benchRow("  anchor: the stock page's lookup of one code in the item list, median of 20",
             medianMs(20, [&] { StokController::cariBarang(items, kode()); }));
    OpnameListModel dihitung(OpnameListModel::Jenis::Dihitung);
    OpnameListModel belum(OpnameListModel::Jenis::BelumDihitung);
    benchRow("stock take: the counted list's first page again after a scan, median of 20",
             medianMs(20, [&] { dihitung.reload(id); }));
    benchRow("stock take: the uncounted list's first page, median of 20",
             medianMs(20, [&] { belum.reload(id); }));
    benchRow("stock take: uncounted items counted (once, when the dialog opens)",
             medianMs(5, [&] { opname.jumlahBelumDihitung(id); }));
    // 800 more counts, then the posting of the 1 000 counted items in one transaction.
    for (int i = 0; i < 800; ++i) {
        const auto found = opname.cari(kode());
        opname.hitung(id, *found.first().barang.id, 2, 1, false);
    }
    out << "    counted items: " << opname.jumlahDihitung(id).value_or(0) << "\n";
    benchRow("stock take: posting the session (one transaction)", onceMs([&] { opname.posting(id, false); }));

    // --- Expiry ---
    auto& exp = KedaluwarsaController::instance();
    const QDate hariIni(2025, 3, 5);
    int lots = 0;
    benchRow("expiry list: first page of 200 lots (one statement), median of 10", medianMs(10, [&] {
                 lots = int(exp.daftar(hariIni, 30, KedaluwarsaController::Saring::Semua, 200)->size());
             }));
    out << "    lots on the page: " << lots << "\n";
    // The anchor: the same lots, each item's remainder worked out with a query of its own.
    benchRow(
        "  anchor: the same page with one query per item, median of 3", medianMs(3, [&] {
            const auto rows = db.rawQuery(
                QStringLiteral(
                    "SELECT id, CAST(id_barang AS INTEGER) AS id_barang, id_riwayat FROM detail_pembelian "
                    "WHERE tgl_kedaluwarsa <= ? ORDER BY tgl_kedaluwarsa, id LIMIT 200"),
                {hariIni.addDays(30).toString(Qt::ISODate)});
            for (const QVariantMap& r : rows)
                db.scalar(QStringLiteral(
                              "SELECT (SELECT stok FROM barang WHERE id = ?) - COALESCE(SUM(masuk), 0) FROM "
                              "riwayat_stok WHERE id_barang = ? AND id > ?"),
                          {r.value("id_barang"), r.value("id_barang"), r.value("id_riwayat")});
        }));
    const qint64 denganLot =
        db.scalar(QStringLiteral(
                      "SELECT CAST(id_barang AS INTEGER) FROM detail_pembelian WHERE tgl_kedaluwarsa < ? "
                      "LIMIT 1"),
                  {hariIni.toString(Qt::ISODate)})
            .toLongLong();
    const qint64 tanpaLot = *items.first().id;
    benchRow("cashier: expiry check of an item without dated lots, median of 200",
             medianMs(200, [&] { exp.kedaluwarsaBarang(tanpaLot, hariIni); }));
    benchRow("cashier: expiry check of an item with an expired lot, median of 200",
             medianMs(200, [&] { exp.kedaluwarsaBarang(denganLot, hariIni); }));
    KasirController::instance().searchIndex().ensureBuilt();
    benchRow("  anchor: the cashier's own lookup of one scanned code, median of 200",
             medianMs(200, [&] { KasirController::instance().findBarang(kode()); }));
    DatabaseHelper::instance().close();
    return 0;
}
