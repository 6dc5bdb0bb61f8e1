/*
 * Carries out the commands of the style designer: upkeep of a type's report files, the main
 * toolbar, and the pop-up menus. The report list is loaded from the table named by mstrTableRpt
 * for one ObjID; tbrTop_ButtonClick changes its rows, and a cell's button copies a chosen file
 * into the report folder and stores its name. For the menus, PopupMenuItems reads the state of the
 * page grid, PopupMenuItemsOf turns it into entries, and ShowPopupMenu passes the picked entry's
 * id to CmdBars_Execute. The ids are the only link between those last steps, so entry and case
 * must change together.
 */
#include "dlgDBStyle.h"

#include "DesignerSupport.h"
#include "dlgGridSet.h"

#include "controls/ModalShow.h"
#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/FileDialogs.h"
#include "core/Numbers.h"
#include "core/UserOptions.h"
#include "grid/GridTableRows.h"
#include "grid/mdlGridExLoad.h"
#include "grid/mdlGridExOrder.h"
#include "inputform/dlgInputEx.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/Dialogs.h"
#include "windows/WindowRegistry.h"

#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>

using platform::grid::GridControl;

// ---- report files --------------------------------------------------------------

void dlgDBStyle::LoadDftRptList(long lngObjID) {
    if (!core::gDbSys)
        return;
    // The number can be joined into the statement directly because it is a long and so holds no
    // quotes. OrderNo gives the rows the order that the move buttons work on.
    mdlGridEx::LoadGridBySQL(*grdProp, *core::gDbSys,
                             QStringLiteral("Select * From ") + mstrTableRpt + QStringLiteral(" Where ObjID= ") +
                                 QString::number(lngObjID) + QStringLiteral(" Order By OrderNo"),
                             true, 0, true);
}

void dlgDBStyle::tbrTop_ButtonClick(const QString& key) {
    platform::db::DbGate11* sys = core::gDbSys.get();
    if (!sys)
        return;
    try {
        // Keys are compared in lower case, and some commands answer to two names, such as "first"
        // and "top".
        const QString k = key.toLower();
        GridControl& grid = *grdProp;
        if (k == QLatin1String("add")) {
            mdlGridEx::GridAddToDB(grid, platform::grid::NodeNextSibling, sys, mstrTableRpt, QStringLiteral("ObjID"),
                                   qlonglong(mlngObjID), 0);
        } else if (k == QLatin1String("delete")) {
            mdlGridEx::GridDelFromDB(grid, sys, mstrTableRpt, false, false, 0);
        } else if (k == QLatin1String("first") || k == QLatin1String("top")) {
            // The second argument selects the move: 4 to the top, 2 one up, 3 one down, 5 to the
            // bottom.
            mdlGridEx::ProcGridMove(grid, 4, true, *sys, mstrTableRpt);
        } else if (k == QLatin1String("up")) {
            mdlGridEx::ProcGridMove(grid, 2, true, *sys, mstrTableRpt);
        } else if (k == QLatin1String("down")) {
            mdlGridEx::ProcGridMove(grid, 3, true, *sys, mstrTableRpt);
        } else if (k == QLatin1String("last") || k == QLatin1String("bottom")) {
            mdlGridEx::ProcGridMove(grid, 5, true, *sys, mstrTableRpt);
        } else if (k == QLatin1String("export") || k == QLatin1String("excel")) {
            // The export window is told which grid to use by object name, and the dialog's title
            // goes along with it. This dialog is set as the owner of the modal window.
            shell::WindowRequest request = shell::MakeWindowRequest(
                shell::WindowKind::ImportExport, QStringLiteral("导出数据"),
                {{QStringLiteral("ProcExport"), {grid.objectName(), windowTitle()}}}, shell::WindowShow::Modal);
            request.owner = this;
            shell::OpenWindow(request);
        } else if (k == QLatin1String("exit")) {
            Form_Unload();
            reject();
        }
    } catch (...) {
    }
}

// Only the FileName cells of content rows may be edited; any other cell cancels the edit. The
// "..." list gives the cell a button, and its click is handled by grdProp_CellButtonClick, so a
// file name is picked there.
void dlgDBStyle::grdProp_BeforeEdit(int row, int col, bool& cancel) {
    if (row < grdProp->FixedRows() || grdProp->ColKey(col).compare(QLatin1String("FileName"), Qt::CaseInsensitive) != 0) {
        cancel = true;
        return;
    }
    grdProp->SetColComboList(col, QStringLiteral("..."));
}

