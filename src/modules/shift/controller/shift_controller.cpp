/*
 * Keeps a cashier's shift in the shift table through its states: opened per user and computer as
 * BUKA, counted once as DIHITUNG with the expected, counted and difference figures frozen, then
 * closed as TUTUP with a Z number that counts per computer. After the closing, changes arrive only
 * as koreksi_shift rows. Each write checks rights first, then runs in one transaction in which a
 * refusal is a thrown Ditolak; that rolls the transaction back and its text becomes the error,
 * while a DatabaseError is logged and its message returned the same way. hitungKas is the one
 * place the expected cash is summed, and both the report and the count use it.
 */
#include "modules/shift/controller/shift_controller.h"

#include <QtDebug>
#include <cmath>

#include "core/config/app_settings.h"
#include "core/config/hak_akses.h"
#include "core/config/session_manager.h"
#include "core/platform/clock.h"
#include "core/util/format.h"
#include "database/database_helper.h"
#include "database/nomor_urut.h"

namespace {

// A refusal found inside a transaction: it rolls back and the message goes to the screen as it is.
struct Ditolak {
    QString pesan;
};

// Every error pointer may be null, so callers can pass nullptr when they do not need the message.
void setError(QString* error, const QString& message) {
    if (error)
        *error = message;
}

// Always returns false, so a bool method can return this call directly from its catch block.
bool gagal(const DatabaseError& e, QString* error) {
    qWarning().noquote() << "Error:" << e.message();
    setError(error, e.message());
    return false;
}

// The one column list behind every SELECT that feeds ShiftModel::fromMap, so each reader gets the
// same fields.
const QString kKolomShift = QStringLiteral(
    "id, id_user, nama_kasir, komputer, mulai, modal_awal, status, dihitung_at, uang_seharusnya, "
    "uang_dihitung, selisih, alasan_selisih, selesai, ditutup_oleh, no_z");

// Returns nullopt when no row has this id.
std::optional<ShiftModel> bacaShift(Database& db, qint64 id) {
    const auto rows = db.rawQuery(QStringLiteral("SELECT %1 FROM shift WHERE id = ?").arg(kKolomShift), {id});
    if (rows.isEmpty())
        return std::nullopt;
    return ShiftModel::fromMap(rows.first());
}

// The shift's own user, or the owner for anyone's.
bool bolehKelola(const ShiftModel& shift, QString* error) {
    // The cashier who owns the shift passes without a rights check; anyone else needs KelolaShift,
    // and the refusal text lands in error.
    if (shift.idUser == SessionManager::userId())
        return true;
    return HakAkses::periksa(HakAkses::Operasi::KelolaShift, error);
}

// The shift a count or a closing changes, read in the writer's transaction: it must exist, be this
// user's (or the owner's to manage) and not be closed yet.
std::optional<ShiftModel> shiftUntukDiubah(Database& db, qint64 id) {
    // Every failure is thrown inside the caller's transaction, so the returned optional always
    // holds a shift and callers dereference it without a check.
    const auto shift = bacaShift(db, id);
    if (!shift)
        throw Ditolak{QStringLiteral("Shift tidak ditemukan.")};
    QString ditolak;
    if (!bolehKelola(*shift, &ditolak))
        throw Ditolak{ditolak};
    if (shift->tutup())
        throw Ditolak{QStringLiteral("Shift sudah ditutup dan tidak dapat diubah.")};
    return shift;
}

// Rejects NaN, infinity, negative amounts and anything above Format::kMaxExact.
bool uangSah(double v) {
    return std::isfinite(v) && v >= 0 && v <= Format::kMaxExact;
}

}  // namespace

const QString ShiftController::kBelumAdaShift =
    QStringLiteral("Belum ada shift terbuka. Buka shift terlebih dahulu.");

ShiftController& ShiftController::instance() {
    static ShiftController controller;
    return controller;
}

// Only a BUKA shift counts as active, so once the drawer is counted, the shift takes no more cash
// entries.
QVariant ShiftController::idShiftAktif(Database& db) {
    const QVariant id = db.scalar(
        QStringLiteral("SELECT id FROM shift WHERE id_user = ? AND komputer = ? AND status = 'BUKA'"),
        {SessionManager::userId(), AppSettings::namaKomputer()});
    // No shift gives a null qint64 QVariant, which callers test with isNull() before they use it
    // as an id.
    return id.isValid() ? id : QVariant(QMetaType::fromType<qint64>());
}

