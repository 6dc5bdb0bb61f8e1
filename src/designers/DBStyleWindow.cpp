/*
 * Lets an administrator edit the bill types or record types of a system table, together with their
 * fields and default report files. Init or InitEx picks the tables, SetGroupType may then narrow
 * the list, and Form_Load has to follow before the dialog is shown. Choosing a group fills the
 * type list; moving to another type row puts its ID in mlngObjID and reloads the lower grids for
 * it. Cell edits in the type list go straight to the database, and the old text of a refused edit
 * waits in mRestore until the edit has ended.
 */
#include "dlgDBStyle.h"

#include "DesignerSupport.h"

#include "controls/ControlSources.h"
#include "core/Connections.h"
#include "core/Edition.h"
#include "core/ErrorLog.h"
#include "core/FileDialogs.h"
#include "core/Numbers.h"
#include "core/FormPlacement.h"
#include "core/PassOver.h"
#include "core/mdlReg.h"
#include "grid/mdlGridExSetup.h"
#include "grid/mdlGridExSupport.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/WaitCursor.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <functional>
#include <tuple>
#include <vector>

using platform::grid::GridControl;

namespace {

// Grid type numbers handed to InitGridByType. The first two also land in mlngPageGridType, which
// keys the stored window placement and column widths, so bill types and record types keep separate
// layouts.
constexpr long kBillTypes = 114;
constexpr long kRecordTypes = 115;
constexpr long kReportFiles = 116;

// The numbering patterns of the Format column; the user may also type.
const QString kFormatList = QStringLiteral(
    "|yyyymmdd|yymmdd|yyyy0000|_yyyymmdd_|yyyymm0000|yyyymm-0000|yyyymmdd-0000|main000|main0000|main00000|00000|"
    "000000|00000000||000000000");

// The groups of the bill types, in the combo's order.
const std::vector<std::pair<QString, long>>& BillGroups() {
    // The number beside a caption is the SoftID that LoadTableList filters by, not a position in
    // the combo. A bill type whose SoftID is not listed here, such as 4, gets an extra group from
    // LoadGroupList.
    static const std::vector<std::pair<QString, long>> groups{{QStringLiteral("所有单据"), 0},
                                                              {QStringLiteral("进货管理"), 1},
                                                              {QStringLiteral("销售管理"), 2},
                                                              {QStringLiteral("仓库管理"), 3},
                                                              {QStringLiteral("现金银行"), 5}};
    return groups;
}

// The record table of the type selected at the last close of a designer.
QString& LastTable() {
    // A function-local static outlives the single dialog, so the value passes from one designer's
    // Form_Unload to the next one's Form_Load until ForgetLastTable clears it.
    static QString table;
    return table;
}

// Type-row columns that hold texts; AutoCode is a flag; the others numbers.
bool IsTextKey(const QString& key) {
    // These names decide how grdPage_ValidateEdit binds an edit. A text column left out of the
    // list would go through TypedNumber, and a caption such as "abc" would be refused as not a
    // number.
    static const QStringList keys{QStringLiteral("tblName"),  QStringLiteral("Caption"),
                                  QStringLiteral("PreCode"),  QStringLiteral("DateField"),
                                  QStringLiteral("Format"),   QStringLiteral("ParentPath"),
                                  QStringLiteral("RptFileName")};
    return keys.contains(key, Qt::CaseInsensitive);
}

// Columns a user never edits in the type list: the name, and the ID that
// the type's layout, columns and report files are kept under.
bool IsFixedKey(const QString& key) {
    static const QStringList keys{QStringLiteral("ID"), QStringLiteral("Name")};
    return keys.contains(key, Qt::CaseInsensitive);
}

bool ReadsAsTicked(const QString& text) {
    // Accepts 1, -1 and True in either letter case, with blanks around them ignored; other texts,
    // the empty one included, count as unticked.
    const QString t = text.trimmed();
    return t == QLatin1String("1") || t == QLatin1String("-1") || t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}

// Builds a bar from key, caption and hint. The key serves twice: as the action's object name, by
// which Form_Load finds PrintPreview, and as the argument the click handler receives, so changing
// a key means changing both users.
QToolBar* MakeToolBar(QWidget* parent, const char* name,
                      const std::vector<std::tuple<const char*, QString, QString>>& buttons,
                      const std::function<void(const QString&)>& click) {
    auto* bar = new QToolBar(parent);
    bar->setObjectName(QString::fromLatin1(name));
    for (const auto& [key, caption, hint] : buttons) {
        QAction* action = bar->addAction(caption);
        action->setObjectName(QString::fromLatin1(key));
        if (!hint.isEmpty())
            action->setToolTip(hint);
        // The lambda holds its own copies of the handler and the key, because it runs long after
        // the button list and this call's arguments are gone. With the bar as context object the
        // connection ends when the bar does.
        QObject::connect(action, &QAction::triggered, bar, [click, k = QString::fromLatin1(key)] { click(k); });
    }
    return bar;
}

GridControl* MakeGrid(QWidget* parent, const char* name) {
    auto* grid = new GridControl(parent);
    grid->setObjectName(QString::fromLatin1(name));
    // Editing is switched on for the whole grid; single cells are refused later, in the BeforeEdit
    // handlers.
    grid->SetEditable(platform::grid::EditKbdMouse);
    return grid;
}

} // namespace

