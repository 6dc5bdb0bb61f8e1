#pragma once

#include <QString>

#include <functional>
#include <initializer_list>

class QAction;
class QToolBar;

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

} // namespace admin
