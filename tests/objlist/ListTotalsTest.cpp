#include "ListTestWindows.h"
#include "support/mainwindow/MainWindowOnEngines.h"
#include "support/mainwindow/MainWindowSession.h"

#include "core/Edition.h"
#include "core/mdlReg.h"
#include "objlist/dlgCustomer.h"
#include "windows/ListDocument.h"

#include "platform/grid/GridControl.h"
#include "platform/grid/GridTypes.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QTableView>

#include <gtest/gtest.h>

// The totals strip under the contracts list, as a user turns it on in the
// start window: the money columns show their sums over the listed rows, and
// IDs are no amounts to add up.
namespace {

using objlist::dlgCustomer;

class ListTotals : public testsupport::MainWindowOnEngines {};

QV_ON_BOTH_ENGINES(BothEngines, ListTotals);

QString Total(const dlgCustomer& window, const char* key) {
    const platform::grid::GridControl& sums = *window.grdSum();
    return sums.TextMatrix(0, window.grdPage()->ColIndex(QString::fromLatin1(key)));
}

// The total as the strip draws it.
QString ShownTotal(const dlgCustomer& window, const char* key) {
    const QAbstractItemModel& model = *window.grdSum()->View()->model();
    return model.index(0, window.grdPage()->ColIndex(QString::fromLatin1(key))).data().toString();
}

double ListedSum(const dlgCustomer& window, const char* key) {
    double sum = 0;
    for (const QString& cell : listtest::GridColumn(*window.grdPage(), key))
        sum += cell.toDouble();
    return sum;
}

TEST_P(ListTotals, TickingShowTotalsShowsTheSumsOfTheMoneyColumnsAtOnce) {
    dlgCustomer* window = listtest::StartWindow(*session);
    ASSERT_NE(window, nullptr);
    ASSERT_FALSE(window->chkShowSum()->isChecked());
    ASSERT_GT(listtest::DataRows(*window), 1);
    EXPECT_EQ(window->grdPage()->ScrollBars(), platform::grid::ScrollBarBoth);

    window->chkShowSum()->click();

    EXPECT_FALSE(window->grdSum()->isHidden());
    EXPECT_EQ(window->grdPage()->ScrollBars(), platform::grid::ScrollBarVertical)
        << "the totals row carries the sideways scrolling";
    ASSERT_GE(window->grdSum()->Rows(), 1);
    const double contracts = listtest::Scalar(QStringLiteral("Select Sum(TotalPrice) From HTB")).toDouble();
    EXPECT_DOUBLE_EQ(Total(*window, "TotalPrice").toDouble(), contracts);
    EXPECT_DOUBLE_EQ(Total(*window, "SumYSFMoney").toDouble(), ListedSum(*window, "SumYSFMoney"));
    EXPECT_GT(Total(*window, "SumYSFMoney").toDouble(), 0);
    // The first shown column carries the label; every other column starts
    // from 0, text and date columns too.
    EXPECT_EQ(Total(*window, "Name"), QStringLiteral("0")) << "a text column is no sum";
    EXPECT_EQ(ShownTotal(*window, "BillDate"), QStringLiteral("0")) << "nor is a date";
    EXPECT_EQ(Total(*window, "ID"), QStringLiteral("0")) << "record IDs are not added up";
    EXPECT_EQ(Total(*window, "FlowID"), QStringLiteral("0"));
    // Drawn under the columns' formats like the list: money with its two
    // decimals, the label as it stands.
    EXPECT_EQ(ShownTotal(*window, "TotalPrice"), QString::number(contracts, 'f', 2));
    EXPECT_EQ(ShownTotal(*window, "SumYSFMoney"),
              QString::number(Total(*window, "SumYSFMoney").toDouble(), 'f', 2));
    EXPECT_EQ(ShownTotal(*window, "Code"), QStringLiteral("合计："));
    // Each total stands under its column.
    const platform::grid::GridControl& list = *window->grdPage();
    for (const char* key : {"Name", "ID", "TotalPrice"}) {
        const int col = list.ColIndex(QString::fromLatin1(key));
        EXPECT_EQ(window->grdSum()->ColKey(col), list.ColKey(col)) << key;
        EXPECT_EQ(window->grdSum()->ColHidden(col), list.ColHidden(col)) << key;
        EXPECT_EQ(window->grdSum()->ColWidth(col), list.ColWidth(col)) << key;
    }

    // Unticked and ticked again after the list changed: the sums follow it.
    window->chkShowSum()->click();
    EXPECT_TRUE(window->grdSum()->isHidden());
    EXPECT_EQ(window->grdPage()->ScrollBars(), platform::grid::ScrollBarBoth);
    window->grdPage()->SetRows(window->grdPage()->FixedRows() + 1);
    window->chkShowSum()->click();
    EXPECT_DOUBLE_EQ(Total(*window, "TotalPrice").toDouble(), ListedSum(*window, "TotalPrice"));
    EXPECT_TRUE(session->Ui().Messages().isEmpty()) << session->Ui().Messages().join('|').toStdString();
}

// A batch list opened with its totals already on: the approval columns join
// the list after the first rows load, and the strip takes them as well.
TEST_P(ListTotals, AListOpenedWithTotalsOnKeepsThemUnderTheirColumns) {
    dlgCustomer* start = listtest::StartWindow(*session);
    ASSERT_NE(start, nullptr);
    mdlReg::SaveRegSetting(start->objectName() + QStringLiteral("chkShowSum"), 1);
    const auto window = std::make_unique<dlgCustomer>();
    window->setObjectName(start->objectName());
    window->Init(core::gSoftID);
    window->SetAuthAuthBatch(1);
    window->Form_Load();
    ASSERT_TRUE(window->chkShowSum()->isChecked());
    EXPECT_EQ(window->grdPage()->ScrollBars(), platform::grid::ScrollBarVertical);
    const platform::grid::GridControl& list = *window->grdPage();
    ASSERT_GE(list.ColIndex(QStringLiteral("@AuthSubmit")), 1);
    ASSERT_EQ(window->grdSum()->Cols(), list.Cols());
    for (int col = 0; col < list.Cols(); ++col)
        EXPECT_EQ(window->grdSum()->ColKey(col), list.ColKey(col)) << col;
    EXPECT_DOUBLE_EQ(Total(*window, "TotalPrice").toDouble(), ListedSum(*window, "TotalPrice"));
    EXPECT_EQ(ShownTotal(*window, "TotalPrice"), QString::number(ListedSum(*window, "TotalPrice"), 'f', 2));
}

// The property grid's totals row appears and goes with its box at once, not
// only when the next property tab loads.
TEST_P(ListTotals, TickingThePropertyTotalsShowsTheirRowAtOnce) {
    dlgCustomer* window = listtest::StartWindow(*session);
    ASSERT_NE(window, nullptr);
    auto* box = window->findChild<QCheckBox*>(QStringLiteral("chkShowPropSum"));
    ASSERT_NE(box, nullptr);
    ASSERT_FALSE(box->isChecked());
    ASSERT_GT(window->grdProp()->Rows(), window->grdProp()->FixedRows()) << "the first contract's payment plan";
    ASSERT_TRUE(window->grdPropSum()->isHidden());

    box->click();
    EXPECT_FALSE(window->grdPropSum()->isHidden());
    EXPECT_GE(window->grdPropSum()->Rows(), 1);
    box->click();
    EXPECT_TRUE(window->grdPropSum()->isHidden());
}

} // namespace
