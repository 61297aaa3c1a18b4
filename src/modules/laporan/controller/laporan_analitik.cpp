// The analytics page's queries on LaporanController.
#include <QtDebug>
#include <algorithm>
#include <cmath>
#include <vector>

#include "database/database_helper.h"
#include "database/dialek.h"
#include "database/read_worker.h"
#include "modules/laporan/controller/barang_harian.h"
#include "modules/laporan/controller/laporan_controller.h"
#include "modules/laporan/controller/penjualan_periode.h"
#include "modules/laporan/controller/perubahan_data.h"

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
// characters; a day past the month's end ("2025-02-31") and the hour 24 carry it further forward, so
// that "2025-02-31T24:00:00-14:00" is 2025-03-04, while its text sorts before "2025-03-01". The range
// reaches four days before the period and two after it, and the date() term decides. A side
// whose argument is not a plain date gets no range: the date() term alone is then the filter.
// `argumenTanggal` wraps the arguments in date() as the statement does.
QString saringPeriode(Mesin mesin, const QString& kolom, const QString& awal, const QString& akhir,
                      bool argumenTanggal, QVariantList& args) {
    QString where;
    if (const auto a = hari(awal)) {
        where += kolom + QStringLiteral(" >= ? AND ");
        args << a->addDays(-4).toString(Qt::ISODate);
    }
    if (const auto b = hari(akhir)) {
        where += kolom + QStringLiteral(" < ? AND ");
        args << LaporanController::batasAtas(b->addDays(2).toString(Qt::ISODate));
    }
    const QString argumen = argumenTanggal ? Dialek::hariArgumen(mesin) : QStringLiteral("?");
    where += Dialek::hariDari(mesin, kolom) + QStringLiteral(" BETWEEN ") + argumen +
             QStringLiteral(" AND ") + argumen;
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
    const Mesin mesin = db().mesin();
    const QString where = saringPeriode(mesin, QStringLiteral("tanggal"), awal, akhir, false, args);
    const QString hari = Dialek::hariDari(mesin, QStringLiteral("tanggal"));
    return baris("getTrenOmset",
                 QStringLiteral("SELECT %1 as tanggal_format, SUM(grand_total) as total_omset FROM "
                                "transaksi WHERE %2 GROUP BY %1 ORDER BY %1 ASC")
                     .arg(hari, where),
                 args);
}

namespace {

// GROUP BY nama_barang over the join of sales, lines and items, done here: the lines are read once in
// sale order and summed per name, line by line in that order, with NULL terms left out as SUM does.
// The items' table is read once in name order instead of once per line.
BarangHarian::Hasil jumlahLangsung(const QString& awal, const QString& akhir) {
    QVariantList args;
    const QString where = saringPeriode(db().mesin(), QStringLiteral("tanggal"), awal, akhir, true, args);
    const PenjualanPeriode periode(db(), where, args);
    BarangHarian::Hasil hasil{periode.katalogBersama(),
                              std::vector<BarangHarian::Grup>(size_t(periode.jumlahGrup()))};
    std::vector<BarangHarian::Grup>& grup = hasil.grup;
    // The lines name items at random over a catalogue larger than the processor's cache: they are
    // summed a batch at a time, with the entries of the whole batch fetched first, still in line order.
    constexpr size_t kBatch = 256;
    std::vector<PenjualanPeriode::Baris> batch;
    std::vector<const PenjualanPeriode::Barang*> items(kBatch);
    batch.reserve(kBatch);
    const KatalogLaporan& katalog = periode.katalog();
    auto jumlahkan = [&] {
        for (const PenjualanPeriode::Baris& b : batch)
            katalog.ambilDulu(b.idBarang);
        for (size_t i = 0; i < batch.size(); ++i) {
            items[i] = katalog.barang(batch[i].idBarang);
            if (items[i])
                __builtin_prefetch(&grup[size_t(items[i]->grup)]);
        }
        for (size_t i = 0; i < batch.size(); ++i) {
            if (!items[i])
                continue;
            BarangHarian::Grup& g = grup[size_t(items[i]->grup)];
            g.berbaris = true;
            g.qty.tambah(PenjualanPeriode::qtyDasar(batch[i], *items[i]));
            g.omset.tambah(batch[i].subtotal);
        }
        batch.clear();
    };
    periode.untukSetiapBaris([&](const PenjualanPeriode::Baris& b) {
        batch.push_back(b);
        if (batch.size() == kBatch)
            jumlahkan();
    });
    jumlahkan();
    return hasil;
}

}  // namespace

