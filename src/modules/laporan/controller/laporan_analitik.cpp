// The analytics page's queries on LaporanController.
#include <QtDebug>

#include "database/database_helper.h"
#include "database/read_worker.h"
#include "modules/laporan/controller/laporan_controller.h"

namespace {

// The reads also run on the report worker thread, on its own connection (the page's long periods).
Database& db() {
    return ReadWorker::database();
}

// A date argument the range can use: exactly "yyyy-MM-dd" and a real day.
std::optional<QDate> hari(const QString& text) {
    if (text.size() != 10)
        return std::nullopt;
    const QDate d = QDate::fromString(text, Qt::ISODate);
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

// The period filter on column `kolom`: a range an index serves, then the statement's own date()
// condition. date() of a text with a zone suffix moves it to UTC, up to a day from its first ten
// characters, so the range reaches two days further on each side and the date() term decides. A side
// whose argument is not a plain date gets no range: the date() term alone is then the filter.
// `argumenTanggal` wraps the arguments in date() as the statement does.
QString saringPeriode(const QString& kolom, const QString& awal, const QString& akhir, bool argumenTanggal,
                      QVariantList& args) {
    QString where;
    if (const auto a = hari(awal)) {
        where += kolom + QStringLiteral(" >= ? AND ");
        args << a->addDays(-2).toString(Qt::ISODate);
    }
    if (const auto b = hari(akhir)) {
        where += kolom + QStringLiteral(" < ? AND ");
        args << LaporanController::batasAtas(b->addDays(2).toString(Qt::ISODate));
    }
    where += argumenTanggal ? QStringLiteral("date(%1) BETWEEN date(?) AND date(?)").arg(kolom)
                            : QStringLiteral("date(%1) BETWEEN ? AND ?").arg(kolom);
    args << awal << akhir;
    return where;
}

std::optional<QList<QVariantMap>> baris(const char* what, const QString& sql, const QVariantList& args) {
    try {
        return db().rawQuery(sql, args);
    } catch (const DatabaseError& e) {
        qWarning().noquote() << "Error:" << what << e.message();
        return std::nullopt;
    }
}

}  // namespace

std::optional<QList<QVariantMap>> LaporanController::getTrenOmset(const QString& awal, const QString& akhir) {
    QVariantList args;
    const QString where = saringPeriode(QStringLiteral("tanggal"), awal, akhir, false, args);
    return baris(
        "getTrenOmset",
        QStringLiteral("SELECT date(tanggal) as tanggal_format, SUM(grand_total) as total_omset FROM "
                       "transaksi WHERE %1 GROUP BY date(tanggal) ORDER BY date(tanggal) ASC")
            .arg(where),
        args);
}

std::optional<QList<QVariantMap>> LaporanController::getTopBarang(const QString& awal, const QString& akhir,
                                                                  const QString& urutan) {
    QVariantList args;
    const QString where = saringPeriode(QStringLiteral("t.tanggal"), awal, akhir, true, args);
    const QString order =
        urutan == QLatin1String("omset") ? QStringLiteral("total_omset") : QStringLiteral("total_qty");
    return baris(
        "getTopBarang",
        QStringLiteral(
            "SELECT b.nama_barang as nama_barang, b.isi_dus as isi_dus, b.isi_pak_rcg as isi_pak, "
            "b.satuan_dasar as satuan_dasar, SUM(CASE WHEN d.satuan = 'Dus' THEN CAST(d.qty AS REAL) * "
            "CAST(b.isi_dus AS REAL) WHEN d.satuan = 'Pak' THEN CAST(d.qty AS REAL) * CAST(b.isi_pak_rcg AS "
            "REAL) ELSE CAST(d.qty AS REAL) END) as total_qty, SUM(CAST(d.subtotal AS REAL)) as total_omset "
            "FROM transaksi t JOIN detail_transaksi d ON d.id_transaksi = t.id JOIN barang b ON d.id_barang "
            "= b.id WHERE %1 GROUP BY b.nama_barang ORDER BY %2 DESC, nama_barang LIMIT 10")
            .arg(where, order),
        args);
}

std::optional<QList<QVariantMap>> LaporanController::getJamSibuk(const QString& awal, const QString& akhir) {
    QVariantList args;
    const QString where = saringPeriode(QStringLiteral("tanggal"), awal, akhir, true, args);
    return baris("getJamSibuk",
                 QStringLiteral("SELECT substr(tanggal, 12, 2) as jam, COUNT(id) as total_trx FROM transaksi "
                                "WHERE %1 GROUP BY jam ORDER BY jam ASC")
                     .arg(where),
                 args);
}

std::optional<QList<QVariantMap>> LaporanController::getTopMember(const QString& awal, const QString& akhir,
                                                                  const QString& urutan) {
    QVariantList args;
    const QString where = saringPeriode(QStringLiteral("tanggal"), awal, akhir, true, args);
    const QString order = urutan == QLatin1String("kunjungan") ? QStringLiteral("total_kunjungan")
                                                               : QStringLiteral("total_belanja");
    return baris(
        "getTopMember",
        QStringLiteral("SELECT nama_member as nama_member, COUNT(id) as total_kunjungan, "
                       "SUM(CAST(grand_total AS REAL)) as total_belanja FROM transaksi WHERE %1 "
                       "AND nama_member IS NOT NULL AND nama_member != '' AND nama_member != "
                       "'UMUM/CASH' AND nama_member != 'Umum' GROUP BY nama_member ORDER BY %2 DESC, "
                       "nama_member LIMIT 10")
            .arg(where, order),
        args);
}

std::optional<QList<QVariantMap>> LaporanController::getAnalisaKasbon() {
    // The statement's conditions are those of the partial indexes idx_members_berkasbon and
    // idx_transaksi_belum_lunas, word for word: SQLite then reads only the indebted members and each
    // one's sales paid for less than their total, from the indexes alone. Equal debts by number.
    return baris("getAnalisaKasbon",
                 QStringLiteral("SELECT m.nama as nama_penunggak, CAST(m.kasbon AS REAL) as total_tunggakan, "
                                "MIN(date(t.tanggal)) as tanggal_kasbon_tertua FROM members m LEFT JOIN "
                                "transaksi t ON m.no_wa = t.id_member AND CAST(t.bayar AS REAL) < "
                                "CAST(t.grand_total AS REAL) WHERE CAST(m.kasbon AS REAL) > 0 GROUP BY "
                                "m.no_wa, m.nama ORDER BY total_tunggakan DESC, m.no_wa"),
                 {});
}
