#pragma once

#include <QString>
#include <QVariantMap>
#include <optional>

// The shop's settings row. data() is read once per run and kept, so receipts and recaps use the
// settings as they were at start; the settings page reads with getPengaturan().
class PengaturanController {
public:
    static PengaturanController& instance();

    // The kept settings row (empty map when there is none); the first call reads it.
    // A read failure gives an empty map and is retried on the next call.
    QVariantMap data();
    // The settings row as stored now; nothing when there is no row, or when it cannot be read (then
    // with *error set and "Error: " on the console). Never throws.
    std::optional<QVariantMap> getPengaturan(QString* error = nullptr);
    // Updates the row with id 1; true only when a row changed, else false with the reason in *error.
    bool updatePengaturan(const QVariantMap& values, QString* error = nullptr);

    // Forgets the kept copy, as a new run would (tests, and after a restore).
    void reset() { m_data.reset(); }

private:
    PengaturanController() = default;
    std::optional<QVariantMap> m_data;
};
