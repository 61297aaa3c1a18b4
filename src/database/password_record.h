#pragma once

#include <QString>

// The stored form of a password: "pbkdf2_sha256$<iterations>$<salt b64>$<key b64>".
// Values that do not have exactly that shape are legacy plain passwords from older files.
namespace PasswordRecord {

inline constexpr int kIterations = 600000;
inline constexpr int kSaltBytes = 16;
inline constexpr int kKeyBytes = 32;

struct Verification {
    bool match = false;
    bool legacyPlain = false;
};

// Slow on purpose (600000 rounds): call it off the window thread.
QString hashPassword(const QString& password);
Verification verifyPassword(const QString& password, const QString& stored);
bool isRecord(const QString& stored);

}  // namespace PasswordRecord
