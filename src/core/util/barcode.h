#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <optional>

// The two symbologies a shelf label carries, worked out as a row of modules (narrowest bars and
// gaps) so that any painter can draw them: EAN-13 for the thirteen-digit codes of retail goods and of
// the label scale, Code 128 for every other code an item may have (letters, shorter numbers).
namespace Barcode {

enum class Jenis { Ean13, Code128 };

// The EAN-13 check digit of twelve digits; nothing when the text is not exactly twelve digits.
std::optional<int> ean13CheckDigit(QStringView twelveDigits);
// Thirteen digits whose last is the check digit of the first twelve.
bool ean13Valid(QStringView code);

// The 95 modules of an EAN-13 symbol ('1' a bar, '0' a gap), guards included; empty when the code is
// not a valid EAN-13.
QString ean13Modules(QStringView code);

// The Code 128 symbol of a text of printable ASCII (space to '~'), as modules with the start code,
// the check symbol and the stop pattern: runs of digits of even length four or more in code set C,
// the rest in code set B. Empty when the text is empty or holds another character.
QString code128Modules(QStringView text);
// The symbol values (start, data, check; no stop) Code 128 encodes the text as; empty as above.
QList<int> code128Values(QStringView text);

// EAN-13 when the code is a valid one, otherwise Code 128.
Jenis pilih(QStringView code);
QString modules(QStringView code);

}  // namespace Barcode
