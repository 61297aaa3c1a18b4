#include "modules/pembelian/model/daftar_pembelian.h"

#include <QLocale>
#include <cmath>

#include "core/util/batas.h"
#include "core/util/format.h"
#include "modules/kasir/controller/kasir_controller.h"

void DaftarPembelian::tambah(const PembelianEntry& entry, double qty) {
    for (CartItemModel& line : m_lines) {
        if (line.barang.id == entry.barang.id && line.satuan == entry.unit.satuan) {
            line.qty += qty;
            return;
        }
    }
    CartItemModel line;
    line.barang = entry.barang;
    line.qty = qty;
    line.harga = entry.barang.hargaModal * entry.unit.pengali;
    line.satuan = entry.unit.satuan;
    line.pengali = entry.unit.pengali;
    m_lines.append(line);
}

void DaftarPembelian::hapus(int index) {
    if (index >= 0 && index < m_lines.size())
        m_lines.removeAt(index);
}

double DaftarPembelian::bacaJumlah(const QString& text) {
    return KasirController::parseQty(text);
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
    QString jumlah = jumlahText.trimmed();
    jumlah.replace(QLatin1Char(','), QLatin1Char('.'));
    bool qtyOk = false;
    const double qty = jumlah.toDouble(&qtyOk);
    if (qtyOk && std::isfinite(qty) && !periksaJumlah(qty).isEmpty())
        return false;
    bool hargaOk = false;
    const double harga = Format::parseAmount(hargaText, &hargaOk);
    CartItemModel& line = m_lines[index];
    if (qtyOk && std::isfinite(qty))
        line.qty = qty;
    if (hargaOk && std::isfinite(harga))
        line.harga = harga;
    return true;
}

double DaftarPembelian::grandTotal() const {
    double total = 0;
    for (const CartItemModel& line : m_lines)
        total += line.qty * line.harga;
    return total;
}

QString DaftarPembelian::formatQty(double qty) {
    if (std::floor(qty) == qty && std::abs(qty) < 1e15)
        return QString::number(qty, 'f', 1);
    return QString::number(qty, 'g', QLocale::FloatingPointShortest);
}
