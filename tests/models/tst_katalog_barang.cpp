/*
 * Checks that KatalogBarang, built from a list of BarangModel rows, gives each row back field for
 * field through at(), its per-column accessors and units(). Test rows sit between neighbours made
 * by barang(), so a value read from the wrong row shows. Edge values and thousands of distinct
 * time strings are covered. So are repeated replace calls, an insert, removeRows, copies tracked
 * by sharesWith and the subsets ambil takes. sama is the single comparison every test uses, and
 * each test builds its own lists.
 */
#include <QTest>
#include <limits>

#include "models/katalog_barang.h"

// Lets BarangModel be a column type in QTest data tables, as in rowReadsBackAsStored_data.
Q_DECLARE_METATYPE(BarangModel)

namespace {

// Every field, NULL apart from empty: toMap() alone would let a NULL time pass for an empty one.
void sama(const BarangModel& got, const BarangModel& want) {
    QCOMPARE(got.toMap(), want.toMap());
    QCOMPARE(got.id.has_value(), want.id.has_value());
    QCOMPARE(got.createdAt.has_value(), want.createdAt.has_value());
    QCOMPARE(got.updatedAt.has_value(), want.updatedAt.has_value());
    // Time values are compared only when a value is expected; their presence was already checked
    // above.
    if (want.createdAt)
        QCOMPARE(*got.createdAt, *want.createdAt);
    if (want.updatedAt)
        QCOMPARE(*got.updatedAt, *want.updatedAt);
}

// Rows that differ by id: stok is id % 13 (id 15 gives 2) and hargaDasarEcer is 1000 times id,
// while every row gets the same createdAt and no updatedAt.
BarangModel barang(qint64 id, const QString& kode, const QString& nama) {
    BarangModel b;
    b.id = id;
    b.kodeItem = kode;
    b.namaBarang = nama;
    b.kategori = QStringLiteral("Sembako");
    b.stok = double(id % 13);
    b.hargaDasarEcer = 1000.0 * double(id);
    b.createdAt = QStringLiteral("2024-01-01 08:00:00");
    return b;
}

}  // namespace

class TestKatalogBarang : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rowReadsBackAsStored_data();
    void rowReadsBackAsStored();
    void manyDistinctTimesReadBack();
    void changesInPlaceKeepTheOtherRows();
    void copiesAndPartsAreIndependent();
};

