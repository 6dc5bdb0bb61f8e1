#pragma once

#include <QString>
#include <QVariant>

#include <vector>

class QMainWindow;
class QMdiArea;
class QWidget;

// Look-ups over the windows the main window has loaded. A window is known
// by its objectName, the designed name of its form ("frmDocument",
// "dlgOrder", ...), compared exactly.
namespace shell {

// The loaded windows in load order: the document windows (in the order they
// were opened); then every top-level window of the program, whoever owns
// it: the windows the main window owns, each followed by the windows it owns
// in turn (in the order they were made), then the windows without an owner
// (in the order they were first shown), each followed likewise. Windows
// already closed and the main window itself are not among them.
std::vector<QWidget*> LoadedWindows(const QMainWindow& main, const QMdiArea& mdi);

// The first list window (objectName "frmDocument") of the soft id; or, when
// msgID is not 0, the first whose message id and approval state match. With
// msgID 1550 and a positive leading number in wParam's text, the message id
// looked for is that grid type's permission id.
QWidget* FindListDocument(const std::vector<QWidget*>& windows, long softID, long msgID, long authState,
                          const QVariant& wParam);

// The first window of that name; null when none.
QWidget* FindWindowByName(const std::vector<QWidget*>& windows, const QString& name);

// The first frmIO window with the message id and approval state. No window
// of that name exists in the system, so this finds one only when a later
// part brings one.
QWidget* FindIOWindow(const std::vector<QWidget*>& windows, long msgID, long authState);

// Unloads a window: a document window's frame is closed with it.
void UnloadWindow(QWidget* window);

} // namespace shell
