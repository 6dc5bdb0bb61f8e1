#include "WindowRegistry.h"

#include "core/ErrorLog.h"

#include <map>

namespace shell {

namespace {

std::map<WindowKind, WindowOpener>& Openers() {
    static std::map<WindowKind, WindowOpener> openers;
    return openers;
}

} // namespace

QString AccountSetDatabaseArg() { return QStringLiteral("gDbAdo"); }
QString SystemDatabaseArg() { return QStringLiteral("gDbSys"); }

void RegisterWindowOpener(WindowKind kind, WindowOpener opener) {
    if (opener)
        Openers()[kind] = std::move(opener);
    else
        Openers().erase(kind);
}

void UnregisterWindowOpener(WindowKind kind) { Openers().erase(kind); }

bool HasWindowOpener(WindowKind kind) { return Openers().count(kind) != 0; }

WindowRequest MakeWindowRequest(WindowKind kind, const QString& function, std::vector<SetUpCall> setUp, WindowShow show,
                                WindowInstance instance) {
    WindowRequest request;
    request.kind = kind;
    request.function = function;
    request.setUp = std::move(setUp);
    request.show = show;
    request.instance = instance;
    return request;
}

bool OpenWindow(const WindowRequest& request) {
    const auto found = Openers().find(request.kind);
    if (found == Openers().end()) {
        // Every kind is registered when the program starts; a missing one is
        // a fault of the program, not something the user can act on.
        mdlFile::WriteErrorLog("WindowRegistry", QStringLiteral("OpenWindow"), request.function,
                               QStringLiteral("没有登记打开该窗口的功能"));
        return false;
    }
    // A copy: an opener may register or drop openers while it runs.
    const WindowOpener opener = found->second;
    return opener(request);
}

void ResetWindowOpeners() { Openers().clear(); }

} // namespace shell
