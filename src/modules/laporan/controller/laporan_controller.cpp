#include "modules/laporan/controller/laporan_controller.h"

#include <QRegularExpression>
#include <QtDebug>
#include <algorithm>
#include <cmath>

#include "core/config/app_settings.h"
#include "core/platform/clock.h"
#include "core/util/qty.h"
#include "core/util/rupiah.h"
#include "core/util/satuan.h"
#include "database/database_helper.h"
#include "database/dialek.h"
#include "database/read_worker.h"
#include "modules/laporan/controller/barang_harian.h"
#include "modules/laporan/controller/hpp_harian.h"
#include "modules/laporan/controller/penjualan_periode.h"
#include "modules/laporan/controller/perubahan_data.h"
#include "modules/shift/controller/shift_controller.h"
#include "repository/stok_ledger.h"

namespace {

// The reads also run on the report worker thread, on its own connection (the page's long periods).
Database& db() {
    return ReadWorker::database();
}

const QString kSemuaKasir = QStringLiteral("Semua Kasir");

double angka(const QVariant& v) {
    return v.isNull() ? 0.0 : v.toDouble();
}

// A number in the order of the local wall-clock time it names (microseconds, months of 31 days).
qint64 kunciWaktu(int y, int mo, int d, int h, int mi, int sec, int us) {
    return ((((qint64(y) * 12 + mo) * 31 + d) * 24 + h) * 60 + mi) * 60 * 1000000LL + qint64(sec) * 1000000 +
           us;
}

qint64 kunciWaktu(const QDateTime& t) {
    const QDate d = t.date();
    const QTime c = t.time();
    return kunciWaktu(d.year(), d.month(), d.day(), c.hour(), c.minute(), c.second(), c.msec() * 1000);
}

// The sort key of a stored time. Sorting a long period parses every entry, so the stored shapes
// ("yyyy-MM-dd", "yyyy-MM-ddTHH:mm:ss" with up to six fraction digits) are read directly; anything
// else goes through the general parser. Nothing when the text names no time.
std::optional<qint64> kunciWaktu(const QString& text) {
    auto num = [&](int from, int len) {
        int v = 0;
        for (int i = from; i < from + len; ++i) {
            const QChar c = text.at(i);
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return -1;
            v = v * 10 + (c.unicode() - '0');
        }
        return v;
    };
    const int n = int(text.size());
    if (n >= 10 && text.at(4) == QLatin1Char('-') && text.at(7) == QLatin1Char('-')) {
        const int y = num(0, 4), mo = num(5, 2), d = num(8, 2);
        if (y >= 0 && mo >= 0 && d >= 0 && QDate::isValid(y, mo, d)) {
            if (n == 10)
                return kunciWaktu(y, mo, d, 0, 0, 0, 0);
            if (n >= 19 && (text.at(10) == QLatin1Char('T') || text.at(10) == QLatin1Char(' ')) &&
                text.at(13) == QLatin1Char(':') && text.at(16) == QLatin1Char(':')) {
                const int h = num(11, 2), mi = num(14, 2), sec = num(17, 2);
                int us = 0, digits = 0;
                bool ok = h >= 0 && h < 24 && mi >= 0 && mi < 60 && sec >= 0 && sec < 60;
                if (ok && n > 19) {
                    ok = text.at(19) == QLatin1Char('.') && n > 20 && n <= 26;
                    for (int i = 20; ok && i < n; ++i, ++digits) {
                        const QChar c = text.at(i);
                        ok = c >= QLatin1Char('0') && c <= QLatin1Char('9');
                        us = us * 10 + (c.unicode() - '0');
                    }
                    for (; ok && digits < 6; ++digits)
                        us *= 10;
                }
                if (ok)
                    return kunciWaktu(y, mo, d, h, mi, sec, us);
            }
        }
    }
    const QDateTime t = LaporanController::parseTanggal(text);
    if (!t.isValid())
        return std::nullopt;
    return kunciWaktu(t);
}

template <typename Fn>
auto baca(const char* what, Fn&& fn) -> std::optional<decltype(fn())> {
    try {
        return fn();
    } catch (const DatabaseError& e) {
        qWarning().noquote() << "Error:" << what << e.message();
        return std::nullopt;
    }
}

}  // namespace

