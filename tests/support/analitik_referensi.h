#pragma once

#include <QRegularExpression>
#include <QString>

#include "database/dialek.h"

// The analytics queries in their first, date()-comparing form. The page runs range forms that an index
// can serve; tests prove both give the same rows and benchmarks time both on the same file.
// Header-only for the benchmarks.
//
// The texts are the file engine's. The server has no date(): `untuk` gives a text the server runs, in
// which the day of a stored time is its first ten characters (the texts the program writes begin with
// their day) and the day of an argument is its leading "yyyy-MM-dd", NULL when it has none, as date()
// gives NULL for a text it cannot read. REAL there is single precision, so a sum is cast to double.
namespace AnalitikReferensi {

inline QString untuk(Mesin mesin, const QString& sql) {
    if (mesin != Mesin::PostgreSQL)
        return sql;
    QString out = sql;
    out.replace(QStringLiteral("date(?)"),
                QStringLiteral("substring(? from '^([0-9]{4}-[0-9]{2}-[0-9]{2})([T ]|$)')"));
    out.replace(QRegularExpression(QStringLiteral("date\\(([a-z_.]+)\\)")),
                QStringLiteral("substr(\\1, 1, 10)"));
    out.replace(QStringLiteral(" AS REAL)"), QStringLiteral(" AS DOUBLE PRECISION)"));
    // The server refuses a column outside GROUP BY; the file shows the contents of any one item of the
    // name, which the statement leaves open, and the lowest stands for it here.
    for (const char* kolom : {"isi_dus", "isi_pak_rcg", "satuan_dasar"})
        out.replace(QStringLiteral(" b.%1 as ").arg(QLatin1String(kolom)),
                    QStringLiteral(" MIN(b.%1) as ").arg(QLatin1String(kolom)));
    return out;
}

inline const char* const kTrenOmset =
    "SELECT date(tanggal) as tanggal_format, SUM(grand_total) as total_omset FROM transaksi WHERE "
    "date(tanggal) BETWEEN ? AND ? GROUP BY date(tanggal) ORDER BY date(tanggal) ASC";

// urutan "omset" orders by total_omset, anything else by total_qty.
inline QString topBarang(const QString& urutan) {
    return QStringLiteral(
               "SELECT b.nama_barang as nama_barang, b.isi_dus as isi_dus, b.isi_pak_rcg as isi_pak, "
               "b.satuan_dasar as satuan_dasar, SUM( CASE WHEN d.satuan = 'Dus' THEN "
               "CAST(d.qty AS REAL) * "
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
    "m.no_wa, m.nama, m.kasbon ORDER BY total_tunggakan DESC";

}  // namespace AnalitikReferensi
