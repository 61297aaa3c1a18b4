#pragma once

#include <QColor>
#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

class QDateTime;

// Everything the analytics charts and lists show that a rule decides: labels, widths, scales, hour
// buckets, colours and periods. The page only maps these onto Qt Charts.
class AnalitikChart {
public:
    // 0 -> "", at least 1 000 000 -> "2.5 Jt", at least 1 000 -> "750 Rb", else the whole number.
    static QString singkatan(double nilai);
    // A bar's width in points: 35 for up to 15 bars, 12 for more.
    static int lebarBatang(int jumlahBatang);
    // The top of a value axis: faktor × the largest value, or cadangan when that is not above 0.
    static double skalaMaks(const QList<double>& nilai, double faktor, double cadangan);
    // "2025-03-07" -> "07/03" (characters 9-10 and 6-7).
    static QString labelHari(const QString& tanggalFormat);
    // An item's label: the first word, and the rest joined by spaces, cut to 12 characters + "..." when
    // longer (empty for a one-word name).
    static QPair<QString, QString> labelBarang(const QString& nama);
    // The value label of a top-item bar: the abbreviation by omset, the whole quantity otherwise; empty at 0.
    static QString labelNilaiBarang(double nilai, const QString& urutan);
    // The ten-colour cycle of the top items.
    static QColor warnaBarang(int index);
    // total_trx for the hours 0..23 from the busy-hours rows; hours outside 0..23 are ignored.
    static QList<int> jamBuckets(const QList<QVariantMap>& rows);
    // Which hours are drawn fully opaque: those with the largest count.
    static QList<bool> jamTerpadat(const QList<int>& buckets);
    // The label under an hour's bar, for bars lebarKategori pixels apart: the hour in two digits
    // ("08") under every hour when two digits fit beside each other, else under every third hour
    // (00, 03, ... 21), or every sixth when even that is too tight; nothing under the others.
    static QString labelJam(int jam, double lebarKategori);
    // Whole days from the date's midnight to now; 0 for NULL, and for a text that does not parse.
    static qint64 hariTunggakan(const QVariant& tanggal, const QDateTime& sekarang);
    // Red above 30 days, orange above 14, green otherwise.
    static QColor warnaTunggakan(qint64 hari);
    // "Nunggak sejak: 2025-01-02 (12 hari)", with "-" for NULL.
    static QString subjudulTunggakan(const QVariant& tanggal, qint64 hari);
    // The period of a chip: "Tahun Ini" is the chosen year (the current one when the text is not a whole
    // number); the others as on the reports page.
    static QPair<QDate, QDate> periode(const QString& label, const QDate& hariIni, const QString& tahun);
    // The year drop-down: 2024, 2025, 2026, and the current year after them when it is not one of those.
    static QStringList pilihanTahun(int tahunIni);
};
