#pragma once

#include <memory>

class QMenu;

// The toolbar's customisation menu: the user shows or hides each button
// (a hidden one is marked hidden by customisation, not made invisible) and
// adds buttons from the command catalogue, grouped by category.
namespace platform::cmdbars {

class CommandBar;
class CommandBars;

std::unique_ptr<QMenu> BuildCustomizeMenu(CommandBars& bars, CommandBar& toolbar);

} // namespace platform::cmdbars
