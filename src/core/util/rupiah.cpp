#include "core/util/rupiah.h"

#include <cmath>

#include "core/util/format.h"

namespace {

// Beyond this a double has no fraction left and its thousandths would not fit in 64 bits; the
// figure is only clamped so that no conversion overflows. Real amounts stay far below it.
constexpr double kLargest = 9.0e18;

}  // namespace

Rupiah Rupiah::fromDouble(double value) {
    if (!std::isfinite(value))
        return Rupiah();
    if (value >= kLargest)
        return Rupiah(static_cast<qint64>(kLargest));
    if (value <= -kLargest)
        return Rupiah(-static_cast<qint64>(kLargest));
    if (std::fabs(value) >= 9.0e15)
        return Rupiah(static_cast<qint64>(std::round(value)));
    const qint64 thousandths = std::llround(value * 1000.0);
    const qint64 half = thousandths < 0 ? -500 : 500;
    return Rupiah((thousandths + half) / 1000);
}

Rupiah Rupiah::fromVariant(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return Rupiah();
    switch (value.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            return Rupiah(value.toLongLong());
        case QMetaType::Double:
        case QMetaType::Float:
            return fromDouble(value.toDouble());
        default:
            break;
    }
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok ? fromDouble(number) : Rupiah();
}

QString Rupiah::grouped() const {
    if (m_value < 0)
        return QLatin1Char('-') + Format::groupDigits(QString::number(-m_value));
    return Format::groupDigits(QString::number(m_value));
}
