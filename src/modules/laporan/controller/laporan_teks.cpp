/*
 * Turns a past sale and the day's drawer figures into the texts the reports page prints and sends.
 * It works only from the maps handed in: the history entry, its detail lines, the settings row and
 * the recap. The reprint is laid out on a StrukLayout, and cetakUlangDokumen wraps it into a
 * PrintDocument titled by the invoice number. The WhatsApp copy and the recap are lists of lines
 * joined by newlines. Small helpers read a text with a fallback, format rupiah amounts and write a
 * line's price times quantity, and no call keeps state for the next.
 */
#include "modules/laporan/controller/laporan_teks.h"

#include <QStringList>

#include "core/util/format.h"
#include "core/util/qty.h"
#include "modules/laporan/controller/laporan_controller.h"

namespace {

// The rule line of the WhatsApp texts, which stands where the printed copy draws
// StrukLayout::garis.
const QString kGaris = QString(34, QLatin1Char('-'));

// A missing key, a null value and an empty text all give the fallback, so a shop name saved blank
// still shows the default.
QString teks(const QVariantMap& map, const char* key, const QString& fallback = {}) {
    const QString value = map.value(QLatin1String(key)).toString();
    return value.isEmpty() ? fallback : value;
}

QString rp(const QVariant& v) {
    return Format::rupiah(v);
}

// The caller picks the unit's case. rincianBaris passes it upper-cased for the receipt and the
// detail cards, while cetakUlangWA passes it as stored, so a line in "dus" ends in DUS on paper
// and in dus in the message.
QString hargaKaliQty(const QVariantMap& line, const QString& satuan) {
    return QStringLiteral("Rp ") + rp(line.value(QStringLiteral("harga_jual"))) + QStringLiteral(" x ") +
           Qty::formatDalam(line.value(QStringLiteral("qty")).toDouble(), satuan) + QLatin1Char(' ') + satuan;
}

}  // namespace

QString LaporanTeks::rincianBaris(const QVariantMap& line) {
    return hargaKaliQty(line, teks(line, "satuan").toUpper());
}

QString LaporanTeks::tanggalPendek(const QDate& hari) {
    return hari.toString(QStringLiteral("d/M/yyyy"));
}

// From top to bottom: the shop name (large, bold, defaulting to "Toko Saya"), the address and
// phone only when set, the reprint mark, and the invoice, date and customer. Each line then takes
// two rows, its name and then its price times quantity beside its subtotal. The total and the
// closing message come last.
StrukLayout LaporanTeks::cetakUlangLayout(const QVariantMap& entry, const QList<QVariantMap>& lines,
                                          const QVariantMap& p) {
    StrukLayout s;
    const StrukLayout::Gaya tengah{false, StrukLayout::kUkuranTeks, Qt::AlignHCenter, Qt::black};
    s.teks(teks(p, "nama_toko", QStringLiteral("Toko Saya")).toUpper(),
           {true, 12, Qt::AlignHCenter, Qt::black});
    if (const QString alamat = teks(p, "alamat_toko"); !alamat.isEmpty())
        s.teks(alamat, tengah);
    if (const QString wa = teks(p, "no_wa_toko"); !wa.isEmpty())
        s.teks(QStringLiteral("Telp/WA: ") + wa, tengah);
    s.jarak(5);
    s.teks(QStringLiteral("** CETAK ULANG **"),
           {true, StrukLayout::kUkuranTeks, Qt::AlignHCenter, Qt::black});
    s.jarak(5);
    s.teks(QStringLiteral("No. : ") + teks(entry, "no_faktur"));
    // The stored date text goes through LaporanController::formatTanggalLengkap, the same call the
    // WhatsApp copy uses, so both show the date alike.
    s.teks(QStringLiteral("Tgl : ") + LaporanController::formatTanggalLengkap(teks(entry, "tanggal")));
    s.teks(QStringLiteral("Pel. : ") + teks(entry, "nama_member"));
    s.garis();
    for (const QVariantMap& line : lines) {
        s.teks(teks(line, "nama_barang").toUpper());
        s.kolom(rincianBaris(line), QStringLiteral("= Rp ") + rp(line.value(QStringLiteral("subtotal"))));
    }
    s.garis();
    s.kolom(QStringLiteral("TOTAL      ="), QStringLiteral("Rp ") + rp(entry.value(QStringLiteral("total"))),
            true);
    s.jarak(10);
    s.teks(teks(p, "pesan_struk", QStringLiteral("Terima Kasih telah berbelanja di toko kami.")), tengah);
    // Feed past the cutter, as the sale receipt does.
    s.teks(QStringLiteral("\n\n\n."));
    s.jarak(50);
    // The last mark is one white dot of size 1, so the page runs on past the gap of 50 while
    // nothing shows on the paper.
    s.teks(QStringLiteral("."), {false, 1, Qt::AlignLeft, Qt::white});
    return s;
}