bool ShiftController::bolehLihatSeharusnya(const ShiftModel& shift) {
    // While the shift is still uncounted, only a user with KelolaShift sees the expected figure;
    // once it is counted or closed, anyone who may read the report sees it.
    return !shift.terbuka() || HakAkses::bolehSekarang(HakAkses::Operasi::KelolaShift);
}

// A counted but unclosed shift still counts as mine here. Both "no shift" and a database failure
// return nullopt, and ok is what tells them apart.
std::optional<ShiftModel> ShiftController::shiftSaya(bool* ok, QString* error) {
    if (ok)
        *ok = true;
    try {
        const auto rows = DatabaseHelper::instance().database().rawQuery(
            QStringLiteral("SELECT %1 FROM shift WHERE id_user = ? AND komputer = ? AND selesai IS NULL")
                .arg(kKolomShift),
            {SessionManager::userId(), AppSettings::namaKomputer()});
        if (rows.isEmpty())
            return std::nullopt;
        return ShiftModel::fromMap(rows.first());
    } catch (const DatabaseError& e) {
        if (ok)
            *ok = false;
        gagal(e, error);
        return std::nullopt;
    }
}

bool ShiftController::bukaShift(double modalAwal, ShiftModel* out, QString* error) {
    if (!HakAkses::periksa(HakAkses::Operasi::Jual, error))
        return false;
    // A zero or negative user id is treated as no login, since the shift row must name a real
    // user.
    if (!SessionManager::isLoggedIn() || SessionManager::userId() <= 0) {
        setError(error, QStringLiteral("Silakan login terlebih dahulu."));
        return false;
    }
    // Rejects any amount that changes when converted to Rupiah and back, so the stored double is
    // exactly what the reports will read.
    if (!uangSah(modalAwal) || Rupiah::fromDouble(modalAwal).toDouble() != modalAwal) {
        setError(error, QStringLiteral("Modal awal tidak valid!"));
        return false;
    }
    const QString komputer = AppSettings::namaKomputer();
    const QString waktu = Clock::nowTimestamp();
    try {
        Database& db = DatabaseHelper::instance().database();
        // The check and the insert share one transaction, so two opens for the same user and
        // computer cannot both pass the check.
        const qint64 id = db.transaction([&] {
            // The test is selesai IS NULL, so a counted but unclosed shift also blocks a new one.
            if (db.scalar(QStringLiteral("SELECT 1 FROM shift WHERE id_user = ? AND komputer = ? AND selesai "
                                         "IS NULL"),
                          {SessionManager::userId(), komputer})
                    .isValid())
                throw Ditolak{QStringLiteral("Shift Anda di komputer ini masih terbuka.")};
            return db.insert(QStringLiteral("shift"),
                             {{QStringLiteral("id_user"), SessionManager::userId()},
                              {QStringLiteral("nama_kasir"), SessionManager::userNama()},
                              {QStringLiteral("komputer"), komputer},
                              {QStringLiteral("mulai"), waktu},
                              {QStringLiteral("modal_awal"), modalAwal},
                              {QStringLiteral("status"), QStringLiteral("BUKA")}});
        });
        // The shift is read back only to fill out; if that read finds nothing, out stays unchanged
        // and the call still succeeds.
        if (out) {
            if (auto s = bacaShift(db, id))
                *out = *s;
        }
        return true;
    } catch (const Ditolak& d) {
        setError(error, d.pesan);
        return false;
    } catch (const DatabaseError& e) {
        return gagal(e, error);
    }
}

