#include "support/shop_operations.h"

#include <QSet>
#include <cmath>

#include "core/platform/clock.h"
#include "core/util/csv_writer.h"
#include "core/util/rupiah.h"
#include "database/database_helper.h"
#include "models/cart_item_model.h"
#include "modules/barang/controller/backup_controller.h"
#include "modules/barang/controller/barang_controller.h"
#include "modules/kasbon/controller/kasbon_controller.h"
#include "modules/kasir/controller/kasir_controller.h"
#include "modules/laporan/controller/laporan_controller.h"
#include "modules/member/controller/member_controller.h"
#include "modules/pembelian/controller/pembelian_controller.h"
#include "modules/pengaturan/controller/pengaturan_controller.h"
#include "modules/stok/controller/stok_controller.h"
#include "modules/stok/controller/stok_opname_controller.h"
#include "modules/supplier/controller/supplier_controller.h"
#include "repository/stok_ledger.h"
#include "support/shift_operations.h"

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

// A sale through the payment dialog's figures: points are always earned on the eligible lines, and
// with pakaiPoin a member who has points spends them on the bill, as the switch does (nothing to do
// when the chosen member has none).
std::optional<Done> penjualan(QRandomGenerator& rng, bool kredit, bool pakaiPoin) {
    const QList<BarangModel> items = storedItems();
    const QList<MemberModel> members = storedMembers();
    if (items.isEmpty() || ((kredit || pakaiPoin) && members.isEmpty()))
        return std::nullopt;
    std::optional<MemberModel> member;
    if (kredit || pakaiPoin || rng.bounded(2))
        member = any(rng, members);

    QList<CartItemModel> cart;
    const int count = 1 + rng.bounded(3);
    for (int i = 0; i < count; ++i) {
        CartItemModel line = randomLine(rng, any(rng, items));
        line.harga = KasirController::hargaByMember(line.barang, line.satuan, member ? &*member : nullptr);
        if (line.harga > 0)
            cart.append(line);
    }
    if (cart.isEmpty())
        return std::nullopt;

    PembayaranCalculator calc(cart, member,
                              PengaturanController::instance().getPengaturan().value_or(QVariantMap()),
                              Clock::instance().now());
    if (pakaiPoin) {
        if (!calc.bisaTukarPoin())
            return std::nullopt;
        calc.setPakaiPoin(true);
    }
    const double total = calc.totalTagihan();

    Done done;
    done.kind = QStringLiteral("KSR");
    double bayar = 0;
    bool potongKasbon = false;
    if (kredit) {
        // Nothing down, or part of the bill in cash.
        bayar = std::floor(total * rng.bounded(3) / 4.0);
        if (bayar >= total)
            return std::nullopt;
        done.kasbonDelta[member->noWa] += total - bayar;
    } else {
        bayar = total + 1000.0 * rng.bounded(4);
        if (member && member->kasbon > 0 && bayar > total && rng.bounded(2)) {
            potongKasbon = true;
            done.kasbonDelta[member->noWa] -= std::min(member->kasbon, bayar - total);
        }
    }
    calc.setBayar(bayar);

    SimpanTransaksiInput in;
    in.items = cart;
    in.member = member;
    in.catatan = calc.catatan(QString());
    in.bayarKasbonDariKembalian = potongKasbon;
    in.poinDidapat = calc.poinDidapat();
    in.poinDipakai = calc.poinDipakai();
    in.diskonPoin = calc.diskonPoin();
    in.bayar = calc.bayar();
    in.total = total;
    in.kembalian = in.bayar - in.total;

    SimpanTransaksiResult result;
    if (!KasirController::instance().simpanTransaksi(in, &result))
        return std::nullopt;
    done.ref = result.noFaktur;
    done.diskon = in.diskonPoin;
    if (member)
        done.poinDelta[member->noWa] = in.poinDidapat - in.poinDipakai;
    for (const CartItemModel& line : in.items)
        done.stokDelta[*line.barang.id] -= line.baseQty();
    return done;
}

