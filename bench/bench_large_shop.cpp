// A shop of 100 000 items, 20 000 members and five years of sales (270 000 sales, about 1.4 million
// sale lines and as many ledger rows), and what the cashier feels of it: the catalogue read at page
// opening, page openings after the program's own writes and after another program's, storing a
// 20-line sale, the member refresh after a sale, the first open of an older file that lacks the
// lookup indexes, and the start to a visible cashier window. Each row stands beside its anchor,
// measured in the same run: the same statements stepped through the sqlite3 C API.
//
// The generated shop is kept (in $LUMERA_BENCH_SHOP, else the temporary folder) and reused by later
// runs; every run works on its own copy.
#include <sqlite3.h>
#include <sys/resource.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSettings>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <QWindow>
#include <algorithm>
#include <functional>

#include "../tests/support/demo_items.h"
#include "core/config/session_manager.h"
#include "core/config/startup.h"
#include "database/database_helper.h"
#include "modules/barang/controller/barang_controller.h"
#include "modules/kasir/controller/kasir_controller.h"
#include "modules/member/controller/member_controller.h"
#include "repository/barang_repository.h"
#include "repository/stok_ledger.h"
#include "routes/main_window.h"

namespace {

QTextStream out(stdout);

// Sizes of the generated shop. fillSales derives sale times, member numbers and item ids from
// these, and catalogueRead stops the run unless exactly kItems rows come back.
constexpr int kItems = 100000;
constexpr int kMembers = 20000;
constexpr int kSales = 270000;

double ms(qint64 ns) {
    return ns / 1e6;
}

qint64 timed(const std::function<void()>& step) {
    QElapsedTimer t;
    t.start();
    step();
    return t.nsecsElapsed();
}

// Sorts its own copy and takes the element at size/2. For odd counts such as 7 or 31 this is the
// middle (index 3 or 15); for even counts it is the upper of the two middle values. The list must
// not be empty.
qint64 median(QList<qint64> times) {
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

// Prints the program's figure and, only when an anchor above zero is given, the anchor and the
// ratio. For example, 30 ms against 20 ms prints a ratio of 1.50.
void row(const QString& what, qint64 value, const QString& anchorName = {}, qint64 anchor = 0) {
    out << QStringLiteral("  %1 %2 ms").arg(what, -52).arg(ms(value), 9, 'f', 2);
    if (anchor > 0)
        out << QStringLiteral("   | %1 %2 ms   ratio %3")
                   .arg(anchorName, -30)
                   .arg(ms(anchor), 8, 'f', 2)
                   .arg(double(value) / double(anchor), 5, 'f', 2);
    out << "\n";
    out.flush();
}

// Reads the VmRSS line of the process's status file and returns its number in kB. For "VmRSS:
// 123456 kB" the text after the colon is trimmed and split, giving 123456. Returns -1 when the
// file cannot be opened or has no such line.
long rssKb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

// ---- the C-API anchors -------------------------------------------------------------------------

sqlite3* openRaw(const QString& path) {
    // Opens read-write without the create flag, so a missing file fails and ends the run.
    // synchronous=FULL matches the durability named in the store row's label.
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        qFatal("cannot open %s", qPrintable(path));
    sqlite3_exec(h, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    return h;
}

sqlite3_stmt* prepareRaw(sqlite3* h, const char* sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(h, sql, -1, &s, nullptr) != SQLITE_OK)
        qFatal("prepare: %s", sqlite3_errmsg(h));
    return s;
}

// Any result other than SQLITE_DONE ends the run. The reset lets the same prepared statement be
// bound and stepped again; its earlier bindings stay until they are rebound.
void stepDone(sqlite3* h, sqlite3_stmt* s) {
    if (sqlite3_step(s) != SQLITE_DONE)
        qFatal("step: %s", sqlite3_errmsg(h));
    sqlite3_reset(s);
}

// The catalogue's SELECT stepped to the end, every cell fetched by its type.
qint64 rawCatalogueRead(sqlite3* h, const QByteArray& sql) {
    // The prepare and finalize happen inside the timed step, so the anchor pays for compiling the
    // statement as the program's read does.
    return timed([&] {
        sqlite3_stmt* s = prepareRaw(h, sql.constData());
        const int columns = sqlite3_column_count(s);
        qint64 sink = 0;
        while (sqlite3_step(s) == SQLITE_ROW) {
            for (int c = 0; c < columns; ++c) {
                switch (sqlite3_column_type(s, c)) {
                    case SQLITE_INTEGER:
                        sink += sqlite3_column_int64(s, c);
                        break;
                    case SQLITE_FLOAT:
                        sink += qint64(sqlite3_column_double(s, c));
                        break;
                    case SQLITE_NULL:
                        break;
                    default:
                        // Text and blob cells are fetched as well as sized, so their bytes are
                        // actually read.
                        sink += sqlite3_column_bytes(s, c) + (sqlite3_column_text(s, c) ? 1 : 0);
                }
            }
        }
        sqlite3_finalize(s);
        // Gives the summed cells an observable use, so the fetches cannot be treated as work
        // without effect.
        if (sink == 42)
            out << "";
    });
}

// The statements a 20-line member sale runs, prepared once on their own connection, as the program's
// connection runs them: the invoice check, the sale row, per line the detail row, the stock read, the
// ledger row and the stock update, then the member's read and update.
class RawSale {
public:
    // All ten statements are prepared once here and reused by every store call, so the replay pays
    // only for binding and stepping.
    explicit RawSale(sqlite3* h) : m_h(h) {
        m_begin = prepareRaw(h, "BEGIN IMMEDIATE");
        m_commit = prepareRaw(h, "COMMIT");
        m_check = prepareRaw(h, "SELECT 1 FROM transaksi WHERE no_faktur = ?");
        m_sale = prepareRaw(h,
                            "INSERT INTO transaksi (bayar, catatan, created_at, grand_total, id_member, "
                            "kembalian, nama_kasir, nama_member, no_faktur, tanggal, total_item, total_qty) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        m_detail = prepareRaw(h,
                              "INSERT INTO detail_transaksi (harga_jual, id_barang, id_transaksi, qty, "
                              "satuan, subtotal) VALUES (?, ?, ?, ?, ?, ?)");
        m_stock = prepareRaw(h, "SELECT stok, satuan_dasar FROM barang WHERE id = ?");
        m_ledger = prepareRaw(h,
                              "INSERT INTO riwayat_stok (created_at, id_barang, jenis_transaksi, keluar, "
                              "keterangan, masuk, nama_pihak, no_transaksi, qty, saldo, satuan, stok_akhir) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        m_update = prepareRaw(h, "UPDATE barang SET stok = ?, updated_at = ? WHERE id = ?");
        m_member = prepareRaw(h, "SELECT kasbon, total_belanja, poin FROM members WHERE no_wa = ?");
        m_memberUpdate = prepareRaw(h,
                                    "UPDATE members SET kasbon = ?, poin = ?, total_belanja = ?, "
                                    "updated_at = ? WHERE no_wa = ?");
    }
    ~RawSale() {
        for (sqlite3_stmt* s : {m_begin, m_commit, m_check, m_sale, m_detail, m_stock, m_ledger, m_update,
                                m_member, m_memberUpdate})
            sqlite3_finalize(s);
    }

    void store(const QString& noFaktur, const QList<CartItemModel>& lines, const QString& noWa) {
        const QByteArray faktur = noFaktur.toUtf8();
        const QByteArray member = noWa.toUtf8();
        const char* waktu = "2026-01-01T10:00:00.000";
        // BEGIN IMMEDIATE takes the write lock at the start, and COMMIT at the end makes the whole
        // sale one transaction.
        stepDone(m_h, m_begin);
        // Text that lives in local QByteArrays is bound with SQLITE_TRANSIENT so SQLite copies it.
        // Literals that outlive the call are bound with SQLITE_STATIC.
        sqlite3_bind_text(m_check, 1, faktur.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(m_check);
        sqlite3_reset(m_check);
        // Paid equals the grand total, so the change bound below is 0.
        double total = 0;
        for (const CartItemModel& l : lines)
            total += l.subtotal();
        sqlite3_bind_double(m_sale, 1, total);
        sqlite3_bind_text(m_sale, 2, "", -1, SQLITE_STATIC);
        sqlite3_bind_text(m_sale, 3, waktu, -1, SQLITE_STATIC);
        sqlite3_bind_double(m_sale, 4, total);
        sqlite3_bind_text(m_sale, 5, member.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(m_sale, 6, 0);
        sqlite3_bind_text(m_sale, 7, "Bench", -1, SQLITE_STATIC);
        sqlite3_bind_text(m_sale, 8, "Member", -1, SQLITE_STATIC);
        sqlite3_bind_text(m_sale, 9, faktur.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(m_sale, 10, waktu, -1, SQLITE_STATIC);
        sqlite3_bind_int(m_sale, 11, int(lines.size()));
        sqlite3_bind_double(m_sale, 12, double(lines.size()));
        stepDone(m_h, m_sale);
        // The new sale's rowid becomes the id_transaksi of every detail row inserted in the loop.
        const qint64 idTransaksi = sqlite3_last_insert_rowid(m_h);
        for (const CartItemModel& l : lines) {
            const qint64 id = *l.barang.id;
            const QByteArray satuan = l.satuan.toUtf8();
            sqlite3_bind_double(m_detail, 1, l.harga);
            sqlite3_bind_int64(m_detail, 2, id);
            sqlite3_bind_int64(m_detail, 3, idTransaksi);
            sqlite3_bind_double(m_detail, 4, l.qty);
            sqlite3_bind_text(m_detail, 5, satuan.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(m_detail, 6, l.subtotal());
            stepDone(m_h, m_detail);
            sqlite3_bind_int64(m_stock, 1, id);
            // If the item row is missing, the stock read finds no row and the balance is computed
            // from 0.
            double stok = 0;
            if (sqlite3_step(m_stock) == SQLITE_ROW)
                stok = sqlite3_column_double(m_stock, 0);
            sqlite3_reset(m_stock);
            // The balance after the sale, in base units. For example, stock 100 minus qty 2 of a
            // unit with multiplier 12 gives 76, written to the ledger and to the item.
            const double saldo = stok - l.qty * l.pengali;
            sqlite3_bind_text(m_ledger, 1, waktu, -1, SQLITE_STATIC);
            sqlite3_bind_int64(m_ledger, 2, id);
            sqlite3_bind_text(m_ledger, 3, "KSR", -1, SQLITE_STATIC);
            sqlite3_bind_double(m_ledger, 4, l.qty * l.pengali);
            sqlite3_bind_text(m_ledger, 5, "Penjualan Kasir", -1, SQLITE_STATIC);
            sqlite3_bind_double(m_ledger, 6, 0);
            sqlite3_bind_text(m_ledger, 7, "Member", -1, SQLITE_STATIC);
            sqlite3_bind_text(m_ledger, 8, faktur.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(m_ledger, 9, l.qty);
            sqlite3_bind_double(m_ledger, 10, saldo);
            sqlite3_bind_text(m_ledger, 11, satuan.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(m_ledger, 12, saldo);
            stepDone(m_h, m_ledger);
            sqlite3_bind_double(m_update, 1, saldo);
            sqlite3_bind_text(m_update, 2, waktu, -1, SQLITE_STATIC);
            sqlite3_bind_int64(m_update, 3, id);
            stepDone(m_h, m_update);
        }
        // A member without a row keeps all three values at 0, and the update that follows changes
        // no row. Otherwise only total_belanja grows, by the sale's total.
        sqlite3_bind_text(m_member, 1, member.constData(), -1, SQLITE_TRANSIENT);
        double kasbon = 0, belanja = 0;
        qint64 poin = 0;
        if (sqlite3_step(m_member) == SQLITE_ROW) {
            kasbon = sqlite3_column_double(m_member, 0);
            belanja = sqlite3_column_double(m_member, 1);
            poin = sqlite3_column_int64(m_member, 2);
        }
        sqlite3_reset(m_member);
        sqlite3_bind_double(m_memberUpdate, 1, kasbon);
        sqlite3_bind_int64(m_memberUpdate, 2, poin);
        sqlite3_bind_double(m_memberUpdate, 3, belanja + total);
        sqlite3_bind_text(m_memberUpdate, 4, waktu, -1, SQLITE_STATIC);
        sqlite3_bind_text(m_memberUpdate, 5, member.constData(), -1, SQLITE_TRANSIENT);
        stepDone(m_h, m_memberUpdate);
        stepDone(m_h, m_commit);
    }

private:
    sqlite3* m_h;
    sqlite3_stmt *m_begin, *m_commit, *m_check, *m_sale, *m_detail, *m_stock, *m_ledger, *m_update, *m_member,
        *m_memberUpdate;
};

// ---- the shop ----------------------------------------------------------------------------------

// Five years of sales in three statements: a sale every 584 seconds, five or six lines each on items
// spread over the catalogue, every fourth sale to a member, and the ledger row of every line.
void fillSales(Database& db) {
    // One transaction around all three inserts, so an interrupted run leaves no half-filled shop.
    db.transaction([&] {
        const QString sales = QString::number(kSales);
        const QString members = QString::number(kMembers);
        const QString items = QString::number(kItems);
        // A sale every 584 seconds from 2021-01-01: 270 000 × 584 s is about 1825 days, five
        // years. Only every fourth sale gets a member, for example n = 4 gives '0812' +
        // '00000005'. The rest have NULL in both member columns.
        db.execute(
            "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < " + sales +
            ") INSERT INTO transaksi (no_faktur, tanggal, id_member, nama_member, nama_kasir, total_item, "
            "total_qty, grand_total, bayar, kembalian, catatan, created_at) "
            "SELECT 'D-' || n, t, m, CASE WHEN m IS NULL THEN NULL ELSE 'Member' END, 'Kasir', 5, 8, "
            "40000, 50000, 10000, '', t FROM (SELECT n, strftime('%Y-%m-%dT%H:%M:%S.000', '2021-01-01', "
            "'+' || (n * 584) || ' seconds') AS t, CASE WHEN n % 4 = 0 THEN '0812' || printf('%08d', n % " +
            members + " + 1) END AS m FROM s)");
        // k runs 0 to 5, and k = 5 is kept only when the sale id divides by 5, so sales have five
        // or six lines. That is 270 000 × 5 + 54 000 = 1 404 000 lines. The item id for sale 1 and
        // k = 0 is 7919 + 1. Quantities cycle 1, 2, 3.
        db.execute(
            "WITH RECURSIVE k(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM k WHERE k < 5) "
            "INSERT INTO detail_transaksi (id_transaksi, id_barang, qty, satuan, harga_jual, subtotal) "
            "SELECT t.id, (t.id * 7919 + k * 104729) % " +
            items +
            " + 1, 1 + k % 3, 'PCS', 5000, 5000 * (1 + k % 3) FROM transaksi t, k WHERE k < 5 OR t.id % 5 = "
            "0");
        // One ledger row per sale line, dated at its sale, so the ledger ends up as large as the
        // detail table.
        db.execute(QStringLiteral(
            "INSERT INTO riwayat_stok (id_barang, jenis_transaksi, qty, satuan, no_transaksi, keterangan, "
            "masuk, keluar, saldo, nama_pihak, stok_akhir, created_at) "
            "SELECT d.id_barang, 'KSR', d.qty, d.satuan, t.no_faktur, 'Penjualan Kasir', 0, d.qty, 100, "
            "'UMUM/CASH', 100, t.tanggal FROM detail_transaksi d JOIN transaksi t ON t.id = d.id_transaksi"));
        db.execute(QStringLiteral("UPDATE pengaturan SET nama_toko = 'Toko Bench'"));
    });
}

// Returns the kept shop file, generating it only when it is absent. Later runs reuse it as it is,
// so changing the sizes above needs the old file removed.
QString shopFile() {
    const QString dir = qEnvironmentVariableIsSet("LUMERA_BENCH_SHOP")
                            ? qEnvironmentVariable("LUMERA_BENCH_SHOP")
                            : QDir::temp().filePath(QStringLiteral("lumera-bench-shop"));
    QDir().mkpath(dir);
    const QString path = QDir(dir).filePath(QStringLiteral("shop.db"));
    if (QFile::exists(path))
        return path;
    out << "Generating the shop (once) in " << dir << " ...\n";
    out.flush();
    QTemporaryDir work;
    // The helper is closed before the data folder is switched, so the generation opens a new file
    // in the work folder.
    DatabaseHelper::instance().close();
    qputenv("LUMERA_DATA_DIR", work.path().toUtf8());
    const qint64 took = timed([&] {
        Database& db = DatabaseHelper::instance().database();
        DemoItems::storeItems(db, DemoItems::generate(kItems));
        DemoItems::storeMembers(db, DemoItems::generateMembers(kMembers));
        fillSales(db);
    });
    DatabaseHelper::instance().close();
    // The copy is taken after closing the helper, so the file is complete. The work folder is
    // removed when the function returns.
    QFile::copy(work.filePath(QStringLiteral("lumera.db")), path);
    out << "  generated in " << QString::number(took / 1e9, 'f', 1) << " s, "
        << QFileInfo(path).size() / (1024 * 1024) << " MB\n";
    return path;
}

// A private copy in a fresh data folder, opened as the program opens it.
struct Shop {
    // Declared before path and destroyed after the destructor body. The helper is therefore closed
    // before the folder and its copy are deleted.
    QTemporaryDir dir;
    QString path;
    // Closes any connection to an earlier copy and only then points the data folder at this one,
    // so the next database() call opens this copy.
    explicit Shop(const QString& source) {
        path = dir.filePath(QStringLiteral("lumera.db"));
        QFile::copy(source, path);
        DatabaseHelper::instance().close();
        qputenv("LUMERA_DATA_DIR", dir.path().toUtf8());
    }
    ~Shop() { DatabaseHelper::instance().close(); }
};

// Picks 20 lines from the catalogue that BarangController holds, so loadBarang must have run
// first. The same item can appear on more than one line.
QList<CartItemModel> randomLines(QRandomGenerator& rng) {
    const KatalogBarang& items = BarangController::instance().items();
    QList<CartItemModel> lines;
    for (int i = 0; i < 20; ++i) {
        CartItemModel line;
        line.barang = items.at(rng.bounded(int(items.size())));
        line.qty = 1 + rng.bounded(3);
        line.harga = line.barang.hargaDasarEcer;
        line.satuan = line.barang.satuanDasar;
        lines << line;
    }
    return lines;
}

// Needs loadMembers to have run: it draws from the member list held in memory.
MemberModel someMember(QRandomGenerator& rng) {
    const QList<MemberModel>& all = MemberController::instance().members();
    return all.at(rng.bounded(int(all.size())));
}

// A paid 20-line sale to a member, and the ids of the items it sells.
SimpanTransaksiInput someSale(QRandomGenerator& rng, QList<qint64>* ids) {
    SimpanTransaksiInput in;
    in.items = randomLines(rng);
    in.member = someMember(rng);
    for (const CartItemModel& l : in.items) {
        in.total += l.subtotal();
        *ids << *l.barang.id;
    }
    // Paid equals the total, so the sale needs no change. The ids collected above may repeat.
    in.bayar = in.total;
    return in;
}

// ---- the rows ----------------------------------------------------------------------------------

void catalogueRead(const QString& source) {
    Shop shop(source);
    Database& db = DatabaseHelper::instance().database();
    // The same columns and order as the program's catalogue read, so the C-API anchor steps the
    // identical statement.
    const QByteArray sql = "SELECT " + BarangModel::columns().join(QStringLiteral(", ")).toUtf8() +
                           " FROM barang ORDER BY nama_barang ASC, id ASC";
    sqlite3* raw = openRaw(shop.path);
    QList<qint64> fast, anchor, sorted, oldWay;
    // The four reads alternate within each of the 7 rounds, so a slow spell of the machine falls
    // on all of them alike.
    for (int i = 0; i < 7; ++i) {
        anchor << rawCatalogueRead(raw, sql);
        // Stops the run unless every generated item comes back, so a partial read cannot look
        // fast.
        fast << timed([&] {
            if (BarangRepository::instance().getAll().size() != kItems)
                qFatal("catalogue incomplete");
        });
        // NOT INDEXED and the unary + on the sort column keep the name index out of use, so this
        // row shows what a full sort costs.
        sorted << rawCatalogueRead(raw, "SELECT " + BarangModel::columns().join(", ").toUtf8() +
                                            " FROM barang NOT INDEXED ORDER BY +nama_barang");
        // How the catalogue was read before: a QVariant per cell through QSqlQuery, then the record.
        oldWay << timed([&] {
            // A forward-only query fetches each cell as a QVariant, then builds the record from
            // the filled array.
            QSqlQuery q(db.connection());
            q.setForwardOnly(true);
            q.exec(QString::fromUtf8(sql));
            QList<BarangModel> list;
            QVariant values[BarangModel::kColumnCount];
            while (q.next()) {
                for (int c = 0; c < BarangModel::kColumnCount; ++c)
                    values[c] = q.value(c);
                list.append(BarangModel::fromColumns(values));
            }
        });
    }
    sqlite3_close(raw);
    out << "Catalogue read at page opening, " << kItems << " items (median of 7)\n";
    row("BarangRepository::getAll (forEachRow + fromRow)", median(fast), "C API, same SELECT",
        median(anchor));
    row("QSqlQuery + QVariant per cell (the earlier path)", median(oldWay), "C API, same SELECT",
        median(anchor));
    row("C API with a sort instead of the name index", median(sorted));

    auto& items = BarangController::instance();
    // Reset first so loadBarang does a real first read. The memory difference taken around it
    // covers the catalogue and the search index.
    items.reset();
    const long before = rssKb();
    row("loadBarang, first read (catalogue kept)", timed([&] { items.loadBarang(); }));
    row("  + cashier search index", timed([&] { KasirController::instance().searchIndex().ensureBuilt(); }));
    out << "  resident memory for the kept catalogue and its index: " << (rssKb() - before) / 1024
        << " MB per " << kItems << " items\n";
}

void afterWrites(const QString& source) {
    Shop shop(source);
    Database& db = DatabaseHelper::instance().database();
    auto& items = BarangController::instance();
    auto& members = MemberController::instance();
    auto& kasir = KasirController::instance();
    // Clears lists held from an earlier section, since this section works on a fresh copy and must
    // read it from scratch.
    items.reset();
    members.reset();
    kasir.reset();
    SessionManager::loginUser(1, QStringLiteral("Bench"), QStringLiteral("OWNER"));
    items.loadBarang();
    members.loadMembers();
    kasir.searchIndex().ensureBuilt();
    // The catalogue-read counter before the timed sales; the difference is printed as the number
    // of full reads they caused.
    const int reads = items.catalogueReads();
    // The replay works on a copy of its own, so that neither connection's writes disturb the other's
    // pages or force the program's lists to be read again.
    QTemporaryDir replayDir;
    const QString replayPath = replayDir.filePath(QStringLiteral("replay.db"));
    QFile::copy(shop.path, replayPath);
    sqlite3* raw = openRaw(replayPath);
    RawSale replay(raw);

    QRandomGenerator rng(11);
    QList<qint64> store, anchor, refreshB, refreshM, opening;
    // 31 sales with fixed seed 11, so every run sells the same lines to the same members. Each
    // sale is replayed on the C-API copy under its own invoice number, R-0 to R-30.
    for (int s = 0; s < 31; ++s) {
        QList<qint64> ids;
        const SimpanTransaksiInput in = someSale(rng, &ids);
        store << timed([&] {
            if (!kasir.simpanTransaksi(in))
                qFatal("sale not stored");
        });
        anchor << timed([&] { replay.store(QStringLiteral("R-%1").arg(s), in.items, in.member->noWa); });
        refreshB << timed([&] {
            items.refreshBarang(ids);
            kasir.searchIndex().ensureBuilt();
        });
        refreshM << timed([&] { members.refreshMember(in.member->noWa); });
        // Keeps the index rebuilt between sales but outside the timing, so every timed refresh
        // starts from a built index.
        kasir.searchIndex().ensureBuilt();
    }
    sqlite3_close(raw);
    const int readsAfterTimedSales = items.catalogueReads();

    // Every page opening after a sale reads nothing whole.
    const int own = items.catalogueReads();
    const int ownMembers = members.memberReads();
    for (int s = 0; s < 15; ++s) {
        QList<qint64> ids;
        const SimpanTransaksiInput in = someSale(rng, &ids);
        kasir.simpanTransaksi(in);
        items.refreshBarang(ids);
        members.refreshMember(in.member->noWa);
        kasir.searchIndex().ensureBuilt();  // as the cashier does right after the sale
        // Only the page opening is timed. The sale and the refreshes that a cashier runs before it
        // stay outside the measurement.
        opening << timed([&] {
            items.loadBarang();
            members.loadMembers();
            kasir.searchIndex().ensureBuilt();
        });
    }
    const int catalogueReadsOwn = items.catalogueReads() - own;
    const int memberReadsOwn = members.memberReads() - ownMembers;
    out << "After a sale (" << kItems << " items, " << kMembers << " members; median of 31)\n";
    row("simpanTransaksi, 20 lines + member, synchronous=FULL", median(store),
        "C API replay, same statements", median(anchor));
    row("refreshBarang (the 20 sold items) + search index", median(refreshB));
    row("refreshMember (the sale's member)", median(refreshM));
    members.reset();
    // Reset first so this is a whole read of all members, for comparison with the single-member
    // refresh above.
    row("  vs loadMembers, a full read of all members", timed([&] { members.loadMembers(); }));
    row("opening /kasir after a sale: loadBarang + loadMembers + index", median(opening));
    out << "  full reads during 15 sales and page openings: catalogue " << catalogueReadsOwn << ", members "
        << memberReadsOwn << "\n";
    out << "  full catalogue reads during the 31 timed sales: " << readsAfterTimedSales - reads << "\n";

    // An item edit and a stock adjustment, then the page opening.
    BarangModel edited = items.items().at(500);
    edited.namaBarang = QStringLiteral("Zz Barang Diubah");
    const int beforeEdit = items.catalogueReads();
    row("updateBarang (rename) incl. its page reload", timed([&] { items.updateBarang(edited); }));
    // The adjustment adds 5 PCS to item 10 through the ledger on the program's own connection,
    // just before the timed page opening.
    StokLedger::apply(
        db, StokLedger::adjustment(items.items().at(10), QStringLiteral("Masuk"), QStringLiteral("PCS"), 5));
    row("opening /barang after a stock adjustment", timed([&] { items.loadBarang(); }));
    out << "  full catalogue reads for the edit and the adjustment: " << items.catalogueReads() - beforeEdit
        << "\n";
    {
        // A separate connection changes item 7's stock outside the program's own writes, so the
        // next opening is the full read named in the row.
        sqlite3* other = openRaw(shop.path);
        sqlite3_exec(other, "UPDATE barang SET stok = stok + 1 WHERE id = 7", nullptr, nullptr, nullptr);
        sqlite3_close(other);
    }
    row("opening /barang after another program's write (full)", timed([&] { items.loadBarang(); }));
    items.reset();
    members.reset();
    kasir.reset();
}

void firstOpenWithoutIndexes(const QString& source) {
    Shop shop(source);
    sqlite3* raw = openRaw(shop.path);
    // Drops the four lookup indexes on this copy only, so the next open through the helper has to
    // build them.
    for (const char* name : {"idx_barang_nama", "idx_riwayat_stok_barang", "idx_detail_transaksi_transaksi",
                             "idx_transaksi_tanggal"})
        sqlite3_exec(raw, QByteArray("DROP INDEX IF EXISTS ").append(name).constData(), nullptr, nullptr,
                     nullptr);
    // The C-API connection is closed before the helper opens the same file.
    sqlite3_close(raw);
    int calls = 0;
    // Counts the progress reports. The callback holds calls by reference, so it is cleared at the
    // end before calls goes out of scope.
    DatabaseHelper::setIndexProgress([&calls](const QString&, int, int) { ++calls; });
    out << "Opening an older file without the lookup indexes\n";
    row("first open (builds them, progress shown)", timed([&] { DatabaseHelper::instance().database(); }));
    out << "  progress reports: " << calls << "\n";
    DatabaseHelper::instance().close();
    calls = 0;
    row("next open", timed([&] { DatabaseHelper::instance().database(); }));
    out << "  progress reports: " << calls << "\n";
    DatabaseHelper::setIndexProgress({});
}

// The start of the program as main() does it, in a child process of its own, up to the cashier
// window on screen; prints the milliseconds since the process began and the resident memory then.
int startupChild() {
    QElapsedTimer t;
    t.start();
    // The child builds its own argument list with the program's name only, so the --startup-child
    // flag never reaches the application object.
    int argc = 1;
    char name[] = "bench_large_shop";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    SessionManager::init();
    const QString route = Startup::chooseInitialRoute();
    MainWindow window(route);
    window.show();
    // Turns the event loop in steps of at most 5 ms until the window has a native handle and is
    // exposed. One more turn lets pending paints run before the clock is read.
    while (!window.windowHandle() || !window.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCoreApplication::processEvents();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // User plus system time in milliseconds. For example, 1 s 600 000 µs of user time and 0 s 500
    // 000 µs of system time give 1000 + 1100 = 2100.
    const qint64 cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000 +
                         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
    // One line, READY route elapsed-ms rss-kB cpu-ms, split on spaces by coldStart, so the route
    // must contain no space.
    out << "READY " << route << " " << t.elapsed() << " " << rssKb() << " " << cpuMs << "\n";
    out.flush();
    return 0;
}

void coldStart(const QString& source, bool emptyCatalogue) {
    Shop shop(source);
    // Emptying barang on this copy gives the start of a shop without items, measured the same way.
    if (emptyCatalogue) {
        sqlite3* raw = openRaw(shop.path);
        sqlite3_exec(raw, "DELETE FROM barang", nullptr, nullptr, nullptr);
        sqlite3_close(raw);
    }
    QTemporaryDir config;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LUMERA_DATA_DIR"), shop.dir.path());
    // A private config folder for the child, so its settings come from the session written below
    // and not from the user's own.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")) && !env.contains(QStringLiteral("DISPLAY")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The saved session of a logged-in cashier.
    {
        // The block ends before the child starts, so the settings object is destroyed and its
        // values are written out first.
        QSettings s(config.filePath(QStringLiteral("Lumera/Lumera.conf")), QSettings::IniFormat);
        s.setValue(QStringLiteral("isLoggedIn"), true);
        s.setValue(QStringLiteral("userId"), 1);
        s.setValue(QStringLiteral("userNama"), QStringLiteral("Owner Toko"));
        s.setValue(QStringLiteral("userRole"), QStringLiteral("OWNER"));
    }
    // Opening once here builds any missing lookup indexes, so no child start includes building
    // them.
    DatabaseHelper::instance().database();  // lookup indexes in place, as after the first start
    DatabaseHelper::instance().close();
    QList<qint64> wall, inside, cpu;
    long rss = 0;
    QString route;
    for (int i = 0; i < 5; ++i) {
        QProcess child;
        child.setProcessEnvironment(env);
        QElapsedTimer t;
        t.start();
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--startup-child")});
        child.waitForFinished(60000);
        // Only the child's last output line is parsed. A missing line or fewer than five fields
        // ends the run and shows the child's error output.
        const QList<QByteArray> ready = child.readAllStandardOutput().trimmed().split('\n').last().split(' ');
        if (ready.size() < 5 || ready.at(0) != "READY")
            qFatal("startup child failed: %s", child.readAllStandardError().constData());
        wall << t.nsecsElapsed();
        route = QString::fromUtf8(ready.at(1));
        // The child reports milliseconds; they are turned into nanoseconds so median and row treat
        // them like the other timings. The memory figure shown is from the last child only.
        inside << ready.at(2).toLongLong() * 1000000;
        rss = ready.at(3).toLong();
        cpu << ready.at(4).toLongLong() * 1000000;
    }
    out << "Start to a visible " << route << " window, logged in, "
        << (emptyCatalogue ? "no items" : QStringLiteral("%1 items").arg(kItems)) << " (median of 5)\n";
    row("process start to window exposed (measured outside)", median(wall));
    row("  of which inside main()", median(inside));
    row("  processor time of the whole start (user + system)", median(cpu));
    out << "  resident memory with the window up: " << rss / 1024 << " MB\n";
}

}  // namespace

int main(int argc, char** argv) {
    // Checked before any application object exists, because the child constructs its own
    // QApplication.
    if (argc > 1 && qstrcmp(argv[1], "--startup-child") == 0)
        return startupChild();
    QCoreApplication app(argc, argv);
    QTemporaryDir config;
    // A throwaway config folder, so the settings written during the run stay out of the user's.
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    qputenv("LUMERA_INITIAL_OWNER_PASSWORD", "bench");
    const QString source = shopFile();
    // Optional section names run only those: catalogue, writes, indexes, start.
    const QStringList only = app.arguments().mid(1);
    // With no arguments every section runs. Otherwise only the named ones run: catalogue, writes,
    // indexes and start. "start" times both the full and the empty catalogue.
    auto wanted = [&only](const char* section) {
        return only.isEmpty() || only.contains(QLatin1String(section));
    };
    if (wanted("catalogue"))
        catalogueRead(source);
    if (wanted("writes"))
        afterWrites(source);
    if (wanted("indexes"))
        firstOpenWithoutIndexes(source);
    if (wanted("start")) {
        coldStart(source, false);
        coldStart(source, true);
    }
    return 0;
}
