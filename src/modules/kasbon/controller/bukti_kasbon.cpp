/*
 * Builds the two proofs of a stored kasbon payment from one BuktiKasbonData. teksWA joins plain
 * lines for WhatsApp, and layout draws the same figures as a StrukLayout. dokumen titles that
 * layout with the reference, and cetak hands the result to PrintService. Both proofs read only the
 * fields passed in. The shop name is settled beforehand by namaTokoDariPengaturan, so callers fill
 * the struct once and may ask for either proof in any order.
 */
#include "modules/kasbon/controller/bukti_kasbon.h"

#include <QStringList>

#include "core/util/format.h"
#include "modules/pengaturan/controller/pengaturan_controller.h"

namespace {
// Every amount on both proofs goes through this, so each reads "Rp " followed by the
// Format::rupiah text.
QString rp(double value) {
    return QStringLiteral("Rp ") + Format::rupiah(value);
}
}  // namespace

QString BuktiKasbonData::namaTokoDariPengaturan() {
    const QVariant nama = PengaturanController::instance().data().value(QStringLiteral("nama_toko"));
    // A key missing from the settings map gives a null QVariant, which selects the fallback name.
    return nama.isNull() ? QStringLiteral("Toko Saya") : nama.toString();
}

QString BuktiKasbon::tanggal(const QDateTime& time) {
    // Both proofs call this one helper, so the WA text and the slip always agree on the date.
    return time.toString(QStringLiteral("d/M/yyyy"));
}

QString BuktiKasbon::teksWA(const BuktiKasbonData& d) {
    QStringList l;
    l << QStringLiteral("--- BUKTI PEMBAYARAN HUTANG ---");
    l << QString();
    // WhatsApp shows text between asterisks in bold, so the shop name stands out.
    l << QLatin1Char('*') + d.namaToko.toUpper() + QLatin1Char('*');
    l << QStringLiteral("Tanggal: ") + tanggal(d.bayar.waktu);
    l << QStringLiteral("Pelanggan: ") + d.namaMember.toUpper();
    // A rule of 34 dashes separates the header from the three amounts.
    l << QString(34, QLatin1Char('-'));
    l << QStringLiteral("Hutang Awal     : ") + rp(d.bayar.hutangAwal);
    l << QStringLiteral("Nominal Dibayar : ") + rp(d.bayar.nominal);
    l << QStringLiteral("Sisa Hutang     : ") + rp(d.bayar.sisaHutang) + QStringLiteral(" 📖");
    l << QString();
    l << QStringLiteral("Terima Kasih 🙏");
    // join puts no feed after the last line, so one is appended and the text always ends in a
    // newline.
    return l.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

StrukLayout BuktiKasbon::layout(const BuktiKasbonData& d) {
    StrukLayout s;
    // Named styles reused by the header lines and the closing note.
    const StrukLayout::Gaya kiri10{false, 10, Qt::AlignLeft, Qt::black};
    const StrukLayout::Gaya tengah9{false, 9, Qt::AlignHCenter, Qt::black};

    s.teks(QStringLiteral("BUKTI SETORAN KASBON"), {true, 10, Qt::AlignHCenter, Qt::black});
    s.garis();
    s.teks(d.namaToko.toUpper(), {true, 12, Qt::AlignLeft, Qt::black});
    // The 16 characters kept are "CCL-" plus yyyyMMddHHmm, so the seconds drop off the slip. With
    // a series prefix, the cut falls earlier in the time.
    s.teks(QStringLiteral("No  : ") + d.bayar.noRef.left(16), kiri10);
    s.teks(QStringLiteral("Tgl : ") + tanggal(d.bayar.waktu) + QLatin1Char(' ') +
               d.bayar.waktu.toString(QStringLiteral("HH:mm")),
           kiri10);
    s.teks(QStringLiteral("Pel : ") + d.namaMember, kiri10);
    s.garis();
    s.kolom(QStringLiteral("Kasbon Awal:"), rp(d.bayar.hutangAwal), false, 10);
    s.kolom(QStringLiteral("Bayar/Cicil:"), rp(d.bayar.nominal), false, 10);
    s.garis();
    // The remaining debt is the only bold amount row, one point larger than the others.
    s.kolom(QStringLiteral("SISA HUTANG:"), rp(d.bayar.sisaHutang), true, 11);
    s.jarak(10);
    s.teks(QStringLiteral("Dana sudah masuk & tercatat"), tengah9);
    s.teks(QStringLiteral("otentik di sistem kami."), tengah9);
    // The roll printer cuts above the last mark: empty lines and a dot, room, then an invisible dot.
    s.teks(QStringLiteral("\n\n\n."), tengah9);
    s.jarak(20);
    s.teks(QStringLiteral("."), {false, 1, Qt::AlignHCenter, Qt::white});
    return s;
}

PrintDocument BuktiKasbon::dokumen(const BuktiKasbonData& d) {
    // The document title carries the full reference, seconds included, unlike the slip's "No"
    // line.
    return layout(d).dokumen(QStringLiteral("Bukti Kasbon ") + d.bayar.noRef);
}

bool BuktiKasbon::cetak(const BuktiKasbonData& d, QString* error) {
    // The slip is rebuilt from the data on every call; the result is whatever PrintService
    // reports.
    return PrintService::instance().print(dokumen(d), error);
}
