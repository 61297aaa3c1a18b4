#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <QtGlobal>

// What a unit label means for an item: its base unit, its pack or its carton. Every page and report
// that turns a quantity into base units asks here, so that a sale, its return, a stock adjustment and
// the reports count the same label the same way.
//
// A label that names the item's own base unit (in any letter case) is the base unit, whatever the
// word: an item counted in "Rcg" takes 5 Rcg as 5. Otherwise "pak", "rcg" and "pak/rcg" are the pack
// and "dus" the carton, in any letter case; every other label is the base unit. The kind depends on the
// labels alone; how many base units it holds is the item's content for it.
namespace Satuan {

enum class Jenis : quint8 { Dasar, Pak, Dus };

// The words a label is compared by, after trimming and in lower case.
enum class Kata : quint8 { Lain, Pak, Rcg, PakRcg, Dus };
Kata kata(QStringView label);
// The same for the UTF-8 bytes of a stored cell (the reports read lines without making a QString).
Kata kata(QByteArrayView utf8);

Jenis jenis(Kata label, Kata satuanDasar);
Jenis jenis(QStringView label, QStringView satuanDasar);

// Base units in one unit of the kind: 1, the pack's or the carton's content as the item holds it (0
// when it has no such unit; NaN stays NaN, as an unknown count does in SQL).
double isi(Jenis jenis, double isiPak, double isiDus);
// Base units in one unit of the label, for an item with these settings.
double pengali(QStringView label, QStringView satuanDasar, double isiPak, double isiDus);

// A base unit may not be called "Pak" or "Dus" (any letter case): a receipt and a stored line name
// the pack and the carton so, and could no longer tell them from the base unit.
bool namaDasarTerlarang(QStringView satuanDasar);
// What the item form and the item import say about such a name.
QString pesanNamaDasarTerlarang(const QString& satuanDasar);

// Grams in one base unit of an item by the name of that unit: a gram label counts grams, "Ons" a
// hundred, anything else (Kg, Kilo) a thousand. A scale's weight becomes the line's quantity so.
int gramPerSatuan(QStringView satuanDasar);
// Whether a quantity in this unit is a weight in kilograms or ounces, which receipts show to the gram
// (three decimals).
bool satuanBeratPecahan(QStringView satuan);

}  // namespace Satuan
