// The operation-log viewer and the company information editor opened from
// the main window's commands, as the user does.
#include "support/mainwindow/MainWindowOnEngines.h"
#include "support/mainwindow/MainWindowSession.h"

#include "admin/dlgAdvSql.h"
#include "admin/dlgInput.h"
#include "admin/dlgSysInfo.h"
#include "admin/dlgSysLog.h"
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "core/Clock.h"
#include "core/Connections.h"
#include "core/Twips.h"
#include "core/mdlReg.h"
#include "objlist/dlgCustomer.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/MsgBoxStyle.h"
#include "security/UserPermissions.h"
#include "shell/frmMain.h"
#include "windows/WindowRegistry.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QLayout>
#include <QToolBar>

#include <gtest/gtest.h>

namespace adminwindows_test {

using testsupport::MainWindowSession;

// Reads the data rows from top to bottom, so entry i belongs to grid row FixedRows() + i; the row
// lookup in the company information test relies on this. A key the grid does not know makes
// ColIndex negative and the loop never starts, so an empty list can mean a missing column as well
// as no rows.
QStringList Column(const platform::grid::GridControl& grid, const char* key) {
    QStringList texts;
    const int col = grid.ColIndex(QString::fromLatin1(key));
    for (int row = grid.FixedRows(); col >= 0 && row < grid.Rows(); ++row)
        texts << grid.TextMatrix(row, col);
    return texts;
}

// Takes the first column of the first row. A failed query and an empty result both give an invalid
// QVariant, which toInt() turns into 0 and toString() into an empty string.
QVariant Scalar(const QString& sql) {
    const auto rs = core::gDbAdo->OpenRs(sql);
    return rs && !rs->Eof() ? rs->Value(0) : QVariant();
}

// The logged-in user stops being an administrator.
void Demote() {
    // The entries go into the in-memory permission dictionary under the logged-in user's ID;
    // nothing is written to the database. A test has to call this before the command it expects to
    // be refused.
    for (const long command : {1073L, 1249L}) {
        security::clsPerm perm;
        perm.UserID = security::gPermUserID;
        perm.MsgID = command;
        perm.PermString = QStringLiteral("XXXXXXXXXXXXXXX");
        security::gDicPerm.insert(perm.Key(), perm);
    }
}

// Base for the cases below, which reach the running main window through the inherited session and
// the database through core::gDbAdo.
class AdminWindows : public testsupport::MainWindowOnEngines {
protected:
    // The values are bound as parameters, so the Chinese text and the time need no SQL quoting. A
    // failed ASSERT_TRUE leaves only this helper; the calling test goes on.
    void AddLog(const char* operation, const QDateTime& at) {
        ASSERT_TRUE(core::gDbAdo->ExecSqlParams(
            QStringLiteral("Insert Into Sys_Log (Operation, LoginUserName, OccurTime) Values (?, 'Admin', ?)"),
            {QString::fromUtf8(operation), at}));
    }
};

QV_ON_BOTH_ENGINES(BothEngines, AdminWindows);

// With the clock fixed at 14 December 2026, the viewer is expected to open on the range from 14
// November 00:00 to the end of 14 December. Of the five entries, the one exactly at the start and
// the one of 15 December fall outside, while the one at 23:59:59 is kept.
TEST_P(AdminWindows, TheLogListsItsRangeNewestFirstAndAnAdministratorDeletesEntries) {
    const core::FixedClock clock(QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
    // The session's own login is logged too, so the table is emptied to leave just the entries
    // added here.
    ASSERT_TRUE(core::gDbAdo->ExecSql(QStringLiteral("Delete From Sys_Log")));
    AddLog("在起点", QDateTime(QDate(2026, 11, 14), QTime(0, 0)));
    AddLog("起点之后", QDateTime(QDate(2026, 11, 14), QTime(0, 0, 1)));
    AddLog("今天", QDateTime(QDate(2026, 12, 14), QTime(9, 0)));
    AddLog("在终点", QDateTime(QDate(2026, 12, 14), QTime(23, 59, 59)));
    AddLog("明天", QDateTime(QDate(2026, 12, 15), QTime(8, 0)));
    // Set before the window opens, and far above the number of entries, so that only the date
    // range decides what the first listing shows.
    mdlReg::SaveRegSetting(QStringLiteral("SysLogRsCount"), 500);

    ASSERT_TRUE(session->Pick(shell::Command::SystemLog));
    auto* log = MainWindowSession::OpenWindowOf<dlgSysLog>("dlgSysLog");
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(Column(*log->grdPage, "Operation"), (QStringList{"在终点", "今天", "起点之后"}))
        << "the start is left out, the end kept, the newest first";

    // The row count is rounded, not cut off: 1.6 becomes 2, so the two newest of the three entries
    // in range remain.
    log->cmbRsCount->setEditText(QStringLiteral("1.6"));
    log->tbrTop_ButtonClick(QStringLiteral("Refresh"));
    EXPECT_EQ(Column(*log->grdPage, "Operation"), (QStringList{"在终点", "今天"})) << "1.6 rows are 2";
    log->cmbRsCount->setEditText(QStringLiteral("全部"));
    log->tbrTop_ButtonClick(QStringLiteral("Refresh"));
    EXPECT_TRUE(Column(*log->grdPage, "Operation").isEmpty()) << "a count that is no number lists nothing";

    // The last refresh left the grid empty, so a numeric count has to bring the rows back before
    // one can be selected for deletion.
    log->cmbRsCount->setEditText(QStringLiteral("500"));
    log->tbrTop_ButtonClick(QStringLiteral("Refresh"));
    // The newest entry comes first, so the first data row is 在终点, the one whose deletion is
    // checked below.
    log->grdPage->SetRow(log->grdPage->FixedRows());
    // The answer is queued before the click, because the confirmation comes up while the Delete
    // command is still running.
    session->Ui().AnswerMsgBox(platform::ui::vbYes);
    log->tbrTop_ButtonClick(QStringLiteral("Delete"));
    EXPECT_EQ(Scalar(QStringLiteral("Select Count(*) From Sys_Log Where Operation='在终点'")).toInt(), 0)
        << session->Ui().Messages().join('|').toStdString();
    EXPECT_EQ(Column(*log->grdPage, "Operation"), (QStringList{"今天", "起点之后"}));

    // Closing the window stores the count as typed: 12.6 comes back unrounded, although a listing
    // would round it.
    log->cmbRsCount->setEditText(QStringLiteral("12.6"));
    log->close();
    EXPECT_DOUBLE_EQ(mdlReg::GetRegSetting(QStringLiteral("SysLogRsCount"), 0).toDouble(), 12.6);
}

TEST_P(AdminWindows, OnlyAdministratorsDeleteOrExportTheLog) {
    ASSERT_TRUE(session->Pick(shell::Command::SystemLog));
    auto* log = MainWindowSession::OpenWindowOf<dlgSysLog>("dlgSysLog");
    ASSERT_NE(log, nullptr);
    // With at least one row to select, a refused deletion cannot be mistaken for one that had
    // nothing to delete.
    ASSERT_GT(log->grdPage->Rows(), log->grdPage->FixedRows()) << "the log holds this session's login";
    const int entries = Scalar(QStringLiteral("Select Count(*) From Sys_Log")).toInt();
    QStringList exported;
    // Stands in for the import/export window and notes each request, so an export that got through
    // would show up in the list. The lambda refers to a local variable, so the opener must not
    // outlive this test.
    shell::RegisterWindowOpener(shell::WindowKind::ImportExport, [&](const shell::WindowRequest& request) {
        exported << request.setUp.at(0).name;
        return true;
    });
    // The rights are taken away while the log window is already open, so the refusals must come
    // from a check made when each command runs.
    Demote();
    log->grdPage->SetRow(log->grdPage->FixedRows());
    // One answer for each of the three refused commands: the Delete button, the Export button and
    // the menu's export.
    session->Ui().AnswerMsgBox(platform::ui::vbOK).AnswerMsgBox(platform::ui::vbOK).AnswerMsgBox(platform::ui::vbOK);
    log->tbrTop_ButtonClick(QStringLiteral("Delete"));
    log->tbrTop_ButtonClick(QStringLiteral("Export"));
    log->PopupCommand(2);
    EXPECT_EQ(Scalar(QStringLiteral("Select Count(*) From Sys_Log")).toInt(), entries);
    EXPECT_TRUE(exported.isEmpty()) << "the menu's export is refused too";
    ASSERT_EQ(session->Ui().Messages().size(), 3);
    EXPECT_TRUE(session->Ui().Messages().at(0).contains(QStringLiteral("才能删除日志")));
    shell::UnregisterWindowOpener(shell::WindowKind::ImportExport);
}

TEST_P(AdminWindows, CompanyInformationIsEditedAddedAndDeleted) {
    ASSERT_TRUE(
        core::gDbAdo->ExecSql(QStringLiteral("Update Sys_Info Set Cont='东城区一号' Where Code='CorpAddress'")));
    // Removes existing items with these codes, so the two rows inserted next are the ones the
    // dialog works on.
    ASSERT_TRUE(core::gDbAdo->ExecSql(QStringLiteral("Delete From Sys_Info Where Code In ('ZYLB', 'RGNTYPE')")));
    // The code is in lower case with a space on either side, so the content stays hidden only if
    // the dialog ignores case and outer spaces when it compares codes.
    ASSERT_TRUE(core::gDbAdo->ExecSql(
        QStringLiteral("Insert Into Sys_Info (Code, Name, Cont) Values (' rgntype ', '地区', '隐藏')")));
    ASSERT_TRUE(core::gDbAdo->ExecSql(
        QStringLiteral("Insert Into Sys_Info (Code, Name, Cont) Values ('ZYLB', '专业类别', '土建')")));
    QStringList shownContents;
    QStringList problems;
    // Registered before the command is picked, since the dialog is modal and the handler has to
    // work it from inside. Layout and edit problems are collected in a list and checked once the
    // dialog has closed.
    session->OnNextModal([&](QDialog& dialog) {
        auto& info = dynamic_cast<dlgSysInfo&>(dialog);
        platform::grid::GridControl& grid = *info.grdPage;
        // Applies the pending layout at once, so that the sizes measured below are the ones the
        // dialog really opens with.
        info.layout()->activate();
        // Column widths are held in twips and the widget's width in pixels, so each visible column
        // is converted before adding. The list must be wide enough for all of them and at least
        // ten text lines high.
        int columnsWidth = 0;
        for (int c = 0; c < grid.Cols(); ++c)
            if (!grid.ColHidden(c))
                columnsWidth += core::TwipsToPixels(grid.ColWidth(c));
        if (grid.width() < columnsWidth || grid.height() < 10 * grid.fontMetrics().height())
            problems << QStringLiteral("opens at %1x%2, its list at %3x%4 for columns %5 wide")
                            .arg(info.width())
                            .arg(info.height())
                            .arg(grid.width())
                            .arg(grid.height())
                            .arg(columnsWidth);
        const QStringList codes = Column(grid, "Code");
        // Works on the codes read when the dialog opened. The item added later goes to the last
        // row, so the earlier positions still hold. An unknown code gives index -1 and therefore
        // the row just above the data.
        const auto rowOf = [&](const QString& code) { return grid.FixedRows() + int(codes.indexOf(code)); };
        shownContents << grid.TextMatrix(rowOf(QStringLiteral(" rgntype ")), grid.ColIndex(QStringLiteral("Cont")))
                      << grid.TextMatrix(rowOf(QStringLiteral("CorpAddress")), grid.ColIndex(QStringLiteral("Cont")));
        // The slot reports its refusal through this reference argument, so it is set to false
        // before each signal is emitted.
        bool cancel = false;
        emit grid.BeforeEdit(rowOf(QStringLiteral("ZYLB")), grid.ColIndex(QStringLiteral("Cont")), cancel);
        if (!cancel)
            problems << "ZYLB content editable";

        // An edited content is stored at once.
        const int address = rowOf(QStringLiteral("CorpAddress"));
        // Puts the grid in the state of a user typing in the cell: current row, current column and
        // edit text are set before ValidateEdit is raised.
        grid.SetRow(address);
        grid.SetCol(grid.ColIndex(QStringLiteral("Cont")));
        grid.SetEditText(QStringLiteral("西城区二号"));
        cancel = false;
        emit grid.ValidateEdit(address, grid.ColIndex(QStringLiteral("Cont")), cancel);

        // A new item is stored once it has a code; a taken code is refused.
        info.tbrTop_ButtonClick(QStringLiteral("Add"));
        const int added = grid.Rows() - 1;
        // The name is filled in first, because the row is stored as soon as its code is accepted;
        // the check on BankAddress further down expects this name in the database.
        grid.SetTextMatrix(added, grid.ColIndex(QStringLiteral("Name")), QStringLiteral("开户行地址"));
        grid.SetCol(grid.ColIndex(QStringLiteral("Code")));
        grid.SetEditText(QStringLiteral("CorpTel"));
        cancel = false;
        emit grid.ValidateEdit(added, grid.ColIndex(QStringLiteral("Code")), cancel);
        if (!cancel)
            problems << "a taken code was accepted";
        // The same row gets a second try with a free code, so a refused code must leave the new
        // row in place for correction.
        grid.SetEditText(QStringLiteral("BankAddress"));
        cancel = false;
        emit grid.ValidateEdit(added, grid.ColIndex(QStringLiteral("Code")), cancel);

        // Deleting the ZYLB item.
        grid.SetRow(rowOf(QStringLiteral("ZYLB")));
        info.tbrTop_ButtonClick(QStringLiteral("Delete"));
        // Closes the dialog, which lets the Pick call below return.
        info.tbrTop_ButtonClick(QStringLiteral("Exit"));
    });
    // The answers are used in order: OK for the message about the taken code, then Yes for the
    // deletion of ZYLB.
    session->Ui().AnswerMsgBox(platform::ui::vbOK).AnswerMsgBox(platform::ui::vbYes);
    session->Pick(shell::Command::CompanySettings); // the toolbar's 公司资料
    EXPECT_EQ(shownContents, (QStringList{QString(), QStringLiteral("东城区一号")}))
        << "an area code's content stays hidden";
    EXPECT_TRUE(problems.isEmpty()) << problems.join('|').toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("Select Cont From Sys_Info Where Code='CorpAddress'")).toString(),
              QStringLiteral("西城区二号"));
    EXPECT_EQ(Scalar(QStringLiteral("Select Name From Sys_Info Where Code='BankAddress'")).toString(),
              QStringLiteral("开户行地址"));
    EXPECT_EQ(Scalar(QStringLiteral("Select Count(*) From Sys_Info Where Code='ZYLB'")).toInt(), 0);
    EXPECT_EQ(session->Ui().Messages().value(0), QStringLiteral("编码【CorpTel】已经存在！"));
}

