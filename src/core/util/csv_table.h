#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

#include "core/util/csv_reader.h"

// What the member and item imports share once a file is read into rows: the header check and the
// reading of number fields.
namespace CsvTable {

// Empty when the header row names the expected columns in order (spaces around a name and letter case
// aside; more columns after them are allowed); otherwise the message to show.
QString checkHeader(const QStringList& header, const QStringList& expected, QChar separator);

// The checks of a whole file before its rows: read without error, a header and at least one row
// (otherwise *empty is set), the header naming the expected columns. Empty when the rows may be read.
QString checkTable(const CsvReader::Result& table, const QStringList& expected, QChar separator, bool* empty);

// A decimal number with "." as decimal point (spaces around it allowed, an exponent too); nothing for
// any other text, also for infinities and NaN, which no amount or count can be.
std::optional<double> decimal(const QString& field);

// A text cell as the export meant it: the apostrophe CsvWriter::safeText() put before a cell that
// starts with =, +, -, @, a tab, a CR or an apostrophe is taken away; any other text is as written.
QString textCell(const QString& field);

// For an INTEGER column: true when the value is a whole number a record can hold.
bool isWholeNumber(double value);

}  // namespace CsvTable
