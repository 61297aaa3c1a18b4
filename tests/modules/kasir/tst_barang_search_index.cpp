/*
 * Checks the compact search part that BarangSearchIndex::build makes against the entry list
 * generateVirtualItems gives for the same catalogue. The part's slots line up one for one with
 * those entries: slotOf gives the one slot an exact scan of a key lands on, and matches gives
 * every slot whose texts hold the keyword's parts, in order. Slots are turned back into
 * "code/unit" labels by regenerating the entry list, so both calls must order entries the same
 * way.
 */
#include <QTest>

#include "modules/kasir/controller/barang_search_index.h"

namespace {

// Only code and name are set; other units appear only when a test fills their fields.
BarangModel item(const QString& kode, const QString& nama) {
    BarangModel b;
    b.kodeItem = kode;
    b.namaBarang = nama;
    return b;
}

// Texts the compact index keeps in both of its forms: Latin-1 letters in upper case, names and barcodes
// with characters outside Latin-1 next to names of odd length, a pack that scans as the item code, and
// a code that another item already holds in another case.
QList<BarangModel> shop() {
    QList<BarangModel> items;
    items << item(QStringLiteral("ÉC-01"), QStringLiteral("ÉCLAIR Coklat"));
    BarangModel cay = item(QStringLiteral("AGA7"), QStringLiteral("Çay Ağa"));
    // A pack size with its own barcode gives AGA7 a Pak entry besides PCS.
    cay.isiPakRcg = 12;
    cay.barcodePakRcg = QStringLiteral("BX12");
    items << cay;
    BarangModel pryanik = item(QStringLiteral("ПР-1"), QStringLiteral("Пряник Мёд"));
    pryanik.isiPakRcg = 6;
    // The pack barcode is the item code in lower case, so an exact scan of either case must hit
    // the PCS entry first.
    pryanik.barcodePakRcg = QStringLiteral("пр-1");
    items << pryanik;
    BarangModel kopi = item(QStringLiteral("KN1"), QStringLiteral("Kopi Ñandú"));
    kopi.isiPakRcg = 10;  // no pack barcode of its own
    kopi.isiDus = 20;
    kopi.barcodeDus = QStringLiteral("ŁÓD-7");
    items << kopi;
    // Holds ÉC-01's code in another case; an exact scan must still pick the earlier item.
    items << item(QStringLiteral("éc-01"), QStringLiteral("Teh Straße"));
    items << item(QStringLiteral("G1"), QStringLiteral("Gul egu"));
    return items;
}

// Regenerates the entries and turns each slot index into "kodeItem/satuan"; an empty slot list
// gives an empty list.
QStringList labels(const QList<BarangModel>& items, const QList<qsizetype>& slots) {
    const QList<SearchEntry> entries = BarangSearchIndex::generateVirtualItems(KatalogBarang(items));
    QStringList got;
    for (const qsizetype s : slots)
        got << entries.at(s).barang.kodeItem + "/" + entries.at(s).satuan;
    return got;
}

}  // namespace

class TestBarangSearchIndex : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lookups_data();
    void lookups();
    void everyBarcodeFindsItsFirstEntry();
};

void TestBarangSearchIndex::lookups_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("exact");  // the entry a scan of the text gives, if any
    QTest::addColumn<QStringList>("found");  // every entry the walk gives, in order

    QTest::newRow("Latin-1 code, the first holder wins over another case")
        << "ÉC-01" << QStringList{"ÉC-01/PCS"} << QStringList{"ÉC-01/PCS", "éc-01/PCS"};
    QTest::newRow("Latin-1 name part in upper case") << "ÉCLAIR" << QStringList{} << QStringList{"ÉC-01/PCS"};
    QTest::newRow("part outside Latin-1 in a wide name")
        << "AĞA" << QStringList{} << QStringList{"AGA7/PCS", "AGA7/Pak"};
    QTest::newRow("Latin-1 part in a wide name")
        << "çay" << QStringList{} << QStringList{"AGA7/PCS", "AGA7/Pak"};
    QTest::newRow("wide code, the base unit before the pack of the same barcode")
        << "пр-1" << QStringList{"ПР-1/PCS"} << QStringList{"ПР-1/PCS", "ПР-1/Pak"};
    QTest::newRow("wide name part in upper case")
        << "ПРЯНИК" << QStringList{} << QStringList{"ПР-1/PCS", "ПР-1/Pak"};
    QTest::newRow("a pack that scans as the item code")
        << "n1" << QStringList{} << QStringList{"KN1/PCS", "KN1/Pak"};
    QTest::newRow("wide carton barcode, mixed case")
        << "łÓd-7" << QStringList{"KN1/Dus"} << QStringList{"KN1/Dus"};
    QTest::newRow("Latin-1 part of a wide barcode") << "ód" << QStringList{} << QStringList{"KN1/Dus"};
    QTest::newRow("ß kept as it is") << "straße" << QStringList{} << QStringList{"éc-01/PCS"};
    QTest::newRow("% parts of both forms in one name")
        << "ñ % kopi" << QStringList{} << QStringList{"KN1/PCS", "KN1/Pak", "KN1/Dus"};
    // Parts split by % must all occur in one text: "ñandú" is in the name and "łód" in the carton
    // barcode, so nothing matches.
    QTest::newRow("% parts split between name and barcode match nothing")
        << "ñandú%łód" << QStringList{} << QStringList{};
    QTest::newRow("outside Latin-1, in no text") << "ж" << QStringList{} << QStringList{};
    QTest::newRow("short name after wide texts") << "gul" << QStringList{} << QStringList{"G1/PCS"};
    QTest::newRow("a name never runs into the next, which holds the part itself")
        << "egu" << QStringList{} << QStringList{"G1/PCS"};
    // "7bx" exists only across the end of AGA7 and the start of BX12, so a hit would mean the two
    // texts ran together.
    QTest::newRow("a barcode never runs into the next") << "7bx" << QStringList{} << QStringList{};
}

