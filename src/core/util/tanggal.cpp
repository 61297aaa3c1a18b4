/*
 * Turns stored timestamps into the day/month/year text the stock lists show, using the given now
 * when a value cannot be read. It also reads a typed date in either of two orders and refuses
 * dates that do not exist.
 */
#include "core/util/tanggal.h"

#include <QRegularExpression>

namespace Tanggal {

QString format(const QVariant& createdAt, const QDateTime& now) {
    QDateTime time;
    if (createdAt.isValid() && !createdAt.isNull()) {
        QString text = createdAt.toString().trimmed();
        // Stored times use "T"; a space between date and time is read the same way.
        if (text.size() > 10 && text.at(10) == QLatin1Char(' '))
            text[10] = QLatin1Char('T');
        time = QDateTime::fromString(text, Qt::ISODateWithMs);
        if (!time.isValid())
            time = QDateTime::fromString(text, Qt::ISODate);
    }
    if (!time.isValid())
        time = now;
    return time.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

std::optional<QDate> parseTanggal(const QString& text) {
    const QString t = text.trimmed();
    static const QRegularExpression dmy(QStringLiteral("^(\\d{1,2})[/.-](\\d{1,2})[/.-](\\d{4})$"));
    static const QRegularExpression ymd(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    QDate date;
    if (const auto m = dmy.match(t); m.hasMatch())
        date = QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    else if (const auto m2 = ymd.match(t); m2.hasMatch())
        date = QDate(m2.captured(1).toInt(), m2.captured(2).toInt(), m2.captured(3).toInt());
    if (!date.isValid())
        return std::nullopt;
    return date;
}

}  // namespace Tanggal
