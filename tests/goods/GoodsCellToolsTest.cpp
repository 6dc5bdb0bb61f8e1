// The goods window's cell tools as the user reaches them from the real main
// window, on both engines: the code cell's button of a bill-of-materials
// line, the calendar of a date cell, the trace an edit of a goods item in use
// leaves in the operation log, and the stock recount of the stock tab.
#include "goods/GoodsState.h"
#include "goods/frmGoods.h"

#include "controls/CellDatePicker.h"
#include "controls/ModalShow.h"
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "core/Connections.h"
#include "core/Edition.h"
#include "core/UserOptions.h"
#include "grid/popParms.h"
#include "inputform/dlgInputEx.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridControl.h"
#include "platform/tree/TreeView.h"
#include "platform/ui/MsgBoxStyle.h"
#include "support/mainwindow/MainWindowOnEngines.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>

namespace goodscelltoolstests {

namespace {

using platform::grid::GridControl;

// Seeds the goods, an order line and a parts list before each test and works through the real main
// window of the session. It also keeps the two global options that the tests change.
class GoodsCellToolsTest : public testsupport::MainWindowOnEngines {
protected:
    void SetUp() override {
        MainWindowOnEngines::SetUp();
        // Without a started session there is no main window or account set to prepare, so nothing
        // below may run.
        if (!Started())
            return;
        // The groups are inserted only when none of the three is there, so a second run on the
        // same database does not insert them twice. 纸张 lies below 办公用品, which makes 010001 a goods
        // item of a nested group.
        if (Number(QStringLiteral("Select Count(*) From Pub_CJGroup Where ID In (1, 2, 3)")) == 0)
            Exec(QStringLiteral("Insert Into Pub_CJGroup (ID, ParentID, Code, Name, OrderNo) Values "
                                "(1, 0, '01', '办公用品', 1), (2, 0, '02', '电脑耗材', 2), (3, 1, '0101', '纸张', 3)"));
        // Id, code, name and group of each goods item; all four are texts here, and the numbers
        // are converted when they are bound.
        const char* goods[][4] = {{"1", "010001", "A4复印纸", "3"}, {"2", "010002", "中性笔", "1"},
                                  {"5", "090001", "办公文具套装", "1"}};
        for (const auto& g : goods)
            if (Number(QStringLiteral("Select Count(*) From Pub_CJB Where Code=?"), {QString::fromUtf8(g[1])}) == 0)
                Exec(QStringLiteral("Insert Into Pub_CJB (ID, Code, Name, GroupID, SalePrice) Values (?, ?, ?, ?, 2)"),
                     {QString::fromUtf8(g[0]).toInt(), QString::fromUtf8(g[1]), QString::fromUtf8(g[2]),
                      QString::fromUtf8(g[3]).toInt()});
        // 010002 is on an order line; 090001 is on none.
        Exec(QStringLiteral("Delete From JXC_OrderCJB Where CLCode In ('010002', '090001')"));
        // Together with the delete above, this takes 090001 off the order lines and the stock bill
        // lines. The log test needs a goods item that is in use nowhere.
        Exec(QStringLiteral("Delete From JXC_IOCKCJB Where CLCode = '090001'"));
        // The order of an earlier run is removed first, so that the insert below can be repeated.
        Exec(QStringLiteral("Delete From JXC_Order Where Code = 'CT-1'"));
        Exec(QStringLiteral("Insert Into JXC_Order (Code, OrderType, FlagE) Values ('CT-1', 1, 0)"));
        Exec(QStringLiteral("Insert Into JXC_OrderCJB (BillCode, OrderNo, CLCode, CLName, Unit, Amount) "
                            "Values ('CT-1', 1, '010002', '中性笔', '支', 12)"));
        // Leaves 090001 with exactly one saved part, 010001, the line that the bill of materials
        // test finds already in the list.
        Exec(QStringLiteral("Delete From SC_BOM Where ParentCode = '090001'"));
        Exec(QStringLiteral("Insert Into SC_BOM (ParentCode, Code, Name, Amount, OrderNo) "
                            "Values ('090001', '010001', 'A4复印纸', 2, 1)"));
    }
    void TearDown() override {
        controls::ResetModalRunner();
        // A failed ASSERT leaves a test before it closes its window, so the goods windows still
        // open are closed here. topLevelWidgets() returns a list of its own, which closing a
        // window does not disturb.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* goods = qobject_cast<frmGoods*>(top))
                goods->close();
        testsupport::MainWindowSession::Settle();
        // Put back only after the windows have gone, so they finish under the options the test ran
        // with.
        core::gHideBOM = hideBom;
        core::gAutoLog = autoLog;
    }
    // A failing ASSERT ends only this helper; the caller goes on, with the failure recorded.
    // Statements without values take the plain call, the others bind theirs.
    static void Exec(const QString& sql, const QVariantList& params = {}) {
        ASSERT_TRUE(params.isEmpty() ? core::gDbAdo->ExecSql(sql) : core::gDbAdo->ExecSqlParams(sql, params))
            << sql.toStdString() << ": " << core::gDbAdo->ErrorText().toStdString();
    }
    // Gives the first column of the first row, or -1 when the query fails or finds nothing, so
    // that a failure is not taken for a count of 0.
    static double Number(const QString& sql, const QVariantList& params = {}) {
        const auto rs = core::gDbAdo->OpenRsParams(sql, params);
        return rs && !rs->Eof() ? rs->Value(0).toDouble() : -1;
    }
    // Returns the first row below the headings whose cell has exactly this text. An unknown column
    // and a missing value both give -1, which the callers rule out by comparing with FixedRows().
    static int RowOf(const GridControl& grid, const char* key, const QString& value) {
        const int col = grid.ColIndex(QString::fromLatin1(key));
        for (int row = grid.FixedRows(); col >= 0 && row < grid.Rows(); ++row)
            if (grid.TextMatrix(row, col) == value)
                return row;
        return -1;
    }
    // Takes a key that the grid really has; unlike RowOf it does not look for a missing column.
    static QString Cell(const GridControl& grid, int row, const char* key) {
        return grid.TextMatrix(row, grid.ColIndex(QString::fromLatin1(key)));
    }
    // The catalogue from the main window with the goods item chosen in the
    // whole catalogue.
    frmGoods* OpenOn(const QString& code) {
        // A null return tells the test that the command or the window did not come up; the callers
        // stop on it.
        if (!session->Pick(shell::Command::Goods))
            return nullptr;
        auto* window = testsupport::MainWindowSession::OpenWindowOf<frmGoods>(QStringLiteral("frmGoods"));
        if (!window)
            return nullptr;
        window->treeGroup_NodeClick(window->treeGroup().Nodes().Item(QStringLiteral("1K")));
        GridControl& goods = window->grdPage();
        // Selecting the row makes this goods item the current one, which the property tabs and the
        // edit command then work on.
        goods.Select(RowOf(goods, "Code", code), goods.ColIndex(QStringLiteral("Name")));
        return window;
    }

