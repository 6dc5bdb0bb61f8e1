/*
 * Checks the four totals kept in a member's row, the grade that follows from the points, and the
 * text shown for a member's bill. Payments, bills and front-desk records are written by SQL; a
 * save, or the import entry UpdateMemberTotal, then sums them again from the tables, so the
 * results depend on stored rows and not on the previous totals. Payments and bills refer to the
 * member by ID but front-desk records by code. The last test checks the owner rule alone and needs
 * no database.
 */
#include "AfterSaveFixture.h"

#include "bills/posting/MemberTotals.h"
#include "core/MainWindowProgress.h"
#include "core/MemberGrades.h"

#include "platform/db/DbGate11.h"

namespace {

class MemberTotalsTest : public AfterSaveTest {
protected:
    void SetUp() override {
        AfterSaveTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Exec("Delete From Mem_Grade"); // the template's demonstration grades
        Exec("Insert Into Member (ID, Code, Name) Values (9001, 'M9001', '测试会员')");
        Exec("Insert Into Member (ID, Code, Name) Values (9002, 'M9002', '别的会员')");
    }
    void Payment(double value, double points) {
        Exec(QStringLiteral("Insert Into Mem_Pay (ObjID, JFValue, JF) Values (9001, %1, %2)").arg(value).arg(points));
    }
    // An inOut of -1 raises the consumption and 1 lowers it; a bill with flagE -1 counts in none
    // of the totals.
    void Bill(int inOut, double price, const QString& mode, int orderType = 0, double points = 0, int flagE = 0) {
        Exec(QStringLiteral("Insert Into JXC_IOCK (ObjID, InOutType, TotalPrice, SKMode, OrderType, TotalJF, FlagE) "
                            "Values (9001, %1, %2, '%3', %4, %5, %6)")
                 .arg(inOut)
                 .arg(price)
                 .arg(mode)
                 .arg(orderType)
                 .arg(points)
                 .arg(flagE));
    }
    void FrontDesk(const QString& code, double price, const QString& mode) {
        Exec(QStringLiteral("Insert Into Hotel_SFB (CustomerCode, TotalPrice, SKMode) Values ('%1', %2, '%3')")
                 .arg(code)
                 .arg(price)
                 .arg(mode));
    }
    // In order: consumption, the part paid from the card, the card's balance and the points.
    QString Totals() { return RowTexts("Select TotalXF, TotalXFCZK, TotalJE, TotalJF From Member Where ID=9001"); }
};

TEST_P(MemberTotalsTest, PaymentsBillsAndFrontDeskMakeTheFourTotals) {
    Payment(300, 60);
    Payment(200, 40);
    Bill(-1, 80, "储值卡扣除", 46, 20);
    Bill(-1, 50, "现金", 47, 15);
    FrontDesk("M9001", 40, "储值卡扣除");
    FrontDesk("M9002", 999, "储值卡扣除"); // another member's

    Save("mem_pay", 9001, 0);
    // Consumption is 80 + 50 + 40 = 170, of which 80 + 40 = 120 came from the card, leaving 500 -
    // 120 = 380. Order type 46 adds points and 47 takes them away: 100 + 20 - 15 = 105.
    EXPECT_EQ(Totals(), "170|120|380|105");

    Bill(1, 30, "现金");                   // a return
    Bill(-1, 500, "储值卡扣除", 0, 0, -1); // voided
    Save("JXC_IOCK", 9001, 0);
    EXPECT_EQ(Totals(), "140|120|380|105") << "a return lowers the consumption; a void bill counts nowhere";
    EXPECT_EQ(ErrorLogText(), "");
}

// A sum that cannot be read counts 0 and the others are still written:
// without the front-desk table the member's card and bill figures stand.
TEST_P(MemberTotalsTest, ASumThatCannotBeReadCountsNothingAndTheRestIsWritten) {
    Payment(300, 60);
    Bill(-1, 80, "储值卡扣除", 46, 20);
    // Renaming the column makes the front-desk query fail without removing the table; the rest
    // gives 300 - 80 = 220 and 60 + 20 = 80.
    Exec("Alter Table Hotel_SFB Rename Column CustomerCode To GuestCode");
    Save("mem_pay", 9001, 0);
    EXPECT_EQ(Totals(), "80|80|220|80");
    EXPECT_NE(ErrorLogText(), "") << "the failing sum is logged";
}

TEST_P(MemberTotalsTest, TheGradeFollowsThePointsAndAMissingMemberGetsNothing) {
    Exec("Insert Into Mem_Grade (ID, Name, Data, Agio) Values (9001, '金卡', 500, 0.8)");
    Exec("Insert Into Mem_Grade (ID, Name, Data, Agio) Values (9002, '银卡', 100, 0.85)");
    Exec("Insert Into Mem_Grade (ID, Name, Data, Agio) Values (9003, '普通', 0, Null)");
    Payment(0, 105);
    Save("hotel_sfb", 9001, 0);
    EXPECT_EQ(RowTexts("Select MemGrade, YHAgio From Member Where ID=9001"), "银卡|0.85");

    Save("mem_pay", 9999, 0); // no such member
    EXPECT_EQ(Number("Select Count(*) From Member Where MemGrade Is Not Null And ID<>9001"), 0);
}

TEST_P(MemberTotalsTest, GradeThresholdsAreStrictlyBelowTheAmount) {
    Exec("Insert Into Mem_Grade (ID, Name, Data, Agio) Values (9001, '金卡', 500, 0.8)");
    Exec("Insert Into Mem_Grade (ID, Name, Data, Agio) Values (9002, '银卡', 100, 0.85)");
    Exec("Insert Into Mem_Grade (ID, Name, Data, Agio) Values (9003, '普通', 0, Null)");
    Exec("Update Member Set MemGrade='原级', YHAgio=1 Where ID=9001");
    // The cases run in order on one row, so a refused amount shows the grade of the case before.
    // An amount of 500 is not above 500 and gets the grade for 100; 0 is above no threshold, and
    // the call returns false. A Null Agio is stored as 0.
    const struct {
        double amount;
        bool written;
        const char* grade;
    } cases[] = {{600, true, "金卡|0.8"},
                 {500, true, "银卡|0.85"},
                 {0, false, "银卡|0.85"},
                 {-5, false, "银卡|0.85"},
                 {50, true, "普通|0"}};
    for (const auto& c : cases) {
        EXPECT_EQ(mdlSystem::UpdateMemGrade(9001, c.amount), c.written) << c.amount;
        EXPECT_EQ(RowTexts("Select MemGrade, YHAgio From Member Where ID=9001"), c.grade) << c.amount;
    }
}

TEST_P(MemberTotalsTest, GradesAreReloadedWhenTheirTableIsSaved) {
    Exec("Insert Into Mem_Grade (ID, Name, Data, Agio) Values (9001, '旧级', 0, 0.9)");
    EXPECT_TRUE(mdlSystem::UpdateMemGrade(9001, 10));
    Exec("Update Mem_Grade Set Name='新级' Where ID=9001");
    // The first update has already read the old name, so without a reload on this save the next
    // one would write it again.
    Save("Mem_Grade", 0, 9001);
    EXPECT_TRUE(mdlSystem::UpdateMemGrade(9001, 10));
    EXPECT_EQ(Text("Select MemGrade From Member Where ID=9001"), "新级");
}

TEST_P(MemberTotalsTest, TheImportEntryComputesOnlyForTheMembersTables) {
    Payment(500, 0);
    Bill(-1, 120, "储值卡扣除");
    mdlJxc::UpdateMemberTotal("Member", 9001, "M9001");
    EXPECT_EQ(Totals(), "0|0|0|0");
    // The table named only decides whether to compute: with Mem_Pay the bill is counted too, 500 -
    // 120 = 380.
    mdlJxc::UpdateMemberTotal("Mem_Pay", 9001, "M9001");
    EXPECT_EQ(Totals(), "120|120|380|0");
}

// The import's entry recomputes all four totals from all three tables:
// nothing makes four zeros; a return lowers the consumption; a front-desk
// payment is consumption, and one paid from the card is also card-paid money
// that the balance loses (the desk's card check reads that balance).
// Whatever the table, the progress display ends.
TEST_P(MemberTotalsTest, TheImportEntryFromNothingToTheFrontDesk) {
    int offs = 0;
    core::SetProgressDisplay({{}, {}, [&offs] { ++offs; }});
    // The display callback holds a reference to offs. Declared after it, this guard is destroyed
    // first and removes the callback while offs still exists, also when the test ends early.
    struct Reset {
        ~Reset() { core::ResetProgressDisplay(); }
    } reset;
    Exec("Update Member Set TotalXF=1, TotalXFCZK=1, TotalJE=1, TotalJF=1 Where ID=9001");
    mdlJxc::UpdateMemberTotal("hotel_sfb", 9001, "M9001");
    EXPECT_EQ(Totals(), "0|0|0|0");
    EXPECT_GE(offs, 1);

    Payment(500, 0);
    Bill(-1, 120, "储值卡扣除");
    Bill(-1, 45, "现金");
    Bill(1, 20, "现金"); // a sales return
    mdlJxc::UpdateMemberTotal("JXC_IOCK", 9001, "M9001");
    EXPECT_EQ(Totals(), "145|120|380|0");

    FrontDesk("M9001", 30, "现金");
    FrontDesk("M9001", 50, "储值卡扣除");
    mdlJxc::UpdateMemberTotal("hotel_sfb", 9001, "M9001");
    // Both payments raise consumption, 145 + 80 = 225; the 50 from the card also moves 120 to 170
    // and 380 to 330.
    EXPECT_EQ(Totals(), "225|170|330|0");

    FrontDesk("M9001", 70, "储值卡扣除");
    const int before = offs;
    mdlJxc::UpdateMemberTotal("Member", 9001, "M9001");
    EXPECT_EQ(Totals(), "225|170|330|0") << "not one of the member's tables";
    EXPECT_GT(offs, before);
    EXPECT_EQ(ErrorLogText(), "");
}

TEST_P(MemberTotalsTest, TheSummaryOfAMembersBill) {
    Exec("Update Member Set MemGrade='银卡', TotalJE=120.5, TotalJF=300 Where ID=9001");
    const auto member = Db().OpenRs("Select * From Member Where ID=9001");
    ASSERT_TRUE(member && !member->Eof());
    // The grade is an output set together with the text: type 45 gives no text and leaves it as it
    // was.
    QString grade = "未变";
    EXPECT_EQ(mdlSystem::GetMemInfoText(45, "陈", *member, grade), "");
    EXPECT_EQ(grade, "未变");
    EXPECT_EQ(mdlSystem::GetMemInfoText(46, "陈", *member, grade), "客户：陈 等级:银卡 可用金额:120.5 可用积分:300");
    EXPECT_EQ(grade, "银卡");
}

// A member's own tables count for a member owner only; other tables always.
TEST(AfterSaveOwners, MemberTablesNeedAMemberOwner) {
    // Table and owner match in either letter case; an empty owner is enough for a contract table
    // but not for a member's.
    const struct {
        const char* table;
        const char* owner;
        bool applies;
    } cases[] = {{"jxc_iock", "Member", true}, {"JXC_IOCK", "Pub_Customer", false},
                 {"Mem_Pay", "member", true},  {"hotel_sfb", "HTB", false},
                 {"HT_SFB", "HTB", true},      {"HT_YJS", "", true},
                 {"mem_pay", "", false}};
    for (const auto& c : cases)
        EXPECT_EQ(mdlControl::AfterSaveAppliesTo(c.table, c.owner), c.applies) << c.table << " " << c.owner;
}

QV_LOOKUP_ON_BOTH_ENGINES(MemberTotalsTest);

} // namespace
