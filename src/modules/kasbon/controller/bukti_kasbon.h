#pragma once

#include <QString>

#include "core/platform/print_service.h"
#include "core/util/struk_layout.h"
#include "modules/kasbon/controller/kasbon_controller.h"

// The two proofs of a stored kasbon payment: the WhatsApp text and the 58 mm paper slip. Both show
// the figures the payment stored; neither reads the clock or the database.
struct BuktiKasbonData {
    QString namaToko;  // with the fallback "Toko Saya" applied
    QString namaMember;
    PembayaranKasbon bayar;

    // The shop name from the settings kept for this run, "Toko Saya" when there is none.
    static QString namaTokoDariPengaturan();
};

class BuktiKasbon {
public:
    // Each line ended by a line feed; the three amount labels are padded to 21 characters with "Rp "
    // so that their colons line up.
    static QString teksWA(const BuktiKasbonData& data);

    // The paper slip. Its reference is the stored one cut to the minute ("CCL-" + yyyyMMddHHmm).
    static StrukLayout layout(const BuktiKasbonData& data);
    static PrintDocument dokumen(const BuktiKasbonData& data);
    // Hands the slip to the print dialog; false with the failure text in *error (empty when cancelled).
    static bool cetak(const BuktiKasbonData& data, QString* error);

    // Day/month/year without leading zeros, as both proofs write the date: 3/3/2025.
    static QString tanggal(const QDateTime& time);
};
