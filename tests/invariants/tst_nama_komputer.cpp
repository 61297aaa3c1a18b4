/*
 * Checks that every writer of money or stock rows stamps each row it adds with the till name read
 * from LUMERA_COMPUTER_NAME at the moment it writes, and that opening a shop stored without that
 * column adds it back. The shared data is seeded under the name "GUDANG". One writer then runs
 * under "KASIR 2", and every new row in its tables must carry "KASIR 2" while no row holds NULL.
 * isiToko seeds the data, jual makes a sale, and tulis picks a writer by name. NamaKomputer holds
 * the name only inside its scope.
 */
#include <QTest>

#include "database/database_helper.h"
#include "database/dialek.h"
#include "modules/kasbon/controller/kasbon_controller.h"
#include "modules/kasir/controller/kasir_controller.h"
#include "modules/laporan/controller/laporan_controller.h"
#include "modules/pembelian/controller/pembelian_controller.h"
#include "modules/stok/controller/stok_controller.h"
#include "modules/supplier/controller/supplier_controller.h"
#include "repository/barang_repository.h"
#include "support/demo_items.h"
#include "support/koneksi_lain.h"
#include "support/test_env.h"

namespace {

Database& db() {
    return DatabaseHelper::instance().database();
}

// The till name for the length of one step.
class NamaKomputer {
public:
    explicit NamaKomputer(const QString& nama) { qputenv("LUMERA_COMPUTER_NAME", nama.toUtf8()); }
    // The variable is unset rather than restored, so the name is gone after the scope ends,
    // whatever it was before.
    ~NamaKomputer() { qunsetenv("LUMERA_COMPUTER_NAME"); }
};

struct Toko {
    BarangModel kopi;
    MemberModel ani;
    qint64 idSupplier = 0;
};

// Seeds one item with stock 50, member Ani (no_wa "0812", kasbon 30000) and a supplier owing
// 100000. The later writers look these up by those values.
Toko isiToko() {
    Toko t;
    t.kopi = DemoItems::item("KP01", "Kopi");
    t.kopi.stok = 50;
    t.kopi.id = BarangRepository::instance().insert(t.kopi);
    db().insert("members", {{"no_wa", "0812"}, {"nama", "Ani"}, {"kategori", "Ecer"}, {"kasbon", 30000}});
    // The member is read back by no_wa, so the model is the row as it was stored, not the map that
    // was inserted.
    t.ani = MemberModel::fromMap(db().rawQuery("SELECT * FROM members WHERE no_wa = '0812'").value(0));
    t.idSupplier = db().insert("supplier", {{"nama", "Agen"}, {"hutang", 100000.0}});
    return t;
}

// A sale of 2 units at 5000 each. With potongKasbon the customer pays 50000, and the change after
// the total is applied to Ani's kasbon.
SimpanTransaksiResult jual(const Toko& toko, bool potongKasbon, QString* error) {
    CartItemModel line;
    line.barang = toko.kopi;
    line.qty = 2;
    line.harga = 5000;
    line.satuan = toko.kopi.satuanDasar;
    SimpanTransaksiInput in;
    in.items = {line};
    in.total = line.subtotal();
    in.bayar = potongKasbon ? 50000 : in.total;
    in.kembalian = in.bayar - in.total;
    if (potongKasbon) {
        in.member = toko.ani;
        in.bayarKasbonDariKembalian = true;
    }
    SimpanTransaksiResult r;
    if (!KasirController::instance().simpanTransaksi(in, &r, error))
        r.idTransaksi = 0;
    return r;
}

// Runs the writer `nama`; false, with the reason, when its controller refused.
bool tulis(const QString& nama, const Toko& toko, const SimpanTransaksiResult& penjualan, QString* error) {
    if (nama == "penjualan" || nama == "penjualan potong kasbon")
        return jual(toko, nama != "penjualan", error).idTransaksi > 0;
    if (nama == "bayar kasbon")
        return KasbonController::instance().bayarKasbon("0812", 10000, nullptr, error);
    if (nama == "pengeluaran")
        return KasbonController::instance().simpanPengeluaran("Beli galon", 15000, error);
    if (nama == "retur") {
        // The return needs the detail row of the sale made earlier under "GUDANG". It returns 1
        // unit at 5000 against that sale's id and invoice number.
        const QVariant idDetail =
            db().scalar("SELECT id FROM detail_transaksi WHERE id_transaksi = ?", {penjualan.idTransaksi});
        return LaporanController::instance().prosesRetur(
            *toko.kopi.id, idDetail.toLongLong(), penjualan.idTransaksi, penjualan.noFaktur, 5000, 1, error);
    }
    if (nama == "penyesuaian stok")
        return StokController::instance().prosesStok(toko.kopi, "Masuk", toko.kopi.satuanDasar, 5, error);
    if (nama == "pembelian") {
        CartItemModel line;
        line.barang = toko.kopi;
        line.qty = 3;
        line.harga = 1000;
        line.satuan = toko.kopi.satuanDasar;
        return PembelianController::instance().simpanPembelian({line}, "", false, std::nullopt, 3000, 3000,
                                                               error);
    }
    // Any name not matched above, here "bayar supplier", ends up paying 10000 of the supplier's
    // debt. That call reports only a bool, so the reason is copied from lastError.
    const bool ok = SupplierController::instance().bayarHutang(toko.idSupplier, 10000);
    *error = SupplierController::instance().lastError();
    return ok;
}

}  // namespace

