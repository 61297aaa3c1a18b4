/*
 * Turns one StrukData into the two forms of a sale receipt. teksWA builds a plain-text block for
 * WhatsApp, and layout builds a StrukLayout for the printed page. Both use the same helpers in the
 * anonymous namespace, so the item lines, the customer label and the BRS/QTY count read alike in
 * each. dokumen wraps the layout in a PrintDocument, and both cetakStruk and simpanPdf go through
 * dokumen, so the printer and the PDF file get the same page. kirimWA only passes a finished text
 * and number on, and nothing here keeps state between calls.
 */
#include "modules/kasir/controller/struk_builder.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

#include "core/util/format.h"
#include "core/util/qty.h"

namespace {

// Rule line of the WhatsApp text, 34 dash characters; the printed layout draws its rules with
// s.garis() instead.
const QString kGarisWA = QString(34, QLatin1Char('-'));

QString rp(double value) {
    return Format::rupiah(value);
}

QString pelanggan(const StrukData& d) {
    // Without a member the receipt shows the fixed label UMUM/CASH in place of a name.
    return d.member ? d.member->nama : QStringLiteral("UMUM/CASH");
}

QString hargaKaliQty(const StrukItem& item) {
    // Price, quantity and unit on one line: harga 3500, qty 2 and satuan "pcs" give rp(3500), " x
    // ", the quantity as Qty::formatDalam renders it for "pcs", then " PCS".
    return rp(item.harga) + QStringLiteral(" x ") + Qty::formatDalam(item.qty, item.satuan) +
           QLatin1Char(' ') + item.satuan.toUpper();
}

QString brsQty(const StrukData& d) {
    // BRS is the number of lines; QTY is the sum of every line's qty, added up whatever unit each
    // line is in.
    return QStringLiteral("BRS=") + QString::number(d.totalItem()) + QStringLiteral(" , QTY=") +
           Qty::format(d.totalQty());
}

}  // namespace

