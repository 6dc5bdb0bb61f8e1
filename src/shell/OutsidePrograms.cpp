/*
 * Starts the programs outside the system: calculator, text editor, tool program and the user's own
 * entries. The first three take their names from SysInfo settings with built-in defaults, the last
 * from core::gExternExe. The tool program alone is checked for on disk before it is started.
 */
#include "OutsidePrograms.h"

#include "core/SysIni.h"
#include "platform/sys/ProgramInfo.h"
#include "platform/ui/Dialogs.h"
#include "windows/CommandIds.h"

#include <QDir>
#include <QFileInfo>

#include <map>

namespace shell {

namespace {

// The tool program's argument for each command it serves.
const std::map<long, int>& ToolProgramArguments() {
    // An id missing here starts nothing in RunToolProgram, so a new tool command needs its row.
    static const std::map<long, int> arguments{{Id(Command::PostCode), 1},  {Id(Command::PhoneArea), 2},
                                               {Id(Command::Calendar), 3},  {Id(Command::IpAddress), 4},
                                               {Id(Command::IdCardCheck), 5}};
    return arguments;
}

// A SysInfo setting of the system INI, or its default when it is not set.
QString SysInfoSetting(const QString& key, const QString& defaultValue) {
    const QString value = core::SysIniFile().ReadStringEx(QStringLiteral("SysInfo"), key, defaultValue).toString();
    // Also covers a key that is present but empty.
    return value.isEmpty() ? defaultValue : value;
}

} // namespace

QString ToolProgramPath() {
    const QString name = SysInfoSetting(QStringLiteral("ToolProgram"), QStringLiteral("qvtools"));
    // QDir::filePath returns an absolute name unchanged, so the setting may also point outside the
    // program folder.
    return QDir::toNativeSeparators(QDir(platform::sys::ProgramDir()).filePath(name));
}

void StartCalculator() {
    platform::ui::StartProgram(SysInfoSetting(QStringLiteral("Calculator"), QStringLiteral("gnome-calculator")), {}, {},
                               platform::ui::ProgramWindow::MinimisedFocused);
}

void StartTextEditor() {
    platform::ui::StartProgram(SysInfoSetting(QStringLiteral("TextEditor"), QStringLiteral("gedit")));
}

} // namespace shell

namespace mdlSystem {

void RunExternExe(long commandID) {
    // Must precede the lookup, as it keeps the index within 0 to 4: 1651 reads entry 0, 1655 entry
    // 4.
    if (commandID < shell::kFirstUserProgram || commandID > shell::kLastUserProgram)
        return;
    const QString entry = core::gExternExe[size_t(commandID - shell::kFirstUserProgram)];
    if (entry.isEmpty())
        return;
    // Takes the text before the first bar, or the whole entry when there is none; "|caption" gives
    // an empty file and opens nothing.
    const QString file = entry.section(QLatin1Char('|'), 0, 0);
    if (!file.trimmed().isEmpty())
        platform::ui::ShellOpen(file);
}

void RunToolProgram(long commandID) {
    const QString path = shell::ToolProgramPath();
    // A folder of that name counts as missing too.
    if (!QFileInfo(path).isFile()) {
        platform::ui::MsgBox(QStringLiteral("文件[") + path + QStringLiteral("]丢失，请重装或者修复后再运行！"),
                             platform::ui::vbExclamation | platform::ui::vbOKOnly);
        return;
    }
    const auto& arguments = shell::ToolProgramArguments();
    auto found = arguments.find(commandID);
    if (found != arguments.end())
        platform::ui::StartProgram(path, {QString::number(found->second)});
}

} // namespace mdlSystem
