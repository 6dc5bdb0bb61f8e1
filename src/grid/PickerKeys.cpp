/*
 * Turns a Qt key event into a picker key code from the key alone, ignoring modifiers.
 */
#include "PickerKeys.h"

#include <QKeyEvent>

namespace mdlGridEx {

int PickerKeyCode(const QKeyEvent& event) {
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return kKeyEnter;
    case Qt::Key_Escape:
        return kKeyEscape;
    default:
        return 0;
    }
}

} // namespace mdlGridEx
