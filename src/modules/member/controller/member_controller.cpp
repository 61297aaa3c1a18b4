/*
 * Keeps the member list that pages show, backed by a cached copy of the whole members table.
 * allMembers reads the table again only when no copy is held, or when the database reports members
 * rows changed since the mark taken at the last read. The list on show is either that cached list
 * itself, sharing its data, or a search result. setMembers rebuilds a number-to-position index and
 * emits membersChanged. Each write first checks the role's rights, then goes to MemberRepository
 * and reloads. A DatabaseError drops the cache so the next call reads it again.
 */
#include "modules/member/controller/member_controller.h"

#include <QtDebug>

#include "core/config/hak_akses.h"
#include "core/util/like_matcher.h"
#include "database/database_error.h"
#include "database/database_helper.h"
#include "database/jejak_server.h"
#include "repository/member_repository.h"

// One controller for the whole process, built on first use.
MemberController& MemberController::instance() {
    static MemberController controller;
    return controller;
}

MemberController::MemberController() {
    // Changes made through other connections are announced by KabarPerubahan.
    connect(&KabarPerubahan::instance(), &KabarPerubahan::dariKoneksiLain, this,
            &MemberController::ikutiKoneksiLain);
}

void MemberController::ikutiKoneksiLain() {
    // With no cache held there is nothing to bring up to date, since the next allMembers reads
    // anyway.
    if (!m_allLoaded || !DatabaseHelper::instance().isOpen())
        return;
    try {
        Database& db = DatabaseHelper::instance().database();
        if (db.inTransaction())
            return;
        // An empty optional means the database cannot tell and the list is read again; an empty
        // set means no members row changed, so nothing is done.
        const auto touched = db.changedRowsSince(m_allMark, QStringLiteral("members"));
        if (touched && touched->isEmpty())
            return;
        // The full list is on show when both lists share one data buffer. A search result has its
        // own buffer and is left as it is.
        const bool showingAll = m_members.constData() == m_all.constData();
        // Called even while a search result is on show, so the cache is current for the next use.
        const QList<MemberModel>& all = allMembers();
        if (showingAll)
            setMembers(all);
    } catch (const DatabaseError& e) {
        // The cache is dropped so that the next call reads the whole table again.
        m_allLoaded = false;
        qWarning().noquote() << "Error:" << e.message();
    }
}

QString MemberController::duplicateNoWaMessage(const QString& noWa) {
    return QStringLiteral("Gagal! Nomor WA ") + noWa + QStringLiteral(" sudah terdaftar.");
}

const MemberModel* MemberController::findByNoWa(const QString& noWa) const {
    const qsizetype at = positionOf(noWa);
    // The pointer points into the shown list and stays valid only until the next setMembers.
    return at < 0 ? nullptr : &m_members.at(at);
}

qsizetype MemberController::positionOf(const QString& noWa) const {
    // The hash narrows the candidates, and each one is confirmed by comparing the stored number,
    // so a hash collision never returns the wrong member.
    const auto at =
        m_positionByNoWa.cari(qHash(noWa), [&](quint32 kept) { return m_members.at(kept).noWa == noWa; });
    return at ? qsizetype(*at) : -1;
}

void MemberController::setMembers(QList<MemberModel> members, bool samePlaces) {
    // Same buffer and same size means this list is already in place and the index still fits, so
    // only the signal is sent.
    if (members.constData() == m_members.constData() && members.size() == m_members.size()) {
        Q_EMIT membersChanged();  // the list on show already; the index still holds
        return;
    }
    m_members = std::move(members);
    // The caller vouches that every number sits where it did, so the old index is reused without
    // rebuilding.
    if (samePlaces) {
        Q_EMIT membersChanged();
        return;
    }
    // The index is sized for the new list, then filled in list order.
    m_positionByNoWa.siapkan(m_members.size());
    for (qsizetype i = 0; i < m_members.size(); ++i) {
        const QString& noWa = m_members.at(i).noWa;
        // A number listed twice finds its last place, as a hash that is filled in order does.
        m_positionByNoWa.taruh(
            qHash(noWa), quint32(i), [&](quint32 kept) { return m_members.at(kept).noWa == noWa; }, true);
    }
    Q_EMIT membersChanged();
}

const QList<MemberModel>& MemberController::allMembers() {
    auto& repository = MemberRepository::instance();
    Database& db = DatabaseHelper::instance().database();
    // With no cache, touched stays empty, which forces a read below.
    std::optional<QSet<qint64>> touched;
    if (m_allLoaded)
        touched = db.changedRowsSince(m_allMark, QStringLiteral("members"));
    // A read happens when the change tracking cannot tell or when any members row changed; an
    // empty set keeps the cached list.
    if (!touched || !touched->isEmpty()) {
        // Reading changes nothing, so the mark taken before the read still describes the list.
        const Database::Mark mark = db.mark();
        keepAll(repository.getAllMembers(), mark);
    }
    return m_all;
}

void MemberController::keepAll(QList<MemberModel> all, const Database::Mark& mark) {
    // Every full list taken in, whether read here or adopted, is counted in m_memberReads.
    ++m_memberReads;
    m_all = std::move(all);
    m_allMark = mark;
    m_allLoaded = true;
}

// A list read elsewhere, together with its mark, becomes the cache as though read here; allMembers
// then re-reads only if rows changed after that mark.
bool MemberController::adoptMembers(QList<MemberModel> all, const Database::Mark& mark, QString* error) {
    keepAll(std::move(all), mark);
    return loadMembers(error);
}

