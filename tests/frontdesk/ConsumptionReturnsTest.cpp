/*
 * Checks how a consumption line is taken back or given away, on in-memory lists of lines. The
 * return tests set up just a scripted UI, which supplies the prompt answers and records the
 * refusals. A return inserts a negated line right after the line returned, so indexes shift and
 * later steps count on earlier ones. The gift test runs on the database fixture, because the user
 * named for the gift is looked up there before the line's sum goes to zero.
 */
#include "FrontDeskDbTest.h"

#include "frontdesk/ConsumptionReturns.h"
#include "security/PasswordHash.h"

namespace {

// Builds a line that passes for a stored one: IsSaved is set so that a counter line can be seen to
// come out unsaved. The discount is 1, so the sum is price times amount, e.g. 2 x 38 = 76.
clsMtlPtr Line(const QString& code, double amount, double price, long isRoom = 0)
{
    auto line = clsMtl::New();
    line->Code = code;
    line->IsRoom = isRoom;
    line->SetOriginPrice(price);
    line->SetAgio(1);
    line->SetAmount(amount);
    line->IsSaved = true;
    line->ID = 7;
    return line;
}

TEST(ConsumptionReturnTest, ReturnAddsACounterLineOnceAndNeverForTheRoomItself)
{
    platform::ui::ScriptedUi ui;
    QVector<clsMtlPtr> lines{Line("101", 1, 200, 1), Line("C1", 2, 38), Line("102", 1, 180, 1)};
    ASSERT_TRUE(frontdesk::ProcXFReturn(lines, 1, QStringLiteral("101")));
    // The list is now room 101, C1, the counter line and room 102, which is what the indexes below
    // refer to.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[1]->TDFlag, 1);
    EXPECT_EQ(lines[1]->Remark, QStringLiteral("已退单"));
    EXPECT_EQ(lines[2]->Amount(), -2);
    EXPECT_EQ(lines[2]->Remark, QStringLiteral("退单"));
    EXPECT_FALSE(lines[2]->IsSaved);
    EXPECT_DOUBLE_EQ(lines[1]->SumP() + lines[2]->SumP(), 0);

    struct {
        int index;
        const char* message;
    } const refusals[] = {
        {1, "消费退单不能重复退单！"},             // already returned
        {2, "消费退单不能重复退单！"},             // a counter line
        {0, "已经开单的房间不能删除也不能退单！"}, // the resource's own room charge
        {9, "请选择消费退单商品！"},
    };
    for (const auto& r : refusals) {
        ui.Reset();
        // A refusal must leave the list at 4 lines; index 9 lies past its end and is answered with
        // a message.
        EXPECT_FALSE(frontdesk::ProcXFReturn(lines, r.index, QStringLiteral("101"))) << r.index;
        EXPECT_EQ(ui.Messages().value(0), QString::fromUtf8(r.message)) << r.index;
    }
    EXPECT_EQ(lines.size(), 4);
    // Another room's fee is returned with the reason asked.
    ui.Reset();
    ui.AnswerInput(QStringLiteral("换房"));
    ASSERT_TRUE(frontdesk::ProcXFReturn(lines, 3, QStringLiteral("101")));
    EXPECT_EQ(lines[3]->StopJS, 1);
    EXPECT_EQ(lines[4]->Amount(), -1);

    // Returning a technician's service stops its timing; other goods keep theirs.
    auto service = Line("J03", 1, 120);
    service->MtlType = 1;
    auto beer = Line("C3", 1, 10);
    QVector<clsMtlPtr> timed{service, beer};
    ASSERT_TRUE(frontdesk::ProcXFReturn(timed, 0, QStringLiteral("101")));
    // The beer is at index 2 by now: the first return put its counter line at 1 and pushed the
    // beer down.
    ASSERT_TRUE(frontdesk::ProcXFReturn(timed, 2, QStringLiteral("101")));
    EXPECT_EQ(service->StopJS, 1);
    EXPECT_EQ(beer->StopJS, 0);
}

// The counter line takes back exactly what the line charged, whatever
// discount the line carries.
TEST(ConsumptionReturnTest, TheCounterLineNetsTheLineAtItsOwnDiscount)
{
    platform::ui::ScriptedUi ui;
    struct Case {
        const char* name;
        double agio;
    };
    for (const Case& c : {Case{"room discount", 0.8}, Case{"no discount", 1}, Case{"free at discount 0", 0}}) {
        SCOPED_TRACE(c.name);
        auto line = Line("C1", 2, 100);
        // At 0.8 the line charges 2 x 100 x 0.8 = 160, so the counter line has to come to -160.
        line->SetAgio(c.agio);
        QVector<clsMtlPtr> lines{line};
        ASSERT_TRUE(frontdesk::ProcXFReturn(lines, 0, QStringLiteral("101")));
        ASSERT_EQ(lines.size(), 2);
        EXPECT_DOUBLE_EQ(lines[1]->Agio(), c.agio);
        EXPECT_DOUBLE_EQ(lines[0]->SumP() + lines[1]->SumP(), 0);
    }
}

class ConsumptionGiftTest : public frontdesktest::FrontDeskDbTest {};

TEST_P(ConsumptionGiftTest, OnlyAnAdministratorGivesALineAway)
{
    // The password stored matches the first attempt, so that attempt fails on the missing right
    // and not on the password.
    ASSERT_TRUE(core::gDbAdo->ExecSqlParams(
        QStringLiteral("Insert Into Sys_Users (ID, Name, Pwd, ParentID) Values (90, ?, ?, 0)"),
        {QStringLiteral("前台"), security::HashPassword(QStringLiteral("1"))}));
    QVector<clsMtlPtr> lines{Line("C1", 2, 38)};
    EXPECT_FALSE(frontdesk::ProcXFGift(lines, 0, QStringLiteral("101"), QStringLiteral("前台"), QStringLiteral("1")));
    EXPECT_EQ(ui.Messages().value(0), QStringLiteral("用户[前台]没有管理员权限，不能赠单！"));
    EXPECT_DOUBLE_EQ(lines[0]->SumP(), 76);
    ui.Reset();
    EXPECT_FALSE(frontdesk::ProcXFGift(lines, 0, QStringLiteral("101"), QStringLiteral("Admin"), QStringLiteral("x")));
    EXPECT_EQ(ui.Messages().value(0), QStringLiteral("用户Admin不存在或者密码错误！请重新输入"));
    ASSERT_TRUE(frontdesk::ProcXFGift(lines, 0, QStringLiteral("101"), QStringLiteral("Admin"), QString()));
    EXPECT_DOUBLE_EQ(lines[0]->SumP(), 0);
    EXPECT_DOUBLE_EQ(lines[0]->Amount(), 2);
    EXPECT_EQ(lines[0]->Remark, QStringLiteral("赠"));
    EXPECT_FALSE(lines[0]->IsSaved) << "a gift is stored as a new line, not yet printed";

    // A returned line and its counter line are not given away.
    QVector<clsMtlPtr> returned{Line("C2", 2, 10)};
    ASSERT_TRUE(frontdesk::ProcXFReturn(returned, 0, QStringLiteral("101")));
    for (int index : {0, 1}) {
        ui.Reset();
        EXPECT_FALSE(
            frontdesk::ProcXFGift(returned, index, QStringLiteral("101"), QStringLiteral("Admin"), QString()));
        EXPECT_EQ(ui.Messages().value(0), QStringLiteral("消费退单不能再赠单！")) << index;
        EXPECT_NE(returned[index]->Remark, QStringLiteral("赠")) << index;
    }
}

FRONTDESK_ENGINES(ConsumptionGiftTest);

} // namespace
