// The editor's options: the panes they show, remembered per bill kind, the
// print template remembered per bill type, and the state of the line menu's
// return and delete.
#include "billeditor/BillCommands.h"
#include "billeditor/OrderState.h"
#include "bills/clsMtl.h"
#include "core/Connections.h"
#include "core/Edition.h"
#include "core/mdlReg.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridControl.h"
#include "support/mainwindow/MainWindowOnEngines.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QListWidget>
#include <QRadioButton>
#include <QSplitter>
#include <QTableView>
#include <QToolBar>
#include <gtest/gtest.h>

namespace billoptions {

class BillOptionsTest : public testsupport::MainWindowOnEngines {
protected:
    static std::unique_ptr<dlgOrder> Editor(long kind)
    {
        auto bill = std::make_unique<dlgOrder>();
        bill->Init(nullptr, kind, 0, 0, QString());
        bill->Form_Load();
        return bill;
    }
    template <typename Widget>
    static Widget& Child(dlgOrder& bill, const char* name)
    {
        auto* widget = bill.findChild<Widget*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return *widget;
    }
    // Whether the options bar shows the named box.
    static bool OnBar(dlgOrder& bill, const char* name)
    {
        auto& bar = Child<QToolBar>(bill, "tbrOptions");
        for (QAction* action : bar.actions())
            if (bar.widgetForAction(action) == &Child<QCheckBox>(bill, name))
                return action->isVisible();
        return false;
    }
};

QV_ON_BOTH_ENGINES(Engines, BillOptionsTest);

TEST_P(BillOptionsTest, TheDetailPaneFollowsTheBarcodeOptionsAndTheKind)
{
    if (!Started())
        return;
    struct Case {
        long kind;
        bool barcode, entryRow, detailShown;
    };
    const Case cases[] = {
        {31, false, false, false}, {31, true, false, false}, {31, false, true, false},
        {31, true, true, true},    {9, false, false, true}, // the opinions of a kind under a flow
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " barcode " << c.barcode << " entry " << c.entryRow);
        auto bill = Editor(c.kind);
        // 辅助输入 first: the barcode mode applies the pane rule at once, the
        // entry row only at the window's next layout pass.
        Child<QCheckBox>(*bill, "chkShowFZInPut").setChecked(c.entryRow);
        Child<QCheckBox>(*bill, "chkBarCodeMode").setChecked(c.barcode);
        EXPECT_EQ(!bill->grdDetail().isHidden(), c.detailShown);
        EXPECT_EQ(bill->Option("BarCodeMode"), c.barcode ? 1 : 0);
    }
}

