#include "core/util/tanggal.h"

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

}  // namespace Tanggal
