#include "support/mainwindow/MainWindowSession.h"

#include "core/Connections.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"

#include <QAction>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

// The asset-accrual list's own button, clicked in the list window the main
// window's toolbar opens.
namespace {

using testsupport::MainWindowSession;

constexpr long kProjectSettings = 1220; // toolbar 项目设置: the list of definition 4139

// Makes the record type behind 项目设置 an asset-accrual list (grid type 5076)
// with the project list's columns.
void MakeProjectSettingsAnAccrualList() {
    platform::db::DbGate11& sys = *core::gDbSys;
    ASSERT_TRUE(sys.ExecSql("Update DBTblList Set GridType=5076 Where ID=4139")) << sys.ErrorText().toStdString();
    ASSERT_TRUE(sys.ExecSql("Insert Into GridList (GridType, SoftID, ChineseName, TblName, RowHeight, FixRows, WordWrap) "
                            "Select 5076, SoftID, ChineseName, TblName, RowHeight, FixRows, WordWrap From GridList "
                            "Where GridType=4048"))
        << sys.ErrorText().toStdString();
    ASSERT_TRUE(sys.ExecSql("Insert Into GridDisp (GridType, OrderNo, [Key], Name, Caption, Width, DataType, "
                            "Alignment, IsHidden, EditType, Format, SqlNo, SortMode, SQLFlag) "
                            "Select 5076, OrderNo, [Key], Name, Caption, Width, DataType, Alignment, IsHidden, "
                            "EditType, Format, SqlNo, SortMode, SQLFlag From GridDisp Where GridType=4048"))
        << sys.ErrorText().toStdString();
}

bool GridShows(const platform::grid::GridControl& grid, const QString& text) {
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
        for (int col = 0; col < grid.Cols(); ++col)
            if (grid.TextMatrix(row, col) == text)
                return true;
    return false;
}

// The button stands first on the list's report toolbar and, clicked, runs
// the accrual and reloads the list: a record stored meanwhile shows up.
TEST(AssetAccrualButton, ClickedInTheListWindowItReloadsTheList) {
    MainWindowSession session;
    ASSERT_TRUE(session.IsReady());
    MakeProjectSettingsAnAccrualList();
    ASSERT_TRUE(session.Pick(kProjectSettings));
    QWidget* list = MainWindowSession::OpenWindow(QStringLiteral("dlgCustomer"));
    ASSERT_NE(list, nullptr) << MainWindowSession::OpenWindowNames().join(' ').toStdString();
    auto* reports = list->findChild<QToolBar*>(QStringLiteral("tbrTop0"));
    ASSERT_NE(reports, nullptr);
    QAction* accrual = reports->actions().value(0);
    ASSERT_NE(accrual, nullptr);
    EXPECT_EQ(accrual->text(), QStringLiteral("资产计提"));
    auto* button = qobject_cast<QToolButton*>(reports->widgetForAction(accrual));
    ASSERT_TRUE(button && button->isVisible());
    auto* grid = list->findChild<platform::grid::GridControl*>(QStringLiteral("grdPage"));
    ASSERT_NE(grid, nullptr);

    const QString added = QStringLiteral("计提后出现的项目");
    ASSERT_TRUE(core::gDbAdo->ExecSql(
        QStringLiteral("Insert Into HT_XMB (Name, ObjID, GroupID) Values ('%1', 0, 1)").arg(added)));
    ASSERT_TRUE(GridShows(*grid, QStringLiteral("办公楼装修一期"))) << "the list has loaded";
    ASSERT_FALSE(GridShows(*grid, added));
    QTest::mouseClick(button, Qt::LeftButton);
    MainWindowSession::Settle();
    EXPECT_TRUE(GridShows(*grid, added)) << "the accrual button reloads the list";
}

} // namespace
