#include "JourneyOnEngines.h"

namespace testsupport::journeys {
namespace listmodejourney {

class ListModeJourney : public JourneyOnEngines {};

// The texts of the visible controls of the active window, as the user reads them.
QStringList OnScreen(User& user) { return user.Describe().split(QStringLiteral(" | ")); }

// Lists opened to approve or only to look offer neither the import nor the
// design of their records, on the record toolbar or on the property
// toolbar; only the list opened to look exports, once.
TEST_P(ListModeJourney, ApprovalAndViewOnlyListsOfferNoImportOrDesign) {
    session->Run([&](User& user) {
        user.WaitForWindow(QStringLiteral("合同管理"));
        user.Menu(QStringLiteral("操作/待我审批"));
        user.WaitForWindow(QStringLiteral("审批事项[审批]"));
        QStringList shown = OnScreen(user);
        for (const QString& button : {QStringLiteral("导入"), QStringLiteral("导出"), QStringLiteral("设计")})
            EXPECT_FALSE(shown.contains(button)) << button.toStdString() << ": " << user.Describe().toStdString();
        user.Click(QStringLiteral("退出"));
        user.WaitForWindow(QStringLiteral("合同管理"));

        user.Menu(QStringLiteral("操作/我已审批"));
        user.WaitForWindow(QStringLiteral("审批事项[查看]"));
        shown = OnScreen(user);
        EXPECT_FALSE(shown.contains(QStringLiteral("导入"))) << user.Describe().toStdString();
        EXPECT_FALSE(shown.contains(QStringLiteral("设计"))) << user.Describe().toStdString();
        EXPECT_EQ(shown.count(QStringLiteral("导出")), 1) << user.Describe().toStdString();
    });
}

QV_ON_BOTH_ENGINES(Journey, ListModeJourney);

} // namespace listmodejourney
} // namespace testsupport::journeys
