#include "AccountSetNeed.h"

#include "SystemCommands.h"

#include "core/Connections.h"
#include "platform/db/DbGate11.h"
#include "platform/ui/Dialogs.h"

#include <algorithm>
#include <array>

namespace shell {

namespace {

constexpr long kCloseWindow = 3;
constexpr long kSelectAll = 1064;
constexpr long kAbout = 57664;
constexpr long kEditCopy = 57634;
constexpr long kEditCut = 57635;
constexpr long kEditPaste = 57637;
// The tool programs of the 工具 menu (telephone areas, IP addresses, the
// calendar, postcodes, identity numbers) and the interface scheme.
constexpr std::array<long, 6> kLocalTools{1027, 1028, 1030, 1104, 1160, 1093};

constexpr std::array<long, 26> kWithoutAccountSet{
    kCloseWindow,   kCmdOpenAccountSet, kCmdRestore,    kCmdSwitchUser,  kCmdSwitchUserToolbar, kCmdExit,
    kCmdExitAll,    kAbout,             kCmdHelp,       kCmdEmail,       kCmdHomePage,          kCmdNotice,
    kCmdWebPage,    kCmdCalculator,     kCmdTextEditor, kCmdIconsLarge,  kCmdIconsMiddle,       kCmdIconsSmall,
    kCmdStatusBar,  kCmdCascade,        kCmdTile,       kCmdArrangeIcons, kEditCopy,            kEditCut,
    kEditPaste,     kSelectAll,
};

bool AccountSetOpen() { return core::gDbAdo && core::gDbAdo->IsOpen(); }

} // namespace

bool WorksWithoutAccountSet(long commandID) {
    return std::find(kWithoutAccountSet.begin(), kWithoutAccountSet.end(), commandID) != kWithoutAccountSet.end() ||
           std::find(kLocalTools.begin(), kLocalTools.end(), commandID) != kLocalTools.end() ||
           IsUserProgram(commandID);
}

bool RefusedWithoutAccountSet(long commandID) {
    if (AccountSetOpen() || WorksWithoutAccountSet(commandID))
        return false;
    platform::ui::MsgBox(QString::fromUtf16(kNoAccountSetOpen), platform::ui::vbExclamation);
    return true;
}

} // namespace shell
