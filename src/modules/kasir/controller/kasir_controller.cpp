#include "modules/kasir/controller/kasir_controller.h"

#include <QRegularExpression>
#include <QtDebug>
#include <cmath>

#include "core/config/session_manager.h"
#include "core/platform/clock.h"
#include "core/util/batas.h"
#include "database/database.h"
#include "database/database_error.h"
#include "database/database_helper.h"
#include "modules/barang/controller/barang_controller.h"
#include "modules/member/controller/member_controller.h"
#include "repository/barang_repository.h"
#include "repository/member_repository.h"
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

QString KasirController::pesanQtyTidakValid(double qty) {
    if (qty > Batas::kJumlah)
        return Batas::jumlahTerlaluBesar(QStringLiteral("GAGAL! Jumlah"));
    return QStringLiteral("GAGAL! Jumlah harus lebih dari 0. Retur dicatat lewat menu Laporan.");
}

bool KasirController::jumlahMasukAkal(const QString& text) {
    static const QRegularExpression plausible(QStringLiteral("^(0|[1-9][0-9]{0,5})([.,][0-9]+)?$"));
    return plausible.match(text.trimmed()).hasMatch();
}

KasirController::Katalog KasirController::bacaKatalog(bool barang, bool member) {
    Katalog k;
    try {
        if (barang) {
            k.items = BarangRepository::instance().getAll();
            k.index = BarangSearchIndex::build(*k.items);
        }
        if (member)
            k.members = MemberRepository::instance().getAllMembers();
        k.ok = true;
    } catch (const DatabaseError& e) {
        k.error = e.message();
    }
    return k;
}

bool KasirController::terimaKatalog(Katalog katalog, const Database::Mark& mark, QString* error) {
    if (!katalog.ok) {
        if (error)
            *error = katalog.error;
        return false;
    }
    bool ok = true;
    if (katalog.members)
        ok = MemberController::instance().adoptMembers(std::move(*katalog.members), mark, error);
    if (katalog.items) {
        BarangController& barang = BarangController::instance();
        const quint64 before = barang.catalogueShape();
        ok = barang.adoptCatalogue(std::move(*katalog.items), mark, error) && ok;
        // The index was built from the rows just taken in. Writes read in after the mark that moved
        // an item change the shape once more, and the index is then built again at the next lookup.
        m_index.adopt(std::move(katalog.index), before + 1);
    }
    return ok;
}

std::optional<SearchEntry> KasirController::scanDiJumlah(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty() || jumlahMasukAkal(t))
        return std::nullopt;
    return m_index.findExact(t);
}

KasirController::TambahResult KasirController::tambahKeKeranjang(const SearchEntry& entry,
                                                                 const QString& qtyText) {
    TambahResult result;
    result.qty = parseQty(qtyText);
    // A negative line would pay cash out and put stock back without a return; zero is no sale.
    if (!(result.qty > 0) || result.qty > Batas::kJumlah) {
        result.status = TambahStatus::QtyTidakValid;
        return result;
    }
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

SimpanTransaksiInput KasirController::inputPenjualan(const PembayaranCalculator& calc,
                                                     bool bayarKasbonDariKembalian,
                                                     const QString& catatan) const {
    SimpanTransaksiInput in;
    in.items = m_cart;
    in.catatan = calc.catatan(catatan);
    in.bayarKasbonDariKembalian = bayarKasbonDariKembalian;
    in.member = m_member;
    in.poinDidapat = calc.poinDidapat();
    in.bayar = calc.bayar();
    in.total = calc.totalTagihan();
    in.kembalian = calc.bayar() - calc.totalTagihan();
    in.poinDipakai = calc.poinDipakai();
    in.diskonPoin = calc.diskonPoin();
    return in;
}

StrukData KasirController::strukPenjualan(const SimpanTransaksiInput& in, const SimpanTransaksiResult& stored,
                                          const QVariantMap& pengaturan) {
    StrukData struk;
    struk.isiDataToko(pengaturan);
    struk.noFaktur = stored.noFaktur;
    struk.waktu = stored.waktu;
    struk.namaKasir = stored.namaKasir;
    for (const CartItemModel& line : in.items)
        struk.items.append(StrukItem{line.barang.namaBarang, line.qty, line.satuan, line.harga, line.diskon});
    if (in.member)
        struk.member =
            StrukMember{in.member->nama, in.member->noWa, stored.kasbonSebelum, stored.poinSebelum};
    struk.bayar = in.bayar;
    struk.diskonPoin = in.diskonPoin;
    struk.poinDipakai = in.poinDipakai;
    struk.poinDidapat = in.poinDidapat;
    struk.totalBayar = in.total;
    struk.kembalian = stored.kembalian;
    struk.isKasbon = stored.hutangBaru > 0;
    struk.bayarKasbonDariKembalian = stored.kasbonDibayar > 0;
    struk.kasbonDibayar = stored.kasbonDibayar;
    return struk;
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
    bool memberHilang = false;
    try {
        if (in.bayar < in.total && !member)
            throw DatabaseError(QStringLiteral("Gagal! Transaksi Kasbon wajib memilih Nama Member!"));

        Database& db = DatabaseHelper::instance().database();
        db.transaction([&] {
            // The member's figures are the stored ones, read inside this transaction: the copy the
            // cashier holds may be stale (another payment, another page) or its row gone altogether.
            QVariantMap stored;
            if (member) {
                const auto rows = db.rawQuery(
                    QStringLiteral("SELECT kasbon, total_belanja, poin FROM members WHERE no_wa = ?"),
                    {member->noWa});
                if (rows.isEmpty()) {
                    memberHilang = true;
                    throw DatabaseError(
                        QStringLiteral("Member %1 tidak ditemukan! Transaksi dibatalkan, pilih member lagi.")
                            .arg(member->nama));
                }
                stored = rows.first();
                r.kasbonSebelum = stored.value("kasbon").toDouble();
                r.poinSebelum = stored.value("poin").toLongLong();
            }

            if (in.bayar >= in.total) {
                if (in.bayarKasbonDariKembalian && member && r.kasbonSebelum > 0)
                    r.kasbonDibayar = std::max(0.0, std::min(r.kasbonSebelum, in.kembalian));
                r.kembalian = in.kembalian - r.kasbonDibayar;
            } else {
                r.hutangBaru = in.total - in.bayar;
            }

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
                r.kasbonSesudah = r.kasbonSebelum + r.hutangBaru - r.kasbonDibayar;
                r.poinSesudah = r.poinSebelum + in.poinDidapat - in.poinDipakai;
                const int changed =
                    db.update(QStringLiteral("members"),
                              {
                                  {"kasbon", r.kasbonSesudah},
                                  {"total_belanja", stored.value("total_belanja").toDouble() + in.total},
                                  {"poin", r.poinSesudah},
                                  {"updated_at", waktu},
                              },
                              QStringLiteral("no_wa = ?"), {member->noWa});
                if (changed != 1)
                    throw DatabaseError(QStringLiteral("Member %1 tidak tersimpan.").arg(member->nama));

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
        // A customer whose row is gone cannot stay chosen: the next attempt would fail the same way.
        if (memberHilang && m_member && m_member->noWa == member->noWa)
            setSelectedMember(std::nullopt);
        return failed(e, error);
    }
    if (out)
        *out = r;
    return true;
}
