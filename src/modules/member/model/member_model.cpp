/*
 * Moves a member between a row map from the database and the model. fromMap reads each column
 * through RowValues, with "Ecer" as the category when none is given; toMap builds the map that is
 * written, with timestamps taken from the clock.
 */
#include "modules/member/model/member_model.h"

#include "core/platform/clock.h"
#include "models/row_values.h"

namespace {

// A null string would bind as SQL NULL; empty text is written instead.
QString nonNull(const QString& text) {
    return text.isNull() ? QStringLiteral("") : text;
}

}  // namespace

MemberModel MemberModel::fromMap(const QVariantMap& row) {
    MemberModel m;
    m.noWa = RowValues::text(row, QStringLiteral("no_wa"));
    m.nama = RowValues::text(row, QStringLiteral("nama"));
    m.alamat = RowValues::text(row, QStringLiteral("alamat"));
    m.kategori = RowValues::text(row, QStringLiteral("kategori"), QStringLiteral("Ecer"));
    m.totalBelanja = RowValues::real(row, QStringLiteral("total_belanja"));
    m.poin = int(RowValues::integer(row, QStringLiteral("poin")));
    m.kasbon = RowValues::real(row, QStringLiteral("kasbon"));
    m.limitKasbon = RowValues::real(row, QStringLiteral("limit_kasbon"));
    m.createdAt = RowValues::optionalText(row, QStringLiteral("created_at"));
    return m;
}

QVariantMap MemberModel::toMap() const {
    // One reading of the clock, so a new member's created_at and updated_at are equal; a member
    // with a creation time keeps it and only updated_at moves.
    const QString now = Clock::nowTimestamp();
    return {
        {"no_wa", nonNull(noWa)},
        {"nama", nonNull(nama)},
        {"alamat", nonNull(alamat)},
        {"kategori", nonNull(kategori)},
        {"total_belanja", totalBelanja},
        {"poin", poin},
        {"kasbon", kasbon},
        {"limit_kasbon", limitKasbon},
        {"created_at", createdAt.value_or(now)},
        {"updated_at", now},
    };
}
