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

// SQLite's LIKE folds only ASCII letters; so does the in-memory search that stands in for it.
QString foldAscii(const QString& text) {
    QString out = text;
    for (QChar& c : out) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    }
    return out;
}

// LIKE with the whole pattern: "%" any run of characters, "_" exactly one, the rest literally.
bool likeMatch(QStringView value, QStringView pattern) {
    qsizetype v = 0, p = 0, star = -1, resume = 0;
    while (v < value.size()) {
        if (p < pattern.size() && pattern[p] == QLatin1Char('%')) {
            star = p++;
            resume = v;
        } else if (p < pattern.size() && (pattern[p] == QLatin1Char('_') || pattern[p] == value[v])) {
            ++p;
            ++v;
        } else if (star >= 0) {
            p = star + 1;
            v = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == QLatin1Char('%'))
        ++p;
    return p == pattern.size();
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
            m_foldedNama << foldAscii(m.nama);
            m_foldedNoWa << foldAscii(m.noWa);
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
        return fail(e, error);
    }
}

bool MemberController::search(const QString& text, QString* error) {
    if (text.trimmed().isEmpty())
        return loadMembers(error);
    try {
        const QList<MemberModel>& all = allMembers();
        const QString needle = foldAscii(text);
        const bool wildcards = needle.contains(QLatin1Char('%')) || needle.contains(QLatin1Char('_'));
        const QString pattern = QLatin1Char('%') + needle + QLatin1Char('%');
        QList<MemberModel> found;
        for (qsizetype i = 0; i < all.size(); ++i) {
            const QString& nama = m_foldedNama.at(i);
            const QString& noWa = m_foldedNoWa.at(i);
            const bool match = wildcards ? likeMatch(nama, pattern) || likeMatch(noWa, pattern)
                                         : nama.contains(needle) || noWa.contains(needle);
            if (match)
                found.append(all.at(i));
        }
        setMembers(std::move(found));
        return true;
    } catch (const DatabaseError& e) {
        m_allStamp.clear();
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
    m_all.clear();
    m_foldedNama.clear();
    m_foldedNoWa.clear();
    m_allStamp.clear();
    setMembers({});
}
