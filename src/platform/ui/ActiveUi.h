#pragma once

#include "platform/ui/UiService.h"

#include <QString>

// The one place that holds the service every dialog goes through, and the
// application title that message boxes show when given no caption.
namespace platform::ui {

// The installed service, or the Qt dialogs when none is installed.
UiService& ActiveUi();

// Installs a service for its lifetime. On destruction it restores the
// service and the application title that were there before, so a test leaves
// nothing behind.
class ScopedUiService {
public:
    explicit ScopedUiService(UiService& service);
    ~ScopedUiService();

    ScopedUiService(const ScopedUiService&) = delete;
    ScopedUiService& operator=(const ScopedUiService&) = delete;

private:
    UiService* mPrevious;
    QString mPreviousTitle;
};

// The application title (the brand word followed by the edition title).
void SetApplicationTitle(const QString& title);
QString ApplicationTitle();

} // namespace platform::ui
