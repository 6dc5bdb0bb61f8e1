#pragma once

// Header-only: a test that includes it links the core library already.
#include "core/Connections.h"
#include "core/Edition.h"
#include "core/RunGlobals.h"
#include "core/StructureVersions.h"
#include "core/SysIni.h"
#include "core/UserOptions.h"
#include "core/mdlReg.h"

namespace testsupport {

// Puts the core library's run-wide globals back in their start state: the
// connections, the edition, the run globals, the structure versions, the
// system settings file, the user options and the registry key state.
inline void ResetCoreGlobals() {
    core::ResetConnections();
    core::ResetEdition();
    core::ResetRunGlobals();
    core::ResetStructureVersions();
    core::ResetSysIni();
    core::ResetUserOptions();
    mdlReg::ResetRegState();
}

} // namespace testsupport
