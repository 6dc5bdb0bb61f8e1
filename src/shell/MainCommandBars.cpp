/*
 * Builds the main window's menu bar and toolbar from the design tables and then adjusts them at
 * run time. LoadMainCommandDesign has to come first, because the later steps look the bars up by
 * number and do nothing when a bar is missing. InitToolBarTherme removes and adds buttons, may lay
 * a saved layout over the result, and ends with the steps that SetToolBarIconSize also ends with.
 * The chosen icon size is shared through core::gShowIconSize, which both of them set.
 */
#include "MainCommandBars.h"

#include "OutsidePrograms.h"
#include "frmMain.h"

#include "core/SysIni.h"
#include "core/UserOptions.h"
#include "core/mdlReg.h"
#include "platform/cmdbars/BarDesign.h"
#include "platform/cmdbars/CommandBars.h"
#include "platform/cmdbars/ToolBarLayout.h"
#include "platform/settings/IniFile.h"
#include "windows/CommandIds.h"

#include <QToolBar>

namespace shell {

namespace {

using platform::cmdbars::CommandBar;
using platform::cmdbars::CommandBarControl;
using platform::cmdbars::CommandBars;
using platform::cmdbars::ControlType;

// These have to match the numbers the bars get in LoadMainCommandDesign, which adds the menu bar
// first and the toolbar second.
constexpr int kMenuBar = 1;
constexpr int kToolBar = 2;
constexpr long kSkippedWhenSaved = 9148;
const QString kToolBarSection = QStringLiteral("ToolBar");
// The project settings of the contract edition: an icon of the design, no row.
constexpr long kProjectSettings = 1220;

// A control the run time adds: id, caption, separator above.
struct AddedCommand {
    long id;
    const char* caption;
    bool beginGroup;
};

const AddedCommand kOperateMenuAdditions[] = {
    {Id(Command::AddRecord), "增加", true},
    {Id(Command::AddSimilarRecord), "复制增加", false},
    {Id(Command::EditRecord), "修改", true},
    {Id(Command::DeleteRecord), "删除", true},
    {Id(Command::DeleteEmptyRecords), "删空", false},
    {Id(Command::ShowReminders), "提醒显示", false},
    {Id(Command::ReCode), "重新编码", false},
    {Id(Command::MakePinyinCodes), "生成拼音码", false},
    {Id(Command::SystemLog), "系统日志", false},
};

const Command kToolsMenuRemovals[] = {Command::IpAddress, Command::PhoneArea, Command::PostCode, Command::IdCardCheck};

// Statistics and About stand here and among the additions too: the designed buttons go, and new
// ones come with the captions given there.
const Command kToolBarRemovals[] = {
    Command::Copy,          Command::Cut,           Command::Paste,       Command::Save,
    Command::HomePage,      Command::ExportToExcel, Command::MoveGroupUp, Command::MoveGroupDown,
    Command::PreviousBookmark, Command::ClearBookmarks, Command::Statistics, Command::SetBookmark,
    Command::NextBookmark,  Command::About,
};

const AddedCommand kToolBarAdditions[] = {
    {Id(Command::SystemSettings), "类别维护", false},
    {Id(Command::Customers), "甲方单位", false},
    {Id(Command::Members), "乙方单位", false},
    {kProjectSettings, "项目设置", false},
    {Id(Command::CompanySettings), "公司资料", false},
    {Id(Command::AddRecord), "增加", false},
    {Id(Command::AddSimilarRecord), "复制增加", false},
    {Id(Command::EditRecord), "修改", true},
    {Id(Command::DeleteRecord), "删除", true},
    {Id(Command::ImportData), "导入", false},
    {Id(Command::ExportData), "导出", false},
    {Id(Command::Statistics), "统计报表", false},
    {Id(Command::ShowReminders), "提醒显示", false},
    {Id(Command::ReCode), "重新编码", true},
    {Id(Command::About), "关于", false},
};

void AddAll(CommandBar& bar, const AddedCommand* first, const AddedCommand* last) {
    for (const AddedCommand* command = first; command != last; ++command)
        bar.Add(ControlType::Button, command->id, QString::fromUtf8(command->caption))->SetBeginGroup(command->beginGroup);
}

// The id keeps the entry's index in gExternExe, so skipped entries leave holes instead of shifting
// the others: with entries 0 and 2 filled, the ids are kFirstUserProgram and kFirstUserProgram +
// 2. The command table passes this id on to RunExternExe.
void AddUserPrograms(CommandBar& tools) {
    for (size_t i = 0; i < core::gExternExe.size(); ++i) {
        const QString entry = core::gExternExe[i];
        if (entry.isEmpty())
            continue;
        // The caption is the second field: "a|b" gives a button named b, while "a" or "a|" gives
        // none.
        const QStringList parts = entry.split(QLatin1Char('|'));
        if (parts.size() < 2 || parts[1].isEmpty())
            continue;
        tools.Add(ControlType::Button, kFirstUserProgram + long(i), parts[1]);
    }
}

void ApplyIconSize(CommandBar& toolbar, long option) {
    if (const int pixels = IconPixels(option))
        toolbar.SetIconSize(QSize(pixels, pixels));
}

// Steps shared by the toolbar construction and the icon-size switch once the
// size is set: display settings, the stored option, the layout.
void FinishIconSize(CommandBars& bars, CommandBar& toolbar) {
    ApplyToolBarDisplaySettings(toolbar);
    try {
        mdlReg::SaveRegSetting(QStringLiteral("ShowIconSize"), QVariant::fromValue(core::gShowIconSize));
    } catch (...) {
        // The option stays as it was; the icons are switched all the same.
    }
    bars.RecalcLayout();
}

// Makes a new IniFile at each call, so the path is asked of core::SysIniPath each time and not
// kept from an earlier one.
platform::settings::IniFile SystemIni() {
    return platform::settings::IniFile(core::SysIniPath());
}

} // namespace

QString CommandDesignFolder() {
    return QStringLiteral(":/commands");
}

const QHash<long, QIcon>& CommandIcons() {
    static const QHash<long, QIcon> icons = platform::cmdbars::ReadIconTable(
        CommandDesignFolder() + QStringLiteral("/icons.tsv"), CommandDesignFolder() + QStringLiteral("/icons"));
    return icons;
}

const QHash<long, QIcon>& PaneIcons() {
    static const QHash<long, QIcon> icons = platform::cmdbars::ReadIconTable(
        CommandDesignFolder() + QStringLiteral("/pane_images.tsv"), CommandDesignFolder() + QStringLiteral("/icons"));
    return icons;
}

void LoadMainCommandDesign(CommandBars& bars) {
    using namespace platform::cmdbars;
    const QString folder = CommandDesignFolder();
    // Icons are looked up when the bars ask for them; value() gives a null QIcon for an id the
    // table lacks.
    bars.SetIconProvider([](long id) { return CommandIcons().value(id); });
    FillBar(*bars.AddMenuBar(QStringLiteral("菜单栏")), ReadDesignTable(folder + QStringLiteral("/menus.tsv")));
    FillBar(*bars.AddToolBar(QStringLiteral("标准"), kBarTop), ReadDesignTable(folder + QStringLiteral("/toolbar.tsv")));
    bars.SetCatalogue(CatalogueOf(ReadDesignTable(folder + QStringLiteral("/catalogue.tsv"))));
}

void ApplyToolBarDisplaySettings(CommandBar& toolbar) {
    // The cast gives null for a widget that is not a QToolBar, and the bar then keeps its
    // settings.
    auto* widget = qobject_cast<QToolBar*>(toolbar.Widget());
    if (!widget)
        return;
    widget->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    widget->setMovable(true);
    widget->setFloatable(false);
}

int IconPixels(long iconSizeOption) {
    switch (iconSizeOption) {
    case 0: return 16;
    case 1: return 24;
    case 2: return 32;
    default: return 0;
    }
}

} // namespace shell

