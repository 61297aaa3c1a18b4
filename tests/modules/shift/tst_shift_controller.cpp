/*
 * Tests the shift controller of a point-of-sale program: opening a cashier's drawer shift,
 * recording cash in and out, a blind drawer count, closing with a Z number, and later corrections.
 * Each test builds a TestEnv before touching the database. The Toko helper seeds one item and one
 * member and rings sales and returns through the real cashier and report controllers, so shift
 * totals come from the same paths real sales take. SessionManager logins switch the acting user
 * and role, and the LUMERA_COMPUTER_NAME variable names the computer a shift belongs to. The calls
 * must run in order (open, count, close, then correct), and the tests check that each step refuses
 * calls made out of turn.
 */
#include <QtTest>

#include "core/config/hak_akses.h"
#include "core/config/session_manager.h"
#include "database/database_helper.h"
#include "models/barang_model.h"
#include "modules/kasbon/controller/kasbon_controller.h"
#include "modules/kasir/controller/kasir_controller.h"
#include "modules/laporan/controller/laporan_controller.h"
#include "modules/shift/controller/shift_controller.h"
#include "support/test_env.h"

namespace {

// Every seed and direct check below reads or writes through this one database.
Database& db() {
    return DatabaseHelper::instance().database();
}

// All shift calls go through one shared controller; the acting user comes from the session and the
// computer from the environment variable at the time of each call.
ShiftController& sc() {
    return ShiftController::instance();
}

// A small shop: one item at Rp 10.000 a piece, a member who owes kasbon.
struct Toko {
    // Row id of the seeded item, kept so that jual and retur can refer back to it.
    qint64 item = 0;
    // Results in the order the sales were made; the number given to retur indexes this list, so
    // "retur 0" is the first sale.
    QList<SimpanTransaksiResult> sales;

    Toko() {
        // The price of 10.000 per piece is what jual divides by to turn a total into a quantity.
        item = db().insert("barang", {{"kode_item", "B1"},
                                      {"nama_barang", "Beras"},
                                      {"satuan_dasar", "Pcs"},
                                      {"stok", 10000.0},
                                      {"harga_dasar_ecer", 10000.0}});
        // The member is found by "0811" for installment payments; the existing kasbon of 200.000
        // leaves debt for payments from change, and the limit leaves room for credit sales.
        db().insert("members", {{"no_wa", "0811"},
                                {"nama", "Bu Ani"},
                                {"kategori", "Ecer"},
                                {"kasbon", 200000.0},
                                {"limit_kasbon", 1000000.0}});
    }

    // A sale of total/10.000 pieces; with a member when `member`, paying kasbon from the change when
    // `potong`.
    void jual(double total, double bayar, bool member = false, bool potong = false) {
        // The item is read fresh for each sale, so the line carries the stock as it stands after
        // earlier sales.
        CartItemModel line;
        line.barang =
            BarangModel::fromMap(db().rawQuery("SELECT * FROM barang WHERE id = ?", {item}).first());
        // For example, a total of 70.000 becomes 7 pieces; totals in these tests are multiples of
        // 10.000.
        line.qty = total / 10000;
        line.harga = 10000;
        line.satuan = "Pcs";
        line.pengali = 1;
        SimpanTransaksiInput in;
        in.items = {line};
        in.total = total;
        in.bayar = bayar;
        // For a member sale paid short, such as total 50.000 with 20.000 paid, this is -30.000,
        // and the uangSeharusnya case expects only the 20.000 to reach the drawer.
        in.kembalian = bayar - total;
        // With "potong 50000 100000" the change of 50.000 goes to the kasbon, so the drawer keeps
        // the full 100.000 once.
        in.bayarKasbonDariKembalian = potong;
        if (member)
            in.member = MemberModel::fromMap(db().rawQuery("SELECT * FROM members").first());
        SimpanTransaksiResult r;
        QString error;
        QVERIFY2(KasirController::instance().simpanTransaksi(in, &r, &error), qPrintable(error));
        sales << r;
    }
    // One piece of the given sale goes back.
    void retur(int sale) {
        // Each sale has a single line, so the first detail row of the sale is the line being
        // returned.
        const SimpanTransaksiResult& s = sales.at(sale);
        const qint64 line =
            db().scalar("SELECT id FROM detail_transaksi WHERE id_transaksi = ?", {s.idTransaksi})
                .toLongLong();
        QString error;
        // One piece at 10.000 goes back; for a cash sale this takes 10.000 out of the drawer, as
        // in 100.000 + 70.000 - 10.000 = 160.000.
        QVERIFY2(LaporanController::instance().prosesRetur(item, line, s.idTransaksi, s.noFaktur, 10000, 1,
                                                           &error),
                 qPrintable(error));
    }
};

// Changes the session user; the "OWNER" and "KASIR" roles decide which shift calls are allowed and
// what a report shows.
void sebagai(int id, const QString& nama, const QString& role) {
    SessionManager::loginUser(id, nama, role);
}

}  // namespace

