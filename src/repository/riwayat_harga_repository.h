#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

#include "database/database.h"

// The price history of the items and the queue of shelf labels to print. Every writer of an item's
// selling prices or cost (the item form, the item import, a purchase) hands the stored figures it
// replaced and the new ones to catat() inside its own transaction; an item whose selling price changed
// joins the label queue, and printing its label takes it out. Calls throw DatabaseError.
class RiwayatHargaRepository {
public:
    struct Entry {
        qint64 id = 0;
        qint64 idBarang = 0;
        QString kolom;  // the barang column, e.g. "harga_dasar_ecer"
        double hargaLama = 0;
        double hargaBaru = 0;
        QString sumber;    // "Form Barang", "Import CSV", "Pembelian B-..."
        QString namaUser;  // who was logged in
        QString createdAt;
    };
    struct Antrian {
        qint64 idBarang = 0;
        QString createdAt;
    };

    // The cost and the nine selling prices, in the item form's order.
    static const QStringList& kolomHarga();
    static bool kolomJual(const QString& kolom);  // a selling price (every one but the cost)
    // How a column is named on screen: "Harga Modal", "Ecer Pcs", "Warung Pak", ...
    static QString namaKolom(const QString& kolom);

    // The stored price columns of one item (an empty map when it is not stored).
    static QVariantMap hargaTersimpan(Database& db, qint64 idBarang);
    // One history row per price column present in `baru` whose whole-Rupiah value differs from `lama`
    // (a column missing from `lama` counts as 0), by the logged-in user at `waktu`; when a selling price
    // changed the item joins the label queue. Returns the rows written.
    static int catat(Database& db, qint64 idBarang, const QVariantMap& lama, const QVariantMap& baru,
                     const QString& sumber, const QString& waktu);
    // Puts the item in the label queue (an item already there keeps its place).
    static void antrikan(Database& db, qint64 idBarang, const QString& waktu);
    // A newly stored item needs its first shelf label: queued when it has a selling price above 0.
    static void antrikanBaru(Database& db, qint64 idBarang, const QVariantMap& values, const QString& waktu);

    // An item's history, newest first, a page at a time: the rows older than `sebelumId` when given.
    static QList<Entry> halaman(qint64 idBarang, std::optional<qint64> sebelumId, int limit);

    // The queue in item order, a page at a time: the items after `setelahId` when given. Items deleted
    // since they were queued are left out.
    static QList<Antrian> antrianHalaman(std::optional<qint64> setelahId, int limit);
    static qint64 jumlahAntrian();
    // Takes printed items out of the queue; returns how many left it.
    static int keluarkan(const QList<qint64>& ids);
};
