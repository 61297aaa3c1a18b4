#include "modules/kasir/controller/barang_search_index.h"

#include <algorithm>

#include "modules/barang/controller/barang_controller.h"

// The whole catalogue, never the list the items page narrows while it searches: what the cashier can
// scan must not depend on what another page shows.
BarangSearchIndex::BarangSearchIndex(QObject* parent) : QObject(parent) {}

QList<SearchEntry> BarangSearchIndex::generateVirtualItems(const KatalogBarang& items) {
    QList<SearchEntry> entries;
    entries.reserve(items.size() * 2);
    for (const BarangModel& b : items) {
        // Every item is offered, whatever its status_jual.
        for (const BarangModel::Unit& unit : b.units())
            entries.append(SearchEntry{b, unit.satuan, unit.pengali, unit.barcode});
    }
    return entries;
}

namespace {

constexpr quint32 kLebar = 0x80000000u;
constexpr quint32 kOffset = 0x7ffffffeu;
constexpr quint32 kPadding = 1u;

bool fitsLatin1(QStringView text) {
    for (const QChar c : text) {
        if (c.unicode() > 0xff)
            return false;
    }
    return true;
}

// One function for a kept text and a key alike, over the bytes of the form the text is kept in.
size_t hashBytes(const char* data, qsizetype size, bool lebar) {
    return qHash(QByteArrayView(data, size), lebar ? 1 : 0);
}

}  // namespace

void BarangSearchIndex::Teks::reserve(qsizetype texts, qsizetype bytes) {
    m_awal.reserve(texts + 1);
    m_data.reserve(bytes);
}

void BarangSearchIndex::Teks::append(const QString& lowered) {
    const qsizetype start = m_data.size();
    if (fitsLatin1(lowered)) {
        m_data.resize(start + lowered.size());
        char* out = m_data.data() + start;
        for (const QChar c : lowered)
            *out++ = char(c.unicode());
    } else {
        m_awal.last() |= kLebar;
        m_data.append(reinterpret_cast<const char*>(lowered.utf16()), lowered.size() * 2);
    }
    quint32 next = quint32(m_data.size());
    if (next & 1) {
        m_data.append('\0');
        next = quint32(m_data.size()) | kPadding;
    }
    m_awal.append(next);
}

BarangSearchIndex::Penggalan BarangSearchIndex::Teks::at(qsizetype i) const {
    const quint32 awal = m_awal.at(i);
    const quint32 akhir = m_awal.at(i + 1);
    const quint32 start = awal & kOffset;
    return Penggalan{m_data.constData() + start, qsizetype((akhir & kOffset) - (akhir & kPadding) - start),
                     (awal & kLebar) != 0};
}

QBitArray BarangSearchIndex::Teks::holding(const Kunci& part) const {
    QBitArray hits(size(), part.isEmpty());
    if (part.isEmpty())
        return hits;
    // The wide texts (there are few) one by one.
    for (qsizetype i = 0; i < size(); ++i) {
        if ((m_awal.at(i) & kLebar) && at(i).utf16().contains(part.teks()))
            hits.setBit(i);
    }
    const std::optional<std::string_view> needle = part.sempit();
    if (!needle)
        return hits;
    // The 8-bit texts in one pass over the whole buffer, so a word found nowhere costs one scan of the
    // bytes instead of a search in each text. A hit that runs past the end of its text does not count.
    const std::string_view all(m_data.constData(), size_t(m_data.size()));
    auto startOf = [](quint32 awal) { return awal & kOffset; };
    qsizetype text = 0;
    size_t from = 0;
    for (size_t at; (at = all.find(*needle, from)) != std::string_view::npos;) {
        text = std::upper_bound(m_awal.cbegin() + text, m_awal.cend() - 1, quint32(at),
                                [&](quint32 pos, quint32 awal) { return pos < startOf(awal); }) -
               m_awal.cbegin() - 1;
        const quint32 akhir = m_awal.at(text + 1);
        const size_t end = (akhir & kOffset) - (akhir & kPadding);
        if (m_awal.at(text) & kLebar) {
            from = startOf(akhir);
        } else if (at + needle->size() <= end) {
            hits.setBit(text);
            from = startOf(akhir);
        } else {
            from = at + 1;
        }
    }
    return hits;
}

BarangSearchIndex::Kunci::Kunci(const QString& lowered) : m_teks(lowered), m_sempit(fitsLatin1(lowered)) {
    if (m_sempit)
        m_latin1 = lowered.toLatin1();
}

std::optional<std::string_view> BarangSearchIndex::Kunci::sempit() const {
    if (!m_sempit)
        return std::nullopt;
    return std::string_view(m_latin1.constData(), size_t(m_latin1.size()));
}

bool BarangSearchIndex::Kunci::equals(Penggalan text) const {
    // A text has one kept form only, so texts of different forms differ.
    if (text.lebar == m_sempit)
        return false;
    if (m_sempit)
        return text.sempit() == std::string_view(m_latin1.constData(), size_t(m_latin1.size()));
    return text.utf16() == QStringView(m_teks);
}

