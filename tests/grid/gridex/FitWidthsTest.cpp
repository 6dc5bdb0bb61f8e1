#include "GridExFixture.h"

#include "grid/GridDispCache.h"
#include "grid/mdlGridExFitWidths.h"
#include "grid/mdlGridExLoad.h"
#include "grid/mdlGridExPaged.h"
#include "grid/mdlGridExSetup.h"
#include "grid/mdlGridExStyleFiles.h"

#include "core/Connections.h"
#include "core/mdlReg.h"
#include "platform/grid/GridGeometry.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QTableView>

using platform::grid::GridControl;
using platform::grid::TwipsPerPixel;

namespace gridextests {

// A contract list as shipped: its stored widths were made for another font
// and cut the values and captions of today's data.
class FitWidthsTest : public GridExTest {
protected:
    void SetUp() override {
        GridExTest::SetUp();
        mRegistry = std::make_unique<testsupport::ScopedEnv>("QV_REGISTRY_DIR", mDir.filePath(QStringLiteral("reg")));
        mdlReg::ResetRegState();
        ExecSys({"INSERT INTO GridList (GridType, SoftID, FixRows) VALUES (301, 4, 1)",
                 "INSERT INTO GridDisp (GridType, OrderNo, [Key], Caption, Width, DataType) VALUES "
                 "(301, 1, 'Code', '合同编号', 600, 8)",
                 "INSERT INTO GridDisp (GridType, OrderNo, [Key], Caption, Width, DataType) VALUES "
                 "(301, 2, 'CheckFlag', '审核状态', 450, 8)",
                 "INSERT INTO GridDisp (GridType, OrderNo, [Key], Caption, Width, DataType, Format) VALUES "
                 "(301, 3, 'TotalPrice', '金额', 600, 5, '#,##0.00')",
                 "INSERT INTO GridDisp (GridType, OrderNo, [Key], Caption, Width, DataType) VALUES "
                 "(301, 4, 'Remark', '备注', 4000, 8)",
                 "INSERT INTO GridDisp (GridType, OrderNo, [Key], Caption, Width, DataType, IsHidden) VALUES "
                 "(301, 5, 'Secret', '内部', 300, 8, 1)"});
        ExecAdo({"CREATE TABLE HTB (ID int, Code varchar(30), CheckFlag varchar(10), TotalPrice float, "
                 "Remark varchar(50), Secret varchar(50))",
                 "INSERT INTO HTB VALUES (1, 'HT20261216001', '已审核', 1260000, '短', "
                 "'a very long text nobody is meant to see')",
                 "INSERT INTO HTB VALUES (2, 'HT1', '', 80, '', '')"});
        mdlGridEx::InitGridDispFromDB("4");
    }
    void TearDown() override {
        mdlReg::ResetRegState();
        mRegistry.reset();
        GridExTest::TearDown();
    }

    // The width (twips) the text needs in the grid's font, without margins.
    static int TextTwips(const GridControl& grid, const QString& text) {
        return QFontMetrics(grid.View()->font()).horizontalAdvance(text) * TwipsPerPixel;
    }
    // The text a cell shows (formatted).
    static QString Shown(const GridControl& grid, int row, int col) {
        return grid.View()->model()->index(row, col).data().toString();
    }
    void LoadList(GridControl& grid) {
        mdlGridEx::InitGridByType(grid, 301, true, 0);
        mdlGridEx::LoadGridBySQL(grid, *core::gDbAdo, "Select * From HTB Order By ID", true, 0, false);
    }
    // Drags the right edge of the column by `pixels`, as a user does.
    static void DragEdge(GridControl& grid, int col, int pixels) {
        const QPoint onGrid(grid.ColPos(col + 1) / TwipsPerPixel - 1, grid.RowPos(0) / TwipsPerPixel + 2);
        QWidget* strip = grid.childAt(onGrid);
        ASSERT_NE(strip, nullptr);
        const QPoint edge = strip->mapFrom(&grid, onGrid);
        auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
            QMouseEvent event(type, at, strip->mapToGlobal(at),
                              type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
            QApplication::sendEvent(strip, &event);
        };
        send(QEvent::MouseButtonPress, edge, Qt::LeftButton);
        send(QEvent::MouseMove, edge + QPoint(pixels, 0), Qt::LeftButton);
        send(QEvent::MouseButtonRelease, edge + QPoint(pixels, 0), Qt::NoButton);
    }