TEST_P(BillOptionsTest, OptionsAreRememberedPerKindAndTheTemplatePerType)
{
    if (!Started())
        return;
    {
        auto receipt = Editor(31);
        Child<QCheckBox>(*receipt, "chkMergeCode").setChecked(true);
        EXPECT_EQ(receipt->Option("PrintMergeCode"), 1) << "F10 and 直接打印 merge as soon as the box is ticked";
        Child<QCheckBox>(*receipt, "chkMergeCode").setChecked(false);
        EXPECT_EQ(receipt->Option("PrintMergeCode"), 0);
        Child<QCheckBox>(*receipt, "chkMergeCode").setChecked(true);
        Child<QCheckBox>(*receipt, "chkPriintDirect").setChecked(true);
        Child<QComboBox>(*receipt, "cmbSep").setCurrentIndex(1);
        Child<QRadioButton>(*receipt, "optInputMode1").setChecked(true);
        // Ticked, but kept only once the window closes.
        EXPECT_FALSE(Child<QCheckBox>(*Editor(31), "chkMergeCode").isChecked());
        EXPECT_TRUE(receipt->Form_Unload());
    }
    auto again = Editor(31);
    EXPECT_TRUE(Child<QCheckBox>(*again, "chkMergeCode").isChecked());
    EXPECT_EQ(again->Option("MergeCode"), 1);
    EXPECT_EQ(again->Option("PrintMergeCode"), 1) << "the prints merge as stored before 打印 is pressed";
    EXPECT_EQ(again->Option("PrintDirect"), 1);
    EXPECT_EQ(Child<QComboBox>(*again, "cmbSep").currentText(), "逗号");
    EXPECT_TRUE(Child<QRadioButton>(*again, "optInputMode1").isChecked()) << "the manual panel again";
    auto issue = Editor(51);
    EXPECT_FALSE(Child<QCheckBox>(*issue, "chkMergeCode").isChecked()) << "another kind keeps its own";
    EXPECT_EQ(issue->Option("PrintMergeCode"), 0);
    EXPECT_EQ(issue->Option("PrintDirect"), 0);

    // The print templates of the bill type; the choice is kept at once.
    ASSERT_TRUE(core::gDbSys->ExecSql("Delete From OrderDftRpt Where ObjID In (31, 51)"));
    ASSERT_TRUE(core::gDbSys->ExecSql("Insert Into OrderDftRpt (ObjID, FileName, OrderNo) Values (31, '入库单.rpt', 1)"));
    ASSERT_TRUE(core::gDbSys->ExecSql("Insert Into OrderDftRpt (ObjID, FileName, OrderNo) Values (31, '入库单(含税).rpt', 2)"));
    auto first = Editor(31);
    QComboBox& templates = Child<QComboBox>(*first, "cmbFile");
    ASSERT_EQ(templates.count(), 2);
    EXPECT_EQ(first->RptFileName(), "入库单.rpt");
    templates.setCurrentIndex(1);
    EXPECT_EQ(first->RptFileName(), "入库单(含税).rpt");
    first.reset(); // closed without saving anything
    auto second = Editor(31);
    EXPECT_EQ(Child<QComboBox>(*second, "cmbFile").currentIndex(), 1);
    EXPECT_EQ(second->RptFileName(), "入库单(含税).rpt");
    EXPECT_EQ(Child<QComboBox>(*Editor(3), "cmbFile").count(), 1) << "a type without listed templates offers its own";
    second.reset();
    // Listed, the bill type's own template is where the window starts.
    ASSERT_TRUE(core::gDbSys->ExecSql("Insert Into OrderDftRpt (ObjID, FileName, OrderNo) Values (31, '采购入库单.tab', 3)"));
    auto third = Editor(31);
    EXPECT_EQ(Child<QComboBox>(*third, "cmbFile").currentText(), "采购入库单.tab");
    EXPECT_EQ(third->RptFileName(), "采购入库单.tab");
}

// The print boxes and the options a window holds without showing them:
// category print for edition 22 only, the size-input flag shared by every
// window, the code option ticked until changed.
TEST_P(BillOptionsTest, PrintBoxesAndHeldOptionsAreRememberedAsTheirKeysSay)
{
    if (!Started())
        return;
    const long edition = core::gSoftID;
    struct Case {
        long edition;
        bool groupShown;
    };
    for (const Case c : {Case{22, true}, Case{21, false}}) {
        core::gSoftID = c.edition;
        auto bill = Editor(31);
        EXPECT_EQ(OnBar(*bill, "chkPrintGroup"), c.groupShown) << c.edition;
        EXPECT_EQ(Child<QCheckBox>(*bill, "chkPrintGroup").text(), "按照商品类别打印");
        EXPECT_FALSE(OnBar(*bill, "chkGCLInPutType"));
        EXPECT_TRUE(OnBar(*bill, "chkPrintCM"));
    }
    core::gSoftID = edition;

    billeditor::gGCLInPutType = 0;
    {
        auto fresh = Editor(31);
        EXPECT_EQ(billeditor::gGCLInPutType, 1) << "sizes are typed in their columns until changed";
        EXPECT_EQ(fresh->Option("ShowCode"), 1);
        EXPECT_EQ(fresh->Option("PrintGroup"), 0);
        Child<QCheckBox>(*fresh, "chkPrintGroup").setChecked(true);
        Child<QCheckBox>(*fresh, "chkGCLInPutType").setChecked(false);
        EXPECT_EQ(billeditor::gGCLInPutType, 0);
        EXPECT_TRUE(fresh->Form_Unload());
    }
    EXPECT_EQ(mdlReg::GetRegSetting("dlgOrderPrintGroup31", -1).toLongLong(), 1);
    EXPECT_EQ(mdlReg::GetRegSetting("GCLInPutType", -1).toLongLong(), 0) << "a plain key";
    EXPECT_EQ(mdlReg::GetRegSetting("dlgOrderShowCode31", -1).toLongLong(), 1);
    EXPECT_EQ(mdlReg::GetRegSetting("dlgOrderBCard31", -1).toLongLong(), 0);
    EXPECT_EQ(Editor(31)->Option("PrintGroup"), 1);
    EXPECT_EQ(Editor(51)->Option("PrintGroup"), 0) << "another kind keeps its own";
    EXPECT_FALSE(Child<QCheckBox>(*Editor(51), "chkGCLInPutType").isChecked()) << "one flag for every kind";
    mdlReg::SaveRegSetting("dlgOrderShowCode51", qlonglong(0));
    mdlReg::SaveRegSetting("dlgOrderBCard51", qlonglong(1));
    auto stored = Editor(51);
    EXPECT_EQ(stored->Option("ShowCode"), 0);
    EXPECT_EQ(stored->Option("BCard"), 1);
    billeditor::gGCLInPutType = 1;
}