// The widgets have to exist before WireEvents connects them. No data is read here: the tables are
// not known until Init or InitEx has run, and reading waits for Form_Load.
dlgDBStyle::dlgDBStyle(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dlgDBStyle"));
    setWindowTitle(QStringLiteral("数据字段设置"));
    BuildWindow();
    WireEvents();
}

dlgDBStyle::~dlgDBStyle() = default;

void dlgDBStyle::BuildWindow() {
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    cmbType = new QComboBox(this);
    cmbType->setObjectName(QStringLiteral("cmbType"));
    lblMsg = new QLabel(this);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    // Stays hidden unless Form_Load finds the group mode, where the label takes the combo's place.
    lblMsg->hide();
    tbrToolBar = MakeToolBar(this, "tbrToolBar",
                             {{"PrintPreview", QStringLiteral("预览"), QStringLiteral("预览窗体")},
                              {"Add", QStringLiteral("增加"), QString()},
                              {"Delete", QStringLiteral("删除"), QString()},
                              {"OK", QStringLiteral("确定"), QStringLiteral("OK")},
                              {"Help", QStringLiteral("帮助"), QString()},
                              {"Close", QStringLiteral("关闭"), QStringLiteral("关闭窗口")}},
                             [this](const QString& key) { tbrToolBar_ButtonClick(key); });
    top->addWidget(cmbType);
    top->addWidget(lblMsg);
    top->addWidget(tbrToolBar, 1);
    layout->addLayout(top);

    auto* split = new QSplitter(Qt::Vertical, this);
    split->setObjectName(QStringLiteral("elcMain"));
    grdPage = MakeGrid(split, "grdPage");
    TabPropEx = new QTabWidget(split);
    // This name is part of the settings key under which the last tab is kept,
    // "dlgDBStyleTabPropEx"; renaming it or the dialog would lose the stored tab.
    TabPropEx->setObjectName(QStringLiteral("TabPropEx"));
    // Created without a parent because addTab hands it to the tab widget, which owns it from then
    // on.
    auto* fields = new QSplitter(Qt::Horizontal);
    fields->setObjectName(QStringLiteral("elcProp"));
    grdField = MakeGrid(fields, "grdField");
    grdPropEx = MakeGrid(fields, "grdPropEx");
    TabPropEx->addTab(fields, QStringLiteral("字段信息"));
    auto* reports = new QWidget;
    auto* reportLayout = new QVBoxLayout(reports);
    tbrTop = MakeToolBar(reports, "tbrTop",
                         {{"Add", QStringLiteral("增加"), QString()},
                          {"Edit", QStringLiteral("修改"), QString()},
                          {"Delete", QStringLiteral("删除"), QString()},
                          {"Export", QStringLiteral("导出"), QStringLiteral("导出到Excel")},
                          {"Top", QStringLiteral("顶部"), QString()},
                          {"Up", QStringLiteral("向上"), QString()},
                          {"Down", QStringLiteral("向下"), QString()},
                          {"Bottom", QStringLiteral("底部"), QString()},
                          {"Save", QStringLiteral("保存"), QString()},
                          {"PrintPreview", QStringLiteral("打印"), QString()},
                          {"Cancel", QStringLiteral("取消"), QString()},
                          {"Set", QStringLiteral("设置"), QString()},
                          {"Exit", QStringLiteral("退出"), QString()}},
                         [this](const QString& key) { tbrTop_ButtonClick(key); });
    grdProp = MakeGrid(reports, "grdProp");
    reportLayout->addWidget(tbrTop);
    reportLayout->addWidget(grdProp, 1);
    TabPropEx->addTab(reports, QStringLiteral("缺省报表"));
    layout->addWidget(split, 1);
    resize(900, 640);
}

