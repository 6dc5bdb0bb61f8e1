/*
 * Tests the dialog that empties groups of tables in an account set, along with the parser for the
 * text that defines those groups. The text has the form name:table|table; and the dialog reads it
 * from SoftParm in core::gDbSys when it loads, so a test has to change it before calling Loaded.
 * The clearing tests queue answers for the message boxes, call cmdOK_Click and then count the rows
 * left in the tables, which lie in whichever database was passed to Init.
 */
#include "LocalAccountSetFixture.h"

#include "startup/ClearTableGroups.h"
#include "startup/dlgDBClear.h"

#include "support/PgTestDatabase.h"

#include <QListWidget>

namespace {

using platform::ui::vbCancel;
using platform::ui::vbOK;

// An entry counts only when its semicolon is there, so "A:T1|T2" gives no group. The first colon
// ends the name, so "C:x:y;" gives C with "x:y", and an entry without a colon gets an empty name
// and keeps its whole text as the tables.
TEST(ParseTableList, ReadsEveryEntryEndedBySemicolon) {
    struct Case {
        const char* text;
        std::vector<std::pair<const char*, const char*>> groups;
    };
    const Case cases[] = {
        {"A:T1|T2;B:T3;", {{"A", "T1|T2"}, {"B", "T3"}}},
        {"A:T1|T2", {}},
        {"", {}},
        {"T1|T2;C:x:y;", {{"", "T1|T2"}, {"C", "x:y"}}},
    };
    for (const Case& c : cases) {
        const auto groups = startup::ParseTableList(QString::fromUtf8(c.text));
        // Has to stop the test on a mismatch, since the loop indexes c.groups by the size of the
        // other list.
        ASSERT_EQ(groups.size(), c.groups.size()) << c.text;
        for (size_t i = 0; i < groups.size(); ++i) {
            EXPECT_EQ(groups[i].name, QString::fromUtf8(c.groups[i].first)) << c.text;
            EXPECT_EQ(groups[i].Func, QString::fromUtf8(c.groups[i].second)) << c.text;
        }
    }
    // Empty pieces are dropped: T1||T2| splits into T1, nothing, T2 and nothing, and two names
    // remain.
    EXPECT_EQ(startup::TableNames("T1||T2|"), (QStringList{"T1", "T2"}));
}

// The edition's groups set to two small ones over tables that hold rows.
class DBClearDialogTest : public testsupport::LocalAccountSetFixture {
protected:
    void SetUp() override {
        LocalAccountSetFixture::SetUp();
        core::gAutoLog = 1;
        // The doubled bar leaves an empty table name in the first group. It must be passed over,
        // not reported as a table that could not be emptied.
        SetTableList("往来单位:Pub_Customer||Pub_Vender;合同资料:HTB;");
        FillRows(*core::gDbAdo);
    }

    // A failed ASSERT leaves only this helper; the calling test is marked as failed but runs on.
    static void SetTableList(const QString& text) {
        ASSERT_TRUE(core::gDbSys->ExecSqlParams("Update SoftParm Set TableList=? Where SoftID=4", {text}));
    }

    // One row in each table, in place of the template's demonstration rows.
    static void FillRows(platform::db::DbGate11& db) {
        for (const char* table : {"Pub_Customer", "Pub_Vender", "HTB"})
            ASSERT_TRUE(db.ExecSql(QStringLiteral("Delete From ") + QString::fromLatin1(table)));
        ASSERT_TRUE(db.ExecSql("Insert Into Pub_Customer (Code, Name) Values ('C1', '客户')"));
        ASSERT_TRUE(db.ExecSql("Insert Into Pub_Vender (Code, Name) Values ('V1', '供应商')"));
        ASSERT_TRUE(db.ExecSql("Insert Into HTB (Code, Name) Values ('H1', '合同')"));
    }

    // Gives -1 when the query fails, so an unreadable log cannot pass for one without entries.
    static long LogRows(platform::db::DbGate11& db) {
        const auto rs = db.OpenRs("Select Count(*) From Sys_Log Where BillCode='数据清理'");
        return rs ? rs->Value(0).toLongLong() : -1;
    }