bool MemberController::loadMembers(QString* error) {
    try {
        // Copying the cache into the shown list shares its buffer, which is what later makes the
        // showingAll checks true.
        setMembers(allMembers());
        return true;
    } catch (const DatabaseError& e) {
        m_allLoaded = false;
        return failed(e, error);
    }
}

bool MemberController::search(const QString& text, QString* error) {
    // A blank or whitespace-only search shows the full list.
    if (text.trimmed().isEmpty())
        return loadMembers(error);
    try {
        const QList<MemberModel>& all = allMembers();
        // The same LIKE "%text%" the database would run. Each row is folded again into the same two
        // buffers, which costs less than keeping a folded copy of every name for the whole session.
        const LikeMatcher matcher(QLatin1Char('%') + text + QLatin1Char('%'));
        // Matches keep the cache's order and get their own buffer, so the full list no longer
        // counts as on show.
        QList<MemberModel> found;
        QString nama, noWa;
        for (const MemberModel& m : all) {
            if (matcher.matchesFolded(LikeMatcher::foldAscii(m.nama, nama)) ||
                matcher.matchesFolded(LikeMatcher::foldAscii(m.noWa, noWa)))
                found.append(m);
        }
        setMembers(std::move(found));
        return true;
    } catch (const DatabaseError& e) {
        m_allLoaded = false;
        return failed(e, error);
    }
}

bool MemberController::insertMember(const MemberModel& member, QString* error) {
    // The right is checked before any database access; periksa fills error when it refuses.
    if (!HakAkses::periksa(HakAkses::Operasi::TambahMember, error))
        return false;
    try {
        auto& repository = MemberRepository::instance();
        // The exact number is checked first; findSameNumber then catches the same number written
        // in another form.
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
    // The insert stands even if the reload fails: true is still returned, and error may hold the
    // reload's message.
    loadMembers(error);
    return true;
}

bool MemberController::updateMember(const MemberModel& member, QString* error) {
    if (!HakAkses::periksa(HakAkses::Operasi::UbahDataMember, error))
        return false;
    try {
        auto& repository = MemberRepository::instance();
        // The category picks the price tier: changing it is a price change, which not every role may
        // make. The stored row decides, not the list the page happened to show.
        if (!HakAkses::bolehSekarang(HakAkses::Operasi::UbahKategoriMember)) {
            const std::optional<MemberModel> stored = repository.getMember(member.noWa);
            if (stored && stored->kategori != member.kategori &&
                !HakAkses::periksa(HakAkses::Operasi::UbahKategoriMember, error))
                return false;
        }
        repository.updateMember(member);
    } catch (const DatabaseError& e) {
        return failed(e, error);
    }
    loadMembers(error);
    return true;
}

bool MemberController::deleteMember(const QString& noWa, QString* error) {
    if (!HakAkses::periksa(HakAkses::Operasi::HapusMember, error))
        return false;
    try {
        MemberRepository::instance().deleteMember(noWa);
    } catch (const DatabaseError& e) {
        return failed(e, error);
    }
    loadMembers(error);
    return true;
}

bool MemberController::refreshMember(const QString& noWa, QString* error) {
    try {
        auto& repository = MemberRepository::instance();
        Database& db = DatabaseHelper::instance().database();
        std::optional<QSet<qint64>> touched;
        if (m_allLoaded)
            touched = db.changedRowsSince(m_allMark, QStringLiteral("members"));
        const Database::Mark mark = db.mark();
        const std::optional<MemberModel> fresh = repository.getMember(noWa);
        // The row's number only matters to compare with the tracked changes.
        const std::optional<qint64> rowId = touched ? repository.rowId(noWa) : std::nullopt;
        // Only a member that keeps its name keeps its place; anything else waits for a full read.
        const bool showingAll = m_members.constData() == m_all.constData();
        bool inPlace = false;
        // The member is looked for in the cache only when the database still has it; a different
        // name leaves inPlace false.
        for (qsizetype i = 0; fresh && i < m_all.size(); ++i) {
            if (m_all.at(i).noWa != noWa)
                continue;
            if (m_all.at(i).nama == fresh->nama) {
                m_all[i] = *fresh;
                inPlace = true;
            }
            break;
        }
        // The cache stays valid only if, since the last mark, no row changed or only this member's
        // row did. For example, changes {42} with rowId 42 move the mark forward, while {42, 43}
        // drop the cache.
        if (inPlace && touched && rowId && touched->size() <= 1 &&
            (touched->isEmpty() || touched->contains(*rowId)))
            m_allMark = mark;
        else
            m_allLoaded = false;
        // The member's position in the shown list is found before setMembers can change it.
        const qsizetype shown = positionOf(noWa);
        if (showingAll && inPlace) {
            // The full list is on show, so the updated cache is shown directly and the existing
            // index is reused.
            setMembers(m_all, true);
        } else if (shown >= 0 && fresh) {
            // The shown copy gets the fresh row in its place; the index is reused only when the
            // name is unchanged. A member not on show, or no longer stored, changes nothing on
            // screen.
            QList<MemberModel> members = m_members;
            members[shown] = *fresh;
            setMembers(std::move(members), m_members.at(shown).nama == fresh->nama);
        }
        return true;
    } catch (const DatabaseError& e) {
        m_allLoaded = false;
        return failed(e, error);
    }
}

void MemberController::reset() {
    // The cache is emptied and marked unread, and an empty shown list leaves the index empty too.
    m_all.clear();
    m_allLoaded = false;
    setMembers({});
}
