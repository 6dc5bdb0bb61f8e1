#include "JourneyOnEngines.h"

namespace testsupport::journeys {
namespace {

class OwnerPickJourney : public JourneyOnEngines {};

const QString kCode = QStringLiteral("合同编号");

// A settlement record added under one contract is moved to another with
// the form's "选择合同项目": the contracts' list opens as a picker, and the
// contract picked there owns the stored settlement.
TEST_P(OwnerPickJourney, ASettlementIsPutUnderThePickedContract) {
    session->Run([&](User& user) {
        user.WaitForWindow(QStringLiteral("合同管理"));
        user.ClickCell(kCode, QStringLiteral("HT2026001"), QStringLiteral("合同名称"));
        user.Click(QStringLiteral("结算记录"));
        user.ClickOnBar(QStringLiteral("增加"), QStringLiteral("导出"));
        user.WaitForWindow(QStringLiteral("结算记录_增加"));
        const QString code = user.FieldText(QStringLiteral("结算编号"));
        user.Fill(QStringLiteral("结算情况"), QStringLiteral("改挂合同"));
        user.Click(QStringLiteral("选择合同项目"));
        user.WaitForWindow(QStringLiteral("合同资料"));
        user.DoubleClickCell(kCode, QStringLiteral("HT2026002"), QStringLiteral("合同名称"));
        user.WaitForWindow(QStringLiteral("结算记录_增加"));
        user.Click(QStringLiteral("确定"));
        user.WaitForWindow(QStringLiteral("合同管理"));
        EXPECT_EQ(session->Value(QStringLiteral("Select H.Code From HT_YJS J Inner Join HTB H On J.ObjID = H.ID "
                                                "Where J.GCJSQK='改挂合同'")),
                  QStringLiteral("HT2026002"))
            << code.toStdString();
    });
}

QV_ON_BOTH_ENGINES(Journey, OwnerPickJourney);

} // namespace
} // namespace testsupport::journeys