// A return of part or all of a stored sale line that still has something left, as the reports page's
// return dialog hands it over: the line's item, ids, invoice and price, and a quantity within the line.
// `sale` narrows the sales it picks from (a condition on transaksi t): points sales, credit sales.
//
// The goods come back by the base units the line was sold with, whatever the item holds per pack or
// carton now. The value first lowers what the sale still owes on kasbon, as far as the member owes it:
// that much comes off the member's kasbon. The points given back are taken from the stored return and
// held to the sale's points by the sweep over all returns (ShopInvariants::checkAll).
std::optional<Done> retur(QRandomGenerator& rng, const QString& sale = QStringLiteral("1 = 1")) {
    const QString from =
        QStringLiteral(
            "FROM detail_transaksi d JOIN transaksi t ON t.id = d.id_transaksi WHERE d.qty > 0 AND (%1)")
            .arg(sale);
    const qint64 open = db().scalar(QStringLiteral("SELECT COUNT(*) ") + from).toLongLong();
    if (open == 0)
        return std::nullopt;
    const auto rows = db().rawQuery(
        QStringLiteral(
            "SELECT d.id, d.id_barang, d.id_transaksi, d.qty, d.harga_jual, d.subtotal, d.pengali, "
            "t.no_faktur, t.id_member, t.grand_total, t.bayar ") +
            from + QStringLiteral(" ORDER BY d.id LIMIT 1 OFFSET ?"),
        {qint64(rng.bounded(quint32(open)))});
    if (rows.isEmpty())
        return std::nullopt;
    const QVariantMap line = rows.first();
    const double qty = line.value("qty").toDouble();
    double r = qty;
    if (const int pick = rng.bounded(3); pick == 1 && qty > 1)
        r = 1;
    else if (pick == 2 && qty > 0.5)
        r = 0.5;
    const qint64 idBarang = line.value("id_barang").toLongLong();
    const QString noFaktur = line.value("no_faktur").toString();
    const double harga = line.value("harga_jual").toDouble();

    // The sale's kasbon as stored, less what earlier returns already took back.
    const QVariantMap earlier =
        db().rawQuery(
                QStringLiteral("SELECT SUM(nominal_retur - COALESCE(bagian_poin, 0)) AS turun, "
                               "SUM(COALESCE(bagian_kasbon, 0)) AS kasbon, SUM(COALESCE(bagian_poin, 0)) "
                               "AS poin FROM riwayat_retur WHERE no_faktur = ?"),
                {noFaktur})
            .value(0);
    // The points discount still on the sale, and what its lines are worth before this return.
    const double sisaDiskon =
        db().scalar(QStringLiteral("SELECT COALESCE(diskon_poin, 0) FROM transaksi WHERE no_faktur = ?"),
                    {noFaktur})
            .toDouble() -
        earlier.value("poin").toDouble();
    const double nilaiBaris =
        db().scalar(QStringLiteral("SELECT SUM(subtotal) FROM detail_transaksi WHERE id_transaksi = ?"),
                    {line.value("id_transaksi")})
            .toDouble();
    const double totalAwal = line.value("grand_total").toDouble() + earlier.value("turun").toDouble();
    const double sisaKredit =
        std::max(0.0, totalAwal - line.value("bayar").toDouble()) - earlier.value("kasbon").toDouble();
    const QString noWa = line.value("id_member").toString();
    const double kasbonMember =
        noWa.isEmpty()
            ? 0.0
            : db().scalar(QStringLiteral("SELECT kasbon FROM members WHERE no_wa = ?"), {noWa}).toDouble();
    const double nilai = line.value("subtotal").toDouble() - Rupiah::line(harga, qty - r).toDouble();

    if (!LaporanController::instance().prosesRetur(idBarang, line.value("id").toLongLong(),
                                                   line.value("id_transaksi").toLongLong(), noFaktur, harga,
                                                   r))
        return std::nullopt;
    Done done;
    done.kind = QStringLiteral("RTR");
    const QVariantMap stored =
        db().rawQuery(QStringLiteral("SELECT id, poin_kembali FROM riwayat_retur WHERE no_faktur = ? AND "
                                     "id_barang = ? ORDER BY id DESC LIMIT 1"),
                      {noFaktur, idBarang})
            .value(0);
    done.ref = stored.value("id").toString();
    done.stokDelta[idBarang] = r * line.value("pengali").toDouble();
    if (!noWa.isEmpty()) {
        // Kasbon first, short only of the points the rest of the sale could no longer carry.
        const double poinMinimal = std::clamp(sisaDiskon - (nilaiBaris - nilai), 0.0, nilai);
        done.kasbonDelta[noWa] =
            -std::min({nilai - poinMinimal, std::max(0.0, sisaKredit), std::max(0.0, kasbonMember)});
        done.poinDelta[noWa] = stored.value("poin_kembali").toLongLong();
    }
    return done;
}

