#include "models/row_values.h"

#include "models/record_error.h"

namespace {

[[noreturn]] void fail(const QString& key, const QString& expected, const QVariant& value) {
    throw RecordError(QStringLiteral("Data tidak valid: kolom '%1' harus berupa %2, tersimpan '%3'.")
                          .arg(key, expected, value.toString()));
}

}  // namespace

bool RowValues::isAbsent(const QVariantMap& row, const QString& key) {
    const auto it = row.constFind(key);
    return it == row.cend() || !it->isValid() || it->isNull();
}

bool RowValues::isIntegerValue(const QVariant& value) {
    switch (value.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::ULong:
            return true;
        default:
            return false;
    }
}

bool RowValues::isRealValue(const QVariant& value) {
    const int type = value.metaType().id();
    return type == QMetaType::Double || type == QMetaType::Float;
}

QString RowValues::text(const QVariantMap& row, const QString& key, const QString& fallback) {
    if (isAbsent(row, key)) return fallback;
    return row.value(key).toString();
}

std::optional<QString> RowValues::optionalText(const QVariantMap& row, const QString& key) {
    if (isAbsent(row, key)) return std::nullopt;
    return row.value(key).toString();
}

double RowValues::real(const QVariantMap& row, const QString& key, double fallback) {
    return optionalReal(row, key).value_or(fallback);
}

std::optional<double> RowValues::optionalReal(const QVariantMap& row, const QString& key) {
    if (isAbsent(row, key)) return std::nullopt;
    const QVariant value = row.value(key);
    if (isRealValue(value) || isIntegerValue(value)) return value.toDouble();
    fail(key, QStringLiteral("angka"), value);
}

qint64 RowValues::integer(const QVariantMap& row, const QString& key, qint64 fallback) {
    return optionalInteger(row, key).value_or(fallback);
}

std::optional<qint64> RowValues::optionalInteger(const QVariantMap& row, const QString& key) {
    if (isAbsent(row, key)) return std::nullopt;
    const QVariant value = row.value(key);
    if (isIntegerValue(value)) return value.toLongLong();
    fail(key, QStringLiteral("bilangan bulat"), value);
}

void RowValues::require(const QVariantMap& row, const QString& key) {
    if (isAbsent(row, key)) throw RecordError(QStringLiteral("Data tidak valid: kolom '%1' wajib diisi.").arg(key));
}
