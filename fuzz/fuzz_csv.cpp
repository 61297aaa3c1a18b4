// Feeds arbitrary bytes to the CSV reader and to the member and item imports' checks of a whole file.
// Besides crashes and undefined behaviour it stops on a broken promise: a refusal that still hands
// back rows, a null field, a table that does not survive writing and reading again, a text cell that
// does not come back from the export's formula guard, an import plan with a duplicate code, a short
// row or a fraction in a whole-number column.
#include <QSet>
#include <cstdint>
#include <cstdlib>

#include "core/util/csv_reader.h"
#include "core/util/csv_table.h"
#include "core/util/csv_writer.h"
#include "modules/barang/model/barang_csv.h"
#include "modules/member/model/member_csv.h"

namespace {

void require(bool condition) {
    if (!condition)
        std::abort();
}

// The writer has one form for "no field" and "one empty field" (an empty line), and a row without
// fields at the very end leaves no trace; compare tables with those folded together.
QList<QStringList> folded(QList<QStringList> rows) {
    for (QStringList& row : rows)
        if (row.size() == 1 && row.first().isEmpty())
            row.clear();
    while (!rows.isEmpty() && rows.last().isEmpty())
        rows.removeLast();
    return rows;
}

void checkReader(const QByteArray& bytes, QChar separator) {
    const CsvReader::Result result = CsvReader::parse(bytes, separator);
    if (!result.ok()) {
        require(result.rows.isEmpty());
        return;
    }
    for (const QStringList& row : result.rows)
        for (const QString& field : row) {
            require(!field.isNull());
            const QString safe = CsvWriter::safeText(field);
            require(CsvTable::textCell(safe) == field);
            static const QString risky = QStringLiteral("=+-@\t\r");
            require(safe.isEmpty() || !risky.contains(safe.front()));
        }
    CsvWriter writer(separator);
    for (const QStringList& row : result.rows)
        writer.addRow(row);
    const CsvReader::Result again = CsvReader::parse(writer.data(), separator);
    require(again.ok());
    require(folded(again.rows) == folded(result.rows));
}

void checkItems(const QByteArray& bytes) {
    const BarangCsv::Plan plan = BarangCsv::read(bytes);
    if (!plan.ok()) {
        require(plan.rows.isEmpty());
        return;
    }
    QSet<QString> codes;
    for (const BarangCsv::Row& row : plan.rows) {
        require(row.values.size() == 22);
        require(!row.kodeItem.trimmed().isEmpty());
        require(!codes.contains(row.kodeItem));
        codes.insert(row.kodeItem);
        for (int column : {6, 8})  // isi_pak_rcg, isi_dus
            require(row.values.at(column).typeId() == QMetaType::LongLong);
        require(row.values.at(10).toDouble() == row.stok);
    }
}

void checkMembers(const QByteArray& bytes) {
    const MemberCsv::Plan plan = MemberCsv::read(bytes);
    if (!plan.ok()) {
        require(plan.rows.isEmpty());
        return;
    }
    require(plan.fileRows >= plan.rows.size());
    QSet<QString> numbers;
    for (const QVariantList& row : plan.rows) {
        require(row.size() == 8);
        const QString noWa = row.first().toString();
        require(!noWa.isEmpty() && !numbers.contains(noWa));
        numbers.insert(noWa);
        require(row.at(5).isNull() || row.at(5).typeId() == QMetaType::LongLong);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    checkReader(bytes, u',');
    checkReader(bytes, u';');
    checkItems(bytes);
    checkMembers(bytes);
    return 0;
}
