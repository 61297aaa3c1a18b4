#include "modules/barang/controller/barang_controller.h"

#include <QSet>
#include <QtDebug>

#include "core/util/like_matcher.h"
#include "database/database_error.h"
#include "database/database_helper.h"
#include "repository/barang_repository.h"

BarangController& BarangController::instance() {
    static BarangController controller;
    return controller;
}

QString BarangController::duplicateKodeMessage(const QString& kode) {
    return QStringLiteral("Gagal! Kode Item '") + kode + QStringLiteral("' sudah digunakan.");
}

QString BarangController::bentrokMessage(const QString& kode, const QString& namaBarang,
                                         const QString& kodeItem) {
    return QStringLiteral("Gagal! Kode/Barcode '%1' sudah dipakai oleh %2 (%3).")
        .arg(kode, namaBarang, kodeItem);
}

// A code or barcode that is another item's code or barcode, as a refusal text; empty when free.
static QString bentrok(const BarangModel& item) {
    const auto found = BarangRepository::instance().findBentrok(item);
    return found ? BarangController::bentrokMessage(found->kode, found->namaBarang, found->kodeItem)
                 : QString();
}

const BarangModel* BarangController::findById(qint64 id) const {
    const auto it = m_indexById.constFind(id);
    return it == m_indexById.cend() ? nullptr : &m_items.at(*it);
}

void BarangController::setItems(QList<BarangModel> items) {
    m_items = std::move(items);
    m_indexById.clear();
    m_indexById.reserve(m_items.size());
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        if (m_items.at(i).id)
            m_indexById.insert(*m_items.at(i).id, i);
    }
    Q_EMIT itemsChanged();
    Q_EMIT changed();
}

bool BarangController::loadBarang(QString* error) {
    Q_EMIT changed();
    try {
        // Reading 100 000 items takes most of a second; when nothing in the file changed since the
        // last read, the catalogue in memory is that same list.
        const QString stamp = DatabaseHelper::instance().database().changeStamp();
        if (m_catalogueLoaded && stamp == m_catalogueStamp) {
            setItems(m_catalogue);
            return true;
        }
        QList<BarangModel> all = BarangRepository::instance().getAll();
        setCatalogue(all);
        m_catalogueStamp = stamp;  // reading changes nothing, so the stamp taken before still holds
        setItems(std::move(all));
        return true;
    } catch (const DatabaseError& e) {
        return failed(e, error);
    }
}

bool BarangController::search(const QString& keyword, QString* error) {
    if (keyword.trimmed().isEmpty())
        return loadBarang(error);
    try {
        setItems(BarangRepository::instance().search(keyword));
        return true;
    } catch (const DatabaseError& e) {
        return failed(e, error);
    }
}

void BarangController::setCatalogue(const QList<BarangModel>& items) {
    m_catalogue = items;
    m_catalogueLoaded = true;
    m_folded = false;
    m_foldedKode.clear();
    m_foldedNama.clear();
    Q_EMIT catalogueChanged();
}

void BarangController::foldCatalogue() const {
    if (m_folded)
        return;
    m_foldedKode.clear();
    m_foldedNama.clear();
    m_foldedKode.reserve(m_catalogue.size());
    m_foldedNama.reserve(m_catalogue.size());
    for (const BarangModel& b : m_catalogue) {
        m_foldedKode.append(LikeMatcher::foldAscii(b.kodeItem));
        m_foldedNama.append(LikeMatcher::foldAscii(b.namaBarang));
    }
    m_folded = true;
}

bool BarangController::searchLoaded(const QString& keyword, QString* error) {
    if (!m_catalogueLoaded)
        return search(keyword, error);
    if (keyword.trimmed().isEmpty()) {
        setItems(m_catalogue);
        return true;
    }
    foldCatalogue();
    const LikeMatcher matcher(QLatin1Char('%') + keyword + QLatin1Char('%'));
    QList<BarangModel> found;
    for (qsizetype i = 0; i < m_catalogue.size(); ++i) {
        if (matcher.matchesFolded(m_foldedKode.at(i)) || matcher.matchesFolded(m_foldedNama.at(i)))
            found.append(m_catalogue.at(i));
    }
    setItems(std::move(found));
    return true;
}

