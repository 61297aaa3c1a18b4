/*
 * Holds the one cart being rung up and its chosen member, and turns typed or scanned text into
 * cart lines. A lookup tries an exact barcode first, then a scale label, then the substring search
 * of BarangSearchIndex, and tambahKeKeranjang checks quantity, stock across all of the item's
 * lines, and price before adding or merging a line. simpanTransaksi writes the sale, its detail
 * lines, the stock movements, the member's balances and any debt paid from the change inside
 * db.transaction. If the server connection drops after an invoice number was drawn, the sale is
 * kept in m_menggantung with the cart intact, and periksaMenggantung settles it on reconnect.
 */
#include "modules/kasir/controller/kasir_controller.h"

#include <QHash>
#include <QRegularExpression>
#include <QtDebug>
#include <cmath>

#include "core/config/app_settings.h"
#include "core/config/session_manager.h"
#include "core/platform/clock.h"
#include "core/util/batas.h"
#include "core/util/label_timbangan.h"
#include "core/util/qty.h"
#include "core/util/rupiah.h"
#include "core/util/satuan.h"
#include "database/database.h"
#include "database/database_error.h"
#include "database/database_helper.h"
#include "database/dialek.h"
#include "database/nomor_urut.h"
#include "database/penjaga_server.h"
#include "database/sebab_gagal.h"
#include "modules/barang/controller/barang_controller.h"
#include "modules/member/controller/member_controller.h"
#include "modules/pengaturan/controller/pengaturan_controller.h"
#include "modules/shift/controller/shift_controller.h"
#include "repository/barang_repository.h"
#include "repository/member_repository.h"
#include "repository/stok_ledger.h"

namespace {
// Stock is stored as REAL: a weighed line's base units may carry a rounding remainder.
constexpr double kSisaPecahan = 1e-9;
}  // namespace

// The controller is a function-local static, so the `this` captured and connected here stays valid
// for the rest of the program.
KasirController::KasirController() {
    // The sale being rung up and its customer belong to whoever is logged in.
    SessionManager::saatLogout([this] { reset(); });
    // Each reconnect asks once more about a sale whose save result was unknown; with none pending,
    // periksaMenggantung returns at once.
    connect(&PenjagaServer::instance(), &PenjagaServer::tersambungLagi, this,
            &KasirController::periksaMenggantung);
}

// Shown when the save's outcome is unknown: the commit may or may not have reached the server
// before the link dropped.
QString KasirController::pesanMenggantung(const QString& noFaktur) {
    return QStringLiteral(
               "Koneksi ke server terputus saat menyimpan transaksi %1. Keranjang tetap ada; "
               "transaksi dicek otomatis begitu server tersambung lagi.")
        .arg(noFaktur);
}

QString KasirController::pesanTersimpan(const QString& noFaktur) {
    return QStringLiteral("Transaksi %1 tersimpan").arg(noFaktur);
}

QString KasirController::pesanTidakTersimpan(const QString& noFaktur) {
    return QStringLiteral("Transaksi %1 tidak tersimpan, keranjang masih ada").arg(noFaktur);
}

// Returns an empty string when payment may go ahead. While a sale is pending, its cart is still on
// screen, so paying it again could record the same goods twice if the first commit did go through.
QString KasirController::alasanTolakBayar() const {
    if (!PenjagaServer::instance().terhubung())
        return QStringLiteral(
            "Server tidak terhubung! Pembayaran belum bisa diproses, keranjang tetap "
            "tersimpan.");
    if (m_menggantung)
        return QStringLiteral("Transaksi %1 belum pasti tersimpan. Tunggu pengecekan ke server.")
            .arg(m_menggantung->hasil.noFaktur);
    return {};
}