    std::unique_ptr<testsupport::ScopedEnv> mRegistry;
};

// The first load widens each shown column to its caption and widest value
// as drawn (the amount with its thousands separators); a column already wide
// enough, a hidden one, and the widths after a later load are left alone.
TEST_F(FitWidthsTest, FirstLoadFitsCaptionsAndValues) {
    GridControl grid;
    LoadList(grid);
    ASSERT_EQ(grid.Rows(), 3);
    const int code = grid.ColIndex("Code");
    const int check = grid.ColIndex("CheckFlag");
    const int money = grid.ColIndex("TotalPrice");
    ASSERT_EQ(Shown(grid, 1, money), QStringLiteral("1,260,000.00"));
    const struct {
        int col;
        QString widest;
    } cases[] = {{code, "HT20261216001"}, {check, "审核状态"}, {money, "1,260,000.00"}};
    for (const auto& c : cases)
        EXPECT_GT(grid.ColWidth(c.col), TextTwips(grid, c.widest)) << c.widest.toStdString();
    EXPECT_EQ(grid.ColWidth(grid.ColIndex("Remark")), 4000) << "a wide column is never narrowed";
    EXPECT_EQ(grid.ColWidth(grid.ColIndex("Secret")), 300) << "a hidden column keeps its width";

    // Later loads leave the widths as the first one made them.
    const int codeWidth = grid.ColWidth(code);
    ExecAdo({"INSERT INTO HTB VALUES (3, 'HT2026121600000000000099', '', 1, '', '')"});
    mdlGridEx::LoadGridBySQL(grid, *core::gDbAdo, "Select * From HTB Order By ID", true, 0, false);
    EXPECT_EQ(grid.ColWidth(code), codeWidth);

    // A set-up without rows fits the captions and waits for the rows.
    GridControl empty;
    mdlGridEx::InitGridByType(empty, 301, true, 0);
    mdlGridEx::LoadGridBySQL(empty, *core::gDbAdo, "Select * From HTB Where ID = 0", true, 0, false);
    EXPECT_GT(empty.ColWidth(check), TextTwips(empty, "审核状态"));
    EXPECT_LT(empty.ColWidth(code), TextTwips(empty, "HT20261216001")) << "only the caption counts without rows";
    mdlGridEx::LoadGridBySQL(empty, *core::gDbAdo, "Select * From HTB Order By ID", true, 0, false);
    EXPECT_GT(empty.ColWidth(code), TextTwips(empty, "HT2026121600000000000099")) << "the first rows still fit";
}

// Analyses load through the paged loader: the total row's sum fits too.
TEST_F(FitWidthsTest, PagedLoadFitsTheTotalRow) {
    ExecAdo({"INSERT INTO HTB VALUES (3, 'HT2', '', 9999999, '', '')"});
    GridControl grid;
    mdlGridEx::InitGridByType(grid, 301, true, 0);
    auto rs = OpenAdo("Select * From HTB Order By ID");
    mdlGridEx::LoadGridByRsSum(grid, *rs, false, true, true, 0, 0, 0);
    const int money = grid.ColIndex("TotalPrice");
    const int total = grid.Rows() - 1;
    ASSERT_EQ(Shown(grid, total, money), QStringLiteral("11,260,079.00"));
    EXPECT_GT(grid.ColWidth(money), TextTwips(grid, Shown(grid, total, money)));
}

// Widths the user set win: a column dragged in an earlier run (stored when
// the widths are saved) and every column of a type a style file brought.
TEST_F(FitWidthsTest, WidthsTheUserSetAreKept) {
    {
        GridControl grid;
        LoadList(grid);
        grid.resize(900, 300);
        grid.show();
        QApplication::processEvents();
        const int code = grid.ColIndex("Code");
        DragEdge(grid, code, -grid.ColWidth(code) / TwipsPerPixel + 30);
        ASSERT_EQ(grid.ColWidth(code), 30 * TwipsPerPixel);
        mdlGridEx::SaveGridColWidth(&grid, 301);
    }
    EXPECT_EQ(mdlGridEx::UserColWidthKeys(301), QStringList{"code"});
    GridControl again;
    LoadList(again);
    EXPECT_EQ(again.ColWidth(again.ColIndex("Code")), 30 * TwipsPerPixel) << "the user's narrow column stays";
    EXPECT_GT(again.ColWidth(again.ColIndex("CheckFlag")), TextTwips(again, "审核状态")) << "the others still fit";

    // A style file stored a narrow caption column.
    ExecSys({"Update GridDisp Set Width = 450 Where GridType = 301 And [Key] = 'CheckFlag'"});
    grid::DropGridDisp(301);
    mdlGridEx::MarkAllColWidthsSet(301);
    GridControl styled;
    LoadList(styled);
    EXPECT_EQ(styled.ColWidth(styled.ColIndex("CheckFlag")), 450) << "a style's widths are taken as they are";
}

} // namespace gridextests
