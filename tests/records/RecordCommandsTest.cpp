/*
 * Drives contracts through submission, approval, deletion and re-coding by way of the main
 * window's commands, and checks the result in the database, the grids and the messages shown. The
 * fixture takes the contracts list that is open at the start; its helpers open further lists, tick
 * a cell in a record's row and trigger the window's action. A command that opens a dialog or asks
 * a question blocks until it is answered, so the handler or answer is registered before the
 * command is given. The current user is the global core::gUserName, which the approval test
 * switches between maker and approver.
 */
#include "support/mainwindow/MainWindowOnEngines.h"
#include "support/mainwindow/MainWindowSession.h"

#include "admin/dlgInput.h"
#include "core/Connections.h"
#include "objlist/ListState.h"
#include "objlist/dlgCustomer.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "platform/sys/CodePage.h"
#include "platform/ui/MsgBoxStyle.h"
#include "records/dlgReCode.h"
#include "shell/frmMain.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QToolBar>

#include <memory>

#include <gtest/gtest.h>

namespace recordcommandstests {

// The record commands as the user gives them: the contracts list is the
// start window; deleting and re-coding come from the 操作 menu, submitting
// from the 批量提交 of a list opened for batch work, approving from the 待我审批
// list.
namespace {

using testsupport::MainWindowSession;
using SessionEngine = testsupport::Engine;

class RecordCommands : public testsupport::MainWindowOnEngines {
protected:
    void SetUp() override {
        MainWindowOnEngines::SetUp();
        // Without a started session there is no main window to ask, so contracts stays null.
        if (!Started())
            return;
        contracts = qobject_cast<objlist::dlgCustomer*>(session->Window().GetActiveDocEx(4, 0, 0));
        // A fatal failure during SetUp keeps the test body from running, so the tests may use
        // contracts without checking it again.
        ASSERT_NE(contracts, nullptr);
    }

    // Gives the first column of the first row, and an invalid QVariant when the query does not
    // open or finds nothing. Text() then yields an empty string and Number() yields 0, so a count
    // of 0 looks the same as a query that failed.
    static QVariant Scalar(const QString& sql) {
        const auto rs = core::gDbAdo->OpenRs(sql);
        return rs && !rs->Eof() ? rs->Value(0) : QVariant();
    }
    static QString Text(const QString& sql) { return Scalar(sql).toString(); }
    static long Number(const QString& sql) { return Scalar(sql).toLongLong(); }

    // The grid row that shows the record with this ID; -1 when none does.
    static int RowOf(platform::grid::GridControl& grid, long id) {
        const int col = grid.ColIndex(QStringLiteral("ID"));
        // The search starts below the fixed rows, so a header is not compared. Text that is no
        // number converts to 0, which is why this lookup suits real, non-zero IDs.
        for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
            if (grid.TextMatrix(row, col).toLong() == id)
                return row;
        return -1;
    }
    static void Tick(platform::grid::GridControl& grid, long id, const char* key) {
        const int row = RowOf(grid, id);
        ASSERT_GE(row, 0) << id;
        grid.SetTextMatrix(row, grid.ColIndex(QLatin1String(key)), QStringLiteral("True"));
    }
    // Looks the action up by object name among the window's children. The visibility check keeps
    // the test to what a user could press, as trigger() is called from code and needs no visible
    // button.
    static void Press(QWidget& window, const char* key) {
        auto* button = window.findChild<QAction*>(QLatin1String(key));
        ASSERT_NE(button, nullptr) << key;
        ASSERT_TRUE(button->isVisible()) << key;
        button->trigger();
    }

    // Submits the contract from a contracts list opened for batch work, under
    // the first flow offered.
    void Submit(long id) {
        // The records not yet submitted, as their approval-state node lists
        // them: only there does the batch list offer 批量提交.
        batch = std::make_unique<objlist::dlgCustomer>();
        batch->Init(4);
        batch->SetAuthAuthBatch(1);
        batch->Form_Load();
        // The node is chosen after Form_Load and the grid is then loaded again, so the row ticked
        // next comes from this node's records.
        batch->State().nav.navText = QStringLiteral("未提交/未通过");
        batch->LoadMainRSToGrid(QString(), 0);
        Tick(*batch->grdPage(), id, "@AuthSubmit");
        // Registered before the press, because the flow dialog opens inside it and the press does
        // not return until the dialog is answered.
        session->OnNextModal([](QDialog& dialog) {
            auto* flows = qobject_cast<dlgInput*>(&dialog);
            ASSERT_NE(flows, nullptr) << dialog.objectName().toStdString();
            ASSERT_GT(flows->cmbEdit->count(), 0);
            flows->cmbEdit->setCurrentIndex(0);
            flows->cmdOK_Click();
        });
        Press(*batch, "BatchSubmit");
    }

