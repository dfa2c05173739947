// Password storage of the stand-in's users and roles: PBKDF2-HMAC-SHA256 with a random
// per-entry salt and a high iteration count. Clear-text passwords are never stored,
// logged or put into an error text.
#pragma once

#include <QByteArray>
#include <QString>

namespace erp::passwords {

// Iterations for new entries (the count is stored with each entry, so it can grow later).
constexpr int kIterations = 600000;

struct Digest {
    QByteArray salt;      // 16 random bytes
    QByteArray hash;      // 32 bytes
    int iterations = 0;
};

// A new digest of `password` with a fresh random salt.
Digest make(const QString& password);

// True when `password` derives `digest.hash` with its salt and iteration count.
// Compares in constant time.
bool verify(const QString& password, const Digest& digest);

// Spends about the time of one verification; used when there is no entry to check,
// so that an unknown name cannot be told from a wrong password by its timing.
void burn(const QString& password);

} // namespace erp::passwords