bool BarangController::refreshBarang(const QList<qint64>& ids, QString* error) {
    QList<BarangModel> fresh;
    try {
        fresh = BarangRepository::instance().getByIds(ids);
    } catch (const DatabaseError& e) {
        return failed(e, error);
    }
    QHash<qint64, qsizetype> freshById;
    for (qsizetype i = 0; i < fresh.size(); ++i)
        freshById.insert(*fresh.at(i).id, i);
    // A copy with the changes, then replaced as a whole: pages holding the old list keep it intact.
    QList<BarangModel> items = m_items;
    bool dropped = false;
    for (qint64 id : ids) {
        const qsizetype at = m_indexById.value(id, -1);
        if (at < 0)
            continue;
        const auto it = freshById.constFind(id);
        if (it == freshById.cend()) {
            items[at].id.reset();  // marked, removed below
            dropped = true;
        } else {
            items[at] = fresh.at(*it);
        }
    }
    if (dropped)
        items.removeIf([](const BarangModel& b) { return !b.id.has_value(); });
    // The catalogue follows, so that the next keystroke on the items page shows the new stock.
    if (m_catalogueLoaded && m_items.constData() == m_catalogue.constData()) {
        setCatalogue(items);  // the list on show is the whole catalogue
    } else if (m_catalogueLoaded) {
        const QSet<qint64> asked(ids.cbegin(), ids.cend());
        QList<BarangModel> catalogue = m_catalogue;
        bool catalogueDropped = false;
        for (BarangModel& b : catalogue) {
            if (!b.id || !asked.contains(*b.id))
                continue;
            const auto it = freshById.constFind(*b.id);
            if (it == freshById.cend()) {
                b.id.reset();
                catalogueDropped = true;
            } else {
                b = fresh.at(*it);
            }
        }
        if (catalogueDropped)
            catalogue.removeIf([](const BarangModel& b) { return !b.id.has_value(); });
        setCatalogue(catalogue);
    }
    setItems(std::move(items));
    return true;
}

void BarangController::selectBarang(const BarangModel& item) {
    m_selected = item;
    Q_EMIT selectionChanged();
    Q_EMIT changed();
}

void BarangController::newBarang() {
    m_selected.reset();
    Q_EMIT selectionChanged();
    Q_EMIT changed();
}

void BarangController::editBarang() {
    if (m_selected)
        Q_EMIT changed();
}

bool BarangController::insertBarang(const BarangModel& item, QString* error) {
    try {
        auto& repository = BarangRepository::instance();
        if (repository.isKodeItemExists(item.kodeItem)) {
            if (error)
                *error = duplicateKodeMessage(item.kodeItem);
            return false;
        }
        if (const QString taken = bentrok(item); !taken.isEmpty()) {
            if (error)
                *error = taken;
            return false;
        }
        repository.insert(item);
    } catch (const DatabaseError& e) {
        return failed(e, error);
    }
    loadBarang(error);
    return true;
}

bool BarangController::updateBarang(const BarangModel& item, QString* error) {
    try {
        auto& repository = BarangRepository::instance();
        if (repository.isKodeItemExists(item.kodeItem, item.id)) {
            if (error)
                *error = duplicateKodeMessage(item.kodeItem);
            return false;
        }
        if (const QString taken = bentrok(item); !taken.isEmpty()) {
            if (error)
                *error = taken;
            return false;
        }
        repository.update(item);
    } catch (const DatabaseError& e) {
        return failed(e, error);
    }
    m_selected = item;
    Q_EMIT selectionChanged();
    loadBarang(error);
    return true;
}

bool BarangController::deleteBarang(qint64 id, QString* error) {
    try {
        BarangRepository::instance().remove(id);
    } catch (const DatabaseError& e) {
        return failed(e, error);
    }
    m_selected.reset();
    Q_EMIT selectionChanged();
    loadBarang(error);
    return true;
}

void BarangController::reset() {
    m_selected.reset();
    m_catalogue.clear();
    Q_EMIT catalogueChanged();
    m_catalogueLoaded = false;
    m_catalogueStamp.clear();
    m_folded = false;
    m_foldedKode.clear();
    m_foldedNama.clear();
    setItems({});
}