bool ShiftController::catatKas(JenisKas jenis, double nominal, const QString& alasan, QString* error) {
    if (!HakAkses::periksa(HakAkses::Operasi::Jual, error))
        return false;
    const QString teks = alasan.trimmed();
    // After conversion the amount must be above zero, so an amount that rounds to nothing is
    // refused, as is a blank reason.
    if (teks.isEmpty() || !uangSah(nominal) || !(Rupiah::fromDouble(nominal) > Rupiah()) ||
        Rupiah::fromDouble(nominal).toDouble() != nominal) {
        setError(error, QStringLiteral("Nominal dan alasan tidak valid!"));
        return false;
    }
    const QString waktu = Clock::nowTimestamp();
    try {
        Database& db = DatabaseHelper::instance().database();
        db.transaction([&] {
            // The active shift is looked up inside the transaction, so the entry can only join a
            // shift that is still BUKA at that moment.
            const QVariant id = idShiftAktif(db);
            if (id.isNull())
                throw Ditolak{kBelumAdaShift};
            db.insert(QStringLiteral("kas_shift"),
                      {{QStringLiteral("id_shift"), id},
                       {QStringLiteral("jenis"),
                        jenis == JenisKas::Masuk ? QStringLiteral("MASUK") : QStringLiteral("KELUAR")},
                       {QStringLiteral("nominal"), nominal},
                       {QStringLiteral("alasan"), teks},
                       {QStringLiteral("nama_user"), SessionManager::userNama()},
                       {QStringLiteral("created_at"), waktu}});
        });
        return true;
    } catch (const Ditolak& d) {
        setError(error, d.pesan);
        return false;
    } catch (const DatabaseError& e) {
        return gagal(e, error);
    }
}

// Sums the parts of the expected cash for one shift. It does not read the shift row, so the caller
// passes the opening float.
RincianKas ShiftController::hitungKas(Database& db, qint64 idShift, Rupiah modalAwal) {
    RincianKas k;
    k.modalAwal = modalAwal;
    auto jumlah = [&](const QString& sql) { return Rupiah::fromVariant(db.scalar(sql, {idShift})); };
    // Each row is a whole Rupiah, so the sums are exact.
    k.tunaiPenjualan =
        jumlah(QStringLiteral("SELECT SUM(bayar - kembalian) FROM transaksi WHERE id_shift = ?")) -
        jumlah(QStringLiteral(
            "SELECT SUM(nominal_bayar) FROM riwayat_kasbon WHERE id_shift = ? AND id_transaksi IS NOT NULL"));
    k.setoranKasbon =
        jumlah(QStringLiteral("SELECT SUM(nominal_bayar) FROM riwayat_kasbon WHERE id_shift = ?"));
    k.tunaiRetur =
        jumlah(QStringLiteral("SELECT SUM(COALESCE(bagian_tunai, 0)) FROM riwayat_retur WHERE id_shift = ?"));
    k.pengeluaran = jumlah(QStringLiteral("SELECT SUM(nominal) FROM pengeluaran WHERE id_shift = ?"));
    k.kasMasuk =
        jumlah(QStringLiteral("SELECT SUM(nominal) FROM kas_shift WHERE id_shift = ? AND jenis = 'MASUK'"));
    k.kasKeluar =
        jumlah(QStringLiteral("SELECT SUM(nominal) FROM kas_shift WHERE id_shift = ? AND jenis = 'KELUAR'"));
    return k;
}

