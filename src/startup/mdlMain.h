#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QWidget;

namespace platform::sys {
class SingleInstanceGuard;
}

// The start procedure: the program's entry and the start-up sequence.
namespace startup {

// What start-up needs of the main window, which lives in a higher layer and
// is handed in by main().
class MainWindowPort {
public:
    virtual ~MainWindowPort() = default;
    // Loads the window without showing it (builds its command bars).
    virtual void LoadWindow() = 0;
    virtual void ShowWindow() = 0;
    virtual QWidget* Widget() = 0;
};

struct StartWindows {
    std::function<std::unique_ptr<QWidget>()> makeSplash;
    std::function<std::unique_ptr<MainWindowPort>()> makeMainWindow;
};

} // namespace startup

namespace mdlMain {

// Runs the start procedure; returns the main window for the message loop,
// or null when another copy holds the guard. A program end requested during
// start-up unwinds as startup::ProgramEndRequest. An account set opens only
// when the command line is empty and the start-up sequence ran to its end.
std::unique_ptr<startup::MainWindowPort> Main(const QStringList& arguments, const startup::StartWindows& windows,
                                              const platform::sys::SingleInstanceGuard& guard);

// The command line cleaned: cut at the first TAB and then at the first "/",
// quotes removed, blanks trimmed.
QString GetCmdLine(const QStringList& arguments);

} // namespace mdlMain

namespace mdlSystem {

// The start-up sequence: settings, system INI, user options, the local
// databases, the edition's row, the grid definitions, machine facts and the
// start time. The first failing step ends the sequence with one line in the
// error log; the answer is false then, true when every step ran.
bool InitSysInfo();

// The grid definitions belong to the grid toolkit, a layer above start-up:
// the program installs their loader, which the sequence runs once the
// edition's row is read. Without one the step is skipped.
void SetGridDefinitionLoader(std::function<void()> loader);

} // namespace mdlSystem
