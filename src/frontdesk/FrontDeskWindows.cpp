// One board per main window, shown maximized in its document area; a second
// request brings it to the front and reloads it.
#include "FrontDeskWindows.h"

#include "HotelEditorMode.h"
#include "frmHotel.h"

#include "core/Edition.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MsgBoxStyle.h"
#include "windows/MainWindowLookup.h"
#include "windows/WindowRegistry.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace frontdesk {

namespace {

QWidget* MainWindow() { return shell::MainWindowWidget(); }

// The edition comes from the first argument of the first LoadMainRs call in the request's set-up;
// a request without such a call, or with one that has no arguments, gets the program-wide gSoftID.
long SoftIDOf(const shell::WindowRequest& request)
{
    for (const auto& call : request.setUp)
        if (call.name == QLatin1String("LoadMainRs") && !call.args.isEmpty())
            return long(call.args.at(0).toLongLong());
    return core::gSoftID;
}

bool OpenBoard(const shell::WindowRequest& request)
{
    const long softID = SoftIDOf(request);
    if (!IsFrontDeskEdition(softID)) {
        platform::ui::MsgBox(QStringLiteral("当前版本没有前台管理！"), platform::ui::vbExclamation);
        return false;
    }
    // The QPointer turns null once the board is destroyed, so the request after a close builds a
    // new board instead of touching a dead one.
    static QPointer<frmHotel> open;
    if (open) {
        open->LoadMainRs(softID);
        // A board in the document area has its MDI frame as parent; a board shown on its own fails
        // the cast and is just raised.
        if (auto* frame = qobject_cast<QMdiSubWindow*>(open->parentWidget()))
            frame->mdiArea()->setActiveSubWindow(frame);
        open->raise();
        return true;
    }
    auto* board = new frmHotel();
    open = board;
    board->LoadMainRs(softID);
    QWidget* main = request.owner ? request.owner : MainWindow();
    QMdiArea* area = main ? main->findChild<QMdiArea*>() : nullptr;
    if (!area) {
        // Without a document area nothing owns the board, so it deletes itself on closing, which
        // also empties the static pointer.
        board->setAttribute(Qt::WA_DeleteOnClose);
        board->show();
        return true;
    }
    QMdiSubWindow* frame = area->addSubWindow(board); // the area owns the board
    // Closing the frame deletes it together with the board inside it.
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->showMaximized();
    return true;
}

} // namespace

bool IsFrontDeskEdition(long softID)
{
    return softID == 21 || softID == 22 || softID == 24 || softID == 26 || softID == 27 || softID == 29;
}

void RegisterWindows() {
    shell::RegisterWindowOpener(shell::WindowKind::FrontDesk, OpenBoard);
    RegisterHotelEditorMode();
}

} // namespace frontdesk
