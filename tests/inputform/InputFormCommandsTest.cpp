#include "InputFormFixture.h"

#include "admin/dlgInput.h"
#include "core/SysIni.h"
#include "platform/sys/CodePage.h"
#include "platform/sys/ProgramInfo.h"
#include "core/UserOptions.h"
#include "inputform/ApprovalStep.h"
#include "windows/WindowRegistry.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

namespace {

using inputformtest::Engine;
using inputformtest::InputFormTest;

class InputFormCommands : public InputFormTest {
protected:
    void TearDown() override {
        shell::UnregisterWindowOpener(shell::WindowKind::PrintPreview);
        inputform::ResetApprovalStepRecorder();
        InputFormTest::TearDown();
    }
    QString LastMessage() const { return ui.Messages().isEmpty() ? QString() : ui.Messages().last(); }
};

// Auditing is decided by the stored flag: a second form loaded before the
// first audited the contract is refused and writes nothing; un-auditing
// clears the date and the auditor.
TEST_P(InputFormCommands, AuditFollowsTheStoredFlag) {
    auto first = Open(dlgInputEx::kEdit, 4001, QStringLiteral("HTB"), 1001);
    auto second = Open(dlgInputEx::kEdit, 4001, QStringLiteral("HTB"), 1001);
    first->ProcAudit(1);
    EXPECT_EQ(LastMessage(), QStringLiteral("单据审核成功！"));
    EXPECT_EQ(Scalar("Select CheckFlag From HTB Where ID=1001").toInt(), 1);
    EXPECT_EQ(Scalar("Select AuthMan From HTB Where ID=1001").toString(), QStringLiteral("Admin"));
    EXPECT_EQ(Scalar("Select AuthDate From HTB Where ID=1001").toDate(), QDate::currentDate());
    EXPECT_EQ(first->lblFlag->text(), QStringLiteral("已审核"));
    EXPECT_EQ(first->TopButton(QStringLiteral("Audit"))->text(), core::gStrUnAudit);

    ASSERT_TRUE(Exec("Update HTB Set AuthMan='李四' Where ID=1001"));
    second->ProcAudit(1);
    EXPECT_EQ(LastMessage(), QStringLiteral("已经审核不能再审核！"));
    EXPECT_EQ(Scalar("Select AuthMan From HTB Where ID=1001").toString(), QStringLiteral("李四"));
    EXPECT_NE(second->lblFlag->text(), QStringLiteral("已审核"));

    first->tbrTop_ButtonClick(QStringLiteral("Audit"));
    EXPECT_EQ(LastMessage(), QStringLiteral("单据反审核成功！"));
    EXPECT_EQ(Scalar("Select CheckFlag From HTB Where ID=1001").toInt(), 0);
    EXPECT_TRUE(Scalar("Select AuthDate From HTB Where ID=1001").isNull());
    EXPECT_EQ(Scalar("Select AuthMan From HTB Where ID=1001").toString(), QString());
    EXPECT_EQ(first->TopButton(QStringLiteral("Audit"))->text(), core::gStrAudit);

    auto fresh = Open(dlgInputEx::kAdd, 4001, QStringLiteral("HTB"));
    fresh->ProcAudit(1);
    EXPECT_EQ(LastMessage(), QStringLiteral("还未保存不能审核！"));
}

// A statement the table refuses changes neither the row nor the form.
TEST_P(InputFormCommands, AFailedExecuteKeepsTheFormsState) {
    auto form = Open(dlgInputEx::kEdit, 4001, QStringLiteral("HTB"), 1001);
    form->ProcExec(1); // contracts have the flag but no FKDate column
    EXPECT_EQ(LastMessage(), QStringLiteral("无法完成此操作"));
    EXPECT_EQ(Scalar("Select FlagE From HTB Where ID=1001").toInt(), 0);
    EXPECT_NE(form->lblExec->text(), QStringLiteral("已执行"));
    EXPECT_EQ(form->TopButton(QStringLiteral("Exec"))->text(), QStringLiteral("执行"));
}

// The preview window receives the template and the record's rows: never
// the connection, its text or its password.
TEST_P(InputFormCommands, PrintingHandsThePreviewDataNotTheConnection) {
    QTemporaryDir reports;
    ASSERT_TRUE(reports.isValid());
    const QString saved = core::gDftPathRpt;
    core::gDftPathRpt = reports.path();
    // Contracts that run through a flow print only once it has ended: this
    // test is about what printing hands over, so the type needs no approval.
    ExecSys("Update DBTblList Set ParentPath='合同', RptFileName='合同.rpt', NeedAuth=0 Where ID=4001");
    // The type's own template, not one of its listed alternatives.
    ExecSys("Delete From DBTblDftRpt Where ObjID=4001");
    std::vector<shell::WindowRequest> shown;
    shell::RegisterWindowOpener(shell::WindowKind::PrintPreview, [&](const shell::WindowRequest& request) {
        shown.push_back(request);
        return true;
    });
    auto form = Open(dlgInputEx::kEdit, 4001, QStringLiteral("HTB"), 1001);
    form->tbrTop_ButtonMenuClick(QStringLiteral("PrintDirect"));
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(LastMessage().startsWith(QStringLiteral("报表文件["))) << LastMessage().toStdString();

    ASSERT_TRUE(QDir(reports.path()).mkpath(QStringLiteral("合同")));
    QFile file(reports.filePath(QStringLiteral("合同/合同.tab")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    form->tbrTop_ButtonMenuClick(QStringLiteral("PrintDirect"));
    core::gDftPathRpt = saved;
    ASSERT_EQ(shown.size(), 1u) << LastMessage().toStdString();
    const shell::SetUpCall& init = shown[0].setUp.front();
    EXPECT_EQ(init.name, QStringLiteral("Init"));
    EXPECT_TRUE(init.args.value(1).toString().endsWith(QStringLiteral("合同/合同.tab")));
    const QVariantList rows = init.args.value(2).toList();
    ASSERT_EQ(rows.size(), 1);
    QString code;
    const QVariantMap row = rows[0].toMap();
    for (auto it = row.begin(); it != row.end(); ++it)
        if (it.key().compare(QLatin1String("Code"), Qt::CaseInsensitive) == 0)
            code = it.value().toString();
    EXPECT_EQ(code, QStringLiteral("HT20260105-0001"));
    EXPECT_EQ(shown[0].setUp[1], (shell::SetUpCall{QStringLiteral("SetDirectToPrint"), {1}}));
    const QString connection = Db().ConnectionString();
    for (const shell::SetUpCall& call : shown[0].setUp)
        for (const QVariant& arg : call.args)
            EXPECT_FALSE(!connection.isEmpty() && arg.toString() == connection) << call.name.toStdString();
}

// The buttons of both toolbars tell what they do when pointed at.
TEST_P(InputFormCommands, ToolbarButtonsCarryTheirTips) {
    auto form = Open(dlgInputEx::kEdit, 4001, QStringLiteral("HTB"), 1001);
    for (const auto& [key, tip] : {std::pair{"Print", "打印预览单据"}, std::pair{"Set", "报表设置"},
                                   std::pair{"Design", "设计输入表格形式"}, std::pair{"OK", "确定操作"},
                                   std::pair{"Cancel", "取消操作"}})
        EXPECT_EQ(form->TopButton(QString::fromLatin1(key))->toolTip(), QString::fromUtf8(tip)) << key;
    for (const auto& [key, tip] : {std::pair{"Edit", "修改记录"}, std::pair{"Delete", "删除记录"},
                                   std::pair{"Find", "点击查看大图"}, std::pair{"Export", "导出到Excel"}})
        EXPECT_EQ(form->PropButton(QString::fromLatin1(key))->toolTip(), QString::fromUtf8(tip)) << key;
}

// The print button offers direct printing, the report settings and the
// export; the detail lines' viewer offers its two browsing modes.
TEST_P(InputFormCommands, PrintAndFindButtonsOfferTheirMenus) {
    auto form = Open(dlgInputEx::kEdit, 4001, QStringLiteral("HTB"), 1001);
    const auto entries = [](QAction* button) {
        QStringList shown;
        if (button && button->menu())
            for (QAction* item : button->menu()->actions())
                shown << item->objectName() + QLatin1Char(':') + item->text();
        return shown;
    };
    EXPECT_EQ(entries(form->TopButton(QStringLiteral("Print"))),
              (QStringList{QStringLiteral("PrintDirect:直接打印"), QStringLiteral("PrintSet:报表设置"),
                           QStringLiteral("Excel:导出")}));
    EXPECT_EQ(entries(form->PropButton(QStringLiteral("Find"))),
              (QStringList{QStringLiteral("FindHttp:网页模式浏览"), QStringLiteral("FindGrid:表格式浏览")}));
}

// Importing a design replaces definitions: without the designer's right the
// user is told so and no file is asked for.
TEST_P(InputFormCommands, StyleImportAndExportNeedTheDesignersRight) {
    Exec("Insert Into Sys_Users (ID,Name,ParentID) Values (3,'李四',1)");
    ExecSys("Update DBTblList Set MsgID=1186 Where ID=2013");
    Exec(QStringLiteral("Insert Into Sys_Permission (UserID,RoleID,PermString) Values (3,%1,'AAAAAXAAAXAAAAA')")
             .arg(RoleOf(1186)));
    ASSERT_TRUE(Login(3, QStringLiteral("李四")));
    auto form = Open(dlgInputEx::kEdit, 2013, QStringLiteral("Pub_Customer"), 1001);
    for (const char* item : {"styleimp", "styleexp"}) {
        form->tbrTop_ButtonMenuClick(QString::fromLatin1(item));
        EXPECT_EQ(LastMessage(), QStringLiteral("您没有权限执行此项操作，需要获得相应的操作执行权限！")) << item;
    }
    // Without an entry for the command nobody is refused: the import asks for its file.
    security::clsPerm entry;
    entry.UserID = security::gPermUserID;
    entry.MsgID = 1186;
    security::gDicPerm.remove(entry.Key());
    ui.AnswerOpenFile(QString());
    form->tbrTop_ButtonMenuClick(QStringLiteral("styleimp"));
    EXPECT_EQ(ui.ShownOf(platform::ui::DialogKind::OpenFile).size(), 1u);
}

// A toolbar click never ends in an error, even when the window it opens
// fails: the form stays usable and its report list stays as it was.
TEST_P(InputFormCommands, AToolbarClickPassesOverAFailureOfWhatItOpens) {
    shell::RegisterWindowOpener(shell::WindowKind::Designer, [](const shell::WindowRequest&) -> bool {
        throw std::runtime_error("designer failed");
    });
    auto form = Open(dlgInputEx::kEdit, 4001, QStringLiteral("HTB"), 1001);
    const int reports = form->cmbFile->count();
    EXPECT_NO_THROW(form->tbrTop_ButtonClick(QStringLiteral("Design")));
    EXPECT_EQ(form->cmbFile->count(), reports);
    shell::UnregisterWindowOpener(shell::WindowKind::Designer);
}

// The form offers a user without an entry for its command the audit and
// design buttons; a click then refuses him nothing. An entry that withholds
// the right refuses, saying so, and writes nothing.
TEST_P(InputFormCommands, WithoutAnEntryTheOfferedCommandsRefuseNobody) {
    ExecSys("Update DBTblList Set MsgID=9401 Where ID=4001");
    startup::gCheckList = QStringLiteral("4001,");
    Demote();
    std::vector<shell::WindowRequest> designers;
    shell::RegisterWindowOpener(shell::WindowKind::Designer, [&](const shell::WindowRequest& request) {
        designers.push_back(request);
        return false;
    });
    {
        auto form = Open(dlgInputEx::kEdit, 4001, QStringLiteral("HTB"), 1001);
        EXPECT_TRUE(form->TopButton(QStringLiteral("Audit"))->isVisible());
        form->tbrTop_ButtonClick(QStringLiteral("Audit"));
        EXPECT_EQ(LastMessage(), QStringLiteral("单据审核成功！"));
        EXPECT_EQ(Scalar("Select CheckFlag From HTB Where ID=1001").toInt(), 1);
        form->tbrTop_ButtonClick(QStringLiteral("Design"));
        EXPECT_EQ(designers.size(), 1u);
    }
    Grant(9401, "AAAAXXAAAAAAAAA");
    {
        auto form = Open(dlgInputEx::kEdit, 4001, QStringLiteral("HTB"), 1001);
        const qsizetype shown = ui.Messages().size();
        form->ProcAudit(0);
        EXPECT_EQ(ui.Messages().size(), shown + 1);
        EXPECT_TRUE(LastMessage().contains(QStringLiteral("没有对该操作的权限"))) << LastMessage().toStdString();
        EXPECT_EQ(Scalar("Select CheckFlag From HTB Where ID=1001").toInt(), 1);
        form->tbrTop_ButtonClick(QStringLiteral("Design"));
        EXPECT_EQ(LastMessage(), QStringLiteral("您没有权限执行此项操作，需要获得相应的操作执行权限！"));
        EXPECT_EQ(designers.size(), 1u);
    }
    shell::UnregisterWindowOpener(shell::WindowKind::Designer);
    startup::gCheckList.clear();
}

// Executing a payment settles what its contract has paid; a payment the
// form knows no contract of leaves every contract alone. Executing writes
// no operation-log row; auditing writes one only with logging on.
TEST_P(InputFormCommands, ExecutingAPaymentSettlesItsContract) {
    ExecSys("Insert Into DBTblList (ID, GridType, Caption, tblName, TableGroup, TGField, RowHeight, ColWidth, lblWidth) "
            "Values (9902, 9902, '付款记录', 'HT_FKB', 'HTB', 'ObjID', 300, 2400, 1100)");
    ExecSys("Insert Into DBTblField (ObjID, Code, Title, Style, [Row], Col, ColCount) "
            "Values (9902, 'Remark', '备注', 0, 1, 2, 2)");
    ASSERT_TRUE(Exec("Insert Into HT_FKB (ID, ObjID, FKFBF, FKCLF, Code, Name, AuthStatus) "
                     "Values (1, 1001, 300, 200, 'FK-1', '首付款', '办理审结')"));
    ASSERT_TRUE(Exec("Insert Into HT_FKB (ID, ObjID, FKFBF, FKCLF, Code, AuthStatus) "
                     "Values (2, 0, 300, 0, 'FK-2', '办理审结')"));
    const long savedAutoLog = core::gAutoLog;
    core::gAutoLog = 1;
    const long logged = Count("Select Count(*) From Sys_Log");

    auto paid = Open(dlgInputEx::kEdit, 9902, QStringLiteral("HT_FKB"), 1, 1001);
    paid->tbrTop_ButtonClick(QStringLiteral("Exec"));
    EXPECT_EQ(LastMessage(), QStringLiteral("单据执行成功！"));
    EXPECT_EQ(Scalar("Select FlagE From HT_FKB Where ID=1").toInt(), 1);
    EXPECT_EQ(Scalar("Select ExecMan From HT_FKB Where ID=1").toString(), QStringLiteral("Admin"));
    EXPECT_EQ(Scalar("Select FKDate From HT_FKB Where ID=1").toDate(), QDate::currentDate());
    EXPECT_EQ(paid->lblExec->text(), QStringLiteral("已执行"));
    EXPECT_EQ(paid->TopButton(QStringLiteral("Exec"))->text(), QStringLiteral("反执行"));
    EXPECT_EQ(Scalar("Select SumFKMoneySJ From HTB Where ID=1001").toDouble(), 500);
    EXPECT_EQ(Count("Select Count(*) From Sys_Log"), logged);

    auto loose = Open(dlgInputEx::kEdit, 9902, QStringLiteral("HT_FKB"), 2);
    loose->ProcExec(1);
    EXPECT_EQ(LastMessage(), QStringLiteral("单据执行成功！"));
    EXPECT_EQ(Scalar("Select FlagE From HT_FKB Where ID=2").toInt(), 1);
    EXPECT_EQ(Scalar("Select FKMoneySJ From HT_FKB Where ID=2").toDouble(), 0) << "no contract recomputed";

    paid->ProcAudit(1);
    EXPECT_EQ(Count("Select Count(*) From Sys_Log"), logged + 1);
    EXPECT_EQ(Scalar("Select Action From Sys_Log Where BillCode='FK-1'").toString(), QStringLiteral("付款记录:") + core::gStrAudit);
    EXPECT_EQ(Scalar("Select Operation From Sys_Log Where BillCode='FK-1'").toString(), QStringLiteral("首付款"));
    core::gAutoLog = 0;
    paid->ProcAudit(0);
    EXPECT_EQ(LastMessage(), QStringLiteral("单据反审核成功！"));
    EXPECT_EQ(Count("Select Count(*) From Sys_Log"), logged + 1);
    core::gAutoLog = savedAutoLog;
}

// A record type whose table keeps no audit flag cannot be audited; an error
// while auditing ends the command in the error log, not the program.
TEST_P(InputFormCommands, AuditRefusesATableWithoutTheFlagAndTrapsItsErrors) {
    ExecSys("Insert Into DBTblList (ID, GridType, Caption, tblName, RowHeight, ColWidth, lblWidth) "
            "Values (9903, 9903, '合同分类', 'HT_Group', 300, 2400, 1100)");
    ExecSys("Insert Into DBTblField (ObjID, Code, Title, Style, [Row], Col, ColCount) "
            "Values (9903, 'Name', '名称', 0, 1, 2, 2)");
    const long group = Count("Select Min(ID) From HT_Group");
    auto grouped = Open(dlgInputEx::kEdit, 9903, QStringLiteral("HT_Group"), group);
    grouped->ProcAudit(1);
    EXPECT_EQ(LastMessage(), QStringLiteral("不支持审核操作！"));

    QDir(platform::sys::ProgramDir()).mkpath(QStringLiteral("Log"));
    QFile log(platform::sys::ProgramDir() + QStringLiteral("/Log/ErrorOper.log"));
    log.remove();
    auto form = Open(dlgInputEx::kEdit, 4001, QStringLiteral("HTB"), 1001);
    form->mAdoRs->Close(); // the record can no longer be read for the log row
    form->tbrTop_ButtonClick(QStringLiteral("Audit"));
    EXPECT_EQ(Scalar("Select CheckFlag From HTB Where ID=1001").toInt(), 1);
    EXPECT_EQ(form->TopButton(QStringLiteral("Audit"))->text(), core::gStrUnAudit);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString line = platform::sys::DecodeText(log.readAll());
    EXPECT_TRUE(line.contains(QStringLiteral("ProcAudit")) && line.contains(QStringLiteral("cOrder")))
        << line.toStdString();
}

// Submitting: a flow must be chosen; the step goes to the approval engine
// after the record is saved, and only a recorded step closes the form.
TEST_P(InputFormCommands, ASubmissionClosesTheFormOnlyOnceTheStepIsRecorded) {
    ExecSys("Update DBTblList Set NeedAuth=1 Where ID=1001");
    ASSERT_TRUE(Exec("Insert Into OA_FlowList (ID, DBID, Name, UserListPerm) Values (2, 1001, '总经理', 'Admin')"));
    ASSERT_TRUE(Exec("Insert Into OA_FlowStep (ObjID, StepNo, Name, AuthManList) Values (2, 1, '部门审批', '王')"));
    auto form = Open(dlgInputEx::kEdit, 1001, QStringLiteral("Pub_Vender"), 1001);
    form->show();
    form->cmbFlow->setCurrentIndex(-1);
    form->SaveAuthInfo();
    EXPECT_EQ(LastMessage(), QStringLiteral("还未选定流程!"));

    form->cmbFlow->setCurrentIndex(0);
    Type(*form, "Name", QStringLiteral("宏达钢材集团"));
    const qsizetype shownBefore = ui.Messages().size();
    form->SaveAuthInfo();
    EXPECT_EQ(ui.Messages().size(), shownBefore) << LastMessage().toStdString();
    EXPECT_EQ(Scalar("Select Name From Pub_Vender Where ID=1001").toString(), QStringLiteral("宏达钢材公司"))
        << "without the approval engine nothing is saved";

    std::vector<inputform::ApprovalStep> steps;
    bool accept = false;
    inputform::SetApprovalStepRecorder([&](const inputform::ApprovalStep& step) {
        steps.push_back(step);
        return accept;
    });
    form->SaveAuthInfo();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].flowID, 2);
    EXPECT_EQ(steps[0].recordID, 1001);
    EXPECT_EQ(steps[0].table, QStringLiteral("Pub_Vender"));
    EXPECT_EQ(Scalar("Select Name From Pub_Vender Where ID=1001").toString(), QStringLiteral("宏达钢材集团"));
    EXPECT_TRUE(form->isVisible()) << "a refused step keeps the form open";
    EXPECT_TRUE(LastMessage().startsWith(QStringLiteral("审批步骤未能保存")));

    accept = true;
    form->SaveAuthInfo();
    EXPECT_EQ(steps.size(), 2u);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->mRet, 1);
}