TEST_P(AdminWindows, CompanyInformationIsForAdministratorsOnly) {
    Demote();
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    session->Pick(shell::Command::CompanySettings);
    // The refusal has to come before the dialog is created for display, not from inside it.
    EXPECT_EQ(session->ModalsShown().count(QStringLiteral("dlgSysInfo")), 0);
    // Compares the whole list, so a second message would fail the test as well.
    EXPECT_EQ(session->Ui().Messages(),
              QStringList{QStringLiteral("您没有权限执行此项操作，只有管理员才有此权限！在【文件】-"
                                         "【操作员管理】或【用户管理】可以设置权限管理！")});
}

// 高级查询 of the contracts list: a state chosen, an amount range and a name
// part with 模糊查询 narrow the list; the fuzzy choice is remembered.
TEST_P(AdminWindows, TheAdvancedQueryNarrowsTheContractsList) {
    auto* contracts = qobject_cast<objlist::dlgCustomer*>(session->Window().GetActiveDocEx(4, 0, 0));
    ASSERT_NE(contracts, nullptr);
    auto* bar = contracts->findChild<QToolBar*>(QStringLiteral("tbrTop"));
    ASSERT_NE(bar, nullptr);
    QAction* advanced = nullptr;
    // The action is found by its object name, so the test does not depend on the button's caption
    // or position.
    for (QAction* action : bar->actions())
        if (action->objectName() == QLatin1String("AdvSql"))
            advanced = action;
    ASSERT_NE(advanced, nullptr);

    // Runs one round of the advanced query: fill in the dialog, press OK, let the list reload. The
    // handler keeps its own copy of fill. A failed ASSERT inside fill returns from fill alone, so
    // OK is still pressed and the modal dialog does not stay open.
    const auto query = [&](const std::function<void(dlgAdvSql&)>& fill) {
        session->OnNextModal([fill](QDialog& dialog) {
            auto& advancedQuery = dynamic_cast<dlgAdvSql&>(dialog);
            fill(advancedQuery);
            advancedQuery.tbrTop_ButtonClick(QStringLiteral("OK"));
        });
        advanced->trigger();
        MainWindowSession::Settle();
    };
    query([](dlgAdvSql& q) {
        ControlItem* state = q.mCtrlItems->GetItem(QStringLiteral("GCState"));
        ASSERT_TRUE(state && state->cmbBox);
        // Raises the focus handler directly, since the state list is expected to be filled once
        // the field has been entered.
        q.mCtrlItems_GotFocus(state);
        EXPECT_EQ(state->cmbBox->itemText(0), QStringLiteral("所有"));
        const int running = state->cmbBox->findText(QStringLiteral("执行中"));
        ASSERT_GE(running, 0) << "the states come from the field's list";
        state->cmbBox->setCurrentIndex(running);
        // Only the upper end of the amount range is given; the lower end stays as the dialog
        // opened it.
        ControlItem* upTo = q.mCtrlItems->GetItem(QStringLiteral("TotalPriceend"));
        ASSERT_NE(upTo, nullptr);
        upTo->SetText(QStringLiteral("200000"));
        // Switched off here so that the next opening can show the choice was remembered; the last
        // query checks the same for switched on.
        q.chkSelType->setChecked(false);
    });
    const QStringList states = Column(*contracts->grdPage(), "GCState");
    const QStringList amounts = Column(*contracts->grdPage(), "TotalPrice");
    // Without this check an empty list would pass the loop below without testing anything. Both
    // lists come from the same rows, so index i means the same contract in each.
    ASSERT_FALSE(states.isEmpty());
    for (int i = 0; i < states.size(); ++i) {
        EXPECT_EQ(states[i], QStringLiteral("执行中"));
        EXPECT_LE(amounts[i].toDouble(), 200000);
    }
    EXPECT_FALSE(Column(*contracts->grdPage(), "Code").contains(QStringLiteral("HT2026001"))) << "580000 is above";

    query([](dlgAdvSql& q) {
        EXPECT_FALSE(q.chkSelType->isChecked());
        ControlItem* name = q.mCtrlItems->GetItem(QStringLiteral("Name"));
        ASSERT_TRUE(name && name->cmbBox);
        ASSERT_TRUE(name->cmbBox->isEditable()) << "a value may be typed";
        // 装修 is only a part of 办公楼装修工程合同, so the contract is found only when the fuzzy choice
        // applies.
        name->cmbBox->setEditText(QStringLiteral("装修"));
        q.chkSelType->setChecked(true);
    });
    EXPECT_EQ(Column(*contracts->grdPage(), "Name"), QStringList{QStringLiteral("办公楼装修工程合同")});
    query([](dlgAdvSql& q) { EXPECT_TRUE(q.chkSelType->isChecked()) << "the fuzzy choice is remembered"; });
}