LaporanController& LaporanController::instance() {
    static LaporanController controller;
    return controller;
}

QString LaporanController::batasAtas(const QString& tanggal) {
    if (tanggal.isEmpty())
        return tanggal;
    QString upper = tanggal;
    upper[upper.size() - 1] = QChar(upper.at(upper.size() - 1).unicode() + 1);
    return upper;
}

QDateTime LaporanController::parseTanggal(const QString& raw) {
    QString text = raw.trimmed();
    if (text.size() == 10) {
        const QDate d = QDate::fromString(text, Qt::ISODate);
        return d.isValid() ? d.startOfDay() : QDateTime();
    }
    if (text.size() > 10 && text.at(10) == QLatin1Char(' '))
        text[10] = QLatin1Char('T');
    // Qt reads at most milliseconds; the stored form may carry microseconds as well.
    const int dot = text.indexOf(QLatin1Char('.'), 19);
    if (dot == 19 && text.size() > 23) {
        int end = 20;
        while (end < text.size() && text.at(end).isDigit())
            ++end;
        if (end - 20 > 3)
            text.remove(23, end - 23);
    }
    QDateTime t = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (t.isValid() && t.timeSpec() != Qt::LocalTime)
        t = t.toLocalTime();
    return t;
}

QString LaporanController::formatTanggalLengkap(const QString& text) {
    const QDateTime t = parseTanggal(text);
    return t.isValid() ? t.toString(QStringLiteral("d/M/yyyy, HH:mm")) : QStringLiteral("-");
}

QString LaporanController::formatTanggalSingkat(const QString& text) {
    const QDateTime t = parseTanggal(text);
    return t.isValid() ? t.toString(QStringLiteral("d/M/yyyy\nHH:mm")) : QStringLiteral("-");
}

QString LaporanController::noPengeluaran(qint64 id) {
    return QStringLiteral("EXP-") + QStringLiteral("%1").arg(id, 5, 10, QLatin1Char('0'));
}

const QString LaporanController::kJumlahReturTidakValid = QStringLiteral("Jumlah retur tidak valid!");

std::optional<double> LaporanController::jumlahRetur(const QString& text, double maks) {
    const std::optional<double> qty = Qty::parse(text);
    if (!qty || *qty <= 0 || *qty > maks)
        return std::nullopt;
    return qty;
}

QPair<QDate, QDate> LaporanController::periode(const QString& label, const QDate& hariIni) {
    if (label == QLatin1String("Minggu Ini"))
        return {hariIni.addDays(-(hariIni.dayOfWeek() - 1)), hariIni};
    if (label == QLatin1String("Bulan Ini")) {
        const QDate awal(hariIni.year(), hariIni.month(), 1);
        return {awal, awal.addMonths(1).addDays(-1)};
    }
    return {hariIni, hariIni};
}

std::optional<QList<QVariantMap>> LaporanController::getTransaksiList(const QString& awal,
                                                                      const QString& akhir,
                                                                      const QString& kasir,
                                                                      const QString& komputer) {
    const std::optional<RiwayatPeriode> riwayat = getRiwayat(awal, akhir, kasir, komputer);
    if (!riwayat)
        return std::nullopt;
    QList<QVariantMap> list;
    list.reserve(riwayat->size());
    for (int i = 0; i < riwayat->size(); ++i)
        list.append(riwayat->entry(i));
    return list;
}

