// The type-list editor's command ids, toolbar, pop-up menus and the switch
// of a list between tree and flat form.
#include "dlgTypeSet.h"

#include "controls/GroupTreeEdit.h"
#include "controls/GroupTreeLoad.h"
#include "controls/GroupTreeMoves.h"
#include "controls/ModalShow.h"
#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/PassOver.h"
#include "core/RunGlobals.h"
#include "grid/mdlGridExOrder.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Transaction.h"
#include "platform/grid/GridControl.h"
#include "platform/tree/TreeView.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MsgBoxStyle.h"
#include "security/UserPermissions.h"
#include "accounts/dlgPerm.h"
#include "windows/DesignerRequests.h"
#include "windows/WindowRegistry.h"
#include "startup/AccountSetParameters.h"
#include "windows/CommandIds.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

using shell::Command;
using shell::RecordOperation;

namespace {

using platform::ui::MsgBox;

QString RefusalText() { return security::OperationRefusalText(); }

} // namespace

// True means refused, and the message has then already been shown, so callers just return.
bool dlgTypeSet::RefusesAdministration() const {
    if (mdlSystem::IsAdministrator())
        return false;
    MsgBox(RefusalText(), platform::ui::vbExclamation);
    return true;
}

// Menu choices and the toolbar's tree commands meet here. The ids of TypeSetCommand and Command
// share one switch, so those used here must all differ in value. An id without a case does
// nothing.
void dlgTypeSet::WinCmdMsg(long iMsgID) {
    platform::db::DbGate11* db = Db();
    core::LoggedSteps(this, QStringLiteral("WinCmdMsg")).Run([&] {
        switch (iMsgID) {
        case Of(TypeSetCommand::AddEntry): ProcType(RecordOperation::Add); break;
        case Of(TypeSetCommand::EditEntry): ProcType(RecordOperation::Edit); break;
        case Of(TypeSetCommand::DeleteEntry): ProcType(RecordOperation::Delete); break;
        case Of(TypeSetCommand::GridColumns): OpenColumnDesigner(); break;
        case Of(TypeSetCommand::ReplaceLists): ReplaceListsFromConfiguration(); break;
        // Group commands work on treeNavigate, while the node commands further down work on
        // treeRight, the tree of entries. Mixing up the two would change the wrong records.
        case Of(TypeSetCommand::RenameGroup): mdlIndex::IndexReName(*treeNavigate, db, QString()); break;
        case Of(TypeSetCommand::Choose): Confirm(); break;
        // A value of 1 turns to 0 and any other value to 1. ShowPopupMenu reads the field the next
        // time it builds the menu.
        case Of(TypeSetCommand::ShowCodes): mlngShowCode = mlngShowCode == 1 ? 0 : 1; break;
        // The argument picks the place of the new entry: 0 puts it on the same level, 1 one level
        // below. tbrTop_ButtonMenuClick passes the same two values.
        case Of(TypeSetCommand::AddSibling): IndexAddDlg(0); break;
        case Of(TypeSetCommand::AddChild): IndexAddDlg(1); break;
        case Of(TypeSetCommand::MoveNodeUp): mdlIndex::IndexMoveUpDown(*treeRight, db, 0); break;
        case Of(TypeSetCommand::MoveNodeDown): mdlIndex::IndexMoveUpDown(*treeRight, db, 1); break;
        case Of(TypeSetCommand::EditNode): break; // editing an entry of the tree happens in place of nothing
        case Of(TypeSetCommand::DeleteNode): mdlIndex::IndexDel(*treeRight, db, QString(), true, true); break;
        case Of(TypeSetCommand::ShowAsTree): ProcSetTree(1); break;
        case Of(TypeSetCommand::ShowAsFlat): ProcSetTree(0); break;
        case Id(Command::GroupRights): OpenWarehouseRights(); break;
        case Id(Command::MoveGroupUp): mdlIndex::IndexMoveUpDown(*treeNavigate, db, 0); break;
        case Id(Command::MoveGroupDown): mdlIndex::IndexMoveUpDown(*treeNavigate, db, 1); break;
        default: break;
        }
    });
}

