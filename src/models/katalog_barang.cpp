/*
 * Holds a list of items compactly: each row is a fixed-size Baris of numbers, flags and indexes.
 * Its free texts sit back to back as UTF-8 in one byte buffer, and repeated texts (category,
 * supplier, brand, base unit and a limited number of creation times) are stored once in a string
 * pool. encode turns a BarangModel into a Baris; at and the single-field getters turn it back.
 * Replaced or removed rows leave dead bytes counted in sampah, and compactIfWasteful rewrites the
 * buffer once that waste is large.
 */
#include "models/katalog_barang.h"

#include <algorithm>
#include <array>
#include <limits>

KatalogBarang::KatalogBarang() : d(new Data) {}

KatalogBarang::KatalogBarang(const QList<BarangModel>& items) : d(new Data) {
    reserve(items.size());
    for (const BarangModel& b : items)
        append(b);
}

qsizetype KatalogBarang::size() const {
    return qsizetype(d->baris.size());
}

qsizetype KatalogBarang::panjangTeks(const Baris& b) {
    qsizetype n = 0;
    for (const quint32 p : b.panjang)
        n += p;
    return n;
}

// A row's texts follow each other from offset b.teks in index order, so text t starts after the
// lengths of texts 0..t-1. Example: code "A1" (2 bytes) at offset 100 puts the name at 102.
QByteArrayView KatalogBarang::teksAt(const Baris& b, int which) const {
    qsizetype from = b.teks;
    for (int t = 0; t < which; ++t)
        from += b.panjang[t];
    return QByteArrayView(d->teks.constData() + from, b.panjang[which]);
}

QString KatalogBarang::teksString(const Baris& b, int which) const {
    return QString::fromUtf8(teksAt(b, which));
}

// Returns the pool index of text, appending it on first sight; equal texts therefore always get
// the same index, whatever field they came from.
quint32 KatalogBarang::share(const QString& text) {
    const auto it = d->poolIndex.constFind(text);
    if (it != d->poolIndex.cend())
        return *it;
    const quint32 at = quint32(d->pool.size());
    d->pool.append(text);
    d->poolIndex.insert(text, at);
    return at;
}

KatalogBarang::Baris KatalogBarang::encode(const BarangModel& item, const Baris* old) {
    Baris b{};
    b.flags = 0;
    if (item.id) {
        b.id = *item.id;
        b.flags |= AdaId;
    }
    b.stok = item.stok;
    b.stokMinimal = item.stokMinimal;
    b.hargaModal = item.hargaModal;
    const double harga[9] = {item.hargaDasarEcer,   item.hargaPakEcer,   item.hargaDusEcer,
                             item.hargaDasarWarung, item.hargaPakWarung, item.hargaDusWarung,
                             item.hargaDasarGrosir, item.hargaPakGrosir, item.hargaDusGrosir};
    std::copy(std::begin(harga), std::end(harga), std::begin(b.harga));
    b.isiPakRcg = item.isiPakRcg;
    b.isiDus = item.isiDus;
    b.minimalBelanjaWarung = item.minimalBelanjaWarung;
    b.statusJual = item.statusJual;
    b.isPoinAktif = item.isPoinAktif;
    b.ulang[Kategori] = share(item.kategori);
    b.ulang[Supplier] = share(item.supplier);
    b.ulang[Merk] = share(item.merk);
    b.ulang[SatuanDasar] = share(item.satuanDasar);

    std::array<QByteArray, TeksCount> teks;
    teks[Kode] = item.kodeItem.toUtf8();
    teks[Nama] = item.namaBarang.toUtf8();
    teks[BarcodePak] = item.barcodePakRcg.toUtf8();
    teks[BarcodeDus] = item.barcodeDus.toUtf8();
    if (item.updatedAt) {
        b.flags |= AdaUpdatedAt;
        teks[UpdatedAt] = item.updatedAt->toUtf8();
    }
    // A creation time is pooled when an equal text is already in the pool, or while fewer than
    // kPoolWaktuMaks times have been added. Past that limit it goes into the row's own bytes, and
    // CreatedAtDiBuffer tells at() where to read it.
    if (item.createdAt) {
        b.flags |= AdaCreatedAt;
        const auto pooled = d->poolIndex.constFind(*item.createdAt);
        if (pooled != d->poolIndex.cend()) {
            b.ulang[CreatedAtUlang] = *pooled;
        } else if (d->waktuDiPool < kPoolWaktuMaks) {
            ++d->waktuDiPool;
            b.ulang[CreatedAtUlang] = share(*item.createdAt);
        } else {
            b.flags |= CreatedAtDiBuffer;
            teks[CreatedAtTeks] = item.createdAt->toUtf8();
        }
    }
    for (int t = 0; t < TeksCount; ++t)
        b.panjang[t] = quint32(teks[t].size());

    // When replacing, texts that are equal byte for byte keep the old offset, so a change to
    // figures only adds nothing to the buffer; otherwise the old bytes become waste and the new
    // ones are appended.
    if (old) {
        bool same = true;
        for (int t = 0; t < TeksCount && same; ++t)
            same = old->panjang[t] == b.panjang[t] && teksAt(*old, t) == QByteArrayView(teks[t]);
        if (same) {  // the usual case after a sale: only figures changed
            b.teks = old->teks;
            return b;
        }
        d->sampah += panjangTeks(*old);
    }
    // Offsets are quint32, so the buffer must stay below that range with a 64 KiB margin for the
    // row being added.
    Q_ASSERT(d->teks.size() < qsizetype(std::numeric_limits<quint32>::max()) - 65536);
    b.teks = quint32(d->teks.size());
    for (const QByteArray& t : teks)
        d->teks.append(t);
    return b;
}

