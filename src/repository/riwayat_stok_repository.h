#pragma once

#include <QList>
#include <QVariantMap>
#include <optional>

#include "models/riwayat_stok_model.h"

// Reads the stock ledger. Rows are written only through StokLedger.
class RiwayatStokRepository {
public:
    static RiwayatStokRepository& instance();

    // Every ledger row, newest first, with the item's name and code (none for a deleted item).
    // A limit >= 0 keeps only the newest rows. Throws DatabaseError / RecordError.
    QList<RiwayatStokModel> getMovements(int limit = -1) const;
    // One page of the same list: the newest `limit` rows older than beforeId (from the newest row
    // when there is none). Keyset on the row key, so a page deep in years of ledger costs what the
    // first one does.
    QList<RiwayatStokModel> getMovementsBefore(std::optional<qint64> beforeId, int limit) const;
    // The rows written after afterId, newest first, at most `limit` of them.
    QList<RiwayatStokModel> getMovementsAfter(qint64 afterId, int limit) const;
    // The stock card: one item's rows of one calendar month, oldest first (rows of the same moment in
    // the order they were written), as plain rows.
    QList<QVariantMap> getKartuStok(qint64 idBarang, int year, int month) const;
    // "2025-03%": the pattern that matches the timestamps of one month.
    static QString monthPattern(int year, int month);

private:
    RiwayatStokRepository() = default;
};
