#include "modules/member/controller/member_controller.h"

#include <QtDebug>

#include "core/util/like_matcher.h"
#include "database/database_error.h"
#include "repository/member_repository.h"

MemberController& MemberController::instance() {
    static MemberController controller;
    return controller;
}

QString MemberController::duplicateNoWaMessage(const QString& noWa) {
    return QStringLiteral("Gagal! Nomor WA ") + noWa + QStringLiteral(" sudah terdaftar.");
}

const MemberModel* MemberController::findByNoWa(const QString& noWa) const {
    const auto it = m_indexByNoWa.constFind(noWa);
    return it == m_indexByNoWa.cend() ? nullptr : &m_members.at(*it);
}

void MemberController::setMembers(QList<MemberModel> members) {
    m_members = std::move(members);
    m_indexByNoWa.clear();
    m_indexByNoWa.reserve(m_members.size());
    for (qsizetype i = 0; i < m_members.size(); ++i)
        m_indexByNoWa.insert(m_members.at(i).noWa, i);
    Q_EMIT membersChanged();
}

const QList<MemberModel>& MemberController::allMembers() {
    auto& repository = MemberRepository::instance();
    const QString stamp = repository.changeStamp();
    if (stamp != m_allStamp || m_allStamp.isEmpty()) {
        QList<MemberModel> all = repository.getAllMembers();
        m_foldedNama.clear();
        m_foldedNoWa.clear();
        m_foldedNama.reserve(all.size());
        m_foldedNoWa.reserve(all.size());
        for (const MemberModel& m : all) {
            m_foldedNama << LikeMatcher::foldAscii(m.nama);
            m_foldedNoWa << LikeMatcher::foldAscii(m.noWa);
        }
        m_all = std::move(all);
        // Reading changes nothing, so the stamp taken before the read still describes the list.
        m_allStamp = stamp;
    }
    return m_all;
}

bool MemberController::loadMembers(QString* error) {
    try {
        setMembers(allMembers());
        return true;
    } catch (const DatabaseError& e) {
        m_allStamp.clear();
        return failed(e, error);
    }
}

bool MemberController::search(const QString& text, QString* error) {
    if (text.trimmed().isEmpty())
        return loadMembers(error);
    try {
        const QList<MemberModel>& all = allMembers();
        // The same LIKE "%text%" the database would run, over the folded copies made once per read.
        const LikeMatcher matcher(QLatin1Char('%') + text + QLatin1Char('%'));
        QList<MemberModel> found;
        for (qsizetype i = 0; i < all.size(); ++i) {
            if (matcher.matchesFolded(m_foldedNama.at(i)) || matcher.matchesFolded(m_foldedNoWa.at(i)))
                found.append(all.at(i));
        }
        setMembers(std::move(found));
        return true;
    } catch (const DatabaseError& e) {
        m_allStamp.clear();
        return failed(e, error);
    }
}

bool MemberController::insertMember(const MemberModel& member, QString* error) {
    try {
        auto& repository = MemberRepository::instance();
        if (repository.exists(member.noWa)) {
            if (error)
                *error = duplicateNoWaMessage(member.noWa);
            return false;
        }
        // The same customer written another way would be a second account with its own debt.
        if (const auto same = repository.findSameNumber(member.noWa)) {
            if (error)
                *error = QStringLiteral("Gagal! Nomor WA %1 sama dengan %2 milik %3.")
                             .arg(member.noWa, same->noWa, same->nama);
            return false;
        }
        repository.insertMember(member);
    } catch (const DatabaseError& e) {
        return failed(e, error);
    }
    loadMembers(error);
    return true;
}

bool MemberController::updateMember(const MemberModel& member, QString* error) {
    try {
        MemberRepository::instance().updateMember(member);
    } catch (const DatabaseError& e) {
        return failed(e, error);
    }
    loadMembers(error);
    return true;
}

bool MemberController::deleteMember(const QString& noWa, QString* error) {
    try {
        MemberRepository::instance().deleteMember(noWa);
    } catch (const DatabaseError& e) {
        return failed(e, error);
    }
    loadMembers(error);
    return true;
}

void MemberController::reset() {
    m_all.clear();
    m_foldedNama.clear();
    m_foldedNoWa.clear();
    m_allStamp.clear();
    setMembers({});
}
