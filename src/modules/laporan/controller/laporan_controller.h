#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

#include "core/util/rupiah.h"
#include "modules/laporan/controller/riwayat_periode.h"

// The queries of the reports page: the history of sales, kasbon payments and drawer expenses, a sale's
// lines, revenue and profit, low stock, the drawer recap, and the sales return. No state of its own.
//
// Every period filter is a range on the stored text (`tanggal >= ? AND tanggal < ?`), so the date
// indexes serve it on years of data. The upper bound is the smallest text above every text that starts
// with the end date (its last character raised by one), which selects exactly the texts whose first ten
// characters lie in the period, whatever else they hold.
//
// Reads answer nothing (std::nullopt) on a failed statement, so a screen can keep what it shows.
class LaporanController {
public:
    static LaporanController& instance();

    // Eight keys per entry (id, no_faktur, tanggal, nama_member, nama_kasir, komputer, total, tipe
    // "INV"/"CCL"/"EXP"), sales also no_wa; newest first. Dates are "yyyy-MM-dd"; kasir "Semua Kasir"
    // lists every kind. A komputer names one till, whose rows alone are listed; empty lists every till.
    std::optional<QList<QVariantMap>> getTransaksiList(const QString& tanggalAwal,
                                                       const QString& tanggalAkhir, const QString& kasir,
                                                       const QString& komputer = QString());
    // The same entries in the same order, held compactly: what the reports page keeps for a period.
    std::optional<RiwayatPeriode> getRiwayat(const QString& tanggalAwal, const QString& tanggalAkhir,
                                             const QString& kasir, const QString& komputer = QString());
    // Every till name found on sales, kasbon payments and drawer expenses, in name order.
    std::optional<QStringList> getDaftarKomputer();
    // The lines of one sale in the order they were stored, with nama_barang and kode_item.
    std::optional<QList<QVariantMap>> getDetailTransaksi(qint64 idTransaksi);

    // omset, jml_trx, hpp, pengeluaran, laba_kotor, laba_bersih.
    // With a komputer, one till's sales and expenses only.
    std::optional<QVariantMap> getLaporanOmsetLaba(const QString& tanggalAwal, const QString& tanggalAkhir,
                                                   const QString& komputer = QString());
    // omset and jml_trx only, as getLaporanOmsetLaba gives them: the revenue panel shows no cost, and
    // the cost of a year's sales means reading every line of them.
    std::optional<QVariantMap> getLaporanOmset(const QString& tanggalAwal, const QString& tanggalAkhir,
                                               const QString& komputer = QString());
    // Queues this year's profit figures on the read worker, behind whatever it reads now, and waits
    // for nothing: the cost of goods per day and the items' costs are then kept when someone first
    // asks for a year, which otherwise reads every line of it while they watch. With `barang` (the
    // analytics page), this year's top items (their sums per day) instead. On the window thread.
    void siapkanTahunIni(bool barang = false);
    // Lets go of the items' kept sums per day: at once, or on the read worker after what it reads now.
    void lepasJumlahBarang();
    // kode_item, nama_barang, stok, stok_minimal, satuan_dasar of every item at or below its minimum.
    std::optional<QList<QVariantMap>> getStokTipis();

    // Today's omset, kasbon_baru, setoran_cicilan, pengeluaran, uang_fisik_seharusnya.
    // With a komputer, that till's drawer: the sales, payments, returns and expenses it wrote.
    std::optional<QVariantMap> getRekapTutupKasir(const QString& komputer = QString());

    // Returns qty units of one sale line: the return row, the line, the sale's totals, the member's
    // kasbon and points, and the item's stock with its "Retur" ledger row, in one transaction with one
    // timestamp. Everything is read from the stored rows; false, with nothing written, when a row is
    // missing, the ids disagree or qty is not above 0 and at most the stored quantity.
    //
    // The value goes back the way the sale was paid (bagiRetur): first it lowers what the sale still
    // owes on kasbon, then it gives back the sale's points in proportion, and the rest is cash handed
    // over. The kasbon part stops short of leaving more points discount on the sale than its remaining
    // lines are worth, so the sale's grand_total, which drops by the kasbon and cash parts (the points
    // part never was revenue), never goes below 0, and returning every line gives back every point.
    // The goods go back by the base units per unit the line was sold with.
    bool prosesRetur(qint64 idBarang, qint64 idDetail, qint64 idTransaksi, const QString& noFaktur,
                     double hargaJual, double qty, QString* error = nullptr);