class TstShiftController : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Every test starts on computer KASIR-1; tests that switch computers rely on cleanup removing
    // the variable.
    void init() { qputenv("LUMERA_COMPUTER_NAME", "KASIR-1"); }
    void cleanup() { qunsetenv("LUMERA_COMPUTER_NAME"); }

    void uangSeharusnya_data();
    void uangSeharusnya();
    void bukaShiftMenolak_data();
    void bukaShiftMenolak();
    void satuShiftPerKasirPerKomputer();
    void catatKasMenolak_data();
    void catatKasMenolak();
    void hitungButa();
    void tutupShiftDanSelisih_data();
    void tutupShiftDanSelisih();
    void shiftTertutupTidakBerubah();
    void koreksiMerujukShift();
    void nomorZPerKomputerTanpaCelah();
    void kasirLainHanyaOwner();
    void daftarShiftTutup();
    void pecahanDariPengaturan_data();
    void pecahanDariPengaturan();
};

// Each case is a list of steps; "buka N" opens the owner's shift with a float of N, and the steps
// before it are made with no shift open. "lain" runs the next step as another cashier in their own
// shift on the same computer.
void TstShiftController::uangSeharusnya_data() {
    // The steps to run, in order, and the cash the drawer should hold at the end.
    QTest::addColumn<QStringList>("langkah");
    QTest::addColumn<qint64>("seharusnya");
    QTest::newRow("modal saja") << QStringList{"buka 150000"} << qint64(150000);
    QTest::newRow("modal nol") << QStringList{"buka 0"} << qint64(0);
    QTest::newRow("penjualan tunai: bayar kurang kembalian")
        << QStringList{"buka 100000", "jual 70000 100000"} << qint64(170000);
    QTest::newRow("penjualan kasbon: hanya yang dibayar tunai")
        << QStringList{"buka 100000", "kredit 50000 20000"} << qint64(120000);
    QTest::newRow("kasbon dibayar dari kembalian dihitung sekali")
        << QStringList{"buka 100000", "potong 50000 100000"} << qint64(200000);
    QTest::newRow("setoran kasbon di laci") << QStringList{"buka 100000", "cicil 25000"} << qint64(125000);
    QTest::newRow("retur tunai keluar dari laci")
        << QStringList{"buka 100000", "jual 70000 100000", "retur 0"} << qint64(160000);
    QTest::newRow("retur atas penjualan kasbon tidak mengeluarkan uang")
        << QStringList{"buka 100000", "kredit 50000 20000", "retur 0"} << qint64(120000);
    QTest::newRow("pengeluaran laci") << QStringList{"buka 100000", "pengeluaran 10000"} << qint64(90000);
    QTest::newRow("kas masuk dan keluar")
        << QStringList{"buka 100000", "masuk 50000", "keluar 30000"} << qint64(120000);
    // The sale, installment and expense happen while no shift is open, so the shift opened
    // afterwards holds only its float.
    QTest::newRow("penjualan sebelum shift dibuka bukan milik shift")
        << QStringList{"jual 70000 100000", "cicil 5000", "pengeluaran 1000", "buka 100000"}
        << qint64(100000);
    // Budi's 40.000 sale goes to his own float-0 shift; only the owner's 20.000 sale after it adds
    // to the owner's 100.000.
    QTest::newRow("penjualan shift kasir lain tidak dihitung")
        << QStringList{"buka 100000", "lain", "jual 40000 50000", "jual 20000 20000"} << qint64(120000);
    // The sale was made with no shift open, yet the cash for its return still leaves this shift's
    // drawer: 100.000 - 10.000.
    QTest::newRow("retur tunai penjualan shift sebelumnya keluar dari shift ini")
        << QStringList{"jual 70000 100000", "buka 100000", "retur 0"} << qint64(90000);
    // Traced: float 200.000, cash sale +70.000, credit sale paid +20.000, payment from change
    // +100.000, installment +25.000, return -10.000, expense -10.000, in +50.000, out -30.000;
    // Budi's sale is left out, for 415.000.
    QTest::newRow("semuanya") << QStringList{"buka 200000",        "jual 70000 100000",
                                             "kredit 50000 20000", "potong 50000 100000",
                                             "cicil 25000",        "retur 0",
                                             "pengeluaran 10000",  "masuk 50000",
                                             "keluar 30000",       "lain",
                                             "jual 90000 100000"}
                              << qint64(200000 + 70000 + 20000 + 100000 + 25000 - 10000 - 10000 + 50000 -
                                        30000);
}

