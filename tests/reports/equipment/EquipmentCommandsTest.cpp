/*
 * Drives the equipment commands through the main window and then reads the database to see what
 * they changed. Toolbar commands are picked after their button is added, while the depreciation
 * form is opened through a record request. Dialogs are modal, so each test queues its handlers
 * first and starts the command afterwards; the checks run once the command has returned. The
 * expected values rest on rows the test database already holds, such as equipment 1001 and the
 * plans WJ-0001, WJ-0002 and WJ-0004.
 */
#include "support/mainwindow/MainWindowOnEngines.h"

#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "core/Connections.h"
#include "inputform/dlgInputEx.h"
#include "objlist/dlgCustomer.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "records/RecordForms.h"
#include "reports/frmReport.h"

#include <QDate>
#include <QDialog>

// The equipment commands as the user runs them: a repair entered through
// 维修管理 puts its equipment under repair and marks the day's running
// records; 维修计划 grades the plans before its report shows.
namespace equipmentanalysestests {

class EquipmentCommands : public testsupport::MainWindowOnEngines {
protected:
    // The report form is shared and outlives the command that opened it, so it is closed here;
    // pending work is settled after that, so that the closing is covered too.
    void TearDown() override {
        if (frmReport* report = mdlRpt::SharedReport())
            report->close();
        testsupport::MainWindowSession::Settle();
    }
    static QString Text(const QString& sql) {
        const auto rs = core::gDbAdo->OpenRs(sql);
        return rs && !rs->Eof() ? rs->Value(0).toString() : QStringLiteral("<none>");
    }
    // Sets the field through its control item, as the form itself holds it. A field the form lacks
    // fails the test, but the assertion leaves only this helper, and the caller goes on to its
    // next field.
    static void Type(dlgInputEx& form, const char* field, const QString& text) {
        ControlItem* item = form.CtrlItems()->GetItem(QString::fromLatin1(field));
        ASSERT_NE(item, nullptr) << field;
        item->SetText(text);
    }
};

TEST_P(EquipmentCommands, ARepairPutsItsEquipmentUnderRepairAndMarksTheDaysRuns) {
    ASSERT_TRUE(Started());
    // The starting state is checked first, so that the change seen at the end can only come from
    // the repair.
    ASSERT_EQ(Text(QStringLiteral("Select UseState From EquipMent Where ID=1001")), QStringLiteral("完好"));
    // This handler serves the repair form, the first dialog to open. Its call to cmdSelObj_Click
    // opens the equipment list inside it, which takes the second handler; the order of the two
    // registrations therefore matters.
    session->OnNextModal([&](QDialog& dialog) {
        auto* form = dialog.findChild<dlgInputEx*>();
        ASSERT_NE(form, nullptr);
        form->cmdSelObj_Click(); // the equipment list, picked below
        Type(*form, "Code", QStringLiteral("WX-TEST-1"));
        Type(*form, "BillCode", QStringLiteral("WX-TEST-1"));
        Type(*form, "WXDate", QStringLiteral("2026-12-02"));
        Type(*form, "WXEndDate", QStringLiteral("2026-12-02"));
        Type(*form, "WXState", QStringLiteral("在修"));
        Type(*form, "BYType", QStringLiteral("二保"));
        form->tbrTop_ButtonClick(QStringLiteral("OK"));
    });
    session->OnNextModal([&](QDialog& dialog) {
        auto* list = dialog.findChild<objlist::dlgCustomer*>();
        ASSERT_NE(list, nullptr);
        platform::grid::GridControl& grid = *list->grdPage();
        const int idCol = grid.ColIndex(QStringLiteral("ID"));
        // The row is looked up by ID, so the list's sorting does not matter. The assertion after
        // the loop stops the pick if 1001 is not listed, before the double click could choose
        // another equipment.
        for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
            if (grid.TextMatrix(row, idCol) == QStringLiteral("1001"))
                grid.SetRow(row);
        ASSERT_EQ(grid.TextMatrix(grid.Row(), idCol), QStringLiteral("1001"));
        list->grdPage_DblClick();
    });
    // The command stands in the toolbar's catalogue only: the user adds its button first.
    ASSERT_TRUE(session->AddToolbarButton(QStringLiteral("Object"), QStringLiteral("维修管理")));
    ASSERT_TRUE(session->Pick(shell::Command::Repairs));
    EXPECT_TRUE(session->Ui().Messages().isEmpty()) << session->Ui().Messages().join('|').toStdString();
    EXPECT_EQ(Text(QStringLiteral("Select ObjID From Equip_WX Where Code='WX-TEST-1'")), QStringLiteral("1001"));
    EXPECT_EQ(Text(QStringLiteral("Select UseState From EquipMent Where ID=1001")), QStringLiteral("正在维修或检验"));
    // The matching running record takes the repair's code in BY2, while YX-0003 must stay empty:
    // the marking may not spread to other records.
    EXPECT_EQ(Text(QStringLiteral("Select BY2 From Equip_YX Where Code='YX-0002'")), QStringLiteral("WX-TEST-1"));
    EXPECT_EQ(Text(QStringLiteral("Select BY2 From Equip_YX Where Code='YX-0003'")), QString());
}

TEST_P(EquipmentCommands, ThePlanReportGradesEveryPlanFirst) {
    ASSERT_TRUE(Started());
    // A plan's grade depends on the current day, so the dates are set relative to today: WJ-0001
    // falls due tomorrow and WJ-0002 was due two days ago.
    const QDate today = QDate::currentDate();
    ASSERT_TRUE(core::gDbAdo->ExecSqlParams(QStringLiteral("Update Equip_WXJH Set DateN=? Where Code='WJ-0001'"),
                                            {today.addDays(1).startOfDay()}));
    ASSERT_TRUE(core::gDbAdo->ExecSqlParams(QStringLiteral("Update Equip_WXJH Set DateN=? Where Code='WJ-0002'"),
                                            {today.addDays(-2).startOfDay()}));
    // Emptied first, so that the node found below was marked by this run and not by an earlier
    // one.
    mdlRpt::gDicRemind.clear();
    ASSERT_TRUE(session->AddToolbarButton(QStringLiteral("Object"), QStringLiteral("维修计划")));
    ASSERT_TRUE(session->Pick(shell::Command::RepairPlans));
    // The server's whole-table run takes tomorrow as due now (0 to 3 days).
    EXPECT_EQ(Text(QStringLiteral("Select JHState From Equip_WXJH Where Code='WJ-0001'")),
              GetParam() == testsupport::Engine::Network ? QStringLiteral("3") : QStringLiteral("4"));
    EXPECT_EQ(Text(QStringLiteral("Select JHState From Equip_WXJH Where Code='WJ-0002'")), QStringLiteral("2"));
    EXPECT_EQ(Text(QStringLiteral("Select JHState From Equip_WXJH Where Code='WJ-0004'")), QStringLiteral("0"))
        << "the inactive plan stays so";
    EXPECT_TRUE(mdlRpt::gDicRemind.contains(QStringLiteral("6032K"))) << "due plans mark their reminder node";
    EXPECT_NE(mdlRpt::SharedReport(), nullptr);
}

// A month's depreciation of one equipment on its own form: the equipment's
// accumulated depreciation follows it.
TEST_P(EquipmentCommands, AMonthsDepreciationAddsToTheEquipmentsTotal) {
    ASSERT_TRUE(Started());
    // Taken before the form adds its row, otherwise the new month would be counted twice in the
    // expected total. Without earlier rows the sum is null and reads as 0, and the total expected
    // is then 1250.5.
    const double before = Text(QStringLiteral("Select Sum(CurMonthZJVal) From Equip_ZJDetail Where ObjID=1002")).toDouble();
    QString caption;
    session->OnNextModal([&](QDialog& dialog) {
        auto* form = dialog.findChild<dlgInputEx*>();
        ASSERT_NE(form, nullptr);
        caption = dialog.windowTitle();
        Type(*form, "Code", QStringLiteral("ZJ-TEST-1"));
        Type(*form, "ZJDate", QStringLiteral("2026-11-30"));
        Type(*form, "CurMonthZJVal", QStringLiteral("1250.5"));
        form->tbrTop_ButtonClick(QStringLiteral("OK"));
    });
    mdlDoc::RecordRequest request;
    request.operation = 2;
    // The parent becomes the new row's ObjID, which is why the handler never types the equipment
    // into the form.
    request.parentID = 1002;
    request.gridType = 6040;
    request.table = QStringLiteral("Equip_ZJDetail");
    EXPECT_EQ(mdlDoc::ObjectAddEdit(request), 1);
    EXPECT_EQ(caption, QStringLiteral("月度折旧_增加"));
    EXPECT_TRUE(session->Ui().Messages().isEmpty()) << session->Ui().Messages().join('|').toStdString();
    EXPECT_EQ(Text(QStringLiteral("Select ObjID From Equip_ZJDetail Where Code='ZJ-TEST-1'")), QStringLiteral("1002"));
    EXPECT_DOUBLE_EQ(Text(QStringLiteral("Select SumZJVal From EquipMent Where ID=1002")).toDouble(), before + 1250.5);
}

QV_ON_BOTH_ENGINES(Engines, EquipmentCommands);

} // namespace equipmentanalysestests
