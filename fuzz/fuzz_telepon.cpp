// Feeds arbitrary bytes to the WhatsApp number normaliser and the message encoding of the one formatting
// module. Besides crashes and undefined behaviour it stops on a broken promise: a normalised number with
// anything but digits, with a leading 0, or one that normalising changes again; a number whose digits
// are not the ones typed; an encoded message with a character outside the URI-component set, or one that
// does not decode to the same UTF-8.
#include <cstdint>
#include <cstdlib>

#include "core/util/format.h"

namespace {

void require(bool condition) {
    if (!condition)
        std::abort();
}

bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

void checkPhone(const QString& phone) {
    const QString number = Format::normalizePhone(phone);
    QString digits;
    for (QChar c : phone)
        if (isDigit(c))
            digits.append(c);
    for (QChar c : number)
        require(isDigit(c));
    require(!number.startsWith(QLatin1Char('0')));
    require(Format::normalizePhone(number) == number);
    // Only the first 0 becomes 62; every other digit stays where it was.
    if (digits.startsWith(QLatin1Char('0')))
        require(number == QStringLiteral("62") + digits.mid(1));
    else
        require(number == digits);
}

void checkMessage(const QString& message) {
    const QString encoded = Format::encodeUriComponent(message);
    static const QByteArray unreserved("-_.!~*'()");
    for (qsizetype i = 0; i < encoded.size(); ++i) {
        const QChar c = encoded.at(i);
        if (c == QLatin1Char('%')) {
            require(i + 2 < encoded.size());
            require(QByteArray("0123456789ABCDEF").contains(encoded.at(i + 1).toLatin1()));
            require(QByteArray("0123456789ABCDEF").contains(encoded.at(i + 2).toLatin1()));
            i += 2;
            continue;
        }
        require((c.unicode() < 128 && c.isLetterOrNumber()) || unreserved.contains(c.toLatin1()));
    }
    require(QByteArray::fromPercentEncoding(encoded.toLatin1()) == message.toUtf8());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = QString::fromUtf8(bytes);
    checkPhone(text);
    checkMessage(text);
    // Latin-1 reading too: every byte a character, so no byte is lost to a broken UTF-8 sequence.
    checkPhone(QString::fromLatin1(bytes));
    return 0;
}
