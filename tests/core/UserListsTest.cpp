/*
 * Checks who is named in or admitted by a comma-separated user list, first with predicates in
 * memory and then with SQL conditions on the database. One table of cases feeds both, which keeps
 * the two forms of the rule in step. Between them, a query for the flows a user may start is
 * tested on real records, including their order and the error raised when the query fails. The
 * database tests run on each engine the fixtures are instantiated with.
 */
#include "SqlLookupFixture.h"

#include "core/UserLists.h"
#include "platform/base/AppError.h"

#include <gtest/gtest.h>

namespace {

struct ListCase {
    QString list;
    QString user;
    bool names;  // UserListNames
    bool admits; // UserListAdmits
};

// A row added here is tested twice, by the predicates and by the SQL conditions, so its list has
// to fit the varchar(255) column of the later test.
const ListCase kListCases[] = {
    {"张三,李四", "张三", true, true},
    {"张三,李四", "李四", true, true},
    {"张三丰,李四", "张三", false, false},
    {"张三", "张三丰", false, false},
    {",张三,", "张三", true, true}, // stored lists end with a comma
    {"张三,,李四", "李四", true, true},
    {"张三, 李四", "李四", false, false}, // names are taken as they stand
    {"Admin", "admin", false, false},    // letter case counts
    {"[所有人]", "张三", false, true},
    {"李四,[所有人],", "任何人", false, true},
    {"所有人", "张三", false, false},       // the token is the bracketed text
    {"[所有人]李四", "张三", false, false}, // and only as a whole item
    {"所有,人", "所有人", false, false},
    {"[所有人]", "", false, false}, // an empty name is nobody
    {",,", "", false, false},
    {"", "张三", false, false},
    {"张三,李四", "张三,李四", false, false}, // nor a name with a comma
    {"张三,李四", "%", false, false},         // a pattern character is a character
    {"张三,李四", "_", false, false},
    {"%", "%", true, true},
    {"x' or '1'='1", "x' or '1'='1", true, true},
    {"O'Brien,李四", "O'Brien", true, true},
};

TEST(UserLists, AUserIsInAListOnlyAsAWholeItem) {
    for (const ListCase& c : kListCases) {
        SCOPED_TRACE((c.list + " / " + c.user).toStdString());
        EXPECT_EQ(core::UserListNames(c.list, c.user), c.names);
        EXPECT_EQ(core::UserListAdmits(c.list, c.user), c.admits);
    }
    // Empty items are dropped, but the blank before 李四 is kept, which is why that item does not
    // match the bare name.
    EXPECT_EQ(core::UserListItems(",张三,, 李四,[所有人],"), QStringList({"张三", " 李四", "[所有人]"}));
}

// The flows of a record type on the template account set of each engine.
class FlowsUserMayStartTest : public LookupAccountSetTest {
protected:
    void SetUp() override {
        LookupAccountSetTest::SetUp();
        // The base set-up may skip or fail without leaving this function, and the inserts below
        // need an open account set.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The steps 30, 10, 20, 5 and 40 are out of insertion order, so a correct result cannot
        // come from the order in which the rows were stored.
        struct Flow {
            int dbID;
            const char* name;
            const char* users;
            int steps;
        } flows[] = {
            {901, "全员流程", "[所有人]", 30},  {901, "张三丰的流程", "张三丰,", 10},
            {901, "张三的流程", "李四,张三", 20}, {901, "名字像通配符", "%,_,*", 5},
            {901, "引号", "O'Brien", 40},        {902, "别的类型", "张三", 1},
        };
        // Values go in as parameters, so the quote in O'Brien reaches the table without any
        // doubling.
        for (const Flow& flow : flows)
            ASSERT_TRUE(Db().ExecSqlParams(
                QStringLiteral("INSERT INTO OA_FlowList (DBID, Name, UserListPerm, StepS) VALUES (?, ?, ?, ?)"),
                {flow.dbID, QString::fromUtf8(flow.name), QString::fromUtf8(flow.users), flow.steps}))
                << Db().ErrorText().toStdString();
    }
    QStringList Names(long dbID, const QString& user) {
        QStringList names;
        for (const core::StartableFlow& flow : core::FlowsUserMayStart(Db(), dbID, user)) {
            EXPECT_GT(flow.id, 0);
            names << flow.name;
        }
        return names;
    }
};

TEST_P(FlowsUserMayStartTest, TheFlowsWhoseListAdmitsTheUserInStepOrder) {
    // Step 20 comes before step 30. The flow at step 10 is left out because 张三 is only part of
    // 张三丰, and the one under 902 belongs to another type.
    EXPECT_EQ(Names(901, "张三"), QStringList({"张三的流程", "全员流程"}));
    EXPECT_EQ(Names(901, "张三丰"), QStringList({"张三丰的流程", "全员流程"}));
    EXPECT_EQ(Names(901, "O'Brien"), QStringList({"全员流程", "引号"}));
    // As a pattern % would match every list. Taken as a name it finds the flow at step 5 that
    // lists it, then the one open to all at step 30.
    EXPECT_EQ(Names(901, "%"), QStringList({"名字像通配符", "全员流程"}));
    EXPECT_EQ(Names(901, "所有"), QStringList({"全员流程"}));
    // An empty name gets nothing, not even the flow that is open to everyone.
    EXPECT_EQ(Names(901, ""), QStringList());
    EXPECT_EQ(Names(902, "李四"), QStringList());
    EXPECT_EQ(Names(903, "张三"), QStringList());
}

TEST_P(FlowsUserMayStartTest, AFailingQueryRaisesTheDatabaseError) {
    // The flows are read through this view, so dropping it makes the query fail. That must raise
    // an error, as an empty list would look like a user with no permitted flows.
    Exec(QStringLiteral("DROP VIEW v_OA_FlowList"));
    try {
        core::FlowsUserMayStart(Db(), 901, "张三");
        ADD_FAILURE() << "no error raised";
    } catch (const platform::AppError& error) {
        EXPECT_EQ(error.Number(), platform::errnum::DatabaseError);
        EXPECT_FALSE(error.Description().isEmpty());
    }
}

QV_LOOKUP_ON_BOTH_ENGINES(FlowsUserMayStartTest);

// The conditions find a list row exactly when the predicates hold.
class UserListConditionTest : public LookupAccountSetTest {};

TEST_P(UserListConditionTest, ConditionsAgreeWithThePredicates) {
    Exec(QStringLiteral("CREATE TABLE Lists (ID int NOT NULL PRIMARY KEY, UserList varchar(255))"));
    // Rows are numbered from 1 in table order. The second loop counts the same way, so each case
    // meets its own row.
    int id = 0;
    for (const ListCase& c : kListCases)
        ASSERT_TRUE(Db().ExecSqlParams(QStringLiteral("INSERT INTO Lists (ID, UserList) VALUES (?, ?)"), {++id, c.list}))
            << Db().ErrorText().toStdString();
    const auto found = [&](const QString& condition, int row) {
        // The condition is joined on with And, so if it contains an Or it must bring its own
        // brackets. Otherwise the Or could let in rows other than the one asked for.
        const QString sql = QStringLiteral("Select ID From Lists Where ID=") + QString::number(row) +
                            QStringLiteral(" And ") + condition;
        const platform::db::RecordsetPtr rs = Db().OpenRs(sql);
        // A failed query is reported here. Returning false alone would pass as a correct answer in
        // the cases that expect no match.
        EXPECT_TRUE(rs) << sql.toStdString() << "\n" << Db().ErrorText().toStdString();
        return rs && !rs->Eof();
    };
    id = 0;
    for (const ListCase& c : kListCases) {
        ++id;
        SCOPED_TRACE((c.list + " / " + c.user).toStdString());
        // The database type goes in with the user name because the condition is SQL text for one
        // particular engine.
        EXPECT_EQ(found(core::UserListNamesCondition("UserList", c.user, Db().DBType), id), c.names);
        EXPECT_EQ(found(core::UserListAdmitsCondition("UserList", c.user, Db().DBType), id), c.admits);
    }
}

QV_LOOKUP_ON_BOTH_ENGINES(UserListConditionTest);

} // namespace
