/*
 * Checks the calculations and texts of a room's clsHotel, and the free functions that pick a bill
 * type and the fields to save, with neither a database nor a window. Each test sets public fields
 * and calls a method; several methods also store their result in the object, as SetYHMoney does in
 * TotalPrice and GenNewBillCode in BillCode, so the order of the calls within a test counts. Where
 * the current time matters, a core::FixedClock is created first and kept until the test ends.
 */
#include "core/Clock.h"
#include "frontdesk/clsHotel.h"
#include "frontdesk/mdlHotel.h"
#include "platform/grid/GridControl.h"

#include <gtest/gtest.h>

namespace {

// The carriage return that parts the lines of a grid cell's text.
const QChar kCr(13);

TEST(clsHotelTest, NewObjectHasItsThreeDefaults)
{
    clsHotel h;
    EXPECT_EQ(h.YZDays, 1);
    EXPECT_EQ(h.Agio, 1);
    EXPECT_EQ(h.CusCount, 1);
    EXPECT_EQ(h.State, 0);
    EXPECT_EQ(h.TotalPrice, 0);
    EXPECT_TRUE(h.BillCode.isEmpty());
    EXPECT_FALSE(h.IsKTV);
}

TEST(clsHotelTest, DiscountFollowsTheTwoTotalsAndAssigningItSetsTheAmountDue)
{
    clsHotel h;
    h.TotalSumHK = 100;
    h.TotalPrice = 120;
    // The discount is the distance between the totals, without a sign: 100 against 120 gives 20,
    // and 100 against 85 further down gives 15.
    EXPECT_DOUBLE_EQ(h.YHMoney(), 20);
    // Assigning the discount changes the amount due, 100 - 15 = 85, and leaves TotalSumHK as it
    // is.
    h.SetYHMoney(15);
    EXPECT_DOUBLE_EQ(h.TotalPrice, 85);
    EXPECT_DOUBLE_EQ(h.YHMoney(), 15);
    // Halves go to the even neighbour.
    h.TotalSumHK = 10.125;
    h.TotalPrice = 10;
    // 10.125 - 10 is exactly 0.125 in binary, a true half, and goes down to the even 0.12; 0.375
    // goes up to the even 0.38.
    EXPECT_DOUBLE_EQ(h.YHMoney(), 0.12);
    h.TotalSumHK = 10.375;
    EXPECT_DOUBLE_EQ(h.YHMoney(), 0.38);
}

// A settlement kind with its payment mode and the amount to collect from a price of 200 with a
// deposit of 100; refundDeposit is stored in mbTYJ.
struct ToCollectCase {
    const char* jsState;
    const char* skMode;
    double gzMoney;
    long refundDeposit;
    double expected;
};

TEST(clsHotelTest, AmountToCollectBySettlementKind)
{
    // Cancelled and free bills collect nothing whatever is on account. The refund flag counts only
    // for a bill on account, 200 - 30 = 170; the ordinary bill with the flag set still gives 200 -
    // 100 = 100. A kind that has no rule of its own, such as 已结账, is treated as ordinary.
    const ToCollectCase cases[] = {
        {"退单", "现金", 30, 0, 0},
        {"免费", "现金", 30, 0, 0},
        {"挂账", "现金", 0, 0, 0},     // nothing on account: nothing to collect
        {"挂账", "现金", 30, 0, 70},   // 200 - 100 deposit - 30 on account
        {"挂账", "现金", 30, 1, 170},  // the deposit is refunded
        {"", "免费", 0, 0, 0},
        {"", "现金", 0, 1, 100},       // an ordinary checkout always deducts the deposit
        {"已结账", "现金", 0, 0, 100},
    };
    for (const auto& c : cases) {
        clsHotel h;
        h.JSState = QString::fromUtf8(c.jsState);
        h.SKMode = QString::fromUtf8(c.skMode);
        h.GZMoney = c.gzMoney;
        h.mbTYJ = c.refundDeposit;
        h.TotalPrice = 200;
        h.YJMoney = 100;
        EXPECT_DOUBLE_EQ(h.SSMoney(), c.expected) << c.jsState << " " << c.skMode << " " << c.gzMoney;
    }
}

TEST(clsHotelTest, ChangeIsWhatThePayerGivesLessTheAmountToCollect)
{
    clsHotel h;
    h.SKMode = QStringLiteral("现金");
    h.TotalPrice = 200;
    h.YJMoney = 300;
    // The deposit is larger than the price, so the amount to collect is negative, 200 - 300, and
    // with nothing handed over the change is the 100 to give back.
    EXPECT_DOUBLE_EQ(h.SSMoney(), -100);
    EXPECT_DOUBLE_EQ(h.GetZLMoney(), 100);
    h.YJMoney = 0;
    h.TotalPrice = 10.005;
    h.BKZFMoney = 20;
    // 20 - 10.005 is 9.995, which comes back as 10 in whole cents, while mSSMoney keeps the third
    // decimal.
    EXPECT_DOUBLE_EQ(h.GetZLMoney(), 10);
    EXPECT_DOUBLE_EQ(h.mSSMoney, 10.005); // the unrounded value stays
}

TEST(clsHotelTest, PriceFromTheHourOrDayRateAndTheDiscountRate)
{
    struct {
        long hourly;
        double agio;
        double origin, price;
    } const cases[] = {{1, 0, 50, 50}, {1, 0.8, 50, 40}, {0, 0.8, 300, 240}, {0, -1, 300, -300}};
    for (const auto& c : cases) {
        clsHotel h;
        h.HourJF = c.hourly;
        h.PriceHour = 50;
        h.PriceDay = 300;
        h.Agio = c.agio;
        h.UpdatePrice();
        EXPECT_DOUBLE_EQ(h.OriginPrice, c.origin);
        EXPECT_DOUBLE_EQ(h.Price, c.price) << c.hourly << " " << c.agio;
    }
}

TEST(clsHotelTest, NewBillCodeIsTheCodeAndTheTime)
{
    core::FixedClock clock(QDateTime(QDate(2019, 2, 19), QTime(14, 5, 9)));
    clsHotel h;
    h.Code = QStringLiteral("A101");
    // The room code followed by year, month, day, hour, minute and second in two digits each: 19
    // 02 19 14 05 09.
    EXPECT_EQ(h.GenNewBillCode(), QStringLiteral("A101190219140509"));
    EXPECT_EQ(h.BillCode, QStringLiteral("A101190219140509"));
}

TEST(clsHotelTest, TimeInUseByEdition)
{
    const QDateTime now(QDate(2024, 3, 2), QTime(10, 0, 30));
    core::FixedClock clock(now);
    clsHotel h;
    // Without a begin date there is no time to show, but the call fills BeginDate with the current
    // time, so a second call would no longer return an empty text.
    EXPECT_EQ(h.GetYYTime(24), QString());
    EXPECT_EQ(h.BeginDate, QStringLiteral("2024-03-02 10:00:30")); // set to now
    h.BeginDate = QStringLiteral("2024-03-02 09:59:59");
    // Only 31 seconds have passed, yet one minute is shown: the seconds are not just cut down to
    // full minutes.
    EXPECT_EQ(h.GetYYTime(24), QStringLiteral("0小时1分"));
    EXPECT_EQ(h.GetYYTime(21), QStringLiteral("0天0小时1分"));
    // 1565 minutes are 1440 + 120 + 5, so one day, two hours and five minutes. Edition 24 has no
    // day part and puts the day into the hours: 26.
    h.BeginDate = now.addSecs(-1565 * 60).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    EXPECT_EQ(h.GetYYTime(21), QStringLiteral("1天2小时5分"));
    EXPECT_EQ(h.GetYYTime(24), QStringLiteral("26小时5分"));
}

TEST(clsHotelTest, KaraokeRoomIsOverTimeTwentyMinutesBeforeItsHours)
{
    const QDateTime now(QDate(2024, 3, 2), QTime(12, 0));
    core::FixedClock clock(now);
    clsHotel h;
    h.IsKTV = true;
    h.State = 1;
    // For a karaoke room this counts hours: 2 hours are 120 minutes, and 20 minutes before that is
    // 100. Exactly 100 minutes is still in time, 101 is over.
    h.YZDays = 2;
    h.BeginDate = now.addSecs(-100 * 60).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    EXPECT_FALSE(h.IsOverTime());
    h.BeginDate = now.addSecs(-101 * 60).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    EXPECT_TRUE(h.IsOverTime());
    h.IsKTV = false;
    EXPECT_FALSE(h.IsOverTime());
}

TEST(clsHotelTest, CellTextShowsStateMasterGuestAndRoomKind)
{
    clsHotel h;
    h.Code = QStringLiteral("101");
    h.GroupName = QStringLiteral("标准间");
    h.State = 1;
    h.ParentCode = QStringLiteral("100");
    h.Customer = QStringLiteral("张三");
    // The argument 1 adds the state, the room group and the kind of room; with 0 only the code,
    // the master and the guest remain.
    EXPECT_EQ(h.GetCellText(1), QStringLiteral("101") + kCr + QStringLiteral("开单") + kCr + QStringLiteral("标准间") +
                                    kCr + QStringLiteral("主:100") + kCr + QStringLiteral("张三") + kCr +
                                    QStringLiteral("全天房"));
    EXPECT_EQ(h.GetCellText(0), QStringLiteral("101") + kCr + QStringLiteral("主:100") + kCr + QStringLiteral("张三"));
    // A state without a name keeps its line, hence two returns in a row, while an empty master or
    // guest takes its line away.
    h.State = 7; // no name: an empty line
    h.ParentCode.clear();
    h.Customer.clear();
    EXPECT_EQ(h.GetCellText(1), QStringLiteral("101") + kCr + kCr + QStringLiteral("标准间"));
}

TEST(clsHotelTest, CopyKeepsTheMoneyAndLeavesTheScreenChoicesAtTheirDefaults)
{
    clsHotel h;
    h.Code = QStringLiteral("101");
    h.BillCode = QStringLiteral("B1");
    h.TotalSumHK = 300;
    h.TotalPrice = 270;
    h.YJMoney = 100;
    h.IsKTV = true;
    h.FJCount = 3;
    h.GZMoney = 20;
    h.ObjID = 9;
    const auto c = h.Clone();
    EXPECT_EQ(c->Code, QStringLiteral("101"));
    EXPECT_EQ(c->BillCode, QStringLiteral("B1"));
    EXPECT_DOUBLE_EQ(c->TotalPrice, 270);
    EXPECT_DOUBLE_EQ(c->YHMoney(), 30);
    EXPECT_DOUBLE_EQ(c->YJMoney, 100);
    // These fields were set to other values above, so a copy that took over everything would fail
    // here.
    EXPECT_FALSE(c->IsKTV);
    EXPECT_EQ(c->FJCount, 0);
    EXPECT_EQ(c->GZMoney, 0);
    EXPECT_EQ(c->ObjID, 0);
}

TEST(clsHotelTest, GridRowByMixedCaseKeys)
{
    platform::grid::GridControl grid;
    const QStringList keys{"ID", "BillCode", "TotalSumHK", "Agio", "State", "RateType", "ZLMoney"};
    grid.SetCols(int(keys.size()) + 1);
    grid.SetRows(2);
    grid.SetFixedRows(1);
    grid.SetFixedCols(1);
    // Column 0 is the fixed one, so the first key belongs to column 1.
    for (int i = 0; i < keys.size(); ++i)
        grid.SetColKey(i + 1, keys.at(i));
    // Differs from the object's ID of 5, so the check below can tell that writing the row skipped
    // this cell.
    grid.SetTextMatrix(1, 1, QStringLiteral("77"));
    auto h = std::make_shared<clsHotel>();
    h->ID = 5;
    h->BillCode = QStringLiteral("B9");
    h->TotalSumHK = 123.456;
    h->Agio = 0;
    h->RateType = 2;
    h->ZLMoney = 4;
    // true writes the object into the row, false reads the row back. The pointer passed last is
    // kept as the row's data, so the row leads back to its object.
    h->SerialGridRow(true, grid, 1, h);
    EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("77")); // the id cell is left alone
    EXPECT_EQ(grid.TextMatrix(1, 2), QStringLiteral("B9"));
    EXPECT_EQ(grid.TextMatrix(1, 3), QStringLiteral("123.46"));
    // The rate of 0 is written as 1, the same "no discount" meaning it has in UpdatePrice.
    EXPECT_EQ(grid.TextMatrix(1, 4), QStringLiteral("1"));
    EXPECT_EQ(grid.RowData(1).value<clsHotelPtr>(), h);

