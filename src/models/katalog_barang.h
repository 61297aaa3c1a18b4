#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSharedData>
#include <QString>
#include <QStringList>
#include <iterator>
#include <optional>
#include <vector>

#include "models/barang_model.h"

// A list of items kept for the whole session (the catalogue, the items page's list), stored compactly:
// a BarangModel is some 400 bytes of fields plus a string block per text, which for 100 000 items is most
// of the cashier's heap. Here each item is one fixed record of its figures, its own texts sit one after
// another in a shared UTF-8 buffer, and the texts that many items repeat (category, supplier, brand,
// base unit) are indexes into a small pool. Figures keep the exact values read; a NULL time stays NULL.
//
// Implicitly shared: a copy costs nothing until one side changes. A row is handed out as a BarangModel
// built on the spot, so callers that walk the whole list use the cheap accessors instead.
class KatalogBarang {
public:
    KatalogBarang();
    explicit KatalogBarang(const QList<BarangModel>& items);

    qsizetype size() const;
    bool isEmpty() const { return size() == 0; }
    BarangModel at(qsizetype i) const;
    BarangModel first() const { return at(0); }

    // Cheap reads of one field, for the loops over every item.
    std::optional<qint64> id(qsizetype i) const;
    QString kodeItem(qsizetype i) const;
    QString namaBarang(qsizetype i) const;
    // The name as stored: SQLite orders names by these bytes.
    QByteArrayView namaUtf8(qsizetype i) const;
    double stok(qsizetype i) const;
    // BarangModel::units() of the item, without building the rest of it.
    QList<BarangModel::Unit> units(qsizetype i) const;

    // These rows, in this order, as a list of their own that shares this one's texts (a search's answer
    // costs its records, not a copy of every text).
    KatalogBarang ambil(const QList<qsizetype>& rows) const;

    void reserve(qsizetype n);
    // Gives back what growing left unused (the text buffer grows by doubling); for a list kept long.
    void squeeze();
    void append(const BarangModel& item);
    void insert(qsizetype i, const BarangModel& item);
    void replace(qsizetype i, const BarangModel& item);
    // Removes these rows (in ascending order) in one pass.
    void removeRows(const QList<qsizetype>& rows);
    void clear() { *this = KatalogBarang(); }

    // True when both are the same stored list (a copy not changed since).
    bool sharesWith(const KatalogBarang& other) const { return d.constData() == other.d.constData(); }

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = BarangModel;
        using difference_type = qsizetype;
        using pointer = void;
        using reference = BarangModel;
        const_iterator() = default;
        const_iterator(const KatalogBarang* list, qsizetype i) : m_list(list), m_i(i) {}
        BarangModel operator*() const { return m_list->at(m_i); }
        const_iterator& operator++() {
            ++m_i;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator old = *this;
            ++m_i;
            return old;
        }
        bool operator==(const const_iterator& o) const { return m_i == o.m_i; }
        bool operator!=(const const_iterator& o) const { return m_i != o.m_i; }

    private:
        const KatalogBarang* m_list = nullptr;
        qsizetype m_i = 0;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

private:
    // The item's own texts, in the buffer in this order from `teks`.
    enum Teks { Kode, Nama, BarcodePak, BarcodeDus, UpdatedAt, CreatedAtTeks, TeksCount };
    // created_at is pooled while few distinct times repeat (a bulk import); past that it goes to the
    // buffer like updated_at, so a shop whose every item has its own time does not grow a pool per item.
    enum Ulang { Kategori, Supplier, Merk, SatuanDasar, CreatedAtUlang, UlangCount };
    enum Flag : quint8 { AdaId = 1, AdaCreatedAt = 2, AdaUpdatedAt = 4, CreatedAtDiBuffer = 8 };
    static constexpr qsizetype kPoolWaktuMaks = 4096;
    struct Baris {
        qint64 id;
        double stok, stokMinimal, hargaModal;
        double harga[9];  // Dasar, Pak, Dus for Ecer, then Warung, then Grosir
        qint32 isiPakRcg, isiDus, minimalBelanjaWarung, statusJual, isPoinAktif;
        quint32 teks;  // where the item's texts start in the buffer
        quint32 panjang[TeksCount];
        quint32 ulang[UlangCount];
        quint8 flags;
    };
    struct Data : QSharedData {
        std::vector<Baris> baris;
        QByteArray teks;
        qsizetype sampah = 0;  // bytes of the buffer no record points at any more
        QStringList pool;
        QHash<QString, quint32> poolIndex;
        qsizetype waktuDiPool = 0;
    };

    Baris encode(const BarangModel& item, const Baris* old);
    quint32 share(const QString& text);
    QByteArrayView teksAt(const Baris& b, int which) const;
    QString teksString(const Baris& b, int which) const;
    static qsizetype panjangTeks(const Baris& b);
    void compactIfWasteful();

    QSharedDataPointer<Data> d;
};
