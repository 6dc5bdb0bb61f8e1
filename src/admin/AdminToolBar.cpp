/*
 * Builds toolbars whose buttons share one handler and are told apart by a key. The key is kept as
 * the action's object name, which is how ToolButtonOf finds a button again.
 */
#include "AdminToolBar.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QToolBar>

namespace admin {

void AddToolButtons(QToolBar& bar, std::initializer_list<ToolButton> buttons,
                    const std::function<void(const QString& key)>& handler) {
    for (const ToolButton& b : buttons) {
        const QString key = QString::fromLatin1(b.key);
        QAction* action = bar.addAction(QString::fromUtf8(b.caption));
        action->setObjectName(key);
        // An empty tooltip falls back to the caption. The pointer is dereferenced, so it must not
        // be null.
        action->setToolTip(QString::fromUtf8(*b.tooltip ? b.tooltip : b.caption));
        QObject::connect(action, &QAction::triggered, &bar, [handler, key] { handler(key); });
    }
}

QAction* ToolButtonOf(QToolBar& bar, const QString& key) {
    for (QAction* action : bar.actions())
        if (action->objectName() == key)
            return action;
    return nullptr;
}

long ChooseFromPopupMenu(QWidget* parent, std::initializer_list<const char*> captions) {
    QMenu menu(parent);
    long number = 0;
    // Numbering starts at 1, which leaves 0 free to mean that the menu was dismissed.
    for (const char* caption : captions)
        menu.addAction(QString::fromUtf8(caption))->setData(qlonglong(++number));
    QAction* chosen = menu.exec(QCursor::pos());
    return chosen ? chosen->data().toLongLong() : 0;
}

} // namespace admin
