/*
 * Exercises the member module against the test database that TestEnv provides. It covers
 * MemberModel's conversion to and from row maps, and MemberController's insert, update, delete,
 * search and number lookup. It also checks MemberRepository where it must refuse on its own. Each
 * test opens its own TestEnv before using the controller singleton, and the expected counts assume
 * an empty members table at that point. Several tests write rows straight through the database to
 * show that the controller reads stored figures rather than trusting its kept copy. The last test
 * drives a KasirController sale to check that only the affected member is read again.
 */
#include <QTest>

#include "core/platform/clock.h"
#include "database/database_helper.h"
#include "models/record_error.h"
#include "modules/kasir/controller/kasir_controller.h"
#include "modules/member/controller/member_controller.h"
#include "repository/member_repository.h"
#include "support/test_env.h"

namespace {

// Sets only the number and the name, so every other field keeps MemberModel's defaults;
// toMapStampsTimes relies on this to see both timestamps filled in by toMap.
MemberModel member(const QString& noWa, const QString& nama) {
    MemberModel m;
    m.noWa = noWa;
    m.nama = nama;
    return m;
}

// Reduces a list to its names in order, so one QCOMPARE checks both the filtering and the ordering
// of the controller's list.
QStringList names(const QList<MemberModel>& list) {
    QStringList out;
    for (const auto& m : list)
        out << m.nama;
    return out;
}

}  // namespace

class TestMember : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fromMap_data();
    void fromMap();
    void toMapStampsTimes();
    void loadAndSearch();
    void findByNoWaAmongMany();
    void duplicateNumberLeavesStoredMemberAlone();
    void sameNumberWrittenAnotherWay_data();
    void sameNumberWrittenAnotherWay();
    void updateAndDelete();
    void searchMatchesStoredRows_data();
    void searchMatchesStoredRows();
    void searchSeesWritesMadeElsewhere();
    void refreshAfterSaleReadsOneMember();
};

// Each row pairs a stored-row map with what fromMap should produce. Missing keys and SQL NULLs
// both fall back to category Ecer with zero poin and kasbon. An integer number becomes its decimal
// text. A text kasbon or a fractional poin must throw RecordError.
void TestMember::fromMap_data() {
    QTest::addColumn<QVariantMap>("row");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<QString>("kategori");
    QTest::addColumn<int>("poin");
    QTest::addColumn<double>("kasbon");
    QTest::addColumn<QString>("noWa");
    QTest::newRow("empty row") << QVariantMap{} << false << "Ecer" << 0 << 0.0 << "";
    QTest::newRow("NULLs") << QVariantMap{{"kategori", QVariant()},
                                          {"poin", QVariant()},
                                          {"kasbon", QVariant()}}
                           << false << "Ecer" << 0 << 0.0 << "";
    QTest::newRow("stored") << QVariantMap{{"no_wa", "0812"},
                                           {"kategori", "Grosir"},
                                           {"poin", qlonglong(7)},
                                           {"kasbon", qlonglong(15000)},
                                           {"updated_at", "x"}}
                            << false << "Grosir" << 7 << 15000.0 << "0812";
    // A number stored as an integer still yields a string noWa: 812 becomes "812". No leading zero
    // can come back from a numeric value.
    QTest::newRow("number as number")
        << QVariantMap{{"no_wa", qlonglong(812)}} << false << "Ecer" << 0 << 0.0 << "812";
    QTest::newRow("text kasbon fails") << QVariantMap{{"kasbon", "banyak"}} << true << "" << 0 << 0.0 << "";
    QTest::newRow("fraction poin fails") << QVariantMap{{"poin", 1.5}} << true << "" << 0 << 0.0 << "";
}

// Rows that must fail return right after the throw check, so their expected columns are never
// read.
void TestMember::fromMap() {
    QFETCH(QVariantMap, row);
    QFETCH(bool, fails);
    if (fails) {
        QVERIFY_THROWS_EXCEPTION(RecordError, MemberModel::fromMap(row));
        return;
    }
    const MemberModel m = MemberModel::fromMap(row);
    QTEST(m.kategori, "kategori");
    QTEST(m.poin, "poin");
    QTEST(m.kasbon, "kasbon");
    QTEST(m.noWa, "noWa");
}

// toMap must give all ten columns and fill both timestamps from the test clock when the model has
// none. alamat comes out as an empty but non-null string, so it is not stored as NULL. Once
// createdAt is set, it is kept as given, and only updated_at is taken from the clock.
void TestMember::toMapStampsTimes() {
    TestEnv env;
    MemberModel m = member("0812", "Budi");
    QVariantMap map = m.toMap();
    QCOMPARE(map.size(), 10);
    QCOMPARE(map.value("created_at").toString(), QStringLiteral("2025-03-05T09:07:00.000"));
    QCOMPARE(map.value("updated_at").toString(), QStringLiteral("2025-03-05T09:07:00.000"));
    QCOMPARE(map.value("alamat").toString(), QStringLiteral(""));
    QVERIFY(!map.value("alamat").toString().isNull());
    m.createdAt = "2024-01-01T10:00:00.000";
    map = m.toMap();
    QCOMPARE(map.value("created_at").toString(), QStringLiteral("2024-01-01T10:00:00.000"));
    QCOMPARE(map.value("updated_at").toString(), QStringLiteral("2025-03-05T09:07:00.000"));
}

