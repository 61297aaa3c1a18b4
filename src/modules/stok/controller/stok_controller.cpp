/*
 * Stock adjustments for one item and the movement list of the stock page, served by one instance
 * for the whole process. prosesStok checks the right to manage stock, the quantity and the action.
 * It then hands a movement built by StokLedger::adjustment to StokLedger::apply, keeps the
 * reference that comes back, pulls the new row into the movement list, re-reads the item in the
 * shared catalogue and emits stokDiproses. A DatabaseError becomes false with its message through
 * failed(). The static helpers build the search result and the unit and reason choices, and they
 * touch no state.
 */
#include "modules/stok/controller/stok_controller.h"

#include <cmath>

#include "core/config/hak_akses.h"
#include "core/util/format.h"
#include "database/database_helper.h"
#include "modules/barang/controller/barang_controller.h"
#include "modules/stok/model/riwayat_stok_list_model.h"
#include "repository/stok_ledger.h"

const QString StokController::kJumlahTidakValid = QStringLiteral("Jumlah harus lebih dari 0!");

StokController& StokController::instance() {
    static StokController controller;
    return controller;
}

StokController::StokController() : m_riwayat(new RiwayatStokListModel(this)) {}

void StokController::reset() {
    // A model without rows until a page asks for them.
    delete m_riwayat;
    // The new model is parented to the controller; a pointer taken from riwayat() before reset no
    // longer points to a live model, so views must ask again.
    m_riwayat = new RiwayatStokListModel(this);
}

bool StokController::loadRiwayat(QString* error) {
    return m_riwayat->reload(error);
}

void StokController::lepasRiwayat() {
    m_riwayat->release();
}

bool StokController::prosesStok(const BarangModel& item, const QString& aksi, const QString& satuan,
                                double qty, QString* error, const QString& alasan) {
    if (!HakAkses::periksa(HakAkses::Operasi::KelolaStok, error))
        return false;
    // !(qty > 0) also refuses NaN, since every comparison with NaN is false, and an infinite
    // quantity is above kMaxExact; e.g. 0 or -2 gives kJumlahTidakValid.
    if (!(qty > 0) || qty > Format::kMaxExact) {
        if (error)
            *error = kJumlahTidakValid;
        return false;
    }
    // Only these three kinds go on to the ledger, and nothing is written for any other.
    if (aksi != QLatin1String("Masuk") && aksi != QLatin1String("Keluar") &&
        aksi != QLatin1String("Opname")) {
        if (error)
            *error = QStringLiteral("Aksi stok tidak dikenal: ") + aksi;
        return false;
    }
    try {
        Database& db = DatabaseHelper::instance().database();
        const auto movement = StokLedger::adjustment(item, aksi, satuan, qty, alasan);
        // apply() reads the stored stock, draws the reference, writes the row and the stock in one
        // transaction of its own.
        const auto entry = StokLedger::apply(db, movement);
        // An empty result means the item's row was not found; throwing sends it down the same
        // failed() path as a database error.
        if (!entry)
            throw DatabaseError(QStringLiteral("Barang %1 tidak ada di database.").arg(item.namaBarang));
        // Set only after a successful write, so a failed adjustment leaves nomorTerakhir naming
        // the previous one.
        m_nomorTerakhir = entry->noTransaksi;
    } catch (const DatabaseError& e) {
        return failed(e, error);
    }
    // The rows below stay where they are, so a user who scrolled down keeps the place.
    m_riwayat->takeNewest();
    // Only this item changed: re-reading it keeps the shared list current without the full read of the
    // catalogue (which takes most of a second on a large shop).
    if (item.id)
        BarangController::instance().refreshBarang({*item.id});
    Q_EMIT stokDiproses();
    return true;
}

// An exact code match wins over name matches: text " ab12 " against an item coded "AB12" returns
// only that item, even if other names contain "ab12".
StokController::Lookup StokController::cariBarang(const KatalogBarang& items, const QString& text) {
    Lookup r;
    r.keyword = text.trimmed().toLower();
    // Blank or whitespace-only text returns Kind::None with no matches.
    if (r.keyword.isEmpty())
        return r;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items.kodeItem(i).compare(r.keyword, Qt::CaseInsensitive) == 0) {
            r.kind = Lookup::Kind::One;
            r.matches = {items.at(i)};
            return r;
        }
    }
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items.namaBarang(i).contains(r.keyword, Qt::CaseInsensitive))
            r.matches.append(items.at(i));
    }
    r.kind = r.matches.isEmpty()     ? Lookup::Kind::None
             : r.matches.size() == 1 ? Lookup::Kind::One
                                     : Lookup::Kind::Several;
    return r;
}

// One label per unit of the item, in the order units() gives them.
QStringList StokController::satuanPilihan(const BarangModel* item) {
    if (!item)
        return {QStringLiteral("-")};
    QStringList labels;
    for (const BarangModel::Unit& unit : item->units())
        labels << unit.satuan;
    return labels;
}

QStringList StokController::alasanPilihan(const QString& aksi) {
    if (aksi == QLatin1String("Masuk"))
        return {QStringLiteral("Barang datang"), QStringLiteral("Retur dari pelanggan"),
                QStringLiteral("Koreksi"), QStringLiteral("Lainnya")};
    if (aksi == QLatin1String("Keluar"))
        return {QStringLiteral("Rusak"),
                QStringLiteral("Kedaluwarsa"),
                QStringLiteral("Hilang"),
                QStringLiteral("Dipakai sendiri"),
                QStringLiteral("Retur ke supplier"),
                QStringLiteral("Lainnya")};
    // Any other action, "Opname" included, gets the counting reasons.
    return {QStringLiteral("Hitung fisik"), QStringLiteral("Rusak"), QStringLiteral("Hilang"),
            QStringLiteral("Salah input"), QStringLiteral("Lainnya")};
}

// simplified() trims and collapses inner spaces: ("Rusak", " pecah  2 ") gives "Rusak: pecah 2",
// ("Lainnya", "dipinjam") gives "dipinjam", and a blank note leaves the choice alone.
QString StokController::alasanLengkap(const QString& pilihan, const QString& catatan) {
    const QString note = catatan.simplified();
    if (pilihan == QLatin1String("Lainnya") && !note.isEmpty())
        return note;
    return note.isEmpty() ? pilihan : pilihan + QStringLiteral(": ") + note;
}
