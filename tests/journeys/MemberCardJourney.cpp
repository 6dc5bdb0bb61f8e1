#include "JourneyOnEngines.h"

namespace testsupport::journeys {
namespace membercardjourney {

class MemberCardJourney : public JourneyOnEngines {};

// A member who lost a card gets a new one: 会员卡换卡 on the member opens
// the card-change form on that member, and the new number replaces the old
// one on the same member, in the list and in the account set.
TEST_P(MemberCardJourney, ANewCardNumberReplacesTheOldOne) {
    session->Run([&](User& user) {
        user.WaitForWindow(QStringLiteral("合同管理"));
        user.Click(QStringLiteral("会员管理"));
        user.WaitForGrid(QStringLiteral("会员编号"), [](const Grid& g) {
            return !g.RowsWhere(QStringLiteral("会员编号"), QStringLiteral("M0002")).isEmpty();
        });
        const QString members = session->Value(QStringLiteral("Select Count(*) From Member"));
        // The grid's menu works on the selected row: the member is selected first.
        user.ClickCell(QStringLiteral("会员编号"), QStringLiteral("M0002"), QStringLiteral("会员姓名"));
        user.RightClickCell(QStringLiteral("会员编号"), QStringLiteral("M0002"), QStringLiteral("会员姓名"));
        user.Click(QStringLiteral("会员卡换卡"));
        user.WaitForWindow(QStringLiteral("会员卡换卡"));
        EXPECT_EQ(user.FieldText(QStringLiteral("会员卡号")), QStringLiteral("M0002"));
        EXPECT_EQ(user.FieldText(QStringLiteral("会员姓名")), QStringLiteral("刘洋"));
        user.Fill(QStringLiteral("会员卡号"), QStringLiteral("M0102"));
        user.Click(QStringLiteral("确定"));

        const Grid list = user.WaitForGrid(QStringLiteral("会员编号"), [](const Grid& g) {
            return !g.RowsWhere(QStringLiteral("会员编号"), QStringLiteral("M0102")).isEmpty();
        });
        EXPECT_EQ(list.Cell(QStringLiteral("会员编号"), QStringLiteral("M0102"), QStringLiteral("会员姓名")),
                  QStringLiteral("刘洋"))
            << list.Text().toStdString();
        EXPECT_TRUE(list.RowsWhere(QStringLiteral("会员编号"), QStringLiteral("M0002")).isEmpty());
        EXPECT_EQ(session->Rows(QStringLiteral("Select Code From Member Where Name='刘洋'")),
                  (QList<QStringList>{{QStringLiteral("M0102")}}));
        EXPECT_EQ(session->Value(QStringLiteral("Select Count(*) From Member")), members);
    });
}

QV_ON_BOTH_ENGINES(Journey, MemberCardJourney);

} // namespace membercardjourney
} // namespace testsupport::journeys
