#include "modules/barang/controller/barang_controller.h"

#include <QSet>
#include <QtDebug>
#include <algorithm>
#include <cstring>

#include "core/config/hak_akses.h"
#include "core/util/like_matcher.h"
#include "database/database_error.h"
#include "database/database_helper.h"
#include "database/jejak_server.h"
#include "repository/barang_repository.h"

BarangController& BarangController::instance() {
    static BarangController controller;
    return controller;
}

BarangController::BarangController() {
    connect(&KabarPerubahan::instance(), &KabarPerubahan::dariKoneksiLain, this,
            &BarangController::ikutiKoneksiLain);
}

void BarangController::ikutiKoneksiLain() {
    if (!m_catalogueLoaded || !DatabaseHelper::instance().isOpen())
        return;
    try {
        Database& db = DatabaseHelper::instance().database();
        if (db.inTransaction()) {
            // Inside a unit of work of this program (a dialog's own event loop): its commit is near,
            // and the next page opening takes everything in anyway.
            return;
        }
        if (ikutiPerubahanBaris())
            return;
        // Too much to name row by row: the catalogue is read whole, and the list on show follows it
        // unless it is a search's, which the next keystroke or page opening answers afresh.
        const bool showingCatalogue = m_items.sharesWith(m_catalogue);
        const Database::Mark now = db.mark();
        KatalogBarang all = BarangRepository::instance().getKatalog();
        ++m_catalogueReads;
        setCatalogue(all);
        m_catalogueMark = now;
        if (showingCatalogue)
            setItems(std::move(all));
    } catch (const DatabaseError& e) {
        m_catalogueLoaded = false;
        qWarning().noquote() << "Error:" << e.message();
    }
}

bool BarangController::ikutiPerubahanBaris() {
    if (!m_catalogueLoaded)
        return false;
    try {
        const auto touched =
            DatabaseHelper::instance().database().changedRowsSince(m_catalogueMark, QStringLiteral("barang"));
        if (!touched)
            return false;
        return touched->isEmpty() || refreshBarang(touched->values());
    } catch (const DatabaseError& e) {
        qWarning().noquote() << "Error:" << e.message();
        return false;
    }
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

std::optional<BarangModel> BarangController::findById(qint64 id) const {
    const auto it = m_indexById.constFind(id);
    return it == m_indexById.cend() ? std::nullopt : std::optional<BarangModel>(m_items.at(*it));
}

void BarangController::setItems(KatalogBarang items, bool samePlaces) {
    // The very list on show already (a page opening with nothing changed): nothing to redo.
    if (items.sharesWith(m_items)) {
        Q_EMIT changed();
        return;
    }
    m_items = std::move(items);
    if (samePlaces) {  // new figures, every item where it was: the positions still hold
        Q_EMIT itemsChanged();
        Q_EMIT changed();
        return;
    }
    m_indexById.clear();
    m_indexById.reserve(m_items.size());
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        if (const auto id = m_items.id(i))
            m_indexById.insert(*id, i);
    }
    Q_EMIT itemsChanged();
    Q_EMIT changed();
}

bool BarangController::loadBarang(QString* error) {
    Q_EMIT changed();
    try {
        Database& db = DatabaseHelper::instance().database();
        // Reading 100 000 items takes a tenth of a second or more; after the program's own writes
        // only the rows they touched are read again.
        if (m_catalogueLoaded) {
            const auto touched = db.changedRowsSince(m_catalogueMark, QStringLiteral("barang"));
            if (touched) {
                const Database::Mark now = db.mark();
                const bool showingCatalogue = m_items.sharesWith(m_catalogue);
                bool moved = false;
                if (!touched->isEmpty())
                    moved =
                        applyFresh(*touched, BarangRepository::instance().getByIds(touched->values()), false);
                m_catalogueMark = now;
                setItems(m_catalogue, showingCatalogue && !moved);
                return true;
            }
        }
        const Database::Mark now = db.mark();  // reading changes nothing, so this mark holds after it
        KatalogBarang all = BarangRepository::instance().getKatalog();
        ++m_catalogueReads;
        setCatalogue(all);
        m_catalogueMark = now;
        setItems(std::move(all));
        return true;
    } catch (const DatabaseError& e) {
        m_catalogueLoaded = false;
        return failed(e, error);
    }
}

