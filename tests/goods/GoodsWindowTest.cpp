// The goods catalogue as the user runs it from the real main window, on the
// stand-alone and the network account set: 商品管理 opens the groups, a
// group is picked and searched, a goods code changed in the grid reaches the
// order lines, stock limits are set for three selected goods, a price is
// added, and goods are picked into a bill.
#include "controls/CellDatePicker.h"
#include "goods/GoodsState.h"
#include "goods/frmGoods.h"

#include "admin/dlgAdvSql.h"
#include "billeditor/dlgOrder.h"
#include "designers/dlgGridSet.h"
#include "dictionaries/dlgTypeSet.h"
#include "exchange/export/dlgExport.h"
#include "exchange/import/dlgImpData.h"
#include "accounts/dlgPerm.h"
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "inputform/dlgInputEx.h"
#include "records/RecordForms.h"
#include "windows/LineReceivers.h"
#include "controls/ModalShow.h"
#include "controls/dlgInputDB.h"
#include "core/Connections.h"
#include "core/SysIni.h"
#include "core/UserOptions.h"
#include "startup/AccountSetParameters.h"
#include "startup/DataFolder.h"
#include "printing/FZGroups.h"
#include "grid/GridDispCache.h"
#include <QSplitter>
#include "platform/db/DbGate11.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridControl.h"
#include "platform/tree/TreeView.h"
#include "platform/sys/CodePage.h"
#include "platform/ui/MsgBoxStyle.h"
#include "security/UserPermissions.h"
#include "windows/ListPickReceiver.h"
#include "windows/WindowRegistry.h"
#include "shell/frmMain.h"
#include "support/mainwindow/MainWindowOnEngines.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QCheckBox>
#include <QDateEdit>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QAction>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <tuple>

namespace goodswindowtests {

namespace {

using platform::grid::GridControl;

// Drives the goods catalogue through the real main window and checks what arrives in the grids,
// the message boxes and the database. SetUp adds goods where they are missing and builds the order
// GW-1 afresh; TearDown closes the windows. A test opens the catalogue with session->Pick, chooses
// a group so that the grid has rows, and then runs commands. Answers to message boxes, input boxes
// and modal windows are queued before the command that asks for them, because the command asks
// while it is still running. The helpers read through core::gDbAdo, the account set, even while
// the window itself shows a library file.
class GoodsWindowTest : public testsupport::MainWindowOnEngines {
protected:
    void SetUp() override {
        // The base class comes first: it starts the main window and the connection that the
        // statements below run on. If the start did not succeed there is nothing to fill.
        MainWindowOnEngines::SetUp();
        if (!Started())
            return;
        // The edition's goods library, where the account set was not made with it.
        if (Number(QStringLiteral("Select Count(*) From Pub_CJGroup Where ID In (1, 2, 3)")) == 0)
            Exec(QStringLiteral("Insert Into Pub_CJGroup (ID, ParentID, Code, Name, OrderNo) Values "
                                "(1, 0, '01', '办公用品', 1), (2, 0, '02', '电脑耗材', 2), (3, 1, '0101', '纸张', 3)"));
        // The last column is the group. The paper lies in group 3, which is below group 1, so
        // choosing group 1 shows 010001, 010002 and 090001, while 020001 needs group 2. Many tests
        // below count on exactly this split.
        const char* goods[][4] = {{"1", "010001", "A4复印纸", "3"}, {"2", "010002", "中性笔", "1"},
                                  {"3", "020001", "激光打印机硒鼓", "2"}, {"5", "090001", "办公文具套装", "1"}};
        // A code that exists already is left alone, so goods the account set came with keep their
        // own values. The sale price of 2 is for the rows inserted here.
        for (const auto& g : goods)
            if (Number(QStringLiteral("Select Count(*) From Pub_CJB Where Code=?"), {QString::fromUtf8(g[1])}) == 0)
                Exec(QStringLiteral("Insert Into Pub_CJB (ID, Code, Name, GroupID, SalePrice) Values (?, ?, ?, ?, 2)"),
                     {QString::fromUtf8(g[0]).toInt(), QString::fromUtf8(g[1]), QString::fromUtf8(g[2]),
                      QString::fromUtf8(g[3]).toInt()});
        // Both codes are cleared because tests rename 010002 to P-010002 and the order line
        // follows. The lines go before the order, and the order is then written again.
        Exec(QStringLiteral("Delete From JXC_OrderCJB Where CLCode In ('010002', 'P-010002')"));
        Exec(QStringLiteral("Delete From JXC_Order Where Code = 'GW-1'"));
        Exec(QStringLiteral("Insert Into JXC_Order (Code, OrderType, FlagE) Values ('GW-1', 1, 0)"));
        // This line gives 010002 a history. Changing that goods item's code or name therefore
        // brings up a question, and the tests look at this line to see whether the change was
        // carried over.
        Exec(QStringLiteral("Insert Into JXC_OrderCJB (BillCode, OrderNo, CLCode, CLName, Unit, Amount) "
                            "Values ('GW-1', 1, '010002', '中性笔', '支', 12)"));
    }
    // A window that is not open is passed over, so a test may close its own windows or stop early.
    // One frmGoods and one dlgOrder are closed here; a test that opens a further picker closes
    // that one itself where it matters.
    void TearDown() override {
        controls::ResetModalRunner();
        if (auto* goods = testsupport::MainWindowSession::OpenWindowOf<frmGoods>(QStringLiteral("frmGoods")))
            goods->close();
        if (auto* bill = testsupport::MainWindowSession::OpenWindowOf<dlgOrder>(QStringLiteral("dlgOrder")))
            bill->close();
        testsupport::MainWindowSession::Settle();
    }
    // Statements without parameters go through ExecSql, the others through ExecSqlParams. The
    // fatal assertion ends this helper alone: the calling test is marked as failed but carries on
    // with its next line.
    static void Exec(const QString& sql, const QVariantList& params = {}) {
        ASSERT_TRUE(params.isEmpty() ? core::gDbAdo->ExecSql(sql) : core::gDbAdo->ExecSqlParams(sql, params))
            << sql.toStdString() << ": " << core::gDbAdo->ErrorText().toStdString();
    }
    static QString Text(const QString& sql, const QVariantList& params = {}) {
        const auto rs = core::gDbAdo->OpenRsParams(sql, params);
        return rs && !rs->Eof() ? rs->Value(0).toString() : QStringLiteral("<none>");
    }
    // Gives -1 when there is no row or the statement could not be opened, so a count that cannot
    // be read is not taken for 0 and SetUp inserts nothing on it. A null value reads as 0.
    static double Number(const QString& sql, const QVariantList& params = {}) {
        const auto rs = core::gDbAdo->OpenRsParams(sql, params);
        return rs && !rs->Eof() ? rs->Value(0).toDouble() : -1;
    }
    // The list is sorted, so a comparison does not depend on the order of the grid; digits sort
    // before letters, which puts P-010002 after 090001. Rows with an empty cell are passed over. A
    // column the grid does not have gives an empty list, just as a grid without rows does.
    static QStringList Codes(const GridControl& grid, const char* key = "Code") {
        QStringList codes;
        const int col = grid.ColIndex(QString::fromLatin1(key));
        for (int row = grid.FixedRows(); col >= 0 && row < grid.Rows(); ++row)
            if (!grid.TextMatrix(row, col).isEmpty())
                codes << grid.TextMatrix(row, col);
        codes.sort();
        return codes;
    }
    // Compares the shown text exactly and gives the first row that has it. Without such a row or
    // column the result is -1, which lies below FixedRows; callers test for that before using the
    // row.
    static int RowOf(const GridControl& grid, const char* key, const QString& value) {
        const int col = grid.ColIndex(QString::fromLatin1(key));
        for (int row = grid.FixedRows(); col >= 0 && row < grid.Rows(); ++row)
            if (grid.TextMatrix(row, col) == value)
                return row;
        return -1;
    }
    // Types into a cell as the user does: the editor opens, takes the text and closes.
    static void TypeInto(GridControl& grid, int row, const char* key, const QString& text) {
        const int col = grid.ColIndex(QString::fromLatin1(key));
        ASSERT_GE(col, 0) << key;
        // Catches the -1 of RowOf as well as a header row before the grid is touched.
        ASSERT_GE(row, grid.FixedRows()) << key;
        grid.Select(row, col);
        grid.EditCell();
        grid.SetEditText(text);
        // Closing the editor is the moment at which the window checks and stores the text. A
        // question or a refusal comes up inside this call, so its answer has to be queued before
        // TypeInto is called.
        grid.FinishEditing();
    }
};

QV_ON_BOTH_ENGINES(Engines, GoodsWindowTest);

// One long walk in which later steps build on earlier ones: the code changed in the grid is the
// one the stock limits are checked under, and the price added in one step is the row that sets the
// sale price in the next.
TEST_P(GoodsWindowTest, TheCatalogueEditsGoodsAndPicksThemIntoABill) {
    ASSERT_TRUE(session->Pick(shell::Command::Goods));
    frmGoods* window = testsupport::MainWindowSession::OpenWindowOf<frmGoods>(QStringLiteral("frmGoods"));
    ASSERT_NE(window, nullptr) << testsupport::MainWindowSession::OpenWindowNames().join(u',').toStdString();
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8("商品管理(注意 商品编码不能相同)"));
    EXPECT_EQ(window->State().msgID, shell::Id(shell::Command::Goods));
    GridControl& goods = window->grdPage();

    // A group shows its goods and those of the groups below it.
    platform::tree::TreeView& tree = window->treeGroup();
    // A group's node is keyed by its ID followed by K, and 0K is the root that stands for every
    // goods item.
    ASSERT_TRUE(tree.Nodes().Exists(QStringLiteral("1K"))) << "the groups open with the window";
    window->treeGroup_NodeClick(tree.Nodes().Item(QStringLiteral("1K")));
    // 010001 belongs to group 3, so its presence shows that the groups below were taken in.
    EXPECT_EQ(Codes(goods), (QStringList{"010001", "010002", "090001"}));

    // The search bar finds by name anywhere in it; a quote is only text.
    window->cmbField()->setCurrentText(QString::fromUtf8("商品名称"));
    // Setting the text of the list is not yet a click on it, so the handler of the click is called
    // as well.
    window->cmbField_Click();
    window->txtValue()->setText(QString::fromUtf8("笔"));
    window->tbrTop_ButtonClick(QStringLiteral("Find"));
    EXPECT_EQ(Codes(goods), QStringList{"010002"});
    window->txtValue()->setText(QStringLiteral("'"));
    window->tbrTop_ButtonClick(QStringLiteral("Find"));
    EXPECT_TRUE(Codes(goods).isEmpty());

    // A code typed over the old one: the goods has order lines, so the user
    // is asked; the order line follows the new code.
    window->treeGroup_NodeClick(tree.Nodes().Item(QStringLiteral("0K")));
    // The last search left the grid empty. Going by way of the root chooses the group anew and
    // brings back the row that is edited next.
    window->treeGroup_NodeClick(tree.Nodes().Item(QStringLiteral("1K")));
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    TypeInto(goods, RowOf(goods, "Code", QStringLiteral("010002")), "Code", QStringLiteral("P-010002"));
    EXPECT_EQ(Text(QStringLiteral("Select CLCode From JXC_OrderCJB Where BillCode='GW-1'")), QStringLiteral("P-010002"));
    EXPECT_EQ(Text(QStringLiteral("Select Count(*) From Pub_CJB Where Code='P-010002'")), QStringLiteral("1"));
    // The row stays in the grid and shows its new code.
    EXPECT_EQ(Codes(goods), (QStringList{"010001", "090001", "P-010002"}));

    // An upper limit in 总仓 for the three goods selected.
    for (int row = goods.FixedRows(); row < goods.Rows(); ++row)
        goods.SetIsSelected(row, true);
    // The tab is brought forward after the rows are selected. The limit typed into its one
    // warehouse row is then written for all three goods, not just for the current one.
    window->TabProp()->setCurrentIndex(goods::kStockTab);
    GridControl& stock = window->grdProp(goods::kStockTab);
    ASSERT_GE(RowOf(stock, "CKName", QString::fromUtf8("总仓")), stock.FixedRows());
    TypeInto(stock, RowOf(stock, "CKName", QString::fromUtf8("总仓")), "UpAmount", QStringLiteral("50"));
    for (const char* code : {"010001", "090001", "P-010002"})
        EXPECT_EQ(Number(QStringLiteral("Select UpAmount From JXC_CKCJB Where CKName=? And CLCode=?"),
                         {QString::fromUtf8("总仓"), QString::fromLatin1(code)}),
                  50)
            << code;

    // A price for the current goods.
    window->TabProp()->setCurrentIndex(goods::kPriceTab);
    // Which of the three goods is current is not fixed in advance, so its code is read from the
    // window's state and used in the statements below.
    const QString current = window->State().cMtl ? window->State().cMtl->Code : QString();
    ASSERT_FALSE(current.isEmpty());
    // The goods item may have prices already, so the check is for one more than before.
    const double pricesBefore = Number(QStringLiteral("Select Count(*) From Pub_CJPrice Where Code=?"), {current});
    // The command adds to the tab that is showing, which is why the price tab was brought forward
    // first.
    window->ProcCommand(shell::Command::PropAdd);
    GridControl& prices = window->grdProp(goods::kPriceTab);
    EXPECT_EQ(Number(QStringLiteral("Select Count(*) From Pub_CJPrice Where Code=?"), {current}), pricesBefore + 1);
    // A new price stands in the last row of the grid.
    TypeInto(prices, prices.Rows() - 1, "SalePrice", QStringLiteral("33.5"));
    // Had nothing been stored, Max would give a null, which reads as 0 and misses 33.5.
    EXPECT_EQ(Number(QStringLiteral("Select Max(SalePrice) From Pub_CJPrice Where Code=? And SalePrice=33.5"), {current}),
              33.5);