PrintDocument LaporanTeks::cetakUlangDokumen(const QVariantMap& entry, const QList<QVariantMap>& lines,
                                             const QVariantMap& p) {
    return cetakUlangLayout(entry, lines, p).dokumen(QStringLiteral("Struk ") + teks(entry, "no_faktur"));
}

// Keeps the printed copy's order, using WhatsApp's asterisks for bold in place of a font weight,
// and adds a count row that the paper lacks.
QString LaporanTeks::cetakUlangWA(const QVariantMap& entry, const QList<QVariantMap>& lines,
                                  const QVariantMap& p) {
    QStringList l;
    l << QLatin1Char('*') + teks(p, "nama_toko", QStringLiteral("Toko Saya")).toUpper() + QLatin1Char('*');
    if (const QString alamat = teks(p, "alamat_toko"); !alamat.isEmpty())
        l << alamat;
    if (const QString wa = teks(p, "no_wa_toko"); !wa.isEmpty())
        l << QStringLiteral("Telp/WA: ") + wa;
    l << QString();
    l << QStringLiteral("*(SALINAN/CETAK ULANG)*");
    l << QStringLiteral("No.   : ") + teks(entry, "no_faktur");
    l << QStringLiteral("Tgl   : ") + LaporanController::formatTanggalLengkap(teks(entry, "tanggal"));
    l << QStringLiteral("Pel.  : ") + teks(entry, "nama_member");
    l << kGaris;
    double qty = 0;
    for (const QVariantMap& line : lines) {
        l << teks(line, "nama_barang").toUpper();
        l << hargaKaliQty(line, teks(line, "satuan")) + QStringLiteral(" = Rp ") +
                 rp(line.value(QStringLiteral("subtotal")));
        // QTY adds the quantities as they stand, whatever their units, so lines of 2 DUS and 3 PCS
        // give 5. BRS counts every line passed in, including one fully returned to qty 0.
        qty += line.value(QStringLiteral("qty")).toDouble();
    }
    l << kGaris;
    l << QStringLiteral("BRS=") + QString::number(lines.size()) + QStringLiteral(" , QTY=") +
             Qty::format(qty);
    l << QStringLiteral("TOTAL   = Rp ") + rp(entry.value(QStringLiteral("total")));
    l << QString();
    l << QStringLiteral("Terima Kasih telah berbelanja.");
    return l.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// With panel true (the reports page), the message adds a blank line before the cash heading,
// "(UANG FISIK)" in that heading, a symbol after the expected cash and a closing line. The date
// shown is the caller's hari, not one read from the recap.
QString LaporanTeks::rekapWA(const QVariantMap& r, const QVariantMap& p, const QDate& hari, bool panel) {
    QStringList l;
    l << QStringLiteral("*REKAP TUTUP KASIR - ") +
             teks(p, "nama_toko", QStringLiteral("TOKO SAYA")).toUpper() + QLatin1Char('*');
    l << QStringLiteral("Tanggal: ") + tanggalPendek(hari);
    l << kGaris;
    l << QStringLiteral("Total Belanja (Omset) : Rp ") + rp(r.value(QStringLiteral("omset")));
    if (panel)
        l << QString();
    l << (panel ? QStringLiteral("*RINCIAN ARUS KAS (UANG FISIK)*") : QStringLiteral("*RINCIAN ARUS KAS*"));
    l << QStringLiteral("Kasbon Baru (-)      : -Rp ") + rp(r.value(QStringLiteral("kasbon_baru")));
    l << QStringLiteral("Setoran Cicilan (+)  : Rp ") + rp(r.value(QStringLiteral("setoran_cicilan")));
    l << QStringLiteral("Pengeluaran Laci (-) : -Rp ") + rp(r.value(QStringLiteral("pengeluaran")));
    l << kGaris;
    QString akhir = QStringLiteral("*UANG SEHARUSNYA     : Rp ") +
                    rp(r.value(QStringLiteral("uang_fisik_seharusnya"))) + '*';
    if (panel)
        akhir += QStringLiteral(" \U0001F4B5");
    l << akhir;
    if (panel) {
        l << QString();
        l << QStringLiteral("Laporan dikirim otomatis oleh Lumera System.");
    }
    return l.join(QLatin1Char('\n')) + QLatin1Char('\n');
}
