#include "modules/kasir/controller/jam_mundur.h"

#include <QDateTime>
#include <QtDebug>

#include "core/platform/clock.h"
#include "database/database_helper.h"

namespace {

QString tampil(const QDateTime& time) {
    return time.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

}  // namespace

QString JamMundur::peringatan() {
    QString terbaru;
    try {
        // Served by the index on tanggal: one step, whatever the number of sales.
        terbaru = DatabaseHelper::instance()
                      .database()
                      .scalar(QStringLiteral("SELECT MAX(tanggal) FROM transaksi"))
                      .toString();
    } catch (const DatabaseError& e) {
        qWarning().noquote() << "Error:" << e.message();
        return {};
    }
    const QDateTime now = Clock::instance().now();
    // Stored times are local time as text, whose order is time order.
    if (terbaru.isEmpty() || Clock::timestamp(now) >= terbaru)
        return {};
    const QDateTime waktuTerbaru = QDateTime::fromString(terbaru.left(19), Qt::ISODate);
    return QStringLiteral(
               "PERHATIAN: Jam komputer (%1) lebih awal dari transaksi terakhir (%2). "
               "Betulkan tanggal & jam komputer sebelum berjualan!")
        .arg(tampil(now), waktuTerbaru.isValid() ? tampil(waktuTerbaru) : terbaru);
}
