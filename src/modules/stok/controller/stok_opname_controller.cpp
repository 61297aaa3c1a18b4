#include "modules/stok/controller/stok_opname_controller.h"

#include <QSet>
#include <cmath>

#include "core/config/hak_akses.h"
#include "core/config/session_manager.h"
#include "core/platform/clock.h"
#include "core/util/batas.h"
#include "database/database_helper.h"
#include "database/dialek.h"
#include "modules/barang/controller/barang_controller.h"
#include "modules/stok/controller/stok_controller.h"
#include "modules/stok/model/riwayat_stok_list_model.h"
#include "repository/stok_ledger.h"

namespace {

Database& db() {
    return DatabaseHelper::instance().database();
}

// Counts and stocks are real numbers; a difference smaller than this is rounding, not a miscount.
constexpr double kSelisihNol = 1e-9;

StokOpnameController::Sesi sesiDari(const QVariantMap& row) {
    StokOpnameController::Sesi s;
    s.id = row.value(QStringLiteral("id")).toLongLong();
    s.noOpname = row.value(QStringLiteral("no_opname")).toString();
    s.lingkup = StokOpnameController::lingkupDari(row.value(QStringLiteral("lingkup")).toString());
    s.nilaiLingkup = row.value(QStringLiteral("nilai_lingkup")).toString();
    s.status = row.value(QStringLiteral("status")).toString();
    s.createdAt = row.value(QStringLiteral("created_at")).toString();
    s.dibuatOleh = row.value(QStringLiteral("dibuat_oleh")).toString();
    return s;
}

QVariantList argsLingkup(const StokOpnameController::Sesi& s) {
    if (s.lingkup == StokOpnameController::Lingkup::Semua)
        return {};
    return {s.nilaiLingkup};
}

// The session as stored now, inside the caller's transaction; refused unless it is still open.
StokOpnameController::Sesi sesiTerbuka(qint64 idOpname) {
    const auto rows = db().rawQuery(QStringLiteral("SELECT * FROM stok_opname WHERE id = ?"), {idOpname});
    if (rows.isEmpty())
        throw DatabaseError(QStringLiteral("Stock opname tidak ditemukan."));
    const auto s = sesiDari(rows.first());
    if (s.status == QLatin1String("POSTED"))
        throw DatabaseError(QStringLiteral("Stock opname %1 sudah diposting.").arg(s.noOpname));
    if (s.status != QLatin1String("DRAFT"))
        throw DatabaseError(QStringLiteral("Stock opname %1 sudah dibatalkan.").arg(s.noOpname));
    return s;
}

bool boleh(QString* error) {
    return HakAkses::periksa(HakAkses::Operasi::KelolaStok, error);
}

}  // namespace

QString StokOpnameController::Sesi::lingkupLabel() const {
    switch (lingkup) {
        case Lingkup::Semua:
            return QStringLiteral("Semua barang");
        case Lingkup::Kategori:
            return QStringLiteral("Kategori: ") + nilaiLingkup;
        case Lingkup::Supplier:
            return QStringLiteral("Supplier: ") + nilaiLingkup;
    }
    return {};
}

StokOpnameController& StokOpnameController::instance() {
    static StokOpnameController controller;
    return controller;
}

QString StokOpnameController::lingkupKode(Lingkup lingkup) {
    switch (lingkup) {
        case Lingkup::Kategori:
            return QStringLiteral("KATEGORI");
        case Lingkup::Supplier:
            return QStringLiteral("SUPPLIER");
        case Lingkup::Semua:
            break;
    }
    return QStringLiteral("SEMUA");
}

StokOpnameController::Lingkup StokOpnameController::lingkupDari(const QString& kode) {
    if (kode == QLatin1String("KATEGORI"))
        return Lingkup::Kategori;
    if (kode == QLatin1String("SUPPLIER"))
        return Lingkup::Supplier;
    return Lingkup::Semua;
}

QString StokOpnameController::syaratLingkup(Lingkup lingkup) {
    switch (lingkup) {
        case Lingkup::Kategori:
            return QStringLiteral("b.kategori = ?");
        case Lingkup::Supplier:
            return QStringLiteral("b.supplier = ?");
        case Lingkup::Semua:
            break;
    }
    return QStringLiteral("1 = 1");
}

