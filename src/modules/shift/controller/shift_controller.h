#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

#include "database/database.h"
#include "modules/shift/model/shift_model.h"

// Shifts of the cashiers: opening with a float, cash put in or taken out, the blind count, the closing
// with its Z number, and corrections to a closed shift. Operations never throw: a refusal or failure
// answers false (or nothing) with the message for the screen in *error, and nothing is written.
//
// A shift belongs to the logged-in user on this computer (the installation's computer name). Every
// write of money (a sale, a kasbon payment, a return, a drawer expense) made while that user's shift is
// open carries the shift's id, read inside the writer's own transaction through idShiftAktif().
//
// The drawer is counted blind: until the count is stored, nobody but the owner reads what the shift
// expects. The count is stored first (with the expected figure and the difference, worked out over the
// rows in that same transaction); only then does the closing show the difference and ask its reason.
class ShiftController {
public:
    enum class JenisKas { Masuk, Keluar };

    static ShiftController& instance();

    // The logged-in user's shift on this computer that is not closed yet (open, or counted and waiting
    // for the closing); nothing when there is none. *ok is false when the read failed.
    std::optional<ShiftModel> shiftSaya(bool* ok = nullptr, QString* error = nullptr);
    // For writers, inside their transaction: the id of the logged-in user's open shift on this
    // computer, or NULL when there is none (the row then belongs to no shift).
    static QVariant idShiftAktif(Database& db);

    // Opens the logged-in user's shift with the cash already in the drawer (0 allowed).
    bool bukaShift(double modalAwal, ShiftModel* out = nullptr, QString* error = nullptr);
    // Cash put into or taken out of the drawer of the logged-in user's open shift, with its reason.
    bool catatKas(JenisKas jenis, double nominal, const QString& alasan, QString* error = nullptr);

    // The X report (an open shift) or the Z report (a closed one). The expected figure and its parts
    // are left out for anyone but the owner while the shift is still open.
    std::optional<LaporanShift> laporan(qint64 idShift, QString* error = nullptr);

    // Stores the blind count of an open shift: a row per denomination, the counted total, the expected
    // figure and the difference. From then on the shift takes no more rows. The shift's own user or
    // the owner. The expected figure and the difference come back in *hasil.
    bool simpanHitungan(qint64 idShift, const QList<HitunganPecahan>& hitungan, ShiftModel* hasil = nullptr,
                        QString* error = nullptr);
    // Closes a counted shift: a reason is needed when the difference is not 0. The Z number, the next
    // of the shift's computer, is taken inside the same transaction, so numbers have no gaps.
    bool tutupShift(qint64 idShift, const QString& alasan, ShiftModel* hasil = nullptr,
                    QString* error = nullptr);
    // A correction to a closed shift (owner only): a new entry that refers to it; the shift stays as
    // closed. nominal is signed: what the difference turned out to be off by.
    bool koreksi(qint64 idShift, double nominal, const QString& alasan, QString* error = nullptr);

    // The shifts not closed yet: every one for the owner, the user's own otherwise.
    std::optional<QList<ShiftModel>> shiftTerbuka(QString* error = nullptr);
    // Closed shifts whose closing falls in the period (dates "yyyy-MM-dd"), newest first, for one
    // cashier or everyone ("Semua Kasir"), with their corrections summed in `koreksi`.
    struct BarisShiftTutup {
        ShiftModel shift;
        Rupiah koreksi;
    };
    std::optional<QList<BarisShiftTutup>> daftarShiftTutup(const QString& tanggalAwal,
                                                           const QString& tanggalAkhir, const QString& kasir,
                                                           QString* error = nullptr);
    // The names of every cashier who ever held a shift, for the filter.
    std::optional<QStringList> daftarKasir(QString* error = nullptr);

    // The expected cash of a shift, over the rows that carry its id, as stored now.
    static RincianKas hitungKas(Database& db, qint64 idShift, Rupiah modalAwal);
    // May the logged-in user see this shift's expected figure now?
    static bool bolehLihatSeharusnya(const ShiftModel& shift);

    static const QString kBelumAdaShift;

private:
    ShiftController() = default;
};
