/*
 * Checks how stored permission rows and the user's department turn into SQL conditions, warehouse
 * lists and second-signature answers. The first three tests look up command and permission ids
 * from table names, bill types and tab kinds; the rest run on a file-engine account set in which
 * the fixture has logged in user 3. Those tests write Sys_Permission rows or change the fixture's
 * department field, then call the filter functions again. Rows listing groups count from the next
 * call, while a changed operation string is followed by a new login.
 */
#include "AccountSetFixture.h"

#include "security/DataScope.h"
#include "security/PasswordHash.h"
#include "security/SecurityEnvironment.h"

#include "core/Edition.h"
#include "core/PasswordText.h"

namespace datascopetests {

namespace {

using securitytest::Engine;

TEST(GroupPermissionIds, ByTableNameInAnyCase) {
    struct Case {
        const char* table;
        long id;
    };
    // The whole name is compared and only its case is ignored, so the view v_pub_customer gets 0
    // although it contains pub_customer. Two tables may share one id: customers and their groups
    // both answer 120000.
    for (const Case& c : {Case{"Pub_Customer", 120000}, Case{"PUB_CUSGROUP", 120000}, Case{"v_pub_customer", 0},
                          Case{"JXC_CK", 102000}, Case{"pub_cjb", 105000}, Case{"Sys_UGroup", 130000},
                          Case{"hotel", 310000}, Case{"yl_sp", 2740000}, Case{"", 0}})
        EXPECT_EQ(mdlSystem::GetGroupPermID(QString::fromLatin1(c.table)), c.id) << c.table;
}

TEST(BillTypeCommands, MapAndDefault) {
    EXPECT_EQ(mdlSystem::GetMsgIDByOrderType(41), 1084);
    EXPECT_EQ(mdlSystem::GetMsgIDByOrderType(3), 1084);
    EXPECT_EQ(mdlSystem::GetMsgIDByOrderType(4704), 1424);
    // Receipts, payments and vouchers answer to the commands that make them;
    // a type outside the table has none.
    EXPECT_EQ(mdlSystem::GetMsgIDByOrderType(62), 1064);
    EXPECT_EQ(mdlSystem::GetMsgIDByOrderType(5101), 33101);
    for (const long type : {5106L, 0L})
        EXPECT_EQ(mdlSystem::GetMsgIDByOrderType(type), 0) << type;
    EXPECT_EQ(mdlSystem::GetGridPermID(4001), 14001);
}

// The two editions whose list tabs carry their own ids; elsewhere a grid tab
// is governed by its grid list and any other tab by nothing.
TEST(PropertyTabPermissionIds, ByEditionAndTabKind) {
    struct Case {
        long softID;
        long controlType;
        long id;
    };
    // The edition id is a global that outlives this test, so it is put back after the loop. The
    // checks inside use EXPECT, which does not leave the function, so a failed case still reaches
    // the restore.
    const long savedSoftID = core::gSoftID;
    // For editions 82 and 38 the expected ids fit 200000 + 7 * 100 + edition, so 82 gives 200782
    // whatever the control type. In edition 4 the control type decides: 5 and 6 give 14001, the
    // same id GetGridPermID gives for list 4001, while 1 and 7 give 0.
    for (const Case& c : {Case{82, 5, 200782}, Case{82, 1, 200782}, Case{38, 6, 200738}, Case{4, 5, 14001},
                          Case{4, 6, 14001}, Case{4, 1, 0}, Case{4, 7, 0}}) {
        core::gSoftID = c.softID;
        EXPECT_EQ(mdlSystem::GetPropPermID(7, c.controlType, 4001), c.id) << c.softID << "/" << c.controlType;
    }
    core::gSoftID = savedSoftID;
}

class DataScope : public securitytest::AccountSetTest {
protected:
    // The account set must be open before the first Exec. The login comes last, when the user, the
    // department and the callback are in place; if it fails, the ASSERT keeps the test body from
    // running.
    void SetUp() override {
        OpenAccountSet(Engine::File);
        Exec("Insert Into Sys_Users (ID,Name,ParentID) Values (3,'李四',1)");
        // A department below another: 所有 (1) > 业务部 (3) > 销售一组 (5).
        Exec("Insert Into Sys_UGroup (ID,ParentID,Name,OrderNo) Values (5,3,'销售一组',1)");
        department = QStringLiteral("销售一组");
        // The callback reads the field each time it is called, so a test moves the user to another
        // department by plain assignment, without a new login.
        security::SetSecurityEnvironment({{}, [this] { return department; }, {}, {}});
        ASSERT_TRUE(Login(3, QStringLiteral("李四")));
    }
    // Stores a list of group ids for user 3. The role number is a table's permission id plus the
    // edition id: customers (120000) in edition 4 are stored under 120004, in edition 82 under
    // 120082.
    void GroupRow(long role, const QString& permString) {
        Exec(QStringLiteral("Insert Into Sys_Permission (UserID,RoleID,PermString) Values (3,%1,'%2')")
                 .arg(role)
                 .arg(permString));
    }
    // Replaces the user's row for command 1811 by one with X at position 5, the operation that
    // lets him see other departments. The delete comes first because a test may already have
    // stored a row for this role. The new login is needed because operation strings are loaded at
    // login.
    void RefuseOtherDepartments() {
        Exec(QStringLiteral("Delete From Sys_Permission Where UserID=3 And RoleID=%1").arg(RoleOf(1811)));
        Exec(QStringLiteral("Insert Into Sys_Permission (UserID,RoleID,PermString) Values (3,%1,'ASSSXSSXSSXXXXX')")
                 .arg(RoleOf(1811)));
        ASSERT_TRUE(Login(3, QStringLiteral("李四")));
    }
    QString department;
};

TEST_F(DataScope, GroupRowsBecomeInConditions) {
    // Without a row the id list is the word "all", which the filter turns into an empty condition.
    EXPECT_EQ(mdlSystem::GetPermGroupIDs(120000, 0), QStringLiteral("all"));
    EXPECT_EQ(mdlSystem::GetPermGroupFilter("Pub_Customer", "GroupID", 0, 0, 0), QString());
    GroupRow(120004, QStringLiteral("|3|5|"));
    EXPECT_EQ(mdlSystem::GetPermGroupIDs(120000, 0), QStringLiteral("3,5"));
    // The filter adds 0 to the stored ids, so records whose GroupID is 0 stay visible beside
    // groups 3 and 5.
    EXPECT_EQ(mdlSystem::GetPermGroupFilter("Pub_Customer", "GroupID", 0, 0, 0), QStringLiteral("GroupID In (3,5,0)"));
    // A caller's soft id chooses the row.
    EXPECT_EQ(mdlSystem::GetPermGroupFilter("Pub_Customer", "GroupID", 82, 0, 0), QString());
    GroupRow(120082, QStringLiteral("|9|"));
    EXPECT_EQ(mdlSystem::GetPermGroupFilter("Pub_Customer", "GroupID", 82, 0, 0), QStringLiteral("GroupID In (9,0)"));
    // Nothing ticked or an empty string: no limit.
    GroupRow(110004, QStringLiteral("|"));
    GroupRow(105004, QString());
    // A stored "|" gives an empty list here, unlike the "all" of a missing row, but the filter
    // reads both as no limit.
    EXPECT_EQ(mdlSystem::GetPermGroupIDs(110000, 0), QString());
    EXPECT_EQ(mdlSystem::GetPermGroupFilter("Pub_Vender", "GroupID", 0, 0, 0), QString());
    EXPECT_EQ(mdlSystem::GetPermGroupFilter("Pub_CJB", "GroupID", 0, 0, 0), QString());
    EXPECT_EQ(mdlSystem::GetPermGroupIDs(0, 0), QString());
}

TEST_F(DataScope, DepartmentLimitForUsersWhoMayNotSeeOthers) {
    Exec(QStringLiteral("Insert Into Sys_Permission (UserID,RoleID,PermString) Values (3,%1,'ASSSASSXSSXXXXX')")
             .arg(RoleOf(1811)));
    ASSERT_TRUE(Login(3, QStringLiteral("李四")));
    EXPECT_EQ(mdlSystem::GetPermGroupFilter("Sys_UGroup", "ID", 0, 0, 0), QString()); // holds operation 5
    RefuseOtherDepartments();
    EXPECT_EQ(mdlSystem::GetPermGroupFilter("Sys_UGroup", "ID", 0, 0, 0), QStringLiteral("ID In (5,0)"));
    // The last argument 1 adds the departments above the user's own. From 5 the walk goes up to 3
    // and then to 1, and the own id follows the parents: 3,1,5, then the fixed 0.
    EXPECT_EQ(mdlSystem::GetPermGroupFilter("Sys_UGroup", "ID", 0, 0, 1), QStringLiteral("ID In (3,1,5,0)"));
    department = QStringLiteral("业务部");
    EXPECT_EQ(mdlSystem::GetPermGroupFilter("Sys_UGroup", "ID", 0, 0, 1), QStringLiteral("ID In (1,3,0)"));
    department = QStringLiteral("所有");
    // The top department has no parent to add, so only its own id and the 0 remain.
    EXPECT_EQ(mdlSystem::GetPermGroupFilter("Sys_UGroup", "ID", 0, 0, 1), QStringLiteral("ID In (1,0)"));
    department = QString();
    // Without a department name there is nothing to limit by, and the condition is empty although
    // operation 5 is still refused.
    EXPECT_EQ(mdlSystem::GetPermGroupFilter("Sys_UGroup", "ID", 0, 0, 1), QString());
    // A name is a value, not statement text.
    department = QStringLiteral("x' Or '1'='1");
    EXPECT_EQ(mdlSystem::GetPermGroupFilter("Sys_UGroup", "ID", 0, 0, 0), QString());
}

TEST_F(DataScope, GroupRowTakesPrecedenceOverDepartment) {
    RefuseOtherDepartments();
    GroupRow(130004, QStringLiteral("|2|4|"));
    // The department alone would give 5,0; the stored row replaces that limit and is not combined
    // with it.
    EXPECT_EQ(mdlSystem::GetPermGroupFilter("sys_ugroup", "ID", 0, 0, 0), QStringLiteral("ID In (2,4,0)"));
    GroupRow(130082, QStringLiteral("|"));
    EXPECT_EQ(mdlSystem::GetPermGroupFilter("sys_ugroup", "ID", 82, 0, 0), QStringLiteral("ID In (5,0)"))
        << "a row with nothing ticked leaves the department limit in force";
}

// The equipment list is limited by department the same way, through the row
// of the view named as the user's department.
TEST_F(DataScope, TheEquipmentListTakesTheDepartmentLimitToo) {
    Exec("Insert Into EquipMent (Code,Name) Values ('E1','其他')");
    Exec("Insert Into EquipMent (Code,Name) Values ('E2','销售一组')");
    // The database assigns the id, so it is read back for the expected text. E1 bears another name
    // and must not appear in the condition.
    const QString id = QString::number(Scalar("Select ID From EquipMent Where Code='E2'").toLongLong());
    RefuseOtherDepartments();
    EXPECT_EQ(mdlSystem::GetPermGroupFilter("v_EquipMentEx", "ID", 0, 0, 0), "ID In (" + id + ",0)");
    department = QStringLiteral("业务部");
    EXPECT_EQ(mdlSystem::GetPermGroupFilter("v_EquipMentEx", "ID", 0, 0, 0), QString()) << "no row of that name";
    EXPECT_EQ(mdlSystem::GetPermGroupFilter("EquipMent", "ID", 0, 0, 0), QString())
        << "the table itself is not limited";
}

TEST_F(DataScope, BillMakerFilterQuotesTheName) {
    // A new user holds nothing: he sees his own records only.
    EXPECT_EQ(mdlSystem::GetBillManFilter(6082, 1133), QStringLiteral("billman = '李四'"));
    EXPECT_EQ(mdlSystem::GetBillManFilter(6082, 4711), QString()); // no role: never limited
    // This row allows operations 1 to 4 but has X at position 5, and the limit to the user's own
    // records stays.
    Exec(QStringLiteral("Insert Into Sys_Permission (UserID,RoleID,PermString) Values (3,%1,'AAAAXAAXAAXXXXX')")
             .arg(RoleOf(1133)));
    ASSERT_TRUE(Login(3, QStringLiteral("O'Neil")));
    // The filter takes the name given at login, not the one inserted for user 3, and doubles its
    // quote so that the SQL literal stays whole.
    EXPECT_EQ(mdlSystem::GetBillManFilter(6082, 1133), QStringLiteral("billman = 'O''Neil'"));
}

TEST_F(DataScope, WarehouseListOfTheUser) {
    Exec("Delete From JXC_CK"); // the template's demonstration warehouses
    Exec("Insert Into JXC_CK (ID,Name,OrderNo) Values (1,'总仓',2)");
    Exec("Insert Into JXC_CK (ID,Name,OrderNo) Values (2,'O''Hare仓',1)");
    Exec("Insert Into JXC_CK (ID,Name,OrderNo) Values (3,'外仓',3)");
    mdlSystem::InitUserCKList();
    EXPECT_EQ(mdlSystem::gUserCKList, QString());
    // The list is a global that InitUserCKList fills, so it has to be called again after the row
    // is stored.
    GroupRow(102004, QStringLiteral("|1|2|"));
    mdlSystem::InitUserCKList();
    // Names follow OrderNo, not the order of ids in the row: warehouse 2 has OrderNo 1 and comes
    // before warehouse 1 with OrderNo 2. Warehouse 3 is not in the row and is left out.
    EXPECT_EQ(mdlSystem::gUserCKList, QStringLiteral("'O''Hare仓','总仓'"));
}

TEST_F(DataScope, SecondSignature) {
    ASSERT_TRUE(Exec(QStringLiteral("Update Sys_Users Set Pwd='%1' Where ID=3").arg(mdlString::EncodePwd("pw1"))));
    bool allowed = false;
    EXPECT_TRUE(mdlSystem::CheckUserPwd(QStringLiteral("李四"), QStringLiteral("pw1"), 0, 1, allowed));
    EXPECT_FALSE(allowed); // command 0: untouched
    // The old reversible form is replaced by a hash on the first success.
    EXPECT_TRUE(security::IsPasswordHash(Scalar("Select Pwd From Sys_Users Where ID=3").toString()));
    EXPECT_TRUE(mdlSystem::CheckUserPwd(QStringLiteral("Admin"), QString(), 1073, 1, allowed));
    EXPECT_TRUE(allowed);
    // The password is right but user 3 has no right to command 1073, so the call returns true and
    // sets allowed to false. The two answers are separate, and a caller has to test both.
    EXPECT_TRUE(mdlSystem::CheckUserPwd(QStringLiteral("李四"), QStringLiteral("pw1"), 1073, 1, allowed));
    EXPECT_FALSE(allowed);
    EXPECT_TRUE(ui.Shown().empty());

    // Set to true beforehand to show that a failed password check leaves it alone. The value of
    // allowed therefore means something only when the call returned true.
    allowed = true;
    EXPECT_FALSE(mdlSystem::CheckUserPwd(QStringLiteral("李四"), QStringLiteral("PW1"), 1073, 1, allowed));
    EXPECT_FALSE(mdlSystem::CheckUserPwd(QStringLiteral("x' Or ''='"), QString(), 1073, 1, allowed));
    EXPECT_TRUE(allowed);
    EXPECT_EQ(ui.Messages(), QStringList({QStringLiteral("用户李四不存在或者密码错误！请重新输入"),
                                          QStringLiteral("用户x' Or ''='不存在或者密码错误！请重新输入")}));
}

} // namespace

} // namespace datascopetests
