/*
 * Checks how BarangModel reads a stored row and writes it back, and how RiwayatStokModel reads
 * one. The fromMap cases take a fixed valid row, put one column's stored value in it or take the
 * column out, then expect either a RecordError or an exact QVariant from toMap(), with its
 * null-ness and metatype. The other tests check the full column set and kinds toMap() writes, the
 * pengali each unit label gets, and the required, optional and overriding keys of a stock ledger
 * row. Each test builds its own row or model, so they share no state.
 */
#include <QTest>

#include "models/barang_model.h"
#include "models/record_error.h"
#include "models/riwayat_stok_model.h"

// A stored value that stands for "the key is not in the row at all".
static const QVariant kMissing = QVariant::fromValue(QStringLiteral("<missing>"));

class TestBarangModel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fromMap_data();
    void fromMap();
    void toMapWritesAllColumnsWithTheirKinds();
    void unitFactors_data();
    void unitFactors();
    void riwayatFromMap();
};

// Each row names one column and what the database holds there. Rows marked fails expect fromMap to
// throw RecordError and leave expected empty; the others give the exact value toMap() returns
// after the round trip. For example, a NULL satuan_dasar comes back as "PCS", and kMissing means
// the key is removed from the row, not set to NULL.
void TestBarangModel::fromMap_data() {
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<QVariant>("expected");  // the value toMap() gives back for the column

    // A default QVariant is null and has no type, which is how a SQL NULL reaches fromMap here.
    const QVariant null;
    QTest::newRow("satuan_dasar NULL") << "satuan_dasar" << null << false << QVariant("PCS");
    QTest::newRow("satuan_dasar missing") << "satuan_dasar" << kMissing << false << QVariant("PCS");
    QTest::newRow("satuan_dasar stored") << "satuan_dasar" << QVariant("Btl") << false << QVariant("Btl");
    QTest::newRow("kode_item NULL") << "kode_item" << null << false << QVariant("");
    QTest::newRow("status_jual NULL") << "status_jual" << null << false << QVariant(1);
    QTest::newRow("status_jual 0") << "status_jual" << QVariant(qlonglong(0)) << false << QVariant(0);
    QTest::newRow("is_poin_aktif missing") << "is_poin_aktif" << kMissing << false << QVariant(1);
    QTest::newRow("isi_dus NULL") << "isi_dus" << null << false << QVariant(0);
    QTest::newRow("isi_dus whole") << "isi_dus" << QVariant(qlonglong(24)) << false << QVariant(24);
    // The column's own kind decides the returned type: a NULL price gives the double 0.0, and an
    // integer 5000 stored in harga_modal comes back as the double 5000.0.
    QTest::newRow("price NULL") << "harga_dus_grosir" << null << false << QVariant(0.0);
    QTest::newRow("price integer") << "harga_modal" << QVariant(qlonglong(5000)) << false << QVariant(5000.0);
    QTest::newRow("stock fraction") << "stok" << QVariant(2.5) << false << QVariant(2.5);
    // A NULL id stays NULL but carries the qlonglong type, and a missing created_at gives a null
    // value typed QString, so neither is a plain QVariant().
    QTest::newRow("id NULL") << "id" << null << false << QVariant(QMetaType::fromType<qlonglong>());
    QTest::newRow("created_at missing")
        << "created_at" << kMissing << false << QVariant(QMetaType::fromType<QString>());
    // Typing is strict both ways: the text "5000" is not parsed as a price, and the real 2.0 is
    // refused for an integer count or a flag even though it is whole.
    QTest::newRow("text in price fails") << "harga_modal" << QVariant("5000") << true << QVariant();
    QTest::newRow("text in stock fails") << "stok" << QVariant("abc") << true << QVariant();
    QTest::newRow("real in count fails") << "isi_dus" << QVariant(2.0) << true << QVariant();
    QTest::newRow("text in count fails") << "isi_pak_rcg" << QVariant("10") << true << QVariant();
    QTest::newRow("real in flag fails") << "status_jual" << QVariant(1.0) << true << QVariant();
    QTest::newRow("text id fails") << "id" << QVariant("7") << true << QVariant();
}

void TestBarangModel::fromMap() {
    QFETCH(QString, column);
    QFETCH(QVariant, stored);
    QFETCH(bool, fails);
    QFETCH(QVariant, expected);

    // The smallest row that reads without error; the tested column is then overwritten, added or
    // removed, while stok stays 4.0 unless it is the column under test.
    QVariantMap row{{"id", qlonglong(3)}, {"kode_item", "A001"}, {"nama_barang", "Gula"}, {"stok", 4.0}};
    if (stored == kMissing) {
        row.remove(column);
    } else {
        row.insert(column, stored);
    }
    if (fails) {
        QVERIFY_THROWS_EXCEPTION(RecordError, BarangModel::fromMap(row));
        return;
    }
    const QVariantMap back = BarangModel::fromMap(row).toMap();
    // Null-ness and metatype are compared on their own as well, so a case does not rest on
    // QVariant equality alone.
    QCOMPARE(back.value(column).isNull(), expected.isNull());
    QCOMPARE(back.value(column), expected);
    QCOMPARE(back.value(column).metaType(), expected.metaType());
}

