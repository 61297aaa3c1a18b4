#pragma once

#include <QRandomGenerator>
#include <QStringList>
#include <optional>

#include "support/shop_operations.h"

// The shift writers for the crash storm and the property test: open a shift, cash in or out, store the
// blind count, close it. They run as the logged-in user on this computer, like the cashier page.
namespace ShiftOperations {

std::optional<ShopOperations::Done> buka(QRandomGenerator& rng);
std::optional<ShopOperations::Done> kas(QRandomGenerator& rng);
std::optional<ShopOperations::Done> hitung(QRandomGenerator& rng);
std::optional<ShopOperations::Done> tutup(QRandomGenerator& rng);

// The stored form of a committed shift operation ("SFT", "KAS", "HIT", "ZTP"); nothing when the kind
// is none of these.
std::optional<QStringList> checkStored(const QString& kind, const QString& ref);

// Every counted or closed shift's expected cash equals the formula over the rows that carry its id,
// its count the sum of its denominations and its difference the count less the expected; no row joins
// a shift after its count; closed shifts and only they have a Z number, numbered 1..n per computer
// without a gap or a repeat.
QStringList checkAll();

}  // namespace ShiftOperations
