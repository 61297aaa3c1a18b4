#pragma once

#include <QString>

// The expiry date ("yyyy-MM-dd", or empty) and batch text of one purchase line; both optional. Two
// lines of the same item and unit with different lots stay apart: each is followed on its own.
struct LotPembelian {
    QString tglKedaluwarsa;
    QString batch;
    bool isEmpty() const { return tglKedaluwarsa.isEmpty() && batch.trimmed().isEmpty(); }
    bool operator==(const LotPembelian& other) const = default;
};

// A batch text longer than this is a slip (a scan into the wrong field).
constexpr int kBatchMaks = 40;