// The BeforeEdit and ValidateEdit handlers take a bool by reference that belongs to the emitting
// grid. They are connected directly so that they run, and can set it, before the emission returns;
// a queued call would come too late.
void dlgDBStyle::WireEvents() {
    // The activated signal comes from a user's choice and not from setCurrentIndex, so
    // LoadGroupList can fill and position the combo without reloading the type list at every step.
    connect(cmbType, qOverload<int>(&QComboBox::activated), this, [this] { cmbType_Click(); });
    connect(grdPage, &GridControl::AfterRowColChange, this, &dlgDBStyle::grdPage_AfterRowColChange);
    connect(grdPage, &GridControl::BeforeEdit, this, &dlgDBStyle::grdPage_BeforeEdit, Qt::DirectConnection);
    connect(grdPage, &GridControl::ValidateEdit, this, &dlgDBStyle::grdPage_ValidateEdit, Qt::DirectConnection);
    connect(grdPage, &GridControl::AfterEdit, this, &dlgDBStyle::grdPage_AfterEdit);
    connect(grdPage, &GridControl::CellButtonClick, this, &dlgDBStyle::grdPage_CellButtonClick);
    // The number passed to ShowPopupMenu tells the two grids apart: 0 for the type list, 1 for the
    // field list below.
    connect(grdPage, &GridControl::MouseDown, this, [this](int button, int, int, int) {
        if (button == platform::grid::RightButton)
            ShowPopupMenu(0);
    });
    connect(grdField, &GridControl::AfterRowColChange, this, &dlgDBStyle::grdField_AfterRowColChange);
    connect(grdField, &GridControl::BeforeEdit, this, &dlgDBStyle::grdField_BeforeEdit, Qt::DirectConnection);
    connect(grdField, &GridControl::ValidateEdit, this, &dlgDBStyle::grdField_ValidateEdit, Qt::DirectConnection);
    connect(grdField, &GridControl::AfterEdit, this, &dlgDBStyle::grdField_AfterEdit);
    connect(grdField, &GridControl::MouseDown, this, [this](int button, int, int, int) {
        if (button == platform::grid::RightButton)
            ShowPopupMenu(1);
    });
    connect(grdPropEx, &GridControl::BeforeEdit, this, &dlgDBStyle::grdPropEx_BeforeEdit, Qt::DirectConnection);
    connect(grdPropEx, &GridControl::ValidateEdit, this, &dlgDBStyle::grdPropEx_ValidateEdit, Qt::DirectConnection);
    connect(grdPropEx, &GridControl::AfterEdit, this, &dlgDBStyle::grdPropEx_AfterEdit);
    connect(grdProp, &GridControl::BeforeEdit, this, &dlgDBStyle::grdProp_BeforeEdit, Qt::DirectConnection);
    connect(grdProp, &GridControl::CellButtonClick, this, &dlgDBStyle::grdProp_CellButtonClick);
}

// Only stores what the later steps work from: the table names, the type to select and the grid
// type. It has to run before Form_Load, which builds its queries and layout keys from these
// members.
void dlgDBStyle::Init(long lngOrderType, long lngSoftID, const QString& strDftTblRptFile) {
    try {
        mlngSoftID = lngSoftID;
        mlngObjID = lngOrderType;
        mlngPageGridType = kBillTypes;
        mstrTableList = QStringLiteral("OrderList");
        mstrTableField = QStringLiteral("OrderField");
        mstrTableRpt = strDftTblRptFile;
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("Init"));
    }
}