// The list comes back sorted by name with case mattering, so "Budi" and "Siti" precede "andi
// 0812". A search matches text in the number or in the name in any case, so "0812" finds Siti by
// number and andi by name. findByNoWa only sees members in the current list, and a blank search
// brings all three back.
void TestMember::loadAndSearch() {
    TestEnv env;
    auto& c = MemberController::instance();
    QVERIFY(c.insertMember(member("081234", "Siti")));
    QVERIFY(c.insertMember(member("085700", "andi 0812")));
    QVERIFY(c.insertMember(member("089999", "Budi")));
    QCOMPARE(names(c.members()), (QStringList{"Budi", "Siti", "andi 0812"}));
    QVERIFY(c.search("0812"));
    QCOMPARE(names(c.members()), (QStringList{"Siti", "andi 0812"}));
    QVERIFY(c.search("BUDI"));
    QCOMPARE(names(c.members()), QStringList{"Budi"});
    QVERIFY(c.findByNoWa("089999") != nullptr);
    QVERIFY(c.findByNoWa("081234") == nullptr);
    QVERIFY(c.search("  "));
    QCOMPARE(c.members().size(), 3);
}

// Enough members that the numbers' table wraps round and probes past many neighbours.
void TestMember::findByNoWaAmongMany() {
    TestEnv env;
    auto& c = MemberController::instance();
    QList<MemberModel> all;
    // The numbers run from 080 to 082999. Names are zero padded to four digits, so "Member 0120"
    // and "Member 1205" are distinct texts.
    for (int i = 0; i < 3000; ++i)
        all << member(QStringLiteral("08%1").arg(i),
                      QStringLiteral("Member %1").arg(i, 4, 10, QLatin1Char('0')));
    // adoptMembers hands over the whole list with the database's current mark, so three thousand
    // members are held without inserting them one by one.
    QVERIFY(c.adoptMembers(all, DatabaseHelper::instance().database().mark()));
    QCOMPARE(c.members().size(), 3000);
    for (const MemberModel& m : all) {
        const MemberModel* found = c.findByNoWa(m.noWa);
        QVERIFY2(found, qPrintable(m.noWa));
        QCOMPARE(found->nama, m.nama);
    }
    // These are absent keys: 083000 is past the last number, "08" is a prefix of every number, the
    // empty string is included, and a trailing space must not be trimmed into a match.
    for (const QString missing : {"083000", "08", "", "0812 "})
        QVERIFY2(!c.findByNoWa(missing), qPrintable(missing));
    // A search narrows what the numbers find to the members on show.
    QVERIFY(c.search("member 120"));
    // Exactly ten names contain "member 120" in any case: Member 1200 to Member 1209. "Member
    // 0120" contains "member 012" instead.
    QCOMPARE(c.members().size(), 10);
    QCOMPARE(c.findByNoWa("081205")->nama, QStringLiteral("Member 1205"));
    QVERIFY(!c.findByNoWa("08120"));  // Member 0120, not on show
    // 081210 belongs to Member 1210, which is also outside the ten on show.
    QVERIFY(!c.findByNoWa("081210"));
}

// A refused duplicate must leave the stored row untouched, so the whole row is compared before and
// after. The clock is moved first, so any stray write would show up as a changed updated_at.
void TestMember::duplicateNumberLeavesStoredMemberAlone() {
    TestEnv env;
    auto& db = DatabaseHelper::instance().database();
    auto& c = MemberController::instance();
    MemberModel stored = member("081234", "Siti");
    stored.kategori = "Warung";
    QVERIFY(c.insertMember(stored));
    // Non-zero figures make any overwrite with default values visible in the row comparison.
    db.execute("UPDATE members SET total_belanja = 250000, poin = 25, kasbon = 40000, limit_kasbon = 100000");
    const QVariantMap before = db.rawQuery("SELECT * FROM members").first();

    env.clock().set(QDateTime(QDate(2025, 4, 1), QTime(10, 0)));
    QString error;
    QVERIFY(!c.insertMember(member("081234", "Orang Lain"), &error));
    QCOMPARE(error, QStringLiteral("Gagal! Nomor WA 081234 sudah terdaftar."));
    QCOMPARE(db.rawQuery("SELECT * FROM members"), QList<QVariantMap>{before});
    // The repository alone refuses as well: the key is never replaced.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, MemberRepository::instance().insertMember(member("081234", "X")));
    QCOMPARE(db.rawQuery("SELECT * FROM members"), QList<QVariantMap>{before});
}

