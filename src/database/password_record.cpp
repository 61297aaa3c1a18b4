/*
 * Hashes passwords with PBKDF2-HMAC-SHA256 under a fresh random salt and writes the scheme,
 * iteration count, salt and key as one dollar-separated string. Verifying parses that string back
 * and derives again with the stored salt and count. A stored value that does not parse as a record
 * is compared as plain text and flagged as legacyPlain, so the caller can tell the two cases
 * apart.
 */
#include "database/password_record.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <QByteArray>
#include <QStringList>
#include <stdexcept>

namespace {

const QString kScheme = QStringLiteral("pbkdf2_sha256");

struct Parsed {
    int iterations = 0;
    QByteArray salt;
    QByteArray key;
};

// Decoding must yield exactly `bytes` bytes: a 16-byte salt is 24 Base64 characters with padding,
// and a 32-byte key is 44.
bool decodeExact(const QString& text, int bytes, QByteArray* out) {
    const auto result = QByteArray::fromBase64Encoding(
        text.toLatin1(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!result || result.decoded.size() != bytes)
        return false;
    // Only the canonical standard form counts, so a value that merely decodes loosely stays plain text.
    if (QString::fromLatin1(result.decoded.toBase64()) != text)
        return false;
    *out = result.decoded;
    return true;
}

bool parse(const QString& stored, Parsed* parsed) {
    const QStringList fields = stored.split(QLatin1Char('$'));
    if (fields.size() != 4 || fields.at(0) != kScheme)
        return false;
    const QString& digits = fields.at(1);
    // Nine digits at most keeps toInt inside int range (999999999 fits), and the digit loop
    // rejects signs and spaces that toInt alone would accept.
    if (digits.isEmpty() || digits.size() > 9)
        return false;
    for (QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    const int iterations = digits.toInt();
    // Zero iterations, written as "0" or "000", passes the digit check and is refused here.
    if (iterations <= 0)
        return false;
    if (!decodeExact(fields.at(2), PasswordRecord::kSaltBytes, &parsed->salt))
        return false;
    if (!decodeExact(fields.at(3), PasswordRecord::kKeyBytes, &parsed->key))
        return false;
    parsed->iterations = iterations;
    return true;
}

QByteArray derive(const QString& password, const QByteArray& salt, int iterations) {
    const QByteArray utf8 = password.toUtf8();
    QByteArray key(PasswordRecord::kKeyBytes, '\0');
    // PBKDF2 returns 1 on success; any other result throws rather than leaving an all-zero key.
    if (PKCS5_PBKDF2_HMAC(utf8.constData(), utf8.size(),
                          reinterpret_cast<const unsigned char*>(salt.constData()), salt.size(), iterations,
                          EVP_sha256(), key.size(), reinterpret_cast<unsigned char*>(key.data())) != 1) {
        throw std::runtime_error("PBKDF2 gagal");
    }
    return key;
}

}  // namespace

namespace PasswordRecord {

QString hashPassword(const QString& password) {
    QByteArray salt(kSaltBytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), salt.size()) != 1) {
        throw std::runtime_error("Sumber acak aman tidak tersedia");
    }
    const QByteArray key = derive(password, salt, kIterations);
    // The iteration count is written as plain decimal, which is the form that parse reads back.
    return QStringLiteral("%1$%2$%3$%4")
        .arg(kScheme)
        .arg(kIterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(key.toBase64()));
}

bool isRecord(const QString& stored) {
    Parsed parsed;
    return parse(stored, &parsed);
}

Verification verifyPassword(const QString& password, const QString& stored) {
    Parsed parsed;
    // For a value that is not a record, the plain comparison decides the match, and legacyPlain is
    // set.
    if (!parse(stored, &parsed))
        return {password == stored, true};
    const QByteArray key = derive(password, parsed.salt, parsed.iterations);
    // CRYPTO_memcmp takes the same time wherever the two keys differ.
    return {CRYPTO_memcmp(key.constData(), parsed.key.constData(), kKeyBytes) == 0, false};
}

}  // namespace PasswordRecord
