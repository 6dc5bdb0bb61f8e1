// The report tree (AnlyList rows, level by level) and the reading of the
// current analysis into the window: its members, option boxes, parameter
// panel, report files, result grid and condition controls.
#include "ReportSettings.h"
#include "ReportSql.h"
#include "ReportState.h"
#include "frmReport.h"

#include "controls/ComboLists.h"
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "controls/GroupTreeLoad.h"
#include "controls/QueryConditions.h"
#include "core/Clock.h"
#include "core/Connections.h"
#include "core/DatePeriods.h"
#include "core/ErrorLog.h"
#include "core/mdlReg.h"
#include "grid/mdlGridExComboLists.h"
#include "grid/mdlGridExSetup.h"
#include "lists/LoadCmbList.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "platform/tree/TreeView.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MsgBoxStyle.h"
#include "rules/events/FieldEvents.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QDateTimeEdit>
#include <QFrame>
#include <QPlainTextEdit>
#include <QTabWidget>

namespace mdlRpt {

// Maps a tree node's key, such as "12K", to the text shown in brackets behind its name.
QHash<QString, QString> gDicRemind;

// Appends the mark to the text already there, so it belongs after a fresh load of the nodes: a
// second call on the same nodes would give "Name[3][3]".
void AddTreeRemindMark(platform::tree::TreeView& tree) {
    auto nodes = tree.Nodes();
    // The node collection counts from 1.
    for (int i = 1; i <= nodes.Count(); ++i) {
        platform::tree::Node node = nodes.Item(i);
        const auto mark = gDicRemind.constFind(node.Key());
        if (mark != gDicRemind.constEnd())
            node.SetText(node.Text() + QLatin1Char('[') + *mark + QLatin1Char(']'));
    }
}

} // namespace mdlRpt

namespace {

// Goes through double so that text such as "3.0" still reads as 3. Fractions are cut off, and
// empty or other text gives 0.
long NumberOf(const QVariant& value) { return long(value.toString().trimmed().toDouble()); }

// A node's key is its row's ID followed by "K".
long NodeID(const platform::tree::Node& node) {
    // "12K" gives 12; a key that is no number gives 0.
    QString key = node.Key();
    if (key.endsWith(QLatin1Char('K'), Qt::CaseInsensitive))
        key.chop(1);
    return key.toLong();
}

// Each analysis keeps its own chosen file: ID 12 is stored under "frmReportcmbFile12".
QString FileSettingKey(long id) { return QStringLiteral("frmReport") + QStringLiteral("cmbFile") + QString::number(id); }

// Runs an action when the watched widget loses the focus (the statement
// box's Validate).
class FocusOutAction : public QObject {
public:
    FocusOutAction(QObject* parent, std::function<void()> action) : QObject(parent), mAction(std::move(action)) {}

protected:
    // Runs the action before the widget sees the event, then returns the base result, so the
    // widget still handles its loss of focus as usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusOut)
            mAction();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> mAction;
};

} // namespace

// Links the controls to the handlers. It needs the controls in `d` to exist, and a second call
// would make the handlers run twice.
void frmReport::ConnectEvents() {
    connect(d->treeGroup, &platform::tree::TreeView::Expand, this,
            [this](platform::tree::Node node) { treeGroup_Expand(node); });
    connect(d->treeGroup, &platform::tree::TreeView::NodeClick, this,
            [this](platform::tree::Node node) { treeGroup_NodeClick(node); });
    connect(d->treeGroup, &platform::tree::TreeView::MouseDown, this, [this](int button, int, int, int) {
        // Button 2 is the right one; the argument tells the menus apart, 1 for the tree and 0 for
        // the grid.
        if (button == 2)
            ShowPopupMenu(1);
    });
    connect(d->grdPage, &platform::grid::GridControl::MouseDown, this, [this](int button, int, int, int) {
        if (button == 2)
            ShowPopupMenu(0);
    });
    connect(d->grdPage, &platform::grid::GridControl::BeforeEdit, this,
            [this](int row, int col, bool& cancel) { grdPage_BeforeEdit(row, col, cancel); });
    connect(d->grdPage, &platform::grid::GridControl::DblClick, this, [this] { grdPage_DblClick(); });
    // The activated signal comes from a choice by the user and not from setCurrentIndex, so
    // filling the list in LoadReportFiles does not overwrite the file name.
    connect(d->cmbFile, &QComboBox::activated, this, [this] { d->mstrRptFileName = d->cmbFile->currentText(); });
    // Text set by the program raises this signal too, which is why InitAnlyInfo clears the mark
    // after filling the box.
    connect(d->txtSql, &QPlainTextEdit::textChanged, this, [this] { d->txtSql->setProperty("edited", true); });
    // The filter has the text box as its parent and is deleted with it.
    d->txtSql->installEventFilter(new FocusOutAction(d->txtSql, [this] { txtSql_Validate(); }));
}

