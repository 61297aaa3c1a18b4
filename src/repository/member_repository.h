#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "models/member_model.h"

// Reads and writes `members`. Stateless; failures throw DatabaseError (RecordError for a stored row
// that cannot be read).
class MemberRepository {
public:
    static MemberRepository& instance();

    // Every member ordered by name.
    QList<MemberModel> getAllMembers() const;
    // Members whose name or number contains the text as given (LIKE), ordered by name.
    QList<MemberModel> searchMember(const QString& text) const;
    // The stored member with this number, or nothing.
    std::optional<MemberModel> getMember(const QString& noWa) const;
    // True when a member with exactly this number is stored.
    bool exists(const QString& noWa) const;
    // A stored member whose number is the same WhatsApp number once normalised ("0813..." and
    // "+62813..."), or nothing; numbers without digits never match.
    std::optional<MemberModel> findSameNumber(const QString& noWa) const;
    // Inserts a new member; a number already stored fails (the stored member is never replaced).
    // Returns the new row id.
    qint64 insertMember(const MemberModel& member);
    // Writes the member over the row with its number; returns the rows changed.
    int updateMember(const MemberModel& member);
    // Returns the rows deleted; kasbon payments and sales naming the member stay.
    int deleteMember(const QString& noWa);

    // The number that names this member in Database::changedRowsSince() (the file's row id, the
    // server's hash of the number), or nothing.
    std::optional<qint64> rowId(const QString& noWa) const;

private:
    MemberRepository() = default;
};
