#include "modules/member/controller/member_controller.h"

#include <QtDebug>

#include "database/database_error.h"
#include "repository/member_repository.h"

namespace {

bool fail(const DatabaseError& e, QString* error) {
    qWarning().noquote() << "Error:" << e.message();
    if (error)
        *error = e.message();
    return false;
}

}  // namespace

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

bool MemberController::loadMembers(QString* error) {
    try {
        setMembers(MemberRepository::instance().getAllMembers());
        return true;
    } catch (const DatabaseError& e) {
        return fail(e, error);
    }
}

bool MemberController::search(const QString& text, QString* error) {
    if (text.trimmed().isEmpty())
        return loadMembers(error);
    try {
        setMembers(MemberRepository::instance().searchMember(text));
        return true;
    } catch (const DatabaseError& e) {
        return fail(e, error);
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
        repository.insertMember(member);
    } catch (const DatabaseError& e) {
        return fail(e, error);
    }
    loadMembers(error);
    return true;
}

bool MemberController::updateMember(const MemberModel& member, QString* error) {
    try {
        MemberRepository::instance().updateMember(member);
    } catch (const DatabaseError& e) {
        return fail(e, error);
    }
    loadMembers(error);
    return true;
}

bool MemberController::deleteMember(const QString& noWa, QString* error) {
    try {
        MemberRepository::instance().deleteMember(noWa);
    } catch (const DatabaseError& e) {
        return fail(e, error);
    }
    loadMembers(error);
    return true;
}

void MemberController::reset() {
    setMembers({});
}
