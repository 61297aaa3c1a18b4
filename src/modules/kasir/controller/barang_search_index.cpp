#include "modules/kasir/controller/barang_search_index.h"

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
    p.namesLower.reserve(names);
    p.nameAwal.reserve(items.size() + 1);
    p.barcodesLower.reserve(barcodes);
    p.slots.reserve(slots);
    for (qsizetype i = 0; i < items.size(); ++i) {
        p.nameAwal.append(qint32(p.namesLower.size()));
        p.namesLower.append(items.namaBarang(i).toLower());
        const QList<BarangModel::Unit> units = items.units(i);
        for (qsizetype u = 0; u < units.size(); ++u) {
            const QString barcode = units.at(u).barcode.toLower();
            p.slots.append(
                Slot{qint32(i), qint32(u), qint32(p.barcodesLower.size()), qint32(barcode.size())});
            p.barcodesLower.append(barcode);
        }
    }
    p.nameAwal.append(qint32(p.namesLower.size()));
    // The views are taken once the buffer is complete: appending could have moved it.
    p.firstByBarcode.reserve(p.slots.size());
    for (qsizetype i = 0; i < p.slots.size(); ++i) {
        // The first entry holding a barcode wins, as in a walk in order.
        const QStringView barcode = p.barcode(p.slots.at(i));
        if (!p.firstByBarcode.contains(barcode))
            p.firstByBarcode.insert(barcode, i);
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
    const QString key = text.trimmed().toLower();
    const auto exact = m_parts.firstByBarcode.constFind(QStringView(key));
    if (exact == m_parts.firstByBarcode.cend())
        return std::nullopt;
    return entryAt(*exact);
}

BarangSearchIndex::Result BarangSearchIndex::find(const QString& text) {
    ensureBuilt();
    Result result;
    result.keyword = text.trimmed().toLower();
    const QString& keyword = result.keyword;

    const auto exact = m_parts.firstByBarcode.constFind(QStringView(keyword));
    if (exact != m_parts.firstByBarcode.cend()) {
        result.kind = Kind::One;
        result.matches.append(entryAt(*exact));
        return result;
    }

    // An empty part occurs in every text.
    auto holds = [](QStringView haystack, const QString& part) {
        return part.isEmpty() || haystack.contains(part);
    };
    const bool wildcard = keyword.contains(QLatin1Char('%'));
    QStringList parts;
    if (wildcard) {
        for (const QString& part : keyword.split(QLatin1Char('%')))
            parts.append(part.trimmed());
    }
    for (qsizetype i = 0; i < m_parts.slots.size(); ++i) {
        const Slot& s = m_parts.slots.at(i);
        const QStringView name = m_parts.name(s.item);
        const QStringView barcode = m_parts.barcode(s);
        bool match;
        if (wildcard) {
            bool inName = true;
            bool inBarcode = true;
            for (const QString& part : parts) {
                inName = inName && holds(name, part);
                inBarcode = inBarcode && holds(barcode, part);
            }
            match = inName || inBarcode;
        } else {
            match = holds(name, keyword) || holds(barcode, keyword);
        }
        if (match)
            result.matches.append(entryAt(i));
    }
    result.kind = result.matches.isEmpty()     ? Kind::None
                  : result.matches.size() == 1 ? Kind::One
                                               : Kind::Several;
    return result;
}
