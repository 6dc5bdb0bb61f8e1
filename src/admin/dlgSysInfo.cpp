/*
 * Lets an administrator read and change the rows of Sys_Info in a grid that writes to the table as
 * each cell is left. Form_Load must run after SetMsgID; it sets up the columns and then calls
 * LoadSysInfo, which fills the rows. The row data ties the handlers together: it holds the stored
 * ID, or 0 for a row that is not in the table yet, and editing and deleting both go by it. Toolbar
 * clicks and the popup menu end in the same methods, ProcDelCLInfo and PopupCommand. The
 * connection is the shared core::gDbAdo, which may be null and is tested before use.
 */
#include "dlgSysInfo.h"

#include "AdminToolBar.h"

#include "core/Connections.h"
#include "core/CurrentError.h"
#include "core/ErrorLog.h"
#include "core/FormPlacement.h"
#include "core/Numbers.h"
#include "core/PassOver.h"
#include "grid/mdlGridExOrder.h"
#include "grid/mdlGridExSetup.h"
#include "platform/base/AppError.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/Dialogs.h"
#include "security/UserPermissions.h"
#include "windows/WindowRegistry.h"

#include <QToolBar>
#include <QVBoxLayout>

namespace {

constexpr long kGridType = 529;

// The columns an edit may store; any other column of the grid is shown only.
const QStringList kStoredColumns{QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("Cont")};

// A column the grid does not have reads as an empty string, so a comparison with a code simply
// fails and an insert stores empty text for it.
QString Cell(const platform::grid::GridControl& grid, int row, const QString& key) {
    const int col = grid.ColIndex(key);
    return col < 0 ? QString() : grid.TextMatrix(row, col);
}

// A missing column is passed over, so loading still works when the grid type leaves out one of the
// keys or could not be read.
void SetCell(platform::grid::GridControl& grid, int row, const QString& key, const QString& text) {
    const int col = grid.ColIndex(key);
    if (col >= 0)
        grid.SetTextMatrix(row, col, text);
}

constexpr int kDesignedWidth = 640;
constexpr int kDesignedHeight = 420;

// Trims and ignores case, so " rgntype " matches as well. The row itself still appears;
// LoadSysInfo only leaves its Cont cell unfilled.
bool IsHiddenContent(const QString& code) {
    const QString key = code.trimmed().toUpper();
    return key == QLatin1String("RGNTYPE") || key == QLatin1String("PROJTYPE");
}

} // namespace

