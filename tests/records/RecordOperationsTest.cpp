/*
 * Tests the way into the input form and what a save leaves behind: rights, child rows, the
 * operation log and the rule on changing or deleting. No form waits for a user, because the
 * fixture installs a modal runner that counts each opening and then saves or cancels, depending on
 * nameToSave and keptAdding. The calls return 1 when a record was saved, 2 when the form opened
 * but was cancelled, and 0 when it did not open. Rights, options and the runner are globals, set
 * by the tests and partly put back in TearDown.
 */
#include "ApprovalFixture.h"

#include "controls/ControlItems.h"
#include "controls/ModalShow.h"
#include "core/UserOptions.h"
#include "inputform/RecordWindows.h"
#include "inputform/dlgInputEx.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/MsgBoxStyle.h"
#include "records/RecordDeletion.h"
#include "records/RecordForms.h"
#include "security/clsPerm.h"
#include "windows/WindowRegistry.h"
#include "startup/AccountSetParameters.h"

#include <QDialog>

#include <functional>

namespace recordoperationstests {

// The record operations around the input form: who may open what, the
// one-level child rule, the operation log after a save, the change-and-
// delete rule, and opening a record named by an approval-list row.
namespace {

using namespace recordstest;

class RecordOperations : public ApprovalTest {
protected:
    void SetUp() override {
        ApprovalTest::SetUp();
        // A skip or failure in the base class returns from its own SetUp only, so it has to be
        // asked about here before going on.
        if (IsSkipped() || HasFatalFailure())
            return;
        inputform::RegisterWindows();
        // The runner captures this fixture, so it must not outlive it; TearDown removes it.
        controls::SetModalRunner([this](QDialog& dialog) {
            ++formsShown;
            auto* form = dialog.findChild<dlgInputEx*>();
            ASSERT_NE(form, nullptr);
            // Keep-adding is tested first and wins over nameToSave. With both empty, the form is
            // cancelled.
            if (!keptAdding.isEmpty()) {
                // Keep-adding: each record typed and saved in turn, then closed.
                form->chkAddType->setChecked(true);
                for (const auto& [code, name] : keptAdding) {
                    form->CtrlItems()->GetItem("Code")->SetText(code);
                    form->CtrlItems()->GetItem("Name")->SetText(name);
                    form->tbrTop_ButtonClick("OK");
                }
                // Closes a form that stays open after each save. The records are already stored,
                // so the operation still reports 1.
                dialog.reject();
                return;
            }
            if (nameToSave.isEmpty()) {
                dialog.reject();
                return;
            }
            form->CtrlItems()->GetItem("Name")->SetText(nameToSave);
            form->tbrTop_ButtonClick("OK");
            // Runs right after the save and before the runner returns, which lets a test see what
            // the database holds at that moment.
            if (afterSave)
                afterSave();
        });
        core::gUserName = QStringLiteral("张三");
    }
    // These settings are global and would carry over into the next test. The fixture's own are put
    // back first, then the base class takes down the rest.
    void TearDown() override {
        controls::ResetModalRunner();
        records::SetRecordFormFactory({});
        shell::ResetWindowOpeners();
        core::gAutoLog = 0;
        startup::gOnlyOperMe = 0;
        ApprovalTest::TearDown();
    }
    // The user's rights: one entry per command, letters by operation (A allowed).
    void Rights(std::initializer_list<std::pair<long, const char*>> entries) {
        // Starts from nothing, so a command left out of the list has no entry at all, which is a
        // different case from an entry full of X.
        security::gDicPerm.clear();
        for (const auto& [command, letters] : entries) {
            security::clsPerm perm;
            perm.UserID = security::gPermUserID;
            perm.MsgID = command;
            perm.PermString = QString::fromLatin1(letters);
            security::gDicPerm.insert(perm.Key(), perm);
        }
    }
    // Runs one operation on the contracts table. The tests that are not about rights pass 0 as
    // msgID, and a grid is needed only where the current row matters.
    long AddEdit(long operation, long msgID, long recordID, platform::grid::GridControl* grid = nullptr,
                 long child = 0) {
        mdlDoc::RecordRequest r;
        r.operation = operation;
        r.gridType = kContracts;
        r.table = QStringLiteral("HTB");
        r.groupTable = QStringLiteral("HT_Group");
        r.msgID = msgID;
        r.recordID = recordID;
        r.grid = grid;
        r.addChild = child;
        return mdlDoc::ObjectAddEdit(r);
    }

