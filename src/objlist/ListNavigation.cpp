#include "ListNavigation.h"

#include "dlgCustomer.h"
#include "ListState.h"
#include "NavPane.h"
#include "QueryConditionText.h"

#include "controls/GroupTreeIcons.h"
#include "security/DataScope.h"
#include "controls/GroupTreeLoad.h"
#include "controls/GroupTreeMoves.h"
#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "core/PassOver.h"
#include "core/StructureVersions.h"
#include "platform/base/AppError.h"
#include "platform/db/DbGate11.h"
#include "platform/tree/TreeView.h"
#include "platform/ui/WaitCursor.h"
#include "security/DataScope.h"
#include "windows/WindowRegistry.h"

#include <QCheckBox>

// The navigation tree: code lists (Pub_TypeList rows named by the record
// type's navigation list) with their values; a value filters the list. Also
// the group tree's selection, which the query bar and loads read.
namespace objlist {

namespace {

// The navigation list as IDs; an entry that is no whole number is refused.
QVariantList NavigationIDs(const QString& navIndex) {
    QVariantList ids;
    for (const QString& part : navIndex.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const long id = part.trimmed().toLong(&ok);
        if (!ok)
            throw platform::AppError(13, QStringLiteral("类型不匹配"));
        ids.push_back(qlonglong(id));
    }
    return ids;
}

QString Placeholders(qsizetype count) {
    QStringList marks;
    for (qsizetype i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return marks.join(QLatin1Char(','));
}

// Where a code list's values come from (see Pub_TypeList.tblName).
void LoadValues(platform::tree::TreeView& tree, platform::db::DbGate11* db, const platform::tree::Node& node,
                const QString& tblName) {
    if (tblName.isEmpty()) {
        mdlIndex::LoadIndexChild(tree, db, QStringLiteral("Pub_TypeDetail"), QStringLiteral("ObjID"), node, false,
                                 QStringLiteral("Name"));
        return;
    }
    QString sql = QStringLiteral("Select * from ") + tblName;
    if (tblName == QLatin1String("HTB Where SBIOType<>1")) {
        const QString scope = mdlSystem::GetPermGroupFilter(QStringLiteral("HTB"), QStringLiteral("GroupID"), 82, 0, 0);
        if (!scope.isEmpty())
            sql += QStringLiteral(" and ") + scope;
    } else if (tblName == QLatin1String("Equip_TypeX")) {
        sql += QStringLiteral(" Where Data<>1 order by OrderNo");
    }
    mdlIndex::LoadIndexChild(tree, db, sql, QString(), node, false, QStringLiteral("Name"));
}

// Sets the list members from the chosen code lists; the editor calls back
// while the window is open.
class NavIndexTarget : public NavIndexReceiver {
public:
    explicit NavIndexTarget(std::function<void(const QString&)> apply) : mApply(std::move(apply)) {}
    void SetNavIndex(const QString& navIndex) override { mApply(navIndex); }

private:
    std::function<void(const QString&)> mApply;
};

} // namespace

bool StandsForAllGroups(const platform::tree::Node& node) {
    const platform::tree::Node root = node.Root();
    // The last of several top groups is a group like the others: taking it
    // for "all" would list every record for a click on one group.
    const platform::tree::Node second = root.FirstSibling().Next();
    return node.Text() == root.Text() && (!second || second.Text().isEmpty());
}

QString NavigationField(const QString& field, const QString& table) {
    if (field.compare(QLatin1String("department"), Qt::CaseInsensitive) == 0) {
        if (table.compare(QLatin1String("equipment"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("UseDepartMent");
        if (table.compare(QLatin1String("rs_employee"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("NewDepartMent");
    }
    return field;
}

void dlgCustomer::LoadNavigate() {
    platform::ui::WaitCursor wait;
    if (d->nav.navIndex.isEmpty())
        return;
    platform::db::DbGate11* db = d->db ? d->db : core::gDbAdo.get();
    platform::tree::TreeView& tree = *d->nav.treeNavigate;
    try {
        if (!db)
            return;
        const QVariantList ids = NavigationIDs(d->nav.navIndex);
        if (ids.isEmpty())
            return;
        const platform::db::RecordsetPtr rs = db->OpenRsParams(
            QStringLiteral("Select * From Pub_TypeList Where ID In (") + Placeholders(ids.size()) +
                QStringLiteral(") Order By ParentID, OrderNo"),
            ids);
        if (!rs)
            return;
        tree.SetImageList(controls::TreeIcons());
        tree.Nodes().Clear();
        for (; !rs->Eof(); rs->MoveNext()) {
            const QString key = rs->Value(QStringLiteral("ID")).toString() + QLatin1Char('K');
            if (tree.Nodes().Exists(key))
                continue;
            platform::tree::Node node = tree.Nodes().Add(key, rs->Value(QStringLiteral("Name")).toString(), 1);
            LoadValues(tree, db, node, rs->Value(QStringLiteral("tblName")).toString());
            node.SetTag(rs->Value(QStringLiteral("Code")).toString());
        }
        mdlIndex::ExpandNode(tree);
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("LoadNavigate"));
    }
}

// Stores the list where the window's set-up reads it back: the record type's
// DBTblList row when the structure has them and the type has one, else the
// definition row the window was opened from; a bill type's row as well.
void dlgCustomer::StoreNavIndex(const QString& list) {
    platform::db::DbGate11& sys = *core::gDbSys;
    bool stored = false;
    if (core::gSysVer > 1) {
        const platform::db::RecordsetPtr row =
            sys.OpenRsParams(QStringLiteral("Select ID From DBTblList Where GridType=?"), {qlonglong(d->gridType)});
        if (row && !row->Eof())
            stored = sys.ExecSqlParams(QStringLiteral("Update DBTblList Set StrNavIndex=? Where GridType=?"),
                                       {list, qlonglong(d->gridType)});
    }
    if (!stored && d->defTable.isEmpty())
        sys.ExecSqlParams(QStringLiteral("Update SoftParm Set StrNavIndex=? Where SoftID=?"), {list, qlonglong(d->softID)});
    else if (!stored && d->defTable == QLatin1String("DBTblList"))
        sys.ExecSqlParams(QStringLiteral("Update DBTblList Set StrNavIndex=? Where ID=?"), {list, qlonglong(d->softID)});
    if (d->defTable == QLatin1String("OrderList"))
        sys.ExecSqlParams(QStringLiteral("Update OrderList Set StrNavIndex=? Where OrderType=?"),
                          {list, qlonglong(d->orderType)});
}

void dlgCustomer::ProcSetNav() {
    NavIndexTarget target([this](const QString& list) {
        platform::ui::WaitCursor wait;
        d->nav.navIndex = list;
        if (core::gDbSys)
            StoreNavIndex(list);
        LoadNavigate();
    });
    // The type-list editor, in its check-box mode with the present list ticked.
    shell::WindowRequest request;
    request.kind = shell::WindowKind::Dictionary;
    request.function = QStringLiteral("导航显示设置");
    request.setUp = {{QStringLiteral("Init"), {QStringLiteral("1K"), shell::AccountSetDatabaseArg(),
                                               QStringLiteral("Pub_TypeDetail"), true}},
                     {QStringLiteral("SetParm"), {true, d->nav.navIndex}}};
    request.instance = shell::WindowInstance::New;
    request.show = shell::WindowShow::Modal;
    request.receiver = static_cast<NavIndexReceiver*>(&target);
    core::LoggedSteps steps(this, QStringLiteral("LoadNavigate"));
    steps.Run([&] { shell::OpenWindow(request); });
}

void dlgCustomer::treeNavigate_NodeClick(const QString& nodeKey) {
    platform::tree::TreeView& tree = *d->nav.treeNavigate;
    if (!tree.Nodes().Exists(nodeKey))
        return;
    const platform::tree::Node node = tree.Nodes().Item(nodeKey);
    const platform::db::DbGate11* db = d->db ? d->db : core::gDbAdo.get();
    const controls::SqlForm form = controls::SqlFormOf(db ? db->DBType : 0);
    // Each step stands on its own: a value whose list names no usable field
    // filters nothing, and the list is reloaded all the same, so that it
    // never goes on showing the rows of the node clicked before.
    QString condition;
    // A value whose list names no usable field filters nothing.
    core::PassOver([&] { condition = NavigationNodeCondition(nodeKey, node, d->tableName, form); });
    // Without its group filter the value still filters the list.
    core::PassOver([&] {
        if (d->nav.sqlUnion == 1)
            condition += GroupFilter(d->parentKey, d->nav.nodeIndexs, form);
    });
    d->nav.navText = node.Text();
    // The batch-submit button keeps its state; the list below is what counts.
    core::PassOver([&] { UpdateUI(); });
    LoadMainRSToGrid(condition, 0);
}

void dlgCustomer::treeGroup_NodeClick(const QString& nodeKey) {
    platform::tree::TreeView& tree = *d->nav.treeGroup;
    if (!tree.Nodes().Exists(nodeKey))
        return;
    const platform::tree::Node node = tree.Nodes().Item(nodeKey);
    // The current group again: nothing to reload.
    const long before = d->nav.curGroupIndex;
    // A subtree that cannot be read leaves the group filter as it was; the
    // clicked group is current all the same and the list reloads.
    core::PassOver([&] { d->nav.SelectGroup(nodeKey, node); });
    if (d->nav.curGroupIndex == before)
        return;
    LoadMainRSToGrid(QString(), 0);
}

} // namespace objlist
