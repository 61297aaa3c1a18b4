#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include "database/database_helper.h"
#include "modules/laporan/controller/laporan_controller.h"
#include "modules/laporan/laporan_fixture.h"
#include "support/analitik_referensi.h"
#include "support/laporan_referensi.h"
#include "support/test_env.h"

using namespace LaporanFixture;

namespace {

LaporanController& lc() {
    return LaporanController::instance();
}

// A reference statement as the engine the test runs on takes it.
QString acuan(const QString& sql) {
    return AnalitikReferensi::untuk(db().mesin(), sql);
}

// The statement leaves the order of equal values open, and so which of them a LIMIT keeps; the page
// orders them by name. The comparison takes the statement's every row, in that order, then its first ten.
QString tanpaBatas(const QString& sql) {
    return QString(sql).remove(QStringLiteral(" LIMIT 10"));
}

// Rows in the order of key (largest first), ties by name.
QList<QVariantMap> urut(QList<QVariantMap> rows, const QString& key, const QString& nama) {
    std::stable_sort(rows.begin(), rows.end(), [&](const QVariantMap& a, const QVariantMap& b) {
        const double x = a.value(key).toDouble(), y = b.value(key).toDouble();
        return x != y ? x > y : a.value(nama).toString() < b.value(nama).toString();
    });
    return rows;
}

QString tampil(const QList<QVariantMap>& rows) {
    QStringList out;
    for (const QVariantMap& r : rows) {
        QStringList cells;
        for (auto it = r.begin(); it != r.end(); ++it)
            cells << it.key() + "=" + (it.value().isNull() ? QStringLiteral("NULL") : it.value().toString());
        out << cells.join(", ");
    }
    return out.join("\n");
}

// Row for row, the same keys and values (numbers as numbers: SUM may give 24 or 24.0).
bool sama(const QList<QVariantMap>& a, const QList<QVariantMap>& b) {
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        if (a[i].keys() != b[i].keys())
            return false;
        for (const QString& k : a[i].keys()) {
            const QVariant x = a[i].value(k), y = b[i].value(k);
            if (x.isNull() != y.isNull())
                return false;
            const bool angka = x.typeId() == QMetaType::Double || x.typeId() == QMetaType::LongLong ||
                               x.typeId() == QMetaType::Int;
            if (angka ? x.toDouble() != y.toDouble() : x.toString() != y.toString())
                return false;
        }
    }
    return true;
}

#define SAMA(ours, ref, what)                                                                              \
    do {                                                                                                   \
        const auto& a_ = (ours);                                                                           \
        const auto& b_ = (ref);                                                                            \
        if (!sama(a_, b_))                                                                                 \
            qWarning().noquote() << (what) << "\nours:\n" << tampil(a_) << "\nstatement:\n" << tampil(b_); \
        QVERIFY(sama(a_, b_));                                                                             \
    } while (false)

}  // namespace

class TestAnalitikController : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void rangeGivesTheRowsOfTheStatements();
    void baseUnitsAndWalkIns();
    void yearOfManyLines();
    void salesOutOfIdOrder_data();
    void salesOutOfIdOrder();
    void keptItemsFollowChanges_data();
    void keptItemsFollowChanges();
    void kasbonAgeing();
};