    // 设置为当前缺省价格: nothing from the header row; a price row's prices
    // become the goods item's, stored and shown in its row.
    const QString salePrice = QStringLiteral("Select SalePrice From Pub_CJB Where Code=?");
    const double saleBefore = Number(salePrice, {current});
    // The old price has to differ from the new one, or the two checks that follow could not tell a
    // change from no change.
    ASSERT_NE(saleBefore, 33.5);
    prices.Select(0, 1);
    window->ProcSetDftPrice();
    EXPECT_EQ(Number(salePrice, {current}), saleBefore) << "the header row";
    // The header row was current for the refused try, so the price row is chosen again before the
    // command is repeated.
    prices.Select(prices.Rows() - 1, 1);
    window->ProcSetDftPrice();
    EXPECT_EQ(Number(salePrice, {current}), 33.5);
    EXPECT_EQ(goods.TextMatrix(goods.Row(), goods.ColIndex(QStringLiteral("SalePrice"))).toDouble(), 33.5);

    // A number cell typed with a text that is not a number is refused, naming
    // its column, and the stored value stays: a price, a stock limit, a goods
    // column.
    struct NotANumber {
        GridControl* grid;
        // A value of -1 means the goods grid, which is on no tab and needs nothing brought
        // forward.
        int tab;
        int row;
        const char* key;
        QString stored; // the statement reading the stored value
    };
    const int stockRow = RowOf(stock, "CKName", QString::fromUtf8("总仓"));
    const int goodsRow = RowOf(goods, "Code", QStringLiteral("010001"));
    for (const NotANumber& c :
         {NotANumber{&prices, goods::kPriceTab, prices.Rows() - 1, "SalePrice",
                     QStringLiteral("Select Count(*) From Pub_CJPrice Where SalePrice=33.5")},
          NotANumber{&stock, goods::kStockTab, stockRow, "UpAmount",
                     QString::fromUtf8("Select Min(UpAmount) From JXC_CKCJB Where CKName='总仓' And CLCode='010001'")},
          NotANumber{&goods, -1, goodsRow, "SalePrice", QStringLiteral("Select SalePrice From Pub_CJB Where Code='010001'")}}) {
        if (c.tab >= 0)
            window->TabProp()->setCurrentIndex(c.tab);
        // For the price the stored value is the number of rows at 33.5, since a price row is not
        // known here by a key of its own. If the refused text were stored, that count would fall.
        const double before = Number(c.stored);
        session->Ui().AnswerMsgBox(platform::ui::vbOK);
        // The text begins with a number on purpose. UpdatePriceCell would take the leading number
        // of such a text, as GoodsStockBomTest shows, so the refusal has to come from the window
        // before anything is written.
        TypeInto(*c.grid, c.row, c.key, QStringLiteral("12abc"));
        const int col = c.grid->ColIndex(QString::fromLatin1(c.key));
        // The message begins with the column's heading, which is read from row 0 of the same grid.
        EXPECT_EQ(session->Ui().Messages().back(), c.grid->TextMatrix(0, col) + QString::fromUtf8("必须是数字！")) << c.key;
        EXPECT_EQ(Number(c.stored), before) << c.key;
        EXPECT_NE(c.grid->TextMatrix(c.row, col), QStringLiteral("12abc")) << c.key;
        // The refused editor stays open on its text until the user leaves it.
        c.grid->FinishEditing(true);
        EXPECT_EQ(c.grid->EditWindow(), nullptr) << c.key;
    }

    // Goods picked into a new bill through its goods button.
    ASSERT_TRUE(session->Pick(28057));
    dlgOrder* bill = testsupport::MainWindowSession::OpenWindowOf<dlgOrder>(QStringLiteral("dlgOrder"));
    ASSERT_NE(bill, nullptr);
    bill->ProcSelectMtl();
    frmGoods* picker = testsupport::MainWindowSession::OpenWindowOf<frmGoods>(QStringLiteral("frmGoods"));
    ASSERT_NE(picker, nullptr);
    // The catalogue opened at the start is a frmGoods too, so the mode shows that the window found
    // is the picker.
    EXPECT_EQ(picker->State().mode, 1);
    EXPECT_EQ(picker->State().msgID, shell::Id(shell::Command::Goods)) << "a picker is governed by the catalogue's rights";
    picker->treeGroup_NodeClick(picker->treeGroup().Nodes().Item(QStringLiteral("1K")));
    GridControl& offered = picker->grdPage();
    // The renamed pen is left out of the selection, and the bill must not receive it.
    offered.SetIsSelected(RowOf(offered, "Code", QStringLiteral("010001")), true);
    offered.SetIsSelected(RowOf(offered, "Code", QStringLiteral("090001")), true);
    picker->ProcCommand(GoodsCommand::InsertGoods);
    // In the bill the code stands in a column of another name, CLCode.
    EXPECT_EQ(Codes(bill->grdPage(), "CLCode"), (QStringList{"010001", "090001"}));
    EXPECT_EQ(session->Ui().ScriptProblems(), QString());
}

// The logged-in user keeps opening and adding goods but may not edit or delete them.
void RefuseEditAndDelete() {
    security::clsPerm perm;
    perm.UserID = security::gPermUserID;
    // This is the command id of the catalogue, the same one that its designers and its query
    // window are checked to receive further down.
    perm.MsgID = 1175;
    // Each place of the text stands for one right, and an X refuses the right at its place.
    perm.PermString = QStringLiteral("AAXXAAAAAAXXXXX");
    // The dictionary is shared by the whole program and outlives a test. A caller removes the
    // entry again under the same user and id, or the refusal would reach into the tests that
    // follow.
    security::gDicPerm.insert(perm.Key(), perm);
}

// The group tree opens expanded while it holds fewer than 25 groups (the root
// standing for every goods is not one of them), collapsed from 25 on.
TEST_P(GoodsWindowTest, TheGroupTreeOpensExpandedBelowTwentyFiveGroups) {
    ASSERT_TRUE(Started());
    // The account set may have come with groups of its own, so the number to add is worked out
    // from what is there.
    const int existing = int(Number(QStringLiteral("Select Count(*) From Pub_CJGroup")));
    if (existing > 24)
        GTEST_SKIP() << "the account set already holds " << existing << " groups";
    // Only group 3 lies below another: the tree shows every other group at
    // the top and one place-holder below group 1.
    ASSERT_EQ(Number(QStringLiteral("Select Count(*) From Pub_CJGroup Where ParentID<>0")), 1);
    // IDs from 100 on keep clear of the groups 1 to 3 that SetUp makes.
    int id = 100;
    // Fills up to exactly 24 groups. With three present, 21 are added under the IDs 100 to 120,
    // and 121 is left over for the round that needs the 25th.
    for (int groups = existing; groups < 24; ++groups, ++id)
        Exec(QStringLiteral("Insert Into Pub_CJGroup (ID, ParentID, Code, Name, OrderNo) Values (?, 0, ?, ?, ?)"),
             {id, QStringLiteral("T%1").arg(id), QStringLiteral("分组%1").arg(id), id});
    // The order of the rounds matters: the first opens the window on 24 groups, the second adds
    // one group and expects a collapsed tree.
    for (const bool expanded : {true, false}) {
        if (!expanded)
            Exec(QStringLiteral("Insert Into Pub_CJGroup (ID, ParentID, Code, Name, OrderNo) Values (?, 0, ?, ?, ?)"),
                 {id, QStringLiteral("T%1").arg(id), QStringLiteral("分组%1").arg(id), id});
        ASSERT_TRUE(session->Pick(shell::Command::Goods));
        frmGoods* window = testsupport::MainWindowSession::OpenWindowOf<frmGoods>(QStringLiteral("frmGoods"));
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(window->treeGroup().Nodes().Exists(QStringLiteral("1K")));
        EXPECT_EQ(window->treeGroup().Nodes().Item(QStringLiteral("1K")).Expanded(), expanded)
            << Number(QStringLiteral("Select Count(*) From Pub_CJGroup")) << " groups";
        // The tree takes its state when the window opens, so the window is closed and gone before
        // the next round opens it again.
        window->close();
        testsupport::MainWindowSession::Settle();
    }
}

// The refusals come first, while both goods still exist: a code used elsewhere, a change without
// the edit right and a deletion without the delete right. The deletion that is allowed follows
// last, on the same two rows.
TEST_P(GoodsWindowTest, RefusedChangesKeepTheGoodsAndDeletingGoesWhole) {
    Exec(QStringLiteral("Delete From Pub_CJB Where Code In ('Z-1', 'Z-2')"));
    // No ID is given, so the two rows are numbered by the database. Group 2 is the one chosen
    // below.
    Exec(QStringLiteral("Insert Into Pub_CJB (Code, Name, GroupID) Values ('Z-1', '甲', 2), ('Z-2', '乙', 2)"));
    ASSERT_TRUE(session->Pick(shell::Command::Goods));
    frmGoods* window = testsupport::MainWindowSession::OpenWindowOf<frmGoods>(QStringLiteral("frmGoods"));
    ASSERT_NE(window, nullptr);
    GridControl& goods = window->grdPage();
    window->treeGroup_NodeClick(window->treeGroup().Nodes().Item(QStringLiteral("2K")));
    ASSERT_TRUE(Codes(goods).contains(QStringLiteral("Z-1")));

    // A code another goods has is refused; the editor stays on the cell.
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    // 010001 lies in another group and has no row in this grid, so the duplicate has to be found
    // in the table and not among the rows shown.
    TypeInto(goods, RowOf(goods, "Code", QStringLiteral("Z-1")), "Code", QStringLiteral("010001"));
    EXPECT_EQ(session->Ui().Messages().back(), QString::fromUtf8("编码010001已经存在，请重新输入!"));
    // The refused editor is still open on its text. Passing true leaves it without storing, so
    // that the next cell can be edited.
    goods.FinishEditing(true);
    EXPECT_EQ(Text(QStringLiteral("Select Count(*) From Pub_CJB Where Code='Z-1'")), QStringLiteral("1"));

    // Without the edit right nothing is written; without the delete right nothing goes.
    RefuseEditAndDelete();
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    // Z-2 is used here because Z-1 is the goods item of the duplicate check above. The name read
    // back must be the one it was inserted with.
    TypeInto(goods, RowOf(goods, "Code", QStringLiteral("Z-2")), "Name", QString::fromUtf8("改名"));
    goods.FinishEditing(true);
    EXPECT_EQ(Text(QStringLiteral("Select Name From Pub_CJB Where Code='Z-2'")), QString::fromUtf8("乙"));
    goods.SetIsSelected(RowOf(goods, "Code", QStringLiteral("Z-1")), true);
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    window->ProcCommand(GoodsCommand::DeleteGoods);
    // Z-1 was selected when the deletion was refused, and both records are still counted.
    EXPECT_EQ(Text(QStringLiteral("Select Count(*) From Pub_CJB Where Code In ('Z-1','Z-2')")), QStringLiteral("2"));
    // The rights are given back before the last step, which has to be allowed to delete. Removing
    // the entry also keeps it from later tests.
    security::gDicPerm.remove(security::PermKey(security::gPermUserID, 1175));

    // Both selected goods go, rows and records together.
    goods.SetIsSelected(RowOf(goods, "Code", QStringLiteral("Z-2")), true);
    // Z-1 has stayed selected since the refused deletion, so one Yes covers both goods.
    session->Ui().AnswerMsgBox(platform::ui::vbYes);
    window->ProcCommand(GoodsCommand::DeleteGoods);
    EXPECT_EQ(Text(QStringLiteral("Select Count(*) From Pub_CJB Where Code In ('Z-1','Z-2')")), QStringLiteral("0"));
    // The table was checked above; the rows have to leave the grid as well, without the group
    // being chosen again.
    EXPECT_FALSE(Codes(goods).contains(QStringLiteral("Z-1")));
    EXPECT_FALSE(Codes(goods).contains(QStringLiteral("Z-2")));
    EXPECT_EQ(session->Ui().ScriptProblems(), QString());
}

// Goods rows dropped on a group move there, and the group is chosen so the
// grid shows them.
TEST_P(GoodsWindowTest, GoodsDroppedOnAGroupMoveThereAndTheGroupIsShown) {
    Exec(QStringLiteral("Delete From Pub_CJB Where Code In ('Z-1', 'Z-2')"));
    // Both start in group 1, so their arrival in group 2 can be told from where they were.
    Exec(QStringLiteral("Insert Into Pub_CJB (Code, Name, GroupID) Values ('Z-1', '甲', 1), ('Z-2', '乙', 1)"));
    ASSERT_TRUE(session->Pick(shell::Command::Goods));
    frmGoods* window = testsupport::MainWindowSession::OpenWindowOf<frmGoods>(QStringLiteral("frmGoods"));
    ASSERT_NE(window, nullptr);
    GridControl& goods = window->grdPage();
    window->treeGroup_NodeClick(window->treeGroup().Nodes().Item(QStringLiteral("1K")));
    // The grid selects its current row on loading; only the two rows go.
    ASSERT_TRUE(goods.IsSelected(goods.Row()));
    // The loaded grid has a selected row of its own, one of the group's goods, which would
    // otherwise move along with the two.
    goods.SetIsSelected(goods.Row(), false);
    goods.SetIsSelected(RowOf(goods, "Code", QStringLiteral("Z-1")), true);
    goods.SetIsSelected(RowOf(goods, "Code", QStringLiteral("Z-2")), true);
    // The number is the ID of the group the rows are dropped on; the selected rows are what moves.
    EXPECT_TRUE(window->MoveGoodsToGroup(2));
    EXPECT_EQ(Text(QStringLiteral("Select Count(*) From Pub_CJB Where Code In ('Z-1','Z-2') And GroupID=2")),
              QStringLiteral("2"));
    // The state follows the drop, so commands that work on the chosen group now mean group 2.
    EXPECT_EQ(window->State().curGroupIndex, 2);
    EXPECT_TRUE(Codes(goods).contains(QStringLiteral("Z-1")));
    EXPECT_TRUE(Codes(goods).contains(QStringLiteral("Z-2")));
    EXPECT_TRUE(Codes(goods).contains(QStringLiteral("020001"))) << "group 2's own goods: the grid was reloaded";
    for (const char* code : {"010001", "010002", "090001"})
        EXPECT_FALSE(Codes(goods).contains(QString::fromLatin1(code))) << code << ": group 1's goods stay out";
    // The paper was shown under group 1 but lies in group 3. It was not selected and must still
    // have its own group after the move.
    EXPECT_EQ(Text(QStringLiteral("Select GroupID From Pub_CJB Where Code='010001'")), QStringLiteral("3"));
}

// Exports the account set's goods to a file, opens that file in the same window, and then tries to
// export onto it. After the opening the grid and the tree read from the library, while the helpers
// of the fixture still read the account set.
TEST_P(GoodsWindowTest, ALibraryIsExportedOpenedAsTheWindowsDataAndNeverItsOwnTarget) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("goods.mtl"));
    ASSERT_TRUE(session->Pick(shell::Command::Goods));
    frmGoods* window = testsupport::MainWindowSession::OpenWindowOf<frmGoods>(QStringLiteral("frmGoods"));
    ASSERT_NE(window, nullptr);
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    // Given a path, the export asks for no file name; the one answer queued is for the message
    // that it succeeded.
    window->ProcSaveDBFile(path);
    EXPECT_EQ(session->Ui().Messages().back(), QString::fromUtf8("保存成功!"));

    // The name is changed after the export, so the library holds the old name and the account set
    // the new one. The name shown in the grid then tells which of the two is being read.
    Exec(QStringLiteral("Update Pub_CJB Set Name='帐套中改过' Where Code='010001'"));
    // A user limited to group 2 of the account set still sees every group of the library.
    window->State().permGroups = QStringLiteral("2");
    window->ProcOpenDBFile(path);
    // The window has moved to a connection of its own, and the account set's stays open beside it.
    EXPECT_NE(window->Database(), core::gDbAdo.get());
    EXPECT_TRUE(window->treeGroup().Nodes().Exists(QStringLiteral("1K")));
    EXPECT_TRUE(window->treeGroup().Nodes().Exists(QStringLiteral("2K")));
    // The root shows every goods item of the library, so the row is found whatever group it lies
    // in.
    window->treeGroup_NodeClick(window->treeGroup().Nodes().Item(QStringLiteral("0K")));
    const int row = RowOf(window->grdPage(), "Code", QStringLiteral("010001"));
    ASSERT_GE(row, 1);
    EXPECT_EQ(window->grdPage().TextMatrix(row, window->grdPage().ColIndex(QStringLiteral("Name"))),
              QString::fromUtf8("A4复印纸"))
        << "the library's goods, not the account set's";

    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    // The path is both the library the window reads and the target asked for, and that is refused
    // with a message naming the reason.
    window->ProcSaveDBFile(path);
    EXPECT_EQ(session->Ui().Messages().back(), QString::fromUtf8("不能导出到当前打开的商品库文件！"));
    EXPECT_EQ(session->Ui().ScriptProblems(), QString());
}