// The key is lower-cased, so its spelling in the toolbar does not matter. For most keys the list's
// present form then decides between a command on the tree and one on the grid.
void dlgTypeSet::tbrTop_ButtonClick(const QString& key) {
    const QString k = key.toLower();
    const bool tree = mlngGridShowTree != 0;
    core::LoggedSteps steps(this, QStringLiteral("tbrTop_ButtonClick"));
    steps.Run([&] {
        // The GridMove codes are 4 for top, 2 for up, 3 for down and 5 for bottom. A tree has no
        // jump to the ends: there "top" does the same as "up" and "bottom" the same as "down".
        // "left", "right" and "export" match in one form only and otherwise fall through the chain
        // without effect.
        if (k == QLatin1String("add"))
            tree ? WinCmdMsg(Of(TypeSetCommand::AddSibling)) : ProcType(RecordOperation::Add);
        else if (k == QLatin1String("edit"))
            tree ? WinCmdMsg(Of(TypeSetCommand::EditNode)) : ProcType(RecordOperation::Edit);
        else if (k == QLatin1String("delete"))
            tree ? WinCmdMsg(Of(TypeSetCommand::DeleteNode)) : ProcType(RecordOperation::Delete);
        else if (k == QLatin1String("top"))
            tree ? WinCmdMsg(Of(TypeSetCommand::MoveNodeUp)) : GridMove(4);
        else if (k == QLatin1String("up"))
            tree ? WinCmdMsg(Of(TypeSetCommand::MoveNodeUp)) : GridMove(2);
        else if (k == QLatin1String("down"))
            tree ? WinCmdMsg(Of(TypeSetCommand::MoveNodeDown)) : GridMove(3);
        else if (k == QLatin1String("bottom"))
            tree ? WinCmdMsg(Of(TypeSetCommand::MoveNodeDown)) : GridMove(5);
        else if (k == QLatin1String("left") && tree)
            mdlIndex::IndexMove(*treeRight, Db(), 1);
        else if (k == QLatin1String("right") && tree)
            mdlIndex::IndexMove(*treeRight, Db(), -1);
        else if (k == QLatin1String("import"))
            ImportEntries();
        else if (k == QLatin1String("export") && !tree)
            ExportEntries();
        else if (k == QLatin1String("ok")) {
            // "ok" takes over the group selected in the navigation tree before confirming, whereas
            // "select" confirms with mstrNavIndex as it stands. The assignment must therefore come
            // before Confirm.
            mstrNavIndex = mdlIndex::GetSelectNodeIndex(*treeNavigate);
            Confirm();
        } else if (k == QLatin1String("select"))
            Confirm();
        else if (k == QLatin1String("exit")) {
            // InitSysParms runs as a step of its own and before the window closes; leaving a list
            // shown as a tree skips it.
            if (!tree)
                steps.Run([] { mdlSystem::InitSysParms(); });
            close();
        }
    });
}

// The exact spelling counts here, unlike in tbrTop_ButtonClick: "Add" and "AddChild" are matched,
// "add" is not.
void dlgTypeSet::tbrTop_ButtonMenuClick(const QString& key) {
    if (key == QLatin1String("Add"))
        IndexAddDlg(0);
    else if (key == QLatin1String("AddChild"))
        IndexAddDlg(1);
}

// Stores the form first, 1 for a tree and 0 for flat, and switches the window only once the flag
// is written. If the write fails for good, the window keeps its present form.
void dlgTypeSet::ProcSetTree(long lTree) {
    platform::db::DbGate11* db = Db();
    if (!db)
        return;
    const QString sql = QStringLiteral("Update Pub_TypeList Set IsTree=? Where ID=?");
    const QVariantList values{qlonglong(lTree), qlonglong(CurrentListID())};
    if (!db->ExecSqlParams(sql, values)) {
        mdlFile::WriteErrorLog(this, QStringLiteral("ProcSetTree"), sql, db->ErrorText());
        // An account set made before lists could be trees lacks the columns:
        // the missing ones are added (a new ParentID puts every entry at the
        // top level) and the flag written again. The entries of a set that
        // has ParentID already keep their trees.
        bool added = false;
        // Both tables are looked at whichever column made the update fail, since an account set
        // may lack either or both.
        for (const auto& [table, column] : {std::pair{QStringLiteral("Pub_TypeList"), QStringLiteral("IsTree")},
                                            std::pair{QStringLiteral("Pub_TypeDetail"), QStringLiteral("ParentID")}}) {
            // Reads the table's columns without any rows. If this query fails, shape is empty and
            // the table is left alone.
            const platform::db::RecordsetPtr shape = db->OpenRs(QStringLiteral("Select * From ") + table +
                                                                QStringLiteral(" Where 1=-1"));
            // The statement must stand to the left of "|| added". The other way round, a first
            // success would make the test true at once, and the second table would never get its
            // column.
            if (shape && !shape->HasField(column))
                added = db->ExecSql(QStringLiteral("alter table ") + table + QStringLiteral(" add ") + column +
                                        QStringLiteral(" int default 0 "),
                                    600) ||
                        added;
        }
        // If no column was added, the update failed for another reason and repeating it would not
        // help. Otherwise the same statement and values run once more.
        if (!added || !db->ExecSqlParams(sql, values))
            return;
    }
    SetGridShowTree(lTree);
}

