#pragma once

#include <QString>

#include "core/platform/print_service.h"
#include "core/util/struk_layout.h"
#include "modules/kasir/model/struk_data.h"

// The two receipts of a stored sale: the 58 mm printed page and the WhatsApp text. Both show the
// same figures from StrukData; neither reads the clock or the database.
class StrukBuilder {
public:
    // The WhatsApp text receipt, each line ended by a line break; "*...*" is bold in WhatsApp.
    static QString teksWA(const StrukData& data);

    // The printed receipt, laid out once.
    static StrukLayout layout(const StrukData& data);
    static PrintDocument dokumen(const StrukData& data);

    // Hands the receipt to the print dialog; false with the failure text in *error.
    static bool cetakStruk(const StrukData& data, QString* error);
    // Saves the same page as a PDF file.
    static bool simpanPdf(const StrukData& data, const QString& path, QString* error);

    // Opens the member's WhatsApp conversation with the text; false when it cannot be opened (the
    // caller shows "Gagal membuka WhatsApp!").
    static bool kirimWA(const QString& noWa, const QString& teks);
};