TEST_P(BillOptionsTest, TheDetailPaneKeepsTheWidthTheUserGaveIt)
{
    if (!Started())
        return;
    {
        auto requisition = Editor(9);
        requisition->show();
        QSplitter& panes = Child<QSplitter>(*requisition, "elcGrid");
        ASSERT_EQ(panes.count(), 3) << "the lines, the opinions and the attachments";
        EXPECT_GT(panes.sizes().at(1), 0) << "the opinions show at once";
        EXPECT_GE(panes.sizes().at(0), panes.sizes().at(1)) << "beside the lines, which keep room to be typed";
        panes.setSizes({500, 280, 0});
        emit panes.splitterMoved(500, 1);
    }
    const auto stored = core::gDbSys->OpenRs("Select State, Width From RegPostion Where Name = 'dlgOrderelcGrid9'");
    ASSERT_TRUE(stored && !stored->Eof());
    EXPECT_EQ(stored->Value(0).toInt(), 1);
    EXPECT_EQ(stored->Value(1).toInt(), 280 * 15);
    auto again = Editor(9);
    again->show();
    EXPECT_EQ(Child<QSplitter>(*again, "elcGrid").sizes().at(1), 280);
    // A receipt without the barcode options keeps the pane collapsed.
    auto receipt = Editor(31);
    receipt->show();
    EXPECT_LE(Child<QSplitter>(*receipt, "elcGrid").sizes().at(1), 1);
}

// At the window's own size the lines take the height of the grid area: the
// attachments stand collapsed beside them, and the user drags them open.
TEST_P(BillOptionsTest, TheAttachmentsStandCollapsedBesideTheLines)
{
    if (!Started())
        return;
    for (const long kind : {31L, 9L}) {
        SCOPED_TRACE(testing::Message() << "kind " << kind);
        auto bill = Editor(kind);
        bill->show();
        QSplitter& panes = Child<QSplitter>(*bill, "elcGrid");
        QWidget& attachments = Child<QWidget>(*bill, "elcPic");
        ASSERT_EQ(panes.indexOf(&attachments), 2);
        EXPECT_LE(panes.sizes().at(2), 1) << "collapsed";
        platform::grid::GridControl& lines = bill->grdPage();
        const int linePixels = lines.View()->verticalHeader()->defaultSectionSize();
        ASSERT_GT(linePixels, 0);
        EXPECT_GE(lines.View()->viewport()->height() / linePixels, 8) << "lines shown at once";

        // Dragged open, the attachment list is there to use.
        const QList<int> sizes = panes.sizes();
        panes.setSizes({sizes.at(0) - 200, sizes.at(1), 200});
        EXPECT_GT(bill->lstProp().width(), 100);
        EXPECT_GT(bill->lstProp().height(), 3 * linePixels);
    }
}

