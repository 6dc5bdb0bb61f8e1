/*
 * Saves detail records of contracts, equipment, staff, customers and vendors and checks what the
 * after-save step writes into their owner or header rows. A test inserts its rows with plain SQL,
 * so nothing is derived until it calls Save with a table name, the owner's ID and the record's own
 * ID, where 0 stands for an ID that is not needed. It then reads the result back as text with the
 * columns joined by "|", a Null or empty column leaving nothing between the bars. Many tests also
 * require an empty error log, because a failed statement may otherwise show only there.
 */
#include "AfterSaveFixture.h"

#include "core/Clock.h"
#include "core/RunGlobals.h"

namespace {

// The cases that carry facts of detail rows into their owner: approvals and
// documents of contracts, equipment service and custody, staff, customers
// and vendors.
class OwnerCasesTest : public AfterSaveTest {};

// Each newest-row copy: two detail rows, the older one saved last; the owner
// shows the newer row's values, and keeps them once no row is left.
TEST_P(OwnerCasesTest, TheNewestDetailRowByItsDateDecides) {
    // The owners share ID 9001, so one ObjID fits every case of the table below, whichever owner
    // table it feeds.
    Exec("Insert Into HTB (ID, Name) Values (9001, '合同')");
    Exec("Insert Into EquipMent (ID, Name) Values (9001, '挖机')");
    Exec("Insert Into RS_Employee (ID, Name) Values (9001, '张三')");
    Exec("Insert Into RS_DAB (ID, Name) Values (9001, '档案')");
    Exec("Insert Into Pub_Customer (ID, Name) Values (9001, '客户')");
    Exec("Insert Into Crm_SaleSvc (ID, Name) Values (9001, '服务')");
    // The rows go in as newer, older, undated, so neither the last insert nor a Null date may win;
    // only the latest date gives the expected text. A Null in the newest row is copied as it is:
    // the EQUIP_DBGL case ends with an empty UseTeam although the older row names one, and RS_DAIO
    // does the same with JYManL.
    const struct {
        const char* table;
        const char* columns; // of the detail rows
        const char* newer;   // values of the newer row
        const char* older;   // values of the older row, inserted last
        const char* undated; // values of a row without date, inserted last of all
        const char* owner;   // the owner's columns read back
        const char* expected;
    } cases[] = {
        {"HT_JSGL", "BookinDate, CusVal1, CusVal2", "'2019-05-01', 7, 8", "'2019-04-01', 1, 2", "Null, 3, 4",
         "Select CusVal1, CusVal2 From HTB Where ID=9001", "7|8"},
        {"OA_AUTH", "AuthDate, AuthResult, FlowState, FlowCurStep", "'2019-05-01', '通过', '办理审结', '终审'",
         "'2019-04-01', '退回', '审批中', '初审'", "Null, '', '', ''",
         "Select AuthResult, FlowState, FlowCurStep From HTB Where ID=9001", "通过|办理审结|终审"},
        {"HT_CBG", "BGDate", "'2019-05-01'", "'2019-04-01'", "Null", "Select BGDate From HTB Where ID=9001",
         "2019-05-01"},
        {"HT_GD", "GDDate, GDCode", "'2019-05-01', 'GD2'", "'2019-04-01', 'GD1'", "Null, 'GD0'",
         "Select GDCode, GDDate From HTB Where ID=9001", "GD2|2019-05-01"},
        {"Equip_IO", "JCDate, ZCIOType", "'2019-05-01', '出库'", "'2019-04-01', '入库'", "Null, '入库'",
         "Select UseState From EquipMent Where ID=9001", "出库"},
        {"EQUIP_DBGL", "DBDate, NewDepartment, NewBGMan, NewAddress, NewTeam, NewProjName",
         "'2019-05-01', '二部', '李四', '北区', Null, '桥'", "'2019-04-01', '一部', '王五', '南区', '甲班', '路'",
         "Null, '', '', '', '', ''",
         "Select UseDepartment, BGMan, Address, UseTeam, ProjName From EquipMent Where ID=9001", "二部|李四|北区||桥"},
        {"RS_DDGL", "ddDate, NewDepartment, NewHeadShip", "'2019-05-01', '财务部', '经理'",
         "'2019-04-01', '工程部', '员工'", "Null, '', ''",
         "Select NewDepartMent, HeadShip From RS_Employee Where ID=9001", "财务部|经理"},
        {"RS_DAIO", "JCDate, ZCIOType, EmpMan", "'2019-05-01', '借出', Null", "'2019-04-01', '归还', '赵六'",
         "Null, '', ''", "Select ZCIOType, JYManL, JYDate From RS_DAB Where ID=9001", "借出||2019-05-01"},
        {"CRM_NOTE", "RelDate", "'2019-05-01'", "'2019-04-01'", "Null",
         "Select LastRelDate From Pub_Customer Where ID=9001", "2019-05-01"},
        {"CRM_SALEBY", "BYDate1", "'2019-05-01'", "'2019-04-01'", "Null",
         "Select BYDate1 From Crm_SaleSvc Where ID=9001", "2019-05-01"},
        {"CRM_SALEBY2", "BYDate2", "'2019-05-01'", "'2019-04-01'", "Null",
         "Select BYDate2 From Crm_SaleSvc Where ID=9001", "2019-05-01"},
    };
    // Cases that share an owner row, such as the four on HTB, read back different columns, so
    // values left by an earlier case cannot make a later one pass. Keep that so when adding a
    // case.
    for (const auto& c : cases) {
        for (const char* values : {c.newer, c.older, c.undated})
            Exec(QStringLiteral("Insert Into %1 (ObjID, %2) Values (9001, %3)").arg(c.table, c.columns, values));
        // The first save passes the table name in lower case and the second as it is spelled in
        // the case, so both spellings must reach the same rule.
        Save(QString::fromLatin1(c.table).toLower(), 9001, 0);
        EXPECT_EQ(RowTexts(c.owner), c.expected) << c.table;
        // With the detail table empty there is no newest row to copy. The second save must then
        // leave the owner's columns alone and not blank them.
        Exec(QStringLiteral("Delete From %1").arg(c.table));
        Save(c.table, 9001, 0);
        EXPECT_EQ(RowTexts(c.owner), c.expected) << c.table << ": kept without rows";
    }
    EXPECT_EQ(ErrorLogText(), "");
}

TEST_P(OwnerCasesTest, ApproversAndDocumentListsOfAContract) {
    Exec("Insert Into HTB (ID, Name) Values (9001, '合同')");
    // Two approvers are set, yet the stored text has six bars: places without a name keep their
    // separator, so a name's position in the list does not shift.
    Exec("Insert Into HT_SCS (ObjID, EmpMan1, EmpMan2) Values (9001, 'A', 'B')");
    Save("HT_SCS", 9001, 0);
    EXPECT_EQ(Text("Select AuthManList From HTB Where ID=9001"), "A|B|||||");
    // The codes are inserted as B, A, C and expected as A,B,C, so the list follows the code and
    // not the order of entry.
    for (const char* code : {"B", "A", "C"})
        Exec(QStringLiteral("Insert Into HT_ZLZW (ObjID, ZLCode) Values (9001, '%1')").arg(code));
    Save("HT_ZLZW", 9001, 0);
    EXPECT_EQ(Text("Select ZLList From HTB Where ID=9001"), "A,B,C");
    // No HT_SBZL row is inserted here; the save has only to get through without logging an error.
    Save("HT_SBZL", 9001, 0);
    EXPECT_EQ(ErrorLogText(), "");
}

TEST_P(OwnerCasesTest, ATransferTakesItsHighestApprovalStepWithThisUserAndTime) {
    // The clock stays fixed while this object lives, which is what makes the AuthDate expected
    // below a constant.
    const core::FixedClock clock(QDateTime(QDate(2019, 7, 1), QTime(9, 30)));
    // The transfer's AuthMan must come from this global and not from the approval row, which names
    // somebody else.
    core::gUserName = "审批人";
    Exec("Insert Into Equip_DBM (ID, Name) Values (9001, '调拨')");
    // Step 2 is inserted before step 1. Taking the last row entered would give "1|开始|提交|X", so the
    // result shows that FlowCurNo decides.
    Exec("Insert Into EQUIP_DBAUTH (ObjID, FlowCurNo, FlowState, AuthResult, AuthManList, AuthMan) Values "
         "(9001, 2, '审批中', '通过', 'X|Y', '别人')");
    Exec("Insert Into EQUIP_DBAUTH (ObjID, FlowCurNo, FlowState, AuthResult, AuthManList) Values (9001, 1, '开始', "
         "'提交', "
         "'X')");
    Save("EQUIP_DBAUTH", 9001, 0);
    // AuthManList itself holds "X|Y", so the six columns read back as seven pieces between bars.
    EXPECT_EQ(
        RowTexts(
            "Select FlowCurNo, FlowState, AuthResult, AuthManList, AuthMan, AuthDate From Equip_DBM Where ID=9001"),
        "2|审批中|通过|X|Y|审批人|2019-07-01");
}

TEST_P(OwnerCasesTest, RepairAndMaintenanceDates) {
    // The two periods count months: WXPeriod 1 drives the repair date and BYPeriod 6 the
    // maintenance date further down.
    Exec("Insert Into EquipMent (ID, Name, WXPeriod, BYPeriod, BeginDate) Values (9001, '挖机', 1, 6, '2019-01-31')");
    Save("EQUIP_WX", 9001, 0);
    EXPECT_EQ(RowTexts("Select EditDate, WXDateN From EquipMent Where ID=9001"), "|2019-02-28")
        << "never repaired: from the start of use, to the month's end";
    // Once a repair exists, its date replaces the start of use as the base: 2019-03-15 goes into
    // EditDate, and one month later, 2019-04-15, into WXDateN.
    Exec("Insert Into Equip_WX (ObjID, WXDate) Values (9001, '2019-03-15')");
    Save("EQUIP_WX", 9001, 0);
    EXPECT_EQ(RowTexts("Select EditDate, WXDateN From EquipMent Where ID=9001"), "2019-03-15|2019-04-15");

    // Row 9001 is the older maintenance record that the owner falls back to at the end. Row 9002
    // has no next date yet, so the save has to work it out.
    Exec("Insert Into Equip_BY (ID, ObjID, BYDateN) Values (9001, 9001, '2019-11-01')");
    Exec("Insert Into Equip_BY (ID, ObjID, BYDateN) Values (9002, 9001, Null)");
    // The maintenance date comes in through the inputs and not from the row. Six months after
    // 2019-08-31 would be 31 February, which is cut to the month's last day, 2020-02-29, and
    // written to both the record and its equipment.
    Save("EQUIP_BY", 9001, 9002, Inputs({"BYDate", "2019-08-31"}));
    EXPECT_EQ(RowTexts("Select BYDateN From Equip_BY Where ID=9002"), "2020-02-29");
    EXPECT_EQ(RowTexts("Select BYDateN From EquipMent Where ID=9001"), "2020-02-29");
    // With the newest record gone, a save without a record ID takes the owner's date from the
    // record that is left.
    Exec("Delete From Equip_BY Where ID=9002");
    Save("EQUIP_BY", 9001, 0);
    EXPECT_EQ(RowTexts("Select BYDateN From EquipMent Where ID=9001"), "2019-11-01");
}

TEST_P(OwnerCasesTest, UsageFiguresKeepTheirValueForAZeroDivisor) {
    // ZDDays is the zero here, and PerCQ and PerWH must come back as inserted. The other results
    // agree with YHYX = 300 / 100 = 3, YHJC = 3 - 4 = -1, JCRY = 4 - 300 = -296, JCJE = -296 x 7 =
    // -2072 and YZMoney = 100 x 2 = 200.
    Exec("Insert Into EQUIP_DAYS (ID, ObjID, CQDays, ZDDays, WXDays, PerCQ, PerWH, Amount, LJYZHours, YHED, Price, "
         "PriceED) "
         "Values (9001, 1, 20, 0, 2, 0.5, 0.25, 300, 100, 4, 7, 2)");
    // These figures are written to the saved record itself, so its own ID goes in the third
    // argument; the second is its ObjID, 1.
    Save("EQUIP_DAYS", 1, 9001);
    EXPECT_EQ(RowTexts("Select PerCQ, PerWH, YHYX, YHJC, JCRY, JCJE, YZMoney From EQUIP_DAYS Where ID=9001"),
              "0.5|0.25|3|-1|-296|-2072|200");
    EXPECT_EQ(ErrorLogText(), "");

    // The sum is TJFY plus SGSHMoney, 100 + 20.5.
    Exec("Insert Into EQUIP_SG (ID, ObjID, TJFY, SGSHMoney) Values (9001, 1, 100, 20.5)");
    Save("EQUIP_SG", 1, 9001);
    EXPECT_EQ(Number("Select SGSumFY From EQUIP_SG Where ID=9001"), 120.5);
}

TEST_P(OwnerCasesTest, CostAllocationsAreSpreadOverTheirLines) {
    // The header has one amount to spread, RYFY, one that must not reach the lines, GPSF, and one
    // that is Null, QGF.
    Exec("Insert Into Equip_FYM (ID, RYFY, GPSF, QGF, TJDate) Values (9001, 100, 90, Null, '2019-06-30')");
    for (int i = 0; i < 3; ++i)
        Exec("Insert Into Equip_FY (PID, GPSF) Values (9001, 5)");
    Save("equip_fym", 0, 9001);
    // The Null QGF arrives as 0. GPSF stays at the lines' own 5, where a third of the header's 90
    // would have been 30. The source text, the type -1 and the header's date are set on the lines
    // as well.
    EXPECT_EQ(RowTexts("Select Max(QGF), Max(GPSF), Min(FYLY), Min(IOType), Max(TJDate) From Equip_FY Where PID=9001"),
              "0|5|费用分摊|-1|2019-06-30");
    // Smallest and largest share are both compared with 100 / 3, so the three lines must be equal
    // within the tolerance, even though their stored sum may miss 100 slightly.
    EXPECT_NEAR(Number("Select Min(RYFY) From Equip_FY Where PID=9001"), 100.0 / 3, 1e-4)
        << "no line takes a remainder";
    EXPECT_NEAR(Number("Select Max(RYFY) From Equip_FY Where PID=9001"), 100.0 / 3, 1e-4);
    Save("EQUIP_WX", 0, 9001); // any other name spreads nothing
    EXPECT_EQ(ErrorLogText(), "");
}

// Each group of columns is written by a statement of its own: lines without
// a column lose only that one, silently; a header that is gone changes no
// line and is logged with the query that missed it.
TEST_P(OwnerCasesTest, ACostLineTableWithoutAColumnStillTakesTheOthers) {
    // With two lines the shares are 100 / 2 = 50 and 40 / 2 = 20. QGF has an amount too, so there
    // is something to write to the column dropped below.
    Exec("Insert Into Equip_FYM (ID, RYFY, RHYF, QGF, TJDate) Values (9001, 100, 40, 60, '2019-06-30')");
    Exec("Insert Into Equip_FY (PID) Values (9001)");
    Exec("Insert Into Equip_FY (PID) Values (9001)");
    Exec("Alter Table Equip_FY Drop Column QGF");
    Save("Equip_FYM", 0, 9001);
    EXPECT_EQ(RowTexts("Select Max(RYFY), Max(RHYF), Min(FYLY), Min(IOType), Max(TJDate) From Equip_FY Where PID=9001"),
              "50|20|费用分摊|-1|2019-06-30");
    EXPECT_EQ(ErrorLogText(), "");

    // No header 9002 exists. The line must keep its 7 and get no FYLY text.
    Exec("Insert Into Equip_FY (PID, RYFY) Values (9002, 7)");
    Save("EQUIP_FYM", 0, 9002); // lines whose header is gone
    EXPECT_EQ(RowTexts("Select RYFY, FYLY From Equip_FY Where PID=9002"), "7|");
    EXPECT_EQ(ErrorLogText().count("EquipADDFYMX(Select * From Equip_FYM Where ID=9002) Err(3021)"), 1)
        << ErrorLogText().toStdString();
}

TEST_P(OwnerCasesTest, CustodyMarksAndHandOvers) {
    // The three assets start with the same BillMan and an empty BGMan; the hand-over at the end
    // depends on both.
    for (int id : {9001, 9002, 9003})
        Exec(
            QStringLiteral("Insert Into EquipMent (ID, Name, BillMan, BGMan) Values (%1, '设备', '老王', '')").arg(id));
    // The table name is in lower case, and the list has a leading comma, a space and an entry that
    // is no number. The two real IDs must still be found.
    Exec("Insert Into Equip_LSM (ID, tblName, ObjIDList) Values (9001, 'equipment', ',9001, 9003,x')");
    Save("EQUIP_LSM", 0, 9001);
    EXPECT_EQ(Number("Select Count(*) From EquipMent Where CWFlag=1 And ID In (9001, 9003)"), 2);
    // The count without an ID filter shows that 9002, which is not in the list, stayed unmarked.
    EXPECT_EQ(Number("Select Count(*) From EquipMent Where CWFlag=1"), 2);
    // A table name outside the marked asset tables, or a list that is no list of IDs, marks nothing.
    Exec("Insert Into Equip_LSM (ID, tblName, ObjIDList) Values (9002, 'EquipMent Set Name=''x'';--', '9002')");
    // Placed as it stands inside an In (...) condition, this text would match every asset; the
    // count staying at 2 shows that it matched none.
    Exec("Insert Into Equip_LSM (ID, tblName, ObjIDList) Values (9003, 'EquipMent', '0) Or (1=1')");
    Save("EQUIP_LSM", 0, 9002);
    Save("EQUIP_LSM", 0, 9003);
    EXPECT_EQ(Number("Select Count(*) From EquipMent Where CWFlag=1"), 2);
    EXPECT_EQ(Number("Select Count(*) From EquipMent Where Name='x'"), 0);

    // The bill keeper changes on the three assets that carry the old name. The old BGMan is empty,
    // just like theirs, so comparing it as an ordinary value would hand all three to the new
    // keeper.
    Exec("Insert Into Equip_ZCJJ (ID, OldBillMan, NewBillMan, OldBGMan, NewBGMan) Values (9001, '老王', '小李', '', "
         "'小张')");
    Save("EQUIP_ZCJJ", 0, 9001);
    EXPECT_EQ(Number("Select Count(*) From EquipMent Where BillMan='小李'"), 3);
    EXPECT_EQ(Number("Select Count(*) From EquipMent Where BGMan='小张'"), 0) << "an empty old keeper names nobody";
}

// A transfer moves the team and project by a statement of their own: an
// equipment table that refuses the new address still takes them.
TEST_P(OwnerCasesTest, ATransferRefusedItsAddressStillMovesTeamAndProject) {
    // Other assets are removed first, because a unique index cannot be created over rows that
    // repeat an address.
    Exec("Delete From EquipMent Where ID<>9001");
    Exec("Insert Into EquipMent (ID, Name, Address, UseTeam) Values (9001, '设备', '一号库', '一班')");
    Exec("Insert Into EquipMent (ID, Name, Address) Values (9002, '设备', '二号库')");
    // Asset 9002 already has the address that the transfer gives to 9001, so the index rejects
    // that update.
    Exec("Create Unique Index ux_equip_address On EquipMent (Address)");
    Exec("Insert Into EQUIP_DBGL (ObjID, DBDate, NewDepartment, NewBGMan, NewAddress, NewTeam, NewProjName) Values "
         "(9001, '2019-05-01', '工程部', '张三', '二号库', '', '大楼')");
    Save("EQUIP_DBGL", 9001, 0);
    // The address stays as it was while the project is taken over. The empty NewTeam is written
    // too and clears the old team.
    EXPECT_EQ(RowTexts("Select Address, UseTeam, ProjName From EquipMent Where ID=9001"), "一号库||大楼");
}

TEST_P(OwnerCasesTest, AttendanceOfThisMonthAndVendorGrades) {
    const core::FixedClock clock(QDateTime(QDate(2019, 3, 20), QTime(8, 0)));
    Exec("Insert Into RS_Employee (ID, Name) Values (9001, '张三')");
    // The balance is overtime less time off within the clock's month: 3 - 1 - 0.5 = 1.5. The row
    // of 31 March at 18:00 guards the upper limit, since a comparison with midnight of that day
    // would drop it and give 2. The February row would add 9.
    Exec("Insert Into RS_KQB (ObjID, TXDate, JBDays, TXDays) Values (9001, '2019-03-01', 3, 1)");
    Exec("Insert Into RS_KQB (ObjID, TXDate, JBDays, TXDays) Values (9001, '2019-03-31 18:00:00', 0, 0.5)");
    Exec("Insert Into RS_KQB (ObjID, TXDate, JBDays, TXDays) Values (9001, '2019-02-28', 9, 0)");
    Save("RS_KQB", 9001, 0);
    EXPECT_EQ(Number("Select HSTxDays From RS_Employee Where ID=9001"), 1.5);

    Exec("Insert Into Pub_Vender (ID, Name) Values (9001, '供应商')");
    // The sum runs across the grades of the newest row, 10 + 8.5 = 18.5, and not over the rows,
    // which would give 20.5.
    Exec("Insert Into VEN_GRADE (ObjID, GradeDate, Grade1, Grade2) Values (9001, '2019-05-01', 10, 8.5)");
    Exec("Insert Into VEN_GRADE (ObjID, GradeDate, Grade1, Grade2) Values (9001, '2019-04-01', 1, 1)");
    Save("VEN_GRADE", 9001, 0);
    EXPECT_EQ(RowTexts("Select SumGrade, LastGradeDate From Pub_Vender Where ID=9001"), "18.5|2019-05-01");
}

QV_LOOKUP_ON_BOTH_ENGINES(OwnerCasesTest);

} // namespace