// The record-type counterpart of Init. The two set the same members, so the later of two calls
// wins; apart from the table names and the grid type the code that follows is shared.
void dlgDBStyle::InitEx(long lngGridType, long lngSoftID, const QString& strDftTblRptFile) {
    try {
        mlngSoftID = lngSoftID;
        mlngObjID = lngGridType;
        mlngPageGridType = kRecordTypes;
        mstrTableList = QStringLiteral("DBTblList");
        mstrTableField = QStringLiteral("DBTblField");
        mstrTableRpt = strDftTblRptFile;
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("Init"));
    }
}

// Call it after Init or InitEx, since both overwrite mlngObjID and would undo the selection made
// here. A selection of 0 or less keeps the ID already set.
void dlgDBStyle::SetGroupType(long lngGridType, long lngGridTypeSel, const QString& sGName) {
    mlngGroupGridType = lngGridType;
    if (lngGridTypeSel > 0)
        mlngObjID = lngGridTypeSel;
    mlngGroupMode = 1;
    mstrGroupName = sGName;
}

// After this the next designer opens with its preview button hidden, because Form_Load shows it
// only for a non-empty table name.
void dlgDBStyle::ForgetLastTable() { LastTable().clear(); }

// Answers false when the administrator test refuses the user. mLoaded then stays unset, so a later
// Form_Unload stores nothing, and the caller must not show the dialog.
bool dlgDBStyle::Form_Load() {
    // The preview button follows the type chosen before this opening.
    mstrTblName = LastTable();
    if (QAction* preview = tbrToolBar->findChild<QAction*>(QStringLiteral("PrintPreview")))
        preview->setVisible(!mstrTblName.isEmpty());
    // Changing a flag on a visible window hides it, so this belongs before the dialog is shown.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // Comes before the grids are set up and the types are read, so a refused user causes no query
    // for the lists and no change to the stored layout.
    if (!designers::PassesAdministratorTest())
        return false;
    // The report-file table comes from the callers; only the two known ones.
    if (mstrTableRpt.compare(QLatin1String("OrderDftRpt"), Qt::CaseInsensitive) != 0 &&
        mstrTableRpt.compare(QLatin1String("DBTblDftRpt"), Qt::CaseInsensitive) != 0)
        mstrTableRpt = mstrTableList == QLatin1String("OrderList") ? QStringLiteral("OrderDftRpt")
                                                                    : QStringLiteral("DBTblDftRpt");
    // Past the administrator test the designer opens whatever of its set-up
    // fails: missing pictures leave the buttons with their captions,
    core::PassOver([&] {
        if (const auto& pictures = controls::Sources().initToolBarImage) {
            pictures(*tbrToolBar);
            pictures(*tbrTop);
        }
    });
    // an unread grid type leaves the type list as designed,
    core::PassOver([&] { mdlGridEx::InitGridByType(*grdPage, mlngPageGridType, true, 0); });
    // a format column it lacks keeps a free-text format,
    core::PassOver([&] {
        // ColIndex is negative when the grid type has no such column; the index is tested before
        // it is used to attach the pattern list.
        const int format = grdPage->ColIndex(QStringLiteral("Format"));
        if (format >= 0)
            grdPage->SetColComboList(format, kFormatList);
    });
    // an unread report-file grid type leaves that grid as designed,
    core::PassOver([&] { mdlGridEx::InitGridByType(*grdProp, kReportFiles, true, 0); });
    // a property grid not laid out stays empty,
    core::PassOver([&] {
        // Column 0 is the fixed margin and carries no key; Code and Value take columns 1 and 2.
        // Row 0 is the heading, so one row means a grid without properties.
        grdPropEx->SetCols(3);
        grdPropEx->SetRows(1);
        grdPropEx->SetFixedRows(1);
        grdPropEx->SetFixedCols(1);
        grdPropEx->SetColKey(1, QStringLiteral("Code"));
        grdPropEx->SetColKey(2, QStringLiteral("Value"));
        grdPropEx->SetTextMatrix(0, 1, QStringLiteral("属性"));
        grdPropEx->SetTextMatrix(0, 2, QStringLiteral("值"));
        grdPropEx->SetColWidth(1, 1400);
        grdPropEx->SetColWidth(2, 2600);
        grdField->SetFixedRows(1);
        grdField->SetFixedCols(1);
    });
    // Has to follow the set-up of grdPage, because it goes on to LoadTableList, which matches the
    // grid's column keys with the fields of the table.
    LoadGroupList();
    // a placement not restored leaves the designed one,
    core::PassOver([&] { mdlReg::LoadFormPosEx(*this, QString::number(mlngPageGridType)); });
    // and an unread tab setting opens on the first tab.
    core::PassOver([&] {
        // A stored tab number is used only while it names an existing tab: with the two tabs built
        // here 0 and 1 are kept, while -1 or 2 opens the first.
        const int tab = mdlReg::GetRegSetting(objectName() + TabPropEx->objectName(), 0).toInt();
        TabPropEx->setCurrentIndex(tab >= 0 && tab < TabPropEx->count() ? tab : 0);
    });
    // The caption is written after LoadGroupList because grdPage_AfterRowColChange sets the same
    // label to a shorter text, which a row change during loading could otherwise leave standing.
    if (mlngGroupMode == 1) {
        cmbType->hide();
        lblMsg->show();
        lblMsg->setText(QStringLiteral("请为分组【") + mstrGroupName + QStringLiteral("】选择录入界面格式【") +
                        QString::number(mlngObjID) + QStringLiteral("】"));
    }
    mLoaded = true;
    return true;
}

