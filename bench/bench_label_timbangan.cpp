// Scale labels at the cashier and the price-label lists on a shop of 100 000 items. A label is
// resolved through the same barcode index as an item's own code, so its lookup is measured beside the
// exact-code lookup (the anchor); the label queue and the price history read one page, measured
// beside the full catalogue read that the items page does when it opens (the anchor).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <functional>

#include "../tests/support/demo_items.h"
#include "core/util/barcode.h"
#include "database/database_helper.h"
#include "modules/barang/controller/barang_controller.h"
#include "modules/barang/model/antrian_label_model.h"
#include "modules/barang/model/riwayat_harga_table_model.h"
#include "modules/kasir/controller/kasir_controller.h"
#include "modules/pengaturan/controller/pengaturan_controller.h"
#include "repository/riwayat_harga_repository.h"

namespace {

QTextStream out(stdout);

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

QString label(const QString& kode, int gram) {
    const QString twelve =
        QStringLiteral("20") + kode + QStringLiteral("%1").arg(gram, 4, 10, QLatin1Char('0'));
    return twelve + QString::number(*Barcode::ean13CheckDigit(twelve));
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    qputenv("LUMERA_INITIAL_OWNER_PASSWORD", "bench");
    const int itemCount = 100000;
    QTemporaryDir dir;
    qputenv("LUMERA_DATA_DIR", dir.path().toUtf8());
    Database& db = DatabaseHelper::instance().database();
    QList<BarangModel> demo = DemoItems::generate(itemCount);
    // In-store codes of six digits, as a label scale with the 2 + 6 + 4 + 1 layout prints them.
    for (int i = 0; i < demo.size(); ++i)
        demo[i].kodeItem = QStringLiteral("%1").arg(i + 1, 6, 10, QLatin1Char('0'));
    DemoItems::storeItems(db, demo);
    db.execute(QStringLiteral("UPDATE pengaturan SET label_timbangan = '20:B:6' WHERE id = 1"));
    out << itemCount << " items\n";

    auto& items = BarangController::instance();
    auto& kasir = KasirController::instance();
    report("loadBarang (anchor: whole catalogue)", {timed([&] { items.loadBarang(); })});
    kasir.searchIndex().ensureBuilt();

    QRandomGenerator rng(7);
    QList<qint64> exact;
    QList<qint64> scale;
    for (int i = 0; i < 500; ++i) {
        const QString kode = demo.at(rng.bounded(itemCount)).kodeItem;
        exact << timed([&] {
            if (kasir.findBarang(kode).kind != BarangSearchIndex::Kind::One)
                qFatal("exact code not found");
        });
        const QString code = label(kode, 1 + rng.bounded(9999));
        scale << timed([&] {
            const auto r = kasir.findBarang(code);
            if (r.kind != BarangSearchIndex::Kind::One || !r.matches.first().qtyLabel)
                qFatal("label not resolved");
        });
    }
    report("findBarang exact code (anchor)", exact);
    report("findBarang scale label", scale);

    // Every item repriced by an import: the whole catalogue waits in the label queue, and one item
    // carries a long history.
    db.transaction([&] {
        for (int i = 1; i <= itemCount; ++i)
            RiwayatHargaRepository::antrikan(db, i, QStringLiteral("2025-03-05T09:00:00.000"));
        for (int i = 0; i < 5000; ++i)
            RiwayatHargaRepository::catat(db, 1, {{QStringLiteral("harga_dasar_ecer"), 1000 + i}},
                                          {{QStringLiteral("harga_dasar_ecer"), 1001 + i}},
                                          QStringLiteral("Import CSV"),
                                          QStringLiteral("2025-03-05T09:00:00.000"));
    });
    QList<qint64> queuePage;
    QList<qint64> historyPage;
    for (int i = 0; i < 20; ++i) {
        AntrianLabelModel queue;
        queuePage << timed([&] { queue.muatUlang(); });
        RiwayatHargaTableModel history;
        historyPage << timed([&] { history.setBarang(1); });
    }
    report("label queue, first page of 100 000", queuePage);
    report("price history, first page of 5 000", historyPage);
    kasir.reset();
    items.reset();
    DatabaseHelper::instance().close();
    return 0;
}
