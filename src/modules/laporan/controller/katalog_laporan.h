#pragma once

#include <QSet>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/util/satuan.h"
#include "database/database.h"
#include "modules/laporan/controller/perubahan_data.h"

// The items' columns that the line-summing reports use (contents of a carton and a pack, cost, the
// base unit's word, and the name as a group number), kept between reports: reading all of them costs more
// than the rest of a month's report. The program's own writes are taken in row by row (PerubahanData; a
// sale changes an item's stock, not what is kept here), on whichever connection the report reads; an item
// added, removed or renamed, or a change the program cannot account for (another connection, a restored
// file), has everything read again.
class KatalogLaporan {
public:
    struct Barang {
        double isiDus;
        double isiPak;
        double hargaModal;
        // The word of the item's base unit: a line of an older file, without its stored content, is
        // told apart from the pack and the carton by it.
        Satuan::Kata dasar;
        // The item's name among all names in byte order (ORDER BY nama_barang): items with the same name
        // share it.
        qint32 grup;
    };

    // The kept items, brought up to date with the file first: with the program's own writes noted up to
    // `sampai` (PerubahanData), by default all of them so far. Throws DatabaseError.
    static std::shared_ptr<const KatalogLaporan> terkini(const Database& db,
                                                         std::optional<quint64> sampai = std::nullopt);

    // How often every item has been read since the program started (a report after the program's own
    // sale reads none).
    static quint64 jumlahBacaPenuh();

    // Null when there is no item with this id. Inline: the line-summing reports ask once per line.
    const Barang* barang(qint64 id) const {
        const qint64 i = m_idUrut.empty() ? id - m_idAwal : slotUrut(id);
        return i >= 0 && i < qint64(m_barang.size()) && m_barang[size_t(i)].grup >= 0 ? &m_barang[size_t(i)]
                                                                                      : nullptr;
    }
    // Asks the processor to fetch an item's entry ahead of barang(id): a report that sums lines asks
    // for items at random, and a batch of fetches in flight costs about what one costs alone.
    void ambilDulu(qint64 id) const {
        const qint64 i = id - m_idAwal;
        if (m_idUrut.empty() && i >= 0 && i < qint64(m_barang.size()))
            __builtin_prefetch(&m_barang[size_t(i)]);
    }
    // Every entry has a place from 0 to jumlahTempat(): a report that keeps something per item keeps it
    // in an array by that place instead of looking the id up again.
    size_t jumlahTempat() const { return m_barang.size(); }
    size_t tempat(const Barang* barang) const { return size_t(barang - m_barang.data()); }
    qint32 jumlahGrup() const { return qint32(m_wakil.size()); }
    // One item of each name (the last in index order), by grup.
    const std::vector<qint64>& wakilGrup() const { return m_wakil; }

private:
    void baca(const Database& db);
    // Takes in the rows changed since the mark; false when that needs a full re-read.
    bool terapkan(const Database& db, const QSet<qint64>& ids);
    // Where an item's entry is; -1 outside the kept ids.
    qint64 slot(qint64 id) const;
    // The same, among far-apart ids (m_idUrut).
    qint64 slotUrut(qint64 id) const;

    // How far the notes of the program's own writes have been taken in (PerubahanData).
    PerubahanData::Posisi m_posisi;
    // Entries at id - m_idAwal, or, when m_idUrut is not empty, at the id's place in it. grup -1: no item.
    qint64 m_idAwal = 0;
    std::vector<qint64> m_idUrut;
    std::vector<Barang> m_barang;
    std::vector<qint64> m_wakil;
    // Each entry's name and its kind as a fingerprint, to tell a stock change from a rename.
    std::vector<quint64> m_sidikNama;
};
