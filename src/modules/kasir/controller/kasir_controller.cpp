#include "modules/kasir/controller/kasir_controller.h"

#include <QtDebug>
#include <cmath>

#include "core/config/session_manager.h"
#include "core/platform/clock.h"
#include "database/database.h"
#include "database/database_error.h"
#include "database/database_helper.h"
#include "repository/stok_ledger.h"

KasirController& KasirController::instance() {
    static KasirController controller;
    return controller;
}

void KasirController::setSelectedMember(const std::optional<MemberModel>& member) {
    m_member = member;
    updateCartPrices();
    Q_EMIT memberChanged();
}

void KasirController::removeLine(int position) {
    if (position < 0 || position >= m_cart.size())
        return;
    m_cart.removeAt(position);
    Q_EMIT cartChanged();
}

void KasirController::clear() {
    m_cart.clear();
    m_member.reset();
    Q_EMIT cartChanged();
    Q_EMIT memberChanged();
}

void KasirController::reset() {
    clear();
}

double KasirController::parseQty(const QString& text) {
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = t.toDouble(&ok);
    return ok && std::isfinite(value) ? value : 1.0;
}

double KasirController::hargaByMember(const BarangModel& b, const QString& satuan,
                                      const MemberModel* member) {
    double ecer, warung, grosir;
    if (satuan == QLatin1String("Dus")) {
        ecer = b.hargaDusEcer;
        warung = b.hargaDusWarung;
        grosir = b.hargaDusGrosir;
    } else if (satuan == QLatin1String("Pak")) {
        ecer = b.hargaPakEcer;
        warung = b.hargaPakWarung;
        grosir = b.hargaPakGrosir;
    } else {
        ecer = b.hargaDasarEcer;
        warung = b.hargaDasarWarung;
        grosir = b.hargaDasarGrosir;
    }
    if (warung <= 0)
        warung = ecer;
    if (grosir <= 0)
        grosir = warung;
    if (!member)
        return ecer;
    if (member->kategori == QLatin1String("Grosir"))
        return grosir;
    if (member->kategori == QLatin1String("Warung"))
        return warung;
    return ecer;
}

double KasirController::getHargaByMember(const BarangModel& barang, const QString& satuan) const {
    return hargaByMember(barang, satuan, m_member ? &*m_member : nullptr);
}

KasirController::TambahResult KasirController::tambahKeKeranjang(const SearchEntry& entry,
                                                                 const QString& qtyText) {
    TambahResult result;
    result.qty = parseQty(qtyText);
    const qint64 id = entry.barang.id.value_or(-1);

    int existing = -1;
    double needed = result.qty * entry.pengali;
    for (int i = 0; i < m_cart.size(); ++i) {
        const CartItemModel& line = m_cart.at(i);
        if (line.barang.id.value_or(-1) != id)
            continue;
        needed += line.baseQty();
        if (existing < 0 && line.satuan == entry.satuan)
            existing = i;
    }
    if (entry.barang.stok < needed) {
        result.status = TambahStatus::StokKurang;
        return result;
    }

    result.harga = getHargaByMember(entry.barang, entry.satuan);
    if (result.harga <= 0) {
        result.status = TambahStatus::HargaKosong;
        return result;
    }

    if (existing >= 0) {
        m_cart[existing].qty += result.qty;
    } else {
        CartItemModel line;
        line.barang = entry.barang;
        line.qty = result.qty;
        line.harga = result.harga;
        line.satuan = entry.satuan;
        line.pengali = entry.pengali;
        m_cart.append(line);
    }
    Q_EMIT cartChanged();
    return result;
}

void KasirController::updateCartPrices() {
    for (CartItemModel& line : m_cart)
        line.harga = getHargaByMember(line.barang, line.satuan);
    Q_EMIT cartChanged();
}

double KasirController::totalQty() const {
    double sum = 0;
    for (const CartItemModel& line : m_cart)
        sum += line.qty;
    return sum;
}

double KasirController::grandTotal() const {
    double sum = 0;
    for (const CartItemModel& line : m_cart)
        sum += line.subtotal();
    return sum;
}

QString KasirController::noFakturFor(const QDateTime& time) {
    return QStringLiteral("N-") + QString::number(time.date().year() % 100) +
           time.toString(QStringLiteral("MMddHHmmss"));
}

