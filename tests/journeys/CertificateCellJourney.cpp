/*
 * Makes a check plan due today, runs it from its equipment, imports it into the record window,
 * then types into one cell of the imported line under changing states. The grid's text after each
 * try shows whether the typing was taken. The tries share one line, so each expectation depends on
 * what the earlier ones left in the cell.
 */
#include "JourneyOnEngines.h"

namespace testsupport::journeys {
namespace certificate_cell_journey {

class CertificateCellJourney : public JourneyOnEngines {};

const QString kPlanCode = QStringLiteral("计划编号");
const QString kCertificate = QStringLiteral("证书编号");

// A check plan run from the equipment's 检验计划 tab: in the record it makes,
// 证书编号 takes no typing until 检验后状态 says the check is over (完好),
// and none again when it is set back to 在检.
TEST_P(CertificateCellJourney, TheCertificateCellOpensOnceTheInspectionHasAnEnd) {
    session->Run([&](User& user) {
        user.WaitForWindow(QStringLiteral("合同管理"));
        // The picker lists plans by due date, so the plan is dated on the day of the run. With a
        // fixed date the later wait for JJ-0001 would not be met on other days.
        session->Execute(QStringLiteral("Update Equip_JYJH Set DateN='%1' Where Code='JJ-0001'")
                             .arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))));
        user.Click(QStringLiteral("设备管理"));
        user.WaitForGrid(QStringLiteral("设备编号"), [](const Grid& g) {
            return !g.RowsWhere(QStringLiteral("设备编号"), QStringLiteral("SB0001")).isEmpty();
        });
        user.ClickCell(QStringLiteral("设备编号"), QStringLiteral("SB0001"), QStringLiteral("设备名称"));
        user.Click(QStringLiteral("检验计划"));
        user.WaitForGrid(kPlanCode, [](const Grid& g) { return !g.RowsWhere(kPlanCode, QStringLiteral("JJ-0001")).isEmpty(); });
        user.RightClickCell(kPlanCode, QStringLiteral("JJ-0001"), kPlanCode);
        user.Click(QStringLiteral("执行此计划"));
        user.WaitForWindow(QStringLiteral("检验记录"));

        // The line comes from the plans that fall due in the dates shown: today.
        user.Click(QStringLiteral("引用"));
        user.WaitForWindow(QStringLiteral("相关订单"));
        user.WaitForGrid(kPlanCode, [](const Grid& g) { return !g.RowsWhere(kPlanCode, QStringLiteral("JJ-0001")).isEmpty(); });
        user.ClickCell(kPlanCode, QStringLiteral("JJ-0001"), kPlanCode);
        user.Click(QStringLiteral("确定"));
        EXPECT_EQ(user.Answer(QStringLiteral("确定")), QStringLiteral("成功导入1条记录!"));
        user.Click(QStringLiteral("取消"));
        user.WaitForWindow(QStringLiteral("检验记录"));
        user.WaitForGrid(kCertificate, [](const Grid& g) { return g.DataRowCount() == 1; });
        // Types, commits with Return, then reads the grid afresh, so refused typing comes back as
        // the cell's old text. Each call passes a different text, which shows which try got
        // through.
        const auto typeCertificate = [&](const QString& text) {
            user.ClickCell(kPlanCode, QStringLiteral("JJ-0001"), kCertificate);
            user.Type(text);
            user.Key(Qt::Key_Return);
            return user.ReadGrid(kCertificate).Cell(kPlanCode, QStringLiteral("JJ-0001"), kCertificate);
        };
        EXPECT_EQ(typeCertificate(QStringLiteral("ZS1")), QString()) << "closed before the state is chosen";
        user.Choose(QStringLiteral("检验后状态"), QStringLiteral("在检"));
        EXPECT_EQ(typeCertificate(QStringLiteral("ZS2")), QString()) << "closed while under inspection";
        user.Choose(QStringLiteral("检验后状态"), QStringLiteral("完好"));
        EXPECT_EQ(typeCertificate(QStringLiteral("ZS3")), QStringLiteral("ZS3")) << user.Describe().toStdString();
        user.Choose(QStringLiteral("检验后状态"), QStringLiteral("在检"));
        // Closing the cell does not clear it: ZS3, entered while it was open, stays and ZS4 is
        // refused.
        EXPECT_EQ(typeCertificate(QStringLiteral("ZS4")), QStringLiteral("ZS3")) << "closed again";
    });
}

QV_ON_BOTH_ENGINES(Journey, CertificateCellJourney);

} // namespace certificate_cell_journey
} // namespace testsupport::journeys
