#pragma once

#include <QByteArray>
#include <QDate>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "database/database.h"
#include "modules/laporan/controller/katalog_laporan.h"
#include "modules/laporan/controller/perubahan_data.h"

// Each item's quantity (in base units) and revenue per day, kept between reports: the top items of a
// year otherwise read every line of a year's sales (a quarter of a million on a busy shop) each time
// they are shown, while a sale changes one day only. A year is then the sum of its days' sums.
//
// A day here is the first ten characters of the sale's stored time, which is the day the report's
// date filter gives for every time the program writes. A sale whose time is of another shape (a zone
// suffix, a day past the month's end, an hour 24) may fall on another day there; such sales are noted,
// and a period they may reach is left to the direct read over the lines.
//
// The program's own writes (PerubahanData) make only the days they touch read again, as HppHarian
// does. A change of an item's contents or base unit, which older lines take their base quantity from,
// and anything the program cannot account for drop what is kept. The sums are by item, so a renamed
// item moves to its new name's group at once.
class BarangHarian {
public:
    // A sum as SQL's SUM gives it: over the terms that are not NULL, NULL when there is none.
    struct Jumlah {
        double nilai = 0;
        bool ada = false;
        void tambah(double x);
    };
    // One name's sums; berbaris: the name has a line in the period.
    struct Grup {
        Jumlah qty, omset;
        bool berbaris = false;
    };
    struct Hasil {
        std::shared_ptr<const KatalogLaporan> katalog;
        std::vector<Grup> grup;  // by KatalogLaporan::Barang::grup
    };

    // The sums per item name of the sales whose day lies in [awal, akhir], with the program's writes
    // noted up to `sampai` taken in (taken before the read transaction this runs in). Nothing when a
    // sale of an odd time may reach the period: the caller reads the lines itself. Throws DatabaseError.
    static std::optional<Hasil> hitung(const Database& db, const QDate& awal, const QDate& akhir,
                                       quint64 sampai);

    // Lets go of every kept day (a page that showed them has closed).
    static void lepas();
    // The same when no report is summing now; false, with nothing let go, when one is.
    static bool lepasJikaBebas();

    // How many sale lines it has read since the program started.
    static quint64 jumlahBarisDibaca();
    // How many days it keeps now.
    static size_t jumlahHari();

private:
    struct Entri {
        qint64 idBarang;
        double qty;    // NaN: no line of the item that day has a quantity
        double omset;  // NaN: the same for the subtotal
    };
    struct Hari {
        qint64 jualMin = 0, jualMaks = 0;    // the ids of the day's sales
        qint64 barisMin = 0, barisMaks = 0;  // and of their lines
        // One per item, in the order the day's lines first name them; an item may have a second one
        // when a sale of another day naming it lies between the day's sales by id (a clock set back).
        std::vector<Entri> entri;
    };

    // Reads the days of [awal, batas) into m_hari, and notes the sales of odd times there.
    void baca(const Database& db, const QByteArray& awal, const QByteArray& batas);
    // Takes in the program's own changes; false when what is kept has to go.
    bool terapkan(const Database& db, const PerubahanData::Perubahan& ubah,
                  const std::shared_ptr<const KatalogLaporan>& katalog);
    // Makes the kept days cover [awal, batas).
    void cakup(const Database& db, const QByteArray& awal, const QByteArray& batas);
    void kosongkan();

    // By day ("yyyy-MM-dd" as UTF-8, which orders as the stored text does).
    std::map<QByteArray, Hari> m_hari;
    // The sales of odd times among the kept ones, by id, with their time.
    std::map<qint64, QByteArray> m_ganjil;
    // The kept days hold exactly the sales whose time lies in [m_dari, m_batas); none when empty.
    QByteArray m_dari, m_batas;
    PerubahanData::Posisi m_posisi;
    // The items' contents the kept quantities were taken with.
    std::shared_ptr<const KatalogLaporan> m_katalog;
};
