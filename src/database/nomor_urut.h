#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

class Database;

// The next free reference number of a kind (a sale's or a purchase's invoice, a kasbon payment, a
// supplier payment, a drawer's Z number), taken inside the writer's own transaction. On the file the
// write lock already lets one writer at a time look for the free number. On a server two tills could
// both find the same number free, and the second to commit would fail on the unique key and lose its
// sale; so the search runs under a lock that the transaction holds to its end: the next writer waits,
// then sees the number taken and moves on.
//
// Where several tills share a server, each may have a short code of its own (the till_code setting).
// It goes into the number ("N-A-250303140509"), so two tills can never draw the same one, and the lock
// is that till's alone: till B never waits for till A's sale to commit, while two sales on till A in
// one second still take consecutive numbers. Without a code, and always on the file, where one till
// runs, numbers keep their one-till form and one lock serves the kind.
namespace NomorUrut {

// Every other writer that takes a number of `jenis` waits until this transaction ends. Call it inside
// the transaction, before reading the numbers already taken.
void kunci(Database& db, const QString& jenis);

// The series this till draws from: its code on a server, empty where numbers keep the one-till form.
QString seri(const Database& db);

// A number's prefix within a series: "N-" stays "N-" without one, becomes "N-A-" in series "A".
QString awalan(const QString& jenis, const QString& seri);

// The first of nomor(waktu), nomor(waktu + langkah), nomor(waktu + 2 langkah), ... that column `kolom`
// of `tabel` does not hold yet, found under the lock of that column's series.
QString ambil(Database& db, const QString& tabel, const QString& kolom, const QString& seri, QDateTime waktu,
              const std::function<QString(const QDateTime&)>& nomor, qint64 langkahMs = 1000);
// The same in the one-till series.
QString ambil(Database& db, const QString& tabel, const QString& kolom, QDateTime waktu,
              const std::function<QString(const QDateTime&)>& nomor);

}  // namespace NomorUrut
