/*
 * Keeps a widget's twips rectangle as a dynamic property beside its pixel geometry: placing writes
 * both, reading prefers the property, and moving is a read followed by a new placement.
 */
#include "ControlGeometry.h"

#include "core/Twips.h"

#include <QVariant>
#include <QWidget>

namespace controls {

namespace {
constexpr char kTwipsProperty[] = "qvTwipsGeometry";
}

void SetTwipsGeometry(QWidget* widget, int left, int top, int width, int height) {
    widget->setProperty(kTwipsProperty, QRect(left, top, width, height));
    widget->setGeometry(core::TwipsToPixels(left), core::TwipsToPixels(top), core::TwipsToPixels(width),
                        core::TwipsToPixels(height));
}

QRect TwipsGeometry(const QWidget* widget) {
    const QVariant kept = widget->property(kTwipsProperty);
    // The kept twips win over the pixels, so a widget once placed here must be moved through
    // SetTwipsGeometry for its new place to be read back.
    if (kept.isValid())
        return kept.toRect();
    const QRect pixels = widget->geometry();
    return QRect(core::PixelsToTwips(pixels.x()), core::PixelsToTwips(pixels.y()),
                 core::PixelsToTwips(pixels.width()), core::PixelsToTwips(pixels.height()));
}

void MoveTwipsDown(QWidget* widget, int dy) {
    const QRect place = TwipsGeometry(widget);
    SetTwipsGeometry(widget, place.x(), place.y() + dy, place.width(), place.height());
}

} // namespace controls
