/*
 * Reads one item's stock-card rows for a month from the ledger repository and turns a database
 * exception into a false answer with its message, leaving the rows empty.
 */
#include "modules/barang/controller/kartu_stok_controller.h"

#include "database/database_error.h"
#include "repository/riwayat_stok_repository.h"

bool KartuStokController::getKartuStok(qint64 idBarang, int year, int month, QList<QVariantMap>* rows,
                                       QString* error) {
    try {
        *rows = RiwayatStokRepository::instance().getKartuStok(idBarang, year, month);
        return true;
    } catch (const DatabaseError& e) {
        rows->clear();
        return failed(e, error);
    }
}