// Reached from closeEvent and again from OpenTypeDesigner once the modal loop has ended. The flag
// is cleared at the start, so the second call returns at once and the layout is stored a single
// time per loading.
void dlgDBStyle::Form_Unload() {
    if (!mLoaded)
        return;
    mLoaded = false;
    // Hands the current type's table name to the next opening, where it decides whether the
    // preview button shows.
    LastTable() = mstrTblName;
    // Closing never fails: a placement not stored leaves the designed one,
    core::PassOver([&] { mdlReg::SaveFormPosEx(*this, QString::number(mlngPageGridType)); });
    // column widths not stored leave the grid type's,
    core::PassOver([&] { mdlGridEx::SaveGridColWidth(grdPage, mlngPageGridType); });
    // and a tab not stored opens the first one next time.
    core::PassOver([&] {
        mdlReg::SaveRegSetting(objectName() + TabPropEx->objectName(), TabPropEx->currentIndex());
    });
}

void dlgDBStyle::closeEvent(QCloseEvent* event) {
    Form_Unload();
    QDialog::closeEvent(event);
}

// Fills the group combo, finds the group that the type mlngObjID belongs to, selects it and loads
// its types. Without a system database, or when SoftParm yields no row for the record types, it
// returns early and no type list is loaded.
void dlgDBStyle::LoadGroupList() {
    try {
        platform::db::DbGate11* sys = core::gDbSys.get();
        if (!sys)
            return;
        cmbType->clear();
        if (mstrTableList != QLatin1String("OrderList")) {
            // This edition sees the single group 7 here, and LoadTableList narrows that group
            // further to the type 7001; the two conditions belong together.
            const QString sql = core::gSoftID == 117 ? QStringLiteral("Select * From SoftParm Where SoftID=7")
                                                     : QStringLiteral("Select * From SoftParm Order By SoftID");
            const platform::db::RecordsetPtr rs = sys->OpenRs(sql);
            if (!rs || rs->Eof())
                return;
            for (; !rs->Eof(); rs->MoveNext())
                cmbType->addItem(designers::FieldText(rs->Value(QStringLiteral("Name"))),
                                 qlonglong(core::IntegerOf(rs->Value(QStringLiteral("SoftID")))));
        } else {
            for (const auto& [name, softID] : BillGroups())
                cmbType->addItem(name, qlonglong(softID));
        }
        // The table name is joined into the text because a table cannot be a bound parameter; it
        // comes from Init or InitEx, not from typed input. The ID is bound.
        const platform::db::RecordsetPtr type = sys->OpenRsParams(
            QStringLiteral("Select SoftID From ") + mstrTableList + QStringLiteral(" Where ID=?"), {qlonglong(mlngObjID)});
        const bool found = type && !type->Eof();
        // The SoftID stored with the type replaces the one the caller passed; the caller's value
        // stands only when the type has no row.
        if (found)
            mlngSoftID = core::IntegerOf(type->Value(0));
        // The edition's bill kinds carry its own SoftID, in none of the fixed
        // groups: they get a group of their own, or the bill editor's Design
        // would open on an empty list and no bill's layout could be edited.
        if (found && mstrTableList == QLatin1String("OrderList") && cmbType->findData(qlonglong(mlngSoftID)) < 0)
            cmbType->addItem(QStringLiteral("其他单据"), qlonglong(mlngSoftID));
        const int index = cmbType->findData(qlonglong(mlngSoftID));
        // Without a matching group nothing is selected, so that the combo does not show a group
        // whose types were not loaded.
        if (index < 0) {
            cmbType->setCurrentIndex(-1);
            return;
        }
        cmbType->setCurrentIndex(index);
        // Called by hand because setCurrentIndex does not raise the activated signal that normally
        // leads here.
        cmbType_Click();
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("LoadGroupList"));
    }
}

