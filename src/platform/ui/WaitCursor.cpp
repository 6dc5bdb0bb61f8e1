/*
 * Pushes an override cursor and pops it on destruction; mShown remembers whether there was an
 * application to push to.
 */
#include "platform/ui/WaitCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace platform::ui {

WaitCursor::WaitCursor(Qt::CursorShape shape) : mShown(qGuiApp != nullptr) {
    if (mShown)
        QGuiApplication::setOverrideCursor(QCursor(shape));
}

WaitCursor::~WaitCursor() {
    if (mShown && qGuiApp)
        QGuiApplication::restoreOverrideCursor();
}

} // namespace platform::ui
