// Feeds arbitrary bytes to the amount and quantity formatting of the one formatting module: the display
// forms, the read-back of a grouped field and the three input formatters. Besides crashes and undefined
// behaviour it stops on a broken promise: a read-back that calls NaN or infinity a number, an amount
// that does not survive being shown and read back, a grouped text that is not the digits it was given,
// a formatter whose output it would change again, or a quantity shown other than as it rounds.
#include <QRegularExpression>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/util/format.h"
#include "core/util/qty.h"
#include "core/util/rupiah.h"

namespace {

void require(bool condition) {
    if (!condition)
        std::abort();
}

QString digitsOf(const QString& text) {
    QString out;
    for (QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            out.append(c);
    return out;
}

// "1.234.567": one to three digits, then groups of three, each after a ".".
bool grouped(const QString& text, bool sign) {
    static const QRegularExpression plain(QStringLiteral("^\\d{1,3}(\\.\\d{3})*$"));
    static const QRegularExpression signed_(QStringLiteral("^-?\\d{1,3}(\\.\\d{3})*$"));
    return (sign ? signed_ : plain).match(text).hasMatch();
}

// Halves away from zero, as every amount is shown: the money type's rule within any real amount
// (a half that the double holds as ,4999... still counts as the half), plain rounding beyond it.
double roundedAway(double value) {
    if (std::fabs(value) < 9.0e15)
        return Rupiah::fromDouble(value).toDouble();
    return std::round(value);
}

void checkReadBack(const QString& text) {
    bool ok = false;
    const double value = Format::parseAmount(text, &ok);
    if (ok)
        require(std::isfinite(value));
    else
        require(value == 0);
    // A typed quantity is a finite number or nothing at all.
    if (const std::optional<double> qty = Qty::parse(text))
        require(std::isfinite(*qty));
}

// An amount shown and read back is the amount rounded to whole Rupiah, exactly, as far as the file
// holds whole numbers exactly.
void checkAmount(double value) {
    if (!std::isfinite(value)) {
        require(Format::rupiah(value) == QLatin1String("0"));
        return;
    }
    const QString shown = Format::rupiah(value);
    require(grouped(shown, true));
    require(shown != QLatin1String("-0"));
    if (std::fabs(value) <= Format::kMaxExact) {
        bool ok = false;
        require(Format::parseAmount(shown, &ok) == roundedAway(value) + 0.0);
        require(ok);
    }
    const QString currency = Format::currencyIdr(value);
    require(currency == (shown.startsWith(QLatin1Char('-')) ? QStringLiteral("-Rp ") + shown.mid(1)
                                                            : QStringLiteral("Rp ") + shown));
}

// A quantity shows as its value rounded to thousandths, with "," before the decimals.
void checkQty(double value) {
    const QString shown = Qty::format(value);
    if (!std::isfinite(value)) {
        require(shown == QLatin1String("0"));
        return;
    }
    require(!shown.contains(QLatin1Char('.')) && !shown.endsWith(QLatin1Char(',')));
    if (shown.contains(QLatin1Char(',')))
        require(!shown.endsWith(QLatin1Char('0')));
    if (std::fabs(value) < 1e12) {
        // Read back by the one quantity reader, as any field that was filled with it.
        const std::optional<double> read = Qty::parse(shown);
        require(read.has_value());
        require(std::fabs(*read - std::round(value * 1000) / 1000) <= 1e-9 * std::max(1.0, std::fabs(value)));
    }
}

void checkFormatters(const QString& oldText, const QString& newText) {
    // _ThousandsFormatter: only digits survive, grouped; applied again it changes nothing.
    const QString digitsShown = Format::digitsThousandsFormatter(oldText, newText);
    const QString digits = digitsOf(newText);
    if (newText.isEmpty() || digits.isEmpty()) {
        require(digitsShown.isEmpty());
    } else {
        require(grouped(digitsShown, false));
        require(digitsOf(digitsShown) == digits);
        require(Format::digitsThousandsFormatter(digitsShown, digitsShown) == digitsShown);
    }
    // FormatRibuan: the same grouping, but a text without digits is left as it was typed.
    const QString ribuan = Format::formatRibuan(oldText, newText);
    if (digits.isEmpty())
        require(ribuan == newText);
    else
        require(ribuan == digitsShown && Format::formatRibuan(ribuan, ribuan) == ribuan);
    // ThousandsFormatter: empty, or a signed whole number grouped, which it keeps; read back it is
    // that whole number.
    const QString thousands = Format::thousandsFormatter(oldText, newText);
    if (newText.isEmpty()) {
        require(thousands.isEmpty());
    } else if (!thousands.isEmpty()) {
        require(grouped(thousands, true));
        require(Format::thousandsFormatter(thousands, thousands) == thousands);
        QString plain = thousands;
        plain.remove(QLatin1Char('.'));
        bool ok = false;
        const qlonglong whole = plain.toLongLong(&ok);
        require(ok);
        if (std::llabs(whole) <= (qlonglong(1) << 53)) {
            bool read = false;
            require(Format::parseAmount(thousands, &read) == double(whole));
            require(read);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = QString::fromUtf8(bytes);
    checkReadBack(text);
    // The text split in two: the field before and after a keystroke.
    const qsizetype half = text.size() / 2;
    checkFormatters(text.left(half), text.mid(half));
    checkFormatters(QString(), text);
    // Grouping a run of digits keeps the digits.
    const QString digits = digitsOf(text);
    require(digitsOf(Format::groupDigits(digits)) == digits);
    // The first eight bytes as a number: every double, NaN and infinities included.
    if (size >= sizeof(double)) {
        double value = 0;
        std::memcpy(&value, data, sizeof(double));
        checkAmount(value);
        checkQty(value);
        // And as a whole amount up to 2^53 either side, where the round trip must be exact.
        qint64 raw = 0;
        std::memcpy(&raw, data, sizeof(raw));
        const qint64 whole = raw & ((qint64(1) << 53) - 1);
        checkAmount(double(raw < 0 ? -whole : whole));
    }
    // The text read as a number, as a field would hand it over.
    bool ok = false;
    const double typed = text.toDouble(&ok);
    if (ok) {
        checkAmount(typed);
        checkQty(typed);
    }
    return 0;
}
