#include "ExchangeWindows.h"

#include "export/ExchangeCopy.h"
#include "export/GridExport.h"
#include "import/ImportEntry.h"

#include "core/ErrorLog.h"
#include "objlist/dlgCustomer.h"
#include "platform/grid/GridControl.h"
#include "windows/LineReceivers.h"
#include "windows/MainWindowLookup.h"
#include "windows/WindowRegistry.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace exchange {

namespace {

using platform::grid::GridControl;

// Where a grid named by a request is looked for. A request shown over a
// window is that window's alone: its grid is never one of the same name in
// another window (list windows share their grids' names). Without one: the
// modal window in front, the active document, the active window, then every
// window of the program.
std::vector<QWidget*> SearchRoots(const shell::WindowRequest& request) {
    if (request.owner)
        return {request.owner};
    std::vector<QWidget*> roots;
    if (QWidget* modal = QApplication::activeModalWidget())
        roots.push_back(modal);
    QWidget* main = MainWindowWidget();
    if (QWidget* active = QApplication::activeWindow(); active && active != main)
        roots.push_back(active);
    if (main)
        if (auto* mdi = main->findChild<QMdiArea*>()) {
            if (QMdiSubWindow* active = mdi->activeSubWindow())
                roots.push_back(active);
            const auto children = mdi->subWindowList(QMdiArea::StackingOrder);
            for (auto it = children.rbegin(); it != children.rend(); ++it)
                roots.push_back(*it);
        }
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top != main)
            roots.push_back(top);
    return roots;
}

GridControl* FindGrid(const shell::WindowRequest& request, const QVariant& named) {
    if (QObject* object = named.value<QObject*>())
        return qobject_cast<GridControl*>(object);
    const QString name = named.toString();
    for (QWidget* root : SearchRoots(request)) {
        if (auto* grid = qobject_cast<GridControl*>(root); grid && grid->objectName() == name)
            return grid;
        for (GridControl* grid : root->findChildren<GridControl*>(name))
            if (grid->isVisible() || !grid->window()->isVisible())
                return grid;
    }
    return nullptr;
}

// The window a grid belongs to: its nearest ancestor that is one of the
// program's own forms (their classes are not Qt's), else its window.
QWidget* OwnerOf(GridControl* grid, const QVariant& given) {
    if (auto* owner = qobject_cast<QWidget*>(given.value<QObject*>()))
        return owner;
    for (QWidget* up = grid ? grid->parentWidget() : nullptr; up; up = up->parentWidget())
        if (up->metaObject()->className()[0] != 'Q')
            return up;
    return grid ? grid->window() : nullptr;
}

// The list window that asked for an import: the window the request is shown
// over (or the list it belongs to); without one, found as the grid is.
QWidget* CallingList(const shell::WindowRequest& request) {
    for (QWidget* up = request.owner; up; up = up->parentWidget())
        if (auto* list = qobject_cast<objlist::dlgCustomer*>(up))
            return list;
    for (QWidget* root : SearchRoots(request)) {
        if (auto* list = qobject_cast<objlist::dlgCustomer*>(root))
            return list;
        if (auto* list = root->findChild<objlist::dlgCustomer*>())
            return list;
    }
    return nullptr;
}

void Apply(const shell::WindowRequest& request, const shell::SetUpCall& call) {
    const QVariantList& a = call.args;
    const QString& name = call.name;
    if (name == QLatin1String("ProcExport") || name == QLatin1String("ProcExportExcel") ||
        name == QLatin1String("ProcExportCol")) {
        // (grid name, caption) or (calling window, grid, caption).
        const bool withOwner = a.size() >= 3 || (!a.isEmpty() && a.value(0).value<QObject*>() &&
                                                  !qobject_cast<GridControl*>(a.value(0).value<QObject*>()));
        GridControl* grid = FindGrid(request, withOwner ? a.value(1) : a.value(0));
        const QString caption = (withOwner ? a.value(2) : a.value(1)).toString();
        if (!grid) {
            mdlFile::WriteErrorLog(QStringLiteral("mdlIO"), name, QString(), QStringLiteral("找不到要导出的表格"));
            return;
        }
        QWidget* owner = OwnerOf(grid, withOwner ? a.value(0) : QVariant());
        if (name == QLatin1String("ProcExport"))
            mdlIO::ProcExport(owner, *grid, caption);
        else if (name == QLatin1String("ProcExportExcel"))
            mdlIO::ProcExportExcel(owner, *grid);
        else
            mdlIO::ProcExportCol(owner, *grid, caption);
    } else if (name == QLatin1String("ProcImportTable")) {
        mdlIO::ProcImportTable(a.value(0).toString(), a.value(1).toString(), a.value(2).toString());
    } else if (name == QLatin1String("ProcImport")) {
        mdlIO::ProcImport(long(a.value(0).toLongLong()), long(a.value(1).toLongLong()), a.value(2).toString(),
                          a.value(3).toString(), a.value(4).toString(), CallingList(request));
    } else if (name == QLatin1String("ProcImportProp")) {
        // (owner ID, grid type, owner table, table, caption[, grid the new
        // rows are added to])
        mdlIO::ProcImportProp(long(a.value(0).toLongLong()), long(a.value(1).toLongLong()), a.value(2).toString(),
                              a.value(3).toString(), a.value(4).toString(), CallingList(request),
                              a.size() > 5 ? FindGrid(request, a.value(5)) : nullptr);
    } else if (name == QLatin1String("ProcImportTree")) {
        // (type list ID, grid type, group table, entry table, caption)
        mdlIO::ProcImportTree(long(a.value(0).toLongLong()), long(a.value(1).toLongLong()), a.value(2).toString(),
                              a.value(3).toString(), a.value(4).toString(), request.owner);
    } else if (name == QLatin1String("GridImportMtl")) {
        // (line grid, grid type, line table, owner ID)
        GridControl* grid = FindGrid(request, a.value(0));
        if (!grid) {
            mdlFile::WriteErrorLog(QStringLiteral("mdlIO"), name, QString(), QStringLiteral("找不到要导入的表格"));
            return;
        }
        mdlIO::GridImportMtl(OwnerOf(grid, QVariant()), grid, long(a.value(1).toLongLong()), a.value(2).toString(),
                             long(a.value(3).toLongLong()));
    } else if (name == QLatin1String("InitEx")) {
        // (bar-code field, grid type, line table, owner ID): the rows go to
        // the asking window's receiver.
        auto* const* receiver = std::any_cast<shell::ImportedRowsReceiver*>(&request.receiver);
        if (!receiver || !*receiver) {
            mdlFile::WriteErrorLog(QStringLiteral("mdlIO"), name, QString(), QStringLiteral("导入请求没有接收者"));
            return;
        }
        mdlIO::GridImportMtl(request.owner, nullptr, long(a.value(1).toLongLong()), a.value(2).toString(),
                             long(a.value(3).toLongLong()), *receiver);
    }
}

bool OpenImportExport(const shell::WindowRequest& request) {
    for (const shell::SetUpCall& call : request.setUp)
        Apply(request, call);
    return true;
}

} // namespace

QWidget* MainWindowWidget() { return shell::MainWindowWidget(); }

void RegisterWindows() { shell::RegisterWindowOpener(shell::WindowKind::ImportExport, OpenImportExport); }

} // namespace exchange
