/*
 * Checks the stored password record made by hashPassword and how verifyPassword and isRecord
 * handle it. A record is four '$'-separated fields: a scheme tag, an iteration count, a base64
 * salt and a base64 key. recordWith builds records independently through OpenSSL's
 * PBKDF2-HMAC-SHA256 so they can be compared against the library. Any stored text that is not a
 * well-formed record is treated as a legacy plain value and compared as it stands.
 */
#include <openssl/evp.h>

#include <QTest>

#include "database/password_record.h"

using PasswordRecord::hashPassword;
using PasswordRecord::isRecord;
using PasswordRecord::verifyPassword;

namespace {
// A record made the long way, with any iteration count, to check that verification reads field 2.
QString recordWith(const QString& password, int iterations, const QByteArray& salt) {
    // PBKDF2 writes exactly 32 bytes here, the same length as the key in a record made by
    // hashPassword.
    QByteArray key(32, '\0');
    const QByteArray pw = password.toUtf8();
    PKCS5_PBKDF2_HMAC(pw.constData(), pw.size(), reinterpret_cast<const unsigned char*>(salt.constData()),
                      salt.size(), iterations, EVP_sha256(), 32,
                      reinterpret_cast<unsigned char*>(key.data()));
    // Builds the same layout hashPassword produces, so only the iteration count and salt chosen
    // here differ.
    return QStringLiteral("pbkdf2_sha256$%1$%2$%3")
        .arg(iterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(key.toBase64()));
}
// A fixed 16-byte salt keeps each derived record the same on every run.
const QByteArray kSalt = QByteArray::fromHex("00112233445566778899aabbccddeeff");
}  // namespace

class TestPasswordRecord : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void newRecordHasItsFormat();
    void recordOrPlain_data();
    void recordOrPlain();
    void verifyChecksEveryByteOfTheKey();
};

void TestPasswordRecord::newRecordHasItsFormat() {
    const QString a = hashPassword(QStringLiteral("rahasia-toko"));
    const QString b = hashPassword(QStringLiteral("rahasia-toko"));
    // 90 characters is 13 for the tag, 6 for the count, 24 for the padded base64 of a 16-byte
    // salt, 44 for the base64 of a 32-byte key, and 3 separators.
    QCOMPARE(a.size(), 90);
    QVERIFY(a != b);  // fresh salt per record
    const QStringList fields = a.split('$');
    QCOMPARE(fields.size(), 4);
    QCOMPARE(fields.at(0), QStringLiteral("pbkdf2_sha256"));
    QCOMPARE(fields.at(1), QStringLiteral("600000"));
    QCOMPARE(fields.at(2).size(), 24);
    QCOMPARE(QByteArray::fromBase64(fields.at(2).toLatin1()).size(), 16);
    QCOMPARE(fields.at(3).size(), 44);
    QVERIFY(!a.contains(QStringLiteral("rahasia")));
    QVERIFY(isRecord(a));

    const auto ok = verifyPassword(QStringLiteral("rahasia-toko"), a);
    QVERIFY(ok.match);
    QVERIFY(!ok.legacyPlain);
    QVERIFY(!verifyPassword(QStringLiteral("rahasia-tok0"), a).match);
    // A leading blank is not trimmed away; it is part of the password.
    QVERIFY(!verifyPassword(QStringLiteral(" rahasia-toko"), a).match);
    // Non-ASCII passwords are hashed from their UTF-8 bytes.
    const QString unicode = hashPassword(QStringLiteral("kopi☕"));
    QVERIFY(verifyPassword(QStringLiteral("kopi☕"), unicode).match);
}

void TestPasswordRecord::recordOrPlain_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("legacy");
    QTest::addColumn<bool>("match");
    // 1000 iterations instead of 600000 shows the count is read from field 2 rather than assumed.
    const QString good = recordWith("5927", 1000, kSalt);
    const QStringList f = good.split('$');
    QTest::newRow("record, other iteration count") << good << "5927" << false << true;
    QTest::newRow("record, wrong password") << good << "5928" << false << false;
    QTest::newRow("plain value") << "5927"
                                 << "5927" << true << true;
    QTest::newRow("plain value, other case") << "Admin"
                                             << "admin" << true << false;
    QTest::newRow("plain value, blank around") << "5927"
                                               << "5927 " << true << false;
    // Empty stored text is treated as plain, so an empty password matches it.
    QTest::newRow("empty stored value") << ""
                                        << "" << true << true;
    // The tag alone does not make a record; unreadable base64 falls back to plain comparison of
    // the whole text.
    QTest::newRow("tag but malformed") << "pbkdf2_sha256$600000$!!!$???"
                                       << "pbkdf2_sha256$600000$!!!$???" << true << true;
    QTest::newRow("tag but malformed, other text") << "pbkdf2_sha256$600000$!!!$???"
                                                   << "5927" << true << false;
    QTest::newRow("five fields") << good + "$x"
                                 << "5927" << true << false;
    QTest::newRow("other scheme") << QString(good).replace("pbkdf2_sha256", "pbkdf2_sha512") << "5927" << true
                                  << false;
    // Counts of zero or with a sign are refused as records, even when the rest of the fields are
    // valid.
    QTest::newRow("zero iterations") << QStringList{f[0], "0", f[2], f[3]}.join('$') << "5927" << true
                                     << false;
    QTest::newRow("signed iterations")
        << QStringList{f[0], "+1000", f[2], f[3]}.join('$') << "5927" << true << false;
    QTest::newRow("short salt")
        << QStringList{f[0], f[1], QString::fromLatin1(kSalt.left(15).toBase64()), f[3]}.join('$') << "5927"
        << true << false;
    // 31 bytes still encode to 44 characters, the length of a real key, so only the decoded length
    // tells them apart.
    QTest::newRow("short key")
        << QStringList{f[0], f[1], f[2], QString::fromLatin1(QByteArray(31, 'k').toBase64())}.join('$')
        << "5927" << true << false;
    // Dropping the "==" padding leaves 22 characters, and that salt is not accepted.
    QTest::newRow("unpadded salt") << QStringList{f[0], f[1], f[2].chopped(2), f[3]}.join('$') << "5927"
                                   << true << false;
}

void TestPasswordRecord::recordOrPlain() {
    QFETCH(QString, stored);
    QFETCH(QString, password);
    QFETCH(bool, legacy);
    QFETCH(bool, match);
    // In every row, isRecord and legacyPlain are complements.
    QCOMPARE(isRecord(stored), !legacy);
    const auto result = verifyPassword(password, stored);
    QCOMPARE(result.legacyPlain, legacy);
    QCOMPARE(result.match, match);
}

void TestPasswordRecord::verifyChecksEveryByteOfTheKey() {
    const QString good = recordWith("kasir", 1000, kSalt);
    QStringList f = good.split('$');
    QByteArray key = QByteArray::fromBase64(f[3].toLatin1());
    // Flipping the lowest bit of the final byte shows the comparison covers the whole key, not a
    // prefix.
    key[31] = char(key[31] ^ 0x01);  // only the last byte differs
    f[3] = QString::fromLatin1(key.toBase64());
    const QString tampered = f.join('$');
    QVERIFY(isRecord(tampered));
    QVERIFY(!verifyPassword("kasir", tampered).match);
    QVERIFY(verifyPassword("kasir", good).match);
}

QTEST_GUILESS_MAIN(TestPasswordRecord)
#include "tst_password_record.moc"