class TestNamaKomputer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyWriterNamesItsTill_data();
    void everyWriterNamesItsTill();
    void olderShopGainsTheColumnOnOpen();
};

// Each writer of money or stock stores the name of the till it ran on, in every row it writes, read as it
// writes: the setting of this moment, not one from before.
void TestNamaKomputer::everyWriterNamesItsTill_data() {
    QTest::addColumn<QString>("nama");
    QTest::addColumn<QStringList>("tabel");
    // Each row lists every table its writer must add rows to. A sale that pays kasbon from the
    // change also adds a riwayat_kasbon row.
    QTest::newRow("sale") << "penjualan" << QStringList{"transaksi", "riwayat_stok"};
    QTest::newRow("sale paying kasbon from the change")
        << "penjualan potong kasbon" << QStringList{"transaksi", "riwayat_stok", "riwayat_kasbon"};
    QTest::newRow("kasbon payment") << "bayar kasbon" << QStringList{"riwayat_kasbon"};
    QTest::newRow("drawer expense") << "pengeluaran" << QStringList{"pengeluaran"};
    QTest::newRow("sales return") << "retur" << QStringList{"riwayat_retur", "riwayat_stok"};
    QTest::newRow("stock adjustment") << "penyesuaian stok" << QStringList{"riwayat_stok"};
    QTest::newRow("purchase") << "pembelian" << QStringList{"pembelian", "riwayat_stok"};
    QTest::newRow("supplier payment") << "bayar supplier" << QStringList{"riwayat_hutang_supplier"};
}

void TestNamaKomputer::everyWriterNamesItsTill() {
    QFETCH(QString, nama);
    QFETCH(QStringList, tabel);
    TestEnv env;
    Toko toko;
    SimpanTransaksiResult penjualan;
    QString error;
    {
        // What the writer works on was stored on another till.
        const NamaKomputer lain("GUDANG");
        // The seed and the earlier sale are stored under "GUDANG". A writer that copied a stored
        // name instead of reading the current one would stamp "GUDANG" and fail the count below.
        toko = isiToko();
        penjualan = jual(toko, false, &error);
        QVERIFY2(penjualan.idTransaksi > 0, qPrintable(error));
    }
    // Counts from before the write, so only the rows this writer adds are counted.
    QHash<QString, int> sebelum;
    for (const QString& t : tabel)
        sebelum[t] = db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(t)).toInt();

    {
        const NamaKomputer till("KASIR 2");
        QVERIFY2(tulis(nama, toko, penjualan, &error), qPrintable(error));
    }
    for (const QString& t : tabel) {
        const int baru = db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(t)).toInt() - sebelum[t];
        QVERIFY2(baru > 0, qPrintable(t));
        // Older rows carry "GUDANG", so this count sees only new rows. It must equal the number
        // added, meaning each new row names "KASIR 2".
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE komputer = ?").arg(t), {"KASIR 2"})
                     .toInt(),
                 baru);
        // Checked over the whole table: neither the seeded rows nor the new ones may be left
        // without a name.
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE komputer IS NULL").arg(t)).toInt(),
                 0);
    }
}

