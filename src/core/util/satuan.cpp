/*
 * Sorts unit labels into a fixed set of words, and with the item's base-unit word into base, pack
 * or carton, which then picks the item's content for that unit. Both kata() overloads trim blanks
 * and compare ASCII letters without case through the one cocokkan() list, so a QString and a
 * stored UTF-8 cell give the same word. It also decides which base-unit names are refused, how
 * many grams a base unit holds, and which units print to the gram.
 */
#include "core/util/satuan.h"

namespace Satuan {

namespace {

template <typename Equal>
Kata cocokkan(Equal&& sama) {
    if (sama("pak"))
        return Kata::Pak;
    if (sama("rcg"))
        return Kata::Rcg;
    if (sama("pak/rcg"))
        return Kata::PakRcg;
    if (sama("dus"))
        return Kata::Dus;
    return Kata::Lain;
}

bool spasi(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

Kata kata(QStringView label) {
    const QStringView t = label.trimmed();
    // 3 and 7 are the lengths of the shortest word ("pak") and the longest ("pak/rcg"), so a label
    // of any other length skips every compare.
    if (t.size() < 3 || t.size() > 7)
        return Kata::Lain;
    return cocokkan(
        [&](const char* word) { return t.compare(QLatin1StringView(word), Qt::CaseInsensitive) == 0; });
}

Kata kata(QByteArrayView utf8) {
    qsizetype from = 0, to = utf8.size();
    while (from < to && spasi(utf8.at(from)))
        ++from;
    while (to > from && spasi(utf8.at(to - 1)))
        --to;
    const QByteArrayView t = utf8.sliced(from, to - from);
    if (t.size() < 3 || t.size() > 7)
        return Kata::Lain;
    return cocokkan([&](const char* word) {
        const QByteArrayView w(word);
        if (w.size() != t.size())
            return false;
        // Only A-Z are lowered, which is enough because each word compared is plain ASCII; a byte
        // of a multibyte UTF-8 character never equals one of them.
        for (qsizetype i = 0; i < t.size(); ++i) {
            char c = t.at(i);
            if (c >= 'A' && c <= 'Z')
                c = char(c - 'A' + 'a');
            if (c != w.at(i))
                return false;
        }
        return true;
    });
}

Jenis jenis(Kata label, Kata satuanDasar) {
    // Example: label "Rcg" for an item whose base unit is "rcg" gives Dasar, so 5 Rcg count as 5;
    // "Pak/Rcg" for that item is PakRcg, not the base word, so it is a pack.
    if (label == Kata::Lain || label == satuanDasar)
        return Jenis::Dasar;
    return label == Kata::Dus ? Jenis::Dus : Jenis::Pak;
}

Jenis jenis(QStringView label, QStringView satuanDasar) {
    // A label of no special word is the base unit whatever the base unit's name: no second compare.
    const Kata k = kata(label);
    if (k == Kata::Lain)
        return Jenis::Dasar;
    return jenis(k, kata(satuanDasar));
}

double isi(Jenis jenis, double isiPak, double isiDus) {
    switch (jenis) {
        case Jenis::Pak:
            return isiPak;
        case Jenis::Dus:
            return isiDus;
        case Jenis::Dasar:
            break;
    }
    // Dasar, and any value outside the three kinds, count one base unit per unit.
    return 1.0;
}

double pengali(QStringView label, QStringView satuanDasar, double isiPak, double isiDus) {
    return isi(jenis(label, satuanDasar), isiPak, isiDus);
}

bool namaDasarTerlarang(QStringView satuanDasar) {
    const Kata k = kata(satuanDasar);
    return k == Kata::Pak || k == Kata::Dus;
}

QString pesanNamaDasarTerlarang(const QString& satuanDasar) {
    return QStringLiteral(
               "Satuan dasar \"%1\" tidak boleh dipakai: \"Pak\" dan \"Dus\" adalah nama satuan pak dan "
               "dus. Pakai nama lain, misalnya \"Pcs\".")
        .arg(satuanDasar.trimmed());
}

int gramPerSatuan(QStringView satuanDasar) {
    // Unlike kata(), this lowers the whole trimmed text with full Unicode case rules; any unlisted
    // name, an empty one included, counts as kilograms.
    const QString s = satuanDasar.trimmed().toString().toLower();
    if (s == QLatin1String("g") || s == QLatin1String("gr") || s == QLatin1String("gram") ||
        s == QLatin1String("grm"))
        return 1;
    if (s == QLatin1String("ons"))
        return 100;
    return 1000;
}

bool satuanBeratPecahan(QStringView satuan) {
    const QString s = satuan.trimmed().toString().toLower();
    return s == QLatin1String("kg") || s == QLatin1String("kilo") || s == QLatin1String("kilogram") ||
           s == QLatin1String("ons");
}

}  // namespace Satuan
