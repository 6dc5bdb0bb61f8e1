/*
 * Defines the run's shared facts and resets them together: the texts to empty, the user ID to 0.
 */
#include "RunGlobals.h"

namespace core {

QString gLocalIP;
QString gComputerName;
QString gWinUserName;
QString gLoginTime;
QString gUserName;
long gUserID = 0;

void ResetRunGlobals() {
    gLocalIP.clear();
    gComputerName.clear();
    gWinUserName.clear();
    gLoginTime.clear();
    gUserName.clear();
    gUserID = 0;
}

} // namespace core
