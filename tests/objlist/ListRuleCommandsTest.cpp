/*
 * Follows a rule command from the popup menu that offers it, through WinCmdMsg, to the rows it
 * writes and the messages it shows. Some commands work on the current record, so SelectByCode
 * comes before them, while others go over many records. A FixedClock pins the date where the
 * result depends on the day, and has to exist before the module is opened. Messages are compared
 * as one complete list at the end of a test, so an extra, missing or misplaced message fails too.
 */
#include "ListTestWindows.h"
#include "support/mainwindow/MainWindowOnEngines.h"
#include "support/mainwindow/MainWindowSession.h"

#include "objlist/ListCommandIds.h"
#include "objlist/ListPopupMenu.h"
#include "objlist/ListState.h"
#include "objlist/dlgCustomer.h"

#include "core/Clock.h"
#include "core/Twips.h"
#include "platform/cmdbars/ShortcutBar.h"
#include "platform/cmdbars/DockingPanes.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/MsgBoxStyle.h"
#include "rules/plans/dlgSFKSet.h"
#include "shell/frmMain.h"
#include "shell/paneDoc.h"

#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabBar>

#include <gtest/gtest.h>

// The list window's rule commands in the running program: the contract's
// payment plan from its plan tab, the equipment lists' scrapping, rent and
// asset details, and the employee list's daily recalculation.
namespace rulecommands_test {

using listtest::GridColumn;
using listtest::Scalar;
using objlist::dlgCustomer;
using objlist::ListCommand;
using testsupport::MainWindowSession;

// A module opened from its group of the navigation pane, as the user does.
dlgCustomer* OpenModule(MainWindowSession& session, long softID) {
    // The navigation pane is looked up by its number; a pane that is absent or holds another
    // widget ends in null.
    QDockWidget* pane = session.Window().DockingPaneManager().FindPane(2);
    auto* navigation = pane ? qobject_cast<paneDoc*>(pane->widget()) : nullptr;
    if (!navigation)
        return nullptr;
    // When no group carries this ID nothing is selected, and the lookup at the end decides the
    // result.
    for (const auto& group : navigation->wndShortcutBar().Groups())
        if (group->Id() == softID)
            navigation->wndShortcutBar().SetSelected(group.get());
    MainWindowSession::Settle();
    // The cast also gives null when the module has no open document or one of another kind, so
    // callers assert on the result.
    return qobject_cast<dlgCustomer*>(session.Window().GetActiveDocEx(softID, 0, 0));
}

// The index counts data rows, so FixedRows is added to reach the grid row: with one heading row,
// index 2 is row 3. It returns a bool instead of asserting so that ASSERT_TRUE in the caller can
// stop the test itself.
bool SelectByCode(dlgCustomer& window, const char* code) {
    const int at = GridColumn(*window.grdPage(), "Code").indexOf(QString::fromUtf8(code));
    if (at < 0)
        return false;
    window.grdPage()->SetRow(window.grdPage()->FixedRows() + at);
    return true;
}

// The menu entries of a kind that the window would offer, as "caption id".
QStringList MenuOf(dlgCustomer& window, long kind) {
    QStringList entries;
    // The entries follow from the window's state and soft ID at the moment of the call, so the tab
    // or module in question has to be current first. The tests ask for kind 1 on module lists and
    // kind 2 on the plan tab.
    for (const objlist::PopupItem& item : objlist::PopupMenuItems(window.State(), window.SoftID(), kind))
        entries << item.caption + QLatin1Char(' ') + QString::number(item.id);
    return entries;
}

// A menu entry as MenuOf lists it.
QString Entry(const char* caption, ListCommand id) {
    // Has to build the text exactly as MenuOf does, or contains would never match and the
    // EXPECT_FALSE checks would pass for nothing.
    return QString::fromUtf8(caption) + QLatin1Char(' ') + QString::number(Id(id));
}

class ListRuleCommands : public testsupport::MainWindowOnEngines {};

QV_ON_BOTH_ENGINES(BothEngines, ListRuleCommands);

TEST_P(ListRuleCommands, AContractsPlanIsGeneratedFromItsPlanTabInBothModes) {
    dlgCustomer* window = listtest::StartWindow(*session);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(SelectByCode(*window, "HT2026301"));
    // Tab 0 has to be current here, because the menu and the property grid read below belong to
    // the plan shown on it.
    ASSERT_EQ(window->findChild<QTabBar*>(QStringLiteral("TabPropEx"))->currentIndex(), 0);
    EXPECT_TRUE(MenuOf(*window, 2).contains(Entry("自动生成收付款计划", ListCommand::BuildPaymentPlan)));

    // Queues the answers for one showing of the options dialog, so it is called before each
    // BuildPaymentPlan. Mode and count are copied, as the handler runs later. The reference cast
    // throws if another dialog opens instead.
    const auto choose = [&](long mode, const char* count) {
        session->OnNextModal([=](QDialog& dialog) {
            auto& options = dynamic_cast<dlgSFKSet&>(dialog);
            options.optPlan[mode]->setChecked(true);
            options.txtPeriod->setText(QString::fromLatin1(count));
            options.cmdOK_Click();
        });
    };
    // The demonstration plan has a received instalment: replacing it is asked first.
    EXPECT_EQ(GridColumn(*window->grdProp(), "SFKName"), QStringList({"设计费", "材料费", "人工费", "设备费"}));
    session->Ui().AnswerMsgBox(platform::ui::vbYes);
    choose(0, "4");
    window->WinCmdMsg(Id(ListCommand::BuildPaymentPlan));
    EXPECT_EQ(GridColumn(*window->grdProp(), "SFKName"), QStringList({"第1期", "第2期", "第3期", "第4期"}));
    // The four parts keep the contract's total of 120000. The last due date checked next is three
    // steps after 15 March: 3 * 73 = 219 days, which is 20 October.
    EXPECT_EQ(Scalar("Select Sum(YSMoney) From HT_SFJH Where ObjID=3001").toDouble(), 120000);
    // 2026-03-15 to 2026-12-31 is 291 days: a step of 73 days (72.75 rounded).
    EXPECT_EQ(Scalar("Select Max(YSDate) From HT_SFJH Where ObjID=3001").toDate(), QDate(2026, 10, 20));
    // An instalment is given no number and, with nothing received, shows its whole amount open.
    EXPECT_EQ(GridColumn(*window->grdProp(), "Code"), QStringList(4, QString()))
        << GridColumn(*window->grdProp(), "Code").join(',').toStdString();
    // 120000 over four instalments is 30000 each.
    for (const QString& open : GridColumn(*window->grdProp(), "WSFMoney"))
        EXPECT_EQ(open.toDouble(), 30000) << open.toStdString();

    // No answer is queued this time: the plan just generated has nothing received on it, so it is
    // replaced without a question.
    choose(1, "4");
    window->WinCmdMsg(Id(ListCommand::BuildPaymentPlan));
    const QStringList names = GridColumn(*window->grdProp(), "SFKName");
    ASSERT_EQ(names.size(), 10);
    EXPECT_EQ(names.mid(0, 4), QStringList({"设计费", "材料费", "人工费", "设备费"}));
    // Still 120000, which shows that the second run replaced the first plan; rows added to it
    // would have doubled the sum.
    EXPECT_EQ(Scalar("Select Sum(YSMoney) From HT_SFJH Where ObjID=3001").toDouble(), 120000);
    EXPECT_EQ(Scalar("Select Count(*) From HT_SFJH Where ObjID=1").toInt(), 3) << "other contracts keep their plans";
    EXPECT_EQ(session->ModalsShown().count(QStringLiteral("dlgSFKSet")), 2);
    // Two runs but one question, the one about the demonstration plan.
    EXPECT_EQ(session->Ui().Messages(),
              QStringList({"该合同的收付款计划中已有已收付金额，重新生成将替换这些计划行，是否继续？"}));
}

TEST_P(ListRuleCommands, TheEquipmentListsScrapComputeRentAndBuildAssetDetails) {
    // Lives to the end of the test, so scrapping and rent are both reckoned as of 14 December
    // 2026.
    const core::FixedClock clock(QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
    dlgCustomer* assets = OpenModule(*session, 5);
    ASSERT_NE(assets, nullptr);
    const QStringList assetMenu = MenuOf(*assets, 1);
    EXPECT_TRUE(assetMenu.contains(Entry("自动报废", ListCommand::AutoScrap)));
    EXPECT_TRUE(assetMenu.contains(Entry("自动生成资产明细", ListCommand::BuildAssetDetails)));
    EXPECT_FALSE(assetMenu.contains(Entry("自动计算日租金", ListCommand::AutoDailyRent)));

    // No row is selected beforehand: the command goes through the assets by itself and reports the
    // two it scrapped.
    assets->WinCmdMsg(Id(ListCommand::AutoScrap));
    EXPECT_EQ(Scalar("Select UseState From EquipMent Where ID=3002").toString(), "已报废");
    ASSERT_TRUE(SelectByCode(*assets, "ZC3004"));
    assets->WinCmdMsg(Id(ListCommand::BuildAssetDetails));
    // Run a second time on purpose. The asset already has its details, so this call only shows the
    // refusal, and the count below stays at 3 instead of 6.
    assets->WinCmdMsg(Id(ListCommand::BuildAssetDetails));
    EXPECT_EQ(Scalar("Select Count(*) From Equip_MX Where ObjID=3004").toInt(), 3);
    // Each code is the asset's own code with a three-digit running number: ZC3004 and 001 make
    // ZC3004001.
    EXPECT_EQ(GridColumn(*assets->grdProp(), "BarCode"), QStringList({"ZC3004001", "ZC3004002", "ZC3004003"}))
        << "the asset's detail tab shows the new rows";

    dlgCustomer* equipment = OpenModule(*session, 6);
    ASSERT_NE(equipment, nullptr);
    EXPECT_FALSE(MenuOf(*equipment, 1).contains(Entry("自动计算日租金", ListCommand::AutoDailyRent)))
        << "only the rental edition offers the rent";
    // The handler stays for the rental edition's lists.
    equipment->WinCmdMsg(Id(ListCommand::AutoDailyRent));
    // The sum is 162.5, kept as its two factors, 13 and 12.5.
    EXPECT_DOUBLE_EQ(Scalar("Select SumRent From Equip_IO Where ID=3001").toDouble(), 13 * 12.5);

    // One message for each command, in the order they were given; the third is the refusal of the
    // repeated details.
    EXPECT_EQ(session->Ui().Messages(),
              QStringList({"自动报废成功，共报废 2个资产！\r[SB3001]旧混凝土搅拌机\r[SB3002]旧柴油发电机\r",
                           "自动生成，共有 3个资产！\r", "该资产已经生成资产明细，切勿重复生成资产明细！",
                           "自动计算日租金成功，共有 1个资产！\r"}));
}

TEST_P(ListRuleCommands, TheEmployeeListRecomputesAgesOnceADay) {
    // Reads the stored age and not the grid, so it also serves where no list is kept open.
    const auto age = [] { return Scalar("Select Age From RS_Employee Where ID=3001").toInt(); };
    {
        // Each visit has a block of its own, so its clock is gone before the next one is set.
        const core::FixedClock clock(QDateTime(QDate(2026, 12, 30), QTime(9, 0)));
        dlgCustomer* employees = OpenModule(*session, 7);
        ASSERT_NE(employees, nullptr);
        ASSERT_TRUE(SelectByCode(*employees, "E3001"));
        // Row is a grid row, so FixedRows is taken off to get the index. On 30 December the
        // employee is still 35, one day short of 36.
        EXPECT_EQ(GridColumn(*employees->grdPage(), "Age").at(employees->grdPage()->Row() - employees->grdPage()->FixedRows()),
                  "35");
        EXPECT_TRUE(MenuOf(*employees, 1).contains(Entry("自动计算", ListCommand::ForcedRecalculation)));
    }
    // 99 is a marker that no calculation for this employee would give: if it is still there later,
    // nothing was recomputed.
    core::gDbAdo->ExecSql(QStringLiteral("Update RS_Employee Set Age=99 Where ID=3001"));
    {
        // The same day: opening the list again does not recompute.
        const core::FixedClock clock(QDateTime(QDate(2026, 12, 30), QTime(17, 0)));
        listtest::Document(7);
        EXPECT_EQ(age(), 99);
    }
    {
        // The date has changed, so the first opening recomputes, although only 15 hours have
        // passed since the last one.
        const core::FixedClock clock(QDateTime(QDate(2026, 12, 31), QTime(8, 0)));
        listtest::Document(7);
        EXPECT_EQ(age(), 36) << "born on 31 December 1990";
        // The day's own run is over, so once the marker is back, only the forced command can bring
        // 36 again.
        core::gDbAdo->ExecSql(QStringLiteral("Update RS_Employee Set Age=99 Where ID=3001"));
        qobject_cast<dlgCustomer*>(session->Window().GetActiveDocEx(7, 0, 0))
            ->WinCmdMsg(Id(ListCommand::ForcedRecalculation));
        EXPECT_EQ(age(), 36);
    }
    // Only the forced run reports; the daily runs on opening leave no message.
    EXPECT_EQ(session->Ui().Messages(),
              QStringList({"重算成功，请重新加载！\r注意：系统会每天自动计算一次，所以不必每次点击这个自动重算按钮！"}));
}

} // namespace rulecommands_test

namespace rulecommands_test {

// The stock tip of a goods row's name cell in a property grid.
TEST_P(ListRuleCommands, TheGoodsNameCellOfAPropertyRowShowsItsStock) {
    dlgCustomer* window = listtest::StartWindow(*session);
    ASSERT_NE(window, nullptr);
    platform::grid::GridControl& rows = *window->grdProp();
    // Cutting the grid back to its heading drops the rows loaded before; the test then builds a
    // grid with just the two columns it needs and one goods row.
    rows.SetRows(rows.FixedRows());
    rows.SetCols(3);
    rows.SetColKey(1, QStringLiteral("CLCode"));
    rows.SetColKey(2, QStringLiteral("CLName"));
    rows.SetRows(rows.FixedRows() + 1);
    // The name cell stays empty: the goods code in the same row is what the stock is looked up by.
    rows.SetTextMatrix(rows.FixedRows(), 1, QStringLiteral("010001"));
    auto* tip = window->findChild<QLabel*>(QStringLiteral("lblTip"));
    ASSERT_NE(tip, nullptr);

    // It starts at its designed size, is placed by that size and only then
    // grows to its text, never below the size it had.
    EXPECT_EQ(tip->size(), QSize(core::TwipsToPixels(3135), core::TwipsToPixels(1095)));
    // Copied before the tip is shown, because the label grows afterwards and could no longer tell
    // its first size.
    const QSize designed = tip->size();
    window->grdProp_StockTip(rows.FixedRows(), 2);
    EXPECT_FALSE(tip->isHidden());
    EXPECT_TRUE(tip->text().contains(QStringLiteral("仓库:总仓|当前库存：160"))) << tip->text().toStdString();
    EXPECT_GE(tip->width(), designed.width());
    EXPECT_GE(tip->height(), designed.height());
    // Position and width are converted one by one and then added, since converting their sum could
    // round to a different pixel.
    const int cellRight = core::TwipsToPixels(rows.ColPos(2)) + core::TwipsToPixels(rows.ColWidth(2));
    EXPECT_EQ(tip->x(), cellRight);
    window->grdProp_StockTip(rows.FixedRows(), 1);
    EXPECT_TRUE(tip->isHidden()) << "another column hides the tip";
}

} // namespace rulecommands_test
