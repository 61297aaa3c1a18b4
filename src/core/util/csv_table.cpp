/*
 * Checks a parsed table before its rows are imported and converts single cells. checkTable passes
 * a parse error through, reports a table with fewer than two rows as empty, and otherwise hands
 * the first row to checkHeader. decimal, textCell and isWholeNumber then validate or restore
 * individual fields.
 */
#include "core/util/csv_table.h"

#include <cmath>

namespace CsvTable {

QString checkHeader(const QStringList& header, const QStringList& expected, QChar separator) {
    const QString wanted = expected.join(separator);
    if (header.size() < expected.size())
        return QStringLiteral("Baris judul hanya berisi %1 kolom; harus %2 kolom: %3")
            .arg(header.size())
            .arg(expected.size())
            .arg(wanted);
    for (qsizetype i = 0; i < expected.size(); ++i) {
        // Only the header cell is trimmed and compared without regard to case; the expected names
        // are used as given. The wrong name is cut to 40 characters so that a long stray cell does
        // not flood the message.
        if (header.at(i).trimmed().compare(expected.at(i), Qt::CaseInsensitive) != 0)
            return QStringLiteral(
                       "Kolom %1 pada baris judul harus \"%2\", bukan \"%3\". Judul yang benar: %4")
                .arg(i + 1)
                .arg(expected.at(i), header.at(i).left(40), wanted);
    }
    return {};
}

QString checkTable(const CsvReader::Result& table, const QStringList& expected, QChar separator,
                   bool* empty) {
    *empty = false;
    if (!table.ok())
        return table.error;
    // A header alone, or no rows at all, counts as empty rather than as an error, and no header
    // check is made in that case.
    if (table.rows.size() < 2) {
        *empty = true;
        return {};
    }
    return checkHeader(table.rows.first(), expected, separator);
}

std::optional<double> decimal(const QString& field) {
    const QString text = field.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    for (QChar c : text) {
        // Only the characters of a plain decimal number: no "inf", "nan" or hexadecimal.
        if (!(c.isDigit() && c.unicode() < 128) && c != u'.' && c != u'-' && c != u'+' && c != u'e' &&
            c != u'E')
            return std::nullopt;
    }
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString textCell(const QString& field) {
    static const QString risky = QStringLiteral("=+-@\t\r'");
    // Exactly one leading apostrophe is removed, and only when the next character is one safeText
    // guards: "'=A1" gives "=A1" and "''x" gives "'x", while "'abc" stays as written.
    if (field.size() >= 2 && field.front() == u'\'' && risky.contains(field.at(1)))
        return field.mid(1);
    return field;
}

bool isWholeNumber(double value) {
    // The bound allows -2147483647 to 2147483647, so -2147483648, the lowest 32-bit int, is
    // refused.
    return std::isfinite(value) && value == std::floor(value) && std::fabs(value) <= 2147483647.0;
}

}  // namespace CsvTable
