#pragma once

#include <QString>

// The analytics queries in their first, date()-comparing form. The page runs range forms that an index
// can serve; tests prove both give the same rows and benchmarks time both on the same file.
// Header-only for the benchmarks.
namespace AnalitikReferensi {

inline const char* const kTrenOmset =
    "SELECT date(tanggal) as tanggal_format, SUM(grand_total) as total_omset FROM transaksi WHERE "
    "date(tanggal) BETWEEN ? AND ? GROUP BY date(tanggal) ORDER BY date(tanggal) ASC";

// urutan "omset" orders by total_omset, anything else by total_qty.
inline QString topBarang(const QString& urutan) {
    return QStringLiteral(
               "SELECT b.nama_barang as nama_barang, b.isi_dus as isi_dus, b.isi_pak_rcg as isi_pak, "
               "b.satuan_dasar as satuan_dasar, SUM( CASE WHEN d.satuan = 'Dus' THEN CAST(d.qty AS REAL) * "
               "CAST(b.isi_dus AS REAL) WHEN d.satuan = 'Pak' THEN CAST(d.qty AS REAL) * CAST(b.isi_pak_rcg "
               "AS REAL) ELSE CAST(d.qty AS REAL) END ) as total_qty, SUM(CAST(d.subtotal AS REAL)) as "
               "total_omset FROM detail_transaksi d JOIN transaksi t ON d.id_transaksi = t.id JOIN barang b "
               "ON d.id_barang = b.id WHERE date(t.tanggal) BETWEEN date(?) AND date(?) GROUP BY "
               "b.nama_barang ORDER BY %1 DESC LIMIT 10")
        .arg(urutan == QLatin1String("omset") ? QStringLiteral("total_omset") : QStringLiteral("total_qty"));
}

inline const char* const kJamSibuk =
    "SELECT substr(tanggal, 12, 2) as jam, COUNT(id) as total_trx FROM transaksi WHERE date(tanggal) "
    "BETWEEN date(?) AND date(?) GROUP BY jam ORDER BY jam ASC";

// urutan "kunjungan" orders by total_kunjungan, anything else by total_belanja.
inline QString topMember(const QString& urutan) {
    return QStringLiteral(
               "SELECT nama_member as nama_member, COUNT(id) as total_kunjungan, SUM(CAST(grand_total AS "
               "REAL)) as total_belanja FROM transaksi WHERE date(tanggal) BETWEEN date(?) AND date(?) AND "
               "nama_member IS NOT NULL AND nama_member != '' AND nama_member != 'UMUM/CASH' AND "
               "nama_member != 'Umum' GROUP BY nama_member ORDER BY %1 DESC LIMIT 10")
        .arg(urutan == QLatin1String("kunjungan") ? QStringLiteral("total_kunjungan")
                                                  : QStringLiteral("total_belanja"));
}

inline const char* const kAnalisaKasbon =
    "SELECT m.nama as nama_penunggak, CAST(m.kasbon AS REAL) as total_tunggakan, MIN(date(t.tanggal)) as "
    "tanggal_kasbon_tertua FROM members m LEFT JOIN transaksi t ON m.no_wa = t.id_member AND "
    "CAST(t.bayar AS REAL) < CAST(t.grand_total AS REAL) WHERE CAST(m.kasbon AS REAL) > 0 GROUP BY "
    "m.no_wa, m.nama ORDER BY total_tunggakan DESC";

}  // namespace AnalitikReferensi