std::optional<StokOpnameController::Sesi> StokOpnameController::sesiAktif(QString* error) {
    try {
        const auto rows = db().rawQuery(
            QStringLiteral("SELECT * FROM stok_opname WHERE status = 'DRAFT' ORDER BY id LIMIT 1"));
        if (rows.isEmpty())
            return std::nullopt;
        return sesiDari(rows.first());
    } catch (const DatabaseError& e) {
        failed(e, error);
        return std::nullopt;
    }
}

std::optional<StokOpnameController::Sesi> StokOpnameController::sesi(qint64 id, QString* error) {
    try {
        const auto rows = db().rawQuery(QStringLiteral("SELECT * FROM stok_opname WHERE id = ?"), {id});
        if (rows.isEmpty()) {
            if (error)
                *error = QStringLiteral("Stock opname tidak ditemukan.");
            return std::nullopt;
        }
        return sesiDari(rows.first());
    } catch (const DatabaseError& e) {
        failed(e, error);
        return std::nullopt;
    }
}

std::optional<StokOpnameController::Sesi> StokOpnameController::mulai(Lingkup lingkup, const QString& nilai,
                                                                      QString* error) {
    if (!boleh(error))
        return std::nullopt;
    const QString nama = nilai.trimmed();
    if (lingkup != Lingkup::Semua && nama.isEmpty()) {
        if (error)
            *error = lingkup == Lingkup::Kategori ? QStringLiteral("Pilih kategori yang akan dihitung!")
                                                  : QStringLiteral("Pilih supplier yang akan dihitung!");
        return std::nullopt;
    }
    try {
        Database& d = db();
        const qint64 id = d.transaction([&] {
            const QVariant terbuka =
                d.scalar(QStringLiteral("SELECT no_opname FROM stok_opname WHERE status = 'DRAFT' LIMIT 1"));
            if (terbuka.isValid())
                throw DatabaseError(
                    QStringLiteral(
                        "Masih ada stock opname %1 yang belum diposting. Lanjutkan atau batalkan dulu.")
                        .arg(terbuka.toString()));
            const QDateTime now = Clock::instance().now();
            qint64 ms = now.toMSecsSinceEpoch();
            QString no = QStringLiteral("SO-") + QString::number(ms);
            while (d.scalar(QStringLiteral("SELECT 1 FROM stok_opname WHERE no_opname = ?"), {no}).isValid())
                no = QStringLiteral("SO-") + QString::number(++ms);
            return d.insert(
                QStringLiteral("stok_opname"),
                {{"no_opname", no},
                 {"lingkup", lingkupKode(lingkup)},
                 {"nilai_lingkup",
                  lingkup == Lingkup::Semua ? QVariant(QMetaType::fromType<QString>()) : QVariant(nama)},
                 {"status", QStringLiteral("DRAFT")},
                 {"dibuat_oleh", SessionManager::userNama()},
                 {"created_at", Clock::timestamp(now)}});
        });
        Q_EMIT berubah(id);
        return sesi(id, error);
    } catch (const DatabaseError& e) {
        failed(e, error);
        return std::nullopt;
    }
}

QList<StokOpnameController::Temuan> StokOpnameController::cari(const QString& text, QString* error) {
    const QString q = text.trimmed();
    QList<Temuan> found;
    if (q.isEmpty())
        return found;
    try {
        const QString kolom = BarangModel::columns().join(QStringLiteral(", "));
        auto satu = [&](const QString& where) -> std::optional<BarangModel> {
            const auto rows = db().rawQuery(
                QStringLiteral("SELECT %1 FROM barang WHERE %2 LIMIT 1").arg(kolom, where), {q});
            if (rows.isEmpty())
                return std::nullopt;
            return BarangModel::fromMap(rows.first());
        };
        if (auto b = satu(QStringLiteral("kode_item = ?")))
            return {{*b, b->satuanDasar, 1}};
        if (auto b = satu(QStringLiteral("barcode_pak_rcg = ?")); b && b->isiPakRcg > 0)
            return {{*b, QStringLiteral("Pak"), double(b->isiPakRcg)}};
        if (auto b = satu(QStringLiteral("barcode_dus = ?")); b && b->isiDus > 0)
            return {{*b, QStringLiteral("Dus"), double(b->isiDus)}};
        // Typed text: a few matches by name are enough to choose from; the user types more to narrow.
        QString pola = q;
        pola.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
            .replace(QLatin1Char('%'), QStringLiteral("\\%"))
            .replace(QLatin1Char('_'), QStringLiteral("\\_"));
        pola = QLatin1Char('%') + pola + QLatin1Char('%');
        const Mesin mesin = db().mesin();
        const QString escape = QStringLiteral(" ESCAPE '\\'");
        const auto rows = db().rawQuery(
            QStringLiteral("SELECT %1 FROM barang WHERE %2 OR %3 ORDER BY nama_barang, id LIMIT %4")
                .arg(kolom, Dialek::miripTanpaKapital(mesin, QStringLiteral("kode_item")) + escape,
                     Dialek::miripTanpaKapital(mesin, QStringLiteral("nama_barang")) + escape)
                .arg(kBatasCari),
            {pola, pola});
        for (const QVariantMap& row : rows) {
            const BarangModel b = BarangModel::fromMap(row);
            found.append({b, b.satuanDasar, 1});
        }
    } catch (const DatabaseError& e) {
        failed(e, error);
        return {};
    }
    return found;
}

