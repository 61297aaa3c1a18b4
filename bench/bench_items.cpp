// Loads and searches a shop of 100 000 items and 20 000 members through the repositories and the
// shared controllers, on a temporary database. Prints the median of several runs of each step.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <functional>

#include "../tests/support/demo_items.h"
#include "database/database_helper.h"
#include "modules/barang/controller/barang_controller.h"
#include "modules/member/controller/member_controller.h"
#include "repository/barang_repository.h"
#include "repository/stok_ledger.h"

namespace {

QTextStream out(stdout);

// Runs the step `runs` times and prints the middle of the sorted times. With 5 runs that is index
// 2, the third fastest; with an even count it is the upper of the two middle runs. The printed
// result is what the last run returned.
void measure(const QString& label, int runs, const std::function<int()>& step) {
    QList<qint64> times;
    int result = 0;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        result = step();
        times << t.nsecsElapsed();
    }
    std::sort(times.begin(), times.end());
    out << QStringLiteral("%1  %2 ms  (result %3)\n")
               .arg(label, -42)
               .arg(times.at(times.size() / 2) / 1e6, 9, 'f', 2)
               .arg(result);
    out.flush();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    // Both variables are set before the first database() call, so the shop database is created in
    // the temporary folder and disappears with it.
    qputenv("LUMERA_DATA_DIR", dir.path().toUtf8());
    qputenv("LUMERA_INITIAL_OWNER_PASSWORD", "bench");
    Database& db = DatabaseHelper::instance().database();

    const int itemCount = 100000;
    const int memberCount = 20000;
    QElapsedTimer t;
    t.start();
    DemoItems::storeItems(db, DemoItems::generate(itemCount));
    DemoItems::storeMembers(db, DemoItems::generateMembers(memberCount));
    out << "generated and stored " << itemCount << " items and " << memberCount << " members in "
        << t.elapsed() << " ms\n";

    auto& repo = BarangRepository::instance();
    auto& items = BarangController::instance();
    auto& members = MemberController::instance();
    measure("BarangRepository::getAll", 5, [&] { return int(repo.getAll().size()); });
    measure("BarangController::loadBarang (+ id index)", 5, [&] {
        items.loadBarang();
        return int(items.items().size());
    });
    measure("BarangController::search(\"kopi\") keystroke", 5, [&] {
        items.search("kopi");
        return int(items.items().size());
    });
    measure("BarangController::search(\"BRG09999\") scan", 9, [&] {
        items.search("BRG09999");
        return int(items.items().size());
    });
    // The two searches above leave items() holding only their matches, so the whole list is loaded
    // again before the id lookups.
    items.loadBarang();
    measure("BarangController::findById x100000", 5, [&] {
        int found = 0;
        // The items were stored into an empty database, so ids 1 to itemCount are expected to
        // exist. A result below 100000 means some lookups missed.
        for (qint64 id = 1; id <= itemCount; ++id)
            found += items.findById(id).has_value();
        return found;
    });
    measure("BarangRepository::isKodeItemExists", 9, [&] { return int(repo.isKodeItemExists("BRG054321")); });
    // Items 997, 1994, …, 19940 each get one sale ledger row, all inside a single db.transaction.
    // The result counts the applies that returned a value, so 20 means every row was written.
    measure("sale of 20 lines with ledger rows (1 transaction)", 9, [&] {
        return int(db.transaction([&] {
            int n = 0;
            for (qint64 id = 1; id <= 20; ++id) {
                n += StokLedger::apply(db, StokLedger::sale(id * 997, 1, "PCS", 1, "N-1", QString(),
                                                            "2025-03-05T09:07:00.000"))
                         .has_value();
            }
            return n;
        }));
    });
    items.loadBarang();
    // The ids refreshed here are the same 20 that the sale step above touched.
    measure("BarangController::refreshBarang(20 sold items)", 9, [&] {
        QList<qint64> sold;
        for (qint64 id = 1; id <= 20; ++id)
            sold << id * 997;
        items.refreshBarang(sold);
        return int(items.items().size());
    });
    measure("MemberController::loadMembers", 5, [&] {
        members.loadMembers();
        return int(members.members().size());
    });
    measure("MemberController::search(\"0812000123\")", 9, [&] {
        members.search("0812000123");
        return int(members.members().size());
    });
    DatabaseHelper::instance().close();
    return 0;
}
