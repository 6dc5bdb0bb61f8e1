#pragma once

#include "mdlNavRoutes.h"

#include "windows/WindowRegistry.h"

#include <optional>

// The windows the router's rows open, as requests to the window registry:
// the kind, the set-up calls in the row's order, which instance and how it
// is shown. Pure; mdlNav sends them.
namespace mdlNav {

// The request of a route that opens a window; none for services, the rights
// windows and the reserved rows.
std::optional<shell::WindowRequest> WindowRequestOf(const NavRoute& route, long msgID);

// A new bill editor for one bill kind, working under the command id.
shell::WindowRequest NewOrderRequest(long billKind, long msgID);

// The shared object list window of a list command.
shell::WindowRequest ListByMsgIDRequest(long msgID);

// The object list window's set-up calls of a route's steps.
std::vector<shell::SetUpCall> ListSetUp(const std::vector<ListStep>& steps);

} // namespace mdlNav