// A shop stored before tills were named opens with the column added and nothing lost: its older rows
// keep no name and show "-", and the next sale names its till.
void TestNamaKomputer::olderShopGainsTheColumnOnOpen() {
    TestEnv env;
    const Toko toko = isiToko();
    const QStringList tabel{
        "transaksi", "riwayat_kasbon",         "pengeluaran", "riwayat_retur", "riwayat_stok",
        "pembelian", "riwayat_hutang_supplier"};
    // The indexes on komputer are dropped first, because the database will not drop a column that
    // an index still uses.
    QStringList ubah{"DROP INDEX IF EXISTS idx_transaksi_komputer",
                     "DROP INDEX IF EXISTS idx_riwayat_kasbon_komputer",
                     "DROP INDEX IF EXISTS idx_pengeluaran_komputer"};
    for (const QString& t : tabel)
        ubah << QStringLiteral("ALTER TABLE %1 DROP COLUMN komputer").arg(t);
    // A sale stored in the old layout, with no komputer value. Its date is 2025-03-05, so the
    // report query below covers it.
    ubah << "INSERT INTO transaksi (no_faktur, tanggal, nama_kasir, total_item, total_qty, grand_total, "
            "bayar, "
            "kembalian, created_at) VALUES ('N-250305080000', '2025-03-05T08:00:00.000', 'Siti', 1, 1, 7000, "
            "10000, 3000, '2025-03-05T08:00:00.000')";
    QString error;
    // The changes run on a separate connection. Closing the helper afterwards makes the next db()
    // call reopen the database, which must add the column and index back.
    QVERIFY2(KoneksiLain::jalankan(ubah, &error), qPrintable(error));
    DatabaseHelper::instance().close();

    for (const QString& t : tabel) {
        bool ada = false;
        // The column is found through the dialect's column listing, so the check runs on either
        // engine.
        for (const QVariantMap& row : db().rawQuery(Dialek::daftarKolom(db().mesin(), t)))
            ada = ada || row.value("name") == "komputer";
        QVERIFY2(ada, qPrintable(t));
    }
    QVERIFY(db().scalar(Dialek::cariIndeks(db().mesin()), {"idx_transaksi_komputer"}).isValid());
    const QVariantMap lama =
        db().rawQuery("SELECT * FROM transaksi WHERE no_faktur = 'N-250305080000'").value(0);
    QCOMPARE(lama.value("grand_total").toDouble(), 7000.0);
    QCOMPARE(lama.value("nama_kasir").toString(), QString("Siti"));
    // The old row keeps no name: the added column stays NULL for it.
    QVERIFY(lama.value("komputer").isNull());

    const NamaKomputer till("KASIR 2");
    const SimpanTransaksiResult baru = jual(toko, false, &error);
    QVERIFY2(baru.idTransaksi > 0, qPrintable(error));
    const auto riwayat =
        LaporanController::instance().getTransaksiList("2025-03-05", "2025-03-05", "Semua Kasir");
    QVERIFY(riwayat);
    QHash<QString, QString> komputer;
    for (const QVariantMap& e : *riwayat)
        komputer[e.value("no_faktur").toString()] = e.value("komputer").toString();
    // The report shows "-" for a sale stored without a till name.
    QCOMPARE(komputer.value("N-250305080000"), QString("-"));
    QCOMPARE(komputer.value(baru.noFaktur), QString("KASIR 2"));
}

QTEST_GUILESS_MAIN(TestNamaKomputer)
#include "tst_nama_komputer.moc"