std::optional<RiwayatPeriode> LaporanController::getRiwayat(const QString& awal, const QString& akhir,
                                                            const QString& kasir, const QString& komputer) {
    return baca("getRiwayat", [&] {
        // Each entry goes straight from the statement's row into the compact list, with the sort key
        // of its time. Columns: id, number, time, name, cashier, total, till, and for a sale the
        // member's number.
        const QString atas = batasAtas(akhir);
        RiwayatPeriode riwayat;
        using Tipe = RiwayatPeriode::Tipe;
        auto entri = [&](const QString& sql, const QVariantList& args, Tipe tipe) {
            db().forEachRow(sql, args, [&](const Database::Row& row) {
                RiwayatPeriode::Teks t;
                const qint64 id = row.integer(0);
                t.noFaktur = tipe == Tipe::Pengeluaran ? noPengeluaran(id) : row.text(1);
                t.tanggal = row.text(2);
                t.namaMember = row.text(3);
                t.namaKasir = row.text(4);
                t.komputer = row.text(6);
                if (tipe == Tipe::Jual && row.kind(7) != Database::Row::Kind::Null)
                    t.noWa = row.text(7);
                riwayat.tambah(id, tipe, row.real(5), kunciWaktu(t.tanggal), t);
            });
        };
        // One till's rows: every kind records the till that wrote it.
        const bool satuKomputer = !komputer.isEmpty();
        const QString syaratKomputer = satuKomputer ? QStringLiteral(" AND komputer = ?") : QString();
        QString sql =
            QStringLiteral(
                "SELECT id, no_faktur, COALESCE(created_at, tanggal), COALESCE(nama_member, 'Umum'), "
                "COALESCE(nama_kasir, '-'), grand_total, COALESCE(komputer, '-'), id_member FROM "
                "transaksi WHERE tanggal >= ? AND tanggal < ?") +
            syaratKomputer;
        QVariantList args{awal, atas};
        if (satuKomputer)
            args << komputer;
        const bool semua = kasir == kSemuaKasir;
        if (!semua) {
            sql += QStringLiteral(" AND nama_kasir = ?");
            args << kasir;
        }
        entri(sql, args, Tipe::Jual);
        if (semua) {
            QVariantList range{awal, atas};
            if (satuKomputer)
                range << komputer;
            entri(QStringLiteral(
                      "SELECT c.id, c.no_ref, COALESCE(c.created_at, c.tanggal), "
                      "COALESCE(m.nama, 'Pelanggan'), '-', c.nominal_bayar, COALESCE(c.komputer, "
                      "'-') FROM riwayat_kasbon c LEFT JOIN members m ON c.id_member = m.no_wa WHERE "
                      "c.created_at >= ? AND c.created_at < ?") +
                      (satuKomputer ? QStringLiteral(" AND c.komputer = ?") : QString()),
                  range, Tipe::Kasbon);
            entri(QStringLiteral("SELECT id, NULL, COALESCE(created_at, tanggal), keterangan, '-', nominal, "
                                 "COALESCE(komputer, '-') FROM pengeluaran WHERE created_at >= ? AND "
                                 "created_at < ?") +
                      syaratKomputer,
                  range, Tipe::Pengeluaran);
        }
        // An unparsable time sorts as the present moment.
        riwayat.urutkan(kunciWaktu(Clock::instance().now()));
        return riwayat;
    });
}

std::optional<QStringList> LaporanController::getDaftarKomputer() {
    return baca("getDaftarKomputer", [&] {
        // Each table's tills, stepping from one name to the next on its till index: a few seeks per till
        // instead of reading a million sales for their handful of names.
        QStringList semua;
        for (const char* tabel : {"transaksi", "riwayat_kasbon", "pengeluaran"}) {
            const QString sql =
                QStringLiteral(
                    "WITH RECURSIVE k(nama) AS (SELECT MIN(komputer) FROM %1 UNION ALL SELECT "
                    "(SELECT MIN(komputer) FROM %1 WHERE komputer > k.nama) FROM k WHERE k.nama "
                    "IS NOT NULL) SELECT nama FROM k WHERE nama IS NOT NULL")
                    .arg(QLatin1String(tabel));
            db().forEachRow(sql, {}, [&](const Database::Row& row) { semua << row.text(0); });
        }
        semua.removeDuplicates();
        std::sort(semua.begin(), semua.end());
        return semua;
    });
}

std::optional<QList<QVariantMap>> LaporanController::getDetailTransaksi(qint64 idTransaksi) {
    return baca("getDetailTransaksi", [&] {
        return db().rawQuery(
            QStringLiteral("SELECT d.*, b.nama_barang, b.kode_item FROM detail_transaksi d JOIN "
                           "barang b ON d.id_barang = b.id WHERE d.id_transaksi = ? ORDER BY d.id"),
            {idTransaksi});
    });
}