// The dialog's own helpers: "所有" opens the two pickers to every date, any
// other period leaves them; an empty name condition is named to the user.
TEST_P(AdminWindows, TheAdvancedQueryOpensThePeriodToEveryDateAndNamesAnEmptyName) {
    QDateTimeEdit start;
    QDateTimeEdit end;
    // A date far from any current period, so a picker that was changed by mistake would be
    // noticed.
    const QDateTime kept(QDate(2020, 5, 1), QTime(8, 0));
    start.setDateTime(kept);
    end.setDateTime(kept);
    dlgAdvSql::DateComboSelect(QStringLiteral("本月至今"), &start, &end);
    EXPECT_EQ(start.dateTime(), kept);
    EXPECT_EQ(end.dateTime(), kept);
    // The range runs from 1 January 1900 to tomorrow, so entries made later today are still inside
    // it.
    dlgAdvSql::DateComboSelect(QStringLiteral("所有"), &start, &end);
    EXPECT_EQ(start.date(), QDate(1900, 1, 1));
    EXPECT_EQ(end.date(), core::Now().addDays(1).date());

    auto* contracts = qobject_cast<objlist::dlgCustomer*>(session->Window().GetActiveDocEx(4, 0, 0));
    ASSERT_NE(contracts, nullptr);
    QAction* advanced = nullptr;
    for (QAction* action : contracts->findChild<QToolBar*>(QStringLiteral("tbrTop"))->actions())
        if (action->objectName() == QLatin1String("AdvSql"))
            advanced = action;
    ASSERT_NE(advanced, nullptr);
    auto& ui = session->Ui();
    session->OnNextModal([&ui](QDialog& dialog) {
        auto& q = dynamic_cast<dlgAdvSql&>(dialog);
        ControlItem* code = q.mCtrlItems->GetItem(QStringLiteral("Code"));
        ControlItem* name = q.mCtrlItems->GetItem(QStringLiteral("Name"));
        ASSERT_TRUE(code && code->cmbBox && name && name->cmbBox);
        // Both conditions start as 所有, which counts as valid; only the name is then emptied, so
        // the refusal can have no other cause.
        code->cmbBox->setEditText(QStringLiteral("所有"));
        name->cmbBox->setEditText(QStringLiteral("所有"));
        // Messages may have been shown earlier in the session, so the new one is counted from
        // here.
        const auto before = ui.Messages().size();
        EXPECT_TRUE(q.IsValidData()) << ui.Messages().join('|').toStdString();
        name->cmbBox->setEditText(QString());
        EXPECT_FALSE(q.IsValidData());
        ASSERT_EQ(ui.Messages().size(), before + 1);
        EXPECT_TRUE(ui.Messages().last().endsWith(QStringLiteral("不能为空"))) << ui.Messages().last().toStdString();
        // Leaves by Cancel, because the emptied name would not pass the check.
        q.tbrTop_ButtonClick(QStringLiteral("Cancel"));
    });
    advanced->trigger();
    MainWindowSession::Settle();
}