// Sales at edge times (day and year ends, zone suffixes that date() moves to another day, texts date()
// cannot read) with members and walk-in names, lines in cartons, packs and pieces of items sharing names.
void TestAnalitikController::rangeGivesTheRowsOfTheStatements() {
    TestEnv env;
    QList<qint64> items;
    const QStringList names{"Kopi",  "Kopi",  "Teh",    "Gula",  "Susu",  "Roti", "Mie",
                            "Sabun", "Beras", "Minyak", "Garam", "Kecap", "Saos"};
    // Items that share a name share their contents too: the statement shows the contents of any one item
    // of a name, which it leaves open.
    // Items that share a name share their contents too: the statement shows the contents of any one item
    // of a name, which it leaves open.
    for (int i = 0; i < names.size(); ++i) {
        const int k = int(names.indexOf(names[i]));
        items << barang(QStringLiteral("B%1").arg(i), 100, k % 3 == 0 ? 12 : 0, k % 2 ? 5 : 0, 0, 0,
                        names[i]);
    }
    const QStringList members{"Bu Ani", "Pak Budi", "UMUM/CASH", "Umum", "", "Cici", "Dedi", "Eko", "umum"};
    const QStringList times =
        tepiWaktu() +
        QStringList{
            "2025-03-10T02:00:00.000+07:00",
            "2025-03-08T20:00:00.000-07:00",
            "2025-01-01T03:00:00+07:00",
            "2025-03-09T10:00Z",
            "2025-03-09T13:05:00.000",
            "2025-03-09T08:15:00.000",
            // A day past the month's end that date() carries into the next month, four days from its text.
            "2025-02-31T24:00:00-14:00",
        };
    int n = 0;
    for (const QString& t : times) {
        ++n;
        // Totals are distinct powers of two: no two groups can tie on a sum of money.
        const double total = std::ldexp(1000.0, n);
        QVariant nama = members[n % members.size()];
        if (n % 11 == 0)
            nama = QVariant();
        const qint64 id = sale({QStringLiteral("N-%1").arg(n), t, {}, total, total, 0, "08", nama});
        line(id, items[n % items.size()], n % 4 + 1, n % 3 == 0 ? "Dus" : (n % 3 == 1 ? "Pak" : "Pcs"),
             total / (n % 4 + 1));
        line(id, items[(n * 5) % items.size()], 1, "Pcs", 0.5);
    }
    const QList<QPair<QString, QString>> periods{
        {"2025-03-09", "2025-03-09"}, {"2025-03-01", "2025-03-31"}, {"2024-12-31", "2025-01-01"},
        {"2025-01-01", "2025-12-31"}, {"2024-02-01", "2024-02-29"}, {"2025-03-10", "2025-03-09"},
        {"2020-01-01", "2050-01-01"}, {"2025-03-10", "2025-03-10"}, {"2025-03-08", "2025-03-08"},
        {"", "2025-03-09"},           {"2025-03-09", "bukan"},      {"2025-03-09T00:00", "2025-03-09T23:00"},
        {"2025-03-04", "2025-03-31"},
    };
    for (const auto& [awal, akhir] : periods) {
        const QVariantList args{awal, akhir};
        const QString what = awal + " .. " + akhir;

        auto tren = lc().getTrenOmset(awal, akhir);
        QVERIFY(tren);
        SAMA(*tren, db().rawQuery(acuan(AnalitikReferensi::kTrenOmset), args), "tren " + what);
        auto jam = lc().getJamSibuk(awal, akhir);
        QVERIFY(jam);
        SAMA(*jam, db().rawQuery(acuan(AnalitikReferensi::kJamSibuk), args), "jam " + what);
        for (const QString urutan : {"qty", "omset", "lain"}) {
            const QString key = urutan == "omset" ? "total_omset" : "total_qty";
            auto top = lc().getTopBarang(awal, akhir, urutan);
            QVERIFY(top);
            const auto ref = db().rawQuery(acuan(tanpaBatas(AnalitikReferensi::topBarang(urutan))), args);
            SAMA(*top, urut(ref, key, "nama_barang").mid(0, 10), "barang " + urutan + " " + what);
        }
        for (const QString urutan : {"nominal", "kunjungan", "lain"}) {
            const QString key = urutan == "kunjungan" ? "total_kunjungan" : "total_belanja";
            auto top = lc().getTopMember(awal, akhir, urutan);
            QVERIFY(top);
            const auto ref = db().rawQuery(acuan(tanpaBatas(AnalitikReferensi::topMember(urutan))), args);
            SAMA(*top, urut(ref, key, "nama_member").mid(0, 10), "member " + urutan + " " + what);
        }
    }
    // The comparisons were not vacuous: a day with the zone-suffixed sales, and a year holding more
    // than ten item names.
    QVERIFY(lc().getJamSibuk("2025-03-09", "2025-03-09")->size() >= 6);
    QCOMPARE(lc().getTopBarang("2020-01-01", "2050-01-01", "qty")->size(), 10);
    QCOMPARE(lc().getTrenOmset("2025-03-09", "2025-03-09")->value(0).value("tanggal_format").toString(),
             QString("2025-03-09"));
}

