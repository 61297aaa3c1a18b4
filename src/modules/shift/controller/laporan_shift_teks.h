#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include "core/util/struk_layout.h"
#include "modules/shift/model/shift_model.h"

// The X report (an open shift, any number of times) and the Z report (the closing, numbered), as the
// owner's WhatsApp text and as a 58 mm page. What the report holds decides what is written: without the
// expected figure (a cashier's X report) neither it nor its parts appear.
class LaporanShiftTeks {
public:
    static QString teksWA(const LaporanShift& laporan, const QVariantMap& pengaturan,
                          const QDateTime& dicetak);
    static StrukLayout struk(const LaporanShift& laporan, const QVariantMap& pengaturan,
                             const QDateTime& dicetak);
    // "LAPORAN Z #3" or "LAPORAN X".
    static QString judul(const ShiftModel& shift);
    // "+Rp 5.000 (LEBIH)", "-Rp 5.000 (KURANG)", "Rp 0 (PAS)".
    static QString teksSelisih(Rupiah selisih);
    // "5/3/2025 09:07"; "-" for a text that is no time.
    static QString waktu(const QString& stored);
};
