#pragma once

#include <QEvent>
#include <QIcon>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

// The desktop's notification area (the tray): one icon with a tip on behalf
// of a window. Requests name what they change: the callback message, the
// icon, the tip, or any of them together.
namespace platform::ui {

namespace notifyflag {
constexpr unsigned Message = 1;
constexpr unsigned Icon = 2;
constexpr unsigned Tip = 4;
constexpr unsigned All = Message | Icon | Tip;
} // namespace notifyflag

struct NotifyIconData {
    QPointer<QWidget> owner;
    unsigned iconId = 1;
    unsigned flags = notifyflag::All;
    unsigned callbackMessage = 0;
    QIcon icon;
    QString tip;
};

// What the owner window receives when the user clicks the icon: the
// callback message it chose and the kind of click.
class NotifyIconEvent : public QEvent {
public:
    static QEvent::Type EventType();
    NotifyIconEvent(unsigned callbackMessage, int activation)
        : QEvent(EventType()), callbackMessage(callbackMessage), activation(activation) {}
    unsigned callbackMessage;
    int activation; // QSystemTrayIcon::ActivationReason
};

class NotificationArea {
public:
    virtual ~NotificationArea() = default;
    // Each answers false when the area refuses; LastError then says why.
    virtual bool Add(const NotifyIconData& data) = 0;
    virtual bool Modify(const NotifyIconData& data) = 0;
    virtual bool Delete(const NotifyIconData& data) = 0;
    virtual int LastError() const = 0;
};

// The desktop's own area; it refuses everything (error 1) where the desktop
// has none.
std::unique_ptr<NotificationArea> MakeDesktopNotificationArea();

} // namespace platform::ui