void dlgDBStyle::grdProp_CellButtonClick(int row, int col) {
    GridControl& grid = *grdProp;
    const auto topmost = [this](bool on) {
        if (isVisible())
            setWindowFlag(Qt::WindowStaysOnTopHint, on);
    };
    try {
        platform::db::DbGate11* sys = core::gDbSys.get();
        if (!sys || grid.ColKey(col).compare(QLatin1String("FileName"), Qt::CaseInsensitive) != 0)
            return;
        // A window that stays on top could cover the file dialog, so the flag is taken off before
        // the dialog opens.
        topmost(false);
        QString kind = QStringLiteral("tab");
        const QString chosen = mdlFile::ShowOpenDialog(QString(), kind);
        // Only the last extension is dropped: "day.sum.tab" gives "day.sum". A cancelled dialog
        // returns no path, hence an empty base name, and the handler stops there.
        const QString base = QFileInfo(chosen).completeBaseName();
        if (base.isEmpty())
            return;
        const int pathCol = grdPage->ColIndex(QStringLiteral("ParentPath"));
        const int typeRow = grdPage->Row();
        // The subfolder comes from the type selected in the page grid. Without a ParentPath column
        // or a selected content row it is empty, and the file goes into the report folder itself.
        const QString sub = pathCol >= 0 && typeRow >= grdPage->FixedRows() ? grdPage->TextMatrix(typeRow, pathCol) : QString();
        // The copy stays inside the report folder whatever the type's folder says.
        const QString root = QDir::cleanPath(QDir(core::gDftPathRpt).absolutePath());
        const QString folder = QDir::cleanPath(root + QLatin1Char('/') + QString(sub).replace(QLatin1Char('\\'), QLatin1Char('/')));
        // cleanPath has already resolved any "..", so the texts can be compared. With root
        // "D:/Rpt", the path "Sale\Day" gives "D:/Rpt/Sale/Day" and passes, while "..\Rpt2" gives
        // "D:/Rpt2" and is refused. The slash in the prefix matters: without it "D:/Rpt2" would
        // count as lying inside "D:/Rpt".
        if (folder != root && !folder.startsWith(root + QLatin1Char('/'))) {
            designers::TellNotStored(QStringLiteral("报表路径[") + sub + QStringLiteral("]不在报表目录下，不能复制报表文件！"));
            return;
        }
        // mkpath also succeeds when the folder already exists, so this fails only if it cannot be
        // created.
        if (!QDir().mkpath(folder)) {
            designers::TellNotStored(QStringLiteral("不能建立报表目录[") + folder + QStringLiteral("]！"));
            return;
        }
        const QString target = folder + QLatin1Char('/') + base + QStringLiteral(".tab");
        // A file picked from its own place in the report folder needs no copy. Without this test
        // the replace step below would delete the chosen file before copying it.
        if (QFileInfo(target).absoluteFilePath() != QFileInfo(chosen).absoluteFilePath()) {
            if (QFileInfo::exists(target)) {
                // The chosen file replaces the one there; the user is told so.
                platform::ui::MsgBox(QStringLiteral("[") + folder + QStringLiteral("]路径下已经存在文件[") + base +
                                         QStringLiteral("],新的文件将会替换原来的文件"),
                                     platform::ui::vbInformation);
                // QFile::copy does not overwrite, so the old file has to go first.
                QFile::remove(target);
            }
            if (!QFile::copy(chosen, target)) {
                designers::TellNotStored(QStringLiteral("报表文件复制失败：") + chosen);
                return;
            }
        }
        const int idCol = grid.ColIndex(QStringLiteral("ID"));
        const long id = idCol >= 0 ? core::LeadingInteger(grid.TextMatrix(row, idCol)) : 0;
        // The name is stored without folder or extension. The database is written before the cell,
        // so after a refused update the grid still shows the old name.
        if (!sys->ExecSqlParams(QStringLiteral("Update ") + mstrTableRpt + QStringLiteral(" Set FileName=? Where ID=?"),
                                {base, qlonglong(id)})) {
            designers::TellNotStored(QStringLiteral("修改没有保存：") + sys->ErrorText());
            return;
        }
        grid.SetTextMatrix(row, col, base);
        topmost(true);
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("grdPage_CellButtonClick"));
    }
}

// ---- toolbar and menus ------------------------------------------------------------