bool KasirController::simpanTransaksi(const SimpanTransaksiInput& in, SimpanTransaksiResult* out,
                                      QString* error) {
    const QDateTime now = Clock::instance().now();
    const QString waktu = Clock::timestamp(now);
    const MemberModel* member = in.member ? &*in.member : nullptr;

    SimpanTransaksiResult r;
    r.waktu = now;
    try {
        if (in.bayar >= in.total) {
            if (in.bayarKasbonDariKembalian && member && member->kasbon > 0)
                r.kasbonDibayar = std::min(member->kasbon, in.kembalian);
            r.kembalian = in.kembalian - r.kasbonDibayar;
        } else {
            if (!member)
                throw DatabaseError(QStringLiteral("Gagal! Transaksi Kasbon wajib memilih Nama Member!"));
            r.hutangBaru = in.total - in.bayar;
        }

        Database& db = DatabaseHelper::instance().database();
        db.transaction([&] {
            // Two sales within one second would share a number and the second would be refused on
            // the unique invoice number, losing the sale; it takes the next free second's number.
            QDateTime numbered = now;
            r.noFaktur = noFakturFor(numbered);
            r.namaKasir = SessionManager::userNama();
            while (db.scalar(QStringLiteral("SELECT 1 FROM transaksi WHERE no_faktur = ?"), {r.noFaktur})
                       .isValid()) {
                numbered = numbered.addSecs(1);
                r.noFaktur = noFakturFor(numbered);
            }

            double totalQty = 0;
            for (const CartItemModel& line : in.items)
                totalQty += line.qty;
            const QVariant nullText(QMetaType::fromType<QString>());
            r.idTransaksi = db.insert(QStringLiteral("transaksi"),
                                      {
                                          {"no_faktur", r.noFaktur},
                                          {"tanggal", waktu},
                                          {"id_member", member ? QVariant(member->noWa) : nullText},
                                          {"nama_member", member ? QVariant(member->nama) : nullText},
                                          {"nama_kasir", r.namaKasir},
                                          {"total_item", int(in.items.size())},
                                          {"total_qty", totalQty},
                                          {"grand_total", in.total},
                                          {"bayar", in.bayar},
                                          {"kembalian", r.kembalian},
                                          {"catatan", in.catatan},
                                          {"created_at", waktu},
                                      });

            for (const CartItemModel& line : in.items) {
                const qint64 idBarang = line.barang.id.value_or(-1);
                db.insert(QStringLiteral("detail_transaksi"), {
                                                                  {"id_transaksi", r.idTransaksi},
                                                                  {"id_barang", idBarang},
                                                                  {"qty", line.qty},
                                                                  {"satuan", line.satuan},
                                                                  {"harga_jual", line.harga},
                                                                  {"subtotal", line.subtotal()},
                                                              });
                const auto movement = StokLedger::sale(idBarang, line.qty, line.satuan, line.pengali,
                                                       r.noFaktur, member ? member->nama : QString(), waktu);
                if (!StokLedger::apply(db, movement))
                    throw DatabaseError(QStringLiteral("Barang %1 (%2) tidak ada di database.")
                                            .arg(line.barang.namaBarang)
                                            .arg(idBarang));
            }

            if (member) {
                const auto rows = db.rawQuery(
                    QStringLiteral("SELECT kasbon, total_belanja, poin FROM members WHERE no_wa = ?"),
                    {member->noWa});
                const QVariantMap stored = rows.isEmpty() ? QVariantMap() : rows.first();
                db.update(QStringLiteral("members"),
                          {
                              {"kasbon", stored.value("kasbon").toDouble() + r.hutangBaru - r.kasbonDibayar},
                              {"total_belanja", stored.value("total_belanja").toDouble() + in.total},
                              {"poin", stored.value("poin").toLongLong() + in.poinDidapat - in.poinDipakai},
                              {"updated_at", waktu},
                          },
                          QStringLiteral("no_wa = ?"), {member->noWa});

                if (in.bayarKasbonDariKembalian && r.kasbonDibayar > 0) {
                    // Same rule as the invoice number: a reference taken in this second moves on.
                    QDateTime refTime = now;
                    auto ref = [&] { return QStringLiteral("CCL-") + refTime.toString("yyyyMMddHHmmss"); };
                    while (db.scalar(QStringLiteral("SELECT 1 FROM riwayat_kasbon WHERE no_ref = ?"), {ref()})
                               .isValid())
                        refTime = refTime.addSecs(1);
                    db.insert(QStringLiteral("riwayat_kasbon"), {
                                                                    {"no_ref", ref()},
                                                                    {"tanggal", waktu.section('T', 0, 0)},
                                                                    {"id_member", member->noWa},
                                                                    {"nominal_bayar", r.kasbonDibayar},
                                                                    {"created_at", waktu},
                                                                });
                }
            }
        });
    } catch (const DatabaseError& e) {
        return failed(e, error);
    }
    if (out)
        *out = r;
    return true;
}