// The items page changes an item's pack and carton contents (the shop now buys cartons of 12, not 24)
// while sales of the old cartons are stored.
std::optional<Done> ubahIsi(QRandomGenerator& rng) {
    QList<BarangModel> items = storedItems();
    if (items.isEmpty())
        return std::nullopt;
    BarangModel item = any(rng, items);
    item.isiDus = item.isiDus > 0 ? 6 * (1 + rng.bounded(6)) : 0;
    item.isiPakRcg = item.isiPakRcg > 0 ? 2 + rng.bounded(10) : 0;
    if (!BarangController::instance().updateBarang(item))
        return std::nullopt;
    Done done;
    done.kind = QStringLiteral("ITEM");
    done.ref = item.kodeItem;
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
    // The newest ledger row could be another till's.
    done.ref = StokController::instance().nomorTerakhir();
    const double base = qty * item.pengali(satuan);
    if (a == QLatin1String("Opname"))
        done.stokSet[*item.id] = base;
    else
        done.stokDelta[*item.id] = a == QLatin1String("Masuk") ? base : -base;
    return done;
}

// A stock take of a few items, with a cash sale rung up between the counts and the posting, as a shop
// that stays open while it counts. Each counted item ends at its count carried over what the sale took;
// now and then the uncounted items are set to 0 as well. A session left open by an earlier run (a kill
// in the storm) is given up first.
std::optional<Done> stokOpname(QRandomGenerator& rng) {
    auto& opname = StokOpnameController::instance();
    if (const auto lama = opname.sesiAktif(); lama && !opname.batalkan(lama->id))
        return std::nullopt;
    const QList<BarangModel> items = storedItems();
    if (items.isEmpty())
        return std::nullopt;
    const auto sesi = opname.mulai(StokOpnameController::Lingkup::Semua, QString());
    if (!sesi)
        return std::nullopt;
    QHash<qint64, double> hitung;
    const int count = 1 + rng.bounded(3);
    for (int i = 0; i < count; ++i) {
        const BarangModel& item = any(rng, items);
        const QString satuan = any(rng, StokController::satuanPilihan(&item));
        const double pengali = item.pengali(satuan);
        // A scan that adds, or a correction that sets (0 now and then: the shelf is empty).
        const bool tambah = rng.bounded(3) != 0;
        const double qty = tambah ? 1 + rng.bounded(6) : rng.bounded(8);
        double total = 0;
        if (!opname.hitung(sesi->id, *item.id, qty, pengali, tambah, nullptr, &total))
            return std::nullopt;
        hitung[*item.id] = total;
    }
    // Sold after the counts, before the posting.
    QHash<qint64, double> terjual;
    const BarangModel& dijual = any(rng, items);
    if (dijual.hargaDasarEcer > 0 && rng.bounded(2)) {
        CartItemModel line;
        line.barang = dijual;
        line.qty = 1 + rng.bounded(3);
        line.harga = dijual.hargaDasarEcer;
        line.satuan = dijual.satuanDasar;
        line.pengali = 1;
        SimpanTransaksiInput in;
        in.items = {line};
        in.total = in.bayar = line.subtotal();
        if (KasirController::instance().simpanTransaksi(in))
            terjual[*dijual.id] = line.qty;
    }
    const bool nolkan = rng.bounded(6) == 0;
    QList<qint64> dinolkan;
    if (nolkan)
        for (const QVariantMap& row : db().rawQuery(QStringLiteral("SELECT id FROM barang WHERE stok <> 0")))
            if (!hitung.contains(row.value(QStringLiteral("id")).toLongLong()))
                dinolkan << row.value(QStringLiteral("id")).toLongLong();
    if (!opname.posting(sesi->id, nolkan))
        return std::nullopt;
    Done done;
    done.kind = QStringLiteral("OPN");
    done.ref = sesi->noOpname;
    for (auto it = terjual.cbegin(); it != terjual.cend(); ++it)
        done.stokDelta[it.key()] -= it.value();
    for (auto it = hitung.cbegin(); it != hitung.cend(); ++it)
        done.stokSet[it.key()] = it.value() - terjual.value(it.key());
    for (qint64 id : dinolkan)
        done.stokSet[id] = 0;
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
    done.ref = QStringLiteral("BYR-%1").arg(Clock::instance().now().toMSecsSinceEpoch());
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

// An item file as the settings page imports it: a few stored items with a new stock count (now and
// then none at all) and a new item or two, through the import's own check and writer.
std::optional<Done> imporBarang(QRandomGenerator& rng) {
    const QList<BarangModel> items = storedItems();
    if (items.isEmpty())
        return std::nullopt;
    QList<BarangModel> rows;
    const int count = 1 + rng.bounded(3);
    for (int i = 0; i < count; ++i) {
        BarangModel b = any(rng, items);
        b.stok = rng.bounded(3) == 0 ? 0 : rng.bounded(200);
        rows.append(b);
    }
    if (db().scalar(QStringLiteral("SELECT COUNT(*) FROM barang")).toInt() < 40 && rng.bounded(2))
        rows.append(newItem(rng, QStringLiteral("I%1").arg(Clock::instance().now().toMSecsSinceEpoch())));
    CsvWriter writer(QLatin1Char(','));
    writer.addRow(BarangCsv::columns());
    QHash<QString, double> stok;  // by code: a code twice in one file is refused, so once each
    for (const BarangModel& b : rows) {
        if (stok.contains(b.kodeItem))
            continue;
        stok.insert(b.kodeItem, b.stok);
        const QVariantMap map = b.toMap();
        QStringList fields;
        for (const QString& column : BarangCsv::columns())
            fields << map.value(column).toString();
        writer.addRow(fields);
    }
    const BarangCsv::Plan plan = BarangCsv::read(writer.data());
    if (!plan.ok())
        return std::nullopt;
    QString error;
    const int stored = BackupController::storeBarangRows(db(), plan.rows, &error);
    if (stored != plan.rows.size())
        return std::nullopt;
    Done done;
    done.kind = QStringLiteral("IMP");
    for (auto it = stok.cbegin(); it != stok.cend(); ++it)
        done.stokSet[db().scalar(QStringLiteral("SELECT id FROM barang WHERE kode_item = ?"), {it.key()})
                         .toLongLong()] = it.value();
    done.ref = stok.keys().join(QLatin1Char(','));
    return done;
}

}  // namespace

