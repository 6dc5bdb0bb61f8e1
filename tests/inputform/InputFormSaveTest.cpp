#include "InputFormFixture.h"
#include "support/ErrorLogWatch.h"

#include <QDate>

#include "platform/grid/GridControl.h"

#include "core/TextUtils.h"
#include "platform/db/DbGate11.h"

#include <QFile>

#include "platform/ui/MsgBoxStyle.h"
#include "security/PasswordHash.h"
#include "startup/LoginRecord.h"
#include "startup/mdlSoftParm.h"

#include <QAction>
#include <QLabel>

namespace {

using inputformtest::Engine;
using inputformtest::InputFormTest;

class InputFormOpening : public InputFormTest {};
class InputFormSaving : public InputFormTest {};

// The customer type builds one input per field row, in the caption's
// operation, with the group list of its group table and a new number.
TEST_P(InputFormOpening, BuildsTheInputsOfTheRecordTypeAndNumbersANewRecord) {
    auto form = Open(dlgInputEx::kAdd, 2013, QStringLiteral("Pub_Customer"));
    ASSERT_NE(form->CtrlItems(), nullptr);
    EXPECT_EQ(form->Caption(), QStringLiteral("客户资料_增加"));
    for (const char* field : {"Code", "Name", "GroupID", "LinkMan", "Phone", "MobileTel", "CorpAddress", "BillMan"})
        EXPECT_NE(Input(*form, field), nullptr) << field;
    EXPECT_EQ(Input(*form, "ID"), nullptr);
    EXPECT_EQ(Input(*form, "BillMan")->Text(), QStringLiteral("Admin"));
    EXPECT_TRUE(Input(*form, "Code")->Text().startsWith(QStringLiteral("KH"))) << Input(*form, "Code")->Text().toStdString();
    QComboBox* groups = Input(*form, "GroupID")->cmbBox;
    ASSERT_EQ(groups->count(), 2);
    EXPECT_EQ(groups->itemText(0), QStringLiteral("重点客户"));
    EXPECT_FALSE(form->IsChanged());
    EXPECT_TRUE(ui.Messages().isEmpty()) << ui.Messages().join('|').toStdString();

    auto edit = Open(dlgInputEx::kEdit, 2013, QStringLiteral("Pub_Customer"), 1001);
    EXPECT_EQ(edit->Caption(), QStringLiteral("客户资料_修改"));
    EXPECT_EQ(Input(*edit, "Name")->Text(), QStringLiteral("华建工程有限公司"));
    EXPECT_EQ(Input(*edit, "GroupID")->Text(), QStringLiteral("重点客户"));
    EXPECT_EQ(edit->RecordID(), 1001);
}

// A type without field rows says so; a type that does not exist is only
// written to the error log. Neither builds inputs or saves.
TEST_P(InputFormOpening, ARecordTypeWithoutFieldRowsSaysSoAndBuildsNothing) {
    auto unknown = Open(dlgInputEx::kAdd, 9998, QStringLiteral("Pub_Customer"));
    EXPECT_EQ(unknown->CtrlItems(), nullptr);
    EXPECT_TRUE(ui.Messages().isEmpty());
    ExecSys("Insert Into DBTblList (ID, GridType, Caption, tblName) Values (9999, 9999, '空类型', 'Pub_Customer')");
    auto form = Open(dlgInputEx::kAdd, 9999, QStringLiteral("Pub_Customer"));
    EXPECT_EQ(form->CtrlItems(), nullptr);
    EXPECT_EQ(ui.Messages(), QStringList{QStringLiteral("系统无相关设置配置，请检查系统文件或者重新配置！")});
    EXPECT_FALSE(form->frameAuth->isVisibleTo(form.get()));
    EXPECT_FALSE(form->SaveData(true));
}

// A load step that fails ends the load at once with one log line: the form
// opens, but nothing after the failing step is shown as if it were the record.
TEST_P(InputFormOpening, ALoadStepThatFailsEndsTheLoadWithOneLogLine) {
    const testsupport::ErrorLogWatch log;
    ASSERT_TRUE(Exec("Alter Table HT_Group Rename Column Name To GroupName"));
    auto form = Open(dlgInputEx::kEdit, 4001, QStringLiteral("HTB"), 1001);
    ASSERT_NE(form->CtrlItems(), nullptr);
    ASSERT_EQ(log.Lines().size(), 1) << log.Lines().join('|').toStdString();
    EXPECT_TRUE(log.Lines()[0].contains(QStringLiteral("SerialControls"))) << log.Lines()[0].toStdString();
    EXPECT_TRUE(Input(*form, "Code")->Text().isEmpty()) << "the record is not shown in part";
    EXPECT_FALSE(form->SerialControls(true, dlgInputEx::kEdit));
    ASSERT_TRUE(Exec("Alter Table HT_Group Rename Column GroupName To Name"));
    EXPECT_TRUE(form->SerialControls(true, dlgInputEx::kEdit));
    EXPECT_EQ(Input(*form, "Code")->Text(), Scalar("Select Code From HTB Where ID=1001").toString());
}

// Automatic numbering is a yes/no in the definition row, as a number or as
// the words True/False; any other value is a broken row that builds no inputs.
TEST_P(InputFormOpening, AutomaticNumberingReadsTheDefinitionsYesOrNo) {
    for (const auto& [value, numbered] : {std::pair{"1", true}, std::pair{"0", false}, std::pair{"True", true},
                                          std::pair{"false", false}}) {
        ExecSys(QStringLiteral("Update DBTblList Set AutoCode='%1' Where ID=2013").arg(QLatin1String(value)));
        auto form = Open(dlgInputEx::kAdd, 2013, QStringLiteral("Pub_Customer"));
        ASSERT_NE(form->CtrlItems(), nullptr) << value;
        EXPECT_EQ(!Input(*form, "Code")->Text().isEmpty(), numbered) << value;
    }
    ExecSys("Update DBTblList Set AutoCode='是' Where ID=2013");
    auto broken = Open(dlgInputEx::kAdd, 2013, QStringLiteral("Pub_Customer"));
    EXPECT_EQ(broken->CtrlItems(), nullptr);
}

// The audit list holds record types each followed by ",": 14001 is not 4001.
TEST_P(InputFormOpening, TheAuditButtonShowsOnlyForATypeListedAsAWholeItem) {
    startup::gCheckList = QStringLiteral("14001,");
    auto unlisted = Open(dlgInputEx::kEdit, 4001, QStringLiteral("HTB"), 1001);
    EXPECT_FALSE(unlisted->TopButton(QStringLiteral("Audit"))->isVisible());
    EXPECT_FALSE(unlisted->lblFlag->isVisibleTo(unlisted.get()));
    startup::gCheckList = QStringLiteral("2013,4001,");
    auto listed = Open(dlgInputEx::kEdit, 4001, QStringLiteral("HTB"), 1001);
    EXPECT_TRUE(listed->TopButton(QStringLiteral("Audit"))->isVisible());
    EXPECT_EQ(listed->lblFlag->text(), QStringLiteral("未审核"));
}

TEST_P(InputFormSaving, AddingWritesTheNewRowClosesTheFormAndReportsIt) {
    auto form = Open(dlgInputEx::kAdd, 2013, QStringLiteral("Pub_Customer"));
    form->show();
    Type(*form, "Name", QStringLiteral("新客户'甲"));
    Type(*form, "Phone", QStringLiteral("010-1234"));
    ChooseGroup(*form, 102);
    const QString code = Input(*form, "Code")->Text();
    ASSERT_TRUE(form->SaveData(true));
    EXPECT_EQ(form->mRet, 1);
    EXPECT_FALSE(form->isVisible());
    const long id = form->RecordID();
    EXPECT_GT(id, 1002);
    const auto row = Record(QStringLiteral("Pub_Customer"), id);
    ASSERT_TRUE(row && !row->Eof());
    EXPECT_EQ(row->Value(QStringLiteral("Name")).toString(), QStringLiteral("新客户'甲"));
    EXPECT_EQ(row->Value(QStringLiteral("Code")).toString(), code);
    EXPECT_EQ(row->Value(QStringLiteral("GroupID")).toInt(), 102);
    EXPECT_EQ(row->Value(QStringLiteral("BillMan")).toString(), QStringLiteral("Admin"));
    EXPECT_EQ(form->mAdoRs->Value(QStringLiteral("ID")).toInt(), id) << "the form holds the saved row";
}

TEST_P(InputFormSaving, ChecksStopTheSaveBeforeAnythingIsWritten) {
    const long before = Count("Select Count(*) From Pub_Customer");
    auto form = Open(dlgInputEx::kAdd, 2013, QStringLiteral("Pub_Customer"));
    Input(*form, "GroupID")->cmbBox->setCurrentIndex(-1);
    Type(*form, "Name", QString());
    EXPECT_FALSE(form->SaveData(true));
    EXPECT_EQ(ui.Messages().last(), QStringLiteral("客户名称*不能为空"));
    Type(*form, "Name", QStringLiteral("乙"));
    EXPECT_FALSE(form->SaveData(true));
    EXPECT_EQ(ui.Messages().last(), QStringLiteral("客户分组*不能为空"));
    ChooseGroup(*form, 101);
    // Customers are checked for duplicates by the built-in field list.
    Type(*form, "Code", QStringLiteral("KH0001"));
    ui.AnswerMsgBox(platform::ui::vbNo);
    EXPECT_FALSE(form->SaveData(true));
    EXPECT_EQ(ui.Messages().last(), QStringLiteral("Code[KH0001]资料已经存在，是否继续录入？"));
    // Answered Yes, the code itself is asked about once more.
    ui.AnswerMsgBox(platform::ui::vbYes);
    ui.AnswerMsgBox(platform::ui::vbNo);
    EXPECT_FALSE(form->SaveData(true));
    EXPECT_EQ(ui.Messages().last(), QStringLiteral("编码[KH0001]已存在，是否继续增加？"));
    EXPECT_EQ(Count("Select Count(*) From Pub_Customer"), before);
    EXPECT_EQ(form->mRet, 2);
}

// A failed write leaves nothing of the record, tells the user and keeps
// the form open with what was typed.
TEST_P(InputFormSaving, AFailedWriteRollsBackAndKeepsTheFormOpen) {
    // The lines cannot be stored: their table is gone (with the views on it).
    ASSERT_TRUE(Exec("Drop View v_Equip_IODOut"));
    ASSERT_TRUE(Exec("Drop View v_Equip_IOD"));
    ASSERT_TRUE(Exec("Drop Table Equip_IOD"));
    const long before = Count("Select Count(*) From Equip_IOM");
    auto form = Open(dlgInputEx::kAdd, 6073, QStringLiteral("Equip_IOM"));
    form->show();
    form->CmdBars_Execute(shell::Id(shell::Command::PropAdd));
    ASSERT_EQ(form->grdPage->Rows(), form->grdPage->FixedRows() + 1);
    form->grdPage->SetTextMatrix(form->grdPage->FixedRows(), form->grdPage->ColIndex("ObjID"), "1001");
    Type(*form, "ProjName", QStringLiteral("一号工地"));
    EXPECT_FALSE(form->SaveData(true));
    ASSERT_FALSE(ui.Messages().isEmpty());
    EXPECT_TRUE(ui.Messages().last().startsWith(QStringLiteral("保存失败："))) << ui.Messages().last().toStdString();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->mRet, 2);
    EXPECT_EQ(Input(*form, "ProjName")->Text(), QStringLiteral("一号工地"));
    EXPECT_EQ(Count("Select Count(*) From Equip_IOM"), before);
}

