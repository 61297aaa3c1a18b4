#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QTimer>

// Watches the window thread's connection to the shop server and brings it back when it is lost (the
// server stopped, the network cut). Loss shows at once: a statement that fails on a connection the
// driver has closed, and the driver's own socket watch (it listens for notices) closes it as soon as
// the server goes; a cheap look every couple of seconds, with no round trip, catches it when idle.
// Reconnecting tries with a growing pause, first on a worker thread (an unreachable host would hold a
// connect attempt for seconds), and only then reopens the connection here: the schema check, LISTEN
// again, and every kept list is told to read again, since the notices sent meanwhile were missed.
// Nothing of this runs on the file engine.
class PenjagaServer : public QObject {
    Q_OBJECT
public:
    static PenjagaServer& instance();

    static constexpr int kPeriksaMs = 2000;
    static constexpr int kJedaAwalMs = 250;
    static constexpr int kJedaMaksMs = 4000;

    // True unless the server connection was found lost and is not back yet.
    bool terhubung() const { return m_terhubung; }

    // The main connection to a server has just been opened: watch it.
    void awasi();
    // The file engine, or no connection any more: nothing to watch.
    void berhenti();
    // The connection was found closed under the program: tells it once, then reconnects by itself.
    // Safe from any thread (a worker's own connection fails the same way).
    void tandaiPutus();

Q_SIGNALS:
    void terputus();
    // The connection is open again and listening; what was kept from before may be out of date.
    void tersambungLagi();

private:
    PenjagaServer();
    void periksa();
    void coba();
    void sambungUlang();
    void jadwalkanCoba();

    bool m_aktif = false;
    bool m_terhubung = true;
    int m_jeda = kJedaAwalMs;
    QTimer m_periksa;
    QTimer m_coba;
    QFutureWatcher<bool> m_uji;
};
