/*
 * Validates and stores drawer expenses and kasbon payments, and reads today's expenses, all
 * through the database held by DatabaseHelper. Each write first checks the KelolaKasbon permission
 * and weighs the amount as a whole Rupiah. Each write then runs in one transaction, so a refusal
 * or a DatabaseError leaves nothing written. Errors are caught here and turned into false with a
 * message in *error. A payment also hands back the figures it stored, through PembayaranKasbon,
 * for the proofs.
 */
#include "modules/kasbon/controller/kasbon_controller.h"

#include <QtDebug>
#include <algorithm>
#include <cmath>

#include "core/config/app_settings.h"
#include "core/config/hak_akses.h"
#include "core/platform/clock.h"
#include "core/util/format.h"
#include "core/util/rupiah.h"
#include "database/database_helper.h"
#include "database/dialek.h"
#include "database/nomor_urut.h"
#include "modules/shift/controller/shift_controller.h"

namespace {
// The same text the page shows for its own check, so both refusals read alike.
const QString kTidakValid = QStringLiteral("Keterangan dan Nominal tidak valid!");

// Every caller may pass a null pointer; the message is then simply dropped.
void setError(QString* error, const QString& text) {
    if (error)
        *error = text;
}
}  // namespace

KasbonController& KasbonController::instance() {
    static KasbonController controller;
    return controller;
}

QString KasbonController::noRefFor(const QDateTime& time) {
    return noRefFor(time, QString());
}

QString KasbonController::noRefFor(const QDateTime& time, const QString& seri) {
    // NomorUrut::awalan builds the prefix from the series, and 14 digits of time follow, down to
    // the second.
    return NomorUrut::awalan(QStringLiteral("CCL-"), seri) + time.toString(QStringLiteral("yyyyMMddHHmmss"));
}

QString KasbonController::pesanMelebihiHutang(double hutang) {
    return QStringLiteral("Nominal melebihi sisa hutang (Rp %1)!").arg(Format::rupiah(hutang));
}

QList<QVariantMap> KasbonController::getPengeluaranHariIni(QString* error) {
    // The date comes from Clock and is written in ISO form, then compared as text with the tanggal
    // column.
    const QString hariIni = Clock::instance().now().date().toString(Qt::ISODate);
    try {
        return DatabaseHelper::instance().database().query(QStringLiteral("pengeluaran"),
                                                           QStringLiteral("tanggal = ?"), {hariIni},
                                                           QStringLiteral("id DESC"));
    } catch (const DatabaseError& e) {
        // failed() is handed the caller's pointer to report the error. The empty list returned
        // looks like a day without expenses unless the caller checks *error.
        failed(e, error);
        return {};
    }
}

bool KasbonController::simpanPengeluaran(const QString& keterangan, double nominalTeks, QString* error) {
    if (!HakAkses::periksa(HakAkses::Operasi::KelolaKasbon, error))
        return false;
    // Surrounding spaces are dropped, so a description of only spaces counts as blank.
    const QString teks = keterangan.trimmed();
    // An expense is money out of the drawer: a whole Rupiah, as the recap adds it up.
    const Rupiah nominal = Rupiah::fromDouble(nominalTeks);
    // isfinite is tested on the raw double, because NaN or infinity has no Rupiah value. The
    // whole-Rupiah amount must be above 0 and no larger than Format::kMaxExact.
    if (teks.isEmpty() || !std::isfinite(nominalTeks) || !(nominal > Rupiah()) ||
        nominal.toDouble() > Format::kMaxExact) {
        setError(error, kTidakValid);
        return false;
    }
    // One timestamp feeds both columns: its first 10 characters go to tanggal and the whole value
    // to created_at, so the two cannot disagree.
    const QString waktu = Clock::nowTimestamp();
    try {
        Database& db = DatabaseHelper::instance().database();
        db.transaction([&] {
            db.insert(QStringLiteral("pengeluaran"),
                      {{QStringLiteral("tanggal"), waktu.left(10)},
                       {QStringLiteral("keterangan"), teks},
                       {QStringLiteral("nominal"), nominal.toDouble()},
                       {QStringLiteral("created_at"), waktu},
                       {QStringLiteral("id_shift"), ShiftController::idShiftAktif(db)},
                       {QStringLiteral("komputer"), AppSettings::namaKomputer()}});
        });
    } catch (const DatabaseError& e) {
        // The failure is written to the warning log and also returned with the same prefix for the
        // screen.
        qWarning().noquote() << "Gagal simpan pengeluaran:" << e.message();
        setError(error, QStringLiteral("Gagal simpan pengeluaran: ") + e.message());
        return false;
    }
    return true;
}

