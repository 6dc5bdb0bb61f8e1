/*
 * Builds and shows the notices for functions that have no window yet, with the named text
 * available separately from its message box.
 */
#include "PendingWindows.h"

#include "platform/ui/Dialogs.h"

namespace shell {

QString PendingWindowText(const QString& function) {
    return QStringLiteral("「") + function + QStringLiteral("」窗口将在后续版本中提供。");
}

void ShowPendingWindow(const QString& function) {
    platform::ui::MsgBox(PendingWindowText(function), platform::ui::vbInformation);
}

void ShowPendingFunction() {
    platform::ui::MsgBox(QStringLiteral("该功能尚未提供，敬请期待后续版本。"), platform::ui::vbInformation);
}

} // namespace shell
