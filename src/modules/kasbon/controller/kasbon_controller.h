#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

// What a kasbon payment stored, for both proofs: the figures come from the member row as it was
// inside the payment's transaction, never from the copy a screen showed.
struct PembayaranKasbon {
    QString noRef;    // "CCL-" + yyyyMMddHHmmss, moved on to the next free second when taken
    QDateTime waktu;  // the payment time
    double hutangAwal = 0;
    double nominal = 0;
    double sisaHutang = 0;
};

// Kasbon payments and the drawer expenses. No state; operations never throw: a refusal or failure
// answers false with the message for the screen in *error.
class KasbonController {
public:
    static KasbonController& instance();

    // Today's expenses, newest first; empty with *error set when the read failed.
    QList<QVariantMap> getPengeluaranHariIni(QString* error = nullptr);
    // Stores one expense dated today, as a whole Rupiah. A blank description or an amount not above 0
    // is refused with "Keterangan dan Nominal tidak valid!"; a failed insert logs "Gagal simpan
    // pengeluaran: ".
    bool simpanPengeluaran(const QString& keterangan, double nominal, QString* error = nullptr);

    // Lowers the member's stored kasbon by the amount and records the payment, in one transaction.
    // Both are whole Rupiah: the stored debt counts as the figure the screens show.
    // Refused, with nothing written: an amount not above 0, a member that is not stored, and an amount
    // above the stored debt (the message names the debt, so no money is taken in without a record).
    bool bayarKasbon(const QString& noWa, double nominal, PembayaranKasbon* result = nullptr,
                     QString* error = nullptr);

    // "CCL-" + yyyyMMddHHmmss; in a till's series "CCL-A-" + yyyyMMddHHmmss.
    static QString noRefFor(const QDateTime& time);
    static QString noRefFor(const QDateTime& time, const QString& seri);
    static QString pesanMelebihiHutang(double hutang);

private:
    KasbonController() = default;
};
