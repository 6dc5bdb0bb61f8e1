#pragma once

class QWidget;

namespace shell {

// The program's main window, the owner of what every folder opens: the
// top-level widget named "frmMain". Null while none is open.
QWidget* MainWindowWidget();

} // namespace shell