TEST(BillLineCommands, ReturnAndFrontDeskDeleteFollowTheLine)
{
    constexpr long kReturn = billeditor::Id(billeditor::BillCommand::AddSettlementLine);
    constexpr long kDelete = billeditor::Id(billeditor::BillCommand::DeleteLine);
    constexpr long kOther = 57; // a command without a line rule
    struct Case {
        long id, propType;
        bool frontDesk;
        double amount;
        long tdFlag;
        bool saved;
        std::optional<bool> enabled;
    };
    const Case cases[] = {
        {kReturn, 1, false, 2, 0, true, true},      // a stored line may be returned
        {kReturn, 1, false, 0, 0, true, false},     // nothing to return
        {kReturn, 1, false, 2, 1, true, false},     // already a return
        {kReturn, 1, false, 2, 0, false, false},    // not stored yet
        {kReturn, 2, false, 2, 0, true, std::nullopt},
        {kDelete, 1, true, 2, 0, true, false},    // a stored consumption is only returned
        {kDelete, 1, true, 2, 0, false, true},
        {kDelete, 1, false, 2, 0, true, std::nullopt}, // outside the front desk: unchanged
        {kOther, 1, false, 2, 0, true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "id " << c.id << " amount " << c.amount << " saved " << c.saved);
        clsMtl line;
        line.SetAmount(c.amount);
        line.TDFlag = c.tdFlag;
        line.IsSaved = c.saved;
        EXPECT_EQ(billeditor::LineCommandEnabled(c.id, c.propType, c.frontDesk, &line), c.enabled);
    }
    EXPECT_EQ(billeditor::LineCommandEnabled(kReturn, 1, false, nullptr), std::nullopt) << "a fixed row";
}

// The right click on the line grid: the front desk's commands first, then
// settlement bills, then the line grid type. The shipped bill types carry
// this system's grid numbers (1431 goods, 1432 stock count, 1471
// settlement); the other rows are set on a goods bill's type.
TEST_P(BillOptionsTest, TheLineGridsRightClickMenuFollowsTheLineGridType)
{
    if (!Started())
        return;
    struct Case {
        long id, gridTypeC; // 0: the type's shipped line grid
        long msgID, kind;
    };
    const Case cases[] = {
        {31, 0, 0, 0},    {55, 0, 0, 9},    {56, 0, 0, 9},     {81, 0, 0, 2},   {71, 0, 0, 2},
        {31, 0, 1162, 7}, {2105, 0, 1163, 7}, {31, 0, 1167, 7}, {31, 0, 1168, 7}, {31, 0, 1164, 0},
        {31, 5, 0, 0},    {31, 165, 0, 0},  {31, 7, 0, 1},     {31, 158, 0, 1}, {31, 10, 0, 2},
        {31, 193, 0, 2},  {31, 28, 0, 9},   {31, 2205, 0, 6},  {31, 2107, 0, 5}, {31, 2207, 0, 5},
        {31, 2113, 0, 7}, {31, 9999, 0, 0},
        {81, 7, 0, 2}, // a settlement bill's lines whatever grid shows them
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.id << " grid " << c.gridTypeC << " command " << c.msgID);
        if (c.gridTypeC != 0) {
            ASSERT_TRUE(core::gDbSys->ExecSql(
                QStringLiteral("Update OrderList Set ChildGridType = %1 Where ID = %2").arg(c.gridTypeC).arg(c.id)));
        }
        dlgOrder bill;
        bill.Init(nullptr, c.id, 0, 0, QString());
        bill.SetMsgID(c.msgID);
        EXPECT_EQ(bill.LinePopupKind(), c.kind);
    }
}

// A separator the list does not hold is no choice; closing stores the empty
// text, so the next window starts from the default again.
TEST_P(BillOptionsTest, AnUnknownSeparatorLeavesTheListWithoutAChoice) {
    if (!Started())
        return;
    mdlReg::SaveRegSetting(QStringLiteral("BarCodeSep"), QStringLiteral("空格"));
    auto bill = Editor(31);
    EXPECT_EQ(Child<QComboBox>(*bill, "cmbSep").currentIndex(), -1);
    EXPECT_TRUE(bill->Form_Unload());
    EXPECT_NE(mdlReg::GetRegSetting(QStringLiteral("BarCodeSep"), QString()).toString(), "空格");
    EXPECT_EQ(Child<QComboBox>(*Editor(31), "cmbSep").currentText(), "Tab键");
}

} // namespace billoptions
