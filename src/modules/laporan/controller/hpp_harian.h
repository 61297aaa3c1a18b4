#pragma once

#include <QByteArray>
#include <QString>
#include <map>
#include <memory>
#include <optional>

#include "database/database.h"
#include "modules/laporan/controller/katalog_laporan.h"
#include "modules/laporan/controller/perubahan_data.h"

// The cost of goods sold per day, kept between reports: a year's profit report otherwise reads every
// line of a year's sales (a quarter of a million on a busy shop) each time it is shown, for a figure
// that a sale changes on one day only.
//
// A day is the first ten characters of the sale's stored time, as the period filter compares them, and
// its figure is the sum over that day's lines of base quantity x the item's cost now, exactly as the
// statement over the lines gives it. The program's own writes (PerubahanData) make only the days they
// touch read again: a sale or a return its own day, a sale or a line moved or removed every day whose
// ids reached over it. A change of an item's cost, contents or base unit, which reaches every day the
// item sold, and anything the program cannot account for drop what is kept.
class HppHarian {
public:
    // The cost of goods sold of the sales whose time lies in [awal, batas) as text, with the program's
    // writes noted up to `sampai` taken in (PerubahanData::terkini(), taken before the read
    // transaction this runs in). Throws DatabaseError.
    static double hitung(const Database& db, const QString& awal, const QString& batas, quint64 sampai);

    // How many sale lines it has read since the program started.
    static quint64 jumlahBarisDibaca();

private:
    struct Hari {
        double hpp = 0;
        qint64 jualMin = 0, jualMaks = 0;    // the ids of the day's sales
        qint64 barisMin = 0, barisMaks = 0;  // and of their lines
    };

    double jumlah(const QByteArray& awal, const QByteArray& batas) const;
    // Reads the days of [awal, batas) into m_hari; false when a sale there has a time whose day is not
    // ten characters long (unless bolehGanjil), which no kept day can hold.
    bool baca(const Database& db, const QByteArray& awal, const QByteArray& batas, bool bolehGanjil = false);
    // The figure of [awal, batas) read from the lines and kept nowhere.
    static double langsung(const Database& db, const QByteArray& awal, const QByteArray& batas,
                           const std::shared_ptr<const KatalogLaporan>& katalog);
    // Takes in the program's own changes; false when what is kept has to go.
    bool terapkan(const Database& db, const PerubahanData::Perubahan& ubah,
                  const std::shared_ptr<const KatalogLaporan>& katalog);
    void kosongkan();

    // By day ("yyyy-MM-dd" as UTF-8, which orders as the stored text does).
    std::map<QByteArray, Hari> m_hari;
    // The kept days hold exactly the sales whose time lies in [m_dari, m_batas); none when empty.
    QByteArray m_dari, m_batas;
    PerubahanData::Posisi m_posisi;
    // The items' costs the kept days were summed with.
    std::shared_ptr<const KatalogLaporan> m_katalog;
};