void TestAnalitikController::baseUnitsAndWalkIns() {
    TestEnv env;
    const qint64 mie = barang("MIE", 100, 12, 5, 0, 0, "Mie Goreng");
    const qint64 mie2 = barang("MIE2", 100, 12, 5, 0, 0, "Mie Goreng");
    const qint64 teh = barang("TEH", 100, 0, 0, 0, 0, "Teh");
    const qint64 s1 = sale({"N-1", "2025-03-05T08:00:00.000", {}, 60000, 60000, 0, "0812", "Bu Ani"});
    line(s1, mie, 2, "Dus", 24000);  // 24 pieces
    line(s1, mie2, 1, "Pak", 5000);  // 5 more of the same name
    line(s1, teh, 3, "Pcs", 1000);
    int n = 10;
    for (const QVariant& walkIn : {QVariant("UMUM/CASH"), QVariant("Umum"), QVariant(""), QVariant()})
        sale({QStringLiteral("N-%1").arg(++n), "2025-03-05T09:00:00.000", {}, 999999, 999999, 0, {}, walkIn});
    sale({"N-2", "2025-03-05T10:00:00.000", {}, 1000, 1000, 0, "0813", "Pak Budi"});
    sale({"N-3", "2025-03-05T11:00:00.000", {}, 2000, 2000, 0, "0813", "Pak Budi"});

    const auto top = lc().getTopBarang("2025-03-05", "2025-03-05", "qty");
    QVERIFY(top);
    QCOMPARE(top->size(), 2);
    QCOMPARE(top->at(0).value("nama_barang").toString(), QString("Mie Goreng"));
    QCOMPARE(top->at(0).value("total_qty").toDouble(), 29.0);
    QCOMPARE(top->at(0).value("total_omset").toDouble(), 53000.0);
    QCOMPARE(top->at(0).value("isi_dus").toInt(), 12);
    QCOMPARE(top->at(1).value("total_qty").toDouble(), 3.0);
    QCOMPARE(lc().getTopBarang("2025-03-05", "2025-03-05", "omset")->at(0).value("nama_barang").toString(),
             QString("Mie Goreng"));

    const auto byMoney = lc().getTopMember("2025-03-05", "2025-03-05", "nominal");
    QVERIFY(byMoney);
    QCOMPARE(byMoney->size(), 2);
    QCOMPARE(byMoney->at(0).value("nama_member").toString(), QString("Bu Ani"));
    const auto byVisits = lc().getTopMember("2025-03-05", "2025-03-05", "kunjungan");
    QCOMPARE(byVisits->at(0).value("nama_member").toString(), QString("Pak Budi"));
    QCOMPARE(byVisits->at(0).value("total_kunjungan").toInt(), 2);
    QCOMPARE(byVisits->at(0).value("total_belanja").toDouble(), 3000.0);
}

// The sales of a period are read as ranges of sale ids. Here the period's sales sit among other days'
// sales (a clock set back, a restored file): in one run, split by a wide gap, and scattered over more
// ranges than are read one by one; the items are far apart in id, share names, miss cells, or are gone.
// More lines than the page sums at a time, names shared by several items, fractional quantities in
// every unit: the top items of the period are the statement's, sum for sum.
void TestAnalitikController::yearOfManyLines() {
    TestEnv env;
    QList<qint64> items;
    for (int i = 0; i < 30; ++i)
        items << barang(QStringLiteral("K%1").arg(i), 100 + i, i % 3 ? 12 : 0, i % 2 ? 6 : 0, 0, 0,
                        QStringLiteral("Barang %1").arg(i % 24));
    const QStringList satuan{"Pcs", "Pak", "Dus"};
    for (int n = 1; n <= 450; ++n) {
        const QString waktu = QDate(2025, 1, 1).addDays(n % 360).toString(Qt::ISODate) + "T10:00:00.000";
        const qint64 id = sale({QStringLiteral("N-%1").arg(n), waktu, {}, 1000, 1000, 0});
        // Quarters sum exactly in any order: the server's statement leaves its order of summing open.
        line(id, items[(n * 7) % items.size()], 0.25 * (n % 9 + 1), satuan[n % 3], 1500 + n % 17);
        line(id, items[(n * n) % items.size()], n % 5 + 1, satuan[(n / 3) % 3], 700.5);
    }
    for (const QString urutan : {"qty", "omset"}) {
        const QString key = urutan == "omset" ? "total_omset" : "total_qty";
        const auto top = lc().getTopBarang("2025-01-01", "2025-12-31", urutan);
        QVERIFY(top);
        QCOMPARE(top->size(), 10);
        const auto ref = db().rawQuery(acuan(tanpaBatas(AnalitikReferensi::topBarang(urutan))),
                                       {"2025-01-01", "2025-12-31"});
        SAMA(*top, urut(ref, key, "nama_barang").mid(0, 10), "barang " + urutan);
    }
}

