/*
 * Keeps one notification area icon in step with mData, its stored description. Initialize comes
 * first, then ShowIcon and HideIcon add and remove the icon, with mShown recording whether it is
 * there. Failures are reported through NIError.
 */
#include "CSystrayIcon.h"

namespace flag = platform::ui::notifyflag;

CSystrayIcon::CSystrayIcon(std::unique_ptr<platform::ui::NotificationArea> area) : mArea(std::move(area)) {}

CSystrayIcon::~CSystrayIcon() { HideIcon(); }

void CSystrayIcon::Initialize(QWidget* hwnd, const QIcon& hIcon, const QString& sTip, unsigned uCallbackMessage) {
    mData.owner = hwnd;
    mData.icon = hIcon;
    mData.tip = sTip.left(kMaxTipLength);
    mData.callbackMessage = uCallbackMessage;
    mData.flags = flag::All;
    mShown = false;
    mUpdateOnChange = true;
}

// Returns false both when the icon is already shown and when adding fails; only the failure emits
// NIError.
bool CSystrayIcon::ShowIcon() {
    if (mShown)
        return false;
    if (!mArea->Add(mData)) {
        emit NIError(mArea->LastError());
        return false;
    }
    mShown = true;
    return true;
}

bool CSystrayIcon::HideIcon() {
    if (!mShown)
        return false;
    if (!mArea->Delete(mData)) {
        emit NIError(mArea->LastError());
        return false;
    }
    // Cleared only after a successful removal, so a failed HideIcon can be tried again.
    mShown = false;
    return true;
}

bool CSystrayIcon::Update() {
    if (!mShown)
        return false;
    if (!mArea->Modify(mData)) {
        emit NIError(mArea->LastError());
        return false;
    }
    return true;
}

// Narrows the flags to the changed field for one update, then restores All, which a later Add
// needs. While the icon is hidden, the new value simply waits in mData.
void CSystrayIcon::Changed(unsigned changed) {
    if (!mUpdateOnChange)
        return;
    mData.flags = changed;
    Update();
    mData.flags = flag::All;
}

void CSystrayIcon::SetIconHandle(const QIcon& hIcon) {
    mData.icon = hIcon;
    Changed(flag::Icon);
}

void CSystrayIcon::SetTipText(const QString& sTip) {
    mData.tip = sTip.left(kMaxTipLength);
    Changed(flag::Tip);
}

void CSystrayIcon::SetCallbackMessage(unsigned uCallbackMessage) {
    mData.callbackMessage = uCallbackMessage;
    Changed(flag::Message);
}

void CSystrayIcon::SetVisible(bool bVisible) {
    if (bVisible)
        ShowIcon();
    else
        HideIcon();
}
