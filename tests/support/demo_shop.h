#pragma once

#include <QDate>
#include <QElapsedTimer>
#include <QString>

#include "database/database.h"
#include "demo_items.h"

// A whole shop with years of trading, for benchmarks, analytics and crash tests: the catalogue and
// members of DemoItems, then every day `salesPerDay` sales of 3 to 7 lines (about 5), each line with
// its "KSR" ledger row, some sales to members, some on credit, kasbon payments and drawer expenses.
// Shaped as a real shop is: a few items sell often and most rarely (the item of a line is drawn with
// a long tail), a quarter of the members owe kasbon, and four cashiers take turns.
// Header-only so that the benchmarks can use it.
//
// The bulk is written with set-based statements inside SQLite (one transaction), so five years take
// seconds, not minutes. Draws come from a hash of the row number and the seed: the same options give
// the same file. Stock figures of the ledger rows are not a running balance (the catalogue's stock
// is taken as already there); everything else is shaped as the cashier stores it.
namespace DemoShop {

struct Options {
    int items = 100000;
    int members = 20000;
    int years = 5;
    QDate lastDay = QDate(2025, 12, 31);  // the shop trades up to and including this day
    int salesPerDay = 150;
    int kasbonPerDay = 4;
    int expensesPerDay = 2;
    int kasbonPercent = 25;  // of the members, owing kasbon at the end
    quint32 seed = 1;
};

struct Result {
    qint64 sales = 0;
    qint64 lines = 0;
    qint64 ledger = 0;
    qint64 kasbon = 0;
    qint64 expenses = 0;
    qint64 ms = 0;
};

namespace detail {
// A deterministic draw in SQL: (n * a + b) modulo m, never negative.
inline QString draw(const QString& n, qint64 a, qint64 b, qint64 m) {
    return QStringLiteral("((((%1) * %2 + %3) %% %4 + %4) %% %4)")
        .arg(n)
        .arg(a)
        .arg(b)
        .arg(m)
        .replace(QStringLiteral("%%"), QStringLiteral("%"));
}
}  // namespace detail

// The row counts of a shop already in the file.
inline void counts(Database& db, Result& r) {
    r.sales = db.scalar(QStringLiteral("SELECT COUNT(*) FROM transaksi")).toLongLong();
    r.lines = db.scalar(QStringLiteral("SELECT COUNT(*) FROM detail_transaksi")).toLongLong();
    r.ledger = db.scalar(QStringLiteral("SELECT COUNT(*) FROM riwayat_stok")).toLongLong();
    r.kasbon = db.scalar(QStringLiteral("SELECT COUNT(*) FROM riwayat_kasbon")).toLongLong();
    r.expenses = db.scalar(QStringLiteral("SELECT COUNT(*) FROM pengeluaran")).toLongLong();
}

inline Result generate(Database& db, const Options& o = {}) {
    QElapsedTimer timer;
    timer.start();
    Result r;
    const QDate first = o.lastDay.addYears(-o.years).addDays(1);
    const int days = int(first.daysTo(o.lastDay)) + 1;
    const qint64 seed = o.seed;
    const QString start = first.toString(Qt::ISODate);
    // The whole shop is one transaction: give it a page cache that holds it, so nothing spills to the
    // journal before the commit.
    const QVariant cacheSize = db.scalar(QStringLiteral("PRAGMA cache_size"));
    db.execute(QStringLiteral("PRAGMA cache_size = -1000000"));
    db.transaction([&] {
        DemoItems::storeItems(db, DemoItems::generate(o.items, o.seed));
        DemoItems::storeMembers(db, DemoItems::generateMembers(o.members, o.seed + 1));
        const qint64 firstItem = db.scalar(QStringLiteral("SELECT MIN(id) FROM barang")).toLongLong();
        const qint64 itemCount = db.scalar(QStringLiteral("SELECT COUNT(*) FROM barang")).toLongLong();
        const qint64 memberCount = db.scalar(QStringLiteral("SELECT COUNT(*) FROM members")).toLongLong();
        const qint64 firstSale =
            db.scalar(QStringLiteral("SELECT IFNULL(MAX(id), 0) + 1 FROM transaksi")).toLongLong();

        // Sales: the k-th sale of a day at 08:00 + k * (13 h / salesPerDay) plus a jitter below that step,
        // so every sale has its own second and its own invoice number.
        const int step = std::max(1, 13 * 3600 / std::max(1, o.salesPerDay));
        const qint64 total = qint64(days) * o.salesPerDay;
        db.execute(
            QStringLiteral("CREATE TEMP TABLE demo_sale (n INTEGER PRIMARY KEY, waktu TEXT, member TEXT, "
                           "kredit INTEGER)"));
        db.execute(
            QStringLiteral(
                "WITH RECURSIVE seq(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM seq WHERE n + 1 < %1) "
                "INSERT INTO demo_sale (n, waktu, member, kredit) SELECT n, "
                "strftime('%Y-%m-%dT%H:%M:%S', '%2', '+' || (n / %3) || ' days', '+' || (28800 + (n % %3) * "
                "%4 + "
                "%5) || ' seconds') || '.' || substr('00' || (%6), -3), "
                "CASE WHEN %7 < 30 THEN '0812' || substr('0000000' || (1 + %8), -8) END, %9 < 4 FROM seq")
                .arg(total)
                .arg(start)
                .arg(o.salesPerDay)
                .arg(step)
                .arg(detail::draw("n", 2654435761LL, seed * 7919, step))
                .arg(detail::draw("n", 40503, seed, 1000))
                .arg(detail::draw("n", 69069, seed * 31, 100))
                .arg(detail::draw("n", 1103515245LL, seed * 17, std::max<qint64>(1, memberCount)))
                .arg(detail::draw("n", 134775813, seed * 3, 100)));
        if (memberCount == 0)
            db.execute(QStringLiteral("UPDATE demo_sale SET member = NULL, kredit = 0"));
        db.execute(QStringLiteral("UPDATE demo_sale SET kredit = 0 WHERE member IS NULL"));

        db.execute(
            QStringLiteral("INSERT INTO transaksi (id, no_faktur, tanggal, id_member, nama_member, "
                           "nama_kasir, total_item, "
                           "total_qty, grand_total, bayar, kembalian, created_at) SELECT %1 + s.n, "
                           "'N-' || substr(s.waktu, 3, 2) "
                           "|| substr(s.waktu, 6, 2) || substr(s.waktu, 9, 2) || substr(s.waktu, 12, "
                           "2) || substr(s.waktu, 15, "
                           "2) || substr(s.waktu, 18, 2), s.waktu, s.member, m.nama, CASE (s.n / 40) % 4 "
                           "WHEN 0 THEN 'Admin' WHEN 1 "
                           "THEN 'Siti Kasir' WHEN 2 THEN 'Budi Kasir' ELSE 'Dewi Kasir' END, 0, 0, 0, 0, "
                           "0, s.waktu FROM "
                           "demo_sale s LEFT JOIN members "
                           "m ON m.no_wa = s.member ORDER BY s.n")
                .arg(firstSale));

        // Lines: 3 to 7 per sale (5 on average); every twelfth line of an item with a carton is one carton.
        // The item: a uniform draw u in [0, 1) taken to the third power, so the first tenth of the
        // catalogue takes nearly half the lines and the last half takes one line in fifty.
        const QString dus = QStringLiteral("(b.isi_dus > 0 AND (l.n * 7 + l.i) % 12 = 0)");
        const QString u = QStringLiteral("(%1 / 1000000.0)")
                              .arg(detail::draw("s.n * 7 + k.i", 2654435761LL, seed * 11, 1000000));
        const QString ekor =
            QStringLiteral("CAST(%1 * %1 * %1 * %2 AS INTEGER)").arg(u).arg(std::max<qint64>(1, itemCount));
        db.execute(
            QStringLiteral("WITH k(i) AS (VALUES (0), (1), (2), (3), (4), (5), (6)), "
                           "l AS (SELECT s.n AS n, k.i AS i, %1 + %2 AS item, 1 + ((s.n + k.i) % 3) AS qty "
                           "FROM demo_sale s JOIN k ON k.i < 3 + %3) "
                           "INSERT INTO detail_transaksi (id_transaksi, id_barang, qty, satuan, harga_jual, "
                           "diskon, subtotal) "
                           "SELECT %4 + l.n, b.id, CASE WHEN %5 THEN 1 ELSE l.qty END, "
                           "CASE WHEN %5 THEN 'Dus' ELSE b.satuan_dasar END, "
                           "CASE WHEN %5 THEN b.harga_dus_ecer ELSE b.harga_dasar_ecer END, 0, "
                           "CASE WHEN %5 THEN b.harga_dus_ecer ELSE l.qty * b.harga_dasar_ecer END "
                           "FROM l JOIN barang b ON b.id = l.item ORDER BY l.n, l.i")
                .arg(firstItem)
                .arg(ekor)
                .arg(detail::draw("s.n", 22695477, seed * 5, 5))
                .arg(firstSale)
                .arg(dus));

        // Totals, and how each sale was paid: cash rounded up to the next 50 000, or on credit.
        db.execute(
            QStringLiteral(
                "UPDATE transaksi SET total_item = d.c, total_qty = d.q, grand_total = d.t, "
                "bayar = CASE WHEN d.kredit THEN 0 ELSE (CAST(d.t / 50000 AS INTEGER) + 1) * 50000 END, "
                "kembalian = CASE WHEN d.kredit THEN 0 ELSE (CAST(d.t / 50000 AS INTEGER) + 1) * 50000 - d.t "
                "END "
                "FROM (SELECT x.id_transaksi AS id, COUNT(*) AS c, SUM(x.qty) AS q, SUM(x.subtotal) AS t, "
                "s.kredit AS "
                "kredit FROM detail_transaksi x JOIN demo_sale s ON s.n = x.id_transaksi - %1 WHERE "
                "x.id_transaksi >= %1 "
                "GROUP BY x.id_transaksi) AS d WHERE transaksi.id = d.id")
                .arg(firstSale));

        db.execute(
            QStringLiteral("INSERT INTO riwayat_stok (id_barang, jenis_transaksi, qty, satuan, no_transaksi, "
                           "keterangan, masuk, "
                           "keluar, saldo, nama_pihak, qty_konversi, stok_akhir, created_at) "
                           "SELECT d.id_barang, 'KSR', d.qty, d.satuan, t.no_faktur, 'Penjualan Kasir', 0, "
                           "d.qty * CASE WHEN d.satuan = 'Dus' THEN b.isi_dus ELSE 1 END, b.stok, "
                           "COALESCE(t.nama_member, 'UMUM/CASH'), 0, b.stok, t.created_at "
                           "FROM detail_transaksi d JOIN transaksi t ON t.id = d.id_transaksi JOIN barang b "
                           "ON b.id = d.id_barang "
                           "WHERE d.id_transaksi >= %1 ORDER BY d.id")
                .arg(firstSale));

        // Kasbon payments and drawer expenses, spread over the day two hours apart.
        auto perDay = [&](int count, const QString& insert) {
            if (count <= 0)
                return;
            db.execute(QStringLiteral(
                           "WITH RECURSIVE seq(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM seq WHERE n + 1 "
                           "< %1), w AS (SELECT n, strftime('%Y-%m-%dT%H:%M:%S', '%2', '+' || (n / %3) || "
                           "' days', '+' || (32400 + (n % %3) * 7200 + %4) || ' seconds') || '.000' AS "
                           "waktu FROM seq) ")
                           .arg(qint64(days) * count)
                           .arg(start)
                           .arg(count)
                           .arg(detail::draw("n", 48271, seed * 13, 7000)) +
                       insert);
        };
        if (memberCount > 0)
            perDay(o.kasbonPerDay,
                   QStringLiteral(
                       "INSERT INTO riwayat_kasbon (no_ref, tanggal, id_member, nominal_bayar, created_at) "
                       "SELECT 'CCL-' || substr(waktu, 1, 4) || substr(waktu, 6, 2) || substr(waktu, 9, 2) "
                       "|| substr(waktu, 12, 2) || substr(waktu, 15, 2) || substr(waktu, 18, 2), "
                       "substr(waktu, 1, 10), '0812' || substr('0000000' || (1 + %1), -8), (1 + %2) * 10000, "
                       "waktu "
                       "FROM w ORDER BY n")
                       .arg(detail::draw("n", 16807, seed * 19, memberCount))
                       .arg(detail::draw("n", 69621, seed * 23, 20)));
        perDay(o.expensesPerDay,
               QStringLiteral(
                   "INSERT INTO pengeluaran (tanggal, keterangan, nominal, created_at) "
                   "SELECT substr(waktu, 1, 10), CASE n % 4 WHEN 0 THEN 'Beli galon' WHEN 1 THEN 'Parkir' "
                   "WHEN 2 THEN 'Plastik kresek' ELSE 'Uang makan' END, (1 + %1) * 5000, waktu "
                   "FROM w ORDER BY n")
                   .arg(detail::draw("n", 39373, seed * 29, 10)));
        db.execute(QStringLiteral("DROP TABLE demo_sale"));
        // What the members owe at the end: a quarter of them, 10 000 to 2 000 000.
        db.execute(
            QStringLiteral("UPDATE members SET kasbon = CASE WHEN %1 < %2 THEN (1 + %3) * 10000 ELSE 0 END")
                .arg(detail::draw("rowid", 2246822519LL, seed * 37, 100))
                .arg(o.kasbonPercent)
                .arg(detail::draw("rowid", 3266489917LL, seed * 41, 200)));
    });
    db.execute(QStringLiteral("PRAGMA cache_size = %1").arg(cacheSize.toLongLong()));
    counts(db, r);
    r.ms = timer.elapsed();
    return r;
}

// The shop in the data folder when it already holds one (a copy kept from an earlier run: five years
// take most of a minute to generate), else a newly generated one.
inline Result openOrGenerate(Database& db, const Options& o = {}) {
    if (!db.scalar(QStringLiteral("SELECT 1 FROM transaksi LIMIT 1")).isValid())
        return generate(db, o);
    Result r;
    counts(db, r);
    return r;
}

}  // namespace DemoShop
