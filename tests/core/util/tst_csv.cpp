/*
 * Checks the CSV reader, writer and text-cell helper against one dialect. Fields are split by a
 * chosen separator and quoted with doubled quotes, rows are separated by CR LF with no line end
 * after the last, and text is UTF-8 with no byte-order mark. reads lists input bytes and the rows
 * the reader must return. refuses lists inputs that must be rejected with a message starting with
 * the given text and no rows. roundTrip feeds the writer's bytes back to the reader.
 */
#include <QTest>

#include "core/util/csv_reader.h"
#include "core/util/csv_table.h"
#include "core/util/csv_writer.h"

using Rows = QList<QStringList>;
// Rows must be a registered metatype to serve as a QTest data column.
Q_DECLARE_METATYPE(Rows)

class TestCsv : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void reads_data();
    void reads();
    void refuses_data();
    void refuses();
    void writesTheDialect();
    void valueText_data();
    void valueText();
    void roundTrip();
    void textCell_data();
    void textCell();
};

void TestCsv::reads_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<Rows>("rows");
    // An empty file gives no rows at all, not one empty row.
    QTest::newRow("empty file") << QByteArray() << "," << Rows{};
    QTest::newRow("no line end after the last row")
        << QByteArray("a,b\r\nc,d") << "," << Rows{{"a", "b"}, {"c", "d"}};
    QTest::newRow("a line end after the last row starts no row")
        << QByteArray("a,b\r\nc,d\r\n") << "," << Rows{{"a", "b"}, {"c", "d"}};
    // An empty line between rows is kept as a row with no fields, while a line end after the last
    // row starts none.
    QTest::newRow("empty line is a row without fields")
        << QByteArray("a\r\n\r\nb") << "," << Rows{{"a"}, {}, {"b"}};
    QTest::newRow("empty fields") << QByteArray(",x,\r\n") << "," << Rows{{"", "x", ""}};
    QTest::newRow("quotes with separator, doubled quote and CR LF")
        << QByteArray("\"a,b\",\"say \"\"hi\"\"\",\"1\r\n2\"") << ","
        << Rows{{"a,b", "say \"hi\"", "1\r\n2"}};
    QTest::newRow("quoted empty field") << QByteArray("\"\"") << "," << Rows{{""}};
    QTest::newRow("semicolon file keeps commas in fields")
        << QByteArray("A001;Kopi, Susu;12,5") << ";" << Rows{{"A001", "Kopi, Susu", "12,5"}};
    // A quote starts quoting only at the beginning of a field; inside an unquoted field it is
    // ordinary text.
    QTest::newRow("a quote inside an unquoted field is text")
        << QByteArray("TV 12\" inch,x") << "," << Rows{{"TV 12\" inch", "x"}};
    QTest::newRow("byte-order mark dropped")
        << QByteArray("\xEF\xBB\xBFno_wa,nama") << "," << Rows{{"no_wa", "nama"}};
    QTest::newRow("LF line ends, as Linux editors write")
        << QByteArray("a,b\nc,d\n") << "," << Rows{{"a", "b"}, {"c", "d"}};
    // Bare LF and CR LF both end rows in the same file, and the blank line between d and e is an
    // empty row.
    QTest::newRow("LF and CR LF in one file, LF inside quotes kept")
        << QByteArray("a,\"x\ny\"\r\nc,d\n\ne") << "," << Rows{{"a", "x\ny"}, {"c", "d"}, {}, {"e"}};
    // Leading and trailing blanks are kept, and multi-byte UTF-8 characters come through intact.
    QTest::newRow("UTF-8 text and spaces kept") << QByteArray(" 0857 ,Bu Siti — Warung \xE2\x82\xAC") << ","
                                                << Rows{{" 0857 ", "Bu Siti — Warung €"}};
}

void TestCsv::textCell_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    // In these rows the leading apostrophe is dropped only before "=" or a second apostrophe;
    // before a letter, or standing alone, it stays.
    QTest::newRow("guarded formula") << "'=SUM(A1)"
                                     << "=SUM(A1)";
    QTest::newRow("guarded apostrophe") << "''Warung"
                                        << "'Warung";
    QTest::newRow("hand-written apostrophe before a letter stays") << "'Warung"
                                                                   << "'Warung";
    QTest::newRow("a lone apostrophe stays") << "'"
                                             << "'";
    QTest::newRow("unguarded text stays") << "Kopi"
                                          << "Kopi";
}

// What the import makes of a text cell; the export's side is the round trip of the backup tests.
void TestCsv::textCell() {
    QFETCH(QString, field);
    QFETCH(QString, text);
    QCOMPARE(CsvTable::textCell(field), text);
}