// Builds the controls and connections but reads nothing from the database; that is left to
// Form_Load. The grid and the toolbar are children of the dialog, so Qt deletes them with it.
dlgSysInfo::dlgSysInfo(QWidget* parent)
    : QDialog(parent), grdPage(new platform::grid::GridControl(this)), tbrTop(new QToolBar(this)) {
    setObjectName(QStringLiteral("dlgSysInfo"));
    setWindowTitle(QStringLiteral("单位资料"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // PopupCommand passes this name to the export window to say which grid is meant.
    grdPage->setObjectName(QStringLiteral("grdPage"));
    tbrTop->setObjectName(QStringLiteral("tbrTop"));
    grdPage->SetEditable(platform::grid::EditKbdMouse);
    // The first text of each entry is the key that tbrTop_ButtonClick compares, so a changed key
    // needs the same change there, while captions can change freely.
    admin::AddToolButtons(*tbrTop,
                          {{"Add", "增加"},
                           {"Delete", "删除"},
                           {"Refresh", "刷新"},
                           {"Export", "导出", "导出到Excel"},
                           {"First", "顶部"},
                           {"Up", "向上"},
                           {"Down", "向下"},
                           {"Last", "底部"},
                           {"Exit", "退出"}},
                          [this](const QString& key) { tbrTop_ButtonClick(key); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tbrTop);
    layout->addWidget(grdPage);
    // Wide enough for the code, caption and content columns side by side and
    // tall enough for the usual dozen items, before any placement is stored.
    resize(kDesignedWidth, kDesignedHeight);

    using platform::grid::GridControl;
    // Both edit signals carry cancel by reference, so the handlers must run directly inside the
    // signal; a queued connection could not hand the answer back to the grid.
    connect(grdPage, &GridControl::BeforeEdit, this, &dlgSysInfo::grdPage_BeforeEdit);
    connect(grdPage, &GridControl::ValidateEdit, this, &dlgSysInfo::grdPage_ValidateEdit);
    connect(grdPage, &GridControl::MouseDown, this, [this](int button, int, int, int) {
        if (button == 2)
            ShowPopupMenu();
    });
}

dlgSysInfo::~dlgSysInfo() = default;

// The order matters: rights and columns come before the rows, because LoadSysInfo finds its cells
// by column key. The result tells only whether the user is an administrator; it is true even when
// the rows could not be read, as LoadSysInfo logs its own failures.
bool dlgSysInfo::Form_Load() {
    if (!mdlSystem::IsAdministrator()) {
        platform::ui::MsgBox(QStringLiteral("您没有权限执行此项操作，只有管理员才有此权限！在【文件】-"
                                            "【操作员管理】或【用户管理】可以设置权限管理！"),
                             platform::ui::vbExclamation);
        return false;
    }
    // Opening goes on past each step that fails: an unread edit right leaves
    // the grid as the grid type allows (each write checks its own right),
    core::PassOver([&] {
        // A command id of 0 means that no rights are attached to the window, and the grid stays
        // editable.
        if (mlngMsgID > 0 && mdlSystem::IsNoPerm(mlngMsgID, shell::RecordOperation::Edit))
            grdPage->SetEditable(platform::grid::EditNone);
    });
    // a placement not restored leaves the designed one,
    core::PassOver([&] { mdlReg::LoadFormPos(*this); });
    // and an unread grid type leaves the grid as designed.
    core::PassOver([&] { mdlGridEx::InitGridByType(*grdPage, kGridType, true, 0); });
    LoadSysInfo();
    return true;
}

void dlgSysInfo::LoadSysInfo() {
    // Drops the old rows before the connection is tested, so without one the grid ends up empty.
    // New rows that have no code yet are not in the table and disappear here too.
    grdPage->SetRows(grdPage->FixedRows());
    if (!core::gDbAdo)
        return;
    try {
        const platform::db::RecordsetPtr rs = core::gDbAdo->OpenRs(QStringLiteral("Select * From Sys_Info"));
        // A null recordset is turned into an exception so that the trap below logs it with the
        // connection's own error text.
        if (!rs)
            throw platform::AppError(0, core::gDbAdo->ErrorText());
        for (; !rs->Eof(); rs->MoveNext()) {
            const int row = grdPage->Rows();
            grdPage->SetRows(row + 1);
            // Column 0 shows a running number that leaves out the fixed rows: with one fixed row,
            // the first record lands in row 1 and gets 1 - 1 + 1 = 1.
            grdPage->SetTextMatrix(row, 0, QString::number(row - grdPage->FixedRows() + 1));
            for (const char* key : {"ID", "Code", "Name", "IsOrg"})
                SetCell(*grdPage, row, QString::fromLatin1(key), rs->Value(QString::fromLatin1(key)).toString());
            // Edits and deletions use this number, not the visible ID cell, so it must be set for
            // each row loaded.
            grdPage->SetRowData(row, qlonglong(core::LeadingNumber(rs->Value(QStringLiteral("ID")).toString())));
            grdPage->SetIsSubtotal(row, true);
            grdPage->SetRowOutlineLevel(row, 0);
            if (!IsHiddenContent(rs->Value(QStringLiteral("Code")).toString()))
                SetCell(*grdPage, row, QStringLiteral("Cont"), rs->Value(QStringLiteral("Cont")).toString());
        }
    } catch (...) {
        // Rows read before the failure stay in the grid.
        mdlFile::WriteErrorLog(this, QStringLiteral("LoadSysInfo"), QString(), core::CurrentError().Description);
    }
}

// True means the operation must not go on. Without a command id the permission check is not even
// asked.
bool dlgSysInfo::IsRefused(shell::RecordOperation operation) const {
    return mlngMsgID > 0 && mdlSystem::IsNoPermMsg(mlngMsgID, operation);
}

// Setting cancel stops the edit before it starts. Column keys are compared without regard to case,
// but the code that locks a content cell must be exactly ZYLB.
void dlgSysInfo::grdPage_BeforeEdit(int row, int col, bool& cancel) {
    const QString key = grdPage->ColKey(col);
    if (key.compare(QLatin1String("IsOrg"), Qt::CaseInsensitive) == 0 ||
        (key.compare(QLatin1String("Cont"), Qt::CaseInsensitive) == 0 &&
         Cell(*grdPage, row, QStringLiteral("Code")) == QLatin1String("ZYLB")) ||
        !kStoredColumns.contains(key, Qt::CaseInsensitive)) {
        cancel = true;
        return;
    }
    // Removes the choice list from the whole column, not just from this cell.
    grdPage->SetColComboList(col, QString());
}

// An edit is stored at once, by the row's ID; a new row is inserted once it
// has a code (codes are unique), and a refused statement leaves the cell as
// it was, with the reason shown.
void dlgSysInfo::grdPage_ValidateEdit(int row, int col, bool& cancel) {
    try {
        platform::db::DbGate11* db = core::gDbAdo.get();
        const QString key = grdPage->ColKey(col);
        const int at = kStoredColumns.indexOf(key, Qt::CaseInsensitive);
        // Leaves cancel untouched, so the grid decides as if there were no handler.
        if (!db || at < 0)
            return;
        // The name comes from kStoredColumns and not from the grid because it is joined into the
        // Update text, where a column name cannot be a parameter. It also settles the case: a grid
        // key "CODE" becomes "Code", which the exact comparisons below need.
        const QString column = kStoredColumns.at(at);
        // The typed text is only in the editor at this point; the cell still holds the old value.
        const QString text = grdPage->EditText();
        const qlonglong id = grdPage->RowData(row).toLongLong();
        if (column == QLatin1String("Code")) {
            if (text.trimmed().isEmpty()) {
                platform::ui::MsgBox(QStringLiteral("编码不能为空！"), platform::ui::vbExclamation);
                cancel = true;
                return;
            }
            // Leaves out the row's own record, so a row with ID 7 may keep its code. A new row
            // passes 0 and is compared with all records that have a positive ID.
            const platform::db::RecordsetPtr same =
                db->OpenRsParams(QStringLiteral("Select ID From Sys_Info Where Code=? And ID<>?"), {text, id});
            if (same && !same->Eof()) {
                platform::ui::MsgBox(QStringLiteral("编码【") + text + QStringLiteral("】已经存在！"),
                                     platform::ui::vbExclamation);
                cancel = true;
                return;
            }
        }
        bool stored = false;
        if (id > 0) {
            stored = db->ExecSqlParams(
                QStringLiteral("Update Sys_Info Set ") + column + QStringLiteral("=? Where ID=?"), {text, id});
        } else if (column == QLatin1String("Code")) {
            // Keeps the insert and the reading of its ID together: Commit is reached only when
            // both have worked.
            platform::db::Transaction transaction(*db);
            // Name and content typed before the code were kept in their cells and are stored along
            // with it here.
            stored = db->ExecSqlParams(
                QStringLiteral("Insert Into Sys_Info (Code, Name, Cont, IsOrg) Values (?, ?, ?, 0)"),
                {text, Cell(*grdPage, row, QStringLiteral("Name")), Cell(*grdPage, row, QStringLiteral("Cont"))});
            // The new ID is looked up by code, which works because codes are unique.
            const platform::db::RecordsetPtr added =
                stored ? db->OpenRsParams(QStringLiteral("Select ID From Sys_Info Where Code=?"), {text}) : nullptr;
            stored = added && !added->Eof() && transaction.Commit();
            if (stored) {
                const QString newID = added->Value(QStringLiteral("ID")).toString();
                // From now on the row counts as stored, so its next edit is an Update and not a
                // second Insert.
                grdPage->SetRowData(row, qlonglong(core::LeadingNumber(newID)));
                SetCell(*grdPage, row, QStringLiteral("ID"), newID);
            }
        } else {
            return; // kept in the row until it gets its code
        }
        if (!stored) {
            platform::ui::MsgBox(QStringLiteral("保存失败：") + db->ErrorText(), platform::ui::vbExclamation);
            cancel = true;
        }
    } catch (...) {
        cancel = true;
        mdlFile::WriteErrorLog(this, QStringLiteral("grdPage_ValidateEdit"), QString(),
                               core::CurrentError().Description);
    }
}

// Checks the right first. Add changes only the grid and leaves the insert to grdPage_ValidateEdit;
// Delete works on the table and then reloads. Other operations do nothing.
void dlgSysInfo::ProcDelCLInfo(shell::RecordOperation operation) {
    try {
        if (IsRefused(operation))
            return;
        if (operation == shell::RecordOperation::Add) {
            // The row count before growing is the index of the row about to be added.
            const int row = grdPage->Rows();
            grdPage->SetRows(row + 1);
            grdPage->SetTextMatrix(row, 0, QString::number(row - grdPage->FixedRows() + 1));
            // An ID of 0 marks the row as not stored: validation inserts it and deletion sends no
            // statement for it.
            grdPage->SetRowData(row, qlonglong(0));
            grdPage->SetRow(row);
            // Puts the cursor on the code, since the row is not stored until it has one.
            const int code = grdPage->ColIndex(QStringLiteral("Code"));
            if (code >= 0)
                grdPage->SetCol(code);
            return;
        }
        if (operation != shell::RecordOperation::Delete || !core::gDbAdo)
            return;
        QList<int> rows;
        for (int i = 0; i < grdPage->SelectedRows(); ++i)
            if (const int row = grdPage->SelectedRow(i); row >= grdPage->FixedRows())
                rows << row;
        // With no data row selected, the current row is taken, unless it is a fixed one.
        if (rows.isEmpty() && grdPage->Row() >= grdPage->FixedRows())
            rows << grdPage->Row();
        // The empty test comes first, so the question appears only when there is something to
        // delete.
        if (rows.isEmpty() ||
            platform::ui::MsgBox(QStringLiteral("确实要删除选定的%1个参数吗？").arg(rows.size()),
                                 platform::ui::vbQuestion | platform::ui::vbYesNo) != platform::ui::vbYes)
            return;
        platform::db::DbGate11& db = *core::gDbAdo;
        // One transaction spans all the chosen rows; if the third of five fails, the method
        // returns before Commit.
        platform::db::Transaction transaction(db);
        for (int row : rows)
            if (const qlonglong id = grdPage->RowData(row).toLongLong();
                id > 0 && !db.ExecSqlParams(QStringLiteral("Delete From Sys_Info Where ID=?"), {id})) {
                platform::ui::MsgBox(QStringLiteral("删除失败：") + db.ErrorText(), platform::ui::vbExclamation);
                return;
            }
        if (!transaction.Commit()) {
            platform::ui::MsgBox(QStringLiteral("删除失败：") + db.ErrorText(), platform::ui::vbExclamation);
            return;
        }
        // Reloading removes the deleted rows and closes the gaps in the running numbers.
        LoadSysInfo();
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("ProcDelCLInfo"), QString::number(Code(operation)),
                               core::CurrentError().Description);
    }
}

void dlgSysInfo::tbrTop_ButtonClick(const QString& key) {
    try {
        const QString k = key.toLower();
        // The values are the move codes handed to ProcGridMove, so they have to match what that
        // function expects.
        static const std::map<QString, long> moves{{QStringLiteral("first"), 4},
                                                   {QStringLiteral("up"), 2},
                                                   {QStringLiteral("down"), 3},
                                                   {QStringLiteral("last"), 5}};
        if (k == QLatin1String("refresh")) {
            LoadSysInfo();
        } else if (k == QLatin1String("add")) {
            ProcDelCLInfo(shell::RecordOperation::Add);
        } else if (k == QLatin1String("delete")) {
            ProcDelCLInfo(shell::RecordOperation::Delete);
        } else if (k == QLatin1String("excel") || k == QLatin1String("export")) {
            PopupCommand(3);
        } else if (const auto move = moves.find(k); move != moves.end()) {
            // The order shows in the list only: the table keeps no order of its own.
            if (core::gDbAdo)
                mdlGridEx::ProcGridMove(*grdPage, move->second, false, *core::gDbAdo, QString());
        } else if (k == QLatin1String("exit")) {
            // For a visible dialog, close leads through reject to done, so the placement is saved
            // this way too.
            close();
        }
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("tbrTop_ButtonClick"), key, core::CurrentError().Description);
    }
}

// The ids are the positions in the popup menu, counted from 1; a new entry placed between the
// others shifts the ids after it. The toolbar's export uses 3 as well.
void dlgSysInfo::PopupCommand(long id) {
    if (id == 1) {
        ProcDelCLInfo(shell::RecordOperation::Add);
    } else if (id == 2) {
        ProcDelCLInfo(shell::RecordOperation::Delete);
    } else if (id == 3) {
        // The grid is passed by name, so the request also needs this window as its owner.
        shell::WindowRequest request = shell::MakeWindowRequest(
            shell::WindowKind::ImportExport, QStringLiteral("导出数据"),
            {{QStringLiteral("ProcExport"), {grdPage->objectName(), windowTitle()}}}, shell::WindowShow::Modal);
        request.owner = this;
        shell::OpenWindow(request);
    }
}

void dlgSysInfo::ShowPopupMenu() {
    try {
        // A result of 0 runs no command.
        if (const long chosen = admin::ChooseFromPopupMenu(this, {"增加参数", "删除参数", "导出信息"}))
            PopupCommand(chosen);
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("ShowPopupMenu"), QString(), core::CurrentError().Description);
    }
}

// Accepting, rejecting and closing from the title bar all arrive here, which makes it the one
// place to save the placement. It is saved before the base class hides the window.
void dlgSysInfo::done(int result) {
    core::LoggedSteps(this, QStringLiteral("Form_Unload")).Run([&] { mdlReg::SaveFormPos(*this); });
    QDialog::done(result);
}
