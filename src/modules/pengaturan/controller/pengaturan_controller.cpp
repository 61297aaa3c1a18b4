/*
 * Keeps the shop's settings row behind one process-wide instance. data() caches what getPengaturan
 * reads in m_data, and a successful updatePengaturan clears that cache so the next data() reads
 * again. Reads take the first row of pengaturan, while updates target id 1.
 */
#include "modules/pengaturan/controller/pengaturan_controller.h"

#include <QtDebug>

#include "core/config/hak_akses.h"
#include "database/database_helper.h"

PengaturanController& PengaturanController::instance() {
    static PengaturanController controller;
    return controller;
}

QVariantMap PengaturanController::data() {
    if (!m_data) {
        QString error;
        const auto row = getPengaturan(&error);
        if (!error.isEmpty())
            return {};
        // With no row the cache holds an empty map rather than nothing, so the missing row is not
        // read again until reset() or a successful update.
        m_data = row.value_or(QVariantMap());
    }
    return *m_data;
}

std::optional<QVariantMap> PengaturanController::getPengaturan(QString* error) {
    try {
        const auto rows =
            DatabaseHelper::instance().database().query(QStringLiteral("pengaturan"), {}, {}, {}, 1);
        if (rows.isEmpty())
            return std::nullopt;
        return rows.first();
    } catch (const DatabaseError& e) {
        failed(e, error);
        return std::nullopt;
    }
}

bool PengaturanController::updatePengaturan(const QVariantMap& values, QString* error) {
    if (!HakAkses::periksa(HakAkses::Operasi::Pengaturan, error))
        return false;
    try {
        QVariantMap copy = values;
        // The id is stripped so the update never rewrites the key; the WHERE clause alone picks
        // the row.
        copy.remove(QStringLiteral("id"));
        if (DatabaseHelper::instance().database().update(QStringLiteral("pengaturan"), copy,
                                                         QStringLiteral("id = ?"), {1}) > 0) {
            // Receipts, proofs and recaps read the kept copy: they use what was just saved.
            m_data.reset();
            return true;
        }
        if (error)
            *error = QStringLiteral("Data pengaturan toko tidak ditemukan.");
        return false;
    } catch (const DatabaseError& e) {
        qWarning().noquote() << "Error Update Pengaturan:" << e.message();
        if (error)
            *error = e.message();
        return false;
    }
}