void TestAnalitikController::salesOutOfIdOrder_data() {
    QTest::addColumn<QList<qint64>>("dalam");  // ids of the period's sales
    QTest::addColumn<QList<qint64>>("luar");   // ids of sales of other days
    QTest::addColumn<qint64>("idBarangJauh");  // the id of the last item

    QTest::newRow("one run, others around it")
        << QList<qint64>{10, 11, 12, 13} << QList<qint64>{1, 2, 14, 15} << qint64(30);
    QTest::newRow("others inside the run")
        << QList<qint64>{10, 12, 14, 16} << QList<qint64>{11, 13, 15, 17} << qint64(30);
    QTest::newRow("a sale far after the others")
        << QList<qint64>{10, 11, 9000} << QList<qint64>{12, 8999, 9001} << qint64(30);
    QList<qint64> tersebar, lain;
    for (qint64 k = 1; k <= 20; ++k) {
        tersebar << k * 5000;
        lain << k * 5000 + 1 << k * 5000 - 1;
    }
    QTest::newRow("scattered over twenty ranges") << tersebar << lain << qint64(30);
    QTest::newRow("items far apart in id")
        << QList<qint64>{10, 11, 12} << QList<qint64>{13} << qint64(50000000);
}

void TestAnalitikController::salesOutOfIdOrder() {
    QFETCH(QList<qint64>, dalam);
    QFETCH(QList<qint64>, luar);
    QFETCH(qint64, idBarangJauh);
    TestEnv env;
    const qint64 kopi = barang("KOPI", 1500, 12, 6, 0, 0, "Kopi");
    const qint64 teh = barang("TEH", 700, 24, 0, 0, 0, "Teh");
    const qint64 gula = barang("GULA", 0, 0, 0, 0, 0, "Gula");
    const qint64 hilang = barang("HILANG", 900, 0, 0, 0, 0, "Hilang");
    db().execute("UPDATE barang SET harga_modal = NULL, isi_dus = NULL WHERE id = ?", {gula});
    // The same name as the first item, at the far end of the ids.
    db().insert("barang", {{"id", idBarangJauh},
                           {"kode_item", "KOPI2"},
                           {"nama_barang", "Kopi"},
                           {"satuan_dasar", "Pcs"},
                           {"harga_modal", 1250.5},
                           {"isi_dus", 12},
                           {"isi_pak_rcg", 6}});
    const QList<qint64> items{kopi, teh, gula, hilang, idBarangJauh};
    auto jual = [&](qint64 id, const QString& tanggal, int n) {
        db().insert("transaksi", {{"id", id},
                                  {"no_faktur", QStringLiteral("N-%1").arg(id)},
                                  {"tanggal", tanggal},
                                  {"total_item", 2},
                                  {"total_qty", 2.0},
                                  {"grand_total", 1000.0 * n},
                                  {"bayar", 1000.0 * n},
                                  {"kembalian", 0.0},
                                  {"created_at", tanggal}});
        line(id, items[n % items.size()], n % 3 + 1, n % 3 == 0 ? "Dus" : (n % 3 == 1 ? "Pak" : "Pcs"),
             250.25 * n);
        line(id, items[(n + 2) % items.size()], 0.5, "Pcs", 1000);
    };
    int n = 0;
    for (const qint64 id : luar) {
        ++n;
        jual(id, n % 2 ? "2025-03-08T23:59:59.000" : "2025-03-10T00:00:00.000", n);
    }
    for (const qint64 id : dalam)
        jual(id, "2025-03-09T12:00:00.000", ++n);
    db().remove("barang", "id = ?", {hilang});

    const QString awal = "2025-03-09", akhir = "2025-03-09";
    const QVariantList args{awal, akhir};
    const auto laba = lc().getLaporanOmsetLaba(awal, akhir);
    QVERIFY(laba);
    QCOMPARE(laba->value("hpp").toDouble(), db().scalar(LaporanReferensi::kHpp, args).toDouble());
    QVERIFY(laba->value("hpp").toDouble() > 0);
    for (const QString urutan : {"qty", "omset"}) {
        const auto top = lc().getTopBarang(awal, akhir, urutan);
        QVERIFY(top);
        const auto ref = db().rawQuery(acuan(tanpaBatas(AnalitikReferensi::topBarang(urutan))), args);
        SAMA(*top, urut(ref, urutan == "omset" ? "total_omset" : "total_qty", "nama_barang"),
             "barang " + urutan);
        QVERIFY(!top->isEmpty());
    }
}

