#include "database/salinan_server.h"

#include <sqlite3.h>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>
#include <cmath>
#include <memory>

#include "database/database.h"
#include "database/database_file_check.h"
#include "database/database_helper.h"
#include "database/dialek.h"
#include "database/klien_pq.h"

namespace {

// Rows fetched from the server per round trip while a backup reads it.
constexpr int kBarisPerAmbil = 2000;
// Values per INSERT while a restore loads the server: one statement for many rows saves a round trip
// per row, and stays far below the server's limit of bound values per statement.
constexpr int kNilaiPerSisip = 8000;
// The server's own bookkeeping, not shop data: the schema's version stays what the program made.
const QString kTabelVersi = QStringLiteral("lumera_versi");

// A Qt SQL connection of its own, removed when it goes out of scope (after everything that used it).
class Sambungan {
public:
    explicit Sambungan(const QString& tag)
        : m_name(tag + QUuid::createUuid().toString(QUuid::WithoutBraces)) {}
    ~Sambungan() {
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            if (db.isValid())
                db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    Sambungan(const Sambungan&) = delete;
    Sambungan& operator=(const Sambungan&) = delete;
    const QString& name() const { return m_name; }
    QSqlDatabase db() const { return QSqlDatabase::database(m_name, false); }

private:
    QString m_name;
};

void jalankan(QSqlQuery& q, const QString& sql) {
    if (!q.exec(sql))
        throw DatabaseError(q.lastError().text());
}

void jalankan(QSqlQuery& q) {
    if (!q.exec())
        throw DatabaseError(q.lastError().text());
}

void siapkan(QSqlQuery& q, const QString& sql) {
    if (!q.prepare(sql))
        throw DatabaseError(q.lastError().text());
}

QSqlDatabase bukaFile(const Sambungan& s, const QString& path, bool hanyaBaca) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), s.name());
    db.setDatabaseName(path);
    if (hanyaBaca)
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (!db.open())
        throw DatabaseError(
            QStringLiteral("File tidak dapat dibuka sebagai database (%1).").arg(db.lastError().text()));
    return db;
}

// The file's tables in creation order, each with its columns in their order.
QList<std::pair<QString, QStringList>> tabelFile(QSqlDatabase& db) {
    QSqlQuery q(db);
    jalankan(q, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                               "'sqlite\\_%' ESCAPE '\\' ORDER BY rowid"));
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    QList<std::pair<QString, QStringList>> out;
    for (const QString& name : names) {
        // The name is the file's own table, quoted as an identifier.
        jalankan(q, QStringLiteral("PRAGMA table_info(\"%1\")").arg(QString(name).replace('"', "\"\"")));
        QStringList columns;
        while (q.next())
            columns << q.value(1).toString();
        out.append({name, columns});
    }
    return out;
}

// The server's shop tables with their columns, and the counter of each table whose id the server
// hands out.
struct SkemaServer {
    QHash<QString, QStringList> kolom;
    QHash<QString, QHash<QString, QString>> jenis;  // table -> column -> the server's type name
    QHash<QString, QString> urutan;                 // table -> its id's sequence
};

SkemaServer skemaServer(QSqlDatabase& db) {
    SkemaServer out;
    QSqlQuery q(db);
    jalankan(q, QStringLiteral(
                    "SELECT c.table_name, c.column_name, c.data_type FROM information_schema.columns c JOIN "
                    "information_schema.tables t ON t.table_schema = c.table_schema AND t.table_name = "
                    "c.table_name WHERE c.table_schema = current_schema() AND t.table_type = 'BASE TABLE' "
                    "ORDER BY c.table_name, c.ordinal_position"));
    while (q.next()) {
        const QString tabel = q.value(0).toString();
        if (tabel != kTabelVersi) {
            out.kolom[tabel] << q.value(1).toString();
            out.jenis[tabel].insert(q.value(1).toString(), q.value(2).toString());
        }
    }
    jalankan(q,
             QStringLiteral("SELECT table_name, pg_get_serial_sequence(quote_ident(table_name), 'id') FROM "
                            "information_schema.columns WHERE table_schema = current_schema() AND "
                            "column_name = 'id' AND is_identity = 'YES'"));
    while (q.next())
        out.urutan.insert(q.value(0).toString(), q.value(1).toString());
    return out;
}

