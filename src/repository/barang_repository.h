#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "models/barang_model.h"
#include "models/katalog_barang.h"

// Reads and writes `barang`. Stateless; every call throws DatabaseError (or RecordError for a stored
// row that cannot be read) to its caller.
class BarangRepository {
public:
    static BarangRepository& instance();

    // Every item ordered by nama_barang under SQLite's byte order (upper case before lower case).
    QList<BarangModel> getAll() const;
    // The same rows, stored compactly as they arrive (the kept catalogue).
    KatalogBarang getKatalog() const;
    // Items whose code or name contains the keyword, as typed (LIKE: ASCII case ignored, "%" and "_"
    // act as wildcards), ordered by name.
    QList<BarangModel> search(const QString& keyword) const;
    // Stores the item (replacing a row with the same code) and, when its stock is above 0, its "SA"
    // opening row, in one transaction. Returns the new id.
    qint64 insert(const BarangModel& item);
    // Writes all columns of the item over the row with its id; returns the rows changed.
    int update(const BarangModel& item);
    // Deletes the row; its ledger rows stay. Returns the rows deleted.
    int remove(qint64 id);
    // True when another row holds exactly this code (case-sensitive); exceptId excludes that row.
    bool isKodeItemExists(const QString& kode, std::optional<qint64> exceptId = std::nullopt) const;
    // Another item (not exceptId) whose code, pack barcode or carton barcode is exactly one of the
    // item's code and barcodes, or nothing. A shared code would make the cashier's scan ring up the
    // wrong item at the wrong price.
    struct Bentrok {
        QString kode;  // the item's code or barcode that is taken
        QString kodeItem;
        QString namaBarang;
    };
    std::optional<Bentrok> findBentrok(const BarangModel& item) const;
    // The stored rows with these ids (in name order); ids that are not stored are left out.
    QList<BarangModel> getByIds(const QList<qint64>& ids) const;
    // The stored row with this id, or nothing.
    std::optional<BarangModel> getById(qint64 id) const;

private:
    BarangRepository() = default;
};
