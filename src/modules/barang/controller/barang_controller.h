#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <optional>

#include "core/util/like_matcher.h"
#include "database/database.h"
#include "models/barang_model.h"
#include "models/katalog_barang.h"

// The one item list that the items, cashier, stock and purchase pages share, and the item selected on
// the items page. Pages watch the signals and redraw; the list is replaced as a whole after each read,
// never changed in place, so a page may keep a copy (KatalogBarang shares its data) while it draws.
//
// Operations never throw: a failure answers false and, when asked, hands back the message to show.
class BarangController : public QObject {
    Q_OBJECT
public:
    static BarangController& instance();

    // The current list: all items by name after loadBarang(), the matches after search().
    const KatalogBarang& items() const { return m_items; }
    // Every stored item as last read whole and kept up to date by the program's own writes; never
    // narrowed by a search (the cashier scans from it). Empty until loadBarang() has run.
    const KatalogBarang& catalogue() const { return m_catalogue; }
    // The item with this id in the current list, or nothing (constant time).
    std::optional<BarangModel> findById(qint64 id) const;
    // Its position in the current list, or -1.
    int indexOfId(qint64 id) const { return int(m_indexById.value(id, -1)); }
    const std::optional<BarangModel>& selected() const { return m_selected; }

    // Replaces the list with every item ordered by name (equal names by id). The catalogue read last
    // is kept: the rows this program changed since are read again one by one, and only a change it
    // cannot account for (another program's write, a restored file) reads all of it again.
    bool loadBarang(QString* error = nullptr);
    // True once a whole catalogue has been read (and kept since).
    bool catalogueLoaded() const { return m_catalogueLoaded; }
    // Takes in a whole catalogue read elsewhere (on the read worker's connection) after the main
    // connection stood at `mark`: the list and the catalogue become it, and the program's own writes
    // since the mark are read in at once, as loadBarang() would.
    bool adoptCatalogue(KatalogBarang all, const Database::Mark& mark, QString* error = nullptr);
    // How many times the whole catalogue was read from the file (page-opening tests watch it).
    int catalogueReads() const { return m_catalogueReads; }
    // Changes whenever an item of the catalogue comes, goes, moves or changes its identity (code, name,
    // units, barcodes); stays when only figures (stock, prices) were updated in place. Whatever is
    // built from positions and identities of the catalogue holds as long as this does.
    quint64 catalogueShape() const { return m_catalogueShape; }
    // A keyword that is not blank narrows the list to the items whose code or name contains it (as
    // typed, untrimmed); a blank keyword loads the full list.
    bool search(const QString& keyword, QString* error = nullptr);
    // The items page's search box: the same answer as search(), found in the catalogue that the last
    // loadBarang() read instead of in the file, so that a keystroke over 100 000 items costs a few
    // milliseconds rather than a query. A blank keyword puts the whole catalogue back without a read.
    // Falls back to search() while nothing has been loaded.
    bool searchLoaded(const QString& keyword, QString* error = nullptr);
    // The first `batas` items of the kept catalogue whose code or name holds the text as typed (ASCII
    // letters without regard to case, as the file's LIKE), in the catalogue's order: by name, then id.
    // Nothing when no catalogue is kept, or when the text holds "%" or "_" (the file then answers).
    std::optional<QList<BarangModel>> cariDiKatalog(const QString& text, int batas) const;
    // Re-reads only these items and puts them in place in the current list and in the kept catalogue
    // (a deleted one drops out, a renamed one moves to its sorted place). After a sale or a purchase
    // this brings the stock shown up to date in milliseconds.
    bool refreshBarang(const QList<qint64>& ids, QString* error = nullptr);
    void selectBarang(const BarangModel& item);
    // Clears the selection (the items page is about to create an item).
    void newBarang();
    // Announces that the selected item is being edited; nothing without a selection.
    void editBarang();
    // Refuses a code already in use with "Gagal! Kode Item '<kode>' sudah digunakan.", and a code or
    // barcode that is another item's code or barcode with bentrokMessage, and writes nothing;
    // otherwise stores the item (with its opening stock row) and reloads the list.
    bool insertBarang(const BarangModel& item, QString* error = nullptr);
    // False, with nothing written, when another item holds the code (error then holds the same
    // message as insertBarang's); otherwise stores the item by its id, selects it, reloads the list.
    bool updateBarang(const BarangModel& item, QString* error = nullptr);
    // Deletes the item (its ledger rows stay), clears the selection and reloads the list.
    bool deleteBarang(qint64 id, QString* error = nullptr);

    // Empties the list and the selection, as at the start of a run.
    void reset();
    // Takes in what other connections changed since the catalogue last agreed with the server, as
    // the server announced it: the rows named are read again one by one, a change it could not name
    // row by row reads the catalogue whole. Runs by itself when such an announcement arrives; nothing
    // while no catalogue is kept or a transaction is open.
    void ikutiKoneksiLain();
    // Reads again the rows changed since the catalogue last agreed with the database, when they can be
    // named (always after the program's own writes; on the server, whoever wrote). False, with
    // nothing read, when they cannot.
    bool ikutiPerubahanBaris();

    static QString duplicateKodeMessage(const QString& kode);
    static QString bentrokMessage(const QString& kode, const QString& namaBarang, const QString& kodeItem);

Q_SIGNALS:
    // After every change of the list or of the selection, and when editing starts.
    void changed();
    // The list was replaced (a table model resets on this one only).
    void itemsChanged();
    // The catalogue was read or changed.
    void catalogueChanged();
    void selectionChanged();

private:
    BarangController();
    // samePlaces: every item of the list on show keeps its position (only its figures changed).
    void setItems(KatalogBarang items, bool samePlaces = false);
    void setCatalogue(const KatalogBarang& items);
    // After m_catalogue changed: sameShape when only figures changed in place.
    void catalogueUpdated(bool sameShape);
    void foldCatalogue() const;
    // Whether item i of the catalogue's folded code or name matches (foldCatalogue() has run).
    bool cocokTerlipat(const LikeMatcher& matcher, qsizetype i) const;
    // Puts the fresh rows of these ids into the catalogue and, when asked, the list on show. Answers
    // whether an item of the catalogue changed its place (or came or went).
    bool applyFresh(const QSet<qint64>& ids, const QList<BarangModel>& fresh, bool alsoShown);

    KatalogBarang m_items;
    QHash<qint64, qsizetype> m_indexById;
    std::optional<BarangModel> m_selected;

    // The full list of the last loadBarang(), kept in step by refreshBarang(), with its codes and names
    // folded for matching (built at the first search after a load).
    KatalogBarang m_catalogue;
    bool m_catalogueLoaded = false;
    Database::Mark m_catalogueMark;  // where the file stood when the catalogue last agreed with it
    int m_catalogueReads = 0;
    quint64 m_catalogueShape = 0;
    // Item i's folded code and name, one after the other in one buffer: item i's code starts at
    // m_foldedAwal[2i], its name at [2i + 1], and it ends where the next starts.
    mutable QString m_foldedTeks;
    mutable QList<qint32> m_foldedAwal;
    mutable bool m_folded = false;
};
