// The report window's two pop-up menus (result grid, tree) and the commands
// behind them.
#include "ReportSettings.h"
#include "ReportState.h"
#include "frmReport.h"

#include "bills/posting/FollowUpBills.h"
#include "bills/posting/mdlJxc.h"
#include "controls/GroupTreeEdit.h"
#include "controls/GroupTreeLoad.h"
#include "controls/GroupTreeMoves.h"
#include "controls/GroupTreeSearch.h"
#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "grid/mdlGridExStyleFiles.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "platform/tree/TreeView.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MsgBoxStyle.h"
#include "records/RecordForms.h"
#include "startup/mdlSoftParm.h"
#include "windows/CommandIds.h"

#include <QCursor>
#include <QMenu>

using shell::Command;

namespace reports {

namespace {
// The one set of hooks for the whole program, built at the first call, so registering from
// start-up code does not depend on the order in which source files are initialised.
ReportHooks& Hooks() {
    static ReportHooks hooks;
    return hooks;
}
} // namespace

// Replaces the whole set, so a hook left empty here drops one registered earlier. CmdBars_Execute
// tests equipDays for that reason before it calls it.
void SetReportHooks(ReportHooks hooks) { Hooks() = std::move(hooks); }
const ReportHooks& GetReportHooks() { return Hooks(); }

} // namespace reports

// Builds plain data and no widgets: ShowPopupMenu turns the list into a menu and CmdBars_Execute
// acts on the ids. A type other than 0 (grid) or 1 (tree) gives an empty list.
std::vector<frmReport::MenuItem> frmReport::PopupMenuItems(long iType) const {
    std::vector<MenuItem> items;
    const long id = d->mlngAnlyID;
    if (iType == 0) {
        items.push_back({Of(ReportCommand::GridColumns), QStringLiteral("显示隐藏列"), true});
        // One chain of else-ifs, so an analysis adds at most one command of its own. Analysis 6043
        // gets the repair plan entry, 6052 the inspection entry, and 6048 falls between the two
        // ranges and gets neither.
        if (id == 202 || id == 310)
            items.push_back({Of(ReportCommand::RecountExecuted), QStringLiteral("重新计算已经执行量"), false});
        else if (id == 519)
            items.push_back(
                {Of(ReportCommand::ResetAbsentUserCounts), QStringLiteral("初始化未上线用户次数"), false});
        else if (id == 2417)
            items.push_back({Of(ReportCommand::MakeIssueBill), QStringLiteral("生成领用单"), false});
        else if (id >= 6041 && id <= 6045)
            items.push_back({Of(ReportCommand::RunRepairPlan), QStringLiteral("执行维修计划"), false});
        else if (id >= 6051 && id <= 6055)
            items.push_back({Of(ReportCommand::RunInspectionPlan), QStringLiteral("执行检验计划"), false});
        else if (id == 6065)
            items.push_back(
                {Of(ReportCommand::RecountUsableDays), QStringLiteral("重新计算完好利用天数"), false});
        items.push_back({Of(ReportCommand::ExportGridStyle), QStringLiteral("导出网格样式"), true});
        items.push_back({Of(ReportCommand::ImportGridStyle), QStringLiteral("导入网格样式"), false});
        items.push_back({Id(Command::SortSettings), QStringLiteral("自定义排列顺序"), false});
        // Judged from the columns the grid holds at the moment of the click, so the entry comes
        // and goes with the result shown.
        if (d->grdPage->ColIndex(QStringLiteral("FilePath")) > 0)
            items.push_back({Of(ReportCommand::ViewFile), QStringLiteral("查看文件"), false});
    } else if (iType == 1) {
        // Adding and deleting change the tree's structure and are listed in debug mode only;
        // renaming and moving are listed for everyone. CmdBars_Execute repeats this test.
        if (d->mlngShowDebug == 1) {
            items.push_back({Id(Command::AddGroup), QStringLiteral("增加分组"), false});
            items.push_back({Id(Command::AddSubGroup), QStringLiteral("增加子分组"), false});
            items.push_back({Id(Command::DeleteGroup), QStringLiteral("删除类型"), false});
        }
        items.push_back({Id(Command::RenameGroup), QStringLiteral("修改报表名称"), false});
        items.push_back({Id(Command::MoveGroupUp), QStringLiteral("上移"), true});
        items.push_back({Id(Command::MoveGroupDown), QStringLiteral("下移"), false});
        items.push_back({Of(ReportCommand::ShowAllReports), QStringLiteral("显示所有报表"), true});
        items.push_back({Of(ReportCommand::HideChecked), QStringLiteral("隐藏选中报表"), false});
        items.push_back({Of(ReportCommand::ExportAllGridStyles), QStringLiteral("导出所有网格样式"), true});
        items.push_back({Of(ReportCommand::ImportAllGridStyles), QStringLiteral("导入所有网格样式"), false});
    }
    return items;
}

