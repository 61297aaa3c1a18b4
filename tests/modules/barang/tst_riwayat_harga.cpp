/*
 * Exercises the item price history and the price-label queue end to end. Items are stored straight
 * into the barang table by helpers, then changed through the item form controller, the CSV import
 * or a purchase. Each test then reads riwayat_harga and antrian_label directly and through
 * RiwayatHargaTableModel. The label tests queue items with RiwayatHargaRepository::antrikan and
 * print them with LabelHargaController::cetak into the test printer. The resulting PDF is read
 * back with the poppler tools pdftotext and pdfinfo, which initTestCase requires, and the last
 * test drives BarangView and LabelHargaDialog by clicks and keys.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>

#include "core/config/session_manager.h"
#include "database/database_helper.h"
#include "modules/barang/controller/backup_controller.h"
#include "modules/barang/controller/barang_controller.h"
#include "modules/barang/controller/label_harga_controller.h"
#include "modules/barang/model/barang_csv.h"
#include "modules/barang/model/riwayat_harga_table_model.h"
#include "modules/barang/view/barang_view.h"
#include "modules/barang/view/label_harga_dialog.h"
#include "modules/pembelian/controller/pembelian_controller.h"
#include "repository/riwayat_harga_repository.h"
#include "support/test_env.h"

namespace {

// Shorthand for the one database that DatabaseHelper hands out, used by every helper and test
// below.
Database& db() {
    return DatabaseHelper::instance().database();
}

// Stored directly, so that neither the history nor the label queue hears of it.
qint64 store(const QString& kode, const QString& nama, double modal, double ecer, double grosir = 0) {
    // Ten Pcs in stock and, unless given, a wholesale price of 0; that zero is what lets sugar's
    // wholesale label fall back to retail in labelPdf.
    BarangModel b;
    b.kodeItem = kode;
    b.namaBarang = nama;
    b.satuanDasar = QStringLiteral("Pcs");
    b.stok = 10;
    b.hargaModal = modal;
    b.hargaDasarEcer = ecer;
    b.hargaDasarGrosir = grosir;
    // Returns the new row id, which the tests then use as id_barang in history and queue lookups.
    return db().insert(QStringLiteral("barang"), b.toMap());
}

// Ordered by id, so rows come back in the order they were written; the form case relies on this to
// expect the cost row before the retail row.
QList<QVariantMap> history() {
    return db().rawQuery(QStringLiteral(
        "SELECT id_barang, kolom, harga_lama, harga_baru, sumber, nama_user FROM riwayat_harga ORDER BY id"));
}

bool queued(qint64 id) {
    // Only whether a row exists matters: the check relies on scalar giving an invalid value when
    // no queue row matches.
    return db().scalar(QStringLiteral("SELECT 1 FROM antrian_label WHERE id_barang = ?"), {id}).isValid();
}

QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    // A failed start, a run past 30 seconds or a nonzero exit all yield an empty string, so a
    // broken tool makes the text checks fail instead of hanging.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString pdfText(const QString& pdf) {
    // -layout keeps each label's words on their line and "-" sends the text to standard output;
    // simplified() folds runs of spaces and newlines into one space, so phrases such as "Rp 12.500
    // / PCS" match however the page spaced them.
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
        .simplified();
}

int pdfPages(const QString& pdf) {
    const auto m =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(run(QStringLiteral("pdfinfo"), {pdf}));
    // -1 when no "Pages:" line was found, for instance when pdfinfo failed and run returned empty,
    // which never equals an expected page count.
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// One item file row in the import's 22 columns, the item's stored values with a new retail price.
QByteArray importFile(const BarangModel& item, double ecerBaru) {
    QStringList fields;
    const QVariantMap map = item.toMap();
    // Columns come from BarangCsv::columns() in its order, so the header and the row line up; a
    // column absent from toMap() becomes an empty field.
    for (const QString& column : BarangCsv::columns()) {
        const QVariant v =
            column == QLatin1String("harga_dasar_ecer") ? QVariant(ecerBaru) : map.value(column);
        fields << v.toString();
    }
    // Header and the single row are joined by CRLF with semicolon separators, then encoded as
    // UTF-8 for writing to disk.
    return (BarangCsv::columns().join(QLatin1Char(';')) + QStringLiteral("\r\n") +
            fields.join(QLatin1Char(';')))
        .toUtf8();
}

// One value per way a price can be written; FormNothing and PurchaseSameCost write without
// changing any price and must leave no history.
enum class Writer { Form, FormCostOnly, FormNothing, Import, Purchase, PurchaseSameCost };

}  // namespace

// Lets Writer be used as a QTest data column and fetched with QFETCH.
Q_DECLARE_METATYPE(Writer)

class TestRiwayatHarga : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void everyWriterKeepsTheHistory_data();
    void everyWriterKeepsTheHistory();
    void newItemsJoinTheQueueWithoutHistory();
    void labelPdf_data();
    void labelPdf();
    void cancelledOrRefusedPrintKeepsTheQueue();
    void aLongPrintShowsProgressAndCanBeStopped_data();
    void aLongPrintShowsProgressAndCanBeStopped();
    void itemsPageShowsHistoryAndPrintsTheQueue();
};

void TestRiwayatHarga::initTestCase() {
    // Without poppler-utils the PDF checks would prove nothing, so they fail.
    if (QProcess::execute(QStringLiteral("pdftotext"), {QStringLiteral("-v")}) < 0)
        QFAIL("pdftotext (poppler-utils) is not installed");
}

void TestRiwayatHarga::everyWriterKeepsTheHistory_data() {
    QTest::addColumn<Writer>("writer");
    QTest::addColumn<QStringList>("kolom");  // "column:old:new", in order
    QTest::addColumn<QString>("sumber");     // the start of the source text
    QTest::addColumn<bool>("antri");
    // Only cases that change harga_dasar_ecer expect the item in the label queue; a cost change
    // alone is recorded but queues nothing.
    QTest::newRow("item form: retail price and cost")
        << Writer::Form << QStringList{"harga_modal:2500:2600", "harga_dasar_ecer:3000:3500"} << "Form Barang"
        << true;
    QTest::newRow("item form: cost only, no new label")
        << Writer::FormCostOnly << QStringList{"harga_modal:2500:2700"} << "Form Barang" << false;
    // With no rows expected the per-row loop never runs, so the empty sumber is never checked.
    QTest::newRow("item form: saved unchanged") << Writer::FormNothing << QStringList{} << "" << false;
    QTest::newRow("item import: retail price")
        << Writer::Import << QStringList{"harga_dasar_ecer:3000:3250"} << "Import CSV" << true;
    // A carton of 12 for Rp 33.000 costs Rp 2.750 a piece.
    QTest::newRow("purchase: new cost")
        << Writer::Purchase << QStringList{"harga_modal:2500:2750"} << "Pembelian B-" << false;
    // 30.000 for a carton of 12 is 2.500 a piece, the stored cost, so nothing is recorded.
    QTest::newRow("purchase at the stored cost") << Writer::PurchaseSameCost << QStringList{} << "" << false;
}

void TestRiwayatHarga::everyWriterKeepsTheHistory() {
    QFETCH(Writer, writer);
    QFETCH(QStringList, kolom);
    QFETCH(QString, sumber);
    QFETCH(bool, antri);
    TestEnv env;
    const qint64 id = store(QStringLiteral("IND01"), QStringLiteral("Indomie Goreng"), 2500, 3000);
    // A second item that no writer touches, so the queue count below proves only the changed item
    // was queued.
    store(QStringLiteral("IND02"), QStringLiteral("Indomie Soto"), 2500, 3000);
    // isi_dus is set to 12, the same as the pengali of the purchase line below.
    db().execute(QStringLiteral("UPDATE barang SET isi_dus = 12 WHERE id = ?"), {id});
    // Reload so the controller sees the rows inserted directly before findById is dereferenced.
    QVERIFY(BarangController::instance().loadBarang());
    BarangModel item = *BarangController::instance().findById(id);
    QString error;

    switch (writer) {
        case Writer::Form:
            item.hargaModal = 2600;
            item.hargaDasarEcer = 3500;
            QVERIFY2(BarangController::instance().updateBarang(item, &error), qPrintable(error));
            break;
        case Writer::FormCostOnly:
            item.hargaModal = 2700;
            QVERIFY2(BarangController::instance().updateBarang(item, &error), qPrintable(error));
            break;
        case Writer::FormNothing:
            item.namaBarang = QStringLiteral("Indomie Goreng Original");
            QVERIFY2(BarangController::instance().updateBarang(item, &error), qPrintable(error));
            break;
        case Writer::Import: {
            const QString path = env.dataDir() + QStringLiteral("/barang.csv");
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The file keeps every stored value except retail, which becomes 3250, so exactly one
            // history row is expected.
            f.write(importFile(item, 3250));
            f.close();
            // The queued path is what the import receives when it asks for a file.
            env.fileDialogs().enqueue(path);
            QCOMPARE(BackupController::instance().importBarangDariCSV(),
                     QStringLiteral("Berhasil Import 1 Barang dengan Saldo Awal!"));
            break;
        }
        case Writer::Purchase:
        case Writer::PurchaseSameCost: {
            CartItemModel line;
            line.barang = item;
            line.qty = 2;
            line.satuan = QStringLiteral("Dus");
            line.pengali = 12;
            line.harga = writer == Writer::Purchase ? 33000 : 30000;
            // Both amount arguments get the line total, 2 × 33.000 = 66.000 or 2 × 30.000 =
            // 60.000.
            QVERIFY2(PembelianController::instance().simpanPembelian({line}, QString(), false, std::nullopt,
                                                                     2 * line.harga, 2 * line.harga, &error),
                     qPrintable(error));
            break;
        }
    }

    const QList<QVariantMap> rows = history();
    // Counts are compared first so the index loop never reads past either list.
    QCOMPARE(rows.size(), kolom.size());
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList expected = kolom.at(i).split(QLatin1Char(':'));
        const QVariantMap& row = rows.at(i);
        QCOMPARE(row.value("id_barang").toLongLong(), id);
        QCOMPARE(row.value("kolom").toString(), expected.at(0));
        QCOMPARE(row.value("harga_lama").toDouble(), expected.at(1).toDouble());
        QCOMPARE(row.value("harga_baru").toDouble(), expected.at(2).toDouble());
        QVERIFY2(row.value("sumber").toString().startsWith(sumber),
                 qPrintable(row.value("sumber").toString()));
        // Every row must carry the same user name, whichever writer produced it.
        QCOMPARE(row.value("nama_user").toString(), QStringLiteral("Owner Toko"));
    }
    QCOMPARE(queued(id), antri);
    // The other item was not touched by any writer.
    QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM antrian_label")).toInt(), antri ? 1 : 0);

    // The detail panel's model pages the rows, newest first.
    RiwayatHargaTableModel model;
    // setBarang loads this item's rows; entryAt(0) matching the last row by id is what confirms
    // newest first.
    QVERIFY(model.setBarang(id));
    QCOMPARE(model.rowCount(), int(rows.size()));
    if (!rows.isEmpty())
        QCOMPARE(model.entryAt(0).kolom, rows.last().value("kolom").toString());
}

void TestRiwayatHarga::newItemsJoinTheQueueWithoutHistory() {
    TestEnv env;
    BarangModel baru;
    baru.kodeItem = QStringLiteral("SBN01");
    baru.namaBarang = QStringLiteral("Sabun Mandi");
    baru.hargaDasarEcer = 4000;
    QString error;
    // A new item has no old price, so it writes no history row, but having a retail price it joins
    // the label queue.
    QVERIFY2(BarangController::instance().insertBarang(baru, &error), qPrintable(error));
    BarangModel tanpaHarga = baru;
    tanpaHarga.kodeItem = QStringLiteral("SBN02");
    // The same item under another code with retail 0, which must stay out of the queue.
    tanpaHarga.hargaDasarEcer = 0;
    QVERIFY2(BarangController::instance().insertBarang(tanpaHarga, &error), qPrintable(error));
    QVERIFY(history().isEmpty());
    const qint64 id =
        db().scalar(QStringLiteral("SELECT id FROM barang WHERE kode_item = 'SBN01'")).toLongLong();
    QList<qint64> ids;
    QVERIFY(LabelHargaController::instance().antrian(&ids));
    QCOMPARE(ids, QList<qint64>{id});  // an item with no price yet has no label to print

    // An item deleted while queued has no label to print and is not counted.
    QVERIFY(BarangController::instance().deleteBarang(id));
    QCOMPARE(LabelHargaController::instance().jumlahAntrian(), qint64(0));
}

void TestRiwayatHarga::labelPdf_data() {
    QTest::addColumn<int>("kertas");
    QTest::addColumn<int>("tingkat");
    QTest::addColumn<int>("jumlah");
    QTest::addColumn<int>("halaman");
    QTest::addColumn<QStringList>("expected");
    // Names and units are expected upper-cased and prices with dot thousands separators, e.g.
    // 12500 prints as "Rp 12.500 / PCS".
    const QStringList ecer = {"KOPI KAPAL API",   "Rp 12.500 / PCS", "8991234567891",
                              "GULA PASIR LOKAL", "Rp 17.400 / PCS", "GL-001"};
    QTest::newRow("A4 sheet, retail")
        << int(LabelHarga::Kertas::A4) << int(LabelHarga::Tingkat::Ecer) << 2 << 1 << ecer;
    QTest::newRow("58 mm roll, retail")
        << int(LabelHarga::Kertas::Rol58) << int(LabelHarga::Tingkat::Ecer) << 2 << 1 << ecer;
    // Wholesale: coffee has its own price, sugar falls back to retail.
    QTest::newRow("A4 sheet, wholesale")
        << int(LabelHarga::Kertas::A4) << int(LabelHarga::Tingkat::Grosir) << 2 << 1
        << QStringList{"Rp 12.000 / PCS", "Rp 17.400 / PCS", "8991234567891", "GL-001"};
    // The test adds items 2 to 25, so the 25th label, "BARANG 24" at 1000 + 24 = Rp 1.024, must
    // appear, and 26 labels need two A4 sheets.
    QTest::newRow("A4, 26 labels on two sheets")
        << int(LabelHarga::Kertas::A4) << int(LabelHarga::Tingkat::Ecer) << 26 << 2
        << QStringList{"KOPI KAPAL API", "BARANG 24", "LBL-24", "Rp 1.024 / PCS"};
}

void TestRiwayatHarga::labelPdf() {
    QFETCH(int, kertas);
    QFETCH(int, tingkat);
    QFETCH(int, jumlah);
    QFETCH(int, halaman);
    QFETCH(QStringList, expected);
    TestEnv env;
    QList<qint64> ids{
        store(QStringLiteral("8991234567891"), QStringLiteral("Kopi Kapal Api"), 10000, 12500, 12000),
        store(QStringLiteral("GL-001"), QStringLiteral("Gula Pasir Lokal"), 15000, 17400)};
    // The two named items come first, so the loop tops the list up to jumlah labels, each with
    // retail 1000 + i.
    for (int i = 2; i < jumlah; ++i)
        ids << store(QStringLiteral("LBL-%1").arg(i), QStringLiteral("Barang %1").arg(i), 500, 1000 + i);
    for (qint64 id : ids)
        RiwayatHargaRepository::antrikan(db(), id, QStringLiteral("2025-03-05T09:00:00.000"));

    LabelHargaController::Pilihan p;
    p.kertas = LabelHarga::Kertas(kertas);
    p.tingkat = LabelHarga::Tingkat(tingkat);
    QString error;
    QVERIFY2(LabelHargaController::instance().cetak(ids, p, &error), qPrintable(error));
    // One print writes exactly one file, however many sheets it holds.
    QCOMPARE(env.printer().written().size(), 1);
    const QString pdf = env.printer().written().first();
    QCOMPARE(pdfPages(pdf), halaman);
    const QString text = pdfText(pdf);
    for (const QString& e : expected)
        QVERIFY2(text.contains(e), qPrintable(e + QStringLiteral(" not in: ") + text));
    QVERIFY(text.contains(QStringLiteral("05-03-2025")));  // the day it was printed
    // Printed labels leave the queue.
    QCOMPARE(LabelHargaController::instance().jumlahAntrian(), qint64(0));
}

void TestRiwayatHarga::cancelledOrRefusedPrintKeepsTheQueue() {
    TestEnv env;
    const qint64 id = store(QStringLiteral("KP01"), QStringLiteral("Kopi"), 1000, 1500);
    RiwayatHargaRepository::antrikan(db(), id, QStringLiteral("2025-03-05T09:00:00.000"));
    QString error;
    // A cancelled print returns false but leaves error empty, which is what tells it apart from a
    // failure.
    env.printer().setCancelled(true);
    QVERIFY(!LabelHargaController::instance().cetak({id}, {}, &error));
    QVERIFY(error.isEmpty());
    QVERIFY(queued(id));
    env.printer().setCancelled(false);
    // A printer failure is reported as the controller's prefix followed by the printer's own
    // message.
    env.printer().setFailure(QStringLiteral("Printer tidak ditemukan"));
    QVERIFY(!LabelHargaController::instance().cetak({id}, {}, &error));
    QCOMPARE(error, QStringLiteral("Gagal cetak label: Printer tidak ditemukan"));
    QVERIFY(queued(id));
    // With the failure cleared, the KASIR login is the only reason left for the third refusal.
    env.printer().setFailure(QString());
    SessionManager::loginUser(2, QStringLiteral("Sari"), QStringLiteral("KASIR"));
    QVERIFY(!LabelHargaController::instance().cetak({id}, {}, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(queued(id));
    // None of the three attempts produced a file.
    QVERIFY(env.printer().written().isEmpty());
}

// What the print reported, in order: (done, total).
using Laporan = QList<QPair<int, int>>;

void TestRiwayatHarga::aLongPrintShowsProgressAndCanBeStopped_data() {
    QTest::addColumn<int>("kertas");
    QTest::addColumn<int>("berhentiDi");  // the report answered with a stop; 0: none
    QTest::addColumn<Laporan>("laporan");
    // First the labels put together, then sheets report per sheet, the roll per sheet's worth of labels.
    const Laporan a4{{60, 60}, {1, 3}, {2, 3}, {3, 3}};
    const Laporan rol{{60, 60}, {24, 60}, {48, 60}, {60, 60}};
    QTest::newRow("A4, printed whole") << int(LabelHarga::Kertas::A4) << 0 << a4;
    QTest::newRow("stopped while the labels are put together")
        << int(LabelHarga::Kertas::A4) << 1 << a4.mid(0, 1);
    QTest::newRow("A4, stopped after a sheet") << int(LabelHarga::Kertas::A4) << 2 << a4.mid(0, 2);
    // Stopping on the last report still counts as stopped, so even a fully built print is thrown
    // away.
    QTest::newRow("A4, stopped at the end") << int(LabelHarga::Kertas::A4) << 4 << a4;
    QTest::newRow("roll, printed whole") << int(LabelHarga::Kertas::Rol58) << 0 << rol;
    QTest::newRow("roll, stopped midway") << int(LabelHarga::Kertas::Rol58) << 3 << rol.mid(0, 3);
}

// A stopped print is a cancelled one: nothing of it is kept, and every label stays queued.
void TestRiwayatHarga::aLongPrintShowsProgressAndCanBeStopped() {
    QFETCH(int, kertas);
    QFETCH(int, berhentiDi);
    QFETCH(Laporan, laporan);
    TestEnv env;
    QList<qint64> ids;
    for (int i = 0; i < 60; ++i) {
        ids << store(QStringLiteral("LBL-%1").arg(i), QStringLiteral("Barang %1").arg(i), 500, 1000 + i);
        RiwayatHargaRepository::antrikan(db(), ids.last(), QStringLiteral("2025-03-05T09:00:00.000"));
    }
    LabelHargaController::Pilihan p;
    p.kertas = LabelHarga::Kertas(kertas);
    Laporan heard;
    QString error;
    // cetak passes each progress report to this callback and goes on only while it returns true.
    const bool ok = LabelHargaController::instance().cetak(ids, p, &error, [&](int done, int total) {
        heard.append({done, total});
        // Returns false exactly on report number berhentiDi; with 0 it never does, since size is
        // at least 1 here.
        return heard.size() != berhentiDi;
    });
    QCOMPARE(heard, laporan);
    QCOMPARE(ok, berhentiDi == 0);
    // Stopping is not an error, so error stays empty even when ok is false.
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const qint64 left = LabelHargaController::instance().jumlahAntrian();
    if (berhentiDi == 0) {
        QCOMPARE(env.printer().written().size(), 1);
        QCOMPARE(left, qint64(0));
    } else {
        QVERIFY(env.printer().written().isEmpty());
        QCOMPARE(left, qint64(ids.size()));
    }
    // A stopped print leaves no half file behind.
    QCOMPARE(QDir(env.dataDir() + QStringLiteral("/printed"))
                 .entryList({QStringLiteral("*.pdf")}, QDir::Files)
                 .size(),
             berhentiDi == 0 ? 1 : 0);
}

void TestRiwayatHarga::itemsPageShowsHistoryAndPrintsTheQueue() {
    TestEnv env;
    const qint64 id = store(QStringLiteral("KP01"), QStringLiteral("Kopi Bubuk"), 1000, 1500);
    QVERIFY(BarangController::instance().loadBarang());
    BarangModel item = *BarangController::instance().findById(id);
    // Changing retail through the controller, 1.500 to 1.750, writes one history row and queues
    // the item.
    item.hargaDasarEcer = 1750;
    QVERIFY(BarangController::instance().updateBarang(item));

    BarangView view;
    view.resize(1366, 768);
    view.show();
    view.activateWindow();
    // The key and mouse events below need the window to be active.
    QVERIFY(QTest::qWaitForWindowActive(&view));
    auto* table = view.findChild<QTableView*>(QStringLiteral("barangTable"));
    // QTRY retries until the table is filled, since the view may fill it after showing.
    QTRY_COMPARE(table->model()->rowCount(), 1);
    // Clicking a cell of row 0 selects the item, which is what fills the history panel.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      table->visualRect(table->model()->index(0, 2)).center());
    auto* riwayat = view.findChild<QTableView*>(QStringLiteral("riwayatHargaTable"));
    QTRY_COMPARE(riwayat->model()->rowCount(), 1);
    // Harga names the price tier and unit, and amounts are shown with dot thousands separators.
    QCOMPARE(riwayat->model()->index(0, RiwayatHargaTableModel::Harga).data().toString(),
             QStringLiteral("Ecer Pcs"));
    QCOMPARE(riwayat->model()->index(0, RiwayatHargaTableModel::Lama).data().toString(),
             QStringLiteral("1.500"));
    QCOMPARE(riwayat->model()->index(0, RiwayatHargaTableModel::Baru).data().toString(),
             QStringLiteral("1.750"));

    // Ctrl+L opens the queue; Enter prints it all.
    QTest::keyClick(&view, Qt::Key_L, Qt::ControlModifier);
    LabelHargaDialog* dialog = nullptr;
    // The dialog is looked up among the view's children and must also be visible.
    QTRY_VERIFY((dialog = view.findChild<LabelHargaDialog*>()) && dialog->isVisible());
    auto* antrian = dialog->findChild<QTableView*>(QStringLiteral("antrianTable"));
    QCOMPARE(antrian->model()->rowCount(), 1);
    // Column 2 of the queue shows the item's current retail price.
    QCOMPARE(antrian->model()->index(0, 2).data().toString(), QStringLiteral("1.750"));
    dialog->findChild<QPushButton*>(QStringLiteral("cetakSemuaButton"))->click();
    QCOMPARE(env.printer().written().size(), 1);
    // QTRY because the queue model may refresh only after the click returns.
    QTRY_COMPARE(antrian->model()->rowCount(), 0);
    // With an empty queue the count label switches to its empty-queue text.
    QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("jumlahAntrianLabel"))->text(),
             QStringLiteral("Tidak ada label yang perlu dicetak"));
}

// QTEST_MAIN creates a QApplication, which BarangView and LabelHargaDialog need as real widgets.
QTEST_MAIN(TestRiwayatHarga)
#include "tst_riwayat_harga.moc"
