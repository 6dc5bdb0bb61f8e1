/*
 * Checks how a permission string answers single questions and how the logged-in user's checks use
 * such strings, with no account set open. The first tests query a clsPerm alone. The
 * CurrentUserChecks tests fill the global dictionary gDicPerm by hand; a check looks for the entry
 * under gPermUserID and the command, and a command without an entry is allowed unless the load
 * failed. The message variants give the same answer and show a warning when they refuse.
 */
#include "security/UserPermissions.h"

#include "core/Edition.h"
#include "core/RunGlobals.h"
#include "platform/ui/MsgBoxStyle.h"
#include "platform/ui/ScriptedUi.h"

#include <gtest/gtest.h>

namespace permissionchecktests {

namespace {

using security::clsPerm;

struct OperationCase {
    const char* permString;
    long operation;
    bool allowed;
};

// The class adds nothing of its own; it carries the parameter, so that each case below runs and
// fails as a separate test.
class OperationStrings : public ::testing::TestWithParam<OperationCase> {};

TEST_P(OperationStrings, OnlyAnAAtThePositionAllows) {
    clsPerm perm;
    perm.PermString = QString::fromLatin1(GetParam().permString);
    EXPECT_EQ(perm.IsValidOper(GetParam().operation), GetParam().allowed)
        << GetParam().permString << " operation " << GetParam().operation;
}

INSTANTIATE_TEST_SUITE_P(
    Letters, OperationStrings,
    ::testing::Values(OperationCase{"AAAAXXXXXXXXXXX", 1, true}, OperationCase{"AAAAXXXXXXXXXXX", 4, true},
                      OperationCase{"AAAAXXXXXXXXXXX", 5, false}, OperationCase{"AAAAXXXXXXXXXXX", 15, false},
                      // "S" (not applicable) refuses; past the end of a short default refuses.
                      OperationCase{"AS", 1, true}, OperationCase{"AS", 2, false}, OperationCase{"AS", 3, false},
                      OperationCase{"AS", 15, false}, OperationCase{"", 1, false},
                      // Any other letter, lower case included, refuses.
                      OperationCase{"aAAA", 1, false}, OperationCase{"Y", 1, false},
                      // Positions start at 1.
                      OperationCase{"AAAA", 0, false}, OperationCase{"AAAA", -1, false}));

TEST(OperationKeys, TheLastCharacterIsTheOperation) {
    clsPerm perm;
    // The A's stand at positions 1, 5 and 10. Position 10 is allowed on purpose: if "R10" were
    // read as 10 it would pass, so its refusal shows that only the last digit counts.
    perm.PermString = QStringLiteral("AXXXAXXXXAXXXXX");
    EXPECT_TRUE(perm.IsValidOperByKey(QStringLiteral("R5")));
    EXPECT_FALSE(perm.IsValidOperByKey(QStringLiteral("R4")));
    EXPECT_TRUE(perm.IsValidOperByKey(QStringLiteral("1")));
    // "R10" is position 0, a letter or nothing no position at all.
    EXPECT_FALSE(perm.IsValidOperByKey(QStringLiteral("R10")));
    EXPECT_FALSE(perm.IsValidOperByKey(QStringLiteral("RA")));
    EXPECT_FALSE(perm.IsValidOperByKey(QString()));
}

TEST(ReportStrings, MatchWholeIdsOnly) {
    clsPerm perm;
    perm.PermString = QStringLiteral("|3|17|");
    EXPECT_TRUE(perm.IsValidRpt(3));
    EXPECT_TRUE(perm.IsValidRpt(17));
    // 1 and 7 are both digits of 17, but an id counts only with a bar on each side.
    EXPECT_FALSE(perm.IsValidRpt(1));
    EXPECT_FALSE(perm.IsValidRpt(7));
    perm.PermString = QStringLiteral("|");
    EXPECT_FALSE(perm.IsValidRpt(3));
}

TEST(PermissionKey, IsOwnerKCommand) {
    clsPerm perm;
    perm.UserID = 5;
    perm.MsgID = 1133;
    EXPECT_EQ(perm.Key(), QStringLiteral("5K1133"));
}

// The checks of the logged-in user on a dictionary filled by hand.
class CurrentUserChecks : public ::testing::Test {
protected:
    // Edition 4 decides the number of the report entry, 100004. The owner 12 matches the default
    // owner in Add, so entries added without an owner belong to the current user.
    void SetUp() override {
        core::gSoftID = 4;
        core::gUserName = QStringLiteral("张三");
        security::gPermUserID = 12;
        Add(1133, QStringLiteral("AAAAXXXXXXXXXXX"));
    }
    // Dictionary, owner, load flag and edition are globals that outlive the fixture, so they are
    // reset for the tests that follow.
    void TearDown() override {
        security::ResetPermissions();
        core::ResetRunGlobals();
        core::ResetEdition();
    }
    // Stores the entry under the key the checks use, such as 12K1133. Passing another owner makes
    // an entry the current user's checks do not find.
    void Add(long command, const QString& permString, long owner = 12) {
        clsPerm perm;
        perm.UserID = owner;
        perm.MsgID = command;
        perm.PermString = permString;
        security::gDicPerm.insert(perm.Key(), perm);
    }
    platform::ui::ScriptedUi ui;
};

TEST_F(CurrentUserChecks, CommandWithoutEntryIsOpenAndSilent) {
    for (long operation = 1; operation <= 15; ++operation) {
        EXPECT_FALSE(mdlSystem::IsNoPerm(4711, operation));
        EXPECT_FALSE(mdlSystem::IsNoPermMsg(4711, operation));
    }
    EXPECT_TRUE(ui.Shown().empty());
}

TEST_F(CurrentUserChecks, EntryOfAnotherOwnerDoesNotCount) {
    // The entry refuses everything but is keyed 99K1200. The check looks for 12K1200, finds none
    // and treats the command as open.
    Add(1200, QStringLiteral("XXXXXXXXXXXXXXX"), 99);
    EXPECT_FALSE(mdlSystem::IsNoPerm(1200, 1));
}

TEST_F(CurrentUserChecks, RefusalIsShownWithTheUserName) {
    EXPECT_FALSE(mdlSystem::IsNoPermMsg(1133, 2));
    EXPECT_TRUE(mdlSystem::IsNoPermMsg(1133, 5));
    // ASSERT stops the test here if no message was shown, since reading element 0 of an empty list
    // would be undefined.
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_EQ(ui.Shown()[0].text,
              QStringLiteral("用户张三没有对该操作的权限，请联系管理员为您开通权限！\r\r"
                             "您也可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！"));
    EXPECT_EQ(ui.Shown()[0].style, platform::ui::vbExclamation);
}

TEST_F(CurrentUserChecks, ReportsNeedTheReportEntry) {
    // Reports work the other way round from commands: without an entry they are refused.
    EXPECT_FALSE(mdlSystem::CheckRptPerm(3)); // no report entry at all
    Add(100004, QStringLiteral("|3|17|"));
    EXPECT_TRUE(mdlSystem::CheckRptPerm(17));
    EXPECT_FALSE(mdlSystem::CheckRptPerm(7));
    // Two refusals, the one before the entry existed and the one for report 7, each showed a
    // message; the allowed report 17 showed none.
    ASSERT_EQ(ui.Messages().size(), 2);
    EXPECT_EQ(ui.Messages()[1], QStringLiteral("用户张三没有对该报表查询的权限，请联系管理员为您开通权限！\r\r"
                                               "您也可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！"));
}

// An administrator is whoever the two user-management commands do not refuse:
// the same answer the rights editor's own opening gives.
TEST_F(CurrentUserChecks, AdministratorIsWhomNeitherUserCommandRefuses) {
    struct Case {
        const char* userSettings; // nullptr: no entry
        const char* operators;
        bool administrator;
    };
    // Operation 1 decides for both commands. A missing entry does not refuse, but an X or S in
    // first place does, even when A's follow it as in the last case.
    const Case cases[] = {
        {nullptr, nullptr, true},
        {"ASSSSSSXSSXXXXX", nullptr, true},
        {"ASSSSSSXSSXXXXX", "ASSSSSSXSSXXXXX", true},
        {"ASSSSSSXSSXXXXX", "XSSSSSSXSSXXXXX", false},
        {"XSSSSSSXSSXXXXX", nullptr, false},
        {nullptr, "SAAAAAAXAAXXXXX", false},
    };
    for (const Case& c : cases) {
        // Removes the entries of the previous case and the one from SetUp, so that a nullptr
        // really means no entry.
        security::gDicPerm.clear();
        if (c.userSettings)
            Add(1073, QString::fromLatin1(c.userSettings));
        if (c.operators)
            Add(1249, QString::fromLatin1(c.operators));
        // Counted before both calls, so the difference also shows that IsAdministrator itself
        // stays silent and only IsAdministratorMsg adds a message.
        const auto shownBefore = ui.Messages().size();
        EXPECT_EQ(mdlSystem::IsAdministrator(), c.administrator)
            << (c.userSettings ? c.userSettings : "-") << " " << (c.operators ? c.operators : "-");
        EXPECT_EQ(mdlSystem::IsAdministratorMsg(), c.administrator);
        EXPECT_EQ(ui.Messages().size() - shownBefore, c.administrator ? 0 : 1);
    }
}

TEST_F(CurrentUserChecks, ALoadWithoutAnAccountSetTakesTheNewUsersOwnerAndRefusesEverything) {
    core::gUserID = 7; // the previous user's rights were owned by 12
    EXPECT_FALSE(mdlSystem::InitUserPerm(0));
    // The owner moves from 12 to 7 although the load fails, so the previous user's rights cannot
    // be taken for the new user's.
    EXPECT_EQ(security::gPermUserID, 7);
    EXPECT_TRUE(security::gDicPerm.isEmpty());
    // With an empty dictionary command 4711 would normally be open; after the failed load it is
    // refused.
    EXPECT_TRUE(mdlSystem::IsNoPerm(4711, 1));
}

TEST_F(CurrentUserChecks, FailedLoadRefusesEverything) {
    // The flag outranks the dictionary: 1133 has an A for operation 1 from SetUp and is refused
    // all the same.
    security::gPermLoadFailed = true;
    EXPECT_TRUE(mdlSystem::IsNoPerm(4711, 1));
    EXPECT_TRUE(mdlSystem::IsNoPerm(1133, 1));
    // Full entries for both user-management commands do not make an administrator while the flag
    // is set.
    Add(1073, QStringLiteral("AAAAAAAXAAXXXXX"));
    Add(1249, QStringLiteral("AAAAAAAXAAXXXXX"));
    EXPECT_FALSE(mdlSystem::IsAdministrator());
}

} // namespace

} // namespace permissionchecktests