// The reports keep the items' contents, cost and names between runs. Every way an item can change
// after a report is seen by the next one.
void TestAnalitikController::keptItemsFollowChanges_data() {
    QTest::addColumn<QString>("sql");  // ? is the id of the item "Kopi"
    QTest::addColumn<bool>("otherConnection");
    QTest::newRow("stock sold") << "UPDATE barang SET stok = stok - 3 WHERE id = ?" << false;
    QTest::newRow("cost and contents")
        << "UPDATE barang SET harga_modal = 2100, isi_dus = 6 WHERE id = ?" << false;
    QTest::newRow("cost set to NULL") << "UPDATE barang SET harga_modal = NULL WHERE id = ?" << false;
    QTest::newRow("renamed to another item's name")
        << "UPDATE barang SET nama_barang = 'Gula' WHERE id = ?" << false;
    QTest::newRow("renamed to a new name")
        << "UPDATE barang SET nama_barang = 'Zaitun' WHERE id = ?" << false;
    QTest::newRow("removed") << "DELETE FROM barang WHERE id = ?" << false;
    QTest::newRow("added, with a sale of the period")
        << "INSERT INTO barang (kode_item, nama_barang, satuan_dasar, harga_modal, isi_dus) "
           "SELECT 'BARU', 'Kopi', 'Pcs', 333, 10 WHERE ? > 0"
        << false;
    QTest::newRow("cost changed by another program")
        << "UPDATE barang SET harga_modal = 2100 WHERE id = ?" << true;
}

void TestAnalitikController::keptItemsFollowChanges() {
    QFETCH(QString, sql);
    QFETCH(bool, otherConnection);
    TestEnv env;
    const qint64 kopi = barang("KOPI", 1500, 12, 6, 50, 0, "Kopi");
    const qint64 teh = barang("TEH", 700, 24, 0, 50, 0, "Teh");
    // Of the same contents as Kopi: the statement shows those of any one item of a name.
    const qint64 gula = barang("GULA", 400, 12, 6, 50, 0, "Gula");
    for (int n = 1; n <= 6; ++n) {
        const qint64 id = sale({QStringLiteral("N-%1").arg(n), "2025-03-09T10:00:00.000", {}, 1000, 1000, 0});
        line(id, n % 2 ? kopi : gula, n, n % 3 == 0 ? "Dus" : "Pcs", 1000);
        line(id, teh, 1, "Pcs", 250 * n);
    }
    const QString awal = "2025-03-09", akhir = "2025-03-09";
    const QVariantList args{awal, akhir};
    auto check = [&](const QString& what) {
        const auto laba = lc().getLaporanOmsetLaba(awal, akhir);
        QVERIFY(laba);
        QCOMPARE(laba->value("hpp").toDouble(), db().scalar(LaporanReferensi::kHpp, args).toDouble());
        for (const QString urutan : {"qty", "omset"}) {
            const auto top = lc().getTopBarang(awal, akhir, urutan);
            QVERIFY(top);
            const auto ref = db().rawQuery(acuan(tanpaBatas(AnalitikReferensi::topBarang(urutan))), args);
            SAMA(*top, urut(ref, urutan == "omset" ? "total_omset" : "total_qty", "nama_barang"),
                 what + " " + urutan);
        }
    };
    check("before");
    if (QTest::currentTestFailed())
        return;
    auto statement = [&] {
        return QVariantList{
            db().scalar(LaporanReferensi::kHpp, args),
            QVariant::fromValue(db().rawQuery(acuan(AnalitikReferensi::topBarang("qty")), args))};
    };
    const QVariantList before = statement();
    if (otherConnection) {
        {
            // Another till: a second connection to the same file or server database.
            QSqlDatabase other;
            if (db().mesin() == Mesin::PostgreSQL) {
                DatabaseHelper::bukaServer("other", false);
                other = QSqlDatabase::database("other");
            } else {
                other = QSqlDatabase::addDatabase("QSQLITE", "other");
                other.setDatabaseName(env.dbPath());
            }
            QVERIFY(other.open());
            QSqlQuery q(other);
            QVERIFY(q.prepare(sql));
            q.addBindValue(kopi);
            QVERIFY(q.exec());
            other.close();
        }
        QSqlDatabase::removeDatabase("other");
    } else {
        QCOMPARE(db().execute(sql, {kopi}), 1);
    }
    if (sql.startsWith("INSERT")) {
        const qint64 baru = db().scalar("SELECT id FROM barang WHERE kode_item = 'BARU'").toLongLong();
        const qint64 id = sale({"N-BARU", "2025-03-09T11:00:00.000", {}, 1000, 1000, 0});
        line(id, baru, 2, "Dus", 7000);
    }
    check("after");
    // Each change but the stock's moves what the statements give: the comparison saw the change.
    QCOMPARE(statement() == before, sql.contains("stok"));
}