// Goods picked for a bill of materials: the picker opened from the tab hands
// its selected rows, in the order they were selected, to the tab as lines of
// quantity 1; the first one refused ends the hand-over, and with nothing
// selected nothing is handed over, not even the current row.
TEST_P(GoodsWindowTest, GoodsPickedForABillOfMaterialsBecomeItsLinesInTheSelectionsOrder) {
    ASSERT_TRUE(session->Pick(shell::Command::Goods));
    frmGoods* window = testsupport::MainWindowSession::OpenWindowOf<frmGoods>(QStringLiteral("frmGoods"));
    ASSERT_NE(window, nullptr);
    window->treeGroup_NodeClick(window->treeGroup().Nodes().Item(QStringLiteral("1K")));
    GridControl& goods = window->grdPage();
    // The list is sorted, so with the goods of SetUp alone codes[0] is 010001, codes[1] is 010002
    // and codes[2] is 090001. The first serves as the parent of the bill of materials, the other
    // two as its parts.
    const QStringList codes = Codes(goods);
    ASSERT_GE(codes.size(), 3);
    // The parent's stored lines are removed before its row is chosen, so the tab starts empty and
    // every line seen later came from the picker.
    Exec(QStringLiteral("Delete From SC_BOM Where ParentCode=?"), {codes[0]});
    goods.Select(RowOf(goods, "Code", codes[0]), 1);
    window->TabProp()->setCurrentIndex(goods::kBomTab);
    GridControl& lines = window->grdProp(goods::kBomTab);
    ASSERT_EQ(lines.Rows(), lines.FixedRows());
    // The rows are read from top to bottom without sorting, unlike in Codes, because here the
    // order is what is being tested.
    const auto lineCodes = [&lines] {
        QStringList inOrder;
        for (int row = lines.FixedRows(); row < lines.Rows(); ++row)
            inOrder << lines.TextMatrix(row, lines.ColIndex(QStringLiteral("Code")));
        return inOrder;
    };

    window->ProcSelMtlBom();
    // The picker is taken from the state of the window that opened it. A search by name could give
    // the catalogue itself, which is a frmGoods as well.
    auto* picker = qobject_cast<frmGoods*>(window->State().bomPicker.data());
    ASSERT_NE(picker, nullptr);
    picker->treeGroup_NodeClick(picker->treeGroup().Nodes().Item(QStringLiteral("1K")));
    GridControl& pick = picker->grdPage();
    // Loading the group selects the current row, so each row is cleared to reach a state with
    // nothing selected.
    for (int row = pick.FixedRows(); row < pick.Rows(); ++row)
        pick.SetIsSelected(row, false);
    picker->ProcInsertMtl();
    // Inserting and replacing are both tried, and neither may fall back on the current row.
    picker->ProcReplaceMtl();
    EXPECT_EQ(lines.Rows(), lines.FixedRows()) << "nothing selected, nothing handed over";

    // The lower row is selected before the upper one, so the order of selection differs from the
    // order in the grid and the result shows which of the two was followed.
    pick.SetIsSelected(RowOf(pick, "Code", codes[2]), true);
    pick.SetIsSelected(RowOf(pick, "Code", codes[1]), true);
    picker->ProcInsertMtl();
    EXPECT_EQ(lineCodes(), (QStringList{codes[2], codes[1]}));
    const int amount = lines.ColIndex(QStringLiteral("Amount"));
    ASSERT_GE(amount, 0);
    // The user gave no quantity, so each line must show 1.
    for (int row = lines.FixedRows(); row < lines.Rows(); ++row)
        EXPECT_EQ(lines.TextMatrix(row, amount).toDouble(), 1) << row;

    // The parent itself, selected first, is refused and ends the hand-over.
    for (int row = pick.FixedRows(); row < pick.Rows(); ++row)
        pick.SetIsSelected(row, false);
    pick.SetIsSelected(RowOf(pick, "Code", codes[0]), true);
    // A fourth goods item exists in this group just when the account set brought goods of its own.
    // If it does, it is selected behind the parent and must not arrive either.
    if (codes.size() > 3)
        pick.SetIsSelected(RowOf(pick, "Code", codes[3]), true);
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    picker->ProcInsertMtl();
    EXPECT_EQ(session->Ui().Messages().back(),
              QString::fromUtf8("编码【") + codes[0] + QString::fromUtf8("】 跟主编码相同，请重新选择!"));
    // The lines are those of the first hand-over, in their old order.
    EXPECT_EQ(lineCodes(), (QStringList{codes[2], codes[1]}));
    // The picker is a second window of the same class as the catalogue, and TearDown looks for
    // one, so it is closed here.
    picker->close();
    testsupport::MainWindowSession::Settle();
    EXPECT_EQ(session->Ui().ScriptProblems(), QString());
}

// The pop-up menus of the picker's goods grid and of the stock tab, item by
// item with their group starts.
TEST_P(GoodsWindowTest, ThePickersAndTheStockTabsMenusHoldTheirItems) {
    ASSERT_TRUE(session->Pick(shell::Command::Goods));
    frmGoods* window = testsupport::MainWindowSession::OpenWindowOf<frmGoods>(QStringLiteral("frmGoods"));
    ASSERT_NE(window, nullptr);
    struct MenuCase {
        // The number of the menu as PopupMenuItems takes it: 2 for the picker's goods grid, 5 for
        // the stock tab.
        long kind;
        // Each item is its command id, its caption and whether a new group starts at it.
        std::vector<std::tuple<long, const char*, bool>> items;
    };
    // The last item of each menu opens a column designer: 8 is the command for the goods grid,
    // 1127 the one for the grid of the tab showing, as the test of the command windows further
    // down uses them.
    for (const MenuCase& c : {MenuCase{2, {{1, "插入商品", false}, {2, "替换商品", false}, {8, "显示隐藏列", true}}},
                              MenuCase{5, {{11, "重算并刷新库存", false}, {1127, "显示隐藏列", false}}}}) {
        const std::vector<frmGoods::MenuItem> items = window->PopupMenuItems(c.kind);
        // The sizes are compared with a fatal check, because the loop uses one index for both
        // lists.
        ASSERT_EQ(items.size(), c.items.size()) << c.kind;
        for (size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i].id, std::get<0>(c.items[i])) << c.kind << " " << i;
            EXPECT_EQ(items[i].caption, QString::fromUtf8(std::get<1>(c.items[i]))) << c.kind << " " << i;
            EXPECT_EQ(items[i].group, std::get<2>(c.items[i])) << c.kind << " " << i;
        }
    }
}

// Warehouses that cannot be read end the loading of the property tabs; the
// failure is in the error log under LoadProp.
TEST_P(GoodsWindowTest, AStockTabWithoutItsWarehousesEndsTheLoadingInTheLog) {
    ASSERT_TRUE(session->Pick(shell::Command::Goods));
    frmGoods* window = testsupport::MainWindowSession::OpenWindowOf<frmGoods>(QStringLiteral("frmGoods"));
    ASSERT_NE(window, nullptr);
    window->treeGroup_NodeClick(window->treeGroup().Nodes().Item(QStringLiteral("1K")));
    // The tab is shown and filled while the warehouses can still be read, so the failure counted
    // later belongs to the next loading.
    window->TabProp()->setCurrentIndex(goods::kStockTab);
    const QString logPath = session->Folder().Path() + QStringLiteral("/Log/ErrorOper.log");
    // Counts how often the name stands in the log. A log file that does not exist yet counts as 0,
    // so the first entry is seen as a rise like any other.
    const auto logged = [&logPath] {
        QFile log(logPath);
        return log.open(QIODevice::ReadOnly) ? platform::sys::DecodeText(log.readAll()).count(QStringLiteral("LoadProp"))
                                             : 0;
    };
    const qsizetype before = logged();
    Exec(QStringLiteral("Drop Table JXC_CK"));
    GridControl& goods = window->grdPage();
    // Moving to another goods row is what loads the property tabs again, now without the table of
    // warehouses.
    goods.Select(RowOf(goods, "Code", QStringLiteral("010002")), 1);
    EXPECT_EQ(logged(), before + 1);
    const GridControl& stock = window->grdProp(goods::kStockTab);
    // The tab is left empty; the rows of the goods item chosen before must not stay under the new
    // one.
    EXPECT_EQ(stock.Rows(), stock.FixedRows());
}

// 查找名称相同 and 查找编码相同 list every goods item whose name or code
// another one shares, and only those.
TEST_P(GoodsWindowTest, FindingTheSameNameOrCodeListsTheGoodsThatShareIt) {
    // The new item has the name of 010001 and a code of its own, so it answers to the search by
    // name and not to the one by code.
    Exec(QStringLiteral("Insert Into Pub_CJB (Code, Name, GroupID) Values ('Z-9', 'A4复印纸', 1)"));
    ASSERT_TRUE(session->Pick(shell::Command::Goods));
    frmGoods* window = testsupport::MainWindowSession::OpenWindowOf<frmGoods>(QStringLiteral("frmGoods"));
    ASSERT_NE(window, nullptr);
    window->ProcCommand(GoodsCommand::FindSameName);
    QStringList codes = Codes(window->grdPage());
    codes.sort();
    EXPECT_EQ(codes, (QStringList{"010001", "Z-9"}));
    window->ProcCommand(GoodsCommand::FindSameCode);
    // The grid is emptied when nothing is shared; it does not keep the two rows found by name.
    EXPECT_EQ(Codes(window->grdPage()), QStringList()) << "no code is used twice";
}

// The bill-of-materials toolbar exports the tab's grid under the tab's
// caption and imports spreadsheet lines into it; switching tabs while the
// goods grid has no goods row under its cursor leaves the tabs as they were.
TEST_P(GoodsWindowTest, TheBillOfMaterialsToolbarExportsAndImportsItsLines) {
    Exec(QStringLiteral("Delete From SC_BOM Where ParentCode='010001'"));
    ASSERT_TRUE(session->Pick(shell::Command::Goods));
    frmGoods* window = testsupport::MainWindowSession::OpenWindowOf<frmGoods>(QStringLiteral("frmGoods"));
    ASSERT_NE(window, nullptr);
    window->treeGroup_NodeClick(window->treeGroup().Nodes().Item(QStringLiteral("1K")));
    GridControl& goods = window->grdPage();
    goods.Select(RowOf(goods, "Code", QStringLiteral("010001")), 1);
    window->TabProp()->setCurrentIndex(goods::kBomTab);
    GridControl& bom = window->grdProp(goods::kBomTab);
    const QString bomCaption = window->TabProp()->tabText(goods::kBomTab);

    QString proposed;
    // The handler runs inside the button click further down, at the moment the window would be
    // shown. It keeps the proposed name in an outer variable, and cancels so that no file is
    // written.
    session->OnNextModal([&](QDialog& dialog) {
        auto* exporter = qobject_cast<dlgExport*>(&dialog);
        ASSERT_NE(exporter, nullptr) << dialog.objectName().toStdString();
        proposed = exporter->txtFileName->text();
        exporter->cmdCancel_Click();
    });
    window->tbrProp_ButtonClick(QStringLiteral("Export"));
    // The name only has to begin with the caption; what follows it is left open.
    EXPECT_TRUE(proposed.startsWith(bomCaption)) << proposed.toStdString();

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("bom.csv"));
    {
        // The inner block closes the file at its end, so the text is written out before the import
        // opens it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The headings are those of the code and the quantity, and one line follows: 3 pieces of
        // 010002.
        file.write(QString::fromUtf8("物料编码,用量\n010002,3\n").toUtf8());
    }
    // A fatal check inside the handler ends just the handler. This flag lets the test itself see
    // that the import window came up and was the right one.
    bool importShown = false;
    session->OnNextModal([&](QDialog& dialog) {
        auto* importer = qobject_cast<dlgImpData*>(&dialog);
        ASSERT_NE(importer, nullptr) << dialog.objectName().toStdString();
        importShown = true;
        ASSERT_TRUE(importer->OpenImportSource(path));
        importer->tbrTop_ButtonClick(QStringLiteral("Import"));
        // The import leaves its window open, so the handler has to leave it by the exit button.
        importer->tbrTop_ButtonClick(QStringLiteral("Exit"));
    });
    // The answer is for the message that the import gives at its end, and it is queued before the
    // click that starts it all.
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    window->tbrProp_ButtonClick(QStringLiteral("Import"));
    ASSERT_TRUE(importShown);
    EXPECT_EQ(Codes(bom), QStringList{"010002"}) << session->Ui().Messages().join(u'|').toStdString();
    EXPECT_EQ(Text(QStringLiteral("Select Count(*) From SC_BOM Where ParentCode='010001'")), QStringLiteral("0"))
        << "stored only by Save";

    // Another column of the same goods row reloads nothing, nor does the
    // goods grid's cursor on its header row: the imported line is still
    // there to be saved.
    goods.Select(goods.Row(), 2);
    // The line is not stored yet, so a reload from the database would have lost it.
    EXPECT_EQ(Codes(bom), QStringList{"010002"});
    // Row 0 is the header and stands for no goods item. Going to the price tab and back must then
    // leave the tabs as they are.
    goods.Select(0, 1);
    window->TabProp()->setCurrentIndex(goods::kPriceTab);
    window->TabProp()->setCurrentIndex(goods::kBomTab);
    EXPECT_EQ(Codes(bom), QStringList{"010002"});
    EXPECT_EQ(session->Ui().ScriptProblems(), QString());
}