void TstShiftController::uangSeharusnya() {
    QFETCH(QStringList, langkah);
    QFETCH(qint64, seharusnya);
    TestEnv env;
    Toko toko;
    qint64 idShift = 0;
    bool lain = false;
    // A missing amount reads as an empty string and so as 0, which covers one-word steps such as
    // "lain".
    for (const QString& l : langkah) {
        const QStringList p = l.split(' ');
        const double a = p.value(1).toDouble(), b = p.value(2).toDouble();
        QString error;
        // The flag set by a "lain" step makes Budi run the step after it, in his own float-0 shift
        // opened only if he has none yet.
        if (lain) {
            sebagai(7, "Budi", "KASIR");
            if (!sc().shiftSaya())
                QVERIFY(sc().bukaShift(0, nullptr, &error));
        }
        if (p[0] == "buka") {
            ShiftModel s;
            QVERIFY2(sc().bukaShift(a, &s, &error), qPrintable(error));
            idShift = s.id;
        } else if (p[0] == "lain") {
            lain = true;
            continue;
        } else if (p[0] == "jual") {
            toko.jual(a, b);
        } else if (p[0] == "kredit") {
            toko.jual(a, b, true);
        } else if (p[0] == "potong") {
            toko.jual(a, b, true, true);
        } else if (p[0] == "cicil") {
            QVERIFY2(KasbonController::instance().bayarKasbon("0811", a, nullptr, &error), qPrintable(error));
        } else if (p[0] == "retur") {
            toko.retur(int(a));
        } else if (p[0] == "pengeluaran") {
            QVERIFY2(KasbonController::instance().simpanPengeluaran("Galon", a, &error), qPrintable(error));
        } else if (p[0] == "masuk" || p[0] == "keluar") {
            const auto jenis =
                p[0] == "masuk" ? ShiftController::JenisKas::Masuk : ShiftController::JenisKas::Keluar;
            QVERIFY2(sc().catatKas(jenis, a, "Uang kecil", &error), qPrintable(error));
        } else {
            QFAIL(qPrintable("langkah tidak dikenal: " + l));
        }
        // Switches back to the owner, the account every other step runs under.
        if (lain) {
            sebagai(1, "Owner Toko", "OWNER");
            lain = false;
        }
    }
    QVERIFY(idShift > 0);

    // Read as the owner, so the expected cash is present even before a count.
    const auto laporan = sc().laporan(idShift);
    QVERIFY(laporan && laporan->kas);
    QCOMPARE(laporan->kas->seharusnya().value(), seharusnya);
    // The count stores the same figure, worked out again inside its own transaction.
    ShiftModel hasil;
    QString error;
    // Five 1.000 notes make 5.000, so the difference is 5.000 minus the expected cash; for "modal
    // saja" that is -145.000.
    QVERIFY2(sc().simpanHitungan(idShift, {{Pecahan{Rupiah::whole(1000), false}, 5}}, &hasil, &error),
             qPrintable(error));
    QCOMPARE(hasil.uangSeharusnya->value(), seharusnya);
    QCOMPARE(hasil.uangDihitung->value(), qint64(5000));
    QCOMPARE(hasil.selisih->value(), 5000 - seharusnya);
}

// Negative, non-whole rupiah, NaN and infinite floats must each be refused with the same message
// and leave no shift row.
void TstShiftController::bukaShiftMenolak_data() {
    QTest::addColumn<double>("modal");
    QTest::newRow("negatif") << -1.0;
    QTest::newRow("pecahan rupiah") << 1000.5;
    QTest::newRow("bukan angka") << qQNaN();
    QTest::newRow("tak hingga") << qInf();
}

void TstShiftController::bukaShiftMenolak() {
    QFETCH(double, modal);
    TestEnv env;
    QString error;
    QVERIFY(!sc().bukaShift(modal, nullptr, &error));
    QCOMPARE(error, QString("Modal awal tidak valid!"));
    QCOMPARE(db().scalar("SELECT COUNT(*) FROM shift").toInt(), 0);
}

