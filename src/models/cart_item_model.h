#pragma once

#include <QString>

#include "core/util/rupiah.h"
#include "models/barang_model.h"

// One cart line: an item in one selling unit, with the price of one such unit. The item record is
// the one the line was rung up with; later reloads of the item list do not change it.
class CartItemModel {
public:
    BarangModel barang;
    double qty = 0;      // in the line's unit; fractions allowed
    double harga = 0;    // price of one line unit
    double diskon = 0;   // always 0 in this system
    QString satuan;      // the item's base unit, "Pak" or "Dus"
    double pengali = 1;  // base units in one line unit

    // Whole Rupiah, rounded here where it is worked out: a sale's total is the sum of its lines as the
    // receipt shows them, so 2,5 x Rp 3.333 is charged, stored and owed as Rp 8.333.
    double subtotal() const { return Rupiah::line(harga - diskon, qty).toDouble(); }
    // Base units this line takes from the stock.
    double baseQty() const { return qty * pengali; }
};