// Saved for printing, then changed: the next OK writes the change into the
// same record, and closing after a save with new input asks about it.
TEST_P(InputFormSaving, InputAfterASaveIsSavedAgainAndAskedAboutOnClosing) {
    auto form = Open(dlgInputEx::kAdd, 2013, QStringLiteral("Pub_Customer"));
    Type(*form, "Name", QStringLiteral("打印前"));
    ChooseGroup(*form, 101);
    ASSERT_TRUE(form->SaveData(false));
    const long id = form->RecordID();
    const long rows = Count("Select Count(*) From Pub_Customer");
    Type(*form, "Name", QStringLiteral("打印后"));
    EXPECT_TRUE(form->IsChanged());
    ui.AnswerMsgBox(platform::ui::vbNo);
    bool cancel = false;
    form->QueryUnload(cancel);
    EXPECT_EQ(ui.Messages().last(), QStringLiteral("单据已经改变，是否保存当前单据?"));
    EXPECT_FALSE(cancel);

    Type(*form, "Name", QStringLiteral("打印后"));
    ASSERT_TRUE(form->SaveData(true));
    EXPECT_EQ(Count("Select Count(*) From Pub_Customer"), rows) << "the record is updated, not added again";
    EXPECT_EQ(Scalar(QStringLiteral("Select Name From Pub_Customer Where ID=%1").arg(id)).toString(),
              QStringLiteral("打印后"));
    const qsizetype asked = ui.Messages().size();
    form->QueryUnload(cancel);
    EXPECT_EQ(ui.Messages().size(), asked) << "nothing unsaved, nothing asked";
}