void TstShiftController::satuShiftPerKasirPerKomputer() {
    TestEnv env;
    QString error;
    QVERIFY(!sc().shiftSaya());
    QVERIFY(sc().bukaShift(50000, nullptr, &error));
    QVERIFY(!sc().bukaShift(10000, nullptr, &error));
    QCOMPARE(error, QString("Shift Anda di komputer ini masih terbuka."));
    // The same cashier on another computer, and another cashier on this one, each get their own.
    qputenv("LUMERA_COMPUTER_NAME", "KASIR-2");
    QVERIFY2(sc().bukaShift(20000, nullptr, &error), qPrintable(error));
    qputenv("LUMERA_COMPUTER_NAME", "KASIR-1");
    sebagai(7, "Budi", "KASIR");
    QVERIFY2(sc().bukaShift(0, nullptr, &error), qPrintable(error));
    const auto saya = sc().shiftSaya();
    QVERIFY(saya);
    QCOMPARE(saya->namaKasir, QString("Budi"));
    QCOMPARE(saya->komputer, QString("KASIR-1"));
    // The start time comes from the test clock rather than the wall clock.
    QCOMPARE(saya->mulai, Clock::timestamp(TestEnv::defaultTime()));
    // The file itself refuses a second open shift, whoever writes it.
    QVERIFY_THROWS_EXCEPTION(
        DatabaseError,
        db().insert("shift",
                    {{"id_user", 7}, {"nama_kasir", "Budi"}, {"komputer", "KASIR-1"}, {"mulai", "x"}}));
    // Three rows: the owner on KASIR-1, the owner on KASIR-2 and Budi on KASIR-1; the refused
    // opening and the refused insert added none.
    QCOMPARE(db().scalar("SELECT COUNT(*) FROM shift").toInt(), 3);
}

// A cash entry needs a positive whole amount, a reason that is not blank and an open shift of the
// caller; the last row has no shift and expects kBelumAdaShift.
void TstShiftController::catatKasMenolak_data() {
    QTest::addColumn<bool>("buka");
    QTest::addColumn<double>("nominal");
    QTest::addColumn<QString>("alasan");
    QTest::addColumn<QString>("pesan");
    const QString tidakValid = "Nominal dan alasan tidak valid!";
    QTest::newRow("alasan kosong") << true << 50000.0 << "   " << tidakValid;
    QTest::newRow("nominal nol") << true << 0.0 << "Ke bank" << tidakValid;
    QTest::newRow("nominal negatif") << true << -5000.0 << "Ke bank" << tidakValid;
    QTest::newRow("nominal pecahan") << true << 10.5 << "Ke bank" << tidakValid;
    QTest::newRow("tanpa shift") << false << 50000.0 << "Ke bank" << ShiftController::kBelumAdaShift;
}

void TstShiftController::catatKasMenolak() {
    QFETCH(bool, buka);
    QFETCH(double, nominal);
    QFETCH(QString, alasan);
    QFETCH(QString, pesan);
    TestEnv env;
    if (buka)
        QVERIFY(sc().bukaShift(0));
    QString error;
    QVERIFY(!sc().catatKas(ShiftController::JenisKas::Keluar, nominal, alasan, &error));
    QCOMPARE(error, pesan);
    QCOMPARE(db().scalar("SELECT COUNT(*) FROM kas_shift").toInt(), 0);
}

