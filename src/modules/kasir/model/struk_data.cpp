/*
 * Fills the shop fields of StrukData from a settings map and works out the receipt's derived
 * figures. These are the date and time text, the total quantity, and the member's debt and points
 * after the sale, taken from the figures stored before it. Each figure is computed from the stored
 * fields when asked for, so the methods need no calling order.
 */
#include "modules/kasir/model/struk_data.h"

#include <algorithm>

namespace {
QString textOr(const QVariantMap& map, const char* key, const QString& fallback) {
    const QVariant value = map.value(QString::fromLatin1(key));
    // A missing or null value takes the fallback.
    return value.isNull() ? fallback : value.toString();
}
}  // namespace

void StrukData::isiDataToko(const QVariantMap& pengaturan) {
    namaToko = textOr(pengaturan, "nama_toko", QStringLiteral("Toko Saya"));
    alamatToko = textOr(pengaturan, "alamat_toko", QString());
    noWaToko = textOr(pengaturan, "no_wa_toko", QString());
    pesanStruk = textOr(pengaturan, "pesan_struk", QStringLiteral("Terima Kasih telah berbelanja."));
}

QString StrukData::tanggal() const {
    return waktu.toString(QStringLiteral("dd-MM-yyyy"));
}

QString StrukData::jam() const {
    return waktu.toString(QStringLiteral("HH:mm"));
}

double StrukData::totalQty() const {
    double sum = 0;
    for (const StrukItem& item : items)
        sum += item.qty;
    return sum;
}

double StrukData::hutangBaru() const {
    // On a credit sale, totalBayar 100000 and bayar 30000 give 70000; a cash sale always gives 0.
    return isKasbon ? totalBayar - bayar : 0.0;
}

double StrukData::sisaHutang() const {
    const double before = member ? member->kasbon : 0.0;
    // Member debt 50000, new debt 70000 and 20000 paid from the change give 100000; a result below
    // zero is shown as 0.
    return std::max(0.0, before + hutangBaru() - kasbonDibayar);
}

qint64 StrukData::totalPoin() const {
    const qint64 before = member ? member->poin : 0;
    return before + poinDidapat - poinDipakai;
}
