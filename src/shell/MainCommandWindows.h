#pragma once

#include "windows/WindowRegistry.h"

#include <QString>
#include <optional>

// The windows the main window's own commands open, as requests to the window
// registry: the kind, the set-up calls in the command's order, and how the
// window is shown. Pure; the command table sends them.
namespace shell {

// The request of command <id> picked on a control captioned <caption>; none
// for the commands that open no window of another folder.
std::optional<WindowRequest> MainCommandWindowOf(long id, const QString& caption);

} // namespace shell