    // Read when the fixture is constructed. Google Test makes a new fixture for each test, so
    // these are the values from before SetUp and before the test changes them.
    const long hideBom = core::gHideBOM;
    const long autoLog = core::gAutoLog;
};

QV_ON_BOTH_ENGINES(Engines, GoodsCellToolsTest);

// A goods pop-up answer as the user gives it: a goods code, 置空 or 查找.
void PickGoods(QDialog& dialog, const QString& code) {
    // The cast to a reference throws when some other dialog has opened, so a wrong pop-up fails
    // the test at once.
    auto& picker = dynamic_cast<popParms&>(dialog);
    // Goes to the whole catalogue first, so that the code is listed whatever group the pop-up
    // started in.
    picker.GroupClick(QStringLiteral("1K"));
    GridControl& goods = picker.grdPage();
    goods.Select(goods.FindRow(code, -1, goods.ColIndex(QStringLiteral("Code")), false), 1);
    // Return confirms the selected row as a user at the keyboard would and closes the pop-up.
    QTest::keyClick(&picker, Qt::Key_Return);
}

void PressAction(QDialog& dialog, const char* name) {
    // The action is found by its object name and must exist in the dialog that is open; the tests
    // use Null for 置空 and Find for 查找.
    dialog.findChild<QAction*>(QString::fromLatin1(name))->trigger();
}

// The code cell's button of a new line opens the goods pop-up: a goods is
// put in with a quantity of 1, a code the list holds or the parent's own code
// is refused naming it, 置空 empties the line and 查找 opens a second goods
// window as the picker. A saved line's button opens nothing.
TEST_P(GoodsCellToolsTest, TheCodeButtonOfANewBillOfMaterialsLinePicksItsGoods) {
    core::gHideBOM = 0; // an edition that shows bills of materials
    frmGoods* window = OpenOn(QStringLiteral("090001"));
    ASSERT_NE(window, nullptr);
    window->TabProp()->setCurrentIndex(goods::kBomTab);
    ASSERT_TRUE(window->TabProp()->isTabVisible(goods::kBomTab));
    GridControl& bom = window->grdProp(goods::kBomTab);
    // Found before a line is added, so this is certainly the saved line.
    const int saved = RowOf(bom, "Code", QStringLiteral("010001"));
    ASSERT_GE(saved, bom.FixedRows());
    window->tbrProp_ButtonClick(QStringLiteral("Add"));
    // The added line is the last one; the check after it makes sure that a line really came in
    // below the saved one.
    const int fresh = bom.Rows() - 1;
    ASSERT_GT(fresh, saved);
    const int col = bom.ColIndex(QStringLiteral("Code"));
    // Clicks with real mouse events, four pixels inside the cell's right edge, where the button
    // lies. visualRect gives viewport coordinates, so the click has to go to the viewport and not
    // to the view itself.
    const auto clickButton = [&](int row) {
        bom.Select(row, col);
        const QRect cell = bom.View()->visualRect(bom.View()->model()->index(row, col));
        QTest::mouseClick(bom.View()->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(cell.right() - 4, cell.center().y()));
    };

    // The count is taken before the click, because the session's list may already hold dialogs;
    // only a change in it says something.
    const size_t before = session->ModalsShown().size();
    clickButton(saved);
    EXPECT_EQ(session->ModalsShown().size(), before) << "a saved line keeps its goods";

    // The answer has to be in place before the click: the pop-up is modal and the click returns
    // only after it has closed.
    session->OnNextModal([](QDialog& dialog) { PickGoods(dialog, QStringLiteral("010002")); });
    clickButton(fresh);
    // Must hold before back() is read, which needs a list that is not empty.
    ASSERT_GT(session->ModalsShown().size(), before);
    EXPECT_EQ(session->ModalsShown().back(), QStringLiteral("popParms"));
    EXPECT_EQ(Cell(bom, fresh, "Code"), QStringLiteral("010002"));
    EXPECT_EQ(Cell(bom, fresh, "Name"), QString::fromUtf8("中性笔"));
    EXPECT_EQ(Cell(bom, fresh, "Amount"), QStringLiteral("1"));

    struct Refusal {
        const char* code;
        const char* message;
    };
    // The line holds 010002 all the way through: each refusal has to leave it there, so the three
    // cases do not affect each other. The first shows that even choosing the line's own goods
    // again counts as a duplicate.
    const Refusal refusals[] = {
        {"010002", "编码【010002】 已经存在！请重新选择!"},     // the clicked line's own goods
        {"010001", "编码【010001】 已经存在！请重新选择!"},     // another line's
        {"090001", "编码【090001】 跟主编码相同，请重新选择!"}, // the parent
    };
    for (const Refusal& refusal : refusals) {
        // Queued ahead because the message box comes up during the click, after the goods has been
        // chosen.
        session->Ui().AnswerMsgBox(platform::ui::vbOK);
        session->OnNextModal([&](QDialog& dialog) { PickGoods(dialog, QString::fromLatin1(refusal.code)); });
        clickButton(fresh);
        ASSERT_FALSE(session->Ui().Messages().isEmpty());
        EXPECT_EQ(session->Ui().Messages().back(), QString::fromUtf8(refusal.message));
        EXPECT_EQ(Cell(bom, fresh, "Code"), QStringLiteral("010002")) << refusal.code;
    }

    session->OnNextModal([](QDialog& dialog) { PressAction(dialog, "Null"); });
    clickButton(fresh);
    EXPECT_EQ(Cell(bom, fresh, "Code"), QString());
    EXPECT_EQ(Cell(bom, fresh, "Name"), QString());

    session->OnNextModal([](QDialog& dialog) { PressAction(dialog, "Find"); });
    clickButton(fresh);
    frmGoods* picker = nullptr;
    // The first window is a goods window too, so it is left out by its address; hidden ones do not
    // count as opened.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* goods = qobject_cast<frmGoods*>(top); goods && goods != window && goods->isVisible())
            picker = goods;
    ASSERT_NE(picker, nullptr) << "查找 opens a second goods window";
    EXPECT_EQ(picker->State().mode, 1) << "as the picker of the first";
    EXPECT_EQ(session->Ui().ScriptProblems(), QString());
}

// Starting to edit a date cell lays the date editor over it with its
// calendar open.
TEST_P(GoodsCellToolsTest, ADateCellOpensItsCalendar) {
    // Old batches of this goods item are removed, so that B-1 with its known date is the only one.
    Exec(QStringLiteral("Delete From JXC_CKCJBPH Where CLCode='010001'"));
    Exec(QStringLiteral("Insert Into JXC_CKCJBPH (CLCode, CKName, PiHao, Amount, BuildDate) "
                        "Values ('010001', '总仓', 'B-1', 5, '2026-01-05')"));
    ASSERT_TRUE(session->Pick(shell::Command::Goods));
    auto* window = testsupport::MainWindowSession::OpenWindowOf<frmGoods>(QStringLiteral("frmGoods"));
    ASSERT_NE(window, nullptr);
    // The batch view is switched on before the goods item is selected, so the stock tab is filled
    // with the batch and date columns the test needs.
    window->findChild<QCheckBox*>(QStringLiteral("chkShowPiHao"))->click();
    window->TabProp()->setCurrentIndex(goods::kStockTab);
    window->treeGroup_NodeClick(window->treeGroup().Nodes().Item(QStringLiteral("1K")));
    GridControl& goods = window->grdPage();
    goods.Select(RowOf(goods, "Code", QStringLiteral("010001")), goods.ColIndex(QStringLiteral("Name")));
    GridControl& batches = window->grdProp(goods::kStockTab);
    const int row = RowOf(batches, "PiHao", QStringLiteral("B-1"));
    ASSERT_GE(row, batches.FixedRows());
    batches.Select(row, batches.ColIndex(QStringLiteral("BuildDate")));
    // Starts the edit as the user's would; the selection alone does not open the editor, and the
    // date cell must be the current one by now.
    batches.EditCell();
    auto* picker = window->dtPick(goods::kStockTab);
    // isHidden() looks at the picker's own state and not at that of its parents. The test stops
    // here because the checks after it need an open picker.
    ASSERT_FALSE(picker->isHidden());
    EXPECT_TRUE(picker->IsDroppedDown());
    // The calendar starts on the date stored in the cell, not on today.
    EXPECT_EQ(picker->Calendar()->selectedDate(), QDate(2026, 1, 5));
    // 27 is the Escape key: it has to take away both the editor and its open calendar.
    window->dtPick_KeyDown(goods::kStockTab, 27);
    EXPECT_TRUE(picker->isHidden());
    EXPECT_FALSE(picker->IsDroppedDown());
}

// An edit through the form of a goods item on bill lines is logged as
// "变更为" its code, also when the code stays; one on no lines is not.
TEST_P(GoodsCellToolsTest, EditingAGoodsItemInUseIsLoggedEvenWithItsCodeKept) {
    // The trace is written only with logging switched on; TearDown puts the former value back.
    core::gAutoLog = 1;
    // Counts the traces of every goods item, so the test compares the count before and after an
    // edit instead of expecting a fixed number.
    const auto traces = [] {
        return Number(QStringLiteral("Select Count(*) From Sys_Log Where Action Like ?"),
                      {QString::fromUtf8("变更为%")});
    };
    struct Case {
        const char* code;
        const char* newName;
        bool inUse;
    };
    // 010002 stands on the order line of CT-1, 090001 on no line. Both edits change only the name,
    // so the kept code cannot be what makes the difference in the log.
    const Case cases[] = {{"010002", "签字笔", true}, {"090001", "文具礼盒", false}};
    for (const Case& c : cases) {
        frmGoods* window = OpenOn(QString::fromLatin1(c.code));
        ASSERT_NE(window, nullptr);
        const double before = traces();
        session->OnNextModal([&](QDialog& dialog) {
            auto* form = dialog.findChild<dlgInputEx*>();
            // Leaves only this handler, not the test; the checks on the stored name then fail as
            // well.
            ASSERT_NE(form, nullptr);
            form->CtrlItems()->GetItem("Name")->SetText(QString::fromUtf8(c.newName));
            form->tbrTop_ButtonClick("OK");
        });
        // Only the goods item in use gets an answer queued for a message box; the other edit has
        // to go through without one.
        if (c.inUse)
            session->Ui().AnswerMsgBox(platform::ui::vbOK);
        window->ProcCommand(GoodsCommand::EditGoods);
        // The new name must be stored in both cases, otherwise a missing trace could just mean
        // that the edit was never saved.
        EXPECT_EQ(Number(QStringLiteral("Select Count(*) From Pub_CJB Where Code=? And Name=?"),
                         {QString::fromLatin1(c.code), QString::fromUtf8(c.newName)}),
                  1)
            << c.code;
        EXPECT_EQ(traces(), before + (c.inUse ? 1 : 0)) << c.code;
        if (c.inUse) {
            // The total could have grown by some other entry, so the text is checked too: for
            // 010002 it is "变更为 010002", filed under the same code.
            EXPECT_EQ(Number(QStringLiteral("Select Count(*) From Sys_Log Where BillCode=? And Action=?"),
                             {QString::fromLatin1(c.code), QString::fromUtf8("变更为 ") + QString::fromLatin1(c.code)}),
                      1);
        }
        // Closed within the loop, so that the second case opens a window of its own and does not
        // find the first one.
        window->close();
        testsupport::MainWindowSession::Settle();
    }
    EXPECT_EQ(session->Ui().ScriptProblems(), QString());
}

// Recounting the stock of the stock tab's rows puts the booked stock of each
// warehouse into its stock row; in the batch view the user is told first.
TEST_P(GoodsCellToolsTest, RecountingStockCountsEachRowsWarehouseAndWarnsInTheBatchView) {
    Exec(QStringLiteral("Delete From JXC_CKCJBPH Where CLCode='010001'"));
    Exec(QStringLiteral("Insert Into JXC_CKCJBPH (CLCode, CKName, PiHao, Amount) Values ('010001', '总仓', 'B-1', 5)"));
    // Adds up the booked movements, each amount multiplied by its IOType, and stops at zero:
    // movements that come to -3 count as a stock of 0.
    const auto booked = [] {
        return std::max(0.0, Number(QStringLiteral("Select Coalesce(Sum(IOType * Amount), 0) From v_cjkc "
                                                   "Where CKName='总仓' And CLCode='010001'")));
    };
    const auto stored = [] {
        return Number(QStringLiteral("Select Amount From JXC_CKCJB Where CKName='总仓' And CLCode='010001'"));
    };
    // The same recount runs without and then with the batch view; the stored result has to be the
    // same, only the warning differs.
    for (const bool batches : {false, true}) {
        Exec(QStringLiteral("Delete From JXC_CKCJB Where CLCode='010001'"));
        // 999 is put in before each pass, so a recount that does nothing is noticed and the second
        // pass cannot profit from the first.
        Exec(QStringLiteral("Insert Into JXC_CKCJB (CKName, CLCode, Amount) Values ('总仓', '010001', 999)"));
        ASSERT_TRUE(session->Pick(shell::Command::Goods));
        auto* window = testsupport::MainWindowSession::OpenWindowOf<frmGoods>(QStringLiteral("frmGoods"));
        ASSERT_NE(window, nullptr);
        if (batches)
            window->findChild<QCheckBox*>(QStringLiteral("chkShowPiHao"))->click();
        window->TabProp()->setCurrentIndex(goods::kStockTab);
        window->treeGroup_NodeClick(window->treeGroup().Nodes().Item(QStringLiteral("1K")));
        GridControl& goods = window->grdPage();
        goods.Select(RowOf(goods, "Code", QStringLiteral("010001")), goods.ColIndex(QStringLiteral("Name")));
        // The batch column is there only in the batch view, which proves that the tab is in the
        // view this pass is about.
        ASSERT_EQ(window->grdProp(goods::kStockTab).ColIndex(QStringLiteral("PiHao")) >= 0, batches);

        // The session keeps its messages over both passes, so the check is on how many are added:
        // one in the batch view, none otherwise.
        const int messages = int(session->Ui().Messages().size());
        // Queued before the command, because the warning waits for its answer while the command
        // runs.
        if (batches)
            session->Ui().AnswerMsgBox(platform::ui::vbOK);
        window->ProcCommand(GoodsCommand::RecountStock);
        ASSERT_EQ(int(session->Ui().Messages().size()), messages + (batches ? 1 : 0)) << batches;
        if (batches) {
            EXPECT_EQ(session->Ui().Messages().back(),
                      QString::fromUtf8("重算批次号，将自动清除批号库存为0的批号信息，更方便查看哪些批次货还未出完货！"));
        }
        // The expected figure is read from the movements at this moment and not written into the
        // test, so it holds for whatever the account set has booked for this goods item.
        EXPECT_EQ(stored(), booked()) << batches;
        window->close();
        testsupport::MainWindowSession::Settle();
    }
    EXPECT_EQ(session->Ui().ScriptProblems(), QString());
}

} // namespace

} // namespace goodscelltoolstests
