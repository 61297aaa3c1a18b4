#pragma once

#include <QString>

#include "models/barang_model.h"

// Items for tests of stock movements.
namespace StokFixture {

// An item stored with this stock but without the opening row that creating it with stock writes,
// so the ledger under test holds only the rows the test makes. Returned with its id.
BarangModel storedItem(const QString& kode, const QString& nama, double stok, int isiPak = 0, int isiDus = 0);
// The item's stock as stored now.
double storedStok(qint64 id);

}  // namespace StokFixture
