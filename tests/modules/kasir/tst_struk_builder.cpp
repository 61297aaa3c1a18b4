/*
 * Tests StrukBuilder's plain-text receipt for WhatsApp, the figures a StrukData derives for its
 * credit section, filling shop details from settings, and sending the text as a link. teksWA
 * output is compared in full with text fixtures, one per data row. Any change to wording or
 * spacing must therefore be matched in that row's fixture file. The sending test relies on
 * TestEnv's URL launcher, which records each opened URL and can be told to refuse.
 */
#include <QFile>
#include <QTest>
#include <QUrlQuery>

#include "core/platform/url_launcher.h"
#include "modules/kasir/controller/struk_builder.h"
#include "modules/pengaturan/controller/pengaturan_controller.h"
#include "support/test_env.h"

// StrukData must be a registered metatype before it can travel through a QTest data column.
Q_DECLARE_METATYPE(StrukData)

namespace {

// Only the shop name is filled here. Rows that need the address, number or message call
// isiDataToko again.
StrukData penjualan(QList<StrukItem> items, double totalBayar, double bayar, double kembalian) {
    StrukData d;
    d.isiDataToko({{QStringLiteral("nama_toko"), QStringLiteral("Toko Maju Jaya")}});
    d.noFaktur = QStringLiteral("N-250305090700");
    d.waktu = QDateTime(QDate(2025, 3, 5), QTime(9, 7, 0));
    d.namaKasir = QStringLiteral("Admin");
    d.items = std::move(items);
    d.totalBayar = totalBayar;
    d.bayar = bayar;
    d.kembalian = kembalian;
    return d;
}

StrukMember siti(double kasbon) {
    // Siti has 12 points and the given debt from before the sale.
    return {QStringLiteral("Siti Aminah"), QStringLiteral("0813-2222-3333"), kasbon, 12};
}

StrukData potongKasbon(double kasbon, double kembalian, double dibayar) {
    // 2 kg at 25.000 makes 50.000 due against 100.000 paid, so there is 50.000 change before any
    // of it pays the debt. The change left and the amount paid toward the debt must add up to
    // that.
    StrukData d = penjualan({{QStringLiteral("Telur Ayam"), 2, QStringLiteral("kg"), 25000, 0}}, 50000,
                            100000, kembalian);
    d.member = siti(kasbon);
    d.bayarKasbonDariKembalian = true;
    d.kasbonDibayar = dibayar;
    return d;
}

QString fixture(const QString& name) {
    // Fixtures sit in the struk folder of the test fixtures directory, named after the data tag
    // with a .txt ending.
    QFile f(QStringLiteral(LUMERA_TEST_FIXTURES "/struk/") + name + QStringLiteral(".txt"));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("<fixture %1 tidak ada>").arg(name);
    return QString::fromUtf8(f.readAll());
}

}  // namespace

class TestStrukBuilder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void teksWA_data();
    void teksWA();
    void derivedFigures();
    void dataTokoFromSettings();
    void kirimWA();
};

void TestStrukBuilder::teksWA_data() {
    QTest::addColumn<StrukData>("data");

    StrukData tunai = penjualan({{QStringLiteral("Gula Pasir"), 2, QStringLiteral("kg"), 17400, 0},
                                 {QStringLiteral("Kopi Kapal Api"), 1, QStringLiteral("Pak"), 12500, 0}},
                                47300, 50000, 2700);
    tunai.isiDataToko({{QStringLiteral("nama_toko"), QStringLiteral("Toko Maju Jaya")},
                       {QStringLiteral("alamat_toko"), QStringLiteral("Jl. Merdeka 10, Bandung")},
                       {QStringLiteral("no_wa_toko"), QStringLiteral("0812-3456-789")},
                       {QStringLiteral("pesan_struk"), QStringLiteral("Terima kasih, datang lagi ya!")}});
    QTest::newRow("tunai_umum") << tunai;

    StrukData poin = penjualan({{QStringLiteral("Minyak Goreng"), 2, QStringLiteral("pcs"), 20000, 0},
                                {QStringLiteral("Rokok Surya"), 1, QStringLiteral("pcs"), 30000, 0}},
                               40000, 50000, 10000);
    poin.member = StrukMember{QStringLiteral("Budi Santoso"), QStringLiteral("08123"), 0, 300};
    poin.diskonPoin = 30000;
    poin.poinDipakai = 300;
    poin.poinDidapat = 4;
    QTest::newRow("member_tukar_poin") << poin;

    // 75.000 is due and 50.000 paid, so the 25.000 difference goes on credit.
    StrukData kasbon =
        penjualan({{QStringLiteral("Semen Tiga Roda"), 1, QStringLiteral("sak"), 75000, 0}}, 75000, 50000, 0);
    kasbon.member = siti(10000);
    kasbon.isKasbon = true;
    QTest::newRow("tambah_kasbon") << kasbon;

    // 30.000 owed is paid in full from the 50.000 change, leaving 20.000. With 80.000 owed, the
    // whole change goes to the debt.
    QTest::newRow("potong_kasbon_30rb") << potongKasbon(30000, 20000, 30000);
    QTest::newRow("potong_kasbon_80rb") << potongKasbon(80000, 0, 50000);

    // 2,5 kg x 17.400 = 43.500, which checks a fractional quantity in the text.
    QTest::newRow("qty_pecahan") << penjualan(
        {{QStringLiteral("Gula Pasir"), 2.5, QStringLiteral("kg"), 17400, 0}}, 43500, 50000, 6500);
}

