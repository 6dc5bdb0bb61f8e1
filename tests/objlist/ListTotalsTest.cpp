#include "ListTestWindows.h"
#include "support/mainwindow/MainWindowOnEngines.h"
#include "support/mainwindow/MainWindowSession.h"

#include "objlist/dlgCustomer.h"

#include "platform/grid/GridControl.h"

#include <QCheckBox>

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

    window->chkShowSum()->click();

    EXPECT_FALSE(window->grdSum()->isHidden());
    ASSERT_GE(window->grdSum()->Rows(), 1);
    const double contracts = listtest::Scalar(QStringLiteral("Select Sum(TotalPrice) From HTB")).toDouble();
    EXPECT_DOUBLE_EQ(Total(*window, "TotalPrice").toDouble(), contracts);
    EXPECT_DOUBLE_EQ(Total(*window, "SumYSFMoney").toDouble(), ListedSum(*window, "SumYSFMoney"));
    EXPECT_GT(Total(*window, "SumYSFMoney").toDouble(), 0);
    // The first shown column carries the label; another text column is no sum.
    EXPECT_EQ(Total(*window, "Name"), QStringLiteral("0")) << "a text column is no sum";
    EXPECT_EQ(Total(*window, "ID"), QStringLiteral("0")) << "record IDs are not added up";
    EXPECT_EQ(Total(*window, "FlowID"), QStringLiteral("0"));
    // Each total stands under its column.
    const platform::grid::GridControl& list = *window->grdPage();
    for (const char* key : {"ID", "TotalPrice"}) {
        const int col = list.ColIndex(QString::fromLatin1(key));
        EXPECT_EQ(window->grdSum()->ColHidden(col), list.ColHidden(col)) << key;
        EXPECT_EQ(window->grdSum()->ColWidth(col), list.ColWidth(col)) << key;
    }

    // Unticked and ticked again after the list changed: the sums follow it.
    window->chkShowSum()->click();
    EXPECT_TRUE(window->grdSum()->isHidden());
    window->grdPage()->SetRows(window->grdPage()->FixedRows() + 1);
    window->chkShowSum()->click();
    EXPECT_DOUBLE_EQ(Total(*window, "TotalPrice").toDouble(), ListedSum(*window, "TotalPrice"));
    EXPECT_TRUE(session->Ui().Messages().isEmpty()) << session->Ui().Messages().join('|').toStdString();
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