// Extra condition for the nodes loaded on expanding. A reminder window that leaves out hidden
// reports gets "And IsTip=1 And IsHide=0".
QString frmReport::ExpandCondition() const {
    QString extra = d->mlngRemind == 1 ? QStringLiteral("And IsTip=1") : QString();
    if (d->mlngShowHideRpt != 1)
        extra += QStringLiteral(" And IsHide=0");
    return extra;
}

// Children are loaded from the system database when their node opens, with the filter as it stands
// at that moment.
void frmReport::treeGroup_Expand(const platform::tree::Node& node) {
    bool showCode = false;
    QString extra = ExpandCondition();
    mdlIndex::LoadIndex(*d->treeGroup, core::gDbSys.get(), node, 0, showCode, QString(), extra);
}

// A node with children is a folder. With nothing selected the answer is false, so callers go on
// with the current analysis.
bool frmReport::SelectedNodeIsFolder() const {
    const platform::tree::Node node = d->treeGroup->SelectedItem();
    return node && node.Children() > 0;
}

// Makes the clicked report the current analysis. What belongs to the previous one is saved first,
// then InitAnlyInfo reads the new row, and in reminder or click-to-run mode the result is loaded
// at once. A folder is just scrolled into view.
void frmReport::treeGroup_NodeClick(const platform::tree::Node& node) {
    try {
        if (!node)
            return;
        if (node.Children() > 0) {
            // An open group chosen brings its reports into view: as many as
            // fit below it, the group itself staying in sight.
            if (node.Expanded()) {
                // Walks to the lowest visible node below the group: the last child, then the last
                // child of that one as long as it is expanded.
                platform::tree::Node last = node.Child().LastSibling();
                while (last.Expanded() && last.Children() > 0)
                    last = last.Child().LastSibling();
                last.EnsureVisible();
                // Comes second so that the group wins when group and last node don't fit together.
                // The copy is needed because `node` is const.
                platform::tree::Node(node).EnsureVisible();
            }
            return;
        }
        const long id = NodeID(node);
        // A second click on the loaded analysis changes nothing, which keeps the entered
        // conditions and the result.
        if (id == d->mlngAnlyID && d->mblnAnlyLoaded)
            return;
        // Both saves must come before InitAnlyInfo, which replaces the grid type and the analysis
        // ID they are stored under.
        mdlGridEx::SaveGridColWidth(d->grdPage, d->mlngGridType);
        mdlReg::SaveRegSetting(FileSettingKey(d->mlngAnlyID), d->cmbFile->currentIndex());
        const platform::tree::Node parent = node.Parent();
        // The parent's text serves as the report group; a report at the top level has an empty
        // one.
        d->mstrRptGroup = parent ? parent.Text() : QString();
        InitAnlyInfo(id, true);
        if (d->mlngRemind == 1 || d->mlngClickSql == 1) {
            if (!SelectedNodeIsFolder())
                LoadRsToGrid(d->mlngAnlyID);
            else
                platform::ui::MsgBox(QStringLiteral("请选择 要查询的报表！"), platform::ui::vbExclamation);
        }
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("treeGroup_NodeClick"));
    }
}

// Selects a report from code as if it had been clicked. An ID whose node is not in the tree is
// ignored, so the node has to be loaded beforehand.
void frmReport::SelectAnalysis(long lAnlyID) {
    const QString key = QString::number(lAnlyID) + QLatin1Char('K');
    if (!d->treeGroup->Nodes().Exists(key))
        return;
    platform::tree::Node node = d->treeGroup->Nodes().Item(key);
    node.EnsureVisible();
    d->treeGroup->SetSelectedItem(node);
    treeGroup_NodeClick(node);
}