// The menu lives only for this call. exec() blocks until the user picks or dismisses, and the
// picked command then runs inside the same try block, so whatever it throws is logged here too.
void frmReport::ShowPopupMenu(long iType) {
    try {
        QMenu menu(this);
        menu.setObjectName(QStringLiteral("Popup"));
        for (const MenuItem& item : PopupMenuItems(iType)) {
            // The group flag asks for a line above the entry. An entry that comes first gets none:
            // GridColumns carries the flag, yet its menu does not open with a separator.
            if (item.group && !menu.isEmpty())
                menu.addSeparator();
            QAction* action = menu.addAction(item.caption);
            // The id travels with the action as a 64-bit value and is read back below once the
            // user has picked.
            action->setData(qlonglong(item.id));
            if (item.id == Of(ReportCommand::ShowAllReports)) {
                action->setCheckable(true);
                action->setChecked(CommandChecked(8));
            }
        }
        // exec() returns null when the menu is dismissed, and then no command runs.
        if (QAction* picked = menu.exec(QCursor::pos()); picked && picked->data().isValid())
            CmdBars_Execute(long(picked->data().toLongLong()));
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("ShowPopupMenu"));
    }
}

bool frmReport::CommandChecked(long id) const {
    return id == Of(ReportCommand::ShowAllReports) && d->mlngShowHideRpt != 0;
}