// A second OK after a save for printing writes nothing and closes: it is
// checked as the operation the form was opened with, so a user who may add
// but not edit, or a project's maker without the approval right, is not
// refused the record just added.
TEST_P(InputFormSaving, ASecondOkAfterPrintingIsCheckedAsTheOpeningOperation) {
    struct Case {
        const char* what;
        long gridType;
        const char* table;
        const char* rights;
    };
    const Case cases[] = {
        {"customer, add right without the edit right", 2013, "Pub_Customer", "AAXAXXXXXXXXXXX"},
        {"project, added without the approval right", 4048, "HT_XMB", "AAAAXXXXXXXXXXX"},
    };
    Demote();
    core::gUserName = QStringLiteral("李四");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString table = QString::fromLatin1(c.table);
        auto form = Open(dlgInputEx::kAdd, c.gridType, table);
        Grant(form->GetMsgID(), c.rights);
        form->show();
        Type(*form, "Name", QStringLiteral("李四的") + QString::fromLatin1(c.what));
        if (ControlItem* group = Input(*form, "GroupID"); group && group->cmbBox && group->cmbBox->currentIndex() < 0)
            group->cmbBox->setCurrentIndex(0);
        ASSERT_TRUE(form->SaveData(false)) << ui.Messages().join('|').toStdString();
        const long rows = Count(QStringLiteral("Select Count(*) From ") + table);
        const qsizetype told = ui.Messages().size();
        EXPECT_TRUE(form->SaveData(true)) << ui.Messages().join('|').toStdString();
        EXPECT_EQ(ui.Messages().size(), told) << ui.Messages().join('|').toStdString();
        EXPECT_EQ(form->mRet, 1);
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(Count(QStringLiteral("Select Count(*) From ") + table), rows);
    }
}