// The pending sale is looked for by both its invoice number and its exact timestamp. A valid
// scalar means a row exists, so the commit reached the server.
void KasirController::periksaMenggantung() {
    if (!m_menggantung)
        return;
    bool tersimpan = false;
    try {
        Database& db = DatabaseHelper::instance().database();
        tersimpan = db.scalar(QStringLiteral("SELECT id FROM transaksi WHERE no_faktur = ? AND tanggal = ?"),
                              {m_menggantung->hasil.noFaktur, Clock::timestamp(m_menggantung->hasil.waktu)})
                        .isValid();
    } catch (const DatabaseError& e) {
        qWarning().noquote() << "Error:" << e.message();
        return;  // asked again at the next reconnect
    }
    // Copied before the reset so the signal still carries the sale after the pending state is
    // cleared. The cart is cleared only when the row exists; otherwise it stays for the cashier to
    // pay again.
    const PenjualanMenggantung penjualan = *m_menggantung;
    m_menggantung.reset();
    qInfo().noquote() << (tersimpan ? pesanTersimpan(penjualan.hasil.noFaktur)
                                    : pesanTidakTersimpan(penjualan.hasil.noFaktur));
    if (tersimpan)
        clear();
    Q_EMIT menggantungTerjawab(tersimpan, penjualan);
}

// Built on first use; every caller shares this one cart and member.
KasirController& KasirController::instance() {
    static KasirController controller;
    return controller;
}

// Prices depend on the member's tier, so every line is repriced whenever the member changes,
// including when it is cleared.
void KasirController::setSelectedMember(const std::optional<MemberModel>& member) {
    m_member = member;
    updateCartPrices();
    Q_EMIT memberChanged();
}

// Rereads the chosen member by phone number and puts the stored copy in its place. An empty result
// deselects the member. With no member it does nothing and succeeds; a database error goes to
// failed(), whose result is returned.
bool KasirController::segarkanMember(QString* error) {
    if (!m_member)
        return true;
    std::optional<MemberModel> stored;
    try {
        stored = MemberRepository::instance().getMember(m_member->noWa);
    } catch (const DatabaseError& e) {
        return failed(e, error);
    }
    setSelectedMember(stored);
    return true;
}

// Positions outside the cart are ignored without a signal.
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

