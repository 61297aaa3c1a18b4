/*
 * Reads and writes quantities with a decimal comma. parse() accepts either sign and rejects
 * anything that is not a finite number. format() rounds to thousandths and drops trailing zeros.
 * formatDalam() keeps all three decimals for fractional kilogram and ounce weights and otherwise
 * hands the value to format().
 */
#include "core/util/qty.h"

#include <cmath>

#include "core/util/satuan.h"

namespace Qty {

std::optional<double> parse(const QString& text) {
    QString plain = text.trimmed();
    plain.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = plain.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString format(double value) {
    if (!std::isfinite(value))
        return QStringLiteral("0");
    const double thousandths = std::round(value * 1000);
    if (std::fmod(thousandths, 1000) == 0)
        return QString::number(thousandths / 1000 == 0 ? 0.0 : thousandths / 1000, 'f', 0);
    QString text = QString::number(thousandths / 1000, 'f', 3);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    // Beyond 2^53 thousandths a double has no fraction left, though it is no multiple of 1000.
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

QString formatDalam(double value, QStringView satuan) {
    if (!Satuan::satuanBeratPecahan(satuan) || !std::isfinite(value))
        return format(value);
    const double thousandths = std::round(value * 1000);
    if (std::fmod(thousandths, 1000) == 0)
        return format(value);
    QString text = QString::number(thousandths / 1000, 'f', 3);
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

}  // namespace Qty