bool KasbonController::bayarKasbon(const QString& noWa, double nominalTeks, PembayaranKasbon* result,
                                   QString* error) {
    if (!HakAkses::periksa(HakAkses::Operasi::KelolaKasbon, error))
        return false;
    // The payment and the debt are weighed as whole Rupiah, the figures the member is shown: a debt
    // an older file holds as 7.332,5 reads "Rp 7.333", and paying Rp 7.333 clears it to exactly 0.
    const Rupiah nominal = Rupiah::fromDouble(nominalTeks);
    // Unlike an expense, no upper bound is checked here; the stored debt caps the amount inside
    // the transaction.
    if (!std::isfinite(nominalTeks) || !(nominal > Rupiah())) {
        setError(error, QStringLiteral("Nominal bayar tidak valid!"));
        return false;
    }
    PembayaranKasbon r;
    // The clock is read once. The stored timestamps, the proofs and the starting point of the
    // reference all come from this value.
    r.waktu = Clock::instance().now();
    r.nominal = nominal.toDouble();
    const QString waktu = Clock::timestamp(r.waktu);
    // A refusal found inside the transaction: it rolls back and the message goes to the screen as is.
    struct Ditolak {
        QString pesan;
    };
    try {
        Database& db = DatabaseHelper::instance().database();
        db.transaction([&] {
            // The debt is read inside the same transaction that rewrites it, with the suffix
            // Dialek::kunciBaris gives for the engine in use.
            const QVariant stored = db.scalar(
                QStringLiteral("SELECT kasbon FROM members WHERE no_wa = ?") + Dialek::kunciBaris(db.mesin()),
                {noWa});
            // An invalid value means no member row matched this number.
            if (!stored.isValid())
                throw Ditolak{QStringLiteral("Member tidak ditemukan di database!")};
            // The stored debt becomes a whole Rupiah before any comparison, so a fractional legacy
            // value compares as the figure the member sees.
            const Rupiah hutang = Rupiah::fromVariant(stored);
            r.hutangAwal = hutang.toDouble();
            if (nominal > hutang)
                throw Ditolak{pesanMelebihiHutang(std::max(0.0, r.hutangAwal))};
            // Example: a debt of 50.000 paid with 20.000 stores 30.000; a payment equal to the
            // debt stores exactly 0.
            r.sisaHutang = (hutang - nominal).toDouble();

            // Two payments within one second would share the reference and the second would be
            // refused; like the sale's number, it takes the next free second.
            const QString seri = NomorUrut::seri(db);
            r.noRef = NomorUrut::ambil(db, QStringLiteral("riwayat_kasbon"), QStringLiteral("no_ref"), seri,
                                       r.waktu, [&seri](const QDateTime& t) { return noRefFor(t, seri); });
            // The debt update and the history row sit in one transaction: both are written or
            // neither is.
            db.update(QStringLiteral("members"),
                      {{QStringLiteral("kasbon"), r.sisaHutang}, {QStringLiteral("updated_at"), waktu}},
                      QStringLiteral("no_wa = ?"), {noWa});
            db.insert(QStringLiteral("riwayat_kasbon"),
                      {{QStringLiteral("no_ref"), r.noRef},
                       {QStringLiteral("tanggal"), waktu.left(10)},
                       {QStringLiteral("id_member"), noWa},
                       {QStringLiteral("nominal_bayar"), r.nominal},
                       {QStringLiteral("created_at"), waktu},
                       {QStringLiteral("id_shift"), ShiftController::idShiftAktif(db)},
                       {QStringLiteral("komputer"), AppSettings::namaKomputer()}});
        });
    } catch (const Ditolak& d) {
        // The refusal text goes to the screen unchanged.
        setError(error, d.pesan);
        return false;
    } catch (const DatabaseError& e) {
        // failed() gets no pointer here, so the caller sees only the prefixed message set below.
        failed(e, nullptr);
        setError(error, QStringLiteral("Gagal memproses pembayaran: ") + e.message());
        return false;
    }
    // result is filled only after the transaction succeeded, so a caller never sees the figures of
    // a rolled-back payment.
    if (result)
        *result = r;
    return true;
}