// A step's approvers are whole user names, and the leader placeholders name
// the leaders of the maker's group and of the group above it. Nobody may
// approve a step whose list is empty or holds only a longer name.
TEST_P(InputFormCommands, ApproversAreWholeNamesAndLeadersOfTheMaker) {
    ExecSys("Update DBTblList Set NeedAuth=1 Where ID=1001");
    ASSERT_TRUE(Exec("Insert Into Sys_UGroup (ID, ParentID, Name) Values (901, 0, '总部')"));
    ASSERT_TRUE(Exec("Insert Into Sys_UGroup (ID, ParentID, Name) Values (902, 901, '工程部')"));
    ASSERT_TRUE(Exec("Delete From Sys_Users Where Name='Admin' Or ID In (2, 91, 92)"));
    ASSERT_TRUE(Exec("Insert Into Sys_Users (ID, Name, GroupID, AuthGrade) Values (2, 'Admin', 902, 0)"));
    ASSERT_TRUE(Exec("Insert Into Sys_Users (ID, Name, GroupID, AuthGrade) Values (91, '部长甲', 902, 1)"));
    ASSERT_TRUE(Exec("Insert Into Sys_Users (ID, Name, GroupID, AuthGrade) Values (92, '总监乙', 901, 1)"));
    ASSERT_TRUE(Exec("Insert Into OA_FlowList (ID, DBID, Name, UserListPerm) Values (2, 1001, '总经理', 'Admin')"));
    ASSERT_TRUE(Exec("Insert Into OA_FlowStep (ObjID, StepNo, Name, AuthManList) Values (2, 1, '部门', '[本级领导],王')"));
    ASSERT_TRUE(Exec("Insert Into OA_FlowStep (ObjID, StepNo, Name, AuthManList) Values (2, 2, '经理', 'Admin丰')"));
    ASSERT_TRUE(Exec("Insert Into OA_FlowStep (ObjID, StepNo, Name, AuthManList) Values (2, 3, '总监', '[上级领导]')"));
    auto fresh = Open(dlgInputEx::kAdd, 1001, QStringLiteral("Pub_Vender"));
    EXPECT_EQ(fresh->txtAuthManList->text(), QStringLiteral("部长甲,王"));

    int recorded = 0;
    inputform::SetApprovalStepRecorder([&](const inputform::ApprovalStep&) { return ++recorded > 0; });
    ASSERT_TRUE(Exec("Update Pub_Vender Set AuthStatus='等待办理' Where ID=1002"));
    for (const char* approvers : {"Admin丰", ""}) {
        ASSERT_TRUE(Exec("Delete From OA_AuthStep"));
        ASSERT_TRUE(Exec(QStringLiteral("Insert Into OA_AuthStep (DBID, FlowID, ObjID, StepNo, NextAuthMan) "
                                        "Values (1001, 2, 1002, 1, '%1')")
                             .arg(QString::fromUtf8(approvers))));
        auto form = Open(dlgInputEx::kApprove, 1001, QStringLiteral("Pub_Vender"), 1002);
        EXPECT_EQ(form->txtNextAuthManList->text(), QStringLiteral("总监乙")) << approvers;
        form->cmbAuthResult->clear();
        form->cmbAuthResult->addItem(QStringLiteral("通过"));
        form->cmbAuthResult->setCurrentIndex(0);
        form->SaveAuthInfo();
        EXPECT_TRUE(LastMessage().contains(QStringLiteral("无审批该流程权限"))) << approvers;
    }
    EXPECT_EQ(recorded, 0);
}

