/*
 * Keeps the supplier list for the pages that share it, and writes new suppliers, profile edits and
 * debt payments to the database. Every write first asks HakAkses::periksa for the KelolaSupplier
 * permission, which can fill m_lastError. Database errors are caught in each method and passed to
 * failed together with m_lastError, so callers read the reason through lastError(). After a
 * successful write the whole list is read again through loadSuppliers, which emits
 * suppliersChanged so that every listening page redraws. bayarHutang checks the stored debt,
 * lowers it and records the payment inside one transaction.
 */
#include "modules/supplier/controller/supplier_controller.h"

#include <cmath>

#include "core/config/app_settings.h"
#include "core/config/hak_akses.h"
#include "core/platform/clock.h"
#include "core/util/rupiah.h"
#include "database/database_helper.h"
#include "database/dialek.h"
#include "database/nomor_urut.h"

SupplierController& SupplierController::instance() {
    // A function-local static is built on the first call. The constructor is private, so this is
    // the only instance.
    static SupplierController controller;
    return controller;
}

// Clears state without emitting any signal, so listeners keep showing the old list until the next
// load.
void SupplierController::reset() {
    m_loading = false;
    m_suppliers.clear();
    m_lastError.clear();
}

// Emits on every call, even when the value has not changed.
void SupplierController::setLoading(bool loading) {
    m_loading = loading;
    Q_EMIT loadingChanged(loading);
}

// Rows are collected into a local list and assigned only after every row has been converted, so a
// failing query leaves m_suppliers untouched. suppliersChanged is emitted on both paths, after
// loading has been set to false.
bool SupplierController::loadSuppliers() {
    setLoading(true);
    bool ok = true;
    try {
        QList<SupplierModel> list;
        for (const QVariantMap& row : DatabaseHelper::instance().database().query(QStringLiteral("supplier")))
            list << SupplierModel::fromMap(row);
        m_suppliers = list;
    } catch (const DatabaseError& e) {
        // Whatever failed returns becomes this call's result, and m_lastError holds the reason.
        ok = failed(e, &m_lastError);
    }
    setLoading(false);
    Q_EMIT suppliersChanged();
    return ok;
}

// A new supplier always starts with a debt of 0, whatever supplier.hutang holds. No id is written.
bool SupplierController::addSupplier(const SupplierModel& supplier) {
    if (!HakAkses::periksa(HakAkses::Operasi::KelolaSupplier, &m_lastError))
        return false;
    try {
        DatabaseHelper::instance().database().insert(QStringLiteral("supplier"),
                                                     {{QStringLiteral("nama"), supplier.nama},
                                                      {QStringLiteral("no_wa"), supplier.noWa},
                                                      {QStringLiteral("alamat"), supplier.alamat},
                                                      {QStringLiteral("hutang"), 0.0},
                                                      {QStringLiteral("created_at"), Clock::nowTimestamp()}});
    } catch (const DatabaseError& e) {
        return failed(e, &m_lastError);
    }
    // The reload's result is ignored: the insert already succeeded, so the method reports true.
    loadSuppliers();
    return true;
}

// Never writes hutang, so the debt changes only through bayarHutang.
bool SupplierController::updateSupplier(const SupplierModel& supplier) {
    if (!HakAkses::periksa(HakAkses::Operasi::KelolaSupplier, &m_lastError))
        return false;
    // A supplier without an id returns false without touching m_lastError, so the caller shows
    // whatever message was there before.
    if (!supplier.id)
        return false;
    try {
        DatabaseHelper::instance().database().update(QStringLiteral("supplier"),
                                                     {{QStringLiteral("nama"), supplier.nama},
                                                      {QStringLiteral("no_wa"), supplier.noWa},
                                                      {QStringLiteral("alamat"), supplier.alamat}},
                                                     QStringLiteral("id = ?"), {*supplier.id});
    } catch (const DatabaseError& e) {
        return failed(e, &m_lastError);
    }
    loadSuppliers();
    return true;
}

// The time goes in with millisecond precision; for example, 5000 ms after the epoch with no series
// gives "BYR-5000".
QString SupplierController::noRefFor(const QDateTime& time, const QString& seri) {
    return NomorUrut::awalan(QStringLiteral("BYR-"), seri) + QString::number(time.toMSecsSinceEpoch());
}

bool SupplierController::bayarHutang(qint64 id, double typed) {
    if (!HakAkses::periksa(HakAkses::Operasi::KelolaSupplier, &m_lastError))
        return false;
    // Weighed as whole Rupiah, like the debt the page shows: paying the figure shown clears a debt
    // that an older file holds with a fraction.
    const Rupiah amount = Rupiah::fromDouble(typed);
    // Written as the negation of > so that an amount of zero or less is refused. A typed value
    // that is NaN or infinite is refused as well.
    if (!(amount > Rupiah()) || !std::isfinite(typed)) {
        m_lastError = QStringLiteral("Nominal bayar tidak valid!");
        return false;
    }
    // The dialog weighed the amount against the debt it was opened with; another payment may have been
    // stored since. The debt is read again inside the transaction, and a payment above it, or for a
    // supplier no longer stored, writes nothing.
    struct Ditolak {
        QString pesan;
    };
    try {
        Database& db = DatabaseHelper::instance().database();
        db.transaction([&] {
            // The SELECT carries whatever suffix Dialek::kunciBaris gives for this database
            // engine.
            const QVariant stored = db.scalar(
                QStringLiteral("SELECT hutang FROM supplier WHERE id = ?") + Dialek::kunciBaris(db.mesin()),
                {id});
            // An invalid QVariant means no supplier row matched the id.
            if (!stored.isValid())
                throw Ditolak{QStringLiteral("Supplier tidak ditemukan di database!")};
            const Rupiah hutang = Rupiah::fromVariant(stored);
            if (amount > hutang)
                throw Ditolak{QStringLiteral("Nominal bayar melebihi sisa hutang!")};
            // The new debt is the stored debt less the payment. For example, 150000 paid with
            // 50000 stores 100000.
            db.update(QStringLiteral("supplier"), {{QStringLiteral("hutang"), (hutang - amount).toDouble()}},
                      QStringLiteral("id = ?"), {id});
            // A single timestamp serves the reference, tanggal and created_at, so all three agree.
            const QDateTime now = Clock::instance().now();
            // Two payments in one millisecond, or on two tills, would share a reference: it follows the
            // invoice numbers' rule, the next free millisecond in this till's series.
            const QString seri = NomorUrut::seri(db);
            // The lambda lets ambil build candidate references for any time within this till's
            // series.
            const QString ref = NomorUrut::ambil(
                db, QStringLiteral("riwayat_hutang_supplier"), QStringLiteral("no_ref"), seri, now,
                [&seri](const QDateTime& t) { return noRefFor(t, seri); }, 1);
            db.insert(QStringLiteral("riwayat_hutang_supplier"),
                      {{QStringLiteral("no_ref"), ref},
                       {QStringLiteral("tanggal"), Clock::timestamp(now)},
                       {QStringLiteral("id_supplier"), id},
                       {QStringLiteral("nominal_bayar"), amount.toDouble()},
                       {QStringLiteral("created_at"), Clock::timestamp(now)},
                       {QStringLiteral("komputer"), AppSettings::namaKomputer()}});
        });
    } catch (const Ditolak& d) {
        m_lastError = d.pesan;
        return false;
    } catch (const DatabaseError& e) {
        return failed(e, &m_lastError);
    }
    // Only reached after the transaction has completed, so the list shows the lowered debt.
    loadSuppliers();
    return true;
}
