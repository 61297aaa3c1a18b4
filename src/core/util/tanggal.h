#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

// Dates as the stock lists show them, shared by the stock card and the stock page's movement list.
namespace Tanggal {

// "14/03/2025 09:30" from a stored time ("T" or a space between date and time); a value that is not
// a date-time gives now in that form.
QString format(const QVariant& createdAt, const QDateTime& now);

}  // namespace Tanggal
