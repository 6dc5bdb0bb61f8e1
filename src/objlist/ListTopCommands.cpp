#include "dlgCustomer.h"
#include "windows/CommandIds.h"

#include "CommandRights.h"
#include "ListRows.h"
#include "ListState.h"
#include "ListToolbars.h"
#include "ListWriteGuard.h"
#include "QueryConditionText.h"
#include "RecordRequests.h"

#include "controls/GroupTreeEdit.h"
#include "core/Clock.h"
#include "core/DatePeriods.h"
#include "core/ErrorLog.h"
#include "core/PassOver.h"
#include "core/RunGlobals.h"
#include "grid/mdlGridExOrder.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "platform/tree/TreeView.h"
#include "records/RecordPickers.h"
#include "reports/analyses/StockAnalyses.h"
#include "platform/ui/Dialogs.h"
#include "security/UserPermissions.h"
#include "windows/WindowRegistry.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include <functional>
#include <map>

// The top toolbars' commands by key (tbrTop 0 to 3 share them) and the
// entries of their drop-down buttons; the group toolbar's commands.
namespace objlist {

using shell::Code;
using shell::RecordOperation;

using shell::Command;
using shell::Id;

namespace {

constexpr long kExport = Code(RecordOperation::Print);
constexpr long kDesign = 6;

void Warn(const QString& text) { platform::ui::MsgBox(text, platform::ui::vbExclamation); }

bool AdministratorRights() { return mdlSystem::IsAdministrator(); }

// Export from the list: the list's export right; the dialog form also asks
// for the export right of the user administration (1073) and the use of the
// operator administration (1249).
bool ExportAllowed(const dlgCustomer& w, const ListState& s) {
    if (s.msgID != 0 && mdlSystem::IsNoPermMsg(s.msgID, kExport))
        return false;
    if (w.objectName() != QLatin1String("dlgCustomer"))
        return true;
    if (!mdlSystem::IsNoPerm(s.msgID, kExport) && !mdlSystem::IsNoPerm(Id(Command::UserSettings), kExport) &&
        !mdlSystem::IsNoPerm(Id(Command::UserRights), Code(RecordOperation::Browse)))
        return true;
    Warn(QStringLiteral("用户") + core::gUserName + QStringLiteral("需要有操作员管理权限,才能导出数据！") + GrantHint());
    return false;
}

bool ImportAllowed(const ListState& s) {
    if (s.msgID != 0 && mdlSystem::IsNoPermMsg(s.msgID, kExport))
        return false;
    if (AdministratorRights())
        return true;
    Warn(QStringLiteral("用户") + core::gUserName + QStringLiteral("没有对该操作的权限，只有高级管理员才有此权限！") + GrantHint());
    return false;
}

// Moves the current record and stores every row's place as its order; the
// rows of a later page follow those of the pages before it. Storing the order
// edits the records, so it takes the list's edit right.
void MoveRow(ListState& s, const QString& key) {
    if (!ListWriteAllowed(s, kOperEdit) || !s.db)
        return;
    mdlGridEx::GridGotoPos(*s.grdPage, key, *s.db, s.tableName, RecordsBefore(s.pages));
}

using Action = std::function<void(dlgCustomer&, ListState&)>;

const std::map<QString, Action>& ButtonActions() {
    static const std::map<QString, Action> actions = [] {
        std::map<QString, Action> a;
        a[QStringLiteral("zcjt")] = [](dlgCustomer& w, ListState&) {
            mdlRpt::ProcZCJT(core::Now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), QString());
            w.LoadMainRSToGrid(QString(), 0);
        };
        a[QStringLiteral("add")] = [](dlgCustomer& w, ListState&) { w.WinCmdMsg(Id(Command::AddRecord)); };
        a[QStringLiteral("addlike")] = a[QStringLiteral("addsame")] = [](dlgCustomer& w, ListState&) {
            w.WinCmdMsg(Id(Command::AddSimilarRecord));
        };
        a[QStringLiteral("edit")] = [](dlgCustomer& w, ListState&) { w.WinCmdMsg(Id(Command::EditRecord)); };
        // The button deletes under the list's own delete right alone, which the
        // deletion itself tests; the general record right is the menus' rule.
        // A view-only list keeps this button and deletes through it too.
        a[QStringLiteral("delete")] = [](dlgCustomer& w, ListState&) {
            core::LoggedSteps(&w, QStringLiteral("tbrTop_ButtonClick")).Run([&] { DeleteRecords(w); });
        };
        // The same command as the menus' 删空: one rule for both roads.
        a[QStringLiteral("delnull")] = [](dlgCustomer& w, ListState&) { w.WinCmdMsg(Id(Command::DeleteEmptyRecords)); };
        a[QStringLiteral("excel")] = a[QStringLiteral("export")] = [](dlgCustomer& w, ListState& s) {
            if (ExportAllowed(w, s))
                w.WinCmdMsg(Id(Command::ExportData));
        };
        a[QStringLiteral("import")] = [](dlgCustomer& w, ListState&) { w.WinCmdMsg(Id(Command::ImportData)); };
        for (const char* key : {"first", "pre", "next", "last", "top", "up", "down", "bottom"})
            a[QString::fromLatin1(key)] = [key = QString::fromLatin1(key)](dlgCustomer&, ListState& s) { MoveRow(s, key); };
        a[QStringLiteral("searchorder")] = [](dlgCustomer& w, ListState&) { w.WinCmdMsg(Id(Command::SortSettings)); };
        a[QStringLiteral("recode")] = [](dlgCustomer& w, ListState&) { w.WinCmdMsg(Id(Command::ReCode)); };
        a[QStringLiteral("set")] = [](dlgCustomer& w, ListState&) { w.WinCmdMsg(Id(Command::SystemSettings)); };
        // The print button leads to the analyses.
        a[QStringLiteral("printpreview")] = [](dlgCustomer&, ListState&) {
            shell::OpenWindow(shell::MakeWindowRequest(shell::WindowKind::ReportWindow, QStringLiteral("统计报表"),
                                                       {{QStringLiteral("ShowReport"), {-1, true}}}));
        };
        a[QStringLiteral("design")] = [](dlgCustomer&, ListState& s) {
            if (mdlSystem::IsNoPerm(s.msgID, kDesign)) {
                Warn(QStringLiteral("您没有权限执行此项操作，需要获得相应的操作执行权限！"));
                return;
            }
            shell::OpenWindow(shell::MakeWindowRequest(
                shell::WindowKind::Designer, QStringLiteral("资料类型设计"),
                {{QStringLiteral("InitEx"),
                  {qlonglong(s.gridType), qlonglong(s.softID), QStringLiteral("DBTblDftRpt")}}},
                shell::WindowShow::Modal));
        };
        a[QStringLiteral("find")] = [](dlgCustomer& w, ListState& s) {
            const QString condition = w.GetSqlContent();
            if (s.query.queryRefused)
                Warn(RefusedValueMessage());
            else
                w.LoadMainRSToGrid(condition.isEmpty() ? QStringLiteral("1=1") : condition, 0);
        };
        a[QStringLiteral("advsql")] = [](dlgCustomer& w, ListState&) { w.ProcAdvSearch(0); };
        a[QStringLiteral("advsqlfind")] = [](dlgCustomer& w, ListState&) { w.ProcAdvSearch(1); };
        a[QStringLiteral("exit")] = [](dlgCustomer& w, ListState&) { w.Unload(); };
        a[QStringLiteral("findprojio")] = [](dlgCustomer& w, ListState& s) {
            // The picked project comes back through SetControlText, which
            // restricts the list to the equipment issued to it.
            s.selField = QStringLiteral("projname");
            s.prop.selField = s.selField;
            mdlDoc::SelTypeDetail(&w, s.selField);
        };
        a[QStringLiteral("batchsubmit")] = [](dlgCustomer& w, ListState&) { w.BatchSubmit(); };
        a[QStringLiteral("audit")] = [](dlgCustomer&, ListState&) {};
        return a;
    }();
    return actions;
}

} // namespace

