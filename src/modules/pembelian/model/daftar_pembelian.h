#pragma once

#include <QList>
#include <QString>

#include "models/barang_model.h"
#include "models/cart_item_model.h"
#include "modules/pembelian/model/lot_pembelian.h"

// One thing the purchase page can add: an item in one of its units (base, "Pak", "Dus").
struct PembelianEntry {
    BarangModel barang;
    BarangModel::Unit unit;
};

// The lines of the purchase being entered: each an item in one unit with the cost of one such unit.
class DaftarPembelian {
public:
    const QList<CartItemModel>& lines() const { return m_lines; }
    // The expiry date and batch of each line, by position (empty for a line without them).
    const QList<LotPembelian>& lots() const { return m_lots; }
    bool isEmpty() const { return m_lines.isEmpty(); }

    // What the page says about a quantity it read from the "QTY" field (Qty::parse; 1 when it is not
    // a number): empty when a line may be added with it, else the refusal. A line of nothing or less
    // is not a purchase, and a quantity beyond the sane bound is a slip of the keyboard.
    static QString periksaJumlah(double qty);

    // A line of the same item, unit and lot grows by qty and keeps its price; otherwise a line is
    // appended at the item's cost price times the unit's content.
    void tambah(const PembelianEntry& entry, double qty, const LotPembelian& lot = {});
    // The line's expiry date as typed (dd/mm/yyyy; empty: none) and its batch. Empty text when it was
    // taken, else the refusal, with the line unchanged.
    QString ubahLot(int index, const QString& tglText, const QString& batch);
    // What the page says about a typed expiry date and batch: empty when they may be used.
    static QString periksaLot(const QString& tglText, const QString& batch, LotPembelian* lot = nullptr);
    void hapus(int index);
    // The line edit: "Jumlah" read by Qty::parse and "Harga Modal" without its "." groups; a field
    // that is not a number leaves its value as it was. False, changing nothing, for a quantity that
    // is a number but not above 0 or beyond the sane bound.
    bool ubah(int index, const QString& jumlahText, const QString& hargaText);
    double grandTotal() const;
    void clear() {
        m_lines.clear();
        m_lots.clear();
    }

private:
    QList<CartItemModel> m_lines;
    QList<LotPembelian> m_lots;
};
