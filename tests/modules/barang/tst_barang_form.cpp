/*
 * Checks BarangForm::periksa one column at a time. Each row puts a single text on a cleared form
 * that holds only a code and a name, then compares the message that comes back, where an empty
 * message means the form may be saved. Price rows build their message from one shared suffix, and
 * pack rows share one message.
 */
#include <QTest>

#include "modules/barang/model/barang_form.h"

// What the items form refuses to store: figures beyond the sane bounds, pack or carton contents that
// are not a whole number (stored as 0 they would make the unit vanish), a base unit named as the pack
// or the carton.
class TestBarangForm : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void periksa_data();
    void periksa();
};

void TestBarangForm::periksa_data() {
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");  // empty: may be saved
    // Shared tail of every price message. The row puts the field's own label in front, so a wrong
    // label or a wrong bound fails the row.
    const QString uang = " maksimal Rp 1.000.000.000.000!";
    const QString pak = "Isi Per Pak / Rcg harus bilangan bulat 0 sampai 1.000.000!";
    QTest::newRow("price at the bound") << "harga_dasar_ecer"
                                        << "1.000.000.000.000"
                                        << "";
    // A figure with many more digits than the bound must give the same refusal as one just past
    // it, not slip through as a smaller number.
    QTest::newRow("price beyond the bound") << "harga_dasar_ecer"
                                            << "99.999.999.999.999.999.999"
                                            << "Harga Jual Pcs (Ecer)" + uang;
    QTest::newRow("tier price named with its tier") << "harga_pak_grosir"
                                                    << "1.000.000.000.001"
                                                    << "Harga Grosir Pak / Rcg" + uang;
    // Digits without group dots are read too, and five trillion is past the bound.
    QTest::newRow("cost price") << "harga_modal"
                                << "5000000000000"
                                << "Harga Modal" + uang;
    QTest::newRow("empty price") << "harga_dus_ecer"
                                 << ""
                                 << "";
    QTest::newRow("pack contents") << "isi_pak_rcg"
                                   << "12"
                                   << "";
    // 0 is accepted and means no pack, unlike the letters, negatives and oversized counts below.
    QTest::newRow("pack contents 0: no pack") << "isi_pak_rcg"
                                              << "0"
                                              << "";
    QTest::newRow("pack contents with a letter") << "isi_pak_rcg"
                                                 << "-5x" << pak;
    QTest::newRow("negative pack contents") << "isi_pak_rcg"
                                            << "-5" << pak;
    QTest::newRow("pack contents beyond the bound") << "isi_pak_rcg"
                                                    << "1000001" << pak;
    // A receipt could not tell such a base unit from the pack or the carton.
    QTest::newRow("base unit named Pak")
        << "satuan_dasar"
        << "Pak"
        << "Satuan dasar \"Pak\" tidak boleh dipakai: \"Pak\" dan \"Dus\" "
           "adalah nama satuan pak dan dus. Pakai nama lain, misalnya \"Pcs\".";
    // Surrounding spaces and lower case still match a reserved name. The message quotes the name
    // trimmed but in the case it was typed.
    QTest::newRow("base unit named dus, any case")
        << "satuan_dasar"
        << " dus "
        << "Satuan dasar \"dus\" tidak boleh dipakai: \"Pak\" dan "
           "\"Dus\" adalah nama satuan pak dan dus. Pakai nama lain, "
           "misalnya \"Pcs\".";
    // Only Pak and Dus are reserved, so Rcg passes even though the pack label mentions it.
    QTest::newRow("base unit named Rcg") << "satuan_dasar"
                                         << "Rcg"
                                         << "";
    QTest::newRow("carton contents with decimals") << "isi_dus"
                                                   << "2,5"
                                                   << "Isi Per Dus harus bilangan bulat 0 sampai 1.000.000!";
}

void TestBarangForm::periksa() {
    QFETCH(QString, column);
    QFETCH(QString, text);
    QFETCH(QString, error);
    // Code and name are filled so that only the column under test can produce a message.
    BarangForm form = BarangForm::cleared();
    form.texts["kode_item"] = "A1";
    form.texts["nama_barang"] = "Gula";
    form.texts[column] = text;
    QCOMPARE(form.periksa(), error);
}

QTEST_GUILESS_MAIN(TestBarangForm)
#include "tst_barang_form.moc"