// Expected cash: float 100.000 + 30.000 net from the sale + 20.000 in = 150.000.
void TstShiftController::hitungButa() {
    TestEnv env;
    Toko toko;
    sebagai(7, "Budi", "KASIR");
    ShiftModel s;
    QVERIFY(sc().bukaShift(100000, &s));
    toko.jual(30000, 50000);
    QVERIFY(sc().catatKas(ShiftController::JenisKas::Masuk, 20000, "Uang receh"));
    // Before the count the cashier's report holds what was rung up and entered, never the expected cash.
    auto x = sc().laporan(s.id);
    QVERIFY(x);
    QVERIFY(!x->kas);
    QCOMPARE(x->jumlahTransaksi, qint64(1));
    QCOMPARE(x->omset, Rupiah::whole(30000));
    QCOMPARE(x->kasMasukKeluar.size(), 1);
    // The owner sees it at any time.
    sebagai(1, "Owner Toko", "OWNER");
    x = sc().laporan(s.id);
    QVERIFY(x && x->kas);
    QCOMPARE(x->kas->seharusnya(), Rupiah::whole(150000));
    // Once the count is stored the cashier sees the figure and the difference.
    sebagai(7, "Budi", "KASIR");
    // Counted: 100.000 + 0 × 50.000 + 2 × 20.000 + 5 × 1.000 coins = 145.000, giving a difference
    // of -5.000 against 150.000.
    QVERIFY(sc().simpanHitungan(s.id, {{Pecahan{Rupiah::whole(100000), false}, 1},
                                       {Pecahan{Rupiah::whole(50000), false}, 0},
                                       {Pecahan{Rupiah::whole(20000), false}, 2},
                                       {Pecahan{Rupiah::whole(1000), true}, 5}}));
    x = sc().laporan(s.id);
    QVERIFY(x && x->kas);
    QCOMPARE(x->shift.uangDihitung, Rupiah::whole(145000));
    QCOMPARE(x->shift.selisih, Rupiah::whole(-5000));
    // Only the denominations counted are kept, coins apart from notes.
    QCOMPARE(x->hitungan.size(), 3);
    QCOMPARE(x->hitungan.at(2).pecahan, (Pecahan{Rupiah::whole(1000), true}));
    QCOMPARE(x->hitungan.at(2).jumlah, qint64(5));
    // A counted shift takes no more rows: a sale now belongs to no shift, and no cash entry is taken.
    toko.jual(10000, 10000);
    QVERIFY(db().scalar("SELECT id_shift FROM transaksi ORDER BY id DESC LIMIT 1").isNull());
    QString error;
    QVERIFY(!sc().catatKas(ShiftController::JenisKas::Masuk, 1000, "x", &error));
    QVERIFY(!sc().simpanHitungan(s.id, {{Pecahan{Rupiah::whole(1000), false}, 1}}, nullptr, &error));
    QCOMPARE(error, QString("Hitungan laci sudah tersimpan."));
    // A bad count writes nothing.
    sebagai(1, "Owner Toko", "OWNER");
    // The owner's own new shift; a negative piece count is refused before anything is written, so
    // the status stays BUKA with no count rows.
    ShiftModel lain;
    QVERIFY(sc().bukaShift(0, &lain));
    QVERIFY(!sc().simpanHitungan(lain.id, {{Pecahan{Rupiah::whole(1000), false}, -1}}, nullptr, &error));
    QCOMPARE(error, QString("Jumlah lembar/keping tidak valid!"));
    QCOMPARE(db().scalar("SELECT status FROM shift WHERE id = ?", {lain.id}).toString(), QString("BUKA"));
    QCOMPARE(db().scalar("SELECT COUNT(*) FROM hitung_shift WHERE id_shift = ?", {lain.id}).toInt(), 0);
}

// The float of 100.000 is the expected cash; the count is made of 1.000 notes, and a blank reason
// is accepted only when the count matches exactly.
void TstShiftController::tutupShiftDanSelisih_data() {
    QTest::addColumn<qint64>("dihitung");
    QTest::addColumn<QString>("alasan");
    QTest::addColumn<bool>("berhasil");
    QTest::newRow("pas tanpa alasan") << qint64(100000) << "" << true;
    QTest::newRow("kurang tanpa alasan ditolak") << qint64(95000) << "  " << false;
    QTest::newRow("kurang dengan alasan") << qint64(95000) << "Salah kembalian" << true;
    QTest::newRow("lebih dengan alasan") << qint64(101000) << "Lupa catat kas masuk" << true;
}

void TstShiftController::tutupShiftDanSelisih() {
    QFETCH(qint64, dihitung);
    QFETCH(QString, alasan);
    QFETCH(bool, berhasil);
    TestEnv env;
    ShiftModel s;
    QVERIFY(sc().bukaShift(100000, &s));
    QString error;
    // Closing is refused until a count has been stored.
    QVERIFY(!sc().tutupShift(s.id, alasan, nullptr, &error));
    QCOMPARE(error, QString("Hitung uang laci terlebih dahulu."));
    QVERIFY(sc().simpanHitungan(s.id, {{Pecahan{Rupiah::whole(1000), false}, dihitung / 1000}}));
    ShiftModel hasil;
    QCOMPARE(sc().tutupShift(s.id, alasan, &hasil, &error), berhasil);
    if (!berhasil) {
        QCOMPARE(error, QString("Alasan selisih wajib diisi!"));
        // A refused closing leaves the shift counted but not closed, with no Z number.
        QCOMPARE(db().scalar("SELECT status FROM shift").toString(), QString("DIHITUNG"));
        QVERIFY(db().scalar("SELECT no_z FROM shift").isNull());
        return;
    }
    QVERIFY(hasil.tutup());
    // The first closing on this computer gets Z number 1; a count of 95.000 gives -5.000, and the
    // reason is stored trimmed.
    QCOMPARE(hasil.noZ, qint64(1));
    QCOMPARE(hasil.selisih, Rupiah::whole(dihitung - 100000));
    QCOMPARE(hasil.alasanSelisih, alasan.trimmed());
    QCOMPARE(hasil.ditutupOleh, QString("Owner Toko"));
    // The cashier may open the next shift now.
    QVERIFY(sc().bukaShift(0));
}

