#pragma once

#include <QObject>
#include <QString>

// Pages are opened by replacing the current one; anything may ask for that by route name.
class Navigator : public QObject {
    Q_OBJECT
public:
    static Navigator& instance();

    void replace(const QString& route);
    // The route most recently asked for (tests read it when no window listens).
    QString lastRequested() const { return m_last; }

Q_SIGNALS:
    void replaceRequested(const QString& route);

private:
    Navigator() = default;
    QString m_last;
};