    // What a return works from, as whole Rupiah read from the sale and its earlier returns.
    struct DasarRetur {
        Rupiah nilai;                // this return's value: quantity x the line's price
        Rupiah sisaKasbonPenjualan;  // the sale's kasbon not yet taken back by earlier returns
        Rupiah kasbonMember;         // what the member owes now (0 without a member)
        Rupiah diskonPoin;           // what the sale's points paid
        qint64 poinDipakai = 0;      // and how many points that was
        Rupiah nilaiPenjualan;       // the sale's lines before any return
        Rupiah nilaiReturSebelumnya;
        Rupiah bagianPoinSebelumnya;
        qint64 poinKembaliSebelumnya = 0;
    };
    // How one return's value goes back: kasbon + bagianPoin + tunai = nilai.
    struct BagianRetur {
        Rupiah kasbon;      // the member's kasbon lowered, never below 0
        Rupiah bagianPoin;  // the points' share of the value
        qint64 poin = 0;    // points given back
        Rupiah tunai;       // cash handed back from the drawer
    };
    static BagianRetur bagiRetur(const DasarRetur& dasar);
    // Points spent on a sale stored before the sale kept them in their own columns: read from the note
    // the payment appends ("[Tukar 250 Poin = Diskon Rp 25.000]"); none when there is no such note.
    static std::optional<QPair<qint64, Rupiah>> poinDariCatatan(const QString& catatan);

    // The analytics page's five views (bodies in laporan_analitik.cpp). Each gives the rows of its
    // date()-comparing statement; the period is a range on the stored text, widened by a few days
    // for texts whose date() differs from their first ten characters (a zone suffix, a day past the
    // month's end), and the statement's own date() condition then keeps exactly its rows.
    // tanggal_format, total_omset per day with sales, in date order.
    std::optional<QList<QVariantMap>> getTrenOmset(const QString& tanggalAwal, const QString& tanggalAkhir);
    // The ten best items by name: nama_barang, isi_dus, isi_pak, satuan_dasar, total_qty (base units),
    // total_omset; urutan "omset" orders by revenue, anything else by quantity.
    std::optional<QList<QVariantMap>> getTopBarang(const QString& tanggalAwal, const QString& tanggalAkhir,
                                                   const QString& urutan);
    // jam (two characters of the stored time), total_trx, in hour order.
    std::optional<QList<QVariantMap>> getJamSibuk(const QString& tanggalAwal, const QString& tanggalAkhir);
    // The ten best members by the name on the sale, walk-in names left out: nama_member, total_kunjungan,
    // total_belanja; urutan "kunjungan" orders by visits, anything else by spending.
    std::optional<QList<QVariantMap>> getTopMember(const QString& tanggalAwal, const QString& tanggalAkhir,
                                                   const QString& urutan);
    // Every member owing kasbon, largest first: nama_penunggak, total_tunggakan and the date of the oldest
    // sale paid for less than its total (NULL when there is none).
    std::optional<QList<QVariantMap>> getAnalisaKasbon();

    // The upper bound of a date range: all texts below it and at or above the date start with a date
    // not after it ("2025-03-09" -> "2025-03-0:").
    static QString batasAtas(const QString& tanggal);
    // A stored date-time; a date alone is midnight. Invalid when it does not parse.
    static QDateTime parseTanggal(const QString& text);
    // "7/3/2025, 09:05" and "7/3/2025\n09:05"; "-" when the text does not parse.
    static QString formatTanggalLengkap(const QString& text);
    static QString formatTanggalSingkat(const QString& text);
    // "EXP-00042": an expense's number.
    static QString noPengeluaran(qint64 id);

    // The return dialog's field, read by the one quantity reader ("2,5" as the dialog fills it in, or
    // "2.5"): above 0 and at most maks; anything else (text, 0, a negative number, more than the
    // line) gives nothing.
    static std::optional<double> jumlahRetur(const QString& text, double maks);
    // What the return dialog shows when jumlahRetur gives nothing.
    static const QString kJumlahReturTidakValid;

    // The period chips: start and end of "Hari Ini", "Minggu Ini", "Bulan Ini" for a day.
    static QPair<QDate, QDate> periode(const QString& label, const QDate& hariIni);

private:
    LaporanController() = default;
    // The cost of goods sold of one till's sales whose time lies in [awal, batas).
    static double hppKomputer(const QString& awal, const QString& batas, const QString& komputer);
};
