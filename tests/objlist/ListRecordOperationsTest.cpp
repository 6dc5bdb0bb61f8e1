/*
 * Plays the user on a running main window: a test selects a row in the list grid, triggers a
 * toolbar button or a window command, then checks the database and the messages shown. Input forms
 * are modal, so their answers are queued with OnNextModal before the command that opens them, and
 * message box answers are queued with AnswerMsgBox in the same way. Counts and IDs read before a
 * command are the yardstick for what must go and what must stay.
 */
#include "ListTestWindows.h"
#include "support/mainwindow/MainWindowOnEngines.h"
#include "support/mainwindow/MainWindowSession.h"

#include "objlist/ListCommandIds.h"
#include "objlist/dlgCustomer.h"

#include "controls/ControlItems.h"
#include "inputform/dlgInputEx.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/MsgBoxStyle.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QTabBar>

#include <gtest/gtest.h>

// What the list window's record commands do to the records around the one
// they act on: a child added where no row is current, the caller's choice
// of picking the owner in the form, and a client that contracts and bills
// still name.
namespace listrecordoperations {

using objlist::dlgCustomer;
using objlist::ListCommand;
using testsupport::MainWindowSession;
using listtest::Scalar;

// A failed ASSERT returns from this helper only, so the calling test runs on after a missing
// button; the key is printed to tell which one it was.
void Press(dlgCustomer& window, const char* key) {
    QAction* button = window.ToolButton(1, QString::fromLatin1(key));
    ASSERT_NE(button, nullptr) << key;
    button->trigger();
    MainWindowSession::Settle();
}

// FindRow's result is held against FixedRows, which turns away both a miss and a match in the
// heading. Row and RowSel get the same value so that the selection covers one record; different
// values would select a range.
void SelectRow(dlgCustomer& window, const char* key, const QString& text) {
    platform::grid::GridControl& grid = *window.grdPage();
    const int row = grid.FindRow(text, -1, grid.ColIndex(QString::fromLatin1(key)));
    ASSERT_GE(row, grid.FixedRows()) << text.toStdString();
    grid.SetRow(row);
    grid.SetRowSel(row);
}

class ListRecordOperations : public testsupport::MainWindowOnEngines {
protected:
    // The next input form: its name typed, its group chosen when given, then OK.
    void SaveNextFormAs(const QString& name, const QString& group = QString()) {
        // Name and group are captured by value because the handler runs when the form opens, after
        // this function has returned.
        session->OnNextModal([name, group](QDialog& dialog) {
            auto* form = dialog.findChild<dlgInputEx*>();
            ASSERT_NE(form, nullptr) << dialog.objectName().toStdString();
            form->CtrlItems()->GetItem(QStringLiteral("Name"))->SetText(name);
            if (!group.isEmpty()) {
                QComboBox* groups = form->CtrlItems()->GetItem(QStringLiteral("GroupID"))->cmbBox;
                ASSERT_NE(groups, nullptr);
                // The text has to match an entry exactly: findText gives -1 otherwise, and that
                // index leaves the box without a choice.
                groups->setCurrentIndex(groups->findText(group));
            }
            form->tbrTop_ButtonClick(QStringLiteral("OK"));
        });
    }
    // Returns null when no such window opened or it holds no list, so callers assert on the result
    // first.
    dlgCustomer* OpenCustomers() {
        session->Pick(1213);
        QWidget* host = MainWindowSession::OpenWindow(QStringLiteral("dlgCustomer"));
        return host ? host->findChild<dlgCustomer*>() : nullptr;
    }
};

QV_ON_BOTH_ENGINES(BothEngines, ListRecordOperations);

TEST_P(ListRecordOperations, AChildContractHangsUnderTheCurrentRowOrUnderNothing) {
    dlgCustomer* contracts = listtest::StartWindow(*session);
    ASSERT_NE(contracts, nullptr);
    // Group 华东区 chosen; its ID is also the ID of an unrelated contract.
    contracts->treeGroup_NodeClick(QStringLiteral("3K"));
    // This contract has ID 2 while the chosen group has ID 3, so a ParentID of 2 shows that the
    // current row was used.
    SelectRow(*contracts, "Code", QStringLiteral("HT2026002"));
    SaveNextFormAs(QStringLiteral("机房二期子合同"));
    contracts->WinCmdMsg(Id(ListCommand::AddChildRecord)); // 增加子合同
    EXPECT_EQ(Scalar(QStringLiteral("Select ParentID From HTB Where Name='机房二期子合同'")).toLongLong(), 2)
        << session->Ui().Messages().join('|').toStdString();

    // A search that finds nothing leaves no current row.
    contracts->cmbField()->setCurrentIndex(contracts->cmbField()->findText(QStringLiteral("合同名称")));
    contracts->cmbField_Click();
    contracts->cmbValue()->setEditText(QStringLiteral("没有这样的合同"));
    contracts->tbrTop_ButtonClick(QStringLiteral("Find"));
    // Precondition of the second half: with a row still listed, the parent could again come from
    // that row.
    ASSERT_EQ(listtest::DataRows(*contracts), 0);
    SaveNextFormAs(QStringLiteral("无上级的子合同"));
    contracts->WinCmdMsg(Id(ListCommand::AddChildRecord));
    const QVariant parent = Scalar(QStringLiteral("Select ParentID From HTB Where Name='无上级的子合同'"));
    // An invalid QVariant also converts to 0, so the record's existence is settled before its
    // ParentID is compared.
    ASSERT_TRUE(parent.isValid()) << session->Ui().Messages().join('|').toStdString();
    EXPECT_EQ(parent.toLongLong(), 0) << "not the group's ID taken for a contract's";
}

TEST_P(ListRecordOperations, TheFormPicksTheOwnerWhenTheListsCallerAsksForIt) {
    dlgCustomer* contracts = listtest::StartWindow(*session);
    ASSERT_NE(contracts, nullptr);
    // The text starts as "no form" so that a press that opens nothing matches neither expectation.
    // Rejecting the dialog keeps the add from being saved, so the same list can be asked twice.
    // Writing to the local by reference relies on Press returning only after the modal form has
    // closed.
    const auto ownerButtonOfNextForm = [&] {
        QString shown = QStringLiteral("no form");
        session->OnNextModal([&shown](QDialog& dialog) {
            auto* form = dialog.findChild<dlgInputEx*>();
            ASSERT_NE(form, nullptr);
            shown = form->cmdSelObj->isHidden() ? QStringLiteral("hidden") : form->cmdSelObj->text();
            dialog.reject();
        });
        Press(*contracts, "Add");
        return shown;
    };
    EXPECT_EQ(ownerButtonOfNextForm(), QStringLiteral("hidden")) << "the record type does not ask for it";
    // Set on the window that is already open; the next form it opens has to follow the new value.
    contracts->SetShowSelObj(1);
    EXPECT_EQ(ownerButtonOfNextForm(), QStringLiteral("选择合同项目"));
}

TEST_P(ListRecordOperations, AClientThatContractsAndBillsNameIsNotDeleted) {
    dlgCustomer* clients = OpenCustomers();
    ASSERT_NE(clients, nullptr);
    const auto count = [](const char* sql) { return Scalar(QString::fromUtf8(sql)).toLongLong(); };
    const long long contracts = count("Select Count(*) From HTB");
    const long long bills = count("Select Count(*) From JXC_IOCK") + count("Select Count(*) From JXC_SFB") +
                            count("Select Count(*) From JXC_Order");
    // Without a contract naming this client, the refusal checked below would have no ground.
    ASSERT_GT(count("Select Count(*) From HTB Where Vender='华信建设有限公司'"), 0);

    SelectRow(*clients, "Code", QStringLiteral("C001"));
    // Yes is queued although no question is expected: if the window did ask, the delete would go
    // ahead and the checks below would show it.
    session->Ui().AnswerMsgBox(platform::ui::vbYes);
    Press(*clients, "Delete");
    ASSERT_EQ(session->Ui().Messages().size(), 1) << "refused before the question";
    const QString told = session->Ui().Messages().first();
    EXPECT_TRUE(told.startsWith(QStringLiteral("[C001华信建设有限公司]已有合同"))) << told.toStdString();
    // One message has to name both obstacles, so a check that stopped at the contracts would fail
    // here.
    EXPECT_TRUE(told.contains(QStringLiteral("单据"))) << told.toStdString();
    EXPECT_EQ(count("Select Count(*) From Pub_Customer Where Code='C001'"), 1);
    EXPECT_TRUE(listtest::GridColumn(*clients->grdPage(), "Code").contains(QStringLiteral("C001")));
    EXPECT_EQ(count("Select Count(*) From HTB"), contracts);
    EXPECT_EQ(count("Select Count(*) From JXC_IOCK") + count("Select Count(*) From JXC_SFB") +
                  count("Select Count(*) From JXC_Order"),
              bills);

    // A client nobody names goes with its own contact notes; a supplier's
    // bill filed under the same ID number is not its own and stays.
    SaveNextFormAs(QStringLiteral("临时客户"), QStringLiteral("一般客户"));
    Press(*clients, "Add");
    // The ID is read back because the note and the bill below must both carry it; a client that
    // was not saved gives 0 and stops at the assert.
    const long long id = count("Select ID From Pub_Customer Where Name='临时客户'");
    ASSERT_GT(id, 0);
    ASSERT_TRUE(core::gDbAdo->ExecSqlParams(QStringLiteral("Insert Into CRM_NOTE (ObjID) Values (?)"), {id}));
    ASSERT_TRUE(core::gDbAdo->ExecSqlParams(
        QStringLiteral("Insert Into JXC_IOCK (OrderType, Code, ObjID) Values (31, 'RK-OTHER', ?)"), {id}));
    // Found by name, since the form was given only a name and a group and the code is not known
    // here.
    SelectRow(*clients, "Name", QStringLiteral("临时客户"));
    session->Ui().Reset();
    session->Ui().AnswerMsgBox(platform::ui::vbYes);
    Press(*clients, "Delete");
    EXPECT_EQ(count("Select Count(*) From Pub_Customer Where Name='临时客户'"), 0)
        << session->Ui().Messages().join('|').toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("Select Count(*) From CRM_NOTE Where ObjID=?"), {id}).toLongLong(), 0);
    EXPECT_EQ(count("Select Count(*) From JXC_IOCK Where Code='RK-OTHER'"), 1);
}