    clsHotel back;
    back.SerialGridRow(false, grid, 1);
    // Reading does take the id from the cell, although writing leaves that cell alone.
    EXPECT_EQ(back.ID, 77);
    // The cell held two decimals, so the third decimal of 123.456 is lost on the way through the
    // grid.
    EXPECT_DOUBLE_EQ(back.TotalSumHK, 123.46);
    EXPECT_EQ(back.RateType, 2);
    // The object had 4 here: this column is not carried through the row.
    EXPECT_EQ(back.ZLMoney, 0);
    grid.SetTextMatrix(1, 5, QString());
    grid.SetTextMatrix(1, 6, QString());
    EXPECT_ANY_THROW(back.SerialGridRow(false, grid, 1)); // an empty rate type is no number
    EXPECT_EQ(back.State, 0);                               // while an empty state reads as 0
}

TEST(HotelOrderTypeTest, BillTypeByOperationAndEdition)
{
    // The edition picks the column of the bill types, so 1162 gives 2102, 2202, 2402 or 2602. With
    // hotelFlag 1 the edition no longer counts: 1166 gives 2105 under 22, as it does under 21
    // without the flag. A message that has no bill type gives 0.
    struct {
        long msg, hotelFlag, edition, expected;
    } const cases[] = {
        {1162, 0, 21, 2102}, {1162, 0, 22, 2202}, {1162, 0, 24, 2402}, {1162, 0, 27, 2602},
        {1163, 0, 22, 2201}, {1164, 0, 24, 2403}, {1165, 0, 29, 2604}, {1166, 0, 21, 2105},
        {1167, 0, 22, 2206}, {1168, 0, 24, 2407}, {1171, 0, 21, 2110}, {1173, 0, 26, 2608},
        {1180, 0, 21, 2209}, {1180, 0, 24, 2209}, {1180, 0, 26, 2609}, {1194, 0, 22, 2213},
        {1166, 1, 22, 2105}, // a hotel room takes the hotel's column in every edition
        {1180, 1, 27, 2209}, {1169, 0, 21, 0},    {1001, 1, 21, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mdlHotel::GetHotelOrderType(c.msg, c.hotelFlag, c.edition), c.expected)
            << c.msg << " " << c.hotelFlag << " " << c.edition;
}

} // namespace

