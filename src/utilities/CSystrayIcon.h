#pragma once

#include "platform/ui/NotificationArea.h"

#include <QObject>

#include <memory>

// One icon with a tip in the notification area on behalf of a window. Shown
// and hidden on request; while shown and UpdateOnChange is on, each property
// change is sent at once, naming only that property. Refusals of the area
// come back as the NIError signal. A shown icon is removed when the object
// ends.
class CSystrayIcon : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxTipLength = 63;

    explicit CSystrayIcon(
        std::unique_ptr<platform::ui::NotificationArea> area = platform::ui::MakeDesktopNotificationArea());
    ~CSystrayIcon() override;

    void Initialize(QWidget* hwnd, const QIcon& hIcon, const QString& sTip, unsigned uCallbackMessage);

    bool ShowIcon();
    bool HideIcon();
    bool Update();

    QIcon IconHandle() const { return mData.icon; }
    void SetIconHandle(const QIcon& hIcon);
    QString TipText() const { return mData.tip; }
    void SetTipText(const QString& sTip);
    unsigned CallbackMessage() const { return mData.callbackMessage; }
    void SetCallbackMessage(unsigned uCallbackMessage);

    bool UpdateOnChange() const { return mUpdateOnChange; }
    void SetUpdateOnChange(bool bUpdate) { mUpdateOnChange = bUpdate; }
    bool Visible() const { return mShown; }
    void SetVisible(bool bVisible);

signals:
    void NIError(int ErrorNumber);

private:
    void Changed(unsigned flag);

    std::unique_ptr<platform::ui::NotificationArea> mArea;
    platform::ui::NotifyIconData mData;
    bool mShown = false;
    bool mUpdateOnChange = false;
};
