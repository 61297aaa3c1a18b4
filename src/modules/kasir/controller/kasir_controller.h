#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <optional>

#include "database/database.h"
#include "models/cart_item_model.h"
#include "models/member_model.h"
#include "modules/kasir/controller/barang_search_index.h"
#include "modules/kasir/controller/pembayaran_calculator.h"
#include "modules/kasir/model/struk_data.h"

// What a stored sale is made of, as the payment step hands it over.
struct SimpanTransaksiInput {
    QList<CartItemModel> items;
    QString catatan;
    bool bayarKasbonDariKembalian = false;
    std::optional<MemberModel> member;
    qint64 poinDidapat = 0;
    double bayar = 0;      // cash paid
    double total = 0;      // amount charged: the cart total less the points discount
    double kembalian = 0;  // cash paid - total; negative on a credit sale
    qint64 poinDipakai = 0;
    double diskonPoin = 0;  // for the receipts; the sale stores the total after it
};

// What was stored, for the receipts.
struct SimpanTransaksiResult {
    qint64 idTransaksi = 0;
    QString noFaktur;
    QDateTime waktu;
    QString namaKasir;         // as stored in nama_kasir
    double kembalian = 0;      // the change as stored
    double kasbonDibayar = 0;  // credit paid from the change
    double hutangBaru = 0;     // new credit of a credit sale
    // The member's figures as the transaction read and wrote them (0 without a member).
    double kasbonSebelum = 0;
    double kasbonSesudah = 0;
    qint64 poinSebelum = 0;
    qint64 poinSesudah = 0;
};

// The sale being rung up and its customer, shared by the cashier pages for the whole run, with the
// price and stock rules of the cart and the storing of a sale. Never throws.
class KasirController : public QObject {
    Q_OBJECT
public:
    enum class TambahStatus {
        Ditambah,
        StokKurang,
        HargaKosong,
        QtyTidakValid  // 0 or less (returns have their own flow), or beyond the sane bound
    };
    struct TambahResult {
        TambahStatus status = TambahStatus::Ditambah;
        double qty = 0;
        double harga = 0;
    };

    static KasirController& instance();

    const QList<CartItemModel>& cart() const { return m_cart; }
    const std::optional<MemberModel>& selectedMember() const { return m_member; }

    // Selecting or clearing the customer re-prices every line for the new category.
    void setSelectedMember(const std::optional<MemberModel>& member);
    // The chosen customer is a copy of the row as it was picked: the members page may since have
    // changed the category, limit or points. Re-reads the stored row (the cashier page calls this
    // whenever it opens) and re-prices the cart; a member whose row is gone stops being chosen. A
    // failed read keeps the copy. False when the read failed.
    bool segarkanMember(QString* error = nullptr);
    void removeLine(int position);
    // "BATAL" and a stored sale: no lines, no customer.
    void clear();

    // The entries the cashier picks from and the resolution of typed text.
    BarangSearchIndex& searchIndex() { return m_index; }
    // An exact code first, then a label-scale code (a prefix the settings use), then the search.
    BarangSearchIndex::Result findBarang(const QString& text);

    // A code printed by a label scale: nothing when the text is no such code (not thirteen digits, or
    // a prefix the settings do not use). Otherwise either the base-unit entry of the item whose code
    // the label holds, carrying the weight (grams turned into the base unit) or the quantity the price
    // pays for at the retail price (to the gram) as its quantity, or the refusal to show: a wrong
    // check digit, an unknown item code, or an item without a retail price for a price label. The
    // item is found through the search index, never by walking the catalogue.
    struct LabelScan {
        std::optional<SearchEntry> entry;
        QString pesan;
    };
    std::optional<LabelScan> bacaLabelTimbangan(const QString& text);

    // The cashier's first read of the whole catalogue (and of the members, when they were not read
    // yet), split so that the window never waits for it: bacaKatalog() runs on the read worker (its
    // own connection) and builds the search index there; terimaKatalog() swaps them in on the window
    // thread. `mark` is where the main connection stood before the read started (Database::mark()).
    struct Katalog {
        std::optional<KatalogBarang> items;
        BarangSearchIndex::Bagian index;
        std::optional<QList<MemberModel>> members;
        QString error;
        bool ok = false;
    };
    static Katalog bacaKatalog(bool barang, bool member);
    bool terimaKatalog(Katalog katalog, const Database::Mark& mark, QString* error = nullptr);

    // The price of one unit for a customer category: the unit's retail, small-shop and wholesale
    // prices, where a small-shop price of 0 or less falls back to retail and a wholesale price of 0 or
    // less to the small-shop price. "Grosir" pays wholesale, "Warung" small-shop, everyone else retail.
    static double hargaByMember(const BarangModel& barang, const QString& satuan, const MemberModel* member);
    double getHargaByMember(const BarangModel& barang, const QString& satuan) const;

    // The message for a refused quantity (QtyTidakValid).
    static QString pesanQtyTidakValid(double qty);
    // The cashier's notice for a sale that was not stored, naming the cause in Indonesian (disk full,
    // read-only, locked) from the failure simpanTransaksi reported.
    static QString pesanGagalSimpan(const QString& error);

