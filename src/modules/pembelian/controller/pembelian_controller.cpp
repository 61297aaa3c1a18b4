#include "modules/pembelian/controller/pembelian_controller.h"

#include <QDebug>
#include <cmath>

#include "core/config/app_settings.h"
#include "core/config/hak_akses.h"
#include "core/platform/clock.h"
#include "core/util/batas.h"
#include "core/util/rupiah.h"
#include "database/database_helper.h"
#include "database/dialek.h"
#include "database/nomor_urut.h"
#include "repository/stok_ledger.h"

PembelianController& PembelianController::instance() {
    static PembelianController controller;
    return controller;
}

QString PembelianController::noFakturFor(const QDateTime& time) {
    return noFakturFor(time, QString());
}

QString PembelianController::noFakturFor(const QDateTime& time, const QString& seri) {
    return NomorUrut::awalan(QStringLiteral("B-"), seri) + QString::number(time.date().year() % 100) +
           time.toString(QStringLiteral("MMddHHmmss"));
}

double PembelianController::sisaHutang(bool tempo, double bayar, double grandTotal) {
    const Rupiah dibayar = Rupiah::fromDouble(bayar);
    const Rupiah total = Rupiah::fromDouble(grandTotal);
    return tempo && dibayar < total ? (total - dibayar).toDouble() : 0.0;
}