QString daftar(const QStringList& kolom) {
    return kolom.join(QStringLiteral(", "));
}

QString tanda(int kolom) {
    QStringList marks;
    for (int i = 0; i < kolom; ++i)
        marks << QStringLiteral("?");
    return QLatin1Char('(') + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
}

void laporkan(const DatabaseCopy::Progress& progress, qint64 done, qint64 total) {
    if (progress)
        progress(done, std::max(done, total));
}

// ---- COPY: the server's own bulk form, a text line per row ------------------------------------------

// How the server keeps a column, as far as the copy needs to know.
enum class Jenis { Bulat, Pecahan, Angka, Biner, Teks };

Jenis jenisDari(const QString& dataType) {
    if (dataType == QLatin1String("bigint") || dataType == QLatin1String("integer") ||
        dataType == QLatin1String("smallint"))
        return Jenis::Bulat;
    if (dataType == QLatin1String("double precision") || dataType == QLatin1String("real"))
        return Jenis::Pecahan;
    if (dataType == QLatin1String("numeric"))
        return Jenis::Angka;
    if (dataType == QLatin1String("bytea"))
        return Jenis::Biner;
    return Jenis::Teks;
}

QList<Jenis> jenisKolom(const SkemaServer& skema, const QString& tabel, const QStringList& kolom) {
    QList<Jenis> out;
    const QHash<QString, QString> jenis = skema.jenis.value(tabel);
    for (const QString& k : kolom)
        out << jenisDari(jenis.value(k));
    return out;
}

// A text as one field of a COPY line: its separators and the escape sign itself are escaped.
void tambahTeks(QByteArray& line, const char* data, int size) {
    for (int i = 0; i < size; ++i) {
        const char ch = data[i];
        switch (ch) {
            case '\\':
                line += "\\\\";
                break;
            case '\t':
                line += "\\t";
                break;
            case '\n':
                line += "\\n";
                break;
            case '\r':
                line += "\\r";
                break;
            default:
                line += ch;
        }
    }
}

// One cell of the file as the server reads it into a column of its kind: the value the driver's bound
// form gave before, exactly (reals to 17 digits, which read back as the very same double).
void tambahSel(QByteArray& line, sqlite3_stmt* st, int c, Jenis jenis) {
    switch (sqlite3_column_type(st, c)) {
        case SQLITE_NULL:
            line += "\\N";
            break;
        case SQLITE_INTEGER:
            line += QByteArray::number(sqlite3_column_int64(st, c));
            break;
        case SQLITE_FLOAT: {
            const double d = sqlite3_column_double(st, c);
            // A whole-number column of a loosely typed file may hold a real: the server's cast of a bound
            // number rounds half away from zero, and so does this. Out of range, the server refuses it.
            if (jenis == Jenis::Bulat && std::isfinite(d) && std::fabs(d) < 9.2e18)
                line += QByteArray::number(qint64(std::llround(d)));
            else
                line += QByteArray::number(d, 'g', 17);
            break;
        }
        case SQLITE_BLOB: {
            const auto* data = static_cast<const char*>(sqlite3_column_blob(st, c));
            const int size = sqlite3_column_bytes(st, c);
            if (jenis == Jenis::Biner)
                line += "\\\\x" + QByteArray(data, size).toHex();
            else
                tambahTeks(line, data, size);
            break;
        }
        default:
            tambahTeks(line, reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                       sqlite3_column_bytes(st, c));
    }
}

