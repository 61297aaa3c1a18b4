#pragma once

#include <QString>
#include <QVariantMap>
#include <optional>

// The shop's settings row. data() keeps the row it read until the settings are saved through
// updatePengaturan(), so receipts, proofs and recaps use the saved settings from then on; the settings
// page reads with getPengaturan().
class PengaturanController {
public:
    static PengaturanController& instance();

    // The kept settings row (empty map when there is none); the first call reads it.
    // A read failure gives an empty map and is retried on the next call.
    QVariantMap data();
    // The settings row as stored now; nothing when there is no row, or when it cannot be read (then
    // with *error set and "Error: " on the console). Never throws.
    std::optional<QVariantMap> getPengaturan(QString* error = nullptr);
    // Updates the row with id 1; true only when a row changed (the kept copy is then read afresh on its
    // next use), else false with the reason in *error. Only a role that may change the settings.
    bool updatePengaturan(const QVariantMap& values, QString* error = nullptr);

    // Forgets the kept copy, as a new run would (tests, and after a restore).
    void reset() { m_data.reset(); }

private:
    PengaturanController() = default;
    std::optional<QVariantMap> m_data;
};
