#include "ApprovalFixture.h"

#include "records/ApprovalRights.h"
#include "security/UserPermissions.h"

namespace approvalrightstests {

// Who may decide a waiting step beyond being named for it, as a table: the
// approval right of the record type's command, and never on one's own
// record, whatever one's rights.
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
};

TEST_P(ApprovalRights, DecidingAStepNeedsTheApprovalRightAndAnotherUsersRecord) {
    const QString own = QStringLiteral("不能审批自己提交的申请，请由其他审核人审批！");
    const QString noRight = QStringLiteral("用户李四没有审核权限，不能审批此记录，请联系管理员开通审核权限！");
    struct Case {
        const char* rights; // on 1133, the rights of the record lists; null: no entry
        long msgID;         // the command the form was opened with
        const char* maker;
        bool refused;
        bool ownRecord;
    };
    const Case cases[] = {
        {"AAAAAXXXXXXXXXX", 0, "张三", false, false},
        {"AAAAXXXXXXXXXXX", 0, "张三", true, false},
        // A command without an entry gives no right to decide.
        {nullptr, 0, "张三", true, false},
        {"AAAAAXXXXXXXXXX", 0, "李四", true, true},
        {"AAAAAXXXXXXXXXX", 0, "", false, false},
        // The window's own command governs when it has one.
        {"AAAAAXXXXXXXXXX", 1212, "张三", true, false},
    };
    // A record type without a command of its own takes the record lists' rights.
    ExecSys("Update DBTblList Set MsgID=0 Where GridType=4001");
    core::gUserName = QStringLiteral("李四");
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.rights ? c.rights : "none") << " " << c.msgID << " " << c.maker);
        security::ResetPermissions();
        if (c.rights)
            Grant(1133, c.rights);
        const QString refusal = mdlDoc::StepDecisionRefusal(kContracts, c.msgID, QString::fromUtf8(c.maker));
        EXPECT_EQ(refusal, c.refused ? (c.ownRecord ? own : noRight) : QString());
    }
    EXPECT_EQ(mdlDoc::RecordMaker(Db(), QStringLiteral("HTB"), kContract), QStringLiteral("张三"));
    EXPECT_EQ(mdlDoc::RecordMaker(Db(), QStringLiteral("HTB; Drop Table HTB"), kContract), QString());
}

// A bill's step is governed by its bill type's command (费用申请单, 1611),
// never by the rights of the record lists; a type's own command comes first.
TEST_P(ApprovalRights, ABillKindIsGovernedByItsBillTypesCommand) {
    constexpr long kRequisitions = 1009;
    EXPECT_EQ(mdlDoc::RecordTypeRightsID(kRequisitions, 0), 1611);
    EXPECT_EQ(mdlDoc::RecordTypeRightsID(kRequisitions, 1381), 1381);
    EXPECT_EQ(mdlDoc::RecordTypeRightsID(987654, 0), 1133) << "a type nobody knows";
    core::gUserName = QStringLiteral("李四");
    Grant(1133, "AAAAAXXXXXXXXXX");
    EXPECT_EQ(mdlDoc::StepDecisionRefusal(kRequisitions, 0, QStringLiteral("张三")),
              QStringLiteral("用户李四没有审核权限，不能审批此记录，请联系管理员开通审核权限！"));
    Grant(1611, "AAAAAXXXXXXXXXX");
    EXPECT_EQ(mdlDoc::StepDecisionRefusal(kRequisitions, 0, QStringLiteral("张三")), QString());
}

INSTANTIATE_TEST_SUITE_P(Engines, ApprovalRights, ::testing::Values(Engine::File, Engine::Server), EngineName);

} // namespace

} // namespace approvalrightstests