    // Opens an approval list (待我审批 1431, 我的申请 1434), ticks the
    // contract's row and presses 批量提交.
    void Approve(long id, const char* tick, const QString& note = QString(), long listCommand = 1431) {
        session->Pick(listCommand);
        auto* host = MainWindowSession::OpenWindow(QStringLiteral("dlgCustomer"));
        ASSERT_NE(host, nullptr) << MainWindowSession::OpenWindowNames().join(',').toStdString();
        auto* list = host->findChild<objlist::dlgCustomer*>();
        ASSERT_NE(list, nullptr);
        platform::grid::GridControl& grid = *list->grdPage();
        // This list names the contract in ObjID, so RowOf, which searches the ID column, does not
        // serve here. The loop has no early exit: if a contract has several rows, the last one is
        // taken.
        const int objCol = grid.ColIndex(QStringLiteral("ObjID"));
        int row = -1;
        for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
            if (grid.TextMatrix(r, objCol).toLong() == id)
                row = r;
        ASSERT_GE(row, 0) << "the contract waits for Admin";
        grid.SetTextMatrix(row, grid.ColIndex(QLatin1String(tick)), QStringLiteral("True"));
        // An empty note leaves the cell as the list filled it.
        if (!note.isEmpty())
            grid.SetTextMatrix(row, grid.ColIndex(QStringLiteral("@AuthNote")), note);
        Press(*list, "BatchSubmit");
        // The window is closed before the next call, which again looks a window up by the name
        // dlgCustomer and must not find this one.
        host->close();
        MainWindowSession::Settle();
    }

    // Not owned here: it points to the list found in the session's main window.
    objlist::dlgCustomer* contracts = nullptr;
    std::unique_ptr<objlist::dlgCustomer> batch;
};

TEST_P(RecordCommands, AContractIsSubmittedPassedAndRejectedThroughItsFlow) {
    // A query with the column left open: contract.arg("AuthStatus") reads that column of contract
    // 2.
    const QString contract = QStringLiteral("Select %1 From HTB Where ID=2");
    // 张三 makes and submits the contract, Admin approves it: nobody
    // approves his own application. The maker's turns run under his name.
    ASSERT_TRUE(core::gDbAdo->ExecSql(QStringLiteral("Update HTB Set BillMan='张三' Where ID=2")));
    const QString approver = core::gUserName;
    core::gUserName = QStringLiteral("张三");
    Submit(2);
    // The approver's name goes back before anything else runs, since Approve acts as whoever
    // gUserName names.
    core::gUserName = approver;
    EXPECT_EQ(session->Ui().Messages().last(), QStringLiteral("已经提交[1]条记录"));
    EXPECT_EQ(Text(contract.arg("AuthStatus")), QStringLiteral("等待办理"));
    // The stored value ends in a comma, so a comparison with the bare name would fail.
    EXPECT_EQ(Text(contract.arg("NextAuthMan")), QStringLiteral("Admin,"));

    Approve(2, "@AuthPass");
    EXPECT_EQ(session->Ui().Messages().last(), QStringLiteral("已经提交[1]条记录"));
    // The first pass moves the contract on without finishing it, which leaves a step that Admin
    // can then reject.
    EXPECT_EQ(Number(contract.arg("AuthStepNo")), 1);
    EXPECT_EQ(Text(contract.arg("AuthStepName")), QStringLiteral("部门审核"));

    Approve(2, "@AuthNoPass", QStringLiteral("金额不对"));
    EXPECT_EQ(Text(contract.arg("AuthStatus")), QStringLiteral("未提交/未通过"));
    EXPECT_EQ(Text(contract.arg("AuthNote")), QStringLiteral("金额不对"));

    // The maker submits it again from 我的申请, under the flow it ran in.
    core::gUserName = QStringLiteral("张三");
    Approve(2, "@AuthSubmit", QString(), 1434);
    core::gUserName = approver;
    EXPECT_EQ(Text(contract.arg("AuthStatus")), QStringLiteral("等待办理"));
    Approve(2, "@AuthPass");
    Approve(2, "@AuthPass");
    EXPECT_EQ(Text(contract.arg("AuthStatus")), QStringLiteral("办理审结"));
    // One row for each action taken: two submissions, three passes and one rejection make 6. The
    // flow entry stays single although the contract was submitted twice.
    EXPECT_EQ(Number("Select Count(*) From OA_AuthStep Where DBID=4001 And ObjID=2"), 6);
    EXPECT_EQ(Number("Select Count(*) From OA_FlowAuthList Where DBID=4001 And ObjID=2"), 1);
}

TEST_P(RecordCommands, DeletingFromTheMenuTakesTheRecordWithItsApprovalRows) {
    // Submitting first gives the contract an approval row; without one the later check for zero
    // rows would prove nothing.
    Submit(3);
    ASSERT_EQ(Number("Select Count(*) From OA_AuthStep Where DBID=4001 And ObjID=3"), 1);
    platform::grid::GridControl& grid = *contracts->grdPage();
    contracts->LoadMainRSToGrid(QString(), 0);
    // The row is looked up after the reload, because loading may move records to other rows.
    const int row = RowOf(grid, 3);
    ASSERT_GE(row, 0);
    grid.SetRow(row);
    grid.SetRowSel(row);
    // Counted after the submission, so the difference at the end comes from the deletion alone.
    const long logged = Number("Select Count(*) From Sys_Log");
    session->Ui().AnswerMsgBox(platform::ui::vbYes);
    session->Pick(shell::Command::DeleteRecord);
    EXPECT_EQ(Number("Select Count(*) From HTB Where ID=3"), 0);
    EXPECT_EQ(Number("Select Count(*) From OA_AuthStep Where ObjID=3 And DBID=4001"), 0);
    EXPECT_EQ(Number("Select Count(*) From OA_FlowAuthList Where ObjID=3 And DBID=4001"), 0);
    EXPECT_EQ(RowOf(grid, 3), -1);
    EXPECT_EQ(Number("Select Count(*) From Sys_Log"), logged + 1) << "a deletion is logged whatever the option";
}

TEST_P(RecordCommands, ReCodingFromTheMenuNumbersEveryRowOrRefusesATakenCode) {
    // Sets up the next re-coding dialog and then gives the command. Button 1 of optRange takes the
    // selected rows and button 0 all of them; prefix HT- with length 3 yields HT-001, HT-002 and
    // so on.
    const auto recode = [&](const QString& prefix, long length, bool selectedOnly) {
        session->OnNextModal([=](QDialog& dialog) {
            auto* options = qobject_cast<dlgReCode*>(&dialog);
            ASSERT_NE(options, nullptr) << dialog.objectName().toStdString();
            options->optRange->button(selectedOnly ? 1 : 0)->setChecked(true);
            options->optReCodeType->button(0)->setChecked(true);
            options->optType->button(0)->setChecked(true);
            options->txtPreCode->setText(prefix);
            options->txtCodeLen->setText(QString::number(length));
            options->chkReCodeNull->setChecked(false);
            options->cmdOK_Click();
        });
        session->Pick(shell::Command::ReCode);
    };
    contracts->LoadMainRSToGrid(QString(), 0);
    platform::grid::GridControl& grid = *contracts->grdPage();
    const int codeCol = grid.ColIndex(QStringLiteral("Code"));
    // Starts from a single selected row, so the later count of selected rows shows that the run
    // itself widened the selection.
    grid.SetRow(grid.FixedRows());
    grid.SetRowSel(grid.FixedRows());
    recode(QStringLiteral("HT-"), 3, false);
    const long rows = grid.Rows() - grid.FixedRows();
    // With one row, the last row would also be the first, and the clash tested further down could
    // not arise.
    ASSERT_GT(rows, 1);
    EXPECT_EQ(grid.SelectedRows(), rows) << "全部 selects every row it re-codes";
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        // The position below the fixed rows counts from 1 and is padded with zeros to three
        // digits: the first record gets HT-001, the twelfth HT-012.
        const QString code = QStringLiteral("HT-%1").arg(row - grid.FixedRows() + 1, 3, 10, QLatin1Char('0'));
        EXPECT_EQ(grid.TextMatrix(row, codeCol), code);
        EXPECT_EQ(
            Text(QStringLiteral("Select Code From HTB Where ID=%1").arg(grid.TextMatrix(row, grid.ColIndex("ID")))),
            code);
    }
    // The last row alone, from 1 again: its new code is the first row's.
    grid.SetRow(grid.Rows() - 1);
    grid.SetRowSel(grid.Rows() - 1);
    // Clears the messages of the first run, so the single message expected next belongs to the
    // refused one.
    session->Ui().Reset();
    recode(QStringLiteral("HT-"), 3, true);
    ASSERT_EQ(session->Ui().Messages().size(), 1);
    EXPECT_EQ(session->Ui().Messages().first(), QStringLiteral("编码[HT-001]已经被其他记录使用，不能重新编码！"));
    // The refused row keeps the number from the first run: with five rows it still reads HT-005.
    EXPECT_EQ(grid.TextMatrix(grid.Rows() - 1, codeCol), QStringLiteral("HT-%1").arg(rows, 3, 10, QLatin1Char('0')));

