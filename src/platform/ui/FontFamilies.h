#pragma once

#include <QString>

// Font names as stored layouts and templates carry them, made into fonts
// this machine has. Templates were made where the usual Chinese office fonts
// ("宋体", "黑体", ...) are installed; here a family that is missing becomes
// an installed font of the same style that writes Chinese, so texts neither
// fall back to a Latin-only face nor lose their size.
namespace platform::ui {

// The family itself when it is installed; a serif CJK family for the
// Song, Fangsong and Kai faces; a sans-serif CJK family for any other
// missing name (the empty name included). The name as given when no
// installed font writes Chinese.
QString InstalledFontFamily(const QString& family);

} // namespace platform::ui
