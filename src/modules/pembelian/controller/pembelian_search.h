#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "models/katalog_barang.h"
#include "modules/pembelian/model/daftar_pembelian.h"

// The purchase page's search over the shared item list, expanded into unit entries (per item, in list
// order: base unit by its code, "Pak" and "Dus" by their own barcode or else the code). An entry
// matches when the item's name or the entry's barcode holds the keyword, in any letter case. The
// lower-cased texts are prepared once per list, not once per search.
class PembelianSearch {
public:
    // Takes the list the next searches run over (cheap when it is the list already prepared).
    void setItems(const KatalogBarang& items);
    // Every matching entry, in entry order; none for a blank text.
    QList<PembelianEntry> cari(const QString& text) const;
    static QString keyword(const QString& text) { return text.trimmed().toLower(); }
    // The entry whose barcode is exactly the text (any letter case), as a scanner gives it: the item's
    // code is its base unit, a pack's or carton's own barcode that unit. The first in entry order wins,
    // so a carton without a barcode of its own never stands in for the base unit.
    std::optional<PembelianEntry> kodePersis(const QString& text) const;

private:
    struct Slot {
        qsizetype item;
        BarangModel::Unit unit;
        QString barcodeLower;
    };
    KatalogBarang m_items;
    QList<QString> m_namesLower;
    QList<Slot> m_slots;
};
