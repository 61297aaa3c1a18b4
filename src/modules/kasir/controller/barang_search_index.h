#pragma once

#include <QBitArray>
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <optional>
#include <string_view>

#include "core/util/tabel_posisi.h"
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
// one, which is the entry a walk of the list in order would stop at. The substring search makes one pass
// over each buffer of lower-cased texts prepared with them, then walks the entries in order.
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

    // One per selling unit of the whole catalogue, so kept in four bytes: the unit's label, content and
    // barcode are read back from the item when an entry is handed out.
    struct Slot {
        quint32 item : 30;  // position in the catalogue
        quint32 unit : 2;   // position in that item's units()
    };

    // A stretch of Teks: 8-bit Latin-1, or UTF-16 when the text has a character outside it.
    struct Penggalan {
        const char* data = nullptr;
        qsizetype bytes = 0;
        bool lebar = false;

        std::string_view sempit() const { return {data, size_t(bytes)}; }
        QStringView utf16() const { return {reinterpret_cast<const char16_t*>(data), bytes / 2}; }
    };

    // A lower-cased keyword (or one "%" part of it), prepared once for a walk over many texts.
    class Kunci {
    public:
        explicit Kunci(const QString& lowered);
        bool isEmpty() const { return m_teks.isEmpty(); }
        QStringView teks() const { return m_teks; }
        // The key's Latin-1 bytes, when all of it fits in Latin-1: a key with a character outside it
        // never occurs in a text kept in 8 bits.
        std::optional<std::string_view> sempit() const;
        bool equals(Penggalan text) const;
        size_t hash() const;

    private:
        QString m_teks;
        QByteArray m_latin1;
        bool m_sempit = true;
    };

    // Lower-cased texts one after another in one buffer: 8 bits a character when all of a text fits in
    // Latin-1 (codes are digits, names nearly always ASCII), else its UTF-16 as it is, so every text keeps
    // exactly the characters QString::toLower() gave. Each text starts at an even offset so a wide one can
    // be read in place; the top bit of its start marks a wide text, and bit 0 of the next start says that
    // one byte of padding follows it.
    class Teks {
    public:
        void reserve(qsizetype texts, qsizetype bytes);
        void append(const QString& lowered);
        qsizetype size() const { return m_awal.size() - 1; }
        Penggalan at(qsizetype i) const;
        // A bit for each text, set where the text holds the part.
        QBitArray holding(const Kunci& part) const;

    private:
        QByteArray m_data;
        QList<quint32> m_awal{0};
    };

    // What the index holds for one catalogue. Built from a list anywhere (the catalogue's first read
    // builds it on the read worker) and taken in by adopt(). Kept for the whole session, so compact:
    // the lower-cased texts sit in two buffers, and a scanned barcode is found through an open-addressed
    // table of slot numbers checked against the barcode text.
    struct Bagian {
        Teks names;     // every item's name, in catalogue order
        Teks barcodes;  // every slot's barcode, in slot order; empty for a pack or carton that scans
                        // as the item code, which its base unit already holds
        QList<Slot> slots;
        // The first slot holding each barcode, placed by its hash.
        TabelPosisi firstByBarcode;

        // The text in barcodes that holds a slot's barcode.
        qsizetype barcodeText(qsizetype slot) const;
        Penggalan barcode(qsizetype slot) const { return barcodes.at(barcodeText(slot)); }
        // The first slot whose barcode is exactly the lower-cased key.
        std::optional<qsizetype> slotOf(const Kunci& key) const;
        // Every slot whose item name or barcode holds the keyword, in slot order (the "%" rule
        // included).
        QList<qsizetype> matches(const QString& keyword) const;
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
