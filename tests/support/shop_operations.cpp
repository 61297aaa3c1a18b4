#include "support/shop_operations.h"

#include <QSet>
#include <cmath>

#include "core/platform/clock.h"
#include "database/database_helper.h"
#include "models/cart_item_model.h"
#include "modules/barang/controller/barang_controller.h"
#include "modules/kasbon/controller/kasbon_controller.h"
#include "modules/kasir/controller/kasir_controller.h"
#include "modules/member/controller/member_controller.h"
#include "modules/pembelian/controller/pembelian_controller.h"
#include "modules/stok/controller/stok_controller.h"
#include "modules/supplier/controller/supplier_controller.h"

namespace ShopOperations {
namespace {

Database& db() {
    return DatabaseHelper::instance().database();
}

QList<BarangModel> storedItems() {
    QList<BarangModel> items;
    for (const QVariantMap& row : db().query(QStringLiteral("barang"), {}, {}, QStringLiteral("id")))
        items.append(BarangModel::fromMap(row));
    return items;
}

QList<MemberModel> storedMembers(const QString& where = {}) {
    QList<MemberModel> members;
    for (const QVariantMap& row : db().query(QStringLiteral("members"), where, {}, QStringLiteral("no_wa")))
        members.append(MemberModel::fromMap(row));
    return members;
}

QList<SupplierModel> storedSuppliers(const QString& where = {}) {
    QList<SupplierModel> suppliers;
    for (const QVariantMap& row : db().query(QStringLiteral("supplier"), where, {}, QStringLiteral("id")))
        suppliers.append(SupplierModel::fromMap(row));
    return suppliers;
}

template <typename T>
const T& any(QRandomGenerator& rng, const QList<T>& list) {
    return list.at(rng.bounded(int(list.size())));
}

// A line of the item in one of its units: the base unit, "Pak" or "Dus" when it has them.
CartItemModel randomLine(QRandomGenerator& rng, const BarangModel& item) {
    CartItemModel line;
    line.barang = item;
    line.satuan = item.satuanDasar;
    line.pengali = 1;
    const int unit = rng.bounded(3);
    if (unit == 1 && item.isiPakRcg > 0) {
        line.satuan = QStringLiteral("Pak");
        line.pengali = item.isiPakRcg;
    } else if (unit == 2 && item.isiDus > 0) {
        line.satuan = QStringLiteral("Dus");
        line.pengali = item.isiDus;
    }
    // Now and then half a base unit: fractions are allowed and must add up exactly too.
    line.qty = line.pengali == 1 && rng.bounded(5) == 0 ? 0.5 : 1 + rng.bounded(4);
    return line;
}

std::optional<Done> penjualan(QRandomGenerator& rng, bool kredit) {
    const QList<BarangModel> items = storedItems();
    const QList<MemberModel> members = storedMembers();
    if (items.isEmpty() || (kredit && members.isEmpty()))
        return std::nullopt;
    std::optional<MemberModel> member;
    if (kredit || rng.bounded(2))
        member = any(rng, members);

    SimpanTransaksiInput in;
    in.member = member;
    const int count = 1 + rng.bounded(3);
    for (int i = 0; i < count; ++i) {
        CartItemModel line = randomLine(rng, any(rng, items));
        line.harga = KasirController::hargaByMember(line.barang, line.satuan, member ? &*member : nullptr);
        if (line.harga > 0)
            in.items.append(line);
    }
    if (in.items.isEmpty())
        return std::nullopt;
    for (const CartItemModel& line : in.items)
        in.total += line.subtotal();

    Done done;
    done.kind = QStringLiteral("KSR");
    if (kredit) {
        // Nothing down, or part of the bill in cash.
        in.bayar = std::floor(in.total * rng.bounded(3) / 4.0);
        if (in.bayar >= in.total)
            return std::nullopt;
        done.kasbonDelta[member->noWa] += in.total - in.bayar;
    } else {
        in.bayar = in.total + 1000.0 * rng.bounded(4);
        if (member && member->kasbon > 0 && in.bayar > in.total && rng.bounded(2)) {
            in.bayarKasbonDariKembalian = true;
            done.kasbonDelta[member->noWa] -= std::min(member->kasbon, in.bayar - in.total);
        }
    }
    in.kembalian = in.bayar - in.total;

    SimpanTransaksiResult result;
    if (!KasirController::instance().simpanTransaksi(in, &result))
        return std::nullopt;
    done.ref = result.noFaktur;
    for (const CartItemModel& line : in.items)
        done.stokDelta[*line.barang.id] -= line.baseQty();
    return done;
}

std::optional<Done> pembelian(QRandomGenerator& rng) {
    const QList<BarangModel> items = storedItems();
    const QList<SupplierModel> suppliers = storedSuppliers();
    if (items.isEmpty() || suppliers.isEmpty())
        return std::nullopt;
    QList<CartItemModel> lines;
    const int count = 1 + rng.bounded(3);
    double total = 0;
    for (int i = 0; i < count; ++i) {
        CartItemModel line = randomLine(rng, any(rng, items));
        line.harga = 100.0 * (1 + rng.bounded(50)) * line.pengali;
        total += line.subtotal();
        lines.append(line);
    }
    const bool tempo = rng.bounded(2);
    const SupplierModel supplier = any(rng, suppliers);
    const double bayar = tempo ? std::floor(total * rng.bounded(3) / 4.0) : total;

    Done done;
    done.kind = QStringLiteral("BLI");
    if (!PembelianController::instance().simpanPembelian(lines, QStringLiteral("uji"), tempo, supplier, bayar,
                                                         total, nullptr, &done.ref))
        return std::nullopt;
    for (const CartItemModel& line : lines)
        done.stokDelta[*line.barang.id] += line.qty * line.pengali;
    const double sisa = PembelianController::sisaHutang(tempo, bayar, total);
    if (sisa > 0)
        done.hutangDelta[*supplier.id] += sisa;
    return done;
}

std::optional<Done> penyesuaian(QRandomGenerator& rng) {
    const QList<BarangModel> items = storedItems();
    if (items.isEmpty())
        return std::nullopt;
    const BarangModel item = any(rng, items);
    static const QStringList aksi{QStringLiteral("Masuk"), QStringLiteral("Keluar"),
                                  QStringLiteral("Opname")};
    const QString a = any(rng, aksi);
    const QString satuan = any(rng, StokController::satuanPilihan(&item));
    const double qty = 1 + rng.bounded(20);
    if (!StokController::instance().prosesStok(item, a, satuan, qty))
        return std::nullopt;
    Done done;
    done.kind = QStringLiteral("ADJ");
    done.ref = db().scalar(QStringLiteral("SELECT no_transaksi FROM riwayat_stok ORDER BY id DESC LIMIT 1"))
                   .toString();
    const double base = qty * item.factorForLabel(satuan);
    if (a == QLatin1String("Opname"))
        done.stokSet[*item.id] = base;
    else
        done.stokDelta[*item.id] = a == QLatin1String("Masuk") ? base : -base;
    return done;
}

// A payment of a debt: all of it now and then, else a whole part of it (at least 1).
double bagianDari(QRandomGenerator& rng, double hutang) {
    return rng.bounded(3) == 0 ? hutang : std::max(1.0, std::floor(hutang * (1 + rng.bounded(9)) / 10));
}

std::optional<Done> bayarKasbon(QRandomGenerator& rng) {
    const QList<MemberModel> debtors = storedMembers(QStringLiteral("kasbon > 0"));
    if (debtors.isEmpty())
        return std::nullopt;
    const MemberModel member = any(rng, debtors);
    const double nominal = bagianDari(rng, member.kasbon);
    PembayaranKasbon result;
    if (!KasbonController::instance().bayarKasbon(member.noWa, nominal, &result))
        return std::nullopt;
    Done done;
    done.kind = QStringLiteral("CCL");
    done.ref = result.noRef;
    done.kasbonDelta[member.noWa] = -nominal;
    return done;
}

std::optional<Done> bayarHutangSupplier(QRandomGenerator& rng) {
    const QList<SupplierModel> owed = storedSuppliers(QStringLiteral("hutang > 0"));
    if (owed.isEmpty())
        return std::nullopt;
    const SupplierModel supplier = any(rng, owed);
    const double amount = bagianDari(rng, supplier.hutang);
    if (!SupplierController::instance().bayarHutang(*supplier.id, amount))
        return std::nullopt;
    Done done;
    done.kind = QStringLiteral("BYR");
    done.ref =
        db().scalar(QStringLiteral("SELECT no_ref FROM riwayat_hutang_supplier ORDER BY id DESC LIMIT 1"))
            .toString();
    done.hutangDelta[*supplier.id] = -amount;
    return done;
}

std::optional<Done> pengeluaran(QRandomGenerator& rng) {
    const QString keterangan = QStringLiteral("Biaya %1").arg(Clock::instance().now().toMSecsSinceEpoch());
    if (!KasbonController::instance().simpanPengeluaran(keterangan, 1000.0 * (1 + rng.bounded(50))))
        return std::nullopt;
    Done done;
    done.kind = QStringLiteral("EXP");
    done.ref = keterangan;
    return done;
}

BarangModel newItem(QRandomGenerator& rng, const QString& kode) {
    BarangModel b;
    b.kodeItem = kode;
    b.namaBarang = QStringLiteral("Barang ") + kode;
    b.satuanDasar = rng.bounded(2) ? QStringLiteral("PCS") : QStringLiteral("Btl");
    const double harga = 500.0 * (1 + rng.bounded(20));
    b.hargaModal = harga - 100;
    b.hargaDasarEcer = harga;
    b.hargaDasarWarung = rng.bounded(2) ? harga - 50 : 0;
    b.hargaDasarGrosir = rng.bounded(2) ? harga - 100 : 0;
    if (rng.bounded(2)) {
        b.isiPakRcg = 6 + rng.bounded(6);
        b.hargaPakEcer = harga * b.isiPakRcg - 500;
    }
    if (rng.bounded(2)) {
        b.isiDus = 24;
        b.hargaDusEcer = harga * 24 - 2000;
        b.hargaDusGrosir = harga * 24 - 3000;
    }
    b.stok = rng.bounded(4) ? rng.bounded(100) : 0;
    return b;
}

std::optional<Done> barangBaru(QRandomGenerator& rng) {
    // A few dozen items mix the writes well enough; more would only make every step read more.
    if (db().scalar(QStringLiteral("SELECT COUNT(*) FROM barang")).toInt() >= 40)
        return std::nullopt;
    const QString kode = QStringLiteral("N%1").arg(Clock::instance().now().toMSecsSinceEpoch());
    const BarangModel b = newItem(rng, kode);
    if (!BarangController::instance().insertBarang(b))
        return std::nullopt;
    Done done;
    done.kind = QStringLiteral("ITEM");
    done.ref = kode;
    const qint64 id =
        db().scalar(QStringLiteral("SELECT id FROM barang WHERE kode_item = ?"), {kode}).toLongLong();
    done.stokSet[id] = b.stok;
    return done;
}

}  // namespace

const QList<Operation>& all() {
    static const QList<Operation> operations{
        {"penjualan tunai", 30, [](QRandomGenerator& rng) { return penjualan(rng, false); }},
        {"penjualan kasbon", 12, [](QRandomGenerator& rng) { return penjualan(rng, true); }},
        {"pembelian", 12, pembelian},
        {"penyesuaian stok", 10, penyesuaian},
        {"bayar kasbon", 10, bayarKasbon},
        {"bayar hutang supplier", 6, bayarHutangSupplier},
        {"pengeluaran", 5, pengeluaran},
        {"barang baru", 2, barangBaru},
    };
    return operations;
}

int envOr(const char* name, int fallback) {
    return qEnvironmentVariableIsSet(name) ? qEnvironmentVariableIntValue(name) : fallback;
}

quint32 seedFromEnv(const char* name) {
    return qEnvironmentVariableIsSet(name) ? quint32(qEnvironmentVariable(name).toUInt())
                                           : QRandomGenerator::global()->generate();
}

int pick(QRandomGenerator& rng) {
    int total = 0;
    for (const Operation& op : all())
        total += op.weight;
    int n = rng.bounded(total);
    for (int i = 0; i < all().size(); ++i) {
        n -= all().at(i).weight;
        if (n < 0)
            return i;
    }
    return 0;
}

void seedShop() {
    QRandomGenerator rng(7);
    for (int i = 1; i <= 12; ++i)
        BarangController::instance().insertBarang(
            newItem(rng, QStringLiteral("B%1").arg(i, 3, 10, QLatin1Char('0'))));
    static const QStringList kategori{QStringLiteral("Ecer"), QStringLiteral("Warung"),
                                      QStringLiteral("Grosir")};
    for (int i = 1; i <= 6; ++i) {
        MemberModel m;
        m.noWa = QStringLiteral("08130000000%1").arg(i);
        m.nama = QStringLiteral("Pelanggan %1").arg(i);
        m.kategori = kategori.at(i % 3);
        m.limitKasbon = 1000000;
        MemberController::instance().insertMember(m);
    }
    for (int i = 1; i <= 3; ++i) {
        SupplierModel s;
        s.nama = QStringLiteral("Pemasok %1").arg(i);
        s.noWa = QStringLiteral("08220000000%1").arg(i);
        SupplierController::instance().addSupplier(s);
    }
}

}  // namespace ShopOperations