// Two numbers count as the same when their digits agree, with a leading 0 and a leading 62 treated
// alike and punctuation ignored. A value with no digits at all matches nothing, not even another
// value without digits.
void TestMember::sameNumberWrittenAnotherWay_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("refused");
    QTest::newRow("0 and +62") << "081322223333"
                               << "+6281322223333" << true;
    QTest::newRow("+62 and 0") << "+6281322223333"
                               << "081322223333" << true;
    QTest::newRow("dashes and spaces") << "0813-2222-3333"
                                       << "62 813 2222 3333" << true;
    QTest::newRow("another number") << "081322223333"
                                    << "081322223334" << false;
    QTest::newRow("no digits never match") << "-"
                                           << "--" << false;
}

// On refusal, the error names the typed number, the stored number and the stored member's name. A
// refused insert leaves one row and an accepted one leaves two.
void TestMember::sameNumberWrittenAnotherWay() {
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(bool, refused);
    TestEnv env;
    auto& c = MemberController::instance();
    QVERIFY(c.insertMember(member(stored, "Siti")));
    QString error;
    QCOMPARE(c.insertMember(member(typed, "Siti Lagi"), &error), !refused);
    if (refused)
        QCOMPARE(error, QStringLiteral("Gagal! Nomor WA %1 sama dengan %2 milik Siti.").arg(typed, stored));
    QCOMPARE(DatabaseHelper::instance().database().scalar("SELECT COUNT(*) FROM members").toInt(),
             refused ? 1 : 2);
}

// The edit goes through a copy read before the sale figures changed. updateMember must therefore
// write only the profile columns, keep created_at, and stamp updated_at from the moved clock. The
// controller's list must show the new category, and a delete empties both the list and the table.
void TestMember::updateAndDelete() {
    TestEnv env;
    auto& db = DatabaseHelper::instance().database();
    auto& c = MemberController::instance();
    QVERIFY(c.insertMember(member("081234", "Siti")));
    MemberModel m = *MemberRepository::instance().getMember("081234");
    m.nama = "Siti Aminah";
    m.kategori = "Grosir";
    // A sale stored after the copy was read: the profile edit must not undo it.
    db.execute("UPDATE members SET kasbon = 25000, poin = 3, total_belanja = 90000 WHERE no_wa = '081234'");
    env.clock().set(QDateTime(QDate(2025, 4, 1), QTime(10, 0)));
    QVERIFY(c.updateMember(m));
    const QVariantMap row = db.rawQuery("SELECT * FROM members").first();
    QCOMPARE(row.value("nama").toString(), QStringLiteral("Siti Aminah"));
    QCOMPARE(row.value("created_at").toString(), QStringLiteral("2025-03-05T09:07:00.000"));
    QCOMPARE(row.value("updated_at").toString(), QStringLiteral("2025-04-01T10:00:00.000"));
    QCOMPARE(row.value("kasbon").toDouble(), 25000.0);
    QCOMPARE(row.value("poin").toInt(), 3);
    QCOMPARE(row.value("total_belanja").toDouble(), 90000.0);
    QCOMPARE(c.members().first().kategori, QStringLiteral("Grosir"));
    QVERIFY(c.deleteMember("081234"));
    QVERIFY(c.members().isEmpty());
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM members").toInt(), 0);
}

// Each text is only checked for agreeing with the repository's LIKE search. The rows cover the _
// and % wildcards, case folding that reaches only ASCII letters, inner and leading spaces, and a
// text with no match.
void TestMember::searchMatchesStoredRows_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("name, other case") << "sItI";
    QTest::newRow("number part") << "0812";
    QTest::newRow("inner space") << "i A";
    QTest::newRow("underscore is any one character") << "S_ti";
    QTest::newRow("percent is any run") << "b%0";
    QTest::newRow("only wildcards") << "%";
    QTest::newRow("accented letters fold only ASCII") << "\u00c9";
    QTest::newRow("untrimmed") << " budi";
    QTest::newRow("no match") << "zzz";
}

// The shared list is narrowed in memory; it must agree with the stored rows that LIKE finds.
void TestMember::searchMatchesStoredRows() {
    QFETCH(QString, text);
    TestEnv env;
    auto& c = MemberController::instance();
    // The names mix upper and lower case, an accented first letter in both cases, and digits
    // inside names. A filter that differs from LIKE in any of these ways would list a different
    // set of names.
    for (const auto& [noWa, nama] : QList<QPair<QString, QString>>{{"081234", "Siti Aminah"},
                                                                   {"085700", "andi 0812"},
                                                                   {"089999", "Budi"},
                                                                   {"087001", "sati budi"},
                                                                   {"081100", "\u00e9lise"},
                                                                   {"081101", "\u00c9va"},
                                                                   {"081102", "Bambang 0"}})
        QVERIFY(c.insertMember(member(noWa, nama)));
    QVERIFY(c.search(text));
    QCOMPARE(names(c.members()), names(MemberRepository::instance().searchMember(text)));
}

