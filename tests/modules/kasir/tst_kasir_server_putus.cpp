#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include "core/config/session_manager.h"
#include "core/widget/konfirmasi_hapus_dialog.h"
#include "core/widget/notice.h"
#include "database/database_helper.h"
#include "database/penjaga_server.h"
#include "database/statement_recorder.h"
#include "modules/kasir/controller/kasir_controller.h"
#include "modules/kasir/view/kasir_view.h"
#include "modules/kasir/view/pembayaran_dialog.h"
#include "modules/shift/controller/shift_controller.h"
#include "support/kasir_driver.h"
#include "support/koneksi_lain.h"
#include "support/test_env.h"

// A till whose shop server goes away: stopped while the till is idle, and stopped in the middle of
// storing a sale, before and after its commit reached the server. The server is this program's own
// (the suite's shared one must stay up for the others), stopped and started again with its data.
namespace {

using KasirDriver::openDialog;
using KasirDriver::ring;
using KasirDriver::tampilkan;

QString g_folder;

bool server(const QString& action) {
    return QProcess::execute(
               QStringLiteral("bash"),
               {QStringLiteral(LUMERA_TEST_FIXTURES "/../support/pg_server.sh"), action, g_folder}) == 0;
}

void pulih() {
    QVERIFY(server(QStringLiteral("resume")));
    // The test support's own connection for creating and dropping databases died with the server.
    QSqlDatabase::removeDatabase(QStringLiteral("lumera-uji-admin"));
}

// The sale's own COMMIT is where the server goes away. When the commit is to reach the server, it is
// sent first on the same connection, so the server stores the sale and the till never hears back.
bool g_potong = false;
bool g_commitSampai = false;
void potongDiCommit(const QString& sql, const QVariantList&) {
    if (!g_potong || sql != QLatin1String("COMMIT"))
        return;
    g_potong = false;
    if (g_commitSampai)
        QSqlQuery(QSqlDatabase::database(DatabaseHelper::kConnectionName, false))
            .exec(QStringLiteral("COMMIT"));
    server(QStringLiteral("pause"));
}

void seed() {
    BarangModel b;
    b.kodeItem = "IND01";
    b.namaBarang = "Indomie Goreng";
    b.stok = 10;
    b.hargaDasarEcer = 3000;
    DatabaseHelper::instance().database().insert("barang", b.toMap());
    SessionManager::loginUser(7, QStringLiteral("Rina"), QStringLiteral("KASIR"));
    QVERIFY(ShiftController::instance().bukaShift(0));
}

QString notice(QWidget& view) {
    QLabel* label = Notice::current(&view);
    return label ? label->text() : QString();
}

// End, the cash, Enter: the way a cashier pays.
void bayar(KasirView& view, const QString& cash) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    auto* pay = openDialog<PembayaranDialog>(view);
    QVERIFY(pay);
    auto* field = pay->findChild<QLineEdit*>("cashField");
    QTRY_VERIFY(field->hasFocus());
    QTest::keyClicks(field, cash);
    QTest::keyClick(field, Qt::Key_Return);
}

int sales() {
    return DatabaseHelper::instance().database().scalar("SELECT COUNT(*) FROM transaksi").toInt();
}

double stock() {
    return DatabaseHelper::instance()
        .database()
        .scalar("SELECT stok FROM barang WHERE kode_item = 'IND01'")
        .toDouble();
}

const QString kNoFaktur = QStringLiteral("N-250305090700");  // the test clock's second

}  // namespace

class TestKasirServerPutus : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void idleLossIsShownRefusesPaymentAndRecovers();
    void saleCutOffAtCommit_data();
    void saleCutOffAtCommit();
};

void TestKasirServerPutus::initTestCase() {
    g_folder = QStringLiteral("/tmp/lumera-pg-putus-%1").arg(QCoreApplication::applicationPid());
    if (!server(QStringLiteral("start")))
        QSKIP("PostgreSQL tidak terpasang");
    // Registered before the test support's own clean-up of the server, so that it runs after it.
    qAddPostRoutine([] { server(QStringLiteral("stop")); });
    qputenv("LUMERA_DB_ENGINE", "postgresql");
    qputenv("LUMERA_DB_HOST", g_folder.toUtf8());
    qputenv("LUMERA_DB_USER", "lumera");
    qunsetenv("LUMERA_DB_PORT");
}

void TestKasirServerPutus::cleanup() {
    StatementRecorder::set(nullptr);
    g_potong = false;
    // A failed test must not leave the next one without its server.
    if (!PenjagaServer::instance().terhubung()) {
        server(QStringLiteral("resume"));
        QSqlDatabase::removeDatabase(QStringLiteral("lumera-uji-admin"));
        QTest::qWaitFor([] { return PenjagaServer::instance().terhubung(); }, 15000);
    }
}

