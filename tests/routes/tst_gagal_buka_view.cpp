/*
 * Checks the page that takes over when the startup choice fails because another connection holds
 * the database file. A second named SQLite connection keeps a write transaction open, so
 * Startup::pilihHalamanAwal reports a failure and GagalBukaView is built from that result. The
 * test checks the cause and file labels, and that the page has no input fields and only two
 * buttons. It then clicks cobaLagiButton twice: while the lock is still held, and again after
 * ROLLBACK. Only the second click should emit berhasil, carrying "/login". Finally keluarButton
 * should emit keluar.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include "core/config/startup.h"
#include "database/database_helper.h"
#include "routes/gagal_buka_view.h"
#include "support/test_env.h"

class TestGagalBukaView : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void namesTheCauseAndRetries();
};

void TestGagalBukaView::namesTheCauseAndRetries() {
    TestEnv env(TestEnv::Mode::SeededDatabase, TestEnv::Sesi::Kosong);
    DatabaseHelper::instance().database().execute("UPDATE pengaturan SET nama_toko = 'Toko Maju'");
    // The helper's own connection is closed first, so the startup choice must open the file anew
    // and meet the other connection's lock.
    DatabaseHelper::instance().close();

    const QString other = QStringLiteral("pemegang-kunci");
    {
        QSqlDatabase lock = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), other);
        lock.setDatabaseName(env.dbPath());
        QVERIFY(lock.open());
        QSqlQuery q(lock);
        QVERIFY(q.exec("BEGIN EXCLUSIVE"));
        QVERIFY(q.exec("UPDATE barang SET stok = stok"));

        // ignoreMessage also fails the test if this warning never appears, so each open attempt
        // under the lock must print it.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Error: .*locked"));
        const Startup::HalamanAwal awal = Startup::pilihHalamanAwal();
        QVERIFY(awal.gagal());
        GagalBukaView view(awal);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QSignalSpy berhasil(&view, &GagalBukaView::berhasil);
        QSignalSpy keluar(&view, &GagalBukaView::keluar);
        auto* sebab = view.findChild<QLabel*>("gagalSebab");
        QVERIFY2(sebab->text().contains(QStringLiteral("dikunci program lain")), qPrintable(sebab->text()));
        QVERIFY(view.findChild<QLabel*>("gagalFile")->text().contains(QStringLiteral("lumera.db")));
        // Nothing on this page writes: no field to fill, only the two ways on.
        QVERIFY(view.findChildren<QLineEdit*>().isEmpty());
        QCOMPARE(view.findChildren<QPushButton*>().size(), 2);

        // Still locked: "Coba Lagi" says so again and goes nowhere.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Error: .*locked"));
        view.findChild<QPushButton*>("cobaLagiButton")->click();
        QCOMPARE(berhasil.count(), 0);
        QVERIFY(sebab->text().contains(QStringLiteral("dikunci program lain")));

        // The other program lets go: the shop opens as it is, at the login.
        QVERIFY(q.exec("ROLLBACK"));
        view.findChild<QPushButton*>("cobaLagiButton")->click();
        QCOMPARE(berhasil.count(), 1);
        QCOMPARE(berhasil.first().first().toString(), QStringLiteral("/login"));

        view.findChild<QPushButton*>("keluarButton")->click();
        QCOMPARE(keluar.count(), 1);
    }
    // Removed only after the block, once lock and q, which still use the connection, have been
    // destroyed.
    QSqlDatabase::removeDatabase(other);
}

QTEST_MAIN(TestGagalBukaView)
#include "tst_gagal_buka_view.moc"
