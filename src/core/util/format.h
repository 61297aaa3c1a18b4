#pragma once

#include <QString>
#include <QUrl>
#include <QVariant>

#include "core/util/rupiah.h"

// The one place that groups digits, rounds Rupiah for display and builds WhatsApp links.
namespace Format {

// Puts "." before every group of three digits counted from the right ("0004567" -> "0.004.567").
QString groupDigits(const QString& digits);

// Rounds to whole Rupiah (halves away from zero) and groups: 7654321.5 -> "7.654.322", -25000 -> "-25.000".
QString rupiah(double value);
// Same, for a value read from the database: an integer or a real; NULL/invalid counts as 0.
QString rupiah(const QVariant& value);
inline QString rupiah(Rupiah value) {
    return value.grouped();
}
// The items screen's form of a number: NULL -> "0", a real rounded as rupiah(), an integer in plain decimal.
QString ribuan(const QVariant& value);
// The purchasing screen's currency form: "Rp 12.500".
QString currencyIdr(double value);

// The largest whole number the file's REAL holds exactly (2^53). A typed amount or quantity above it
// would be stored rounded, so the writers refuse it like any other amount that is not valid.
inline constexpr double kMaxExact = 9007199254740992.0;

// Reads back a field grouped by an input formatter: every "." removed, the rest read as a number.
// ok is false (and the answer 0) when what is left is not a finite number.
double parseAmount(const QString& text, bool* ok = nullptr);

// Input formatters: given the field's previous and new text, the text to show (the caret goes to the end).
QString thousandsFormatter(const QString& oldText, const QString& newText);        // ThousandsFormatter
QString digitsThousandsFormatter(const QString& oldText, const QString& newText);  // _ThousandsFormatter
QString formatRibuan(const QString& oldText, const QString& newText);              // FormatRibuan

// WhatsApp: digits only, a leading "0" becomes "62".
QString normalizePhone(const QString& phone);
// Percent-encodes like a URI component: all but A-Z a-z 0-9 - _ . ! ~ * ' ( ) from UTF-8.
QString encodeUriComponent(const QString& text);
// The click-to-chat link for a number already normalised (or empty); no message means no query.
QUrl whatsAppLink(const QString& normalizedNumber, const QString& message = QString());
// Normalises the number, builds the link and opens it through the UrlLauncher seam when it can be
// opened. Returns false when it cannot; the caller shows its own failure message.
bool openWhatsApp(const QString& phone, const QString& message = QString());

}  // namespace Format
