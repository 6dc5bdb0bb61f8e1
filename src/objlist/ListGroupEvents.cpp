#include "ListGroupEvents.h"

#include "dlgCustomer.h"
#include "ListState.h"
#include "ListWriteGuard.h"

#include "controls/GroupTreeLoad.h"
#include "controls/GroupTreeMoves.h"
#include "core/Connections.h"
#include "core/CurrentError.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "core/PassOver.h"
#include "core/RunGlobals.h"
#include "core/SqlLookup.h"
#include "platform/base/AppError.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "platform/tree/TreeView.h"
#include "platform/ui/Dialogs.h"
#include "security/DataScope.h"
#include "security/UserPermissions.h"
#include "windows/WindowRegistry.h"

#include <QDrag>
#include <QMimeData>

// The group tree's events: lazy loading within the user's groups, its menu,
// the layout of a group, and rows of the list dropped onto a group.
namespace objlist {

namespace {

QVariantList IDsOf(const QString& list) {
    QVariantList ids;
    for (const qlonglong id : core::IDsInList(list))
        ids << id;
    return ids;
}

QString Marks(qsizetype count) {
    QStringList marks;
    for (qsizetype i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return marks.join(QLatin1Char(','));
}

// Whether the user may see the group: no group rights on the table, all
// groups, or the group among the visible ones (whole IDs compared).
bool GroupVisible(const QString& tableGroup, long groupID) {
    const QString visible = mdlSystem::GetPermGroupIDs(mdlSystem::GetGroupPermID(tableGroup), 0);
    if (visible.isEmpty() || visible == QLatin1String("all"))
        return true;
    return IDsOf(visible).contains(qlonglong(groupID));
}

// The designer calls back only when the user confirms.
class LayoutChoice : public GroupGridTypeReceiver {
public:
    void SetSelObj(long gridType) override {
        chosen = gridType;
        confirmed = true;
    }
    long chosen = 0;
    bool confirmed = false;
};

// A step whose failure is shown to the user; the command goes on with its
// next step, so a group name or layout that cannot be read still opens the
// designer.
template <typename Step>
void ShownStep(Step&& step) {
    try {
        step();
    } catch (...) {
        platform::ui::MsgBox(core::CurrentError().Description, platform::ui::vbExclamation);
    }
}

} // namespace

void dlgCustomer::SetGroupGridType(long lMode) {
    QString name;
    long current = 0;
    ShownStep([&] { name = d->nav.treeGroup->SelectedItem().Text(); });
    ShownStep([&] { current = mdlSystem::GetGridTypeByID(d->tableGroup, d->nav.curGroupIndex).toLongLong(); });
    if (!mdlSystem::IsAdministratorMsg())
        return;
    // The record-type designer in its group mode, the group's layout chosen.
    LayoutChoice choice;
    shell::WindowRequest request;
    request.kind = shell::WindowKind::Designer;
    request.function = QStringLiteral("分组资料类型");
    request.setUp = {{QStringLiteral("InitEx"), {qlonglong(d->gridType), qlonglong(d->softID), QStringLiteral("DBTblDftRpt")}},
                     {QStringLiteral("SetGroupType"), {qlonglong(d->gridTypeBase), qlonglong(current), name}}};
    request.instance = shell::WindowInstance::New;
    request.show = shell::WindowShow::Modal;
    request.receiver = static_cast<GroupGridTypeReceiver*>(&choice);
    ShownStep([&] { shell::OpenWindow(request); });
    if (choice.confirmed)
        ShownStep([&] { WriteGroupGridType(lMode, choice.chosen); });
}

void dlgCustomer::WriteGroupGridType(long lMode, long gridType) {
    platform::db::DbGate11* db = d->db ? d->db : core::gDbAdo.get();
    if (!db || d->tableGroup.isEmpty())
        return;
    const QString update = QStringLiteral("Update ") + d->tableGroup + QStringLiteral(" Set GridType=?");
    if (lMode != 1) {
        db->ExecSqlParams(update + QStringLiteral(" Where ID=?"), {qlonglong(gridType), qlonglong(d->nav.curGroupIndex)});
        return;
    }
    if (d->nav.nodeIndexs.isEmpty()) {
        db->ExecSqlParams(update, {qlonglong(gridType)});
        return;
    }
    QVariantList params = IDsOf(d->nav.nodeIndexs);
    if (params.isEmpty())
        return;
    const QString marks = Marks(params.size());
    params.prepend(qlonglong(gridType));
    db->ExecSqlParams(update + QStringLiteral(" Where ID In (") + marks + QLatin1Char(')'), params);
}

void dlgCustomer::treeGroup_Expand(const QString& nodeKey) {
    platform::tree::TreeView& tree = *d->nav.treeGroup;
    if (!tree.Nodes().Exists(nodeKey) || !d->db)
        return;
    core::LoggedSteps steps(this, QStringLiteral("treeGroup_Expand"));
    steps.Run([&] {
        QString scope = mdlSystem::GetPermGroupFilter(d->tableGroup, QStringLiteral("ID"), 0, d->msgID, 1);
        bool showCode = false;
        mdlIndex::LoadIndex(tree, d->db, tree.Nodes().Item(nodeKey), 0, showCode, QString(), scope);
    });
}

void dlgCustomer::treeGroup_MouseDown(int button) {
    if (button == 2) // the right button
        ShowPopupMenu(0);
}

void dlgCustomer::grdPage_StartDrag() {
    mdlIndex::gDragSource = d->grdPage;
    // The rows travel as the window's own drag: the group tree reads them
    // from the grid's selection when they are dropped.
    auto* drag = new QDrag(d->grdPage);
    drag->setMimeData(new QMimeData);
    drag->exec(Qt::MoveAction);
    mdlIndex::ResetDragSource();
}

void dlgCustomer::treeGroup_OLEDragDrop() {
    platform::tree::TreeView& tree = *d->nav.treeGroup;
    const platform::tree::Node target = tree.DropHighlight();
    if (mdlIndex::gDragSource == d->grdPage && target) {
        // A drop reports nothing: a record whose move fails stays in its old
        // group, where the reloaded list shows it, and the target is still chosen.
        core::PassOver([&] {
            const long groupID = static_cast<long>(target.Key().left(target.Key().size() - 1).toLong());
            // The list's group column is named for the rest of its life,
            // whether or not this drop moves anything.
            if (d->tgField.isEmpty())
                d->tgField = QStringLiteral("GroupID");
            if (!d->db || !GroupVisible(d->tableGroup, groupID) || !ListWriteAllowed(*d, kOperEdit))
                return;
            platform::grid::GridControl& grid = *d->grdPage;
            const int idCol = grid.ColIndex(QStringLiteral("ID"));
            if (idCol < 0)
                return;
            // The group column comes from the definition, the values are bound.
            const QString sql = QStringLiteral("Update ") + d->tableName + QStringLiteral(" Set ") + d->tgField +
                                QStringLiteral("=? Where ID=?");
            QList<int> rows;
            // Only the rows the user selected move; the current row alone is
            // not a choice to move it.
            for (int i = 0; i < grid.SelectedRows(); ++i)
                rows << grid.SelectedRow(i);
            // One update per record: a record whose update fails stays in its
            // group and the others still move.
            for (const int row : rows) {
                const qlonglong id = grid.TextMatrix(row, idCol).toLongLong();
                if (id > 0)
                    d->db->ExecSqlParams(sql, {qlonglong(groupID), id});
            }
        });
        tree.SetSelectedItem(target);
    }
    if (const platform::tree::Node selected = tree.SelectedItem())
        treeGroup_NodeClick(selected.Key());
    tree.SetDropHighlight(platform::tree::Node());
}

} // namespace objlist
