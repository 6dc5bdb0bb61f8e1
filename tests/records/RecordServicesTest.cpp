/*
 * Checks the mdlDoc record services against the database ApprovalTest prepares, once per engine.
 * The quantity test inserts document lines, then compares the returned EquipAmounts with what was
 * written to EquipMent. The detail-text tests put a column layout into the grid display cache,
 * where FillDetailInfo looks it up by page number, or drop it so that the layout has to be read.
 * Record 900 of HTB (HT-900, 测试合同) is expected to exist before a test starts.
 */
#include "ApprovalFixture.h"

#include "grid/GridDispCache.h"
#include "platform/grid/GridControl.h"
#include "records/EquipAmounts.h"
#include "records/RecordServices.h"
#include "startup/AccountSetParameters.h"
#include "support/ErrorLogWatch.h"

#include <QPlainTextEdit>

namespace recordservicestests {

// The small record services: equipment quantities from their documents,
// a record's detail text, duplicate keys and attachment addresses.
namespace {

using namespace recordstest;

// The layout cache and the server address are global, so they are cleared after each test;
// otherwise a layout altered by one test would reach the next.
class RecordServices : public ApprovalTest {
protected:
    void TearDown() override {
        grid::ResetGridDispCache();
        startup::gServerHTTP.clear();
        ApprovalTest::TearDown();
    }
    // Reads the stored column of equipment 950, to tell what was written from what was returned.
    // The column name is put into the text because SQL cannot bind an identifier; a Null reads as
    // 0.
    double Equip(const char* column) {
        return Scalar(QStringLiteral("Select %1 From EquipMent Where ID=950").arg(QLatin1String(column))).toDouble();
    }
};

TEST_P(RecordServices, EquipmentQuantitiesFollowTheirDocuments) {
    Exec("Insert Into EquipMent (ID, Code, Name, AmountDJ, Price) Values (950, 'SB-950', '塔吊', 10, 2)");
    // An empty voucher marks a line that is not booked yet, which is what separates the "Real"
    // quantities from the plain ones.
    struct Line {
        int id;
        const char* kind;
        double amount;
        const char* voucher;
    };
    // A direct issue (直接领用) counts both ways: in is 4 + 1 + 3 = 8 and out is 1 + 1 + 3 = 5. Stock
    // takes booked receipts only but all issues: 4 - 5 = -1.
    for (const Line& l : {Line{1, "入库", 4, "PZ1"}, Line{2, "入库", 1, ""}, Line{3, "出库", 1, "PZ2"},
                          Line{4, "出库", 1, ""}, Line{5, "直接领用", 3, ""}})
        Exec(QStringLiteral(
                 "Insert Into Equip_ZCIO (ID, ObjID, ZCIOType, AmountEx, CWCode) Values (%1, 950, '%2', %3, '%4')")
                 .arg(l.id)
                 .arg(QString::fromUtf8(l.kind))
                 .arg(l.amount)
                 .arg(QString::fromLatin1(l.voucher)));
    Exec("Insert Into Equip_FS (PID, ObjID, AmountEx) Values (1, 950, 2)");
    const mdlDoc::EquipAmounts a = mdlDoc::CalcEquipSBAmount(950);
    EXPECT_EQ(a.in, 8);
    EXPECT_EQ(a.out, 5);
    EXPECT_EQ(a.stock, -1);
    EXPECT_EQ(a.accepted, 2);
    // Only lines with a voucher count here: PZ1 gives 4 in, PZ2 gives 1 out.
    EXPECT_EQ(Equip("AmountInReal"), 4);
    EXPECT_EQ(Equip("AmountOutReal"), 1);
    EXPECT_EQ(Equip("AmountKC"), -1);
    EXPECT_EQ(Equip("Amount"), 8) << "registered 10 less 2 accepted";
    // The remaining 8 at the price of 2.
    EXPECT_EQ(Equip("SumP"), 16);

    // A line under a check leaves the sums of its own kind of document only,
    // and nothing of the in/out quantities is written then.
    Exec("Update EquipMent Set AmountIn=0 Where ID=950");
    const mdlDoc::EquipAmounts checked = mdlDoc::CalcEquipSBAmount(950, 5302, 1);
    EXPECT_EQ(checked.in, 4);
    EXPECT_EQ(checked.stock, -5) << "the booked line 1 is left out: nothing booked in, five out";
    // The column was set to 0 beforehand so that a written 4 would show.
    EXPECT_EQ(Equip("AmountIn"), 0);
    EXPECT_EQ(mdlDoc::CalcEquipSBAmount(950, 5101, 1).in, 8) << "another kind of document keeps the line";
}

TEST_P(RecordServices, DuplicateKeysAndAttachmentAddresses) {
    // Shares its code with record 900, so the two form one pair of duplicates.
    Exec("Insert Into HTB (ID, Code, Name) Values (901, 'HT-900', '重复编码')");
    platform::grid::GridControl grid;
    mdlDoc::LoadDupRecords(QStringLiteral("Code"), grid, QStringLiteral("HTB"));
    EXPECT_EQ(grid.Rows() - grid.FixedRows(), 2);
    mdlDoc::LoadDupRecords(QStringLiteral("Code; Drop Table HTB"), grid, QStringLiteral("HTB"));
    // Counting both rows also proves that the table is still there.
    EXPECT_EQ(Count("Select Count(*) From HTB Where ID In (900, 901)"), 2)
        << "a key that is no plain name runs nothing";

    // The stored field is the value of gServerHTTP after the call, because GetFileUrl writes the
    // trimmed address back.
    struct Case {
        const char* server;
        const char* url;
        const char* stored;
    };
    for (const Case& c : {Case{"files.local/", "http://files.local/doc/a.pdf", "files.local"},
                          Case{"https://files.local", "https://files.local/doc/a.pdf", "https://files.local"},
                          Case{"HTTP://X", "http://HTTP://X/doc/a.pdf", "HTTP://X"},
                          Case{"x//", "http://x//doc/a.pdf", "x/"}, Case{"", "http:///doc/a.pdf", ""}}) {
        startup::gServerHTTP = QString::fromLatin1(c.server);
        EXPECT_EQ(mdlDoc::GetFileUrl(QStringLiteral("doc/a.pdf")), QString::fromLatin1(c.url)) << c.server;
        EXPECT_EQ(startup::gServerHTTP, QString::fromLatin1(c.stored));
    }
}

TEST_P(RecordServices, TheDetailTextListsTheVisibleColumnsInTwoBoxes) {
    auto disp = std::make_unique<clsGridDisp>();
    ASSERT_TRUE(disp->CreatePage(4001));
    grid::CacheGridDisp(4001, std::move(disp));
    QPlainTextEdit left, right;
    // A known text, so that a box that was cleared or rewritten can be told from one left alone.
    left.setPlainText(QStringLiteral("before"));
    mdlDoc::FillDetailInfo(nullptr, 4001, left, right);
    EXPECT_EQ(left.toPlainText(), QStringLiteral("before")) << "no record: both boxes keep their text";
    auto record = Db().OpenRs(QStringLiteral("Select * From HTB Where ID=900"));
    ASSERT_TRUE(record && !record->Eof());
    mdlDoc::FillDetailInfo(record.get(), 4001, left, right);
    const QString text = left.toPlainText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("合同编号: HT-900\n合同名称: 测试合同\n"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("流程ID"))) << "hidden columns add no line";
    EXPECT_TRUE(right.toPlainText().isEmpty());