std::optional<LaporanShift> ShiftController::laporan(qint64 idShift, QString* error) {
    try {
        Database& db = DatabaseHelper::instance().database();
        // Every part of the report is read in one read transaction.
        return db.readTransaction([&]() -> std::optional<LaporanShift> {
            const auto shift = bacaShift(db, idShift);
            if (!shift)
                throw Ditolak{QStringLiteral("Shift tidak ditemukan.")};
            // A refused right returns nullopt rather than throwing; bolehKelola has already put
            // the refusal text into error.
            if (!bolehKelola(*shift, error))
                return std::nullopt;
            LaporanShift l;
            l.shift = *shift;
            const QVariantMap jual =
                db.rawQuery(QStringLiteral("SELECT COUNT(*) AS n, SUM(grand_total) AS omset FROM transaksi "
                                           "WHERE id_shift = ?"),
                            {idShift})
                    .value(0);
            l.jumlahTransaksi = jual.value(QStringLiteral("n")).toLongLong();
            l.omset = Rupiah::fromVariant(jual.value(QStringLiteral("omset")));
            for (const QVariantMap& r :
                 db.rawQuery(QStringLiteral("SELECT jenis, nominal, alasan, created_at FROM "
                                            "kas_shift WHERE id_shift = ? ORDER BY id"),
                             {idShift}))
                l.kasMasukKeluar << KasShift{
                    r.value(QStringLiteral("jenis")).toString() == QLatin1String("MASUK"),
                    Rupiah::fromVariant(r.value(QStringLiteral("nominal"))),
                    r.value(QStringLiteral("alasan")).toString(),
                    r.value(QStringLiteral("created_at")).toString()};
            // The breakdown is filled only for a reader allowed to see it, and LaporanShiftTeks
            // decides its layout by whether it is present.
            if (bolehLihatSeharusnya(*shift))
                l.kas = hitungKas(db, idShift, shift->modalAwal);
            for (const QVariantMap& r : db.rawQuery(
                     QStringLiteral("SELECT pecahan, jenis, jumlah FROM hitung_shift WHERE id_shift = ? "
                                    "ORDER BY id"),
                     {idShift}))
                l.hitungan << HitunganPecahan{
                    Pecahan{Rupiah::fromVariant(r.value(QStringLiteral("pecahan"))),
                            r.value(QStringLiteral("jenis")).toString() == QLatin1String("LOGAM")},
                    r.value(QStringLiteral("jumlah")).toLongLong()};
            // The signed sum of every correction, so a positive and a negative one of the same
            // size cancel out.
            l.koreksi = Rupiah::fromVariant(db.scalar(
                QStringLiteral("SELECT SUM(nominal) FROM koreksi_shift WHERE id_shift = ?"), {idShift}));
            return l;
        });
    } catch (const Ditolak& d) {
        setError(error, d.pesan);
        return std::nullopt;
    } catch (const DatabaseError& e) {
        gagal(e, error);
        return std::nullopt;
    }
}

bool ShiftController::simpanHitungan(qint64 idShift, const QList<HitunganPecahan>& hitungan,
                                     ShiftModel* hasil, QString* error) {
    if (!HakAkses::periksa(HakAkses::Operasi::Jual, error))
        return false;
    Rupiah total;
    for (const HitunganPecahan& h : hitungan) {
        // A count is a number of notes or coins: never negative, never absurd for one drawer.
        if (h.jumlah < 0 || h.jumlah > 1000000 || !(h.pecahan.nilai > Rupiah())) {
            setError(error, QStringLiteral("Jumlah lembar/keping tidak valid!"));
            return false;
        }
        // The counted total is built from the whole list before the transaction, including rows
        // with a zero count.
        total += h.subtotal();
    }
    const QString waktu = Clock::nowTimestamp();
    try {
        Database& db = DatabaseHelper::instance().database();
        db.transaction([&] {
            const auto shift = shiftUntukDiubah(db, idShift);
            // Only an uncounted shift can be counted, so a second count of the same shift is
            // refused.
            if (!shift->terbuka())
                throw Ditolak{QStringLiteral("Hitungan laci sudah tersimpan.")};
            for (const HitunganPecahan& h : hitungan) {
                // Denominations counted as zero are left out of hitung_shift but have already
                // added nothing to the total.
                if (h.jumlah == 0)
                    continue;
                db.insert(QStringLiteral("hitung_shift"),
                          {{QStringLiteral("id_shift"), idShift},
                           {QStringLiteral("pecahan"), h.pecahan.nilai.toDouble()},
                           {QStringLiteral("jenis"),
                            h.pecahan.logam ? QStringLiteral("LOGAM") : QStringLiteral("KERTAS")},
                           {QStringLiteral("jumlah"), h.jumlah},
                           {QStringLiteral("subtotal"), h.subtotal().toDouble()}});
            }
            // The expected figure from the rows as they stand in this transaction: nothing can join the
            // shift after this, since writers take only an open shift.
            const Rupiah seharusnya = hitungKas(db, idShift, shift->modalAwal).seharusnya();
            // The status guard in WHERE means the update touches exactly one row only if the shift
            // is still BUKA; any other result rolls the whole count back.
            const int changed = db.execute(
                QStringLiteral("UPDATE shift SET status = 'DIHITUNG', dihitung_at = ?, uang_seharusnya = ?, "
                               "uang_dihitung = ?, selisih = ? WHERE id = ? AND status = 'BUKA'"),
                {waktu, seharusnya.toDouble(), total.toDouble(), (total - seharusnya).toDouble(), idShift});
            if (changed != 1)
                throw Ditolak{QStringLiteral("Shift tidak ditemukan.")};
            if (hasil)
                *hasil = *bacaShift(db, idShift);
        });
        return true;
    } catch (const Ditolak& d) {
        setError(error, d.pesan);
        return false;
    } catch (const DatabaseError& e) {
        return gagal(e, error);
    }
}

