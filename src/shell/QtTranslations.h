#pragma once

#include <QString>

// The texts Qt draws itself (the standard buttons, a text field's context
// menu, the file, colour, font and print dialogs) in Chinese, the only
// language the users read.
namespace shell {

// The translations folder of the Qt the program runs on.
QString QtTranslationsFolder();

// Installs Qt's Chinese translation from that folder into the running
// application, in place of one installed before. Without the file there the
// program goes on with Qt's English texts: answers false after one line in
// the error log.
bool InstallQtTranslations(const QString& folder = QtTranslationsFolder());

} // namespace shell