std::optional<QVariantMap> LaporanController::getLaporanOmsetLaba(const QString& awal, const QString& akhir,
                                                                  const QString& komputer) {
    return baca("getLaporanOmsetLaba", [&] {
        // Before the transaction: every write noted so far is one it sees.
        const quint64 catatan = PerubahanData::terkini();
        return db().readTransaction([&] {
            QVariantList range{awal, batasAtas(akhir)};
            const bool satuKomputer = !komputer.isEmpty();
            const QString syaratKomputer = satuKomputer ? QStringLiteral(" AND komputer = ?") : QString();
            if (satuKomputer)
                range << komputer;
            const auto omsetRows =
                db().rawQuery(QStringLiteral("SELECT SUM(grand_total) as omset, COUNT(id) as jml_trx "
                                             "FROM transaksi WHERE tanggal >= ? AND tanggal < ?") +
                                  syaratKomputer,
                              range);
            // The kept cost per day is the whole shop's; one till's is summed from its own sales' lines.
            const double hpp = satuKomputer ? hppKomputer(awal, batasAtas(akhir), komputer)
                                            : HppHarian::hitung(db(), awal, batasAtas(akhir), catatan);
            const double exp = angka(db().scalar(QStringLiteral("SELECT SUM(nominal) as total_exp FROM "
                                                                "pengeluaran WHERE created_at >= ? AND "
                                                                "created_at < ?") +
                                                     syaratKomputer,
                                                 range));
            const QVariantMap o = omsetRows.value(0);
            const double omset = angka(o.value(QStringLiteral("omset")));
            return QVariantMap{{QStringLiteral("omset"), omset},
                               {QStringLiteral("jml_trx"), o.value(QStringLiteral("jml_trx")).toLongLong()},
                               {QStringLiteral("hpp"), hpp},
                               {QStringLiteral("pengeluaran"), exp},
                               {QStringLiteral("laba_kotor"), omset - hpp},
                               {QStringLiteral("laba_bersih"), omset - hpp - exp}};
        });
    });
}

double LaporanController::hppKomputer(const QString& awal, const QString& batas, const QString& komputer) {
    // The same sum as the whole shop's: base quantity x the item's cost now, lines of items no longer
    // stored left out, as the statement's join leaves them out.
    const PenjualanPeriode penjualan(db(), QStringLiteral("tanggal >= ? AND tanggal < ? AND komputer = ?"),
                                     {awal, batas, komputer});
    double total = 0;
    penjualan.untukSetiapBaris([&](const PenjualanPeriode::Baris& b) {
        const PenjualanPeriode::Barang* barang = penjualan.barang(b.idBarang);
        if (!barang)
            return;
        const double nilai = PenjualanPeriode::qtyDasar(b, *barang) * barang->hargaModal;
        if (!std::isnan(nilai))
            total += nilai;
    });
    return total;
}

void LaporanController::siapkanTahunIni(bool barang) {
    const QDate hariIni = Clock::instance().now().date();
    const QString awal = QDate(hariIni.year(), 1, 1).toString(Qt::ISODate);
    const QString akhir = hariIni.toString(Qt::ISODate);
    // The worker's kept figures take in this connection's writes by this note, as a page's read does.
    PerubahanData::catat();
    ReadWorker::instance().run<bool>(std::make_shared<ReadWorker::Job>(), [awal, akhir, barang] {
        LaporanController& lc = LaporanController::instance();
        // The analytics page shows no profit: its first top items of the year, asked while this runs,
        // wait behind one read of the year's lines, not two.
        if (barang)
            return lc.getTopBarang(awal, akhir, QStringLiteral("qty")).has_value();
        return lc.getLaporanOmsetLaba(awal, akhir).has_value();
    });
}

void LaporanController::lepasJumlahBarang() {
    // At once when no report sums over them; else after the one that does, on the worker (the window
    // would wait for it otherwise).
    if (!ReadWorker::instance().busy() && BarangHarian::lepasJikaBebas())
        return;
    ReadWorker::instance().run<bool>(std::make_shared<ReadWorker::Job>(), [] {
        BarangHarian::lepas();
        return true;
    });
}

std::optional<QVariantMap> LaporanController::getLaporanOmset(const QString& awal, const QString& akhir,
                                                              const QString& komputer) {
    return baca("getLaporanOmset", [&] {
        QVariantList args{awal, batasAtas(akhir)};
        if (!komputer.isEmpty())
            args << komputer;
        const QVariantMap o =
            db().rawQuery(QStringLiteral("SELECT SUM(grand_total) as omset, COUNT(id) as jml_trx "
                                         "FROM transaksi WHERE tanggal >= ? AND tanggal < ?") +
                              (komputer.isEmpty() ? QString() : QStringLiteral(" AND komputer = ?")),
                          args)
                .value(0);
        return QVariantMap{{QStringLiteral("omset"), angka(o.value(QStringLiteral("omset")))},
                           {QStringLiteral("jml_trx"), o.value(QStringLiteral("jml_trx")).toLongLong()}};
    });
}

