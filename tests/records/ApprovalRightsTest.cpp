#include "ApprovalFixture.h"

#include "records/ApprovalRights.h"
#include "security/UserPermissions.h"

namespace approvalrightstests {

// Who may decide a waiting step beyond being named for it, as a table: the
// approval right of the record type's command, on one's own record too.
namespace {

using namespace recordstest;

class ApprovalRights : public ApprovalTest {
protected:
    void TearDown() override {
        security::ResetPermissions();
        ApprovalTest::TearDown();
    }
    static void Grant(long command, const char* letters) {
        security::clsPerm perm;
        perm.UserID = security::gPermUserID;
        perm.MsgID = command;
        perm.PermString = QString::fromLatin1(letters);
        security::gDicPerm.insert(perm.Key(), perm);
    }
    // The user-management commands refused, as the shipped roles refuse
    // them to a new user: no administrator.
    static void Clerk() {
        Grant(1073, "XSSSSSSXSSXXXXX");
        Grant(1249, "XSSSSSSXSSXXXXX");
    }
};

TEST_P(ApprovalRights, DecidingAStepNeedsTheApprovalRightOnOnesOwnRecordToo) {
    const QString noRight = QStringLiteral("用户李四没有审核权限，不能审批此记录，请联系管理员开通审核权限！");
    struct Case {
        const char* rights; // on 合同管理 (1212), the command of the contracts; null: no entry
        long msgID;         // the command the form was opened with
        bool refused;
    };
    const Case cases[] = {
        {"AAAAAXXXXXXXXXX", 0, false},
        {"AAAAXXXXXXXXXXX", 0, true},
        // A command without an entry gives no right to decide.
        {nullptr, 0, true},
        // The window's own command governs when it has one.
        {"AAAAAXXXXXXXXXX", 1186, true},
    };
    core::gUserName = QStringLiteral("李四");
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.rights ? c.rights : "none") << " " << c.msgID);
        security::ResetPermissions();
        Clerk();
        // The record lists' rights do not decide a contract's step.
        Grant(1133, "AAAAAXXXXXXXXXX");
        if (c.rights)
            Grant(1212, c.rights);
        EXPECT_EQ(mdlDoc::StepDecisionRefusal(kContracts, c.msgID), c.refused ? noRight : QString());
    }
}

// A bill's step is governed by its bill type's command (费用申请单, 1611),
// never by the rights of the record lists; a type's own command comes first.
TEST_P(ApprovalRights, ABillKindIsGovernedByItsBillTypesCommand) {
    constexpr long kRequisitions = 1009;
    EXPECT_EQ(mdlDoc::RecordTypeRightsID(kRequisitions, 0), 1611);
    EXPECT_EQ(mdlDoc::RecordTypeRightsID(kRequisitions, 1381), 1381);
    EXPECT_EQ(mdlDoc::RecordTypeRightsID(987654, 0), 1133) << "a type nobody knows";
    core::gUserName = QStringLiteral("李四");
    Clerk();
    Grant(1133, "AAAAAXXXXXXXXXX");
    EXPECT_EQ(mdlDoc::StepDecisionRefusal(kRequisitions, 0),
              QStringLiteral("用户李四没有审核权限，不能审批此记录，请联系管理员开通审核权限！"));
    Grant(1611, "AAAAAXXXXXXXXXX");
    EXPECT_EQ(mdlDoc::StepDecisionRefusal(kRequisitions, 0), QString());
}

INSTANTIATE_TEST_SUITE_P(Engines, ApprovalRights, ::testing::Values(Engine::File, Engine::Server), EngineName);

} // namespace

} // namespace approvalrightstests