bool BarangController::adoptCatalogue(KatalogBarang all, const Database::Mark& mark, QString* error) {
    ++m_catalogueReads;
    setCatalogue(all);
    m_catalogueMark = mark;
    setItems(std::move(all));
    // A sale stored while the rows were on their way is in the file after the mark.
    return loadBarang(error);
}

bool BarangController::search(const QString& keyword, QString* error) {
    if (keyword.trimmed().isEmpty())
        return loadBarang(error);
    try {
        setItems(KatalogBarang(BarangRepository::instance().search(keyword)));
        return true;
    } catch (const DatabaseError& e) {
        return failed(e, error);
    }
}

void BarangController::setCatalogue(const KatalogBarang& items) {
    m_catalogue = items;
    catalogueUpdated(false);
}

void BarangController::catalogueUpdated(bool sameShape) {
    m_catalogueLoaded = true;
    if (!sameShape) {
        ++m_catalogueShape;
        // The folded codes and names follow positions and identities only.
        m_folded = false;
        m_foldedTeks.clear();
        m_foldedAwal.clear();
    }
    Q_EMIT catalogueChanged();
}

void BarangController::foldCatalogue() const {
    if (m_folded)
        return;
    QString teks;
    QList<qint32> awal;
    awal.reserve(2 * m_catalogue.size() + 1);
    for (qsizetype i = 0; i < m_catalogue.size(); ++i) {
        awal.append(qint32(teks.size()));
        teks.append(LikeMatcher::foldAscii(m_catalogue.kodeItem(i)));
        awal.append(qint32(teks.size()));
        teks.append(LikeMatcher::foldAscii(m_catalogue.namaBarang(i)));
    }
    awal.append(qint32(teks.size()));
    teks.squeeze();
    m_foldedTeks = std::move(teks);
    m_foldedAwal = std::move(awal);
    m_folded = true;
}

bool BarangController::cocokTerlipat(const LikeMatcher& matcher, qsizetype i) const {
    const QStringView teks(m_foldedTeks);
    const qint32* awal = m_foldedAwal.constData() + 2 * i;
    return matcher.matchesFolded(teks.mid(awal[0], awal[1] - awal[0])) ||
           matcher.matchesFolded(teks.mid(awal[1], awal[2] - awal[1]));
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
    QList<qsizetype> found;
    for (qsizetype i = 0; i < m_catalogue.size(); ++i) {
        if (cocokTerlipat(matcher, i))
            found.append(i);
    }
    setItems(m_catalogue.ambil(found));
    return true;
}

std::optional<QList<BarangModel>> BarangController::cariDiKatalog(const QString& text, int batas) const {
    // A wildcard typed by the user means itself here; LikeMatcher would read it as one.
    if (!m_catalogueLoaded || text.contains(QLatin1Char('%')) || text.contains(QLatin1Char('_')))
        return std::nullopt;
    foldCatalogue();
    const LikeMatcher matcher(QLatin1Char('%') + text + QLatin1Char('%'));
    QList<BarangModel> found;
    for (qsizetype i = 0; i < m_catalogue.size() && found.size() < batas; ++i) {
        if (cocokTerlipat(matcher, i))
            found.append(m_catalogue.at(i));
    }
    return found;
}

