/*
 * Builds CSV output in memory one row at a time. addRow quotes each field, joins the fields with
 * the separator and appends the UTF-8 bytes, putting CR LF before every row except the first. The
 * static helpers turn stored values into field text: reals in a form that reads back exactly, and
 * text cells guarded against running as spreadsheet formulas. fields applies valueText to a row's
 * columns in the order given.
 */
#include "core/util/csv_writer.h"

#include <QLocale>
#include <cmath>

void CsvWriter::addRow(const QStringList& fields) {
    QString line;
    // Putting the line break before each row rather than after it is what leaves the last row
    // without one.
    if (m_rows > 0)
        line += QStringLiteral("\r\n");
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += m_separator;
        line += quoted(fields.at(i));
    }
    m_data += line.toUtf8();
    ++m_rows;
}

QString CsvWriter::quoted(const QString& field) const {
    // A leading U+FEFF is quoted too: at the start of the file the reader would take it for a
    // byte-order mark and drop it (found by the fuzz target).
    const bool needsQuotes = field.contains(m_separator) || field.contains(u'"') || field.contains(u'\r') ||
                             field.contains(u'\n') || field.startsWith(QChar(0xFEFF));
    if (!needsQuotes)
        return field;
    QString out = field;
    // Each quote is doubled before the field is wrapped, so a"b becomes "a""b".
    out.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + out + u'"';
}

QString CsvWriter::realText(double value) {
    // The shortest form gives "3500" for 3500, which becomes "3500.0"; infinities and NaN get no
    // ".0" suffix.
    QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    if (std::isfinite(value) && !text.contains(u'.'))
        text += QStringLiteral(".0");
    return text;
}

QString CsvWriter::safeText(const QString& text) {
    if (text.isEmpty())
        return text;
    static const QString risky = QStringLiteral("=+-@\t\r'");
    if (!risky.contains(text.front()))
        return text;
    return QStringLiteral("'") + text;
}

QString CsvWriter::valueText(const QVariant& value, const QString& nullText) {
    if (value.isNull())
        return nullText;
    // Only double and float values take the real form, so an integer-typed value gets no decimal
    // point; only QString and QByteArray values pass through safeText.
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return realText(value.toDouble());
    if (value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray)
        return safeText(value.toString());
    return value.toString();
}

QStringList CsvWriter::fields(const QVariantMap& row, const QStringList& columns, const QString& nullText) {
    QStringList out;
    out.reserve(columns.size());
    // A column missing from the row yields an invalid QVariant, which counts as null and is
    // written as nullText.
    for (const QString& column : columns)
        out << valueText(row.value(column), nullText);
    return out;
}
