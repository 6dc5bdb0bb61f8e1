// The category-set window's toolbars, pop-up menus and in-place edits. The
// menus run the toolbar's own commands, so their rights and refusals are
// the same.
#include "dlgTypeSetEx.h"

#include "controls/GroupTreeEdit.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "core/PassOver.h"
#include "core/TextUtils.h"
#include "designers/DesignerSupport.h"
#include "grid/GridRowOperations.h"
#include "grid/GridTableRows.h"
#include "grid/mdlGridExOrder.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/ComboList.h"
#include "platform/grid/GridControl.h"
#include "platform/grid/GridTypes.h"
#include "platform/tree/TreeView.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MsgBoxStyle.h"
#include "security/UserPermissions.h"
#include "windows/DesignerRequests.h"
#include "windows/WindowRegistry.h"

#include <QCursor>
#include <QMenu>

using platform::grid::GridControl;

namespace {

// Gives the move number that ProcGridMove expects, or 0 for a key that is no move, which lets
// callers use the result as a condition. Keys are compared in lower case, so a caller with a
// mixed-case key must lower it first: "Top" alone would give 0, "top" gives 4.
long MoveOf(const QString& k) {
    if (k == QLatin1String("first") || k == QLatin1String("top"))
        return 4;
    if (k == QLatin1String("up"))
        return 2;
    if (k == QLatin1String("down"))
        return 3;
    if (k == QLatin1String("last") || k == QLatin1String("bottom"))
        return 5;
    return 0;
}

} // namespace

// Serves the toolbar and the group pop-up menu. Lowering the key lets the button's "Delete" and
// the menu's "delete" take the same branch.
void dlgTypeSetEx::tbrGroup_ButtonClick(const QString& key) {
    const QString k = key.toLower();
    platform::db::DbGate11* db = Db();
    try {
        // Comes before the database test, so the window can be closed without a connection.
        if (k == QLatin1String("exit")) {
            close();
            return;
        }
        if (!db)
            return;
        // With a show type other than 0 the groups live in the tree and go through mdlIndex. The
        // return keeps tree commands from reaching the hidden grid, so moves and exports do
        // nothing in this layout.
        if (mlngShowType != 0) {
            // Both spellings mean the same command, as the keys come with and without the "group"
            // prefix: the button GroupAddChild arrives as "groupaddchild".
            if (k == QLatin1String("groupadd") || k == QLatin1String("add"))
                mdlIndex::IndexAdd(*treeGroup, db, 0);
            else if (k == QLatin1String("groupaddchild") || k == QLatin1String("addchild"))
                mdlIndex::IndexAdd(*treeGroup, db, 1);
            else if (k == QLatin1String("groupedit") || k == QLatin1String("edit"))
                mdlIndex::IndexReName(*treeGroup, db, QString());
            else if (k == QLatin1String("groupdel") || k == QLatin1String("del") || k == QLatin1String("delete"))
                mdlIndex::IndexDel(*treeGroup, db, QString(), true, false);
            return;
        }
        // Groups have no parent list here, so the add passes an empty column name and value, where
        // AddItem passes ObjID. The delete is given the item table as well as the group table.
        if (k == QLatin1String("add"))
            mdlGridEx::GridAddToDB(*grdLeft, platform::grid::NodeNextSibling, db, mstrTableGroup, QString(), QVariant(),
                                   grdLeft->Row());
        else if (k == QLatin1String("delete") || k == QLatin1String("del"))
            mdlGridEx::GridDelFromDBEx(*grdLeft, db, mstrTableGroup, mstrTableName, false);
        else if (const long move = MoveOf(k))
            mdlGridEx::ProcGridMove(*grdLeft, move, true, *db, mstrTableGroup);
        else if (k == QLatin1String("export") || k == QLatin1String("excel"))
            ExportGrid(*grdLeft);
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("tbrGroup_ButtonClick"));
    }
}

// Unlike the group bar, keys are matched here in the case the buttons were created with; just the
// move test lowers them, because MoveOf knows lower-case words.
void dlgTypeSetEx::tbrTop_ButtonClick(const QString& key) {
    platform::db::DbGate11* db = Db();
    core::LoggedSteps(this, QStringLiteral("tbrTop_ButtonClick")).Run([&] {
        if (key == QLatin1String("Add"))
            AddItem(false);
        else if (key == QLatin1String("AddSame"))
            AddItem(true);
        else if (key == QLatin1String("Delete"))
            DeleteItems();
        else if (const long move = MoveOf(key.toLower()); move && db)
            mdlGridEx::ProcGridMove(*grdPage, move, true, *db, mstrTableName);
        else if (key == QLatin1String("Export") || key == QLatin1String("Excel")) {
            // Exporting needs the print right. Adding and deleting ask for their rights inside
            // AddItem and DeleteItems, so the pop-up menu gets the same check.
            if (!mdlSystem::IsNoPermMsg(mlngMsgID, shell::RecordOperation::Print))
                ExportGrid(*grdPage);
        } else if (key == QLatin1String("Exit"))
            close();
    });
}