bool StokOpnameController::hitung(qint64 idOpname, qint64 idBarang, double qty, double pengali, bool tambah,
                                  QString* error, double* total, bool* baru) {
    if (!boleh(error))
        return false;
    if (!std::isfinite(qty) || !std::isfinite(pengali) || !(pengali > 0) || (tambah ? !(qty > 0) : qty < 0)) {
        if (error)
            *error = tambah ? QStringLiteral("Jumlah harus lebih dari 0!")
                            : QStringLiteral("Jumlah hitungan tidak boleh kurang dari 0!");
        return false;
    }
    const double base = qty * pengali;
    try {
        Database& d = db();
        const QPair<double, bool> hasilHitung = d.transaction([&] {
            const Sesi s = sesiTerbuka(idOpname);
            QVariantList args{idBarang};
            args += argsLingkup(s);
            const auto items =
                d.rawQuery(QStringLiteral("SELECT b.stok, b.nama_barang FROM barang b WHERE b.id = ? AND ") +
                               syaratLingkup(s.lingkup),
                           args);
            if (items.isEmpty()) {
                if (!d.scalar(QStringLiteral("SELECT 1 FROM barang WHERE id = ?"), {idBarang}).isValid())
                    throw DatabaseError(QStringLiteral("Barang tidak ada di database."));
                throw DatabaseError(
                    QStringLiteral("Barang ini di luar cakupan stock opname (%1).").arg(s.lingkupLabel()));
            }
            const double stok = items.first().value(QStringLiteral("stok")).toDouble();
            // The ledger's newest row now: the point the count stands at, kept for the record.
            const qint64 posisi =
                d.scalar(QStringLiteral("SELECT COALESCE(MAX(id), 0) FROM riwayat_stok")).toLongLong();
            const auto lama = d.rawQuery(
                QStringLiteral(
                    "SELECT qty_hitung FROM detail_stok_opname WHERE id_opname = ? AND id_barang = ?") +
                    // Two counters adding to one item: the second waits and adds to the first's sum.
                    Dialek::kunciBaris(d.mesin()),
                {idOpname, idBarang});
            const double hasil = tambah && !lama.isEmpty()
                                     ? lama.first().value(QStringLiteral("qty_hitung")).toDouble() + base
                                     : base;
            if (hasil > Batas::kJumlah)
                throw DatabaseError(Batas::jumlahTerlaluBesar(QStringLiteral("Jumlah hitungan")));
            const QString now = Clock::nowTimestamp();
            if (lama.isEmpty())
                d.insert(QStringLiteral("detail_stok_opname"), {{"id_opname", idOpname},
                                                                {"id_barang", idBarang},
                                                                {"qty_hitung", hasil},
                                                                {"stok_saat_hitung", stok},
                                                                {"id_riwayat_hitung", posisi},
                                                                {"created_at", now},
                                                                {"updated_at", now}});
            else
                d.update(QStringLiteral("detail_stok_opname"),
                         {{"qty_hitung", hasil},
                          {"stok_saat_hitung", stok},
                          {"id_riwayat_hitung", posisi},
                          {"updated_at", now}},
                         QStringLiteral("id_opname = ? AND id_barang = ?"), {idOpname, idBarang});
            return qMakePair(hasil, lama.isEmpty());
        });
        if (total)
            *total = hasilHitung.first;
        if (baru)
            *baru = hasilHitung.second;
    } catch (const DatabaseError& e) {
        return failed(e, error);
    }
    Q_EMIT berubah(idOpname);
    return true;
}

