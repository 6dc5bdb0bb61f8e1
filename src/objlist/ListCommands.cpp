#include "dlgCustomer.h"
#include "windows/CommandIds.h"

#include "CommandRights.h"
#include "PropCommands.h"
#include "ListCommandIds.h"
#include "ListRowChanges.h"
#include "ListRows.h"
#include "ListState.h"
#include "QueryConditionText.h"
#include "RecordRequests.h"

#include "controls/GroupTreeEdit.h"
#include "controls/GroupTreeLoad.h"
#include "controls/GroupTreeMoves.h"
#include "controls/ModalShow.h"
#include "controls/PaneSizes.h"
#include "core/PassOver.h"
#include "attachments/mdlDraw.h"
#include "grid/GridShortCodes.h"
#include "grid/mdlGridExBatchEdit.h"
#include "grid/mdlGridExMarks.h"
#include "grid/mdlGridExOrder.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/WaitCursor.h"
#include "accounts/dlgPerm.h"
#include "records/RecordForms.h"
#include "records/RecordServices.h"
#include "windows/DesignerRequests.h"
#include "windows/WindowRegistry.h"
#include "startup/AccountSetParameters.h"
#include "ListLayout.h"

#include <QComboBox>
#include <QPointer>
#include <QLineEdit>
#include <QSplitter>

#include <functional>
#include <map>

