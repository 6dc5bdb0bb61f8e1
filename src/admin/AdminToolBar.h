#pragma once

#include <QString>

#include <functional>
#include <initializer_list>

class QAction;
class QToolBar;
class QWidget;

namespace admin {

struct ToolButton {
    const char* key;
    const char* caption;
    const char* tooltip = "";
};

// Adds the buttons in order, each named by its key and running the handler
// with that key when clicked.
void AddToolButtons(QToolBar& bar, std::initializer_list<ToolButton> buttons,
                    const std::function<void(const QString& key)>& handler);

// The button of a key, or null.
QAction* ToolButtonOf(QToolBar& bar, const QString& key);

// Shows a pop-up menu of numbered items (1 for the first caption) at the
// mouse and answers the number chosen, 0 when none was.
long ChooseFromPopupMenu(QWidget* parent, std::initializer_list<const char*> captions);

} // namespace admin
