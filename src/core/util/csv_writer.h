#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

// Writes the files our exports produce: fields separated by ",", CR LF between rows and none after the
// last, UTF-8 without a byte-order mark. A field is quoted only when it holds the separator, a double
// quote or a line break (CR or LF: a lone one would otherwise end the row for the reader), with every
// double quote inside doubled.
class CsvWriter {
public:
    explicit CsvWriter(QChar separator = u',') : m_separator(separator) {}

    void addRow(const QStringList& fields);
    const QByteArray& data() const { return m_data; }
    int rowCount() const { return m_rows; }

    QString quoted(const QString& field) const;
    // A stored value in its plain text form: text as it is (made safe, see safeText), integers in
    // decimal digits, reals in the shortest form that reads back to the same number and always with a
    // decimal point (3500.0, 12.5); NULL as nullText.
    static QString valueText(const QVariant& value, const QString& nullText);
    static QString realText(double value);
    // A text cell a spreadsheet would run as a formula (it starts with =, +, -, @, a tab or a CR) gets
    // a leading apostrophe, the spreadsheets' own mark for "this is text"; so does one that already
    // starts with an apostrophe, so that CsvTable::textCell() can always take exactly one away.
    static QString safeText(const QString& text);
    // The values of these columns of a stored row, each in its plain text form.
    static QStringList fields(const QVariantMap& row, const QStringList& columns, const QString& nullText);

private:
    QChar m_separator;
    QByteArray m_data;
    int m_rows = 0;
};