// New numbers: with automatic numbering off the typed code stays, while the
// bar code is always drawn, in the type's format when that is a number and
// in eight digits otherwise.
TEST_P(InputFormSaving, ABarCodeIsDrawnInANumericFormatOrEightDigits) {
    ExecSys("Insert Into DBTblField (ObjID, Code, Title, Style, [Row], Col, ColCount) Values "
            "(4001, 'BarCode', '条码', 0, 30, 2, 2)");
    struct Case {
        const char* format;
        int digits;
    };
    for (const Case& c : {Case{"000000", 6}, Case{"", 8}, Case{"HT-0000", 8}, Case{"yyyymmdd-0000", 8}}) {
        SCOPED_TRACE(c.format);
        ExecSys(QStringLiteral("Update DBTblList Set AutoCode=0, Format='%1' Where ID=4001").arg(QLatin1String(c.format)));
        auto form = Open(dlgInputEx::kAdd, 4001, QStringLiteral("HTB"));
        ASSERT_NE(Input(*form, "BarCode"), nullptr);
        Type(*form, "Code", QStringLiteral("HT-TYPED"));
        form->GetNewCode();
        EXPECT_EQ(Input(*form, "Code")->Text(), QStringLiteral("HT-TYPED"));
        const QString barCode = Input(*form, "BarCode")->Text();
        EXPECT_EQ(barCode.size(), c.digits) << barCode.toStdString();
        bool digits = false;
        barCode.toLongLong(&digits);
        EXPECT_TRUE(digits) << barCode.toStdString();
    }
}

// A project is changed by one who holds the approval right or manages it;
// the flow choice warns on every save and is saved all the same.
TEST_P(InputFormSaving, AProjectIsChangedByItsManagersAndTheFlowChoiceWarnsOnEverySave) {
    const QString refused = QStringLiteral("只有具有项目管理审核权限能够修改项目信息，或者自己建立的项目能够修改自己的项目！ ");
    ExecSys("Insert Into DBTblField (ObjID, Code, Title, Style, [Row], Col, ColCount) Values "
            "(4048, 'PrjManager', '项目经理', 0, 30, 2, 2)");
    Demote();
    core::gUserName = QStringLiteral("李四");
    struct Case {
        const char* what;
        const char* rights;
        const char* manager;
        bool allowed;
    };
    const Case cases[] = {
        {"neither right nor manager", "AAAAXXXXXXXXXXX", "王五", false},
        {"the approval right", "AAAAAXXXXXXXXXX", "王五", true},
        {"its manager", "AAAAXXXXXXXXXXX", "李四", true},
    };
    const long project = Scalar("Select Min(ID) From HT_XMB").toLongLong();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui.Reset();
        auto form = Open(dlgInputEx::kEdit, 4048, QStringLiteral("HT_XMB"), project);
        Grant(form->GetMsgID(), c.rights);
        Type(*form, "PrjManager", QString::fromUtf8(c.manager));
        EXPECT_EQ(form->IsCanSaveObj(), c.allowed);
        EXPECT_EQ(ui.Messages().contains(refused), !c.allowed) << ui.Messages().join('|').toStdString();
    }

    core::gUserName = QStringLiteral("Admin");
    for (const long command : {1073L, 1249L})
        Grant(command, "AAAAAAAAAAAAAAA");
    ui.Reset();
    auto card = Open(dlgInputEx::kEdit, 5101, QStringLiteral("EquipMent"), 1001);
    ASSERT_TRUE(card->SaveData(false)) << ui.Messages().join('|').toStdString();
    ASSERT_TRUE(card->SaveData(true)) << ui.Messages().join('|').toStdString();
    EXPECT_EQ(ui.Messages().count(QStringLiteral("注意：流程选择不能保存！")), 2);
    EXPECT_EQ(card->mRet, 1);
}

// The duplicate check leaves out the edited record by its ID: a record
// sharing the edited one's code is still found.
TEST_P(InputFormSaving, TheDuplicateCheckLeavesOutTheEditedRecordByItsID) {
    ASSERT_TRUE(Exec("Update Pub_Customer Set Code='KH0001' Where ID=1002"));
    ASSERT_TRUE(Exec("Insert Into Pub_ParmSet (Code, [Value]) Values ('fieldlistPub_Customer', 'Name|Phone|')"));
    auto form = Open(dlgInputEx::kEdit, 2013, QStringLiteral("Pub_Customer"), 1002);
    EXPECT_TRUE(form->IsValidCrm(form->CtrlItems(), QStringLiteral("Pub_Customer"), 1)) << "its own name is no duplicate";
    Type(*form, "Name", QStringLiteral("华建工程有限公司\n"));
    EXPECT_FALSE(form->IsValidCrm(form->CtrlItems(), QStringLiteral("Pub_Customer"), 1));
    EXPECT_EQ(ui.Messages().last(), QStringLiteral("Name[华建工程有限公司]资料已经存在,不能保存，请修改后再保存!"));
    EXPECT_EQ(Input(*form, "Name")->Text(), QStringLiteral("华建工程有限公司")) << "the line break is gone";
    ui.AnswerMsgBox(platform::ui::vbYes);
    EXPECT_TRUE(form->IsValidCrm(form->CtrlItems(), QStringLiteral("Pub_Customer"), 0));
    Type(*form, "Name", QStringLiteral("x' Or '1'='1"));
    EXPECT_TRUE(form->IsValidCrm(form->CtrlItems(), QStringLiteral("Pub_Customer"), 1)) << "typed text is a value";
}