TEST_P(GoodsWindowTest, ABillOfMaterialsLeadingBackIsRefusedAndAFailedAuditIsNotKept) {
    Exec(QStringLiteral("Delete From SC_BOM Where ParentCode In ('010001', '090001')"));
    // 090001 is made to contain 010001, so putting 090001 into the bill of 010001 closes a circle.
    Exec(QStringLiteral("Insert Into SC_BOM (ParentCode, Code, Name, Amount, OrderNo) Values ('090001', '010001', 'A4复印纸', 1, 1)"));
    ASSERT_TRUE(session->Pick(shell::Command::Goods));
    frmGoods* window = testsupport::MainWindowSession::OpenWindowOf<frmGoods>(QStringLiteral("frmGoods"));
    ASSERT_NE(window, nullptr);
    window->treeGroup_NodeClick(window->treeGroup().Nodes().Item(QStringLiteral("1K")));
    GridControl& goods = window->grdPage();
    goods.Select(RowOf(goods, "Code", QStringLiteral("010001")), 1);
    window->TabProp()->setCurrentIndex(goods::kBomTab);
    clsMtl set;
    set.Code = QStringLiteral("090001");
    set.name = QString::fromUtf8("办公文具套装");
    // The line is taken into the grid without complaint. The search for a loop takes place at
    // Save, which is the next step.
    window->InsertMtlBom(set);
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    window->tbrProp_ButtonClick(QStringLiteral("Save"));
    // The message gives the whole way round, from the goods item being edited back to itself, and
    // it begins with a carriage return.
    EXPECT_EQ(session->Ui().Messages().back(), QString::fromUtf8("\r010001->090001->010001该物料清单存在循环引用问题！"));
    // The refusal is for the save as a whole: no line of it was stored.
    EXPECT_EQ(Text(QStringLiteral("Select Count(*) From SC_BOM Where ParentCode='010001'")), QStringLiteral("0"));

    // Without the loop the lines are stored and the maker stamped.
    window->grdProp(goods::kBomTab).Select(window->grdProp(goods::kBomTab).FixedRows(), 1);
    // Deleting a line asks first, and Yes removes the one that leads back.
    session->Ui().AnswerMsgBox(platform::ui::vbYes);
    window->ProcAddDelMtl(shell::RecordOperation::Delete);
    clsMtl pen;
    pen.Code = QStringLiteral("010002");
    window->InsertMtlBom(pen);
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    window->tbrProp_ButtonClick(QStringLiteral("Save"));
    EXPECT_EQ(session->Ui().Messages().back(), QString::fromUtf8("已经成功保存！"));
    // Text reads the first row, and 010002 is the line that was added after the deletion.
    EXPECT_EQ(Text(QStringLiteral("Select Code From SC_BOM Where ParentCode='010001'")), QStringLiteral("010002"));
    // The save also writes the name of its maker to the goods item.
    EXPECT_FALSE(Text(QStringLiteral("Select BillMan From Pub_CJB Where Code='010001'")).isEmpty());

    // An audit the database does not take is not kept.
    ASSERT_NE(window->State().cMtl, nullptr);
    // No goods item has this ID, so the audit finds no record to change in the database and has to
    // be reported as failed.
    window->State().cMtl->ID = 999999;
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    window->ProcAudit(1);
    EXPECT_EQ(session->Ui().Messages().back(), QString::fromUtf8("无法完成此操作"));
    // The object in memory must not show an audit that was not stored: neither its flag nor the
    // name of the auditor may be set.
    EXPECT_EQ(window->State().cMtl->CheckFlag, 0);
    EXPECT_TRUE(window->State().cMtl->AuthMan.isEmpty());
    EXPECT_EQ(session->Ui().ScriptProblems(), QString());
}

// 010002 has a line in the order GW-1, so changing it through the form asks first. The test
// answers once with Cancel and once with OK, and with OK the code and the name have to arrive in
// the order line.
TEST_P(GoodsWindowTest, EditingThroughTheFormCarriesTheNewCodeIntoTheLines) {
    ASSERT_TRUE(session->Pick(shell::Command::Goods));
    frmGoods* window = testsupport::MainWindowSession::OpenWindowOf<frmGoods>(QStringLiteral("frmGoods"));
    ASSERT_NE(window, nullptr);
    window->treeGroup_NodeClick(window->treeGroup().Nodes().Item(QStringLiteral("1K")));
    GridControl& goods = window->grdPage();
    goods.Select(RowOf(goods, "Code", QStringLiteral("010002")), 1);

    // Cancel at the question: no form, nothing changed.
    session->Ui().AnswerMsgBox(platform::ui::vbCancel);
    // The count of modal windows so far is the mark against which "no form" is measured after the
    // double-click.
    const int modals = int(session->ModalsShown().size());
    window->grdPage_DblClick();
    EXPECT_EQ(int(session->ModalsShown().size()), modals);

    QString caption;
    session->OnNextModal([&](QDialog& dialog) {
        // The input form sits as a child inside the dialog that is shown, so it is looked up in it
        // and not cast from it.
        auto* form = dialog.findChild<dlgInputEx*>();
        ASSERT_NE(form, nullptr);
        caption = dialog.windowTitle();
        form->CtrlItems()->GetItem("Code")->SetText(QStringLiteral("P-010002"));
        form->CtrlItems()->GetItem("Name")->SetText(QString::fromUtf8("签字笔"));
        // The fields are filled through the form's own items, and its OK button then stores and
        // closes as it does for the user.
        form->tbrTop_ButtonClick("OK");
    });
    // Two things are waiting when the command starts: this OK for the question and the handler for
    // the form behind it.
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    window->ProcCommand(GoodsCommand::EditGoods);
    EXPECT_EQ(caption, QString::fromUtf8("商品资料_修改"));
    EXPECT_EQ(Text(QStringLiteral("Select Name From Pub_CJB Where Code='P-010002'")), QString::fromUtf8("签字笔"));
    // The order line is found by its bill and not by its code, since the code is what changes.
    EXPECT_EQ(Text(QStringLiteral("Select CLCode From JXC_OrderCJB Where BillCode='GW-1'")), QStringLiteral("P-010002"));
    EXPECT_EQ(Text(QStringLiteral("Select CLName From JXC_OrderCJB Where BillCode='GW-1'")), QString::fromUtf8("签字笔"));
    EXPECT_EQ(session->Ui().ScriptProblems(), QString());
}

TEST_P(GoodsWindowTest, AGoodsItemHandedToTheCatalogueIsAddedToTheChosenGroupOnce) {
    Exec(QStringLiteral("Delete From Pub_CJB Where Code='N-1'"));
    ASSERT_TRUE(session->Pick(shell::Command::Goods));
    frmGoods* window = testsupport::MainWindowSession::OpenWindowOf<frmGoods>(QStringLiteral("frmGoods"));
    ASSERT_NE(window, nullptr);
    // The chosen group is what decides where the new item goes; the item itself is given no group.
    window->treeGroup_NodeClick(window->treeGroup().Nodes().Item(QStringLiteral("2K")));
    clsMtl item;
    item.Code = QStringLiteral("N-1");
    item.name = QString::fromUtf8("新商品");
    item.SalePrice = 9.5;
    ASSERT_TRUE(window->InsertMtl(item));
    // The caller's object learns the ID under which the item was stored.
    EXPECT_GT(item.ID, 0);
    EXPECT_EQ(Text(QStringLiteral("Select GroupID From Pub_CJB Where Code='N-1'")), QStringLiteral("2"));
    EXPECT_TRUE(Codes(window->grdPage()).contains(QStringLiteral("N-1")));
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    // The same object is handed in again. It now has an ID, and its code alone is enough to refuse
    // it.
    EXPECT_FALSE(window->InsertMtl(item));
    EXPECT_EQ(session->Ui().Messages().back(), QString::fromUtf8("编码N-1已经存在，请重新输入!"));
    EXPECT_EQ(Text(QStringLiteral("Select Count(*) From Pub_CJB Where Code='N-1'")), QStringLiteral("1"));
    EXPECT_EQ(session->Ui().ScriptProblems(), QString());
}

// The group toolbar by its keys, in any case: 下级 on 全部商品 and 同级 beside
// a top-level group make groups at the top of the table; 修改 renames the
// chosen group by name alone.
TEST_P(GoodsWindowTest, TheGroupToolbarMakesTopLevelGroupsAndRenamesByName) {
    // The third name is the one the second group ends up with, so all the names this test can
    // leave behind are cleared.
    Exec(QStringLiteral("Delete From Pub_CJGroup Where Name In ('劳保用品', '清洁用品', '清洁用具')"));
    ASSERT_TRUE(session->Pick(shell::Command::Goods));
    frmGoods* window = testsupport::MainWindowSession::OpenWindowOf<frmGoods>(QStringLiteral("frmGoods"));
    ASSERT_NE(window, nullptr);
    platform::tree::TreeView& tree = window->treeGroup();
    // Queues a handler for one appearance of the window that asks for code and name, so it has to
    // be called before each button click that opens it. The two texts are captured by value
    // because the handler runs after this function has returned. The cast to a reference throws if
    // some other window comes up.
    const auto answer = [&](const QString& code, const QString& name) {
        session->OnNextModal([code, name](QDialog& dialog) {
            auto& input = dynamic_cast<dlgInputDB&>(dialog);
            input.txtCode->setText(code);
            input.txtName->setText(name);
            input.cmdOK_Click();
        });
    };
    // Group 0 is no stored record, so a ParentID of 0 is what marks a group at the top.
    const auto parentOf = [](const char* name) {
        return Text(QStringLiteral("Select ParentID From Pub_CJGroup Where Name=?"), {QString::fromUtf8(name)});
    };

    // The node is selected without a click on it; the toolbar takes the tree's selected node as
    // its starting point.
    tree.SetSelectedItem(tree.Nodes().Item(QStringLiteral("0K")));
    answer(QStringLiteral("09"), QString::fromUtf8("劳保用品"));
    window->tbrGroup_ButtonClick(QStringLiteral("GroupAddChild"));
    EXPECT_EQ(parentOf("劳保用品"), QStringLiteral("0"));
    tree.SetSelectedItem(tree.Nodes().Item(QStringLiteral("1K")));
    answer(QStringLiteral("10"), QString::fromUtf8("清洁用品"));
    // The key is written in small letters here and in capitals further down, and both must reach
    // the same commands as the mixed form above.
    window->tbrGroup_ButtonClick(QStringLiteral("groupadd"));
    EXPECT_EQ(parentOf("清洁用品"), QStringLiteral("0"));
    const QString id = Text(QStringLiteral("Select ID From Pub_CJGroup Where Name=?"), {QString::fromUtf8("清洁用品")});
    // The new group is the selected one afterwards, which is why the renaming below acts on it
    // without another choice.
    EXPECT_EQ(tree.SelectedItem().Key(), id + QLatin1Char('K'));

    // Renaming asks through a plain input box and not through the window with code and name.
    session->Ui().AnswerInput(QString::fromUtf8("清洁用具"));
    window->tbrGroup_ButtonClick(QStringLiteral("GROUPEDIT"));
    EXPECT_EQ(Text(QStringLiteral("Select Name From Pub_CJGroup Where ID=") + id), QString::fromUtf8("清洁用具"));
    EXPECT_EQ(session->Ui().ScriptProblems(), QString());
}

// A record window's goods fields, as the input form and the field rules take them.
struct GoodsFields : shell::ListPickReceiver {
    QStringList texts;
    QList<QVariantMap> items;
    void SetControlText(const QString& sCode, const QString& sText, long) override { texts << sCode + u'|' + sText; }
    // The goods arrive as maps of column names to values and are kept as copies, so they can be
    // looked at after the picker is gone.
    void InsertMtl(const QVariantMap& tMtl) override { items << tMtl; }
};