    // Codes from CodeEx on a list without that column: logged, nothing changes.
    ASSERT_LE(grid.ColIndex(QStringLiteral("CodeEx")), 0);
    const QString before = grid.TextMatrix(grid.FixedRows(), codeCol);
    session->Ui().Reset();
    session->OnNextModal([](QDialog& dialog) {
        auto* options = qobject_cast<dlgReCode*>(&dialog);
        ASSERT_NE(options, nullptr);
        options->optRange->button(0)->setChecked(true);
        options->optReCodeType->button(1)->setChecked(true);
        options->cmdOK_Click();
    });
    session->Pick(shell::Command::ReCode);
    EXPECT_TRUE(session->Ui().Messages().isEmpty()) << session->Ui().Messages().join('|').toStdString();
    // This failure reaches the user through no message, so the session's log file is the place to
    // look for it.
    QFile log(session->Folder().Path() + QStringLiteral("/Log/ErrorOper.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(platform::sys::DecodeText(log.readAll()).contains(QStringLiteral("列表中缺少Code或CodeEx列")));
    EXPECT_EQ(grid.TextMatrix(grid.FixedRows(), codeCol), before);
}

QV_ON_BOTH_ENGINES(Engines, RecordCommands);

} // namespace

} // namespace recordcommandstests