// The search must read rows again rather than filter what it already holds. Repeating "sit" shows
// the new kasbon, "sitt" finds the renamed member, and a row inserted straight into the table
// appears in the next search. loadMembers afterwards also sees both rows.
void TestMember::searchSeesWritesMadeElsewhere() {
    TestEnv env;
    auto& db = DatabaseHelper::instance().database();
    auto& c = MemberController::instance();
    QVERIFY(c.insertMember(member("081234", "Siti")));
    QVERIFY(c.search("sit"));
    // A sale or a kasbon payment writes the row without this controller.
    db.execute("UPDATE members SET kasbon = 30000, nama = 'Sitti' WHERE no_wa = '081234'");
    QVERIFY(c.search("sit"));
    QCOMPARE(c.members().size(), 1);
    QCOMPARE(c.members().first().kasbon, 30000.0);
    QVERIFY(c.search("sitt"));
    QCOMPARE(names(c.members()), QStringList{"Sitti"});
    db.execute("INSERT INTO members (no_wa, nama, kategori) VALUES ('089000', 'Sitompul', 'Ecer')");
    QVERIFY(c.search("sit"));
    QCOMPARE(names(c.members()), (QStringList{"Sitompul", "Sitti"}));
    QVERIFY(c.loadMembers());
    QCOMPARE(c.members().size(), 2);
}

// After a sale only its member is read again; the kept list and the one on show carry the stored
// figures, and the next page opening reads nothing whole. A write the program did not make (another
// member changed meanwhile) is never hidden by the refresh.
void TestMember::refreshAfterSaleReadsOneMember() {
    TestEnv env;
    auto& db = DatabaseHelper::instance().database();
    auto& c = MemberController::instance();
    // Numbers that differ in their digits: the same digits would be the same WhatsApp number.
    for (const char* n : {"1-Andi", "2-Budi", "3-Citra"})
        QVERIFY(c.insertMember(member(QStringLiteral("0812-%1").arg(n), QString::fromLatin1(n).mid(2))));
    QVERIFY(c.loadMembers());
    // The read count is taken after a full load, so later openings can be checked for not reading
    // the whole list again.
    const int reads = c.memberReads();
    const MemberModel budi = *c.findByNoWa("0812-2-Budi");

    // One line of one PCS at 5000, paid with 2000, leaves 3000 as kasbon for Budi. The barang row
    // with stock 5 is inserted so that the sale can be stored.
    SimpanTransaksiInput in;
    CartItemModel line;
    line.barang.id = 1;
    line.qty = 1;
    line.harga = 5000;
    line.satuan = "PCS";
    in.items = {line};
    in.member = budi;
    in.total = 5000;
    in.bayar = 2000;  // 3 000 on credit
    db.insert("barang",
              {{"id", 1}, {"kode_item", "A"}, {"nama_barang", "A"}, {"satuan_dasar", "PCS"}, {"stok", 5}});
    QVERIFY(KasirController::instance().simpanTransaksi(in));
    // Refreshing only Budi must update the kept list, so the next loadMembers adds no whole read
    // and the search shows the same stored figures.
    QVERIFY(c.refreshMember(budi.noWa));
    QCOMPARE(c.findByNoWa(budi.noWa)->kasbon, 3000.0);
    QCOMPARE(c.findByNoWa(budi.noWa)->totalBelanja, 5000.0);
    QVERIFY(c.loadMembers());
    QCOMPARE(c.memberReads(), reads);
    QCOMPARE(c.findByNoWa(budi.noWa)->kasbon, 3000.0);
    QVERIFY(c.search("bud"));
    QCOMPARE(c.members().first().kasbon, 3000.0);

    // Another member's row changed before the refresh: the next opening reads everything.
    QVERIFY(c.loadMembers());
    // A direct write to Citra lands between the load and the refresh, so refreshing Budi cannot
    // vouch for the whole list. The next opening must read everything once and show poin 7.
    db.execute("UPDATE members SET poin = 7 WHERE no_wa = '0812-3-Citra'");
    QVERIFY(c.refreshMember(budi.noWa));
    QVERIFY(c.loadMembers());
    QCOMPARE(c.memberReads(), reads + 1);
    QCOMPARE(c.findByNoWa("0812-3-Citra")->poin, 7);
}

// No widgets are created here, so the test runs without a GUI application; the sale in the last
// test goes through KasirController only.
QTEST_GUILESS_MAIN(TestMember)
#include "tst_member.moc"