std::optional<QList<QVariantMap>> LaporanController::getStokTipis() {
    return baca("getStokTipis", [&] {
        return db().rawQuery(
            QStringLiteral("SELECT kode_item, nama_barang, stok, stok_minimal, satuan_dasar FROM "
                           "barang WHERE stok <= stok_minimal ORDER BY stok ASC"));
    });
}

std::optional<QVariantMap> LaporanController::getRekapTutupKasir(const QString& komputer) {
    return baca("getRekapTutupKasir", [&] {
        return db().readTransaction([&] {
            const QString hari = Clock::instance().now().date().toString(Qt::ISODate);
            const QVariantList range{hari, batasAtas(hari)};
            // One till's drawer: the rows that till wrote (a return counts at the till that paid it out).
            const bool satu = !komputer.isEmpty();
            const QVariantList dan = satu ? QVariantList{komputer} : QVariantList{};
            auto syarat = [satu](const QString& kolom) {
                return satu ? QStringLiteral(" AND %1 = ?").arg(kolom) : QString();
            };
            const QVariantMap t =
                db().rawQuery(QStringLiteral("SELECT SUM(grand_total) as omset, SUM(bayar - kembalian) "
                                             "as total_cash FROM transaksi WHERE tanggal >= ? AND "
                                             "tanggal < ?") +
                                  syarat(QStringLiteral("komputer")),
                              range + dan)
                    .value(0);
            const double omset = angka(t.value(QStringLiteral("omset")));
            // A kasbon payment taken from a sale's change already sits in that sale's cash (its stored change
            // is lower by it) and has its own payment row: it is a deposit, not cash for the sale. Such a row
            // carries the sale's clock reading and member.
            const double dariKembalian = angka(db().scalar(
                QStringLiteral(
                    "SELECT SUM(c.nominal_bayar) FROM riwayat_kasbon c WHERE c.created_at >= ? AND "
                    "c.created_at < ? AND EXISTS (SELECT 1 FROM transaksi t WHERE t.tanggal = c.created_at "
                    "AND t.created_at = c.created_at AND t.id_member = c.id_member)") +
                    syarat(QStringLiteral("c.komputer")),
                range + dan));
            // The cash part of today's returns left the drawer (older returns kept no parts: 0, as then).
            // Handed back on one of today's sales, it also undoes that sale's cash, so "Kasbon Baru" (the
            // part of today's revenue not taken in cash) stays as it was.
            const QVariantMap retur =
                db().rawQuery(
                        QStringLiteral("SELECT SUM(COALESCE(r.bagian_tunai, 0)) AS semua, SUM(CASE WHEN "
                                       "t.tanggal >= ? AND t.tanggal < ? THEN COALESCE(r.bagian_tunai, 0) "
                                       "ELSE 0 END) AS hari_ini FROM riwayat_retur r LEFT JOIN transaksi t "
                                       "ON t.no_faktur = r.no_faktur WHERE r.created_at >= ? AND "
                                       "r.created_at < ?") +
                            syarat(QStringLiteral("r.komputer")),
                        range + range + dan)
                    .value(0);
            const double tunaiReturSemua = angka(retur.value(QStringLiteral("semua")));
            const double tunaiReturHariIni = angka(retur.value(QStringLiteral("hari_ini")));
            const double cash =
                angka(t.value(QStringLiteral("total_cash"))) - dariKembalian - tunaiReturHariIni;
            const double tunaiReturLama = tunaiReturSemua - tunaiReturHariIni;
            const double setoran = angka(db().scalar(
                QStringLiteral(
                    "SELECT SUM(nominal_bayar) as total_ccl FROM riwayat_kasbon WHERE created_at >= ? AND "
                    "created_at < ?") +
                    syarat(QStringLiteral("komputer")),
                range + dan));
            const double keluar =
                angka(db().scalar(QStringLiteral("SELECT SUM(nominal) as total_exp FROM pengeluaran WHERE "
                                                 "created_at >= ? AND created_at < ?") +
                                      syarat(QStringLiteral("komputer")),
                                  range + dan));
            return QVariantMap{
                {QStringLiteral("omset"), omset},
                {QStringLiteral("kasbon_baru"), omset - cash},
                {QStringLiteral("setoran_cicilan"), setoran},
                {QStringLiteral("pengeluaran"), keluar},
                {QStringLiteral("uang_fisik_seharusnya"), cash - tunaiReturLama + setoran - keluar}};
        });
    });
}

