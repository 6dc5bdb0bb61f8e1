#include "MachineEventLog.h"

#include "platform/sys/ProgramInfo.h"

#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <syslog.h>
#endif

namespace core {

void WriteAppEventLog(const QString& message, AppEventType type) {
#ifdef Q_OS_UNIX
    int priority = LOG_INFO;
    if (type == AppEventType::Error)
        priority = LOG_ERR;
    else if (type == AppEventType::Warning)
        priority = LOG_WARNING;
    const QByteArray ident = platform::sys::ProgramName().toUtf8();
    // openlog keeps the pointer; the log is closed again before ident goes.
    openlog(ident.constData(), LOG_PID, LOG_USER);
    syslog(priority, "%s", message.toUtf8().constData());
    closelog();
#else
    // Without a system log the message goes to Qt's message handler.
    if (type == AppEventType::Error)
        qCritical("%s", qUtf8Printable(message));
    else if (type == AppEventType::Warning)
        qWarning("%s", qUtf8Printable(message));
    else
        qInfo("%s", qUtf8Printable(message));
#endif
}

} // namespace core
