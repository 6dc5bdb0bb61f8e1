#pragma once

#include <QString>

// The stand-alone account set the program opens at start: a file in the
// work folder named after the program, made from the template on first
// start.
namespace startup {

QString DefaultAccountSetFile();

} // namespace startup
