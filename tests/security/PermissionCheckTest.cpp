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

TEST(ReportStrings, MatchWholeIdsOnly) {
    clsPerm perm;
    perm.PermString = QStringLiteral("|3|17|");
    EXPECT_TRUE(perm.IsValidRpt(3));
    EXPECT_TRUE(perm.IsValidRpt(17));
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
    void SetUp() override {
        core::gSoftID = 4;
        core::gUserName = QStringLiteral("张三");
        security::gPermUserID = 12;
        Add(1133, QStringLiteral("AAAAXXXXXXXXXXX"));
    }
    void TearDown() override {
        security::ResetPermissions();
        core::ResetRunGlobals();
        core::ResetEdition();
    }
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
    Add(1200, QStringLiteral("XXXXXXXXXXXXXXX"), 99);
    EXPECT_FALSE(mdlSystem::IsNoPerm(1200, 1));
}

TEST_F(CurrentUserChecks, RefusalIsShownWithTheUserName) {
    EXPECT_FALSE(mdlSystem::IsNoPermMsg(1133, 2));
    EXPECT_TRUE(mdlSystem::IsNoPermMsg(1133, 5));
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_EQ(ui.Shown()[0].text,
              QStringLiteral("用户张三没有对该操作的权限，请联系管理员为您开通权限！\r\r"
                             "您也可以 单击 【文件】再选择【用户设置】进行操作授权！"));
    EXPECT_EQ(ui.Shown()[0].style, platform::ui::vbExclamation);
}

TEST_F(CurrentUserChecks, ReportsNeedTheReportEntry) {
    EXPECT_FALSE(mdlSystem::CheckRptPerm(3)); // no report entry at all
    Add(100004, QStringLiteral("|3|17|"));
    EXPECT_TRUE(mdlSystem::CheckRptPerm(17));
    EXPECT_FALSE(mdlSystem::CheckRptPerm(7));
    ASSERT_EQ(ui.Messages().size(), 2);
    EXPECT_TRUE(ui.Messages()[1].startsWith(QStringLiteral("用户张三没有对该报表查询的权限，请联系管理员为您开通权限！")));
}

TEST_F(CurrentUserChecks, AdministratorNeedsBothUserCommandsGranted) {
    // Missing entries open ordinary commands, never the administrator's actions.
    EXPECT_FALSE(mdlSystem::IsAdministrator());
    Add(1073, QStringLiteral("ASSSSSSXSSXXXXX"));
    EXPECT_FALSE(mdlSystem::IsAdministrator());
    Add(1249, QStringLiteral("XSSSSSSXSSXXXXX"));
    EXPECT_FALSE(mdlSystem::IsAdministrator());
    Add(1249, QStringLiteral("ASSSSSSXSSXXXXX"));
    EXPECT_TRUE(mdlSystem::IsAdministrator());
}

TEST_F(CurrentUserChecks, FailedLoadRefusesEverything) {
    security::gPermLoadFailed = true;
    EXPECT_TRUE(mdlSystem::IsNoPerm(4711, 1));
    EXPECT_TRUE(mdlSystem::IsNoPerm(1133, 1));
    Add(1073, QStringLiteral("AAAAAAAXAAXXXXX"));
    Add(1249, QStringLiteral("AAAAAAAXAAXXXXX"));
    EXPECT_FALSE(mdlSystem::IsAdministrator());
}

} // namespace

} // namespace permissionchecktests
