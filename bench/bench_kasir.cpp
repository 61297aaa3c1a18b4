// The cashier at 1 000, 10 000 and 100 000 items: a scan resolved and added to the cart, a name
// search that walks the entries, the refresh after a sale, and storing a 20-line sale. Each size
// runs on its own temporary database. Prints median and worst of each step.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <functional>

#include "../tests/support/demo_items.h"
#include "database/database_helper.h"
#include "modules/barang/controller/barang_controller.h"
#include "modules/kasir/controller/kasir_controller.h"

namespace {

QTextStream out(stdout);

// Sorts its own copy of the times. The median is element size/2 and the worst is the last element.
// When a step runs once, the median and the worst are the same run.
void report(const QString& label, QList<qint64> times) {
    std::sort(times.begin(), times.end());
    out << QStringLiteral("  %1  median %2 ms   worst %3 ms   (%4 runs)\n")
               .arg(label, -44)
               .arg(times.at(times.size() / 2) / 1e6, 8, 'f', 3)
               .arg(times.last() / 1e6, 8, 'f', 3)
               .arg(times.size());
    out.flush();
}

qint64 timed(const std::function<void()>& step) {
    QElapsedTimer t;
    t.start();
    step();
    return t.nsecsElapsed();
}

// Each size gets a fresh folder. The open database is closed first, so the next database() opens a
// new file under that folder; the folder is removed when run returns, after the close at the end.
void run(int itemCount) {
    QTemporaryDir dir;
    DatabaseHelper::instance().close();
    qputenv("LUMERA_DATA_DIR", dir.path().toUtf8());
    Database& db = DatabaseHelper::instance().database();
    const QList<BarangModel> demo = DemoItems::generate(itemCount);
    DemoItems::storeItems(db, demo);
    out << itemCount << " items\n";

    auto& items = BarangController::instance();
    auto& kasir = KasirController::instance();
    // The controllers are shared across sizes, so the cashier state left by the previous size is
    // cleared here.
    kasir.reset();
    report("loadBarang (page opening)", {timed([&] { items.loadBarang(); })});
    report("entries + barcode index built", {timed([&] { kasir.searchIndex().ensureBuilt(); })});
    out << "  entries: " << kasir.searchIndex().entryCount() << "\n";

    // Scans: item codes, pack and carton barcodes, in mixed letter case, each added to the cart.
    QRandomGenerator rng(7);
    QList<qint64> scans;
    // The case chosen cycles with i % 3. For example, i = 4 gives 1, so the pack barcode is used;
    // i = 5 gives 2, so the carton barcode is used. An empty barcode falls back to the lowered
    // item code, which tests a match that ignores letter case.
    for (int i = 0; i < 500; ++i) {
        const BarangModel& b = demo.at(rng.bounded(itemCount));
        QString code = b.kodeItem.toLower();
        if (i % 3 == 1 && !b.barcodePakRcg.isEmpty())
            code = b.barcodePakRcg;
        else if (i % 3 == 2 && !b.barcodeDus.isEmpty())
            code = b.barcodeDus;
        // The cart is emptied once it reaches 20 lines, so no scan adds to a long cart.
        if (kasir.cart().size() >= 20)
            kasir.clear();
        scans << timed([&] {
            const auto r = kasir.findBarang(code);
            // A scan must resolve to exactly one entry; any other result stops the benchmark with
            // the code and match count.
            if (r.kind != BarangSearchIndex::Kind::One)
                qFatal("scan of %s found %d entries", qPrintable(code), int(r.matches.size()));
            kasir.tambahKeKeranjang(r.matches.first(), QStringLiteral("1"));
        });
    }
    report("scan to cart (exact barcode)", scans);

    // Each word typed five times, beside its anchor: the same rule walked over the entries as they are
    // handed out, every name and barcode lowered as it is read.
    const QList<SearchEntry> entries = BarangSearchIndex::generateVirtualItems(items.catalogue());
    for (const QString& word :
         {QStringLiteral("kopi susu"), QStringLiteral("goreng%indomie"), QStringLiteral("zzz"),
          QStringLiteral("gula pasir 1kg"), QStringLiteral("898")}) {
        QList<qint64> walks;
        QList<qint64> anchors;
        qsizetype found = 0;
        qsizetype anchorFound = 0;
        for (int round = 0; round < 5; ++round) {
            walks << timed([&] { found = kasir.findBarang(word).matches.size(); });
            anchors << timed([&] {
                // A '%' splits the word into parts. An entry counts when every part is in its
                // lowered name, or every part is in its lowered barcode; a mix across the two
                // fields does not count. "goreng%indomie" needs both words in one field, while
                // "gula pasir 1kg" is a single part.
                const QStringList parts = word.split(QLatin1Char('%'));
                anchorFound = 0;
                for (const SearchEntry& e : entries) {
                    const QString name = e.barang.namaBarang.toLower();
                    const QString barcode = e.barcode.toLower();
                    bool inName = true;
                    bool inBarcode = true;
                    for (const QString& part : parts) {
                        inName = inName && name.contains(part.trimmed());
                        inBarcode = inBarcode && barcode.contains(part.trimmed());
                    }
                    anchorFound += inName || inBarcode;
                }
            });
        }
        // The reported count comes from the last of the five rounds.
        report(QStringLiteral("search \"%1\" (%2 entries)").arg(word).arg(found), walks);
        report(QStringLiteral("  anchor (%1 entries)").arg(anchorFound), anchors);
    }

    // Storing a 20-line sale, then the refresh of the sold items that follows it.
    QList<qint64> sales;
    QList<qint64> refreshes;
    for (int s = 0; s < 15; ++s) {
        // Each sale has 20 random lines at the base retail price and base unit. The payment equals
        // the total exactly, so no change is due.
        SimpanTransaksiInput in;
        QList<qint64> ids;
        for (int i = 0; i < 20; ++i) {
            CartItemModel line;
            line.barang = items.items().at(rng.bounded(itemCount));
            line.qty = 1 + rng.bounded(3);
            line.harga = line.barang.hargaDasarEcer;
            line.satuan = line.barang.satuanDasar;
            in.items << line;
            in.total += line.subtotal();
            ids << *line.barang.id;
        }
        in.bayar = in.total;
        sales << timed([&] {
            if (!kasir.simpanTransaksi(in))
                qFatal("sale not stored");
        });
        // The refresh is timed together with rebuilding the search index, since the cashier needs
        // both after a sale.
        refreshes << timed([&] {
            items.refreshBarang(ids);
            kasir.searchIndex().ensureBuilt();
        });
    }
    report("store a 20-line sale (one transaction)", sales);
    report("refresh sold items + index after a sale", refreshes);
    report("page opening after the sales (reads no list whole)", {timed([&] {
               items.loadBarang();
               kasir.searchIndex().ensureBuilt();
           })});
    // Clearing the kept catalogue forces the next load to read everything, as the label's
    // comparison needs.
    items.reset();
    report("full loadBarang + index (what a reload costs)", {timed([&] {
               items.loadBarang();
               kasir.searchIndex().ensureBuilt();
           })});
    // Both singletons are reset and the database closed, so the next size starts from nothing.
    kasir.reset();
    items.reset();
    DatabaseHelper::instance().close();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    qputenv("LUMERA_INITIAL_OWNER_PASSWORD", "bench");
    for (int count : {1000, 10000, 100000})
        run(count);
    return 0;
}
