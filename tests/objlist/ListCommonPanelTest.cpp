// The common panel of the list window's property area: its clicks, focus
// and Enter reach the shared field rules, and a picker opened from it hands
// its row back to the clicked field.
#include "ListTestWindows.h"
#include "support/mainwindow/MainWindowOnEngines.h"
#include "support/ErrorLogWatch.h"

#include "controls/ControlItems.h"
#include "core/Connections.h"
#include "objlist/ListState.h"
#include "platform/db/DbGate11.h"
#include "windows/WindowRegistry.h"

#include <QComboBox>
#include <QDate>

#include <any>
#include <gtest/gtest.h>

namespace {

using objlist::dlgCustomer;

// The tests drive a ControlItems panel by raising its events directly, then look at the panel, the
// grid and the error log to see what the window did with them.
class ListCommonPanel : public testsupport::MainWindowOnEngines {
protected:
    // Runs after a failed ASSERT as well. The opener registered in the first test refers to a
    // local vector, so it must not stay in the registry once that test has returned.
    void TearDown() override { shell::UnregisterWindowOpener(shell::WindowKind::Dictionary); }
};

QV_ON_BOTH_ENGINES(BothEngines, ListCommonPanel);

TEST_P(ListCommonPanel, ThePanelsEventsReachTheFieldRules) {
    dlgCustomer* window = listtest::StartWindow(*session);
    ASSERT_NE(window, nullptr);
    auto panel = std::make_unique<ControlItems>();
    panel->SetForm(window, window);
    // One field can have two controls, as UseDepartment has below, so the new control is looked up
    // by kind and field together.
    const auto add = [&](long kindOf, const char* field) {
        panel->AddCtrl(kindOf, QString::fromLatin1(field), QString::fromLatin1(field), 0, 0, 900, 300);
        for (ControlItem* item : panel->Inputs())
            if (item->ControlType == kindOf && item->FieldName == QLatin1String(field))
                return item;
        // The cast gives both returns the type ControlItem*, which the deduced return type of the
        // lambda requires.
        return static_cast<ControlItem*>(nullptr);
    };
    // The window gets a plain pointer; the test keeps ownership through the unique_ptr.
    window->SetCommonPanel(panel.get());
    ControlItem* province = add(controls::ctlkind::ComboBox, "CorpProvince");
    ControlItem* city = add(controls::ctlkind::ComboBox, "CorpCity");
    // Getting the focus is what fills the province list, so it has to come before an entry can be
    // chosen.
    panel->RaiseGotFocus(province);
    ASSERT_GT(province->cmbBox->count(), 0);
    province->cmbBox->setCurrentIndex(province->cmbBox->findText(QStringLiteral("江苏省")));
    // Changing the index in code is not a click on the panel. The raised click makes the rules
    // refill the city list for the chosen province.
    panel->RaiseClick(province);
    EXPECT_EQ(city->cmbBox->count(), 2);
    EXPECT_EQ(city->cmbBox->itemText(0), QStringLiteral("南京"));

    // A department's dictionary choice comes back into the clicked field.
    add(controls::ctlkind::TextBox, "UseDepartment");
    ControlItem* button = add(controls::ctlkind::CommandButton, "UseDepartment");
    // The tag holds the id of the current choice. The click passes it on as a node key, so 51
    // arrives as "51K" in the first argument of the first set-up call.
    panel->GetItem(QStringLiteral("UseDepartment"))->SetTag(QStringLiteral("51"));
    std::vector<shell::WindowRequest> requests;
    shell::RegisterWindowOpener(shell::WindowKind::Dictionary, [&](const shell::WindowRequest& request) {
        requests.push_back(request);
        return true;
    });
    panel->RaiseClick(button);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].setUp.front().args.front(), QStringLiteral("51K"));
    // Stands in for the picker handing back its row. No field is named here, so the text finds its
    // way through the button clicked just before.
    window->SetControlText(QString(), QStringLiteral("设备科"), 1);
    EXPECT_EQ(panel->GetItem(QStringLiteral("UseDepartment"))->Text(), QStringLiteral("设备科"));

    // Destroying the panel must also clear the window's pointer to it, or the window would keep a
    // dangling one.
    panel.reset();
    EXPECT_EQ(window->CommonPanel(), nullptr);
}