void TestKatalogBarang::rowReadsBackAsStored_data() {
    QTest::addColumn<BarangModel>("item");

    // Every field is given a non-default value. statusJual and isPoinAktif are 0, not the 1 a NULL
    // column reads as, so a fallback cannot pass for a stored value.
    BarangModel full;
    full.id = 42;
    full.kodeItem = QStringLiteral("8991234567890");
    full.namaBarang = QStringLiteral("Kopi Kapal Api 165g");
    full.kategori = QStringLiteral("Minuman");
    full.supplier = QStringLiteral("PT Sumber Rejeki");
    full.merk = QStringLiteral("Kapal Api");
    full.satuanDasar = QStringLiteral("Bks");
    full.isiPakRcg = 10;
    full.barcodePakRcg = QStringLiteral("PAK-01");
    full.isiDus = 40;
    full.barcodeDus = QStringLiteral("DUS-01");
    full.stok = 12.5;
    full.stokMinimal = 3;
    full.hargaModal = 11250;
    full.hargaDasarEcer = 12500;
    full.hargaPakEcer = 120000;
    full.hargaDusEcer = 470000;
    full.hargaDasarWarung = 12000;
    full.hargaPakWarung = 118000;
    full.hargaDusWarung = 465000;
    full.hargaDasarGrosir = 11800;
    full.hargaPakGrosir = 115000;
    full.hargaDusGrosir = 460000;
    full.minimalBelanjaWarung = 5;
    full.statusJual = 0;
    full.isPoinAktif = 0;
    full.createdAt = QStringLiteral("2023-05-01 10:00:00");
    full.updatedAt = QStringLiteral("2026-12-16 09:15:42");
    QTest::newRow("every field set") << full;

    BarangModel blank;  // a record not stored yet: no id, empty texts, NULL times
    // Even the "PCS" default is cleared, so every text in this row is empty.
    blank.satuanDasar = QString();
    QTest::newRow("no id, empty texts, NULL times") << blank;

    // Both times still hold a value, one a null QString and one an empty literal; sama's has_value
    // checks require that neither comes back as nullopt.
    BarangModel emptyTimes = full;
    emptyTimes.createdAt = QString();
    emptyTimes.updatedAt = QStringLiteral("");
    QTest::newRow("times empty, not NULL") << emptyTimes;

    BarangModel odd = full;
    odd.namaBarang = QStringLiteral("Kerupuk Udang «Spesial» — 甜 🍤");
    odd.merk = QStringLiteral("Çap Ñyonya");
    // A 300-character code, a negative and a tiny fraction, and the limits of int, qint64 and
    // double.
    odd.kodeItem = QString(300, QLatin1Char('K'));
    odd.stok = -0.125;
    odd.stokMinimal = 1e-9;
    odd.hargaModal = 9007199254740993.0;  // past the doubles' whole-number range: kept bit for bit
    odd.hargaDusGrosir = std::numeric_limits<double>::max();
    odd.isiDus = std::numeric_limits<int>::max();
    odd.minimalBelanjaWarung = std::numeric_limits<int>::min();
    odd.id = std::numeric_limits<qint64>::max();
    QTest::newRow("non-ASCII, huge and fractional figures") << odd;

    BarangModel zeroId = full;
    // An id of 0 must read back as present, and createdAt is set to NULL while updatedAt stays
    // set.
    zeroId.id = 0;
    zeroId.createdAt.reset();
    QTest::newRow("id 0 is an id") << zeroId;
}

void TestKatalogBarang::rowReadsBackAsStored() {
    QFETCH(BarangModel, item);
    // Between two neighbours, so a row that reads its texts from the wrong place shows.
    const BarangModel before = barang(1, QStringLiteral("A1"), QStringLiteral("Aqua"));
    const BarangModel after = barang(2, QStringLiteral("Z9"), QStringLiteral("Zwitsal"));
    // The row under test sits at index 1, between two ordinary rows.
    const KatalogBarang list(QList<BarangModel>{before, item, after});
    QCOMPARE(list.size(), 3);
    sama(list.at(0), before);
    sama(list.at(1), item);
    sama(list.at(2), after);
    // The per-column accessors and units(1) must agree with the source item, with the name also
    // compared as its UTF-8 bytes.
    QCOMPARE(list.id(1), item.id);
    QCOMPARE(list.kodeItem(1), item.kodeItem);
    QCOMPARE(list.namaBarang(1), item.namaBarang);
    QCOMPARE(list.namaUtf8(1), QByteArrayView(item.namaBarang.toUtf8()));
    QCOMPARE(list.stok(1), item.stok);
    const QList<BarangModel::Unit> units = list.units(1), want = item.units();
    QCOMPARE(units.size(), want.size());
    for (qsizetype u = 0; u < want.size(); ++u) {
        QCOMPARE(units.at(u).satuan, want.at(u).satuan);
        QCOMPARE(units.at(u).pengali, want.at(u).pengali);
        QCOMPARE(units.at(u).barcode, want.at(u).barcode);
    }
}