LaporanController::BagianRetur LaporanController::bagiRetur(const DasarRetur& d) {
    BagianRetur b;
    const Rupiah nol;
    const Rupiah nilai = std::max(d.nilai, nol);
    const Rupiah kumulatif = d.nilaiReturSebelumnya + nilai;
    // The points' discount still on the sale may never exceed the lines still on it: the sale's total
    // would go below 0. So much of this value goes back as points whatever the sale owes.
    const Rupiah poinTersisa = std::max(d.diskonPoin - d.bagianPoinSebelumnya, nol);
    const Rupiah barisTersisa = std::max(d.nilaiPenjualan - kumulatif, nol);
    const Rupiah poinMinimal = std::clamp(poinTersisa - barisTersisa, nol, nilai);
    // What the sale still owes on kasbon goes first, as far as the member still owes anything at all.
    b.kasbon =
        std::min({nilai - poinMinimal, std::max(d.sisaKasbonPenjualan, nol), std::max(d.kasbonMember, nol)});
    Rupiah sisa = nilai - b.kasbon;
    // The points paid for a share of every line: the returns so far take back that share of their
    // value, counted over all of them so that returning the whole sale gives back exactly what it took.
    if (d.diskonPoin > nol && d.nilaiPenjualan > nol) {
        const Rupiah target = kumulatif >= d.nilaiPenjualan
                                  ? d.diskonPoin
                                  : Rupiah::fromDouble(d.diskonPoin.toDouble() * kumulatif.toDouble() /
                                                       d.nilaiPenjualan.toDouble());
        b.bagianPoin = std::clamp(std::min(target - d.bagianPoinSebelumnya, poinTersisa), poinMinimal, sisa);
        sisa -= b.bagianPoin;
        const Rupiah poinNilai = d.bagianPoinSebelumnya + b.bagianPoin;
        const qint64 poinTarget =
            poinNilai >= d.diskonPoin
                ? d.poinDipakai
                : qint64(std::floor(double(d.poinDipakai) * poinNilai.toDouble() / d.diskonPoin.toDouble()));
        b.poin = std::max<qint64>(0, poinTarget - d.poinKembaliSebelumnya);
    }
    b.tunai = sisa;
    return b;
}

std::optional<QPair<qint64, Rupiah>> LaporanController::poinDariCatatan(const QString& catatan) {
    static const QRegularExpression pola(QStringLiteral("\\[Tukar (\\d+) Poin = Diskon Rp (-?[\\d.]+)\\]"));
    const QRegularExpressionMatch m = pola.match(catatan);
    if (!m.hasMatch())
        return std::nullopt;
    QString nilai = m.captured(2);
    nilai.remove(QLatin1Char('.'));
    return QPair<qint64, Rupiah>{m.captured(1).toLongLong(), Rupiah::whole(nilai.toLongLong())};
}