bool StokOpnameController::hapusHitungan(qint64 idOpname, qint64 idBarang, QString* error) {
    if (!boleh(error))
        return false;
    try {
        Database& d = db();
        d.transaction([&] {
            sesiTerbuka(idOpname);
            if (d.remove(QStringLiteral("detail_stok_opname"),
                         QStringLiteral("id_opname = ? AND id_barang = ?"), {idOpname, idBarang}) != 1)
                throw DatabaseError(QStringLiteral("Barang ini belum dihitung."));
        });
    } catch (const DatabaseError& e) {
        return failed(e, error);
    }
    Q_EMIT berubah(idOpname);
    return true;
}

std::optional<qint64> StokOpnameController::jumlahBelumDihitung(qint64 idOpname, QString* error) {
    try {
        const auto s = sesi(idOpname, error);
        if (!s)
            return std::nullopt;
        QVariantList args{idOpname};
        args += argsLingkup(*s);
        return db()
            .scalar(
                QStringLiteral("SELECT COUNT(*) FROM barang b WHERE NOT EXISTS (SELECT 1 FROM "
                               "detail_stok_opname d WHERE d.id_opname = ? AND d.id_barang = b.id) AND ") +
                    syaratLingkup(s->lingkup),
                args)
            .toLongLong();
    } catch (const DatabaseError& e) {
        failed(e, error);
        return std::nullopt;
    }
}

std::optional<qint64> StokOpnameController::jumlahDihitung(qint64 idOpname, QString* error) {
    try {
        return db()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM detail_stok_opname WHERE id_opname = ?"), {idOpname})
            .toLongLong();
    } catch (const DatabaseError& e) {
        failed(e, error);
        return std::nullopt;
    }
}

