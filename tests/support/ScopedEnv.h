#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace testsupport {

// Sets (or, given nullopt, removes) an environment variable for a scope and
// puts back what was there.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QString& value) : ScopedEnv(name, std::optional<QByteArray>(value.toUtf8())) {}
    ScopedEnv(const char* name, const QByteArray& value) : ScopedEnv(name, std::optional<QByteArray>(value)) {}
    ScopedEnv(const char* name, std::optional<QByteArray> value) : mName(name) {
        if (qEnvironmentVariableIsSet(name))
            mPrevious = qgetenv(name);
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    ~ScopedEnv() {
        if (mPrevious)
            qputenv(mName, *mPrevious);
        else
            qunsetenv(mName);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* mName;
    std::optional<QByteArray> mPrevious;
};

} // namespace testsupport
