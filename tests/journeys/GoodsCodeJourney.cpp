#include "JourneyOnEngines.h"

namespace testsupport::journeys {
namespace goods_code_journey {

class GoodsCodeJourney : public JourneyOnEngines {};

// What is kept under a goods code: its bill lines and its stock.
QList<QStringList> KeptUnder(JourneySession& session, const QString& code) {
    return session.Rows(QStringLiteral("Select Count(*) From JXC_IOCKCJB Where CLCode='%1'").arg(code)) +
           session.Rows(QStringLiteral("Select CKName, Amount From JXC_CKCJB Where CLCode='%1' Order By ID").arg(code));
}

// The goods window on the group 办公用品, where the pens are.
void OpenGoodsWindow(User& user) {
    user.WaitForWindow(QStringLiteral("合同管理"));
    user.Menu(QStringLiteral("单据/商品管理"));
    user.WaitForWindow(QStringLiteral("商品管理"));
    user.Maximize();
    user.Click(QStringLiteral("01|办公用品")); // the groups show their codes when loaded
}

// The goods form of the row named `name`, opened by 修改; goods already in
// bills ask first.
void EditGoods(User& user, const QString& name, bool inBills) {
    user.WaitForGrid(QStringLiteral("商品编码"), [&](const Grid& g) {
        return !g.RowsWhere(QStringLiteral("商品名称"), name).isEmpty();
    });
    user.ClickCell(QStringLiteral("商品名称"), name, QStringLiteral("商品编码"));
    user.ClickOnBar(QStringLiteral("修改"), QStringLiteral("复制增加"));
    if (inBills) {
        EXPECT_TRUE(user.Answer(QStringLiteral("确定")).startsWith(QStringLiteral("该商品已经有出入库记录")));
    }
    user.WaitForWindow(QStringLiteral("商品资料_修改"));
}

// A storekeeper adds an ink cartridge, then tries to add a second goods
// item under a code the catalogue has (letter case aside, as codes are
// compared) and to re-code a goods item in the bills onto another one's
// code: each is refused in the form, which stays open, and nothing moves;
// a free code is then taken, and an item edited under its own code saved.
TEST_P(GoodsCodeJourney, ACodeAnotherGoodsHoldsIsRefused) {
    session->Run([&](User& user) {
        const QList<QStringList> paper = KeptUnder(*session, QStringLiteral("010001"));
        const QList<QStringList> pens = KeptUnder(*session, QStringLiteral("010002"));
        ASSERT_NE(paper.value(0), QStringList{QStringLiteral("0")}) << "the paper is in the bills";
        OpenGoodsWindow(user);
        user.ClickOnBar(QStringLiteral("增加"), QStringLiteral("复制增加"));
        user.WaitForWindow(QStringLiteral("商品资料_增加"));
        user.Fill(QStringLiteral("商品编码"), QStringLiteral("MH-01"));
        user.Fill(QStringLiteral("商品名称"), QStringLiteral("墨盒"));
        user.Click(QStringLiteral("确定"));
        user.WaitForWindow(QStringLiteral("商品管理"));
        EXPECT_EQ(session->Value(QStringLiteral("Select Name From Pub_CJB Where Code='MH-01'")), QStringLiteral("墨盒"));

        user.ClickOnBar(QStringLiteral("增加"), QStringLiteral("复制增加"));
        user.WaitForWindow(QStringLiteral("商品资料_增加"));
        user.Fill(QStringLiteral("商品名称"), QStringLiteral("墨盒（彩色）"));
        for (const QString& taken : {QStringLiteral("010001"), QStringLiteral("mh-01")}) {
            user.Fill(QStringLiteral("商品编码"), taken);
            user.Click(QStringLiteral("确定"));
            EXPECT_EQ(user.Answer(QStringLiteral("确定")), QStringLiteral("编码") + taken + QStringLiteral("已经存在，请重新输入!"));
            EXPECT_EQ(user.WindowTitle(), QStringLiteral("商品资料_增加"));
        }
        EXPECT_EQ(session->Rows(QStringLiteral("Select Code, Name From Pub_CJB Where Code In ('010001', 'MH-01') Order By ID")),
                  (QList<QStringList>{{QStringLiteral("010001"), QStringLiteral("A4复印纸")},
                                      {QStringLiteral("MH-01"), QStringLiteral("墨盒")}}));
        user.Fill(QStringLiteral("商品编码"), QStringLiteral("MH-02"));
        user.Click(QStringLiteral("确定"));
        user.WaitForWindow(QStringLiteral("商品管理"));
        EXPECT_EQ(session->Value(QStringLiteral("Select Name From Pub_CJB Where Code='MH-02'")), QStringLiteral("墨盒（彩色）"));

        // The pens, in the bills, re-coded onto the paper's code.
        EditGoods(user, QStringLiteral("中性笔"), true);
        user.Fill(QStringLiteral("商品编码"), QStringLiteral("010001"));
        user.Click(QStringLiteral("确定"));
        EXPECT_EQ(user.Answer(QStringLiteral("确定")), QStringLiteral("编码010001已经存在，请重新输入!"));
        EXPECT_EQ(user.WindowTitle(), QStringLiteral("商品资料_修改"));
        user.Click(QStringLiteral("取消"));
        user.WaitForWindow(QStringLiteral("商品管理"));
        EXPECT_EQ(session->Value(QStringLiteral("Select Code From Pub_CJB Where Name='中性笔'")), QStringLiteral("010002"));
        EXPECT_EQ(KeptUnder(*session, QStringLiteral("010001")), paper);
        EXPECT_EQ(KeptUnder(*session, QStringLiteral("010002")), pens);

        // The cartridge re-coded onto its own code in other letters, then onto a free one.
        EditGoods(user, QStringLiteral("墨盒（彩色）"), false);
        user.Fill(QStringLiteral("商品编码"), QStringLiteral("mh-01"));
        user.Click(QStringLiteral("确定"));
        EXPECT_EQ(user.Answer(QStringLiteral("确定")), QStringLiteral("编码mh-01已经存在，请重新输入!"));
        user.Fill(QStringLiteral("商品编码"), QStringLiteral("MH-03"));
        user.Click(QStringLiteral("确定"));
        user.WaitForWindow(QStringLiteral("商品管理"));
        const Grid goods = user.WaitForGrid(QStringLiteral("商品编码"), [](const Grid& g) {
            return !g.RowsWhere(QStringLiteral("商品编码"), QStringLiteral("MH-03")).isEmpty();
        });
        EXPECT_EQ(goods.Cell(QStringLiteral("商品编码"), QStringLiteral("MH-03"), QStringLiteral("商品名称")),
                  QStringLiteral("墨盒（彩色）"));
        EXPECT_EQ(session->Rows(QStringLiteral("Select Code From Pub_CJB Where Name Like '墨盒%' Order By ID")),
                  (QList<QStringList>{{QStringLiteral("MH-01")}, {QStringLiteral("MH-03")}}));

        // An item keeps its own code when only its name changes.
        EditGoods(user, QStringLiteral("墨盒（彩色）"), false);
        user.Fill(QStringLiteral("商品名称"), QStringLiteral("彩色墨盒"));
        user.Click(QStringLiteral("确定"));
        user.WaitForWindow(QStringLiteral("商品管理"));
        EXPECT_EQ(session->Value(QStringLiteral("Select Name From Pub_CJB Where Code='MH-03'")), QStringLiteral("彩色墨盒"));
    });
}

// An account set from an older version holds a second goods row under the
// pens' code. Re-coding that row leaves the pens' bill lines and stock
// where they are: the pens keep the code.
TEST_P(GoodsCodeJourney, ReCodingOneOfTwoGoodsSharingACodeLeavesTheOthersLinesAndStock) {
    session->Run([&](User& user) {
        const QString group = session->Value(QStringLiteral("Select GroupID From Pub_CJB Where Code='010002'"));
        session->Execute(QStringLiteral("Insert Into Pub_CJB (ID, Code, Name, GroupID, Unit) "
                                        "Values (9001, '010002', '中性笔（旧）', %1, '支')").arg(group));
        const QList<QStringList> pens = KeptUnder(*session, QStringLiteral("010002"));
        ASSERT_NE(pens.value(0), QStringList{QStringLiteral("0")}) << "the pens are in the bills";
        OpenGoodsWindow(user);
        EditGoods(user, QStringLiteral("中性笔（旧）"), true);
        user.Fill(QStringLiteral("商品编码"), QStringLiteral("010012"));
        user.Click(QStringLiteral("确定"));
        user.WaitForWindow(QStringLiteral("商品管理"));
        user.WaitForGrid(QStringLiteral("商品编码"), [](const Grid& g) {
            return !g.RowsWhere(QStringLiteral("商品编码"), QStringLiteral("010012")).isEmpty();
        });
        EXPECT_EQ(session->Rows(QStringLiteral("Select Name, Code From Pub_CJB Where Name Like '中性笔%' Order By ID")),
                  (QList<QStringList>{{QStringLiteral("中性笔"), QStringLiteral("010002")},
                                      {QStringLiteral("中性笔（旧）"), QStringLiteral("010012")}}));
        EXPECT_EQ(KeptUnder(*session, QStringLiteral("010002")), pens);
        EXPECT_EQ(KeptUnder(*session, QStringLiteral("010012")), QList<QStringList>{{QStringLiteral("0")}});
    });
}

QV_ON_BOTH_ENGINES(Journey, GoodsCodeJourney);

} // namespace goods_code_journey
} // namespace testsupport::journeys