// Shows the option boxes that fit certain analysis IDs. It counts on InitAnlyInfo having put the
// boxes and mlngPaging back to their defaults, since it mostly switches things on.
void frmReport::ApplyOptionsByAnalysis(long id) {
    auto show = [this](const char* name, bool visible) { Option(QString::fromLatin1(name))->setVisible(visible); };
    switch (id) {
    case 73: case 74: case 75: case 76: case 183: case 184: case 185: case 186: case 420: case 1603:
        for (const char* name : {"chkUnitHB", "chkQMShowZero", "chkShowSizeColor", "chkNotShowDel"})
            show(name, true);
        break;
    case 202: case 218: case 310: show("chkShowUnExec", true); break;
    case 405: case 413: case 415: case 1604:
        show("chkShowZero", true);
        show("chkShowSizeColor", true);
        show("chkShowXJ", false);
        show("chkShowZJ", false);
        break;
    case 5026: case 5029: case 5035: case 5074: show("chkHideBF", true); break;
    case 5119: {
        // The index is checked first because the panel number comes from the table, and a panel
        // may have no picker.
        if (d->mlngSqlConType >= 0 && d->mlngSqlConType < reports::kPanels && d->dtpStart[size_t(d->mlngSqlConType)]) {
            const QDate today = core::Today();
            const QTime start = reports::DayStartTime(d->mstrDayTimeStart);
            // From the first of the month to tomorrow, both at the start of the business day: on
            // 15 May with a start of 08:00, 1 May 08:00 to 16 May 08:00.
            d->dtpStart[size_t(d->mlngSqlConType)]->setDateTime(QDateTime(QDate(today.year(), today.month(), 1), start));
            d->dtpEnd[size_t(d->mlngSqlConType)]->setDateTime(QDateTime(today.addDays(1), start));
        }
        break;
    }
    case 5313: d->mlngPaging = 1; break;
    default: break;
    }
    // Stands after the switch and so applies whatever the ID was.
    show("chkShowPiHao", false);
    d->mlngShowPiHao = 0;
}

// Fills the report file list of the current analysis and restores the last choice. It needs
// mlngAnlyID and mstrRptFileName from the row just read.
void frmReport::LoadReportFiles() {
    d->cmbFile->clear();
    d->cmbFile->setEditText(d->mstrRptFileName);
    QString key;
    mdlControl::LoadComboListBySql(d->cmbFile, core::gDbSys.get(),
                                   QStringLiteral("Select * From AnlyDftRptFile Where ObjID=") +
                                       QString::number(d->mlngAnlyID) + QStringLiteral(" Order By OrderNo"),
                                   QStringLiteral("FileName"), key, false);
    if (d->cmbFile->count() > 0) {
        const long stored = reports::ReadLong(FileSettingKey(d->mlngAnlyID), 0);
        // The list may have become shorter since the index was saved: with 5 stored and 3 files
        // left, the last entry, 2, is taken.
        d->cmbFile->setCurrentIndex(int(std::clamp<long>(stored, 0, d->cmbFile->count() - 1)));
    } else {
        // Without listed files the box still gets one entry, the row's own file name or a default
        // text.
        d->cmbFile->addItem(d->mstrRptFileName.isEmpty() ? QStringLiteral("默认报表") : d->mstrRptFileName);
    }
    // Runs last so that a row without a file name takes over the entry the list now shows.
    if (d->mstrRptFileName.isEmpty())
        d->mstrRptFileName = d->cmbFile->currentText();
}

