/*
 * Prepares each shared item list once, as lower-cased names and one slot per item unit with its
 * lower-cased barcode, then answers both kinds of search by scanning those slots in order. Until
 * setItems has run, there are no slots, so both searches find nothing.
 */
#include "modules/pembelian/controller/pembelian_search.h"

void PembelianSearch::setItems(const KatalogBarang& items) {
    // The shared list is replaced as a whole on every change, so the same data means the same list.
    if (!m_slots.isEmpty() && items.sharesWith(m_items))
        return;
    m_items = items;
    m_namesLower.clear();
    m_slots.clear();
    m_namesLower.reserve(items.size());
    m_slots.reserve(items.size() * 2);
    for (qsizetype i = 0; i < items.size(); ++i) {
        m_namesLower.append(items.namaBarang(i).toLower());
        for (const BarangModel::Unit& unit : items.units(i))
            m_slots.append({i, unit, unit.barcode.toLower()});
    }
}

QList<PembelianEntry> PembelianSearch::cari(const QString& text) const {
    const QString q = keyword(text);
    QList<PembelianEntry> found;
    if (q.isEmpty())
        return found;
    for (const Slot& slot : m_slots) {
        // slot.item indexes m_namesLower, which setItems fills in step with m_items.
        if (m_namesLower.at(slot.item).contains(q) || slot.barcodeLower.contains(q))
            found.append({m_items.at(slot.item), slot.unit});
    }
    return found;
}

std::optional<PembelianEntry> PembelianSearch::kodePersis(const QString& text) const {
    const QString q = keyword(text);
    if (q.isEmpty())
        return std::nullopt;
    for (const Slot& slot : m_slots) {
        // Exact match on the lower-cased barcode; the loop returns the first slot that matches.
        if (slot.barcodeLower == q)
            return PembelianEntry{m_items.at(slot.item), slot.unit};
    }
    return std::nullopt;
}