namespace {

// The catalogue's order: names under SQLite's byte order (that of their UTF-8 bytes), equal names by id.
bool sortsBefore(QByteArrayView x, qint64 idX, QByteArrayView y, qint64 idY) {
    const int c = std::memcmp(x.data(), y.data(), size_t(std::min(x.size(), y.size())));
    if (c != 0)
        return c < 0;
    if (x.size() != y.size())
        return x.size() < y.size();
    return idX < idY;
}

// Where b belongs in a sorted list: before the first item that does not sort before it.
qsizetype tempat(const KatalogBarang& list, const BarangModel& b) {
    const QByteArray nama = b.namaBarang.toUtf8();
    const qint64 id = b.id.value_or(0);
    qsizetype lo = 0, hi = list.size();
    while (lo < hi) {
        const qsizetype mid = lo + (hi - lo) / 2;
        if (sortsBefore(list.namaUtf8(mid), list.id(mid).value_or(0), nama, id))
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

// Replaces, drops or moves the listed items of a sorted list; addNew also places fresh rows the list
// does not hold yet (the whole catalogue does, a search result does not).
// Answers whether any item changed its place (or came or went); reidentified, when given, learns whether
// an item kept its place but changed its identity (code, units, barcodes).
bool patch(KatalogBarang& list, const QSet<qint64>& ids, const QHash<qint64, const BarangModel*>& fresh,
           bool addNew, bool* reidentified = nullptr) {
    QList<BarangModel> toPlace;
    QSet<qint64> seen;
    QList<qsizetype> dropped;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const std::optional<qint64> id = list.id(i);
        if (!id || !ids.contains(*id))
            continue;
        seen.insert(*id);
        const BarangModel* now = fresh.value(*id);
        const BarangModel old = list.at(i);
        if (now && now->namaBarang == old.namaBarang) {
            if (reidentified && !now->sameIdentity(old))
                *reidentified = true;
            list.replace(i, *now);  // the usual case after a sale: same place, new stock
            continue;
        }
        if (now)
            toPlace.append(*now);
        dropped.append(i);
    }
    if (!dropped.isEmpty())
        list.removeRows(dropped);
    if (addNew) {
        for (auto it = fresh.cbegin(); it != fresh.cend(); ++it) {
            if (!seen.contains(it.key()))
                toPlace.append(**it);
        }
    }
    for (const BarangModel& b : toPlace)
        list.insert(tempat(list, b), b);
    return !dropped.isEmpty() || !toPlace.isEmpty();
}

}  // namespace

bool BarangController::applyFresh(const QSet<qint64>& ids, const QList<BarangModel>& fresh, bool alsoShown) {
    QHash<qint64, const BarangModel*> freshById;
    for (const BarangModel& b : fresh)
        freshById.insert(*b.id, &b);
    const bool showingCatalogue = m_catalogueLoaded && m_items.sharesWith(m_catalogue);
    bool moved = false;
    if (m_catalogueLoaded) {
        // Patched in place: a copy of 100 000 records per sale would cost more than the sale. The list
        // on show shares the catalogue's records; it is given them again below, or by the caller.
        if (showingCatalogue)
            m_items = KatalogBarang();
        bool reidentified = false;
        moved = patch(m_catalogue, ids, freshById, true, &reidentified);
        catalogueUpdated(!moved && !reidentified);
    }
    if (!alsoShown)
        return moved;
    if (showingCatalogue) {
        setItems(m_catalogue, !moved);
    } else {
        KatalogBarang items = m_items;
        const bool shownMoved = patch(items, ids, freshById, false);
        setItems(std::move(items), !shownMoved);
    }
    return moved;
}

bool BarangController::refreshBarang(const QList<qint64>& ids, QString* error) {
    try {
        Database& db = DatabaseHelper::instance().database();
        const QSet<qint64> asked(ids.cbegin(), ids.cend());
        // When these items are all the program changed since the catalogue last agreed with the file,
        // it agrees again after this, and the next page opening reads nothing.
        std::optional<QSet<qint64>> touched;
        if (m_catalogueLoaded)
            touched = db.changedRowsSince(m_catalogueMark, QStringLiteral("barang"));
        const Database::Mark now = db.mark();
        applyFresh(asked, BarangRepository::instance().getByIds(ids), true);
        if (touched && asked.contains(*touched))
            m_catalogueMark = now;
        return true;
    } catch (const DatabaseError& e) {
        return failed(e, error);
    }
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
    if (!HakAkses::periksa(HakAkses::Operasi::KelolaBarang, error))
        return false;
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
    if (!HakAkses::periksa(HakAkses::Operasi::KelolaBarang, error))
        return false;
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
    if (!HakAkses::periksa(HakAkses::Operasi::KelolaBarang, error))
        return false;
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
    ++m_catalogueShape;
    Q_EMIT catalogueChanged();
    m_catalogueLoaded = false;
    m_catalogueMark = {};
    m_folded = false;
    m_foldedTeks.clear();
    m_foldedAwal.clear();
    setItems({});
}