// A table's rows of the file into the server's table through COPY, inside the transaction the
// connection is in. `maju` hears of every batch of rows sent.
void salinMasuk(const KlienPq& pq, void* conn, sqlite3* fh, const QString& nama, const QStringList& kolom,
                const QList<Jenis>& jenis, const std::function<void(int)>& maju) {
    sqlite3_stmt* st = nullptr;
    const QByteArray pilih =
        QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(daftar(kolom), nama).toUtf8();
    if (sqlite3_prepare_v2(fh, pilih.constData(), -1, &st, nullptr) != SQLITE_OK)
        throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(fh)));
    pq.habiskan(conn);
    void* mulai = pq.exec(conn, QStringLiteral("COPY %1 (%2) FROM STDIN").arg(nama, daftar(kolom)).toUtf8());
    if (pq.resultStatus(mulai) != KlienPq::SalinMasuk) {
        const QString pesan = pq.pesan(conn, mulai);
        pq.clear(mulai);
        sqlite3_finalize(st);
        pq.habiskan(conn);
        throw DatabaseError(
            QStringLiteral("Baris tabel %1 tidak dapat dimuat ke server: %2").arg(nama, pesan));
    }
    pq.clear(mulai);

    QString gagal;
    QByteArray buffer;
    int rows = 0;
    auto kirim = [&] {
        if (gagal.isEmpty() && !buffer.isEmpty() &&
            pq.putCopyData(conn, buffer.constData(), int(buffer.size())) != 1)
            gagal = pq.pesan(conn, nullptr);
        buffer.clear();
        maju(std::exchange(rows, 0));
    };
    const int columns = int(kolom.size());
    int rc;
    while (gagal.isEmpty() && (rc = sqlite3_step(st)) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
            if (c)
                buffer += '\t';
            tambahSel(buffer, st, c, jenis.at(c));
        }
        buffer += '\n';
        ++rows;
        if (buffer.size() >= (1 << 20))
            kirim();
    }
    if (gagal.isEmpty() && rc != SQLITE_DONE)
        gagal = QString::fromUtf8(sqlite3_errmsg(fh));
    sqlite3_finalize(st);
    kirim();
    // A copy that failed on this side is ended with an error, so the server keeps none of it.
    const QByteArray sebab = gagal.toUtf8();
    pq.putCopyEnd(conn, gagal.isEmpty() ? nullptr : sebab.constData());
    QString pesanServer;
    while (void* r = pq.getResult(conn)) {
        if (pq.resultStatus(r) != KlienPq::PerintahOk && pesanServer.isEmpty())
            pesanServer = pq.pesan(conn, r);
        pq.clear(r);
    }
    if (!pesanServer.isEmpty() || !gagal.isEmpty())
        throw DatabaseError(QStringLiteral("Baris tabel %1 tidak dapat dimuat ke server: %2")
                                .arg(nama, pesanServer.isEmpty() ? gagal : pesanServer));
}

// One field of a COPY line read back: the escapes undone (the server writes only these).
QByteArray teksAsli(const char* data, int size) {
    QByteArray out;
    out.reserve(size);
    for (int i = 0; i < size; ++i) {
        if (data[i] != '\\' || i + 1 == size) {
            out += data[i];
            continue;
        }
        switch (const char next = data[++i]) {
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'v':
                out += '\v';
                break;
            default:
                out += next;
        }
    }
    return out;
}

