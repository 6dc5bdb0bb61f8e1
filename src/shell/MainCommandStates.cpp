#include "MainCommandStates.h"

#include "core/Edition.h"
#include "core/SysIni.h"
#include "core/UserOptions.h"
#include "platform/cmdbars/CommandBarControl.h"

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

StateRule Hidden() {
    return [](CommandBarControl& control, const MainWindowState&) { control.SetVisible(false); };
}

StateRule CheckedForTheme(int theme) {
    return [theme](CommandBarControl& control, const MainWindowState& state) { control.SetChecked(state.theme == theme); };
}

StateRule CheckedForIconSize(long size) {
    return [size](CommandBarControl& control, const MainWindowState&) { control.SetChecked(core::gShowIconSize == size); };
}

StateRule HiddenInEditions(std::initializer_list<long> editions) {
    std::vector<long> list(editions);
    return [list](CommandBarControl& control, const MainWindowState&) {
        for (long edition : list)
            if (core::gSoftID == edition) {
                control.SetVisible(false);
                return;
            }
    };
}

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
    static const std::unordered_map<long, StateRule> rules{
        {1023, Hidden()},
        {1027, Hidden()},
        {1028, Hidden()},
        {1030, Hidden()},
        {1058, CheckedForTheme(1)},
        {1060, CheckedForTheme(2)},
        {1061, CheckedForTheme(0)},
        {1062, CheckedForTheme(3)},
        {1063, HiddenInEditions({21, 22})},
        {1070, HiddenInEditions({21, 22})},
        {1142, HiddenInEditions({21, 22})},
        {1158, HiddenInEditions({21, 22})},
        {1075, HiddenInEditions({21, 22, 95})},
        {1076, HiddenInEditions({21, 22, 95})},
        {1078, SwitchUserState},
        {1097, CheckedForIconSize(2)},
        {1100, CheckedForIconSize(1)},
        {1103, CheckedForIconSize(0)},
        {1188, [](CommandBarControl& control, const MainWindowState&) { control.SetVisible(core::gDBType == 0); }},
        {1193, [](CommandBarControl& control, const MainWindowState&) { control.SetVisible(core::gShowDebug == 1); }},
        {59393, [](CommandBarControl& control, const MainWindowState& state) { control.SetChecked(state.statusBarVisible); }},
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
