// The front-desk operations' writes on both engines: each one transaction,
// each resource taken or freed only from the state the operation expects.
#include "FrontDeskDbTest.h"

#include "frontdesk/HotelSaves.h"
#include "frontdesk/MemberCard.h"
#include "frontdesk/mdlHotel.h"
#include "security/PasswordHash.h"

namespace frontdesktest {
namespace {

using frontdesk::OpeningRow;

// Builds the smallest stay and room rows the operations accept, and reads rooms back as text, so
// numeric columns are compared with strings such as "0". The tests are parameterised: each one
// runs once for every engine the suite is instantiated with at the end of the file.
class HotelSavesTest : public FrontDeskDbTest {
protected:
    // Sets just the room, the bill and the type; the rest keeps the clsHotel defaults. The ID
    // stays unset too, so a test that needs the object's ID for a ParentID check reads it from the
    // Hotel row first.
    clsHotel Master(const QString& code, const QString& bill)
    {
        clsHotel h;
        h.Code = code;
        h.BillCode = bill;
        h.GroupName = QStringLiteral("标准间");
        return h;
    }
    // The prices agree with each other: 200 x 0.8 = 160. Keep them so when changing one, because
    // later expectations such as the total of 480 for three rooms are built on the 160.
    OpeningRow Row(const QString& code, bool hourly = false)
    {
        OpeningRow r;
        r.code = code;
        r.agio = 0.8;
        r.originPrice = 200;
        r.price = 160;
        r.hourly = hourly;
        return r;
    }
    // The column name is pasted into the statement, as a name can't be bound as a value, so pass
    // only literal column names here.
    QString Room(const QString& code, const char* column)
    {
        return Value(QStringLiteral("Select %1 From Hotel Where Code='%2'").arg(QLatin1String(column), code));
    }
};

TEST_P(HotelSavesTest, OpeningSeveralRoomsMakesOneBillWithItsMaster)
{
    // The three rooms start in two states: 101 and 103 are free, 102 is booked (state 2) under
    // YD1. The opening must take both kinds, and the booked room's YD1 has to give way to KD1.
    AddRoom(QStringLiteral("101"), QStringLiteral("标准间"));
    AddRoom(QStringLiteral("102"), QStringLiteral("标准间"), 2, QStringLiteral("YD1"));
    AddRoom(QStringLiteral("103"), QStringLiteral("标准间"));
    clsHotel master = Master(QStringLiteral("101"), QStringLiteral("KD1"));
    master.YJMoney = 300;
    // The hourly flag on 102 is the one difference between the rows. It shows later in the name of
    // that room's fee line and leaves its price at 160.
    const auto result = frontdesk::OpenStay(QStringLiteral("Hotel"), master,
                                            {Row("101"), Row("102", true), Row("103")}, true);
    ASSERT_TRUE(result.ok) << result.message.toStdString() << ErrorLogText().toStdString();
    EXPECT_EQ(Column("Select State From Hotel Order By Code"), (QStringList{"1", "1", "1"}));
    EXPECT_EQ(Column("Select BillCode From Hotel Order By Code"), (QStringList{"KD1", "KD1", "KD1"}));
    // Results are ordered by room code, so the first entry is the master 101, which has no parent;
    // 102 and 103 point to it. The link is held twice, as ParentCode and as ParentID, and both
    // have to agree.
    EXPECT_EQ(Column("Select ParentCode From Hotel Order By Code"), (QStringList{"", "101", "101"}));
    EXPECT_EQ(Room("102", "ParentID"), Room("101", "ID"));
    EXPECT_EQ(Room("101", "ParentID"), QStringLiteral("0"));
    EXPECT_EQ(Value("Select Count(*) From Hotel_BKKD Where BillCode='KD1'"), QStringLiteral("3"));
    // The fee line's name follows the hourly flag and not the room's place in the group: 103 is no
    // master, yet its line is named like that of 101.
    EXPECT_EQ(Column("Select CLName From Hotel_XFMX Where IsRoom=1 Order By CLCode"),
              (QStringList{"主房间费", "钟点房", "主房间费"}));
    EXPECT_EQ(Column("Select SumP From Hotel_XFMX Where IsRoom=1 Order By CLCode"), (QStringList{"160", "160", "160"}));
    // The deposit is one movement; the stay's deposit is the sum of its movements.
    EXPECT_EQ(Column("Select TotalPrice From Hotel_YJGL Where RelBillCode='KD1'"), QStringList{"300"});
    // The movement names the stay's bill in RelBillCode, and the master's stay row carries the
    // sum. With a single movement of 300 both read 300.
    EXPECT_EQ(Column("Select YJMoney From Hotel_BKKD Where BillCode='KD1' And Code='101'"), QStringList{"300"});
    // The opening writes the bill's total back into the caller's object: 3 rooms x 160 = 480.
    EXPECT_DOUBLE_EQ(master.TotalPrice, 480);
}

// The order of the rooms matters. 101 is free and comes first, 102 is held by another bill and
// comes second, so the refusal arises after a room that could have been taken. Only a rollback of
// the whole opening leaves 101 at state 0.
TEST_P(HotelSavesTest, RoomOpenedAtAnotherStationRefusesTheWholeOpening)
{
    AddRoom(QStringLiteral("101"), QStringLiteral("标准间"));
    AddRoom(QStringLiteral("102"), QStringLiteral("标准间"), 1, QStringLiteral("OTHER"));
    clsHotel master = Master(QStringLiteral("101"), QStringLiteral("KD1"));
    const auto result = frontdesk::OpenStay(QStringLiteral("Hotel"), master, {Row("101"), Row("102")}, true);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, QStringLiteral("[102]已被其他站点改变了状态，请刷新后重试！"));
    // Nothing of the opening stays: the first room is still free, the other bill untouched.
    EXPECT_EQ(Room("101", "State"), QStringLiteral("0"));
    EXPECT_EQ(Room("102", "BillCode"), QStringLiteral("OTHER"));
    // No stay row and no consumption line may remain either, or a bill would exist without a room.
    EXPECT_EQ(Value("Select Count(*) From Hotel_BKKD"), QStringLiteral("0"));
    EXPECT_EQ(Value("Select Count(*) From Hotel_XFMX"), QStringLiteral("0"));
    // A resource table that is not one of the four is refused before any statement.
    EXPECT_FALSE(frontdesk::OpenStay(QStringLiteral("Hotel Set State=0 --"), master, {Row("101")}, true).ok);
}

TEST_P(HotelSavesTest, DepositsSumIntoTheStayAndAnExtensionAddsDays)
{
    AddRoom(QStringLiteral("101"), QStringLiteral("标准间"));
    // The master carries no deposit here, so the opening records no movement. That is why the last
    // check of this test finds two movements and not three.
    clsHotel master = Master(QStringLiteral("101"), QStringLiteral("KD1"));
    master.YZDays = 1;
    ASSERT_TRUE(frontdesk::OpenStay(QStringLiteral("Hotel"), master, {Row("101")}, false).ok);
    clsHotel first = master;
    first.BillCode = QStringLiteral("YJ1");
    first.YJMoney = 300;
    first.SKMode = QStringLiteral("银行卡");
    ASSERT_TRUE(frontdesk::AddDeposit(first, QStringLiteral("KD1")).ok);
    // The second deposit is a copy of the master, not of the first deposit, so it doesn't inherit
    // the bank card; its movement is stored with the mode 现金.
    clsHotel second = master;
    second.BillCode = QStringLiteral("YJ2");
    second.YJMoney = 200;
    second.XZDays = 2;
    ASSERT_TRUE(frontdesk::AddDeposit(second, QStringLiteral("KD1")).ok);
    // The amount has to be set again because AddDeposit writes the stay's new sum into the object
    // it is given. After the first save it holds 300 + 200 = 500, and saving that unchanged would
    // enter 500 as the movement.
    second.YJMoney = 200; // the entry saved again replaces its movement
    ASSERT_TRUE(frontdesk::AddDeposit(second, QStringLiteral("KD1")).ok);
    // 300 + 200, not 300 + 200 + 200: the movement is found again by its number YJ2. The days
    // behave differently, as each save adds its XZDays once more.
    EXPECT_DOUBLE_EQ(second.YJMoney, 500);
    EXPECT_EQ(Value("Select YJMoney From Hotel_BKKD Where BillCode='KD1'"), QStringLiteral("500"));
    EXPECT_EQ(Value("Select YZDays From Hotel_BKKD Where BillCode='KD1'"), QStringLiteral("5")); // 1 + 2 + 2
    EXPECT_EQ(Column("Select SKMode From Hotel_YJGL Order By BillCode"), (QStringList{"银行卡", "现金"}));
}

TEST_P(HotelSavesTest, CheckoutSettlesFreesAndClosesTheWholeGroup)
{
    // The cleaning time decides the state a freed room gets: with 20 minutes it goes to state 3,
    // with 0 it goes straight to free, state 0.
    struct {
        double cleaning;
        const char* resTable;
        const char* freedState;
    } const cases[] = {{20, "Hotel", "3"}, {0, "Hotel", "0"}};
    for (const auto& c : cases) {
        // Both passes use the same room codes and bill numbers, so the rooms, stays and
        // settlements of the first pass have to go before the second one opens them again.
        Exec("Delete From Hotel");
        Exec("Delete From Hotel_BKKD");
        Exec("Delete From Hotel_SFB");
        AddRoom(QStringLiteral("101"), QStringLiteral("标准间"));
        AddRoom(QStringLiteral("102"), QStringLiteral("标准间"));
        AddRoom(QStringLiteral("103"), QStringLiteral("标准间"));
        clsHotel master = Master(QStringLiteral("101"), QStringLiteral("KD1"));
        ASSERT_TRUE(frontdesk::OpenStay(QStringLiteral("Hotel"), master, {Row("101"), Row("102")}, true).ok);
        // 103 is opened on its own bill KD2 and then merged under 101. The group therefore spans
        // two bills, and the checkout has to close both.
        clsHotel other = Master(QStringLiteral("103"), QStringLiteral("KD2"));
        ASSERT_TRUE(frontdesk::OpenStay(QStringLiteral("Hotel"), other, {Row("103")}, true).ok);
        ASSERT_TRUE(frontdesk::MergeRooms(QStringLiteral("Hotel"), master, {"101", "103"}).ok);

        // The settlement is a copy, so giving it the number JZ1 leaves the master's KD1 intact;
        // Checkout needs both, one to write and one to find the stay.
        clsHotel bill = *master.Clone();
        bill.BillCode = QStringLiteral("JZ1");
        bill.SKMode = QStringLiteral("现金");
        frontdesk::CheckoutRequest request;
        request.resTable = QString::fromUtf8(c.resTable);
        request.cleaningMinutes = c.cleaning;
        // Each room is passed with the bill it is expected to be on. A merged room keeps its own
        // bill, so 103 is listed with KD2 and not with the master's KD1.
        const auto result = frontdesk::Checkout(request, bill, master,
                                                {{"101", "KD1"}, {"102", "KD1"}, {"103", "KD2"}}, {});
        ASSERT_TRUE(result.ok) << result.message.toStdString() << ErrorLogText().toStdString();
        // One settlement row covers the whole group, however many bills were merged into it. The
        // stay rows of KD1 and KD2 both refer to it through RelBillCode.
        EXPECT_EQ(Column("Select JSState From Hotel_SFB"), QStringList{"已结账"});
        const QString s = QString::fromUtf8(c.freedState);
        EXPECT_EQ(Column("Select State From Hotel Order By Code"), (QStringList{s, s, s}));
        EXPECT_EQ(Column("Select BillCode From Hotel Order By Code"), (QStringList{"", "", ""}));
        EXPECT_EQ(Column("Select ParentCode From Hotel Order By Code"), (QStringList{"", "", ""}));
        EXPECT_EQ(Column("Select Distinct RZState From Hotel_BKKD"), QStringList{"已经离店"});
        EXPECT_EQ(Column("Select Distinct RelBillCode From Hotel_BKKD"), QStringList{"JZ1"});
    }
}

TEST_P(HotelSavesTest, CheckoutOfARoomFreedElsewhereWritesNothing)
{
    AddRoom(QStringLiteral("101"), QStringLiteral("标准间"));
    AddRoom(QStringLiteral("102"), QStringLiteral("标准间"));
    clsHotel master = Master(QStringLiteral("101"), QStringLiteral("KD1"));
    ASSERT_TRUE(frontdesk::OpenStay(QStringLiteral("Hotel"), master, {Row("101"), Row("102")}, true).ok);
    // Another station has checked 102 out and opened it again for a new guest.
    Exec("Update Hotel Set BillCode='KD9', ParentCode='' Where Code='102'");
    // Room 102 is still in use, state 1, so its state alone would not give the change away. Only
    // its bill, KD9 where the request says KD1, shows that the stay is no longer the one being
    // settled.
    clsHotel bill = *master.Clone();
    bill.BillCode = QStringLiteral("JZ1");
    frontdesk::CheckoutRequest request;
    request.resTable = QStringLiteral("Hotel");
    const auto result = frontdesk::Checkout(request, bill, master, {{"101", "KD1"}, {"102", "KD1"}}, {});
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(Value("Select Count(*) From Hotel_SFB"), QStringLiteral("0"));
    // 101 still matched its expected bill, but it must not be freed alone: the group is checked
    // out whole or not at all, and both stays remain open.
    EXPECT_EQ(Column("Select State From Hotel Order By Code"), (QStringList{"1", "1"}));
    EXPECT_EQ(Room("102", "BillCode"), QStringLiteral("KD9"));
    EXPECT_EQ(Column("Select Distinct RZState From Hotel_BKKD"), QStringList{"正在消费"});
}

TEST_P(HotelSavesTest, CheckoutRefundsTheDepositAndVoidsLinesOfACancelledBill)
{
    AddRoom(QStringLiteral("101"), QStringLiteral("标准间"));
    clsHotel master = Master(QStringLiteral("101"), QStringLiteral("KD1"));
    master.YJMoney = 100;
    ASSERT_TRUE(frontdesk::OpenStay(QStringLiteral("Hotel"), master, {Row("101")}, true).ok);
    clsHotel bill = *master.Clone();
    bill.BillCode = QStringLiteral("JZ1");
    // This flag gives the deposit back. The original movement isn't deleted; a second one of the
    // opposite amount is added, so 100 and -100 sum to 0 in the stay.
    bill.mbTYJ = 1;
    bill.GZMoney = 10;
    // With this kind of settlement the consumption lines of KD1 are removed, so the room fee of
    // 160 written by the opening is gone afterwards. The settlement row itself is still written.
    bill.JSState = QStringLiteral("退单");
    frontdesk::CheckoutRequest request;
    request.resTable = QStringLiteral("Hotel");
    request.signer = QStringLiteral("Admin");
    ASSERT_TRUE(frontdesk::Checkout(request, bill, master, {{"101", "KD1"}}, {}).ok);
    EXPECT_EQ(Column("Select TotalPrice From Hotel_YJGL Order By TotalPrice"), (QStringList{"-100", "100"}));
    EXPECT_EQ(Value("Select YJMoney From Hotel_BKKD Where BillCode='KD1'"), QStringLiteral("0"));
    EXPECT_EQ(Value("Select Count(*) From Hotel_XFMX Where BillCode='KD1'"), QStringLiteral("0"));
    EXPECT_EQ(Value("Select SignMan From Hotel_SFB"), QStringLiteral("Admin"));
}

// Settling a bill put on account: the account record is closed under the
// payment mode of the settlement, or under none when the bill type's header
// offers no payment mode.
TEST_P(HotelSavesTest, SettlingAnAccountTakesThePaymentModeOnlyFromAHeaderThatOffersOne)
{
    struct Case {
        bool headerHasSKMode;
        const char* stored;
    };
    for (const Case& c : {Case{true, "银行卡"}, Case{false, ""}}) {
        Exec("Delete From Hotel_SFB");
        Exec("Delete From Hotel_BKKD");
        Exec("Delete From Hotel");
        AddRoom(QStringLiteral("101"), QStringLiteral("标准间"));
        clsHotel master = Master(QStringLiteral("101"), QStringLiteral("KD1"));
        ASSERT_TRUE(frontdesk::OpenStay(QStringLiteral("Hotel"), master, {Row("101")}, true).ok);
        // The account record carries the stay's own number KD1, while the new settlement gets JZ1.
        // It starts with a mode of 现金, so both cases have to change it, one to the bank card and
        // one to nothing.
        Exec("Insert Into Hotel_SFB (BillCode, Code, JSState, SKMode) Values ('KD1', '101', '挂账', '现金')");
        // The mark on the stay is what tells the checkout that it is settling an account. The new
        // bill's own kind is cleared below, and an empty kind is stored as 已结账.
        master.JSState = QStringLiteral("挂账");
        master.YJMoney = 100; // the account record stays and is closed
        clsHotel bill = *master.Clone();
        bill.BillCode = QStringLiteral("JZ1");
        bill.JSState.clear();
        bill.SKMode = QStringLiteral("银行卡");
        frontdesk::CheckoutRequest request;
        request.resTable = QStringLiteral("Hotel");
        request.headerHasSKMode = c.headerHasSKMode;
        const auto result = frontdesk::Checkout(request, bill, master, {{"101", "KD1"}}, {});
        ASSERT_TRUE(result.ok) << result.message.toStdString() << ErrorLogText().toStdString();
        const QString stored = QString::fromUtf8(c.stored);
        EXPECT_EQ(Column("Select JSState From Hotel_SFB Order By BillCode"), (QStringList{"已结账", "已结账"}));
        // The bill carries the bank card in both cases. Without the header's payment mode that
        // value is ignored, and the empty mode is written to the new record and to the old one
        // alike.
        EXPECT_EQ(Value("Select SKMode From Hotel_SFB Where BillCode='JZ1'"), stored) << c.headerHasSKMode;
        EXPECT_EQ(Value("Select SKMode From Hotel_SFB Where BillCode='KD1'"), stored) << c.headerHasSKMode;
    }
}

TEST_P(HotelSavesTest, ChangeOfRoomMovesTheStayOnlyIntoAFreeRoom)
{
    AddRoom(QStringLiteral("101"), QStringLiteral("标准间"));
    AddRoom(QStringLiteral("102"), QStringLiteral("标准间"));
    AddRoom(QStringLiteral("201"), QStringLiteral("套房"));
    AddRoom(QStringLiteral("202"), QStringLiteral("套房"), 1, QStringLiteral("OTHER"));
    clsHotel master = Master(QStringLiteral("101"), QStringLiteral("KD1"));
    ASSERT_TRUE(frontdesk::OpenStay(QStringLiteral("Hotel"), master, {Row("101")}, true).ok);

    // Same type: the stay and its room-fee line are re-coded, no line added.
    clsHotel same = Master(QStringLiteral("102"), QString());
    ASSERT_TRUE(frontdesk::ChangeRoom(QStringLiteral("Hotel"), same, master, false).ok);
    EXPECT_EQ(Room("101", "State"), QStringLiteral("0"));
    EXPECT_EQ(Room("101", "BillCode"), QString());
    EXPECT_EQ(Room("102", "BillCode"), QStringLiteral("KD1"));
    EXPECT_EQ(Value("Select Code From Hotel_BKKD Where BillCode='KD1'"), QStringLiteral("102"));
    EXPECT_EQ(Column("Select CLCode From Hotel_XFMX Where BillCode='KD1'"), QStringList{"102"});
    EXPECT_EQ(Column("Select StopJS From Hotel_XFMX Where BillCode='KD1'"), QStringList{"1"})
        << "every timed line of the bill stops at a change, the room's fee too";

    // Into a room in use at another station: refused, nothing moves.
    clsHotel taken = Master(QStringLiteral("202"), QString());
    taken.GroupName = QStringLiteral("套房");
    const auto refused = frontdesk::ChangeRoom(QStringLiteral("Hotel"), taken, same, true);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(Room("102", "BillCode"), QStringLiteral("KD1"));
    EXPECT_EQ(Room("202", "BillCode"), QStringLiteral("OTHER"));

    // Another type: on request every line of the old room goes, a minimum-
    // consumption make-up line from an earlier checkout screen included, and
    // a new fee line is added.
    Exec("Insert Into Hotel_XFMX (BillCode, CLCode, CLName, IsRoom, Amount, OriginPrice, SumP) "
         "Values ('KD1', '102', '最低消费补差价', 0, 1, 40, 40)");
    // The new fee is 500 x 0.9 = 450. The target has to bring its own prices, because the lines of
    // the old room are dropped on this move.
    clsHotel suite = Master(QStringLiteral("201"), QString());
    suite.GroupName = QStringLiteral("套房");
    suite.OriginPrice = 500;
    suite.Price = 450;
    suite.Agio = 0.9;
    ASSERT_TRUE(frontdesk::ChangeRoom(QStringLiteral("Hotel"), suite, same, true).ok);
    // One line is left out of three candidates: the old room fee of 160 and the make-up line of 40
    // are gone. The total therefore comes to 450 and not to 490 or 650.
    EXPECT_EQ(Column("Select CLName From Hotel_XFMX Where BillCode='KD1'"), QStringList{"房间费"});
    EXPECT_EQ(Column("Select CLCode From Hotel_XFMX Where BillCode='KD1'"), QStringList{"201"});
    EXPECT_EQ(Room("102", "State"), QStringLiteral("0"));
    EXPECT_EQ(Room("201", "BillCode"), QStringLiteral("KD1"));
    EXPECT_DOUBLE_EQ(suite.TotalPrice, 450);
}

// A room in use is booked for later: the booking is recorded, the room keeps
// its state and bill.
TEST_P(HotelSavesTest, BookingARoomInUseRecordsTheBookingAndLeavesTheRoomAlone)
{
    AddRoom(QStringLiteral("101"), QStringLiteral("标准间"), 1, QStringLiteral("KD1"));
    AddRoom(QStringLiteral("102"), QStringLiteral("标准间"));
    clsHotel booking = Master(QStringLiteral("101"), QStringLiteral("YD1"));
    booking.Customer = QStringLiteral("赵六");
    booking.State = 0;
    booking.RZState = QStringLiteral("未入住");
    booking.OrderCaption = QStringLiteral("宾客预定");
    // Each entry is a code, a name and a group. The group in the entry wins over the one in the
    // booking object, which is why 102 is stored as 套房 although the object says 标准间.
    ASSERT_TRUE(frontdesk::BookStay(QStringLiteral("Hotel"), booking,
                                    {{"101", "一零一", "标准间"}, {"102", "一零二", "套房"}})
                    .ok);
    EXPECT_EQ(Column("Select Code From Hotel_Order Where BillCode='YD1' Order By Code"), (QStringList{"101", "102"}));
    // The rest of each row is the working copy's: no state or captions of its own.
    EXPECT_EQ(Column("Select Distinct State From Hotel_Order Where BillCode='YD1'"), QStringList{"0"});
    EXPECT_EQ(Column("Select Distinct RZState From Hotel_Order Where BillCode='YD1'"), QStringList{"未入住"});
    EXPECT_EQ(Column("Select Distinct OrderCaption From Hotel_Order Where BillCode='YD1'"), QStringList{"宾客预定"});
    // Each row carries its own resource's name and group.
    EXPECT_EQ(Column("Select Name From Hotel_Order Where BillCode='YD1' Order By Code"), (QStringList{"一零一", "一零二"}));
    EXPECT_EQ(Column("Select GroupName From Hotel_Order Where BillCode='YD1' Order By Code"), (QStringList{"标准间", "套房"}));
    EXPECT_EQ(Room("101", "State"), QStringLiteral("1"));
    EXPECT_EQ(Room("101", "BillCode"), QStringLiteral("KD1"));
    // The free room of the same booking is treated differently: it goes to state 2 and takes the
    // booking's number. One booking can thus hold a room it reserves beside a room it merely
    // records.
    EXPECT_EQ(Room("102", "State"), QStringLiteral("2"));
    EXPECT_EQ(Room("102", "BillCode"), QStringLiteral("YD1"));
}

// The settlement of a direct bill: a kind chosen stays, an empty one or an
// on-account bill settled now is "已结账"; a deposit given back leaves none.
TEST_P(HotelSavesTest, ADirectBillsSettlementKeepsTheKindChosenAndDropsARefundedDeposit)
{
    // The source is the state of the bill being settled, the refund flag goes into mbTYJ, and the
    // last two fields are what the settlement row must hold.
    struct Case {
        const char* kind;
        const char* source;
        long refund;
        const char* stored;
        const char* deposit;
    };
    int n = 0;
    // The third case shows the precedence: the kind 免费 was chosen, but the source is on account,
    // so 已结账 is stored. The same kind with an empty source is kept in the second case.
    for (const Case& c : {Case{"", "", 0, "已结账", "100"}, Case{"免费", "", 0, "免费", "100"},
                          Case{"免费", "挂账", 0, "已结账", "100"}, Case{"", "", 1, "已结账", "0"}}) {
        // Every case gets a number of its own, KS1 to KS4, so the rows can stay in the table side
        // by side and each check finds just its own.
        const QString number = QStringLiteral("KS%1").arg(++n);
        // No room is added for this code; a direct bill is settled without taking or freeing one.
        clsHotel bill = Master(QStringLiteral("外卖"), number);
        bill.JSState = QString::fromUtf8(c.kind);
        bill.YJMoney = 100;
        bill.mbTYJ = c.refund;
        auto line = clsMtl::New();
        line->Code = QStringLiteral("C1");
        line->SetOriginPrice(20);
        line->SetAgio(1);
        line->SetAmount(1);
        ASSERT_TRUE(frontdesk::DirectBill(bill, {line}, QString::fromUtf8(c.source)).ok) << number.toStdString();
        EXPECT_EQ(Value(QStringLiteral("Select JSState From Hotel_SFB Where BillCode='%1'").arg(number)),
                  QString::fromUtf8(c.stored))
            << number.toStdString();
        EXPECT_EQ(Value(QStringLiteral("Select YJMoney From Hotel_SFB Where BillCode='%1'").arg(number)),
                  QString::fromUtf8(c.deposit))
            << number.toStdString();
    }
}

TEST_P(HotelSavesTest, AMergedRoomMovedStaysMergedAndTheMastersMoveCarriesItsRooms)
{
    AddRoom(QStringLiteral("101"), QStringLiteral("标准间"), 1, QStringLiteral("KD1"));
    AddRoom(QStringLiteral("102"), QStringLiteral("标准间"), 1, QStringLiteral("KD2"));
    AddRoom(QStringLiteral("103"), QStringLiteral("标准间"));
    AddRoom(QStringLiteral("104"), QStringLiteral("标准间"));
    clsHotel master = Master(QStringLiteral("101"), QStringLiteral("KD1"));
    // The rooms are put into the table already in use instead of being opened, so the master
    // object must be given its ID by hand before the merge can link the others to it.
    master.ID = Room("101", "ID").toLong();
    ASSERT_TRUE(frontdesk::MergeRooms(QStringLiteral("Hotel"), master, {"101", "102"}).ok);

    // The merged room moves: its new room hangs under the same master.
    clsHotel merged = Master(QStringLiteral("102"), QStringLiteral("KD2"));
    clsHotel into = Master(QStringLiteral("103"), QString());
    into.ID = Room("103", "ID").toLong();
    ASSERT_TRUE(frontdesk::ChangeRoom(QStringLiteral("Hotel"), into, merged, false).ok);
    EXPECT_EQ(Room("103", "BillCode"), QStringLiteral("KD2"));
    EXPECT_EQ(Room("103", "ParentCode"), QStringLiteral("101"));
    EXPECT_EQ(Room("103", "ParentID"), Room("101", "ID"));
    // The room left behind must lose both halves of the link, or it would still count as part of
    // the group once it is let to someone else.
    EXPECT_EQ(Room("102", "ParentCode"), QString());
    EXPECT_EQ(Room("102", "ParentID"), QStringLiteral("0"));

    // The master moves: it has no master itself, and its merged room follows it.
    clsHotel newMaster = Master(QStringLiteral("104"), QString());
    newMaster.ID = Room("104", "ID").toLong();
    ASSERT_TRUE(frontdesk::ChangeRoom(QStringLiteral("Hotel"), newMaster, master, false).ok);
    EXPECT_EQ(Room("104", "ParentCode"), QString());
    EXPECT_EQ(Room("103", "ParentCode"), QStringLiteral("104"));
    EXPECT_EQ(Room("103", "ParentID"), Room("104", "ID"));
}

TEST_P(HotelSavesTest, EditingTheStayKeepsTheDepositAndDaysAnotherStationAddedMeanwhile)
{
    AddRoom(QStringLiteral("101"), QStringLiteral("标准间"));
    clsHotel master = Master(QStringLiteral("101"), QStringLiteral("KD1"));
    master.Customer = QStringLiteral("王先生");
    ASSERT_TRUE(frontdesk::OpenStay(QStringLiteral("Hotel"), master, {Row("101")}, true).ok);
    // The ID is kept to prove later that the edit changed the existing row and didn't delete and
    // insert it anew.
    const QString id = Value("Select ID From Hotel_BKKD Where BillCode='KD1'");
    // This station's copy of the stay, as its editor loaded it.
    clsHotel loaded = master;
    // The deposit finds the stay by the bill number alone; the movement has no room code. A failed
    // ASSERT inside the lambda leaves only the lambda, and the test goes on.
    AtOtherStation([] {
        clsHotel movement;
        movement.BillCode = QStringLiteral("YJ1");
        movement.YJMoney = 500;
        movement.XZDays = 2;
        ASSERT_TRUE(frontdesk::AddDeposit(movement, QStringLiteral("KD1")).ok);
    });

    loaded.Customer = QStringLiteral("王先生夫妇");
    loaded.Remark = QStringLiteral("晚到");
    ASSERT_TRUE(frontdesk::UpdateStay(loaded, {"customer", "remark"}).ok);
    EXPECT_EQ(Value("Select Customer From Hotel_BKKD Where BillCode='KD1'"), QStringLiteral("王先生夫妇"));
    EXPECT_EQ(Value("Select Remark From Hotel_BKKD Where BillCode='KD1'"), QStringLiteral("晚到"));
    EXPECT_EQ(Value("Select YJMoney From Hotel_BKKD Where BillCode='KD1'"), QStringLiteral("500"));
    // 1 + 2: the stay starts with one day although the test sets none, and the other station adds
    // two.
    EXPECT_EQ(Value("Select YZDays From Hotel_BKKD Where BillCode='KD1'"), QStringLiteral("3"));
    EXPECT_EQ(Value("Select ID From Hotel_BKKD Where BillCode='KD1'"), id);

    // Nothing changed: nothing is written; a stay without a bill number is refused.
    loaded.Customer = QStringLiteral("别人");
    EXPECT_TRUE(frontdesk::UpdateStay(loaded, {}).ok);
    EXPECT_EQ(Value("Select Customer From Hotel_BKKD Where BillCode='KD1'"), QStringLiteral("王先生夫妇"));
    // The bill number is the key of the update. Without it the save is refused, even though a
    // changed field is named, and no row may have received the new name.
    loaded.BillCode.clear();
    EXPECT_FALSE(frontdesk::UpdateStay(loaded, {"customer"}).ok);
    EXPECT_EQ(Value("Select Count(*) From Hotel_BKKD Where Customer='别人'"), QStringLiteral("0"));
}

TEST_P(HotelSavesTest, MergeJoinsOnlyRoomsInUseAndCancelUndoesOne)
{
    AddRoom(QStringLiteral("101"), QStringLiteral("标准间"), 1, QStringLiteral("KD1"));
    AddRoom(QStringLiteral("102"), QStringLiteral("标准间"), 1, QStringLiteral("KD2"));
    AddRoom(QStringLiteral("103"), QStringLiteral("标准间"), 1, QStringLiteral("KD3"));
    AddRoom(QStringLiteral("104"), QStringLiteral("标准间"), 0);
    clsHotel master = Master(QStringLiteral("101"), QStringLiteral("KD1"));
    master.ID = Room("101", "ID").toLong();
    // The list may contain the master itself. 101 is skipped as a child and keeps an empty
    // ParentCode, so it never becomes its own parent.
    ASSERT_TRUE(frontdesk::MergeRooms(QStringLiteral("Hotel"), master, {"101", "102", "103"}).ok);
    EXPECT_EQ(Column("Select ParentCode From Hotel Order By Code"), (QStringList{"", "101", "101", ""}));
    EXPECT_EQ(Room("103", "ParentID"), Room("101", "ID"));
    EXPECT_FALSE(frontdesk::MergeRooms(QStringLiteral("Hotel"), master, {"104"}).ok); // no bill to merge
    // Cancelling needs just the room's code. Only 102 leaves the group; 103 remains under 101.
    ASSERT_TRUE(frontdesk::CancelMerge(QStringLiteral("Hotel"), {"102"}).ok);
    EXPECT_EQ(Column("Select ParentCode From Hotel Order By Code"), (QStringList{"", "", "101", ""}));
}

TEST_P(HotelSavesTest, RoomStateChangesOnlyFromTheStateSeenAndNeverForABill)
{
    AddRoom(QStringLiteral("104"), QStringLiteral("标准间"), 3);
    // The last two arguments are the state the caller saw and the state wanted. The change is made
    // only if the row still holds the first one, which 3 does here.
    EXPECT_TRUE(frontdesk::ChangeState(QStringLiteral("Hotel"), QStringLiteral("104"), 3, 0).ok);
    EXPECT_EQ(Room("104", "State"), QStringLiteral("0"));
    // Another station already changed it: refused.
    EXPECT_FALSE(frontdesk::ChangeState(QStringLiteral("Hotel"), QStringLiteral("104"), 3, 4).ok);
    EXPECT_EQ(Room("104", "State"), QStringLiteral("0"));
    // Opening and booking belong to their operations.
    EXPECT_FALSE(frontdesk::ChangeState(QStringLiteral("Hotel"), QStringLiteral("104"), 0, 1).ok);
    EXPECT_EQ(Room("104", "State"), QStringLiteral("0"));
}

class MemberCardTest : public FrontDeskDbTest {
protected:
    // Four cards cover the checks: VIP001 is usable with 100 and a hashed password, VIP002 is not
    // usable, VIP003 has no password, and VIP004 has one stored as plain text. The last three hold
    // 1000, so their balance never decides the outcome.
    void SetUp() override
    {
        FrontDeskDbTest::SetUp();
        // A skip inside the base set-up returns from that function only, so control comes back
        // here. Without this check the statements below would run for an engine that was skipped.
        if (IsSkipped())
            return;
        Exec("Delete From Member");
        ASSERT_TRUE(core::gDbAdo->ExecSqlParams(
            QStringLiteral("Insert Into Member (ID, Code, Name, UseFlag, TotalJE, Pwd) Values (?, ?, ?, ?, ?, ?)"),
            {9001, QStringLiteral("VIP001"), QStringLiteral("会员"), QStringLiteral("可用"), 100.0,
             security::HashPassword(QStringLiteral("8888"))}));
        Exec("Insert Into Member (ID, Code, UseFlag, TotalJE, Pwd) Values (9002, 'VIP002', '挂失', 1000, '')");
        Exec("Insert Into Member (ID, Code, UseFlag, TotalJE, Pwd) Values (9003, 'VIP003', '可用', 1000, '')");
        Exec("Insert Into Member (ID, Code, UseFlag, TotalJE, Pwd) Values (9004, 'VIP004', '可用', 1000, '1234')");
    }
};

TEST_P(MemberCardTest, CardPaymentNeedsAUsableCardItsBalanceAndItsPassword)
{
    const QString card = frontdesk::CardPaymentMode();
    // Stands in for the password prompt. A value is what the user typed, and nullopt is a prompt
    // that was cancelled, which refuses the payment without a message.
    auto answer = [](std::optional<QString> typed) {
        return [typed]() { return typed; };
    };
    // The rows run in order on the same data, and the three correct-or-wrong rows for VIP004
    // depend on it: the first correct entry replaces the stored text with a hash, and the next row
    // must match against that hash. An empty message means that none may be shown.
    struct {
        const char* cardNo;
        QString mode;
        double amount;
        std::optional<QString> typed;
        bool ok;
        const char* message;
    } const cases[] = {
        {"NOSUCH", QStringLiteral("现金"), 5000, std::nullopt, true, ""},
        {"", card, 10, std::nullopt, false, "储值卡扣除时，卡号不能为空！"},
        {"NOSUCH", card, 10, std::nullopt, false, "编号NOSUCH不存在，请重新输入!"},
        {"VIP002", card, 10, std::nullopt, false, "卡片处于不可用状态，不能结账！"},
        {"VIP001", card, 100.5, QStringLiteral("8888"), false, "卡内余额为[100]<当前消费金额[100.5]"},
        {"VIP001", card, 100, QStringLiteral("8888"), true, ""},
        {"VIP001", card, 100, QStringLiteral("8889"), false, "密码不正确，请重新输入,无法结账!"},
        {"VIP001", card, 100, std::nullopt, false, ""}, // cancelled prompt
        {"VIP003", card, 1000, std::nullopt, true, ""}, // no password: no prompt
        {"VIP004", card, 10, QStringLiteral("1235"), false, "密码不正确，请重新输入,无法结账!"}, // stored as typed
        {"VIP004", card, 10, QStringLiteral("1234"), true, ""}, // ...matched, then stored hashed
        {"VIP004", card, 10, QStringLiteral("1234"), true, ""},
        {"x' Or '1'='1", card, 1, std::nullopt, false, "编号x' Or '1'='1不存在，请重新输入!"},
    };
    for (const auto& c : cases) {
        // Messages pile up in the shared ui object, so they are cleared per row; otherwise a row
        // that expects silence would see the message of the row before.
        ui.Reset();
        // The check doesn't spend anything. VIP001 passes with exactly 100, its full balance, and
        // a later row for the same amount fails on the password and not on the balance; 100.5 is
        // refused even with the right password.
        EXPECT_EQ(frontdesk::IsCanJZ(QString::fromUtf8(c.cardNo), c.mode, c.amount, answer(c.typed)), c.ok) << c.cardNo;
        const QString expected = QString::fromUtf8(c.message);
        if (expected.isEmpty())
            EXPECT_TRUE(ui.Messages().isEmpty()) << c.cardNo;
        else
            EXPECT_EQ(ui.Messages().value(0), expected) << c.cardNo;
    }
    EXPECT_TRUE(security::IsPasswordHash(Value("Select Pwd From Member Where Code='VIP004'")));
}

TEST_P(MemberCardTest, SettlementsByCardLowerTheBalanceThroughThePostingTotals)
{
    // The balance is worked out from the postings, not lowered from the stored value: 500 paid in
    // - 120 by card = 380. Lowering the 100 from the set-up would give -20.
    Exec("Insert Into Mem_Pay (ObjID, JFValue, JF) Values (9001, 500, 0)");
    Exec("Insert Into Hotel_SFB (BillCode, CustomerCode, TotalPrice, SKMode) Values ('JZ1', 'VIP001', 120, '储值卡扣除')");
    Exec("Insert Into Hotel_SFB (BillCode, CustomerCode, TotalPrice, SKMode) Values ('JZ2', 'VIP001', 30, '现金')");
    frontdesk::UpdateMemberTotalEx(QStringLiteral("jxc_iock"), QStringLiteral("VIP001"));
    EXPECT_EQ(Value("Select TotalJE From Member Where ID=9001"), QStringLiteral("380"));
    EXPECT_EQ(Value("Select TotalXFCZK From Member Where ID=9001"), QStringLiteral("120"));
    // Total spending counts both settlements, 120 + 30 = 150, while the cash one of 30 must leave
    // the card's balance and its card spending alone.
    EXPECT_EQ(Value("Select TotalXF From Member Where ID=9001"), QStringLiteral("150"));
    frontdesk::UpdateMemberTotalEx(QStringLiteral("Hotel_XFMX"), QStringLiteral("VIP003")); // not a member table
    EXPECT_EQ(Value("Select TotalJE From Member Where ID=9003"), QStringLiteral("1000"));
}

// Parameterised tests run only when their suite is instantiated, so a new fixture of this kind
// needs its own line here.
FRONTDESK_ENGINES(HotelSavesTest);
FRONTDESK_ENGINES(MemberCardTest);

} // namespace
} // namespace frontdesktest