// A cell of the server bound into the file's insert as the driver would have given it: whole numbers
// as integers, reals as doubles, an exact NUMERIC as a whole number when it is one.
void ikatSel(sqlite3_stmt* ins, int index, const char* data, int size, Jenis jenis) {
    if (size == 2 && data[0] == '\\' && data[1] == 'N') {
        sqlite3_bind_null(ins, index);
        return;
    }
    const QByteArray teks = teksAsli(data, size);
    switch (jenis) {
        case Jenis::Bulat:
            sqlite3_bind_int64(ins, index, teks.toLongLong());
            return;
        case Jenis::Pecahan:
            sqlite3_bind_double(ins, index, std::strtod(teks.constData(), nullptr));
            return;
        case Jenis::Angka: {
            const QVariant v = Database::seragam(QString::fromLatin1(teks), QMetaType::Double);
            if (v.metaType().id() == QMetaType::LongLong)
                sqlite3_bind_int64(ins, index, v.toLongLong());
            else
                sqlite3_bind_double(ins, index, v.toDouble());
            return;
        }
        case Jenis::Biner: {
            const QByteArray bytes = QByteArray::fromHex(teks.startsWith("\\x") ? teks.mid(2) : teks);
            sqlite3_bind_blob(ins, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
            return;
        }
        case Jenis::Teks:
            sqlite3_bind_text(ins, index, teks.constData(), int(teks.size()), SQLITE_TRANSIENT);
            return;
    }
}

// A table of the server into the file's table through COPY, in the snapshot the connection reads.
void salinKeluar(const KlienPq& pq, void* conn, sqlite3* fh, const QString& nama, const QStringList& kolom,
                 const QList<Jenis>& jenis, const std::function<void(int)>& maju) {
    sqlite3_stmt* ins = nullptr;
    const QByteArray sisip = QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
                                 .arg(nama, daftar(kolom), tanda(kolom.size()))
                                 .toUtf8();
    if (sqlite3_prepare_v2(fh, sisip.constData(), -1, &ins, nullptr) != SQLITE_OK)
        throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(fh)));
    pq.habiskan(conn);
    void* mulai = pq.exec(conn, QStringLiteral("COPY %1 (%2) TO STDOUT").arg(nama, daftar(kolom)).toUtf8());
    if (pq.resultStatus(mulai) != KlienPq::SalinKeluar) {
        const QString pesan = pq.pesan(conn, mulai);
        pq.clear(mulai);
        sqlite3_finalize(ins);
        pq.habiskan(conn);
        throw DatabaseError(pesan);
    }
    pq.clear(mulai);

    QString gagal;
    int rows = 0;
    const int columns = int(kolom.size());
    for (;;) {
        char* line = nullptr;
        const int size = pq.getCopyData(conn, &line, 0);
        if (size < 0)
            break;  // -1: the copy is over; -2: the server's message follows in its result
        if (gagal.isEmpty()) {
            // One row a line, its fields separated by tabs (an escaped tab is never a bare one).
            int start = 0, c = 0;
            const int end = line[size - 1] == '\n' ? size - 1 : size;
            for (int i = 0; i <= end && c < columns; ++i) {
                if (i == end || line[i] == '\t') {
                    ikatSel(ins, c + 1, line + start, i - start, jenis.at(c));
                    ++c;
                    start = i + 1;
                }
            }
            if (c != columns)
                gagal = QStringLiteral("Baris tabel %1 dari server tidak utuh.").arg(nama);
            else if (sqlite3_step(ins) != SQLITE_DONE)
                gagal = QString::fromUtf8(sqlite3_errmsg(fh));
            sqlite3_reset(ins);
        }
        pq.freeMem(line);
        if (++rows == kBarisPerAmbil)
            maju(std::exchange(rows, 0));
    }
    maju(rows);
    sqlite3_finalize(ins);
    QString pesanServer;
    while (void* r = pq.getResult(conn)) {
        if (pq.resultStatus(r) != KlienPq::PerintahOk && pesanServer.isEmpty())
            pesanServer = pq.pesan(conn, r);
        pq.clear(r);
    }
    if (!pesanServer.isEmpty())
        throw DatabaseError(pesanServer);
    if (!gagal.isEmpty())
        throw DatabaseError(gagal);
}

