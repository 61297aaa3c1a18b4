#pragma once

#include <QList>
#include <QRandomGenerator>
#include <QtGlobal>

#include "models/barang_model.h"
#include "models/cart_item_model.h"
#include "models/katalog_barang.h"
#include "models/member_model.h"
#include "modules/kasir/controller/kasir_controller.h"

// A paid sale of `lines` lines of `items`, each of 1 to `qtyMax` base units, as a till rings it up:
// only items whose stock covers the line with room to spare (the cashier's add-time check refuses the
// others, and on a server the payment weighs the stored stock again). To `member` when one is given.
inline SimpanTransaksiInput benchSale(QRandomGenerator& rng, const KatalogBarang& items, int lines,
                                      int qtyMax, const MemberModel* member = nullptr) {
    SimpanTransaksiInput in;
    for (int i = 0; i < lines; ++i) {
        CartItemModel line;
        line.qty = 1 + rng.bounded(qtyMax);
        int tries = 0;
        do {
            line.barang = items.at(rng.bounded(int(items.size())));
        } while (line.barang.stok < 3.0 * qtyMax && ++tries < 10000);
        if (line.barang.stok < 3.0 * qtyMax)
            qFatal("the shop has no item in stock to sell");
        line.harga = line.barang.hargaDasarEcer;
        line.satuan = line.barang.satuanDasar;
        in.items << line;
        in.total += line.subtotal();
    }
    if (member)
        in.member = *member;
    in.bayar = in.total;
    return in;
}