// The pairs come in the order the menu shows them, each with the id that WinCmdMsg expects. Type 0
// belongs to the entry grid, 2 to the navigation tree and 3 to the tree of entries; any other type
// gives an empty list.
std::vector<std::pair<long, QString>> dlgTypeSet::PopupMenuItems(long iType) const {
    std::vector<std::pair<long, QString>> items;
    switch (iType) {
    case 0:
        // Choosing is offered in selection mode 1 alone; in the other modes the menu begins with
        // adding.
        if (mlngSelMode == 1)
            items.emplace_back(Of(TypeSetCommand::Choose), QStringLiteral("选择"));
        items.emplace_back(Of(TypeSetCommand::AddEntry), QStringLiteral("增加"));
        items.emplace_back(Of(TypeSetCommand::DeleteEntry), QStringLiteral("删除"));
        items.emplace_back(Of(TypeSetCommand::GridColumns), QStringLiteral("显示隐藏列"));
        // Only the list kept in this table gets the rights entry, and OpenWarehouseRights passes
        // the same table name on.
        if (mstrTableName == QLatin1String("JXC_CK"))
            items.emplace_back(Id(Command::GroupRights), QStringLiteral("用户仓库权限设置"));
        break;
    case 2:
        items.emplace_back(Of(TypeSetCommand::ShowCodes), QStringLiteral("显示编码"));
        items.emplace_back(Of(TypeSetCommand::RenameGroup), QStringLiteral("重命名"));
        items.emplace_back(Id(Command::MoveGroupUp), QStringLiteral("上移"));
        items.emplace_back(Id(Command::MoveGroupDown), QStringLiteral("下移"));
        break;
    case 3:
        items.emplace_back(Of(TypeSetCommand::AddSibling), QStringLiteral("增加同级"));
        items.emplace_back(Of(TypeSetCommand::AddChild), QStringLiteral("增加下级"));
        items.emplace_back(Of(TypeSetCommand::DeleteNode), QStringLiteral("删除"));
        items.emplace_back(Of(TypeSetCommand::EditNode), QStringLiteral("修改"));
        items.emplace_back(Of(TypeSetCommand::MoveNodeUp), QStringLiteral("上移"));
        items.emplace_back(Of(TypeSetCommand::MoveNodeDown), QStringLiteral("下移"));
        break;
    default: break;
    }
    return items;
}

// Each action carries its command id as data, so the choice goes back to WinCmdMsg without
// comparing captions. When the menu is dismissed, exec returns null and nothing runs.
void dlgTypeSet::ShowPopupMenu(long iType) {
    try {
        QMenu menu(this);
        for (const auto& [id, caption] : PopupMenuItems(iType)) {
            // The separator is added before the action, so it stands above the item with that id.
            // These ids are plain numbers and must be kept in step with the command ids if those
            // change.
            if (id == 4 || id == 6 || id == Id(Command::MoveGroupUp) || id == 11 || id == 12)
                menu.addSeparator();
            QAction* item = menu.addAction(caption);
            item->setData(qlonglong(id));
            // The menu is built anew for each showing, so the check mark follows the current value
            // of mlngShowCode.
            if (id == 8) {
                item->setCheckable(true);
                item->setChecked(mlngShowCode != 0);
            }
        }
        if (QAction* chosen = menu.exec(QCursor::pos()))
            WinCmdMsg(long(chosen->data().toLongLong()));
    } catch (...) {
        // Caught and logged here because Qt does not support exceptions passing through its event
        // loop.
        mdlFile::WriteErrorLog(this, QStringLiteral("ShowPopupMenu"));
    }
}

