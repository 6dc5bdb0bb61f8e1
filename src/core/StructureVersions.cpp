/*
 * Keeps three version numbers, zero until set, and resets them together.
 */
#include "StructureVersions.h"

namespace core {

long gDBVer = 0;
long gDBSysVer = 0;
long gSysVer = 0;

void ResetStructureVersions() {
    gDBVer = 0;
    gDBSysVer = 0;
    gSysVer = 0;
}

} // namespace core