bool LaporanController::prosesRetur(qint64 idBarang, qint64 idDetail, qint64 idTransaksi,
                                    const QString& noFaktur, double hargaJual, double qty, QString* error) {
    Q_UNUSED(hargaJual)  // the stored price counts, not the screen's copy
    const QString now = Clock::nowTimestamp();
    try {
        if (!std::isfinite(qty) || qty <= 0)
            throw DatabaseError(kJumlahReturTidakValid);
        // A write: always the program's own connection, whichever thread asks.
        Database& d = DatabaseHelper::instance().database();
        d.transaction([&] {
            const auto lines = d.rawQuery(
                QStringLiteral(
                    "SELECT id_transaksi, id_barang, qty, satuan, harga_jual, subtotal, pengali FROM "
                    "detail_transaksi WHERE id = ?") +
                    Dialek::kunciBaris(d.mesin()),
                {idDetail});
            if (lines.isEmpty())
                throw DatabaseError(QStringLiteral("Baris transaksi tidak ditemukan."));
            const QVariantMap line = lines.first();
            if (line.value(QStringLiteral("id_transaksi")).toLongLong() != idTransaksi ||
                line.value(QStringLiteral("id_barang")).toLongLong() != idBarang)
                throw DatabaseError(QStringLiteral("Baris transaksi tidak cocok dengan transaksinya."));
            const double stored = angka(line.value(QStringLiteral("qty")));
            if (qty > stored)
                throw DatabaseError(QStringLiteral("Jumlah retur melebihi jumlah di transaksi."));
            const double harga = angka(line.value(QStringLiteral("harga_jual")));

            const auto sales = d.rawQuery(
                QStringLiteral(
                    "SELECT no_faktur, id_member, grand_total, bayar, catatan, poin_dipakai, "
                    "diskon_poin, (SELECT SUM(subtotal) FROM detail_transaksi WHERE id_transaksi = "
                    "t.id) AS nilai_baris FROM transaksi t WHERE id = ?") +
                    // The sale's row also stands for its earlier returns: two returns of one sale
                    // take turns, so neither counts without the other's share.
                    Dialek::kunciBaris(d.mesin()),
                {idTransaksi});
            if (sales.isEmpty())
                throw DatabaseError(QStringLiteral("Transaksi tidak ditemukan."));
            const QVariantMap sale = sales.first();
            const QString faktur = sale.value(QStringLiteral("no_faktur")).toString();
            if (!noFaktur.isEmpty() && faktur != noFaktur)
                throw DatabaseError(QStringLiteral("No faktur tidak cocok dengan transaksinya."));

            const auto items = d.rawQuery(
                QStringLiteral("SELECT isi_dus, isi_pak_rcg, satuan_dasar FROM barang WHERE id = ?"),
                {idBarang});
            if (items.isEmpty())
                throw DatabaseError(QStringLiteral("Barang tidak ditemukan."));
            const QVariantMap item = items.first();
            // The base units the line was sold with; a line of an older file has only its label, read by
            // the unit rule against the item as it is now.
            const QVariant storedPengali = line.value(QStringLiteral("pengali"));
            const double pengali =
                storedPengali.isNull()
                    ? Satuan::pengali(line.value(QStringLiteral("satuan")).toString(),
                                      item.value(QStringLiteral("satuan_dasar")).toString(),
                                      angka(item.value(QStringLiteral("isi_pak_rcg"))),
                                      angka(item.value(QStringLiteral("isi_dus"))))
                    : storedPengali.toDouble();

            // The line's value drops to the rest at the line's price, a whole Rupiah; the difference is what
            // goes back, so the sale's total stays the sum of its lines.
            const Rupiah subtotalLama = Rupiah::fromVariant(line.value(QStringLiteral("subtotal")));
            const Rupiah subtotalBaru = Rupiah::line(harga, stored - qty);

            DasarRetur dasar;
            dasar.nilai = std::max(subtotalLama - subtotalBaru, Rupiah());
            const QVariantMap sebelumnya =
                d.rawQuery(
                     QStringLiteral("SELECT SUM(nominal_retur) AS nilai, SUM(COALESCE(bagian_kasbon, 0)) "
                                    "AS kasbon, SUM(COALESCE(bagian_poin, 0)) AS poin_nilai, "
                                    "SUM(COALESCE(poin_kembali, 0)) AS poin, SUM(nominal_retur - "
                                    "COALESCE(bagian_poin, 0)) AS turun FROM riwayat_retur WHERE "
                                    "no_faktur = ?"),
                     {faktur})
                    .value(0);
            dasar.nilaiReturSebelumnya = Rupiah::fromVariant(sebelumnya.value(QStringLiteral("nilai")));
            dasar.bagianPoinSebelumnya = Rupiah::fromVariant(sebelumnya.value(QStringLiteral("poin_nilai")));
            dasar.poinKembaliSebelumnya = sebelumnya.value(QStringLiteral("poin")).toLongLong();
            dasar.nilaiPenjualan =
                Rupiah::fromVariant(sale.value(QStringLiteral("nilai_baris"))) + dasar.nilaiReturSebelumnya;
            // The sale's kasbon as it was stored: its total before any return less the cash paid.
            const Rupiah grandTotal = Rupiah::fromVariant(sale.value(QStringLiteral("grand_total")));
            const Rupiah totalAwal =
                grandTotal + Rupiah::fromVariant(sebelumnya.value(QStringLiteral("turun")));
            const Rupiah bayar = Rupiah::fromVariant(sale.value(QStringLiteral("bayar")));
            dasar.sisaKasbonPenjualan = std::max(totalAwal - bayar, Rupiah()) -
                                        Rupiah::fromVariant(sebelumnya.value(QStringLiteral("kasbon")));
            if (sale.value(QStringLiteral("poin_dipakai")).isNull()) {
                if (const auto p = poinDariCatatan(sale.value(QStringLiteral("catatan")).toString())) {
                    dasar.poinDipakai = p->first;
                    dasar.diskonPoin = p->second;
                }
            } else {
                dasar.poinDipakai = sale.value(QStringLiteral("poin_dipakai")).toLongLong();
                dasar.diskonPoin = Rupiah::fromVariant(sale.value(QStringLiteral("diskon_poin")));
            }
            const QVariant idMember = sale.value(QStringLiteral("id_member"));
            std::optional<QVariantMap> member;
            if (!idMember.isNull()) {
                const auto rows =
                    d.rawQuery(QStringLiteral("SELECT kasbon, poin FROM members WHERE no_wa = ?") +
                                   Dialek::kunciBaris(d.mesin()),
                               {idMember.toString()});
                if (!rows.isEmpty())
                    member = rows.first();
            }
            if (member)
                dasar.kasbonMember = Rupiah::fromVariant(member->value(QStringLiteral("kasbon")));
            else
                dasar.sisaKasbonPenjualan = Rupiah();  // nobody to owe it: the value goes back otherwise
            const BagianRetur bagian = bagiRetur(dasar);

            d.insert(QStringLiteral("riwayat_retur"),
                     {{QStringLiteral("no_faktur"), faktur},
                      {QStringLiteral("id_barang"), idBarang},
                      {QStringLiteral("qty_retur"), qty},
                      {QStringLiteral("nominal_retur"), dasar.nilai.toDouble()},
                      {QStringLiteral("catatan"), QStringLiteral("Retur kasir")},
                      {QStringLiteral("created_at"), now},
                      {QStringLiteral("bagian_kasbon"), bagian.kasbon.toDouble()},
                      {QStringLiteral("bagian_poin"), bagian.bagianPoin.toDouble()},
                      {QStringLiteral("poin_kembali"), bagian.poin},
                      {QStringLiteral("bagian_tunai"), bagian.tunai.toDouble()},
                      {QStringLiteral("id_shift"), ShiftController::idShiftAktif(d)},
                      {QStringLiteral("komputer"), AppSettings::namaKomputer()}});
            d.execute(QStringLiteral("UPDATE detail_transaksi SET qty = ?, subtotal = ? WHERE id = ?"),
                      {stored - qty, subtotalBaru.toDouble(), idDetail});
            const Rupiah totalBaru = std::max(grandTotal - bagian.kasbon - bagian.tunai, Rupiah());
            d.execute(QStringLiteral("UPDATE transaksi SET grand_total = ?, total_qty = total_qty - ?, "
                                     "updated_at = ? WHERE id = ?"),
                      {totalBaru.toDouble(), qty, now, idTransaksi});
            if (member && (!bagian.kasbon.isZero() || bagian.poin != 0)) {
                const double kasbon = angka(member->value(QStringLiteral("kasbon")));
                d.execute(QStringLiteral("UPDATE members SET kasbon = ?, poin = poin + ?, updated_at = ? "
                                         "WHERE no_wa = ?"),
                          {std::max(0.0, kasbon - bagian.kasbon.toDouble()), bagian.poin, now,
                           idMember.toString()});
            }
            if (!StokLedger::apply(d, StokLedger::salesReturn(idBarang, qty * pengali, faktur, now)))
                throw DatabaseError(QStringLiteral("Barang tidak ditemukan."));
        });
        return true;
    } catch (const DatabaseError& e) {
        qWarning().noquote() << "Gagal eksekusi retur:" << e.message();
        if (error)
            *error = e.message();
        return false;
    }
}