// The configuration's lists replace the account set's rows of the same IDs;
// lists the configuration lacks (added while the account set was in use)
// keep their rows, so their entries keep their list.
void dlgTypeSet::ReplaceListsFromConfiguration() {
    platform::db::DbGate11* db = Db();
    platform::db::DbGate11* sys = core::gDbSys.get();
    // The administrator test comes first, so a user without the right sees the refusal even when a
    // database is not open.
    if (RefusesAdministration() || !db || !sys)
        return;
    const platform::db::RecordsetPtr source = sys->OpenRs(QStringLiteral("Select * From Pub_TypeList"));
    if (!source)
        return;
    // The column names come from the configuration's own table, so a column added there is carried
    // along without a change here. The account set's table must have all of them, or the inserts
    // fail.
    QStringList columns;
    for (int i = 0; i < source->FieldCount(); ++i)
        columns << source->FieldAt(i).name;
    // One mark for each column: three columns give "?,?,?".
    QString marks;
    for (int i = 0; i < columns.size(); ++i)
        marks += i == 0 ? QStringLiteral("?") : QStringLiteral(",?");
    const QString insert = QStringLiteral("Insert Into Pub_TypeList (") + columns.join(QLatin1Char(',')) +
                           QStringLiteral(") Values (") + marks + QStringLiteral(")");
    platform::db::Transaction work(*db);
    for (; !source->Eof(); source->MoveNext()) {
        // Read by position in the same order as the column names, so values and marks line up.
        QVariantList values;
        for (int i = 0; i < columns.size(); ++i)
            values << source->Value(i);
        // The row with this ID must go before its replacement comes in, or the list would be there
        // twice or clash with its key. For an ID the account set lacks, the delete finds nothing
        // and the insert simply adds the list.
        work.Exec(QStringLiteral("Delete From Pub_TypeList Where ID=?"), {source->Value(QStringLiteral("ID"))});
        work.Exec(insert, values);
    }
    // The single results are not tested above; Commit answers for all lists together. The open
    // window is not reloaded, which is why the message asks the user to close and reopen it.
    if (work.Commit())
        MsgBox(QStringLiteral("更新成功,请先关闭该窗体然后重新打开查看更新效果！"), platform::ui::vbInformation);
    else
        MsgBox(QStringLiteral("更新失败：") + db->ErrorText(), platform::ui::vbExclamation);
}

void dlgTypeSet::OpenColumnDesigner() {
    // The grid is passed twice: its name and grid type as arguments of the Init call, and the grid
    // itself in the receiver set below. The receiver must be set before OpenWindow is called.
    shell::WindowRequest request = shell::MakeWindowRequest(
        shell::WindowKind::Designer, QStringLiteral("显示隐藏列"),
        {{QStringLiteral("dlgGridSet.Init"), {grdPage->objectName(), qlonglong(mlngGridType), 0, QVariant()}}},
        shell::WindowShow::Modal, shell::WindowInstance::New);
    request.receiver = shell::ColumnDesignerGrids{grdPage, nullptr};
    shell::OpenWindow(request);
}

void dlgTypeSet::OpenWarehouseRights() {
    if (RefusesAdministration())
        return;
    // The order matters: SetGroupSet comes before Form_Load, so the table name is known when the
    // load runs, and Form_Unload waits until ShowModal has returned. The dialog lives on the stack
    // and ends with this method.
    dlgPerm perm(parentWidget());
    perm.SetGroupSet(mstrTableName);
    perm.Form_Load();
    controls::ShowModal(perm);
    perm.Form_Unload();
}

void dlgTypeSet::ExportEntries() {
    // Exporting is checked against the Print right. The check needs a message id, so with
    // mlngMsgID at 0 it is passed over.
    if (mlngMsgID > 0 && mdlSystem::IsNoPermMsg(mlngMsgID, shell::RecordOperation::Print))
        return;
    shell::WindowRequest request = shell::MakeWindowRequest(
        shell::WindowKind::ImportExport, QStringLiteral("导出数据"),
        {{QStringLiteral("ProcExport"), {grdPage->objectName(), windowTitle()}}}, shell::WindowShow::Modal);
    request.owner = this;
    shell::OpenWindow(request);
}

void dlgTypeSet::ImportEntries() {
    // A list shown as a tree takes its entries through the tree import, which
    // puts them under the list rather than into the grid; a flat list gets
    // the new entries added to its entry grid.
    const bool tree = mlngGridShowTree != 0;
    // Arguments go by position: a tree passes these five, and a flat list adds the grid as the
    // sixth. The procedure name chosen below must go with the same form.
    QVariantList arguments = {qlonglong(CurrentListID()), qlonglong(mlngGridType), mstrTableGroup, mstrTableName,
                              QStringLiteral("导入")};
    if (!tree)
        arguments << QVariant::fromValue<QObject*>(grdPage);
    shell::WindowRequest request = shell::MakeWindowRequest(
        shell::WindowKind::ImportExport, QStringLiteral("导入"),
        {{tree ? QStringLiteral("ProcImportTree") : QStringLiteral("ProcImportProp"), arguments}},
        shell::WindowShow::Modal);
    request.owner = this;
    shell::OpenWindow(request);
}

// The codes are those passed by tbrTop_ButtonClick, 2 to 5. The table name goes along with the
// grid, and without a database nothing moves.
void dlgTypeSet::GridMove(long moveType) {
    if (platform::db::DbGate11* db = Db())
        mdlGridEx::ProcGridMove(*grdPage, moveType, true, *db, mstrTableName);
}