    // For users who may see the groups, since Form_Load is expected to return true. The connection
    // is a parameter so that file and server databases go through the same steps.
    std::unique_ptr<dlgDBClear> Loaded(platform::db::DbGate11& db) {
        auto dialog = std::make_unique<dlgDBClear>();
        dialog->Init(&db);
        EXPECT_TRUE(dialog->Form_Load());
        return dialog;
    }
};

// Ticks the first of two groups. Both of its tables are emptied, yet one log row is written,
// because the log counts groups and not tables.
TEST_F(DBClearDialogTest, EmptiesTheTablesOfTickedGroupsAndLogsEachGroup) {
    auto dialog = Loaded(*core::gDbAdo);
    ASSERT_EQ(dialog->lstTable->count(), 2);
    EXPECT_EQ(dialog->lstTable->item(0)->text(), "往来单位");
    EXPECT_EQ(dialog->lstTable->item(1)->text(), "合同资料");
    dialog->lstTable->item(0)->setCheckState(Qt::Checked);
    // One answer for the confirmation and one for the success message.
    ui.AnswerMsgBox(vbOK).AnswerMsgBox(vbOK);

    dialog->cmdOK_Click();

    EXPECT_EQ(RowCount(*core::gDbAdo, "Pub_Customer"), 0);
    EXPECT_EQ(RowCount(*core::gDbAdo, "Pub_Vender"), 0);
    EXPECT_EQ(RowCount(*core::gDbAdo, "HTB"), 1) << "an unticked group is left alone";
    EXPECT_EQ(LogRows(*core::gDbAdo), 1);
    EXPECT_EQ(ui.Messages().last(), "清除数据成功！");
    EXPECT_EQ(dialog->lstTable->item(0)->checkState(), Qt::Checked) << "the ticks stay";
    EXPECT_EQ(ui.ScriptProblems().toStdString(), "");
}

// The unknown table stands between two real ones, so an empty HTB shows that clearing went on
// after the failure.
TEST_F(DBClearDialogTest, TablesThatCannotBeEmptiedAreReportedNotHidden) {
    SetTableList("坏组:Pub_Customer|NoSuchTable|HTB;");
    auto dialog = Loaded(*core::gDbAdo);
    dialog->lstTable->item(0)->setCheckState(Qt::Checked);
    ui.AnswerMsgBox(vbOK);

    dialog->cmdOK_Click();

    EXPECT_EQ(RowCount(*core::gDbAdo, "Pub_Customer"), 0);
    EXPECT_EQ(RowCount(*core::gDbAdo, "HTB"), 0) << "the loop goes on past a failure";
    // The question and the report; the report takes the place of the success message.
    ASSERT_EQ(ui.Shown().size(), 2u);
    EXPECT_TRUE(ui.Messages().last().startsWith("以下数据表未能清除：\r\nNoSuchTable："));
    // The mask 0x70 keeps the icon bits of the style and drops the button bits, so the icon is
    // compared alone.
    EXPECT_EQ(ui.Shown().back().style & 0x70, platform::ui::vbExclamation);
}

// Confirming with no group ticked still ends in the success message but changes no table. A ticked
// group followed by Cancel stops at the question, and neither path writes a log row.
TEST_F(DBClearDialogTest, NothingIsEmptiedWithoutATickOrAConfirmation) {
    auto dialog = Loaded(*core::gDbAdo);
    ui.AnswerMsgBox(vbOK);
    dialog->cmdOK_Click();
    EXPECT_EQ(ui.Messages().last(), "清除数据成功！");

    dialog->lstTable->item(1)->setCheckState(Qt::Checked);
    ui.Reset();
    ui.AnswerMsgBox(vbCancel);
    dialog->cmdOK_Click();
    EXPECT_EQ(ui.Messages().size(), 1) << "no message after the cancelled question";

    EXPECT_EQ(RowCount(*core::gDbAdo, "Pub_Customer"), 1);
    EXPECT_EQ(RowCount(*core::gDbAdo, "HTB"), 1);
    EXPECT_EQ(LogRows(*core::gDbAdo), 0);
}

// Each pass starts from reset permissions and gives user 5 a refusing entry for one of the two
// commands. Either entry alone is enough to make Form_Load return false with a single message and
// an empty list.
TEST_F(DBClearDialogTest, OnlyAdministratorsSeeTheGroups) {
    for (const long command : {1073L, 1249L}) {
        security::ResetPermissions();
        security::gPermUserID = 5;
        security::clsPerm refused;
        refused.PermString = "X";
        security::gDicPerm.insert(security::PermKey(5, command), refused);
        ui.Reset();

        // Built by hand because Loaded expects Form_Load to succeed.
        dlgDBClear dialog;
        dialog.Init(core::gDbAdo.get());
        EXPECT_FALSE(dialog.Form_Load());
        EXPECT_EQ(ui.Messages(),
                  QStringList{"您没有权限执行此项操作，只有管理员才有此权限！在【文件】-【操作员管理】或【用户管理】可以设置权限管理！"});
        EXPECT_EQ(dialog.lstTable->count(), 0) << command;
    }
}

// The groups still come from core::gDbSys as SetUp wrote them; only the tables to be emptied lie
// on the server.
TEST_F(DBClearDialogTest, EmptiesServerTables) {
    QV_SKIP_WITHOUT_PG_SERVER();
    testsupport::PgTestDatabase server("qvtmp");
    ASSERT_TRUE(server.IsReady());
    FillRows(server.Db());
    auto dialog = Loaded(server.Db());
    dialog->lstTable->item(0)->setCheckState(Qt::Checked);
    dialog->lstTable->item(1)->setCheckState(Qt::Checked);
    ui.AnswerMsgBox(vbOK);

    dialog->cmdOK_Click();

    for (const char* table : {"Pub_Customer", "Pub_Vender", "HTB"})
        EXPECT_EQ(RowCount(server.Db(), table), 0) << table;
    EXPECT_EQ(ui.Messages().last(), "清除数据成功！");
}

} // namespace
