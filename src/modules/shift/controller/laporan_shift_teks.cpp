/*
 * Writes one shift report in two forms from the same facts: a plain text with asterisk bold
 * markers for WhatsApp, and a StrukLayout page for the receipt printer. Both follow the same
 * order: the shop name and title, who worked and when, the sales count and turnover, then either
 * the full cash breakdown ending in the expected figure or just the cash-in and cash-out entries.
 * Once the drawer has been counted, both add the counted money, the difference, any reason or
 * correction, and a line for each denomination. The helpers in the anonymous namespace keep the
 * money format, the shared cash rows and the label padding identical in both forms.
 */
#include "modules/shift/controller/laporan_shift_teks.h"

#include <QStringList>

namespace {

// The divider line of the WhatsApp text, 34 dashes wide.
const QString kGaris = QString(34, QLatin1Char('-'));

// A missing or blank shop name falls back to a fixed default, and the result is upper-cased, so "
// toko maju " becomes "TOKO MAJU".
QString namaToko(const QVariantMap& pengaturan) {
    const QString nama = pengaturan.value(QStringLiteral("nama_toko")).toString().trimmed();
    return (nama.isEmpty() ? QStringLiteral("Toko Saya") : nama).toUpper();
}

// The minus sign goes before "Rp" and the digits are grouped from the absolute value, so -5000
// prints as "-Rp " followed by the grouped 5000.
QString rp(Rupiah v) {
    return v.isNegative() ? QStringLiteral("-Rp ") + (-v).grouped() : QStringLiteral("Rp ") + v.grouped();
}

// The rows both layouts share, label and amount, in order.
QList<QPair<QString, QString>> barisKas(const RincianKas& k) {
    // The outflows are negated here, so a pengeluaran of 20000 prints as "-Rp 20.000" and the
    // column reads as a running sum.
    return {{QStringLiteral("Modal Awal"), rp(k.modalAwal)},
            {QStringLiteral("Penjualan Tunai (+)"), rp(k.tunaiPenjualan)},
            {QStringLiteral("Setoran Kasbon (+)"), rp(k.setoranKasbon)},
            {QStringLiteral("Retur Tunai (-)"), rp(-k.tunaiRetur)},
            {QStringLiteral("Pengeluaran (-)"), rp(-k.pengeluaran)},
            {QStringLiteral("Kas Masuk (+)"), rp(k.kasMasuk)},
            {QStringLiteral("Kas Keluar (-)"), rp(-k.kasKeluar)}};
}

// Pads each label to 20 characters so the colons line up: "Total Omset" (11 characters) gets nine
// spaces. A longer label is not cut, and it pushes its own colon to the right.
QString pad(const QString& label, int width = 20) {
    return label.leftJustified(width, QLatin1Char(' '));
}

}  // namespace

QString LaporanShiftTeks::judul(const ShiftModel& shift) {
    // Only a closed shift that holds a Z number gets the numbered title; any other shift gets the
    // X title.
    if (shift.tutup() && shift.noZ)
        return QStringLiteral("LAPORAN Z #%1").arg(*shift.noZ);
    return QStringLiteral("LAPORAN X");
}

QString LaporanShiftTeks::teksSelisih(Rupiah selisih) {
    if (selisih.isZero())
        return QStringLiteral("Rp 0 (PAS)");
    if (selisih.isNegative())
        return QStringLiteral("-Rp ") + (-selisih).grouped() + QStringLiteral(" (KURANG)");
    return QStringLiteral("+Rp ") + selisih.grouped() + QStringLiteral(" (LEBIH)");
}

QString LaporanShiftTeks::waktu(const QString& stored) {
    // Only the first 23 characters, the date, time and milliseconds, are parsed, so anything
    // stored after them does not make the parse fail.
    const QDateTime t = QDateTime::fromString(stored.left(23), Qt::ISODateWithMs);
    return t.isValid() ? t.toString(QStringLiteral("d/M/yyyy HH:mm")) : QStringLiteral("-");
}