// The new catalog keeps the whole text buffer and pool, and copies only the chosen rows in the
// given order. Every byte no chosen row uses is counted as waste, so its next replace or removal
// may compact it.
KatalogBarang KatalogBarang::ambil(const QList<qsizetype>& rows) const {
    KatalogBarang part;
    part.d->teks = d->teks;
    part.d->pool = d->pool;
    part.d->poolIndex = d->poolIndex;
    part.d->waktuDiPool = d->waktuDiPool;
    part.d->baris.reserve(size_t(rows.size()));
    qsizetype used = 0;
    for (const qsizetype i : rows) {
        part.d->baris.push_back(d->baris.at(size_t(i)));
        used += panjangTeks(part.d->baris.back());
    }
    part.d->sampah = part.d->teks.size() - used;
    return part;
}

// Reserves rows only; the text buffer grows as rows are encoded.
void KatalogBarang::reserve(qsizetype n) {
    d->baris.reserve(size_t(n));
}

void KatalogBarang::squeeze() {
    d->baris.shrink_to_fit();
    d->teks.squeeze();
}

void KatalogBarang::append(const BarangModel& item) {
    d->baris.push_back(encode(item, nullptr));
}

// Neither append nor insert compacts, since they add no waste.
void KatalogBarang::insert(qsizetype i, const BarangModel& item) {
    const Baris b = encode(item, nullptr);
    d->baris.insert(d->baris.begin() + i, b);
}

void KatalogBarang::replace(qsizetype i, const BarangModel& item) {
    const Baris old = d->baris.at(size_t(i));
    d->baris[size_t(i)] = encode(item, &old);
    compactIfWasteful();
}

// rows must be ascending and list each index once: the loop only compares the next expected index
// with the current position.
void KatalogBarang::removeRows(const QList<qsizetype>& rows) {
    auto& all = d->baris;
    size_t to = 0;
    qsizetype next = 0;
    for (size_t from = 0; from < all.size(); ++from) {
        if (next < rows.size() && rows.at(next) == qsizetype(from)) {
            ++next;
            d->sampah += panjangTeks(all[from]);
            continue;
        }
        all[to++] = all[from];
    }
    all.resize(to);
    compactIfWasteful();
}