// Reads one analysis row and sets up the window for it. The order matters: members first, then the
// option boxes, the file list, the panel, the grid and last the condition controls, as the later
// steps use the members. An exception is logged and leaves the steps after it undone.
void frmReport::InitAnlyInfo(long lAnlyID, bool bShowCon) {
    using namespace reports;
    try {
        const auto rs = core::gDbSys->OpenRsParams(
            QStringLiteral("Select * From ") + d->mstrTableName + QStringLiteral(" Where ID=?"), {qlonglong(lAnlyID)});
        // For an unknown ID the panels and tabs are hidden, while the members keep the values of
        // the analysis read before.
        if (!rs || rs->Eof()) {
            d->tabRpt->setCurrentIndex(0);
            d->tabRpt->tabBar()->setVisible(false);
            for (QFrame* panel : d->frameSql)
                panel->setVisible(false);
            return;
        }
        // A column missing from the table gives 0, or empty text in the helper below, instead of
        // an error.
        auto number = [&rs](const char* name) {
            return rs->HasField(QString::fromLatin1(name)) ? NumberOf(rs->Value(QString::fromLatin1(name))) : 0L;
        };
        auto text = [&rs](const char* name) {
            return rs->HasField(QString::fromLatin1(name)) ? rs->Value(QString::fromLatin1(name)).toString() : QString();
        };
        d->mlngAnlyID = number("ID");
        d->mlngGridType = number("GridType");
        d->mstrSqlQuery = text("SqlQuery");
        d->mlngSqlConType = number("SqlConType");
        d->mstrRptFileName = text("RptFileName");
        d->mstrTblName = text("TblName");
        d->mstrDateCode = text("DateCode");
        d->mstrAnlyName = text("Name");
        d->mlngBuildType = number("BuildType");
        d->mlngIsTip = number("IsTip");
        d->mstrGroupCode = text("GroupCode");
        d->mstrChartType = text("ChartType");
        d->mlngShowXJ = number("ShowXJ");
        d->mlngShowZJ = number("ShowZJ");
        d->mlngTipDays = number("TipDays");

        Option(QStringLiteral("chkShowXJ"))->setChecked(d->mlngShowXJ != 0);
        Option(QStringLiteral("chkShowZJ"))->setChecked(d->mlngShowZJ != 0);
        Option(QStringLiteral("chkShowZero"))->setChecked(d->mlngShowZero != 0);
        Option(QStringLiteral("chkUnitHB"))->setChecked(d->mlngUnitHB != 0);
        // Hides the special boxes left over from the previous analysis; ApplyOptionsByAnalysis
        // then shows those the new one uses.
        for (const char* name : {"chkUnitHB", "chkShowZero", "chkQMShowZero", "chkShowUnExec", "chkShowSizeColor",
                                 "chkShowPiHao", "chkNotShowDel", "chkHideBF"})
            Option(QString::fromLatin1(name))->setVisible(false);
        Option(QStringLiteral("chkShowXJ"))->setVisible(true);
        Option(QStringLiteral("chkShowZJ"))->setVisible(true);
        d->pageBar->setVisible(false);
        // Has to be reset before the next call, which turns paging on for one of the IDs.
        d->mlngPaging = 0;
        ApplyOptionsByAnalysis(d->mlngAnlyID);
        // Without the tree nothing else names the report, so the window title does.
        if (!d->mblnShowNav)
            setWindowTitle(d->mstrAnlyName);
        // An unset value would make a reminder look no further than its end date.
        if (d->mlngTipDays == 0)
            d->mlngTipDays = 30;
        LoadReportFiles();

        // The panel arrays have 7 entries, 0 to 6, so a larger number must not reach the indexing
        // below.
        if (d->mlngSqlConType > 6) {
            // No such panel: none shows and the grid stays as it was.
            for (QFrame* panel : d->frameSql)
                panel->setVisible(false);
            throw std::out_of_range("SqlConType");
        }
        if (bShowCon) {
            // Hiding all the panels first leaves at most one visible; a negative number shows
            // none.
            for (QFrame* panel : d->frameSql)
                panel->setVisible(false);
            if (d->mlngSqlConType >= 0)
                d->frameSql[size_t(d->mlngSqlConType)]->setVisible(true);
        }
        // The chart type is stored as text; an empty one or "0" counts as no chart, and the tab
        // bar is hidden.
        const bool chart = NumberOf(d->mstrChartType) > 0;
        d->tabRpt->tabBar()->setVisible(chart);
        if (!chart)
            d->tabRpt->setCurrentIndex(0);
        // A reminder starts with both pickers on today; PanelCondition adds the days ahead to the
        // end. This comes after ApplyOptionsByAnalysis and so replaces picker values set there.
        if (d->mlngIsTip == 1 && d->mlngSqlConType >= 0) {
            const QDateTime today(core::Today(), DayStartTime(d->mstrDayTimeStart));
            if (QDateTimeEdit* start = d->dtpStart[size_t(d->mlngSqlConType)])
                start->setDateTime(today);
            if (QDateTimeEdit* end = d->dtpEnd[size_t(d->mlngSqlConType)])
                end->setDateTime(today);
        }
        mdlGridEx::InitGridByType(*d->grdPage, d->mlngGridType, true, 0);
        mdlGridEx::InitGridComboList(*d->grdPage, d->mlngGridType, false);
        d->txtSql->setPlainText(d->mstrSqlQuery);
        // Must follow setPlainText, whose change signal has just marked the text as edited.
        d->txtSql->setProperty("edited", false);

        // The old controls are cleared before their collection is replaced, and its signal
        // connections go with the old object.
        if (d->mCtrlItems)
            d->mCtrlItems->Clear();
        d->mCtrlItems = std::make_unique<ControlItems>();
        // Connected before the controls are created, so events raised during their setup already
        // reach the handlers.
        connect(d->mCtrlItems.get(), &ControlItems::Click, this, [this](ControlItem* item) { mCtrlItems_Click(item); });
        connect(d->mCtrlItems.get(), &ControlItems::GotFocus, this,
                [this](ControlItem* item) { mCtrlItems_GotFocus(item); });
        mdlControl::InitDynamicControlSql(d->mCtrlItems.get(), this, d->frameSQLCon, d->mlngGridType, 2);
        // The condition row is as tall as the condition controls it holds.
        int bottom = 0;
        for (const QWidget* child : d->frameSQLCon->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (!child->isHidden())
                bottom = std::max(bottom, child->geometry().bottom());
        // A lowest edge at 52 gives a height of 56; a row without controls keeps 30.
        d->frameSQLCon->setMinimumHeight(std::max(30, bottom + 4));
        // The last step: until a first load gets this far, clicks on conditions are ignored and a
        // click on the same report reads it again.
        d->mblnAnlyLoaded = true;
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("InitAnlyInfo"));
    }
}

