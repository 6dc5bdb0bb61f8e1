#pragma once

#include <QString>

// Commands whose window another part of the system will provide: the user
// is told which function is not there yet instead of seeing nothing.
namespace shell {

// "「<function>」窗口将在后续版本中提供。", as an information box.
void ShowPendingWindow(const QString& function);

// The text of that box.
QString PendingWindowText(const QString& function);

// A command whose action another part of the system will provide:
// "该功能尚未提供，敬请期待后续版本。", as an information box.
void ShowPendingFunction();

} // namespace shell