void TestKatalogBarang::manyDistinctTimesReadBack() {
    // A real shop stamps every item with its own times: past the few that are pooled, they are still
    // each item's own.
    QList<BarangModel> items;
    for (int i = 0; i < 6000; ++i) {
        BarangModel b = barang(i + 1, QStringLiteral("K%1").arg(i), QStringLiteral("Barang %1").arg(i));
        // The seconds field is padded to five digits, so every createdAt differs; i = 42 ends in
        // "00042". Rows with i % 3 == 0, such as i = 0, have no createdAt at all.
        b.createdAt = QStringLiteral("2020-01-01 00:00:%1").arg(i, 5, 10, QLatin1Char('0'));
        if (i % 3 == 0)
            b.createdAt.reset();
        b.updatedAt = QStringLiteral("2026-%1").arg(i);
        items << b;
    }
    const KatalogBarang list(items);
    // The samples cover the first row, both sides of 4096, a row further on, and the last.
    for (const int i : {0, 1, 4095, 4096, 5000, 5999})
        sama(list.at(i), items.at(i));
}

void TestKatalogBarang::changesInPlaceKeepTheOtherRows() {
    QList<BarangModel> want;
    for (int i = 0; i < 300; ++i)
        want << barang(i + 1, QStringLiteral("K%1").arg(i),
                       QStringLiteral("Barang %1").arg(i, 3, 10, QLatin1Char('0')));
    KatalogBarang list(want);

    // Figures only (a sale), then texts that grow and shrink, many times over: the buffer is rewritten
    // on the way, and every row must still read back.
    for (int round = 0; round < 400; ++round) {
        // 37 and 300 share no factor, so the first 300 rounds touch every row once (round 1 gives
        // 37, round 9 gives 33), and rounds 300 to 399 revisit 100 of them. Every change lowers
        // stok; odd rounds also change the name's length, and every fifth round clears updatedAt.
        const int i = (round * 37) % 300;
        want[i].stok -= 1;
        if (round % 2)
            want[i].namaBarang =
                QStringLiteral("Nama baru %1 ").arg(round) + QString(round % 50, QLatin1Char('x'));
        want[i].updatedAt =
            round % 5 ? std::optional<QString>(QStringLiteral("t%1").arg(round)) : std::nullopt;
        list.replace(i, want.at(i));
    }
    // After the insert the list has 301 rows, so index 300 is the last one. The model list removes
    // from the highest index down so that earlier removals do not shift later ones, which leaves
    // 297 rows.
    list.insert(0, barang(1000, QStringLiteral("NEW"), QStringLiteral("Aaa")));
    want.insert(0, barang(1000, QStringLiteral("NEW"), QStringLiteral("Aaa")));
    list.removeRows({1, 2, 150, 300});
    for (const int i : {300, 150, 2, 1})
        want.removeAt(i);
    QCOMPARE(list.size(), want.size());
    for (qsizetype i = 0; i < want.size(); ++i)
        sama(list.at(i), want.at(i));
}

void TestKatalogBarang::copiesAndPartsAreIndependent() {
    QList<BarangModel> items;
    for (int i = 0; i < 10; ++i)
        items << barang(i + 1, QStringLiteral("K%1").arg(i), QStringLiteral("Barang %1").arg(i));
    KatalogBarang list(items);
    // A copy shares its data with the original until it is changed; after replace it must stop
    // sharing, and the original keeps its old row 3.
    KatalogBarang copy = list;
    QVERIFY(copy.sharesWith(list));

    BarangModel changed = items.at(3);
    changed.namaBarang = QStringLiteral("Diganti");
    changed.stok = 99;
    copy.replace(3, changed);
    QVERIFY(!copy.sharesWith(list));
    sama(list.at(3), items.at(3));
    sama(copy.at(3), changed);

    // ambil takes rows in the order given (7, 2, 9), and changing the part leaves the source list
    // as it was.
    KatalogBarang part = list.ambil({7, 2, 9});
    QCOMPARE(part.size(), 3);
    sama(part.at(0), items.at(7));
    sama(part.at(1), items.at(2));
    sama(part.at(2), items.at(9));
    part.replace(1, changed);
    sama(part.at(1), changed);
    sama(list.at(2), items.at(2));
}

QTEST_GUILESS_MAIN(TestKatalogBarang)
#include "tst_katalog_barang.moc"