    // A layout no grid has shown yet is read for the text; columns the user
    // may not see are left out.
    grid::DropGridDisp(4001);
    // The last argument names the fields to leave out. It is given in lower case and still removes
    // the 合同名称 line, so 签订日期 follows the code directly.
    mdlDoc::FillDetailInfo(record.get(), 4001, left, right, {QStringLiteral("name")});
    EXPECT_TRUE(left.toPlainText().startsWith(QStringLiteral("合同编号: HT-900\n签订日期: ")))
        << left.toPlainText().toStdString();
    // FillDetailInfo read the layout for itself and did not put it into the cache.
    EXPECT_EQ(grid::FindGridDisp(4001), nullptr) << "the grids' cache is theirs";

    // A "GroupName" column is a field like any other; a layout that cannot
    // be read leaves both boxes as they were and says so in the log.
    mdlDoc::FillDetailInfo(record.get(), 534, left, right);
    // Layout 534 supplies the captions while the values still come from the HTB record, hence a
    // contract's code under 用户编码.
    EXPECT_EQ(left.toPlainText(), QStringLiteral("用户编码: HT-900\n用户名: 测试合同\n权限组: \n"));
    // Created just before the failing call, so the one line counted below belongs to that call.
    testsupport::ErrorLogWatch log;
    mdlDoc::FillDetailInfo(record.get(), 987654, left, right);
    EXPECT_EQ(left.toPlainText(), QStringLiteral("用户编码: HT-900\n用户名: 测试合同\n权限组: \n"));
    ASSERT_EQ(log.Lines().size(), 1);
    EXPECT_TRUE(log.Lines().first().contains(QStringLiteral("FillDetailInfo"))) << log.Lines().first().toStdString();
}

// The right box starts at the twentieth column of the layout, hidden ones
// counted; a null value lists as an empty text; a record with no row, or one
// whose values cannot be read, leaves both boxes as they were.
TEST_P(RecordServices, TheDetailTextSplitsAtTheTwentiethColumnCountingHiddenOnes) {
    auto disp = std::make_unique<clsGridDisp>();
    ASSERT_TRUE(disp->CreatePage(4001));
    const int columns = disp->Count();
    // With 21 columns or more the right box gets at least two lines, so the split can be seen.
    ASSERT_GE(columns, 21);
    for (int position = 1; position <= columns; ++position) {
        // A reference into the layout, so the changes stay in it. They must be made before the
        // layout is moved into the cache, after which disp is empty. Positions count from 1.
        clsGridCol& col = disp->Item(position);
        col.Caption = QStringLiteral("列%1").arg(position);
        // Column 2 reads ProjName, which is Null in record 950; the others repeat the code, so the
        // numbered caption alone tells the lines apart.
        col.Key = position == 2 ? QStringLiteral("ProjName") : QStringLiteral("Code");
        col.Hidden = position == 5;
    }
    grid::CacheGridDisp(4001, std::move(disp));
    Exec("Insert Into HTB (ID, Code, Name, ProjName) Values (950, 'HT-950', '明细', Null)");
    QString leftWanted, rightWanted;
    for (int position = 1; position <= columns; ++position) {
        // The hidden column gives no line but keeps its place: left gets 1 to 4 and 6 to 19, which
        // is 18 lines, and right starts at 20. Were hidden columns not counted, column 20 would
        // still land on the left.
        if (position == 5)
            continue;
        const QString value = position == 2 ? QString() : QStringLiteral("HT-950");
        (position < 20 ? leftWanted : rightWanted) += QStringLiteral("列%1: %2\n").arg(position).arg(value);
    }
    QPlainTextEdit left, right;
    auto record = Db().OpenRs(QStringLiteral("Select * From HTB Where ID=950"));
    ASSERT_TRUE(record && !record->Eof());
    mdlDoc::FillDetailInfo(record.get(), 4001, left, right);
    EXPECT_EQ(left.toPlainText(), leftWanted);
    EXPECT_EQ(right.toPlainText(), rightWanted);
    EXPECT_TRUE(left.toPlainText().startsWith(QStringLiteral("列1: HT-950\n列2: \n列3: ")));

    auto none = Db().OpenRs(QStringLiteral("Select * From HTB Where ID=-1"));
    ASSERT_TRUE(none && none->Eof());
    mdlDoc::FillDetailInfo(none.get(), 4001, left, right);
    EXPECT_EQ(left.toPlainText(), leftWanted) << "no row: both boxes keep their text";
    EXPECT_EQ(right.toPlainText(), rightWanted);

    // The row is gone under the record: its values cannot be read.
    testsupport::ErrorLogWatch log;
    // The recordset object stays alive while its row is deleted, which makes reading the values
    // fail inside FillDetailInfo; the failure must end in the log and not reach the caller.
    record->Delete();
    EXPECT_NO_THROW(mdlDoc::FillDetailInfo(record.get(), 4001, left, right));
    EXPECT_EQ(left.toPlainText(), leftWanted);
    EXPECT_EQ(right.toPlainText(), rightWanted);
    ASSERT_EQ(log.Lines().size(), 1);
    EXPECT_TRUE(log.Lines().first().contains(QStringLiteral("mdlDoc")) &&
                log.Lines().first().contains(QStringLiteral("FillDetailInfo")))
        << log.Lines().first().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, RecordServices, ::testing::Values(Engine::File, Engine::Server), EngineName);

} // namespace

} // namespace recordservicestests
