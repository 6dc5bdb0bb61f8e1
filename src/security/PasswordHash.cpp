/*
 * Hashes new passwords with libsodium and checks typed ones against either a hash or the older
 * reversible text. VerifyPassword picks the way by the prefix of the stored value and reports when
 * an old value should be replaced, which the caller then does through StorePasswordHash. The cost
 * used for new hashes is one setting shared by the whole process.
 */
#include "PasswordHash.h"

#include "core/ErrorLog.h"
#include "core/PasswordText.h"
#include "platform/db/DbGate11.h"
#include "platform/base/Variant.h"

#include <QByteArray>
#include <sodium.h>

#include <utility>

namespace security {

namespace {

// Matches the start of the text crypto_pwhash_str produces; a stored value without it is treated
// as reversible text.
constexpr char kHashPrefix[] = "$argon2";

bool SodiumReady() {
    // Initialised once, on first use. sodium_init returns 0 on success, 1 when it was already done
    // and -1 on failure, so both 0 and 1 count as ready.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

PasswordHashCost& CurrentCost() {
    static PasswordHashCost cost = PasswordHashCost::Interactive();
    return cost;
}

} // namespace

PasswordHashCost PasswordHashCost::Interactive() {
    return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

PasswordHashCost PasswordHashCost::Least() { return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN}; }

// Returns the former cost, so a caller can put it back afterwards.
PasswordHashCost SetPasswordHashCost(PasswordHashCost cost) { return std::exchange(CurrentCost(), cost); }

QString HashPassword(const QString& password) {
    if (!SodiumReady())
        return {};
    const QByteArray plain = password.toUtf8();
    char hashed[crypto_pwhash_STRBYTES] = {};
    const PasswordHashCost cost = CurrentCost();
    // Fails mainly when the memory the cost asks for cannot be had. The salt is chosen inside the
    // call, so hashing the same password twice gives two different texts.
    if (crypto_pwhash_str(hashed, plain.constData(), static_cast<unsigned long long>(plain.size()), cost.passes,
                          cost.memoryBytes) != 0)
        return {};
    return QString::fromLatin1(hashed);
}

bool IsPasswordHash(const QString& stored) { return stored.startsWith(QLatin1String(kHashPrefix)); }

PasswordCheck VerifyPassword(const QVariant& stored, const QString& typed) {
    const QString text = platform::IsNullOrEmpty(stored) ? QString() : stored.toString().trimmed();
    PasswordCheck check;
    if (IsPasswordHash(text)) {
        if (!SodiumReady())
            return check;
        const QByteArray hash = text.toLatin1();
        const QByteArray plain = typed.toUtf8();
        // Salt and cost are read from the hash itself, so CurrentCost plays no part here.
        // Comparing two hash texts instead would fail because their salts differ.
        check.accepted = crypto_pwhash_str_verify(hash.constData(), plain.constData(),
                                                  static_cast<unsigned long long>(plain.size())) == 0;
        return check;
    }
    const QString decoded = mdlString::DecodePwd(text).trimmed();
    // A stored text that decodes to nothing is unreadable, not the empty
    // password: only a truly empty value stands for that.
    if (!text.isEmpty() && decoded.isEmpty())
        return check;
    check.accepted = decoded == typed;
    // Set only on this path, so a value that is already a hash is not hashed again at each login.
    check.needsRehash = check.accepted;
    return check;
}

bool StorePasswordHash(platform::db::DbGate11& db, long userID, const QString& password) {
    const QString hash = HashPassword(password);
    if (hash.isEmpty()) {
        mdlFile::WriteErrorLog("mdlSystem", "StorePasswordHash", QStringLiteral("Sys_Users"),
                               QStringLiteral("password hashing failed"));
        return false;
    }
    if (db.ExecSqlParams(QStringLiteral("Update Sys_Users Set Pwd=? Where ID=?"), {hash, static_cast<int>(userID)}))
        return true;
    mdlFile::WriteErrorLog("mdlSystem", "StorePasswordHash", QStringLiteral("Sys_Users"), db.ErrorText());
    return false;
}

} // namespace security
