/*
 * Tests the expiry list of purchased lots, its paged list model and dialog, the purchase page's
 * lot checks, and the cashier's expiry warning. Stock is made through the real purchase and
 * cashier controllers via beli and jual, so lots and sales reach the ledger as they would in use.
 * The list is then read for a fixed day and compared as text. Each test builds its own TestEnv,
 * and two of them choose a seeded database with a given session.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

#include "core/widget/notice.h"
#include "database/database_helper.h"
#include "models/cart_item_model.h"
#include "modules/barang/controller/kedaluwarsa_controller.h"
#include "modules/barang/model/kedaluwarsa_list_model.h"
#include "modules/barang/view/kedaluwarsa_dialog.h"
#include "modules/kasir/controller/kasir_controller.h"
#include "modules/kasir/view/kasir_view.h"
#include "modules/pembelian/controller/pembelian_controller.h"
#include "modules/pembelian/model/daftar_pembelian.h"
#include "modules/stok/controller/stok_controller.h"
#include "support/stok_fixture.h"
#include "support/test_env.h"

namespace {

using Saring = KedaluwarsaController::Saring;

Database& db() {
    return DatabaseHelper::instance().database();
}

// Buys qty in the base unit at 1000 each with a single lot. The expiry is ISO text, or a null
// string for none. The line's subtotal is passed as both total and payment, and a refusal fails
// the test with the controller's message.
void beli(const BarangModel& item, double qty, const QString& tgl, const QString& batch) {
    CartItemModel line;
    line.barang = item;
    line.qty = qty;
    line.harga = 1000;
    line.satuan = item.satuanDasar;
    line.pengali = 1;
    QString error;
    QVERIFY2(PembelianController::instance().simpanPembelian({line}, QString(), false, std::nullopt,
                                                             line.subtotal(), line.subtotal(), &error,
                                                             nullptr, {LotPembelian{tgl, batch}}),
             qPrintable(error));
}

// Sells qty through the cashier at 1000 each, paid exactly.
void jual(const BarangModel& item, double qty) {
    CartItemModel line;
    line.barang = item;
    line.qty = qty;
    line.harga = 1000;
    line.satuan = item.satuanDasar;
    line.pengali = 1;
    SimpanTransaksiInput in;
    in.items = {line};
    in.total = in.bayar = line.subtotal();
    QString error;
    QVERIFY2(KasirController::instance().simpanTransaksi(in, nullptr, &error), qPrintable(error));
}

// "batch:sisa" for each listed lot, in list order.
QString daftar(Saring saring, int hari) {
    // Reads at most 100 lots for the fixed day and a window of hari days. "(gagal)" marks a failed
    // read so that it shows in the compare.
    const auto lots = KedaluwarsaController::instance().daftar(QDate(2025, 3, 5), hari, saring, 100);
    if (!lots)
        return QStringLiteral("(gagal)");
    QStringList out;
    for (const auto& l : *lots)
        out << QStringLiteral("%1:%2").arg(l.batch).arg(l.sisa);
    return out.join(QLatin1Char(','));
}

}  // namespace

class TestKedaluwarsa : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void remainingLotsFollowFirstInFirstOut_data();
    void remainingLotsFollowFirstInFirstOut();
    void listReadsInPages();
    void windowIsTheShopsSetting();
    void purchaseRefusesABadLotAndTheLineKeepsItsLot();
    void cashierWarnsButSells();
    void dialogFiltersAndFits();
};

void TestKedaluwarsa::remainingLotsFollowFirstInFirstOut_data() {
    // Today is 5 March 2025. Item X is bought three times from stock 0: lot A 10 units expiring
    // 1 March (expired), lot B 5 units expiring 20 March (within 30 days), lot C 8 units expiring 30 June.
    // Item Y: lot Y1 of 3 units expired on 1 February; 1 sold, then half a unit bought without a date and
    // sold again, which FIFO takes from Y1 too. By hand, a lot keeps min(lot, stock - what came in after it),
    // never below 0.
    QTest::addColumn<double>("masukLain");  // taken in after lot C without a date
    QTest::addColumn<double>("terjual");    // sold of X after all of that
    QTest::addColumn<QString>("semua30");
    QTest::addColumn<QString>("sudah");
    QTest::addColumn<QString>("segera30");
    QTest::addColumn<QString>("semua200");
    // Y1 keeps 1.5. Y's stock is 3 - 1 + 0.5 - 0.5 = 2, and 0.5 came in after Y1, so min(3, 2 -
    // 0.5) = 1.5. C falls outside the 30-day window and shows only at 200 days.
    QTest::newRow("nothing sold") << 0.0 << 0.0 << "Y1:1.5,A:10,B:5"
                                  << "Y1:1.5,A:10"
                                  << "B:5"
                                  << "Y1:1.5,A:10,B:5,C:8";
    // X's stock is 23 - 4 = 19. A keeps min(10, 19 - 13) = 6, and B keeps min(5, 19 - 8) = 5.
    QTest::newRow("part of the oldest sold") << 0.0 << 4.0 << "Y1:1.5,A:6,B:5"
                                             << "Y1:1.5,A:6"
                                             << "B:5"
                                             << "Y1:1.5,A:6,B:5,C:8";
    QTest::newRow("oldest sold out") << 0.0 << 10.0 << "Y1:1.5,B:5"
                                     << "Y1:1.5"
                                     << "B:5"
                                     << "Y1:1.5,B:5,C:8";
    // Stock is 11. For A, 11 - 13 is below 0, so A keeps nothing and is dropped. B keeps min(5, 11
    // - 8) = 3.
    QTest::newRow("into the second lot") << 0.0 << 12.0 << "Y1:1.5,B:3"
                                         << "Y1:1.5"
                                         << "B:3"
                                         << "Y1:1.5,B:3,C:8";
    QTest::newRow("all sold") << 0.0 << 23.0 << "Y1:1.5"
                              << "Y1:1.5"
                              << ""
                              << "Y1:1.5";
    // Goods taken in later are a newer lot: the same 4 sold still come out of lot A.
    QTest::newRow("stock taken in after") << 4.0 << 4.0 << "Y1:1.5,A:6,B:5"
                                          << "Y1:1.5,A:6"
                                          << "B:5"
                                          << "Y1:1.5,A:6,B:5,C:8";
}

void TestKedaluwarsa::remainingLotsFollowFirstInFirstOut() {
    QFETCH(double, masukLain);
    QFETCH(double, terjual);
    QFETCH(QString, semua30);
    QFETCH(QString, sudah);
    QFETCH(QString, segera30);
    QFETCH(QString, semua200);
    TestEnv env;
    const BarangModel x = StokFixture::storedItem("X", "Xylitol", 0);
    const BarangModel y = StokFixture::storedItem("Y", "Yogurt", 0);
    beli(y, 3, "2025-02-01", "Y1");
    jual(y, 1);
    beli(x, 10, "2025-03-01", "A");
    beli(x, 5, "2025-03-20", "B");
    beli(x, 8, "2025-06-30", "C");
    // A line without a date is no lot of the list, but its goods are in the stock all the same.
    beli(y, 0.5, QString(), "tanpa tanggal");
    jual(y, 0.5);
    if (masukLain > 0)
        QVERIFY(StokController::instance().prosesStok(x, "Masuk", x.satuanDasar, masukLain));
    if (terjual > 0)
        jual(x, terjual);
    // The lists run oldest expiry first, and a lot with nothing left is dropped.
    QCOMPARE(daftar(Saring::Semua, 30), semua30);
    QCOMPARE(daftar(Saring::SudahKedaluwarsa, 30), sudah);
    QCOMPARE(daftar(Saring::SegeraKedaluwarsa, 30), segera30);
    QCOMPARE(daftar(Saring::Semua, 200), semua200);

    // The cashier's check of one item agrees with the list.
    const auto expired = KedaluwarsaController::instance().kedaluwarsaBarang(*x.id, QDate(2025, 3, 5));
    QVERIFY(expired);
    const bool aLeft = sudah.contains(QLatin1String("A:"));
    QCOMPARE(expired->size(), aLeft ? 1 : 0);
    if (aLeft)
        QCOMPARE(expired->first().sisa, 10.0 - terjual);
}

void TestKedaluwarsa::listReadsInPages() {
    TestEnv env;
    QList<BarangModel> items;
    for (int i = 0; i < 7; ++i) {
        items << StokFixture::storedItem(QStringLiteral("K%1").arg(i), QStringLiteral("Barang %1").arg(i), 0);
        // Two lots on the same date for some: the purchase line breaks the tie.
        beli(items.last(), 2, QDate(2025, 3, 1 + i / 2).toString(Qt::ISODate), QStringLiteral("L%1").arg(i));
    }
    // The second argument caps each read, so the model holds 3 rows until fetchMore is called.
    KedaluwarsaListModel model(nullptr, 3);
    QVERIFY(model.reload(QDate(2025, 3, 5), 30, Saring::Semua));
    QCOMPARE(model.rowCount(), 3);
    while (model.canFetchMore())
        model.fetchMore();
    QCOMPARE(model.rowCount(), 7);
    // Lots come back in date order, with tied dates kept in purchase order, so L0 to L6 follow
    // their index.
    for (int r = 0; r < 7; ++r)
        QCOMPARE(model.at(r).batch, QStringLiteral("L%1").arg(r));
    // A lot past the day has the status Kedaluwarsa, and dates show as day/month/year.
    QCOMPARE(KedaluwarsaListModel::cell(model.at(0), KedaluwarsaListModel::Status),
             QStringLiteral("Kedaluwarsa"));
    QCOMPARE(KedaluwarsaListModel::cell(model.at(6), KedaluwarsaListModel::Tanggal),
             QStringLiteral("04/03/2025"));
}

void TestKedaluwarsa::windowIsTheShopsSetting() {
    {
        TestEnv env;
        auto& c = KedaluwarsaController::instance();
        // Before any setting is stored the window is 30 days.
        QCOMPARE(c.hariBatas(), 30);
        QString error;
        // 0 is outside the allowed range, so the save returns the range message and writes
        // nothing.
        QVERIFY(!c.simpanHariBatas(0, &error));
        QCOMPARE(error, QStringLiteral("Jumlah hari harus 1 sampai 3650!"));
        QVERIFY(db().scalar("SELECT hari_kedaluwarsa FROM pengaturan").isNull());
        QVERIFY2(c.simpanHariBatas(45, &error), qPrintable(error));
        QCOMPARE(c.hariBatas(), 45);
    }
    {
        // The shop's settings are the owner's.
        TestEnv env(TestEnv::Mode::SeededDatabase, TestEnv::Sesi::Kosong);
        // In the empty session the save returns false and the column stays NULL.
        QVERIFY(!KedaluwarsaController::instance().simpanHariBatas(60));
        QVERIFY(db().scalar("SELECT hari_kedaluwarsa FROM pengaturan").isNull());
    }
}

void TestKedaluwarsa::purchaseRefusesABadLotAndTheLineKeepsItsLot() {
    TestEnv env;
    const BarangModel x = StokFixture::storedItem("X", "Xylitol", 0);
    // What the page checks before a line is added.
    LotPembelian lot;
    // The last day of February cannot be the 31st, so the date is refused.
    QCOMPARE(DaftarPembelian::periksaLot("31/02/2026", "A"),
             QStringLiteral("Tanggal kedaluwarsa tidak valid! Tulis seperti 31/12/2026."));
    // A 41-character batch is refused even with no date given.
    QCOMPARE(DaftarPembelian::periksaLot("", QString(41, QLatin1Char('x'))),
             QStringLiteral("Batch maksimal 40 karakter!"));
    // Spaces are trimmed, a day and month without leading zeros are accepted, and the lot is
    // handed back in ISO form.
    QCOMPARE(DaftarPembelian::periksaLot(" 1/4/2026 ", " B7 ", &lot), QString());
    QCOMPARE(lot, (LotPembelian{"2026-04-01", "B7"}));

    // The same item and unit with another lot is another line.
    DaftarPembelian daftar;
    const PembelianEntry entry{x, x.units().first()};
    // Two adds with the same lot merge into one line of 3, and the add without a lot makes a
    // second line.
    daftar.tambah(entry, 2, lot);
    daftar.tambah(entry, 1, lot);
    daftar.tambah(entry, 3, {});
    QCOMPARE(daftar.lines().size(), 2);
    QCOMPARE(daftar.lines().at(0).qty, 3.0);
    QCOMPARE(daftar.lots().at(1), LotPembelian());
    // An unreadable date returns a message and leaves the line's lot as it was.
    QVERIFY(!daftar.ubahLot(1, "kemarin", "").isEmpty());
    QCOMPARE(daftar.lots().at(1), LotPembelian());

    // The controller refuses a stored form that is not a date, writing nothing.
    QString error;
    // The first lot's stored date has month 13, so the whole purchase is refused. No pembelian row
    // is written and stock stays 0.
    QVERIFY(!PembelianController::instance().simpanPembelian(daftar.lines(), QString(), false, std::nullopt,
                                                             0, 0, &error, nullptr,
                                                             {LotPembelian{"2026-13-01", ""}, {}}));
    QCOMPARE(error, QStringLiteral("Tanggal kedaluwarsa Xylitol tidak valid!"));
    QCOMPARE(db().scalar("SELECT COUNT(*) FROM pembelian").toInt(), 0);
    QCOMPARE(StokFixture::storedStok(*x.id), 0.0);

    QVERIFY(PembelianController::instance().simpanPembelian(daftar.lines(), QString(), false, std::nullopt, 0,
                                                            0, &error, nullptr, daftar.lots()));
    // The LEFT JOIN pairs each purchase line with the ledger row it produced.
    const auto rows = db().rawQuery(
        "SELECT d.tgl_kedaluwarsa, d.batch, r.masuk FROM detail_pembelian d LEFT JOIN riwayat_stok r ON r.id "
        "= "
        "d.id_riwayat ORDER BY d.id");
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0).value("tgl_kedaluwarsa").toString(), QStringLiteral("2026-04-01"));
    QCOMPARE(rows.at(0).value("batch").toString(), QStringLiteral("B7"));
    QCOMPARE(rows.at(0).value("masuk").toDouble(), 3.0);  // the lot's own ledger row
    // The line without a lot is stored with a NULL date.
    QVERIFY(rows.at(1).value("tgl_kedaluwarsa").isNull());
}

void TestKedaluwarsa::cashierWarnsButSells() {
    TestEnv env(TestEnv::Mode::SeededDatabase, TestEnv::Sesi::Owner);
    BarangModel susu = StokFixture::storedItem("SUSU", "Susu Kotak", 0);
    BarangModel roti = StokFixture::storedItem("ROTI", "Roti Tawar", 0);
    db().execute("UPDATE barang SET harga_dasar_ecer = 5000");
    beli(susu, 4, "2025-03-01", "S1");  // expired on the 1st
    beli(roti, 4, "2025-03-10", "R1");  // still good
    // The cart is emptied before the view is built, so the scans below start from nothing.
    KasirController::instance().clear();

    KasirView view;
    view.resize(1280, 800);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Scanning waits until the catalog has finished loading.
    QTRY_VERIFY(!view.memuatKatalog());
    auto* search = view.findChild<QLineEdit*>("searchField");
    // A scan is the code typed into the search box followed by Return.
    auto scan = [&](const QString& code) {
        search->setFocus();
        QTest::keyClicks(search, code);
        QTest::keyClick(search, Qt::Key_Return);
    };
    auto notice = [&] {
        // An empty string stands for no notice being shown.
        QLabel* label = Notice::current(view.window());
        return label ? label->text() : QString();
    };

    scan("ROTI");
    QTRY_COMPARE(KasirController::instance().cart().size(), 1);
    // Roti's lot has not expired, so no expiry notice appears.
    QVERIFY(!notice().contains("kedaluwarsa"));

    scan("SUSU");
    QTRY_COMPARE(KasirController::instance().cart().size(), 2);
    // Susu is still added to the cart. The notice gives the expired quantity in the base unit and
    // the lot's date.
    QTRY_COMPARE(notice(), QStringLiteral("Perhatian: Susu Kotak masih punya stok kedaluwarsa 4 PCS (sejak "
                                          "01/03/2025). Periksa barangnya!"));
    // The cart is cleared again so the controller keeps nothing from this test.
    KasirController::instance().clear();
}

// From the items page: the list of both kinds, narrowed to the expired ones from the keyboard, inside
// the smallest window.
void TestKedaluwarsa::dialogFiltersAndFits() {
    TestEnv env;
    const BarangModel x = StokFixture::storedItem("X", "Xylitol", 0);
    beli(x, 10, "2025-03-01", "A");
    beli(x, 5, "2025-03-20", "B");
    QWidget window;
    window.resize(800, 600);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    KedaluwarsaDialog dialog(&window);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The dialog fits inside its 800 x 600 parent.
    QVERIFY(dialog.width() <= 800 && dialog.height() <= 600);
    auto* table = dialog.findChild<QTableView*>("kedaluwarsaTable");
    auto cells = [&] {
        QStringList out;
        for (int r = 0; r < table->model()->rowCount(); ++r)
            out << table->model()->index(r, KedaluwarsaListModel::Status).data().toString() +
                       QLatin1Char(' ') +
                       table->model()->index(r, KedaluwarsaListModel::Sisa).data().toString();
        return out;
    };
    // Each row reads as its status and remaining quantity. The default filter lists both kinds
    // within the default window.
    QCOMPARE(cells(), (QStringList{"Kedaluwarsa 10", "Segera 5"}));
    auto* saring = dialog.findChild<QComboBox*>("saringCombo");
    saring->setFocus();
    // Key_Down moves the filter to the next entry, which keeps only the expired lots.
    QTest::keyClick(saring, Qt::Key_Down);
    QCOMPARE(cells(), QStringList{"Kedaluwarsa 10"});
    // A window of 10 days leaves out the lot of the 20th.
    QTest::keyClick(saring, Qt::Key_Up);
    auto* hari = dialog.findChild<QSpinBox*>("hariSpin");
    hari->setValue(10);
    QCOMPARE(cells(), QStringList{"Kedaluwarsa 10"});
}

QTEST_MAIN(TestKedaluwarsa)
#include "tst_kedaluwarsa.moc"
