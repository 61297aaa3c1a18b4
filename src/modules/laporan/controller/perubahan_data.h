#pragma once

#include <QSet>
#include <optional>
#include <vector>

#include "database/database.h"

// What the program's own connection wrote to the tables the reports keep figures of (items, sales and
// their lines), handed to whichever thread runs the report. The report reads run on the read worker with
// a connection of their own, which sees any commit of the main connection only as "the file changed";
// so the window thread notes the main connection's changed rows (Database::changedRowsSince) before
// it asks for a report, and the kept figures take in just those rows. A change the main connection
// cannot account for (on the file, another connection's; a restored file; too many rows) makes the
// kept figures read everything again. On the server the main connection hears of other connections'
// rows too, so their writes are taken in row by row as well.
class PerubahanData {
public:
    struct Perubahan {
        QSet<qint64> barang;
        QSet<qint64> transaksi;
        QSet<qint64> detailTransaksi;
    };

    // Notes the main connection's changes since the last call. On the main connection's thread only;
    // elsewhere it does nothing. Called before a report is handed to the read worker.
    static void catat();

    // The newest note's number, after noting on the main connection's thread (so a report asked there
    // sees every write before it). A report takes it before its read transaction starts: every note up
    // to it tells of a commit that the transaction then sees.
    static quint64 terkini();

    // The changes noted after `dari` up to and including `sampai`; nothing when they cannot be told
    // row by row (or `dari` is 0, never taken in).
    static std::optional<Perubahan> antara(quint64 dari, quint64 sampai);

    // Where a kept copy stands: the notes it took in, and how each connection that brought it up to
    // date saw the file then. The window thread and the read worker both ask for the same kept copies
    // through connections of their own; each is checked against its own earlier view, so that taking
    // turns costs no full read.
    struct Posisi {
        struct Baca {
            Database::Mark mark;
            quint64 catatan = 0;  // the notes taken in when this connection last looked
        };
        quint64 catatan = 0;
        std::vector<Baca> baca;  // one per connection (Mark::generation), the latest few
    };
    // The changes a copy kept at `dari` has to take in to agree with what db sees now, by the notes up
    // to `sampai`; *baru is where it then stands. Nothing when they cannot be told row by row: also
    // when db saw the file change and no note tells of it (a report handed to the worker without
    // catat(), or a commit in between), so a forgotten note costs a full read, never a stale figure.
    static std::optional<Perubahan> sejak(const Database& db, const Posisi& dari, quint64 sampai,
                                          Posisi* baru);
};
