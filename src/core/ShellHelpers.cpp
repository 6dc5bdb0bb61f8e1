/*
 * Hands addresses and the help file to the shell. GoWebURL catches exceptions and logs them, while
 * ShowHelp checks results and tells the user.
 */
#include "ShellHelpers.h"

#include "CurrentError.h"
#include "ErrorLog.h"

#include "platform/sys/ProgramInfo.h"
#include "platform/ui/ActiveUi.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WaitCursor.h"

#include <QFileInfo>

namespace mdlSystem {

void GoWebURL(QString& target) {
    // Trimming stands outside the try, so the caller's text is changed even when opening fails,
    // and the log entry carries the trimmed form.
    target = target.trimmed();
    try {
        const platform::ui::WaitCursor busy(Qt::BusyCursor);
        platform::ui::ShellOpen(target);
    } catch (...) {
        mdlFile::WriteErrorLog("mdlSystem", "GoWebURL", target, core::CurrentError().Description);
    }
}

QString HelpFilePath() {
    return platform::sys::ProgramDir() + QLatin1Char('/') + platform::ui::ApplicationTitle()
           + QStringLiteral("软件操作手册.CHM");
}

void ShowHelp() {
    const QString title = platform::ui::ApplicationTitle();
    const QString path = HelpFilePath();
    // Checking for the file first separates a missing file from a missing viewer program, since
    // the result of ShellOpen alone would not say which message fits.
    if (!QFileInfo::exists(path)) {
        platform::ui::MsgBox(QStringLiteral("无法显示帮助文件[") + path + QStringLiteral("]，该工程没有相关联的帮助。"),
                             platform::ui::vbInformation, title);
        return;
    }
    if (!platform::ui::ShellOpen(path))
        platform::ui::MsgBox(QStringLiteral("没有可以打开帮助文件「") + path + QStringLiteral("」的程序。"),
                             platform::ui::vbInformation, title);
}

} // namespace mdlSystem