void TestBarangSearchIndex::lookups() {
    QFETCH(QString, text);
    QFETCH(QStringList, exact);
    QFETCH(QStringList, found);
    const QList<BarangModel> items = shop();
    const BarangSearchIndex::Bagian p = BarangSearchIndex::build(KatalogBarang(items));
    // The slots must cover the generated entries one for one, or labels() would read the wrong
    // entries.
    QCOMPARE(p.slots.size(), BarangSearchIndex::generateVirtualItems(KatalogBarang(items)).size());

    // The text is trimmed and lower-cased before either lookup, so the rows can mix cases.
    const QString keyword = text.trimmed().toLower();
    const auto slot = p.slotOf(BarangSearchIndex::Kunci(keyword));
    // An absent exact slot becomes an empty list, to compare with rows whose exact column is
    // empty.
    QCOMPARE(labels(items, slot ? QList<qsizetype>{*slot} : QList<qsizetype>{}), exact);
    QCOMPARE(labels(items, p.matches(keyword)), found);
}

void TestBarangSearchIndex::everyBarcodeFindsItsFirstEntry() {
    // Enough barcodes that the table wraps round and probes past many neighbours; every fifth pack
    // repeats another item's code in upper case, every seventh name and carton are outside Latin-1.
    QList<BarangModel> items;
    for (int i = 0; i < 3000; ++i) {
        BarangModel b = item(QStringLiteral("k%1").arg(i), QStringLiteral("Barang %1").arg(i));
        b.isiPakRcg = 6;
        if (i % 5 == 0)
            b.barcodePakRcg = QStringLiteral("K%1").arg(i / 2);
        else if (i % 5 == 1)
            b.barcodePakRcg = QStringLiteral("P%1").arg(i);
        if (i % 7 == 0) {
            b.namaBarang = QStringLiteral("Ağa %1").arg(i);
            b.isiDus = 24;
            b.barcodeDus = QStringLiteral("Ł%1").arg(i);
        }
        items << b;
    }
    const BarangSearchIndex::Bagian p = BarangSearchIndex::build(KatalogBarang(items));
    const QList<SearchEntry> entries = BarangSearchIndex::generateVirtualItems(KatalogBarang(items));
    QCOMPARE(p.slots.size(), entries.size());
    // The first entry index for each lower-cased barcode, which slotOf must return for that
    // barcode.
    QHash<QString, qsizetype> first;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QString barcode = entries.at(i).barcode.toLower();
        if (!first.contains(barcode))
            first.insert(barcode, i);
    }
    for (auto it = first.cbegin(); it != first.cend(); ++it) {
        const auto slot = p.slotOf(BarangSearchIndex::Kunci(it.key()));
        QVERIFY2(slot, qPrintable(it.key()));
        QCOMPARE(*slot, it.value());
    }
    // k3000 is past the last item, p0 never exists because i = 0 takes the K branch, 1 is not a
    // multiple of 7, and "k1 " shows that keys are not trimmed.
    for (const QString missing : {"k3000", "p0", "ł1", "", "k1 "})
        QVERIFY2(!p.slotOf(BarangSearchIndex::Kunci(missing)), qPrintable(missing));
}

QTEST_GUILESS_MAIN(TestBarangSearchIndex)
#include "tst_barang_search_index.moc"
