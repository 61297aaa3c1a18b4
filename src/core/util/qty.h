#pragma once

#include <QString>
#include <QStringView>
#include <optional>

// The one reader and the one writer of quantities, for every page: the cart, purchases, stock
// changes, returns, receipts and reports. A quantity is shown with a decimal comma ("2,5") and read
// back with a comma or a point alike, so whatever a field was filled with it accepts again.
namespace Qty {

// The typed text, blanks around it ignored, "," or "." as the decimal sign (never a thousands
// group: quantities are shown ungrouped). Nothing for an empty text, one that is not a number, or
// NaN and infinity. The sign is not checked: each page has its own rule for 0 and below.
std::optional<double> parse(const QString& text);

// A whole number as plain digits ("3", "1500"), a fraction with up to three decimals after a comma,
// trailing zeros dropped ("1,5"), so that price x quantity on a receipt adds up to the amount charged.
// Not a finite number -> "0".
QString format(double value);

// A line's quantity as the receipts print it: a part of a kilogram or an ounce to the gram, with all
// three decimals ("0,750"), so the customer reads what the scale weighed; whole weights and every
// other unit as format().
QString formatDalam(double value, QStringView satuan);

}  // namespace Qty