// Being named in the step a record waits for lets a user approve another
// user's record without holding the approval right: the form opened from an
// entry list carries no command that could grant it. Editing that record
// outside the flow stays refused.
TEST_P(InputFormCommands, ANamedApproverPassesAnotherUsersRecord) {
    ExecSys("Update DBTblList Set NeedAuth=1 Where ID=1001");
    ASSERT_TRUE(Exec("Insert Into OA_FlowList (ID, DBID, Name, UserListPerm) Values (2, 1001, '总经理', 'Admin')"));
    ASSERT_TRUE(Exec("Insert Into OA_FlowStep (ObjID, StepNo, Name, AuthManList) Values (2, 1, '部门', '李四')"));
    ASSERT_TRUE(Exec("Insert Into OA_FlowStep (ObjID, StepNo, Name, AuthManList) Values (2, 2, '经理', 'Admin')"));
    ASSERT_TRUE(Exec("Update Pub_Vender Set AuthStatus='等待办理' Where ID=1002"));
    ASSERT_TRUE(Exec("Insert Into OA_AuthStep (DBID, FlowID, ObjID, StepNo, NextAuthMan) Values (1001, 2, 1002, 0, '李四,')"));
    Demote();
    core::gUserName = QStringLiteral("李四");
    std::vector<inputform::ApprovalStep> steps;
    inputform::SetApprovalStepRecorder([&](const inputform::ApprovalStep& step) {
        steps.push_back(step);
        return true;
    });

    auto form = Open(dlgInputEx::kApprove, 1001, QStringLiteral("Pub_Vender"), 1002);
    form->show();
    form->cmbAuthResult->clear();
    form->cmbAuthResult->addItem(QStringLiteral("通过"));
    form->cmbAuthResult->setCurrentIndex(0);
    Type(*form, "LinkMan", QStringLiteral("赵明"));
    // Named for the step, but without the approval right: refused before
    // anything is saved.
    form->SaveAuthInfo();
    EXPECT_TRUE(steps.empty());
    EXPECT_EQ(LastMessage(), QStringLiteral("用户李四没有审核权限，不能审批此记录，请联系管理员开通审核权限！"));
    EXPECT_EQ(Scalar("Select LinkMan From Pub_Vender Where ID=1002").toString(), QStringLiteral("赵刚"));
    EXPECT_TRUE(form->isVisible());

    Grant(form->GetMsgID() > 0 ? form->GetMsgID() : 1133, "AAAAAXXXXXXXXXX");
    form->SaveAuthInfo();
    ASSERT_EQ(steps.size(), 1u) << LastMessage().toStdString();
    EXPECT_EQ(steps[0].result, QStringLiteral("通过"));
    EXPECT_EQ(Scalar("Select LinkMan From Pub_Vender Where ID=1002").toString(), QStringLiteral("赵明"));
    EXPECT_FALSE(form->isVisible());

    // Outside the flow the record type's command decides, and its entry
    // lacks the approval right.
    ExecSys("Update DBTblList Set MsgID=1186 Where ID=1001");
    Grant(1186, "AAAAXAAAAAAAAAA");
    auto edit = Open(dlgInputEx::kEdit, 1001, QStringLiteral("Pub_Vender"), 1002);
    Type(*edit, "LinkMan", QStringLiteral("钱亮"));
    EXPECT_FALSE(edit->SaveData(false));
    EXPECT_EQ(LastMessage(), QStringLiteral("只有具审核权限能够修改其他人的信息，无审核权限只能修改自己的信息！ "));
}