// Passwords: the stored one is never shown; an empty input keeps it, a new
// one is stored as its hash once both inputs agree.
TEST_P(InputFormSaving, PasswordsAreNeverShownAndStoredHashed) {
    ExecSys("Insert Into DBTblList (ID, GridType, Caption, tblName, RowHeight, ColWidth, lblWidth) "
            "Values (9901, 9901, '用户', 'Sys_Users', 300, 2400, 1100)");
    ExecSys("Insert Into DBTblField (ObjID, Code, Title, Style, [Row], Col, ColCount) Values (9901, 'Name', '用户名', 0, 1, 2, 2)");
    ExecSys("Insert Into DBTblField (ObjID, Code, Title, Style, [Row], Col, ColCount) Values (9901, 'Pwd', '密码', 0, 2, 2, 2)");
    ExecSys("Insert Into DBTblField (ObjID, Code, Title, Style, [Row], Col, ColCount) Values (9901, 'PwdEx', '确认密码', 0, 2, 4, 2)");
    ASSERT_TRUE(Exec("Insert Into Sys_Users (ID, Name, ParentID, Pwd) Values (7, '王五', 1, 'stored-secret')"));
    auto form = Open(dlgInputEx::kEdit, 9901, QStringLiteral("Sys_Users"), 7);
    EXPECT_EQ(Input(*form, "Pwd")->Text(), QString());
    EXPECT_EQ(Input(*form, "PwdEx")->Text(), QString());
    Type(*form, "Name", QStringLiteral("王五五"));
    ASSERT_TRUE(form->SaveData(false));
    EXPECT_EQ(Scalar("Select Pwd From Sys_Users Where ID=7").toString(), QStringLiteral("stored-secret"));

    Type(*form, "Pwd", QStringLiteral("新密码1"));
    Type(*form, "PwdEx", QStringLiteral("新密码2"));
    EXPECT_FALSE(form->SaveData(false));
    EXPECT_EQ(ui.Messages().last(), QStringLiteral("两次密码输入不一致！"));
    Type(*form, "PwdEx", QStringLiteral("新密码1"));
    ASSERT_TRUE(form->SaveData(false));
    const QVariant stored = Scalar("Select Pwd From Sys_Users Where ID=7");
    EXPECT_TRUE(security::IsPasswordHash(stored.toString())) << stored.toString().toStdString();
    EXPECT_TRUE(security::VerifyPassword(stored, QStringLiteral("新密码1")).accepted);
}

// What a new record carries without inputs of its own: the search name
// from its name, the state of a record never submitted, the maker; a copy
// starts its approval afresh.
TEST_P(InputFormSaving, ANewRecordIsCompletedFromWhatTheFormKnows) {
    auto form = Open(dlgInputEx::kAdd, 2013, QStringLiteral("Pub_Customer"));
    Type(*form, "Code", QStringLiteral("KH-NEW-1"));
    Type(*form, "Name", QStringLiteral("Xin Hua Shu Dian"));
    ChooseGroup(*form, 101);
    ASSERT_TRUE(form->SaveData(false)) << ui.Messages().join('|').toStdString();
    EXPECT_EQ(Scalar("Select SName From Pub_Customer Where Code='KH-NEW-1'").toString(),
              mdlString::GetPinyinInitials(QStringLiteral("Xin Hua Shu Dian")));
    EXPECT_EQ(Scalar("Select AuthStatus From Pub_Customer Where Code='KH-NEW-1'").toString(), QStringLiteral("未提交/未通过"));
    EXPECT_EQ(Scalar("Select BillMan From Pub_Customer Where Code='KH-NEW-1'").toString(), QStringLiteral("Admin"));

    ASSERT_TRUE(Exec("Update HTB Set AuthStatus='办理审结', AuthMan='李四' Where ID=1001"));
    auto copy = Open(dlgInputEx::kCopyAdd, 4001, QStringLiteral("HTB"), 1001);
    Type(*copy, "Code", QStringLiteral("HT-COPY-1"));
    ASSERT_TRUE(copy->SaveData(false)) << ui.Messages().join('|').toStdString();
    EXPECT_EQ(Scalar("Select AuthStatus From HTB Where Code='HT-COPY-1'").toString(), QStringLiteral("未提交/未通过"));
    EXPECT_EQ(Scalar("Select AuthStatus From HTB Where ID=1001").toString(), QStringLiteral("办理审结"));
}

