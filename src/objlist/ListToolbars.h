#pragma once

#include <QString>

#include <functional>

class QAction;
class QToolBar;

// The list window's toolbars as defined with the window, and the rules that
// adapt them to the list's mode at set-up.
namespace objlist {

struct ListState;

// The main window's toolbar services (pictures and captions; the grid type's
// own buttons), installed at start-up by the shell, which the list window
// never links. Without them the toolbars keep their texts.
struct ToolBarServices {
    std::function<void(long gridType, QToolBar& first, QToolBar& second)> gridTypeToolBar;
    std::function<void(QToolBar& toolbar)> toolBarImage;
};
void SetToolBarServices(ToolBarServices services);
const ToolBarServices& ListToolBarServices();

// The button of a key (any letter case) on a toolbar; null when it has none.
QAction* FindToolButton(const QToolBar* bar, const QString& key);

// The window caption for the list's mode: "[审批]" or "[提醒]" after the
// caption, "[查看]" in place of either for a view-only list.
QString ModeCaption(const QString& caption, long authState, long browState);

// Shows or hides the buttons of tbrTop(0), tbrTop(1) and tbrPropEx by the
// approval, reminder, batch-approval and view-only rules, in that order (a
// later rule wins). Each button's rule runs through step, which reports a
// failure (a button the toolbar lacks) and lets the next rule run.
using RuleStep = std::function<void(const std::function<void()>&)>;
void ApplyModeRules(ListState& s, const RuleStep& step);

// Whether the list's mode keeps the property toolbar's "Import", "Export" and
// "Design" hidden (an approval or a view-only list), whatever tab is shown.
bool ModeHidesPropertyDesign(const ListState& s);

} // namespace objlist