void dlgDBStyle::tbrToolBar_ButtonClick(const QString& key) {
    try {
        if (key == QLatin1String("OK")) {
            // mRet records how the dialog was closed, 1 for OK and 2 for Close, and is set before
            // the window goes away.
            mRet = 1;
            HasSame();
            Form_Unload();
            accept();
        } else if (key == QLatin1String("Close")) {
            mRet = 2;
            Form_Unload();
            reject();
        } else if (key == QLatin1String("Help")) {
            platform::ui::MsgBox(QStringLiteral("注意 对于分组ID( GroupID )在设计字段时注意，注意不要随便删除！"));
        } else if (key == QLatin1String("PrintPreview")) {
            // The table name is joined into the statement below, where a parameter cannot stand
            // for it, so a name that is empty or not plain ends the preview here.
            if (mstrTblName.isEmpty() || !designers::IsPlainName(mstrTblName) || !core::gDbAdo)
                return;
            // The condition is never true, so the recordset brings the table's columns and no
            // rows, which is enough to show an empty form.
            const platform::db::RecordsetPtr rs =
                core::gDbAdo->OpenRs(QStringLiteral("Select * From ") + mstrTblName + QStringLiteral("  Where 1=-1"));
            if (!rs)
                return;
            // The form shows the layout as designed; it is opened to look at
            // only, so its save stores nothing in the account set.
            dlgInputEx form;
            // Init receives the designer's own field grid, so the preview follows what that grid
            // holds at the moment. The view-only mark is set afterwards, before the form is shown.
            form.Init(2, mlngObjID, 1, grdField, rs, QString(), nullptr, QString(), 0);
            form.SetObjID(dlgInputEx::kViewOnly);
            form.ShowModal(this);
        }
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("tbrToolBar_ButtonClick"));
    }
}

// Depends on its arguments alone, so the choice of entries can be checked without a grid. Type 0
// with groupMode on and no style row gives ids 1 and 6; with a style row 7 is added. An unknown
// type gives an empty list. The order in the list is the order on screen, not that of the ids.
dlgDBStyle::MenuItems dlgDBStyle::PopupMenuItemsOf(long lType, bool groupMode, bool styleRowCurrent) {
    MenuItems items;
    if (lType == 0) {
        items.push_back({1, QStringLiteral("显示隐藏列")});
        if (groupMode) {
            items.push_back({6, QStringLiteral("增加录入界面样式")});
            if (styleRowCurrent)
                items.push_back({7, QStringLiteral("删除界面录入样式")});
        }
    } else if (lType == 1) {
        items = {{5, QStringLiteral("增加一行")},
                 {4, QStringLiteral("删除选定行")},
                 {3, QStringLiteral("删除选定字段")},
                 {2, QStringLiteral("自动填充")}};
    }
    return items;
}

dlgDBStyle::MenuItems dlgDBStyle::PopupMenuItems(long lType) const {
    const int row = grdPage->Row();
    // The comparison is strict, so the first content row never counts as a style row: with one
    // fixed row the earliest candidate is row 2. The range is checked first, so that
    // RowOutlineLevel is asked only about an existing row.
    const bool style = row > grdPage->FixedRows() && row < grdPage->Rows() && grdPage->RowOutlineLevel(row) >= 1;
    return PopupMenuItemsOf(lType, mlngGroupMode == 1, style);
}

void dlgDBStyle::ShowPopupMenu(long lType) {
    try {
        QMenu menu(this);
        menu.setObjectName(QStringLiteral("Popup"));
        // The id travels in the action's data, so captions can be reworded without touching
        // CmdBars_Execute.
        for (const auto& [id, caption] : PopupMenuItems(lType))
            menu.addAction(caption)->setData(qlonglong(id));
        if (menu.isEmpty())
            return;
        // exec waits until the menu closes and returns null when it is dismissed, in which case no
        // command runs. Otherwise the command runs inside this try block, so an exception it lets
        // out is logged here.
        if (QAction* picked = menu.exec(QCursor::pos()); picked && picked->data().isValid())
            CmdBars_Execute(long(picked->data().toLongLong()));
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("ShowPopupMenu"));
    }
}

// Carries out the entry with the given id; an id without a case does nothing.
void dlgDBStyle::CmdBars_Execute(long id) {
    switch (id) {
    case 1: {
        dlgGridSet columns(this);
        columns.Init(grdPage, mlngPageGridType, 0, nullptr);
        // The window is shown only if Form_Load succeeds, but Form_Unload follows in both cases.
        if (columns.Form_Load())
            controls::ShowModal(columns);
        columns.Form_Unload();
        break;
    }
    case 2:
        ProcAutoFill();
        break;
    case 3:
        // Ids 3 and 4 share ProcDel: Edit stands for deleting the selected field, Delete for
        // deleting the selected row.
        ProcDel(shell::RecordOperation::Edit);
        break;
    case 4:
        ProcDel(shell::RecordOperation::Delete);
        break;
    case 5:
        ProcAdd();
        break;
    case 6:
        // The argument tells the two uses apart: 0 adds an entry style, 1 in the next case deletes
        // one.
        ProcAddDelGridType(0);
        break;
    case 7:
        ProcAddDelGridType(1);
        break;
    default:
        break;
    }
}
