/*
 * Keeps the purchase being entered as two parallel lists, lines and their lots. Every add or
 * remove touches both at the same index, so position i of one always belongs to position i of the
 * other. Adding merges into a matching line. Edits pass the same checks the page shows, and the
 * grand total sums whole-Rupiah lines.
 */
#include "modules/pembelian/model/daftar_pembelian.h"

#include <cmath>

#include "core/util/batas.h"
#include "core/util/format.h"
#include "core/util/qty.h"
#include "core/util/rupiah.h"
#include "core/util/tanggal.h"

void DaftarPembelian::tambah(const PembelianEntry& entry, double qty, const LotPembelian& lot) {
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        CartItemModel& line = m_lines[i];
        // Merging needs the same item id, unit name and whole lot, so the same item in "Dus" with
        // two expiry dates stays two lines.
        if (line.barang.id == entry.barang.id && line.satuan == entry.unit.satuan && m_lots.at(i) == lot) {
            // The merged quantity is not checked against the bound here; simpanPembelian refuses
            // it at save.
            line.qty += qty;
            return;
        }
    }
    CartItemModel line;
    line.barang = entry.barang;
    line.qty = qty;
    // For example, a cost price of 2500 per base unit with a "Pak" of 12 gives 30000 per Pak.
    line.harga = entry.barang.hargaModal * entry.unit.pengali;
    line.satuan = entry.unit.satuan;
    line.pengali = entry.unit.pengali;
    m_lines.append(line);
    m_lots.append(lot);
}

QString DaftarPembelian::periksaLot(const QString& tglText, const QString& batch, LotPembelian* lot) {
    LotPembelian hasil;
    if (!tglText.trimmed().isEmpty()) {
        const auto tgl = Tanggal::parseTanggal(tglText);
        if (!tgl)
            return QStringLiteral("Tanggal kedaluwarsa tidak valid! Tulis seperti 31/12/2026.");
        // Stored as ISO so the controller's QDate::fromString(…, Qt::ISODate) accepts it at save.
        hasil.tglKedaluwarsa = tgl->toString(Qt::ISODate);
    }
    // Trimmed before the length check, so surrounding spaces don't count toward kBatchMaks.
    hasil.batch = batch.trimmed();
    if (hasil.batch.size() > kBatchMaks)
        return QStringLiteral("Batch maksimal %1 karakter!").arg(kBatchMaks);
    // *lot is written only when both checks pass; on a refusal it is left untouched.
    if (lot)
        *lot = hasil;
    return QString();
}

QString DaftarPembelian::ubahLot(int index, const QString& tglText, const QString& batch) {
    if (index < 0 || index >= m_lines.size())
        return QStringLiteral("Baris tidak ada.");
    LotPembelian lot;
    const QString salah = periksaLot(tglText, batch, &lot);
    // The line's lot is replaced only when periksaLot gave no refusal.
    if (salah.isEmpty())
        m_lots[index] = lot;
    return salah;
}

void DaftarPembelian::hapus(int index) {
    if (index >= 0 && index < m_lines.size()) {
        // Both lists lose the same index so lines and lots stay aligned.
        m_lines.removeAt(index);
        m_lots.removeAt(index);
    }
}

QString DaftarPembelian::periksaJumlah(double qty) {
    if (!(qty > 0))
        return QStringLiteral("Jumlah harus lebih dari 0!");
    if (qty > Batas::kJumlah)
        return Batas::jumlahTerlaluBesar(QStringLiteral("Jumlah"));
    return QString();
}

bool DaftarPembelian::ubah(int index, const QString& jumlahText, const QString& hargaText) {
    if (index < 0 || index >= m_lines.size())
        return false;
    const std::optional<double> qty = Qty::parse(jumlahText);
    // Every check runs before any field is touched, so false changes nothing; a jumlah that is not
    // a number only skips the quantity.
    if (qty && !periksaJumlah(*qty).isEmpty())
        return false;
    bool hargaOk = false;
    const double harga = Format::parseAmount(hargaText, &hargaOk);
    CartItemModel& line = m_lines[index];
    if (qty)
        line.qty = *qty;
    // A price text like "15.000" sets the price even when the quantity text was not a number.
    if (hargaOk && std::isfinite(harga))
        line.harga = harga;
    return true;
}

double DaftarPembelian::grandTotal() const {
    Rupiah total;
    for (const CartItemModel& line : m_lines)
        total += Rupiah::line(line.harga, line.qty);
    return total.toDouble();
}