// Leaving a panel control shows its value in the list's current row, by
// the control's kind; nothing is written to the record.
TEST_P(ListCommonPanel, AValueLeftInThePanelShowsInTheCurrentRow) {
    dlgCustomer* window = listtest::StartWindow(*session);
    ASSERT_NE(window, nullptr);
    platform::grid::GridControl& grid = *window->grdPage();
    ASSERT_GT(listtest::DataRows(*window), 0);
    // Fixed rows are the headings, so their count is also the index of the first data row.
    const int row = grid.FixedRows();
    grid.SetRow(row);
    int dateCol = -1;
    // Stops at the first date column; dateCol stays -1 if there is none, and the ASSERT below
    // catches that.
    for (int c = 1; c < grid.Cols() && dateCol < 0; ++c)
        if (grid.ColDataType(c) == platform::grid::DataDate)
            dateCol = c;
    ASSERT_GT(dateCol, 0);
    // The column key serves as the field name of the date picker, which is how the panel's value
    // finds its column.
    const QString dateKey = grid.ColKey(dateCol);
    const int stateCol = grid.ColIndex(QStringLiteral("GCState"));
    ASSERT_GT(stateCol, 0);
    const qlonglong record = window->State().curID;
    ASSERT_GT(record, 0);
    // Read before any value is changed, to be compared with the same record at the end.
    const QString storedState =
        listtest::Scalar(QStringLiteral("Select GCState From HTB Where ID=?"), {record}).toString();

    auto panel = std::make_unique<ControlItems>();
    panel->SetForm(window, window);
    window->SetCommonPanel(panel.get());
    const auto add = [&](long kindOf, const QString& field) {
        panel->AddCtrl(kindOf, field, field, 0, 0, 900, 300);
        ControlItem* made = nullptr;
        for (ControlItem* item : panel->Inputs())
            if (item->ControlType == kindOf && item->FieldName == field)
                made = item;
        return made;
    };
    const auto rowTexts = [&](int r) {
        QStringList texts;
        for (int c = 0; c < grid.Cols(); ++c)
            texts << grid.TextMatrix(r, c);
        return texts;
    };
    // Raises the event of leaving a control. The flag is passed by reference, and a handler
    // setting it would hold the focus in the control.
    const auto leave = [&](ControlItem* item) {
        bool cancel = false;
        panel->RaiseValidate(item, cancel);
        EXPECT_FALSE(cancel) << "the focus always moves on";
    };

    ControlItem* state = add(controls::ctlkind::TextBox, QStringLiteral("GCState"));
    ControlItem* date = add(controls::ctlkind::DatePicker, dateKey);
    ControlItem* flag = add(controls::ctlkind::CheckBox, QStringLiteral("Code"));
    ControlItem* elsewhere = add(controls::ctlkind::TextBox, QStringLiteral("NoSuchColumn"));
    ASSERT_TRUE(state && date && flag && elsewhere);

    state->SetText(QStringLiteral("收尾"));
    leave(state);
    EXPECT_EQ(grid.TextMatrix(row, stateCol), QStringLiteral("收尾"));
    date->SetValue(QDateTime(QDate(2026, 3, 12), QTime(0, 0)));
    leave(date);
    EXPECT_EQ(grid.TextMatrix(row, dateCol), QStringLiteral("2026-03-12"));

    // A check box, a field the list has no column for, and the header row: no change.
    const QStringList before = rowTexts(row);
    // The snapshot above already contains the new state and date, so a difference after these two
    // steps can only come from the check box or the unknown field.
    flag->SetValue(1);
    leave(flag);
    elsewhere->SetText(QStringLiteral("x"));
    leave(elsewhere);
    EXPECT_EQ(rowTexts(row), before);
    const QStringList header = rowTexts(0);
    // With the heading as the current row, the value must go nowhere: neither into row 0 nor into
    // the data row that was current before.
    grid.SetRow(0);
    state->SetText(QStringLiteral("停工"));
    leave(state);
    EXPECT_EQ(rowTexts(0), header);
    EXPECT_EQ(rowTexts(row), before);

    EXPECT_EQ(listtest::Scalar(QStringLiteral("Select GCState From HTB Where ID=?"), {record}).toString(), storedState)
        << "the record is written by the panel's own save";
    // Detaches the panel while it still exists; the unique_ptr destroys it on return.
    window->SetCommonPanel(nullptr);
}

// The first argument of SerialControls chooses the direction: true loads the panel from the
// record, false saves it.
TEST_P(ListCommonPanel, APanelWithoutARecordLoadsNothingAndCannotBeSaved) {
    dlgCustomer* window = listtest::StartWindow(*session);
    ASSERT_NE(window, nullptr);
    long operation = 0;
    EXPECT_TRUE(window->SerialControls(false, operation)) << "no panel: nothing to save";

    auto panel = std::make_unique<ControlItems>();
    panel->SetForm(window, window);
    panel->AddCtrl(controls::ctlkind::TextBox, QStringLiteral("Name"), QStringLiteral("Name"), 0, 0, 900, 300);
    window->SetCommonPanel(panel.get());
    // The condition 1=-1 never holds, so the recordset opens properly but has no row. The ASSERT
    // after it tells this from a query that failed.
    window->State().adoRs = core::gDbAdo->OpenRs(QStringLiteral("Select * From HTB Where 1=-1"));
    ASSERT_TRUE(window->State().adoRs);
    const testsupport::ErrorLogWatch log;
    // Loading without a record counts as success and logs nothing, while saving in the same state
    // is refused with one line.
    EXPECT_TRUE(window->SerialControls(true, operation));
    EXPECT_TRUE(log.Lines().isEmpty());
    EXPECT_FALSE(window->SerialControls(false, operation));
    ASSERT_EQ(log.Lines().size(), 1);
    EXPECT_TRUE(log.Lines()[0].contains(QStringLiteral(".SerialControls"))) << log.Lines()[0].toStdString();
    window->SetCommonPanel(nullptr);
    // Without a panel as much as with one, there is no record to save into.
    EXPECT_FALSE(window->SerialControls(false, operation));
    // The same watch is still counting: one line from the refused save with the panel and one from
    // the save without it.
    EXPECT_EQ(log.Lines().size(), 2);
}

} // namespace
