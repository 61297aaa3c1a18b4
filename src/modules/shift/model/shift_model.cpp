/*
 * Turns stored shift rows and the shop's denomination settings into the model structs. fromMap
 * reads a row map by column name and keeps the nullable money columns and the Z number absent
 * rather than zero. daftar builds the count's list of denominations from two settings texts, each
 * half parsed by bacaNilai and falling back on its own default when its text is rejected.
 */
#include "modules/shift/model/shift_model.h"

#include <QRegularExpression>

namespace {

// A null or invalid value, such as the expected figure of a shift not counted yet, stays absent
// instead of becoming 0, so the screens can tell "not counted" from a zero amount.
std::optional<Rupiah> uangAtauKosong(const QVariant& v) {
    if (v.isNull() || !v.isValid())
        return std::nullopt;
    return Rupiah::fromVariant(v);
}

// Positive whole amounts, in the order written; nothing when any part is not one.
std::optional<QList<Rupiah>> bacaNilai(const QString& text) {
    // Any run of commas, semicolons or whitespace splits parts, and empty parts are skipped, so
    // "100.000, 50.000;20000" gives the parts "100.000", "50.000" and "20000".
    static const QRegularExpression pemisah(QStringLiteral("[,;\\s]+"));
    QList<Rupiah> out;
    for (QString part : text.split(pemisah, Qt::SkipEmptyParts)) {
        // Dots only group digits: "100.000" becomes 100000. A part with any other character fails
        // toLongLong below.
        part.remove(QLatin1Char('.'));
        bool ok = false;
        const qint64 v = part.toLongLong(&ok);
        // One bad part rejects the whole text: zero, negative, above 1000000000 or not a number.
        // Example: "500 abc" gives nothing, so the default list is used.
        if (!ok || v <= 0 || v > 1000000000)
            return std::nullopt;
        const Rupiah r = Rupiah::whole(v);
        // Repeats are dropped and the first position is kept: "500 500 200" gives 500, 200.
        if (!out.contains(r))
            out << r;
    }
    // An empty or blank text has no parts, so it also gives nothing and falls back to the default.
    if (out.isEmpty())
        return std::nullopt;
    return out;
}

}  // namespace

QString Pecahan::label() const {
    return logam ? nilai.grouped() + QStringLiteral(" (logam)") : nilai.grouped();
}

QList<Pecahan> Pecahan::bawaan() {
    return daftar(QString(), QString());
}

QList<Pecahan> Pecahan::daftar(const QString& kertas, const QString& logam) {
    const QList<Rupiah> kertasBawaan{Rupiah::whole(100000), Rupiah::whole(50000), Rupiah::whole(20000),
                                     Rupiah::whole(10000),  Rupiah::whole(5000),  Rupiah::whole(2000),
                                     Rupiah::whole(1000)};
    const QList<Rupiah> logamBawaan{Rupiah::whole(1000), Rupiah::whole(500), Rupiah::whole(200),
                                    Rupiah::whole(100)};
    QList<Pecahan> out;
    // Notes come first, then coins, and each half falls back on its own, so a bad coin text still
    // keeps the shop's own note list. The count dialog lays out and indexes its fields in this
    // order.
    for (const Rupiah& r : bacaNilai(kertas).value_or(kertasBawaan))
        out << Pecahan{r, false};
    for (const Rupiah& r : bacaNilai(logam).value_or(logamBawaan))
        out << Pecahan{r, true};
    return out;
}

ShiftModel ShiftModel::fromMap(const QVariantMap& row) {
    ShiftModel s;
    s.id = row.value(QStringLiteral("id")).toLongLong();
    s.idUser = row.value(QStringLiteral("id_user")).toLongLong();
    s.namaKasir = row.value(QStringLiteral("nama_kasir")).toString();
    s.komputer = row.value(QStringLiteral("komputer")).toString();
    s.mulai = row.value(QStringLiteral("mulai")).toString();
    s.modalAwal = Rupiah::fromVariant(row.value(QStringLiteral("modal_awal")));
    s.status = row.value(QStringLiteral("status")).toString();
    s.dihitungAt = row.value(QStringLiteral("dihitung_at")).toString();
    s.uangSeharusnya = uangAtauKosong(row.value(QStringLiteral("uang_seharusnya")));
    s.uangDihitung = uangAtauKosong(row.value(QStringLiteral("uang_dihitung")));
    s.selisih = uangAtauKosong(row.value(QStringLiteral("selisih")));
    s.alasanSelisih = row.value(QStringLiteral("alasan_selisih")).toString();
    s.selesai = row.value(QStringLiteral("selesai")).toString();
    s.ditutupOleh = row.value(QStringLiteral("ditutup_oleh")).toString();
    const QVariant z = row.value(QStringLiteral("no_z"));
    // no_z is null until the closing, so noZ stays empty for open and counted shifts, and the
    // table then shows their status in its place.
    if (!z.isNull() && z.isValid())
        s.noZ = z.toLongLong();
    return s;
}
