#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

class Database;

// The next free reference number of a kind (a sale's or a purchase's invoice, a kasbon payment, a
// drawer's Z number), taken inside the writer's own transaction. On the file the write lock already
// lets one writer at a time look for the free number. On a server two tills could both find the same
// number free, and the second to commit would fail on the unique key and lose its sale; so the search
// runs under a lock of its kind that the transaction holds to its end: the next writer of that kind
// waits, then sees the number taken and moves on.
namespace NomorUrut {

// Every other writer that takes a number of `jenis` waits until this transaction ends. Call it inside
// the transaction, before reading the numbers already taken.
void kunci(Database& db, const QString& jenis);

// The first of nomor(waktu), nomor(waktu + 1 s), nomor(waktu + 2 s), ... that column `kolom` of `tabel`
// does not hold yet, found under the lock of that column.
QString ambil(Database& db, const QString& tabel, const QString& kolom, QDateTime waktu,
              const std::function<QString(const QDateTime&)>& nomor);

}  // namespace NomorUrut