    // Raised by the runner at each opening; tests with several cases set it back to 0 themselves.
    int formsShown = 0;
    // Empty means that the form is cancelled instead of saved.
    QString nameToSave;
    std::function<void()> afterSave; // while the form that saved is still open
    QList<std::pair<QString, QString>> keptAdding; // code and name of each record added in one opening
};

// The first letter is the right to open and the second the right to add. Copying, operation 8, is
// refused by AXAAAAAA because its second letter is X, while XAXXXXXX is enough for adding,
// operation 2.
TEST_P(RecordOperations, TheRightTestedFollowsTheOperation) {
    struct Case {
        const char* what;
        long operation;
        const char* letters; // rights on command 1189, by operation
        bool opens;
    };
    const Case cases[] = {
        {"copying needs the add right", 8, "AXAAAAAA", false},
        {"copying with it", 8, "AAXXXXXX", true},
        {"editing needs only the open right; the form checks the save", 3, "AXXXXXXX", true},
        {"without the open right nothing opens", 3, "XAAAAAAA", false},
        {"adding", 2, "XAXXXXXX", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rights({{1189, c.letters}});
        formsShown = 0;
        ui.Reset();
        const long result = AddEdit(c.operation, 1189, kContract);
        EXPECT_EQ(formsShown, c.opens ? 1 : 0);
        // An allowed case gives 2 rather than 1, because nameToSave is empty and the runner
        // cancels.
        EXPECT_EQ(result, c.opens ? 2 : 0);
        // A refusal tells the user once; an opened form says nothing.
        EXPECT_EQ(ui.Messages().size(), c.opens ? 0 : 1);
    }
    formsShown = 0;
    // With no ID and no grid there is no record to open, so the call ends before any form.
    EXPECT_EQ(AddEdit(3, 0, 0), 0) << "no record to edit";
    EXPECT_EQ(formsShown, 0);
}

TEST_P(RecordOperations, OnlyTopLevelRowsGetChildren) {
    platform::grid::GridControl grid;
    grid.SetCols(2);
    grid.SetRows(3);
    grid.SetColKey(1, QStringLiteral("ID"));
    grid.SetTextMatrix(1, 1, QString::number(kContract));
    grid.SetTextMatrix(2, 1, QStringLiteral("901"));
    // Level 1 makes row 2 a child already, so a child below it would be a second level.
    grid.SetRowOutlineLevel(2, 1);
    // The current row is the parent to be, and moving it is all that differs between the two
    // calls.
    grid.SetRow(2);
    ui.Reset();
    EXPECT_EQ(AddEdit(2, 0, 0, &grid, 1), 0);
    EXPECT_EQ(formsShown, 0);
    // value(0) gives an empty string when there is no message, so a missing one fails the
    // comparison instead of reading past the end.
    EXPECT_EQ(ui.Messages().value(0),
              QStringLiteral("只能增加一个层次的子节点，请移动到该节点的父节点再点击增加子节点！"));
    grid.SetRow(1);
    EXPECT_EQ(AddEdit(2, 0, 0, &grid, 1), 2);
    EXPECT_EQ(formsShown, 1);
}

TEST_P(RecordOperations, OnlyASavedRecordIsLogged) {
    // Turns the operation log on; TearDown sets it back to 0.
    core::gAutoLog = 1;
    const long before = Count("Select Count(*) From Sys_Log");
    EXPECT_EQ(AddEdit(3, 0, kContract), 2);
    EXPECT_EQ(Count("Select Count(*) From Sys_Log"), before) << "a cancelled form leaves no log row";
    nameToSave = QStringLiteral("改名后的合同");
    // The messages are printed on failure, since a refused save explains itself there.
    EXPECT_EQ(AddEdit(3, 0, kContract), 1) << ui.Messages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(ContractField("Name"), nameToSave);
    EXPECT_EQ(Count("Select Count(*) From Sys_Log"), before + 1);
    // The caller named the record by its ID: the row still names it by its code.
    EXPECT_EQ(Text("Select Action From Sys_Log Where ID=(Select Max(ID) From Sys_Log)"), QStringLiteral("修改"));
    EXPECT_EQ(Text("Select BillCode From Sys_Log Where ID=(Select Max(ID) From Sys_Log)"), QStringLiteral("HT-900"));
}

// The log row of a save is written with the record, in the save's own
// transaction: it is there the moment the save returns, with the form still
// open, and a transaction rolled back takes both away.
TEST_P(RecordOperations, TheLogRowIsWrittenAndUndoneWithTheRecord) {
    core::gAutoLog = 1;
    const QString logged = QStringLiteral("Select Count(*) From Sys_Log Where Action='修改' And BillCode='HT-900'");
    const long before = Count(logged);
    // Starts at a value no count can have, so a save that never reached afterSave fails the check.
    long loggedWhenSaved = -1;
    afterSave = [&] { loggedWhenSaved = Count(logged); };
    nameToSave = QStringLiteral("撤回的改名");
    // An outer transaction around the save. Rolling it back must undo the new name and the log row
    // together, which holds only if both were written inside it.
    ASSERT_TRUE(Db().BeginTrans());
    EXPECT_EQ(AddEdit(3, 0, kContract), 1) << ui.Messages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(loggedWhenSaved, before + 1);
    EXPECT_EQ(ContractField("Name"), nameToSave);
    ASSERT_TRUE(Db().RollbackTrans());
    EXPECT_NE(ContractField("Name"), nameToSave);
    EXPECT_EQ(Count(logged), before);

    nameToSave = QStringLiteral("留下的改名");
    EXPECT_EQ(AddEdit(3, 0, kContract), 1) << ui.Messages().join(QLatin1Char('|')).toStdString();
    // The expected count is the same as before, because the rollback took the first log row away.
    EXPECT_EQ(loggedWhenSaved, before + 1);
    EXPECT_EQ(ContractField("Name"), nameToSave);
    EXPECT_EQ(Count(logged), before + 1);
}

TEST_P(RecordOperations, EachRecordAddedInOneOpeningIsLoggedByItsOwnCode) {
    core::gAutoLog = 1;
    platform::grid::GridControl grid;
    grid.SetCols(3);
    grid.SetRows(2);
    grid.SetColKey(1, QStringLiteral("ID"));
    grid.SetColKey(2, QStringLiteral("Code"));
    grid.SetTextMatrix(1, 1, QString::number(kContract));
    grid.SetTextMatrix(1, 2, QStringLiteral("HT-900"));
    // The list's current row is HT-900, a record that is not being added. A log row that took its
    // code from the grid would show up with this one.
    grid.SetRow(1);
    // The highest ID rather than a count, so that the queries below can pick out just the rows
    // written from here on.
    const long before = Count("Select Max(ID) From Sys_Log");
    keptAdding = {{QStringLiteral("HT-951"), QStringLiteral("第一份新合同")},
                  {QStringLiteral("HT-952"), QStringLiteral("第二份新合同")}};
    mdlDoc::RecordRequest r;
    r.operation = 2;
    r.parentID = 1; // the group the list shows
    r.gridType = kContracts;
    r.table = QStringLiteral("HTB");
    r.groupTable = QStringLiteral("HT_Group");
    r.grid = &grid;
    EXPECT_EQ(mdlDoc::ObjectAddEdit(r), 1) << ui.Messages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Count("Select Count(*) From HTB Where Code In ('HT-951', 'HT-952')"), 2);
    // Sorted by ID, and the first row is the one read, so this is the log row of the first record
    // added.
    EXPECT_EQ(Text(QStringLiteral("Select BillCode From Sys_Log Where ID>%1 And Action='增加' Order By ID").arg(before)),
              QStringLiteral("HT-951")) << "not the current row's record";
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From Sys_Log Where ID>%1 And Action='增加' And BillCode='HT-952'")
                        .arg(before)),
              1);
    // Two rows for two records: nothing further is logged when the form closes.
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From Sys_Log Where ID>%1").arg(before)), 2);
}