namespace {

// What the header inputs showed when filled, what they show at the save, and
// the stored fields the save writes.
struct ChangedCase {
    const char* what;
    QHash<QString, QString> shown;
    QHash<QString, QString> now;
    QStringList fields;
};

TEST(clsHotelTest, ASaveWritesOnlyTheFieldsOfTheInputsTheUserChanged)
{
    const QHash<QString, QString> guest{{"customer", "王先生"}, {"yjmoney", "300"}, {"yzdays", "2"}, {"remark", ""}};
    // Copies the guest's inputs and replaces or adds one of them, so each case differs from the
    // filled form in a single input.
    const auto with = [&guest](const char* field, const char* text) {
        auto texts = guest;
        texts.insert(QString::fromLatin1(field), QString::fromUtf8(text));
        return texts;
    };
    // An input missing from the first set counts as changed, as tel shows. The row's number, its
    // bill number and inputs without a stored field are left out even when their text differs, and
    // new stay days bring ydlkdate along with yzdays.
    const std::vector<ChangedCase> cases{
        {"nothing typed", guest, guest, {}},
        {"the guest's name", guest, with("customer", "王先生夫妇"), {"customer"}},
        {"the remark box", guest, with("remark", "晚到"), {"remark"}},
        {"the stay days also move the departure", guest, with("yzdays", "3"), {"ydlkdate", "yzdays"}},
        {"a deposit typed over", guest, with("yjmoney", "500"), {"yjmoney"}},
        {"an input the fill did not see", guest, with("tel", "123"), {"tel"}},
        {"the row's number is never rewritten", guest, with("id", "9"), {}},
        {"nor its bill number", guest, with("billcode", "KD9"), {}},
        {"an input whose field is not stored", guest, with("cusarea", "东区"), {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(frontdesk::ChangedFields(c.shown, c.now), c.fields) << c.what;
}

TEST(clsHotelTest, TheStoredValueOfAFieldIsWhatTheRowWouldTake)
{
    clsHotel h;
    h.Customer = QStringLiteral("王先生");
    h.YZDays = 3;
    h.EndDate.clear();
    EXPECT_EQ(frontdesk::StoredValue(h, QStringLiteral("Customer")).toString(), QStringLiteral("王先生"));
    // Field names are found whatever their case: the member is YZDays.
    EXPECT_EQ(frontdesk::StoredValue(h, QStringLiteral("yzdays")).toLongLong(), 3);
    // An invalid QVariant stands for "do not write"; an unknown field name gives the same.
    EXPECT_FALSE(frontdesk::StoredValue(h, QStringLiteral("EndDate")).isValid()); // not set: left as stored
    EXPECT_FALSE(frontdesk::StoredValue(h, QStringLiteral("NoSuchField")).isValid());
}

} // namespace
