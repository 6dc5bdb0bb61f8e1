/*
 * Decides from fixed command lists whether a command may run while no account set is open.
 * RefusedWithoutAccountSet is the gate to ask before running a command: it lets everything pass
 * while the connection is open, and otherwise only what WorksWithoutAccountSet names. A new
 * command that needs no data must be added to a list, or it is refused.
 */
#include "AccountSetNeed.h"

#include "SystemCommands.h"

#include "core/Connections.h"
#include "platform/db/DbGate11.h"
#include "platform/ui/Dialogs.h"

#include <algorithm>
#include <array>

namespace shell {

namespace {

// The tool programs of the 工具 menu (telephone areas, IP addresses, the
// calendar, postcodes, identity numbers) and the interface scheme.
constexpr std::array<Command, 6> kLocalTools{Command::PhoneArea, Command::IpAddress, Command::Calendar,
                                             Command::PostCode,  Command::IdCardCheck, Command::Scheme};

constexpr std::array<Command, 25> kWithoutAccountSet{
    Command::OpenAccountSet, Command::Restore,    Command::SwitchUser,  Command::SwitchUserOnToolbar,
    Command::Exit,           Command::ExitAll,    Command::About,       Command::HelpManual,
    Command::EmailUs,        Command::HomePage,   Command::Notice,      Command::WebPage,
    Command::Calculator,     Command::Notepad,    Command::LargeIcons,  Command::MiddleIcons,
    Command::SmallIcons,     Command::StatusBar,  Command::Cascade,     Command::Tile,
    Command::ArrangeIcons,   Command::Copy,       Command::Cut,         Command::Paste,
    Command::SelectAll,
};

// An ID that is no known Command simply matches nothing, so any number may be passed.
bool Listed(const auto& commands, long commandID) {
    return std::find(commands.begin(), commands.end(), static_cast<Command>(commandID)) != commands.end();
}

// The pointer is tested first, since there may be no connection object at all.
bool AccountSetOpen() { return core::gDbAdo && core::gDbAdo->IsOpen(); }

} // namespace

bool WorksWithoutAccountSet(long commandID) {
    return commandID == kCloseChildWindow || Listed(kWithoutAccountSet, commandID) || Listed(kLocalTools, commandID) ||
           IsUserProgram(commandID);
}

bool RefusedWithoutAccountSet(long commandID) {
    // Both tests come before the message, so an allowed command shows nothing.
    if (AccountSetOpen() || WorksWithoutAccountSet(commandID))
        return false;
    platform::ui::MsgBox(QString::fromUtf16(kNoAccountSetOpen), platform::ui::vbExclamation);
    return true;
}

} // namespace shell