void salinKeFile(const QString& temp, const DatabaseCopy::Progress& progress) {
    Sambungan server(QStringLiteral("lumera-backup-server-"));
    DatabaseHelper::bukaServer(server.name(), true);
    Sambungan file(QStringLiteral("lumera-backup-file-"));
    QSqlDatabase fdb = bukaFile(file, temp, false);
    {
        // The file is a temporary until it is checked and renamed: no journal is worth its writes.
        QSqlQuery q(fdb);
        jalankan(q, QStringLiteral("PRAGMA journal_mode=OFF"));
        jalankan(q, QStringLiteral("PRAGMA synchronous=OFF"));
        Database berkas(file.name());
        DatabaseHelper::bentukFileKosong(berkas);
    }
    const QList<std::pair<QString, QStringList>> tabel = tabelFile(fdb);
    // The rows arrive as they were stored, not as new writes: the closed-shift rules would refuse the
    // counts of a closed shift. The lookup indexes are built once the rows are in, a fraction of the
    // cost of keeping them up to date row by row. Both come back after, in the very words they were
    // given.
    QList<std::pair<QString, QString>> aturan;
    {
        QSqlQuery q(fdb);
        jalankan(q, QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE type IN ('trigger', "
                                   "'index') AND sql IS NOT NULL ORDER BY rowid"));
        QStringList jenis;
        while (q.next()) {
            jenis << q.value(0).toString();
            aturan.append({q.value(1).toString(), q.value(2).toString()});
        }
        for (int i = 0; i < aturan.size(); ++i)
            jalankan(q, QStringLiteral("DROP %1 \"%2\"").arg(jenis.at(i).toUpper(), aturan.at(i).first));
    }

    QSqlDatabase sdb = server.db();
    QSqlQuery s(sdb);
    s.setForwardOnly(true);
    // One snapshot for every table: the file is the server as it stood at one moment, whatever the
    // tills commit meanwhile.
    jalankan(s, Dialek::mulaiBaca(Mesin::PostgreSQL));
    // Every real as its shortest text that reads back as the very same double, whatever the server's
    // own setting.
    jalankan(s, QStringLiteral("SET LOCAL extra_float_digits = 3"));
    const SkemaServer skema = skemaServer(sdb);
    qint64 total = 0;
    {
        // Counted in the same snapshot, so the progress ends where the copy does.
        QStringList counts;
        for (const auto& [nama, kolomFile] : tabel) {
            if (skema.kolom.contains(nama))
                counts << QStringLiteral("(SELECT count(*) FROM %1)").arg(nama);
        }
        QSqlQuery q(sdb);
        if (!counts.isEmpty()) {
            jalankan(q, QStringLiteral("SELECT ") + counts.join(QStringLiteral(" + ")));
            if (q.next())
                total = q.value(0).toLongLong();
        }
    }
    qint64 done = 0;
    laporkan(progress, 0, total);

    if (!fdb.transaction())
        throw DatabaseError(fdb.lastError().text());
    // COPY when libpq can be reached: the server's rows come as text lines, far cheaper than a QVariant
    // per cell through the driver. The driver's cursor stays as the way when it cannot.
    const KlienPq* pq = KlienPq::muat();
    void* conn = KlienPq::sambungan(sdb);
    sqlite3* fh = Database::sqliteHandle(fdb);
    QSqlQuery ins(fdb);
    for (const auto& [nama, kolomFile] : tabel) {
        const QStringList kolomServer = skema.kolom.value(nama);
        QStringList kolom;
        for (const QString& k : kolomFile) {
            if (kolomServer.contains(k))
                kolom << k;
        }
        if (kolom.isEmpty())
            continue;
        if (pq && conn && fh) {
            salinKeluar(*pq, conn, fh, nama, kolom, jenisKolom(skema, nama, kolom), [&](int rows) {
                done += rows;
                laporkan(progress, done, total);
            });
            continue;
        }
        siapkan(
            ins,
            QStringLiteral("INSERT INTO %1 (%2) VALUES %3").arg(nama, daftar(kolom), tanda(kolom.size())));
        jalankan(s, QStringLiteral("DECLARE salinan NO SCROLL CURSOR FOR SELECT %1 FROM %2")
                        .arg(daftar(kolom), nama));
        const QString ambil = QStringLiteral("FETCH FORWARD %1 FROM salinan").arg(kBarisPerAmbil);
        for (;;) {
            jalankan(s, ambil);
            const QSqlRecord record = s.record();
            int rows = 0;
            while (s.next()) {
                for (int i = 0; i < kolom.size(); ++i)
                    ins.bindValue(i, Database::seragam(s.value(i), record.field(i).metaType().id()));
                jalankan(ins);
                ++rows;
            }
            if (rows == 0)
                break;
            done += rows;
            laporkan(progress, done, total);
        }
        jalankan(s, QStringLiteral("CLOSE salinan"));
    }
    ins = QSqlQuery();

    // The file never hands out an id again once used, nor does the server: the file's counters start
    // where the server's stand, also past rows deleted at the end of a table.
    QSqlQuery last(sdb);
    QSqlQuery seq(fdb);
    for (auto it = skema.urutan.cbegin(); it != skema.urutan.cend(); ++it) {
        siapkan(last, QStringLiteral("SELECT pg_sequence_last_value(CAST(? AS regclass))"));
        last.addBindValue(it.value());
        jalankan(last);
        const qint64 value = last.next() ? last.value(0).toLongLong() : 0;
        if (value <= 0)
            continue;
        siapkan(seq, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"));
        seq.addBindValue(it.key());
        jalankan(seq);
        if (!seq.next())
            continue;
        siapkan(seq, QStringLiteral("UPDATE sqlite_sequence SET seq = max(seq, ?) WHERE name = ?"));
        seq.addBindValue(value);
        seq.addBindValue(it.key());
        jalankan(seq);
        if (seq.numRowsAffected() == 0) {
            siapkan(seq, QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)"));
            seq.addBindValue(it.key());
            seq.addBindValue(value);
            jalankan(seq);
        }
    }
    for (const auto& [nama, sql] : aturan)
        jalankan(seq, sql);
    seq = QSqlQuery();
    if (!fdb.commit())
        throw DatabaseError(fdb.lastError().text());
    jalankan(s, QStringLiteral("COMMIT"));
    laporkan(progress, done, done);
}

void muatKeServer(QSqlDatabase& fdb, QSqlDatabase& sdb, const DatabaseCopy::Progress& progress) {
    const QList<std::pair<QString, QStringList>> tabel = tabelFile(fdb);
    QSqlQuery s(sdb);
    jalankan(s, Dialek::mulaiTulis(Mesin::PostgreSQL));
    const SkemaServer skema = skemaServer(sdb);

    // Every row of the file must find its place: a table or column the server lacks would lose data.
    QSqlQuery f(fdb);
    f.setForwardOnly(true);
    qint64 total = 0;
    for (const auto& [nama, kolom] : tabel) {
        if (!skema.kolom.contains(nama))
            throw DatabaseError(QStringLiteral("Tabel %1 dari file tidak ada di server.").arg(nama));
        for (const QString& k : kolom) {
            if (!skema.kolom.value(nama).contains(k))
                throw DatabaseError(
                    QStringLiteral("Kolom %1.%2 dari file tidak ada di server.").arg(nama, k));
        }
        jalankan(f, QStringLiteral("SELECT count(*) FROM %1").arg(nama));
        if (f.next())
            total += f.value(0).toLongLong();
    }
    qint64 done = 0;
    laporkan(progress, 0, total);

    // The shop's data goes whole: a table the file does not have (an older file) ends up empty, as it
    // would be after the file engine opened that file. TRUNCATE is undone by a rollback like any write.
    QStringList semua = skema.kolom.keys();
    semua.sort();
    if (!semua.isEmpty())
        jalankan(s, QStringLiteral("TRUNCATE %1").arg(daftar(semua)));
    // The rows arrive as they were stored, not as new writes: the closed-shift rules would refuse the
    // counts of a closed shift, and the id rule would move a counter per row. Both are back on before
    // the commit, so no other connection ever sees a table without them.
    for (const QString& nama : semua)
        jalankan(s, QStringLiteral("ALTER TABLE %1 DISABLE TRIGGER USER").arg(nama));
    // The lookup indexes (not those of a key, which the rows are checked against) are built again once
    // the rows are in: far cheaper than keeping them up to date row by row. A rollback brings them back.
    QStringList namaIndeks;
    QStringList indeks;
    jalankan(s, QStringLiteral("SELECT i.indexname, i.indexdef FROM pg_indexes i WHERE i.schemaname = "
                               "current_schema() AND NOT EXISTS (SELECT 1 FROM pg_constraint c WHERE "
                               "c.conindid = CAST(quote_ident(i.indexname) AS regclass))"));
    while (s.next()) {
        namaIndeks << s.value(0).toString();
        indeks << s.value(1).toString();
    }
    for (const QString& nama : namaIndeks)
        jalankan(s, QStringLiteral("DROP INDEX %1").arg(nama));

    // COPY when libpq can be reached (the server's own bulk load, several times faster than inserts of
    // bound values); multi-row inserts through the driver when it cannot.
    const KlienPq* pq = KlienPq::muat();
    void* conn = KlienPq::sambungan(sdb);
    sqlite3* fh = Database::sqliteHandle(fdb);
    QSqlQuery ins(sdb);
    for (const auto& [nama, kolom] : tabel) {
        if (kolom.isEmpty())
            continue;
        if (pq && conn && fh) {
            salinMasuk(*pq, conn, fh, nama, kolom, jenisKolom(skema, nama, kolom), [&](int rows) {
                done += rows;
                laporkan(progress, done, total);
            });
            continue;
        }
        const int perSisip = std::max(1, kNilaiPerSisip / int(kolom.size()));
        const QString awal = QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(nama, daftar(kolom));
        const QString satu = tanda(kolom.size());
        QStringList penuh;
        for (int i = 0; i < perSisip; ++i)
            penuh << satu;
        const QString sisipPenuh = awal + penuh.join(QStringLiteral(", "));
        bool siapPenuh = false;

        jalankan(f, QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(daftar(kolom), nama));
        QVariantList nilai;
        nilai.reserve(perSisip * kolom.size());
        int rows = 0;
        auto kirim = [&] {
            if (rows == 0)
                return;
            if (rows == perSisip) {
                if (!siapPenuh)
                    siapkan(ins, sisipPenuh);
                siapPenuh = true;
            } else {
                QStringList sebagian;
                for (int i = 0; i < rows; ++i)
                    sebagian << satu;
                siapkan(ins, awal + sebagian.join(QStringLiteral(", ")));
                siapPenuh = false;
            }
            for (int i = 0; i < nilai.size(); ++i)
                ins.bindValue(i, nilai.at(i));
            if (!ins.exec())
                throw DatabaseError(QStringLiteral("Baris tabel %1 tidak dapat dimuat ke server: %2")
                                        .arg(nama, ins.lastError().databaseText()));
            done += rows;
            laporkan(progress, done, total);
            nilai.clear();
            rows = 0;
        };
        while (f.next()) {
            for (int i = 0; i < kolom.size(); ++i)
                nilai << f.value(i);
            if (++rows == perSisip)
                kirim();
        }
        kirim();
    }
    ins = QSqlQuery();

    // The counters go past every id loaded, and past what the file's own counter had handed out.
    QHash<QString, qint64> counterFile;
    jalankan(f, QStringLiteral("SELECT name, seq FROM sqlite_sequence"));
    while (f.next())
        counterFile.insert(f.value(0).toString(), f.value(1).toLongLong());
    QSqlQuery q(sdb);
    for (auto it = skema.urutan.cbegin(); it != skema.urutan.cend(); ++it) {
        jalankan(q, QStringLiteral("SELECT COALESCE(max(id), 0) FROM %1").arg(it.key()));
        const qint64 terbesar = std::max(q.next() ? q.value(0).toLongLong() : 0, counterFile.value(it.key()));
        if (terbesar > 0) {
            siapkan(q, QStringLiteral("SELECT setval(CAST(? AS regclass), ?)"));
            q.addBindValue(it.value());
            q.addBindValue(terbesar);
        } else {
            siapkan(q, QStringLiteral("SELECT setval(CAST(? AS regclass), 1, false)"));
            q.addBindValue(it.value());
        }
        jalankan(q);
    }
    for (const QString& sql : indeks)
        jalankan(s, sql);
    for (const QString& nama : semua)
        jalankan(s, QStringLiteral("ALTER TABLE %1 ENABLE TRIGGER USER").arg(nama));
    jalankan(s, QStringLiteral("COMMIT"));
    laporkan(progress, done, done);
}

}  // namespace

