#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <optional>

// The history of a period (sales, kasbon payments, drawer expenses), newest first, held compactly: a
// small fixed record per entry and every text of every entry in one buffer. A year holds some 55 000
// entries; as maps of keys and values they took tens of megabytes and as long to build and to free,
// while a table only ever draws the few rows on screen, so the texts are read out of the buffer when
// a row is drawn.
class RiwayatPeriode {
public:
    enum class Tipe : quint8 { Jual, Kasbon, Pengeluaran };

    int size() const { return int(m_baris.size()); }
    bool isEmpty() const { return m_baris.isEmpty(); }

    qint64 id(int i) const { return m_baris.at(i).id; }
    Tipe tipe(int i) const { return m_baris.at(i).tipe; }
    // "INV", "CCL" or "EXP".
    QString tipeTeks(int i) const { return tipeTeks(tipe(i)); }
    static QString tipeTeks(Tipe tipe);
    double total(int i) const { return m_baris.at(i).total; }
    QString noFaktur(int i) const { return teks(i, NoFaktur); }
    QString tanggal(int i) const { return teks(i, Tanggal); }
    QString namaMember(int i) const { return teks(i, NamaMember); }
    QString namaKasir(int i) const { return teks(i, NamaKasir); }
    // The till that wrote the entry; "-" for a row written before tills were named.
    QString komputer(int i) const { return teks(i, Komputer); }
    // A sale's member number; null for a walk-in sale and for the other kinds.
    QVariant noWa(int i) const;

    // The entry as a map: id, no_faktur, tanggal, nama_member, nama_kasir, komputer, total, tipe, and
    // for a sale no_wa.
    QVariantMap entry(int i) const;
    // The place of the entry (id, tipe), or -1.
    int indexOf(qint64 id, const QString& tipe) const;

    // Building, for the reader: entries in any order, then one sort. A key of none sorts as `kunciNow`.
    struct Teks {
        QString noFaktur, tanggal, namaMember, namaKasir, komputer;
        QVariant noWa;
    };
    void tambah(qint64 id, Tipe tipe, double total, std::optional<qint64> kunci, const Teks& teks);
    // Newest first by key; entries of the same key keep the order they were added in.
    void urutkan(qint64 kunciNow);
    void reserve(qsizetype n) { m_baris.reserve(n); }
    // Bytes held, for the benchmarks.
    qsizetype bytes() const { return m_baris.capacity() * qsizetype(sizeof(Baris)) + m_teks.capacity(); }

private:
    enum Kolom { NoFaktur, Tanggal, NamaMember, NamaKasir, Komputer, NoWa, KolomCount };
    struct Baris {
        qint64 id;
        qint64 kunci;
        double total;
        quint32 awal;  // of the first text in m_teks; the others follow it
        quint16 panjang[KolomCount];
        Tipe tipe;
        bool adaKunci;
        bool adaWa;
    };
    QString teks(int i, Kolom k) const;

    QList<Baris> m_baris;
    QByteArray m_teks;  // UTF-8
};