QString LaporanShiftTeks::teksWA(const LaporanShift& l, const QVariantMap& pengaturan,
                                 const QDateTime& dicetak) {
    const ShiftModel& s = l.shift;
    QStringList b;
    b << QStringLiteral("*") + judul(s) + QStringLiteral(" - ") + namaToko(pengaturan) + QStringLiteral("*");
    b << QStringLiteral("Komputer : ") + s.komputer;
    b << QStringLiteral("Kasir    : ") + s.namaKasir;
    b << QStringLiteral("Mulai    : ") + waktu(s.mulai);
    // An open shift has no end time yet, so the moment of printing stands in that line.
    if (s.tutup())
        b << QStringLiteral("Selesai  : ") + waktu(s.selesai);
    else
        b << QStringLiteral("Dicetak  : ") + dicetak.toString(QStringLiteral("d/M/yyyy HH:mm"));
    b << kGaris;
    b << pad(QStringLiteral("Jumlah Transaksi")) + QStringLiteral(": ") + QString::number(l.jumlahTransaksi);
    b << pad(QStringLiteral("Total Omset")) + QStringLiteral(": ") + rp(l.omset);
    // The breakdown is present only when the reader may see the expected figure; without it, only
    // the cash entries are listed.
    if (l.kas) {
        b << kGaris;
        for (const auto& [label, nilai] : barisKas(*l.kas))
            b << pad(label) + QStringLiteral(": ") + nilai;
        b << kGaris;
        // The figure frozen when the drawer was counted wins over a fresh sum, so rows written
        // after the count do not change a counted report.
        const Rupiah seharusnya = s.uangSeharusnya.value_or(l.kas->seharusnya());
        b << QStringLiteral("*") + pad(QStringLiteral("UANG SEHARUSNYA")) + QStringLiteral(": ") +
                 rp(seharusnya) + QStringLiteral("*");
    } else {
        for (const KasShift& k : l.kasMasukKeluar)
            b << pad(k.masuk ? QStringLiteral("Kas Masuk") : QStringLiteral("Kas Keluar")) +
                     QStringLiteral(": ") + rp(k.nominal) + QStringLiteral(" (") + k.alasan +
                     QStringLiteral(")");
    }
    // The count section appears only after the drawer has been counted.
    if (s.uangDihitung) {
        b << QStringLiteral("*") + pad(QStringLiteral("UANG DIHITUNG")) + QStringLiteral(": ") +
                 rp(*s.uangDihitung) + QStringLiteral("*");
        b << QStringLiteral("*") + pad(QStringLiteral("SELISIH")) + QStringLiteral(": ") +
                 teksSelisih(s.selisih.value_or(Rupiah())) + QStringLiteral("*");
        if (!s.alasanSelisih.isEmpty())
            b << QStringLiteral("Alasan: ") + s.alasanSelisih;
        if (!l.koreksi.isZero())
            b << pad(QStringLiteral("Koreksi")) + QStringLiteral(": ") + rp(l.koreksi);
        b << kGaris;
        b << QStringLiteral("*RINCIAN HITUNG*");
        for (const HitunganPecahan& h : l.hitungan)
            b << h.pecahan.label() + QStringLiteral(" x ") + QString::number(h.jumlah) +
                     QStringLiteral(" = ") + h.subtotal().grouped();
    }
    // The trailing newline ends the last line as well.
    return b.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

StrukLayout LaporanShiftTeks::struk(const LaporanShift& l, const QVariantMap& pengaturan,
                                    const QDateTime& dicetak) {
    const ShiftModel& s = l.shift;
    StrukLayout p;
    StrukLayout::Gaya tengah;
    tengah.align = Qt::AlignHCenter;
    StrukLayout::Gaya judulGaya = tengah;
    judulGaya.bold = true;
    // The shop name is printed at size 12 and the report title at size 10, both bold and centred.
    judulGaya.size = 12;
    p.teks(namaToko(pengaturan), judulGaya);
    judulGaya.size = 10;
    p.teks(judul(s), judulGaya);
    p.jarak(5);
    p.kolom(QStringLiteral("Komputer"), s.komputer);
    p.kolom(QStringLiteral("Kasir"), s.namaKasir);
    p.kolom(QStringLiteral("Mulai"), waktu(s.mulai));
    if (s.tutup())
        p.kolom(QStringLiteral("Selesai"), waktu(s.selesai));
    else
        p.kolom(QStringLiteral("Dicetak"), dicetak.toString(QStringLiteral("d/M/yyyy HH:mm")));
    p.garis();
    p.kolom(QStringLiteral("Transaksi"), QString::number(l.jumlahTransaksi));
    p.kolom(QStringLiteral("Omset"), rp(l.omset));
    p.garis();
    // The same branch as the text form: the breakdown and expected figure, or else the cash
    // entries alone.
    if (l.kas) {
        for (const auto& [label, nilai] : barisKas(*l.kas))
            p.kolom(label, nilai);
        p.garis();
        p.kolom(QStringLiteral("SEHARUSNYA"), rp(s.uangSeharusnya.value_or(l.kas->seharusnya())), true);
    } else {
        for (const KasShift& k : l.kasMasukKeluar)
            p.kolom(k.masuk ? QStringLiteral("Kas Masuk") : QStringLiteral("Kas Keluar"), rp(k.nominal));
    }
    if (s.uangDihitung) {
        p.kolom(QStringLiteral("DIHITUNG"), rp(*s.uangDihitung), true);
        p.kolom(QStringLiteral("SELISIH"), teksSelisih(s.selisih.value_or(Rupiah())), true);
        if (!s.alasanSelisih.isEmpty())
            p.teks(QStringLiteral("Alasan: ") + s.alasanSelisih);
        if (!l.koreksi.isZero())
            p.kolom(QStringLiteral("Koreksi"), rp(l.koreksi));
        p.garis();
        // Denomination rows put the label and count on the left and the grouped subtotal in the
        // right column.
        for (const HitunganPecahan& h : l.hitungan)
            p.kolom(h.pecahan.label() + QStringLiteral(" x ") + QString::number(h.jumlah),
                    h.subtotal().grouped());
    }
    p.jarak(10);
    // The roll is fed past the cutter, as on every receipt.
    p.teks(QStringLiteral("\n\n\n."));
    return p;
}