TEST_P(GoodsWindowTest, APickerOpensOnItsGoodsAndHandsTheChosenOnesBack) {
    GoodsFields fields;
    // Just the code is given. The picker has to find the group of that goods item and its row from
    // it.
    auto line = std::make_shared<clsMtl>();
    line->Code = QStringLiteral("090001");
    // Init carries the mode 1, an empty second value and the line. The window is modal and a new
    // instance, so it does not take over a catalogue that is already open.
    shell::WindowRequest request = shell::MakeWindowRequest(
        shell::WindowKind::GoodsWindow, QString::fromUtf8("商品选择"),
        {{QStringLiteral("Init"), {1, QVariant(), QVariant::fromValue(line)}}}, shell::WindowShow::Modal,
        shell::WindowInstance::New);
    request.receiver = static_cast<shell::ListPickReceiver*>(&fields);
    // The picker has gone by the time the checks run, so the handler copies what it sees into
    // these variables.
    QStringList shownCodes;
    QString currentCode;
    long msgID = 0;
    session->OnNextModal([&](QDialog& dialog) {
        auto* picker = qobject_cast<frmGoods*>(&dialog);
        ASSERT_NE(picker, nullptr);
        msgID = picker->State().msgID;
        GridControl& grid = picker->grdPage();
        shownCodes = Codes(grid);
        currentCode = grid.TextMatrix(grid.Row(), grid.ColIndex(QStringLiteral("Code")));
        picker->grdPage_DblClick(); // the goods item of the current row
        // The double-clicked row is taken out of the selection, so that the next command hands
        // over 010002 and nothing else.
        grid.SetIsSelected(grid.Row(), false);
        grid.SetIsSelected(RowOf(grid, "Code", QStringLiteral("010002")), true);
        picker->ProcCommand(GoodsCommand::InsertGoods);
        // A list window has no line to replace: replacing adds nothing.
        session->Ui().AnswerMsgBox(platform::ui::vbOK);
        picker->ProcCommand(GoodsCommand::ReplaceGoods);
        dialog.close();
    });
    // The call returns after the modal window was closed, so everything the handler recorded is
    // complete from here on.
    ASSERT_TRUE(shell::OpenWindow(request));
    EXPECT_EQ(shownCodes, (QStringList{"010001", "010002", "090001"})) << "the goods' group and those below it";
    EXPECT_EQ(currentCode, QStringLiteral("090001"));
    EXPECT_EQ(msgID, shell::Id(shell::Command::Goods));
    // One item came from the double-click and one from the insert command; the refused replacing
    // added none.
    ASSERT_EQ(fields.items.size(), 2);
    EXPECT_EQ(fields.items[0].value(QStringLiteral("Code")).toString(), QStringLiteral("090001"));
    EXPECT_EQ(fields.items[1].value(QStringLiteral("Code")).toString(), QStringLiteral("010002"));
    EXPECT_EQ(fields.items[1].value(QStringLiteral("Name")).toString(), QString::fromUtf8("中性笔"));
    EXPECT_EQ(session->Ui().ScriptProblems(), QString());
}

// The property tabs follow the rights of a command id only when the caller
// named one: a picker opened bare keeps them editable, the catalogue does not.
TEST_P(GoodsWindowTest, ThePropertyTabsFollowTheRightsOfANamedCommandOnly) {
    ASSERT_TRUE(Started());
    // The refusal has to be in place before either window opens, since the tabs take their state
    // on opening.
    RefuseEditAndDelete();
    bool pickerEditable = false;
    session->OnNextModal([&](QDialog& dialog) {
        auto* picker = qobject_cast<frmGoods*>(&dialog);
        ASSERT_NE(picker, nullptr);
        // Toolbar and grid are checked together, because either of them alone would let the user
        // change a property.
        pickerEditable = picker->State().tbrProp->isEnabled() && picker->State().grdProp[0]->isEnabled();
        dialog.close();
    });
    // Init holds just the mode here, so the window is told of no command whose rights it should
    // follow.
    ASSERT_TRUE(shell::OpenWindow(shell::MakeWindowRequest(
        shell::WindowKind::GoodsWindow, QString::fromUtf8("商品选择"), {{QStringLiteral("Init"), {1}}},
        shell::WindowShow::Modal, shell::WindowInstance::New)));
    EXPECT_TRUE(pickerEditable);
    ASSERT_TRUE(session->Pick(shell::Command::Goods));
    frmGoods* window = testsupport::MainWindowSession::OpenWindowOf<frmGoods>(QStringLiteral("frmGoods"));
    // The entry is removed before the fatal check, so a window that did not open cannot leave the
    // refusal to later tests.
    security::gDicPerm.remove(security::PermKey(security::gPermUserID, 1175));
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->State().tbrProp->isEnabled());
    EXPECT_FALSE(window->State().grdProp[0]->isEnabled());
}

// The column designer the last command left open over the program.
dlgGridSet* OpenColumnDesigner() {
    // The program's top-level widgets are searched, and a designer counts when it is visible: one
    // that was closed may still exist for a while.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* designer = qobject_cast<dlgGridSet*>(window); designer && designer->isVisible())
            return designer;
    return nullptr;
}

TEST_P(GoodsWindowTest, TheCommandsOpenTheirWindowsSetUpForTheGoods) {
    // The import gives a code that exists already a letter at its end, as its message says, so an
    // old IM-1 would change the result.
    Exec(QStringLiteral("Delete From Pub_CJB Where Code = 'IM-1'"));
    ASSERT_TRUE(session->Pick(shell::Command::Goods));
    frmGoods* window = testsupport::MainWindowSession::OpenWindowOf<frmGoods>(QStringLiteral("frmGoods"));
    ASSERT_NE(window, nullptr);
    platform::tree::TreeView& tree = window->treeGroup();
    ASSERT_TRUE(tree.Nodes().Exists(QStringLiteral("1K")));
    window->treeGroup_NodeClick(tree.Nodes().Item(QStringLiteral("1K")));

    // The column designers, modeless beside the catalogue: the goods grid,
    // with its sort settings for 1155, and a property tab's grid by its type.
    struct DesignerCase {
        // The command, the tab showing when it is given, the grid type the designer must open for,
        // and whether it opens with the sort settings.
        long command;
        int tab;
        long gridType;
        long sortSettings;
    };
    // With 8 and 1155 the stock tab is showing and the goods grid is still the one designed. With
    // 1127 the tab decides: the price tab gives the price grid, the stock tab the stock grid.
    for (const DesignerCase& c : {DesignerCase{8, goods::kStockTab, goods::kGoodsGridType, 0},
                                  DesignerCase{1155, goods::kStockTab, goods::kGoodsGridType, 1},
                                  DesignerCase{1127, goods::kPriceTab, goods::kPriceGridType, 0},
                                  DesignerCase{1127, goods::kStockTab, goods::kStockGridType, 0}}) {
        window->TabProp()->setCurrentIndex(c.tab);
        window->ProcCommand(c.command);
        // The command has returned already, and the designer is still open beside the catalogue.
        dlgGridSet* designer = OpenColumnDesigner();
        ASSERT_NE(designer, nullptr) << c.command;
        EXPECT_EQ(designer->mlngGridTypeOpen, c.gridType) << c.command;
        EXPECT_EQ(designer->mlShowSqlNo, c.sortSettings) << c.command;
        EXPECT_EQ(designer->mlngMsgID, 1175) << c.command;
        EXPECT_FALSE(designer->isModal()) << c.command;
        // Each designer is closed before the next round, or the search could find the old one.
        designer->close();
        testsupport::MainWindowSession::Settle();
    }

    // 高级查询 gets the goods grid type and the window's command; confirmed,
    // its condition reloads the grid, cancelled, the grid stays.
    long queryGridType = 0;
    long queryMsgID = 0;
    bool queryHasColumns = false;
    // The handler plays the user's part by setting the fields the caller reads afterwards: the
    // condition, and mRet as 1 for confirmed. 020001 lies outside the chosen group 1, so its
    // appearance shows that the query is not held to that group.
    session->OnNextModal([&](QDialog& dialog) {
        auto* query = qobject_cast<dlgAdvSql*>(&dialog);
        ASSERT_NE(query, nullptr) << dialog.objectName().toStdString();
        queryGridType = query->mlngGridType;
        queryMsgID = query->GetMsgID();
        queryHasColumns = query->mAdoRs != nullptr;
        query->mstrSqlCont = QStringLiteral(" and (Code = '020001')");
        query->mRet = 1;
    });
    window->tbrTop_ButtonClick(QStringLiteral("AdvSql"));
    EXPECT_EQ(queryGridType, goods::kGoodsGridType);
    EXPECT_EQ(queryMsgID, 1175);
    EXPECT_TRUE(queryHasColumns);
    EXPECT_EQ(Codes(window->grdPage()).join(u',').toStdString(), "020001");
    // With mRet at 2 the window counts as cancelled, and the grid keeps the result of the query
    // before.
    session->OnNextModal([](QDialog& dialog) { static_cast<dlgAdvSql&>(dialog).mRet = 2; });
    window->tbrTop_ButtonClick(QStringLiteral("AdvSql"));
    EXPECT_EQ(Codes(window->grdPage()).join(u',').toStdString(), "020001");

    // Goods imported from a spreadsheet land in the chosen group and show.
    window->treeGroup_NodeClick(tree.Nodes().Item(QStringLiteral("0K")));
    // The query has replaced the rows of the group, so the group is chosen anew by way of the
    // root. The import needs it as its target.
    window->treeGroup_NodeClick(tree.Nodes().Item(QStringLiteral("1K")));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("goods.csv"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // A heading line and one goods item, without a group: the group must come from the tree.
        file.write(QString::fromUtf8("商品编码,商品名称\nIM-1,导入的订书机\n").toUtf8());
    }
    QString importTitle;
    session->OnNextModal([&](QDialog& dialog) {
        auto* importer = qobject_cast<dlgImpData*>(&dialog);
        ASSERT_NE(importer, nullptr) << dialog.objectName().toStdString();
        importTitle = importer->windowTitle();
        ASSERT_TRUE(importer->OpenImportSource(path));
        importer->tbrTop_ButtonClick(QStringLiteral("Import"));
        importer->tbrTop_ButtonClick(QStringLiteral("Exit"));
    });
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    window->tbrTop_ButtonClick(QStringLiteral("Import"));
    // The message counts one record, which is the data line; the heading is not counted.
    EXPECT_EQ(session->Ui().Messages().back(), QString::fromUtf8("已成功导入1记录！对于重复记录系统会自动加上后缀字母"));
    EXPECT_EQ(importTitle, QString::fromUtf8("导入记录[商品资料]"));
    EXPECT_EQ(Text(QStringLiteral("Select GroupID From Pub_CJB Where Code='IM-1'")), QStringLiteral("1"));
    EXPECT_TRUE(Codes(window->grdPage()).contains(QStringLiteral("IM-1")));

    // The group rights of the goods groups.
    QString permGroups;
    // The handler notes the table and does nothing else, so no right is changed.
    session->OnNextModal([&](QDialog& dialog) {
        auto* perm = qobject_cast<dlgPerm*>(&dialog);
        ASSERT_NE(perm, nullptr) << dialog.objectName().toStdString();
        permGroups = perm->mstrGroupTable;
    });
    window->ProcCommand(shell::Command::GroupRights);
    EXPECT_EQ(permGroups, QStringLiteral("Pub_CJGroup"));
    EXPECT_EQ(session->Ui().ScriptProblems().toStdString(), "");
}

// A catalogue shown modal, as a picker is, cannot be left for a modeless
// designer: the designer is modal over it.
// With the language file switched on, the property tabs of the catalogue
// show the texts stored for them, keyed by tab, under the window's own form.
TEST_P(GoodsWindowTest, ThePropertyTabsShowTheirStoredCaptions) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The language file is declared after the folder and is therefore destroyed before it, which
    // closes the file before the folder is removed.
    auto language = std::make_unique<platform::db::DbGate11>();
    language->DataSource = dir.filePath(QStringLiteral("qmLan.sys"));
    ASSERT_TRUE(platform::db::DbGate11::CreateFileDB(language->DataSource));
    ASSERT_TRUE(language->OpenDB());
    for (const char* sql :
         {"Create Table FrmList (ID int, OrderNo int, Code varchar(255), Name varchar(255))",
          "Create Table FrmDetail (ID int, ObjID int, Code varchar(255), Name varchar(255), Caption varchar(255), "
          "Title varchar(255), OrderNo int)",
          "Insert Into FrmList (ID, OrderNo, Code, Name) Values (4, 4, 'NavfrmGoodsTabProp', 'x')",
          "Insert Into FrmDetail (ID, ObjID, Code, Title, OrderNo) Values (1, 4, '1K', 'Prices', 1)"})
        ASSERT_TRUE(language->ExecSql(QString::fromLatin1(sql))) << sql;
    // The test's language file takes the place of the program's, which is kept in the local
    // pointer meanwhile.
    std::swap(core::gDbLan, language);
    const QVariant mul = core::gLanMul;
    const QVariant kind = core::gLanKind;
    // Both settings are set to 1 for the time of the opening; their old values are held above.
    core::gLanMul = 1;
    core::gLanKind = 1;

    const bool picked = session->Pick(shell::Command::Goods);
    frmGoods* window = testsupport::MainWindowSession::OpenWindowOf<frmGoods>(QStringLiteral("frmGoods"));
    // Settings and language file are put back as soon as the window has opened and before the
    // first fatal check, so a failure cannot leave the program on the test's texts. The captions
    // were taken over during the opening.
    core::gLanMul = mul;
    core::gLanKind = kind;
    std::swap(core::gDbLan, language);
    ASSERT_TRUE(picked);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->TabProp()->tabText(0), QString::fromUtf8("库存信息")) << "no text stored for it";
    // The stored key 1K is the tab's index followed by K, so it belongs to the second tab. The
    // entry hangs on the form's record through ObjID 4.
    EXPECT_EQ(window->TabProp()->tabText(1), QStringLiteral("Prices"));
}

TEST_P(GoodsWindowTest, TheColumnDesignerOfAModalPickerIsModal) {
    shell::WindowRequest request = shell::MakeWindowRequest(
        shell::WindowKind::GoodsWindow, QString::fromUtf8("商品选择"), {{QStringLiteral("Init"), {1, QVariant(), QVariant()}}},
        shell::WindowShow::Modal, shell::WindowInstance::New);
    long designerGridType = 0;
    bool designerModal = false;
    // Two handlers are queued, one for the picker and one for the designer. The second runs inside
    // the first, because the designer opens while the picker's command is still at work.
    session->OnNextModal([&](QDialog& dialog) {
        auto* picker = qobject_cast<frmGoods*>(&dialog);
        ASSERT_NE(picker, nullptr);
        picker->ProcCommand(GoodsCommand::GridColumns);
        dialog.close();
    });
    session->OnNextModal([&](QDialog& dialog) {
        auto* designer = qobject_cast<dlgGridSet*>(&dialog);
        ASSERT_NE(designer, nullptr) << dialog.objectName().toStdString();
        designerGridType = designer->mlngGridTypeOpen;
        // Reaching this handler is the proof: a designer opened modeless, as from the catalogue,
        // would not come by here.
        designerModal = true;
    });
    ASSERT_TRUE(shell::OpenWindow(request));
    EXPECT_TRUE(designerModal);
    EXPECT_EQ(designerGridType, goods::kGoodsGridType);
    // No designer may be left visible once the picker has closed.
    EXPECT_EQ(OpenColumnDesigner(), nullptr);
    EXPECT_EQ(session->Ui().ScriptProblems().toStdString(), "");
}

