/*
 * Sets the locale and Qt's texts once QApplication exists, and turns a ProgramEndRequest into an
 * orderly exit.
 */
#include "Application.h"

#include "ChineseLocale.h"
#include "QtTranslations.h"
#include "startup/ProgramEnd.h"

namespace shell {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    UseChineseLocale();
    InstallQtTranslations();
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const startup::ProgramEndRequest& end) {
        // Other exceptions pass through uncaught.
        QCoreApplication::exit(end.exitCode);
        return true;
    }
}

} // namespace shell
