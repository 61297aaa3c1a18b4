#include "modules/barang/model/barang_csv.h"

#include <QHash>
#include <QSet>

#include "core/util/batas.h"
#include "core/util/csv_reader.h"
#include "core/util/csv_table.h"
#include "core/util/satuan.h"

namespace {

constexpr int kColumns = 22;
const QSet<int> kIntegerColumns{6, 8};  // isi_pak_rcg, isi_dus
const QSet<int> kNumberColumns{6, 8, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21};
const QSet<int> kQuantityColumns{6, 8, 10, 11};  // the contents of a pack and a carton, stock, minimum

// The bounds of the item form: counts and stock 0 to 1.000.000, money 0 to Rp 1.000.000.000.000.
QString outOfBounds(int column, double value) {
    const bool quantity = kQuantityColumns.contains(column);
    const double max = quantity ? Batas::kJumlah : Batas::kUang;
    if (value >= 0 && value <= max)
        return {};
    return quantity ? QStringLiteral("0 sampai 1.000.000") : QStringLiteral("0 sampai 1.000.000.000.000");
}

}  // namespace

const QStringList& BarangCsv::columns() {
    // Spelled out rather than taken from the item record, so that the parser (and its fuzz target)
    // stays free of the database code.
    static const QStringList names{"kode_item",
                                   "nama_barang",
                                   "kategori",
                                   "supplier",
                                   "merk",
                                   "satuan_dasar",
                                   "isi_pak_rcg",
                                   "barcode_pak_rcg",
                                   "isi_dus",
                                   "barcode_dus",
                                   "stok",
                                   "stok_minimal",
                                   "harga_modal",
                                   "harga_dasar_ecer",
                                   "harga_pak_ecer",
                                   "harga_dus_ecer",
                                   "harga_dasar_warung",
                                   "harga_pak_warung",
                                   "harga_dus_warung",
                                   "harga_dasar_grosir",
                                   "harga_pak_grosir",
                                   "harga_dus_grosir"};
    return names;
}

double BarangCsv::parseDbl(const QString& field) {
    return CsvTable::decimal(field).value_or(0.0);
}

BarangCsv::Plan BarangCsv::read(const QByteArray& bytes) {
    Plan plan;
    CsvReader::Result table = CsvReader::parse(bytes, u';');
    // Our own export writes ","; its header then reads as one field under ";".
    if (!table.ok() || (!table.rows.isEmpty() && table.rows.first().size() == 1)) {
        CsvReader::Result comma = CsvReader::parse(bytes, u',');
        if (comma.ok() && !comma.rows.isEmpty() && comma.rows.first().size() > 1) {
            table = comma;
            plan.separator = u',';
        }
    }
    plan.error = CsvTable::checkTable(table, columns(), plan.separator, &plan.empty);
    if (plan.empty || !plan.error.isEmpty())
        return plan;

    QHash<QString, int> lineOfKode;
    auto fail = [&](const QString& message) {
        plan.error = message;
        plan.rows.clear();
        plan.skipped.clear();
        return plan;
    };
    for (qsizetype r = 1; r < table.rows.size(); ++r) {
        const QStringList& fields = table.rows.at(r);
        const int line = int(r + 1);
        // An empty line is nothing; any other row left out is named in the result.
        if (fields.isEmpty() || (fields.size() == 1 && fields.first().trimmed().isEmpty()))
            continue;
        if (CsvTable::textCell(fields.first()).trimmed().isEmpty() || fields.size() < kColumns) {
            plan.skipped << line;
            continue;
        }
        Row row;
        row.line = line;
        row.values.reserve(kColumns);
        for (int c = 0; c < kColumns; ++c) {
            const QString& field = fields.at(c);
            if (!kNumberColumns.contains(c)) {
                row.values << CsvTable::textCell(field);
                continue;
            }
            const double value = parseDbl(field);
            if (const QString bounds = outOfBounds(c, value); !bounds.isEmpty())
                return fail(QStringLiteral("Baris %1: %2 harus %3, bukan \"%4\".")
                                .arg(line)
                                .arg(columns().at(c), bounds, field.trimmed().left(40)));
            if (kIntegerColumns.contains(c)) {
                // A fraction here would be stored as a real that no item record can read back.
                if (!CsvTable::isWholeNumber(value))
                    return fail(QStringLiteral("Baris %1: %2 harus bilangan bulat, bukan \"%3\".")
                                    .arg(line)
                                    .arg(columns().at(c), field.left(40)));
                row.values << qint64(value);
            } else {
                row.values << value;
            }
        }
        row.kodeItem = row.values.at(0).toString();
        row.stok = row.values.at(10).toDouble();
        row.satuanDasar = row.values.at(5).toString();
        if (Satuan::namaDasarTerlarang(row.satuanDasar))
            return fail(QStringLiteral("Baris %1: ").arg(line) +
                        Satuan::pesanNamaDasarTerlarang(row.satuanDasar.left(40)));
        // Two rows of one code would overwrite each other and leave two opening balances.
        const int earlier = lineOfKode.value(row.kodeItem, 0);
        if (earlier > 0)
            return fail(QStringLiteral("Kode item \"%1\" muncul dua kali (baris %2 dan %3).")
                            .arg(row.kodeItem.left(40))
                            .arg(earlier)
                            .arg(line));
        lineOfKode.insert(row.kodeItem, line);
        plan.rows << row;
    }
    return plan;
}
