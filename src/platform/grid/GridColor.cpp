/*
 * Converts between the grid's colour numbers and QColor, taking system colours from the
 * application palette when asked.
 */
#include "platform/grid/GridColor.h"

#include <QApplication>
#include <QPalette>

namespace platform::grid {

namespace {

// An index without a case of its own gets the Window colour.
QColor SystemColor(int index) {
    const QPalette palette = QApplication::palette();
    switch (index) {
    case 5: return palette.color(QPalette::Base);
    case 8: return palette.color(QPalette::Text);
    case 12: return palette.color(QPalette::Dark);
    case 13: return palette.color(QPalette::Highlight);
    case 14: return palette.color(QPalette::HighlightedText);
    case 15: return palette.color(QPalette::Button);
    case 16: return palette.color(QPalette::Mid);
    case 18: return palette.color(QPalette::ButtonText);
    case 20: return palette.color(QPalette::Light);
    case 23: return palette.color(QPalette::ToolTipText);
    case 24: return palette.color(QPalette::ToolTipBase);
    default: return palette.color(QPalette::Window);
    }
}

} // namespace

QColor ToQColor(OleColor color) {
    if (IsSystemColor(color))
        return SystemColor(static_cast<int>(color & 0xFFu));
    // Red is in the lowest byte: 0x000080FF gives red 255, green 128, blue 0.
    return QColor(static_cast<int>(color & 0xFFu), static_cast<int>((color >> 8) & 0xFFu),
                  static_cast<int>((color >> 16) & 0xFFu));
}

// The result has no system colour bit, so a system colour converted to QColor and back becomes a
// plain RGB number.
OleColor FromQColor(const QColor& color) {
    return Rgb(color.red(), color.green(), color.blue());
}

} // namespace platform::grid