TEST_P(RecordOperations, WhoMayChangeOrDeleteARecord) {
    // Three states of a contract: 910 is in approval, 911 was made by someone else, and 912 was
    // rejected. The current user is 张三, so only 910 is his own.
    Exec("Insert Into HTB (ID, Code, Name, BillMan, AuthStatus, AuthResult) Values (910, 'HT-910', '在审合同', '张三', "
         "'等待办理', '通过')");
    Exec("Insert Into HTB (ID, Code, Name, BillMan, AuthResult) Values (911, 'HT-911', '李四的合同', '李四', '')");
    Exec(
        "Insert Into HTB (ID, Code, Name, BillMan, AuthResult) Values (912, 'HT-912', '退回的合同', '李四', '未通过')");
    struct Case {
        const char* what;
        long recordID;
        const char* table;
        const char* letters; // rights on 1189; nullptr: no entry at all
        long onlyOwn;
        bool allowed;
        const char* shown;
    };
    // Approval blocks a change unless the fifth letter is A: AAAAXXXX is refused for 910 and
    // AAAAAXXX is not. The last two cases differ on purpose: a missing record is let through, but
    // a table that cannot be read is refused, so a failed read does not pass for an absent record.
    const Case cases[] = {
        {"in approval, without the approval right", 910, "HTB", "AAAAXXXX", 0, false, "在审合同已提交审核"},
        {"in approval, with it", 910, "HTB", "AAAAAXXX", 0, true, nullptr},
        {"a command without an entry refuses nobody", 910, "HTB", nullptr, 1, true, nullptr},
        {"another user's, own records only", 911, "HTB", "AAAAXXXX", 1, false, "该单据由[李四]制作"},
        {"another user's, all records", 911, "HTB", "AAAAXXXX", 0, true, nullptr},
        {"rejected, back with its maker", 912, "HTB", "AAAAXXXX", 0, true, nullptr},
        {"the administrator's own row, whatever the rights", 2, "Sys_Users", "AAAAAAAA", 0, false,
         "用户Admin为系统管理员不能删除"},
        {"a record that is not there", 999, "HTB", "AAAAXXXX", 1, true, nullptr},
        {"a table that cannot be read", 910, "No_Such_Table", "AAAAAAAA", 0, false, "无法读取该记录"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A clerk: the user-management commands refused him.
        if (c.letters)
            Rights({{1189, c.letters}, {1, "A"}, {1073, "X"}, {1249, "X"}});
        else
            Rights({{1, "A"}, {1073, "X"}, {1249, "X"}});
        startup::gOnlyOperMe = c.onlyOwn;
        ui.Reset();
        EXPECT_EQ(mdlDoc::IsCanEditDelRs(1189, c.recordID, QString::fromLatin1(c.table)), c.allowed);
        if (c.shown) {
            // Compared by its beginning, so the table holds just the part that tells one refusal
            // from another.
            ASSERT_EQ(ui.Messages().size(), 1);
            EXPECT_TRUE(ui.Messages().first().startsWith(QString::fromUtf8(c.shown)))
                << ui.Messages().first().toStdString();
        } else {
            EXPECT_TRUE(ui.Messages().isEmpty());
        }
    }
}

TEST_P(RecordOperations, AnApprovalRowOpensOnlyItsTypesOwnRecordForAUserWhoMayOpen) {
    platform::grid::GridControl grid;
    grid.SetCols(5);
    grid.SetRows(2);
    const char* keys[] = {"", "OrderID", "OrderType", "ObjID", "TableName"};
    for (int col = 1; col < 5; ++col)
        grid.SetColKey(col, QLatin1String(keys[col]));
    // Rewrites the single data row. The record is named by OrderID, with ObjID left at 0.
    const auto row = [&](long id, long type, const char* table) {
        grid.SetTextMatrix(1, 1, QString::number(id));
        grid.SetTextMatrix(1, 2, QString::number(type));
        grid.SetTextMatrix(1, 3, QStringLiteral("0"));
        grid.SetTextMatrix(1, 4, QLatin1String(table));
        grid.SetRow(1);
    };
    Rights({{1189, "AAAAAAAA"}});
    row(kContract, kContracts, "HTB");
    EXPECT_EQ(mdlDoc::ObjectEditFind(&grid, nullptr, 1189), 2);
    EXPECT_EQ(formsShown, 1);
    // The right to open is still granted here, so the refusal comes from the table not matching
    // the record type.
    row(2, kContracts, "Sys_Users");
    ui.Reset();
    EXPECT_EQ(mdlDoc::ObjectEditFind(&grid, nullptr, 1189), 0) << "a table that is not the record type's";
    EXPECT_EQ(ui.Messages().size(), 1);
    Rights({{1189, "XAAAAAAA"}});
    row(kContract, kContracts, "HTB");
    EXPECT_EQ(mdlDoc::ObjectEditFind(&grid, nullptr, 1189), 0) << "no right to open";
    // An ID of 0 names no record.
    row(0, kContracts, "HTB");
    EXPECT_EQ(mdlDoc::ObjectEditFind(&grid, nullptr, 1189), 0);
    // Still the one form from the first call: none of the three refused calls opened another.
    EXPECT_EQ(formsShown, 1);
}

TEST_P(RecordOperations, APlanRowIsCarriedOutAsANewRepairRecord) {
    long typeShown = 0;
    // Replaces the fixture's runner for this test, to note which record type the form was opened
    // for before cancelling it. It refers to a local variable, so it may not be called once the
    // test has ended.
    controls::SetModalRunner([&](QDialog& dialog) {
        ++formsShown;
        if (auto* form = dialog.findChild<dlgInputEx*>())
            typeShown = form->mlngGridType;
        dialog.reject();
    });
    platform::grid::GridControl plans;
    plans.SetCols(2);
    plans.SetRows(2);
    plans.SetColKey(1, QStringLiteral("ID"));
    plans.SetTextMatrix(1, 1, QStringLiteral("5"));
    plans.SetRow(1);
    // The result is 2 because the runner cancels; the type noted then shows that a form for 6003
    // was opened, not one for the plan itself.
    EXPECT_EQ(mdlDoc::ObjectAddExec(&plans, QStringLiteral("EQUIP_WXJH"), 0, QString()), 2);
    EXPECT_EQ(typeShown, 6003);
    // The repair table is where such records end up, not a source of plans, so no second form may
    // open.
    EXPECT_EQ(mdlDoc::ObjectAddExec(&plans, QStringLiteral("Equip_WX"), 0, QString()), 0) << "not a plan table";
    EXPECT_EQ(formsShown, 1);
}

// Gives every test above its two runs, one for each engine.
INSTANTIATE_TEST_SUITE_P(Engines, RecordOperations, ::testing::Values(Engine::File, Engine::Server), EngineName);

} // namespace

} // namespace recordoperationstests
