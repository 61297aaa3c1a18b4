/*
 * Checks how a sale unit label is classed against an item's base unit as base, pack or carton,
 * from text and from stored UTF-8 bytes read through Satuan::kata. It also checks how that class
 * picks the stored multiplier, and which names are refused as a base unit.
 */
#include <QTest>
#include <limits>

#include "core/util/satuan.h"

class TestSatuan : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void kind_data();
    void kind();
    void storedContent_data();
    void storedContent();
    void baseUnitNameRefused_data();
    void baseUnitNameRefused();
};

Q_DECLARE_METATYPE(Satuan::Jenis)

void TestSatuan::kind_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("satuanDasar");
    QTest::addColumn<Satuan::Jenis>("jenis");
    using J = Satuan::Jenis;
    QTest::newRow("base unit") << "PCS"
                               << "PCS" << J::Dasar;
    QTest::newRow("any other word is the base unit") << "Btl"
                                                     << "PCS" << J::Dasar;
    QTest::newRow("pack") << "Pak"
                          << "PCS" << J::Pak;
    QTest::newRow("pack, lower case") << "pak"
                                      << "PCS" << J::Pak;
    QTest::newRow("pack as rcg") << "RCG"
                                 << "PCS" << J::Pak;
    QTest::newRow("pack as pak/rcg") << "Pak/Rcg"
                                     << "PCS" << J::Pak;
    QTest::newRow("carton") << "Dus"
                            << "PCS" << J::Dus;
    QTest::newRow("carton, upper case, blanks") << " DUS "
                                                << "PCS" << J::Dus;
    QTest::newRow("base unit named Rcg") << "Rcg"
                                         << "Rcg" << J::Dasar;
    QTest::newRow("pack of a base unit named Rcg") << "Pak"
                                                   << "Rcg" << J::Pak;
    QTest::newRow("base unit named Dus (older item)") << "Dus"
                                                      << "dus" << J::Dasar;
    QTest::newRow("pack of a base unit named Dus") << "Pak"
                                                   << "Dus" << J::Pak;
    QTest::newRow("a longer word is no carton") << "Dusun"
                                                << "PCS" << J::Dasar;
    QTest::newRow("empty label") << ""
                                 << "PCS" << J::Dasar;
}

// The reports read labels as stored bytes, the pages as text: both must come to the same kind.
void TestSatuan::kind() {
    QFETCH(QString, label);
    QFETCH(QString, satuanDasar);
    QFETCH(Satuan::Jenis, jenis);
    QCOMPARE(Satuan::jenis(label, satuanDasar), jenis);
    // Both paths must agree, so the same row is run again through the byte overloads.
    const QByteArray labelBytes = label.toUtf8();
    const QByteArray dasarBytes = satuanDasar.toUtf8();
    QCOMPARE(
        Satuan::jenis(Satuan::kata(QByteArrayView(labelBytes)), Satuan::kata(QByteArrayView(dasarBytes))),
        jenis);
}

// pengali gives isiDus for a carton, isiPak for a pack and 1 for the base unit, passing 0 and NaN
// through unchanged.
void TestSatuan::storedContent_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<double>("isiPak");
    QTest::addColumn<double>("isiDus");
    QTest::addColumn<double>("pengali");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("carton of 24") << "Dus" << 10.0 << 24.0 << 24.0;
    QTest::newRow("pack of 10") << "Pak" << 10.0 << 24.0 << 10.0;
    QTest::newRow("base unit") << "PCS" << 10.0 << 24.0 << 1.0;
    // As the reports' statements multiply: a carton the item no longer has counts nothing, an unknown
    // content stays unknown.
    QTest::newRow("carton of an item without one") << "Dus" << 10.0 << 0.0 << 0.0;
    QTest::newRow("carton of unknown content") << "Dus" << 10.0 << nan << nan;
}

void TestSatuan::storedContent() {
    QFETCH(QString, label);
    QFETCH(double, isiPak);
    QFETCH(double, isiDus);
    QFETCH(double, pengali);
    const double got = Satuan::pengali(label, QStringLiteral("PCS"), isiPak, isiDus);
    // NaN never compares equal, so an unknown content is checked with isnan instead of QCOMPARE.
    if (std::isnan(pengali))
        QVERIFY(std::isnan(got));
    else
        QCOMPARE(got, pengali);
}

// Names that class as a pack or carton are refused as base units, with case and blanks ignored;
// Rcg stays allowed, as the kind rows use it as a base unit of its own.
void TestSatuan::baseUnitNameRefused_data() {
    QTest::addColumn<QString>("satuanDasar");
    QTest::addColumn<bool>("refused");
    QTest::newRow("Pak") << "Pak" << true;
    QTest::newRow("dus lower case") << "dus" << true;
    QTest::newRow("DUS with blanks") << " DUS " << true;
    QTest::newRow("Rcg is a base unit of its own") << "Rcg" << false;
    QTest::newRow("Pcs") << "Pcs" << false;
    QTest::newRow("Paket") << "Paket" << false;
}

void TestSatuan::baseUnitNameRefused() {
    QFETCH(QString, satuanDasar);
    QFETCH(bool, refused);
    QCOMPARE(Satuan::namaDasarTerlarang(satuanDasar), refused);
}

QTEST_GUILESS_MAIN(TestSatuan)
#include "tst_satuan.moc"
