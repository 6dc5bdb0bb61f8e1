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

// The commands that apply a business rule (ListRuleCommands.cpp): the
// contract's payment plan (-1), the equipment rules (1467, 1468, 1829), the
// forced daily recalculation (1515) and the notice command (1901).
void AddRuleCommands(std::map<long, CommandHandler>& commands);

} // namespace objlist
