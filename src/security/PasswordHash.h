#pragma once

#include <QString>
#include <QVariant>

#include <cstddef>

namespace platform::db {
class DbGate11;
}

// User passwords (Sys_Users.Pwd) are stored as salted password hashes. Older
// account sets hold them in the reversible password text instead; such a
// value is accepted once and then replaced by a hash (see
// PasswordCheck::needsRehash). Nothing here logs or shows a password.
namespace security {

// The work a new hash costs: the hashing library's passes and memory. The
// program hashes at the library's interactive cost; a test process, which logs
// in hundreds of times, may lower it to the least. A hash names the cost it
// was made with, so a stored hash verifies whatever the current cost is.
struct PasswordHashCost {
    unsigned long long passes;
    std::size_t memoryBytes;

    static PasswordHashCost Interactive();
    static PasswordHashCost Least();
    bool operator==(const PasswordHashCost&) const = default;
};

// The cost of the hashes made from now on, and the one it replaces.
PasswordHashCost SetPasswordHashCost(PasswordHashCost cost);

// The stored form of a new password: a salted hash in the text form of the
// hashing library (it names its own algorithm and limits). Empty only when
// hashing itself failed, which callers must treat as a failure to store.
QString HashPassword(const QString& password);

// True when the stored value is a password hash (not the old reversible text).
bool IsPasswordHash(const QString& stored);

struct PasswordCheck {
    bool accepted = false;
    // Accepted from the old reversible text: store HashPassword() in its place.
    bool needsRehash = false;
};

// The one check of a typed password against a stored Sys_Users.Pwd value.
// Refuses on any failure: a hash that does not verify or cannot be read, an
// old text that does not decode, a password that differs in any character
// (letter case counts). A Null or empty stored value is the empty password.
PasswordCheck VerifyPassword(const QVariant& stored, const QString& typed);

// Writes the hash of a password into Sys_Users.Pwd of the user (by ID, the
// value bound). False when hashing or the statement failed; the failure is
// written to the error log without the password.
bool StorePasswordHash(platform::db::DbGate11& db, long userID, const QString& password);

} // namespace security
