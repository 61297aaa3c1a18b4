#include "modules/pengaturan/controller/pengaturan_controller.h"

#include <QtDebug>

#include "database/database_helper.h"

PengaturanController& PengaturanController::instance() {
    static PengaturanController controller;
    return controller;
}

QVariantMap PengaturanController::data() {
    if (!m_data) {
        try {
            m_data = getPengaturan().value_or(QVariantMap());
        } catch (const DatabaseError& e) {
            qWarning().noquote() << "Error:" << e.message();
            return {};
        }
    }
    return *m_data;
}

std::optional<QVariantMap> PengaturanController::getPengaturan() {
    const auto rows =
        DatabaseHelper::instance().database().query(QStringLiteral("pengaturan"), {}, {}, {}, 1);
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

bool PengaturanController::updatePengaturan(const QVariantMap& values, QString* error) {
    try {
        QVariantMap copy = values;
        copy.remove(QStringLiteral("id"));
        if (DatabaseHelper::instance().database().update(QStringLiteral("pengaturan"), copy,
                                                         QStringLiteral("id = ?"), {1}) > 0)
            return true;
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