bool ShiftController::tutupShift(qint64 idShift, const QString& alasan, ShiftModel* hasil, QString* error) {
    if (!HakAkses::periksa(HakAkses::Operasi::Jual, error))
        return false;
    const QString teks = alasan.trimmed();
    const QString waktu = Clock::nowTimestamp();
    try {
        Database& db = DatabaseHelper::instance().database();
        db.transaction([&] {
            const auto shift = shiftUntukDiubah(db, idShift);
            // A shift must be counted before it can be closed.
            if (!shift->dihitung())
                throw Ditolak{QStringLiteral("Hitung uang laci terlebih dahulu.")};
            // A non-zero difference needs a reason; with no difference, the shift closes with or
            // without one.
            if (shift->selisih.value_or(Rupiah()) != Rupiah() && teks.isEmpty())
                throw Ditolak{QStringLiteral("Alasan selisih wajib diisi!")};
            // The next number of the shift's own computer, read and taken in this transaction: a crash
            // before the commit leaves the number free, a commit takes it for good.
            NomorUrut::kunci(db, QStringLiteral("shift.no_z"));
            // The next number is the highest on this computer plus one, so the first closing there
            // gets 1, and after 7 comes 8; other computers keep their own runs.
            const qint64 noZ =
                db.scalar(QStringLiteral("SELECT COALESCE(MAX(no_z), 0) + 1 FROM shift WHERE komputer = ?"),
                          {shift->komputer})
                    .toLongLong();
            // The status guard makes the closing apply only to a counted shift, and the trimmed
            // reason is stored even when the difference is zero.
            const int changed = db.execute(
                QStringLiteral("UPDATE shift SET status = 'TUTUP', selesai = ?, ditutup_oleh = ?, no_z = ?, "
                               "alasan_selisih = ? WHERE id = ? AND status = 'DIHITUNG'"),
                {waktu, SessionManager::userNama(), noZ, teks, idShift});
            if (changed != 1)
                throw Ditolak{QStringLiteral("Shift tidak ditemukan.")};
            if (hasil)
                *hasil = *bacaShift(db, idShift);
        });
        return true;
    } catch (const Ditolak& d) {
        setError(error, d.pesan);
        return false;
    } catch (const DatabaseError& e) {
        return gagal(e, error);
    }
}

bool ShiftController::koreksi(qint64 idShift, double nominal, const QString& alasan, QString* error) {
    // Corrections need KelolaShift even for a cashier's own shift.
    if (!HakAkses::periksa(HakAkses::Operasi::KelolaShift, error))
        return false;
    const QString teks = alasan.trimmed();
    // A correction may be negative but not zero, must be finite and within kMaxExact in absolute
    // value, and needs a reason.
    if (teks.isEmpty() || !std::isfinite(nominal) || std::abs(nominal) > Format::kMaxExact ||
        Rupiah::fromDouble(nominal).isZero() || Rupiah::fromDouble(nominal).toDouble() != nominal) {
        setError(error, QStringLiteral("Nominal dan alasan tidak valid!"));
        return false;
    }
    const QString waktu = Clock::nowTimestamp();
    try {
        Database& db = DatabaseHelper::instance().database();
        db.transaction([&] {
            const auto shift = bacaShift(db, idShift);
            if (!shift)
                throw Ditolak{QStringLiteral("Shift tidak ditemukan.")};
            // Only closed shifts take corrections, so the figures frozen at the count and the
            // closing stay as they were.
            if (!shift->tutup())
                throw Ditolak{QStringLiteral("Koreksi hanya untuk shift yang sudah ditutup.")};
            db.insert(QStringLiteral("koreksi_shift"),
                      {{QStringLiteral("id_shift"), idShift},
                       {QStringLiteral("nominal"), nominal},
                       {QStringLiteral("alasan"), teks},
                       {QStringLiteral("nama_user"), SessionManager::userNama()},
                       {QStringLiteral("created_at"), waktu}});
        });
        return true;
    } catch (const Ditolak& d) {
        setError(error, d.pesan);
        return false;
    } catch (const DatabaseError& e) {
        return gagal(e, error);
    }
}

