/*
 * Stock opname sessions: one DRAFT session is opened at a time for a scope (all items, one
 * category or one supplier), items are counted into detail_stok_opname, and the session is then
 * posted or cancelled. Each write re-reads the session inside its own transaction through
 * sesiTerbuka, so a session already posted or cancelled refuses further work. tulisPosting writes
 * the ledger rows and the new stocks with a few set-based statements. It runs either on the window
 * thread (posting) or on a worker thread with a cloned connection (postingLatar). Both paths then
 * refresh the movement list and the item catalogue and emit berubah. Failures reach callers as
 * false or nullopt, with the message from failed().
 */
#include "modules/stok/controller/stok_opname_controller.h"

#include <QFutureWatcher>
#include <QPointer>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QtConcurrent>
#include <cmath>

#include "core/config/app_settings.h"
#include "core/config/hak_akses.h"
#include "core/config/session_manager.h"
#include "core/platform/clock.h"
#include "core/util/batas.h"
#include "database/database_helper.h"
#include "database/dialek.h"
#include "database/read_worker.h"
#include "modules/barang/controller/barang_controller.h"
#include "modules/stok/controller/stok_controller.h"
#include "modules/stok/model/riwayat_stok_list_model.h"
#include "repository/barang_repository.h"
#include "repository/stok_ledger.h"

namespace {

// Each call asks the helper for the shop's connection and may throw DatabaseError, which is why
// postingLatar calls it inside a try.
Database& db() {
    return DatabaseHelper::instance().database();
}

// Counts and stocks are real numbers; a difference smaller than this is rounding, not a miscount.
constexpr double kSelisihNol = 1e-9;

// Columns are read by name; an unknown lingkup code reads as Semua through lingkupDari, and a NULL
// nilai_lingkup becomes an empty string.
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

// The bind values that go with syaratLingkup: none for Semua, whose condition has no placeholder,
// otherwise the scope value for its one "?". They must be appended where the condition sits in the
// query.
QVariantList argsLingkup(const StokOpnameController::Sesi& s) {
    if (s.lingkup == StokOpnameController::Lingkup::Semua)
        return {};
    return {s.nilaiLingkup};
}

// The session as stored now, inside the caller's transaction; refused unless it is still open.
StokOpnameController::Sesi sesiTerbuka(qint64 idOpname, Database& d = db()) {
    const auto rows = d.rawQuery(QStringLiteral("SELECT * FROM stok_opname WHERE id = ?"), {idOpname});
    if (rows.isEmpty())
        throw DatabaseError(QStringLiteral("Stock opname tidak ditemukan."));
    const auto s = sesiDari(rows.first());
    // Any status other than DRAFT throws, so the caller's transaction lambda stops before it
    // writes anything.
    if (s.status == QLatin1String("POSTED"))
        throw DatabaseError(QStringLiteral("Stock opname %1 sudah diposting.").arg(s.noOpname));
    if (s.status != QLatin1String("DRAFT"))
        throw DatabaseError(QStringLiteral("Stock opname %1 sudah dibatalkan.").arg(s.noOpname));
    return s;
}

// Every write of a session needs the same right as a single stock adjustment.
bool boleh(QString* error) {
    return HakAkses::periksa(HakAkses::Operasi::KelolaStok, error);
}

}  // namespace

// Text for messages and screens; e.g. Kategori with "Minuman" gives "Kategori: Minuman".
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

// The code stored in stok_opname.lingkup; lingkupDari reads it back.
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

// Any code other than the two named ones reads as Semua.
StokOpnameController::Lingkup StokOpnameController::lingkupDari(const QString& kode) {
    if (kode == QLatin1String("KATEGORI"))
        return Lingkup::Kategori;
    if (kode == QLatin1String("SUPPLIER"))
        return Lingkup::Supplier;
    return Lingkup::Semua;
}

// A condition on the alias b, so every query that uses it must name barang as b; the always-true
// form for Semua keeps the preceding AND valid.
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

// Looks at DRAFT sessions only; ORDER BY id takes the oldest if more than one is stored.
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

