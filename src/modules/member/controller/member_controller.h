#pragma once

#include <QList>
#include <QObject>

#include "core/util/tabel_posisi.h"
#include "database/database.h"
#include "models/member_model.h"

// The one member list that the members, kasbon and cashier pages share; whichever page loads last
// sets it. Operations never throw: a failure answers false and, when asked, hands back the message.
class MemberController : public QObject {
    Q_OBJECT
public:
    static MemberController& instance();

    const QList<MemberModel>& members() const { return m_members; }
    // The member with this number in the current list, or nullptr (constant time).
    const MemberModel* findByNoWa(const QString& noWa) const;

    // Replaces the list with every member ordered by name.
    bool loadMembers(QString* error = nullptr);
    // True once every member has been read (and kept since).
    bool membersLoaded() const { return m_allLoaded; }
    // Takes in every member read elsewhere (on the read worker's connection) after the main
    // connection stood at `mark`, then reads in the program's own writes since, as loadMembers() does.
    bool adoptMembers(QList<MemberModel> all, const Database::Mark& mark, QString* error = nullptr);
    // Blank text loads every member; other text (untrimmed) narrows to names or numbers holding it,
    // with the rule of SQL LIKE '%text%' (ASCII letters in any case, "%" and "_" as wildcards).
    bool search(const QString& text, QString* error = nullptr);
    // A number already stored is refused with "Gagal! Nomor WA <no> sudah terdaftar." and the stored
    // member (totals, points, kasbon, limit) stays as it was. Then reloads the list.
    bool insertMember(const MemberModel& member, QString* error = nullptr);
    // Writes the member by its number, then reloads the list.
    bool updateMember(const MemberModel& member, QString* error = nullptr);
    bool deleteMember(const QString& noWa, QString* error = nullptr);
    // Re-reads one member (after a sale moved its totals, points or kasbon) and puts it in place in
    // the kept list and the list on show, instead of reading all members again.
    bool refreshMember(const QString& noWa, QString* error = nullptr);
    // How many times every member was read from the file (tests watch it).
    int memberReads() const { return m_memberReads; }

    // Empties the list, as at the start of a run.
    void reset();
    // Takes in what other connections changed in the members table, as the server announced it: the
    // kept list is read again when a member changed, and the list on show follows it unless it is a
    // search's. Runs by itself when such an announcement arrives; nothing while no list is kept or a
    // transaction is open.
    void ikutiKoneksiLain();

    static QString duplicateNoWaMessage(const QString& noWa);

Q_SIGNALS:
    // The list was replaced.
    void membersChanged();

private:
    MemberController();
    // samePlaces: every member on show keeps its position (only figures changed).
    void setMembers(QList<MemberModel> members, bool samePlaces = false);
    // Every member ordered by name, read again only when the members table may have changed since the
    // last read: a search on each keystroke over 20 000 members then filters in memory.
    const QList<MemberModel>& allMembers();
    void keepAll(QList<MemberModel> all, const Database::Mark& mark);

    // The position in m_members of the member with this number, or -1.
    qsizetype positionOf(const QString& noWa) const;

    QList<MemberModel> m_members;
    QList<MemberModel> m_all;
    bool m_allLoaded = false;
    Database::Mark m_allMark;
    int m_memberReads = 0;
    // Positions in m_members placed by the hash of their number.
    TabelPosisi m_positionByNoWa;
};