// Adds an item to the current group by writing the group's id into ObjID. With sameAsAbove the new
// row then also takes a code and name that follow those of the row the cursor stood on.
void dlgTypeSetEx::AddItem(bool sameAsAbove) {
    platform::db::DbGate11* db = Db();
    if (!db || mdlSystem::IsNoPermMsg(mlngMsgID, shell::RecordOperation::Add))
        return;
    GridControl& grid = *grdPage;
    // Read before the add, so that the source row is known whatever the add does to the cursor.
    const int above = grid.Row();
    const int row = mdlGridEx::GridAddToDB(grid, platform::grid::NodeNextSibling, db, mstrTableName,
                                           QStringLiteral("ObjID"), qlonglong(mlngCurTypeID), above);
    // Row 0 or a negative number means that no row came about, and nothing further may be filled
    // in.
    if (row <= 0)
        return;
    const int stateCol = grid.ColIndex(QStringLiteral("State"));
    // 0 is 可供 in the list SetItemLists gives this column, and DeleteItems refuses just states
    // above 0.
    if (stateCol >= 0)
        grid.SetTextMatrix(row, stateCol, QStringLiteral("0"));
    if (!sameAsAbove)
        return;
    // A copy of the row above with the next code and name.
    const bool dataRowAbove = above >= grid.FixedRows() && above < row;
    const QString code = dataRowAbove ? mdlString::GetNextCode(dictionaries::CellText(grid, above, "Code")) : QString();
    const QString name = dataRowAbove ? mdlString::GetNextCode(dictionaries::CellText(grid, above, "Name")) : QString();
    // A column the grid does not show is skipped here, while the update below writes both fields
    // regardless.
    for (const auto& [key, text] : {std::pair{"Code", code}, std::pair{"Name", name}}) {
        const int col = grid.ColIndex(QString::fromLatin1(key));
        if (col >= 0)
            grid.SetTextMatrix(row, col, text);
    }
    // Relies on the add having put the new record's id into the ID cell.
    const long id = long(core::LeadingNumber(dictionaries::CellText(grid, row, "ID")));
    // A table name cannot be a bound parameter and is joined into the text; code, name and id are
    // bound.
    db->ExecSqlParams(QStringLiteral("Update ") + mstrTableName + QStringLiteral(" Set Code=?, Name=? Where ID=?"),
                      {code, name, qlonglong(id)});
    // With no current column the cursor goes to column 1.
    grid.Select(row, grid.Col() < 0 ? 1 : grid.Col());
}

// Works in two passes: first it looks at the chosen rows and refuses at the first one that may not
// go, then it deletes in a single call. One refused row therefore leaves the rest of the selection
// in place too.
void dlgTypeSetEx::DeleteItems() {
    platform::db::DbGate11* db = Db();
    if (!db || mdlSystem::IsNoPermMsg(mlngMsgID, shell::RecordOperation::Delete))
        return;
    GridControl& grid = *grdPage;
    QList<int> rows = mdlGridEx::SelectedRowList(grid);
    // An empty selection falls back to the cursor's row, unless that is a heading.
    if (rows.isEmpty() && grid.Row() >= grid.FixedRows())
        rows << grid.Row();
    const int stateCol = grid.ColIndex(QStringLiteral("State"));
    const int nameCol = grid.ColIndex(QStringLiteral("Name"));
    for (const int row : rows) {
        if (row < grid.FixedRows() || row >= grid.Rows())
            continue;
        // The state is read as a number, so 1 (开单) or 4 (维修) stops the delete and 0 does not. A
        // grid without the State column skips this test.
        if (stateCol >= 0 && core::LeadingNumber(grid.TextMatrix(row, stateCol)) > 0) {
            // Takes the first two characters of the Name column's heading as the word for the
            // item: a heading 房间名称 makes the message start with 该房间.
            const QString kind = nameCol >= 0 ? grid.TextMatrix(0, nameCol).left(2) : QString();
            platform::ui::MsgBox(QStringLiteral("该") + kind + QStringLiteral("已处于占用状态，无法删除！"),
                                 platform::ui::vbExclamation);
            return;
        }
        const QString code = dictionaries::CellText(grid, row, "Code");
        // The code decides, not the name, and just in the salary definition; elsewhere the same
        // code can be deleted.
        if (IsSalaryDefinition() && IsProtectedSalaryColumn(code)) {
            platform::ui::MsgBox(QStringLiteral("字段[") + code + QStringLiteral("]") + dictionaries::CellText(grid, row, "Name") +
                                     QStringLiteral("不能删除！\r如果不想显示，可以取消显示钩钩!"),
                                 platform::ui::vbExclamation);
            return;
        }
    }
    mdlGridEx::GridDelFromDB(grid, db, mstrTableName, false, false, 0);
}

