#pragma once

#include <QDebug>
#include <QString>
#include <stdexcept>

// A failing statement inside core throws this; controllers catch it at their boundary.
class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

// A controller's boundary: the failure goes to the console as "Error: ..." and its text to the caller.
// Returns false so that `return failed(e, error);` ends an operation.
inline bool failed(const DatabaseError& e, QString* error) {
    qWarning().noquote() << "Error:" << e.message();
    if (error)
        *error = e.message();
    return false;
}