// Returns a session in any status, unlike sesiTerbuka, and reports a missing id as an error
// message rather than an exception.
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
    // A category or supplier scope needs a name; Semua ignores nilai and stores NULL.
    if (lingkup != Lingkup::Semua && nama.isEmpty()) {
        if (error)
            *error = lingkup == Lingkup::Kategori ? QStringLiteral("Pilih kategori yang akan dihitung!")
                                                  : QStringLiteral("Pilih supplier yang akan dihitung!");
        return std::nullopt;
    }
    try {
        Database& d = db();
        // The check for an open session and the insert share one transaction, so the refusal and
        // the new row are decided together.
        const qint64 id = d.transaction([&] {
            const QVariant terbuka =
                d.scalar(QStringLiteral("SELECT no_opname FROM stok_opname WHERE status = 'DRAFT' LIMIT 1"));
            if (terbuka.isValid())
                throw DatabaseError(
                    QStringLiteral(
                        "Masih ada stock opname %1 yang belum diposting. Lanjutkan atau batalkan dulu.")
                        .arg(terbuka.toString()));
            // The number is "SO-" plus the clock in milliseconds; if that number is taken, ms is
            // raised by one until a free one is found.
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
        // Emitted once the transaction has returned; the session is read back so the caller gets
        // the stored row.
        Q_EMIT berubah(id);
        return sesi(id, error);
    } catch (const DatabaseError& e) {
        failed(e, error);
        return std::nullopt;
    }
}

// Tries in order: exact item code (base unit, factor 1), pack barcode ("Pak", factor isiPakRcg),
// box barcode ("Dus", factor isiDus), then a search by name and code capped at kBatasCari. Each of
// the first three returns a single Temuan; e.g. a box barcode of an item with isiDus 24 gives unit
// "Dus" and factor 24.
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
        // A barcode match on an item with no pack or box content is passed over, and the search
        // goes on.
        if (auto b = satu(QStringLiteral("barcode_pak_rcg = ?")); b && b->isiPakRcg > 0)
            return {{*b, QStringLiteral("Pak"), double(b->isiPakRcg)}};
        if (auto b = satu(QStringLiteral("barcode_dus = ?")); b && b->isiDus > 0)
            return {{*b, QStringLiteral("Dus"), double(b->isiDus)}};
        // Typed text: a few matches by name are enough to choose from; the user types more to narrow.
        // The kept catalogue answers without a scan of the file at every Enter.
        if (auto kept = BarangController::instance().cariDiKatalog(q, kBatasCari)) {
            for (const BarangModel& b : *kept)
                found.append({b, b.satuanDasar, 1});
            return found;
        }
        // LIKE wildcards in the text are escaped so that "50%" matches those characters literally;
        // the backslash is doubled first so the escapes added after it are not doubled again.
        QString pola = q;
        pola.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
            .replace(QLatin1Char('%'), QStringLiteral("\\%"))
            .replace(QLatin1Char('_'), QStringLiteral("\\_"));
        // Wrapped in % on both sides, so the text matches anywhere in the code or the name.
        pola = QLatin1Char('%') + pola + QLatin1Char('%');
        const Mesin mesin = db().mesin();
        const QString escape = QStringLiteral(" ESCAPE '\\'");
        // Used when the catalogue is not kept: the dialect supplies the engine's case-insensitive
        // match, and the same pattern is bound twice, once for the code and once for the name.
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

// Sets (tambah false) or adds to (tambah true) an item's counted quantity in base units, in an
// open session and within its scope; total receives the stored sum and baru whether the line is
// new.
bool StokOpnameController::hitung(qint64 idOpname, qint64 idBarang, double qty, double pengali, bool tambah,
                                  QString* error, double* total, bool* baru) {
    if (!boleh(error))
        return false;
    // Adding needs a quantity above 0, while setting allows 0 so an item can be counted as empty;
    // non-finite numbers and a factor that is not above 0 are refused.
    if (!std::isfinite(qty) || !std::isfinite(pengali) || !(pengali > 0) || (tambah ? !(qty > 0) : qty < 0)) {
        if (error)
            *error = tambah ? QStringLiteral("Jumlah harus lebih dari 0!")
                            : QStringLiteral("Jumlah hitungan tidak boleh kurang dari 0!");
        return false;
    }
    // e.g. 3 boxes with factor 24 give a base of 72.
    const double base = qty * pengali;
    try {
        Database& d = db();
        const QPair<double, bool> hasilHitung = d.transaction([&] {
            const Sesi s = sesiTerbuka(idOpname);
            QVariantList args{idBarang};
            args += argsLingkup(s);
            // The item must exist and match the session's scope condition in the same query.
            const auto items =
                d.rawQuery(QStringLiteral("SELECT b.stok, b.nama_barang FROM barang b WHERE b.id = ? AND ") +
                               syaratLingkup(s.lingkup),
                           args);
            // A second query tells a missing item apart from one outside the scope, so the two get
            // different messages.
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
            // When adding to an existing line, e.g. stored 72 plus base 12 gives 120; a first
            // count, or setting, stores the base alone.
            const double hasil = tambah && !lama.isEmpty()
                                     ? lama.first().value(QStringLiteral("qty_hitung")).toDouble() + base
                                     : base;
            // The limit is checked on the sum, so repeated adding cannot push past it.
            if (hasil > Batas::kJumlah)
                throw DatabaseError(Batas::jumlahTerlaluBesar(QStringLiteral("Jumlah hitungan")));
            const QString now = Clock::nowTimestamp();
            // stok_saat_hitung and id_riwayat_hitung are refreshed on every count, so posting
            // measures the difference against the stock at the latest count.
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
            // The second value is true when no line existed before, i.e. the count was new.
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

// Deleting anything but exactly one line throws, so an item that was never counted gives "Barang
// ini belum dihitung." and nothing changes.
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

// Counts the scope's items that have no count line; it uses sesi(), so it also answers for a
// posted or cancelled session.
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

// Counts the session's lines in any status, without a permission check; postingLatar uses it to
// choose where to post.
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

// Static: it uses only the connection it is given and the callback, which lets the worker thread
// run it on its own connection. langkah receives steps 1 to 5 from inside the transaction, then
// kLangkahPosting once the transaction has returned.
StokOpnameController::HasilPosting StokOpnameController::tulisPosting(
    Database& d, qint64 idOpname, bool nolkanSisa, QList<qint64>* moved,
    const std::function<void(int)>& langkah) {
    auto lapor = [&](int n) {
        if (langkah)
            langkah(n);
    };
    HasilPosting h;
    d.transaction([&] {
        const Sesi s = sesiTerbuka(idOpname, d);
        const QString waktu = Clock::nowTimestamp();
        const QString keterangan = QStringLiteral("Update Stok: Opname - Stock Opname");
        const QString pihak = QStringLiteral("Gudang/Admin");
        // A counted item that has since been deleted stops the posting before anything is written,
        // and the message names the first one in line order.
        const QVariant hilang =
            d.scalar(QStringLiteral(
                         "SELECT d.id_barang FROM detail_stok_opname d WHERE d.id_opname = ? AND NOT EXISTS "
                         "(SELECT 1 FROM barang b WHERE b.id = d.id_barang) ORDER BY d.id LIMIT 1"),
                     {idOpname});
        if (hilang.isValid())
            throw DatabaseError(
                QStringLiteral(
                    "Barang yang dihitung (id %1) tidak ada lagi di database. Hapus hitungannya dulu.")
                    .arg(hilang.toLongLong()));
        // Every differing item's new stock is computed from the stock read here; no other till may
        // move an item between that read and the write.
        if (const QString kunci = Dialek::kunciTabel(d.mesin(), QStringLiteral("barang")); !kunci.isEmpty())
            d.execute(kunci);
        // An engine whose dialect gives no table lock skips the statement.
        lapor(1);

        // Whole-shop counts run to a hundred thousand lines: the rows are written by a few statements over
        // the session rather than one round of reads and writes per item. Every ledger row of this posting
        // lies above this id and carries the session's number, which is how the stock update below finds
        // them again.
        const qint64 sebelum =
            d.scalar(QStringLiteral("SELECT COALESCE(MAX(id), 0) FROM riwayat_stok")).toLongLong();

        // The count carried over the movements since it was taken: stock now + (count - stock when
        // counted). The difference goes in as masuk or keluar, so the row reads
        // stock before + masuk - keluar = saldo like every other.
        h.barisLedger = d.execute(
            QStringLiteral(
                "INSERT INTO riwayat_stok (id_barang, jenis_transaksi, no_transaksi, qty, satuan, "
                "keterangan, "
                "masuk, keluar, saldo, stok_akhir, nama_pihak, qty_konversi, created_at, komputer) "
                "SELECT t.id_barang, 'Opname', ?, t.qty_hitung, t.satuan, ?, "
                "CASE WHEN t.target > t.stok THEN t.target - t.stok ELSE 0 END, "
                "CASE WHEN t.target > t.stok THEN 0 ELSE t.stok - t.target END, "
                "t.target, t.target, ?, t.target, ?, ? FROM ("
                "SELECT d.id AS urut, d.id_barang, d.qty_hitung, COALESCE(b.satuan_dasar, 'Pcs') AS satuan, "
                "COALESCE(b.stok, 0) AS stok, COALESCE(b.stok, 0) + (d.qty_hitung - d.stok_saat_hitung) AS "
                "target FROM detail_stok_opname d JOIN barang b ON b.id = d.id_barang "
                "WHERE d.id_opname = ? AND abs(d.qty_hitung - d.stok_saat_hitung) >= ?) t ORDER BY t.urut"),
            {s.noOpname, keterangan, pihak, waktu, AppSettings::namaKomputer(), idOpname, kSelisihNol});
        // For the insert above: counted 40 when the stock was 50, then 5 sold, so the stock is 45;
        // target = 45 + (40 - 50) = 35, keluar 10, saldo 35. A line whose count matches its stock
        // at counting within kSelisihNol gets no row.
        lapor(2);

        if (nolkanSisa) {
            // Uncounted items of the scope that hold stock go to 0 and are recorded as counted 0.
            const qint64 sebelumNol =
                d.scalar(QStringLiteral("SELECT COALESCE(MAX(id), 0) FROM riwayat_stok")).toLongLong();
            // The order follows the placeholders: number, description, party, time, computer,
            // session id, then the scope value for syaratLingkup.
            QVariantList args{s.noOpname, keterangan, pihak, waktu, AppSettings::namaKomputer(), idOpname};
            args += argsLingkup(s);
            // Counted items are left out by NOT EXISTS, and items at 0 are skipped; e.g. an
            // uncounted stock of 7 gives keluar 7 and saldo 0, while -3 gives masuk 3.
            h.dinolkan = d.execute(
                QStringLiteral(
                    "INSERT INTO riwayat_stok (id_barang, jenis_transaksi, no_transaksi, qty, satuan, "
                    "keterangan, masuk, keluar, saldo, stok_akhir, nama_pihak, qty_konversi, created_at, "
                    "komputer) "
                    "SELECT b.id, 'Opname', ?, 0, COALESCE(b.satuan_dasar, 'Pcs'), ?, "
                    "CASE WHEN COALESCE(b.stok, 0) < 0 THEN 0 - COALESCE(b.stok, 0) ELSE 0 END, "
                    "CASE WHEN COALESCE(b.stok, 0) < 0 THEN 0 ELSE COALESCE(b.stok, 0) END, 0, 0, ?, 0, ?, ? "
                    "FROM barang b WHERE NOT EXISTS (SELECT 1 FROM detail_stok_opname d WHERE d.id_opname = "
                    "? "
                    "AND d.id_barang = b.id) AND COALESCE(b.stok, 0) <> 0 AND ") +
                    syaratLingkup(s.lingkup) + QStringLiteral(" ORDER BY b.id"),
                args);
            // The stock they held is what the row took out (or put back, for a stock below zero).
            d.execute(
                QStringLiteral("INSERT INTO detail_stok_opname (id_opname, id_barang, qty_hitung, "
                               "stok_saat_hitung, id_riwayat_hitung, selisih, created_at, updated_at) "
                               "SELECT ?, r.id_barang, 0, r.keluar - r.masuk, ?, r.masuk - r.keluar, ?, ? "
                               "FROM riwayat_stok r WHERE r.id > ? AND r.no_transaksi = ? ORDER BY r.id"),
                {idOpname, sebelumNol, waktu, waktu, sebelumNol, s.noOpname});
            // barisLedger totals both inserts; sesudahPosting compares it with kBatasSegarkan to
            // choose between per-item and full refresh.
            h.barisLedger += h.dinolkan;
        }
        lapor(3);

        // Each item's stock becomes its row's saldo: stock and the last balance agree by construction.
        d.execute(QStringLiteral("UPDATE barang SET stok = r.saldo, updated_at = ? FROM riwayat_stok r "
                                 "WHERE r.id > ? AND r.no_transaksi = ? AND r.id_barang = barang.id"),
                  {waktu, sebelum, s.noOpname});
        lapor(4);
        // Item ids are gathered only when the posting is small enough to re-read item by item; the
        // worker passes null and gathers none.
        if (moved && h.barisLedger <= kBatasSegarkan)
            d.forEachRow(
                QStringLiteral("SELECT id_barang FROM riwayat_stok WHERE id > ? AND no_transaksi = ? "
                               "ORDER BY id"),
                {sebelum, s.noOpname}, [&](const Database::Row& row) { moved->append(row.integer(0)); });

        // What went into the ledger, for the record (differences below rounding count as none).
        d.execute(QStringLiteral("UPDATE detail_stok_opname SET selisih = CASE WHEN abs(qty_hitung - "
                                 "stok_saat_hitung) < ? THEN 0 ELSE qty_hitung - stok_saat_hitung END WHERE "
                                 "id_opname = ?"),
                  {kSelisihNol, idOpname});
        lapor(5);
        // The status once more in the same statement: only an open session becomes posted.
        if (d.execute(
                QStringLiteral("UPDATE stok_opname SET status = 'POSTED', posted_at = ?, nol_kan_sisa = ? "
                               "WHERE id = ? AND status = 'DRAFT'"),
                {waktu, nolkanSisa ? 1 : 0, idOpname}) != 1)
            throw DatabaseError(QStringLiteral("Stock opname %1 sudah diposting.").arg(s.noOpname));
    });
    // Reached only after the transaction has returned without throwing.
    lapor(kLangkahPosting);
    return h;
}

// Pulls the new ledger rows into the stock page's list, then refreshes the items either one by one
// or by loading the whole catalogue, depending on how many rows were written.
void StokOpnameController::sesudahPosting(qint64 idOpname, const HasilPosting& hasil,
                                          const QList<qint64>& moved) {
    StokController::instance().riwayat()->takeNewest();
    // A few items are re-read in place; a whole shop counted is read again at once.
    if (hasil.barisLedger <= kBatasSegarkan)
        BarangController::instance().refreshBarang(moved);
    else
        BarangController::instance().loadBarang();
    Q_EMIT berubah(idOpname);
}

// Runs on the calling thread on the shop's own connection; the result and the refresh follow only
// on success.
bool StokOpnameController::posting(qint64 idOpname, bool nolkanSisa, QString* error, HasilPosting* hasil) {
    if (!boleh(error))
        return false;
    HasilPosting h;
    QList<qint64> moved;
    try {
        h = tulisPosting(db(), idOpname, nolkanSisa, &moved);
    } catch (const DatabaseError& e) {
        return failed(e, error);
    }
    if (hasil)
        *hasil = h;
    sesudahPosting(idOpname, h, moved);
    return true;
}

// Posts without blocking the window. Permission, a posting already running and the connection are
// checked first, and each refusal goes to selesai at once. A small posting that does not zero the
// uncounted runs here through posting(); the rest goes to a worker thread. selesai then runs on
// the controller's thread, and only while context still exists.
void StokOpnameController::postingLatar(qint64 idOpname, bool nolkanSisa, QObject* context, Kemajuan kemajuan,
                                        Selesai selesai) {
    QString error;
    if (!boleh(&error)) {
        selesai(false, error, {});
        return;
    }
    // m_berjalan is set only for worker postings and cleared when the worker's result arrives, so
    // two background postings never overlap.
    if (m_berjalan) {
        selesai(false, QStringLiteral("Posting stock opname masih berjalan. Tunggu sampai selesai."), {});
        return;
    }
    try {
        db();  // the connection the worker's is cloned from must be open
    } catch (const DatabaseError& e) {
        failed(e, &error);
        selesai(false, error, {});
        return;
    }
    // A session of a few hundred lines is written here in a few tens of milliseconds and its items
    // re-read one by one; handing it to a second connection would only make the kept item list be read
    // again whole. Setting the uncounted to 0 may touch the whole shop, so it always goes to the worker.
    if (!nolkanSisa) {
        const auto dihitung = jumlahDihitung(idOpname, &error);
        if (!dihitung) {
            selesai(false, error, {});
            return;
        }
        // e.g. 300 counted lines under kBatasSegarkan post here; the progress callback then gets
        // only the final step.
        if (*dihitung <= kBatasSegarkan) {
            HasilPosting h;
            const bool ok = posting(idOpname, false, &error, &h);
            if (ok && kemajuan)
                kemajuan(kLangkahPosting, kLangkahPosting);
            selesai(ok, error, h);
            return;
        }
    }
    m_berjalan = true;

    struct Jawaban {
        bool ok = false;
        QString error;
        HasilPosting hasil;
    };
    // Becomes null when the page is destroyed, so neither progress nor selesai reaches a closed
    // page.
    const QPointer<QObject> tujuan(context);
    // Steps are handed to the window thread through the controller, which outlives every page.
    auto langkah = [this, tujuan, kemajuan](int n) {
        if (!kemajuan)
            return;
        // Queued on the controller, so kemajuan runs on the controller's thread, not on the
        // worker.
        QMetaObject::invokeMethod(
            this,
            [tujuan, kemajuan, n] {
                if (tujuan)
                    kemajuan(n, kLangkahPosting);
            },
            Qt::QueuedConnection);
    };
    // Captures values only, not this, so the worker thread touches no member of the controller.
    auto kerja = [idOpname, nolkanSisa, langkah]() -> Jawaban {
        // A Qt SQL connection belongs to the thread that opened it: the worker opens a copy of the shop's
        // own (same engine, same file or server) and closes it before it ends.
        const QString nama = QStringLiteral("lumera-opname");
        Jawaban j;
        {
            QSqlDatabase conn = QSqlDatabase::cloneDatabase(DatabaseHelper::kConnectionName, nama);
            if (!conn.open()) {
                j.error = conn.lastError().text();
            } else {
                try {
                    // The Database wrapper is made by connection name, so tulisPosting works on
                    // the worker's connection.
                    Database d(nama);
                    j.hasil = tulisPosting(d, idOpname, nolkanSisa, nullptr, langkah);
                    j.ok = true;
                } catch (const DatabaseError& e) {
                    failed(e, &j.error);
                }
                conn.close();
            }
        }
        // Called after the block has ended, once no QSqlDatabase handle for the name is left
        // alive, as Qt's removeDatabase expects.
        QSqlDatabase::removeDatabase(nama);
        return j;
    };
    // Parented to the controller and deleted after its result has been read.
    auto* watcher = new QFutureWatcher<Jawaban>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, tujuan, idOpname, selesai] {
        watcher->deleteLater();
        // Cleared before selesai runs, so the callback may start another posting.
        m_berjalan = false;
        const Jawaban j = watcher->result();
        // The lists are refreshed after a successful posting even if the page has closed.
        if (j.ok)
            sesudahPostingLatar(idOpname);
        if (tujuan)
            selesai(j.ok, j.error, j.hasil);
    });
    watcher->setFuture(QtConcurrent::run(kerja));
}

// Refreshes after a posting committed on the worker's connection; how the catalogue is refreshed
// depends on whether it is kept and whether the connection follows row changes.
void StokOpnameController::sesudahPostingLatar(qint64 idOpname) {
    // The ledger rows come through the movement list's own read on this connection.
    StokController::instance().riwayat()->takeNewest();
    BarangController& barang = BarangController::instance();
    // The server names the rows the worker's connection wrote: they are read again one by one.
    if (barang.catalogueLoaded() && barang.ikutiPerubahanBaris()) {
        Q_EMIT berubah(idOpname);
        return;
    }
    if (barang.catalogueLoaded()) {
        // Another connection's commit the file engine cannot name row by row: the kept catalogue is
        // read again, off the window thread too, and taken in with whatever this connection wrote
        // meanwhile.
        const Database::Mark mark = db().mark();
        using Rows = std::optional<KatalogBarang>;
        auto* watcher = new QFutureWatcher<Rows>(this);
        connect(watcher, &QFutureWatcherBase::finished, this, [watcher, mark] {
            watcher->deleteLater();
            const QFuture<Rows> future = watcher->future();
            BarangController& barang = BarangController::instance();
            // No result, or a read that failed and returned nullopt, falls back to loadBarang on
            // this thread.
            if (future.resultCount() > 0 && future.result()) {
                // The list replaced is a few large blocks to free, cheap on this thread.
                barang.adoptCatalogue(*future.result(), mark);
            } else {
                barang.loadBarang();
            }
        });
        // The catalogue is read on the ReadWorker thread and is handed back through the watcher.
        watcher->setFuture(
            ReadWorker::instance().run<Rows>(std::make_shared<ReadWorker::Job>(), []() -> Rows {
                try {
                    return BarangRepository::instance().getKatalog();
                } catch (const DatabaseError&) {
                    return std::nullopt;
                }
            }));
    }
    // When no catalogue is kept there is nothing to re-read, and only the signal is sent.
    Q_EMIT berubah(idOpname);
}

// Cancels an open session by setting status BATAL; sesiTerbuka gives the message for a session
// already posted or cancelled.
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

// Distinct non-empty categories, sorted. On a database error the message is set, and the names
// read so far, possibly none, are returned.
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

// The same as kategoriPilihan, for suppliers.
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