// Clicks a button of the picture toolbar (the goods toolbar has keys of the same names).
void ClickPictureButton(frmGoods& window, const char* key) {
    auto* bar = window.findChild<QToolBar*>(QStringLiteral("tbrPropEx"));
    // Without the toolbar the lookup gives null, and the check below reports it under the key
    // asked for.
    QAction* button = bar ? bar->findChild<QAction*>(QString::fromLatin1(key)) : nullptr;
    ASSERT_NE(button, nullptr) << key;
    button->trigger();
}

// The pictures beside the property tabs, through the picture toolbar as the
// user clicks it: two added with their names, one opened (the viewer is
// scripted), renamed and deleted; another goods item shows none of them.
TEST_P(GoodsWindowTest, APictureOfAGoodsItemIsAddedOpenedRenamedAndDeleted) {
    // The picture folder is a global setting, pointed at the session's own home for this test and
    // put back at the end.
    const QString savedRoot = core::gDftPathPhoto;
    core::gDftPathPhoto = session->HomePath() + QStringLiteral("/商品图片");
    ASSERT_TRUE(session->Pick(shell::Command::Goods));
    frmGoods* window = testsupport::MainWindowSession::OpenWindowOf<frmGoods>(QStringLiteral("frmGoods"));
    ASSERT_NE(window, nullptr);
    window->treeGroup_NodeClick(window->treeGroup().Nodes().Item(QStringLiteral("1K")));
    GridControl& goods = window->grdPage();
    goods.Select(RowOf(goods, "Code", QStringLiteral("010002")), goods.ColIndex(QStringLiteral("Name")));
    ASSERT_TRUE(window->State().propMtl);
    const qlonglong goodsID = window->State().propMtl->ID;
    // Pictures stored earlier are removed so that the counts start at 0. The tabs are already
    // loaded at this point, which is why LoadProp is called again below.
    Exec(QStringLiteral("Delete From Pub_CJImg Where ObjID=?"), {goodsID});
    window->LoadProp(window->State().curTab, window->State().propMtl);
    QListWidget& pictures = *window->lstProp();
    ASSERT_EQ(pictures.count(), 0);

    QStringList files;
    // The contents are plain bytes and no real pictures: the test is about the files, their names
    // and their records.
    for (const char* name : {"正面.png", "包装.jpg"}) {
        files << session->HomePath() + QLatin1Char('/') + QString::fromUtf8(name);
        QFile file(files.back());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("picture bytes");
    }
    // One answer for the choice of two files, then one name for each file in the same order. The
    // second name is left empty, and that picture must be added all the same.
    session->Ui().AnswerOpenFiles(files);
    session->Ui().AnswerInput(QString::fromUtf8("中性笔正面"));
    session->Ui().AnswerInput(QString());
    ClickPictureButton(*window, "Add");
    ASSERT_EQ(pictures.count(), 2) << session->Ui().Messages().join('|').toStdString();
    EXPECT_EQ(pictures.item(0)->text(), QString::fromUtf8("中性笔正面"));
    EXPECT_EQ(Text(QStringLiteral("Select Count(*) From Pub_CJImg Where ObjID=?"), {goodsID}), QStringLiteral("2"));
    // The list entry carries the path of its file as user data. That path has to lie in the
    // picture folder, so it is a copy and not the file that was chosen.
    const QString copy = pictures.item(1)->data(Qt::UserRole).toString();
    EXPECT_TRUE(copy.startsWith(core::gDftPathPhoto + QLatin1Char('/'))) << copy.toStdString();
    EXPECT_TRUE(QFile::exists(copy));

    pictures.setCurrentRow(1);
    // The signal is sent directly, which stands for the double-click on the second picture.
    emit pictures.itemDoubleClicked(pictures.item(1));
    ClickPictureButton(*window, "Find");
    const auto opened = session->Ui().ShownOf(platform::ui::DialogKind::ShellOpen);
    // The list of opened files grows over the whole test: two after the double-click and the
    // button, three after the key below.
    ASSERT_EQ(opened.size(), 2u) << "a double-click and 查看 both open it";
    EXPECT_EQ(opened.front().text, copy);
    EXPECT_EQ(opened.back().text, copy);
    // The same command by its key in small letters.
    window->tbrPropEx_ButtonClick(QStringLiteral("find"));
    EXPECT_EQ(session->Ui().ShownOf(platform::ui::DialogKind::ShellOpen).size(), 3u) << "find opens it too";

    session->Ui().AnswerInput(QString::fromUtf8("包装盒"));
    ClickPictureButton(*window, "ReName");
    EXPECT_EQ(pictures.item(1)->text(), QString::fromUtf8("包装盒"));
    // The record is found by its path after the renaming, so just the shown name has changed and
    // the file has stayed where it was.
    EXPECT_EQ(Text(QStringLiteral("Select FileName From Pub_CJImg Where FilePath=?"), {copy}), QString::fromUtf8("包装盒"));

    // Deleting asks first; the second picture is still the current one.
    session->Ui().AnswerMsgBox(platform::ui::vbYes);
    ClickPictureButton(*window, "Delete");
    EXPECT_EQ(pictures.count(), 1);
    EXPECT_EQ(Text(QStringLiteral("Select Count(*) From Pub_CJImg Where ObjID=?"), {goodsID}), QStringLiteral("1"));

    // The list has to follow the goods row. The first picture still exists at this point, so
    // finding its name here would mean that the list was not loaded again.
    goods.Select(RowOf(goods, "Code", QStringLiteral("010001")), goods.ColIndex(QStringLiteral("Name")));
    for (int i = 0; i < pictures.count(); ++i)
        EXPECT_NE(pictures.item(i)->text(), QString::fromUtf8("中性笔正面"));
    EXPECT_EQ(session->Ui().ScriptProblems(), QString());
    core::gDftPathPhoto = savedRoot;
}

// Command 16 replays the goods item's stored receipts into its moving
// average cost; with the fixed-price method it leaves the price alone.
TEST_P(GoodsWindowTest, TheCostPriceIsComputedAgainFromTheStoredReceipts) {
    // The cost method is a setting of the whole program, so its value is kept and put back at the
    // end.
    const long savedMethod = startup::gGoodsPriceCalcType;
    Exec(QStringLiteral("Delete From Pub_CJB Where Code='CP-001'"));
    Exec(QStringLiteral("Delete From JXC_IOCKCJB Where CLCode='CP-001'"));
    Exec(QStringLiteral("Delete From JXC_IOCK Where Code In ('CP-R1', 'CP-R2')"));
    // The item starts at a cost of 1, a value that neither receipt nor their average has.
    Exec(QStringLiteral("Insert Into Pub_CJB (Code, Name, GroupID, CostPrice) Values ('CP-001', '成本测试', 3, 1)"));
    // Two receipts of 10 pieces, at 4 and at 7. Their average is (10 × 4 + 10 × 7) / 20 = 5.5,
    // which is what the second run must arrive at.
    for (const auto& [bill, price] : {std::pair{"CP-R1", 4}, std::pair{"CP-R2", 7}}) {
        Exec(QStringLiteral("Insert Into JXC_IOCK (Code, OrderType, FlagE) Values (?, 31, 0)"), {QString::fromLatin1(bill)});
        Exec(QStringLiteral("Insert Into JXC_IOCKCJB (BillCode, OrderNo, CLCode, CLName, IOType, Amount, CostPrice) "
                            "Values (?, 1, 'CP-001', '成本测试', 1, 10, ?)"),
             {QString::fromLatin1(bill), price});
    }
    ASSERT_TRUE(session->Pick(shell::Command::Goods));
    frmGoods* window = testsupport::MainWindowSession::OpenWindowOf<frmGoods>(QStringLiteral("frmGoods"));
    ASSERT_NE(window, nullptr);
    window->treeGroup_NodeClick(window->treeGroup().Nodes().Item(QStringLiteral("3K")));
    GridControl& goods = window->grdPage();
    const int row = RowOf(goods, "Code", QStringLiteral("CP-001"));
    ASSERT_GE(row, goods.FixedRows());
    goods.Select(row, goods.ColIndex(QStringLiteral("Name")));

    // 0 is the method with a fixed price: the stored 1 has to survive the command.
    startup::gGoodsPriceCalcType = 0;
    // Messages from the opening may be there already, so silence is measured as an unchanged
    // number of them.
    const auto shown = session->Ui().Messages().size();
    window->ProcCommand(GoodsCommand::CalcCostPrice);
    EXPECT_EQ(Number(QStringLiteral("Select CostPrice From Pub_CJB Where Code='CP-001'")), 1);
    EXPECT_EQ(session->Ui().Messages().size(), shown) << "a fixed cost price is left without a word";

    // With 1 the receipts are worked through and the cost is written again.
    startup::gGoodsPriceCalcType = 1;
    window->ProcCommand(GoodsCommand::CalcCostPrice);
    EXPECT_DOUBLE_EQ(Number(QStringLiteral("Select CostPrice From Pub_CJB Where Code='CP-001'")), 5.5);
    const int costCol = goods.ColIndex(QStringLiteral("CostPrice"));
    ASSERT_GE(costCol, 0);
    EXPECT_DOUBLE_EQ(goods.TextMatrix(row, costCol).toDouble(), 5.5) << "the grid shows the new cost";
    // The new cost has to arrive in three places: the record, the grid row and the object of the
    // current goods item.
    EXPECT_DOUBLE_EQ(window->State().cMtl->CostPrice, 5.5);
    startup::gGoodsPriceCalcType = savedMethod;
    EXPECT_EQ(session->Ui().ScriptProblems(), QString());
}

// Closing keeps the panes' sizes and opening brings them back; the goods
// kind and the size and colour groups offer their lists, and a kind picked
// by its name is stored as its number.
TEST_P(GoodsWindowTest, PaneSizesComeBackAndTheGroupColumnsOfferTheirLists) {
    ASSERT_TRUE(session->Pick(shell::Command::Goods));
    frmGoods* window = testsupport::MainWindowSession::OpenWindowOf<frmGoods>(QStringLiteral("frmGoods"));
    ASSERT_NE(window, nullptr);
    window->State().elcMain->setSizes({310, 690});
    window->State().elcRight->setSizes({380, 260});
    window->State().elcPic->setSizes({500, 190});
    // The sizes are read back and not taken from the lists above, because a splitter fits the
    // sizes it is given to the room it has.
    const QList<int> main = window->State().elcMain->sizes();
    const QList<int> right = window->State().elcRight->sizes();
    const QList<int> pictures = window->State().elcPic->sizes();
    window->close();
    testsupport::MainWindowSession::Settle();

    ASSERT_TRUE(session->Pick(shell::Command::Goods));
    window = testsupport::MainWindowSession::OpenWindowOf<frmGoods>(QStringLiteral("frmGoods"));
    ASSERT_NE(window, nullptr);
    // One pane of each splitter is compared: the first of the main and the picture splitter, the
    // second of the right one.
    EXPECT_EQ(window->State().elcMain->sizes().at(0), main.at(0));
    EXPECT_EQ(window->State().elcRight->sizes().at(1), right.at(1));
    EXPECT_EQ(window->State().elcPic->sizes().at(0), pictures.at(0));

    GridControl& goods = window->grdPage();
    const int size = goods.ColIndex(QStringLiteral("SizeGroupID"));
    const int colour = goods.ColIndex(QStringLiteral("ColorGroupID"));
    ASSERT_GE(size, 0);
    ASSERT_GE(colour, 0);
    // The list of size groups has a bar in front, the list of colour groups stands as it is.
    EXPECT_EQ(goods.ColComboList(size), QLatin1Char('|') + printing::gStrSizeGroupList);
    EXPECT_EQ(goods.ColComboList(colour), printing::gStrColorGroupList);
    window->treeGroup_NodeClick(window->treeGroup().Nodes().Item(QStringLiteral("1K")));
    TypeInto(goods, RowOf(goods, "Code", QStringLiteral("010001")), "MtlType", QString::fromUtf8("人工服务类"));
    // The cell was given the name of the kind, and the record holds its number.
    EXPECT_EQ(Text(QStringLiteral("Select MtlType From Pub_CJB Where Code='010001'")), QStringLiteral("1"));
}

// 生成拼音码 writes the shown goods' short codes; 下拉设置 opens the drop-down
// lists of the window's data: the account set's beside the catalogue, an open
// library's over it.
TEST_P(GoodsWindowTest, ShortCodesAreWrittenAndTheDropDownListsOpen) {
    // The short code is emptied first, so the one found later was written by the command.
    Exec(QStringLiteral("Update Pub_CJB Set SName='' Where Code='010002'"));
    ASSERT_TRUE(session->Pick(shell::Command::Goods));
    frmGoods* window = testsupport::MainWindowSession::OpenWindowOf<frmGoods>(QStringLiteral("frmGoods"));
    ASSERT_NE(window, nullptr);
    window->treeGroup_NodeClick(window->treeGroup().Nodes().Item(QStringLiteral("1K")));
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    window->ProcCommand(shell::Command::MakePinyinCodes);
    // One letter for each of the three characters of 中性笔, the first of its pinyin. The comparison
    // is made in capitals, so the case in which the code is stored does not matter.
    EXPECT_EQ(Text(QStringLiteral("Select SName From Pub_CJB Where Code='010002'")).toUpper(), QStringLiteral("ZXB"));
    EXPECT_EQ(session->Ui().Messages().last(), QString::fromUtf8("拼音码生成成功！"));

    window->tbrTop_ButtonClick(QStringLiteral("set"));
    auto* lists = qobject_cast<dlgTypeSet*>(testsupport::MainWindowSession::OpenWindow(QStringLiteral("dlgTypeSet")));
    ASSERT_NE(lists, nullptr) << testsupport::MainWindowSession::OpenWindowNames().join(u',').toStdString();
    // The catalogue works on the account set here, so the lists have to come from there.
    EXPECT_EQ(lists->Db(), core::gDbAdo.get());
    lists->close();
    testsupport::MainWindowSession::Settle();

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("goods.mtl"));
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    // The library is made from the account set and opened at once, which moves the window to
    // another connection for the second half of the test.
    window->ProcSaveDBFile(path);
    window->ProcOpenDBFile(path);
    ASSERT_NE(window->Database(), core::gDbAdo.get());
    platform::db::DbGate11* listsDb = nullptr;
    // The window is rejected whatever it is, so the test cannot hang on it. If it is some other
    // window the pointer stays null and the comparison below fails.
    session->OnNextModal([&](QDialog& dialog) {
        if (auto* typeSet = qobject_cast<dlgTypeSet*>(&dialog))
            listsDb = typeSet->Db();
        dialog.reject();
    });
    window->tbrTop_ButtonClick(QStringLiteral("set"));
    EXPECT_EQ(listsDb, window->Database()) << "the library's lists, not the account set's";
    EXPECT_EQ(session->Ui().ScriptProblems(), QString());
}

