#include "repository/member_repository.h"

#include "core/util/format.h"
#include "database/database_helper.h"
#include "database/dialek.h"
#include "database/read_worker.h"

namespace {

const QString kTable = QStringLiteral("members");

Database& db() {
    return DatabaseHelper::instance().database();
}

QList<MemberModel> toModels(const QList<QVariantMap>& rows) {
    QList<MemberModel> list;
    list.reserve(rows.size());
    for (const QVariantMap& row : rows)
        list.append(MemberModel::fromMap(row));
    return list;
}

}  // namespace

MemberRepository& MemberRepository::instance() {
    static MemberRepository repository;
    return repository;
}

QList<MemberModel> MemberRepository::getAllMembers() const {
    // 20 000 members are decoded straight from the statement, without a map per row. On the read
    // worker's thread (the cashier's first read) through its own connection.
    QList<MemberModel> list;
    ReadWorker::database().forEachRow(
        QStringLiteral("SELECT ") + MemberModel::columns().join(QStringLiteral(", ")) +
            QStringLiteral(" FROM members ORDER BY nama ASC"),
        {}, [&list](const Database::Row& row) { list.append(MemberModel::fromRow(row)); });
    // Kept for the whole session: without the room the list grew into as it was read.
    list.squeeze();
    return list;
}

QList<MemberModel> MemberRepository::searchMember(const QString& text) const {
    const QString pattern = QLatin1Char('%') + text + QLatin1Char('%');
    // ASCII letters match in either case, on the server as on the file.
    const Mesin mesin = db().mesin();
    return toModels(db().query(kTable,
                               Dialek::miripTanpaKapitalPolos(mesin, QStringLiteral("nama")) +
                                   QStringLiteral(" OR ") +
                                   Dialek::miripTanpaKapitalPolos(mesin, QStringLiteral("no_wa")),
                               {pattern, pattern}, QStringLiteral("nama ASC")));
}

std::optional<MemberModel> MemberRepository::getMember(const QString& noWa) const {
    const auto rows = db().query(kTable, QStringLiteral("no_wa = ?"), {noWa}, {}, 1);
    if (rows.isEmpty())
        return std::nullopt;
    return MemberModel::fromMap(rows.first());
}

bool MemberRepository::exists(const QString& noWa) const {
    return !db().query(kTable, QStringLiteral("no_wa = ?"), {noWa}, {}, 1, {QStringLiteral("no_wa")})
                .isEmpty();
}

std::optional<MemberModel> MemberRepository::findSameNumber(const QString& noWa) const {
    const QString wanted = Format::normalizePhone(noWa);
    if (wanted.isEmpty())
        return std::nullopt;
    // Stored numbers are free text, so each is normalised here; this runs once per new member.
    for (const QVariantMap& row : db().query(kTable, {}, {}, {}, -1, {QStringLiteral("no_wa")})) {
        if (Format::normalizePhone(row.value(QStringLiteral("no_wa")).toString()) == wanted)
            return getMember(row.value(QStringLiteral("no_wa")).toString());
    }
    return std::nullopt;
}

qint64 MemberRepository::insertMember(const MemberModel& member) {
    // A plain insert: the primary key refuses a stored number instead of replacing its totals.
    return db().insert(kTable, member.toMap());
}

int MemberRepository::updateMember(const MemberModel& member) {
    // Only the profile is edited here. Totals, points, kasbon, limit and creation time move through
    // sales and credit payments, so a copy read earlier must never write them back.
    QVariantMap values = member.toMap();
    for (const char* kept : {"total_belanja", "poin", "kasbon", "limit_kasbon", "created_at"})
        values.remove(QLatin1String(kept));
    return db().update(kTable, values, QStringLiteral("no_wa = ?"), {member.noWa});
}

int MemberRepository::deleteMember(const QString& noWa) {
    return db().remove(kTable, QStringLiteral("no_wa = ?"), {noWa});
}

std::optional<qint64> MemberRepository::rowId(const QString& noWa) const {
    const QVariant id = db().scalar(QStringLiteral("SELECT %1 FROM members WHERE no_wa = ?")
                                        .arg(Dialek::nomorBaris(db().mesin(), QStringLiteral("no_wa"))),
                                    {noWa});
    if (!id.isValid())
        return std::nullopt;
    return id.toLongLong();
}
