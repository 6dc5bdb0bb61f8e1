#pragma once

#include <QString>

namespace platform::db {
class DbGate11;
}

// The stand-alone account set the program opens at start: a file in the
// work folder named after the program, made from the template on first
// start.
namespace startup {

QString DefaultAccountSetFile();

// Lists the default stand-alone account set in DBList of the management
// database when its file exists and no row names it yet, so that the
// chooser offers it beside the sets made there. A row of another set under
// the same name is left as it is.
void ListDefaultAccountSet(platform::db::DbGate11& mng);

} // namespace startup