// Runs one menu command by its id; an id without a case does nothing. The cases share no state
// among themselves, so a new command needs only an entry in PopupMenuItems and a case here.
void frmReport::CmdBars_Execute(long id) {
    const reports::ReportHooks& hooks = reports::GetReportHooks();
    // A failing step is passed over; the command ends quietly.
    const auto attempt = [](const auto& step) {
        try {
            step();
        } catch (...) {
        }
    };
    switch (id) {
    case Of(ReportCommand::GridColumns):
    case Id(Command::SortSettings):
        // Both commands open the same designer; the argument picks its side, 0 for the columns and
        // 1 for the sort order.
        attempt([&] { OpenColumnDesigner(id == Of(ReportCommand::GridColumns) ? 0 : 1); });
        break;
    case Of(ReportCommand::ExportGridStyle):
        // The first argument is the direction, -1 for export and 1 for import. The commands for
        // all grids further down use the same signs.
        attempt([&] { mdlGridEx::GridDispImpExp(-1, d->grdPage, d->mlngGridType, 0, 0); });
        break;
    case Of(ReportCommand::ImportGridStyle):
        attempt([&] { mdlGridEx::GridDispImpExp(1, d->grdPage, d->mlngGridType, 0, 0); });
        break;
    // Needs no attempt() because the method catches and logs for itself; it also accepts a null
    // recordset, so the command may come before any query has run.
    case Of(ReportCommand::RecountExecuted): ReClacAmountExec(d->mAdoRs.get()); break;
    case Of(ReportCommand::MakeIssueBill):
        attempt([&] { mdlJxc::BuildLLDByGrid(QString(), *d->grdPage); });
        break;
    // The two plan commands differ only in the table name that ExecutePlan passes on.
    case Of(ReportCommand::RunRepairPlan): attempt([&] { ExecutePlan(QStringLiteral("Equip_WXJH")); }); break;
    case Of(ReportCommand::RunInspectionPlan): attempt([&] { ExecutePlan(QStringLiteral("Equip_JYJH")); }); break;
    case Of(ReportCommand::ViewFile):
        attempt([&] { OpenResultFile(); });
        break;
    case Of(ReportCommand::RecountUsableDays):
    case Of(ReportCommand::ResetAbsentUserCounts): {
        // The panel number indexes fixed arrays, so it is forced into their range first: -1
        // becomes 0, and a number past the end becomes the last panel.
        const auto i = size_t(std::clamp<long>(d->mlngSqlConType, 0, reports::kPanels - 1));
        // The year box is typed freely: its leading number, to the nearest year.
        const long year =
            d->txtYear[i] ? long(core::RoundHalfEven(core::LeadingNumber(d->txtYear[i]->text()))) : 0;
        // Year 0 would store statistics rows without a date.
        if (year < 1 || year > 9999) {
            platform::ui::MsgBox(QStringLiteral("年份必须是整数！"), platform::ui::vbExclamation);
            break;
        }
        // Takes the number stored with the entry, not its text: "3月" gives 3. The boxes start with
        // nothing selected, and that gives 0, as does a panel without a period box.
        const long month = d->cmbPeriod[i] && d->cmbPeriod[i]->currentIndex() >= 0
                               ? d->cmbPeriod[i]->currentData().toLongLong()
                               : 0;
        // Called outside attempt(), so an exception here leaves this method and neither statistics
        // step runs.
        const QString condition = GetDateCond();
        if (id == Of(ReportCommand::ResetAbsentUserCounts))
            attempt([&] { mdlRpt::InitUserOper(year, month, condition); });
        else if (hooks.equipDays)
            attempt([&] { hooks.equipDays(year, month, condition); });
        break;
    }
    case Id(Command::AddGroup):
    case Id(Command::AddSubGroup):
    case Id(Command::DeleteGroup):
        // The menu already hides these entries outside debug mode. The test here refuses the
        // commands whoever calls with their ids.
        if (d->mlngShowDebug != 1)
            break;
        if (id == Id(Command::DeleteGroup))
            attempt([&] { mdlIndex::IndexDel(*d->treeGroup, core::gDbSys.get(), d->mstrTableName, true, false); });
        else
            attempt([&] {
                mdlIndex::IndexAdd(*d->treeGroup, core::gDbSys.get(), id == Id(Command::AddGroup) ? 0 : 1);
            });
        break;
    case Id(Command::RenameGroup): attempt([&] { mdlIndex::IndexReName(*d->treeGroup, core::gDbSys.get(), QString()); }); break;
    // The last argument is the direction: 0 moves the entry up, 1 down.
    case Id(Command::MoveGroupUp): attempt([&] { mdlIndex::IndexMoveUpDown(*d->treeGroup, core::gDbSys.get(), 0); }); break;
    case Id(Command::MoveGroupDown): attempt([&] { mdlIndex::IndexMoveUpDown(*d->treeGroup, core::gDbSys.get(), 1); }); break;
    case Of(ReportCommand::ShowAllReports): attempt([&] { ToggleHiddenReports(); }); break;
    case Of(ReportCommand::HideChecked): attempt([&] { HideCheckedReports(); }); break;
    case Of(ReportCommand::ExportAllGridStyles):
    case Of(ReportCommand::ImportAllGridStyles):
        attempt([&] {
            // The list goes between the brackets as it stands, so it must be one that SQL accepts
            // there: "1,2" becomes "SoftID In (1,2)".
            QString where = QStringLiteral("SoftID In (") + startup::gStrGridListIndex + QLatin1Char(')');
            mdlGridEx::GridDispExpAll(id == Of(ReportCommand::ExportAllGridStyles) ? -1 : 1, where);
        });
        break;
    default: break;
    }
}

void frmReport::ExecutePlan(const QString& planTable) {
    // Rows below FixedRows are headings. With one fixed row, row 0 is refused and row 1 is the
    // first plan; -1 is refused as well.
    if (d->grdPage->Row() < d->grdPage->FixedRows() || d->grdPage->Row() < 0) {
        platform::ui::MsgBox(QStringLiteral("请选定要执行的计划"), platform::ui::vbExclamation);
        return;
    }
    const int col = d->grdPage->ColIndex(QStringLiteral("ObjID"));
    // A missing ObjID column or a text that is not a whole number gives 0, and the call below is
    // still made with it.
    const long objID = col >= 0 ? d->grdPage->TextMatrix(d->grdPage->Row(), col).trimmed().toLong() : 0;
    mdlDoc::ObjectAddExec(d->grdPage, planTable, objID, QString());
}

