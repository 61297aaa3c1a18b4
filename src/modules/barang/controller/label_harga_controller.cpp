/*
 * Serves the shelf-label queue to the UI: it lists the queued item ids page by page, counts them,
 * and prints labels for chosen ids. cetak first checks the role, then loads the items in slices of
 * 2000 and builds each label with LabelHarga::untuk. It hands one document to the print service
 * and removes the printed ids from the queue only after the print succeeded, so a failure or
 * cancel before that point leaves the queue untouched. Database errors are caught in each method
 * and reported through failed as a false or zero result.
 */
#include "modules/barang/controller/label_harga_controller.h"

#include <QHash>
#include <QtDebug>
#include <algorithm>

#include "core/config/hak_akses.h"
#include "core/platform/clock.h"
#include "core/platform/print_service.h"
#include "database/database_error.h"
#include "repository/barang_repository.h"
#include "repository/riwayat_harga_repository.h"

LabelHargaController& LabelHargaController::instance() {
    static LabelHargaController controller;
    return controller;
}

// Pages through the queue 1000 at a time, each page continuing after the last id seen. A page
// shorter than 1000 is the last, so a queue of exactly 2000 ends with one extra, empty read; ids
// is written only after every page was read.
bool LabelHargaController::antrian(QList<qint64>* ids, QString* error) {
    try {
        QList<qint64> all;
        std::optional<qint64> after;
        for (;;) {
            const auto page = RiwayatHargaRepository::antrianHalaman(after, 1000);
            for (const auto& a : page)
                all << a.idBarang;
            if (page.size() < 1000)
                break;
            after = page.last().idBarang;
        }
        *ids = all;
        return true;
    } catch (const DatabaseError& e) {
        return failed(e, error);
    }
}

qint64 LabelHargaController::jumlahAntrian(QString* error) {
    try {
        return RiwayatHargaRepository::jumlahAntrian();
    } catch (const DatabaseError& e) {
        failed(e, error);
        // A failed count reads as 0, with the message in error.
        return 0;
    }
}

bool LabelHargaController::cetak(const QList<qint64>& ids, const Pilihan& pilihan, QString* error,
                                 const std::function<bool(int, int)>& kemajuan) {
    if (!HakAkses::periksa(HakAkses::Operasi::KelolaBarang, error))
        return false;
    if (ids.isEmpty()) {
        if (error)
            *error = QStringLiteral("Belum ada label yang dipilih untuk dicetak.");
        return false;
    }
    QList<LabelHarga::Label> labels;
    QList<qint64> printed;
    try {
        // Read in slices, each reported: a queue of a whole imported catalogue takes seconds to put together.
        constexpr qsizetype kIrisan = 2000;
        for (qsizetype start = 0; start < ids.size(); start += kIrisan) {
            const QList<qint64> irisan = ids.mid(start, kIrisan);
            QHash<qint64, BarangModel> byId;
            for (const BarangModel& b : BarangRepository::instance().getByIds(irisan))
                byId.insert(*b.id, b);
            // Walking irisan rather than the hash keeps the caller's order; an id that getByIds
            // did not return is left out of both labels and printed.
            for (qint64 id : irisan) {
                const auto it = byId.constFind(id);
                if (it == byId.cend())
                    continue;  // deleted meanwhile: no label to print
                labels << LabelHarga::untuk(*it, pilihan.tingkat, pilihan.unit);
                printed << id;
            }
            const qsizetype done = start + irisan.size();
            // Progress is reported once per slice, e.g. 4500 ids report 2000, 4000 and 4500 of
            // 4500; a false answer clears error so the caller reads it as a cancel.
            if (kemajuan && !kemajuan(int(done), int(ids.size()))) {
                if (error)
                    error->clear();
                return false;
            }
        }
    } catch (const DatabaseError& e) {
        return failed(e, error);
    }
    if (labels.isEmpty()) {
        if (error)
            *error = QStringLiteral("Barang yang dipilih sudah tidak ada.");
        return false;
    }
    const PrintDocument doc = LabelHarga::dokumen(labels, pilihan.kertas, Clock::instance().now().date());
    // The same callback then hears the drawing progress through the document.
    doc.progress->report = kemajuan;
    QString printError;
    if (!PrintService::instance().print(doc, &printError)) {
        if (error)
            *error = printError.isEmpty() ? QString() : QStringLiteral("Gagal cetak label: ") + printError;
        return false;
    }
    try {
        // Only the ids that got a label leave the queue; ids skipped as deleted are not passed
        // here.
        RiwayatHargaRepository::keluarkan(printed);
    } catch (const DatabaseError& e) {
        return failed(e, error);
    }
    return true;
}
