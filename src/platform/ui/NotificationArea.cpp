/*
 * Shows one tray icon through QSystemTrayIcon and turns clicks on it into events posted to the
 * owner window. Add creates the icon, Modify and Delete need it to exist, and a refusal leaves its
 * code in LastError.
 */
#include "NotificationArea.h"

#include <QCoreApplication>
#include <QSystemTrayIcon>

namespace platform::ui {

QEvent::Type NotifyIconEvent::EventType() {
    // Registered once, on first use, so senders and receivers compare against the same number.
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

namespace {

constexpr int kNoNotificationArea = 1;
constexpr int kNotShown = 2;

class DesktopNotificationArea : public NotificationArea {
public:
    bool Add(const NotifyIconData& data) override {
        if (!QSystemTrayIcon::isSystemTrayAvailable())
            return Refuse(kNoNotificationArea);
        // A second Add replaces the icon already there. Apply needs the new icon to exist, so it
        // comes after.
        mIcon = std::make_unique<QSystemTrayIcon>();
        Apply(data);
        // Using the icon as context ends the connection with it. The lambda reads the members at
        // click time, so Modify needs no reconnect.
        QObject::connect(mIcon.get(), &QSystemTrayIcon::activated, mIcon.get(),
                         [this](QSystemTrayIcon::ActivationReason reason) {
                             if (mOwner)
                                 QCoreApplication::postEvent(mOwner, new NotifyIconEvent(mMessage, int(reason)));
                         });
        mIcon->show();
        return true;
    }
    bool Modify(const NotifyIconData& data) override {
        if (!mIcon)
            return Refuse(kNotShown);
        Apply(data);
        return true;
    }
    bool Delete(const NotifyIconData&) override {
        if (!mIcon)
            return Refuse(kNotShown);
        mIcon.reset();
        return true;
    }
    int LastError() const override { return mLastError; }

private:
    bool Refuse(int error) {
        // A later success does not clear this, so LastError means something only after a false
        // answer.
        mLastError = error;
        return false;
    }
    void Apply(const NotifyIconData& data) {
        // Set whatever the flags say, so every Modify must name the owner again or clicks go
        // nowhere.
        mOwner = data.owner;
        if (data.flags & notifyflag::Message)
            mMessage = data.callbackMessage;
        if (data.flags & notifyflag::Icon)
            mIcon->setIcon(data.icon);
        if (data.flags & notifyflag::Tip)
            mIcon->setToolTip(data.tip);
    }

    std::unique_ptr<QSystemTrayIcon> mIcon;
    QPointer<QWidget> mOwner;
    unsigned mMessage = 0;
    int mLastError = 0;
};

} // namespace

std::unique_ptr<NotificationArea> MakeDesktopNotificationArea() { return std::make_unique<DesktopNotificationArea>(); }

} // namespace platform::ui
