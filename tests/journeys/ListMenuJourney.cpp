#include "JourneyOnEngines.h"

namespace testsupport::journeys {
namespace listmenujourney {

class ListMenuJourney : public JourneyOnEngines {};

const QString kPlanCode = QStringLiteral("计划编号");
const QString kPlanName = QStringLiteral("计划名称");

// The equipment module's repair plans, worked through the plan tab's menu:
// a plan carried out becomes a repair record of the equipment that refers to
// the plan, and the tab's column and sort settings open on the plan grid.
TEST_P(ListMenuJourney, ThePlanTabMenuCarriesOutAPlanAndSetsUpItsGrid) {
    session->Run([&](User& user) {
        user.WaitForWindow(QStringLiteral("合同管理"));
        user.Click(QStringLiteral("设备管理"));
        user.WaitForGrid(QStringLiteral("设备编号"), [](const Grid& g) {
            return !g.RowsWhere(QStringLiteral("设备编号"), QStringLiteral("SB0001")).isEmpty();
        });
        user.ClickCell(QStringLiteral("设备编号"), QStringLiteral("SB0001"), QStringLiteral("设备名称"));
        user.Click(QStringLiteral("维修计划"));
        user.WaitForGrid(kPlanCode, [](const Grid& g) { return !g.RowsWhere(kPlanCode, QStringLiteral("WJ-0001")).isEmpty(); });

        user.ClickCell(kPlanCode, QStringLiteral("WJ-0001"), kPlanName);
        user.RightClickCell(kPlanCode, QStringLiteral("WJ-0001"), kPlanName);
        user.Click(QStringLiteral("执行此计划"));
        user.WaitForWindow(QStringLiteral("维修记录"));
        user.Click(QStringLiteral("确定"));
        user.WaitForWindow(QStringLiteral("设备管理"));
        EXPECT_EQ(session->Value(QStringLiteral("Select Count(*) From Equip_WX Where ObjID=1001 And RelID=1")),
                  QStringLiteral("1"));

        // The column designer and the sort settings show the plan grid's own layout.
        for (const QString& entry : {QStringLiteral("显示隐藏列"), QStringLiteral("设置自定义排列顺序")}) {
            user.RightClickCell(kPlanCode, QStringLiteral("WJ-0001"), kPlanName);
            user.Click(entry);
            user.WaitForWindow(QStringLiteral("列设置[维修计划][GridType=6021]"));
            EXPECT_TRUE(user.Sees(kPlanName)) << entry.toStdString() << user.Describe().toStdString();
            user.CloseWindow();
            user.WaitForWindow(QStringLiteral("设备管理"));
        }
    });
}

// On a later page, numbering the rows in their order, and removing the
// records without a name, store order numbers that follow the records of
// the pages before it.
TEST_P(ListMenuJourney, ALaterPageNumbersOnFromThePagesBefore) {
    session->Run([&](User& user) {
        user.WaitForWindow(QStringLiteral("合同管理"));
        user.Fill(QStringLiteral("每页记录数"), QStringLiteral("10"));
        user.Click(QStringLiteral("查询"));
        user.Click(QStringLiteral("末页"));
        const Grid page = user.WaitForGrid(QStringLiteral("合同编号"), [](const Grid& g) { return g.DataRowCount() == 2; });
        const QStringList codes = page.ColumnTexts(QStringLiteral("合同编号"));
        ASSERT_EQ(codes.size(), 2) << page.Text().toStdString();
        const QList<QStringList> expected{{codes[0], QStringLiteral("11")}, {codes[1], QStringLiteral("12")}};

        for (const QString& entry : {QStringLiteral("按照当前排序生产新序号"), QStringLiteral("删除名称为空的记录")}) {
            session->Execute(QStringLiteral("Update HTB Set OrderNo=0"));
            user.RightClickCell(QStringLiteral("合同编号"), codes[0], QStringLiteral("合同名称"));
            user.Click(entry);
            user.WaitForWindow(QStringLiteral("合同管理"));
            EXPECT_EQ(session->Rows(QStringLiteral("Select Code, OrderNo From HTB Where OrderNo>0 Order By OrderNo")),
                      expected)
                << entry.toStdString();
        }
    });
}

QV_ON_BOTH_ENGINES(Journey, ListMenuJourney);

} // namespace listmenujourney
} // namespace testsupport::journeys