void TestCsv::reads() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, separator);
    QFETCH(Rows, rows);
    const CsvReader::Result result = CsvReader::parse(bytes, separator.at(0));
    QVERIFY2(result.ok(), qPrintable(result.error));
    QCOMPARE(result.rows, rows);
    for (const QStringList& row : result.rows)
        for (const QString& field : row)
            QVERIFY(!field.isNull());  // would bind as NULL
}

void TestCsv::refuses_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    QTest::newRow("unterminated quote")
        << QByteArray("a,b\r\n\"abc,d") << "Baris 2: tanda kutip \" tidak ditutup.";
    QTest::newRow("text after closing quote")
        << QByteArray("\"ab\"c,d") << "Baris 1: ada teks sesudah tanda kutip";
    // A lone CR is refused rather than read as a line end; the error names row 2, where it occurs.
    QTest::newRow("CR-only line ends") << QByteArray("a,b\r\nc,d\re,f") << "Baris 2: baris diakhiri CR saja";
    QTest::newRow("invalid UTF-8") << QByteArray("nama\r\nKopi \xC3\x28") << "File bukan teks UTF-8";
    QTest::newRow("Latin-1 text") << QByteArray("caf\xE9") << "File bukan teks UTF-8";
    QTest::newRow("encoded surrogate") << QByteArray("a\xED\xA0\x80") << "File bukan teks UTF-8";
}

void TestCsv::refuses() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    const CsvReader::Result result = CsvReader::parse(bytes, u',');
    QVERIFY(!result.ok());
    QVERIFY2(result.error.startsWith(message), qPrintable(result.error));
    // A refused file yields no partial rows.
    QVERIFY(result.rows.isEmpty());
}

void TestCsv::writesTheDialect() {
    CsvWriter writer;
    writer.addRow({"kode", "nama"});
    writer.addRow({"A,1", "Kopi \"Mantap\""});
    writer.addRow({"line\r\nbreak", "lone\nLF"});
    writer.addRow({"", "plain"});
    // Only fields holding the separator, a quote, a CR or an LF are quoted; an empty field is
    // written as nothing, and no line end follows the last row.
    QCOMPARE(writer.data(), QByteArray("kode,nama\r\n"
                                       "\"A,1\",\"Kopi \"\"Mantap\"\"\"\r\n"
                                       "\"line\r\nbreak\",\"lone\nLF\"\r\n"
                                       ",plain"));
    QCOMPARE(writer.rowCount(), 4);
    QVERIFY(!writer.data().startsWith("\xEF\xBB\xBF"));
}

void TestCsv::valueText_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");
    // Whole reals keep ".0", so they read back as reals and not as integers.
    QTest::newRow("whole real") << QVariant(3500.0) << "3500.0";
    QTest::newRow("fraction") << QVariant(12.5) << "12.5";
    // The shortest text that reads back to the same double, not a rounded 0.3.
    QTest::newRow("shortest form") << QVariant(0.1 + 0.2) << "0.30000000000000004";
    QTest::newRow("large real has no exponent") << QVariant(1e20) << "100000000000000000000.0";
    QTest::newRow("negative") << QVariant(-25000.0) << "-25000.0";
    QTest::newRow("integer") << QVariant(qlonglong(24)) << "24";
    QTest::newRow("text with leading zeros") << QVariant(QStringLiteral("08570001112")) << "08570001112";
    // A null double gives the null text the caller passes, here "null".
    QTest::newRow("NULL") << QVariant(QMetaType::fromType<double>()) << "null";
}

void TestCsv::valueText() {
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    QCOMPARE(CsvWriter::valueText(value, QStringLiteral("null")), text);
    // For doubles the text must parse back to the exact same value.
    if (value.typeId() == QMetaType::Double)
        QCOMPARE(text.toDouble(), value.toDouble());
}

void TestCsv::roundTrip() {
    const Rows rows{{"kode_item", "nama_barang"},
                    {"007", "Sabun \"Wangi\", 3 pcs\r\nbaris dua"},
                    {"", ""},
                    {" spasi ", "a;b"}};
    // A text that begins with U+FEFF, first in the file, is not mistaken for a byte-order mark.
    const Rows leadingMark{{QString(QChar(0xFEFF)) + "kode"}};
    // The marked row is written alone, so U+FEFF is the first character in the data.
    CsvWriter marked;
    marked.addRow(leadingMark.first());
    QCOMPARE(CsvReader::parse(marked.data(), u',').rows, leadingMark);
    CsvWriter writer;
    for (const QStringList& row : rows)
        writer.addRow(row);
    // Quotes, separators, CR LF inside a field, empty fields, blanks and a semicolon must all come
    // back as written.
    const CsvReader::Result back = CsvReader::parse(writer.data(), u',');
    QVERIFY2(back.ok(), qPrintable(back.error));
    QCOMPARE(back.rows, rows);
}

QTEST_GUILESS_MAIN(TestCsv)
#include "tst_csv.moc"
