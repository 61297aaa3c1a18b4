/*
 * Sends an X or Z report to the printer or to the owner's WhatsApp. Both texts are built from the
 * current settings and the clock's current time.
 */
#include "modules/shift/view/laporan_shift_aksi.h"

#include "core/platform/clock.h"
#include "core/platform/print_service.h"
#include "core/util/format.h"
#include "core/widget/notice.h"
#include "modules/pengaturan/controller/pengaturan_controller.h"
#include "modules/shift/controller/laporan_shift_teks.h"

bool LaporanShiftAksi::cetak(QWidget* context, const LaporanShift& laporan) {
    const StrukLayout page =
        LaporanShiftTeks::struk(laporan, PengaturanController::instance().data(), Clock::instance().now());
    QString error;
    if (!PrintService::instance().print(page.dokumen(LaporanShiftTeks::judul(laporan.shift)), &error)) {
        // An empty error means the print failed without giving a reason; false is still returned,
        // but no notice is shown.
        if (!error.isEmpty())
            Notice::error(context, QStringLiteral("Gagal Print PDF: ") + error);
        return false;
    }
    return true;
}

bool LaporanShiftAksi::kirimWA(QWidget* context, const LaporanShift& laporan) {
    const QVariantMap p = PengaturanController::instance().data();
    const QString bos = p.value(QStringLiteral("no_wa_bos")).toString();
    // A number that is empty or only whitespace counts as unset, and the report text is then never
    // built.
    if (bos.trimmed().isEmpty()) {
        Notice::error(context, QStringLiteral("Nomer WA Bos belum disetting di Pengaturan!"));
        return false;
    }
    if (!Format::openWhatsApp(bos, LaporanShiftTeks::teksWA(laporan, p, Clock::instance().now()))) {
        Notice::error(context, QStringLiteral("Gagal membuka aplikasi WhatsApp!"));
        return false;
    }
    return true;
}