// An empty count and a float of 0 would match; here the float and the single 100.000 note match
// too, so closing needs no reason.
void TstShiftController::shiftTertutupTidakBerubah() {
    TestEnv env;
    ShiftModel s;
    QVERIFY(sc().bukaShift(100000, &s));
    QVERIFY(sc().simpanHitungan(s.id, {{Pecahan{Rupiah::whole(100000), false}, 1}}));
    // Once counted, the count stands even against a direct write.
    QVERIFY_THROWS_EXCEPTION(DatabaseError,
                             db().execute("UPDATE shift SET uang_dihitung = 1 WHERE id = ?", {s.id}));
    QVERIFY(sc().tutupShift(s.id, ""));
    QString error;
    // A closed shift refuses both a second closing and a new count through the controller.
    QVERIFY(!sc().tutupShift(s.id, "lagi", nullptr, &error));
    QCOMPARE(error, QString("Shift sudah ditutup dan tidak dapat diubah."));
    QVERIFY(!sc().simpanHitungan(s.id, {{Pecahan{Rupiah::whole(1000), false}, 1}}, nullptr, &error));
    QCOMPARE(error, QString("Shift sudah ditutup dan tidak dapat diubah."));
    // Every direct write below must throw, and the shift row must come out identical to this
    // snapshot.
    const QVariantMap sebelum = db().rawQuery("SELECT * FROM shift").first();
    for (const char* sql :
         {"UPDATE shift SET selisih = 0", "UPDATE shift SET alasan_selisih = 'x'",
          "UPDATE shift SET no_z = 9", "DELETE FROM shift",
          "INSERT INTO hitung_shift (id_shift, pecahan, jenis, jumlah, subtotal) VALUES (1, 1000, "
          "'KERTAS', 1, 1000)",
          "INSERT INTO kas_shift (id_shift, jenis, nominal, alasan, created_at) VALUES (1, 'MASUK', "
          "1, 'x', 'x')",
          "UPDATE hitung_shift SET jumlah = 2"})
        QVERIFY_THROWS_EXCEPTION(DatabaseError, db().execute(sql));
    QCOMPARE(db().rawQuery("SELECT * FROM shift").first(), sebelum);
    QCOMPARE(db().scalar("SELECT COUNT(*) FROM hitung_shift").toInt(), 1);
}

// Corrections are accepted only on closed shifts, need a reason that is not blank and a known
// shift, and may be negative.
void TstShiftController::koreksiMerujukShift() {
    TestEnv env;
    ShiftModel s;
    QVERIFY(sc().bukaShift(0, &s));
    QString error;
    QVERIFY(!sc().koreksi(s.id, 5000, "Uang terselip", &error));
    QCOMPARE(error, QString("Koreksi hanya untuk shift yang sudah ditutup."));
    // An empty count is 0, equal to the float of 0, so the closing needs no reason.
    QVERIFY(sc().simpanHitungan(s.id, {}));
    QVERIFY(sc().tutupShift(s.id, ""));
    QVERIFY(!sc().koreksi(s.id, 5000, " ", &error));
    QCOMPARE(error, QString("Nominal dan alasan tidak valid!"));
    QVERIFY(!sc().koreksi(999, 5000, "x", &error));
    QCOMPARE(error, QString("Shift tidak ditemukan."));
    QVERIFY2(sc().koreksi(s.id, 5000, "Uang terselip di laci", &error), qPrintable(error));
    QVERIFY(sc().koreksi(s.id, -2000, "Salah hitung", &error));
    const auto z = sc().laporan(s.id);
    QVERIFY(z);
    // Corrections add up in the report, 5.000 - 2.000 = 3.000, while the stored difference stays
    // 0.
    QCOMPARE(z->koreksi, Rupiah::whole(3000));
    QCOMPARE(z->shift.selisih, Rupiah::whole(0));  // the closing itself stays as it was
    sebagai(7, "Budi", "KASIR");
    QVERIFY(!sc().koreksi(s.id, 1000, "x", &error));
    // Only the owner's two corrections were stored; the cashier's was refused.
    QCOMPARE(db().scalar("SELECT COUNT(*) FROM koreksi_shift").toInt(), 2);
}