// Copying another user's record needs the right to other users' records,
// as changing it does; a copy of one's own record, or one made with that
// right, is the copier's own.
TEST_P(InputFormSaving, CopyingAnotherUsersRecordNeedsTheApprovalRight) {
    ASSERT_TRUE(Exec("Update Pub_Customer Set BillMan='李四' Where ID=1002"));
    Demote();
    core::gUserName = QStringLiteral("李四");
    const auto copyOf = [&](long id, const QString& code) {
        auto copy = Open(dlgInputEx::kCopyAdd, 2013, QStringLiteral("Pub_Customer"), id);
        Type(*copy, "Code", code);
        Type(*copy, "Name", code);
        Type(*copy, "Phone", code);
        Type(*copy, "MobileTel", code);
        return copy->SaveData(false);
    };
    Grant(1213, "AAAAXXXXXXXXXXX");
    const long before = Count("Select Count(*) From Pub_Customer");
    EXPECT_FALSE(copyOf(1001, QStringLiteral("KH-COPY-1")));
    EXPECT_EQ(ui.Messages().last(), QStringLiteral("只有具审核权限能够修改其他人的信息，无审核权限只能修改自己的信息！ "));
    EXPECT_EQ(Count("Select Count(*) From Pub_Customer"), before);

    EXPECT_TRUE(copyOf(1002, QStringLiteral("KH-COPY-2"))) << ui.Messages().join('|').toStdString();
    EXPECT_EQ(Scalar("Select BillMan From Pub_Customer Where Code='KH-COPY-2'").toString(), QStringLiteral("李四"));

    Grant(1213, "AAAAAXXXXXXXXXX");
    EXPECT_TRUE(copyOf(1001, QStringLiteral("KH-COPY-3"))) << ui.Messages().join('|').toStdString();
    EXPECT_EQ(Scalar("Select BillMan From Pub_Customer Where Code='KH-COPY-3'").toString(), QStringLiteral("李四"));
}

// What a record lacks is completed on every save, not only on the first:
// an edited customer without a status or booking date gets them, and another
// empty date stays empty. An equipment card registers the quantity it is
// saved with, each time.
TEST_P(InputFormSaving, EverySaveCompletesWhatTheRecordLacks) {
    ASSERT_TRUE(Exec("Update Pub_Customer Set AuthStatus=NULL, BillDate=NULL, LastRelDate=NULL Where ID=1002"));
    auto form = Open(dlgInputEx::kEdit, 2013, QStringLiteral("Pub_Customer"), 1002);
    ASSERT_TRUE(form->SaveData(false)) << ui.Messages().join('|').toStdString();
    const auto customer = Record(QStringLiteral("Pub_Customer"), 1002);
    EXPECT_EQ(customer->Value(QStringLiteral("AuthStatus")).toString(), QStringLiteral("未提交/未通过"));
    EXPECT_EQ(customer->Value(QStringLiteral("BillDate")).toDateTime().date(), QDate::currentDate());
    EXPECT_TRUE(customer->Value(QStringLiteral("LastRelDate")).isNull());

    startup::gDeptName = QStringLiteral("设备科");
    auto card = Open(dlgInputEx::kAdd, 5101, QStringLiteral("EquipMent"));
    startup::gDeptName.clear();
    EXPECT_EQ(Input(*card, "UseDepartMent")->Text(), QStringLiteral("设备科")) << "used by the registering department";
    Type(*card, "Code", QStringLiteral("SB-NEW-1"));
    Type(*card, "Name", QStringLiteral("挖掘机"));
    Type(*card, "Amount", QStringLiteral("3"));
    if (ControlItem* group = Input(*card, "GroupID"); group && group->cmbBox && group->cmbBox->count() > 0)
        group->cmbBox->setCurrentIndex(0);
    ASSERT_TRUE(card->SaveData(false)) << ui.Messages().join('|').toStdString();
    EXPECT_EQ(Record(QStringLiteral("EquipMent"), card->RecordID())->Value(QStringLiteral("AmountDJ")).toDouble(), 3);
    Type(*card, "Amount", QStringLiteral("5"));
    ASSERT_TRUE(card->SaveData(false)) << ui.Messages().join('|').toStdString();
    EXPECT_EQ(Record(QStringLiteral("EquipMent"), card->RecordID())->Value(QStringLiteral("AmountDJ")).toDouble(), 5);
}

