#include "PendingWindows.h"

#include "platform/ui/Dialogs.h"

namespace shell {

QString PendingWindowText(const QString& function) {
    return QStringLiteral("「") + function + QStringLiteral("」窗口将在后续版本中提供。");
}

void ShowPendingWindow(const QString& function) {
    platform::ui::MsgBox(PendingWindowText(function), platform::ui::vbInformation);
}

} // namespace shell
