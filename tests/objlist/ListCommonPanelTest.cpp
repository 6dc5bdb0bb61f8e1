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

#include <any>
#include <gtest/gtest.h>

namespace {

using objlist::dlgCustomer;

class ListCommonPanel : public testsupport::MainWindowOnEngines {
protected:
    void TearDown() override { shell::UnregisterWindowOpener(shell::WindowKind::Dictionary); }
};

QV_ON_BOTH_ENGINES(BothEngines, ListCommonPanel);

TEST_P(ListCommonPanel, ThePanelsEventsReachTheFieldRules) {
    dlgCustomer* window = listtest::StartWindow(*session);
    ASSERT_NE(window, nullptr);
    auto panel = std::make_unique<ControlItems>();
    panel->SetForm(window, window);
    const auto add = [&](long kindOf, const char* field) {
        panel->AddCtrl(kindOf, QString::fromLatin1(field), QString::fromLatin1(field), 0, 0, 900, 300);
        for (ControlItem* item : panel->Inputs())
            if (item->ControlType == kindOf && item->FieldName == QLatin1String(field))
                return item;
        return static_cast<ControlItem*>(nullptr);
    };
    window->SetCommonPanel(panel.get());
    ControlItem* province = add(controls::ctlkind::ComboBox, "CorpProvince");
    ControlItem* city = add(controls::ctlkind::ComboBox, "CorpCity");
    panel->RaiseGotFocus(province);
    ASSERT_GT(province->cmbBox->count(), 0);
    province->cmbBox->setCurrentIndex(province->cmbBox->findText(QStringLiteral("江苏省")));
    panel->RaiseClick(province);
    EXPECT_EQ(city->cmbBox->count(), 2);
    EXPECT_EQ(city->cmbBox->itemText(0), QStringLiteral("南京"));

    // A department's dictionary choice comes back into the clicked field.
    add(controls::ctlkind::TextBox, "UseDepartment");
    ControlItem* button = add(controls::ctlkind::CommandButton, "UseDepartment");
    panel->GetItem(QStringLiteral("UseDepartment"))->SetTag(QStringLiteral("51"));
    std::vector<shell::WindowRequest> requests;
    shell::RegisterWindowOpener(shell::WindowKind::Dictionary, [&](const shell::WindowRequest& request) {
        requests.push_back(request);
        return true;
    });
    panel->RaiseClick(button);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].setUp.front().args.front(), QStringLiteral("51K"));
    window->SetControlText(QString(), QStringLiteral("设备科"), 1);
    EXPECT_EQ(panel->GetItem(QStringLiteral("UseDepartment"))->Text(), QStringLiteral("设备科"));

    panel.reset();
    EXPECT_EQ(window->CommonPanel(), nullptr);
}

TEST_P(ListCommonPanel, APanelWithoutARecordLoadsNothingAndCannotBeSaved) {
    dlgCustomer* window = listtest::StartWindow(*session);
    ASSERT_NE(window, nullptr);
    long operation = 0;
    EXPECT_TRUE(window->SerialControls(false, operation)) << "no panel: nothing to save";

    auto panel = std::make_unique<ControlItems>();
    panel->SetForm(window, window);
    panel->AddCtrl(controls::ctlkind::TextBox, QStringLiteral("Name"), QStringLiteral("Name"), 0, 0, 900, 300);
    window->SetCommonPanel(panel.get());
    window->State().adoRs = core::gDbAdo->OpenRs(QStringLiteral("Select * From HTB Where 1=-1"));
    ASSERT_TRUE(window->State().adoRs);
    const testsupport::ErrorLogWatch log;
    EXPECT_TRUE(window->SerialControls(true, operation));
    EXPECT_TRUE(log.Lines().isEmpty());
    EXPECT_FALSE(window->SerialControls(false, operation));
    ASSERT_EQ(log.Lines().size(), 1);
    EXPECT_TRUE(log.Lines()[0].contains(QStringLiteral(".SerialControls"))) << log.Lines()[0].toStdString();
    window->SetCommonPanel(nullptr);
}

} // namespace
