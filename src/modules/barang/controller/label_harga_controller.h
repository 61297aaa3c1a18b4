#pragma once

#include <QList>
#include <QString>
#include <functional>

#include "modules/barang/controller/label_harga.h"

// The queue of shelf labels to print: the items whose selling price changed (or that are new) since
// their label was last printed. Printing goes through the print service like a receipt; the labels
// that were printed leave the queue, and a cancelled or failed print leaves it as it was. Never throws.
class LabelHargaController {
public:
    struct Pilihan {
        LabelHarga::Tingkat tingkat = LabelHarga::Tingkat::Ecer;
        LabelHarga::Unit unit = LabelHarga::Unit::Dasar;
        LabelHarga::Kertas kertas = LabelHarga::Kertas::A4;
    };

    static LabelHargaController& instance();

    // Every queued item, in queue order (items deleted since they were queued left out).
    bool antrian(QList<qint64>* ids, QString* error = nullptr);
    qint64 jumlahAntrian(QString* error = nullptr);

    // Prints the labels of these items, in this order, and takes them out of the queue. False when the
    // role may not, when nothing is to print, when printing failed (error set) or was cancelled (error
    // left empty); the queue then stays as it was.
    // kemajuan hears the progress twice over: the labels put together (done of all the ids), then, once
    // the print has started, the drawing (done of the pages, or of the labels on a roll). Answering false
    // stops it, which counts as a cancel: nothing printed, the queue as it was.
    bool cetak(const QList<qint64>& ids, const Pilihan& pilihan, QString* error = nullptr,
               const std::function<bool(int done, int total)>& kemajuan = {});

private:
    LabelHargaController() = default;
};
