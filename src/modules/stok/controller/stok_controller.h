#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include "models/barang_model.h"
#include "models/katalog_barang.h"

class RiwayatStokListModel;

// Stock adjustments ("Masuk", "Keluar", "Opname") and the movement list of the stock page. Never
// throws: a failure answers false with the message to show.
class StokController : public QObject {
    Q_OBJECT
public:
    // What a lookup on the stock page found.
    struct Lookup {
        enum class Kind { None, One, Several };
        Kind kind = Kind::None;
        QString keyword;             // trimmed, lower case
        QList<BarangModel> matches;  // in list order; one item for Kind::One
    };

    static StokController& instance();

    // The movement list, newest first, read a page at a time.
    RiwayatStokListModel* riwayat() const { return m_riwayat; }
    // Reads the list again from its newest row.
    bool loadRiwayat(QString* error = nullptr);
    // Forgets the rows read, when the page that showed them closes.
    void lepasRiwayat();

    // Applies one adjustment in one transaction: the stored stock read, the ledger row written and
    // the item's stock set, through the one ledger writer. The unit label is converted by the
    // unit rule (BarangModel::pengali). Refuses a quantity that is not above 0 with
    // "Jumlah harus lebih dari 0!" and an item that is no longer stored, writing nothing. Afterwards
    // the new row joins the top of the movement list (the rows below stay) and the item is re-read into the
    // shared list.
    // The reason (alasanLengkap) is written after the kind in the row's keterangan.
    bool prosesStok(const BarangModel& item, const QString& aksi, const QString& satuan, double qty,
                    QString* error = nullptr, const QString& alasan = QString());
    // The reference the last stored adjustment was written with.
    QString nomorTerakhir() const { return m_nomorTerakhir; }

    // The reasons offered for an action, the usual one first; "Lainnya" last, for a reason of one's own.
    static QStringList alasanPilihan(const QString& aksi);
    // The chosen reason with the note typed beside it: "Rusak", "Rusak: pecah 2 botol"; with
    // "Lainnya" the note alone stands for the reason when there is one.
    static QString alasanLengkap(const QString& pilihan, const QString& catatan);

    // The lookup of the search field: the first item whose code equals the text in any letter case,
    // else the items whose name contains it.
    static Lookup cariBarang(const KatalogBarang& items, const QString& text);
    // The units offered: the base unit, "Pak" and "Dus" when the item has them; "-" without an item.
    static QStringList satuanPilihan(const BarangModel* item);

    static const QString kJumlahTidakValid;

    // An empty list, as at the start of a run.
    void reset();

Q_SIGNALS:
    // An adjustment was stored.
    void stokDiproses();

private:
    StokController();

    RiwayatStokListModel* m_riwayat;
    QString m_nomorTerakhir;
};
