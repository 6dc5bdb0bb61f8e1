#include "JourneyOnEngines.h"

namespace testsupport::journeys {
namespace {

class ContractJourney : public JourneyOnEngines {};

const QString kContract = QStringLiteral("会议中心音响工程合同");

// A contract as an office enters it: typed in the contract form with its
// client picked from the client list, saved, opened again and changed; the
// list shows what was saved at once.
TEST_P(ContractJourney, AddPickClientSaveAndChange) {
    session->Run([&](User& user) {
        user.WaitForWindow(QStringLiteral("合同管理"));
        user.Menu(QStringLiteral("操作/增加"));
        user.WaitForWindow(QStringLiteral("合同资料_增加"));
        const QString code = user.FieldText(QStringLiteral("合同编号"));
        user.Fill(QStringLiteral("合同名称"), kContract);
        user.Choose(QStringLiteral("合同分组"), QStringLiteral("销售类"));
        user.Choose(QStringLiteral("合同类型"), QStringLiteral("销售合同"));
        user.Choose(QStringLiteral("合同状态"), QStringLiteral("执行中"));
        user.Fill(QStringLiteral("合同金额"), QStringLiteral("880000"));
        user.ClickFieldButton(QStringLiteral("甲方单位"));
        user.DoubleClick(QStringLiteral("东方电子科技公司"));
        user.WaitForWindow(QStringLiteral("合同资料_增加"));
        EXPECT_EQ(user.FieldText(QStringLiteral("甲方单位")), QStringLiteral("东方电子科技公司"));
        user.Click(QStringLiteral("保存"));
        user.WaitForWindow(QStringLiteral("合同管理"));

        Grid list = user.WaitForGrid(QStringLiteral("合同编号"), [&](const Grid& g) {
            return !g.RowsWhere(QStringLiteral("合同编号"), code).isEmpty();
        });
        EXPECT_EQ(list.Cell(QStringLiteral("合同编号"), code, QStringLiteral("合同名称")), kContract);
        EXPECT_EQ(list.Cell(QStringLiteral("合同编号"), code, QStringLiteral("对方单位")), QStringLiteral("东方电子科技公司"));
        EXPECT_EQ(list.Cell(QStringLiteral("合同编号"), code, QStringLiteral("合同类型")), QStringLiteral("销售合同"));
        EXPECT_EQ(list.Cell(QStringLiteral("合同编号"), code, QStringLiteral("合同状态")), QStringLiteral("执行中"));
        EXPECT_EQ(list.Cell(QStringLiteral("合同编号"), code, QStringLiteral("合同金额")), QStringLiteral("880000.00"));
        EXPECT_EQ(session->Rows(QStringLiteral("Select Vender, GCType, GCState, TotalPrice From HTB Where Code='%1'").arg(code)),
                  (QList<QStringList>{{QStringLiteral("东方电子科技公司"), QStringLiteral("销售合同"),
                                       QStringLiteral("执行中"), QStringLiteral("880000")}}));

        // Opened again and changed: the list shows the new amount.
        user.DoubleClickCell(QStringLiteral("合同编号"), code, QStringLiteral("合同名称"));
        user.WaitForWindow(QStringLiteral("合同资料"));
        EXPECT_EQ(user.FieldText(QStringLiteral("合同名称")), kContract);
        user.Fill(QStringLiteral("合同金额"), QStringLiteral("900000"));
        user.Click(QStringLiteral("保存"));
        user.WaitForWindow(QStringLiteral("合同管理"));
        list = user.WaitForGrid(QStringLiteral("合同编号"), [&](const Grid& g) {
            return g.RowsWhere(QStringLiteral("合同编号"), code).value(0).contains(QStringLiteral("900000.00"));
        });
        EXPECT_EQ(list.Cell(QStringLiteral("合同编号"), code, QStringLiteral("合同金额")), QStringLiteral("900000.00"));
        EXPECT_EQ(session->Value(QStringLiteral("Select TotalPrice From HTB Where Code='%1'").arg(code)),
                  QStringLiteral("900000"));
    });
}

QV_ON_BOTH_ENGINES(Journey, ContractJourney);

} // namespace
} // namespace testsupport::journeys