// The check-field list of a record type, ticked among its columns by a
// user who holds both administration rights, is stored and used at once;
// confirming with nothing ticked stores the empty list.
TEST_P(InputFormCommands, TheCheckFieldListIsChosenFromTheColumnsAndStored) {
    auto form = Open(dlgInputEx::kEdit, 2013, QStringLiteral("Pub_Customer"), 1001);
    QStringList offered;
    controls::SetModalRunner([&](QDialog& dialog) {
        auto* box = qobject_cast<dlgInput*>(&dialog);
        ASSERT_NE(box, nullptr);
        offered.clear();
        for (int i = 0; i < box->lstBox->count(); ++i) {
            offered << box->lstBox->item(i)->text();
            const QString text = box->lstBox->item(i)->text();
            const bool wanted = text.startsWith(QStringLiteral("Name|")) || text.startsWith(QStringLiteral("Phone|"));
            box->lstBox->item(i)->setCheckState(wanted ? Qt::Checked : Qt::Unchecked);
        }
        box->cmdOK_Click();
    });
    form->tbrTop_ButtonMenuClick(QStringLiteral("SetField"));
    ASSERT_FALSE(offered.isEmpty());
    EXPECT_EQ(Scalar("Select [Value] From Pub_ParmSet Where Code='fieldlistPub_Customer'").toString(),
              QStringLiteral("Name|Phone|"));

    controls::SetModalRunner([](QDialog& dialog) {
        auto* box = qobject_cast<dlgInput*>(&dialog);
        ASSERT_NE(box, nullptr);
        for (int i = 0; i < box->lstBox->count(); ++i)
            box->lstBox->item(i)->setCheckState(Qt::Unchecked);
        box->cmdOK_Click();
    });
    form->tbrTop_ButtonMenuClick(QStringLiteral("SetField"));
    EXPECT_EQ(Scalar("Select [Value] From Pub_ParmSet Where Code='fieldlistPub_Customer'").toString(), QString());
}