// Pairs of command id and caption, in menu order. Id 0 marks a separator, so no real command may
// have that number. Kind 0 is the item grid's menu and kind 1 the groups'; another kind gives an
// empty list.
std::vector<std::pair<long, QString>> dlgTypeSetEx::PopupMenuItems(long kind) const {
    if (kind == 0) {
        std::vector<std::pair<long, QString>> items{
            {Of(CategorySetCommand::AddItem), QStringLiteral("增加")},
            {Of(CategorySetCommand::DeleteItems), QStringLiteral("删除")},
            {0, QString()},
            {Of(CategorySetCommand::ItemColumns), QStringLiteral("显示隐藏列")}};
        // Filling in data automatically is offered for this grid type alone.
        if (mlngGridType == 8003) {
            items.emplace_back(0, QString());
            items.emplace_back(Of(CategorySetCommand::AutoFill), QStringLiteral("自动填充数据"));
        }
        return items;
    }
    if (kind == 1)
        return {{Of(CategorySetCommand::AddGroup), QStringLiteral("增加")},
                {Of(CategorySetCommand::DeleteGroup), QStringLiteral("删除")},
                {0, QString()},
                {Of(CategorySetCommand::GroupColumns), QStringLiteral("显示隐藏列")}};
    return {};
}

// Builds the menu afresh at each call and passes the chosen id to WinCmdMsg. The menu lives on the
// stack, so the action is read before the function ends.
void dlgTypeSetEx::ShowPopupMenu(long kind) {
    try {
        QMenu menu(this);
        for (const auto& [id, caption] : PopupMenuItems(kind)) {
            if (id == 0)
                menu.addSeparator();
            else
                menu.addAction(caption)->setData(qlonglong(id));
        }
        // exec waits for the choice and returns null when the menu is dismissed; then nothing
        // runs.
        if (QAction* chosen = menu.exec(QCursor::pos()))
            WinCmdMsg(long(chosen->data().toLongLong()));
    } catch (...) {
        mdlFile::WriteErrorLog(QStringLiteral("mdlPublic"), QStringLiteral("ShowPopupMenu"));
    }
}

// Turns a menu id into the call the toolbar would make. A new menu entry needs a case here as well
// as in PopupMenuItems, since an unknown id is passed over in silence.
void dlgTypeSetEx::WinCmdMsg(long id) {
    core::LoggedSteps(this, QStringLiteral("WinCmdMsg")).Run([&] {
        switch (id) {
        case Of(CategorySetCommand::AddItem): AddItem(false); break;
        case Of(CategorySetCommand::DeleteItems): DeleteItems(); break;
        case Of(CategorySetCommand::AutoFill): AutoFillGrid(); break;
        case Of(CategorySetCommand::ItemColumns): OpenColumnDesigner(*grdPage, mlngGridType); break;
        case Of(CategorySetCommand::AddGroup): tbrGroup_ButtonClick(QStringLiteral("add")); break;
        case Of(CategorySetCommand::DeleteGroup): tbrGroup_ButtonClick(QStringLiteral("delete")); break;
        case Of(CategorySetCommand::GroupColumns): OpenColumnDesigner(*grdLeft, mlngGridTypeG); break;
        default: break;
        }
    });
}

// The designer gets the grid twice: by name with its grid type in the call, and by pointer as the
// receiver. The grid must therefore outlive the designer's use of it.
void dlgTypeSetEx::OpenColumnDesigner(GridControl& grid, long gridType) {
    shell::WindowRequest request = shell::MakeWindowRequest(
        shell::WindowKind::Designer, QStringLiteral("显示隐藏列"),
        {{QStringLiteral("dlgGridSet.Init"), {grid.objectName(), qlonglong(gridType), 0, QVariant()}}},
        shell::WindowShow::Modal, shell::WindowInstance::New);
    request.receiver = shell::ColumnDesignerGrids{&grid, nullptr};
    shell::OpenWindow(request);
}

void dlgTypeSetEx::ExportGrid(GridControl& grid) {
    shell::WindowRequest request = shell::MakeWindowRequest(
        shell::WindowKind::ImportExport, QStringLiteral("导出数据"),
        {{QStringLiteral("ProcExport"), {grid.objectName(), windowTitle()}}}, shell::WindowShow::Modal);
    // The request names the grid by its object name alone; the owner says which window that name
    // belongs to.
    request.owner = this;
    shell::OpenWindow(request);
}

