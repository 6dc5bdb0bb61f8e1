#pragma once

#include <QString>

class QObject;

namespace core {

// Who failed, as the error log names it: a window or class (its class name,
// written with a point after it) or a module (its name as text, written as
// it is, so it runs straight into the procedure name).
class ErrOwner {
public:
    ErrOwner(const char* moduleName) : mText(QString::fromUtf8(moduleName)) {}
    ErrOwner(const QString& moduleName) : mText(moduleName) {}
    // A window or any QObject; a null object reads "Nothing.".
    ErrOwner(const QObject* object);
    // An object that is not a QObject, named by its class.
    static ErrOwner Object(const QString& className) { return ErrOwner(className + QLatin1Char('.')); }

    const QString& Text() const { return mText; }

private:
    QString mText;
};

// The program's version as the log line shows it.
inline constexpr int kVersionMajor = 3;
inline constexpr int kVersionMinor = 0;
inline constexpr int kVersionRevision = 1;

// The error-log line for a failure, without the enclosing quotation marks
// and line end. `error` is the current error (CurrentError()).
QString ErrorLogLine(const ErrOwner& owner, const QString& procedure, const QString& context, const QString& message,
                     long errorNumber, const QString& errorDescription);

} // namespace core

namespace mdlFile {

// Appends one line to Log/ErrorOper.log under the program folder. Call it in
// the trap (inside the catch block) so it reads the error being handled;
// with an empty message the line carries that error's description. Never
// fails towards the caller: a missing Log folder or a locked file loses the
// line silently.
void WriteErrorLog(const core::ErrOwner& owner, const QString& procedure, const QString& context = QString(),
                   const QString& message = QString());

} // namespace mdlFile
