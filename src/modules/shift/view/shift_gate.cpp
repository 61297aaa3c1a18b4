/*
 * Decides whether the cashier page may take a sale, and otherwise opens the dialog that is
 * missing: the float for a new shift, or the closing of a shift whose count is stored. Every
 * dialog opened here is non-blocking and deletes itself on close. Each one runs the caller's
 * callback, if one is given, when it finishes.
 */
#include "modules/shift/view/shift_gate.h"

#include <QWidget>

#include "core/widget/notice.h"
#include "modules/pengaturan/controller/pengaturan_controller.h"
#include "modules/shift/controller/shift_controller.h"
#include "modules/shift/view/buka_shift_dialog.h"
#include "modules/shift/view/hitung_laci_dialog.h"
#include "modules/shift/view/shift_dialog.h"

namespace {

void tampilkan(QDialog* d, const std::function<void()>& selesai) {
    d->setAttribute(Qt::WA_DeleteOnClose);
    if (selesai)
        QObject::connect(d, &QDialog::finished, d->parentWidget(), [selesai] { selesai(); });
    d->open();
}

}  // namespace

bool ShiftGate::pastikan(QWidget* page, const std::function<void()>& selesai) {
    bool ok = false;
    QString error;
    const auto shift = ShiftController::instance().shiftSaya(&ok, &error);
    // A failed lookup blocks the sale without opening any dialog.
    if (!ok) {
        Notice::error(page, error);
        return false;
    }
    if (shift && shift->terbuka())
        return true;
    // A shift that exists but is not open has its count stored, so only its closing is offered.
    if (shift) {
        Notice::error(page, QStringLiteral("Hitungan laci sudah tersimpan: selesaikan tutup shift dulu."));
        const QVariantMap p = PengaturanController::instance().data();
        tampilkan(new HitungLaciDialog(*shift,
                                       Pecahan::daftar(p.value(QStringLiteral("pecahan_kertas")).toString(),
                                                       p.value(QStringLiteral("pecahan_logam")).toString()),
                                       page),
                  selesai);
        return false;
    }
    tampilkan(new BukaShiftDialog(page), selesai);
    return false;
}

void ShiftGate::bukaMenu(QWidget* page, const std::function<void()>& selesai) {
    const auto shift = ShiftController::instance().shiftSaya();
    // When no shift comes back, pastikan asks again and then either reports the lookup error or
    // opens the float.
    if (!shift) {
        pastikan(page, selesai);
        return;
    }
    tampilkan(new ShiftDialog(*shift, page), selesai);
}
