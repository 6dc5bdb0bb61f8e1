// The bill browser's list sorted by its column captions: a click on 金额 puts
// the bills in order of their amounts, smallest first (as numbers, not as
// texts), and a second click turns the order round.
#include "JourneyOnEngines.h"

#include <QDate>

#include <algorithm>

namespace testsupport::journeys {
namespace bill_list_sort_journey {

class BillListSortJourney : public JourneyOnEngines {};

const QString kCode = QStringLiteral("单据编号");
const QString kAmount = QStringLiteral("金额");

QList<double> Amounts(const Grid& grid) {
    QList<double> amounts;
    for (const QString& text : grid.ColumnTexts(kAmount))
        amounts << text.toDouble();
    return amounts;
}

TEST_P(BillListSortJourney, ACaptionClickSortsTheListByThatColumnAndASecondTurnsItRound) {
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 09:00:00");
    session->Run([&](User& user) {
        // Inserted as 300, 1000, 20, the amounts are in neither rising nor falling order, so
        // insertion order alone can't pass for a sort. They also tell the two kinds of sorting
        // apart: by number 20, 300, 1000, by text 1000, 20, 300.
        for (const auto& [code, amount] : {std::pair{"SO-A", 300}, std::pair{"SO-B", 1000}, std::pair{"SO-C", 20}})
            session->Execute(QStringLiteral("Insert Into JXC_IOCK (OrderType, Code, OrderCaption, CustomerCode, Customer, "
                                            "TotalPrice, InOutType, FlagE, CheckFlag, BillMan, BillDate) Values (41, '%1', "
                                            "'销售出库单', 'C001', '华信建设有限公司', %2, -1, 0, 1, 'Admin', '%3')")
                                 .arg(QString::fromLatin1(code))
                                 .arg(amount)
                                 .arg(today));
        user.WaitForWindow(QStringLiteral("合同管理"));
        user.Menu(QStringLiteral("单据/应收管理"));
        user.WaitForWindow(QStringLiteral("应收管理"));
        user.Click(QStringLiteral("查找"));
        user.WaitForGrid(kCode, [](const Grid& g) { return g.RowsWhere(kCode, QStringLiteral("SO-C")).size() == 1; });

        user.Click(kAmount);
        // An empty list counts as sorted for std::is_sorted, hence the demand for at least three
        // rows. Equal amounts next to each other are accepted.
        const Grid up = user.WaitForGrid(kCode, [](const Grid& g) {
            const QList<double> amounts = Amounts(g);
            return amounts.size() >= 3 && std::is_sorted(amounts.begin(), amounts.end());
        });
        const QStringList codes = up.ColumnTexts(kCode);
        // Only the relative places of the three bills are compared, so other bills in the list may
        // stand between them.
        EXPECT_LT(codes.indexOf(QStringLiteral("SO-C")), codes.indexOf(QStringLiteral("SO-A")));
        EXPECT_LT(codes.indexOf(QStringLiteral("SO-A")), codes.indexOf(QStringLiteral("SO-B"))) << "1000 after 300";

        user.Click(kAmount);
        user.WaitForGrid(kCode, [](const Grid& g) {
            const QList<double> amounts = Amounts(g);
            // Rising order read from the last row upwards is falling order on screen: 1000, 300,
            // 20.
            return amounts.size() >= 3 && std::is_sorted(amounts.rbegin(), amounts.rend());
        });
    });
}

QV_ON_BOTH_ENGINES(Journey, BillListSortJourney);

} // namespace bill_list_sort_journey
} // namespace testsupport::journeys
