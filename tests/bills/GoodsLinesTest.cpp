/*
 * Follows goods lines from the goods master into grid rows and back, on a file and on the
 * PostgreSQL test server. The fixture leaves two known goods in the master; the tests look them up
 * by code or barcode, load stored lines into a grid, and reach the line object behind a row
 * through LineOfRow. Copying rows and editing the trial bill also need InstallGoodsLineServices to
 * be called first, and the fixture resets those services before and after each test.
 */
#include "bills/GoodsLineWiring.h"
#include "bills/clsMtl.h"
#include "bills/mdlMtl.h"
#include "core/Connections.h"
#include "grid/GridCopyRows.h"
#include "grid/frmGridDemo.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/MsgBoxStyle.h"
#include "platform/ui/ScriptedUi.h"
#include "support/PgTestDatabase.h"
#include "support/PgTestServer.h"
#include "support/TestProgramFolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using platform::grid::GridControl;

namespace {

// The template account set as core::gDbAdo, as the file (parameter 0) or on
// the PostgreSQL test server (1), with two goods: A100 (the master has no
// tax rate, so net = gross) and B200.
class GoodsLinesTest : public ::testing::TestWithParam<long> {
protected:
    void SetUp() override
    {
        core::ResetConnections();
        grid::ResetGoodsLineServices();
        ASSERT_TRUE(folder.IsValid()) << folder.ErrorText().toStdString();
        ASSERT_TRUE(QDir(folder.Path()).mkpath(QStringLiteral("Log")));
        auto db = std::make_unique<platform::db::DbGate11>();
        // The skip returns from SetUp before core::gDbAdo is set, and the test body then does not
        // run.
        if (GetParam() == 1) {
            QV_SKIP_WITHOUT_PG_SERVER();
            serverDb = std::make_unique<testsupport::PgTestDatabase>(QStringLiteral("qvtmp"));
            ASSERT_TRUE(serverDb->IsReady()) << serverDb->ErrorText().toStdString();
            db->DBType = 1;
            db->DataSource = serverDb->Server().DataSource();
            db->DBName = serverDb->Name();
            db->UserID = serverDb->Server().user;
        } else {
            db->DBType = 0;
            db->DataSource = folder.DataFile(QStringLiteral("qvtmp.sys"));
        }
        ASSERT_TRUE(db->OpenDB()) << db->ErrorText().toStdString();
        // Has to come before the first Exec, which runs its statement through this global.
        core::gDbAdo = std::move(db);
        Exec("Delete From Pub_CJB");
        // A100 has a barcode and a type, B200 has neither. The IDs 7 and 8 let a test tell a goods
        // ID from a line ID, which is 0 for a new line.
        Exec("Insert Into Pub_CJB (ID, Code, Name, Unit, XHType, SalePrice, BarCode) "
             "Values (7, 'A100', '螺母', '个', 'M8', 2.5, '690100')");
        Exec("Insert Into Pub_CJB (ID, Code, Name, Unit, SalePrice) Values (8, 'B200', '螺丝', '盒', 8)");
    }

    void TearDown() override
    {
        grid::ResetGoodsLineServices();
        core::ResetConnections(); // before the server database is dropped
        serverDb.reset();
    }

    void Exec(const char* sql)
    {
        ASSERT_TRUE(core::gDbAdo->ExecSql(QString::fromUtf8(sql))) << core::gDbAdo->ErrorText().toStdString();
    }