void TstShiftController::nomorZPerKomputerTanpaCelah() {
    TestEnv env;
    // Opens, counts nothing and closes a float-0 shift as the given user on the given computer,
    // returning the Z number or -1 on any failure; it leaves the session and computer set for the
    // lines after it.
    auto tutup = [](const char* komputer, qint64 user) {
        qputenv("LUMERA_COMPUTER_NAME", komputer);
        sebagai(int(user), QString("Kasir %1").arg(user), "KASIR");
        ShiftModel s;
        if (!sc().bukaShift(0, &s) || !sc().simpanHitungan(s.id, {}))
            return qint64(-1);
        ShiftModel hasil;
        return sc().tutupShift(s.id, "", &hasil) ? hasil.noZ.value_or(-1) : qint64(-1);
    };
    // Z numbers count per computer: A gives 1 then 2, while B starts again at 1.
    QCOMPARE(tutup("A", 2), qint64(1));
    QCOMPARE(tutup("A", 3), qint64(2));
    QCOMPARE(tutup("B", 2), qint64(1));
    // A refused closing takes no number; the shift then closes with the next one.
    qputenv("LUMERA_COMPUTER_NAME", "A");
    // Opened by Kasir 2 on A; one 1.000 note against a float of 0 is a difference of 1.000, so the
    // blank-reason closing is refused and takes no number.
    ShiftModel s;
    QVERIFY(sc().bukaShift(0, &s));
    QVERIFY(sc().simpanHitungan(s.id, {{Pecahan{Rupiah::whole(1000), false}, 1}}));
    QVERIFY(!sc().tutupShift(s.id, ""));
    // Kasir 4's shift takes number 3, and the session is now Kasir 4, who neither owns shift s nor
    // is the owner.
    QCOMPARE(tutup("A", 4), qint64(3));
    QVERIFY(!sc().tutupShift(s.id, "Lebih seribu"));  // someone else's shift, and not the owner
    sebagai(2, "Kasir 2", "KASIR");
    QVERIFY(sc().tutupShift(s.id, "Lebih seribu"));
    // Back as Kasir 2, the refused shift closes with the next number, 4, leaving A with 1,2,3,4
    // and no gap.
    QCOMPARE(db().scalar("SELECT no_z FROM shift WHERE id = ?", {s.id}).toLongLong(), qint64(4));
    QStringList nomor;
    for (const QVariantMap& row : db().rawQuery("SELECT no_z FROM shift WHERE komputer = 'A' ORDER BY no_z"))
        nomor << row.value("no_z").toString();
    QCOMPARE(nomor.join(','), QString("1,2,3,4"));
}

// A cashier may not read or count another cashier's shift; the message comes from HakAkses for the
// KelolaShift operation.
void TstShiftController::kasirLainHanyaOwner() {
    TestEnv env;
    sebagai(7, "Budi", "KASIR");
    ShiftModel budi;
    QVERIFY(sc().bukaShift(50000, &budi));
    sebagai(8, "Sari", "KASIR");
    QString error;
    QVERIFY(!sc().laporan(budi.id, &error));
    QCOMPARE(error, HakAkses::pesanDitolak("KASIR", HakAkses::Operasi::KelolaShift));
    QVERIFY(!sc().simpanHitungan(budi.id, {}, nullptr, &error));
    // For a cashier the open-shift list comes back empty rather than absent, so the dereference is
    // valid.
    QCOMPARE(sc().shiftTerbuka()->size(), 0);
    // The owner sees every open shift and closes Budi's.
    sebagai(1, "Owner Toko", "OWNER");
    const auto terbuka = sc().shiftTerbuka();
    QVERIFY(terbuka && terbuka->size() == 1);
    QCOMPARE(terbuka->first().namaKasir, QString("Budi"));
    // The count of 50.000 equals Budi's float, so the owner closes it with no reason and is
    // recorded as the one who closed it.
    QVERIFY(sc().simpanHitungan(budi.id, {{Pecahan{Rupiah::whole(50000), false}, 1}}, nullptr, &error));
    QVERIFY(sc().tutupShift(budi.id, "", nullptr, &error));
    QCOMPARE(db().scalar("SELECT ditutup_oleh FROM shift").toString(), QString("Owner Toko"));
}

