#include <QSemaphore>
#include <QSqlDatabase>
#include <QTest>
#include <QThread>

#include "database/database.h"
#include "database/database_helper.h"
#include "database/nomor_urut.h"
#include "modules/kasbon/controller/kasbon_controller.h"
#include "modules/kasir/controller/kasir_controller.h"
#include "modules/pembelian/controller/pembelian_controller.h"
#include "repository/barang_repository.h"
#include "support/demo_items.h"
#include "support/test_env.h"

namespace {

Database& db() {
    return DatabaseHelper::instance().database();
}

struct Jenis {
    QString tabel;
    QString kolom;
    QString (*nomor)(const QDateTime&);
    QString sisip;  // the other till's row, with its number bound
};

Jenis jenis(const QString& nama) {
    if (nama == "penjualan")
        return {"transaksi", "no_faktur", &KasirController::noFakturFor,
                "INSERT INTO transaksi (no_faktur, tanggal, total_item, total_qty, grand_total, bayar, "
                "kembalian, "
                "created_at) VALUES (?, '2025-03-05T09:07:00.000', 1, 1, 1000, 1000, 0, "
                "'2025-03-05T09:07:00.000')"};
    if (nama == "pembelian")
        return {"pembelian", "no_faktur", &PembelianController::noFakturFor,
                "INSERT INTO pembelian (no_faktur, tanggal) VALUES (?, '2025-03-05T09:07:00.000')"};
    return {"riwayat_kasbon", "no_ref", &KasbonController::noRefFor,
            "INSERT INTO riwayat_kasbon (no_ref, tanggal, id_member, nominal_bayar, created_at) VALUES (?, "
            "'2025-03-05', '0812', 1000, '2025-03-05T09:07:00.000')"};
}

// Another till on a thread and connection of its own: it takes the number of `j` for the clock's
// second and stores its row, tells `diambil`, and commits a moment later.
class TillLain {
public:
    TillLain(const QString& dbPath, const Jenis& j) {
        m_thread.reset(QThread::create([this, dbPath, j] {
            const QString name = QStringLiteral("till-lain");
            try {
                if (DatabaseHelper::instance().database().mesin() == Mesin::PostgreSQL) {
                    DatabaseHelper::bukaServer(name, false);
                } else {
                    QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
                    c.setDatabaseName(dbPath);
                    if (!c.open())
                        throw DatabaseError(QStringLiteral("tidak terbuka"));
                }
                Database other(name);
                other.transaction([&] {
                    m_nomor = NomorUrut::ambil(other, j.tabel, j.kolom, TestEnv::defaultTime(), j.nomor);
                    other.execute(j.sisip, {m_nomor});
                    diambil.release();
                    QThread::msleep(400);
                });
            } catch (const DatabaseError& e) {
                m_error = e.message();
                diambil.release();
            }
            QSqlDatabase::database(name, false).close();
            QSqlDatabase::removeDatabase(name);
        }));
    }
    void start() { m_thread->start(); }
    void wait() { m_thread->wait(); }
    QString nomor() const { return m_nomor; }
    QString error() const { return m_error; }

    QSemaphore diambil;

private:
    std::unique_ptr<QThread> m_thread;
    QString m_nomor;
    QString m_error;
};

}  // namespace

class TestNomorBersamaan : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void secondTillTakesTheNextNumber_data();
    void secondTillTakesTheNextNumber();
};

// Two tills store a sale (a purchase, a kasbon payment) in the same second. The one that commits last
// read the numbers while the first had taken its own but not yet committed it; it must neither fail on
// the unique number nor store the same one, but take the next second's.
void TestNomorBersamaan::secondTillTakesTheNextNumber_data() {
    QTest::addColumn<QString>("nama");
    QTest::newRow("sale") << "penjualan";
    QTest::newRow("purchase") << "pembelian";
    QTest::newRow("kasbon payment") << "kasbon";
}

void TestNomorBersamaan::secondTillTakesTheNextNumber() {
    QFETCH(QString, nama);
    TestEnv env;
    BarangModel b = DemoItems::item("KP01", "Kopi");
    b.stok = 50;
    b.id = BarangRepository::instance().insert(b);
    db().insert("members", {{"no_wa", "0812"}, {"nama", "Ani"}, {"kategori", "Ecer"}, {"kasbon", 50000}});
    const Jenis j = jenis(nama);
    const QDateTime t = TestEnv::defaultTime();

    TillLain lain(env.dbPath(), j);
    lain.start();
    QVERIFY(lain.diambil.tryAcquire(1, 20000));
    QVERIFY2(lain.error().isEmpty(), qPrintable(lain.error()));

    QString nomor, error;
    bool ok = false;
    if (nama == "penjualan") {
        CartItemModel line;
        line.barang = b;
        line.qty = 2;
        line.harga = 3000;
        line.satuan = b.satuanDasar;
        SimpanTransaksiInput in;
        in.items = {line};
        in.total = in.bayar = line.subtotal();
        SimpanTransaksiResult r;
        ok = KasirController::instance().simpanTransaksi(in, &r, &error);
        nomor = r.noFaktur;
    } else if (nama == "pembelian") {
        CartItemModel line;
        line.barang = b;
        line.qty = 3;
        line.harga = 1000;
        line.satuan = b.satuanDasar;
        ok = PembelianController::instance().simpanPembelian({line}, "", false, std::nullopt, 3000, 3000,
                                                             &error, &nomor);
    } else {
        PembayaranKasbon p;
        ok = KasbonController::instance().bayarKasbon("0812", 10000, &p, &error);
        nomor = p.noRef;
    }
    lain.wait();
    QVERIFY2(lain.error().isEmpty(), qPrintable(lain.error()));
    QVERIFY2(ok, qPrintable(error));
    QCOMPARE(lain.nomor(), j.nomor(t));
    QCOMPARE(nomor, j.nomor(t.addSecs(1)));
    const auto rows = db().rawQuery(QStringLiteral("SELECT %1 FROM %2 ORDER BY %1").arg(j.kolom, j.tabel));
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0].value(j.kolom).toString(), j.nomor(t));
    QCOMPARE(rows[1].value(j.kolom).toString(), j.nomor(t.addSecs(1)));
}

QTEST_GUILESS_MAIN(TestNomorBersamaan)
#include "tst_nomor_bersamaan.moc"
