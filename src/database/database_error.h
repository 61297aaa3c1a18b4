#pragma once

#include <QDebug>
#include <QString>
#include <stdexcept>

// A failing statement inside core throws this; controllers catch it at their boundary.
class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const QString& message, const QString& kode = {})
        : std::runtime_error(message.toStdString()), m_message(message), m_kode(kode) {}
    QString message() const { return m_message; }
    // The engine's own code for the failure (the server's SQLSTATE); empty when it gave none.
    QString kode() const { return m_kode; }
    // The server ended this transaction to let another one through (a deadlock, or a conflict under
    // snapshot isolation): nothing was written, and the same work run again normally goes through.
    bool bentrok() const { return m_kode == QLatin1String("40P01") || m_kode == QLatin1String("40001"); }

private:
    QString m_message;
    QString m_kode;
};

// A controller's boundary: the failure goes to the console as "Error: ..." and its text to the caller.
// Returns false so that `return failed(e, error);` ends an operation.
inline bool failed(const DatabaseError& e, QString* error) {
    qWarning().noquote() << "Error:" << e.message();
    if (error)
        *error = e.message();
    return false;
}
