/*
 * Turns a failure into one line of text and appends it to a log file. WriteErrorLog copies the
 * current error, has ErrorLogLine format it, clears the error and only then touches the file.
 * ErrorLogLine writes nothing itself: it joins the caller's owner, procedure and context with the
 * title, version and time read at the call.
 */
#include "ErrorLog.h"

#include "Clock.h"
#include "CurrentError.h"
#include "platform/sys/CodePage.h"
#include "platform/sys/ProgramInfo.h"
#include "platform/ui/ActiveUi.h"

#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QMetaObject>
#include <QObject>

namespace core {

namespace {

// The regional long time format without a zone name, as a clock shows it.
QString LongTimeText(const QTime& time) {
    // A format such as "HH:mm:ss t" loses its zone letter here, and trimmed() below takes off the
    // space left behind.
    QString format = QLocale::system().timeFormat(QLocale::LongFormat);
    format.remove(QLatin1Char('t'));
    return QLocale::system().toString(time, format.trimmed());
}

} // namespace

ErrOwner::ErrOwner(const QObject* object) {
    if (!object) {
        mText = QStringLiteral("Nothing.");
        return;
    }
    // className() carries the namespaces: for "ui::MainWindow" the last "::" is at 2, so the text
    // from 4 on gives "MainWindow.".
    QString name = QString::fromLatin1(object->metaObject()->className());
    const qsizetype scope = name.lastIndexOf(QLatin1String("::"));
    if (scope >= 0)
        name = name.mid(scope + 2);
    mText = name + QLatin1Char('.');
}

QString ErrorLogLine(const ErrOwner& owner, const QString& procedure, const QString& context, const QString& message,
                     long errorNumber, const QString& errorDescription) {
    const QDateTime now = Now();
    QString line = platform::ui::ApplicationTitle();
    line += QStringLiteral(".Ver:%1.%2.%3 ").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionRevision);
    line += QLocale::system().toString(now.date(), QLocale::ShortFormat);
    line += QLatin1Char(' ') + LongTimeText(now.time());
    line += QLatin1Char(' ') + owner.Text() + procedure;
    line += QLatin1Char('(') + context + QLatin1Char(')');
    line += QStringLiteral(" Err(%1):").arg(errorNumber);
    // A given message replaces the description entirely; the error number before it stands in both
    // cases.
    line += message.isEmpty() ? QStringLiteral(" : ") + errorDescription : message;
    return line;
}

} // namespace core

namespace mdlFile {

void WriteErrorLog(const core::ErrOwner& owner, const QString& procedure, const QString& context,
                   const QString& message) {
    try {
        // The values must be taken before ClearCurrentError(). The error is cleared before the
        // file is opened, so it is gone even when the line cannot be written.
        const core::ErrInfo error = core::CurrentError();
        const QString line = core::ErrorLogLine(owner, procedure, context, message, error.Number, error.Description);
        core::ClearCurrentError();
        // The start-up sequence makes the Log folder; without it the line is lost.
        QFile file(platform::sys::ProgramDir() + QStringLiteral("/Log/ErrorOper.log"));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
            return;
        file.write(platform::sys::EncodeText(QLatin1Char('"') + line + QStringLiteral("\"\r\n")));
    } catch (...) {
        // The logger never reports a failure of its own.
    }
}

} // namespace mdlFile