namespace SalinanServer {

QString keFile(const QString& target, const DatabaseCopy::Progress& progress) {
    const QString temp = DatabaseCopy::tempPathBeside(target, QStringLiteral("backup"));
    QString error;
    try {
        salinKeFile(temp, progress);
    } catch (const DatabaseError& e) {
        error = QStringLiteral("Data server tidak dapat disalin: ") + e.message();
    }
    if (error.isEmpty())
        error = DatabaseFileCheck::check(temp);
    if (error.isEmpty() && !DatabaseCopy::syncFile(temp))
        error = QStringLiteral("Salinan tidak dapat disimpan ke disk.");
    if (error.isEmpty())
        error = DatabaseCopy::replaceFile(temp, target);
    DatabaseCopy::removeWithCompanions(temp);
    return error;
}

QString dariFile(const QString& source, const DatabaseCopy::Progress& progress) {
    try {
        Sambungan file(QStringLiteral("lumera-restore-file-"));
        QSqlDatabase fdb = bukaFile(file, source, true);
        Sambungan server(QStringLiteral("lumera-restore-server-"));
        DatabaseHelper::bukaServer(server.name(), false);
        QSqlDatabase sdb = server.db();
        try {
            muatKeServer(fdb, sdb, progress);
        } catch (const DatabaseError&) {
            // The server undoes the whole load; closing the connection would too.
            QSqlQuery(sdb).exec(QStringLiteral("ROLLBACK"));
            throw;
        }
    } catch (const DatabaseError& e) {
        return e.message();
    }
    return {};
}

}  // namespace SalinanServer
