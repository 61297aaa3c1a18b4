#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>

// Dates as the stock lists show them, shared by the stock card and the stock page's movement list.
namespace Tanggal {

// "14/03/2025 09:30" from a stored time ("T" or a space between date and time); a value that is not
// a date-time gives now in that form.
QString format(const QVariant& createdAt, const QDateTime& now);

// A date typed as dd/mm/yyyy (also d/m/yyyy, with "-" or "." between), or yyyy-mm-dd; nothing when the
// text is not a real date (31/02/2026).
std::optional<QDate> parseTanggal(const QString& text);

}  // namespace Tanggal
