/*
 * Makes and checks the text that stands in for a typed password, in the form prefix$nonce$proof
 * with both parts in Base64. MakeRememberedLogin draws a fresh nonce and computes the proof;
 * RememberedLoginMatches takes the nonce out of the text, computes the proof again from the
 * current stored password value and compares the two. Both go through Proof, so a change there or
 * in the prefix invalidates every text already kept.
 */
#include "RememberedLogin.h"

#include "platform/base/Variant.h"

#include <QByteArray>
#include <QStringList>
#include <sodium.h>

namespace security {

namespace {

constexpr char kPrefix[] = "qvlogin1";
constexpr QChar kSeparator = QLatin1Char('$');
constexpr qsizetype kNonceBytes = 16;
constexpr qsizetype kProofBytes = 32;

bool SodiumReadyForLogins() {
    // sodium_init answers 0 the first time, 1 when already initialised and -1 on failure; the
    // static keeps the result for later calls.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// Surrounding blanks do not count, so a padded column value yields the same key as the bare one.
QByteArray StoredText(const QVariant& storedPwd) {
    return platform::IsNullOrEmpty(storedPwd) ? QByteArray() : storedPwd.toString().trimmed().toUtf8();
}

// BLAKE2b of (name, nonce) keyed by a digest of the stored password value.
QByteArray Proof(const QVariant& storedPwd, const QString& userName, const QByteArray& nonce) {
    const QByteArray stored = StoredText(storedPwd);
    // Hashing brings a stored value of any length to the fixed key size.
    unsigned char key[crypto_generichash_KEYBYTES] = {};
    crypto_generichash(key, sizeof key, reinterpret_cast<const unsigned char*>(stored.constData()),
                       static_cast<unsigned long long>(stored.size()), nullptr, 0);
    // The zero byte marks where the name ends and the nonce begins. The name is trimmed but its
    // case counts.
    const QByteArray message = userName.trimmed().toUtf8() + '\0' + nonce;
    QByteArray proof(kProofBytes, '\0');
    crypto_generichash(reinterpret_cast<unsigned char*>(proof.data()), kProofBytes,
                       reinterpret_cast<const unsigned char*>(message.constData()),
                       static_cast<unsigned long long>(message.size()), key, sizeof key);
    sodium_memzero(key, sizeof key);
    return proof;
}

} // namespace

QString MakeRememberedLogin(const QVariant& storedPwd, const QString& userName) {
    if (!SodiumReadyForLogins())
        return {};
    QByteArray nonce(kNonceBytes, '\0');
    randombytes_buf(nonce.data(), kNonceBytes);
    // 16 and 32 bytes become 24 and 44 Base64 characters, so the whole text has 8 + 1 + 24 + 1 +
    // 44 = 78.
    return QString::fromLatin1(kPrefix) + kSeparator + QString::fromLatin1(nonce.toBase64()) + kSeparator +
           QString::fromLatin1(Proof(storedPwd, userName, nonce).toBase64());
}

bool IsRememberedLogin(const QString& text) {
    return text.startsWith(QString::fromLatin1(kPrefix) + kSeparator);
}

bool RememberedLoginMatches(const QVariant& storedPwd, const QString& userName, const QString& remembered) {
    if (!SodiumReadyForLogins() || !IsRememberedLogin(remembered))
        return false;
    const QStringList parts = remembered.split(kSeparator);
    // Base64 has no "$", so a well-formed text splits into exactly three parts.
    if (parts.size() != 3)
        return false;
    const auto nonce = QByteArray::fromBase64Encoding(parts[1].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const auto proof = QByteArray::fromBase64Encoding(parts[2].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // The sizes must be checked first, because the comparison below reads kProofBytes bytes from
    // both sides.
    if (!nonce || !proof || nonce.decoded.size() != kNonceBytes || proof.decoded.size() != kProofBytes)
        return false;
    const QByteArray expected = Proof(storedPwd, userName, nonce.decoded);
    // sodium_memcmp takes the same time wherever the bytes differ.
    return sodium_memcmp(expected.constData(), proof.decoded.constData(), kProofBytes) == 0;
}

} // namespace security