// A batch date is picked in an editor over its cell: the goods row stays
// while it is open, every date picked is stored at once, and closing it keeps
// the last one.
TEST_P(GoodsWindowTest, ABatchDateIsStoredAtEachPickAndTheLastOneStays) {
    Exec(QStringLiteral("Delete From JXC_CKCJBPH Where CLCode='010001'"));
    Exec(QStringLiteral("Insert Into JXC_CKCJBPH (CLCode, CKName, PiHao, Amount, BuildDate) "
                        "Values ('010001', '总仓', 'B-1', 5, '2026-01-05')"));
    // The first ten characters are the date; a time that the engine may add is cut off.
    const auto buildDate = [] {
        return Text(QStringLiteral("Select BuildDate From JXC_CKCJBPH Where CLCode='010001'")).left(10);
    };
    ASSERT_TRUE(session->Pick(shell::Command::Goods));
    frmGoods* window = testsupport::MainWindowSession::OpenWindowOf<frmGoods>(QStringLiteral("frmGoods"));
    ASSERT_NE(window, nullptr);
    // With the box ticked the stock tab lists batches, which gives its grid the batch and date
    // columns used below.
    window->findChild<QCheckBox*>(QStringLiteral("chkShowPiHao"))->click();
    window->TabProp()->setCurrentIndex(goods::kStockTab);
    window->treeGroup_NodeClick(window->treeGroup().Nodes().Item(QStringLiteral("1K")));
    GridControl& goods = window->grdPage();
    const int goodsRow = RowOf(goods, "Code", QStringLiteral("010001"));
    goods.Select(goodsRow, goods.ColIndex(QStringLiteral("Name")));
    GridControl& batches = window->grdProp(goods::kStockTab);
    const int row = RowOf(batches, "PiHao", QStringLiteral("B-1"));
    ASSERT_GE(row, batches.FixedRows());
    const int col = batches.ColIndex(QStringLiteral("BuildDate"));
    ASSERT_GE(col, 0);

    batches.Select(row, col);
    batches.EditCell();
    // The date editor belongs to its tab and is asked for by the tab's number.
    auto* picker = window->dtPick(goods::kStockTab);
    ASSERT_FALSE(picker->isHidden()) << "the editor stands over the cell";
    // The editor opens on the date in the cell and not on today's.
    EXPECT_EQ(picker->date(), QDate(2026, 1, 5));
    // Setting the date stands for a pick. The editor is still open when the database is read, so
    // the storing cannot wait for the closing.
    picker->setDate(QDate(2026, 2, 1));
    EXPECT_EQ(buildDate(), QStringLiteral("2026-02-01")) << "stored as it is picked";
    picker->setDate(QDate(2026, 3, 1));
    EXPECT_EQ(batches.TextMatrix(row, col), QStringLiteral("2026-03-01"));
    EXPECT_EQ(buildDate(), QStringLiteral("2026-03-01")) << "the second date picked replaces the first";
    // The key goes to both grids while the editor is open. If either cursor moved, the next date
    // would be stored for another goods item or batch.
    QTest::keyClick(goods.View(), Qt::Key_Down);
    QTest::keyClick(batches.View(), Qt::Key_Down);
    EXPECT_EQ(goods.Row(), goodsRow) << "the goods row stays under the open editor";
    EXPECT_EQ(batches.Row(), row) << "and so does the batch row";

    // 27 is the key code of Escape and 13, used below, that of Return. Both close the editor, and
    // neither takes back a date that was stored.
    window->dtPick_KeyDown(goods::kStockTab, 27);
    EXPECT_TRUE(picker->isHidden());
    EXPECT_EQ(batches.TextMatrix(row, col), QStringLiteral("2026-03-01")) << "Escape keeps what was stored";
    EXPECT_EQ(buildDate(), QStringLiteral("2026-03-01"));

    // Opened again, it starts on the stored date; closing unchanged stores nothing new.
    batches.Select(row, col);
    batches.EditCell();
    // The same editor is used a second time and must have been set to the cell's new date.
    EXPECT_EQ(picker->date(), QDate(2026, 3, 1));
    window->dtPick_KeyDown(goods::kStockTab, 13);
    EXPECT_TRUE(picker->isHidden());
    EXPECT_EQ(buildDate(), QStringLiteral("2026-03-01"));
    // Nothing was asked or refused on the way, so the message list is still empty.
    EXPECT_TRUE(session->Ui().Messages().isEmpty()) << session->Ui().Messages().join(u'|').toStdString();
    EXPECT_EQ(session->Ui().ScriptProblems(), QString());
}

// While a goods library is the window's data, the commands that write the
// account set's goods by the rows shown refuse, naming themselves; the
// account set keeps its goods and no window of theirs opens.
TEST_P(GoodsWindowTest, CommandsWritingTheAccountSetsGoodsRefuseWhileALibraryIsOpen) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("goods.mtl"));
    ASSERT_TRUE(session->Pick(shell::Command::Goods));
    frmGoods* window = testsupport::MainWindowSession::OpenWindowOf<frmGoods>(QStringLiteral("frmGoods"));
    ASSERT_NE(window, nullptr);
    // Through the system's dialogs for goods-library files: the export
    // proposes its name in the export folder, the Open dialog starts in the
    // folder of the libraries' template, the import in the export folder.
    const QString libraryFilter = QString::fromUtf8("电子表格文件(*.mtl)|*.mtl|所有文件(*.*)|*.*");
    // Without a path the export asks for one through the save dialog, so the file name is queued
    // together with the answer to the message of success.
    session->Ui().AnswerSaveFile(path);
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    window->ProcSaveDBFile();
    const auto saved = session->Ui().ShownOf(platform::ui::DialogKind::SaveFile);
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved.back().caption, QString::fromUtf8("另存为..."));
    EXPECT_EQ(saved.back().filter, libraryFilter);
    EXPECT_EQ(saved.back().defaultExtension, QStringLiteral("mtl"));
    EXPECT_EQ(saved.back().defaultText, QString::fromUtf8("导出商品库.mtl"));
    EXPECT_EQ(saved.back().initialFolder, core::gDftPathOutput);
    // The import's dialog is cancelled. It is opened just to see how it is set up, and no goods
    // are imported.
    session->Ui().CancelOpenFile();
    window->ProcImpMtlFile();
    const auto imported = session->Ui().ShownOf(platform::ui::DialogKind::OpenFile);
    ASSERT_EQ(imported.size(), 1u);
    EXPECT_EQ(imported.back().caption, QString::fromUtf8("商品价格文件"));
    EXPECT_EQ(imported.back().filter, libraryFilter);
    EXPECT_EQ(imported.back().initialFolder, core::gDftPathOutput);
    session->Ui().AnswerOpenFile(path);
    window->ProcOpenDBFile();
    const auto opened = session->Ui().ShownOf(platform::ui::DialogKind::OpenFile);
    // The list counts the cancelled dialog of the import as well, so the one for opening is the
    // second and the last.
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened.back().caption, QString::fromUtf8("商品价格文件"));
    EXPECT_EQ(opened.back().filter, libraryFilter);
    EXPECT_EQ(opened.back().defaultExtension, QStringLiteral("mtl"));
    EXPECT_EQ(opened.back().initialFolder, QFileInfo(startup::DataFile(QStringLiteral("qmMtl.mtl"))).absolutePath());
    ASSERT_NE(window->Database(), core::gDbAdo.get());
    EXPECT_FALSE(window->ToolAction(QStringLiteral("insert"))->isVisible()) << "the catalogue hands nothing back";
    window->treeGroup_NodeClick(window->treeGroup().Nodes().Item(QStringLiteral("1K")));
    GridControl& grid = window->grdPage();
    // The library's goods are shown now, and 010002 is made current so that each command below
    // would have a row to work on.
    const int row = RowOf(grid, "Code", QStringLiteral("010002"));
    ASSERT_GE(row, grid.FixedRows());
    grid.Select(row, 1);
    // ID 2 is the number under which SetUp inserts 010002, and the code is compared again after
    // the refusals.
    const QString before = Text(QStringLiteral("Select Code From Pub_CJB Where ID=2"));

    struct Refusal {
        const char* key; // a toolbar key, or empty for the command id
        // Used when the key is empty; otherwise it stays 0.
        long command;
        const char* action;
    };
    // 12 and 13 are two commands with one name in the message, so both are tried.
    for (const Refusal& c : {Refusal{"ReCode", 0, "重新编码"}, Refusal{"Import", 0, "导入商品资料"},
                             Refusal{"", -2, "批量修改"}, Refusal{"", 12, "同步出入库记录"},
                             Refusal{"", 13, "同步出入库记录"}, Refusal{"", 1092, "生成拼音码"}}) {
        // The count is taken before each command, because a refusal must come before any window of
        // the command opens.
        const int modals = int(session->ModalsShown().size());
        session->Ui().AnswerMsgBox(platform::ui::vbOK);
        if (*c.key)
            window->tbrTop_ButtonClick(QString::fromLatin1(c.key));
        else
            window->ProcCommand(c.command);
        // A fatal check, since the last message is read right after it.
        ASSERT_FALSE(session->Ui().Messages().isEmpty()) << c.action;
        EXPECT_EQ(session->Ui().Messages().back(),
                  QString::fromUtf8("打开商品库时不能") + QString::fromUtf8(c.action) + QString::fromUtf8("！"));
        EXPECT_EQ(int(session->ModalsShown().size()), modals) << c.action;
    }
    // The code and the order line are both read from the account set, which is where the refused
    // commands would have written.
    EXPECT_EQ(Text(QStringLiteral("Select Code From Pub_CJB Where ID=2")), before);
    EXPECT_EQ(Text(QStringLiteral("Select CLName From JXC_OrderCJB Where BillCode='GW-1'")), QString::fromUtf8("中性笔"));
    EXPECT_EQ(session->Ui().ScriptProblems(), QString());
}

// The goods picker of an input form's detail lines: the goods chosen become
// lines of the form, each a copy priced at cost; replacing is refused (the
// form has no replacement of a line) and logged, and the lines stay.
TEST_P(GoodsWindowTest, GoodsPickedForAFormsLinesBecomeItsLines) {
    // The request needs a grid as its owner, and an empty one is enough here.
    GridControl owner;
    mdlDoc::RecordRequest record;
    record.operation = 2;
    record.grid = &owner;
    record.gridType = 6003;
    record.table = QStringLiteral("Equip_WX");
    record.groupTable = QStringLiteral("EquipMent");
    // The form and the picker are gone when the checks run, so their handlers leave the results in
    // these variables.
    QStringList lineCodes;
    QList<double> linePrices;
    int linesAfterReplace = -1;
    QString replaceMessage;
    bool pickerButtonsShown = false;
    session->OnNextModal([&](QDialog& dialog) {
        auto* form = dialog.findChild<dlgInputEx*>();
        ASSERT_NE(form, nullptr);
        // The handler for the picker is queued from inside the form's handler, because the picker
        // opens on top of the form while that one is still running.
        session->OnNextModal([&](QDialog& pickerDialog) {
            auto* picker = qobject_cast<frmGoods*>(&pickerDialog);
            ASSERT_NE(picker, nullptr) << pickerDialog.objectName().toStdString();
            pickerButtonsShown = picker->ToolAction(QStringLiteral("insert"))->isVisible() &&
                                 picker->ToolAction(QStringLiteral("replace"))->isVisible();
            picker->treeGroup_NodeClick(picker->treeGroup().Nodes().Item(QStringLiteral("1K")));
            GridControl& grid = picker->grdPage();
            // Selecting the cell makes 010001 the current, selected row; 010002 is then added to
            // the selection, which makes two goods.
            grid.Select(RowOf(grid, "Code", QStringLiteral("010001")), 1);
            grid.SetIsSelected(RowOf(grid, "Code", QStringLiteral("010002")), true);
            picker->ProcCommand(GoodsCommand::InsertGoods);
            session->Ui().AnswerMsgBox(platform::ui::vbOK);
            picker->ProcCommand(GoodsCommand::ReplaceGoods);
            // Reading the last entry this way gives an empty text if there was no message, and the
            // comparison below then fails in an orderly manner.
            replaceMessage = session->Ui().Messages().value(session->Ui().Messages().size() - 1);
            pickerDialog.close();
        });
        // The click returns when the picker has closed again, so the lines are read after both of
        // its commands.
        form->tbrProp_ButtonClick(QStringLiteral("Sel"));
        GridControl& lines = *form->grdPage;
        for (int row = lines.FixedRows(); row < lines.Rows(); ++row)
            if (const auto line = lines.RowData(row).value<clsMtlPtr>()) {
                // Rows without a goods object behind them are passed over here, while the count
                // below takes in every row. A row added by the replacing would therefore be
                // noticed.
                lineCodes << line->Code;
                linePrices << line->OriginPrice();
            }
        linesAfterReplace = lines.Rows() - lines.FixedRows();
        session->Ui().AnswerMsgBox(platform::ui::vbNo); // not kept
        dialog.close();
    });
    // The cost is set before the form opens, and to a value that differs from the sale price of 2
    // that SetUp gives. A line at 1.5 can then come from the cost alone.
    Exec(QStringLiteral("Update Pub_CJB Set CostPrice=1.5 Where Code='010001'"));
    // The call runs the form and returns when the form has closed.
    mdlDoc::ObjectAddEdit(record, nullptr);
    lineCodes.sort();
    EXPECT_EQ(lineCodes, (QStringList{"010001", "010002"}));
    EXPECT_TRUE(linePrices.contains(1.5)) << "priced at cost";
    EXPECT_EQ(linesAfterReplace, 2) << "replacing changed no line";
    EXPECT_EQ(replaceMessage, QString::fromUtf8("当前窗口不能替换商品，请用【插入商品】！"));
    EXPECT_TRUE(pickerButtonsShown);
    EXPECT_EQ(session->Ui().ScriptProblems(), QString());
}