void TstShiftController::daftarShiftTutup() {
    TestEnv env;
    // Each shift opens an hour before its closing time on the test clock, with a float of 0, so
    // any nonzero count of 1.000 notes needs the reason "lebih".
    auto shift = [&](const QString& nama, int user, const QDateTime& tutup, qint64 dihitung) {
        sebagai(user, nama, "KASIR");
        env.clock().set(tutup.addSecs(-3600));
        ShiftModel s;
        QVERIFY(sc().bukaShift(0, &s));
        QVERIFY(sc().simpanHitungan(s.id, {{Pecahan{Rupiah::whole(1000), false}, dihitung}}));
        env.clock().set(tutup);
        QVERIFY(sc().tutupShift(s.id, dihitung ? "lebih" : ""));
    };
    const QDate d(2025, 3, 5);
    // Closing times: just before midnight on the 4th, midnight on the 5th, 15:00 on the 5th and
    // midnight on the 6th.
    shift("Budi", 7, QDateTime(d.addDays(-1), QTime(23, 59, 59, 999)), 0);
    shift("Budi", 7, QDateTime(d, QTime(0, 0)), 2);
    shift("Sari", 8, QDateTime(d, QTime(15, 0)), 0);
    shift("Budi", 7, QDateTime(d.addDays(1), QTime(0, 0)), 1);
    sebagai(1, "Owner Toko", "OWNER");
    QVERIFY(!sc().shiftTerbuka()->size());
    // Only the two closed on the 5th are listed, so the date filter uses closing time: the
    // midnight-on-the-5th shift opened on the 4th and is still included.
    auto daftar = sc().daftarShiftTutup("2025-03-05", "2025-03-05", "Semua Kasir");
    QVERIFY(daftar);
    QCOMPARE(daftar->size(), 2);
    QCOMPARE(daftar->at(0).shift.namaKasir, QString("Sari"));  // newest first
    // The older entry is Budi's midnight shift, two 1.000 notes against a float of 0.
    QCOMPARE(daftar->at(1).shift.selisih, Rupiah::whole(2000));
    // Over the 4th to the 6th, the name filter gives all three of Budi's shifts.
    daftar = sc().daftarShiftTutup("2025-03-04", "2025-03-06", "Budi");
    QCOMPARE(daftar->size(), 3);
    // Each cashier name appears once.
    QCOMPARE(*sc().daftarKasir(), (QStringList{"Budi", "Sari"}));
    sebagai(7, "Budi", "KASIR");
    // A cashier gets no list of closed shifts.
    QVERIFY(!sc().daftarShiftTutup("2025-03-04", "2025-03-06", "Budi"));
}

// Denomination settings are given as strings for notes and coins; labels use dot thousands and
// mark coins with " (logam)".
void TstShiftController::pecahanDariPengaturan_data() {
    QTest::addColumn<QString>("kertas");
    QTest::addColumn<QString>("logam");
    QTest::addColumn<QStringList>("label");
    const QStringList bawaan{"100.000", "50.000",        "20.000",      "10.000",      "5.000",      "2.000",
                             "1.000",   "1.000 (logam)", "500 (logam)", "200 (logam)", "100 (logam)"};
    QTest::newRow("kosong: bawaan") << ""
                                    << "" << bawaan;
    // Commas, semicolons and spaces all separate entries, dotted "100.000" reads as 100000, the
    // order entered is kept, and notes come before coins.
    QTest::newRow("daftar toko") << "100.000, 50000;20000"
                                 << "500 1000"
                                 << QStringList{"100.000", "50.000", "20.000", "500 (logam)",
                                                "1.000 (logam)"};
    // Both strings hold a bad entry here, "abc" and "-500", and the result equals the full default
    // list.
    QTest::newRow("salah ketik: bagian itu bawaan") << "100000,abc"
                                                    << "-500" << bawaan;
    // A repeated value gives a single entry.
    QTest::newRow("ganda sekali saja") << "5000 5000"
                                       << "100" << QStringList{"5.000", "100 (logam)"};
}

void TstShiftController::pecahanDariPengaturan() {
    QFETCH(QString, kertas);
    QFETCH(QString, logam);
    QFETCH(QStringList, label);
    QStringList got;
    // The list is built from the strings alone, so this test needs no TestEnv.
    for (const Pecahan& p : Pecahan::daftar(kertas, logam))
        got << p.label();
    QCOMPARE(got, label);
}

// Runs the tests without a GUI application; the moc include is needed because the Q_OBJECT class
// is declared in this source file.
QTEST_GUILESS_MAIN(TstShiftController)
#include "tst_shift_controller.moc"
