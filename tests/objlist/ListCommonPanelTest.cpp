// The common panel of the list window's property area: its clicks, focus
// and Enter reach the shared field rules, and a picker opened from it hands
// its row back to the clicked field.
#include "ListTestWindows.h"
#include "support/mainwindow/MainWindowOnEngines.h"

#include "controls/ControlItems.h"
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

} // namespace