// The window's command ids: one table from id to what runs, with the rights
// rules in front of the commands that have them. Commands whose windows
// belong to other parts of the system open them through the window registry.
//
// The dispatcher reports nothing of its own: a step it cannot take is left
// out and the command goes on, so a missing control or a window that will not
// open costs the user only that step. The window's operations it hands work
// to (adding, editing, property rows, the navigation lists, ...) log their
// own failures under their own names.
namespace objlist {

using shell::Code;
using shell::RecordOperation;

using shell::Command;
using shell::Id;

namespace {

using Handler = std::function<void(dlgCustomer&, ListState&)>;

// The column designer over one of the window's grids, which it lays out
// again after Apply.
void OpenColumnDesigner(dlgCustomer& w, const QString& grid, long gridType, long sortSettings, long msgID,
                        shell::WindowShow show) {
    shell::WindowRequest request = shell::MakeWindowRequest(
        shell::WindowKind::Designer, QStringLiteral("显示隐藏列"),
        {{QStringLiteral("SetMsgID"), {qlonglong(msgID)}},
         {QStringLiteral("Init"), {grid, qlonglong(gridType), qlonglong(sortSettings), QVariant()}}},
        show);
    request.receiver = shell::ColumnDesignerGrids{w.findChild<QWidget*>(grid), nullptr};
    shell::OpenWindow(request);
}

// The export window over the list, on the list's own grid: other windows
// have grids of the same name.
void OpenExport(dlgCustomer& w, platform::grid::GridControl& grid, const QString& caption) {
    shell::OpenWindow(ModalRequest(
        shell::WindowKind::ImportExport, QStringLiteral("导出数据"),
        {{QStringLiteral("ProcExport"),
          {QVariant::fromValue<QObject*>(&w), QVariant::fromValue<QObject*>(&grid), caption}}},
        &w));
}

// One column of the list, chosen in the export window, written to a file.
void OpenColumnExport(dlgCustomer& w, platform::grid::GridControl& grid, const QString& caption) {
    shell::OpenWindow(ModalRequest(
        shell::WindowKind::ImportExport, QStringLiteral("导出数据"),
        {{QStringLiteral("ProcExportCol"),
          {QVariant::fromValue<QObject*>(&w), QVariant::fromValue<QObject*>(&grid), caption}}},
        &w));
}

// The group commands act on the selected group; without one there is nothing to act on.
void Group(ListState& s, const std::function<void(platform::tree::TreeView&)>& action) {
    if (!s.nav.treeGroup->SelectedItem())
        return;
    // A group change the tree refuses leaves the groups as they were.
    core::PassOver([&] { action(*s.nav.treeGroup); });
}

// Windows the main window has already opened for the same command: asked
// again only when they exist, so a window still to come is announced once.
void OpenIfProvided(const shell::WindowRequest& request) {
    if (shell::HasWindowOpener(request.kind))
        shell::OpenWindow(request);
}

void PropertyPaneToggle(dlgCustomer& w, ListState& s) {
    s.elcState = s.elcState == 1 ? 0 : 1;
    const QString key = PropertyPaneName(w.objectName(), s.gridType);
    controls::SplitterPanes panes(*s.elcRight);
    // The pane keeps its size when the stored one cannot be written or read.
    core::PassOver([&] { mdlControl::RegSaveElasticPos(key, panes, 4, 2, s.elcState); });
    core::PassOver([&] { mdlControl::RegLoadSaveElasticPos(key, panes, 4, 2, s.elcState); });
}

void QueryFocus(ListState& s) {
    if (!s.query.txtValue->isHidden())
        s.query.txtValue->setFocus();
    if (!s.query.cmbValue->isHidden())
        s.query.cmbValue->setFocus();
}

void Nothing(dlgCustomer&, ListState&) {}

void LoadSameValues(dlgCustomer& w, const ListState& s, const QString& field) {
    if (s.viewName.isEmpty()) {
        w.ProcCheckSame(field);
        return;
    }
    const platform::ui::WaitCursor wait;
    w.LoadMainRSToGrid(SameValuesCondition(field, s.viewName), 0);
}

const std::map<long, Handler>& Commands() {
    static const std::map<long, Handler> commands = [] {
        std::map<long, Handler> c;
        // The property grids carry the grid type of the tab they show.
        c[Id(ListCommand::PropRowsExColumns)] = [](dlgCustomer& w, ListState& s) {
            if (s.prop.grdPropEx)
                OpenColumnDesigner(w, QStringLiteral("grdPropEx"), s.prop.grdPropEx->Tag().toLong(), 0, s.msgID,
                                   shell::WindowShow::Modal);
        };
        c[Id(ListCommand::BatchChange)] = [](dlgCustomer&, ListState& s) {
            // The batch edit reports its own refusals; a failure changes no row.
            core::PassOver([&] { mdlGridEx::GridBatchEdit(*s.grdPage, s.tableName, s.tableGroup); });
        };
        c[Id(ListCommand::CheckSameNames)] = [](dlgCustomer& w, ListState&) {
            w.ProcCheckSame(QStringLiteral("Name"));
        };
        c[Id(ListCommand::ExportColumn)] = [](dlgCustomer& w, ListState& s) {
            OpenColumnExport(w, *s.grdPage, w.windowTitle());
        };
        // A later page's rows follow the records of the pages before it.
        c[Id(ListCommand::RenumberInOrder)] = [](dlgCustomer&, ListState& s) {
            // Numbers that cannot be stored again keep the order stored before.
            core::PassOver([&] {
                long first = s.grdPage->FixedRows();
                long last = s.grdPage->Rows() - 1;
                if (!s.db)
                    return;
                const long before = RecordsBefore(s.pages);
                mdlGridEx::RefreshOrderNo(*s.grdPage, first, last, true, *s.db, s.tableName, before);
                NumberRecordRows(*s.grdPage, before);
            });
        };
        c[Id(ListCommand::PicturesColumns)] = [](dlgCustomer& w, ListState& s) {
            OpenColumnDesigner(w, QStringLiteral("grdPropPic"), s.gridTypePic, 0, s.msgID, shell::WindowShow::Modeless);
        };
        // These duplicate look-ups read the list's view; a type without one
        // is looked up in its record table.
        c[Id(ListCommand::FindSameCode)] = [](dlgCustomer& w, ListState& s) {
            LoadSameValues(w, s, QStringLiteral("Code"));
        };
        c[Id(ListCommand::FindSameName)] = [](dlgCustomer& w, ListState& s) {
            LoadSameValues(w, s, QStringLiteral("Name"));
        };
        c[Id(ListCommand::FindSameBarCode)] = [](dlgCustomer& w, ListState& s) {
            LoadSameValues(w, s, QStringLiteral("BarCode"));
        };
        c[Id(ListCommand::AddChildRecord)] = [](dlgCustomer& w, ListState&) {
            ObjectAddDelEx(w, Code(RecordOperation::Add), 1);
        };
        // A record type whose own rows are files: the current row's file.
        c[Id(ListCommand::OpenRowFile)] = [](dlgCustomer&, ListState& s) {
            mdlDraw::OpenGridFile(*s.grdPage, QString(), s.tableName, s.db);
        };
        c[Id(ListCommand::ReturnGroup)] = [](dlgCustomer& w, ListState&) { ReturnSelection(w, 1); };
        c[Id(ListCommand::NewEquipmentMovement)] = [](dlgCustomer&, ListState&) {
            OpenNewRecord(6073, QStringLiteral("Equip_IOM"), 1813);
        };
        c[Id(ListCommand::NewEquipmentIssue)] = c[Id(ListCommand::NewEquipmentIssueToo)] =
            [](dlgCustomer&, ListState&) { OpenNewRecord(6027, QStringLiteral("Equip_IOM"), 1814); };
        c[Id(ListCommand::PropSortSettings)] = [](dlgCustomer& w, ListState& s) {
            if (!s.prop.curProp)
                return;
            const long gridType = s.prop.curProp->GridType;
            if (gridType != 0 && gridType != s.gridTypePic)
                OpenColumnDesigner(w, QStringLiteral("grdProp"), gridType, 1, s.msgID, shell::WindowShow::Modeless);
            else
                OpenColumnDesigner(w, QStringLiteral("grdPropPic"), s.gridTypePic, 1, s.msgID,
                                   shell::WindowShow::Modeless);
        };
        c[Id(ListCommand::SetImageSaveMode)] = [](dlgCustomer&, ListState&) { startup::gImgSaveMode = 1; };
        c[Id(ListCommand::SetDefaultPrintPicture)] = [](dlgCustomer&, ListState& s) {
            if (s.prop.grdPropPic)
                mdlDoc::SetImgUrl(s.curID, *s.prop.grdPropPic, s.tableName);
        };
        c[Id(Command::SystemLog)] = [](dlgCustomer&, ListState&) {
            OpenIfProvided(shell::MakeWindowRequest(shell::WindowKind::SystemLog, QStringLiteral("系统日志"),
                                                    {{QStringLiteral("Init"), {110}}}));
        };
        c[Id(Command::GroupRights)] = [](dlgCustomer& w, ListState& s) {
            // A rights dialog that cannot open shows nothing and changes nothing.
            core::PassOver([&] {
                dlgPerm perm(w.window());
                perm.SetGroupSet(s.tableGroup);
                controls::ShowModal(perm);
            });
        };
        // Adding needs no chosen group: a group goes under the first one, and
        // an empty table first gets its root. A list without a group table
        // (the approval entries, say) has nowhere to add one.
        c[Id(Command::AddGroup)] = [](dlgCustomer&, ListState& s) {
            // A sibling stands beside a chosen group, unless the table has
            // no group yet (then its root comes first).
            if (s.tableGroup.isEmpty() || (!s.nav.treeGroup->SelectedItem() && s.nav.treeGroup->Nodes().Count() > 0))
                return;
            // A group the tree cannot add is not added; the tree stays as it was.
            core::PassOver([&] { mdlIndex::IndexAdd(*s.nav.treeGroup, s.db, 0); });
        };
        c[Id(Command::AddSubGroup)] = [](dlgCustomer&, ListState& s) {
            if (!s.tableGroup.isEmpty())
                // The same for a child group.
                core::PassOver([&] { mdlIndex::IndexAdd(*s.nav.treeGroup, s.db, 1); });
        };
        c[Id(Command::DeleteGroup)] = [](dlgCustomer&, ListState& s) {
            Group(s, [&](auto& t) { mdlIndex::IndexDel(t, s.db, s.tableName, true, false); });
        };
        c[Id(Command::RenameGroup)] = [](dlgCustomer&, ListState& s) {
            Group(s, [&](auto& t) { mdlIndex::IndexReName(t, s.db, QString()); });
        };
        // Opening or closing the whole tree is only a view of it.
        c[Id(Command::ExpandAll)] = [](dlgCustomer&, ListState& s) {
            core::PassOver([&] { mdlIndex::ExpandNode(*s.nav.treeGroup); });
        };
        c[Id(Command::Collapse)] = [](dlgCustomer&, ListState& s) {
            core::PassOver([&] { mdlIndex::ColapseNode(*s.nav.treeGroup); });
        };
        c[Id(Command::MoveGroupUp)] = [](dlgCustomer&, ListState& s) {
            Group(s, [&](auto& t) { mdlIndex::IndexMoveUpDown(t, s.db, 0); });
        };
        c[Id(Command::MoveGroupDown)] = [](dlgCustomer&, ListState& s) {
            Group(s, [&](auto& t) { mdlIndex::IndexMoveUpDown(t, s.db, 1); });
        };
        // One execution of the plan row chosen on a plan tab.
        c[Id(ListCommand::ExecutePlan)] = [](dlgCustomer& w, ListState& s) {
            if (s.prop.curProp)
                mdlDoc::ObjectAddExec(s.prop.grdProp, s.prop.curProp->TableName, s.curID, w.GetDetailInfo());
        };
        c[Id(Command::ExportContacts)] = [](dlgCustomer& w, ListState& s) {
            if (s.prop.curProp && s.prop.grdProp)
                OpenExport(w, *s.prop.grdProp, s.prop.curProp->TabCaption);
        };
        // A mark that cannot be reached leaves the current row where it is;
        // marks that cannot be stored keep the marks stored before.
        c[Id(Command::PreviousBookmark)] = [](dlgCustomer&, ListState& s) {
            core::PassOver([&] { mdlGridEx::GridGotoMark(*s.grdPage, 1); });
        };
        c[Id(Command::NextBookmark)] = [](dlgCustomer&, ListState& s) {
            core::PassOver([&] { mdlGridEx::GridGotoMark(*s.grdPage, 2); });
        };
        c[Id(Command::ClearBookmarks)] = [](dlgCustomer&, ListState& s) {
            core::PassOver([&] {
                if (s.db)
                    mdlGridEx::GridClearMarks(*s.grdPage, *s.db, s.tableName);
            });
        };
        c[Id(Command::SetBookmark)] = [](dlgCustomer&, ListState& s) {
            core::PassOver([&] {
                if (s.db)
                    mdlGridEx::GridToggleMark(*s.grdPage, *s.db, s.tableName);
            });
        };
        c[Id(Command::ExportData)] = c[Id(Command::ExportToExcel)] = [](dlgCustomer& w, ListState& s) {
            OpenExport(w, *s.grdPage, w.windowTitle());
        };
        // The import shows the rows it wrote in this list; the list's count,
        // pages and totals follow them.
        c[Id(Command::ImportData)] = [](dlgCustomer& w, ListState& s) {
            ChangeListedRows(s, [&] {
                shell::OpenWindow(ModalRequest(shell::WindowKind::ImportExport, QStringLiteral("导入数据"),
                                               {{QStringLiteral("ProcImport"),
                                                 {qlonglong(s.nav.curGroupIndex), qlonglong(s.gridType), s.tableGroup,
                                                  s.tableName, w.windowTitle()}}},
                                               &w));
            });
        };
        c[Id(Command::Statistics)] = [](dlgCustomer&, ListState&) {
            OpenIfProvided(shell::MakeWindowRequest(shell::WindowKind::ReportWindow, QStringLiteral("统计报表"),
                                                    {{QStringLiteral("ShowReport"), {-1, true}}}));
        };
        // The main window's print command: the list on its print template,
        // or the analyses where the record type has none.
        c[Id(Command::Print)] = [](dlgCustomer& w, ListState& s) {
            if (s.gridType != 4247 && s.cmbFile && s.cmbFile->count() > 0)
                w.PrintList();
            else
                w.tbrTop_ButtonClick(QStringLiteral("PrintPreview"));
        };
        c[Id(Command::MakePinyinCodes)] = [](dlgCustomer&, ListState& s) {
            // Short codes that cannot be stored keep the ones stored before.
            core::PassOver([&] {
                grid::ShortCodeGridOf grid(*s.grdPage);
                mdlSystem::UpdateGridSName(grid, s.tableName);
            });
        };
        c[Id(Command::NavigationSettings)] = [](dlgCustomer& w, ListState&) { w.ProcSetNav(); };
        c[Id(Command::PropColumns)] = [](dlgCustomer& w, ListState& s) {
            if (s.prop.grdProp)
                OpenColumnDesigner(w, QStringLiteral("grdProp"), s.prop.grdProp->Tag().toLong(), 0, s.msgID,
                                   shell::WindowShow::Modal);
        };
        c[Id(Command::AddRecord)] = [](dlgCustomer& w, ListState&) {
            ObjectAddDelEx(w, Code(RecordOperation::Add), 0);
        };
        c[Id(Command::AddSimilarRecord)] = [](dlgCustomer& w, ListState&) {
            ObjectAddDelEx(w, Code(RecordOperation::CopyAdd), 0);
        };
        c[Id(Command::EditRecord)] = [](dlgCustomer& w, ListState&) {
            ObjectAddDelEx(w, Code(RecordOperation::Edit), 0);
        };
        c[Id(Command::DeleteRecord)] = [](dlgCustomer& w, ListState&) { DeleteRecords(w); };
        c[Id(Command::DeleteEmptyRecords)] = [](dlgCustomer& w, ListState&) { DeleteEmptyRows(w); };
        c[Id(Command::ReCode)] = [](dlgCustomer& w, ListState&) { ReCodeRecords(w); };
        c[Id(Command::ImportRecords)] = c[Id(Command::Query)] = c[Id(Command::ReservedNumbers)] =
            c[Id(ListCommand::SplitAsset)] = Nothing;
        c[Id(Command::PropTabs)] = [](dlgCustomer& w, ListState& s) {
            shell::WindowRequest request =
                shell::MakeWindowRequest(shell::WindowKind::Designer, QStringLiteral("属性页显示设置"),
                                         {{QStringLiteral("dlgPropSet.Init"),
                                           {w.objectName(), 112, qlonglong(s.propID != 0 ? s.propID : s.softID)}}});
            request.receiver = shell::TabPropertiesCallback{[window = QPointer<dlgCustomer>(&w)] {
                if (window)
                    window->InitTabPropEx();
            }};
            shell::OpenWindow(request);
        };
        c[Id(Command::RecordColumns)] = [](dlgCustomer& w, ListState& s) {
            OpenColumnDesigner(w, QStringLiteral("grdPage"), s.grdPage->Tag().toLong(), 0, s.msgID,
                               shell::WindowShow::Modeless);
        };
        c[Id(Command::AdvancedQuery)] = [](dlgCustomer& w, ListState&) { w.ProcAdvSearch(0); };
        c[Id(Command::InsertRecord)] = [](dlgCustomer& w, ListState&) { ReturnSelection(w, 0); };
        c[Id(Command::CheckB)] = [](dlgCustomer& w, ListState&) { w.ProcCheckSame(QStringLiteral("Name")); };
        c[Id(Command::CheckC)] = [](dlgCustomer& w, ListState&) { w.ProcCheckSame(QStringLiteral("Mobile")); };
        c[Id(Command::CheckD)] = [](dlgCustomer& w, ListState&) { w.ProcCheckSame(QStringLiteral("Email")); };
        c[Id(Command::CheckA)] = [](dlgCustomer& w, ListState&) { w.ProcCheckSame(QStringLiteral("Code")); };
        c[Id(Command::CheckE)] = [](dlgCustomer& w, ListState&) { w.ProcCheckSame(QStringLiteral("CorpName")); };
        c[Id(Command::SortSettings)] = [](dlgCustomer& w, ListState& s) {
            OpenColumnDesigner(w, QStringLiteral("grdPage"), s.gridType, 1, s.msgID, shell::WindowShow::Modeless);
        };
        c[Id(Command::RecordProperties)] = PropertyPaneToggle;
        c[Id(Command::Refresh)] = [](dlgCustomer& w, ListState&) {
            w.LoadNavigate();
            w.LoadMainRSToGrid(QString(), 0);
        };
        c[Id(ListCommand::SetGroupLayout)] = [](dlgCustomer& w, ListState&) { w.SetGroupGridType(0); };
        c[Id(ListCommand::SetGroupsLayout)] = [](dlgCustomer& w, ListState&) { w.SetGroupGridType(1); };
        c[Id(ListCommand::ReportCardLost)] = [](dlgCustomer& w, ListState&) { SetMemberCardUse(w, false); };
        c[Id(ListCommand::CancelCardLost)] = [](dlgCustomer& w, ListState&) { SetMemberCardUse(w, true); };
        // The card change is offered to whoever sees the member list: the
        // form gets no command id, so it checks no right of its own.
        c[Id(ListCommand::ChangeCard)] = [](dlgCustomer& w, ListState&) {
            OpenListedRecord(w, Code(RecordOperation::Edit), 3008, 0, 0, w.GetDetailInfo());
        };
        c[Id(ListCommand::FocusQuery)] = [](dlgCustomer&, ListState& s) { QueryFocus(s); };
        AddPropertyCommands(c);
        AddRuleCommands(c);
        // Ids the main window acts on itself before handing them on: nothing here.
        for (long id : {Id(ListCommand::MainWindowOwn1), Id(ListCommand::MainWindowOwn143), Id(Command::Tools),
                        Id(Command::Calculator), Id(Command::PhoneArea), Id(Command::IpAddress),
                        Id(Command::SystemOptions), Id(Command::Calendar), Id(Command::Bookmarks),
                        Id(Command::UserSettings), Id(Command::SwitchUser), Id(Command::TextGroup),
                        Id(Command::RecordList), Id(ListCommand::ShowDepreciation), Id(Command::ShowReminders),
                        Id(Command::SystemSettings), Id(Command::NewAccountSet), Id(Command::OpenAccountSet),
                        Id(Command::Exit), Id(Command::SaveAs), Id(Command::About), Id(Command::ExitAll)})
            c[id] = Nothing;
        return c;
    }();
    return commands;
}

} // namespace

bool ServesCommand(long id) { return Commands().count(id) != 0; }

void dlgCustomer::WinCmdMsg(long iMsgID) {
    const auto found = Commands().find(iMsgID);
    if (found == Commands().end())
        return;
    if (!CommandAllowed(iMsgID, d->msgID, windowTitle()))
        return;
    // See the top of this file: what the command could not do is left out.
    core::PassOver([&] { found->second(*this, *d); });
}

} // namespace objlist
