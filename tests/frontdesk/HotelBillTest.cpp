// The stay's record format, totals, minimum consumption and lines on both engines.
#include "FrontDeskDbTest.h"

#include "core/Clock.h"
#include "frontdesk/clsHotel.h"
#include "frontdesk/mdlHotel.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridControl.h"

#include <tuple>

namespace frontdesktest {
namespace {

// Checks how stays and their consumption lines are stored, totalled and loaded, by calling
// mdlHotel and clsHotel directly, with no window in between. A test typically puts rows in with
// SQL or builds clsMtl lines in memory, runs one or two mdlHotel calls, then compares both the
// clsHotel object passed in and the rows read back. Hotel_BKKD holds a stay's totals and
// Hotel_XFMX its lines, joined by BillCode, so the stay row has to exist before a test can read
// totals from it. The two helpers supply those stay rows and lines.
class HotelBillTest : public FrontDeskDbTest {
protected:
    void AddStay(const QString& billCode, const QString& code, double deposit = 0)
    {
        ASSERT_TRUE(core::gDbAdo->ExecSqlParams(
            QStringLiteral("Insert Into Hotel_BKKD (BillCode, Code, YJMoney, TotalPrice, TotalSumHK) Values (?, ?, ?, 0, 0)"),
            {billCode, code, deposit}));
    }
    // Builds a line in memory only; nothing reaches the database until SaveXFMX gets it. The
    // discount of 1 means full price, so a line of amount 2 at price 10 counts 20 in the totals
    // expected below. The kind is 0 for goods here and 1 for the technician lines of the rotation
    // test.
    clsMtlPtr Line(const QString& code, double amount, double price, long kind = 0)
    {
        auto line = clsMtl::New();
        line->Code = code;
        line->name = code;
        line->MtlType = kind;
        line->SetOriginPrice(price);
        line->SetAgio(1);
        line->SetAmount(amount);
        return line;
    }
};

TEST_P(HotelBillTest, RecordFormatLoadsByNameAndStoresWithItsDefaults)
{
    // The stay has no arrival date of its own, so storing it takes the clock's time. Fixing the
    // clock makes the dates below exact: arrival 2024-05-06 08:30:00, and with YZDays 3 a
    // departure on 2024-05-09 at the same time.
    core::FixedClock clock(QDateTime(QDate(2024, 5, 6), QTime(8, 30, 0)));
    // The condition matches no row, so the recordset brings only the table's columns, ready for
    // AddNew.
    auto rs = core::gDbAdo->OpenRs(QStringLiteral("Select * From Hotel_BKKD Where 1=-1"));
    ASSERT_TRUE(rs);
    clsHotel h;
    h.BillCode = QStringLiteral("S1");
    h.Code = QStringLiteral("101");
    h.YZDays = 3;
    h.TotalSumHK = 300;
    h.TotalPrice = 250;
    h.YJMoney = 100;
    h.GateKeyCode = QStringLiteral("K1");
    h.SKMoney = 9;
    rs->AddNew();
    // With false, Serial copies the object into the current record; with true, as further down, it
    // copies the record into the object. Storing also fills the missing dates in the object
    // itself, which is why h is checked as well as the table.
    h.Serial(false, rs.get());
    rs->Update();
    EXPECT_EQ(h.BeginDate, QStringLiteral("2024-05-06 08:30:00"));
    EXPECT_EQ(h.YDLKDate, QStringLiteral("2024-05-09 08:30:00"));
    EXPECT_EQ(Value("Select BeginDate From Hotel_BKKD Where BillCode='S1'"), QStringLiteral("2024-05-06 08:30:00"));
    EXPECT_EQ(Value("Select EndDate From Hotel_BKKD Where BillCode='S1'"), QString()); // empty: left alone
    // Derived on storing: TotalSumHK 300 less TotalPrice 250 leaves 50.
    EXPECT_EQ(Value("Select YHMoney From Hotel_BKKD Where BillCode='S1'"), QStringLiteral("50"));
    // Also derived: TotalPrice 250 less the deposit of 100 leaves 150.
    EXPECT_EQ(Value("Select SSMoney From Hotel_BKKD Where BillCode='S1'"), QStringLiteral("150"));
    EXPECT_EQ(Value("Select SKMoney From Hotel_BKKD Where BillCode='S1'"), QStringLiteral("0")); // never written

    // The alias differs from the field name in case, and most columns are left out: loading must
    // match names without regard to case and cope with columns the query does not return.
    auto loaded = core::gDbAdo->OpenRs(QStringLiteral("Select BillCode As BILLCODE, Remark, YZDays, TotalPrice From Hotel_BKKD"));
    ASSERT_TRUE(loaded);
    clsHotel back;
    back.Remark = QStringLiteral("旧");
    back.Serial(true, loaded.get());
    EXPECT_EQ(back.BillCode, QStringLiteral("S1"));
    EXPECT_EQ(back.Remark, QString()); // a null column loads as empty text
    EXPECT_EQ(back.YZDays, 3);
    EXPECT_DOUBLE_EQ(back.TotalPrice, 250);
}

TEST_P(HotelBillTest, TotalsAreTheSumsOfTheLines)
{
    AddStay(QStringLiteral("S1"), QStringLiteral("101"));
    clsHotel h;
    h.BillCode = QStringLiteral("S1");
    // A stale total, so that the 0 below can only come from the recalculation.
    h.TotalPrice = 99;
    mdlHotel::CalcHotel(QStringLiteral("S1"), &h);
    EXPECT_EQ(h.TotalPrice, 0); // a bill without lines
    EXPECT_EQ(Value("Select TotalPrice From Hotel_BKKD Where BillCode='S1'"), QStringLiteral("0"));

    Exec("Insert Into Hotel_XFMX (BillCode, CLCode, Amount, OriginPrice, SumP) Values ('S1', 'A', 2, 30, 54)");
    Exec("Insert Into Hotel_XFMX (BillCode, CLCode, Amount, OriginPrice, SumP) Values ('S1', 'B', 1, 100, 100)");
    Exec("Insert Into Hotel_XFMX (BillCode, CLCode, Amount, OriginPrice, SumP) Values ('S2', 'B', 1, 100, 100)");
    mdlHotel::CalcHotel(QStringLiteral("S1"), &h);
    // TotalPrice adds the lines' SumP, 54 + 100. TotalSumHK adds amount times original price, 2 x
    // 30 + 1 x 100 = 160. The 100 on S2 stays out of both.
    EXPECT_DOUBLE_EQ(h.TotalPrice, 154);
    EXPECT_DOUBLE_EQ(h.TotalSumHK, 160);
    EXPECT_EQ(Value("Select TotalSumHK From Hotel_BKKD Where BillCode='S1'"), QStringLiteral("160"));
}

TEST_P(HotelBillTest, MinimumConsumptionMakesUpTheBillWithOneLine)
{
    AddStay(QStringLiteral("S1"), QStringLiteral("101"));
    Exec("Insert Into Hotel_XFMX (BillCode, CLCode, Amount, OriginPrice, SumP) Values ('S1', 'A', 1, 120, 120)");
    clsHotel h;
    h.Code = QStringLiteral("101");
    h.BillCode = QStringLiteral("S1");
    h.MinConsume = 500;
    mdlHotel::CalcHotel(h.BillCode, &h);
    // Needs the total CalcHotel has just put in h: 120 is 380 short of the minimum of 500, so a
    // line of 380 is added and h.TotalPrice rises to 500.
    mdlHotel::ApplyMinConsume(h);
    EXPECT_DOUBLE_EQ(h.TotalPrice, 500);
    // Written again (totals as before it), the line is overwritten, not added.
    h.TotalPrice = 120;
    mdlHotel::AddMinConsumeLine(h);
    EXPECT_EQ(Column("Select SumP From Hotel_XFMX Where CLName='最低消费补差价'"), QStringList{"380"});
    // Consumption above the minimum drops the make-up line.
    Exec("Insert Into Hotel_XFMX (BillCode, CLCode, Amount, OriginPrice, SumP) Values ('S1', 'B', 1, 600, 600)");
    mdlHotel::CalcHotel(h.BillCode, &h);
    mdlHotel::ApplyMinConsume(h);
    // 120 + 600. The make-up's 380 must leave the total as well as the table, otherwise this would
    // be 1100.
    EXPECT_DOUBLE_EQ(h.TotalPrice, 720);
    EXPECT_EQ(Value("Select Count(*) From Hotel_XFMX Where CLName='最低消费补差价'"), QStringLiteral("0"));
}

TEST_P(HotelBillTest, JointBillOfPlatesSumsTheirStays)
{
    // P1 is the master, with ParentID 0, and P2 is merged into it by ParentID 1.
    Exec("Insert Into YL_SP (ID, Code, State, BillCode, ParentID) Values (1, 'P1', 1, 'S1', 0)");
    Exec("Insert Into YL_SP (ID, Code, State, BillCode, ParentID) Values (2, 'P2', 1, 'S2', 1)");
    Exec("Insert Into YL_SP (ID, Code, State, BillCode, ParentID) Values (3, 'P3', 0, 'S3', 1)"); // not in use
    Exec("Insert Into YL_SP (ID, Code, State, BillCode, ParentID) Values (4, 'P4', 1, 'S4', 0)"); // another bill
    AddStay(QStringLiteral("S1"), QStringLiteral("P1"), 50.5);
    AddStay(QStringLiteral("S2"), QStringLiteral("P2"), 20);
    AddStay(QStringLiteral("S4"), QStringLiteral("P4"), 999);
    Exec("Insert Into Hotel_XFMX (BillCode, CLCode, Amount, OriginPrice, SumP) Values ('S1', 'A', 1, 10.005, 10.005)");
    Exec("Insert Into Hotel_XFMX (BillCode, CLCode, Amount, OriginPrice, SumP) Values ('S2', 'A', 1, 10, 10)");
    clsHotel child;
    child.ID = 2;
    child.ParentID = 1;
    // Started from the merged plate, not the master, yet the totals of the whole group land in the
    // object passed in.
    mdlHotel::CalcHotels(child, true);
    EXPECT_DOUBLE_EQ(child.TotalPrice, 20); // 20.005 rounded
    // 50.5 + 20 from S1 and S2; the 999 of S4 would show at once if another bill were counted.
    EXPECT_DOUBLE_EQ(child.YJMoney, 70.5);
    // Unlike TotalPrice, this sum of 10.005 + 10 keeps its fraction.
    EXPECT_NEAR(child.TotalSumHK, 20.005, 1e-9);
}

TEST_P(HotelBillTest, RoomLookUpBindsTheCode)
{
    AddRoom(QStringLiteral("101"), QStringLiteral("标准间"));
    AddRoom(QStringLiteral("102"), QStringLiteral("标准间"), 1);
    // The second argument may be a plain table name, as here, or a whole Select, as in the next
    // look-up.
    const auto room = mdlHotel::GetHotelByCode(QStringLiteral("101"), QStringLiteral("Hotel"), QStringLiteral("Code"));
    ASSERT_TRUE(room);
    EXPECT_EQ(room->GroupName, QStringLiteral("标准间"));
    const auto inUse = mdlHotel::GetHotelByCode(QStringLiteral("102"), QStringLiteral("Select * From Hotel Where State=1"),
                                                QStringLiteral("Code"));
    ASSERT_TRUE(inUse);
    EXPECT_EQ(inUse->State, 1);
    // Room 101 exists but is not in use, so the Select's own condition must still hold once the
    // code is added to it. No match gives a null pointer.
    EXPECT_FALSE(mdlHotel::GetHotelByCode(QStringLiteral("101"), QStringLiteral("Select * From Hotel Where State=1"),
                                          QStringLiteral("Code")));
    // The quotes are part of the code being looked for, and no room has such a code; pasted into
    // the SQL text they would match every room.
    EXPECT_FALSE(mdlHotel::GetHotelByCode(QStringLiteral("x' Or '1'='1"), QStringLiteral("Hotel"), QStringLiteral("Code")));
    EXPECT_FALSE(mdlHotel::GetHotelByCode(QStringLiteral("101"), QStringLiteral("Hotel; Drop Table Hotel"),
                                          QStringLiteral("Code")));
}

TEST_P(HotelBillTest, SavingLinesUpdatesStoredLinesInPlace)
{
    AddStay(QStringLiteral("S1"), QStringLiteral("101"));
    clsHotel h;
    h.BillCode = QStringLiteral("S1");
    QVector<clsMtlPtr> lines{Line("A", 2, 10), Line("B", 1, 30)};
    ASSERT_TRUE(mdlHotel::SaveXFMX(lines, &h));
    const QStringList firstIDs = Column("Select ID From Hotel_XFMX Where BillCode='S1' Order By OrderNo");
    ASSERT_EQ(firstIDs.size(), 2);
    EXPECT_EQ(Column("Select OrderNo From Hotel_XFMX Order By OrderNo"), (QStringList{"1", "2"}));
    EXPECT_EQ(Value("Select TotalPrice From Hotel_BKKD Where BillCode='S1'"), QStringLiteral("50"));

    // The second save keeps the stored lines' IDs, adds the new one, drops the removed one.
    lines[1]->SetAmount(3);
    lines.removeFirst();
    lines << Line("C", 1, 5);
    // B is now 3 x 30 and C is 5, which gives the 95 expected below. A is gone from the list, and
    // with no set of loaded IDs passed, its stored line is deleted.
    ASSERT_TRUE(mdlHotel::SaveXFMX(lines, &h));
    EXPECT_EQ(Column("Select CLCode From Hotel_XFMX Where BillCode='S1' Order By OrderNo"), (QStringList{"B", "C"}));
    EXPECT_EQ(Value("Select ID From Hotel_XFMX Where CLCode='B'"), firstIDs.at(1));
    // B was already stored before this save and reads 1; C, added by it, reads 0.
    EXPECT_EQ(Value("Select PrintFlag From Hotel_XFMX Where CLCode='B'"), QStringLiteral("1"));
    EXPECT_EQ(Value("Select PrintFlag From Hotel_XFMX Where CLCode='C'"), QStringLiteral("0"));
    EXPECT_EQ(Value("Select TotalPrice From Hotel_BKKD Where BillCode='S1'"), QStringLiteral("95"));

    // An empty bill deletes every line and its totals go to 0.
    ASSERT_TRUE(mdlHotel::SaveXFMX(QVector<clsMtlPtr>{}, &h));
    EXPECT_EQ(Value("Select Count(*) From Hotel_XFMX"), QStringLiteral("0"));
    EXPECT_EQ(Value("Select TotalPrice From Hotel_BKKD Where BillCode='S1'"), QStringLiteral("0"));
}

TEST_P(HotelBillTest, AnEditorsSaveDeletesOnlyLinesItLoadedNotThoseStoredElsewhereMeanwhile)
{
    AddStay(QStringLiteral("S1"), QStringLiteral("101"));
    clsHotel h;
    h.BillCode = QStringLiteral("S1");
    // The editor loaded A and B; another station then stored C.
    QVector<clsMtlPtr> editor{Line("A", 1, 10), Line("B", 1, 20)};
    ASSERT_TRUE(mdlHotel::SaveXFMX(editor, &h));
    // Copies the pointers, not the lines, so both lists share the same A and B objects along with
    // the IDs the first save gave them.
    QVector<clsMtlPtr> other = editor;
    other << Line("C", 1, 5);
    ASSERT_TRUE(mdlHotel::SaveXFMX(other, &h));
    const QSet<qlonglong> loaded{editor[0]->ID, editor[1]->ID};

    // The editor drops B and adds D: C stays, B goes, the totals count all three.
    editor.removeLast();
    editor << Line("D", 1, 1);
    // The last argument limits deletion to the IDs the editor loaded. B is in the set and missing
    // from the list, so it goes; C is missing too but not in the set, so it stays. The total is 10
    // + 5 + 1 = 16.
    ASSERT_TRUE(mdlHotel::SaveXFMX(editor, &h, {}, &loaded));
    EXPECT_EQ(Column("Select CLCode From Hotel_XFMX Where BillCode='S1' Order By CLCode"), (QStringList{"A", "C", "D"}));
    EXPECT_EQ(Value("Select TotalPrice From Hotel_BKKD Where BillCode='S1'"), QStringLiteral("16"));
}

// The stay's remark of a line is read only from the consumption view, and
// only for lines with a consumption date.
TEST_P(HotelBillTest, LoadingLinesTakesTheViewsRemarkOnlyFromTheView)
{
    AddStay(QStringLiteral("S1"), QStringLiteral("101"));
    AddStay(QStringLiteral("S2"), QStringLiteral("102"));
    for (const auto& [bill, code, order, remark, dated] :
         {std::tuple{"S1", "A", 1, "加冰", true}, std::tuple{"S1", "B", 2, "少辣", false},
          std::tuple{"S2", "C", 1, "", true}}) {
        // An undated line binds a null for XFDate, which is what separates B from A when the view
        // is read.
        ASSERT_TRUE(core::gDbAdo->ExecSqlParams(
            QStringLiteral("Insert Into Hotel_XFMX (BillCode, CLCode, OrderNo, Remark, XFDate) Values (?, ?, ?, ?, ?)"),
            {QString::fromUtf8(bill), QString::fromUtf8(code), order, QString::fromUtf8(remark),
             dated ? QVariant(QDateTime(QDate(2026, 3, 1), QTime(20, 0))) : QVariant::fromValue(nullptr)}));
    }
    platform::grid::GridControl grid;
    grid.SetCols(3);
    grid.SetFixedCols(1);
    grid.SetRows(1);
    grid.SetFixedRows(1);
    grid.SetColKey(1, QStringLiteral("CLCode"));
    grid.SetColKey(2, QStringLiteral("Remark"));
    const auto remarks = [&grid] {
        QStringList texts;
        for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
            // Each loaded row carries its line as row data; a "?" in the result marks a row
            // without one, or a line not flagged as saved.
            const auto line = grid.RowData(row).value<clsMtlPtr>();
            texts << (line && line->IsSaved ? line->Code + ':' + line->Remark : QStringLiteral("?"));
        }
        return texts;
    };
    struct Case {
        const char* source;
        QStringList lines;
    };
    // The same two lines load from each source, but the remarks differ. The view gives only the
    // dated line's, the view's name in capitals gives none, so its spelling matters, and the table
    // gives both.
    for (const Case& c : {Case{"v_HotelXF", {"A:加冰", "B:"}}, Case{"V_HOTELXF", {"A:", "B:"}},
                          Case{"Hotel_XFMX", {"A:加冰", "B:少辣"}}}) {
        // The clear flag drops the previous case's rows, so each result stands for one source
        // alone.
        mdlHotel::LoadPropMtlRs(grid, QString::fromUtf8(c.source), QStringLiteral("S1"), true);
        EXPECT_EQ(remarks(), c.lines) << c.source;
    }
    // Without the clear flag the next bill's lines follow; showing one bill
    // hides the rest, an empty code shows them all again.
    mdlHotel::LoadPropMtlRs(grid, QStringLiteral("v_HotelXF"), QStringLiteral("S2"), false);
    // A and B are still the rows of the last case, read from the table, which is why B shows its
    // remark here.
    EXPECT_EQ(remarks(), (QStringList{"A:加冰", "B:少辣", "C:"}));
    const auto shown = [&grid] {
        QString rows;
        for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
            rows += grid.RowHidden(row) ? '-' : '+';
        return rows;
    };
    mdlHotel::UpdateGridShow(grid, QStringLiteral("S2"));
    EXPECT_EQ(shown(), QStringLiteral("--+"));
    mdlHotel::UpdateGridShow(grid, QString());
    EXPECT_EQ(shown(), QStringLiteral("+++"));
}

TEST_P(HotelBillTest, TechnicianTakenInRotationGoesLastOnce)
{
    AddStay(QStringLiteral("S1"), QStringLiteral("101"));
    for (int place = 1; place <= 8; ++place)
        Exec(QStringLiteral("Insert Into YL_JS (Code, OrderNo, JSState) Values ('J%1', %1, '忙')").arg(place));
    clsHotel h;
    h.BillCode = QStringLiteral("S1");
    // CodeEx names the technician and OrderNo the place held in the rotation. The text in CusText1
    // decides the move: J3 is taken in turn, J5 is asked for by the guest.
    auto technician = Line("J3", 1, 80, 1);
    technician->CodeEx = QStringLiteral("J3");
    technician->OrderNo = 3;
    technician->CusText1 = QStringLiteral("轮单");
    auto requested = Line("J5", 1, 80, 1);
    requested->CodeEx = QStringLiteral("J5");
    requested->OrderNo = 5;
    requested->CusText1 = QStringLiteral("点钟");
    ASSERT_TRUE(mdlHotel::SaveXFMX({technician, requested}, &h));
    // J3 goes from place 3 to 8 and those behind it move up one. J5 only shifts with them, from 5
    // to 4, as a requested technician keeps the turn.
    EXPECT_EQ(Column("Select Code From YL_JS Order By OrderNo"),
              (QStringList{"J1", "J2", "J4", "J5", "J6", "J7", "J8", "J3"}));
    // Saved again, the stored technician line moves no one.
    ASSERT_TRUE(mdlHotel::SaveXFMX({technician, requested}, &h));
    // Had the second save counted as another turn, the order would have changed again; only a
    // line's first save moves its technician.
    EXPECT_EQ(Value("Select OrderNo From YL_JS Where Code='J3'"), QStringLiteral("8"));
    mdlHotel::SetJSFree(QStringLiteral("J3"));
    EXPECT_EQ(Value("Select JSState From YL_JS Where Code='J3'"), QStringLiteral("闲"));
}

// TEST_P only defines the tests; they run once this gives them the engines as parameters.
FRONTDESK_ENGINES(HotelBillTest);

} // namespace
} // namespace frontdesktest