namespace ShopInvariants {
namespace {

Database& db() {
    return DatabaseHelper::instance().database();
}

bool same(double a, double b) {
    return std::fabs(a - b) < 0.001;
}

// key -> number, from a two-column query.
QHash<QString, double> sums(const QString& sql) {
    QHash<QString, double> out;
    for (const QVariantMap& row : db().rawQuery(sql))
        out.insert(row.value(QStringLiteral("k")).toString(), row.value(QStringLiteral("v")).toDouble());
    return out;
}

void orphans(QStringList& faults, const QString& what, const QString& sql) {
    const qint64 n = db().scalar(sql).toLongLong();
    if (n != 0)
        faults << QStringLiteral("%1: %2").arg(what).arg(n);
}

// Headers against their lines and their ledger rows: (no_faktur, total_item) rows.
void documentsWhole(QStringList& faults, const QString& what, const QString& headers,
                    const QHash<QString, double>& lines, const QHash<QString, double>& ledger) {
    for (const QVariantMap& row : db().rawQuery(headers)) {
        const QString ref = row.value(QStringLiteral("k")).toString();
        const double items = row.value(QStringLiteral("v")).toDouble();
        if (items < 1 || !same(lines.value(ref), items) || !same(ledger.value(ref), items))
            faults << QStringLiteral(
                          "%1 %2 tidak utuh: %3 baris tercatat, %4 baris detail, %5 baris kartu stok")
                          .arg(what, ref)
                          .arg(items)
                          .arg(lines.value(ref))
                          .arg(ledger.value(ref));
    }
}

}  // namespace

QStringList checkAll() {
    QStringList faults;
    const QString integrity = db().scalar(QStringLiteral("PRAGMA integrity_check")).toString();
    if (integrity != QLatin1String("ok"))
        faults << QStringLiteral("integrity_check: ") + integrity;

    documentsWhole(faults, QStringLiteral("Penjualan"),
                   QStringLiteral("SELECT no_faktur AS k, total_item AS v FROM transaksi"),
                   sums(QStringLiteral("SELECT t.no_faktur AS k, COUNT(*) AS v FROM detail_transaksi d "
                                       "JOIN transaksi t ON t.id = d.id_transaksi GROUP BY t.id")),
                   sums(QStringLiteral("SELECT no_transaksi AS k, COUNT(*) AS v FROM riwayat_stok "
                                       "WHERE jenis_transaksi = 'KSR' GROUP BY no_transaksi")));
    documentsWhole(
        faults, QStringLiteral("Pembelian"),
        QStringLiteral("SELECT no_faktur AS k, total_item AS v FROM pembelian"),
        sums(QStringLiteral("SELECT no_faktur AS k, COUNT(*) AS v FROM detail_pembelian GROUP BY no_faktur")),
        sums(QStringLiteral("SELECT no_transaksi AS k, COUNT(*) AS v FROM riwayat_stok "
                            "WHERE jenis_transaksi = 'BLI' GROUP BY no_transaksi")));
    orphans(
        faults, QStringLiteral("Detail penjualan tanpa penjualan"),
        QStringLiteral(
            "SELECT COUNT(*) FROM detail_transaksi WHERE id_transaksi NOT IN (SELECT id FROM transaksi)"));
    orphans(faults, QStringLiteral("Detail pembelian tanpa pembelian"),
            QStringLiteral("SELECT COUNT(*) FROM detail_pembelian WHERE no_faktur NOT IN (SELECT no_faktur "
                           "FROM pembelian)"));
    orphans(faults, QStringLiteral("Kartu stok KSR tanpa penjualan"),
            QStringLiteral("SELECT COUNT(*) FROM riwayat_stok WHERE jenis_transaksi = 'KSR' "
                           "AND no_transaksi NOT IN (SELECT no_faktur FROM transaksi)"));
    orphans(faults, QStringLiteral("Kartu stok BLI tanpa pembelian"),
            QStringLiteral("SELECT COUNT(*) FROM riwayat_stok WHERE jenis_transaksi = 'BLI' "
                           "AND no_transaksi NOT IN (SELECT no_faktur FROM pembelian)"));
    orphans(faults, QStringLiteral("Pembayaran kasbon tanpa member"),
            QStringLiteral(
                "SELECT COUNT(*) FROM riwayat_kasbon WHERE id_member NOT IN (SELECT no_wa FROM members)"));
    orphans(faults, QStringLiteral("Pembayaran hutang tanpa supplier"),
            QStringLiteral("SELECT COUNT(*) FROM riwayat_hutang_supplier WHERE id_supplier NOT IN (SELECT id "
                           "FROM supplier)"));

    // Stock against the newest ledger row; an item with no row at all holds nothing.
    for (const QVariantMap& row : db().rawQuery(
             QStringLiteral("SELECT b.kode_item AS kode, b.stok AS stok, (SELECT r.saldo FROM riwayat_stok r "
                            "WHERE r.id_barang = b.id ORDER BY r.id DESC LIMIT 1) AS saldo FROM barang b"))) {
        const double stok = row.value(QStringLiteral("stok")).toDouble();
        const double saldo = row.value(QStringLiteral("saldo")).toDouble();
        if (stok != saldo)
            faults << QStringLiteral("Stok %1 = %2, saldo kartu stok terakhir = %3")
                          .arg(row.value(QStringLiteral("kode")).toString())
                          .arg(stok)
                          .arg(saldo);
    }

    const QHash<QString, double> kredit =
        sums(QStringLiteral("SELECT id_member AS k, SUM(grand_total - bayar) AS v FROM transaksi "
                            "WHERE id_member IS NOT NULL AND bayar < grand_total GROUP BY id_member"));
    const QHash<QString, double> bayarKasbon = sums(QStringLiteral(
        "SELECT id_member AS k, SUM(nominal_bayar) AS v FROM riwayat_kasbon GROUP BY id_member"));
    for (const QVariantMap& row : db().rawQuery(QStringLiteral("SELECT no_wa, kasbon FROM members"))) {
        const QString noWa = row.value(QStringLiteral("no_wa")).toString();
        const double expected = kredit.value(noWa) - bayarKasbon.value(noWa);
        if (!same(row.value(QStringLiteral("kasbon")).toDouble(), expected))
            faults << QStringLiteral("Kasbon %1 = %2, sisa kredit - pembayaran = %3")
                          .arg(noWa)
                          .arg(row.value(QStringLiteral("kasbon")).toDouble(), 0, 'f', 2)
                          .arg(expected, 0, 'f', 2);
    }

    const QHash<QString, double> tempo =
        sums(QStringLiteral("SELECT id_supplier AS k, SUM(sisa_hutang) AS v FROM pembelian WHERE id_supplier "
                            "IS NOT NULL GROUP BY id_supplier"));
    const QHash<QString, double> bayarHutang =
        sums(QStringLiteral("SELECT id_supplier AS k, SUM(nominal_bayar) AS v FROM riwayat_hutang_supplier "
                            "GROUP BY id_supplier"));
    for (const QVariantMap& row : db().rawQuery(QStringLiteral("SELECT id, hutang FROM supplier"))) {
        const QString id = row.value(QStringLiteral("id")).toString();
        const double expected = tempo.value(id) - bayarHutang.value(id);
        if (!same(row.value(QStringLiteral("hutang")).toDouble(), expected))
            faults << QStringLiteral("Hutang supplier %1 = %2, sisa pembelian tempo - pembayaran = %3")
                          .arg(id)
                          .arg(row.value(QStringLiteral("hutang")).toDouble(), 0, 'f', 2)
                          .arg(expected, 0, 'f', 2);
    }
    return faults;
}

QStringList checkStored(const QString& kind, const QString& ref) {
    auto exists = [&](const QString& sql) { return db().scalar(sql, {ref}).isValid(); };
    bool stored = false;
    if (kind == QLatin1String("KSR")) {
        const QVariant items =
            db().scalar(QStringLiteral("SELECT total_item FROM transaksi WHERE no_faktur = ?"), {ref});
        const qint64 lines =
            db().scalar(QStringLiteral("SELECT COUNT(*) FROM detail_transaksi d JOIN transaksi t "
                                       "ON t.id = d.id_transaksi WHERE t.no_faktur = ?"),
                        {ref})
                .toLongLong();
        // Through the lines' items, so that the item index finds the rows instead of a full scan.
        const qint64 ledger =
            db().scalar(QStringLiteral(
                            "SELECT COUNT(*) FROM riwayat_stok WHERE no_transaksi = ? AND jenis_transaksi = "
                            "'KSR' AND id_barang IN (SELECT d.id_barang FROM detail_transaksi d JOIN "
                            "transaksi t ON t.id = d.id_transaksi WHERE t.no_faktur = ?)"),
                        {ref, ref})
                .toLongLong();
        stored = items.isValid() && items.toLongLong() >= 1 && lines == items.toLongLong() && ledger == lines;
    } else if (kind == QLatin1String("BLI")) {
        const QVariant items =
            db().scalar(QStringLiteral("SELECT total_item FROM pembelian WHERE no_faktur = ?"), {ref});
        const qint64 lines =
            db().scalar(QStringLiteral("SELECT COUNT(*) FROM detail_pembelian WHERE no_faktur = ?"), {ref})
                .toLongLong();
        const qint64 ledger =
            db().scalar(QStringLiteral(
                            "SELECT COUNT(*) FROM riwayat_stok WHERE no_transaksi = ? AND jenis_transaksi = "
                            "'BLI' AND id_barang IN (SELECT CAST(id_barang AS INTEGER) FROM detail_pembelian "
                            "WHERE no_faktur = ?)"),
                        {ref, ref})
                .toLongLong();
        stored = items.isValid() && items.toLongLong() >= 1 && lines == items.toLongLong() && ledger == lines;
    } else if (kind == QLatin1String("ADJ")) {
        stored = exists(QStringLiteral("SELECT 1 FROM riwayat_stok WHERE no_transaksi = ?"));
    } else if (kind == QLatin1String("CCL")) {
        stored = exists(QStringLiteral("SELECT 1 FROM riwayat_kasbon WHERE no_ref = ?"));
    } else if (kind == QLatin1String("BYR")) {
        stored = exists(QStringLiteral("SELECT 1 FROM riwayat_hutang_supplier WHERE no_ref = ?"));
    } else if (kind == QLatin1String("EXP")) {
        stored = exists(QStringLiteral("SELECT 1 FROM pengeluaran WHERE keterangan = ?"));
    } else if (kind == QLatin1String("ITEM")) {
        stored = exists(QStringLiteral("SELECT 1 FROM barang WHERE kode_item = ?"));
    }
    if (stored)
        return {};
    return {QStringLiteral("%1 %2 dikonfirmasi tetapi tidak tersimpan utuh").arg(kind, ref)};
}

QStringList checkSaleTotal(const QString& noFaktur, double diskon) {
    const auto rows = db().rawQuery(
        QStringLiteral("SELECT t.grand_total AS total, (SELECT SUM(subtotal) FROM detail_transaksi d "
                       "WHERE d.id_transaksi = t.id) AS lines FROM transaksi t WHERE t.no_faktur = ?"),
        {noFaktur});
    if (rows.isEmpty())
        return {QStringLiteral("Penjualan %1 tidak ada").arg(noFaktur)};
    const double total = rows.first().value(QStringLiteral("total")).toDouble();
    const double lines = rows.first().value(QStringLiteral("lines")).toDouble();
    if (same(total, lines - diskon))
        return {};
    return {QStringLiteral("Penjualan %1: grand_total %2, jumlah subtotal %3 - diskon %4")
                .arg(noFaktur)
                .arg(total)
                .arg(lines)
                .arg(diskon)};
}

}  // namespace ShopInvariants