// The group grid's counterpart to grdPage_ValidateEdit: it writes to the group table and has no
// paired Code and Name. A refused text is remembered and taken back in grdLeft_AfterEdit.
void dlgTypeSetEx::grdLeft_ValidateEdit(int row, int col, bool&) {
    GridControl& grid = *grdLeft;
    platform::db::DbGate11* db = Db();
    if (mstrTableName.isEmpty() || !db || row < grid.FixedRows())
        return;
    const QString before = grid.TextMatrix(row, col);
    const QString typed = grid.EditText();
    if (typed == before)
        return;
    const platform::grid::ComboList list = platform::grid::ComboList::Parse(grid.ColComboList(col));
    QString refusal;
    const std::optional<QVariant> value = dictionaries::StoredValueOf(dictionaries::KindOfColumn(grid, col),
                                                                      list.HasList() ? list.StoredValue(typed) : typed, refusal);
    // Without a converted value the write is not tried, and refusal holds the reason of the step
    // that failed.
    if (!value || !dictionaries::WriteCellValue(*db, mstrTableGroup, grid.ColKey(col), *value,
                                                long(core::LeadingNumber(dictionaries::CellText(grid, row, "ID"))), refusal)) {
        mdlFile::WriteErrorLog(this, QStringLiteral("grdLeft_ValidateEdit"), grid.ColKey(col), refusal);
        mRestore.Remember(grid, row, col, before);
        dictionaries::TellNotStored(refusal);
    }
}

// Both grids share mRestore, so the grid is handed over along with the cell.
void dlgTypeSetEx::grdLeft_AfterEdit(int row, int col) { mRestore.PutBack(*grdLeft, row, col); }

// The ID cell stays closed because the updates find their record by it.
void dlgTypeSetEx::grdPage_BeforeEdit(int row, int col, bool& cancel) {
    if (row < grdPage->FixedRows() || (!mstrTableName.isEmpty() && grdPage->ColKey(col).compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0))
        cancel = true;
}

// Has two ways to store a cell: a Code found in mdicCmbList writes code and name together, and
// everything else goes through WriteCellValue. Both end in the same stored flag, so the refusal is
// handled in one place.
void dlgTypeSetEx::grdPage_ValidateEdit(int row, int col, bool&) {
    GridControl& grid = *grdPage;
    platform::db::DbGate11* db = Db();
    if (mstrTableName.isEmpty() || !db || row < grid.FixedRows())
        return;
    const QString before = grid.TextMatrix(row, col);
    const QString typed = grid.EditText();
    if (typed == before)
        return;
    const QString key = grid.ColKey(col);
    const long id = long(core::LeadingNumber(dictionaries::CellText(grid, row, "ID")));
    const platform::grid::ComboList list = platform::grid::ComboList::Parse(grid.ColComboList(col));
    const dictionaries::CellKind kind = dictionaries::KindOfColumn(grid, col);
    // Text columns keep what was typed even when they have a list; in other columns the caption is
    // turned into the value behind it, as 维修 into 4 for State.
    const QString text = list.HasList() && kind != dictionaries::CellKind::Text ? list.StoredValue(typed) : typed;
    QString refusal;
    const std::optional<QVariant> value = dictionaries::StoredValueOf(kind, text, refusal);
    // A salary sheet column's key chosen as the code brings its caption as
    // the name, both stored in one statement.
    const clsCalcParm* column = key == QLatin1String("Code") ? mdicCmbList.Item(typed) : nullptr;
    bool stored = false;
    // The table name is joined into the statement, so it must be a plain name first.
    if (value && column && designers::IsPlainName(mstrTableName)) {
        stored = db->ExecSqlParams(QStringLiteral("Update ") + mstrTableName + QStringLiteral(" Set Code=?, Name=? Where ID=?"),
                                   {typed, column->name, qlonglong(id)});
        if (!stored)
            refusal = QStringLiteral("修改没有保存：") + db->ErrorText();
        const int nameCol = grid.ColIndex(QStringLiteral("Name"));
        // The name cell changes after the update has succeeded, so a refusal leaves the old name
        // showing.
        if (stored && nameCol >= 0)
            grid.SetTextMatrix(row, nameCol, column->name);
    } else if (value) {
        stored = dictionaries::WriteCellValue(*db, mstrTableName, key, *value, id, refusal);
    }
    // Also reached when the text could not be converted, as stored then keeps its first value.
    if (!stored) {
        mdlFile::WriteErrorLog(this, QStringLiteral("grdPage_ValidateEdit"), key, refusal);
        mRestore.Remember(grid, row, col, before);
        dictionaries::TellNotStored(refusal);
        return;
    }
    // The number is shown as NumberText writes it; grdPage_AfterEdit puts it in the cell once the
    // editor is done.
    if (kind == dictionaries::CellKind::Number)
        mRestore.Remember(grid, row, col, dictionaries::NumberText(value->toDouble()));
}

void dlgTypeSetEx::grdPage_AfterEdit(int row, int col) { mRestore.PutBack(*grdPage, row, col); }
