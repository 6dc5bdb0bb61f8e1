#include "DefaultAccountSet.h"

#include "core/FilePaths.h"
#include "core/UserOptions.h"
#include "platform/sys/ProgramInfo.h"

namespace startup {

QString DefaultAccountSetFile() {
    return mdlFile::CombinePath(core::gDftPathWork, platform::sys::ProgramName() + QStringLiteral("Data.sys"));
}

} // namespace startup