void frmReport::ToggleHiddenReports() {
    // Any value but 1 switches to 1, so an odd stored value settles into the two states at the
    // first use.
    d->mlngShowHideRpt = d->mlngShowHideRpt == 1 ? 0 : 1;
    if (d->mlngShowHideRpt == 1) {
        // The boxes must be on before the ticks are set below, and HideCheckedReports counts ticks
        // only while they are on.
        d->treeGroup->SetCheckBoxes(true);
        mdlIndex::ClearNodes(*d->treeGroup);
        LoadTopLevel(QString());
        mdlIndex::ExpandNodeAll(*d->treeGroup);
        const auto rs = core::gDbSys->OpenRs(QStringLiteral("Select * From AnlyList Where IsHide=1"));
        for (; rs && !rs->Eof(); rs->MoveNext()) {
            // Node keys are the record's ID with a K behind it: report 310 is "310K". A hidden
            // report that the tree does not hold is passed over.
            const QString key = rs->Value(QStringLiteral("ID")).toString() + QLatin1Char('K');
            if (mdlIndex::IsExistNode(key, *d->treeGroup))
                d->treeGroup->Nodes().Item(key).SetChecked(true);
        }
    } else {
        d->treeGroup->SetCheckBoxes(false);
    }
    // Stored at once, since Form_Unload does not write this setting; Form_Load reads it back.
    reports::SaveLong(QStringLiteral("ShowHideRpt"), d->mlngShowHideRpt);
}

// Writes the hide flag of the nodes in the tree, ticked or not, so taking a tick away and running
// the command brings that report back.
void frmReport::HideCheckedReports() {
    auto nodes = d->treeGroup->Nodes();
    // Nodes count from 1. Going backwards, a removal does not shift the nodes still to be visited.
    for (int i = nodes.Count(); i >= 1; --i) {
        // A removal can take child nodes along. If node 5 of 5 goes with its child, node 2, three
        // remain and index 4 no longer exists.
        if (i > nodes.Count())
            continue;
        platform::tree::Node node = nodes.Item(i);
        QString key = node.Key();
        // Takes the K off again, so "310K" becomes 310.
        key.chop(1);
        const bool ticked = d->treeGroup->CheckBoxes() && node.Checked();
        // The database is written before the node goes: if the update throws, the report is still
        // in the tree.
        core::gDbSys->ExecSqlParams(QStringLiteral("Update  AnlyList Set IsHide = ?  Where ID=?"),
                                    {ticked ? 1 : 0, qlonglong(key.toLong())}, 600);
        if (ticked)
            nodes.Remove(node);
    }
}

// Recounts the bills of the current result one by one, then loads the analysis again so that the
// grid shows the new figures. After an exception the reload is skipped, while the bills before it
// have already been processed.
void frmReport::ReClacAmountExec(platform::db::Recordset* rs) {
    if (!rs)
        return;
    try {
        long referencing = 0;
        long source = 0;
        // Each pair of analyses stands for one pair of bill kinds: 201 and 202 give 41 and 2, 309
        // and 310 give 31 and 1. The popup offers the command only for 202 and 310.
        if (d->mlngAnlyID == 201 || d->mlngAnlyID == 202) {
            referencing = 41;
            source = 2;
        } else if (d->mlngAnlyID == 309 || d->mlngAnlyID == 310) {
            referencing = 31;
            source = 1;
        }
        // Starts from the first row because the recordset may have been left anywhere by earlier
        // reading. A bill that fills several rows is handled once for each of them.
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
            const QString code = rs->Value(QStringLiteral("BillCode")).toString();
            mdlJxc::UpdateRelOrderExec(code, referencing, source, nullptr);
            mdlJxc::UpdateRelOrderFlag(code, source);
        }
        LoadRsToGrid(d->mlngAnlyID);
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("ReClacAmountExec"));
    }
}