QString Done::line() const {
    return kind + QLatin1Char('\t') + ref + QLatin1Char('\t') + QString::number(diskon, 'g', 17);
}

Done Done::fromLine(const QString& line) {
    const QStringList parts = line.split(QLatin1Char('\t'));
    Done done;
    done.kind = parts.value(0);
    done.ref = parts.value(1);
    done.diskon = parts.value(2).toDouble();
    return done;
}

const QList<Operation>& all() {
    static const QList<Operation> operations{
        {"penjualan tunai", 26, [](QRandomGenerator& rng) { return penjualan(rng, false, false); }},
        {"penjualan kasbon", 10, [](QRandomGenerator& rng) { return penjualan(rng, true, false); }},
        {"penjualan tunai pakai poin", 4, [](QRandomGenerator& rng) { return penjualan(rng, false, true); }},
        {"penjualan kasbon pakai poin", 2, [](QRandomGenerator& rng) { return penjualan(rng, true, true); }},
        {"pembelian", 12, pembelian},
        {"penyesuaian stok", 10, penyesuaian},
        {"bayar kasbon", 10, bayarKasbon},
        {"bayar hutang supplier", 6, bayarHutangSupplier},
        {"pengeluaran", 5, pengeluaran},
        {"barang baru", 2, barangBaru},
        {"retur", 8, [](QRandomGenerator& rng) { return retur(rng); }},
        {"retur penjualan pakai poin", 4,
         [](QRandomGenerator& rng) { return retur(rng, QStringLiteral("t.poin_dipakai > 0")); }},
        {"retur penjualan kasbon", 4,
         [](QRandomGenerator& rng) { return retur(rng, QStringLiteral("t.bayar < t.grand_total")); }},
        {"ubah isi pak dan dus", 3, ubahIsi},
        {"impor barang", 2, imporBarang},
        {"stock opname", 3, stokOpname},
        {"buka shift", 5, ShiftOperations::buka},
        {"kas masuk/keluar shift", 3, ShiftOperations::kas},
        {"hitung laci shift", 5, ShiftOperations::hitung},
        {"tutup shift", 8, ShiftOperations::tutup},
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

void seedShop(int items, int members, int suppliers) {
    // Points are earned on every few thousand Rupiah and can be spent at any time of any run.
    PengaturanController::instance().updatePengaturan(
        {{QStringLiteral("kelipatan_poin"), 5000.0},
         {QStringLiteral("nilai_tukar_poin"), 100.0},
         {QStringLiteral("tgl_awal_tukar"), QStringLiteral("2000-01-01")},
         {QStringLiteral("tgl_akhir_tukar"), QStringLiteral("2099-12-31")}});
    QRandomGenerator rng(7);
    for (int i = 1; i <= items; ++i)
        BarangController::instance().insertBarang(
            newItem(rng, QStringLiteral("B%1").arg(i, 3, 10, QLatin1Char('0'))));
    static const QStringList kategori{QStringLiteral("Ecer"), QStringLiteral("Warung"),
                                      QStringLiteral("Grosir")};
    for (int i = 1; i <= members; ++i) {
        MemberModel m;
        m.noWa = QStringLiteral("08130000000%1").arg(i);
        m.nama = QStringLiteral("Pelanggan %1").arg(i);
        m.kategori = kategori.at(i % 3);
        m.limitKasbon = 1000000;
        MemberController::instance().insertMember(m);
    }
    for (int i = 1; i <= suppliers; ++i) {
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
    // The file's own check of its pages; a server keeps its pages itself.
    if (db().mesin() == Mesin::SQLite) {
        const QString integrity = db().scalar(QStringLiteral("PRAGMA integrity_check")).toString();
        if (integrity != QLatin1String("ok"))
            faults << QStringLiteral("integrity_check: ") + integrity;
    }
    faults += ShiftOperations::checkAll();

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

    // A return is its row and its "Retur" ledger row, written with one timestamp; the sale's line and
    // totals shrink with it (checked by the totals below).
    orphans(
        faults, QStringLiteral("Retur tanpa baris kartu stok"),
        QStringLiteral("SELECT COUNT(*) FROM riwayat_retur r WHERE NOT EXISTS (SELECT 1 FROM riwayat_stok s "
                       "WHERE s.jenis_transaksi = 'Retur' AND s.no_transaksi = r.no_faktur "
                       "AND s.id_barang = r.id_barang AND s.created_at = r.created_at)"));
    orphans(
        faults, QStringLiteral("Kartu stok Retur tanpa retur"),
        QStringLiteral("SELECT COUNT(*) FROM riwayat_stok s WHERE s.jenis_transaksi = 'Retur' AND NOT EXISTS "
                       "(SELECT 1 FROM riwayat_retur r WHERE s.no_transaksi = r.no_faktur "
                       "AND s.id_barang = r.id_barang AND s.created_at = r.created_at)"));
    orphans(
        faults, QStringLiteral("Retur tanpa penjualan"),
        QStringLiteral(
            "SELECT COUNT(*) FROM riwayat_retur WHERE no_faktur NOT IN (SELECT no_faktur FROM transaksi)"));
    // A sale's total_qty is the sum of its lines' qty, before and after returns (each lowers both).
    orphans(faults, QStringLiteral("Penjualan dengan total_qty bukan jumlah qty barisnya"),
            QStringLiteral(
                "SELECT COUNT(*) FROM transaksi t WHERE abs(t.total_qty - (SELECT COALESCE(SUM(d.qty), 0) "
                "FROM detail_transaksi d WHERE d.id_transaksi = t.id)) > 0.0001"));

    // A return's value went back as kasbon, points and cash, none of them below 0; a sale's returns
    // give back at most the points it spent and no more kasbon than it left, all of the points once
    // every line is back; no sale total below 0.
    orphans(faults, QStringLiteral("Retur yang bagiannya bukan nilainya"),
            QStringLiteral("SELECT COUNT(*) FROM riwayat_retur WHERE bagian_kasbon < 0 OR bagian_poin < 0 OR "
                           "bagian_tunai < 0 OR poin_kembali < 0 OR abs(nominal_retur - bagian_kasbon - "
                           "bagian_poin - bagian_tunai) > 0.0001"));
    orphans(faults, QStringLiteral("Penjualan dengan grand_total di bawah 0"),
            QStringLiteral("SELECT COUNT(*) FROM transaksi WHERE grand_total < 0"));
    orphans(
        faults, QStringLiteral("Penjualan yang returnya memberi kembali lebih dari yang dipakai"),
        QStringLiteral(
            "SELECT COUNT(*) FROM transaksi t JOIN (SELECT no_faktur, SUM(bagian_poin) AS nilai, "
            "SUM(poin_kembali) AS poin, SUM(bagian_kasbon) AS kasbon, SUM(nominal_retur - bagian_poin) AS "
            "turun FROM riwayat_retur GROUP BY no_faktur) r ON r.no_faktur = t.no_faktur WHERE "
            "r.nilai > COALESCE(t.diskon_poin, 0) + 0.0001 OR r.poin > COALESCE(t.poin_dipakai, 0) OR "
            "r.kasbon > CASE WHEN t.grand_total + r.turun - t.bayar > 0 THEN t.grand_total + r.turun - "
            "t.bayar WHEN t.grand_total + r.turun - t.bayar <= 0 THEN 0 END + 0.0001 OR (NOT EXISTS (SELECT "
            "1 "
            "FROM detail_transaksi d WHERE d.id_transaksi = t.id AND d.qty > 0) AND (abs(r.nilai - "
            "COALESCE(t.diskon_poin, 0)) > 0.0001 OR r.poin != COALESCE(t.poin_dipakai, 0)))"));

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

    // A credit sale raised the member's kasbon by its unpaid rest as it was stored: the total charged
    // (grand_total, already after the points discount) less the cash paid (bayar, kept as typed; the
    // change of a credit sale is 0). A return lowers grand_total by its kasbon and cash parts (the
    // points part never was revenue), so the total as stored is grand_total plus those; its kasbon part
    // comes off the member's kasbon. A cash sale paid at least its total, so its rest is not above 0.
    const QString perFaktur = QStringLiteral(
        "(SELECT no_faktur, SUM(nominal_retur - COALESCE(bagian_poin, 0)) AS turun, "
        "SUM(COALESCE(bagian_kasbon, 0)) AS kasbon FROM riwayat_retur GROUP BY no_faktur)");
    const QHash<QString, double> kredit = sums(
        QStringLiteral("SELECT t.id_member AS k, SUM(t.grand_total + COALESCE(r.turun, 0) - t.bayar) AS v "
                       "FROM transaksi t LEFT JOIN %1 r ON r.no_faktur = t.no_faktur WHERE t.id_member IS "
                       "NOT NULL AND t.bayar < t.grand_total + COALESCE(r.turun, 0) GROUP BY t.id_member")
            .arg(perFaktur));
    const QHash<QString, double> kreditRetur =
        sums(QStringLiteral("SELECT t.id_member AS k, SUM(r.kasbon) AS v FROM transaksi t JOIN %1 r ON "
                            "r.no_faktur = t.no_faktur WHERE t.id_member IS NOT NULL GROUP BY t.id_member")
                 .arg(perFaktur));
    const QHash<QString, double> bayarKasbon = sums(QStringLiteral(
        "SELECT id_member AS k, SUM(nominal_bayar) AS v FROM riwayat_kasbon GROUP BY id_member"));
    for (const QVariantMap& row : db().rawQuery(QStringLiteral("SELECT no_wa, kasbon FROM members"))) {
        const QString noWa = row.value(QStringLiteral("no_wa")).toString();
        const double expected = kredit.value(noWa) - bayarKasbon.value(noWa) - kreditRetur.value(noWa);
        if (!same(row.value(QStringLiteral("kasbon")).toDouble(), expected))
            faults << QStringLiteral("Kasbon %1 = %2, sisa kredit - pembayaran - retur kasbon = %3")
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

QStringList checkLedgerChain() {
    QStringList faults;
    // Each item's rows in the order they were written: the first starts from nothing (an opening
    // balance), every later one from the balance before it. A lost update shows as two rows that both
    // started from the same balance.
    const auto rows = db().rawQuery(QStringLiteral(
        "SELECT id_barang, id, sebelum, masuk, keluar, saldo FROM (SELECT id_barang, id, masuk, keluar, "
        "saldo, "
        "LAG(saldo) OVER (PARTITION BY id_barang ORDER BY id) AS sebelum FROM riwayat_stok) r WHERE "
        "abs(COALESCE(sebelum, 0) + masuk - keluar - saldo) > 0.0001 ORDER BY id LIMIT 5"));
    for (const QVariantMap& row : rows)
        faults << QStringLiteral(
                      "Kartu stok barang %1 baris %2: saldo sebelumnya %3 + masuk %4 - keluar %5 "
                      "bukan saldo %6")
                      .arg(row.value(QStringLiteral("id_barang")).toString(),
                           row.value(QStringLiteral("id")).toString())
                      .arg(row.value(QStringLiteral("sebelum")).toDouble())
                      .arg(row.value(QStringLiteral("masuk")).toDouble())
                      .arg(row.value(QStringLiteral("keluar")).toDouble())
                      .arg(row.value(QStringLiteral("saldo")).toDouble());
    return faults;
}

QStringList checkUniqueNumbers() {
    QStringList faults;
    struct Nomor {
        const char* apa;
        const char* tabel;
        const char* kolom;
        const char* syarat;
    };
    // Stock adjustments write one row each under their own number; the other documents' rows share one.
    static const Nomor nomor[] = {
        {"Nomor faktur penjualan", "transaksi", "no_faktur", "1 = 1"},
        {"Nomor faktur pembelian", "pembelian", "no_faktur", "1 = 1"},
        {"Nomor pembayaran kasbon", "riwayat_kasbon", "no_ref", "1 = 1"},
        {"Nomor pembayaran hutang supplier", "riwayat_hutang_supplier", "no_ref", "1 = 1"},
        {"Nomor stock opname", "stok_opname", "no_opname", "1 = 1"},
        {"Nomor penyesuaian stok", "riwayat_stok", "no_transaksi", "no_transaksi LIKE 'STK-%'"},
    };
    for (const Nomor& n : nomor) {
        const auto rows =
            db().rawQuery(QStringLiteral("SELECT %1 AS k, COUNT(*) AS v FROM %2 WHERE %3 GROUP BY "
                                         "%1 HAVING COUNT(*) > 1 ORDER BY %1 LIMIT 5")
                              .arg(QLatin1String(n.kolom), QLatin1String(n.tabel), QLatin1String(n.syarat)));
        for (const QVariantMap& row : rows)
            faults << QStringLiteral("%1 %2 dipakai %3 kali")
                          .arg(QLatin1String(n.apa), row.value(QStringLiteral("k")).toString(),
                               row.value(QStringLiteral("v")).toString());
    }
    return faults;
}

QStringList checkStored(const QString& kind, const QString& ref) {
    if (const auto shift = ShiftOperations::checkStored(kind, ref))
        return *shift;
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
    } else if (kind == QLatin1String("OPN")) {
        // Posted, with one "Opname" row for each counted item whose count differed.
        const auto rows = db().rawQuery(
            QStringLiteral(
                "SELECT o.status, (SELECT COUNT(*) FROM detail_stok_opname d WHERE d.id_opname = o.id AND "
                "d.selisih <> 0) AS beda, (SELECT COUNT(*) FROM riwayat_stok r WHERE r.no_transaksi = "
                "o.no_opname AND r.jenis_transaksi = 'Opname' AND r.id_barang IN (SELECT id_barang FROM "
                "detail_stok_opname d WHERE d.id_opname = o.id)) AS baris FROM stok_opname o WHERE "
                "o.no_opname = ?"),
            {ref});
        stored = !rows.isEmpty() && rows.first().value(QStringLiteral("status")) == QLatin1String("POSTED") &&
                 rows.first().value(QStringLiteral("beda")) == rows.first().value(QStringLiteral("baris"));
    } else if (kind == QLatin1String("CCL")) {
        stored = exists(QStringLiteral("SELECT 1 FROM riwayat_kasbon WHERE no_ref = ?"));
    } else if (kind == QLatin1String("BYR")) {
        stored = exists(QStringLiteral("SELECT 1 FROM riwayat_hutang_supplier WHERE no_ref = ?"));
    } else if (kind == QLatin1String("EXP")) {
        stored = exists(QStringLiteral("SELECT 1 FROM pengeluaran WHERE keterangan = ?"));
    } else if (kind == QLatin1String("ITEM")) {
        stored = exists(QStringLiteral("SELECT 1 FROM barang WHERE kode_item = ?"));
    } else if (kind == QLatin1String("RTR")) {
        stored = exists(QStringLiteral(
            "SELECT 1 FROM riwayat_retur r JOIN riwayat_stok s ON s.jenis_transaksi = 'Retur' AND "
            "s.no_transaksi = "
            "r.no_faktur AND s.id_barang = r.id_barang AND s.created_at = r.created_at WHERE r.id = ?"));
    } else if (kind == QLatin1String("IMP")) {
        stored = true;
        for (const QString& kode : ref.split(QLatin1Char(',')))
            stored =
                stored &&
                db().scalar(QStringLiteral("SELECT 1 FROM barang WHERE kode_item = ?"), {kode}).isValid();
    }
    if (stored)
        return {};
    return {QStringLiteral("%1 %2 dikonfirmasi tetapi tidak tersimpan utuh").arg(kind, ref)};
}

QStringList checkSaleTotal(const QString& noFaktur, double diskon) {
    // The points part of each return takes its share of the discount back with it: the discount left
    // is the sale's less what its returns gave back as points.
    const auto rows = db().rawQuery(
        QStringLiteral("SELECT t.grand_total AS total, (SELECT SUM(subtotal) FROM detail_transaksi d "
                       "WHERE d.id_transaksi = t.id) + (SELECT COALESCE(SUM(bagian_poin), 0) FROM "
                       "riwayat_retur r WHERE r.no_faktur = t.no_faktur) AS lines FROM transaksi t WHERE "
                       "t.no_faktur = ?"),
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