void KatalogBarang::compactIfWasteful() {
    // Edits of texts leave their old bytes behind; rewritten once they are half of the buffer.
    if (d->sampah < 65536 || d->sampah * 2 < d->teks.size())
        return;
    QByteArray teks;
    teks.reserve(d->teks.size() - d->sampah);
    // Rows are copied in row order, so each row's texts stay contiguous and its offset is reset to
    // their new position.
    for (Baris& b : d->baris) {
        const qsizetype n = panjangTeks(b);
        const quint32 at = quint32(teks.size());
        teks.append(d->teks.constData() + b.teks, n);
        b.teks = at;
    }
    d->teks = std::move(teks);
    d->sampah = 0;
}

BarangModel KatalogBarang::at(qsizetype i) const {
    const Baris& r = d->baris.at(size_t(i));
    BarangModel b;
    if (r.flags & AdaId)
        b.id = r.id;
    b.kodeItem = teksString(r, Kode);
    b.namaBarang = teksString(r, Nama);
    b.kategori = d->pool.at(r.ulang[Kategori]);
    b.supplier = d->pool.at(r.ulang[Supplier]);
    b.merk = d->pool.at(r.ulang[Merk]);
    b.satuanDasar = d->pool.at(r.ulang[SatuanDasar]);
    b.isiPakRcg = r.isiPakRcg;
    b.barcodePakRcg = teksString(r, BarcodePak);
    b.isiDus = r.isiDus;
    b.barcodeDus = teksString(r, BarcodeDus);
    b.stok = r.stok;
    b.stokMinimal = r.stokMinimal;
    b.hargaModal = r.hargaModal;
    b.hargaDasarEcer = r.harga[0];
    b.hargaPakEcer = r.harga[1];
    b.hargaDusEcer = r.harga[2];
    b.hargaDasarWarung = r.harga[3];
    b.hargaPakWarung = r.harga[4];
    b.hargaDusWarung = r.harga[5];
    b.hargaDasarGrosir = r.harga[6];
    b.hargaPakGrosir = r.harga[7];
    b.hargaDusGrosir = r.harga[8];
    b.minimalBelanjaWarung = r.minimalBelanjaWarung;
    b.statusJual = r.statusJual;
    b.isPoinAktif = r.isPoinAktif;
    if (r.flags & AdaCreatedAt) {
        b.createdAt = (r.flags & CreatedAtDiBuffer) ? teksString(r, CreatedAtTeks)
                                                    : d->pool.at(r.ulang[CreatedAtUlang]);
    }
    if (r.flags & AdaUpdatedAt)
        b.updatedAt = teksString(r, UpdatedAt);
    return b;
}

std::optional<qint64> KatalogBarang::id(qsizetype i) const {
    const Baris& r = d->baris.at(size_t(i));
    return (r.flags & AdaId) ? std::optional<qint64>(r.id) : std::nullopt;
}

QString KatalogBarang::kodeItem(qsizetype i) const {
    return teksString(d->baris.at(size_t(i)), Kode);
}

QString KatalogBarang::namaBarang(qsizetype i) const {
    return teksString(d->baris.at(size_t(i)), Nama);
}

QByteArrayView KatalogBarang::namaUtf8(qsizetype i) const {
    return teksAt(d->baris.at(size_t(i)), Nama);
}

double KatalogBarang::stok(qsizetype i) const {
    return d->baris.at(size_t(i)).stok;
}

// Barcodes are read only for a pack or carton of positive content, the only case in which units()
// uses them.
QList<BarangModel::Unit> KatalogBarang::units(qsizetype i) const {
    const Baris& r = d->baris.at(size_t(i));
    // Only what units() reads: its rule stays in one place.
    BarangModel b;
    b.kodeItem = teksString(r, Kode);
    b.satuanDasar = d->pool.at(r.ulang[SatuanDasar]);
    b.isiPakRcg = r.isiPakRcg;
    b.isiDus = r.isiDus;
    if (r.isiPakRcg > 0)
        b.barcodePakRcg = teksString(r, BarcodePak);
    if (r.isiDus > 0)
        b.barcodeDus = teksString(r, BarcodeDus);
    return b.units();
}
