/*
 * Keeps a period's history as one small record per entry, with every entry's texts packed as UTF-8
 * in a single buffer, and builds QString or map values only when an entry is read. tambah appends
 * a record and its six texts back to back, noting where the first starts and each text's byte
 * length. teks finds a column by adding up the lengths before it. urutkan runs after the last
 * tambah: it fills missing keys, sorts newest first and trims spare capacity.
 */
#include "modules/laporan/controller/riwayat_periode.h"

#include <algorithm>

QString RiwayatPeriode::tipeTeks(Tipe tipe) {
    switch (tipe) {
        case Tipe::Kasbon:
            return QStringLiteral("CCL");
        case Tipe::Pengeluaran:
            return QStringLiteral("EXP");
        case Tipe::Jual:
            break;
    }
    return QStringLiteral("INV");
}

// For example, with lengths 8 and 19 for the invoice and the date, NamaMember starts at awal + 27.
QString RiwayatPeriode::teks(int i, Kolom k) const {
    const Baris& b = m_baris.at(i);
    quint32 awal = b.awal;
    for (int c = 0; c < k; ++c)
        awal += b.panjang[c];
    return QString::fromUtf8(m_teks.constData() + awal, b.panjang[k]);
}

QVariant RiwayatPeriode::noWa(int i) const {
    return m_baris.at(i).adaWa ? QVariant(teks(i, NoWa)) : QVariant(QMetaType::fromType<QString>());
}

QVariantMap RiwayatPeriode::entry(int i) const {
    QVariantMap e{{QStringLiteral("id"), id(i)},
                  {QStringLiteral("no_faktur"), noFaktur(i)},
                  {QStringLiteral("tanggal"), tanggal(i)},
                  {QStringLiteral("nama_member"), namaMember(i)},
                  {QStringLiteral("nama_kasir"), namaKasir(i)},
                  {QStringLiteral("komputer"), komputer(i)},
                  {QStringLiteral("total"), total(i)},
                  {QStringLiteral("tipe"), tipeTeks(i)}};
    // Only sales carry no_wa; the map of a payment or an expense has no such key.
    if (tipe(i) == Tipe::Jual)
        e.insert(QStringLiteral("no_wa"), noWa(i));
    return e;
}

int RiwayatPeriode::indexOf(qint64 id, const QString& tipe) const {
    // An unknown tipe maps to 0xFF, which no entry holds, so the result is -1. Otherwise a linear
    // scan returns the first match.
    const Tipe t = tipe == QLatin1String("CCL")   ? Tipe::Kasbon
                   : tipe == QLatin1String("EXP") ? Tipe::Pengeluaran
                   : tipe == QLatin1String("INV") ? Tipe::Jual
                                                  : Tipe(0xFF);
    for (int i = 0; i < m_baris.size(); ++i)
        if (m_baris.at(i).id == id && m_baris.at(i).tipe == t)
            return i;
    return -1;
}

void RiwayatPeriode::tambah(qint64 id, Tipe tipe, double total, std::optional<qint64> kunci, const Teks& t) {
    Baris b{};
    b.id = id;
    b.tipe = tipe;
    b.total = total;
    b.kunci = kunci.value_or(0);
    b.adaKunci = kunci.has_value();
    // A null variant means no number, while an empty but non-null text still counts as having one.
    b.adaWa = !t.noWa.isNull();
    b.awal = quint32(m_teks.size());
    const QString* kolom[KolomCount] = {&t.noFaktur,  &t.tanggal,  &t.namaMember,
                                        &t.namaKasir, &t.komputer, nullptr};
    const QString wa = b.adaWa ? t.noWa.toString() : QString();
    kolom[NoWa] = &wa;
    for (int k = 0; k < KolomCount; ++k) {
        // A text is cut at 64 KiB: no name, number or time comes near it.
        const QByteArray utf8 = kolom[k]->toUtf8().left(0xFFFF);
        b.panjang[k] = quint16(utf8.size());
        m_teks.append(utf8);
    }
    m_baris.append(b);
}

// Entries without a key take kunciNow and so sort as if written at that key. stable_sort keeps the
// tambah order among equal keys.
void RiwayatPeriode::urutkan(qint64 kunciNow) {
    for (Baris& b : m_baris)
        if (!b.adaKunci)
            b.kunci = kunciNow;
    std::stable_sort(m_baris.begin(), m_baris.end(),
                     [](const Baris& a, const Baris& b) { return a.kunci > b.kunci; });
    m_baris.squeeze();
    m_teks.squeeze();
}
