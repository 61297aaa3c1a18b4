#include "database/penjaga_server.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>
#include <QtDebug>
#include <atomic>

#include "database/database_helper.h"
#include "database/jejak_server.h"

PenjagaServer& PenjagaServer::instance() {
    static PenjagaServer penjaga;
    return penjaga;
}

PenjagaServer::PenjagaServer() {
    m_periksa.setInterval(kPeriksaMs);
    connect(&m_periksa, &QTimer::timeout, this, &PenjagaServer::periksa);
    m_coba.setSingleShot(true);
    connect(&m_coba, &QTimer::timeout, this, &PenjagaServer::coba);
    connect(&m_uji, &QFutureWatcher<bool>::finished, this, [this] {
        if (!m_aktif || m_terhubung)
            return;
        if (m_uji.result())
            sambungUlang();
        else
            jadwalkanCoba();
    });
}

void PenjagaServer::awasi() {
    m_aktif = true;
    if (!m_periksa.isActive())
        m_periksa.start();
}

void PenjagaServer::berhenti() {
    m_aktif = false;
    m_periksa.stop();
    m_coba.stop();
    if (!m_terhubung) {
        m_terhubung = true;
        Q_EMIT tersambungLagi();
    }
}

void PenjagaServer::tandaiPutus() {
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(this, &PenjagaServer::tandaiPutus, Qt::QueuedConnection);
        return;
    }
    if (!m_aktif || !m_terhubung)
        return;
    qWarning().noquote() << "Error: koneksi ke server terputus; menyambung ulang otomatis";
    m_terhubung = false;
    m_jeda = kJedaAwalMs;
    Q_EMIT terputus();
    jadwalkanCoba();
}

void PenjagaServer::periksa() {
    if (!m_aktif || !m_terhubung || !DatabaseHelper::instance().isOpen())
        return;
    // The driver closes the connection when libpq finds it broken (the socket closed, keepalives
    // unanswered); asking whether it is open costs no round trip.
    if (!QSqlDatabase::database(DatabaseHelper::kConnectionName, false).isOpen())
        tandaiPutus();
}

void PenjagaServer::jadwalkanCoba() {
    m_coba.start(m_jeda);
    m_jeda = std::min(m_jeda * 2, kJedaMaksMs);
}

void PenjagaServer::coba() {
    if (!m_aktif || m_terhubung || m_uji.isRunning())
        return;
    m_uji.setFuture(QtConcurrent::run([] {
        // A connection of this thread's own, opened and dropped: it only asks whether the server
        // answers again.
        static std::atomic<int> nomor{0};
        const QString nama = QStringLiteral("lumera_penjaga_%1").arg(++nomor);
        bool ok = false;
        try {
            DatabaseHelper::bukaServer(nama, true);
            ok = true;
        } catch (const DatabaseError&) {
        }
        QSqlDatabase::database(nama, false).close();
        QSqlDatabase::removeDatabase(nama);
        return ok;
    }));
}

void PenjagaServer::sambungUlang() {
    DatabaseHelper& helper = DatabaseHelper::instance();
    if (helper.isOpen() && helper.database().inTransaction()) {
        // A unit of work still unwinding on the dead connection: after it.
        jadwalkanCoba();
        return;
    }
    helper.close();
    try {
        helper.database();
    } catch (const DatabaseError& e) {
        qWarning().noquote() << "Error:" << e.message();
        jadwalkanCoba();
        return;
    }
    qInfo().noquote() << "Koneksi ke server tersambung lagi";
    m_terhubung = true;
    Q_EMIT tersambungLagi();
    // Whatever other tills wrote meanwhile was announced to a connection that no longer exists.
    Q_EMIT KabarPerubahan::instance().dariKoneksiLain();
}
