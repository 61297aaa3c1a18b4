#pragma once

#include <QString>

#include "modules/kasir/controller/kasir_controller.h"
#include "modules/kasir/view/pembayaran_dialog.h"

class QWidget;

// What both cashier pages do when the payment dialog's button is chosen: the sale of the shared cart
// is stored, its receipts go out, the dialog closes, the cart is emptied and the lists take the
// sale's stock and member figures. Both pages sell through this one path.
namespace PenjualanSelesai {
// True when the sale is stored (the notice then says so, and any failed receipt beside it); false
// when nothing was stored (the notice or the closed dialog says why).
bool proses(QWidget* page, PembayaranDialog* dialog, const PembayaranDialog::Pilihan& pilihan,
            const QString& catatan);
// Before the payment dialog opens: false, after a red notice, while the server is lost or a sale cut
// off from it is not yet known to be stored (the cart stays).
bool bolehBayar(QWidget* page);
// The answer about a sale cut off from the server: stored, the cashier is told so and offered its
// receipt; not stored, told that the cart is still there.
void menggantungTerjawab(QWidget* page, bool tersimpan,
                         const KasirController::PenjualanMenggantung& penjualan);
}  // namespace PenjualanSelesai
