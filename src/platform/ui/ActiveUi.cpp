/*
 * Keeps the current service pointer and the application title in one function-local static that
 * the calls here share.
 */
#include "platform/ui/ActiveUi.h"

#include "platform/ui/QtDialogUi.h"

namespace platform::ui {

namespace {

// The one piece of mutable global state of the user-interface layer.
struct UiHolder {
    UiService* active = nullptr;
    QString applicationTitle;
};

UiHolder& Holder() {
    static UiHolder holder;
    return holder;
}

} // namespace

UiService& ActiveUi() {
    if (UiService* active = Holder().active)
        return *active;
    static QtDialogUi qtDialogs;
    return qtDialogs;
}

// The service is borrowed, so it must outlive this object. Scopes must end in reverse order of
// creation, or an outer one's restore is overwritten by a stale pointer.
ScopedUiService::ScopedUiService(UiService& service)
    : mPrevious(Holder().active), mPreviousTitle(Holder().applicationTitle) {
    Holder().active = &service;
}

ScopedUiService::~ScopedUiService() {
    Holder().active = mPrevious;
    Holder().applicationTitle = mPreviousTitle;
}

void SetApplicationTitle(const QString& title) {
    Holder().applicationTitle = title;
}

QString ApplicationTitle() {
    return Holder().applicationTitle;
}

} // namespace platform::ui
