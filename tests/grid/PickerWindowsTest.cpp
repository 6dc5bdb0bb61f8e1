/*
 * Plays the user in the goods picker dialogs of the demo form and checks where a popup lands next
 * to a grid cell. The fixture puts one group with two goods into the database and installs the
 * goods line services. The form tests then press a cell button, finish an edit or enter a code,
 * and the callback given to PlayDialogs works each dialog that opens. The placement test needs no
 * form, just a bare grid and a plain widget.
 */
#include "GridTestFixture.h"

#include "grid/PopupPlacement.h"
#include "bills/GoodsLineWiring.h"
#include "bills/frmGridDemo.h"
#include "grid/GridCopyRows.h"
#include "grid/popBillCode.h"
#include "grid/popParms.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>

namespace pickerwindowstests {

using platform::grid::GridControl;

namespace {

class PickerWindowsTest : public GridDbTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first here and last in TearDown, because the statements below
        // already need the connection that Ado() returns.
        GridDbTest::SetUp();
        for (const char* table : {"Pub_CJGroup", "Pub_CJB", "JXC_CK", "JXC_CKCJB"})
            Exec(Ado(), QStringLiteral("Delete From %1").arg(QString::fromLatin1(table)));
        Exec(Ado(), QStringLiteral("Insert Into Pub_CJGroup (ID, ParentID, Name, OrderNo) Values (2, 0, '五金', 1)"));
        Exec(Ado(), QStringLiteral("Insert Into Pub_CJB (Code, Name, Unit, SalePrice, GroupID) Values ('A100', '螺母', '个', 2.5, 2)"));
        Exec(Ado(), QStringLiteral("Insert Into Pub_CJB (Code, Name, Unit, SalePrice, GroupID) Values ('B200', '螺丝', '盒', 8, 2)"));
        bills::InstallGoodsLineServices();
    }
    void TearDown() override
    {
        grid::ResetGoodsLineServices();
        GridDbTest::TearDown();
    }

    // Joins the five cells with bars, so a filled row reads like "B200|螺丝|盒|1|8" and an emptied
    // one is just the four bars.
    QString Line(const frmGridDemo& demo, int row) const
    {
        QStringList cells;
        const GridControl& grid = demo.grdLines();
        for (const char* key : {"CLCode", "CLName", "Unit", "Amount", "Price"})
            cells << grid.TextMatrix(row, grid.ColIndex(QString::fromLatin1(key)));
        return cells.join('|');
    }
};

} // namespace

TEST_F(PickerWindowsTest, DemoLineFilledFromThePickerAndEmptiedByNull)
{
    frmGridDemo demo;
    // The showing number starts at 0: the first dialog picks an item, the later one presses Null.
    // A dialog of another class makes the reference cast throw, so the wrong window cannot pass
    // unnoticed.
    PlayDialogs([](QDialog& dialog, int showing) {
        auto& picker = dynamic_cast<popParms&>(dialog);
        if (showing == 0) {
            // The key is the ID of the group inserted in SetUp, 2, followed by a K.
            picker.GroupClick(QStringLiteral("2K"));
            picker.grdPage().SetRow(2);
            picker.KeyPress(13);
        } else {
            picker.ToolbarClick(QStringLiteral("Null"));
        }
    });
    demo.CellButtonClick(1, demo.grdLines().ColIndex(QStringLiteral("CLCode")));
    // Code, name, unit and the price 8 come from the goods table; the amount 1 is not stored there
    // and is filled in along with them.
    EXPECT_EQ(Line(demo, 1), QStringLiteral("B200|螺丝|盒|1|8"));
    demo.CellButtonClick(1, demo.grdLines().ColIndex(QStringLiteral("CLCode")));
    EXPECT_EQ(Line(demo, 1), "||||");
}

TEST_F(PickerWindowsTest, DemoUnknownCodeOpensTheGoodsList)
{
    frmGridDemo demo;
    PlayDialogs([](QDialog& dialog, int) {
        auto& list = dynamic_cast<popBillCode&>(dialog);
        list.grdPage().SetRow(list.grdPage().FixedRows());
        list.KeyPress(13);
    });
    GridControl& grid = demo.grdLines();
    // The typed character occurs in both goods names, so the text alone cannot decide; the
    // callback takes the first data row, which is A100.
    grid.SetTextMatrix(2, grid.ColIndex(QStringLiteral("CLCode")), QStringLiteral("螺"));
    demo.AfterEdit(2, grid.ColIndex(QStringLiteral("CLCode")));
    EXPECT_EQ(Line(demo, 2), QStringLiteral("A100|螺母|个|1|2.5"));

    demo.txtGoodsCode().setText(QStringLiteral("b2"));
    demo.GoodsCodeEntered();
    EXPECT_EQ(demo.txtGoodsCode().text(), "B200");
    // One showing comes from the edited cell and one from the entered code.
    EXPECT_EQ(Showings(), 2);
}

TEST_F(PickerWindowsTest, PopupOpensUnderTheCellOrAboveItNearTheScreenBottom)
{
    const int screenHeight = QGuiApplication::primaryScreen()->geometry().height();
    GridControl grid;
    BuildGrid(grid, {"Code"}, {{"a"}, {"b"}, {"c"}, {"d"}, {"e"}, {"f"}, {"g"}, {"h"}});
    grid.resize(300, 300);
    grid.show();
    QWidget popup;
    popup.resize(200, 60);

    grid.move(0, 0);
    grid.Select(1, 1);
    mdlGridEx::SetPopFormPos(grid, popup);
    // Grid positions are in twips, 15 to the pixel, while the popup's are in pixels. The offset of
    // 70 twips is 4.67 pixels, hence the 5 with a tolerance of 1.
    const QPoint cellBottom = grid.mapToGlobal(QPoint(0, (grid.RowPos(1) + grid.RowHeight(1)) / 15));
    EXPECT_NEAR(popup.y(), cellBottom.y() + 5, 1) << "below the cell, 70 twips lower";
    EXPECT_NEAR(popup.x(), grid.mapToGlobal(QPoint(grid.ColPos(1) / 15, 0)).x(), 1);

    // The grid is 300 pixels high, so its lower half now hangs below the screen and row 6 has no
    // room for the popup beneath it.
    grid.move(0, screenHeight - 150);
    grid.Select(6, 1);
    mdlGridEx::SetPopFormPos(grid, popup);
    const QPoint cellTop = grid.mapToGlobal(QPoint(0, grid.RowPos(6) / 15));
    EXPECT_NEAR(popup.y() + popup.height(), cellTop.y() + 5, 1) << "above the cell";

    // Taller than the room between the grid's top and the cell: below after all.
    popup.resize(200, 200);
    grid.Select(1, 1);
    mdlGridEx::SetPopFormPos(grid, popup);
    const QPoint firstBottom = grid.mapToGlobal(QPoint(0, (grid.RowPos(1) + grid.RowHeight(1)) / 15));
    EXPECT_NEAR(popup.y(), firstBottom.y() + 5, 1) << "below the cell, past the screen's bottom";
}

} // namespace pickerwindowstests
