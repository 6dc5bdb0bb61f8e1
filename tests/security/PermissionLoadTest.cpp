#include "AccountSetFixture.h"
#include "support/ErrorLogWatch.h"

#include "security/PermissionLoad.h"
#include "security/UserPermissions.h"

namespace permissionloadtests {

namespace {

using securitytest::Engine;

class PermissionLoad : public securitytest::AccountSetTest {
protected:
    void SetUp() override {
        OpenAccountSet(Engine::File);
        // A user without rows of his own, and one who borrows the administrator's rights.
        Exec("Insert Into Sys_Users (ID,Name,ParentID,IsTemp,UserAuthID,PermID) Values (3,'李四',1,0,0,0)");
        Exec("Insert Into Sys_Users (ID,Name,ParentID,IsTemp,UserAuthID,PermID) Values (4,'王五',1,0,2,1001)");
        Exec("Insert Into Sys_Users (ID,Name,ParentID,IsTemp,UserAuthID,PermID) Values (5,'赵六',1,1,0,5555)");
    }
    void Grant(long owner, long command, const QString& permString) {
        Exec(QStringLiteral("Insert Into Sys_Permission (UserID,RoleID,PermString) Values (%1,%2,'%3')")
                 .arg(owner)
                 .arg(RoleOf(command))
                 .arg(permString));
    }
};

TEST_F(PermissionLoad, RoleDefaultsApplyToAUserWithoutRows) {
    ASSERT_TRUE(Login(3, QStringLiteral("李四")));
    EXPECT_EQ(security::gPermUserID, 3);
    // A new user may do nothing until granted: the shipped roles refuse by default.
    EXPECT_TRUE(mdlSystem::IsNoPerm(1133, 1));
    EXPECT_TRUE(mdlSystem::IsNoPerm(1212, 4));
    EXPECT_TRUE(mdlSystem::IsNoPerm(1078, 2));  // "S" of a command that is only run
    EXPECT_TRUE(mdlSystem::IsNoPerm(1073, 1));  // user management is the administrator's
    EXPECT_FALSE(mdlSystem::IsAdministrator());
    EXPECT_FALSE(mdlSystem::CheckRptPerm(1)); // no report row: every report refused
}

TEST_F(PermissionLoad, TheBuiltInAdministratorHoldsTheAdministratorRoles) {
    ASSERT_TRUE(Login(2, QStringLiteral("Admin")));
    EXPECT_TRUE(mdlSystem::IsAdministrator());
    for (const long command : {1073L, 1249L, 1100L, 1184L, 1187L, 1193L})
        EXPECT_FALSE(mdlSystem::IsNoPerm(command, 1)) << command;
    EXPECT_FALSE(mdlSystem::IsNoPerm(1245, 6));
    // Every record operation of the record lists, whatever a new user gets.
    for (const long command : {1133L, 1175L, 1212L, 1213L, 1404L, 1405L, 1084L})
        for (long operation = 1; operation <= 7; ++operation)
            EXPECT_FALSE(mdlSystem::IsNoPerm(command, operation)) << command << " operation " << operation;
}

TEST_F(PermissionLoad, OwnRowsReplaceDefaultsAtAnyDepth) {
    // Role groups whose Code is empty or 0, three levels below the edition's folders.
    Exec("Insert Into Sys_Roles (ID,ParentID,Code,Name,OrderNo,PermString) Values (900,5,'','深层一',9,'')");
    Exec("Insert Into Sys_Roles (ID,ParentID,Code,Name,OrderNo,PermString) Values (901,900,'0','深层二',1,'')");
    Exec("Insert Into Sys_Roles (ID,ParentID,Code,Name,OrderNo,PermString) Values "
         "(902,901,'4242','深层命令',1,'AAAAAAAXAAXXXXX')");
    Grant(3, 4242, QStringLiteral("AXXXXXXXXXXXXXX"));
    Grant(3, 1133, QStringLiteral("XAAAAAAXAAXXXXX"));
    Grant(2, 1175, QStringLiteral("AAAAAAAXAAXXXXX")); // another owner's row changes nothing here
    ASSERT_TRUE(Login(3, QStringLiteral("李四")));
    EXPECT_FALSE(mdlSystem::IsNoPerm(4242, 1));
    EXPECT_TRUE(mdlSystem::IsNoPerm(4242, 2));
    EXPECT_TRUE(mdlSystem::IsNoPerm(1133, 1));
    EXPECT_TRUE(mdlSystem::IsNoPerm(1175, 1));
}

TEST_F(PermissionLoad, ReportAndGroupEntries) {
    Exec("Insert Into Sys_Permission (UserID,RoleID,PermString,IsRpt) Values (3,100004,'|3|17|',1)");
    Exec("Insert Into Sys_Permission (UserID,RoleID,PermString) Values (3,120004,'|3|5|')");
    ASSERT_TRUE(Login(3, QStringLiteral("李四")));
    EXPECT_TRUE(mdlSystem::CheckRptPerm(17));
    EXPECT_FALSE(mdlSystem::CheckRptPerm(7));
    EXPECT_FALSE(security::gDicPerm.contains(QStringLiteral("3K120004")));
    mdlSystem::InitUserGroupPerm(120000, 3);
    EXPECT_EQ(security::gDicPerm.value(QStringLiteral("3K120004")).PermString, QStringLiteral("|3|5|"));
}

TEST_F(PermissionLoad, OwnerOfAUsersRights) {
    struct Case {
        long dbVer;
        long usePermGroup;
        long userID;
        long owner;
        long isTemp;
        const char* ownerName;
    };
    const Case cases[] = {
        {13, 0, 4, 4, -1, "?"},   // old account sets: always the user himself
        {13, 1, 4, 4, -1, "?"},
        {18, 0, 3, 3, 0, "?"},    // no template: himself, flag read
        {18, 0, 4, 2, 0, "Admin"}, // borrows the template user's rights
        {18, 0, 5, 5, 1, "?"},    // a template himself
        {18, 1, 3, 3, -1, "?"},   // permission group 0: himself
        {18, 1, 4, 1001, -1, "管理员组"},
        {18, 1, 5, 5555, -1, ""}, // a group that does not exist: its id, no name
    };
    for (const Case& c : cases) {
        core::gDBVer = c.dbVer;
        usePermGroup = c.usePermGroup;
        long isTemp = -1;
        QString name = QStringLiteral("?");
        EXPECT_EQ(mdlSystem::GetPermUserID(c.userID, isTemp, name), c.owner) << c.dbVer << "/" << c.usePermGroup
                                                                             << "/" << c.userID;
        EXPECT_EQ(isTemp, c.isTemp) << c.userID;
        EXPECT_EQ(name, QString::fromUtf8(c.ownerName)) << c.userID;
    }
    // An account set that cannot answer: the user himself, out values and
    // the error log untouched.
    testsupport::ErrorLogWatch log;
    Exec("Drop Table Sys_PermGroup");
    core::gDBVer = 18;
    usePermGroup = 1;
    long isTemp = -1;
    QString name = QStringLiteral("?");
    EXPECT_EQ(mdlSystem::GetPermUserID(4, isTemp, name), 4);
    EXPECT_EQ(isTemp, -1);
    EXPECT_EQ(name, QStringLiteral("?"));
    EXPECT_TRUE(log.Lines().isEmpty()) << log.Lines().join('\n').toStdString();
}

TEST_F(PermissionLoad, BorrowedRightsAreKeyedUnderTheOwner) {
    ASSERT_TRUE(Login(4, QStringLiteral("王五")));
    EXPECT_EQ(security::gPermUserID, 2);
    EXPECT_TRUE(security::gDicPerm.contains(QStringLiteral("2K1073")));
    EXPECT_TRUE(mdlSystem::IsAdministrator());
}

TEST_F(PermissionLoad, StoredStringsAndSecondSignatureRights) {
    Exec("Insert Into Sys_Permission (UserID,RoleID,PermString) Values (3,777,'')");
    EXPECT_EQ(mdlSystem::GetPermString(3, 777), QStringLiteral("all"));
    EXPECT_EQ(mdlSystem::GetPermString(3, 778), QStringLiteral("all"));
    Grant(3, 1133, QStringLiteral("AXXXXXXXXXXXXXX"));
    EXPECT_EQ(mdlSystem::GetPermString(3, RoleOf(1133)), QStringLiteral("AXXXXXXXXXXXXXX"));
    EXPECT_TRUE(mdlSystem::CheckUserPerm(3, 1133, 1));
    EXPECT_FALSE(mdlSystem::CheckUserPerm(3, 1133, 2));
    // Only a stored row counts: the role default does not.
    EXPECT_FALSE(mdlSystem::CheckUserPerm(3, 1175, 1));
    EXPECT_TRUE(mdlSystem::CheckUserPerm(2, 1073, 1));
}

TEST_F(PermissionLoad, AnUnreadableOverlayRefusesTheLoginRights) {
    Grant(3, 1073, QStringLiteral("ASSSSSSXSSXXXXX"));
    Grant(3, 1133, QStringLiteral("AXXXXXXXXXXXXXX"));
    Exec("Alter Table Sys_Permission Rename To Sys_PermissionGone");
    EXPECT_FALSE(Login(3, QStringLiteral("李四")));
    EXPECT_TRUE(security::gPermLoadFailed);
    EXPECT_TRUE(mdlSystem::IsNoPerm(1133, 1));   // the role default is not left in force
    EXPECT_TRUE(mdlSystem::IsNoPerm(4711, 1));   // nor is a command without a role
    Exec("Alter Table Sys_PermissionGone Rename To Sys_Permission");
    EXPECT_TRUE(Login(3, QStringLiteral("李四")));
    EXPECT_FALSE(mdlSystem::IsNoPerm(1133, 1));
}

} // namespace

} // namespace permissionloadtests
