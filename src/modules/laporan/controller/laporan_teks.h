#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>

#include "core/platform/print_service.h"
#include "core/util/struk_layout.h"

// The texts the reports page sends and prints: the reprint of a past sale (58 mm page and WhatsApp
// text) and the drawer recap for the owner. Built from the history entry, its lines and the settings
// row handed in; nothing here reads the clock or the database.
class LaporanTeks {
public:
    // entry: a sale's history entry; lines: its detail lines; pengaturan: the settings row.
    static StrukLayout cetakUlangLayout(const QVariantMap& entry, const QList<QVariantMap>& lines,
                                        const QVariantMap& pengaturan);
    static PrintDocument cetakUlangDokumen(const QVariantMap& entry, const QList<QVariantMap>& lines,
                                           const QVariantMap& pengaturan);
    static QString cetakUlangWA(const QVariantMap& entry, const QList<QVariantMap>& lines,
                                const QVariantMap& pengaturan);

    // One sale line as the receipts show it: "Rp 130.000 x 1 DUS".
    static QString rincianBaris(const QVariantMap& line);

    // The recap message; panel is the reports page's longer form, otherwise the F12 dialog's.
    static QString rekapWA(const QVariantMap& rekap, const QVariantMap& pengaturan, const QDate& hari,
                           bool panel);
    // "7/3/2025".
    static QString tanggalPendek(const QDate& hari);
};
