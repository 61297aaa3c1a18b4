#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

#include "database/database.h"

// One row of `barang`: an item sold in its base unit and optionally by the pack ("Pak") and the
// carton ("Dus"), with three price tiers per unit. Stock is counted in base units.
class BarangModel {
public:
    // One selling unit of an item: its label, the base units it holds and its own barcode
    // (the item code when the unit has no barcode of its own).
    struct Unit {
        QString satuan;
        double pengali = 1;
        QString barcode;
    };

    std::optional<qint64> id;  // none until stored
    QString kodeItem;
    QString namaBarang;
    QString kategori;
    QString supplier;
    QString merk;
    QString satuanDasar = QStringLiteral("PCS");
    int isiPakRcg = 0;
    QString barcodePakRcg;
    int isiDus = 0;
    QString barcodeDus;
    double stok = 0;
    double stokMinimal = 0;
    double hargaModal = 0;
    double hargaDasarEcer = 0;
    double hargaPakEcer = 0;
    double hargaDusEcer = 0;
    double hargaDasarWarung = 0;
    double hargaPakWarung = 0;
    double hargaDusWarung = 0;
    double hargaDasarGrosir = 0;
    double hargaPakGrosir = 0;
    double hargaDusGrosir = 0;
    int minimalBelanjaWarung = 0;
    int statusJual = 1;
    int isPoinAktif = 1;
    std::optional<QString> createdAt;
    std::optional<QString> updatedAt;

    // Throws RecordError when a number column holds text or a whole-number column holds a fraction.
    static BarangModel fromMap(const QVariantMap& row);
    // All 28 columns, `id` NULL for a record not stored yet.
    QVariantMap toMap() const;
    // The same conversion from values in the order of columns() (kColumnCount of them), as a query
    // that selects exactly those columns yields them; the repository reads large lists this way.
    static BarangModel fromColumns(const QVariant* values);
    // The same conversion straight from a row of a bulk read that selects columns() in that order.
    static BarangModel fromRow(const Database::Row& row);
    // The 28 column names in table order.
    static const QStringList& columns();
    static constexpr int kColumnCount = 28;

    // Units offered for sale and purchase, in this order: the base unit, "Pak" when isi_pak_rcg > 0,
    // "Dus" when isi_dus > 0.
    QList<Unit> units() const;
    // Base units in one unit of the label for this item as it is now (Satuan::pengali); a pack or carton
    // of content 0 counts as 1. A stored line keeps the figure it was written with instead.
    double pengali(const QString& satuan) const;
    // Same id, code, name and selling units with their barcodes: all that a lookup by code, name or
    // barcode sees of an item. Stock and prices may differ.
    bool sameIdentity(const BarangModel& other) const;
};
