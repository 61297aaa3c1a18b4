#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "models/barang_model.h"

class Database;

// A stock take walked with the scanner: a session over all items, one category or one supplier, the
// counted quantity of each item scanned (a repeated scan adds), and the posting that writes one
// "Opname" ledger row per item whose count differs, in one transaction. Sessions are stored, so a
// count survives a restart; only one is open at a time.
//
// Sales go on while the shelves are counted. Each counted line keeps the item's stored stock at the
// moment its count last changed; at posting the item's stock becomes
//   count + (stock stored now - stock when counted),
// that is the count carried forward by every movement written since, so a sale between the count and
// the posting is neither lost nor counted twice. The ledger row records the difference
// count - stock when counted as masuk or keluar.
//
// Operations never throw: a failure answers false (or nothing) with the message to show.
class StokOpnameController : public QObject {
    Q_OBJECT
public:
    enum class Lingkup { Semua, Kategori, Supplier };

    struct Sesi {
        qint64 id = 0;
        QString noOpname;
        Lingkup lingkup = Lingkup::Semua;
        QString nilaiLingkup;  // the category's or supplier's name
        QString status;        // "DRAFT", "POSTED", "BATAL"
        QString createdAt;
        QString dibuatOleh;
        // "Semua barang", "Kategori: Minuman", "Supplier: CV Maju"
        QString lingkupLabel() const;
    };

    // What a scanned or typed text found: an item in the unit whose code or barcode it is, or (typed
    // text) the items whose code or name holds it, each in its base unit.
    struct Temuan {
        BarangModel barang;
        QString satuan;
        double pengali = 1;
    };

    struct HasilPosting {
        int barisLedger = 0;  // ledger rows written (items whose count differed)
        int dinolkan = 0;     // uncounted items set to 0
    };

    static StokOpnameController& instance();

    // The open session, if any (read from the file, so it is there again after a restart).
    std::optional<Sesi> sesiAktif(QString* error = nullptr);
    std::optional<Sesi> sesi(qint64 id, QString* error = nullptr);
    // Opens a session over the scope; refused while another is open, and for a category or supplier
    // without a name. The number is "SO-" and the milliseconds of the clock.
    std::optional<Sesi> mulai(Lingkup lingkup, const QString& nilai, QString* error = nullptr);

    // The exact code of an item (its base unit) or the barcode of a pack or carton; otherwise the items
    // whose code or name contains the text (at most kBatasCari, by name). An exact code never reads
    // the whole catalogue: the code and both barcodes are indexed. Typed text is looked up in the item
    // list the program keeps when there is one, and in the file otherwise.
    QList<Temuan> cari(const QString& text, QString* error = nullptr);
    static constexpr int kBatasCari = 50;

    // Adds qty units of pengali base units each to the item's count (tambah), or sets the count to it.
    // The item must be in the session's scope and stored; the session must still be open (checked in
    // the write's own transaction). The new count in base units goes to *total, and whether the item
    // was counted for the first time to *baru.
    bool hitung(qint64 idOpname, qint64 idBarang, double qty, double pengali, bool tambah,
                QString* error = nullptr, double* total = nullptr, bool* baru = nullptr);
    // Drops the item's count from an open session.
    bool hapusHitungan(qint64 idOpname, qint64 idBarang, QString* error = nullptr);

    // Items of the scope that have no count yet. Reads every item of the scope: a page asks once and
    // follows its own counts after that.
    std::optional<qint64> jumlahBelumDihitung(qint64 idOpname, QString* error = nullptr);
    std::optional<qint64> jumlahDihitung(qint64 idOpname, QString* error = nullptr);

    // Writes the differences (above) in one transaction, and with nolkanSisa sets every uncounted item
    // of the scope that holds stock to 0. The status is checked inside that transaction, so a session
    // is posted once: a second posting is refused with nothing written. A counted item that is no
    // longer stored fails the whole posting.
    bool posting(qint64 idOpname, bool nolkanSisa, QString* error = nullptr, HasilPosting* hasil = nullptr);
    // Gives up an open session; nothing reaches the ledger.
    bool batalkan(qint64 idOpname, QString* error = nullptr);

    // The categories and suppliers named by items, for the start of a session.
    QStringList kategoriPilihan(QString* error = nullptr);
    QStringList supplierPilihan(QString* error = nullptr);

    // The condition on `barang b` that selects a session's scope, and its argument (none for all).
    static QString syaratLingkup(Lingkup lingkup);
    static QString lingkupKode(Lingkup lingkup);
    static Lingkup lingkupDari(const QString& kode);

    // The same posting on a thread of its own with its own connection to the shop's data, so that a
    // whole shop's count (a hundred thousand lines, seconds of writing) never holds up the window. Still
    // one transaction, and still posted once: the status is checked inside it as above, and a second
    // posting asked for while one runs is refused at once. kemajuan hears each finished step (of
    // kLangkahPosting) and selesai the answer, both on the window thread and only while context lives;
    // a refusal before the work starts, and a session small enough to be written here at once (no
    // uncounted items set to 0, at most kBatasSegarkan lines), answer before this returns.
    using Kemajuan = std::function<void(int selesai, int dari)>;
    using Selesai = std::function<void(bool ok, const QString& error, const HasilPosting& hasil)>;
    void postingLatar(qint64 idOpname, bool nolkanSisa, QObject* context, Kemajuan kemajuan, Selesai selesai);
    bool postingBerjalan() const { return m_berjalan; }
    static constexpr int kLangkahPosting = 6;

    // The posting's writes on the given connection, in one transaction of their own; throws DatabaseError.
    // The ids of the items it moved go to *moved when there are few enough to re-read one by one;
    // langkah hears each step done (1 to kLangkahPosting, the last once committed).
    static HasilPosting tulisPosting(Database& d, qint64 idOpname, bool nolkanSisa, QList<qint64>* moved,
                                     const std::function<void(int langkah)>& langkah = {});
    // Above this many ledger rows the item list is read again whole rather than item by item.
    static constexpr int kBatasSegarkan = 500;

Q_SIGNALS:
    // A count, a posting or a cancellation was stored.
    void berubah(qint64 idOpname);

private:
    StokOpnameController() = default;
    // What the window's own lists take in once a posting is committed.
    void sesudahPosting(qint64 idOpname, const HasilPosting& hasil, const QList<qint64>& moved);
    // The same after a posting written on the worker's connection.
    void sesudahPostingLatar(qint64 idOpname);

    bool m_berjalan = false;
};