// Handles a choice in a condition box. A box without a Tag goes to the shared handler; one with a
// Tag is a period box that sets its two date pickers.
void frmReport::mCtrlItems_Click(ControlItem* item) {
    try {
        if (!d->mblnAnlyLoaded || !item || item->ControlType != controls::ctlkind::ComboBox)
            return;
        if (item->Tag().toString().isEmpty()) {
            mdlControl::CtrlItems_Click(*d->mCtrlItems, *item);
            return;
        }
        const QString tag = item->Tag().toString();
        // The pickers are found by name: a box with the Tag "abc" belongs to "abcstart" and
        // "abcend". If one is missing, the choice has no effect.
        ControlItem* start = d->mCtrlItems->GetItem(tag + QStringLiteral("start"));
        ControlItem* end = d->mCtrlItems->GetItem(tag + QStringLiteral("end"));
        if (start && end && start->dtp && end->dtp)
            mdlSystem::GetPeriodDate(item->cmbBox, start->dtp, end->dtp);
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("mCtrlItems_Click"));
    }
}

// Fills a condition box when it first gets the focus, so that opening an analysis does not wait
// for all its lists. The field name decides where the entries come from.
void frmReport::mCtrlItems_GotFocus(ControlItem* item) {
    try {
        if (!item || !item->cmbBox)
            return;
        const QString field = item->FieldName.toLower();
        if (field == QLatin1String("groupid")) {
            d->mstrTableGroup = GetTableGroup(d->mlngGridType);
            // Without a group table for the grid type the box stays as it is and is not marked as
            // loaded.
            if (item->IsLoadList || d->mstrTableGroup.isEmpty())
                return;
            QString key;
            // The groups come from gDbAdo, whereas the report files above come from gDbSys.
            mdlControl::LoadComboListBySql(item->cmbBox, core::gDbAdo.get(),
                                           QStringLiteral("Select * From ") + d->mstrTableGroup +
                                               QStringLiteral("  Order By OrderNo"),
                                           QStringLiteral("Name"), key, false);
            item->IsLoadList = true;
        } else if (field == QLatin1String("corpcountry") || field == QLatin1String("corpprovince")) {
            // Not marked as loaded here, so the shared handler is asked again at each focus.
            mdlControl::CtrlItems_GotFocus(*d->mCtrlItems, *item, 0);
        } else if (field == QLatin1String("corpcity")) {
            return;
        } else if (!item->IsLoadList) {
            // Cleared first, so entries left by a load that failed halfway do not appear twice.
            item->cmbBox->clear();
            // A Tag marks a period box, which gets period names; other boxes get an entry for all
            // values, followed by the field's list.
            if (!item->Tag().toString().isEmpty()) {
                mdlSystem::LoadCmbPeriod(item->cmbBox);
            } else {
                item->cmbBox->addItem(QStringLiteral("所有"));
                mdlSystem::LoadCmbList(item->cmbBox, field, false, 0);
            }
            // Set after loading, so that a failed load is tried again at the next focus.
            item->IsLoadList = true;
        }
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("mCtrlItems_GotFocus"));
    }
}

QString frmReport::GetTableGroup(long) { return reports::GroupTableOfGridType(d->mlngGridType); }

// Empties the tree and builds it again from the top level, limited to reminders in that mode.
void frmReport::ReloadTree() {
    mdlIndex::ClearNodes(*d->treeGroup);
    LoadTopLevel(d->mlngRemind == 1 ? QStringLiteral("And IsTip=1") : QString());
    mdlIndex::ExpandNodeAll(*d->treeGroup);
    // Children arrive through treeGroup_Expand when a node opens, so the second pass can open
    // nodes that came in during the first.
    mdlIndex::ExpandNodeAll(*d->treeGroup);
}
