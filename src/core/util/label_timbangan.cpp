/*
 * Holds the scale-label prefixes in use and decodes scanned codes by them. The constructor filters
 * and sorts the rules, dariTeks and keTeks convert them to and from the settings text, and baca
 * splits a thirteen-digit code into an item code and a value after checking the prefix and the
 * check digit. The two pesan functions give the cashier's message for each failure.
 */
#include "core/util/label_timbangan.h"

#include <QStringList>
#include <algorithm>

#include "core/util/barcode.h"

LabelTimbangan::LabelTimbangan() : m_aturan{Aturan{20, Isi::Berat, 5}} {}

LabelTimbangan::LabelTimbangan(QList<Aturan> aturan) {
    // One rule per prefix (the first wins), in prefix order.
    for (const Aturan& a : aturan) {
        // The lookup runs against the rules kept so far, so a repeated prefix after the first is
        // dropped; so are prefixes outside 20..29 and code lengths other than 5 or 6.
        if (a.prefix < 20 || a.prefix > 29 || (a.digitKode != 5 && a.digitKode != 6) || aturanUntuk(a.prefix))
            continue;
        m_aturan.append(a);
    }
    std::sort(m_aturan.begin(), m_aturan.end(),
              [](const Aturan& x, const Aturan& y) { return x.prefix < y.prefix; });
}

// "20:B:5,28:H:6": prefix, B (weight in grams) or H (price in Rupiah), digits of the item code.
LabelTimbangan LabelTimbangan::dariTeks(const std::optional<QString>& stored) {
    if (!stored)
        return LabelTimbangan();
    QList<Aturan> list;
    // SkipEmptyParts makes an empty stored text give an empty list, meaning no prefix in use,
    // which differs from a missing text.
    for (const QString& entry : stored->split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList parts = entry.trimmed().split(QLatin1Char(':'));
        if (parts.size() != 3)
            continue;
        bool okPrefix = false;
        bool okDigit = false;
        Aturan a;
        a.prefix = parts[0].toInt(&okPrefix);
        a.digitKode = parts[2].toInt(&okDigit);
        if (!okPrefix || !okDigit)
            continue;
        // Only an uppercase B or H is accepted; "b" drops the entry.
        if (parts[1] == QLatin1String("B"))
            a.isi = Isi::Berat;
        else if (parts[1] == QLatin1String("H"))
            a.isi = Isi::Harga;
        else
            continue;
        list.append(a);
    }
    return LabelTimbangan(list);
}

QString LabelTimbangan::keTeks() const {
    QStringList entries;
    for (const Aturan& a : m_aturan)
        entries << QStringLiteral("%1:%2:%3")
                       .arg(a.prefix)
                       .arg(a.isi == Isi::Berat ? QLatin1Char('B') : QLatin1Char('H'))
                       .arg(a.digitKode);
    // No prefix in use is stored as an empty text, never as NULL, which would mean the default rule.
    const QString text = entries.join(QLatin1Char(','));
    // Joining an empty list gives a null string, hence the check.
    return text.isNull() ? QStringLiteral("") : text;
}

std::optional<LabelTimbangan::Aturan> LabelTimbangan::aturanUntuk(int prefix) const {
    for (const Aturan& a : m_aturan) {
        if (a.prefix == prefix)
            return a;
    }
    return std::nullopt;
}

LabelTimbangan::Hasil LabelTimbangan::baca(QStringView code) const {
    Hasil h;
    const QStringView t = code.trimmed();
    if (t.size() != 13)
        return h;
    for (QChar c : t) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return h;
    }
    // The first two digits choose the rule, so a code starting with a prefix that is not in use
    // stays BukanLabel.
    const auto aturan = aturanUntuk(t.first(2).toInt());
    if (!aturan)
        return h;
    // The check digit is tested only once the prefix is known to be in use, so a mistyped ordinary
    // barcode is never reported as a scale label.
    if (!Barcode::ean13Valid(t)) {
        h.status = Status::CekDigitSalah;
        return h;
    }
    h.status = Status::Ok;
    h.isi = aturan->isi;
    // With rule 20:B:5, the code 20 12345 01234 followed by its check digit gives item "12345" and
    // 1234 grams; the value takes the 10 - digitKode digits before the check digit, 5 or 4.
    h.kodeItem = t.sliced(2, aturan->digitKode).toString();
    h.nilai = t.sliced(2 + aturan->digitKode, 10 - aturan->digitKode).toLongLong();
    return h;
}

QString LabelTimbangan::pesanCekDigitSalah(const QString& code) {
    return QStringLiteral("Barcode timbangan %1 tidak valid (digit cek salah). Scan ulang labelnya!")
        .arg(code.trimmed());
}

QString LabelTimbangan::pesanTidakDikenal(const QString& kodeItem) {
    return QStringLiteral("Barang dengan kode timbangan %1 tidak ditemukan!").arg(kodeItem);
}