// A user who may not edit the record pastes nothing into a remark box, and
// its context menu is the form's 复制, which says the right is missing; a
// user with the right pastes as usual.
TEST_P(InputFormCommands, RemarkBoxesRefusePastingWithoutTheEditRight) {
    QApplication::clipboard()->setText(QStringLiteral("粘贴的内容"));
    const auto paste = [](QWidget* box) {
        box->setFocus();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
        QApplication::sendEvent(box, &press);
        QKeyEvent shiftInsert(QEvent::KeyPress, Qt::Key_Insert, Qt::ShiftModifier);
        QApplication::sendEvent(box, &shiftInsert);
    };
    auto allowed = Open(dlgInputEx::kEdit, 2013, QStringLiteral("Pub_Customer"), 1001);
    allowed->show();
    paste(allowed->txtRemark[0]);
    EXPECT_TRUE(allowed->txtRemark[0]->toPlainText().contains(QStringLiteral("粘贴的内容")));

    Exec("Insert Into Sys_Users (ID,Name,ParentID) Values (3,'李四',1)");
    ExecSys("Update DBTblList Set MsgID=1186 Where ID=2013");
    Exec(QStringLiteral("Insert Into Sys_Permission (UserID,RoleID,PermString) Values (3,%1,'AAXAAAAAAAAAAAA')")
             .arg(RoleOf(1186)));
    ASSERT_TRUE(Login(3, QStringLiteral("李四")));
    auto locked = Open(dlgInputEx::kEdit, 2013, QStringLiteral("Pub_Customer"), 1001);
    locked->show();
    QPlainTextEdit* box = locked->txtRemark[0];
    box->setPlainText(QString());
    paste(box);
    EXPECT_EQ(box->toPlainText(), QString());
    // A right-click reaches the box's viewport, the widget under the mouse.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(1, 1), box->viewport()->mapToGlobal(QPoint(1, 1)));
    QApplication::sendEvent(box->viewport(), &menu);
    EXPECT_TRUE(locked->mnuEdit->isVisible());
    for (QWidget* shown : QApplication::topLevelWidgets())
        if (auto* other = qobject_cast<QMenu*>(shown); other && other != locked->mnuEdit) {
            EXPECT_FALSE(other->isVisible()) << "the box's own menu offers 粘贴";
            other->close();
        }
    locked->mnuEdit->hide();
    QKeyEvent menuKey(QEvent::KeyPress, Qt::Key_Menu, Qt::NoModifier);
    QApplication::sendEvent(box, &menuKey);
    EXPECT_TRUE(locked->mnuEdit->isVisible()) << "the menu key shows the form's menu too";
    locked->mnuEdit->hide();
    locked->findChild<QAction*>(QStringLiteral("mnuEditCopy"))->trigger();
    EXPECT_EQ(LastMessage(), QStringLiteral("您没有该操作的权限，请联系管理员授予相应修改的权限！"));
}

INSTANTIATE_TEST_SUITE_P(Engines, InputFormCommands, ::testing::Values(Engine::File, Engine::Server),
                         inputformtest::EngineName);

} // namespace