// The form writes what it holds outside its inputs as it holds it: a stored
// payment that belongs to no contract stays so when edited from a contract
// (a new one takes that contract); a maker cleared from its input stays
// cleared; a project cleared from a contract leaves the contract.
TEST_P(InputFormSaving, TheRecordTakesTheOwnerMakerAndProjectAsTheFormHoldsThem) {
    ExecSys("Insert Into DBTblList (ID, GridType, Caption, tblName, RowHeight, ColWidth, lblWidth) "
            "Values (4990, 4990, '合同付款', 'HT_FKB', 300, 2400, 1100)");
    int place = 0;
    for (const char* field : {"Code", "Name", "BillMan"})
        ExecSys(QStringLiteral("Insert Into DBTblField (ObjID, Code, Title, Style, [Row], Col, ColCount) "
                               "Values (4990, '%1', '%1', 0, %2, 2, 2)")
                    .arg(QLatin1String(field))
                    .arg(++place));
    ASSERT_TRUE(Exec("Insert Into HT_FKB (ObjID, Code, Name, BillMan) Values (0, 'FK-NONE', '备用金', 'Admin')"));
    const long stored = Count("Select Max(ID) From HT_FKB");
    auto edited = Open(dlgInputEx::kEdit, 4990, QStringLiteral("HT_FKB"), stored, 1001);
    Type(*edited, "Name", QStringLiteral("备用金（改）"));
    ASSERT_TRUE(edited->SaveData(false)) << ui.Messages().join('|').toStdString();
    EXPECT_EQ(Count(QStringLiteral("Select ObjID From HT_FKB Where ID=%1").arg(stored)), 0);

    auto added = Open(dlgInputEx::kAdd, 4990, QStringLiteral("HT_FKB"), 0, 1001);
    Type(*added, "Code", QStringLiteral("FK-NEW"));
    Type(*added, "BillMan", QString());
    ASSERT_TRUE(added->SaveData(false)) << ui.Messages().join('|').toStdString();
    EXPECT_EQ(Count("Select ObjID From HT_FKB Where Code='FK-NEW'"), 1001);
    EXPECT_EQ(Scalar("Select BillMan From HT_FKB Where Code='FK-NEW'").toString(), QString());

    ExecSys("Insert Into DBTblField (ObjID, Code, Title, Style, [Row], Col, ColCount) "
            "Values (4001, 'XMName', '项目', 0, 30, 2, 2)");
    ASSERT_TRUE(Exec("Update HTB Set XMID=7, XMName='旧项目' Where ID=1001"));
    auto contract = Open(dlgInputEx::kEdit, 4001, QStringLiteral("HTB"), 1001);
    ASSERT_EQ(Input(*contract, "XMName")->Tag().toLongLong(), 7);
    Input(*contract, "XMName")->SetTag(0);
    Type(*contract, "XMName", QString());
    ASSERT_TRUE(contract->SaveData(false)) << ui.Messages().join('|').toStdString();
    EXPECT_EQ(Count("Select XMID From HTB Where ID=1001"), 0);
}

// A record added as a child shows in the calling list as an outline node
// of level 1, right after the current row.
TEST_P(InputFormSaving, AChildRecordIsShownAsAnOutlineNodeOfTheCallingList) {
    platform::grid::GridControl list;
    list.SetCols(3);
    list.SetRows(2);
    list.SetFixedRows(1);
    list.SetColKey(1, QStringLiteral("Code"));
    list.SetColKey(2, QStringLiteral("Name"));
    list.SetRow(1);
    auto form = std::make_unique<dlgInputEx>();
    form->Init(dlgInputEx::kAdd, 2013, 0, &list, nullptr, QString(), nullptr, QString(), 0);
    form->SetPID(1001);
    form->Form_Load();
    Type(*form, "Code", QStringLiteral("KH-CHILD"));
    Type(*form, "Name", QStringLiteral("分公司"));
    ChooseGroup(*form, 101);
    ASSERT_TRUE(form->SaveData(false)) << ui.Messages().join('|').toStdString();
    ASSERT_EQ(list.Rows(), 3);
    EXPECT_EQ(list.TextMatrix(2, 1), QStringLiteral("KH-CHILD"));
    EXPECT_TRUE(list.IsSubtotal(2));
    EXPECT_EQ(list.RowOutlineLevel(2), 1);
}

// The object-state call reads the record only when the caller holds none,
// and changes nothing else.
TEST_P(InputFormSaving, TheObjectStateCallOpensTheRecordOnlyWhenNoneIsHeld) {
    auto form = Open(dlgInputEx::kEdit, 2013, QStringLiteral("Pub_Customer"), 1001);
    platform::db::RecordsetPtr rs;
    EXPECT_FALSE(form->UpdateObjectState(QStringLiteral("Pub_Customer"), 1002, rs).isValid());
    ASSERT_TRUE(rs && !rs->Eof());
    EXPECT_EQ(rs->Value(QStringLiteral("ID")).toLongLong(), 1002);
    platform::db::RecordsetPtr held = rs;
    form->UpdateObjectState(QStringLiteral("Pub_Customer"), 1001, rs);
    EXPECT_EQ(rs, held);
    EXPECT_EQ(form->RecordID(), 1001);
}

// A record numbered by its bill code gets the next code on saving when its
// form does not show the code.
TEST_P(InputFormSaving, ABillCodeTheFormDoesNotShowIsDrawnOnSaving) {
    ExecSys("Insert Into DBTblList (ID, GridType, Caption, tblName, TableGroup, TGField, AutoCode, PreCode, DateField, "
            "Format, RowHeight, ColWidth, lblWidth) "
            "Values (9903, 9903, '维修', 'Equip_WX', 'EquipMent', 'ObjID', 1, 'WX', 'BillDate', 'yyyymmdd-0000', 300, 2400, 1100)");
    ExecSys("Insert Into DBTblField (ObjID, Code, Title, Style, [Row], Col, ColCount) "
            "Values (9903, 'WXMan', '维修人', 0, 1, 2, 2)");
    QStringList codes;
    for (const char* man : {"张三", "李四"}) {
        auto form = Open(dlgInputEx::kAdd, 9903, QStringLiteral("Equip_WX"), 0, 77);
        Type(*form, "WXMan", QString::fromUtf8(man));
        ASSERT_TRUE(form->SaveData(false)) << ui.Messages().join('|').toStdString();
        codes << Record(QStringLiteral("Equip_WX"), form->RecordID())->Value(QStringLiteral("BillCode")).toString();
    }
    EXPECT_TRUE(codes[0].startsWith(QStringLiteral("WX"))) << codes.join('|').toStdString();
    EXPECT_NE(codes[0], codes[1]);
}