void dlgDBStyle::cmbType_Click() {
    if (cmbType->currentIndex() < 0)
        return;
    // The SoftID travels as the item's data, so the captions can change or repeat without
    // affecting the selection.
    mlngSoftID = cmbType->currentData().toLongLong();
    LoadTableList(mlngSoftID);
}

// Rebuilds the type list. In group mode the rows are the group's own type and its children and
// lngSoftID plays no part; otherwise they are the types of that SoftID. The type mlngObjID is then
// made current if it is among them.
void dlgDBStyle::LoadTableList(long lngSoftID) {
    platform::ui::WaitCursor wait;
    try {
        GridControl& grid = *grdPage;
        // Cutting the grid down to its fixed rows comes before the query, so a failed or empty
        // read shows an empty list and not the types of the group chosen before.
        grid.SetRows(grid.FixedRows());
        platform::db::DbGate11* sys = core::gDbSys.get();
        if (!sys)
            return;
        const int parentCol = grid.ColIndex(QStringLiteral("ParentID"));
        platform::db::RecordsetPtr rs;
        if (mlngGroupMode == 1) {
            rs = sys->OpenRsParams(QStringLiteral("Select * From ") + mstrTableList +
                                       QStringLiteral(" Where (GridType=? Or ParentID=?) Order By ID"),
                                   {qlonglong(mlngGroupGridType), qlonglong(mlngGroupGridType)});
            if (parentCol >= 0) {
                // Group mode shows the parent column because the outline is drawn in it; the plain
                // list hides the column again.
                grid.SetColHidden(parentCol, false);
                grid.SetOutlineCol(parentCol);
                grid.SetOutlineBar(1);
            }
        } else {
            QString sql = QStringLiteral("Select * From ") + mstrTableList + QStringLiteral(" Where SoftID=?");
            if (core::gSoftID == 117)
                sql += QStringLiteral(" And ID=7001");
            rs = sys->OpenRsParams(sql + QStringLiteral(" Order By ID"), {qlonglong(lngSoftID)});
            if (parentCol >= 0)
                grid.SetColHidden(parentCol, true);
        }
        if (!rs || rs->Eof())
            return;
        int current = -1;
        for (; !rs->Eof(); rs->MoveNext()) {
            // The old row count is the index of the new row: with one heading row, Rows() is 1,
            // the grid grows to 2 and the first type goes into row 1.
            const int row = grid.Rows();
            grid.SetRows(row + 1);
            const long id = core::IntegerOf(rs->Value(QStringLiteral("ID")));
            // The ID is kept as row data and not read back from a cell, so the handlers of this
            // grid can find the type even when the layout has no ID column.
            grid.SetRowData(row, qlonglong(id));
            for (int col = grid.FixedCols(); col < grid.Cols(); ++col) {
                const QString key = grid.ColKey(col);
                // Cells are filled by matching column keys with field names. A column without a
                // key, or with one the table lacks, stays empty and does not end the loading.
                if (!key.isEmpty() && rs->HasField(key))
                    grid.SetTextMatrix(row, col, designers::FieldText(rs->Value(key)));
            }
            const long parent = rs->HasField(QStringLiteral("ParentID"))
                                    ? long(core::LeadingNumber(designers::FieldText(rs->Value(QStringLiteral("ParentID")))))
                                    : 0;
            grid.SetIsSubtotal(row, true);
            // Two levels only: a type with ParentID 12 is indented under level 0, while one with
            // 0, or from a table without that field, stands at the top.
            grid.SetRowOutlineLevel(row, parent > 0 ? 1 : 0);
            if (id == mlngObjID)
                current = row;
        }
        // When the wanted type is not in this group, no row is chosen here and its fields are not
        // loaded.
        if (current >= 0) {
            LoadTableField(mlngObjID);
            grid.SetRow(current);
            // Scrolls only if the row lies at or below the last visible one, so a row already in
            // view does not jump to the top.
            if (current >= grid.BottomRow())
                grid.SetTopRow(current);
        }
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("LoadTableList"));
    }
}

