#include <QDir>
#include <QSemaphore>
#include <QSettings>
#include <QSqlDatabase>
#include <QTest>
#include <QThread>

#include "core/config/app_settings.h"
#include "database/database.h"
#include "database/database_helper.h"
#include "database/nomor_urut.h"
#include "modules/kasbon/controller/kasbon_controller.h"
#include "modules/kasir/controller/kasir_controller.h"
#include "modules/pembelian/controller/pembelian_controller.h"
#include "modules/supplier/controller/supplier_controller.h"
#include "repository/barang_repository.h"
#include "support/demo_items.h"
#include "support/test_env.h"

namespace {

Database& db() {
    return DatabaseHelper::instance().database();
}

bool diServer() {
    return db().mesin() == Mesin::PostgreSQL;
}

struct Jenis {
    QString tabel;
    QString kolom;
    QString (*nomor)(const QDateTime&, const QString&);
    qint64 langkahMs;  // how far the next free number moves on
    QString sisip;     // the other till's row, with its number bound
};

Jenis jenis(const QString& nama) {
    if (nama == "penjualan")
        return {"transaksi", "no_faktur", &KasirController::noFakturFor, 1000,
                "INSERT INTO transaksi (no_faktur, tanggal, total_item, total_qty, grand_total, bayar, "
                "kembalian, "
                "created_at) VALUES (?, '2025-03-05T09:07:00.000', 1, 1, 1000, 1000, 0, "
                "'2025-03-05T09:07:00.000')"};
    if (nama == "pembelian")
        return {"pembelian", "no_faktur", &PembelianController::noFakturFor, 1000,
                "INSERT INTO pembelian (no_faktur, tanggal) VALUES (?, '2025-03-05T09:07:00.000')"};
    if (nama == "bayar supplier")
        return {
            "riwayat_hutang_supplier", "no_ref", &SupplierController::noRefFor, 1,
            "INSERT INTO riwayat_hutang_supplier (no_ref, tanggal, id_supplier, nominal_bayar, created_at) "
            "VALUES (?, '2025-03-05T09:07:00.000', 9999, 1000, '2025-03-05T09:07:00.000')"};
    return {"riwayat_kasbon", "no_ref", &KasbonController::noRefFor, 1000,
            "INSERT INTO riwayat_kasbon (no_ref, tanggal, id_member, nominal_bayar, created_at) VALUES (?, "
            "'2025-03-05', '0812', 1000, '2025-03-05T09:07:00.000')"};
}

// Another till on a thread and connection of its own, with till code `seri`: it takes the number of `j`
// for the clock's second and stores its row, tells `diambil`, and commits when told `lepas`, or after
// `tahanMs` when it is not told.
class TillLain {
public:
    TillLain(const QString& dbPath, const Jenis& j, const QString& seri, int tahanMs) {
        m_thread.reset(QThread::create([this, dbPath, j, seri, tahanMs] {
            const QString name = QStringLiteral("till-lain");
            try {
                if (diServer()) {
                    DatabaseHelper::bukaServer(name, false);
                } else {
                    QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
                    c.setDatabaseName(dbPath);
                    if (!c.open())
                        throw DatabaseError(QStringLiteral("tidak terbuka"));
                }
                Database other(name);
                other.transaction([&] {
                    m_nomor = NomorUrut::ambil(
                        other, j.tabel, j.kolom, seri, TestEnv::defaultTime(),
                        [&](const QDateTime& t) { return j.nomor(t, seri); }, j.langkahMs);
                    other.execute(j.sisip, {m_nomor});
                    diambil.release();
                    lepas.tryAcquire(1, tahanMs);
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
    QSemaphore lepas;

private:
    std::unique_ptr<QThread> m_thread;
    QString m_nomor;
    QString m_error;
};

// This till's code for the length of one test.
class KodeTill {
public:
    explicit KodeTill(const QString& kode) { qputenv("LUMERA_TILL_CODE", kode.toUtf8()); }
    ~KodeTill() { qunsetenv("LUMERA_TILL_CODE"); }
};

struct Toko {
    BarangModel barang;
    qint64 idSupplier = 0;
};

Toko isiToko() {
    Toko t;
    t.barang = DemoItems::item("KP01", "Kopi");
    t.barang.stok = 50;
    t.barang.id = BarangRepository::instance().insert(t.barang);
    db().insert("members", {{"no_wa", "0812"}, {"nama", "Ani"}, {"kategori", "Ecer"}, {"kasbon", 50000}});
    t.idSupplier = db().insert("supplier", {{"nama", "Agen"}, {"hutang", 100000.0}});
    return t;
}

// This till's writer of kind `nama`, through its controller; the number it stored, or the failure.
bool simpan(const QString& nama, const Toko& toko, QString* nomor, QString* error) {
    if (nama == "penjualan") {
        CartItemModel line;
        line.barang = toko.barang;
        line.qty = 2;
        line.harga = 3000;
        line.satuan = toko.barang.satuanDasar;
        SimpanTransaksiInput in;
        in.items = {line};
        in.total = in.bayar = line.subtotal();
        SimpanTransaksiResult r;
        const bool ok = KasirController::instance().simpanTransaksi(in, &r, error);
        *nomor = r.noFaktur;
        return ok;
    }
    if (nama == "pembelian") {
        CartItemModel line;
        line.barang = toko.barang;
        line.qty = 3;
        line.harga = 1000;
        line.satuan = toko.barang.satuanDasar;
        return PembelianController::instance().simpanPembelian({line}, "", false, std::nullopt, 3000, 3000,
                                                               error, nomor);
    }
    if (nama == "bayar supplier") {
        const bool ok = SupplierController::instance().bayarHutang(toko.idSupplier, 10000);
        *error = SupplierController::instance().lastError();
        // The payment's reference is the one row this till wrote for that supplier.
        *nomor =
            db().scalar("SELECT no_ref FROM riwayat_hutang_supplier WHERE id_supplier = ?", {toko.idSupplier})
                .toString();
        return ok;
    }
    PembayaranKasbon p;
    const bool ok = KasbonController::instance().bayarKasbon("0812", 10000, &p, error);
    *nomor = p.noRef;
    return ok;
}

}  // namespace

class TestNomorBersamaan : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void secondTillTakesTheNextNumber_data();
    void secondTillTakesTheNextNumber();
    void tillsWithTheirOwnCodesNeverWait_data();
    void tillsWithTheirOwnCodesNeverWait();
    void tillCodeSetting_data();
    void tillCodeSetting();
    void invalidTillCodeRefusesTheServer();
};

// Two tills store a sale (a purchase, a kasbon payment, a supplier payment) in the same second, in the
// same series. The one that commits last read the numbers while the first had taken its own but not yet
// committed it; it must neither fail on the unique number nor store the same one, but take the next
// free one. Without a code, and on the file whatever the setting, the numbers keep their one-till form.
void TestNomorBersamaan::secondTillTakesTheNextNumber_data() {
    QTest::addColumn<QString>("nama");
    QTest::addColumn<QString>("kode");
    QTest::addColumn<QString>("pertama");  // the first till's number on the server
    QTest::addColumn<QString>("kedua");    // and the second's
    QTest::newRow("sale") << "penjualan"
                          << ""
                          << "N-250305090700"
                          << "N-250305090701";
    QTest::newRow("sale, till A") << "penjualan"
                                  << "A"
                                  << "N-A-250305090700"
                                  << "N-A-250305090701";
    QTest::newRow("purchase") << "pembelian"
                              << ""
                              << "B-250305090700"
                              << "B-250305090701";
    QTest::newRow("purchase, till K2") << "pembelian"
                                       << "K2"
                                       << "B-K2-250305090700"
                                       << "B-K2-250305090701";
    QTest::newRow("kasbon payment") << "kasbon"
                                    << ""
                                    << "CCL-20250305090700"
                                    << "CCL-20250305090701";
    QTest::newRow("kasbon payment, till A") << "kasbon"
                                            << "A"
                                            << "CCL-A-20250305090700"
                                            << "CCL-A-20250305090701";
    const QString ms = QString::number(TestEnv::defaultTime().toMSecsSinceEpoch());
    const QString ms1 = QString::number(TestEnv::defaultTime().toMSecsSinceEpoch() + 1);
    QTest::newRow("supplier payment") << "bayar supplier"
                                      << ""
                                      << "BYR-" + ms << "BYR-" + ms1;
    QTest::newRow("supplier payment, till A") << "bayar supplier"
                                              << "A"
                                              << "BYR-A-" + ms << "BYR-A-" + ms1;
}

void TestNomorBersamaan::secondTillTakesTheNextNumber() {
    QFETCH(QString, nama);
    QFETCH(QString, kode);
    QFETCH(QString, pertama);
    QFETCH(QString, kedua);
    TestEnv env;
    const KodeTill till(kode);
    const Toko toko = isiToko();
    const Jenis j = jenis(nama);
    // One till runs on a file: its numbers keep their form, a code or not.
    const QString seri = diServer() ? kode : QString();
    if (!diServer() && !kode.isEmpty()) {
        pertama.replace(kode + "-", "");
        kedua.replace(kode + "-", "");
    }

    // It commits a moment later, while this till already waits for its number.
    TillLain lain(env.dbPath(), j, seri, 400);
    lain.start();
    QVERIFY(lain.diambil.tryAcquire(1, 20000));
    QVERIFY2(lain.error().isEmpty(), qPrintable(lain.error()));

    QString nomor, error;
    const bool ok = simpan(nama, toko, &nomor, &error);
    lain.wait();
    QVERIFY2(lain.error().isEmpty(), qPrintable(lain.error()));
    QVERIFY2(ok, qPrintable(error));
    QCOMPARE(lain.nomor(), pertama);
    QCOMPARE(nomor, kedua);
    const auto rows = db().rawQuery(QStringLiteral("SELECT %1 FROM %2 ORDER BY %1").arg(j.kolom, j.tabel));
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0].value(j.kolom).toString(), pertama);
    QCOMPARE(rows[1].value(j.kolom).toString(), kedua);
}

// Two tills with codes of their own draw a number of the same kind in the same second on one server:
// the second draws and commits while the first's transaction is still open, and both keep the second's
// number in their own series. A lock shared by the kind would hold the second back until the first
// commits: the lock wait is cut short here, so that regression fails instead of waiting.
void TestNomorBersamaan::tillsWithTheirOwnCodesNeverWait_data() {
    QTest::addColumn<QString>("nama");
    QTest::addColumn<QString>("pertama");
    QTest::addColumn<QString>("kedua");
    QTest::newRow("sale") << "penjualan"
                          << "N-A-250305090700"
                          << "N-B-250305090700";
    QTest::newRow("purchase") << "pembelian"
                              << "B-A-250305090700"
                              << "B-B-250305090700";
    QTest::newRow("kasbon payment") << "kasbon"
                                    << "CCL-A-20250305090700"
                                    << "CCL-B-20250305090700";
    const QString ms = QString::number(TestEnv::defaultTime().toMSecsSinceEpoch());
    QTest::newRow("supplier payment") << "bayar supplier"
                                      << "BYR-A-" + ms << "BYR-B-" + ms;
}

void TestNomorBersamaan::tillsWithTheirOwnCodesNeverWait() {
    QFETCH(QString, nama);
    QFETCH(QString, pertama);
    QFETCH(QString, kedua);
    TestEnv env;
    if (!diServer())
        QSKIP("One till per file: the file's write lock lets one writer at a time, by design");
    const KodeTill till(QStringLiteral("B"));
    const Toko toko = isiToko();
    const Jenis j = jenis(nama);

    TillLain lain(env.dbPath(), j, QStringLiteral("A"), 20000);
    lain.start();
    QVERIFY(lain.diambil.tryAcquire(1, 20000));
    QVERIFY2(lain.error().isEmpty(), qPrintable(lain.error()));

    db().execute(QStringLiteral("SET lock_timeout = '3s'"));
    QString nomor, error;
    const bool ok = simpan(nama, toko, &nomor, &error);
    db().execute(QStringLiteral("SET lock_timeout = 0"));
    // Till A has not committed yet: only now is it told to.
    const bool aMasihTerbuka =
        lain.nomor() == pertama &&
        !db().scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(j.tabel, j.kolom), {pertama})
             .isValid();
    lain.lepas.release();
    lain.wait();
    QVERIFY2(ok, qPrintable(error));
    QVERIFY(aMasihTerbuka);
    QVERIFY2(lain.error().isEmpty(), qPrintable(lain.error()));
    QCOMPARE(nomor, kedua);
    const auto rows = db().rawQuery(QStringLiteral("SELECT %1 FROM %2 ORDER BY %1").arg(j.kolom, j.tabel));
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0].value(j.kolom).toString(), pertama);
    QCOMPARE(rows[1].value(j.kolom).toString(), kedua);
}

void TestNomorBersamaan::tillCodeSetting_data() {
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("kode");
    QTest::addColumn<bool>("sah");
    QTest::newRow("none") << ""
                          << "" << true;
    QTest::newRow("one letter, small") << "a"
                                       << "A" << true;
    QTest::newRow("letter and digit") << " K2 "
                                      << "K2" << true;
    QTest::newRow("three") << "AB1"
                           << "AB1" << true;
    QTest::newRow("four") << "ABCD"
                          << "" << false;
    QTest::newRow("dash") << "A-1"
                          << "" << false;
    QTest::newRow("not ASCII") << "É"
                               << "" << false;
}

void TestNomorBersamaan::tillCodeSetting() {
    QFETCH(QString, setting);
    QFETCH(QString, kode);
    QFETCH(bool, sah);
    TestEnv env(TestEnv::Mode::NoDatabase);
    // The setting in lumera.ini, as an installation keeps it.
    QSettings ini(QDir(env.dataDir()).filePath("lumera.ini"), QSettings::IniFormat);
    ini.setValue("install/till_code", setting);
    ini.sync();
    QString galat;
    QCOMPARE(AppSettings::kodeTill(&galat), kode);
    QCOMPARE(galat.isEmpty(), sah);
    if (!sah)
        QVERIFY2(galat.contains(setting.trimmed()) && galat.contains("1-3 huruf atau angka"),
                 qPrintable(galat));
}

// A mistyped code stops the till at its start on a server, with the reason, before it could number a
// sale; on a file, where the code is not used, it opens as before.
void TestNomorBersamaan::invalidTillCodeRefusesTheServer() {
    TestEnv env;
    const bool server = diServer();
    DatabaseHelper::instance().close();
    {
        const KodeTill till(QStringLiteral("KASIR1"));
        QString galat;
        try {
            DatabaseHelper::instance().database();
        } catch (const DatabaseError& e) {
            galat = e.message();
        }
        if (server)
            QVERIFY2(galat.startsWith("Kode komputer \"KASIR1\" tidak sah"), qPrintable(galat));
        else
            QVERIFY2(galat.isEmpty(), qPrintable(galat));
        DatabaseHelper::instance().close();
    }
    QVERIFY(DatabaseHelper::instance().database().scalar("SELECT COUNT(*) FROM users").toInt() >= 1);
}

QTEST_GUILESS_MAIN(TestNomorBersamaan)
#include "tst_nomor_bersamaan.moc"