namespace mdlSystem {

void SetToolBarIconSize(platform::cmdbars::CommandBars& bars, long lType) {
    // The global takes the value before the toolbar is looked up, so the check marks of the
    // icon-size commands follow it even without a toolbar. The option is saved in FinishIconSize,
    // so only when the toolbar exists.
    core::gShowIconSize = lType;
    platform::cmdbars::CommandBar* toolbar = bars.Bar(shell::kToolBar);
    if (!toolbar)
        return;
    shell::ApplyIconSize(*toolbar, lType);
    shell::FinishIconSize(bars, *toolbar);
}

} // namespace mdlSystem

using namespace shell;

// Nothing is changed, in the tools menu either, unless the Operate entry and its submenu exist.
// AddAll does not look for entries already present, so this belongs after each load of the design,
// once.
void frmMain::InitMenuTheme(CommandBars& bars) {
    CommandBar* menuBar = bars.Bar(kMenuBar);
    CommandBarControl* operate = menuBar ? menuBar->FindControl(Id(Command::Operate)) : nullptr;
    if (!operate || !operate->SubBar())
        return;
    CommandBarControl* tools = menuBar->FindControl(Id(Command::Tools));
    // A missing tools menu skips only this block; the Operate additions still follow.
    if (CommandBar* toolsMenu = tools ? tools->SubBar() : nullptr) {
        for (const Command id : kToolsMenuRemovals)
            toolsMenu->DeleteById(Id(id));
        if (CommandBarControl* company = toolsMenu->FindControl(Id(Command::CompanySettings)))
            company->SetCaption(QStringLiteral("单位资料"));
        AddUserPrograms(*toolsMenu);
    }
    AddAll(*operate->SubBar(), std::begin(kOperateMenuAdditions), std::end(kOperateMenuAdditions));
}

void frmMain::InitToolBarTherme(CommandBars& bars, long lShowIconSize) {
    CommandBar* toolbar = bars.Bar(kToolBar);
    if (!toolbar)
        return;
    core::gShowIconSize = lShowIconSize;
    ApplyIconSize(*toolbar, lShowIconSize);
    // The removals have to come before the additions: the two lists share ids, and in the other
    // order the new Statistics and About buttons would be deleted as well.
    for (const Command id : kToolBarRemovals)
        toolbar->DeleteById(Id(id));
    AddAll(*toolbar, std::begin(kToolBarAdditions), std::end(kToolBarAdditions));
    // The saved layout comes after the removals and additions, so that it is applied to the full
    // set of buttons rather than to the designed ones.
    if (core::gSkinSaveToolBar == 1)
        LoadToolBar(bars);
    FinishIconSize(bars, *toolbar);
}

// Writes to the same ini section that LoadToolBar reads, so both must keep using kToolBarSection.
// Without a toolbar the stored layout stays untouched.
void frmMain::SaveToolBar(CommandBars& bars) {
    if (CommandBar* toolbar = bars.Bar(kToolBar)) {
        platform::settings::IniFile ini = SystemIni();
        platform::cmdbars::SaveToolBarLayout(*toolbar, ini, kToolBarSection, kSkippedWhenSaved);
    }
}

void frmMain::LoadToolBar(CommandBars& bars) {
    if (CommandBar* toolbar = bars.Bar(kToolBar))
        platform::cmdbars::LoadToolBarLayout(*toolbar, SystemIni(), kToolBarSection);
}
