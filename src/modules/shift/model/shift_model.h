#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>
#include <optional>

#include "core/util/rupiah.h"

// One denomination of the drawer count: its face value and whether it is a note or a coin (1.000
// exists as both).
struct Pecahan {
    Rupiah nilai;
    bool logam = false;

    // "100.000" for a note, "1.000 (logam)" for a coin.
    QString label() const;
    friend bool operator==(const Pecahan& a, const Pecahan& b) = default;

    // The notes and coins a shop counts: 100.000 down to 1.000 in notes, 1.000 down to 100 in coins.
    static QList<Pecahan> bawaan();
    // The shop's own list from its two settings texts (values separated by commas, semicolons or
    // blanks; "." groups digits). A text that is empty or holds anything but positive whole amounts
    // leaves its half of the list as it comes by default, so a typo never loses a denomination.
    static QList<Pecahan> daftar(const QString& kertas, const QString& logam);
};

// How many of one denomination were counted.
struct HitunganPecahan {
    Pecahan pecahan;
    qint64 jumlah = 0;
    Rupiah subtotal() const { return pecahan.nilai * jumlah; }
};

// One shift as stored. status: "BUKA" takes sales, "DIHITUNG" has its count stored and waits for the
// closing, "TUTUP" is closed for good.
struct ShiftModel {
    qint64 id = 0;
    qint64 idUser = 0;
    QString namaKasir;
    QString komputer;
    QString mulai;
    Rupiah modalAwal;
    QString status;
    QString dihitungAt;
    std::optional<Rupiah> uangSeharusnya;
    std::optional<Rupiah> uangDihitung;
    std::optional<Rupiah> selisih;
    QString alasanSelisih;
    QString selesai;
    QString ditutupOleh;
    std::optional<qint64> noZ;

    bool terbuka() const { return status == QLatin1String("BUKA"); }
    bool dihitung() const { return status == QLatin1String("DIHITUNG"); }
    bool tutup() const { return status == QLatin1String("TUTUP"); }

    static ShiftModel fromMap(const QVariantMap& row);
};

// The cash of one shift, each part summed over the rows that carry the shift's id.
struct RincianKas {
    Rupiah modalAwal;
    // Sales: paid less change, less what of it paid kasbon (that part is counted with the deposits).
    Rupiah tunaiPenjualan;
    // Every kasbon payment of the shift, those taken from a sale's change included.
    Rupiah setoranKasbon;
    Rupiah tunaiRetur;  // cash handed back on returns
    Rupiah pengeluaran;
    Rupiah kasMasuk;
    Rupiah kasKeluar;

    // What should be in the drawer.
    Rupiah seharusnya() const {
        return modalAwal + tunaiPenjualan + setoranKasbon - tunaiRetur - pengeluaran + kasMasuk - kasKeluar;
    }
};

// One cash-in or cash-out entry of a shift.
struct KasShift {
    bool masuk = true;
    Rupiah nominal;
    QString alasan;
    QString waktu;
};

// What the X and Z reports show. `kas` is absent when the reader may not see the expected figure yet
// (a cashier before the count is stored); the rest is what the cashier entered or rang up.
struct LaporanShift {
    ShiftModel shift;
    qint64 jumlahTransaksi = 0;
    Rupiah omset;
    QList<KasShift> kasMasukKeluar;
    std::optional<RincianKas> kas;
    QList<HitunganPecahan> hitungan;
    Rupiah koreksi;  // the corrections entered after the closing, summed
};