// The unit's kind picks the carton, pack or base price triple. A missing tier price falls back
// down the chain: warung to ecer, grosir to warung. For example, ecer 5000, warung 0 and grosir 0
// make a Grosir member pay 5000. No member, or any other category, pays ecer.
double KasirController::hargaByMember(const BarangModel& b, const QString& satuan,
                                      const MemberModel* member) {
    double ecer, warung, grosir;
    const Satuan::Jenis jenis = Satuan::jenis(satuan, b.satuanDasar);
    if (jenis == Satuan::Jenis::Dus) {
        ecer = b.hargaDusEcer;
        warung = b.hargaDusWarung;
        grosir = b.hargaDusGrosir;
    } else if (jenis == Satuan::Jenis::Pak) {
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

QString KasirController::pesanGagalSimpan(const QString& error) {
    return QStringLiteral("GAGAL! Transaksi tidak tersimpan: ") + SebabGagal::jelaskan(error) +
           QStringLiteral(". Keranjang masih utuh, coba lagi.");
}

// The remaining stock is shown rounded to a whole number: 2.6 base units reads as 3.
QString KasirController::pesanStokKurang(const QString& namaBarang, double sisa) {
    return QStringLiteral("⚠ STOK TIDAK CUKUP! Barang: ") + namaBarang + QStringLiteral(". Sisa Stok: ") +
           QString::number(std::round(sisa), 'f', 0) + QStringLiteral(" Pcs (Base Unit)");
}

QString KasirController::pesanQtyTidakValid(double qty) {
    if (qty > Batas::kJumlah)
        return Batas::jumlahTerlaluBesar(QStringLiteral("GAGAL! Jumlah"));
    return QStringLiteral("GAGAL! Jumlah harus lebih dari 0. Retur dicatat lewat menu Laporan.");
}

// Accepts 0, or one to six digits with no leading zero, with an optional fraction after "." or
// ",". "12,5" passes, while "0012" and a 13-digit barcode do not; scanDiJumlah relies on this to
// tell a quantity from a code scanned into the quantity field.
bool KasirController::jumlahMasukAkal(const QString& text) {
    static const QRegularExpression plausible(QStringLiteral("^(0|[1-9][0-9]{0,5})([.,][0-9]+)?$"));
    return plausible.match(text.trimmed()).hasMatch();
}

// Reads only the parts asked for and builds the search index alongside the items, so taking them
// in later costs little. A database error is kept in k.error rather than thrown, and ok stays
// false for it.
KasirController::Katalog KasirController::bacaKatalog(bool barang, bool member) {
    Katalog k;
    try {
        if (barang) {
            k.items = BarangRepository::instance().getKatalog();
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

// A failed read only reports its error. Members are taken in first; the catalogue's result is put
// before `&& ok` so that adoptCatalogue runs even when the members failed, and either failure
// makes the whole call return false.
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

// Text typed into the quantity field. Anything that could be a quantity is left as one and returns
// nullopt. Otherwise an exact barcode wins, then a scale label, whose entry is empty when pesan
// explains the refusal.
std::optional<SearchEntry> KasirController::scanDiJumlah(const QString& text, QString* pesan) {
    const QString t = text.trimmed();
    if (t.isEmpty() || jumlahMasukAkal(t))
        return std::nullopt;
    if (auto exact = m_index.findExact(t))
        return exact;
    if (auto label = bacaLabelTimbangan(t)) {
        if (pesan)
            *pesan = label->pesan;
        return label->entry;
    }
    return std::nullopt;
}

BarangSearchIndex::Result KasirController::findBarang(const QString& text) {
    // A code the shop registered for an item stays that item's, even when it looks like a scale's.
    if (auto exact = m_index.findExact(text)) {
        BarangSearchIndex::Result r;
        r.kind = BarangSearchIndex::Kind::One;
        r.keyword = text.trimmed().toLower();
        r.matches.append(*exact);
        return r;
    }
    // A recognised label gives one entry or a None result carrying the label's own message. Only
    // text that is not a label at all reaches the substring search.
    if (auto label = bacaLabelTimbangan(text)) {
        BarangSearchIndex::Result r;
        r.keyword = text.trimmed().toLower();
        if (label->entry) {
            r.kind = BarangSearchIndex::Kind::One;
            r.matches.append(*label->entry);
        } else {
            r.kind = BarangSearchIndex::Kind::None;
            r.pesan = label->pesan;
        }
        return r;
    }
    return m_index.find(text);
}

std::optional<KasirController::LabelScan> KasirController::bacaLabelTimbangan(const QString& text) {
    const QString code = text.trimmed();
    // Cheap refusals first: the settings are read only for thirteen digits that begin with a 2.
    if (code.size() != 13 || !code.startsWith(QLatin1Char('2')))
        return std::nullopt;
    // A missing setting is passed as no text at all rather than as an empty string.
    const QVariant stored = PengaturanController::instance().data().value(QStringLiteral("label_timbangan"));
    const LabelTimbangan aturan = LabelTimbangan::dariTeks(
        stored.isNull() ? std::optional<QString>() : std::optional<QString>(stored.toString()));
    const LabelTimbangan::Hasil hasil = aturan.baca(code);
    LabelScan scan;
    // Only a label that reads correctly goes on; a wrong check digit is reported here rather than
    // searched as text.
    switch (hasil.status) {
        case LabelTimbangan::Status::BukanLabel:
            return std::nullopt;
        case LabelTimbangan::Status::CekDigitSalah:
            scan.pesan = LabelTimbangan::pesanCekDigitSalah(code);
            return scan;
        case LabelTimbangan::Status::Ok:
            break;
    }
    // The base-unit entry of the item holding exactly this code: a pack or carton barcode that
    // happens to read the same is not the item the scale weighed.
    std::optional<SearchEntry> entry = m_index.findExact(hasil.kodeItem);
    // Every condition must hold: a match, on the item's own code, in its base unit, with a
    // multiplier of 1.
    if (!entry || entry->barang.kodeItem != hasil.kodeItem || entry->satuan != entry->barang.satuanDasar ||
        entry->pengali != 1) {
        scan.pesan = LabelTimbangan::pesanTidakDikenal(hasil.kodeItem);
        return scan;
    }
    // The label's value is in grams, while the cart counts the item in its base unit; gramPer
    // converts between them.
    const double gramPer = Satuan::gramPerSatuan(entry->barang.satuanDasar);
    double qty;
    if (hasil.isi == LabelTimbangan::Isi::Berat) {
        // A weight label: with gramPer at 1000, a value of 1250 gives 1.25 base units.
        qty = double(hasil.nilai) / gramPer;
    } else {
        // The scale priced the weight at the shop's retail price; the weight it weighed is the price
        // over that, to the gram. The member's tier then prices that weight like any other line.
        const double ecer = hargaByMember(entry->barang, entry->satuan, nullptr);
        // A zero price would make the division below meaningless, so the scan is refused with a
        // message instead.
        if (ecer <= 0) {
            scan.pesan = QStringLiteral("GAGAL! Harga ") + entry->barang.namaBarang +
                         QStringLiteral(" untuk satuan ") + entry->satuan +
                         QStringLiteral(" belum disetting (Rp 0).");
            return scan;
        }
        // A price label: a value of 30000 at a retail price of 60000 per base unit with gramPer
        // 1000 gives 30000/60000*1000 = 500 grams, which is 0.5 base units. The rounding keeps the
        // weight to whole grams.
        qty = std::round(double(hasil.nilai) / ecer * gramPer) / gramPer;
    }
    entry->qtyLabel = qty;
    scan.entry = entry;
    return scan;
}

// The quantity comes from the scale label when there is one, else from the typed text, else 1. The
// negated test refuses a NaN as well as zero and negative values.
KasirController::TambahResult KasirController::tambahKeKeranjang(const SearchEntry& entry,
                                                                 const QString& qtyText) {
    TambahResult result;
    result.qty = entry.qtyLabel ? *entry.qtyLabel : Qty::parse(qtyText).value_or(1);
    // A negative line would pay cash out and put stock back without a return; zero is no sale.
    if (!(result.qty > 0) || result.qty > Batas::kJumlah) {
        result.status = TambahStatus::QtyTidakValid;
        return result;
    }
    // An item without an id compares as -1 against the cart lines.
    const qint64 id = entry.barang.id.value_or(-1);

    int existing = -1;
    // Stock is checked in base units against every line of the same item, whatever its unit. With
    // stock 30, a cart holding one Dus at multiplier 24, and one Pak at multiplier 10 being added,
    // the need is 34, so the add is refused.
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

    // The price is checked only after stock, so a refusal for stock takes precedence over one for
    // price.
    result.harga = getHargaByMember(entry.barang, entry.satuan);
    if (result.harga <= 0) {
        result.status = TambahStatus::HargaKosong;
        return result;
    }

    // A line of the same item and unit grows in place; only the first such line is grown, and its
    // stored price is left as it was.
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

// Rereads every line's price for the current member, which undoes any per-line price in a line.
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

// Each line's subtotal is rounded to a whole Rupiah before summing, the same figure
// simpanTransaksi treats as the total.
double KasirController::grandTotal() const {
    Rupiah sum;
    for (const CartItemModel& line : m_cart)
        sum += Rupiah::fromDouble(line.subtotal());
    return sum.toDouble();
}

// The change here is cash minus the bill, so it is negative on a credit sale; simpanTransaksi
// works it out again from the rounded amounts.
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

// The figures the save settled (change, earlier debt and points, debt paid) come from the stored
// result, not from the input, since the save may have taken part of the change for the member's
// debt.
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
    return noFakturFor(time, QString());
}

// The number is the series prefix, the two-digit year, then month, day, hour, minute and second,
// so two sales in the same second get the same number unless NomorUrut::ambil moves one on.
QString KasirController::noFakturFor(const QDateTime& time, const QString& seri) {
    return NomorUrut::awalan(QStringLiteral("N-"), seri) + QString::number(time.date().year() % 100) +
           time.toString(QStringLiteral("MMddHHmmss"));
}

// The flags record why a failure happened so the catch block can act on it after the transaction
// lambda has thrown.
bool KasirController::simpanTransaksi(const SimpanTransaksiInput& in, SimpanTransaksiResult* out,
                                      QString* error) {
    const QDateTime now = Clock::instance().now();
    const QString waktu = Clock::timestamp(now);
    const MemberModel* member = in.member ? &*in.member : nullptr;

    SimpanTransaksiResult r;
    r.waktu = now;
    bool memberHilang = false;
    bool poinKurang = false;
    bool stokKurang = false;
    // Cleared at the start so what callers read afterwards describes this attempt only.
    m_pembayaranKedaluwarsa = false;
    m_stokKurang.reset();
    // Every amount of the sale is a whole Rupiah: the total is the sum of the rounded lines, and the
    // cash, change and credit are weighed as the payment dialog showed them.
    const Rupiah bayar = Rupiah::fromDouble(in.bayar);
    const Rupiah total = Rupiah::fromDouble(in.total);
    const Rupiah kembalian = bayar - total;
    try {
        // These checks need no database: a short payment is a debt and needs a member, and so does
        // spending points.
        if (bayar < total && !member)
            throw DatabaseError(QStringLiteral("Gagal! Transaksi Kasbon wajib memilih Nama Member!"));
        if (in.poinDipakai < 0 || in.poinDidapat < 0)
            throw DatabaseError(QStringLiteral("Jumlah poin tidak valid!"));
        if (in.poinDipakai > 0 && !member)
            throw DatabaseError(QStringLiteral("Gagal! Tukar poin wajib memilih Nama Member!"));

        Database& db = DatabaseHelper::instance().database();
        // Every write from here to the end of the lambda goes through db.transaction; any
        // DatabaseError thrown inside ends in the catch below with the flags it set.
        db.transaction([&] {
            Rupiah kasbonSebelum;
            // The member's figures are the stored ones, read inside this transaction: the copy the
            // cashier holds may be stale (another payment, another page) or its row gone altogether.
            QVariantMap stored;
            if (member) {
                const auto rows = db.rawQuery(
                    QStringLiteral("SELECT kasbon, total_belanja, poin FROM members WHERE no_wa = ?") +
                        Dialek::kunciBaris(db.mesin()),
                    {member->noWa});
                if (rows.isEmpty()) {
                    memberHilang = true;
                    throw DatabaseError(
                        QStringLiteral("Member %1 tidak ditemukan! Transaksi dibatalkan, pilih member lagi.")
                            .arg(member->nama));
                }
                stored = rows.first();
                // An older file may hold a fraction: the debt counts as the whole figure every screen
                // shows, so paying that figure from the change clears it.
                kasbonSebelum = Rupiah::fromVariant(stored.value("kasbon"));
                r.kasbonSebelum = kasbonSebelum.toDouble();
                r.poinSebelum = stored.value("poin").toLongLong();
                // The points the dialog offered were the member's as the cashier last read them;
                // another sale or page may have spent some since. A balance never goes below 0.
                if (in.poinDipakai > r.poinSebelum) {
                    poinKurang = true;
                    throw DatabaseError(
                        QStringLiteral(
                            "Poin %1 tidak cukup! Saldo poin %2, dipakai %3. Buka pembayaran lagi.")
                            .arg(member->nama)
                            .arg(r.poinSebelum)
                            .arg(in.poinDipakai));
                }
            }

            Rupiah kasbonDibayar;
            Rupiah hutangBaru;
            // With kasbon 5000 and change 7000, 5000 pays the debt and 2000 is handed back; with
            // change 3000, all 3000 goes to the debt and none is handed back.
            if (bayar >= total) {
                if (in.bayarKasbonDariKembalian && member && kasbonSebelum > Rupiah())
                    kasbonDibayar = std::max(Rupiah(), std::min(kasbonSebelum, kembalian));
                r.kembalian = (kembalian - kasbonDibayar).toDouble();
            } else {
                // Paying 20000 on a 50000 bill adds 30000 to the member's debt.
                hutangBaru = total - bayar;
            }
            r.kasbonDibayar = kasbonDibayar.toDouble();
            r.hutangBaru = hutangBaru.toDouble();

            // Two sales within one second would share a number and the second would be refused on
            // the unique invoice number, losing the sale; it takes the next free second's number.
            const QString seri = NomorUrut::seri(db);
            r.noFaktur = NomorUrut::ambil(db, QStringLiteral("transaksi"), QStringLiteral("no_faktur"), seri,
                                          now, [&seri](const QDateTime& t) { return noFakturFor(t, seri); });
            r.namaKasir = SessionManager::userNama();
            const QString komputer = AppSettings::namaKomputer();

            // The total quantity adds up lines in their own units, so a carton and a piece each
            // count as 1.
            double totalQty = 0;
            QList<qint64> idBarang;
            for (const CartItemModel& line : in.items) {
                totalQty += line.qty;
                idBarang << line.barang.id.value_or(-1);
            }
            // The item rows are locked before any stock is written, so each line's check further
            // down compares against figures no other till can change meanwhile.
            StokLedger::lockItems(db, idBarang);
            // A null typed as text, so columns with no member still get a null of string type.
            const QVariant nullText(QMetaType::fromType<QString>());
            const QVariant idShift = ShiftController::idShiftAktif(db);
            r.idTransaksi = db.insert(QStringLiteral("transaksi"),
                                      {
                                          {"no_faktur", r.noFaktur},
                                          {"tanggal", waktu},
                                          {"id_member", member ? QVariant(member->noWa) : nullText},
                                          {"nama_member", member ? QVariant(member->nama) : nullText},
                                          {"nama_kasir", r.namaKasir},
                                          {"total_item", int(in.items.size())},
                                          {"total_qty", totalQty},
                                          {"grand_total", total.toDouble()},
                                          {"bayar", bayar.toDouble()},
                                          {"kembalian", r.kembalian},
                                          {"catatan", in.catatan},
                                          {"created_at", waktu},
                                          {"poin_dipakai", in.poinDipakai},
                                          {"diskon_poin", in.diskonPoin},
                                          {"id_shift", idShift},
                                          {"komputer", komputer},
                                      });

            QHash<qint64, double> sudahDiambil;  // base units taken by the earlier lines, per item
            for (const CartItemModel& line : in.items) {
                const qint64 idBarang = line.barang.id.value_or(-1);
                db.insert(QStringLiteral("detail_transaksi"), {
                                                                  {"id_transaksi", r.idTransaksi},
                                                                  {"id_barang", idBarang},
                                                                  {"qty", line.qty},
                                                                  {"satuan", line.satuan},
                                                                  {"harga_jual", line.harga},
                                                                  {"subtotal", line.subtotal()},
                                                                  {"pengali", line.pengali},
                                                              });
                const auto movement = StokLedger::sale(idBarang, line.qty, line.satuan, line.pengali,
                                                       r.noFaktur, member ? member->nama : QString(), waktu);
                const auto entry = StokLedger::apply(db, movement);
                if (!entry)
                    throw DatabaseError(QStringLiteral("Barang %1 (%2) tidak ada di database.")
                                            .arg(line.barang.namaBarang)
                                            .arg(idBarang));
                // The line was in stock when it entered the cart, but on a server another till may
                // have sold it since: what is stored now decides, with the item's row locked. A line
                // that only stays within what the previous lines of the same item left passes. On the
                // file one till sells, and a sale may take the stock below zero as it always could.
                if (db.mesin() == Mesin::PostgreSQL && entry->saldo < -kSisaPecahan) {
                    // The stock before this sale: what the earlier lines of the item took goes back.
                    stokKurang = true;
                    // With 10 in stock and two lines of 6 each, the second line sees 4 before it
                    // and -2 after it; adding back the 6 the first line took reports the 10 there
                    // were before the sale.
                    const double sisa = entry->stokSebelum + sudahDiambil.value(idBarang);
                    m_stokKurang = StokKurang{idBarang, line.barang.namaBarang, sisa};
                    throw DatabaseError(pesanStokKurang(line.barang.namaBarang, sisa));
                }
                // Counted only after the check passes, so the sum always covers just the earlier
                // lines.
                sudahDiambil[idBarang] += movement.base;
            }

            if (member) {
                // A debt of 5000 plus 30000 new, with nothing paid from the change, leaves 35000;
                // points move by those earned less those spent.
                r.kasbonSesudah = (kasbonSebelum + hutangBaru - kasbonDibayar).toDouble();
                r.poinSesudah = r.poinSebelum + in.poinDidapat - in.poinDipakai;
                const Rupiah totalBelanja = Rupiah::fromVariant(stored.value("total_belanja")) + total;
                const int changed = db.update(QStringLiteral("members"),
                                              {
                                                  {"kasbon", r.kasbonSesudah},
                                                  {"total_belanja", totalBelanja.toDouble()},
                                                  {"poin", r.poinSesudah},
                                                  {"updated_at", waktu},
                                              },
                                              QStringLiteral("no_wa = ?"), {member->noWa});
                // The row was read at the start of this transaction; any count other than one
                // means it did not take the update, and the sale is refused rather than left
                // half-recorded.
                if (changed != 1)
                    throw DatabaseError(QStringLiteral("Member %1 tidak tersimpan.").arg(member->nama));

                if (in.bayarKasbonDariKembalian && kasbonDibayar > Rupiah()) {
                    // Same rule as the invoice number: a reference taken in this second moves on.
                    const QString ref =
                        NomorUrut::ambil(db, QStringLiteral("riwayat_kasbon"), QStringLiteral("no_ref"), seri,
                                         now, [&seri](const QDateTime& t) {
                                             return NomorUrut::awalan(QStringLiteral("CCL-"), seri) +
                                                    t.toString("yyyyMMddHHmmss");
                                         });
                    // The debt payment is dated by day only: the timestamp's part before "T".
                    db.insert(QStringLiteral("riwayat_kasbon"), {
                                                                    {"no_ref", ref},
                                                                    {"tanggal", waktu.section('T', 0, 0)},
                                                                    {"id_member", member->noWa},
                                                                    {"nominal_bayar", r.kasbonDibayar},
                                                                    {"created_at", waktu},
                                                                    {"id_shift", idShift},
                                                                    {"id_transaksi", r.idTransaksi},
                                                                    {"komputer", komputer},
                                                                });
                }
            }
        });
    } catch (const DatabaseError& e) {
        // A customer whose row is gone cannot stay chosen: the next attempt would fail the same way.
        if (memberHilang && m_member && m_member->noWa == member->noWa)
            setSelectedMember(std::nullopt);
        // The dialog offered points the member no longer holds: the next one offers the stored balance.
        if (poinKurang && m_member && m_member->noWa == member->noWa)
            segarkanMember();
        // These three causes mean the payment dialog showed figures the database no longer holds,
        // so the cashier has to reopen it.
        m_pembayaranKedaluwarsa = memberHilang || poinKurang || stokKurang;
        // Cut off from the server once its number was drawn: the commit may have gone through.
        if (!r.noFaktur.isEmpty() && DatabaseHelper::instance().isOpen() &&
            DatabaseHelper::instance().database().terputus()) {
            // The input and the partial result are kept together so the later check can find the
            // row and, if it is missing, return the same sale to the cashier.
            m_menggantung = PenjualanMenggantung{in, r};
            PenjagaServer::instance().tandaiPutus();
            qWarning().noquote() << "Error:" << e.message();
            if (error)
                *error = pesanMenggantung(r.noFaktur);
            return false;
        }
        // Any other failure means nothing was stored; the cart stays as it was.
        return failed(e, error);
    }
    // The caller gets the figures only when the save succeeded.
    if (out)
        *out = r;
    return true;
}