void TestAnalitikController::kasbonAgeing() {
    TestEnv env;
    auto member = [](const QString& wa, const QString& nama, double kasbon) {
        db().insert("members", {{"no_wa", wa}, {"nama", nama}, {"kategori", "Ecer"}, {"kasbon", kasbon}});
    };
    member("0811", "Ani", 50000);
    member("0812", "Budi", 120000);
    member("0813", "Cici", 0);     // paid off: not listed
    member("0814", "Dedi", 7000);  // owes, but every sale of his was paid in full
    sale({"N-1", "2025-01-10T08:00:00.000", {}, 100000, 50000, 0, "0811", "Ani"});
    sale({"N-2", "2024-12-01T08:00:00.000", {}, 100000, 100000, 0, "0811", "Ani"});  // paid in full
    sale({"N-3", "2025-02-20T08:00:00.000", {}, 100000, 0, 0, "0811", "Ani"});
    sale({"N-4", "2025-02-01T09:00:00.000+07:00", {}, 120000, 0, 0, "0812", "Budi"});
    sale({"N-5", "2025-01-05T08:00:00.000", {}, 100000, 0, 0, "0813", "Cici"});
    sale({"N-6", "2025-01-05T08:00:00.000", {}, 7000, 7000, 0, "0814", "Dedi"});
    sale({"N-7", "2025-01-01T08:00:00.000", {}, 5000, 0, 0, {}, "UMUM/CASH"});

    const auto rows = lc().getAnalisaKasbon();
    QVERIFY(rows);
    SAMA(*rows, db().rawQuery(acuan(AnalitikReferensi::kAnalisaKasbon)), "kasbon");
    QCOMPARE(rows->size(), 3);
    QCOMPARE(rows->at(0).value("nama_penunggak").toString(), QString("Budi"));
    QCOMPARE(rows->at(0).value("tanggal_kasbon_tertua").toString(), QString("2025-02-01"));
    QCOMPARE(rows->at(1).value("tanggal_kasbon_tertua").toString(), QString("2025-01-10"));
    QVERIFY(rows->at(2).value("tanggal_kasbon_tertua").isNull());
    // The partial indexes serve the scan and the join: SQLite reads only the indebted members and
    // their unpaid sales. The server's planner chooses by its own statistics.
    if (db().mesin() == Mesin::PostgreSQL)
        return;
    const auto plan =
        db().rawQuery(QStringLiteral("EXPLAIN QUERY PLAN ") + AnalitikReferensi::kAnalisaKasbon);
    QString detail;
    for (const QVariantMap& r : plan)
        detail += r.value("detail").toString() + "\n";
    QVERIFY2(detail.contains("COVERING INDEX idx_transaksi_belum_lunas"), qPrintable(detail));
    QVERIFY2(detail.contains("COVERING INDEX idx_members_berkasbon"), qPrintable(detail));
}

QTEST_GUILESS_MAIN(TestAnalitikController)
#include "tst_analitik_controller.moc"