    // A scan that landed in the quantity field: text that cannot be a typed quantity (a letter or any
    // other sign than digits and one decimal point or comma, more than six digits before it, or a
    // leading zero before another digit) and is exactly an item's code or a unit's barcode gives that
    // entry, to be added with quantity 1. Anything else is a quantity as before.
    // A label-scale code is resolved here too; its refusal, when it is one, goes to *pesan.
    std::optional<SearchEntry> scanDiJumlah(const QString& text, QString* pesan = nullptr);
    static bool jumlahMasukAkal(const QString& text);

    // Adds the entry with the typed quantity (Qty::parse; text that is not a number gives 1), or with the
    // quantity a scale's label carries: refused when
    // the quantity is 0 or less or beyond the sane bound, when the item's stock (base units, over all its
    // lines) would not cover it or when the unit has no price for the customer; otherwise merged into
    // the line of the same item and unit (keeping that line's price) or appended.
    TambahResult tambahKeKeranjang(const SearchEntry& entry, const QString& qtyText);
    void updateCartPrices();

    int totalItem() const { return int(m_cart.size()); }
    double totalQty() const;
    double grandTotal() const;

    // Stores the sale in one transaction: the sale row, per line its detail row, its "KSR" ledger row
    // and the item's stock, the member's totals and a credit payment made from the change. The
    // member's figures and the credit paid from the change come from the member's stored row, never
    // from the copy in the input. False, with nothing stored and "Error: " on the console, on any
    // failure; a member whose row is gone also stops being the selected member. Leaves the cart alone.
    // Points spent are weighed against the member's stored balance inside the transaction: more than
    // it holds is refused with a message naming both, and the chosen member is re-read. So is the
    // stock: a line the stored stock no longer covers refuses the whole sale (stokKurang()).
    bool simpanTransaksi(const SimpanTransaksiInput& input, SimpanTransaksiResult* result = nullptr,
                         QString* error = nullptr);
    // After a refused sale: true when the refusal was about the customer's stored row (gone, or
    // fewer points than the dialog offered), so the payment dialog's figures no longer hold and the
    // cashier opens it again; the message is then meant for the screen as it is.
    bool pembayaranKedaluwarsa() const { return m_pembayaranKedaluwarsa; }
    // After a sale refused because an item's stored stock no longer covers the cart (another till
    // sold it meanwhile): the item and what is left of it, in base units.
    struct StokKurang {
        qint64 idBarang = 0;
        QString namaBarang;
        double sisa = 0;
    };
    const std::optional<StokKurang>& stokKurang() const { return m_stokKurang; }
    // The refusal's text, worded as the dialog that refuses a line at the scanner.
    static QString pesanStokKurang(const QString& namaBarang, double sisa);

    // A sale whose connection to the shop server was lost while it was being stored: its commit may
    // or may not have reached the server, and only the server can say. Its cart stays, and no other
    // payment starts, until the number it drew is looked up after reconnecting.
    struct PenjualanMenggantung {
        SimpanTransaksiInput input;
        SimpanTransaksiResult hasil;  // as it would have been stored
    };
    const std::optional<PenjualanMenggantung>& menggantung() const { return m_menggantung; }
    // Looks the hanging sale up by its number (and its time, so that another till's sale that took
    // the number afterwards is not mistaken for it): stored, the cart and customer are cleared; not
    // stored, they stay. Tells the answer through menggantungTerjawab(); nothing while the server
    // cannot answer yet. Runs by itself whenever the server connection comes back.
    void periksaMenggantung();
    static QString pesanMenggantung(const QString& noFaktur);
    static QString pesanTersimpan(const QString& noFaktur);
    static QString pesanTidakTersimpan(const QString& noFaktur);
    // Why no payment starts now; empty when one may.
    QString alasanTolakBayar() const;

    // The sale the payment dialog's figures describe, for the cart and customer held here: the exact
    // cash and amount due (never the rounded figure a field shows), the note with the points note.
    SimpanTransaksiInput inputPenjualan(const PembayaranCalculator& calc, bool bayarKasbonDariKembalian,
                                        const QString& catatan) const;
    // What both receipts show: the lines and payment of the sale, and the invoice, time, change,
    // credit and points as the transaction stored them; the shop's identity from its settings.
    static StrukData strukPenjualan(const SimpanTransaksiInput& in, const SimpanTransaksiResult& stored,
                                    const QVariantMap& pengaturan);

    // The invoice number of a sale at this time: "N-" + year % 100 + MMddHHmmss.
    static QString noFakturFor(const QDateTime& time);
    // The same in a till's series: "N-A-" + year % 100 + MMddHHmmss; an empty series gives the above.
    static QString noFakturFor(const QDateTime& time, const QString& seri);

    // An empty cart and no customer, as at the start of a run.
    void reset();

Q_SIGNALS:
    void cartChanged();
    void memberChanged();
    void menggantungTerjawab(bool tersimpan, const KasirController::PenjualanMenggantung& penjualan);

private:
    KasirController();

    QList<CartItemModel> m_cart;
    std::optional<MemberModel> m_member;
    bool m_pembayaranKedaluwarsa = false;
    std::optional<StokKurang> m_stokKurang;
    std::optional<PenjualanMenggantung> m_menggantung;
    BarangSearchIndex m_index;
};
