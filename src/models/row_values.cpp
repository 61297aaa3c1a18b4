/*
 * Applies one set of conversion rules to three sources: a QVariantMap from a plain query, a single
 * QVariant, and a Database::Row cell from a bulk read. The map readers look up the key and pass
 * the QVariant to the value readers, which treat invalid and null alike and throw through fail().
 * The Row readers switch on the cell's kind instead, and build a QVariant only for the error text
 * or to show a non-text cell as text.
 */
#include "models/row_values.h"

#include "models/record_error.h"

namespace {

// Builds the message from the column name, the expected kind and the stored value as text;
// [[noreturn]] lets the typed readers end on this call without a return.
[[noreturn]] void fail(const QString& key, const QString& expected, const QVariant& value) {
    throw RecordError(QStringLiteral("Data tidak valid: kolom '%1' harus berupa %2, tersimpan '%3'.")
                          .arg(key, expected, value.toString()));
}

}  // namespace

bool RowValues::isAbsent(const QVariantMap& row, const QString& key) {
    const auto it = row.constFind(key);
    // A key whose value is an invalid QVariant counts as absent too, the same as a missing key or
    // a stored NULL.
    return it == row.cend() || !it->isValid() || it->isNull();
}

bool RowValues::isIntegerValue(const QVariant& value) {
    return Database::isIntegerValue(value);
}

bool RowValues::isRealValue(const QVariant& value) {
    // Only double and float count as real; the real readers take integers through isIntegerValue
    // as well, and refuse a string even when it holds digits.
    const int type = value.metaType().id();
    return type == QMetaType::Double || type == QMetaType::Float;
}

namespace {

bool isNullValue(const QVariant& value) {
    return !value.isValid() || value.isNull();
}

}  // namespace

// The key is unused because text never fails: any non-null value is converted with toString.
QString RowValues::text(const QVariant& value, const QString& /*key*/, const QString& fallback) {
    return isNullValue(value) ? fallback : value.toString();
}

std::optional<QString> RowValues::optionalText(const QVariant& value) {
    if (isNullValue(value))
        return std::nullopt;
    return value.toString();
}

std::optional<double> RowValues::optionalReal(const QVariant& value, const QString& key) {
    if (isNullValue(value))
        return std::nullopt;
    if (isRealValue(value) || isIntegerValue(value))
        return value.toDouble();
    fail(key, QStringLiteral("angka"), value);
}

std::optional<qint64> RowValues::optionalInteger(const QVariant& value, const QString& key) {
    if (isNullValue(value))
        return std::nullopt;
    // Only what Database::isIntegerValue accepts is read; every other kind, text included, throws.
    if (isIntegerValue(value))
        return value.toLongLong();
    fail(key, QStringLiteral("bilangan bulat"), value);
}

QString RowValues::text(const QVariantMap& row, const QString& key, const QString& fallback) {
    return text(row.value(key), key, fallback);
}

std::optional<QString> RowValues::optionalText(const QVariantMap& row, const QString& key) {
    return optionalText(row.value(key));
}

// The fallback applies only to NULL or absent; a value of the wrong kind still throws from
// optionalReal.
double RowValues::real(const QVariantMap& row, const QString& key, double fallback) {
    return optionalReal(row.value(key), key).value_or(fallback);
}

std::optional<double> RowValues::optionalReal(const QVariantMap& row, const QString& key) {
    return optionalReal(row.value(key), key);
}

qint64 RowValues::integer(const QVariantMap& row, const QString& key, qint64 fallback) {
    return optionalInteger(row.value(key), key).value_or(fallback);
}

std::optional<qint64> RowValues::optionalInteger(const QVariantMap& row, const QString& key) {
    return optionalInteger(row.value(key), key);
}

// Used by record readers before reading a column that has no sensible default, so the error names
// the missing column.
void RowValues::require(const QVariantMap& row, const QString& key) {
    if (isAbsent(row, key))
        throw RecordError(QStringLiteral("Data tidak valid: kolom '%1' wajib diisi.").arg(key));
}

QString RowValues::text(const Database::Row& row, int column, const QString& fallback) {
    switch (row.kind(column)) {
        case Database::Row::Kind::Null:
            return fallback;
        case Database::Row::Kind::Text:
            return row.text(column);
        default:
            return row.value(column).toString();  // as the QVariant of a plain query would say it
    }
}

std::optional<QString> RowValues::optionalText(const Database::Row& row, int column) {
    if (row.kind(column) == Database::Row::Kind::Null)
        return std::nullopt;
    // A non-NULL cell goes through text(); its empty fallback is never returned, because the Null
    // kind has already been handled.
    return text(row, column, QString());
}

std::optional<double> RowValues::optionalReal(const Database::Row& row, int column, const QString& key) {
    switch (row.kind(column)) {
        case Database::Row::Kind::Null:
            return std::nullopt;
        case Database::Row::Kind::Real:
            return row.real(column);
        case Database::Row::Kind::Integer:
            // An integer cell is widened to double, matching the map readers that accept integers
            // where a real is expected.
            return double(row.integer(column));
        default:
            fail(key, QStringLiteral("angka"), row.value(column));
    }
}

std::optional<qint64> RowValues::optionalInteger(const Database::Row& row, int column, const QString& key) {
    switch (row.kind(column)) {
        case Database::Row::Kind::Null:
            return std::nullopt;
        case Database::Row::Kind::Integer:
            return row.integer(column);
        default:
            // A real cell lands here too, so a fraction stored in a whole-number column throws.
            fail(key, QStringLiteral("bilangan bulat"), row.value(column));
    }
}
