#pragma once

#include <QString>

// The program's version as the splash and the about box show it.
namespace shell {

// "版本：" + major.minor.revision in plain decimal.
QString VersionText(int major, int minor, int revision);
// The same for this build's own version numbers.
QString ProgramVersionText();

} // namespace shell