void dlgCustomer::tbrTop_ButtonClick(const QString& key) {
    const auto found = ButtonActions().find(key.toLower());
    if (found == ButtonActions().end())
        return;
    core::LoggedSteps steps(this, QStringLiteral("tbrTop_ButtonClick"));
    steps.Run([&] { found->second(*this, *d); });
}

void dlgCustomer::tbrTop_ButtonMenuClick(const QString& entry) {
    const QString key = entry.toLower();
    core::LoggedSteps steps(this, QStringLiteral("tbrTop_ButtonMenuClick"));
    steps.Run([&] {
        if (key == QLatin1String("exportfield")) {
            if (d->msgID != 0 && mdlSystem::IsNoPermMsg(d->msgID, kExport))
                return;
            shell::OpenWindow(ModalRequest(shell::WindowKind::ImportExport, QStringLiteral("导出数据"),
                                           {{QStringLiteral("ProcExportCol"),
                                             {QVariant::fromValue<QObject*>(this),
                                              QVariant::fromValue<QObject*>(d->grdPage), windowTitle()}}},
                                           this));
        } else if (key == QLatin1String("export")) {
            WinCmdMsg(Id(Command::ExportData));
        } else if (key == QLatin1String("exportrpt") || key == QLatin1String("printset")) {
        } else if (key == QLatin1String("advsql")) {
            ProcAdvSearch(0);
        } else if (key == QLatin1String("findprojio")) {
            // The equipment issued to the project named in the value box;
            // none issued shows no records.
            const QString ids = mdlDoc::GetProjEquipOutIDs(d->query.cmbValue ? d->query.cmbValue->currentText() : QString());
            LoadMainRSToGrid(ids.isEmpty() ? QStringLiteral("1=0") : QStringLiteral("ID In (") + ids + QStringLiteral(")"), 0);
        } else if (key == QLatin1String("impgroup") || key == QLatin1String("imptable")) {
            if (!ImportAllowed(*d))
                return;
            shell::OpenWindow(ModalRequest(shell::WindowKind::ImportExport, QStringLiteral("导入数据"),
                                           {{QStringLiteral("ProcImportTable"),
                                             {key == QLatin1String("impgroup") ? d->tableGroup : QString(),
                                              d->tableName, GetTablePropList()}}},
                                           this));
        } else {
            // A period of the query button's menu.
            QAction* period = nullptr;
            QAction* find = FindToolButton(d->tbrTop, QStringLiteral("Find"));
            if (auto* button = find ? qobject_cast<QToolButton*>(d->tbrTop->widgetForAction(find)) : nullptr;
                button && button->menu())
                for (QAction* item : button->menu()->actions())
                    if (item->objectName().compare(entry, Qt::CaseInsensitive) == 0)
                        period = item;
            if (period)
                core::LoggedSteps(this, QStringLiteral("tbrTop_ButtonMenuClick")).Run([&] {
                    mdlSystem::TbrButtonMenuClick(period, d->query.dtpStart, d->query.dtpEnd);
                });
            LoadMainRSToGrid(GetSqlContent(), 0);
        }
    });
}

void dlgCustomer::tbrGroup_ButtonClick(const QString& key) {
    // The group services ask and refuse for themselves; a failure ends the
    // command and is logged under the toolbar.
    const QString lowered = key.toLower();
    core::LoggedSteps steps(this, QStringLiteral("tbrGroup_ButtonClick"));
    platform::tree::TreeView& tree = *d->nav.treeGroup;
    if (lowered == QLatin1String("groupadd"))
        steps.Run([&] { mdlIndex::IndexAdd(tree, d->db, 0); });
    else if (lowered == QLatin1String("groupaddchild"))
        steps.Run([&] { mdlIndex::IndexAdd(tree, d->db, 1); });
    else if (lowered == QLatin1String("groupedit"))
        steps.Run([&] { mdlIndex::IndexReName(tree, d->db, QString()); });
    else if (lowered == QLatin1String("groupdel"))
        steps.Run([&] { mdlIndex::IndexDel(tree, d->db, d->tableName, true, false); });
}

} // namespace objlist
