#pragma once

#include "modules/shift/model/shift_model.h"

class QWidget;

// What the shift screens do with an X or Z report: print it on the 58 mm roll and send it to the
// owner's WhatsApp. Both tell the user by a notice what went wrong; neither throws.
namespace LaporanShiftAksi {

bool cetak(QWidget* context, const LaporanShift& laporan);
bool kirimWA(QWidget* context, const LaporanShift& laporan);

}  // namespace LaporanShiftAksi
