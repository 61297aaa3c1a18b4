#include "core/util/barcode.h"

#include <algorithm>
#include <array>

namespace Barcode {

namespace {

bool allDigits(QStringView text) {
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

// The left-hand odd-parity (L) patterns; the right-hand (R) patterns are their complements and the
// even-parity (G) patterns the R patterns reversed.
constexpr std::array<const char*, 10> kL = {"0001101", "0011001", "0010011", "0111101", "0100011",
                                            "0110001", "0101111", "0111011", "0110111", "0001011"};
// Which of the six left digits are G-coded, by the first digit (which itself is encoded only so).
constexpr std::array<const char*, 10> kParity = {"LLLLLL", "LLGLGG", "LLGGLG", "LLGGGL", "LGLLGG",
                                                 "LGGLLG", "LGGGLL", "LGLGLG", "LGLGGL", "LGGLGL"};

QString rCode(int digit) {
    QString r = QString::fromLatin1(kL[digit]);
    for (QChar& c : r)
        c = c == QLatin1Char('1') ? QLatin1Char('0') : QLatin1Char('1');
    return r;
}

// Widths of bar, gap, bar, gap, bar, gap for each symbol value 0..105, then the stop pattern.
constexpr std::array<const char*, 107> kCode128 = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213",
    "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132",
    "221231", "213212", "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211",
    "212123", "212321", "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313",
    "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121", "313121", "211331",
    "231131", "213113", "213311", "213131", "311123", "311321", "331121", "312113", "312311", "332111",
    "314111", "221411", "431111", "111224", "111422", "121124", "121421", "141122", "141221", "112214",
    "112412", "122114", "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",
    "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311", "113141",
    "114131", "311141", "411131", "211412", "211214", "211232", "2331112"};
constexpr int kStartB = 104;
constexpr int kStartC = 105;
constexpr int kCodeB = 100;
constexpr int kCodeC = 99;
constexpr int kStop = 106;

// Length of the run of digits starting at i.
qsizetype digitRun(QStringView text, qsizetype i) {
    qsizetype n = 0;
    while (i + n < text.size() && text[i + n] >= QLatin1Char('0') && text[i + n] <= QLatin1Char('9'))
        ++n;
    return n;
}

}  // namespace

std::optional<int> ean13CheckDigit(QStringView twelve) {
    if (twelve.size() != 12 || !allDigits(twelve))
        return std::nullopt;
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += twelve[i].digitValue() * (i % 2 == 0 ? 1 : 3);
    return (10 - sum % 10) % 10;
}

bool ean13Valid(QStringView code) {
    if (code.size() != 13)
        return false;
    const auto check = ean13CheckDigit(code.first(12));
    return check && *check == code[12].digitValue();
}

QString ean13Modules(QStringView code) {
    if (!ean13Valid(code))
        return QString();
    const QString parity = QString::fromLatin1(kParity[code[0].digitValue()]);
    QString m = QStringLiteral("101");
    for (int i = 1; i <= 6; ++i) {
        const int d = code[i].digitValue();
        if (parity[i - 1] == QLatin1Char('L')) {
            m += QString::fromLatin1(kL[d]);
        } else {
            QString g = rCode(d);
            std::reverse(g.begin(), g.end());
            m += g;
        }
    }
    m += QStringLiteral("01010");
    for (int i = 7; i <= 12; ++i)
        m += rCode(code[i].digitValue());
    m += QStringLiteral("101");
    return m;
}

QList<int> code128Values(QStringView text) {
    if (text.isEmpty())
        return {};
    for (QChar c : text) {
        if (c.unicode() < 32 || c.unicode() > 126)
            return {};
    }
    // Pairs of digits take one symbol in set C: worth switching for a run of four or more (or a
    // whole text of an even run of two or more, which needs no switch at all).
    auto worthC = [&](qsizetype i, bool atStart) {
        const qsizetype run = digitRun(text, i);
        const bool wholeRest = i + run == text.size();
        return run >= 4 || (atStart && wholeRest && run >= 2 && run % 2 == 0);
    };
    QList<int> values;
    bool setC = worthC(0, true);
    values << (setC ? kStartC : kStartB);
    qsizetype i = 0;
    while (i < text.size()) {
        if (setC) {
            if (digitRun(text, i) >= 2) {
                values << text[i].digitValue() * 10 + text[i + 1].digitValue();
                i += 2;
                continue;
            }
            values << kCodeB;
            setC = false;
            continue;
        }
        if (worthC(i, false)) {
            // An odd run keeps its first digit in set B so that the rest pairs up.
            if (digitRun(text, i) % 2 == 1) {
                values << text[i].unicode() - 32;
                ++i;
            }
            values << kCodeC;
            setC = true;
            continue;
        }
        values << text[i].unicode() - 32;
        ++i;
    }
    int sum = values.first();
    for (qsizetype k = 1; k < values.size(); ++k)
        sum += values.at(k) * int(k);
    values << sum % 103;
    return values;
}

QString code128Modules(QStringView text) {
    QList<int> values = code128Values(text);
    if (values.isEmpty())
        return QString();
    values << kStop;
    QString m;
    for (int v : values) {
        const char* widths = kCode128[v];
        bool bar = true;
        for (const char* w = widths; *w; ++w) {
            m += QString(*w - '0', bar ? QLatin1Char('1') : QLatin1Char('0'));
            bar = !bar;
        }
    }
    return m;
}

Jenis pilih(QStringView code) {
    return ean13Valid(code) ? Jenis::Ean13 : Jenis::Code128;
}

QString modules(QStringView code) {
    return pilih(code) == Jenis::Ean13 ? ean13Modules(code) : code128Modules(code);
}

}  // namespace Barcode