bool StokOpnameController::posting(qint64 idOpname, bool nolkanSisa, QString* error, HasilPosting* hasil) {
    if (!boleh(error))
        return false;
    HasilPosting h;
    QList<qint64> moved;
    try {
        Database& d = db();
        d.transaction([&] {
            const Sesi s = sesiTerbuka(idOpname);
            const QString waktu = Clock::nowTimestamp();
            struct Baris {
                qint64 id;
                qint64 idBarang;
                double qtyHitung;
                double stokSaatHitung;
            };
            QList<Baris> baris;
            for (const QVariantMap& row :
                 d.rawQuery(QStringLiteral("SELECT id, id_barang, qty_hitung, stok_saat_hitung FROM "
                                           "detail_stok_opname WHERE id_opname = ? ORDER BY id"),
                            {idOpname}))
                baris.append({row.value(QStringLiteral("id")).toLongLong(),
                              row.value(QStringLiteral("id_barang")).toLongLong(),
                              row.value(QStringLiteral("qty_hitung")).toDouble(),
                              row.value(QStringLiteral("stok_saat_hitung")).toDouble()});
            for (const Baris& b : baris) {
                const auto stored =
                    d.rawQuery(QStringLiteral("SELECT stok, nama_barang FROM barang WHERE id = ?") +
                                   Dialek::kunciBaris(d.mesin()),
                               {b.idBarang});
                if (stored.isEmpty())
                    throw DatabaseError(
                        QStringLiteral(
                            "Barang yang dihitung (id %1) tidak ada lagi di database. Hapus hitungannya "
                            "dulu.")
                            .arg(b.idBarang));
                const double selisih = b.qtyHitung - b.stokSaatHitung;
                if (std::fabs(selisih) < kSelisihNol)
                    continue;
                const double sekarang = stored.first().value(QStringLiteral("stok")).toDouble();
                const auto movement =
                    StokLedger::stockTake(b.idBarang, b.qtyHitung, sekarang + selisih, s.noOpname, waktu);
                if (!StokLedger::apply(d, movement))
                    throw DatabaseError(QStringLiteral("Barang tidak ada di database."));
                ++h.barisLedger;
                moved << b.idBarang;
            }
            if (nolkanSisa) {
                // Uncounted items of the scope: those holding stock go to 0 and are recorded as counted 0.
                QVariantList args{idOpname};
                args += argsLingkup(s);
                QList<QPair<qint64, double>> sisa;
                d.forEachRow(
                    QStringLiteral("SELECT b.id, b.stok FROM barang b WHERE NOT EXISTS (SELECT 1 FROM "
                                   "detail_stok_opname d WHERE d.id_opname = ? AND d.id_barang = b.id) "
                                   "AND COALESCE(b.stok, 0) <> 0 AND ") +
                        syaratLingkup(s.lingkup),
                    args, [&](const Database::Row& row) {
                        sisa.append({row.integer(0), row.real(1)});
                    });
                for (const auto& [idBarang, stok] : sisa) {
                    const qint64 posisi =
                        d.scalar(QStringLiteral("SELECT COALESCE(MAX(id), 0) FROM riwayat_stok"))
                            .toLongLong();
                    if (!StokLedger::apply(d, StokLedger::stockTake(idBarang, 0, 0, s.noOpname, waktu)))
                        throw DatabaseError(QStringLiteral("Barang tidak ada di database."));
                    d.insert(QStringLiteral("detail_stok_opname"), {{"id_opname", idOpname},
                                                                    {"id_barang", idBarang},
                                                                    {"qty_hitung", 0.0},
                                                                    {"stok_saat_hitung", stok},
                                                                    {"id_riwayat_hitung", posisi},
                                                                    {"selisih", -stok},
                                                                    {"created_at", waktu},
                                                                    {"updated_at", waktu}});
                    ++h.dinolkan;
                    ++h.barisLedger;
                    moved << idBarang;
                }
            }
            // What went into the ledger, for the record (differences below rounding count as none).
            d.execute(
                QStringLiteral("UPDATE detail_stok_opname SET selisih = CASE WHEN abs(qty_hitung - "
                               "stok_saat_hitung) < ? THEN 0 ELSE qty_hitung - stok_saat_hitung END WHERE "
                               "id_opname = ?"),
                {kSelisihNol, idOpname});
            // The status once more in the same statement: only an open session becomes posted.
            if (d.execute(QStringLiteral(
                              "UPDATE stok_opname SET status = 'POSTED', posted_at = ?, nol_kan_sisa = ? "
                              "WHERE id = ? AND status = 'DRAFT'"),
                          {waktu, nolkanSisa ? 1 : 0, idOpname}) != 1)
                throw DatabaseError(QStringLiteral("Stock opname %1 sudah diposting.").arg(s.noOpname));
        });
    } catch (const DatabaseError& e) {
        return failed(e, error);
    }
    if (hasil)
        *hasil = h;
    StokController::instance().riwayat()->takeNewest();
    // A few items are re-read in place; a whole shop set to 0 is read again at once.
    if (moved.size() <= 500)
        BarangController::instance().refreshBarang(moved);
    else
        BarangController::instance().loadBarang();
    Q_EMIT berubah(idOpname);
    return true;
}

bool StokOpnameController::batalkan(qint64 idOpname, QString* error) {
    if (!boleh(error))
        return false;
    try {
        Database& d = db();
        d.transaction([&] {
            sesiTerbuka(idOpname);
            d.execute(
                QStringLiteral("UPDATE stok_opname SET status = 'BATAL' WHERE id = ? AND status = 'DRAFT'"),
                {idOpname});
        });
    } catch (const DatabaseError& e) {
        return failed(e, error);
    }
    Q_EMIT berubah(idOpname);
    return true;
}

QStringList StokOpnameController::kategoriPilihan(QString* error) {
    QStringList out;
    try {
        db().forEachRow(
            QStringLiteral("SELECT DISTINCT kategori FROM barang WHERE COALESCE(kategori, '') <> '' "
                           "ORDER BY kategori"),
            {}, [&](const Database::Row& row) { out << row.text(0); });
    } catch (const DatabaseError& e) {
        failed(e, error);
    }
    return out;
}

QStringList StokOpnameController::supplierPilihan(QString* error) {
    QStringList out;
    try {
        db().forEachRow(
            QStringLiteral("SELECT DISTINCT supplier FROM barang WHERE COALESCE(supplier, '') <> '' "
                           "ORDER BY supplier"),
            {}, [&](const Database::Row& row) { out << row.text(0); });
    } catch (const DatabaseError& e) {
        failed(e, error);
    }
    return out;
}
