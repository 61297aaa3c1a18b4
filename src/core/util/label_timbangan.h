#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <optional>

// The in-store EAN-13 codes a label scale prints: two digits 20..29 naming the layout, the item's
// code, a weight in grams or a price in Rupiah, and the check digit. Which prefixes the shop's scales
// use, and how, is one text in the settings row; a prefix that is not in it is an ordinary barcode.
class LabelTimbangan {
public:
    enum class Isi { Berat, Harga };  // grams, or whole Rupiah
    struct Aturan {
        int prefix = 20;  // 20..29
        Isi isi = Isi::Berat;
        int digitKode = 5;  // 5 (2+5+5+1) or 6 (2+6+4+1)
        friend bool operator==(const Aturan&, const Aturan&) = default;
    };

    enum class Status {
        BukanLabel,     // not thirteen digits, or a prefix that is not in use: an ordinary code
        CekDigitSalah,  // a label of a prefix in use whose check digit does not match
        Ok,
    };
    struct Hasil {
        Status status = Status::BukanLabel;
        QString kodeItem;  // as printed, leading zeros kept
        Isi isi = Isi::Berat;
        qint64 nilai = 0;  // grams, or Rupiah
    };

    // Out of the box: prefix 20, weight in grams, five-digit item code.
    LabelTimbangan();
    explicit LabelTimbangan(QList<Aturan> aturan);

    // The stored text: NULL (never saved) gives the default; an empty text gives no prefix in use.
    // Entries that do not read are left out.
    static LabelTimbangan dariTeks(const std::optional<QString>& stored);
    // The text to store; no prefix in use gives an empty (not a null) text.
    QString keTeks() const;

    const QList<Aturan>& aturan() const { return m_aturan; }
    std::optional<Aturan> aturanUntuk(int prefix) const;

    Hasil baca(QStringView code) const;

    // The message the cashier shows for a label whose check digit is wrong.
    static QString pesanCekDigitSalah(const QString& code);
    // And for a label whose item code is no item's code.
    static QString pesanTidakDikenal(const QString& kodeItem);

private:
    QList<Aturan> m_aturan;
};
