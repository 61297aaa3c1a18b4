#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <optional>

#include "database/database.h"

// The conversion rules shared by every record's fromMap: a missing key and a stored NULL are the same
// thing, numbers are never parsed out of text, and a whole-number column never accepts a fraction.
// Each reader throws RecordError naming the column when the stored value has the wrong kind.
class RowValues {
public:
    static bool isAbsent(const QVariantMap& row, const QString& key);

    // The stored text; NULL or absent gives fallback.
    static QString text(const QVariantMap& row, const QString& key,
                        const QString& fallback = QStringLiteral(""));
    // The stored text, or nothing when NULL or absent.
    static std::optional<QString> optionalText(const QVariantMap& row, const QString& key);
    // An integer or a real taken as a double; NULL or absent gives fallback; a text fails.
    static double real(const QVariantMap& row, const QString& key, double fallback = 0.0);
    static std::optional<double> optionalReal(const QVariantMap& row, const QString& key);
    // A whole number; NULL or absent gives fallback; a real or a text fails.
    static qint64 integer(const QVariantMap& row, const QString& key, qint64 fallback = 0);
    static std::optional<qint64> optionalInteger(const QVariantMap& row, const QString& key);
    // A value that must be present and not NULL.
    static void require(const QVariantMap& row, const QString& key);

    // The same rules on a value already taken out of a row; key only names the column in the error.
    static QString text(const QVariant& value, const QString& key, const QString& fallback);
    static std::optional<QString> optionalText(const QVariant& value);
    static std::optional<double> optionalReal(const QVariant& value, const QString& key);
    static std::optional<qint64> optionalInteger(const QVariant& value, const QString& key);

    // The same rules on a cell of a bulk read (Database::forEachRow), without a QVariant per cell.
    static QString text(const Database::Row& row, int column, const QString& fallback);
    static std::optional<QString> optionalText(const Database::Row& row, int column);
    static std::optional<double> optionalReal(const Database::Row& row, int column, const QString& key);
    static std::optional<qint64> optionalInteger(const Database::Row& row, int column, const QString& key);

    static bool isIntegerValue(const QVariant& value);
    static bool isRealValue(const QVariant& value);
};