TEST_P(ListRecordOperations, ARowDeletedOnATabGoesWithItsApprovalHistoryAndIsLogged) {
    dlgCustomer* contracts = listtest::StartWindow(*session);
    ASSERT_NE(contracts, nullptr);
    SelectRow(*contracts, "Code", QStringLiteral("HT2026001"));
    auto* tabs = contracts->findChild<QTabBar*>(QStringLiteral("TabPropEx"));
    ASSERT_NE(tabs, nullptr);
    // The tab is found by its caption, not its position. If no caption matched, the current tab
    // would stay, and the search for SF001 below guards against that.
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i) == QStringLiteral("收付款记录"))
            tabs->setCurrentIndex(i);
    const long long payment = Scalar(QStringLiteral("Select ID From HT_SFB Where Code='SF001'")).toLongLong();
    ASSERT_GT(payment, 0);
    // DBID and ObjID together tie the step to the payment; the check after the delete asks for the
    // same pair.
    ASSERT_TRUE(core::gDbAdo->ExecSqlParams(
        QStringLiteral("Insert Into OA_AuthStep (DBID, ObjID, StepName) Values (4002, ?, '财务审核')"), {payment}));
    // Taken just before the delete, so the later comparison demands exactly one new entry however
    // many the log already held.
    const long long logged = Scalar(QStringLiteral("Select Count(*) From Sys_Log")).toLongLong();

    platform::grid::GridControl& rows = *contracts->grdProp();
    const int row = rows.FindRow(QStringLiteral("SF001"), rows.FixedRows(), rows.ColIndex(QStringLiteral("Code")));
    ASSERT_GE(row, rows.FixedRows());
    rows.Select(row, 1);
    session->Ui().AnswerMsgBox(platform::ui::vbYes);
    contracts->ProcProp(4);
    EXPECT_EQ(Scalar(QStringLiteral("Select Count(*) From HT_SFB Where ID=?"), {payment}).toLongLong(), 0)
        << session->Ui().Messages().join('|').toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("Select Count(*) From OA_AuthStep Where DBID=4002 And ObjID=?"), {payment})
                  .toLongLong(),
              0);
    EXPECT_EQ(Scalar(QStringLiteral("Select Count(*) From Sys_Log")).toLongLong(), logged + 1);
    EXPECT_EQ(Scalar(QStringLiteral("Select Operation From Sys_Log Where BillCode='SF001'")).toString(),
              QStringLiteral("删除"));
}

} // namespace listrecordoperations