std::optional<QList<ShiftModel>> ShiftController::shiftTerbuka(QString* error) {
    try {
        Database& db = DatabaseHelper::instance().database();
        // A user with KelolaShift sees every unclosed shift on any computer; anyone else sees only
        // their own, on any computer.
        const bool semua = HakAkses::bolehSekarang(HakAkses::Operasi::KelolaShift);
        const auto rows =
            semua
                ? db.rawQuery(QStringLiteral("SELECT %1 FROM shift WHERE selesai IS NULL ORDER BY mulai, id")
                                  .arg(kKolomShift))
                : db.rawQuery(
                      QStringLiteral("SELECT %1 FROM shift WHERE selesai IS NULL AND id_user = ? ORDER "
                                     "BY mulai, id")
                          .arg(kKolomShift),
                      {SessionManager::userId()});
        QList<ShiftModel> out;
        for (const QVariantMap& r : rows)
            out << ShiftModel::fromMap(r);
        return out;
    } catch (const DatabaseError& e) {
        gagal(e, error);
        return std::nullopt;
    }
}

std::optional<QList<ShiftController::BarisShiftTutup>> ShiftController::daftarShiftTutup(const QString& awal,
                                                                                         const QString& akhir,
                                                                                         const QString& kasir,
                                                                                         QString* error) {
    if (!HakAkses::periksa(HakAkses::Operasi::Laporan, error))
        return std::nullopt;
    try {
        Database& db = DatabaseHelper::instance().database();
        // A range on the stored text, served by the index on selesai: the closings whose first ten
        // characters lie in the period.
        QString akhirAtas = akhir;
        // Raising the last character of akhir turns it into an exclusive upper bound that covers
        // the whole last day: an akhir ending in "31" becomes one ending in "32", above every
        // stored time that starts with the akhir text. An empty akhir stays empty.
        if (!akhirAtas.isEmpty())
            akhirAtas[akhirAtas.size() - 1] = QChar(akhirAtas.at(akhirAtas.size() - 1).unicode() + 1);
        QString sql =
            QStringLiteral(
                "SELECT %1, (SELECT SUM(k.nominal) FROM koreksi_shift k WHERE k.id_shift = shift.id) "
                "AS koreksi FROM shift WHERE selesai >= ? AND selesai < ?")
                .arg(kKolomShift);
        QVariantList args{awal, akhirAtas};
        // An empty name or "Semua Kasir" means no filter on the cashier.
        if (!kasir.isEmpty() && kasir != QLatin1String("Semua Kasir")) {
            sql += QStringLiteral(" AND nama_kasir = ?");
            args << kasir;
        }
        // Newest closings first, with id breaking ties between closings at the same time.
        sql += QStringLiteral(" ORDER BY selesai DESC, id DESC");
        QList<BarisShiftTutup> out;
        for (const QVariantMap& r : db.rawQuery(sql, args))
            out << BarisShiftTutup{ShiftModel::fromMap(r),
                                   Rupiah::fromVariant(r.value(QStringLiteral("koreksi")))};
        return out;
    } catch (const DatabaseError& e) {
        gagal(e, error);
        return std::nullopt;
    }
}

std::optional<QStringList> ShiftController::daftarKasir(QString* error) {
    try {
        QStringList out;
        // Names come from every shift ever opened, closed or not, each name once, in sort order.
        for (const QVariantMap& r : DatabaseHelper::instance().database().rawQuery(
                 QStringLiteral("SELECT DISTINCT nama_kasir FROM shift ORDER BY nama_kasir")))
            out << r.value(QStringLiteral("nama_kasir")).toString();
        return out;
    } catch (const DatabaseError& e) {
        gagal(e, error);
        return std::nullopt;
    }
}
