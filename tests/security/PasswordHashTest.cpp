/*
 * Checks password hashing and the reading of permission strings without an account set. The hash
 * tests feed stored text to VerifyPassword, which answers both whether the typed password is
 * accepted and whether the stored form should be replaced by a new hash. The hashing cost is a
 * process-wide setting, so the test that changes it also puts it back.
 */
#include "security/PasswordHash.h"
#include "security/clsPerm.h"

#include "core/PasswordText.h"
#include "platform/base/Variant.h"

#include <gtest/gtest.h>

namespace passwordhashtests {

namespace {

TEST(PasswordHash, AHashVerifiesOnlyTheExactPasswordAndIsSalted) {
    const QString hash = security::HashPassword(QStringLiteral("密码Ab1"));
    ASSERT_TRUE(security::IsPasswordHash(hash));
    // The salt makes two hashes of one password differ, so a password can be checked only through
    // VerifyPassword, not by comparing hashes.
    EXPECT_NE(hash, security::HashPassword(QStringLiteral("密码Ab1")));
    EXPECT_FALSE(hash.contains(QStringLiteral("Ab1")));
    const security::PasswordCheck right = security::VerifyPassword(hash, QStringLiteral("密码Ab1"));
    EXPECT_TRUE(right.accepted);
    EXPECT_FALSE(right.needsRehash);
    EXPECT_FALSE(security::VerifyPassword(hash, QStringLiteral("密码ab1")).accepted);
    EXPECT_FALSE(security::VerifyPassword(hash, QString()).accepted);
}

// The program hashes at the interactive cost; a test process lowers it, and a
// hash made at either cost verifies under the other.
TEST(PasswordHash, TheProgramHashesAtTheInteractiveCostAndEveryCostsHashVerifies) {
    // Setting a cost returns the one in force before, which is kept for the restore below.
    const security::PasswordHashCost before = security::SetPasswordHashCost(security::PasswordHashCost::Interactive());
    const QString interactive = security::HashPassword(QStringLiteral("pw"));
    security::SetPasswordHashCost(security::PasswordHashCost::Least());
    const QString least = security::HashPassword(QStringLiteral("pw"));
    security::SetPasswordHashCost(before);

    // In the Argon2 text form m is the memory in KiB and t the number of passes, so this is 64 MiB
    // and two passes. Since the hash carries its own cost, it can be verified whatever cost is set
    // now.
    EXPECT_TRUE(interactive.contains(QStringLiteral("$m=65536,t=2,"))) << interactive.toStdString();
    EXPECT_TRUE(least.contains(QStringLiteral("$m=8,t=1,"))) << least.toStdString();
    for (const QString& hash : {interactive, least}) {
        EXPECT_TRUE(security::VerifyPassword(hash, QStringLiteral("pw")).accepted) << hash.toStdString();
        EXPECT_FALSE(security::VerifyPassword(hash, QStringLiteral("pW")).accepted) << hash.toStdString();
    }
}

TEST(PasswordHash, OldStoredFormsAreAcceptedOnceForRehashAndEveryFailureRefuses) {
    struct Case {
        QVariant stored;
        QString typed;
        bool accepted;
    };
    // A null or empty stored value means no password, so only empty input can match it. Text that
    // cannot be decoded, or that starts like a hash but is broken, refuses even empty input.
    const Case cases[] = {
        {platform::Null(), QString(), true},
        {QString(), QString(), true},
        {mdlString::EncodePwd(QStringLiteral("abc")), QStringLiteral("abc"), true},
        {mdlString::EncodePwd(QStringLiteral("abc")), QStringLiteral("ABC"), false},
        {mdlString::EncodePwd(QStringLiteral("abc")), QString(), false},
        {QStringLiteral("!!not a password text"), QString(), false},
        {QStringLiteral("$argon2id$v=19$broken"), QString(), false},
        {QStringLiteral("$argon2id$v=19$broken"), QStringLiteral("x"), false},
    };
    for (const Case& c : cases) {
        const security::PasswordCheck check = security::VerifyPassword(c.stored, c.typed);
        EXPECT_EQ(check.accepted, c.accepted) << c.stored.toString().toStdString();
        // No stored value here is a valid new hash, so each accepted one asks for a rehash. A
        // refused one must not, or a wrong password could replace the stored one.
        EXPECT_EQ(check.needsRehash, c.accepted) << c.stored.toString().toStdString();
    }
}

TEST(clsPerm, OperationAndReportStrings) {
    security::clsPerm perm;
    perm.PermString = QStringLiteral("AAAAXXXXXXXXXXX");
    for (long op = 1; op <= 15; ++op)
        EXPECT_EQ(perm.IsValidOper(op), op <= 4) << op;
    perm.PermString = QStringLiteral("AS");
    EXPECT_TRUE(perm.IsValidOper(1));
    EXPECT_FALSE(perm.IsValidOper(2));
    EXPECT_FALSE(perm.IsValidOper(3));
    // The same field holds either operation letters or a list of ids between bars, and the method
    // called decides how it is read. 7 is not found inside 17.
    perm.PermString = QStringLiteral("|3|17|");
    EXPECT_TRUE(perm.IsValidRpt(3));
    EXPECT_TRUE(perm.IsValidRpt(17));
    EXPECT_FALSE(perm.IsValidRpt(7));
    perm.UserID = 5;
    perm.MsgID = 1133;
    EXPECT_EQ(perm.Key(), QStringLiteral("5K1133"));
}

} // namespace

} // namespace passwordhashtests
