#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <optional>

#include "models/cart_item_model.h"
#include "modules/pembelian/model/lot_pembelian.h"
#include "modules/supplier/model/supplier_model.h"

// Stores a purchase from a supplier. A line is a CartItemModel whose price is the cost of one unit of
// the line. Keeps no state of its own and never throws.
class PembelianController : public QObject {
    Q_OBJECT
public:
    static PembelianController& instance();

    // In one transaction: the purchase row, per line its detail row, the item's stock from the stored
    // value with its cost price per base unit and the "BLI" ledger row, and for a credit purchase the
    // unpaid rest added to the supplier's stored debt. False, with nothing stored, the reason in error
    // and "Error Pembelian: " on the console, on any failure; a line whose item is no longer stored, a
    // credit supplier that is gone, or a line quantity that is not above 0 fails the whole purchase.
    // lots, when given, holds the expiry date and batch of each line (by position); a line with a date
    // keeps the ledger row its goods came in with, so the expiry list can follow that lot. A date that
    // is not a real one or a batch longer than 40 characters fails the whole purchase.
    bool simpanPembelian(const QList<CartItemModel>& lines, const QString& catatan, bool tempo,
                         const std::optional<SupplierModel>& supplier, double bayar, double grandTotal,
                         QString* error = nullptr, QString* noFaktur = nullptr,
                         const QList<LotPembelian>& lots = {});

    // "B-" + year % 100 + MMddHHmmss.
    static QString noFakturFor(const QDateTime& time);
    // In a till's series: "B-A-" + year % 100 + MMddHHmmss.
    static QString noFakturFor(const QDateTime& time, const QString& seri);
    // What stays owed: grand total - paid on a credit purchase that pays less, else 0.
    static double sisaHutang(bool tempo, double bayar, double grandTotal);

private:
    PembelianController() = default;
};