// A form given another database keeps the record there: numbered, written
// and read back on that database, the account set untouched.
TEST_P(InputFormSaving, ARecordIsWrittenOnTheDatabaseTheFormWasGiven) {
    if (GetParam() == Engine::Server)
        GTEST_SKIP() << "the second database is a copy of the account-set file";
    const QString copy = work.filePath(QStringLiteral("second.sys"));
    ASSERT_TRUE(QFile::copy(Db().DataSource, copy));
    platform::db::DbGate11 other;
    other.DBType = 0;
    other.DataSource = copy;
    ASSERT_TRUE(other.OpenDB()) << other.ErrorText().toStdString();
    ASSERT_TRUE(other.ExecSql(QStringLiteral("Insert Into Pub_Customer (ID, GroupID, Code, Name) Values (5000, 101, 'K5000', '只在副本')")));
    const long before = Count("Select Count(*) From Pub_Customer");

    auto form = std::make_unique<dlgInputEx>();
    form->Init(dlgInputEx::kAdd, 2013, 0, nullptr, nullptr, QString(), nullptr, QString(), 0);
    form->SetDbAdo(&other);
    form->Form_Load();
    Type(*form, "Code", QStringLiteral("K5001"));
    Type(*form, "Name", QStringLiteral("副本客户"));
    ChooseGroup(*form, 101);
    ASSERT_TRUE(form->SaveData(false)) << ui.Messages().join('|').toStdString();
    EXPECT_EQ(form->RecordID(), 5001) << "numbered after the rows of its own database";
    const auto rs = other.OpenRs(QStringLiteral("Select ID From Pub_Customer Where Code='K5001'"));
    ASSERT_TRUE(rs && !rs->Eof());
    EXPECT_EQ(rs->Value(0).toLongLong(), 5001);
    EXPECT_EQ(Count("Select Count(*) From Pub_Customer"), before);
}

// A record of a type under approval: each save refreshes its row in the
// review list; once it is in its flow, only a holder of the approval right
// may change it.
TEST_P(InputFormSaving, ARecordUnderApprovalIsListedForReviewAndLockedOnceInItsFlow) {
    ExecSys("Update DBTblList Set NeedAuth=1, MsgID=1186 Where ID=4001");
    auto form = Open(dlgInputEx::kEdit, 4001, QStringLiteral("HTB"), 1001);
    Type(*form, "Name", QStringLiteral("办公楼土建施工合同（补）"));
    ASSERT_TRUE(form->SaveData(false)) << ui.Messages().join('|').toStdString();
    const auto listed =
        Db().OpenRs("Select OrderCaption, TableName, BillMan, HTCode From HT_Auth Where OrderID=1001 And OrderType=4001");
    ASSERT_TRUE(listed && !listed->Eof());
    EXPECT_EQ(listed->Value(QStringLiteral("TableName")).toString(), QStringLiteral("HTB"));
    EXPECT_EQ(listed->Value(QStringLiteral("BillMan")).toString(), QStringLiteral("Admin"));
    EXPECT_EQ(listed->Value(QStringLiteral("HTCode")).toString(), QStringLiteral("SG-2026-001"));
    EXPECT_FALSE(listed->Value(QStringLiteral("OrderCaption")).toString().isEmpty());

    ASSERT_TRUE(Exec("Update HTB Set AuthStatus='等待办理', AuthResult='通过' Where ID=1001"));
    Demote();
    // A clerk who may change contracts but holds no approval right on them
    // (a command the rights do not list is open to everyone).
    Grant(1186, "AAAAXXXXXXXXXXX");
    auto locked = Open(dlgInputEx::kEdit, 4001, QStringLiteral("HTB"), 1001);
    Type(*locked, "Name", QStringLiteral("改名"));
    EXPECT_FALSE(locked->SaveData(false));
    ASSERT_FALSE(ui.Messages().isEmpty());
    EXPECT_TRUE(ui.Messages().last().contains(QStringLiteral("已提交审核，不能修改或删除"))) << ui.Messages().last().toStdString();
    EXPECT_EQ(Scalar("Select Name From HTB Where ID=1001").toString(), QStringLiteral("办公楼土建施工合同（补）"));
    EXPECT_EQ(Count("Select Count(*) From HT_Auth Where OrderID=1001 And OrderType=4001"), 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, InputFormOpening, ::testing::Values(Engine::File, Engine::Server),
                         inputformtest::EngineName);
INSTANTIATE_TEST_SUITE_P(Engines, InputFormSaving, ::testing::Values(Engine::File, Engine::Server),
                         inputformtest::EngineName);

} // namespace
