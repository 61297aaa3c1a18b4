/*
 * Turns a stored member row into a MemberModel and back again. Both readers, fromMap for a plain
 * query's map and fromRow for a bulk-read row, feed the one decode template with four small
 * lambdas, so each column's default and kind check is written only once. columns() fixes the
 * positions that decode and fromRow index by, and the names that errors report. toMap goes the
 * other way, writing every text as non-null and stamping times from Clock.
 */
#include "models/member_model.h"

#include "core/platform/clock.h"
#include "core/util/teks_berulang.h"
#include "models/row_values.h"

namespace {

// Turns a null QString into an empty one, so a text column is written as "" and never as NULL.
QString nonNull(const QString& text) {
    return text.isNull() ? QStringLiteral("") : text;
}

}  // namespace

const QStringList& MemberModel::columns() {
    static const QStringList names{"no_wa", "nama",   "alamat",       "kategori",  "total_belanja",
                                   "poin",  "kasbon", "limit_kasbon", "created_at"};
    return names;
}

namespace {

// The same rules over a map of a plain query or a row of a bulk read (columns() in order).
template <typename Text, typename Real, typename Integer, typename OptionalText>
MemberModel decode(Text text, Real real, Integer integer, OptionalText optionalText) {
    // Each index is a position in columns(): 0 to 2 are texts defaulting to "", 3 is kategori
    // defaulting to "Ecer", 4 to 7 are numbers and 8 is created_at. The category and created_at
    // values pass through TeksBerulang::untuk, keyed by this type and that index.
    MemberModel m;
    m.noWa = text(0, QStringLiteral(""));
    m.nama = text(1, QStringLiteral(""));
    m.alamat = text(2, QStringLiteral(""));
    m.kategori = TeksBerulang::untuk<MemberModel, 3>()(text(3, QStringLiteral("Ecer")));
    m.totalBelanja = real(4);
    m.poin = int(integer(5));
    m.kasbon = real(6);
    m.limitKasbon = real(7);
    m.createdAt = TeksBerulang::untuk<MemberModel, 8>()(optionalText(8));
    return m;
}

}  // namespace

MemberModel MemberModel::fromMap(const QVariantMap& row) {
    const QStringList& n = columns();
    return decode([&](int i, const QString& fallback) { return RowValues::text(row, n.at(i), fallback); },
                  [&](int i) { return RowValues::real(row, n.at(i)); },
                  [&](int i) { return RowValues::integer(row, n.at(i)); },
                  [&](int i) { return RowValues::optionalText(row, n.at(i)); });
}

MemberModel MemberModel::fromRow(const Database::Row& row) {
    const QStringList& n = columns();
    // A bulk row has no number reader that takes a fallback, so optionalReal and optionalInteger
    // with value_or(0) give the same 0 for a NULL that fromMap's readers give; the name from
    // columns() only labels a thrown error.
    return decode([&](int i, const QString& fallback) { return RowValues::text(row, i, fallback); },
                  [&](int i) { return RowValues::optionalReal(row, i, n.at(i)).value_or(0.0); },
                  [&](int i) { return RowValues::optionalInteger(row, i, n.at(i)).value_or(0); },
                  [&](int i) { return RowValues::optionalText(row, i); });
}

QVariantMap MemberModel::toMap() const {
    // The time is read once, so a member without created_at gets the same stamp in created_at and
    // updated_at.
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