bool PembelianController::simpanPembelian(const QList<CartItemModel>& lines, const QString& catatan,
                                          bool tempo, const std::optional<SupplierModel>& supplier,
                                          double bayar, double grandTotal, QString* error,
                                          QString* noFakturOut, const QList<LotPembelian>& lots) {
    if (!HakAkses::periksa(HakAkses::Operasi::Pembelian, error))
        return false;
    const QDateTime now = Clock::instance().now();
    const QString waktu = Clock::timestamp(now);
    // The purchase's amounts are whole Rupiah like the sale's (the page's total is the sum of its
    // rounded lines), so the debt it leaves is what the supplier page shows and a payment can clear.
    const Rupiah total = Rupiah::fromDouble(grandTotal);
    const Rupiah dibayar = Rupiah::fromDouble(bayar);
    const double sisa = sisaHutang(tempo, dibayar.toDouble(), total.toDouble());
    const QString namaSupplier = supplier ? supplier->nama : QString();
    QString noFaktur;
    try {
        if (lines.isEmpty())
            throw DatabaseError(QStringLiteral("Daftar pembelian masih kosong."));
        for (const CartItemModel& line : lines) {
            // A purchase only brings goods in: a line of 0 or less would store nothing bought, or
            // take stock out and lower what is owed.
            if (!(line.qty > 0) || !std::isfinite(line.qty))
                throw DatabaseError(
                    QStringLiteral("Jumlah %1 harus lebih dari 0!").arg(line.barang.namaBarang));
            if (line.qty > Batas::kJumlah)
                throw DatabaseError(
                    Batas::jumlahTerlaluBesar(QStringLiteral("Jumlah ") + line.barang.namaBarang));
        }
        for (qsizetype i = 0; i < lots.size() && i < lines.size(); ++i) {
            const LotPembelian& lot = lots.at(i);
            if (!lot.tglKedaluwarsa.isEmpty() &&
                !QDate::fromString(lot.tglKedaluwarsa, Qt::ISODate).isValid())
                throw DatabaseError(
                    QStringLiteral("Tanggal kedaluwarsa %1 tidak valid!").arg(lines.at(i).barang.namaBarang));
            if (lot.batch.trimmed().size() > kBatchMaks)
                throw DatabaseError(QStringLiteral("Batch %1 maksimal %2 karakter!")
                                        .arg(lines.at(i).barang.namaBarang)
                                        .arg(kBatchMaks));
        }
        // The amount paid of a credit purchase is the typed down payment: below 0 it would raise the
        // debt beyond the purchase, and beyond the sane bound it is a slip that would be stored rounded.
        if (tempo && (!(bayar >= 0) || !std::isfinite(bayar)))
            throw DatabaseError(QStringLiteral("DP / Bayar Awal tidak valid!"));
        if (tempo && bayar > Batas::kUang)
            throw DatabaseError(Batas::uangTerlaluBesar(QStringLiteral("DP / Bayar Awal")));

        Database& db = DatabaseHelper::instance().database();
        db.transaction([&] {
            QList<qint64> idBarang;
            for (const CartItemModel& line : lines)
                idBarang << line.barang.id.value_or(-1);
            StokLedger::lockItems(db, idBarang);
            // Two purchases within one second would share the invoice number, the key of the table,
            // and the second would be lost: it takes the next free second's number. The stored time
            // stays the real reading.
            const QString seri = NomorUrut::seri(db);
            noFaktur = NomorUrut::ambil(db, QStringLiteral("pembelian"), QStringLiteral("no_faktur"), seri,
                                        now, [&seri](const QDateTime& t) { return noFakturFor(t, seri); });

            const QVariant nullInt(QMetaType::fromType<qint64>());
            const QVariant nullText(QMetaType::fromType<QString>());
            db.insert(QStringLiteral("pembelian"),
                      {
                          {"no_faktur", noFaktur},
                          {"tanggal", waktu},
                          {"id_supplier", supplier && supplier->id ? QVariant(*supplier->id) : nullInt},
                          {"nama_supplier", supplier ? QVariant(supplier->nama) : nullText},
                          {"total_item", int(lines.size())},
                          {"grand_total", total.toDouble()},
                          {"bayar", dibayar.toDouble()},
                          {"sisa_hutang", sisa},
                          {"catatan", catatan},
                          {"created_at", waktu},
                          {"komputer", AppSettings::namaKomputer()},
                      });

            for (qsizetype i = 0; i < lines.size(); ++i) {
                const CartItemModel& line = lines.at(i);
                const qint64 idBarang = line.barang.id.value_or(-1);
                const double pengali = line.pengali > 0 ? line.pengali : 1.0;
                QVariantMap detail{
                    {"no_faktur", noFaktur},     {"id_barang", idBarang},
                    {"qty", line.qty},           {"satuan", line.satuan},
                    {"harga_modal", line.harga}, {"subtotal", Rupiah::line(line.harga, line.qty).toDouble()},
                    {"pengali", pengali},
                };
                const LotPembelian lot = lots.value(i);
                if (!lot.tglKedaluwarsa.isEmpty())
                    detail.insert(QStringLiteral("tgl_kedaluwarsa"), lot.tglKedaluwarsa);
                if (!lot.batch.trimmed().isEmpty())
                    detail.insert(QStringLiteral("batch"), lot.batch.trimmed());
                const qint64 idDetail = db.insert(QStringLiteral("detail_pembelian"), detail);
                const auto movement = StokLedger::purchase(idBarang, line.qty, line.satuan, pengali, noFaktur,
                                                           namaSupplier, line.harga / pengali, waktu);
                const auto entry = StokLedger::apply(db, movement);
                if (!entry)
                    throw DatabaseError(
                        QStringLiteral("Barang %1 tidak ada di database.").arg(line.barang.namaBarang));
                // The lot's own ledger row: first in, first out counts from it.
                if (!lot.tglKedaluwarsa.isEmpty())
                    db.update(QStringLiteral("detail_pembelian"), {{"id_riwayat", entry->id}},
                              QStringLiteral("id = ?"), {idDetail});
            }

            if (tempo && supplier && sisa > 0) {
                // The debt stored now, not the copy in the supplier list: a second purchase on the same
                // visit adds to what the first one left.
                const auto rows = db.rawQuery(QStringLiteral("SELECT hutang FROM supplier WHERE id = ?") +
                                                  Dialek::kunciBaris(db.mesin()),
                                              {supplier->id.value_or(-1)});
                if (rows.isEmpty())
                    throw DatabaseError(
                        QStringLiteral("Supplier %1 tidak ada di database.").arg(supplier->nama));
                const Rupiah stored = Rupiah::fromVariant(rows.first().value(QStringLiteral("hutang")));
                db.update(QStringLiteral("supplier"),
                          {{"hutang", (stored + Rupiah::fromDouble(sisa)).toDouble()}},
                          QStringLiteral("id = ?"), {*supplier->id});
            }
        });
    } catch (const DatabaseError& e) {
        qWarning().noquote() << "Error Pembelian:" << e.message();
        if (error)
            *error = e.message();
        return false;
    }
    if (noFakturOut)
        *noFakturOut = noFaktur;
    return true;
}
