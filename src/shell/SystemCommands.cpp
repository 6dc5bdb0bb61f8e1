#include "SystemCommands.h"

namespace shell {

const std::vector<SystemCommand>& SystemMenuCommands() {
    static const std::vector<SystemCommand> commands{
        {kCmdOpenAccountSet, QStringLiteral("打开帐套")}, {kCmdSwitchUser, QStringLiteral("切换用户")},
        {kCmdBackup, QStringLiteral("数据备份")},         {kCmdRestore, QStringLiteral("数据恢复")},
        {kCmdCompact, QStringLiteral("压缩数据库")},      {kCmdClearData, QStringLiteral("清除数据")},
        {kCmdSysLock, QStringLiteral("系统锁定")},
    };
    return commands;
}

} // namespace shell
