/*
 * Builds a centred label that paints its own background in the palette's Window colour.
 */
#include "ShortcutCaption.h"

namespace platform::cmdbars {

ShortcutCaption::ShortcutCaption(QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignCenter);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
}

} // namespace platform::cmdbars