size_t BarangSearchIndex::Kunci::hash() const {
    if (m_sempit)
        return hashBytes(m_latin1.constData(), m_latin1.size(), false);
    return hashBytes(reinterpret_cast<const char*>(m_teks.utf16()), m_teks.size() * 2, true);
}

qsizetype BarangSearchIndex::Bagian::barcodeText(qsizetype slot) const {
    // A pack or carton kept without a barcode scans as the code its base unit holds.
    const quint32 unit = slots.at(slot).unit;
    return unit > 0 && barcodes.at(slot).bytes == 0 ? slot - unit : slot;
}

std::optional<qsizetype> BarangSearchIndex::Bagian::slotOf(const Kunci& key) const {
    const auto slot =
        firstByBarcode.cari(key.hash(), [&](quint32 kept) { return key.equals(barcode(kept)); });
    return slot ? std::optional<qsizetype>(*slot) : std::nullopt;
}

QList<qsizetype> BarangSearchIndex::Bagian::matches(const QString& keyword) const {
    QStringList parts{keyword};
    if (keyword.contains(QLatin1Char('%'))) {
        parts = keyword.split(QLatin1Char('%'));
        for (QString& part : parts)
            part = part.trimmed();
    }
    // The names and the barcodes that hold every part.
    QBitArray inName(names.size(), true);
    QBitArray inBarcode(barcodes.size(), true);
    for (const QString& part : parts) {
        const Kunci key(part);
        inName &= names.holding(key);
        inBarcode &= barcodes.holding(key);
    }
    QList<qsizetype> found;
    for (qsizetype i = 0; i < slots.size(); ++i) {
        if (inName.testBit(slots.at(i).item) || inBarcode.testBit(barcodeText(i)))
            found.append(i);
    }
    return found;
}

BarangSearchIndex::Bagian BarangSearchIndex::build(const KatalogBarang& items) {
    Bagian p;
    qsizetype names = 0, barcodes = 0, slots = 0;
    for (qsizetype i = 0; i < items.size(); ++i) {
        names += items.namaUtf8(i).size();  // UTF-16 units never outnumber UTF-8 bytes
        for (const BarangModel::Unit& unit : items.units(i)) {
            barcodes += unit.barcode.size();
            ++slots;
        }
    }
    // Room for a byte of padding after each text.
    p.names.reserve(items.size(), names + items.size());
    p.barcodes.reserve(slots, barcodes + slots);
    p.slots.reserve(slots);
    for (qsizetype i = 0; i < items.size(); ++i) {
        p.names.append(items.namaBarang(i).toLower());
        const QList<BarangModel::Unit> units = items.units(i);
        for (qsizetype u = 0; u < units.size(); ++u) {
            p.slots.append(Slot{quint32(i), quint32(u)});
            // A pack or carton that scans as the item code keeps no second copy of it.
            const QString& barcode = units.at(u).barcode;
            p.barcodes.append(u > 0 && barcode == units.first().barcode ? QString() : barcode.toLower());
        }
    }
    p.firstByBarcode.siapkan(p.slots.size());
    for (qsizetype i = 0; i < p.slots.size(); ++i) {
        const Penggalan barcode = p.barcode(i);
        // The first entry holding a barcode wins, as in a walk in order.
        p.firstByBarcode.taruh(
            hashBytes(barcode.data, barcode.bytes, barcode.lebar), quint32(i),
            [&](quint32 kept) {
                const Penggalan other = p.barcode(kept);
                return other.lebar == barcode.lebar && other.sempit() == barcode.sempit();
            },
            false);
    }
    return p;
}

void BarangSearchIndex::adopt(Bagian parts, quint64 shape) {
    m_parts = std::move(parts);
    m_shape = shape;
}

void BarangSearchIndex::ensureBuilt() {
    const BarangController& items = BarangController::instance();
    if (m_shape == items.catalogueShape())
        return;
    adopt(build(items.catalogue()), items.catalogueShape());
}

int BarangSearchIndex::entryCount() {
    ensureBuilt();
    return int(m_parts.slots.size());
}

SearchEntry BarangSearchIndex::entryAt(qsizetype i) const {
    const Slot& s = m_parts.slots.at(i);
    const BarangModel item = BarangController::instance().catalogue().at(s.item);
    const BarangModel::Unit unit = item.units().at(s.unit);
    return SearchEntry{item, unit.satuan, unit.pengali, unit.barcode};
}

std::optional<SearchEntry> BarangSearchIndex::findExact(const QString& text) {
    ensureBuilt();
    const auto exact = m_parts.slotOf(Kunci(text.trimmed().toLower()));
    if (!exact)
        return std::nullopt;
    return entryAt(*exact);
}

BarangSearchIndex::Result BarangSearchIndex::find(const QString& text) {
    ensureBuilt();
    Result result;
    result.keyword = text.trimmed().toLower();

    if (const auto exact = m_parts.slotOf(Kunci(result.keyword))) {
        result.kind = Kind::One;
        result.matches.append(entryAt(*exact));
        return result;
    }

    for (const qsizetype i : m_parts.matches(result.keyword))
        result.matches.append(entryAt(i));
    result.kind = result.matches.isEmpty()     ? Kind::None
                  : result.matches.size() == 1 ? Kind::One
                                               : Kind::Several;
    return result;
}
