#pragma once

#include <QList>
#include <QRandomGenerator>
#include <QStringList>

#include "database/database.h"
#include "models/barang_model.h"
#include "models/member_model.h"

// Believable shop data in bulk, for benchmarks and for tests that need a full shop. Header-only so
// that the benchmarks (which do not link the test support library) can use it too.
namespace DemoItems {

// One bare item for a test: a code, a name and, when given, its stock.
inline BarangModel item(const QString& kode, const QString& nama, double stok = 0) {
    BarangModel b;
    b.kodeItem = kode;
    b.namaBarang = nama;
    b.stok = stok;
    return b;
}

// count items with codes BRG000001..., names like "Indomie Goreng 85g 7", a pack of 10 on every
// third item and a carton of 24 or 40 on every second, prices in all tiers and stock 0..499.
inline QList<BarangModel> generate(int count, quint32 seed = 1) {
    static const QStringList brands{"Indomie",  "Sedaap", "Kapal Api", "ABC",       "Gulaku",
                                    "Sania",    "Bimoli", "Aqua",      "Teh Pucuk", "Sari Roti",
                                    "Lifebuoy", "Rinso",  "Pepsodent", "Djarum"};
    static const QStringList products{"Goreng",        "Soto",          "Kopi Susu",   "Kecap Manis",
                                      "Gula Pasir",    "Minyak Goreng", "Air Mineral", "Teh Melati",
                                      "Roti Tawar",    "Sabun Mandi",   "Deterjen",    "Pasta Gigi",
                                      "Beras Premium", "Susu Kental"};
    static const QStringList sizes{"85g", "250ml", "1kg", "600ml", "2L", "500g", "75g", "1,5L"};
    static const QStringList units{"PCS", "PCS", "PCS", "Btl", "Kg", "Sachet"};
    QRandomGenerator rng(seed);
    QList<BarangModel> items;
    items.reserve(count);
    for (int i = 1; i <= count; ++i) {
        BarangModel b;
        b.kodeItem = QStringLiteral("BRG%1").arg(i, 6, 10, QLatin1Char('0'));
        b.namaBarang =
            QStringLiteral("%1 %2 %3 %4")
                .arg(brands.at(rng.bounded(brands.size())), products.at(rng.bounded(products.size())),
                     sizes.at(rng.bounded(sizes.size())))
                .arg(i);
        b.kategori = QStringLiteral("Sembako");
        b.satuanDasar = units.at(rng.bounded(units.size()));
        const double harga = 500.0 * (1 + rng.bounded(60));
        b.hargaModal = harga * 0.85;
        b.hargaDasarEcer = harga;
        b.hargaDasarWarung = harga * 0.97;
        b.hargaDasarGrosir = harga * 0.95;
        if (i % 3 == 0) {
            b.isiPakRcg = 10;
            b.barcodePakRcg = QStringLiteral("899%1").arg(i, 9, 10, QLatin1Char('0'));
            b.hargaPakEcer = harga * 10 * 0.98;
        }
        if (i % 2 == 0) {
            b.isiDus = rng.bounded(2) ? 24 : 40;
            b.barcodeDus = QStringLiteral("898%1").arg(i, 9, 10, QLatin1Char('0'));
            b.hargaDusEcer = harga * b.isiDus * 0.95;
            b.hargaDusGrosir = harga * b.isiDus * 0.9;
        }
        b.stok = rng.bounded(500);
        b.stokMinimal = 5;
        b.createdAt = QStringLiteral("2025-01-01T08:00:00.000");
        items.append(b);
    }
    return items;
}

// count members with numbers 0812xxxxxxxx and mixed categories.
inline QList<MemberModel> generateMembers(int count, quint32 seed = 2) {
    static const QStringList first{"Budi", "Siti", "Andi", "Dewi", "Agus",
                                   "Rina", "Joko", "Wati", "Eko",  "Sri"};
    static const QStringList categories{"Ecer", "Ecer", "Warung", "Grosir"};
    QRandomGenerator rng(seed);
    QList<MemberModel> members;
    members.reserve(count);
    for (int i = 1; i <= count; ++i) {
        MemberModel m;
        m.noWa = QStringLiteral("0812%1").arg(i, 8, 10, QLatin1Char('0'));
        m.nama = QStringLiteral("%1 %2").arg(first.at(rng.bounded(first.size()))).arg(i);
        m.kategori = categories.at(rng.bounded(categories.size()));
        members.append(m);
    }
    return members;
}

// Stores rows in one transaction with one prepared statement (no opening-balance ledger rows: demo
// stock is taken as already there).
inline void store(Database& db, const QString& table, const QList<QVariantMap>& rows) {
    if (rows.isEmpty())
        return;
    QStringList columns = rows.first().keys();
    columns.removeAll(QStringLiteral("id"));
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    QList<QVariantList> args;
    args.reserve(rows.size());
    for (const QVariantMap& row : rows) {
        QVariantList values;
        for (const QString& c : columns)
            values << row.value(c);
        args.append(values);
    }
    db.batch(
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(", "), marks.join(", ")),
        args);
}

inline void storeItems(Database& db, const QList<BarangModel>& items) {
    QList<QVariantMap> rows;
    rows.reserve(items.size());
    for (const auto& b : items)
        rows.append(b.toMap());
    store(db, QStringLiteral("barang"), rows);
}

inline void storeMembers(Database& db, const QList<MemberModel>& members) {
    QList<QVariantMap> rows;
    rows.reserve(members.size());
    for (const auto& m : members)
        rows.append(m.toMap());
    store(db, QStringLiteral("members"), rows);
}

}  // namespace DemoItems