QString StrukBuilder::teksWA(const StrukData& d) {
    QStringList l;
    l << QLatin1Char('*') + d.namaToko.toUpper() + QLatin1Char('*');
    // The address and phone lines are left out when empty, instead of being shown as bare labels.
    if (!d.alamatToko.isEmpty())
        l << d.alamatToko;
    if (!d.noWaToko.isEmpty())
        l << QStringLiteral("Telp/WA: ") + d.noWaToko;
    l << QString();
    l << QStringLiteral("No.   : ") + d.noFaktur;
    l << QStringLiteral("Tgl   : ") + d.tanggal() + QLatin1Char(' ') + d.jam();
    l << QStringLiteral("Kasir : ") + d.namaKasir;
    l << QStringLiteral("Pel.  : ") + pelanggan(d);
    l << kGarisWA;
    for (const StrukItem& item : d.items) {
        l << item.nama.toUpper();
        // Each item takes two lines: its name in capitals, then price × qty and the line amount
        // from StrukItem::subtotal, which is (harga - diskon) × qty through Rupiah::line.
        l << hargaKaliQty(item) + QStringLiteral(" = ") + rp(item.subtotal());
    }
    l << kGarisWA;
    l << brsQty(d);
    // totalBayar already has the points discount taken off, so the subtotal before it is rebuilt
    // by adding the discount back: totalBayar 47000 with diskonPoin 3000 shows SUBTOTAL 50000 and
    // TUKAR POIN -3000.
    if (d.diskonPoin > 0) {
        l << QStringLiteral("SUBTOTAL= Rp ") + rp(d.totalBayar + d.diskonPoin);
        l << QStringLiteral("TUKAR POIN (") + QString::number(d.poinDipakai) + QStringLiteral(") = -Rp ") +
                 rp(d.diskonPoin);
    }
    l << QStringLiteral("TOTAL   = Rp ") + rp(d.totalBayar);
    l << QStringLiteral("TUNAI   = Rp ") + rp(d.bayar);
    // A stored kembalian below zero prints as 0.
    l << QStringLiteral("KEMBALI = Rp ") + rp(std::max(0.0, d.kembalian));
    // Shown only for a member. isKasbon picks between the new debt and the amount paid from the
    // change, and the remaining debt from sisaHutang is shown in both cases.
    if (d.adaBagianKasbon()) {
        l << kGarisWA;
        if (d.isKasbon) {
            l << QStringLiteral("*TAMBAH KASBON*");
            l << QStringLiteral("Hutang Baru : Rp ") + rp(d.hutangBaru());
        } else {
            l << QStringLiteral("*BAYAR KASBON (DARI KEMBALIAN)*");
            l << QStringLiteral("Nominal Bayar : Rp ") + rp(d.kasbonDibayar);
        }
        l << QStringLiteral("SISA HUTANG : Rp ") + rp(d.sisaHutang());
    }
    if (d.member) {
        l << kGarisWA;
        l << QStringLiteral("TOTAL POIN   : ") + QString::number(d.totalPoin()) + QStringLiteral(" Pts");
    }
    l << QString();
    l << d.pesanStruk;
    // Joined with line breaks and ended with one more, so the last line is terminated too.
    return l.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// Same sections, in the same order, as teksWA, written as StrukLayout calls. The points case
// differs: the total moves from the BRS row to its own TOTAL row.
StrukLayout StrukBuilder::layout(const StrukData& d) {
    StrukLayout s;
    // Two reusable styles: tengah is plain, at StrukLayout::kUkuranTeks and centred; tebal10 is
    // bold at size 10 and aligned left.
    const StrukLayout::Gaya tengah{false, StrukLayout::kUkuranTeks, Qt::AlignHCenter, Qt::black};
    const StrukLayout::Gaya tebal10{true, 10, Qt::AlignLeft, Qt::black};

    s.teks(d.namaToko.toUpper(), {true, 12, Qt::AlignHCenter, Qt::black});
    if (!d.alamatToko.isEmpty())
        s.teks(d.alamatToko, tengah);
    if (!d.noWaToko.isEmpty())
        s.teks(QStringLiteral("Telp/WA: ") + d.noWaToko, tengah);
    s.jarak(5);
    s.kolom(QStringLiteral("No. : ") + d.noFaktur, d.tanggal());
    s.kolom(QStringLiteral("Kasir: ") + d.namaKasir, d.jam());
    s.teks(QStringLiteral("Pel. : ") + pelanggan(d));
    s.garis();
    for (const StrukItem& item : d.items) {
        s.teks(item.nama.toUpper());
        s.kolom(hargaKaliQty(item), QStringLiteral("= ") + rp(item.subtotal()));
    }
    s.garis();
    // With a points discount the BRS row leaves its right side empty, because the total follows on
    // its own TOTAL row; otherwise the total sits beside the counts.
    s.kolom(brsQty(d), d.diskonPoin > 0 ? QString() : rp(d.totalBayar));
    if (d.diskonPoin > 0) {
        s.kolom(QStringLiteral("Subtotal   ="), rp(d.totalBayar + d.diskonPoin));
        s.kolom(QStringLiteral("Tukar Poin (") + QString::number(d.poinDipakai) + QStringLiteral(") ="),
                QStringLiteral("- ") + rp(d.diskonPoin));
        s.kolom(QStringLiteral("TOTAL      ="), rp(d.totalBayar), true);
    }
    s.kolom(QStringLiteral("Tunai      ="), rp(d.bayar));
    s.kolom(QStringLiteral("Kembali    ="), rp(std::max(0.0, d.kembalian)));
    if (d.adaBagianKasbon()) {
        s.garis();
        // The printed heading reads POTONG KASBON where the WhatsApp text reads BAYAR KASBON (DARI
        // KEMBALIAN).
        s.teks(d.isKasbon ? QStringLiteral("TAMBAH KASBON") : QStringLiteral("POTONG KASBON"), tebal10);
        s.teks(d.isKasbon ? QStringLiteral("Hutang Baru: Rp ") + rp(d.hutangBaru())
                          : QStringLiteral("Nominal Bayar: Rp ") + rp(d.kasbonDibayar));
        s.teks(QStringLiteral("SISA HUTANG: Rp ") + rp(d.sisaHutang()), tebal10);
    }
    if (d.member) {
        s.garis();
        s.teks(QStringLiteral("TOTAL POIN: ") + QString::number(d.totalPoin()) + QStringLiteral(" Pts"),
               tebal10);
    }
    s.jarak(10);
    s.teks(d.pesanStruk, tengah);
    // Roll printers cut above the last printed mark: three empty lines and a dot, then room and an
    // invisible dot, so the receipt clears the cutter.
    s.teks(QStringLiteral("\n\n\n."));
    s.jarak(50);
    s.teks(QStringLiteral("."), {false, 1, Qt::AlignLeft, Qt::white});
    return s;
}

PrintDocument StrukBuilder::dokumen(const StrukData& d) {
    // The print job or PDF is titled "Struk " plus the invoice number.
    return layout(d).dokumen(QStringLiteral("Struk ") + d.noFaktur);
}

bool StrukBuilder::cetakStruk(const StrukData& d, QString* error) {
    // The result, and the text in *error, are whatever the shared PrintService's print returns.
    return PrintService::instance().print(dokumen(d), error);
}

bool StrukBuilder::simpanPdf(const StrukData& d, const QString& path, QString* error) {
    // Builds the same PrintDocument that cetakStruk prints.
    return PdfWriter::write(dokumen(d), path, error);
}

bool StrukBuilder::kirimWA(const QString& noWa, const QString& teks) {
    return Format::openWhatsApp(noWa, teks);
}