// Only three fields are set on a default model, yet toMap() must write all 28 columns.
void TestBarangModel::toMapWritesAllColumnsWithTheirKinds() {
    BarangModel b;
    b.kodeItem = "A001";
    b.isiDus = 24;
    b.hargaDusEcer = 120000;
    const QVariantMap map = b.toMap();
    QCOMPARE(map.size(), 28);
    // QVariantMap::keys() comes back in key order, so columns() is sorted before the two lists are
    // compared.
    QCOMPARE(QStringList(map.keys()), [] {
        QStringList sorted = BarangModel::columns();
        sorted.sort();
        return sorted;
    }());
    QVERIFY(map.value("id").isNull());
    // isi_dus is written as Int and harga_dus_ecer as Double, whatever values were assigned.
    QCOMPARE(map.value("isi_dus").metaType().id(), int(QMetaType::Int));
    QCOMPARE(map.value("harga_dus_ecer").metaType().id(), int(QMetaType::Double));
    QCOMPARE(map.value("satuan_dasar").toString(), QStringLiteral("PCS"));
    // Texts are never NULL (nama_barang is NOT NULL in the file), only empty.
    QVERIFY(!map.value("nama_barang").isNull() && !map.value("nama_barang").toString().isNull());
}

// One rule for every page: the base unit by its own name first, then the pack and carton words.
void TestBarangModel::unitFactors_data() {
    QTest::addColumn<QString>("satuanDasar");
    QTest::addColumn<int>("isiPak");
    QTest::addColumn<int>("isiDus");
    QTest::addColumn<QString>("label");
    QTest::addColumn<double>("pengali");
    // With isiPak 10 and isiDus 24: "PCS" and "pcs" give 1, "Pak", "rcg" and "PAK/RCG" give 10,
    // "Dus" and "DUS" give 24. With isiDus 0, "Dus" falls back to 1.
    QTest::newRow("base unit") << "PCS" << 10 << 24 << "PCS" << 1.0;
    QTest::newRow("base unit in another case") << "PCS" << 10 << 24 << "pcs" << 1.0;
    QTest::newRow("Pak") << "PCS" << 10 << 24 << "Pak" << 10.0;
    QTest::newRow("rcg lower") << "PCS" << 10 << 24 << "rcg" << 10.0;
    QTest::newRow("pak/rcg") << "PCS" << 10 << 24 << "PAK/RCG" << 10.0;
    QTest::newRow("Dus") << "PCS" << 10 << 24 << "Dus" << 24.0;
    QTest::newRow("DUS upper") << "PCS" << 10 << 24 << "DUS" << 24.0;
    QTest::newRow("Dus without content") << "PCS" << 10 << 0 << "Dus" << 1.0;
    // The base unit's own name is checked first, so "Rcg" as base unit gives 1 while "Pak" still
    // gives 10, and a base unit "dus" gives 1 even with isiDus 12.
    QTest::newRow("base unit named Rcg, pack of 10") << "Rcg" << 10 << 0 << "Rcg" << 1.0;
    QTest::newRow("base unit named Rcg, its pack") << "Rcg" << 10 << 0 << "Pak" << 10.0;
    QTest::newRow("older item whose base unit is dus") << "dus" << 0 << 12 << "dus" << 1.0;
}

void TestBarangModel::unitFactors() {
    QFETCH(QString, satuanDasar);
    QFETCH(int, isiPak);
    QFETCH(int, isiDus);
    QFETCH(QString, label);
    QFETCH(double, pengali);
    BarangModel b;
    b.satuanDasar = satuanDasar;
    b.isiPakRcg = isiPak;
    b.isiDus = isiDus;
    QCOMPARE(b.pengali(label), pengali);
}

// The ledger row holds NULL qty_konversi and nama_barang and no kode_item key at all; all three
// must read as empty optionals, and the integer qty 3 as 3.0.
void TestBarangModel::riwayatFromMap() {
    const QVariantMap row{{"id", qlonglong(9)},       {"id_barang", qlonglong(2)},
                          {"jenis_transaksi", "KSR"}, {"qty", qlonglong(3)},
                          {"satuan", "Pak"},          {"qty_konversi", QVariant()},
                          {"stok_akhir", 37.0},       {"created_at", "2025-03-05T09:07:00.000"},
                          {"nama_barang", QVariant()}};
    RiwayatStokModel r = RiwayatStokModel::fromMap(row);
    QCOMPARE(r.id.value_or(-1), 9);
    QCOMPARE(r.qty, 3.0);
    QVERIFY(!r.qtyKonversi.has_value());
    QVERIFY(!r.namaBarang.has_value());
    QVERIFY(!r.kodeItem.has_value());
    QCOMPARE(r.stokAkhir, 37.0);

    // A non-NULL id_barang_riwayat replaces id (44 instead of 9); set to NULL, it falls back to
    // id.
    QVariantMap withRiwayatId = row;
    withRiwayatId.insert("id_barang_riwayat", qlonglong(44));
    QCOMPARE(RiwayatStokModel::fromMap(withRiwayatId).id.value_or(-1), 44);
    withRiwayatId.insert("id_barang_riwayat", QVariant());
    QCOMPARE(RiwayatStokModel::fromMap(withRiwayatId).id.value_or(-1), 9);

    // Each of these keys is required, so removing any one of them must throw. So must text in qty.
    for (const char* required : {"id_barang", "jenis_transaksi", "satuan"}) {
        QVariantMap broken = row;
        broken.remove(required);
        QVERIFY_THROWS_EXCEPTION(RecordError, RiwayatStokModel::fromMap(broken));
    }
    QVariantMap textQty = row;
    textQty.insert("qty", "3");
    QVERIFY_THROWS_EXCEPTION(RecordError, RiwayatStokModel::fromMap(textQty));
}

QTEST_GUILESS_MAIN(TestBarangModel)
#include "tst_barang_model.moc"