std::optional<QList<QVariantMap>> LaporanController::getTopBarang(const QString& awal, const QString& akhir,
                                                                  const QString& urutan) {
    try {
        // Two plain days: the kept days' sums (a year is a sum of its days, read once). Anything else,
        // or a period a sale of an odd time may reach, reads its lines.
        std::optional<BarangHarian::Hasil> kept;
        const auto a = hari(awal), b = hari(akhir);
        if (a && b) {
            // Before the transaction: every write noted so far is one it sees.
            const quint64 catatan = PerubahanData::terkini();
            kept = db().readTransaction([&] { return BarangHarian::hitung(db(), *a, *b, catatan); });
        }
        const BarangHarian::Hasil hasil = kept ? std::move(*kept) : jumlahLangsung(awal, akhir);
        const std::vector<BarangHarian::Grup>& grup = hasil.grup;
        // Largest first, NULL last as SQL orders it descending, equal sums by name: the groups are
        // numbered in name order.
        const bool menurutOmset = urutan == QLatin1String("omset");
        std::vector<qint32> urut;  // the names with lines in the period
        for (qint32 i = 0; i < qint32(grup.size()); ++i) {
            if (grup[size_t(i)].berbaris)
                urut.push_back(i);
        }
        const auto sebelum = [&](qint32 a, qint32 b) {
            const BarangHarian::Jumlah& x = menurutOmset ? grup[size_t(a)].omset : grup[size_t(a)].qty;
            const BarangHarian::Jumlah& y = menurutOmset ? grup[size_t(b)].omset : grup[size_t(b)].qty;
            if (x.ada != y.ada)
                return x.ada;
            if (x.ada && x.nilai != y.nilai)
                return x.nilai > y.nilai;
            return a < b;
        };
        const size_t n = std::min<size_t>(10, urut.size());
        std::partial_sort(urut.begin(), urut.begin() + qsizetype(n), urut.end(), sebelum);
        auto jumlah = [](const BarangHarian::Jumlah& j) {
            return j.ada ? QVariant(j.nilai) : QVariant(QMetaType::fromType<QString>());
        };
        QList<QVariantMap> rows;
        for (size_t i = 0; i < n; ++i) {
            const qint32 g = urut[i];
            // The name's other columns come from one of its items, as the statement's do.
            QVariantMap row =
                db().rawQuery(QStringLiteral("SELECT nama_barang, isi_dus, isi_pak_rcg AS isi_pak, "
                                             "satuan_dasar FROM barang WHERE id = ?"),
                              {hasil.katalog->wakilGrup()[size_t(g)]})
                    .value(0);
            row.insert(QStringLiteral("total_qty"), jumlah(grup[size_t(g)].qty));
            row.insert(QStringLiteral("total_omset"), jumlah(grup[size_t(g)].omset));
            rows << row;
        }
        return std::optional<QList<QVariantMap>>(rows);
    } catch (const DatabaseError& e) {
        qWarning().noquote() << "Error: getTopBarang" << e.message();
        return std::optional<QList<QVariantMap>>();
    }
}

std::optional<QList<QVariantMap>> LaporanController::getJamSibuk(const QString& awal, const QString& akhir) {
    QVariantList args;
    const QString where = saringPeriode(db().mesin(), QStringLiteral("tanggal"), awal, akhir, true, args);
    return baris("getJamSibuk",
                 QStringLiteral("SELECT substr(tanggal, 12, 2) as jam, COUNT(id) as total_trx FROM transaksi "
                                "WHERE %1 GROUP BY jam ORDER BY jam ASC")
                     .arg(where),
                 args);
}

std::optional<QList<QVariantMap>> LaporanController::getTopMember(const QString& awal, const QString& akhir,
                                                                  const QString& urutan) {
    QVariantList args;
    const QString where = saringPeriode(db().mesin(), QStringLiteral("tanggal"), awal, akhir, true, args);
    const QString order = urutan == QLatin1String("kunjungan") ? QStringLiteral("total_kunjungan")
                                                               : QStringLiteral("total_belanja");
    return baris(
        "getTopMember",
        QStringLiteral("SELECT nama_member as nama_member, COUNT(id) as total_kunjungan, "
                       "SUM(CAST(grand_total AS %3)) as total_belanja FROM transaksi WHERE %1 "
                       "AND nama_member IS NOT NULL AND nama_member != '' AND nama_member != "
                       "'UMUM/CASH' AND nama_member != 'Umum' GROUP BY nama_member ORDER BY %2 DESC, "
                       "nama_member LIMIT 10")
            .arg(where, order, Dialek::tipePecahan(db().mesin())),
        args);
}

std::optional<QList<QVariantMap>> LaporanController::getAnalisaKasbon() {
    // The statement's conditions are those of the partial indexes idx_members_berkasbon and
    // idx_transaksi_belum_lunas, word for word: SQLite then reads only the indebted members and each
    // one's sales paid for less than their total, from the indexes alone. Equal debts by number.
    // The debt is grouped with the number it depends on, as the server asks.
    const Mesin mesin = db().mesin();
    return baris("getAnalisaKasbon",
                 QStringLiteral("SELECT m.nama as nama_penunggak, CAST(m.kasbon AS %2) as total_tunggakan, "
                                "MIN(%1) as tanggal_kasbon_tertua FROM members m LEFT JOIN transaksi t ON "
                                "m.no_wa = t.id_member AND CAST(t.bayar AS %2) < CAST(t.grand_total AS %2) "
                                "WHERE CAST(m.kasbon AS %2) > 0 GROUP BY m.no_wa, m.nama, m.kasbon ORDER BY "
                                "total_tunggakan DESC, m.no_wa")
                     .arg(Dialek::hariDari(mesin, QStringLiteral("t.tanggal")), Dialek::tipePecahan(mesin)),
                 {});
}
