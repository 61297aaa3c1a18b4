#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

// The stock card's rows for one item and month, answered as a value: the card never sees a
// database exception.
class KartuStokController {
public:
    // The ledger rows of the item in that month, oldest first; false with *error set when they cannot
    // be read.
    static bool getKartuStok(qint64 idBarang, int year, int month, QList<QVariantMap>* rows,
                             QString* error = nullptr);
};