    // A log that cannot be opened reads as empty, so a test expecting "" also passes when no log
    // was ever written.
    QString ErrorLogText() const
    {
        QFile file(folder.Path() + QStringLiteral("/Log/ErrorOper.log"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    static void BuildGrid(GridControl& grid, const QStringList& keys, int dataRows)
    {
        // Column 0 and row 0 are fixed, so the first key belongs to column 1 and data starts at
        // row 1.
        grid.SetCols(static_cast<int>(keys.size()) + 1);
        grid.SetFixedCols(1);
        grid.SetRows(dataRows + 1);
        grid.SetFixedRows(1);
        for (int c = 0; c < keys.size(); ++c)
            grid.SetColKey(c + 1, keys[c]);
    }

    static QString Cell(const GridControl& grid, int row, const char* key)
    {
        return grid.TextMatrix(row, grid.ColIndex(QString::fromLatin1(key)));
    }

    testsupport::TestProgramFolder folder;
    platform::ui::ScriptedUi ui;
    std::unique_ptr<testsupport::PgTestDatabase> serverDb;
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Engines, GoodsLinesTest, ::testing::Values(0L, 1L),
                         [](const ::testing::TestParamInfo<long>& info) {
                             return std::string(info.param == 1 ? "Postgres" : "Sqlite");
                         });

TEST(clsMtlTest, UpdatePriceKeepsTheGrossAndDerivesTheNet)
{
    struct Case {
        double rate, gross, net;
    };
    // At 13 percent the net is 113 / 1.13 = 100, and at 0 both prices are equal. A rate of -100
    // would make the divisor 1 + rate / 100 zero; the net is then 0.
    for (const Case& c : {Case{13, 113, 100}, Case{0, 50, 50}, Case{-100, 10, 0}}) {
        clsMtl line;
        line.TaxRate = c.rate;
        line.UpdatePrice(c.gross);
        EXPECT_DOUBLE_EQ(line.Price, c.gross) << c.rate;
        EXPECT_DOUBLE_EQ(line.NetPrice, c.net) << c.rate;
    }
}

TEST_P(GoodsLinesTest, IsExistMtlMatchesTheCodeAsAValue)
{
    // A1 is only the start of a stored code and must not match. The texts with quotes would change
    // the statement if they were pasted into it, but as values they simply match no goods.
    const std::pair<const char*, bool> cases[] = {
        {"A100", true}, {"A1", false}, {"", false}, {"x' Or '1'='1", false}, {"A100' --", false}};
    for (const auto& [code, exists] : cases)
        EXPECT_EQ(mdlMtl::IsExistMtl(QString::fromUtf8(code)), exists) << code;
    // The log has to be empty up to here, because the check at the end looks for an entry made
    // without a connection.
    EXPECT_EQ(ErrorLogText(), "");

    // Without a connection the lookup answers false and logs the failure, so false alone does not
    // prove that the code is unknown.
    core::gDbAdo.reset();
    EXPECT_FALSE(mdlMtl::IsExistMtl(QStringLiteral("A100")));
    EXPECT_TRUE(ErrorLogText().contains("IsExistMtl"));
}

TEST_P(GoodsLinesTest, GetMtlFromDBByCodeLoadsTheGoodsAsANewLine)
{
    const clsMtlPtr line = mdlMtl::GetMtlFromDBByCode(QStringLiteral("A100"), 1, QString(), QStringLiteral("Code"));
    ASSERT_TRUE(line);
    EXPECT_EQ(line->Code, "A100");
    EXPECT_EQ(line->Name, "螺母");
    EXPECT_EQ(line->Unit, "个");
    EXPECT_EQ(line->XHType, "M8");
    // The goods have no tax rate, so the net price equals the stored 2.5.
    EXPECT_DOUBLE_EQ(line->Price, 2.5) << "the stored sale price";
    EXPECT_DOUBLE_EQ(line->NetPrice, 2.5);
    EXPECT_EQ(line->MtlID, 7);
    EXPECT_EQ(line->ID, 0) << "the goods row's ID is not a line number";

    // The barcode finds the same goods as the code does, and the field name is accepted in lower
    // case.
    EXPECT_EQ(mdlMtl::GetMtlFromDBByCode(QStringLiteral("690100"), 1, QString(), QStringLiteral("barcode"))->Code,
              "A100");
    EXPECT_EQ(ErrorLogText(), "");
}

TEST_P(GoodsLinesTest, GetMtlFromDBByCodeGivesAnEmptyLineForUnknownCodesAndFields)
{
    struct Case {
        const char* value;
        const char* field;
        bool logged;
    };
    // The order of the cases matters: the log grows through the loop, and once "Code = Code Or
    // Code" is logged it contains "Code", so the unlogged cases come first. Unit is a real column
    // but still refused as a search field.
    for (const Case& c : {Case{"Z9", "Code", false}, Case{"x' Or '1'='1", "Code", false},
                          Case{"A100", "Code = Code Or Code", true}, Case{"A100", "Unit", true}}) {
        const clsMtlPtr line =
            mdlMtl::GetMtlFromDBByCode(QString::fromUtf8(c.value), 1, QString(), QString::fromUtf8(c.field));
        // An unknown code gives an empty line, not a null pointer, so callers have to look at Code
        // to see whether anything was found.
        ASSERT_TRUE(line);
        EXPECT_TRUE(line->Code.isEmpty()) << c.value << " by " << c.field;
        EXPECT_EQ(ErrorLogText().contains(QString::fromUtf8(c.field)), c.logged) << c.field;
    }
}

TEST_P(GoodsLinesTest, LoadMtlRsToGridReplacesTheRowsWithSavedLines)
{
    Exec("Delete From JXC_OrderCJB");
    // Inserted in reverse, with OrderNo 2 before 1, so that the rows can come out right only by
    // following the query's order.
    Exec("Insert Into JXC_OrderCJB (ID, ObjID, OrderNo, CLCode, CLName, Amount, Price, Remark) "
         "Values (31, 5, 2, 'B200', '螺丝', 4, 8, '二')");
    Exec("Insert Into JXC_OrderCJB (ID, ObjID, OrderNo, CLCode, CLName, Amount, Price, Remark) "
         "Values (30, 5, 1, 'A100', '螺母', 3, 2.5, '一')");
    GridControl grid;
    BuildGrid(grid, {"ID", "Code", "Name", "Amount", "Price", "SumP", "Remark"}, 5);
    // Text of an earlier load, in a grid with more rows than the query returns; neither may
    // survive.
    grid.SetTextMatrix(1, 2, QStringLiteral("旧行"));

    ASSERT_TRUE(mdlMtl::LoadMtlRsToGrid(grid, core::gDbAdo.get(),
                                        QStringLiteral("Select * From JXC_OrderCJB Where ObjID=5 Order By OrderNo")));
    // The fixed row plus two lines; the five earlier data rows are gone.
    ASSERT_EQ(grid.Rows(), 3);
    EXPECT_EQ(Cell(grid, 1, "Code"), "A100");
    // Worked out from the line, as the table gets no such value here: 3 * 2.5 = 7.5.
    EXPECT_EQ(Cell(grid, 1, "SumP"), "7.5");
    EXPECT_EQ(Cell(grid, 2, "ID"), "31");
    EXPECT_EQ(grid.TextMatrix(2, 0), "2") << "rows are numbered";
    EXPECT_EQ(grid.Row(), 1);
    const clsMtlPtr line = mdlMtl::LineOfRow(grid, 2);
    ASSERT_TRUE(line);
    EXPECT_TRUE(line->IsSaved);
    EXPECT_EQ(line->ObjID, 5);
    EXPECT_EQ(line->Remark, "二");

    EXPECT_FALSE(mdlMtl::LoadMtlRsToGrid(grid, core::gDbAdo.get(), QStringLiteral("Select * From NoSuchTable")));
    // A failed query leaves only the fixed row, so the lines of the previous load do not stay on
    // view as if they were the result.
    EXPECT_EQ(grid.Rows(), 1);
    EXPECT_TRUE(ErrorLogText().contains("LoadMtlRsToGrid"));
}

TEST_P(GoodsLinesTest, AGridRowReadsBackIntoTheLineItHolds)
{
    GridControl grid;
    BuildGrid(grid, {"CLCode", "Amount", "Price", "XQDate"}, 1);
    auto line = std::make_shared<clsMtl>();
    line->Code = QStringLiteral("A100");
    line->Remark = QStringLiteral("留");
    line->Amount = 1;
    // Besides filling the cells, this ties the line to the row; LineOfRow below finds the same
    // object again.
    mdlMtl::UpdateMtlToGrid(grid, line, 1);
    EXPECT_EQ(Cell(grid, 1, "CLCode"), "A100");

    // Text after the number is ignored when the cell is read back, so "2.5kg" gives 2.5.
    grid.SetTextMatrix(1, grid.ColIndex(QStringLiteral("Amount")), QStringLiteral("2.5kg"));
    grid.SetTextMatrix(1, grid.ColIndex(QStringLiteral("XQDate")), QStringLiteral("2026-12-20"));
    mdlMtl::UpdateGridRowToMtl(grid, 1, *mdlMtl::LineOfRow(grid, 1));
    EXPECT_DOUBLE_EQ(line->Amount, 2.5) << "the row holds the same line object";
    EXPECT_EQ(line->XQDate, "2026-12-20");
    // The grid has no Remark column, so reading the row back must not blank the value.
    EXPECT_EQ(line->Remark, "留") << "a key the grid lacks leaves the value";
}

TEST_P(GoodsLinesTest, CopiedRowsHoldGoodsLinesFromTheMaster)
{
    // The copy gets its goods lines through these services, which SetUp has reset, so they must be
    // installed before it runs.
    bills::InstallGoodsLineServices();
    GridControl src;
    BuildGrid(src, {"CLCode", "Amount", "Price"}, 2);
    src.SetAllowSelection(true);
    src.SetTextMatrix(1, 1, QStringLiteral("B200"));
    src.SetTextMatrix(1, 2, QStringLiteral("3"));
    // Differs from the master's price of 8, to show which one wins: the copied row gives 3 * 9.5 =
    // 28.5, where the master's price would give 24.
    src.SetTextMatrix(1, 3, QStringLiteral("9.5"));
    // Q1 is not in the master, so this row must be left out and named in the message.
    src.SetTextMatrix(2, 1, QStringLiteral("Q1"));
    src.SetIsSelected(1, true);
    src.SetIsSelected(2, true);
    GridControl dst;
    BuildGrid(dst, {"Code", "Name", "Amount", "Price", "SumP"}, 0);
    // The answer is queued first, because the message box comes up inside the copy call.
    ui.AnswerMsgBox(platform::ui::vbOK);

    mdlGridEx::GridCopySrcToDst(src, dst, true, QString(), 0, 0, true);

    // The target began without data rows, so this is the fixed row plus B200 alone.
    ASSERT_EQ(dst.Rows(), 2);
    EXPECT_EQ(Cell(dst, 1, "Name"), "螺丝");
    EXPECT_EQ(Cell(dst, 1, "SumP"), "28.5");
    const clsMtlPtr line = mdlMtl::LineOfRow(dst, 1);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->MtlID, 8);
    EXPECT_DOUBLE_EQ(line->Price, 9.5);
    EXPECT_EQ(ui.Messages().value(0), "成功导入1条记录!\r以下编码 Q1 在系统中的基本商品资料不存在，无法导入!");
}

TEST_P(GoodsLinesTest, TrialBillRowKeepsTheGoodsLineItShows)
{
    bills::InstallGoodsLineServices();
    frmGridDemo demo;
    GridControl& grid = demo.grdLines();
    const int codeCol = grid.ColIndex(QStringLiteral("CLCode"));
    grid.SetTextMatrix(1, codeCol, QStringLiteral("A100"));
    // Setting the cell text is not an edit by the user, so the test calls the handler itself. It
    // looks up the goods, fills the row and gives it a quantity of 1.
    demo.AfterEdit(1, codeCol);
    EXPECT_EQ(Cell(grid, 1, "Name"), "螺母");
    EXPECT_EQ(Cell(grid, 1, "Amount"), "1");
    const clsMtlPtr line = mdlMtl::LineOfRow(grid, 1);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->Code, "A100");

    grid.SetTextMatrix(1, codeCol, QString());
    // An empty code takes the line object off the row; LineOfRow then returns null, which callers
    // have to expect.
    demo.AfterEdit(1, codeCol);
    EXPECT_FALSE(mdlMtl::LineOfRow(grid, 1)) << "an emptied row drops its line";
}