void TestKasirServerPutus::idleLossIsShownRefusesPaymentAndRecovers() {
    TestEnv env;
    seed();
    KasirView view;
    QVERIFY(tampilkan(view));
    auto* banner = view.findChild<QLabel*>("serverBanner");
    QVERIFY(banner);
    QVERIFY(!banner->isVisible());
    ring(view, "2", "IND01");
    QCOMPARE(KasirController::instance().cart().size(), 1);

    QVERIFY(server(QStringLiteral("pause")));
    // Nobody touches the till: the loss still shows within a couple of seconds.
    QTRY_VERIFY_WITH_TIMEOUT(banner->isVisible(), 3000);
    QVERIFY(banner->text().contains(QStringLiteral("Server tidak terhubung")));
    // It fits the smallest window the program supports, on one or two lines.
    view.resize(800, 600);
    QTRY_VERIFY(banner->mapTo(&view, QPoint(banner->width(), banner->height())).x() <= view.width());
    QVERIFY(banner->height() < 80);

    // No payment starts; the cart stays as it was.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    QTRY_COMPARE(notice(view), KasirController::instance().alasanTolakBayar());
    QVERIFY(notice(view).startsWith(QStringLiteral("Server tidak terhubung")));
    QVERIFY(!view.findChild<PembayaranDialog*>());
    QCOMPARE(KasirController::instance().cart().size(), 1);
    QCOMPARE(KasirController::instance().cart().first().qty, 2.0);

    // Back by itself once the server is; and listening again: another till's sale shows at once.
    pulih();
    QTRY_VERIFY_WITH_TIMEOUT(!banner->isVisible(), 10000);
    QVERIFY(KasirController::instance().alasanTolakBayar().isEmpty());
    QString error;
    QVERIFY2(KoneksiLain::jalankan({"UPDATE barang SET stok = 9 WHERE kode_item = 'IND01'"}, &error),
             qPrintable(error));
    QTRY_COMPARE_WITH_TIMEOUT(KasirController::instance().findBarang("IND01").matches.value(0).barang.stok,
                              9.0, 1000);

    bayar(view, "10000");
    QTRY_COMPARE(notice(view), QStringLiteral("Transaksi berhasil!"));
    QCOMPARE(sales(), 1);
    QCOMPARE(stock(), 7.0);
    QVERIFY(KasirController::instance().cart().isEmpty());
}

void TestKasirServerPutus::saleCutOffAtCommit_data() {
    QTest::addColumn<bool>("commitSampai");
    QTest::newRow("the commit never reached the server") << false;
    QTest::newRow("the commit reached it, the answer was lost") << true;
}

void TestKasirServerPutus::saleCutOffAtCommit() {
    QFETCH(bool, commitSampai);
    TestEnv env;
    seed();
    KasirView view;
    QVERIFY(tampilkan(view));
    auto* banner = view.findChild<QLabel*>("serverBanner");
    ring(view, "2", "IND01");

    g_potong = true;
    g_commitSampai = commitSampai;
    StatementRecorder::set(&potongDiCommit);
    bayar(view, "10000");
    QTRY_VERIFY(!view.findChild<PembayaranDialog*>());
    QCOMPARE(notice(view), KasirController::pesanMenggantung(kNoFaktur));
    QVERIFY(!g_potong);
    StatementRecorder::set(nullptr);
    QVERIFY(banner->isVisible());
    QCOMPARE(KasirController::instance().cart().size(), 1);
    // Until the server says, no second payment of the same cart.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    QTRY_COMPARE(notice(view), KasirController::instance().alasanTolakBayar());
    QVERIFY(!view.findChild<PembayaranDialog*>());

    pulih();
    QTRY_VERIFY_WITH_TIMEOUT(!banner->isVisible(), 10000);
    if (commitSampai) {
        // Stored whole: told so by its number, the cart cleared, the receipt offered.
        auto* tanya = openDialog<KonfirmasiHapusDialog>(view);
        QVERIFY(tanya);
        QCOMPARE(tanya->objectName(), QStringLiteral("strukTersimpanDialog"));
        QCOMPARE(notice(view), KasirController::pesanTersimpan(kNoFaktur));
        QVERIFY(KasirController::instance().cart().isEmpty());
        QCOMPARE(sales(), 1);
        QCOMPARE(DatabaseHelper::instance().database().scalar("SELECT no_faktur FROM transaksi").toString(),
                 kNoFaktur);
        QCOMPARE(DatabaseHelper::instance()
                     .database()
                     .scalar("SELECT COUNT(*) FROM riwayat_stok WHERE no_transaksi = ?", {kNoFaktur})
                     .toInt(),
                 1);
        QCOMPARE(stock(), 8.0);
        QTest::keyClick(tanya, Qt::Key_Return);
        QTRY_VERIFY(!view.findChild<KonfirmasiHapusDialog*>());
        QCOMPARE(env.printer().written().size(), 1);
        return;
    }
    // Not stored at all: told so, and the same cart sells once the cashier pays again.
    QTRY_COMPARE(notice(view), KasirController::pesanTidakTersimpan(kNoFaktur));
    QCOMPARE(sales(), 0);
    QCOMPARE(stock(), 10.0);
    QCOMPARE(KasirController::instance().cart().size(), 1);
    bayar(view, "10000");
    QTRY_COMPARE(notice(view), QStringLiteral("Transaksi berhasil!"));
    QCOMPARE(sales(), 1);
    QCOMPARE(stock(), 8.0);
}

QTEST_MAIN(TestKasirServerPutus)
#include "tst_kasir_server_putus.moc"
