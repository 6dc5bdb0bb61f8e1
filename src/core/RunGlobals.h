#pragma once

#include <QString>

// Facts of this run that start-up fixes and many subsystems read.
namespace core {

// The machine (filled from the system layer at start-up).
extern QString gLocalIP;
extern QString gComputerName;
extern QString gWinUserName;
// "yyyy-MM-dd HH:mm:ss" of the run's start; keys this run's login row.
extern QString gLoginTime;
// The logged-in user of the open account set.
extern QString gUserName;
extern long gUserID;

void ResetRunGlobals();

} // namespace core
