#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <optional>

#include "core/util/rupiah.h"

// One line of a receipt, copied from the cart as it was stored.
struct StrukItem {
    QString nama;
    double qty = 0;
    QString satuan;
    double harga = 0;
    double diskon = 0;

    // The line's amount as the sale stored it (see CartItemModel::subtotal).
    double subtotal() const { return Rupiah::line(harga - diskon, qty).toDouble(); }
};

// The member of a sale with the figures from before the sale; the receipt works out the new ones.
struct StrukMember {
    QString nama;
    QString noWa;
    double kasbon = 0;
    qint64 poin = 0;
};

// Everything a sale receipt shows, filled by the cashier after the sale is stored, so both receipts
// repeat the stored figures and never read the clock or the database themselves.
struct StrukData {
    // Shop identity, with the fallbacks already applied (isiDataToko).
    QString namaToko;
    QString alamatToko;
    QString noWaToko;
    QString pesanStruk;

    QString noFaktur;
    QDateTime waktu;    // the stored sale time
    QString namaKasir;  // the sale's stored nama_kasir: who rang it up, not who prints it
    QList<StrukItem> items;
    std::optional<StrukMember> member;

    double bayar = 0;        // cash paid
    double diskonPoin = 0;   // points discount
    qint64 poinDipakai = 0;  // points used
    qint64 poinDidapat = 0;  // points earned
    double totalBayar = 0;   // amount due (cart total less the points discount)
    double kembalian = 0;    // change as stored
    bool isKasbon = false;   // stored as a credit sale
    bool bayarKasbonDariKembalian = false;
    double kasbonDibayar = 0;  // credit paid from the change, as stored

    // The shop identity from its settings record, with the fallbacks applied.
    void isiDataToko(const QVariantMap& pengaturan);

    QString tanggal() const;  // dd-MM-yyyy of the sale time
    QString jam() const;      // HH:mm of the sale time
    int totalItem() const { return static_cast<int>(items.size()); }
    double totalQty() const;
    double hutangBaru() const;  // new credit: amount due less cash on a credit sale
    double sisaHutang() const;  // member's credit after the sale, never below 0
    qint64 totalPoin() const;   // member's points after the sale
    // The KASBON section shows for a member on a credit sale or when credit was paid from the change.
    bool adaBagianKasbon() const { return member && (isKasbon || bayarKasbonDariKembalian); }
};
