#include "SystemCommands.h"

namespace shell {

QString SystemLockCaption() {
    return QStringLiteral("系统锁定");
}

const std::vector<SystemCommand>& SystemMenuCommands() {
    static const std::vector<SystemCommand> commands{
        {kCmdOpenAccountSet, QStringLiteral("打开帐套")}, {kCmdSwitchUser, QStringLiteral("切换用户")},
        {kCmdBackup, QStringLiteral("数据备份")},         {kCmdRestore, QStringLiteral("数据恢复")},
        {kCmdCompact, QStringLiteral("压缩数据库")},      {kCmdClearData, QStringLiteral("清除数据")},
        {kCmdSysLock, SystemLockCaption()},
    };
    return commands;
}

long IconSizeOptionOf(long commandID) {
    switch (commandID) {
    case kCmdIconsLarge: return 2;
    case kCmdIconsMiddle: return 1;
    default: return 0;
    }
}

bool IsUserProgram(long commandID) {
    return commandID >= 1651 && commandID <= 1655;
}

} // namespace shell
