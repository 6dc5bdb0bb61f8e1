#include "InputFormFixture.h"

#include <QLabel>

#include "core/Connections.h"
#include "core/Twips.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/MsgBoxStyle.h"
#include "startup/AccountSetParameters.h"
#include "windows/DesignerRequests.h"
#include "windows/WindowRegistry.h"

#include <tuple>

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>

namespace {

using inputformtest::Engine;
using inputformtest::InputFormTest;

class InputFormHandlers : public InputFormTest {};

// Keep-adding: each save adds a record, the form stays open with the next
// number; without it the saved record is edited from then on.
TEST_P(InputFormHandlers, KeepAddingAddsOneRecordPerSaveAndDrawsTheNextNumber) {
    const long before = Count("Select Count(*) From Pub_Vender");
    auto form = Open(dlgInputEx::kAdd, 1001, QStringLiteral("Pub_Vender"));
    form->show();
    form->chkAddType->setChecked(true);
    Type(*form, "Name", QStringLiteral("第一家"));
    ChooseGroup(*form, 101);
    const QString first = Input(*form, "Code")->Text();
    ASSERT_TRUE(form->SaveData(true));
    EXPECT_EQ(form->mRet, 1);
    EXPECT_TRUE(form->isVisible());
    const QString second = Input(*form, "Code")->Text();
    EXPECT_NE(second, first);
    Type(*form, "Name", QStringLiteral("第二家"));
    ASSERT_TRUE(form->SaveData(true));
    EXPECT_EQ(Count("Select Count(*) From Pub_Vender"), before + 2);
    EXPECT_EQ(Scalar(QStringLiteral("Select Name From Pub_Vender Where Code='%1'").arg(second)).toString(),
              QStringLiteral("第二家"));
}

// Copy-add starts from the shown record and adds a new one with a new
// number; the copied record stays as it was.
TEST_P(InputFormHandlers, CopyAddLeavesTheShownRecordAndAddsANewOne) {
    auto form = Open(dlgInputEx::kEdit, 1001, QStringLiteral("Pub_Vender"), 1001);
    form->cmdAddLike_Click();
    EXPECT_EQ(form->Caption(), QStringLiteral("供应商资料_增加类似"));
    EXPECT_NE(Input(*form, "Code")->Text(), QStringLiteral("GY0001"));
    ASSERT_TRUE(form->SaveData(true)) << ui.Messages().join('|').toStdString();
    EXPECT_NE(form->RecordID(), 1001);
    EXPECT_EQ(Count("Select Count(*) From Pub_Vender Where Name='宏达钢材公司'"), 2);
    EXPECT_EQ(Scalar("Select Code From Pub_Vender Where ID=1001").toString(), QStringLiteral("GY0001"));
}

TEST_P(InputFormHandlers, AViewOnlyFormHidesOkAndWritesNothing) {
    auto form = Open(dlgInputEx::kEdit, 1001, QStringLiteral("Pub_Vender"), 1001, dlgInputEx::kViewOnly);
    EXPECT_FALSE(form->TopButton(QStringLiteral("OK"))->isVisible());
    Type(*form, "Name", QStringLiteral("改不了"));
    EXPECT_TRUE(form->SaveData(true));
    EXPECT_EQ(form->mRet, 2);
    EXPECT_EQ(Scalar("Select Name From Pub_Vender Where ID=1001").toString(), QStringLiteral("宏达钢材公司"));
}

// The lower tabs by the record type's lines and approval need: the approval
// tab stays beside the lines unless the type needs no approval at all, and
// without lines only a type that goes through a flow shows the tabs.
TEST_P(InputFormHandlers, LowerTabsFollowTheLinesAndTheApprovalNeed) {
    struct Case {
        long type;
        const char* table;
        int needAuth;
        bool tabs, linesTab, approvalTab;
    };
    const Case cases[] = {
        {6073, "Equip_IOM", 0, true, true, false},
        {6073, "Equip_IOM", 2, true, true, true},
        {1001, "Pub_Vender", 2, false, false, true},
    };
    for (const Case& c : cases) {
        ExecSys(QStringLiteral("Update DBTblList Set NeedAuth=%1 Where ID=%2").arg(c.needAuth).arg(c.type));
        auto form = Open(dlgInputEx::kAdd, c.type, QString::fromLatin1(c.table));
        const QString at = QStringLiteral("%1 NeedAuth %2").arg(c.type).arg(c.needAuth);
        EXPECT_EQ(form->TabProp->isVisibleTo(form.get()), c.tabs) << at.toStdString();
        EXPECT_EQ(form->TabProp->isTabVisible(0), c.linesTab) << at.toStdString();
        EXPECT_EQ(form->TabProp->isTabVisible(1), c.approvalTab) << at.toStdString();
    }
}

// A type that needs approval: without a flow to start, adding closes the
// form while it loads; with one the approval tab shows beside no lines.
TEST_P(InputFormHandlers, ANewRecordNeedsAFlowItsUserMayStart) {
    ExecSys("Update DBTblList Set NeedAuth=1 Where ID=1001");
    dlgInputEx refused;
    refused.Init(dlgInputEx::kAdd, 1001, 0, nullptr, nullptr, QString(), nullptr, QString(), 0);
    EXPECT_FALSE(refused.Form_Load());
    EXPECT_EQ(ui.Messages().last(), QStringLiteral("用户Admin无发起流程权限，请联系管理员开通"));
    EXPECT_EQ(refused.mRet, 2);

    ASSERT_TRUE(Exec("Insert Into OA_FlowList (ID, DBID, Name, UserListPerm) Values (1, 1001, '经理审批', '王,张')"));
    ASSERT_TRUE(Exec("Insert Into OA_FlowList (ID, DBID, Name, UserListPerm, OrderNo) Values (2, 1001, '总经理', "
                     "'李,Admin', 2)"));
    dlgInputEx allowed;
    allowed.Init(dlgInputEx::kAdd, 1001, 0, nullptr, nullptr, QString(), nullptr, QString(), 0);
    EXPECT_TRUE(allowed.Form_Load());
    EXPECT_TRUE(allowed.TabProp->isVisibleTo(&allowed));
    EXPECT_FALSE(allowed.TabProp->isTabVisible(0));
    EXPECT_TRUE(allowed.TabProp->isTabVisible(1));
    ASSERT_EQ(allowed.cmbFlow->count(), 1) << "only the flow Admin may start";
    ASSERT_TRUE(Exec("Insert Into OA_FlowStep (ObjID, StepNo, Name, AuthManList) Values (2, 2, '总经理审批', '李')"));
    ASSERT_TRUE(Exec("Insert Into OA_FlowStep (ObjID, StepNo, Name, AuthManList) Values (2, 1, '部门审批', '王')"));
    allowed.cmbFlow->setCurrentIndex(0);
    allowed.cmbFlow_Click();
    const platform::grid::GridControl& steps = *allowed.grdAuthStep;
    ASSERT_EQ(steps.Rows(), 3);
    EXPECT_EQ(steps.TextMatrix(1, steps.ColIndex("Name")), QStringLiteral("部门审批"));
    EXPECT_EQ(steps.TextMatrix(2, steps.ColIndex("AuthManList")), QStringLiteral("李"));
}

// Opening to approve a record that was returned to its maker is an edit.
TEST_P(InputFormHandlers, ApprovingAReturnedRecordOpensItForEditing) {
    ASSERT_TRUE(Exec("Update Pub_Vender Set AuthStatus='未提交/未通过' Where ID=1001"));
    // Waiting at the first of two steps: an approver has something left to decide.
    ASSERT_TRUE(Exec("Insert Into OA_FlowList (ID, DBID, Name, UserListPerm) Values (2, 1001, '总经理', 'Admin')"));
    for (int step = 1; step <= 2; ++step)
        ASSERT_TRUE(Exec(QStringLiteral("Insert Into OA_FlowStep (ObjID, StepNo, Name, AuthManList) "
                                        "Values (2, %1, '第%1步', 'Admin')")
                             .arg(step)));
    ASSERT_TRUE(Exec("Update Pub_Vender Set AuthStatus='等待办理' Where ID=1002"));
    auto returned = Open(dlgInputEx::kApprove, 1001, QStringLiteral("Pub_Vender"), 1001);
    EXPECT_FALSE(returned->frameAuth->isVisibleTo(returned.get()));
    auto waiting = Open(dlgInputEx::kApprove, 1001, QStringLiteral("Pub_Vender"), 1002);
    EXPECT_TRUE(waiting->frameAuth->isVisibleTo(waiting.get()));
    EXPECT_FALSE(waiting->tbrProp->isEnabled());
    EXPECT_FALSE(waiting->TopButton(QStringLiteral("Print"))->isVisible());
}

TEST_P(InputFormHandlers, SmallHandlersOfTheApprovalPanel) {
    auto form = Open(dlgInputEx::kEdit, 1001, QStringLiteral("Pub_Vender"), 1001);
    form->cmbAuthResult->addItems({QStringLiteral("通过"), QStringLiteral("未通过"), QStringLiteral("其他")});
    form->cmbAuthNote->setText(QStringLiteral("自己写的"));
    form->cmbAuthResult->setCurrentIndex(2);
    form->cmbAuthResult_Click();
    EXPECT_EQ(form->cmbAuthNote->text(), QStringLiteral("自己写的"));
    form->cmbAuthResult->setCurrentIndex(0);
    form->cmbAuthResult_Click();
    EXPECT_EQ(form->cmbAuthNote->text(), QStringLiteral("同意"));
    form->cmbAuthResult->setCurrentIndex(1);
    form->cmbAuthResult_Click();
    EXPECT_EQ(form->cmbAuthNote->text(), QStringLiteral("不同意"));

}

// "显示隐藏列" of the detail and the approval grid menus opens the column
// settings of that grid's type over the form.
TEST_P(InputFormHandlers, ShowHideColumnsOpensTheSettingsOfThatGrid) {
    std::vector<shell::WindowRequest> asked;
    shell::RegisterWindowOpener(shell::WindowKind::Designer, [&asked](const shell::WindowRequest& request) {
        asked.push_back(request);
        return true;
    });
    auto form = Open(dlgInputEx::kEdit, 4001, QStringLiteral("HTB"), 1001);
    ASSERT_LE(form->mlngGridTypeC, 0);
    // A record type without detail lines still opens the detail grid's
    // settings, under its own (empty) detail type.
    for (const auto& [command, grid, gridType] :
         {std::tuple{3L, static_cast<QWidget*>(form->grdPage), long(form->mlngGridTypeC)},
          std::tuple{3L, static_cast<QWidget*>(form->grdPage), 6028L}, // the lines of a stock movement
          std::tuple{4L, static_cast<QWidget*>(form->grdAuth), 95L}}) {
        asked.clear();
        form->mlngGridTypeC = command == 3 ? gridType : form->mlngGridTypeC;
        form->CmdBars_Execute(command);
        ASSERT_EQ(asked.size(), 1u) << command;
        EXPECT_EQ(asked[0].setUp.front().args.value(0).toString(), grid->objectName()) << command;
        EXPECT_EQ(asked[0].setUp.front().args.value(1).toLongLong(), gridType) << command;
        EXPECT_EQ(asked[0].show, shell::WindowShow::Modal) << command;
        const auto* grids = std::any_cast<shell::ColumnDesignerGrids>(&asked[0].receiver);
        ASSERT_NE(grids, nullptr);
        EXPECT_EQ(grids->grid, grid) << command;
    }
    shell::UnregisterWindowOpener(shell::WindowKind::Designer);
}

// Closing asks only about unsaved input, and never after Cancel.
TEST_P(InputFormHandlers, ClosingAsksOnlyAboutUnsavedInput) {
    auto form = Open(dlgInputEx::kEdit, 1001, QStringLiteral("Pub_Vender"), 1001);
    bool cancel = false;
    form->QueryUnload(cancel);
    EXPECT_TRUE(ui.Messages().isEmpty());
    Type(*form, "LinkMan", QStringLiteral("新联系人"));
    ui.AnswerMsgBox(platform::ui::vbYes);
    form->QueryUnload(cancel);
    EXPECT_TRUE(cancel) << "the save closes the form itself";
    EXPECT_EQ(form->mRet, 1);
    EXPECT_EQ(Scalar("Select LinkMan From Pub_Vender Where ID=1001").toString(), QStringLiteral("新联系人"));

    auto cancelled = Open(dlgInputEx::kEdit, 1001, QStringLiteral("Pub_Vender"), 1001);
    Type(*cancelled, "LinkMan", QStringLiteral("不要了"));
    cancelled->ProcCancel();
    const qsizetype shown = ui.Messages().size();
    cancel = false;
    cancelled->QueryUnload(cancel);
    EXPECT_EQ(ui.Messages().size(), shown);
    EXPECT_EQ(cancelled->mRet, 2);
}

// The approval panel follows where the record stands in its three-step
// flow: completing a new record, approving its last step, finished.
TEST_P(InputFormHandlers, TheApprovalPanelFollowsTheRecordsStepInItsFlow) {
    ExecSys("Update DBTblList Set NeedAuth=1 Where ID=1001");
    ASSERT_TRUE(Exec("Insert Into OA_FlowList (ID, DBID, Name, UserListPerm) Values (2, 1001, '总经理', 'Admin')"));
    for (int step = 1; step <= 3; ++step)
        ASSERT_TRUE(Exec(QStringLiteral("Insert Into OA_FlowStep (ObjID, StepNo, Name, AuthManList) "
                                        "Values (2, %1, '第%1步', '王%1')")
                             .arg(step)));
    auto fresh = Open(dlgInputEx::kAdd, 1001, QStringLiteral("Pub_Vender"));
    EXPECT_EQ(fresh->lblStepNo->text(), QStringLiteral("完善数据"));
    EXPECT_EQ(fresh->TopButton(QStringLiteral("OK"))->text(), QStringLiteral("保存"));
    EXPECT_EQ(fresh->TopButton(QStringLiteral("BatchSubmit"))->text(), QStringLiteral("提交"));
    EXPECT_TRUE(fresh->TopButton(QStringLiteral("BatchSubmit"))->isEnabled());
    EXPECT_TRUE(fresh->cmbFlow->isEnabled());
    EXPECT_EQ(fresh->txtAuthManList->text(), QStringLiteral("王1"));
    // The maker sees neither the result and note nor the approved steps.
    for (const char* hidden : {"lblAuthed", "lblAuthManList", "lblAuthResult", "cmbAuthNote", "lblAuthsug", "cmbAuthResult"})
        EXPECT_FALSE(fresh->findChild<QWidget*>(QString::fromLatin1(hidden))->isVisibleTo(fresh.get())) << hidden;
    const platform::grid::GridControl& flowSteps = *fresh->grdAuthStep;
    ASSERT_EQ(flowSteps.Rows(), flowSteps.FixedRows() + 3) << "the flow's steps show without choosing it again";
    EXPECT_EQ(flowSteps.TextMatrix(flowSteps.FixedRows() + 2, flowSteps.ColIndex("Name")), QStringLiteral("第3步"));

    ASSERT_TRUE(Exec("Update Pub_Vender Set AuthStatus='等待办理' Where ID=1002"));
    ASSERT_TRUE(Exec("Insert Into OA_AuthStep (DBID, FlowID, ObjID, StepNo, NextAuthMan) Values (1001, 2, 1002, 2, 'Admin')"));
    auto last = Open(dlgInputEx::kApprove, 1001, QStringLiteral("Pub_Vender"), 1002);
    EXPECT_EQ(last->lblStepNo->text(), QStringLiteral("第3步"));
    EXPECT_EQ(last->findChild<QLabel*>(QStringLiteral("lblAuthManListNext"))->text(), QStringLiteral("终审"));
    EXPECT_EQ(last->TopButton(QStringLiteral("BatchSubmit"))->text(), QStringLiteral("审核"));
    EXPECT_FALSE(last->TopButton(QStringLiteral("OK"))->isEnabled());
    EXPECT_FALSE(last->txtNextAuthManList->isVisibleTo(last.get()));
    EXPECT_FALSE(last->cmbFlow->isEnabled());
    for (const char* shown : {"lblAuthed", "lblAuthResult", "cmbAuthResult", "lblAuthsug", "cmbAuthNote"})
        EXPECT_TRUE(last->findChild<QWidget*>(QString::fromLatin1(shown))->isVisibleTo(last.get())) << shown;

    ASSERT_TRUE(Exec("Update Pub_Vender Set AuthStatus='办理审结' Where ID=1002"));
    auto done = Open(dlgInputEx::kEdit, 1001, QStringLiteral("Pub_Vender"), 1002);
    EXPECT_EQ(done->lblStepNo->text(), QStringLiteral("审批状态提示："));
    EXPECT_EQ(done->lblAuthStatus->font().pointSize(), 15);
    EXPECT_EQ(done->lblAuthStatus->height(), core::TwipsToPixels(500));
    EXPECT_EQ(done->lblStepNo->height(), core::TwipsToPixels(500));
    EXPECT_EQ(last->lblAuthStatus->font().pointSize(), last->font().pointSize()) << "only the final state is large";
    EXPECT_FALSE(done->TopButton(QStringLiteral("BatchSubmit"))->isVisible());
    EXPECT_TRUE(done->TopButton(QStringLiteral("Print"))->isVisible());
}

// A record under way stays in the flow it was submitted into, even when its
// maker would start another one today; the flow list shows that flow.
TEST_P(InputFormHandlers, ARecordUnderWayShowsTheFlowItWasSubmittedInto) {
    ExecSys("Update DBTblList Set NeedAuth=1 Where ID=4001");
    ASSERT_TRUE(Exec("Insert Into OA_FlowList (ID, DBID, Name, UserListPerm, StepS) Values (2, 4001, '总经理', 'Admin', 2)"));
    ASSERT_TRUE(Exec("Insert Into OA_FlowList (ID, DBID, Name, UserListPerm, StepS) Values (3, 4001, '快速', 'Admin', 1)"));
    for (int step = 1; step <= 3; ++step)
        ASSERT_TRUE(Exec(QStringLiteral("Insert Into OA_FlowStep (ObjID, StepNo, Name, AuthManList) "
                                        "Values (2, %1, '第%1步', '王%1')")
                             .arg(step)));
    ASSERT_TRUE(Exec("Insert Into OA_FlowStep (ObjID, StepNo, Name, AuthManList) Values (3, 1, '快审', '李')"));
    ASSERT_TRUE(Exec("Update HTB Set AuthStatus='等待办理', FlowID=2 Where ID=1002"));
    // The record went through the quick flow once before.
    ASSERT_TRUE(Exec("Insert Into OA_AuthStep (DBID, FlowID, ObjID, StepNo, AuthMan, NextAuthMan) "
                     "Values (4001, 3, 1002, 1, '李', '')"));
    ASSERT_TRUE(Exec("Insert Into OA_AuthStep (DBID, FlowID, ObjID, StepNo, AuthMan, NextAuthMan) "
                     "Values (4001, 2, 1002, 1, 'Admin', '王1')"));

    auto mine = Open(dlgInputEx::kEdit, 4001, QStringLiteral("HTB"), 1002);
    EXPECT_EQ(mine->lblStepNo->text(), QStringLiteral("第1步"));
    EXPECT_EQ(mine->txtNextAuthManList->text(), QStringLiteral("王2"));
    EXPECT_TRUE(mine->txtNextAuthManList->isVisibleTo(mine.get())) << "the maker sees who approves next";
    const platform::grid::GridControl& history = *mine->grdAuth;
    ASSERT_EQ(history.Rows(), history.FixedRows() + 1) << "only the steps of the record's present flow";
    EXPECT_EQ(history.TextMatrix(history.FixedRows(), history.ColIndex("AuthMan")), QStringLiteral("Admin"));
    EXPECT_FALSE(mine->TopButton(QStringLiteral("BatchSubmit"))->isEnabled());
    EXPECT_EQ(mine->cmbFlow->currentData().toLongLong(), 2);
    EXPECT_FALSE(mine->cmbFlow->isEnabled());

    auto approving = Open(dlgInputEx::kApprove, 4001, QStringLiteral("HTB"), 1002);
    EXPECT_EQ(approving->lblStepNo->text(), QStringLiteral("第2步"));
    EXPECT_EQ(approving->cmbFlow->currentText(), QStringLiteral("总经理"));
}

// A record whose maker has no flow to go through has nothing left to
// approve: the finished display, no submission, and it can be printed.
TEST_P(InputFormHandlers, ARecordWithoutAFlowShowsTheFinishedDisplayAndPrints) {
    ExecSys("Update DBTblList Set NeedAuth=1 Where ID=1001");
    const long savedPrintFlag = startup::gPrintFlagAuth;
    startup::gPrintFlagAuth = 0;
    auto form = Open(dlgInputEx::kEdit, 1001, QStringLiteral("Pub_Vender"), 1001);
    startup::gPrintFlagAuth = savedPrintFlag;
    EXPECT_EQ(form->lblStepNo->text(), QStringLiteral("审批状态提示："));
    EXPECT_FALSE(form->TopButton(QStringLiteral("BatchSubmit"))->isVisible());
    EXPECT_TRUE(form->TopButton(QStringLiteral("Print"))->isVisible());
}

// A finished equipment card can still print its attached equipment, but
// picks, deletes and edits no line.
TEST_P(InputFormHandlers, AFinishedCardPrintsItsAttachedEquipmentButLocksTheLines) {
    ExecSys("Update DBTblList Set NeedAuth=1 Where ID=5106");
    ASSERT_TRUE(Exec("Insert Into OA_FlowList (ID, DBID, Name, UserListPerm) Values (3, 5106, '设备审批', 'Admin')"));
    ASSERT_TRUE(Exec("Insert Into OA_FlowStep (ObjID, StepNo, Name, AuthManList) Values (3, 1, '第1步', '王')"));
    ASSERT_TRUE(Exec("Update EquipMent Set AuthStatus='办理审结', FlowID=3 Where ID=1001"));
    auto done = Open(dlgInputEx::kEdit, 5106, QStringLiteral("EquipMent"), 1001);
    EXPECT_EQ(done->lblStepNo->text(), QStringLiteral("审批状态提示："));
    EXPECT_TRUE(done->tbrProp->isEnabled());
    EXPECT_TRUE(done->PropButton(QStringLiteral("Print"))->isVisible());
    EXPECT_FALSE(done->PropButton(QStringLiteral("Sel"))->isEnabled());
    EXPECT_FALSE(done->PropButton(QStringLiteral("Delete"))->isEnabled());
    platform::grid::GridControl& lines = *done->grdPage;
    lines.SetRows(lines.FixedRows() + 1);
    bool cancel = false;
    done->grdPage_BeforeEdit(lines.FixedRows(), lines.Cols() - 1, cancel);
    EXPECT_TRUE(cancel) << "the lines of a finished card keep what they hold";
}

INSTANTIATE_TEST_SUITE_P(Engines, InputFormHandlers, ::testing::Values(Engine::File, Engine::Server),
                         inputformtest::EngineName);

} // namespace

