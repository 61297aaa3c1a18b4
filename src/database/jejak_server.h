#pragma once

#include <QByteArray>
#include <QObject>
#include <QSet>
#include <QSqlDriver>
#include <QString>
#include <QTimer>
#include <limits>
#include <optional>
#include <vector>

// Told whenever a write of another connection to the shop's server reached the program, once per
// burst: the kept lists (catalogue, members) then take in what the server says changed, so another
// till's sale shows without anyone asking. Lives for the whole run; the connections come and go.
class KabarPerubahan : public QObject {
    Q_OBJECT
public:
    static KabarPerubahan& instance();

Q_SIGNALS:
    void dariKoneksiLain();

private:
    KabarPerubahan() = default;
};

// The server's account of changed rows, as the file engine's update hook gives it: the schema's
// triggers announce every committed change of the kept tables (by whichever connection) on one
// channel, with the table and the row keys, and this collects them in arrival order. A notice comes
// only with a commit, so a rolled-back write never shows here.
class JejakServer : public QObject {
    Q_OBJECT
public:
    // The channel the triggers announce on and the most row keys one notice names; a statement that
    // changes more names its table only ("every row").
    static const QString kSaluran;
    static constexpr int kKunciPerKabar = 200;

    // Listens on the channel through the connection `connectionName` (the window thread's): its
    // notices then arrive with that thread's event loop. False when the server refused.
    bool dengarkan(const QString& connectionName);

    // Takes in what the connection has already received and not yet handed out. After a round trip
    // to the server, every commit that ended before it is in the journal: the server sends a notice
    // to a listening connection before it answers that connection's next statement.
    void tarik();

    // The position after the newest entry.
    qint64 ujung() const { return m_dasar + qint64(m_jurnal.size()); }
    // The row keys of `table` announced after `posisi`; nothing when a notice there named the whole
    // table, when the entries have been let go, or when more than `limit` rows changed.
    std::optional<QSet<qint64>> sejak(qint64 posisi, const QString& table, int limit) const;

    // Adds one notice's payload ("table:1,2,3" or "table:*"); what the driver's signal calls.
    void terima(const QString& payload, bool dariLain);

private:
    struct Entri {
        int tabel;
        qint64 kunci;
    };
    static constexpr qint64 kSemua = std::numeric_limits<qint64>::min();
    int nomorTabel(const QString& nama);

    QString m_koneksi;
    std::vector<Entri> m_jurnal;
    qint64 m_dasar = 1;  // a mark taken before listening (position 0) counts as unknown
    std::vector<QString> m_tabel;
    QTimer m_kabar;  // gathers a burst of notices from other connections into one signal
};
