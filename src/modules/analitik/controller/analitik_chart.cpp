/*
 * Holds the fixed rules behind the analytics page: number abbreviations, bar widths and axis tops,
 * day, item and hour labels, the busy-hour buckets, overdue days with their colours, and a chip's
 * period. No function keeps state; each returns a value that the view maps onto its widgets.
 * Parsing dates and every period except the chosen year are passed on to LaporanController.
 */
#include "modules/analitik/controller/analitik_chart.h"

#include <QDateTime>
#include <algorithm>

#include "modules/laporan/controller/laporan_controller.h"

QString AnalitikChart::singkatan(double nilai) {
    if (nilai == 0)
        return {};
    // Example: 2 500 000 gives "2.5 Jt" with one decimal; 750 000 gives "750 Rb" with none, and
    // 999 999 rounds up to "1000 Rb". A negative value falls through to the plain whole number.
    if (nilai >= 1000000)
        return QString::number(nilai / 1000000, 'f', 1) + QStringLiteral(" Jt");
    if (nilai >= 1000)
        return QString::number(nilai / 1000, 'f', 0) + QStringLiteral(" Rb");
    return QString::number(nilai, 'f', 0);
}

int AnalitikChart::lebarBatang(int jumlahBatang) {
    return jumlahBatang > 15 ? 12 : 35;
}

double AnalitikChart::skalaMaks(const QList<double>& nilai, double faktor, double cadangan) {
    double maks = 0;
    // maks starts at 0, so an empty list or values that are all negative leave it at 0 and the
    // fallback is used.
    for (double v : nilai)
        maks = std::max(maks, v);
    // A period whose days all sum below zero (returns) would otherwise turn the axis upside down.
    const double top = maks * faktor;
    // Example: the values 200 000 and 50 000 with faktor 1.2 give 240 000.
    return top > 0 ? top : cadangan;
}

QString AnalitikChart::labelHari(const QString& tanggalFormat) {
    // Reads fixed positions, so it expects yyyy-MM-dd; a shorter text gives shorter or empty
    // parts.
    return tanggalFormat.mid(8, 2) + QLatin1Char('/') + tanggalFormat.mid(5, 2);
}

QPair<QString, QString> AnalitikChart::labelBarang(const QString& nama) {
    const QStringList words = nama.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return {};
    // Example: "Indomie Goreng Rendang Pedas" gives "Indomie" and "Goreng Renda..." (12 characters
    // plus the dots); runs of spaces are dropped by SkipEmptyParts.
    QString rest = words.mid(1).join(QLatin1Char(' '));
    if (rest.size() > 12)
        rest = rest.left(12) + QStringLiteral("...");
    return {words.first(), rest};
}

QString AnalitikChart::labelNilaiBarang(double nilai, const QString& urutan) {
    if (nilai == 0)
        return {};
    return urutan == QLatin1String("omset") ? singkatan(nilai) : QString::number(nilai, 'f', 0);
}

QColor AnalitikChart::warnaBarang(int index) {
    // deep orange, blue, brown, amber, indigo, blue grey, light orange, light blue, red, light amber
    static const QRgb cycle[10] = {0xFFFF5722, 0xFF2196F3, 0xFF795548, 0xFFFFC107, 0xFF3F51B5,
                                   0xFF607D8B, 0xFFFFB74D, 0xFF4FC3F7, 0xFFF44336, 0xFFFFD54F};
    // The double modulo keeps a negative index inside 0..9: -1 gives ((-1 % 10) + 10) % 10 = 9.
    return QColor::fromRgba(cycle[((index % 10) + 10) % 10]);
}

QList<int> AnalitikChart::jamBuckets(const QList<QVariantMap>& rows) {
    QList<int> buckets(24, 0);
    for (const QVariantMap& r : rows) {
        bool ok = false;
        // Going through toString then toInt accepts the hour as text or as a number; a row whose
        // hour does not parse is skipped, and rows with the same hour add up.
        const int jam = r.value(QStringLiteral("jam")).toString().toInt(&ok);
        if (ok && jam >= 0 && jam < 24)
            buckets[jam] += r.value(QStringLiteral("total_trx")).toInt();
    }
    return buckets;
}

QList<bool> AnalitikChart::jamTerpadat(const QList<int>& buckets) {
    // An empty list gives an empty result. When every hour is 0 the largest is 0, so all of them
    // are opaque, and hours tied at the top are all marked.
    const int maks = buckets.isEmpty() ? 0 : *std::max_element(buckets.begin(), buckets.end());
    QList<bool> opaque;
    for (int v : buckets)
        opaque << (v == maks);
    return opaque;
}

QString AnalitikChart::labelJam(int jam, double lebarKategori) {
    // Two digits take about 16 pixels at the axis font; a label needs its neighbours' room when they
    // are left empty.
    constexpr double kLebarLabel = 22;
    // Example: bars 30 px apart give step 1; at 10 px, 10 × 3 = 30 ≥ 22, so step 3 (00, 03, ...);
    // at 5 px, 15 < 22, so step 6.
    const int langkah = lebarKategori >= kLebarLabel ? 1 : lebarKategori * 3 >= kLebarLabel ? 3 : 6;
    return jam % langkah == 0 ? QStringLiteral("%1").arg(jam, 2, 10, QLatin1Char('0')) : QString();
}

qint64 AnalitikChart::hariTunggakan(const QVariant& tanggal, const QDateTime& sekarang) {
    if (tanggal.isNull())
        return 0;
    const QDateTime awal = LaporanController::parseTanggal(tanggal.toString());
    if (!awal.isValid())
        return 0;
    // Counting starts at midnight of the date, so its time of day does not shorten the count.
    // Integer division drops a part day, and a date after sekarang gives 0 or a negative count.
    return awal.date().startOfDay().secsTo(sekarang) / 86400;
}

QColor AnalitikChart::warnaTunggakan(qint64 hari) {
    // Both thresholds are strict: exactly 30 days is orange and exactly 14 is green.
    if (hari > 30)
        return QColor::fromRgba(0xFFF44336);
    if (hari > 14)
        return QColor::fromRgba(0xFFFF9800);
    return QColor::fromRgba(0xFF4CAF50);
}

QString AnalitikChart::subjudulTunggakan(const QVariant& tanggal, qint64 hari) {
    const QString shown = tanggal.isNull() ? QStringLiteral("-") : tanggal.toString();
    return QStringLiteral("Nunggak sejak: %1 (%2 hari)").arg(shown).arg(hari);
}

QPair<QDate, QDate> AnalitikChart::periode(const QString& label, const QDate& hariIni, const QString& tahun) {
    if (label == QLatin1String("Tahun Ini")) {
        bool ok = false;
        // An empty or non-numeric text, or a year QDate cannot hold, falls back to the year of
        // hariIni.
        int y = tahun.trimmed().toInt(&ok);
        if (!ok || !QDate(y, 1, 1).isValid())
            y = hariIni.year();
        return {QDate(y, 1, 1), QDate(y, 12, 31)};
    }
    return LaporanController::periode(label, hariIni);
}

QStringList AnalitikChart::pilihanTahun(int tahunIni) {
    // The three listed years stay fixed; the current year is added only when it is none of them.
    QStringList years{QStringLiteral("2024"), QStringLiteral("2025"), QStringLiteral("2026")};
    if (!years.contains(QString::number(tahunIni)))
        years << QString::number(tahunIni);
    return years;
}
