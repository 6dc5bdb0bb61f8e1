// The totals row under the consumption lines and the room's discount on new
// consumption, through the real main window, its board and the editor the
// board opens: stored lines count in the totals row, typing a quantity or a
// price moves it, and goods picked for a discounted stay take its discount.
#include "FrontDeskBoardFixture.h"
#include "billeditor/dlgOrder.h"
#include "bills/BillText.h"
#include "bills/clsMtl.h"
#include "core/Connections.h"
#include "frontdesk/frmHotel.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridControl.h"
#include "platform/tree/TreeView.h"
#include "security/UserPermissions.h"
#include "security/clsPerm.h"
#include "shell/frmMain.h"
#include "startup/AccountSetParameters.h"
#include "startup/NewAccountSetData.h"
#include "support/mainwindow/MainWindowOnEngines.h"

#include <QAction>
#include <QCheckBox>
#include <QToolBar>

namespace consumptiontotals {
namespace {

using testsupport::MainWindowSession;

dlgOrder& Editor(QDialog& dialog) { return dynamic_cast<dlgOrder&>(dialog); }

// What the totals grid shows under the line grid's column: the cell of each
// of its rows that shows anything, joined by "|" (one totals row: one value).
QString Total(dlgOrder& editor, const char* key) {
    platform::grid::GridControl& sums = editor.grdSum();
    const int col = editor.grdPage().ColIndex(QString::fromLatin1(key));
    if (col < 0)
        return QStringLiteral("<no column>");
    QStringList shown;
    for (int row = 0; row < sums.Rows(); ++row) {
        bool any = false;
        for (int c = 0; c < sums.Cols(); ++c)
            any = any || !sums.TextMatrix(row, c).isEmpty();
        if (any)
            shown << sums.TextMatrix(row, col);
    }
    return shown.join(QLatin1Char('|'));
}

// A cell of the line grid typed into through its cell editor, ended as the
// user ends it.
void Type(dlgOrder& editor, int row, const char* key, const QString& text) {
    platform::grid::GridControl& grid = editor.grdPage();
    const int col = grid.ColIndex(QString::fromLatin1(key));
    ASSERT_GT(col, 0) << key;
    grid.Select(row, col);
    grid.EditCell();
    ASSERT_NE(grid.EditWindow(), nullptr) << key << " takes typing";
    grid.SetEditText(text);
    grid.FinishEditing();
}

// The first line grid row without goods.
int EntryRow(dlgOrder& editor) {
    platform::grid::GridControl& grid = editor.grdPage();
    const int col = grid.ColIndex(QStringLiteral("CLCode"));
    int row = grid.FixedRows();
    while (row < grid.Rows() && !grid.TextMatrix(row, col).isEmpty())
        ++row;
    return row;
}

class ConsumptionTotals : public frontdesktests::FrontDeskBoardFixture {
protected:
    // Room 101 (200 a day) opened for a guest: its stay holds the room fee line.
    QString OpenRoom101(frmHotel& board) {
        Choose(board, QStringLiteral("101"));
        session->OnNextModal([](QDialog& dialog) {
            dlgOrder& editor = Editor(dialog);
            editor.HotelUI().chkRelOper->setChecked(false);
            editor.tbrTop_ButtonClick(QStringLiteral("OK"));
        });
        Click(board, QStringLiteral("cmd1162"));
        return Value(QStringLiteral("Select BillCode From Hotel Where Code='101'"));
    }
};

// Lines read back from the stay show their amounts and count in the totals
// row, on the consumption screen and at checkout alike.
TEST_P(ConsumptionTotals, StoredLinesCountInTheTotalsRow) {
    ASSERT_TRUE(Started());
    frmHotel* board = OpenBoard(21);
    ASSERT_NE(board, nullptr);
    const QString stay = OpenRoom101(*board);
    ASSERT_FALSE(stay.isEmpty()) << session->Ui().Messages().join('|').toStdString();
    Choose(*board, QStringLiteral("101"));
    session->OnNextModal([](QDialog& dialog) {
        dlgOrder& editor = Editor(dialog);
        const int row = EntryRow(editor);
        Type(editor, row, "CLCode", QStringLiteral("C2103"));
        Type(editor, row, "Amount", QStringLiteral("3"));
        editor.tbrTop_ButtonClick(QStringLiteral("OK"));
    });
    Click(*board, QStringLiteral("cmd1164"));
    ASSERT_EQ(Value(QStringLiteral("Select Sum(SumP) From Hotel_XFMX Where BillCode='%1'").arg(stay)),
              QStringLiteral("230"));

    for (const char* command : {"cmd1164", "cmd1166"}) {
        board->Reload();
        Choose(*board, QStringLiteral("101"));
        QStringList amounts;
        QString total;
        session->OnNextModal([&](QDialog& dialog) {
            dlgOrder& editor = Editor(dialog);
            platform::grid::GridControl& grid = editor.grdPage();
            const int col = grid.ColIndex(QStringLiteral("SumP"));
            for (int row = grid.FixedRows(); col > 0 && row < grid.Rows(); ++row)
                if (grid.RowData(row).value<clsMtlPtr>())
                    amounts << grid.TextMatrix(row, col);
            total = Total(editor, "SumP");
            dialog.reject();
        });
        Click(*board, QString::fromLatin1(command));
        EXPECT_EQ(amounts, (QStringList{"200", "30"})) << command;
        EXPECT_EQ(total, QStringLiteral("230")) << command;
    }

    // Returning the stored beers: the counter line nets them in the totals row.
    security::clsPerm right;
    right.UserID = security::gPermUserID;
    right.MsgID = 1164;
    right.PermString = QStringLiteral("AAAAAAAAAAXXXXX");
    security::gDicPerm.insert(right.Key(), right);
    board->Reload();
    Choose(*board, QStringLiteral("101"));
    QString returned;
    session->OnNextModal([&returned](QDialog& dialog) {
        dlgOrder& editor = Editor(dialog);
        platform::grid::GridControl& grid = editor.grdPage();
        grid.Select(grid.FindRow(QStringLiteral("C2103"), -1, grid.ColIndex(QStringLiteral("CLCode"))), 1);
        for (QAction* action : editor.tbrRelOper().actions())
            if (action->objectName() == QStringLiteral("relAddLike"))
                action->trigger();
        returned = Total(editor, "SumP");
        dialog.reject();
    });
    Click(*board, QStringLiteral("cmd1164"));
    EXPECT_EQ(returned, QStringLiteral("200")) << session->Ui().Messages().join('|').toStdString();
}

// Each quantity or price typed moves the totals row at once, on a line
// already stored as on a new one.
TEST_P(ConsumptionTotals, TypingALinesQuantityOrPriceMovesTheTotalsRow) {
    ASSERT_TRUE(Started());
    frmHotel* board = OpenBoard(21);
    ASSERT_NE(board, nullptr);
    ASSERT_FALSE(OpenRoom101(*board).isEmpty()) << session->Ui().Messages().join('|').toStdString();
    // Two beers at 10 stored beside the room's 200.
    Choose(*board, QStringLiteral("101"));
    session->OnNextModal([](QDialog& dialog) {
        dlgOrder& editor = Editor(dialog);
        const int row = EntryRow(editor);
        Type(editor, row, "CLCode", QStringLiteral("C2103"));
        Type(editor, row, "Amount", QStringLiteral("2"));
        editor.tbrTop_ButtonClick(QStringLiteral("OK"));
    });
    Click(*board, QStringLiteral("cmd1164"));

    struct Step {
        bool stored;        // on the stored beers, or on the new line
        const char* key;
        const char* text;
        const char* amount; // the totals row's quantity afterwards
        const char* sum;    // and its amount
    };
    const Step steps[] = {
        {true, "Amount", "3", "4", "230"},
        {false, "CLCode", "C2104", "5", "235"}, // water at 5
        {false, "Amount", "4", "8", "250"},
        {false, "Price", "6", "8", "254"},
        {true, "Amount", "1", "6", "234"},
    };
    board->Reload();
    Choose(*board, QStringLiteral("101"));
    session->OnNextModal([&steps](QDialog& dialog) {
        dlgOrder& editor = Editor(dialog);
        platform::grid::GridControl& grid = editor.grdPage();
        const int beers = grid.FindRow(QStringLiteral("C2103"), -1, grid.ColIndex(QStringLiteral("CLCode")));
        ASSERT_GT(beers, 0);
        const int entry = EntryRow(editor);
        for (const Step& s : steps) {
            Type(editor, s.stored ? beers : entry, s.key, QString::fromLatin1(s.text));
            EXPECT_EQ(Total(editor, "Amount"), QString::fromLatin1(s.amount)) << s.key << " " << s.text;
            EXPECT_EQ(Total(editor, "SumP"), QString::fromLatin1(s.sum)) << s.key << " " << s.text;
        }
        dialog.reject();
    });
    Click(*board, QStringLiteral("cmd1164"));
}

// A stay opened at a discount: goods picked on its consumption screen are
// charged at that discount.
TEST_P(ConsumptionTotals, GoodsPickedForADiscountedStayTakeItsDiscount) {
    ASSERT_TRUE(Started());
    frmHotel* board = OpenBoard(21);
    ASSERT_NE(board, nullptr);
    const QString stay = OpenRoom101(*board);
    ASSERT_FALSE(stay.isEmpty()) << session->Ui().Messages().join('|').toStdString();
    ASSERT_TRUE(core::gDbAdo->ExecSql(QStringLiteral("Update Hotel_BKKD Set Agio=0.8 Where BillCode='%1'").arg(stay)));
    ASSERT_TRUE(core::gDbAdo->ExecSql("Insert Into Pub_CJB (Code, Name, GroupID, Unit, SalePrice) "
                                      "Values ('D-001', '果盘', 1, '份', 50)"));
    board->Reload();
    Choose(*board, QStringLiteral("101"));
    session->OnNextModal([](QDialog& dialog) {
        dlgOrder& editor = Editor(dialog);
        platform::tree::TreeView& tree = *editor.HotelUI().treeNavigate;
        // The fruit plate is picked from its group.
        platform::tree::Node group;
        auto nodes = tree.Nodes();
        for (int i = 1; i <= nodes.Count(); ++i)
            if (nodes.Item(i).Text() == QStringLiteral("01|办公用品"))
                group = nodes.Item(i);
        ASSERT_FALSE(group.IsNothing());
        group.SetExpanded(true);
        platform::tree::Node plate;
        for (platform::tree::Node child = group.Child(); !child.IsNothing(); child = child.Next())
            if (child.Text().contains(QStringLiteral("果盘")))
                plate = child;
        ASSERT_FALSE(plate.IsNothing());
        tree.SetSelectedItem(plate);
        emit tree.DblClick();
        editor.tbrTop_ButtonClick(QStringLiteral("OK"));
    });
    Click(*board, QStringLiteral("cmd1164"));
    EXPECT_EQ(Value(QStringLiteral("Select Agio From Hotel_XFMX Where BillCode='%1' And CLCode='D-001'").arg(stay)),
              QStringLiteral("0.8"))
        << session->Ui().Messages().join('|').toStdString();
    EXPECT_EQ(Value(QStringLiteral("Select SumP From Hotel_XFMX Where BillCode='%1' And CLCode='D-001'").arg(stay)),
              QStringLiteral("40"));
}

// The goods of a group come in the goods list's order (by code), not in the
// order they were entered.
TEST_P(ConsumptionTotals, TheGoodsOfAGroupComeInTheGoodsListsOrder) {
    ASSERT_TRUE(Started());
    frmHotel* board = OpenBoard(21);
    ASSERT_NE(board, nullptr);
    const QString stay = OpenRoom101(*board);
    ASSERT_FALSE(stay.isEmpty()) << session->Ui().Messages().join('|').toStdString();
    ASSERT_TRUE(core::gDbAdo->ExecSql("Insert Into Pub_CJB (Code, Name, GroupID, Unit, SalePrice) "
                                      "Values ('Z-009', '后录入的茶', 1, '份', 20)"));
    ASSERT_TRUE(core::gDbAdo->ExecSql("Insert Into Pub_CJB (Code, Name, GroupID, Unit, SalePrice) "
                                      "Values ('A-001', '先列出的果盘', 1, '份', 50)"));
    board->Reload();
    Choose(*board, QStringLiteral("101"));
    QStringList shown;
    session->OnNextModal([&shown](QDialog& dialog) {
        dlgOrder& editor = Editor(dialog);
        platform::tree::TreeView& tree = *editor.HotelUI().treeNavigate;
        platform::tree::Node group;
        auto nodes = tree.Nodes();
        for (int i = 1; i <= nodes.Count(); ++i)
            if (nodes.Item(i).Text() == QStringLiteral("01|办公用品"))
                group = nodes.Item(i);
        ASSERT_FALSE(group.IsNothing());
        group.SetExpanded(true);
        for (platform::tree::Node child = group.Child(); !child.IsNothing(); child = child.Next())
            shown << child.Text();
        dialog.reject();
    });
    Click(*board, QStringLiteral("cmd1164"));
    const qsizetype first = shown.indexOf(QRegularExpression(QStringLiteral(".*先列出的果盘.*")));
    const qsizetype later = shown.indexOf(QRegularExpression(QStringLiteral(".*后录入的茶.*")));
    ASSERT_GE(first, 0) << shown.join('|').toStdString();
    ASSERT_GE(later, 0) << shown.join('|').toStdString();
    EXPECT_LT(first, later) << shown.join('|').toStdString();
}

QV_ON_BOTH_ENGINES(Engines, ConsumptionTotals);

} // namespace
} // namespace consumptiontotals
