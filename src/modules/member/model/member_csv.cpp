/*
 * Turns the bytes of a member file into the eight bound values per row that the import writes,
 * checking the whole file before anything is written. CsvReader splits the bytes into rows of
 * fields and CsvTable checks the header and shape; each data row is then read cell by cell into
 * column order. The first row that breaks a rule clears every row and skipped line gathered so
 * far, so a plan holds either all its rows or only an error. Rows with an empty number are listed
 * as skipped, and blank lines are passed over without a trace.
 */
#include "modules/member/model/member_csv.h"

#include <QHash>

#include "core/util/batas.h"
#include "core/util/csv_reader.h"
#include "core/util/csv_table.h"

namespace {

// kColumns is the number of names in columns(), and kPoin is the position of "poin" in it, the one
// figure read as a whole number.
constexpr int kColumns = 8;
constexpr int kPoin = 5;

}  // namespace

const QStringList& MemberCsv::columns() {
    static const QStringList names{"no_wa",         "nama", "alamat", "kategori",
                                   "total_belanja", "poin", "kasbon", "limit_kasbon"};
    return names;
}

MemberCsv::Plan MemberCsv::read(const QByteArray& bytes) {
    Plan plan;
    const CsvReader::Result table = CsvReader::parse(bytes, u',');
    plan.error = CsvTable::checkTable(table, columns(), u',', &plan.empty);
    if (plan.empty || !plan.error.isEmpty())
        return plan;
    // Every row after the header counts, blank and skipped ones included: a header and five rows
    // give 5.
    plan.fileRows = int(table.rows.size() - 1);

    // Holds the line each number first appeared on; 0 means not seen yet, which is safe because
    // data lines start at 2.
    QHash<QString, int> lineOfNoWa;
    // Hands back a copy of the plan holding only the error, so a failure anywhere in the loop
    // leaves no half-read rows.
    auto fail = [&](const QString& message) {
        plan.error = message;
        plan.rows.clear();
        plan.skipped.clear();
        return plan;
    };
    for (qsizetype r = 1; r < table.rows.size(); ++r) {
        const QStringList& fields = table.rows.at(r);
        // The row's number counting the header as 1, so the first data row reports as 2.
        const int line = int(r + 1);
        // A row with no fields, or a single empty field, is a blank line: it is neither written
        // nor listed as skipped.
        if (fields.isEmpty() || (fields.size() == 1 && fields.first().isEmpty()))
            continue;
        const QString noWa = CsvTable::textCell(fields.first());
        if (noWa.isEmpty()) {
            plan.skipped << line;
            continue;
        }
        // Checked only after the number, so a short row with an empty number is skipped rather
        // than refusing the file.
        if (fields.size() < kColumns)
            return fail(QStringLiteral("Baris %1 hanya berisi %2 kolom; harus %3.")
                            .arg(line)
                            .arg(fields.size())
                            .arg(kColumns));
        QVariantList values;
        values << noWa << CsvTable::textCell(fields.at(1));
        // The export writes an absent address as null; reading that back as text would invent one.
        values << (fields.at(2) == QLatin1String("null") ? QVariant(QMetaType::fromType<QString>())
                                                         : QVariant(CsvTable::textCell(fields.at(2))));
        values << CsvTable::textCell(fields.at(3));
        // Columns 4 to 7 are the figures; a cell that is not a decimal binds a null double instead
        // of 0.
        for (int c = 4; c < kColumns; ++c) {
            const auto number = CsvTable::decimal(fields.at(c));
            if (!number) {
                values << QVariant(QMetaType::fromType<double>());
                continue;
            }
            // The member form's bounds: no negative kasbon, limit, total or points, no amount past
            // Rp 1.000.000.000.000.
            if (*number < 0 || (c != kPoin && *number > Batas::kUang))
                return fail(QStringLiteral("Baris %1: %2 harus %3, bukan \"%4\".")
                                .arg(line)
                                .arg(columns().at(c),
                                     c == kPoin ? QStringLiteral("0 atau lebih")
                                                : QStringLiteral("0 sampai 1.000.000.000.000"),
                                     fields.at(c).trimmed().left(40)));
            // Points pass only the lower bound above, so any count of 0 or more is kept.
            if (c == kPoin) {
                // A fraction would be stored as a real that no member record can read back.
                if (!CsvTable::isWholeNumber(*number))
                    return fail(QStringLiteral("Baris %1: poin harus bilangan bulat, bukan \"%2\".")
                                    .arg(line)
                                    .arg(fields.at(c).left(40)));
                values << qint64(*number);
            } else {
                values << *number;
            }
        }
        const int earlier = lineOfNoWa.value(noWa, 0);
        if (earlier > 0)
            return fail(QStringLiteral("Nomor WA \"%1\" muncul dua kali (baris %2 dan %3).")
                            .arg(noWa.left(40))
                            .arg(earlier)
                            .arg(line));
        lineOfNoWa.insert(noWa, line);
        plan.rows << values;
    }
    return plan;
}
