/*
 * Supplies the extra system menu entries and classifies command ids for the main window. The entry
 * list is built on the first call and then shared by reference, captions included.
 */
#include "SystemCommands.h"

#include "OutsidePrograms.h"

namespace shell {

QString SystemLockCaption() {
    return QStringLiteral("系统锁定");
}

const std::vector<SystemCommand>& SystemMenuCommands() {
    static const std::vector<SystemCommand> commands{
        {Id(Command::OpenAccountSet), QStringLiteral("打开帐套")},
        {Id(Command::SwitchUser), QStringLiteral("切换用户")},
        {Id(Command::Backup), QStringLiteral("数据备份")},
        {Id(Command::Restore), QStringLiteral("数据恢复")},
        {Id(Command::Compact), QStringLiteral("压缩数据库")},
        {Id(Command::ClearData), QStringLiteral("清除数据")},
        {Id(Command::AccountSetLock), SystemLockCaption()},
    };
    return commands;
}

// Only the large and middle ids are tested; small icons and unrelated ids alike give 0.
long IconSizeOptionOf(long commandID) {
    switch (static_cast<Command>(commandID)) {
    case Command::LargeIcons: return 2;
    case Command::MiddleIcons: return 1;
    default: return 0;
    }
}

// Both ends of the range count as user programs.
bool IsUserProgram(long commandID) {
    return commandID >= kFirstUserProgram && commandID <= kLastUserProgram;
}

} // namespace shell