// The list's batch change asks in the input box: a field and a value chosen
// there reach every selected contract.
TEST_P(AdminWindows, ABatchChangeAsksForTheFieldAndValueInTheInputBox) {
    auto* contracts = qobject_cast<objlist::dlgCustomer*>(session->Window().GetActiveDocEx(4, 0, 0));
    ASSERT_NE(contracts, nullptr);
    platform::grid::GridControl& grid = *contracts->grdPage();
    const QStringList codes = Column(grid, "Code");
    ASSERT_GE(codes.size(), 2);
    grid.SetRow(grid.FixedRows());
    // The first two data rows are selected, and codes, read before the change, holds their
    // contract codes at positions 0 and 1.
    grid.SetIsSelected(grid.FixedRows(), true);
    grid.SetIsSelected(grid.FixedRows() + 1, true);
    QStringList offered;
    session->OnNextModal([&](QDialog& dialog) {
        auto& box = dynamic_cast<dlgInput&>(dialog);
        for (int i = 0; i < box.cmbField->count(); ++i)
            offered << box.cmbField->itemText(i);
        box.cmbField->setCurrentIndex(box.cmbField->findText(QStringLiteral("GCState|合同状态")));
        // The field's handler runs before the value is looked up. If 已完成 were not listed in
        // cmbEdit, findText would give -1 and the box would be left with no choice.
        box.cmbField_Click();
        box.cmbEdit->setCurrentIndex(box.cmbEdit->findText(QStringLiteral("已完成")));
        box.cmdOK_Click();
    });
    contracts->WinCmdMsg(-2);
    EXPECT_TRUE(offered.contains(QStringLiteral("GCState|合同状态"))) << offered.join(',').toStdString();
    // Asks the database for each selected contract, so a change that reached only the current row
    // would fail on the second code.
    for (const QString& code : codes.mid(0, 2))
        EXPECT_EQ(Scalar(QStringLiteral("Select GCState From HTB Where Code='%1'").arg(code)).toString(),
                  QStringLiteral("已完成"))
            << code.toStdString();
    // The list itself must show the new state too, without the test asking for a refresh.
    EXPECT_EQ(Column(grid, "GCState").value(0), QStringLiteral("已完成"));
}

} // namespace adminwindows_test
