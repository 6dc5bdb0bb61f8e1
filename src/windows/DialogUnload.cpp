/*
 * Holds one program-wide unloader in a function-local static, made on first use; while it is
 * empty, unload requests are dropped.
 */
#include "DialogUnload.h"

#include <utility>

namespace shell {
namespace {

DialogUnloader& Unloader() {
    static DialogUnloader unloader;
    return unloader;
}

} // namespace

void SetDialogUnloader(DialogUnloader unloader) { Unloader() = std::move(unloader); }

void ResetDialogUnloader() { Unloader() = nullptr; }

void UnloadDlg(const QString& name) {
    if (Unloader())
        Unloader()(name);
}

} // namespace shell
