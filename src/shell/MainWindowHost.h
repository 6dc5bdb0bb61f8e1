#pragma once

#include "startup/mdlMain.h"

// The main window and splash as start-up asks for them.
namespace shell {

startup::StartWindows MakeStartWindows();

} // namespace shell
