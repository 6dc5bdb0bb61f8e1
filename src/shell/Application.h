#pragma once

#include <QApplication>

namespace shell {

// The application object. A program end requested from inside an event
// handler (a timer finding a newer login, a restore that succeeded) unwinds
// as startup::ProgramEndRequest; it is caught here, before it can leave the
// event dispatch, and ends every running event loop with its exit code.
// Qt's own texts and the locale are Chinese from the start, before the first
// window (QtTranslations.h, ChineseLocale.h).
class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace shell