void dlgDBStyle::grdPage_AfterRowColChange(int oldRow, int, int newRow, int) {
    // Moving sideways within a row keeps the same type, so the queries below are not repeated for
    // it.
    if (oldRow == newRow)
        return;
    // A type whose layout, fields or report files cannot be read shows what
    // was loaded; nothing is written here, so the definitions stay as stored.
    core::PassOver([&] {
        GridControl& grid = *grdPage;
        if (newRow >= grid.FixedRows() && newRow < grid.Rows()) {
            // The ID is set first because the label and both loaders below work from it. When the
            // new row is outside the data rows it keeps its value, and the lists are reloaded for
            // the type chosen before.
            mlngObjID = grid.RowData(newRow).toLongLong();
            const int tbl = grid.ColIndex(QStringLiteral("tblName"));
            mstrTblName = tbl >= 0 ? grid.TextMatrix(newRow, tbl) : QString();
            const int type = grid.ColIndex(QStringLiteral("GridType"));
            mlngGridType = type >= 0 ? long(core::LeadingNumber(grid.TextMatrix(newRow, type))) : 0;
            LoadFieldList(mlngGridType);
        }
        // Outside the group-style mode the label lies hidden under the group combo.
        lblMsg->setText(QStringLiteral("分组【") + mstrGroupName + QStringLiteral("】录入界面格式【") +
                        QString::number(mlngObjID) + QStringLiteral("】"));
        LoadTableField(mlngObjID);
        LoadDftRptList(mlngObjID);
    });
}

void dlgDBStyle::grdPage_BeforeEdit(int row, int col, bool& cancel) {
    // A cell whose rule cannot be read is edited as the grid type allows; the
    // write itself logs its own failure.
    core::PassOver([&] {
        const QString key = grdPage->ColKey(col);
        // Headings and the ID and Name columns are refused. The ID in particular is the key of the
        // Update statements here, so changing it would cut the type off from what is kept under
        // it.
        if (row < grdPage->FixedRows() || IsFixedKey(key)) {
            cancel = true;
            return;
        }
        // The three dots give the cell a button in place of a list; its click arrives in
        // grdPage_CellButtonClick, which lets the user pick the report file.
        if (key.compare(QLatin1String("RptFileName"), Qt::CaseInsensitive) == 0)
            grdPage->SetColComboList(col, QStringLiteral("..."));
    });
}

// Only notes the old text; grdPage_AfterEdit writes it. Written during validation it would be
// replaced by the typed text when the edit ends. There is one slot, so a second call replaces the
// first.
void dlgDBStyle::PutBackCell(GridControl& grid, int row, int col, const QString& text) {
    mRestore = {&grid, row, col, text};
}