namespace {

// Shown modal, the form sits in a dialog of its own; when it closes it
// stores the keep-adding choice of its record type, and its result stays
// readable.
TEST_P(InputFormHandlers, TheModalFormStoresItsChoicesWhenItCloses) {
    dlgInputEx form;
    form.Init(dlgInputEx::kAdd, 1001, 0, nullptr, nullptr, QString(), nullptr, QString(), 0);
    QString title;
    controls::SetModalRunner([&](QDialog& dialog) {
        title = dialog.windowTitle();
        ASSERT_EQ(dialog.findChild<dlgInputEx*>(), &form);
        form.chkAddType->setChecked(true);
        form.tbrTop_ButtonClick(QStringLiteral("Cancel"));
    });
    form.ShowModal(nullptr);
    EXPECT_EQ(title, QStringLiteral("供应商资料_增加"));
    EXPECT_EQ(form.mRet, 2);
    EXPECT_EQ(form.parent(), nullptr);
    EXPECT_EQ(mdlReg::GetRegSetting(QStringLiteral("AddType1001"), 0).toInt(), 1);
    EXPECT_TRUE(ui.Messages().isEmpty());
}

} // namespace

namespace {

// The left pane's width and the lower pane's height are kept per record
// type: stored when the form closes, restored when it next shows. A type
// without detail lines or approval keeps no height; a form opened without
// its left pane (the in/out documents) keeps no width and shows none.
TEST_P(InputFormHandlers, PaneSizesAreKeptPerRecordType) {
    const struct {
        long type;
        bool width;
        bool height;
    } cases[] = {{1001, true, false}, {5101, true, true}, {6027, false, true}};
    for (const auto& c : cases) {
        const auto splitter = [](dlgInputEx& form, const char* name) {
            auto* found = form.findChild<QSplitter*>(QString::fromLatin1(name));
            EXPECT_NE(found, nullptr) << name;
            return found;
        };
        int left = 0;
        int lower = 0;
        {
            dlgInputEx form;
            form.Init(dlgInputEx::kAdd, c.type, 0, nullptr, nullptr, QString(), nullptr, QString(), 0);
            controls::SetModalRunner([&](QDialog& dialog) {
                dialog.show();
                QSplitter* top = splitter(form, "elcTop");
                QSplitter* main = splitter(form, "elcMain");
                const QList<int> across = top->sizes();
                top->setSizes({150, across.value(0) + across.value(1) - 150});
                const QList<int> down = main->sizes();
                main->setSizes({down.value(0) + down.value(1) - 120, 120});
                left = top->sizes().value(0);
                lower = main->sizes().value(1);
                form.tbrTop_ButtonClick(QStringLiteral("Cancel"));
            });
            form.ShowModal(nullptr);
        }
        const auto row = core::gDbSys->OpenRsParams(
            QStringLiteral("Select Width, Height From RegPostion Where Name=?"),
            {QStringLiteral("dlgInputExelcTop") + QString::number(c.type)});
        ASSERT_TRUE(row && !row->Eof()) << c.type;
        EXPECT_EQ(row->Value(0).toInt() > 0, c.width) << c.type;
        EXPECT_EQ(row->Value(1).toInt() > 0, c.height) << c.type;
        if (c.width) {
            EXPECT_NEAR(row->Value(0).toInt(), core::PixelsToTwips(left), 15) << c.type;
        }
        if (c.height) {
            EXPECT_NEAR(row->Value(1).toInt(), core::PixelsToTwips(lower), 15) << c.type;
        }

        dlgInputEx again;
        again.Init(dlgInputEx::kAdd, c.type, 0, nullptr, nullptr, QString(), nullptr, QString(), 0);
        controls::SetModalRunner([&](QDialog& dialog) {
            dialog.show();
            QWidget* leftPane = again.findChild<QWidget*>(QStringLiteral("picLeft"));
            EXPECT_EQ(leftPane->isVisible(), c.width) << c.type;
            if (c.width) {
                EXPECT_NEAR(splitter(again, "elcTop")->sizes().value(0), left, 1) << c.type;
            }
            if (c.height) {
                EXPECT_NEAR(splitter(again, "elcMain")->sizes().value(1), lower, 1) << c.type;
            }
            again.tbrTop_ButtonClick(QStringLiteral("Cancel"));
        });
        again.ShowModal(nullptr);
    }

    // The vendors kept a width only; once they need approval, their lower
    // pane with the approval tab shows at the size the window gives it.
    ExecSys("Update DBTblList Set NeedAuth=1 Where ID=1001");
    dlgInputEx approving;
    approving.Init(dlgInputEx::kEdit, 1001, 0, nullptr, Record(QStringLiteral("Pub_Vender"), 1001), QString(), nullptr,
                   QString(), 0);
    int height = -1;
    controls::SetModalRunner([&](QDialog& dialog) {
        dialog.show();
        height = approving.findChild<QSplitter*>(QStringLiteral("elcMain"))->sizes().value(1);
        approving.tbrTop_ButtonClick(QStringLiteral("Cancel"));
    });
    approving.ShowModal(nullptr);
    EXPECT_GT(height, 20);
}

} // namespace
