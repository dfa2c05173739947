// PBKDF2-HMAC-SHA256 password digests; see Passwords.h.
#include "erp/Passwords.h"

#include <QRandomGenerator>

#include <openssl/evp.h>

namespace erp::passwords {
namespace {

constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;

QByteArray derive(const QString& password, const QByteArray& salt, int iterations) {
    const QByteArray secret = password.toUtf8();
    QByteArray out(kHashBytes, '\0');
    if (PKCS5_PBKDF2_HMAC(secret.constData(), int(secret.size()),
                          reinterpret_cast<const unsigned char*>(salt.constData()), int(salt.size()),
                          iterations, EVP_sha256(), kHashBytes,
                          reinterpret_cast<unsigned char*>(out.data())) != 1)
        return {};
    return out;
}

bool equalConstantTime(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

} // namespace

Digest make(const QString& password) {
    QByteArray salt(kSaltBytes, '\0');
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), kSaltBytes / 4);
    return Digest{salt, derive(password, salt, kIterations), kIterations};
}

bool verify(const QString& password, const Digest& digest) {
    if (digest.hash.isEmpty() || digest.iterations <= 0) return false;
    const QByteArray candidate = derive(password, digest.salt, digest.iterations);
    return !candidate.isEmpty() && equalConstantTime(candidate, digest.hash);
}

void burn(const QString& password) {
    derive(password, QByteArray(kSaltBytes, '\0'), kIterations);
}

} // namespace erp::passwords