void TestStrukBuilder::teksWA() {
    QFETCH(StrukData, data);
    // The data tag picks the fixture file, so renaming a row means renaming its file too.
    QCOMPARE(StrukBuilder::teksWA(data), fixture(QString::fromLatin1(QTest::currentDataTag())));
}

void TestStrukBuilder::derivedFigures() {
    // The values the KASBON section prints, from the member's figures before the sale.
    StrukData kredit =
        penjualan({{QStringLiteral("Semen Tiga Roda"), 1, QStringLiteral("sak"), 75000, 0}}, 75000, 50000, 0);
    kredit.member = siti(10000);
    kredit.isKasbon = true;
    kredit.poinDidapat = 3;
    // 75.000 due less 50.000 paid is 25.000 of new debt. With 10.000 from before, 35.000 is left,
    // and 12 + 3 points make 15.
    QCOMPARE(kredit.hutangBaru(), 25000.0);
    QCOMPARE(kredit.sisaHutang(), 35000.0);
    QCOMPARE(kredit.totalPoin(), qint64(15));
    QVERIFY(kredit.adaBagianKasbon());

    // Cash sales add no credit, and paying more than is owed never leaves a negative balance.
    StrukData lunas = potongKasbon(30000, 20000, 30000);
    QCOMPARE(lunas.hutangBaru(), 0.0);
    QCOMPARE(lunas.sisaHutang(), 0.0);
    lunas.kasbonDibayar = 45000;
    QCOMPARE(lunas.sisaHutang(), 0.0);

    // A negative change (never stored, but possible from a caller) prints as 0.
    StrukData kurang =
        penjualan({{QStringLiteral("Gula Pasir"), 1, QStringLiteral("kg"), 17400, 0}}, 17400, 10000, -7400);
    // 17.400 due against 10.000 paid gives -7.400.
    QVERIFY(StrukBuilder::teksWA(kurang).contains(QStringLiteral("\nKEMBALI = Rp 0\n")));
    // Without a member there is no KASBON section even when the flags are set.
    kurang.isKasbon = true;
    QVERIFY(!kurang.adaBagianKasbon());
    QVERIFY(!StrukBuilder::teksWA(kurang).contains(QStringLiteral("KASBON")));
}

void TestStrukBuilder::dataTokoFromSettings() {
    TestEnv env;
    // The seeded settings row has a name only; the other fields fall back.
    StrukData d;
    d.isiDataToko(PengaturanController::instance().data());
    QCOMPARE(d.namaToko, QStringLiteral("Toko Baru"));
    QCOMPARE(d.alamatToko, QString());
    QCOMPARE(d.noWaToko, QString());
    QCOMPARE(d.pesanStruk, QStringLiteral("Terima Kasih telah berbelanja."));

    // A saved change reaches the next receipt at once.
    QVERIFY(PengaturanController::instance().updatePengaturan(
        {{QStringLiteral("nama_toko"), QStringLiteral("Toko Sejahtera")},
         {QStringLiteral("pesan_struk"), QStringLiteral("Sampai jumpa")}}));
    // The settings are read again through data() after updatePengaturan has saved them.
    d.isiDataToko(PengaturanController::instance().data());
    QCOMPARE(d.namaToko, QStringLiteral("Toko Sejahtera"));
    QCOMPARE(d.pesanStruk, QStringLiteral("Sampai jumpa"));
}

void TestStrukBuilder::kirimWA() {
    TestEnv env;
    StrukData d = potongKasbon(30000, 20000, 30000);
    const QString teks = StrukBuilder::teksWA(d);
    QVERIFY(StrukBuilder::kirimWA(d.member->noWa, teks));
    QCOMPARE(env.urls().opened().size(), 1);
    const QUrl url = env.urls().opened().first();
    // 0813-2222-3333 becomes 6281322223333: the separators are dropped and the leading 0 is
    // replaced with 62.
    QCOMPARE(url.path(), QStringLiteral("/6281322223333"));
    // The whole receipt travels in the text query item and decodes back unchanged.
    QCOMPARE(QUrlQuery(url).queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded), teks);

    env.urls().setCanOpen(false);
    // When the launcher cannot open links, kirimWA reports failure and no second URL is recorded.
    QVERIFY(!StrukBuilder::kirimWA(d.member->noWa, teks));
    QCOMPARE(env.urls().opened().size(), 1);
}

QTEST_GUILESS_MAIN(TestStrukBuilder)
#include "tst_struk_builder.moc"
