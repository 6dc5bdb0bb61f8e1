/*
 * Decides how a main-window command looks by running at most one rule per control, found by
 * command id in a table built on first use. The rules read the window state passed in or the
 * globals in core at the moment of the call, so a change of theme, icon size or edition shows at
 * the next update. A command without a rule gets only its tooltip.
 */
#include "MainCommandStates.h"

#include "core/Edition.h"
#include "core/SysIni.h"
#include "core/UserOptions.h"
#include "platform/cmdbars/CommandBarControl.h"
#include "windows/CommandIds.h"

#include <functional>
#include <unordered_map>

namespace shell {

namespace {

using platform::cmdbars::CommandBarControl;
using StateRule = std::function<void(CommandBarControl&, const MainWindowState&)>;

bool IsEdition(std::initializer_list<long> editions) {
    for (long edition : editions)
        if (core::gSoftID == edition)
            return true;
    return false;
}

// The rule runs at each update, so a control shown by other code is hidden again at the next one.
StateRule Hidden() {
    return [](CommandBarControl& control, const MainWindowState&) { control.SetVisible(false); };
}

// The four style commands carry different numbers, so at most one is checked: theme 2 checks
// GradientStyle and unchecks the other three.
StateRule CheckedForTheme(int theme) {
    return [theme](CommandBarControl& control, const MainWindowState& state) { control.SetChecked(state.theme == theme); };
}

StateRule CheckedForIconSize(long size) {
    return [size](CommandBarControl& control, const MainWindowState&) { control.SetChecked(core::gShowIconSize == size); };
}

// The editions are copied into a vector because the rule outlives this call, while the array
// behind an initializer_list does not.
StateRule HiddenInEditions(std::initializer_list<long> editions) {
    std::vector<long> list(editions);
    return [list](CommandBarControl& control, const MainWindowState&) {
        for (long edition : list)
            if (core::gSoftID == edition) {
                // The rule only hides; in an edition not listed it leaves the visibility as it
                // stands.
                control.SetVisible(false);
                return;
            }
    };
}

// In editions 21 and 22 the command shows only while no child window is active and keeps the login
// caption; elsewhere it stays as visible as it was and changes its caption instead.
void SwitchUserState(CommandBarControl& control, const MainWindowState& state) {
    const QString login = QStringLiteral("用户登录");
    if (IsEdition({21, 22})) {
        control.SetVisible(!state.childActive);
        control.SetCaption(login);
        return;
    }
    control.SetCaption(state.childActive ? QStringLiteral("切换用户") : login);
}

const std::unordered_map<long, StateRule>& StateRules() {
    // Ids have to be unique here, since the map keeps a single rule per id.
    static const std::unordered_map<long, StateRule> rules{
        {Id(Command::OnlineUpdate), Hidden()},
        {Id(Command::PhoneArea), Hidden()},
        {Id(Command::IpAddress), Hidden()},
        {Id(Command::Calendar), Hidden()},
        {Id(Command::WinXpStyle), CheckedForTheme(1)},
        {Id(Command::GradientStyle), CheckedForTheme(2)},
        {Id(Command::ClassicStyle), CheckedForTheme(0)},
        {Id(Command::NativeXpStyle), CheckedForTheme(3)},
        {Id(Command::ShowHideGroups), HiddenInEditions({21, 22})},
        {Id(Command::ShowHideColumns), HiddenInEditions({21, 22})},
        {Id(Command::RecordColumns), HiddenInEditions({21, 22})},
        {Id(Command::RecordProperties), HiddenInEditions({21, 22})},
        {Id(Command::ExportData), HiddenInEditions({21, 22, 95})},
        {Id(Command::ImportData), HiddenInEditions({21, 22, 95})},
        {Id(Command::SwitchUser), SwitchUserState},
        {Id(Command::LargeIcons), CheckedForIconSize(2)},
        {Id(Command::MiddleIcons), CheckedForIconSize(1)},
        {Id(Command::SmallIcons), CheckedForIconSize(0)},
        {Id(Command::Compact), [](CommandBarControl& control, const MainWindowState&) { control.SetVisible(core::gDBType == 0); }},
        {Id(Command::UpgradeDatabase), [](CommandBarControl& control, const MainWindowState&) { control.SetVisible(core::gShowDebug == 1); }},
        {Id(Command::StatusBar), [](CommandBarControl& control, const MainWindowState& state) { control.SetChecked(state.statusBarVisible); }},
    };
    return rules;
}

} // namespace

void UpdateMainCommandState(CommandBarControl& control, const MainWindowState& state) {
    control.SetTooltipText(control.Caption());
    auto rule = StateRules().find(control.Id());
    if (rule != StateRules().end())
        rule->second(control, state);
}

} // namespace shell
