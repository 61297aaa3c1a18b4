/*
 * Stores a test item through the item repository, then sets its stock with a plain UPDATE keyed by
 * the new id, so no ledger row is written; storedStok reads the stock column back as stored now.
 */
#include "support/stok_fixture.h"

#include "database/database_helper.h"
#include "repository/barang_repository.h"

namespace StokFixture {

BarangModel storedItem(const QString& kode, const QString& nama, double stok, int isiPak, int isiDus) {
    BarangModel b;
    b.kodeItem = kode;
    b.namaBarang = nama;
    b.isiPakRcg = isiPak;
    b.isiDus = isiDus;
    b.id = BarangRepository::instance().insert(b);
    DatabaseHelper::instance().database().execute("UPDATE barang SET stok = ? WHERE id = ?", {stok, *b.id});
    b.stok = stok;
    return b;
}

double storedStok(qint64 id) {
    return DatabaseHelper::instance()
        .database()
        .scalar("SELECT stok FROM barang WHERE id = ?", {id})
        .toDouble();
}

}  // namespace StokFixture
