#include "MouseInput.h"

#include "ProgramInput.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMetaObject>
#include <QPointer>
#include <QWindow>

// The entry through which QtTest itself hands mouse input to the window system
// layer (exported by Qt GUI for that purpose).
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                      Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
                                      Qt::KeyboardModifiers mods, int timestamp);

namespace testsupport::journeys {

namespace {

// Input time in milliseconds; gestures lie far apart, so that two clicks
// never read as a double click by accident. Touched on the GUI thread only.
int gInputTime = 1000;

void Send(QWindow* window, QPoint at, Qt::MouseButton button, QEvent::Type type, int time) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
    qt_handleMouseEvent(window, at, window->mapToGlobal(at), held, button, type, Qt::NoModifier, time);
}

void QueueRelease(QWindow* window, QPoint at, Qt::MouseButton button, int time) {
    QMetaObject::invokeMethod(
        qApp,
        [window = QPointer<QWindow>(window), at, button, time] {
            DeliverInput([&] {
                if (window)
                    Send(window, at, button, QEvent::MouseButtonRelease, time);
            });
        },
        Qt::QueuedConnection);
}

} // namespace

void MouseClick(QWindow* window, QPoint at, Qt::MouseButton button, bool twice) {
    if (!window)
        return;
    gInputTime += 5000;
    const int time = gInputTime;
    qt_handleMouseEvent(window, at, window->mapToGlobal(at), Qt::NoButton, Qt::NoButton, QEvent::MouseMove,
                        Qt::NoModifier, time);
    if (twice) {
        Send(window, at, button, QEvent::MouseButtonPress, time + 1);
        Send(window, at, button, QEvent::MouseButtonRelease, time + 2);
    }
    const int pressTime = twice ? time + 3 : time + 1;
    QueueRelease(window, at, button, pressTime + 1);
    Send(window, at, button, QEvent::MouseButtonPress, pressTime);
}

} // namespace testsupport::journeys
