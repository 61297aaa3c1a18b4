#include "database/jejak_server.h"

#include <QSqlDatabase>
#include <QVariant>
#include <QtDebug>

namespace {

// A journal this long is trimmed to its newer half; a list marked before that simply re-reads.
constexpr size_t kJurnalMaks = 200000;
// The driver hands out every notice it holds at once; the signal follows when they all are in, so a
// commit of several statements costs one refresh.
constexpr int kJedaKabarMs = 0;

}  // namespace

const QString JejakServer::kSaluran = QStringLiteral("lumera_baris");

KabarPerubahan& KabarPerubahan::instance() {
    static KabarPerubahan kabar;
    return kabar;
}

bool JejakServer::dengarkan(const QString& connectionName) {
    m_koneksi = connectionName;
    QSqlDatabase db = QSqlDatabase::database(connectionName, false);
    QSqlDriver* driver = db.driver();
    if (!db.isOpen() || !driver)
        return false;
    m_kabar.setSingleShot(true);
    m_kabar.setInterval(kJedaKabarMs);
    connect(&m_kabar, &QTimer::timeout, &KabarPerubahan::instance(), &KabarPerubahan::dariKoneksiLain);
    connect(driver, &QSqlDriver::notification, this,
            [this](const QString& name, QSqlDriver::NotificationSource source, const QVariant& payload) {
                if (name == kSaluran)
                    terima(payload.toString(), source != QSqlDriver::SelfSource);
            });
    return driver->subscribeToNotification(kSaluran);
}

void JejakServer::tarik() {
    QSqlDatabase db = QSqlDatabase::database(m_koneksi, false);
    if (!db.isOpen() || !db.driver())
        return;
    // The driver reads the socket and hands out what it holds when its event loop comes round; this
    // is that same step, now, so that a mark taken right after a commit already counts its rows.
    QMetaObject::invokeMethod(db.driver(), "_q_handleNotification", Qt::DirectConnection);
}

int JejakServer::nomorTabel(const QString& nama) {
    for (size_t i = 0; i < m_tabel.size(); ++i) {
        if (m_tabel[i] == nama)
            return int(i);
    }
    m_tabel.push_back(nama);
    return int(m_tabel.size() - 1);
}

void JejakServer::terima(const QString& payload, bool dariLain) {
    const qsizetype titikDua = payload.indexOf(QLatin1Char(':'));
    if (titikDua <= 0) {
        qWarning().noquote() << "Error: kabar perubahan tidak dikenal:" << payload;
        return;
    }
    const int tabel = nomorTabel(payload.left(titikDua));
    const QStringView daftar = QStringView(payload).mid(titikDua + 1);
    if (daftar == QLatin1String("*")) {
        m_jurnal.push_back({tabel, kSemua});
    } else {
        for (const QStringView kunci : daftar.tokenize(QLatin1Char(','))) {
            bool ok = false;
            const qint64 nilai = kunci.toLongLong(&ok);
            // A key that cannot be read stands for the whole table: a row may not be missed.
            m_jurnal.push_back({tabel, ok ? nilai : kSemua});
        }
    }
    if (m_jurnal.size() > kJurnalMaks) {
        const size_t buang = m_jurnal.size() / 2;
        m_jurnal.erase(m_jurnal.begin(), m_jurnal.begin() + qsizetype(buang));
        m_dasar += qint64(buang);
    }
    if (dariLain && !m_kabar.isActive())
        m_kabar.start();
}

std::optional<QSet<qint64>> JejakServer::sejak(qint64 posisi, const QString& table, int limit) const {
    if (posisi < m_dasar || posisi > ujung())
        return std::nullopt;
    int nomor = -1;
    for (size_t i = 0; i < m_tabel.size(); ++i) {
        if (m_tabel[i] == table)
            nomor = int(i);
    }
    QSet<qint64> rows;
    if (nomor < 0)
        return rows;
    for (size_t i = size_t(posisi - m_dasar); i < m_jurnal.size(); ++i) {
        if (m_jurnal[i].tabel != nomor)
            continue;
        if (m_jurnal[i].kunci == kSemua)
            return std::nullopt;
        rows.insert(m_jurnal[i].kunci);
        if (rows.size() > limit)
            return std::nullopt;
    }
    return rows;
}