// Stores a single cell as soon as it is edited. The edit is not cancelled on a refusal: the user
// is told why, and the old text is put back after the edit has ended.
void dlgDBStyle::grdPage_ValidateEdit(int row, int col, bool&) {
    GridControl& grid = *grdPage;
    // Read before the try block so that the catch below can still put it back.
    const QString before = grid.TextMatrix(row, col);
    try {
        platform::db::DbGate11* sys = core::gDbSys.get();
        if (!sys || row < grid.FixedRows())
            return;
        mlngObjID = grid.RowData(row).toLongLong();
        const QString key = grid.ColKey(col);
        // The key comes from the grid layout and may differ from the table in letter case or not
        // exist there. Only the table's own spelling goes into the statement, and an empty answer
        // refuses the edit.
        const QString column = designers::TableColumn(*sys, mstrTableList, key);
        if (column.isEmpty() || IsFixedKey(column)) {
            PutBackCell(grid, row, col, before);
            designers::TellNotStored(QStringLiteral("[") + key + QStringLiteral("]不是类型表的字段，修改没有保存！"));
            return;
        }
        const QString text = grid.EditText();
        QVariant value;
        if (IsTextKey(column)) {
            value = text;
        } else if (column.compare(QLatin1String("AutoCode"), Qt::CaseInsensitive) == 0) {
            // A check box is toggled without an editor: the new state is the
            // opposite of the one the cell still shows.
            const bool ticked = grid.EditWindow() ? ReadsAsTicked(text) : grid.CellChecked(row, col) != 1;
            // A tick is stored as 1 or 0. Toggled without an editor, a cell whose CellChecked is
            // still 1 gives 0 here.
            value = ticked ? 1 : 0;
        } else {
            // An empty text is stored as 0 and " 12 " as 12, but "12a" gives no number and is
            // refused before a statement is built.
            const std::optional<double> number = designers::TypedNumber(text);
            if (!number) {
                PutBackCell(grid, row, col, before);
                designers::TellNotStored(QStringLiteral("[") + text + QStringLiteral("]不是数字，修改没有保存！"));
                return;
            }
            value = *number;
        }
        const QString sql = QStringLiteral("Update ") + mstrTableList + QStringLiteral(" Set ") + column +
                            QStringLiteral("=? Where ID=?");
        // A failed statement does not have to throw: false is handled here with the database's own
        // reason, while exceptions go to the catch below.
        if (!sys->ExecSqlParams(sql, {value, qlonglong(mlngObjID)})) {
            const QString reason = sys->ErrorText();
            mdlFile::WriteErrorLog(this, QStringLiteral("grdPage_ValidateEdit"), sql, reason);
            PutBackCell(grid, row, col, before);
            designers::TellNotStored(QStringLiteral("修改没有保存：") + reason);
            return;
        }
        // Keeps the remembered name in step with the stored one, since Form_Unload passes it on to
        // the next opening. It changes only after the write has succeeded.
        if (column.compare(QLatin1String("tblName"), Qt::CaseInsensitive) == 0)
            mstrTblName = text;
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("grdPage_ValidateEdit"));
        PutBackCell(grid, row, col, before);
    }
}

void dlgDBStyle::grdPage_AfterEdit(int row, int col) {
    // All three parts must match, so a text noted for one cell cannot be written into another.
    if (mRestore.grid == grdPage && mRestore.row == row && mRestore.col == col)
        grdPage->SetTextMatrix(row, col, mRestore.text);
    // Cleared after a stored edit too; otherwise an old text could overwrite a later good edit of
    // the same cell.
    mRestore = {};
}

void dlgDBStyle::grdPage_CellButtonClick(int row, int col) {
    try {
        GridControl& grid = *grdPage;
        if (grid.ColKey(col).compare(QLatin1String("RptFileName"), Qt::CaseInsensitive) != 0 || !core::gDbSys)
            return;
        QString kind = QStringLiteral("tab");
        const QString chosen = mdlFile::ShowOpenDialog(QString(), kind);
        mlngObjID = grid.RowData(row).toLongLong();
        // Only the bare name is stored, without folder and last extension: "D:/rpt/Sale.v2.tab"
        // becomes "Sale.v2". An empty choice gives an empty name and leaves the type as it was.
        const QString base = QFileInfo(chosen).completeBaseName();
        if (base.isEmpty())
            return;
        const QString sql = QStringLiteral("Update ") + mstrTableList + QStringLiteral(" Set RptFileName=? Where ID=?");
        if (!core::gDbSys->ExecSqlParams(sql, {base, qlonglong(mlngObjID)})) {
            designers::TellNotStored(QStringLiteral("修改没有保存：") + core::gDbSys->ErrorText());
            return;
        }
        // The cell changes only once the name is stored, so a failed write needs no putting back.
        grid.SetTextMatrix(row, col, base);
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("grdPage_CellButtonClick"));
    }
}
