#pragma once

#include <QString>

class Database;

// Makes every `peristiwa` ("INSERT", "UPDATE" or "DELETE") on `tabel` fail with `pesan`, as a full
// disk or a lock held elsewhere would, on whichever engine the test runs: for the tests of "a failed
// write leaves nothing behind". `lepasPenolak` takes it away again.
void pasangPenolak(Database& db, const QString& nama, const QString& peristiwa, const QString& tabel,
                   const QString& pesan);
void lepasPenolak(Database& db, const QString& nama, const QString& tabel);
