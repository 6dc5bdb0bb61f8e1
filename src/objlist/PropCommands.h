#pragma once

#include <functional>
#include <map>

namespace objlist {

class dlgCustomer;
struct ListState;

using CommandHandler = std::function<void(dlgCustomer&, ListState&)>;

// The dispatcher's commands on the property area and the selected records:
// property rows (1124-1126), copying them (14), e-mail (1149, 1080), asset
// disposal (1151), exporting and viewing attachments (1129, 1131).
void AddPropertyCommands(std::map<long, CommandHandler>& commands);

} // namespace objlist
