/*
 * Formats numbers for Indonesian display and reads them back. Amounts are rounded to whole Rupiah
 * and grouped with "." every three digits, and quantities keep up to three decimals with "," as
 * the decimal mark. The input formatters regroup the text on every edit, and parseAmount removes
 * that grouping again. Phone numbers are reduced to digits with the country code, and whatsAppLink
 * joins the configured host, that number and a percent-encoded message for openWhatsApp to pass to
 * UrlLauncher.
 */
#include "core/util/format.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

#include "core/config/app_settings.h"
#include "core/platform/url_launcher.h"
#include "core/util/rupiah.h"

namespace Format {

namespace {

QString digitsOnly(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        // Only ASCII 0-9 are kept; signs, spaces and digits of other scripts are dropped.
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            out.append(c);
    }
    return out;
}

// Whole number as plain decimal text (no exponent), rounding halves away from zero.
QString wholeNumber(double value) {
    // Infinities and NaN are shown as 0 rather than as "inf" or "nan".
    if (!std::isfinite(value))
        return QStringLiteral("0");
    const double rounded = std::round(value);
    QString text = QString::number(rounded, 'f', 0);
    // Rounding a value such as -0.4 gives negative zero, which prints as "-0" and is shown as "0".
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

QString groupSigned(const QString& number) {
    // The digits are grouped without the sign, which is then put back in front: -1234567 gives
    // -1.234.567.
    if (number.startsWith(QLatin1Char('-')))
        return QLatin1Char('-') + groupDigits(number.mid(1));
    return groupDigits(number);
}

}  // namespace

QString groupDigits(const QString& digits) {
    // Same as replacing each match of (\d{1,3})(?=(\d{3})+(?!\d)) by "$1." on a run of digits.
    static const QRegularExpression pattern(QStringLiteral("(\\d{1,3})(?=(\\d{3})+(?!\\d))"));
    QString out = digits;
    return out.replace(pattern, QStringLiteral("\\1."));
}

QString rupiah(double value) {
    // Within any real amount the money type's rounding decides, so the figure shown is the figure
    // every payment is checked against.
    if (std::isfinite(value) && std::fabs(value) < 9.0e15)
        return Rupiah::fromDouble(value).grouped();
    return groupSigned(wholeNumber(value));
}

QString qty(double value) {
    if (!std::isfinite(value))
        return QStringLiteral("0");
    // The quantity is rounded to thousandths first: 2.5 gives 2500, which is not a multiple of
    // 1000, so "2.500" is trimmed to "2,5"; 3.0004 gives 3000 and shows as "3".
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

QString rupiah(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return rupiah(0.0);
    return rupiah(value.toDouble());
}

QString ribuan(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return QStringLiteral("0");
    // Integer types are grouped from their exact digits without passing through a double; every
    // other type, strings included, is read as a double and rounded like rupiah().
    switch (value.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            return groupSigned(QString::number(value.toLongLong()));
        default:
            return rupiah(value.toDouble());
    }
}

QString currencyIdr(double value) {
    const QString grouped = rupiah(value);
    // The sign goes before the currency: -25000 gives "-Rp 25.000".
    if (grouped.startsWith(QLatin1Char('-')))
        return QStringLiteral("-Rp ") + grouped.mid(1);
    return QStringLiteral("Rp ") + grouped;
}

double parseAmount(const QString& text, bool* ok) {
    QString plain = text;
    // Every dot is removed before reading, so "12.500" reads as 12500, but a dot meant as a
    // decimal point is lost as well: "1.5" reads as 15.
    plain.remove(QLatin1Char('.'));
    plain = plain.trimmed();
    bool parsed = false;
    const double value = plain.toDouble(&parsed);
    // The number reader takes "nan" and "inf" for numbers; no field means them as an amount.
    parsed = parsed && std::isfinite(value);
    if (ok)
        *ok = parsed;
    return parsed ? value : 0.0;
}

QString thousandsFormatter(const QString& /*oldText*/, const QString& newText) {
    if (newText.isEmpty())
        return newText;
    QString plain = newText;
    plain.remove(QLatin1Char('.'));
    if (plain.isEmpty())
        return QString();
    bool ok = false;
    // A leading minus survives because only dots are stripped; text that does not read as an
    // integer, such as "12a", shows as "0".
    const qlonglong number = plain.toLongLong(&ok);
    return groupSigned(QString::number(ok ? number : 0));
}

QString digitsThousandsFormatter(const QString& /*oldText*/, const QString& newText) {
    if (newText.isEmpty())
        return newText;
    const QString digits = digitsOnly(newText);
    // Unlike formatRibuan, which keeps the typed text when it holds no digit, this clears the
    // field.
    if (digits.isEmpty())
        return QString();
    return groupDigits(digits);
}

QString formatRibuan(const QString& /*oldText*/, const QString& newText) {
    if (newText.isEmpty())
        return newText;
    const QString digits = digitsOnly(newText);
    if (digits.isEmpty())
        return newText;
    return groupDigits(digits);
}

QString normalizePhone(const QString& phone) {
    QString digits = digitsOnly(phone);
    if (digits.startsWith(QLatin1Char('0')))
        digits.replace(0, 1, QStringLiteral("62"));
    return digits;
}

QString encodeUriComponent(const QString& text) {
    // The result is pure ASCII, so reading it as Latin-1 loses nothing; a space becomes %20, not
    // "+".
    return QString::fromLatin1(text.toUtf8().toPercentEncoding("!~*'()", QByteArray(), '%'));
}

QUrl whatsAppLink(const QString& normalizedNumber, const QString& message) {
    QString host = AppSettings::whatsAppHost();
    if (!host.endsWith(QLatin1Char('/')))
        host += QLatin1Char('/');
    QString link = host + normalizedNumber;
    // A null message adds no query, but an empty message that is not null still adds "?text=".
    if (!message.isNull())
        link += QStringLiteral("?text=") + encodeUriComponent(message);
    return QUrl(link, QUrl::StrictMode);
}

bool openWhatsApp(const QString& phone, const QString& message) {
    const QUrl url = whatsAppLink(normalizePhone(phone), message);
    UrlLauncher& launcher = UrlLauncher::instance();
    // canOpen is asked first, so a false result means nothing was opened.
    if (!launcher.canOpen(url))
        return false;
    return launcher.open(url);
}

}  // namespace Format
