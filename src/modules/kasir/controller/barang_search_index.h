#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <optional>

#include "models/barang_model.h"
#include "models/katalog_barang.h"

// One thing the cashier can pick: an item in one of its selling units, with that unit's barcode
// (the item code when the unit has no barcode of its own).
struct SearchEntry {
    BarangModel barang;
    QString satuan;
    double pengali = 1;
    QString barcode;
    // The quantity a label-scale code carries (its weight, or what its price pays for), in the
    // item's base unit; it takes the place of the typed quantity.
    std::optional<double> qtyLabel{};
};

// The searchable entries of the whole catalogue (per item, in catalogue order: base unit, "Pak",
// "Dus"), built once per change of the catalogue's shape (items that come, go, move or change code, name,
// units or barcodes) instead of once per scan; stock and prices are read from the catalogue itself. A scanned
// barcode is found through a hash of the lower-cased barcodes that remembers the first entry holding each
// one, which is the entry a walk of the list in order would stop at. The substring search still walks the
// entries, but over lower-cased texts prepared with them.
class BarangSearchIndex : public QObject {
    Q_OBJECT
public:
    enum class Kind { One, Several, None };
    struct Result {
        Kind kind = Kind::None;
        QString keyword;             // trimmed, lower case
        QList<SearchEntry> matches;  // in entry order; one entry for Kind::One
        QString pesan;               // for Kind::None: what to say instead of "not found"
    };

    // One per selling unit of the whole catalogue, so kept small: the unit's label, content and
    // barcode are read back from the item when an entry is handed out, and the lower-cased barcode is a
    // stretch of Bagian::barcodesLower.
    struct Slot {
        qint32 item;  // position in the catalogue
        qint32 unit;  // position in that item's units()
        qint32 barcodeAwal;
        qint32 barcodePanjang;
    };
    // What the index holds for one catalogue. Built from a list anywhere (the catalogue's first read
    // builds it on the read worker) and taken in by adopt(). The lower-cased texts of a large catalogue
    // sit one after another in two buffers instead of one string (with its own allocation) each: the
    // index of 100 000 items is kept for the whole session.
    struct Bagian {
        QString namesLower;      // every item's name, in catalogue order
        QList<qint32> nameAwal;  // item i's name starts here and ends where item i + 1's starts
        QString barcodesLower;   // every slot's barcode, in slot order
        QList<Slot> slots;
        // Views into barcodesLower, which is never changed once built (a moved or copied Bagian keeps
        // the same characters).
        QHash<QStringView, qsizetype> firstByBarcode;

        QStringView name(qsizetype item) const {
            return QStringView(namesLower).mid(nameAwal.at(item), nameAwal.at(item + 1) - nameAwal.at(item));
        }
        QStringView barcode(const Slot& s) const {
            return QStringView(barcodesLower).mid(s.barcodeAwal, s.barcodePanjang);
        }
    };
    static Bagian build(const KatalogBarang& items);

    explicit BarangSearchIndex(QObject* parent = nullptr);
    // Takes in the parts built from the catalogue that now has this shape.
    void adopt(Bagian parts, quint64 shape);

    // The entries of a list, in the order the cashier's lookups walk them.
    static QList<SearchEntry> generateVirtualItems(const KatalogBarang& items);

    // Resolves typed text: exact barcode first (ignoring case), then every entry whose item name or
    // barcode holds the keyword; with "%" every part (trimmed) must occur in the name, or every part
    // in the barcode.
    Result find(const QString& text);
    // The entry whose barcode (an item's code for its base unit) is exactly the text, ignoring case
    // and surrounding blanks; the same entry find() would give for it.
    std::optional<SearchEntry> findExact(const QString& text);

    // Builds now what the next lookup would otherwise build (the cashier calls it after a reload so
    // that the first scan does not pay for it).
    void ensureBuilt();
    int entryCount();

private:
    SearchEntry entryAt(qsizetype i) const;

    // The catalogue shape the slots were built from: while the catalogue keeps it, the slots' positions
    // and barcodes hold, and entries are read from the catalogue itself (with its current stock and
    // prices) instead of from a copy of it.
    std::optional<quint64> m_shape;
    Bagian m_parts;
};
