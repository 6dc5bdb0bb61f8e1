#pragma once

#include <QString>
#include <QUrl>

namespace platform::ui {

// What the shell opens for a target text: an existing file or folder as a
// local file; a text with a scheme ("http:", "mailto:", ...) as that
// address; a "www." address as a web page; anything else as a local path.
QUrl ShellTargetUrl(const QString& target);

} // namespace platform::ui
