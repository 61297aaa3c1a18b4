#pragma once

#include <QDate>
#include <QList>
#include <QSizeF>
#include <QString>

#include "core/platform/print_service.h"
#include "models/barang_model.h"

class QPainter;
class QRectF;

// Shelf labels: per item its name, the price of one tier for one unit, that unit's barcode drawn as
// bars (EAN-13 for a valid thirteen-digit code, Code 128 otherwise) with its digits under them, and
// the date the label was printed. Laid out on A4 label sheets (3 x 8) or on a 58 mm roll, and printed
// through the same print service as the receipts.
namespace LabelHarga {

enum class Tingkat { Ecer, Warung, Grosir };
enum class Unit { Dasar, Pak, Dus };
enum class Kertas { A4, Rol58 };

struct Label {
    qint64 idBarang = 0;
    QString nama;
    double harga = 0;  // whole Rupiah
    QString satuan;    // the unit the price is for
    QString barcode;   // that unit's barcode (the item code for the base unit)
};

// The label of an item: the price of the tier for the unit, with the tier fallbacks the cashier uses
// (small-shop to retail, wholesale to small-shop). An item without that pack or carton is labelled
// in its base unit.
Label untuk(const BarangModel& item, Tingkat tingkat, Unit unit);

// Labels per A4 sheet, and the size of one label on it and on the roll (points).
constexpr int kKolomA4 = 3;
constexpr int kBarisA4 = 8;
QSizeF ukuranA4();
QSizeF ukuranLabel(Kertas kertas);
int jumlahHalaman(int labels, Kertas kertas);

// The printable document: A4 pages of 24 labels, or one roll page as long as its labels.
PrintDocument dokumen(const QList<Label>& labels, Kertas kertas, const QDate& tanggal);
// Draws one label in the box (points).
void gambar(QPainter& painter, const QRectF& box, const Label& label, const QDate& tanggal);
// Draws the modules of a barcode ('1' a bar) across the box's width, bars as high as the box.
void gambarBatang(QPainter& painter, const QRectF& box, const QString& modules);

}  // namespace LabelHarga