// A goods item another window hands to the catalogue as a line is stored with
// every column it shares with the goods table, in the chosen group.
TEST_P(GoodsWindowTest, AGoodsItemHandedInAsALineIsStoredWithAllItsColumns) {
    Exec(QStringLiteral("Delete From Pub_CJB Where Code='N-2'"));
    ASSERT_TRUE(session->Pick(shell::Command::Goods));
    frmGoods* window = testsupport::MainWindowSession::OpenWindowOf<frmGoods>(QStringLiteral("frmGoods"));
    ASSERT_NE(window, nullptr);
    window->treeGroup_NodeClick(window->treeGroup().Nodes().Item(QStringLiteral("2K")));
    clsMtl item;
    item.Code = QStringLiteral("N-2");
    item.name = QString::fromUtf8("装订机");
    // Area, kind and remark are set besides code and name, each to a value that could not be there
    // by default.
    item.ProductArea = QString::fromUtf8("上海");
    item.MtlType = 2;
    item.Remark = QString::fromUtf8("样品");
    // The call goes through the interface by which another window knows the catalogue, and not
    // through the window's own InsertMtl that the test of N-1 uses. It gives nothing back, so the
    // result is read from the table.
    static_cast<shell::GoodsLineReceiver&>(*window).InsertMtl(item, true);
    EXPECT_EQ(Text(QStringLiteral("Select ProductArea From Pub_CJB Where Code='N-2'")), QString::fromUtf8("上海"));
    EXPECT_EQ(Text(QStringLiteral("Select MtlType From Pub_CJB Where Code='N-2'")), QStringLiteral("2"));
    EXPECT_EQ(Text(QStringLiteral("Select Remark From Pub_CJB Where Code='N-2'")), QString::fromUtf8("样品"));
    // The line names no group; it comes from the group chosen in the tree.
    EXPECT_EQ(Text(QStringLiteral("Select GroupID From Pub_CJB Where Code='N-2'")), QStringLiteral("2"));
    EXPECT_TRUE(Codes(window->grdPage()).contains(QStringLiteral("N-2")));
    EXPECT_EQ(session->Ui().ScriptProblems(), QString());
}

// The stock per warehouse shows whole at any window size and after the panes
// were narrowed: no column of the stock grid ends past the grid's edge, where
// a figure would be cut (200 reading 20).
TEST_P(GoodsWindowTest, TheStockPerWarehouseShowsWholeAtAnySize) {
    ASSERT_TRUE(session->Pick(shell::Command::Goods));
    frmGoods* window = testsupport::MainWindowSession::OpenWindowOf<frmGoods>(QStringLiteral("frmGoods"));
    ASSERT_NE(window, nullptr);
    window->treeGroup_NodeClick(window->treeGroup().Nodes().Item(QStringLiteral("1K")));
    GridControl& stock = window->grdProp(goods::kStockTab);
    // Widths and positions are taken from the table view behind the grid, since they are a matter
    // of what is drawn.
    QTableView* view = stock.View();
    ASSERT_NE(view, nullptr);
    struct Size {
        int width;
        int height;
        int tabsPane; // the width the tabs' pane is dragged to; 0 leaves it
    };
    // The sizes are applied one after the other to the same window, so each starts from what the
    // one before left. The last two also squeeze the pane of the tabs.
    for (const Size& c : {Size{1000, 680, 0}, Size{1400, 850, 0}, Size{1000, 680, 120}, Size{820, 600, 60}}) {
        window->resize(c.width, c.height);
        if (c.tabsPane > 0)
            window->State().elcPic->setSizes({c.tabsPane, 900});
        // The new sizes reach the grid through events, so these are worked off before anything is
        // measured.
        QApplication::processEvents();
        const int amount = stock.ColIndex(QStringLiteral("Amount"));
        ASSERT_GE(amount, 0);
        for (int col = 0; col < stock.Cols(); ++col) {
            // Hidden columns take no room on the screen.
            if (view->isColumnHidden(col))
                continue;
            // The right edge of the column, counted from the left edge of the visible area. Up to
            // the width of that area the column shows whole.
            const int right = view->columnViewportPosition(col) + view->columnWidth(col);
            EXPECT_LE(right, view->viewport()->width())
                << "column " << col << " at " << c.width << "x" << c.height << " pane " << c.tabsPane;
        }
    }
    EXPECT_EQ(session->Ui().ScriptProblems(), QString());
}

// Importing a goods library replaces the goods of the window's data: a user
// who lacks either right of user management is refused, whatever the
// window's own rights, and the account set keeps its goods. Allowed, it runs
// unasked and leaves the window to be opened again; with a library open, the
// library takes the file's goods, and never its own.
TEST_P(GoodsWindowTest, ImportingALibraryTakesBothRightsOfUserManagement) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("goods.mtl"));
    ASSERT_TRUE(session->Pick(shell::Command::Goods));
    frmGoods* window = testsupport::MainWindowSession::OpenWindowOf<frmGoods>(QStringLiteral("frmGoods"));
    ASSERT_NE(window, nullptr);
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    window->ProcSaveDBFile(path);
    // The library was written before this change, so the name tells whether the import took place:
    // the changed one means that the account set was left alone.
    Exec(QStringLiteral("Update Pub_CJB Set Name='帐套中改过' Where Code='010001'"));
    // Each of the two rights is refused on its own while the other stays, so lacking one of them
    // has to be enough.
    for (const long refused : {1249L, 1073L}) {
        security::clsPerm perm;
        perm.UserID = security::gPermUserID;
        perm.MsgID = refused;
        perm.PermString = QStringLiteral("XAAAAAAAAAAAAAA");
        security::gDicPerm.insert(perm.Key(), perm);
        session->Ui().AnswerMsgBox(platform::ui::vbOK);
        window->ProcImpMtlFile(path);
        // The entry goes right after the call, so the second round and the allowed import below
        // are not held back by it.
        security::gDicPerm.remove(perm.Key());
        EXPECT_EQ(session->Ui().Messages().back(),
                  QString::fromUtf8("需要有管理员操作权限才能执行此操作，在【文件】-【操作员管理】或【用户管理】可以设置权限管理！"))
            << refused;
        EXPECT_EQ(Text(QStringLiteral("Select Name From Pub_CJB Where Code='010001'")), QString::fromUtf8("帐套中改过"))
            << refused;
    }

    // Takes the connection to read from, because the rest of the test has to tell the library's
    // goods from those of the account set.
    const auto name = [](platform::db::DbGate11& db) {
        const auto rs = db.OpenRs(QStringLiteral("Select Name From Pub_CJB Where Code='010001'"));
        return rs && !rs->Eof() ? rs->Value(0).toString() : QStringLiteral("<none>");
    };
    const QString imported = QString::fromUtf8("导入成功，请退出该界面后，再重新开启！");
    // Exactly one more message than before is expected, the one of success: a question in front of
    // it would make two.
    int messages = int(session->Ui().Messages().size());
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    window->ProcImpMtlFile(path);
    ASSERT_EQ(int(session->Ui().Messages().size()), messages + 1) << session->Ui().Messages().join(u'|').toStdString();
    EXPECT_EQ(session->Ui().Messages().back(), imported);
    EXPECT_EQ(name(*core::gDbAdo), QString::fromUtf8("A4复印纸"));

    const QString other = dir.filePath(QStringLiteral("other.mtl"));
    // From here on three names are in play: the first library has the paper's original name, the
    // second 另一个库 and the account set 帐套中的. Whichever is read back tells where it came from.
    Exec(QStringLiteral("Update Pub_CJB Set Name='另一个库' Where Code='010001'"));
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    window->ProcSaveDBFile(other);
    Exec(QStringLiteral("Update Pub_CJB Set Name='帐套中的' Where Code='010001'"));
    window->ProcOpenDBFile(path);
    ASSERT_NE(window->Database(), core::gDbAdo.get());
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    window->ProcImpMtlFile(other);
    EXPECT_EQ(session->Ui().Messages().back(), imported);
    // The open library has taken the name from the other file, and the account set below it has
    // kept its own.
    EXPECT_EQ(name(*window->Database()), QString::fromUtf8("另一个库"));
    EXPECT_EQ(name(*core::gDbAdo), QString::fromUtf8("帐套中的")) << "the account set is not the target";

    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    // The file asked for is the library that the window has open; the message says so, and the
    // goods stay as they were.
    window->ProcImpMtlFile(path);
    EXPECT_EQ(session->Ui().Messages().back(),
              QString::fromUtf8("导入失败，商品资料未变！\r不能导入当前打开的商品库文件！"));
    EXPECT_EQ(name(*window->Database()), QString::fromUtf8("另一个库"));

    // A file that is not there, or does not open as a library, ends the
    // import without a word; the one that did not open is in the log.
    const QString broken = dir.filePath(QStringLiteral("broken.mtl"));
    // The file exists but holds plain text, so it passes a check for existence and fails when it
    // is opened as a database.
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("no library");
    file.close();
    const QString logPath = session->Folder().Path() + QStringLiteral("/Log/ErrorOper.log");
    const auto logged = [&logPath](const QString& what) {
        QFile log(logPath);
        return log.open(QIODevice::ReadOnly) ? platform::sys::DecodeText(log.readAll()).count(what) : 0;
    };
    // The import refused above may have been logged, so the count starts from here.
    const qsizetype importsLogged = logged(QStringLiteral("ProcImpMtlFile"));
    messages = int(session->Ui().Messages().size());
    window->ProcImpMtlFile(dir.filePath(QStringLiteral("missing.mtl")));
    window->ProcImpMtlFile(broken);
    EXPECT_EQ(int(session->Ui().Messages().size()), messages) << session->Ui().Messages().join(u'|').toStdString();
    // One entry for two calls: the missing file leaves no trace, the one that would not open does.
    EXPECT_EQ(logged(QStringLiteral("ProcImpMtlFile")), importsLogged + 1);
    EXPECT_EQ(name(*window->Database()), QString::fromUtf8("另一个库"));

    // Opening it changes nothing either: the window stays on the library it
    // had, under its own title.
    const QString title = window->windowTitle();
    // The connection itself is compared, so a library that was closed and opened again would be
    // noticed too.
    platform::db::DbGate11* before = window->Database();
    window->ProcOpenDBFile(broken);
    EXPECT_EQ(window->Database(), before);
    EXPECT_EQ(window->windowTitle(), title);
    EXPECT_EQ(int(session->Ui().Messages().size()), messages);
    // The opening that succeeded earlier in this test wrote nothing under this name, so the one
    // entry belongs to the broken file.
    EXPECT_EQ(logged(QStringLiteral("ProcOpenDBFile")), 1);
    EXPECT_EQ(session->Ui().ScriptProblems(), QString());
}


// A check-box column of the goods grid stores what the tick shows, each way;
// ticked by Space, the goods' flag follows in the database.
TEST_P(GoodsWindowTest, TickingACheckBoxColumnStoresTheTick) {
    // The column is added to the stored layout of the goods grid, with the check box as its kind
    // of editor, because the grid is built from that layout.
    ASSERT_TRUE(core::gDbSys->ExecSql(QStringLiteral(
        "Insert Into GridDisp (GridType, OrderNo, [Key], Name, Caption, Width, DataType, Alignment, IsHidden, EditType, "
        "SqlNo, SQLFlag) Values (4, 14, 'AgioFlag', '打折', '打折', 700, 11, 4, 0, 'tpCheck', 0, 0)")));
    // The clean-up sits in a destructor so that it also runs when a fatal check leaves the test
    // early. Without it the column would stay in the layout that other tests open the window on.
    struct DropColumn {
        ~DropColumn() {
            core::gDbSys->ExecSql(QStringLiteral("Delete From GridDisp Where GridType=4 And [Key]='AgioFlag'"));
            grid::DropGridDisp(goods::kGoodsGridType);
        }
    } dropColumn;
    // The layout is kept in a cache, which has to be dropped before the window opens or the new
    // column would not be seen.
    grid::DropGridDisp(goods::kGoodsGridType);
    // The flag starts as set, so the first press of the key has to clear it.
    Exec(QStringLiteral("Update Pub_CJB Set AgioFlag=1 Where Code='010001'"));
    ASSERT_TRUE(session->Pick(shell::Command::Goods));
    frmGoods* window = testsupport::MainWindowSession::OpenWindowOf<frmGoods>(QStringLiteral("frmGoods"));
    ASSERT_NE(window, nullptr);
    window->treeGroup_NodeClick(window->treeGroup().Nodes().Item(QStringLiteral("1K")));
    GridControl& goods = window->grdPage();
    const int row = RowOf(goods, "Code", QStringLiteral("010001"));
    const int col = goods.ColIndex(QStringLiteral("AgioFlag"));
    ASSERT_GE(row, goods.FixedRows());
    ASSERT_GE(col, 0);
    // The grid gives 1 for a ticked cell and 2 for an unticked one, while the table holds 1 and 0.
    ASSERT_EQ(goods.CellChecked(row, col), 1);
    goods.Select(row, col);
    // Both ways are tried: the first press shows 2 and stores 0, the second shows 1 and stores 1.
    for (const auto& [shown, stored] : {std::pair{2, "0"}, std::pair{1, "1"}}) {
        QTest::keyClick(goods.View(), Qt::Key_Space);
        EXPECT_EQ(goods.CellChecked(row, col), shown);
        EXPECT_EQ(Text(QStringLiteral("Select AgioFlag From Pub_CJB Where Code='010001'")), QString::fromLatin1(stored));
    }
}

} // namespace

} // namespace goodswindowtests
