/*
 * Edits the stored column layout of one grid type: the GridDisp rows, one per column, and the row
 * height, header rows, wrapping and formula text in GridList. A caller passes its grid with Init,
 * then runs Form_Load, which fills the chooser through InitSetting and loads the definition
 * through cmbGrid_Click. Cell edits stay in grdCols and set IsChangeGrid until SaveGridSet writes
 * them in one transaction, while a new column is inserted in the database at once. ApplyGridSet
 * saves first and only then refreshes the caller's grid, the cached definition and the totals
 * grid. mlngGridType is the type being edited; mlngGridTypeOpen stays the type the window was
 * opened for.
 */
#include "dlgGridSet.h"

#include "DesignerSupport.h"

#include "controls/ControlSources.h"
#include "controls/GridFormulas.h"
#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/FormPlacement.h"
#include "core/Numbers.h"
#include "core/PassOver.h"
#include "core/SqlWorkTables.h"
#include "core/StructureVersions.h"
#include "core/mdlIndex.h"
#include "core/mdlReg.h"
#include "grid/GridDispCache.h"
#include "grid/GridTableRows.h"
#include "grid/clsGridDisp.h"
#include "grid/mdlGridExFitWidths.h"
#include "grid/mdlGridExLoad.h"
#include "grid/mdlGridExOrder.h"
#include "grid/mdlGridExSetup.h"
#include "grid/mdlGridExSupport.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/Dialogs.h"
#include "security/UserPermissions.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QToolBar>
#include <QVBoxLayout>

using platform::grid::GridControl;

namespace {

// One column of the editing grid. `layoutView` and `sortView` say in which of the two views it is
// visible; a column with both false, such as ID, stays hidden but still holds its value for the
// save. `list` is the drop-down text, empty for a cell without one.
struct ColumnSpec {
    const char* key;
    QString header;
    int width;
    int dataType;
    bool layoutView;
    bool sortView;
    QString list;
};

// Entry i of this table describes grid column i + 1, because column 0 shows the order number.
// PrepareColumns and cmbGrid_Click both count on that offset. The other methods find a column by
// its key, so entries may be reordered, but renaming a key breaks those lookups.
const std::vector<ColumnSpec>& Columns() {
    static const std::vector<ColumnSpec> columns{
        {"ID", QString(), 552, platform::grid::DataAuto, false, false, QString()},
        {"IsShow", QStringLiteral("显示"), 552, platform::grid::DataBoolean, true, true, QString()},
        {"Key", QStringLiteral("编码"), 1248, platform::grid::DataAuto, true, true, QString()},
        {"Name", QStringLiteral("名称"), 1260, platform::grid::DataAuto, false, false, QString()},
        {"Caption", QStringLiteral("显示标题"), 1680, platform::grid::DataAuto, true, true, QString()},
        {"SqlNo", QStringLiteral("排序次序"), 900, platform::grid::DataAuto, false, true, QString()},
        {"SortMode", QStringLiteral("升降序"), 864, platform::grid::DataAuto, false, true, QStringLiteral("Asc|Desc")},
        {"Width", QStringLiteral("宽度"), 852, platform::grid::DataAuto, true, false, QString()},
        {"DataType", QStringLiteral("数据类型"), 948, platform::grid::DataAuto, true, false,
         QStringLiteral("#0;自动型|#8;字符串|#5;数字型|#11;布尔型|#7;日期型")},
        {"Format", QStringLiteral("格式"), 828, platform::grid::DataAuto, true, false, QString()},
        {"EditType", QStringLiteral("编辑方式"), 1380, platform::grid::DataAuto, false, false,
         QStringLiteral("tpEdit|tpButtonEdit|tpDropDown|tpRead|tpDate|tpCheck")},
        {"Alignment", QStringLiteral("对齐方式"), 852, platform::grid::DataAuto, true, false,
         QStringLiteral("#1;左对齐|#4;居中|#7;右对齐")},
        {"SQLFlag", QStringLiteral("查询标志"), 828, platform::grid::DataBoolean, true, true, QString()}};
    return columns;
}

// Accepts True in any letter case, 1 and -1, so it reads both database values and the texts that
// BoolText puts in cells. Everything else, empty text included, counts as false.
bool IsTrueText(const QString& text) {
    const QString t = text.trimmed();
    return t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || t == QLatin1String("1") ||
           t == QLatin1String("-1");
}

// The cell text of a yes/no column; IsTrueText must go on recognising whatever is returned here.
QString BoolText(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

} // namespace

// Only builds the controls. No data is read until Form_Load, so Init can still set the grid type
// first.
dlgGridSet::dlgGridSet(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dlgGridSet"));
    setWindowTitle(QStringLiteral("表格设置"));
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    BuildWindow();
}

dlgGridSet::~dlgGridSet() = default;

// Creates the controls, prepares the empty column grid and connects the edit signals last, so that
// filling the headers cannot reach the edit handlers.
void dlgGridSet::BuildWindow() {
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    lblGrid = new QLabel(QStringLiteral("当前表格："), this);
    lblGrid->setObjectName(QStringLiteral("lblGrid"));
    cmbGrid = new QComboBox(this);
    cmbGrid->setObjectName(QStringLiteral("cmbGrid"));
    tbrTop = new QToolBar(this);
    tbrTop->setObjectName(QStringLiteral("tbrTop"));
    // The first text of each pair is the command key that tbrTop_ButtonClick compares, in lower
    // case, with its branches. A button added here needs a branch there.
    const std::vector<std::pair<const char*, QString>> buttons{
        {"Top", QStringLiteral("顶部")}, {"Up", QStringLiteral("向上")},     {"Down", QStringLiteral("向下")},
        {"Bottom", QStringLiteral("底部")}, {"Add", QStringLiteral("增加")}, {"Delete", QStringLiteral("删除")},
        {"OK", QStringLiteral("确定")},    {"Apply", QStringLiteral("应用")}, {"Cancel", QStringLiteral("取消")}};
    for (const auto& [key, caption] : buttons) {
        QAction* action = tbrTop->addAction(caption);
        action->setObjectName(QString::fromLatin1(key));
        // The key is copied into the lambda, since `buttons` is a local list that is gone by the
        // time a button is pressed.
        connect(action, &QAction::triggered, this, [this, k = QString::fromLatin1(key)] { tbrTop_ButtonClick(k); });
    }
    top->addWidget(lblGrid);
    top->addWidget(cmbGrid, 1);
    top->addWidget(tbrTop);
    layout->addLayout(top);

    grdCols = new GridControl(this);
    grdCols->setObjectName(QStringLiteral("grdCols"));
    grdCols->SetEditable(platform::grid::EditKbdMouse);
    layout->addWidget(grdCols, 1);
    PrepareColumns();

    auto* bottom = new QGridLayout;
    txtFuncList = new QPlainTextEdit(this);
    txtFuncList->setObjectName(QStringLiteral("txtFuncList"));
    txtFuncList->setFixedHeight(60);
    auto* label1 = new QLabel(QStringLiteral("执行参数等式注意用;分开"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    cmdCheck = new QPushButton(QStringLiteral("检查公式"), this);
    cmdCheck->setObjectName(QStringLiteral("cmdCheck"));
    chkShow = new QCheckBox(QStringLiteral("隐藏不显示的列"), this);
    chkShow->setObjectName(QStringLiteral("chkShow"));
    chkSqlNo = new QCheckBox(QStringLiteral("显示排序设置（次序>0才参与排序）"), this);
    chkSqlNo->setObjectName(QStringLiteral("chkSqlNo"));
    // The box stays hidden: whether the sort columns show is settled by mlShowSqlNo from Init.
    chkSqlNo->hide();
    chkWordWrap = new QCheckBox(QStringLiteral("表格宽度不够时文字自动换行"), this);
    chkWordWrap->setObjectName(QStringLiteral("chkWordWrap"));
    // 300 and 1 are what the row height and header row boxes show until a definition has been
    // loaded.
    txtRowHeigh = new QLineEdit(QStringLiteral("300"), this);
    txtRowHeigh->setObjectName(QStringLiteral("txtRowHeigh"));
    txtFixRows = new QLineEdit(QStringLiteral("1"), this);
    txtFixRows->setObjectName(QStringLiteral("txtFixRows"));
    bottom->addWidget(txtFuncList, 0, 0, 1, 6);
    bottom->addWidget(label1, 1, 0);
    bottom->addWidget(cmdCheck, 1, 1);
    bottom->addWidget(chkShow, 2, 0);
    bottom->addWidget(chkWordWrap, 2, 1);
    bottom->addWidget(new QLabel(QStringLiteral("行高"), this), 2, 2);
    bottom->addWidget(txtRowHeigh, 2, 3);
    bottom->addWidget(new QLabel(QStringLiteral("列表头行数"), this), 2, 4);
    bottom->addWidget(txtFixRows, 2, 5);
    layout->addLayout(bottom);
    resize(860, 520);

    // `activated` fires for a choice by the user and not for setCurrentIndex, which is why
    // InitSetting calls cmbGrid_Click itself.
    connect(cmbGrid, qOverload<int>(&QComboBox::activated), this, [this] { cmbGrid_Click(); });
    connect(cmdCheck, &QPushButton::clicked, this, &dlgGridSet::cmdCheck_Click);
    connect(chkShow, &QCheckBox::clicked, this, &dlgGridSet::chkShow_Click);
    // BeforeEdit and ValidateEdit hand over `cancel` by reference, so the slot has to run inside
    // the signal call. A queued slot would answer after the grid had already gone on.
    connect(grdCols, &GridControl::BeforeEdit, this, &dlgGridSet::grdCols_BeforeEdit, Qt::DirectConnection);
    connect(grdCols, &GridControl::ValidateEdit, this, &dlgGridSet::grdCols_ValidateEdit, Qt::DirectConnection);
    connect(grdCols, &GridControl::AfterEdit, this, &dlgGridSet::grdCols_AfterEdit);
}

// Lays out the header row from Columns() with no data rows. It runs once, from BuildWindow; later
// loads change only the rows and which columns are hidden.
void dlgGridSet::PrepareColumns() {
    GridControl& grid = *grdCols;
    // One more than the table has entries, for the order number in column 0.
    grid.SetCols(int(Columns().size()) + 1);
    grid.SetRows(1);
    grid.SetFixedRows(1);
    grid.SetFixedCols(1);
    grid.SetColWidth(0, 600);
    grid.SetColDataType(0, platform::grid::DataLong);
    for (size_t i = 0; i < Columns().size(); ++i) {
        const ColumnSpec& spec = Columns()[i];
        const int col = int(i) + 1;
        grid.SetColKey(col, QString::fromLatin1(spec.key));
        grid.SetTextMatrix(0, col, spec.header);
        grid.SetColWidth(col, spec.width);
        grid.SetColDataType(col, spec.dataType);
        grid.SetFixedAlignment(col, platform::grid::AlignCenterCenter);
        if (!spec.list.isEmpty())
            grid.SetColComboList(col, spec.list);
    }
    grid.SetWordWrap(true);
    grid.SetOutlineCol(grid.ColIndex(QStringLiteral("ID")));
}

// To be called before Form_Load, which reads these values. A zero `lShowSqlNo` shows the layout
// columns, any other value the sort columns. Either grid may be null: the save then reaches only
// the database, and the refresh in ApplyGridSet passes over the grid that is not there.
void dlgGridSet::Init(GridControl* Grid, long lGridType, long lShowSqlNo, GridControl* GridSum) {
    mGrid = Grid;
    mlngGridType = lGridType;
    mlngGridTypeOpen = lGridType;
    mlShowSqlNo = lShowSqlNo;
    mGridSum = GridSum;
}

// Belongs before the window is shown, because changing a window flag hides a visible widget. It
// returns true in every case; a failed load is logged in InitSetting and leaves the window empty
// or partly filled.
bool dlgGridSet::Form_Load() {
    // Opening skips what it cannot set up, silently, and still loads the
    // columns: a chooser left enabled only offers the other grid types,
    core::PassOver([&] { cmbGrid->setEnabled(mlngGridTypeOpen <= 0); });
    // missing pictures leave the buttons with their captions,
    core::PassOver([&] {
        if (const auto& pictures = controls::Sources().initToolBarImage)
            pictures(*tbrTop);
    });
    // a window not kept on top is only covered sooner,
    core::PassOver([&] { setWindowFlag(Qt::WindowStaysOnTopHint, true); });
    // an unread box state shows every column,
    core::PassOver([&] {
        // The type number is part of the setting's name, so type 12 uses "chkShow12" and each grid
        // type keeps its own box state.
        chkShow->setChecked(mdlReg::GetRegSetting(QStringLiteral("chkShow") + QString::number(mlngGridType), 0).toInt() != 0);
    });
    // and a placement not restored leaves the designed one.
    core::PassOver([&] { mdlReg::LoadFormPosEx(*this, QString::number(mlngGridType)); });
    InitSetting();
    // From here on Form_Unload has something to save; before this point it returns at once.
    mLoaded = true;
    return true;
}

// OK, Cancel and the close event all come here. mLoaded is cleared before the saving starts, so
// the placement and the box state are written once per loading, whichever path comes first and
// even if a second one follows.
void dlgGridSet::Form_Unload() {
    if (!mLoaded)
        return;
    mLoaded = false;
    core::LoggedSteps steps(this, QStringLiteral("Form_Unload"));
    // Placement and box state are separate steps, so each is attempted and logged under its own
    // failure.
    steps.Run([&] { mdlReg::SaveFormPosEx(*this, QString::number(mlngGridType)); });
    steps.Run([&] {
        mdlReg::SaveRegSetting(QStringLiteral("chkShow") + QString::number(mlngGridType), chkShow->isChecked() ? 1 : 0);
    });
}

void dlgGridSet::closeEvent(QCloseEvent* event) {
    Form_Unload();
    QDialog::closeEvent(event);
}

// Fills the chooser from GridList and loads the definition of mlngGridType. Without a
// configuration database, or when the type has no GridList row, it returns early and the column
// grid keeps only its header. Errors are logged here and do not reach Form_Load.
void dlgGridSet::InitSetting() {
    try {
        if (!core::gDbSys)
            return;
        const platform::db::RecordsetPtr rs = core::gDbSys->OpenRsParams(
            QStringLiteral("Select * From GridList Where GridType=?"), {qlonglong(mlngGridType)});
        cmbGrid->clear();
        for (; rs && !rs->Eof(); rs->MoveNext()) {
            const QString name = designers::FieldText(rs->Value(QStringLiteral("ChineseName")));
            const long type = core::IntegerOf(rs->Value(QStringLiteral("GridType")));
            setWindowTitle(QStringLiteral("列设置[") + name + QStringLiteral("][GridType=") + QString::number(mlngGridType) +
                           QLatin1Char(']'));
            // The type number is stored as the item's data, which cmbGrid_Click reads back; the
            // visible text is only for the user.
            cmbGrid->addItem(name + designers::FieldText(rs->Value(QStringLiteral("TblName"))) +
                                 QStringLiteral(" GridType=") + QString::number(type),
                             qlonglong(type));
        }
        const int index = cmbGrid->findData(qlonglong(mlngGridType));
        if (index < 0)
            return;
        cmbGrid->setCurrentIndex(index);
        // Setting the index does not raise `activated`, so the definition has to be loaded by a
        // direct call.
        cmbGrid_Click();
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("InitSetting"), QStringLiteral("ndParent"));
    }
}

// Loads the chosen type in steps that depend on each other: offer to save the old type, switch
// mlngGridType, fill the general settings, open the data table's field list, then rebuild the
// rows. An error part way is logged and leaves the rows loaded so far.
void dlgGridSet::cmbGrid_Click() {
    try {
        platform::db::DbGate11* sys = core::gDbSys.get();
        if (!sys || cmbGrid->currentIndex() < 0)
            return;
        const long chosen = cmbGrid->currentData().toLongLong();
        // This has to come before mlngGridType changes, since SaveGridSet writes under the number
        // held there. Choosing the same type again asks nothing and simply reloads it.
        if (chosen != mlngGridType && IsChangeGrid &&
            platform::ui::MsgBox(QStringLiteral("网格设置已经更改，是否保存更改？"),
                                 platform::ui::vbYesNo | platform::ui::vbQuestion) == platform::ui::vbYes)
            SaveGridSet();
        mlngGridType = chosen;
        const platform::db::RecordsetPtr list =
            sys->OpenRsParams(QStringLiteral("Select * From GridList Where GridType=?"), {qlonglong(mlngGridType)});
        // A cached definition takes precedence over the GridList row for these four settings. When
        // neither exists the boxes keep what they showed before.
        if (const clsGridDisp* cached = grid::FindGridDisp(mlngGridType)) {
            auto* disp = const_cast<clsGridDisp*>(cached);
            txtRowHeigh->setText(QString::number(disp->GetRowHeightMin()));
            chkWordWrap->setChecked(disp->GetWordWrap() != 0);
            txtFixRows->setText(QString::number(disp->GetFixRows()));
            txtFuncList->setPlainText(disp->GetFuncList());
        } else if (list && !list->Eof()) {
            txtRowHeigh->setText(designers::FieldText(list->Value(QStringLiteral("RowHeight"))));
            chkWordWrap->setChecked(core::IntegerOf(list->Value(QStringLiteral("WordWrap"))) != 0);
            txtFixRows->setText(designers::FieldText(list->Value(QStringLiteral("FixRows"))));
            txtFuncList->setPlainText(designers::FieldText(list->Value(QStringLiteral("FuncList"))));
        }
        mstrTable = list && !list->Eof() ? designers::FieldText(list->Value(QStringLiteral("TblName"))) : QString();
        // The condition 1=-1 matches no row, so the recordset carries only the table's field names
        // for IsExistField. The table name cannot be a parameter, hence the IsPlainName check
        // before it is joined into the statement. If nothing is opened, mRsFields stays null and
        // every key counts as existing.
        mRsFields.reset();
        if (!mstrTable.isEmpty() && designers::IsPlainName(mstrTable) && core::gDbAdo)
            mRsFields = core::gDbAdo->OpenRs(QStringLiteral("Select * From ") + mstrTable + QStringLiteral(" Where 1=-1"));
        const platform::db::RecordsetPtr rs = sys->OpenRsParams(
            QStringLiteral("Select * From GridDisp Where GridType=? Order By OrderNo"), {qlonglong(mlngGridType)});
        // An older configuration database has no sort directions yet; the
        // save writes them, so the column is added before anything is edited.
        if (rs && !rs->HasField(QStringLiteral("SortMode")))
            sys->ExecSql(QStringLiteral(" alter table GridDisp add SortMode varchar(50) "));
        GridControl& grid = *grdCols;
        // Drops the rows of the type shown before; the loop below appends from the first data row.
        grid.SetRows(grid.FixedRows());
        for (size_t i = 0; i < Columns().size(); ++i) {
            const ColumnSpec& spec = Columns()[i];
            // The view is picked here: with mlShowSqlNo at 0 Width shows and SortMode is hidden,
            // with any other value it is the reverse. Key, Caption, IsShow and SQLFlag show in
            // both.
            grid.SetColHidden(int(i) + 1, mlShowSqlNo == 0 ? !spec.layoutView : !spec.sortView);
        }
        for (; rs && !rs->Eof(); rs->MoveNext()) {
            const int row = grid.Rows();
            grid.SetRows(row + 1);
            // A field the recordset lacks gives empty text instead of an error. That matters when
            // SortMode has just been added above: `rs` was opened before, so this load still does
            // not have it.
            const auto text = [&](const char* field) {
                return rs->HasField(QString::fromLatin1(field)) ? designers::FieldText(rs->Value(QString::fromLatin1(field)))
                                                                : QString();
            };
            const auto put = [&](const char* key, const QString& value) {
                const int col = grid.ColIndex(QString::fromLatin1(key));
                if (col >= 0)
                    grid.SetTextMatrix(row, col, value);
            };
            put("ID", QString::number(core::LeadingInteger(text("ID"))));
            grid.SetTextMatrix(row, 0, text("OrderNo"));
            // These cells hold the bare number. For DataType and Alignment it is the code in front
            // of a drop-down entry, so 4 in Alignment belongs to "#4;居中".
            for (const char* key : {"SqlNo", "DataType", "Alignment"})
                put(key, QString::number(core::LeadingInteger(text(key))));
            for (const char* key : {"Key", "Caption", "Width", "Format", "SortMode", "EditType"})
                put(key, text(key));
            if (core::gSysVer > 1)
                put("Name", text("Name"));
            // The database stores the opposite of what the cell shows: IsHidden 1 becomes IsShow
            // False. SaveGridSet turns it round again.
            put("IsShow", BoolText(!IsTrueText(text("IsHidden"))));
            put("SQLFlag", BoolText(core::LeadingNumber(text("SQLFlag")) != 0));
            // The row also carries its GridDisp ID as row data, apart from the hidden ID cell;
            // AddGridDispRow sets the same for a new row.
            grid.SetRowData(row, qlonglong(core::LeadingInteger(text("ID"))));
            // A caption with a line break needs a taller row to show its second line.
            if (text("Caption").contains(QLatin1Char('\r')))
                grid.SetRowHeight(row, 600);
            grid.SetIsSubtotal(row, true);
            grid.SetRowOutlineLevel(row, 0);
        }
        mdlGridEx::WidenColsToRows(grid);
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("cmbGrid_Click"), QStringLiteral("ndParent"));
    }
}

// Reads a cell by column key; an unknown key gives empty text, which the save then treats like an
// empty cell.
QString dlgGridSet::Cell(int row, const char* key) const {
    const int col = grdCols->ColIndex(QString::fromLatin1(key));
    return col >= 0 ? grdCols->TextMatrix(row, col) : QString();
}

// Only the listed keys can be edited. ID and Name are left out, and the fixed rows are refused
// whatever the column. A new editable column has to be added to this list as well as to Columns().
void dlgGridSet::grdCols_BeforeEdit(int row, int col, bool& cancel) {
    static const QStringList editable{QStringLiteral("Key"),     QStringLiteral("IsShow"),   QStringLiteral("Caption"),
                                      QStringLiteral("Format"),  QStringLiteral("Width"),    QStringLiteral("SqlNo"),
                                      QStringLiteral("SQLFlag"), QStringLiteral("SortMode"), QStringLiteral("DataType"),
                                      QStringLiteral("Alignment"), QStringLiteral("EditType")};
    if (row < grdCols->FixedRows() || !editable.contains(grdCols->ColKey(col), Qt::CaseInsensitive))
        cancel = true;
}

// Refuses a value without using `cancel`: the grid takes the text, the old text is remembered in
// mRestore, and grdCols_AfterEdit puts it back. This way the user is not held in the cell.
void dlgGridSet::grdCols_ValidateEdit(int row, int col, bool&) {
    // Set for a refused edit too, so the next save writes the column rows even if nothing was
    // really altered.
    IsChangeGrid = true;
    const QString key = grdCols->ColKey(col);
    // The cell still holds its old text here, while the new one is in EditText(); this is the last
    // chance to keep the old value.
    const QString before = grdCols->TextMatrix(row, col);
    if (key == QLatin1String("SQLFlag") && !mdlSystem::IsAdministrator()) {
        mRestore = {row, col, before};
        platform::ui::MsgBox(QStringLiteral("只有管理员权限才能设置查询标志！"), platform::ui::vbExclamation);
        return;
    }
    if ((key == QLatin1String("Width") || key == QLatin1String("SqlNo")) &&
        !designers::TypedNumber(grdCols->EditText())) {
        mRestore = {row, col, before};
        designers::TellNotStored(QStringLiteral("[") + grdCols->EditText() + QStringLiteral("]不是数字！"));
    }
}

// Second half of a refusal: restores the old text if this is the cell that was refused. The memory
// is cleared after every edit, so an old refusal cannot overwrite a later, valid entry in the same
// cell.
void dlgGridSet::grdCols_AfterEdit(int row, int col) {
    if (mRestore.row == row && mRestore.col == col)
        grdCols->SetTextMatrix(row, col, mRestore.text);
    mRestore = {};
}

// Hides or shows the rows whose IsShow is not true; rows that are shown columns are not touched.
// An empty cell is first filled with False. The rule is applied at the click, so a cell changed to
// False afterwards stays in view until the box is clicked again.
void dlgGridSet::chkShow_Click() {
    GridControl& grid = *grdCols;
    const int col = grid.ColIndex(QStringLiteral("IsShow"));
    if (col < 0)
        return;
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        if (grid.TextMatrix(row, col).isEmpty())
            grid.SetTextMatrix(row, col, BoolText(false));
        if (!IsTrueText(grid.TextMatrix(row, col)))
            grid.SetRowHidden(row, chkShow->isChecked());
    }
}

// Runs the command of a toolbar key, in any letter case; an unknown key does nothing. Add inserts
// its row in the database straight away, while edited cells wait for ok or apply. Cancel therefore
// drops the cell edits but does not take back an added column.
void dlgGridSet::tbrTop_ButtonClick(const QString& key) {
    const QString k = key.toLower();
    platform::db::DbGate11* sys = core::gDbSys.get();
    if (!sys)
        return;
    // A row command that fails leaves the rows as the database holds them
    // (the moves and the delete log their own failures) and a failed save
    // has told the user; the window stays open either way.
    core::PassOver([&] {
        if (k == QLatin1String("top"))
            mdlGridEx::ProcGridMove(*grdCols, 4, true, *sys, QStringLiteral("GridDisp"));
        else if (k == QLatin1String("up"))
            mdlGridEx::ProcGridMove(*grdCols, 2, true, *sys, QStringLiteral("GridDisp"));
        else if (k == QLatin1String("down"))
            mdlGridEx::ProcGridMove(*grdCols, 3, true, *sys, QStringLiteral("GridDisp"));
        else if (k == QLatin1String("bottom"))
            mdlGridEx::ProcGridMove(*grdCols, 5, true, *sys, QStringLiteral("GridDisp"));
        else if (k == QLatin1String("add"))
            AddGridDispRow();
        else if (k == QLatin1String("delete"))
            DeleteGridDispRows();
        else if (k == QLatin1String("ok")) {
            // A failed save keeps the window open with the session's edits.
            if (!ApplyGridSet())
                return;
            // Placement and box state are saved while the window still stands; any later close
            // finds mLoaded cleared and writes nothing.
            Form_Unload();
            accept();
        } else if (k == QLatin1String("apply"))
            ApplyGridSet();
        else if (k == QLatin1String("cancel"))
            CancelGridSet();
    });
}

// Inserts a column definition in the database first and shows it in the grid only when that
// worked. Returns the new grid row, or 0 on failure, which cannot be mistaken for a data row
// because row 0 is the header. The caller must have checked that core::gDbSys is set.
int dlgGridSet::AddGridDispRow() {
    platform::db::DbGate11& sys = *core::gDbSys;
    GridControl& grid = *grdCols;
    const std::optional<int> id = mdlIndex::GetNewID(&sys, QStringLiteral("GridDisp"));
    if (!id)
        return 0;
    // The new column goes below the current row. With one header row and row 3 current, it is
    // stored with OrderNo 4, placed in grid row 4 and numbered 4 - 1 + 1 = 4.
    const int current = grid.Row();
    // A key of its own, so the new row never collides with another column.
    const QString key = QStringLiteral("NewCol") + QString::number(*id);
    // A new column starts hidden (IsHidden 1), left-aligned (1 in the Alignment list) and 1000
    // wide, so it does not appear in the grid until someone ticks IsShow. Key stands in brackets
    // because it is a reserved word in SQL.
    if (!sys.ExecSqlParams(QStringLiteral("Insert Into GridDisp (ID, OrderNo, Width, Alignment, GridType, [Key], IsHidden) "
                                          "Values (?, ?, ?, ?, ?, ?, ?)"),
                           {*id, current + 1, 1000, 1, qlonglong(mlngGridType), key, 1})) {
        designers::TellNotStored(QStringLiteral("不能增加列：") + sys.ErrorText());
        return 0;
    }
    int row;
    if (grid.Rows() > grid.FixedRows() && current >= grid.FixedRows()) {
        row = current + 1;
        grid.AddItem(QString(), row);
    } else {
        // With no data rows, or with the header current, the column becomes the first one.
        row = grid.FixedRows();
        grid.AddItem(QString(), row);
    }
    grid.SetIsSubtotal(row, true);
    grid.SetRowOutlineLevel(row, 0);
    const auto put = [&](const char* k, const QString& value) {
        const int col = grid.ColIndex(QString::fromLatin1(k));
        if (col >= 0)
            grid.SetTextMatrix(row, col, value);
    };
    put("IsShow", BoolText(false));
    put("SQLFlag", BoolText(false));
    const platform::db::RecordsetPtr rs = sys.OpenRsParams(QStringLiteral("Select * From GridDisp Where ID=?"), {*id});
    if (rs && !rs->Eof())
        // The row is stored already; a cell the new row cannot show stays
        // empty until the columns are loaded again.
        core::PassOver([&] { mdlGridEx::RefreshGridRowByRs(&grid, *rs, row); });
    // Set a second time so that the refresh has no say in these two. IsShow has no field of its
    // own in GridDisp, which stores IsHidden instead.
    put("IsShow", BoolText(false));
    put("SQLFlag", BoolText(false));
    grid.SetRowData(row, *id);
    grid.SetTextMatrix(row, 0, QString::number(row - grid.FixedRows() + 1));
    // Making the new row current lets a repeated Add place the next column beneath it.
    grid.SetRow(row);
    return row;
}

// Checks the whole selection before anything is deleted: one protected key among the selected rows
// refuses them all, so no partial delete can happen. Header rows in the selection are skipped by
// the check.
void dlgGridSet::DeleteGridDispRows() {
    GridControl& grid = *grdCols;
    const int keyCol = grid.ColIndex(QStringLiteral("Key"));
    for (int i = 0; i < grid.SelectedRows(); ++i) {
        const int row = grid.SelectedRow(i);
        if (row >= grid.FixedRows() && IsProtectedKey(grid.TextMatrix(row, keyCol))) {
            platform::ui::MsgBox(QStringLiteral(" ID GroupID OrderN Code Name等字段为系统字段，不允许删除，如果不想显示这些字段可以隐藏，"
                                                "因为删除可能会导致意外的错误！"),
                                 platform::ui::vbExclamation);
            return;
        }
    }
    mdlGridEx::GridDelFromDB(grid, core::gDbSys.get(), QStringLiteral("GridDisp"), true, false, 0);
}

// Spaces around the key and its letter case are ignored, so " OrderNo " is protected as well.
// Entries in the list must be in lower case to match.
bool dlgGridSet::IsProtectedKey(const QString& key) {
    static const QStringList keys{QStringLiteral("id"),   QStringLiteral("groupid"), QStringLiteral("orderno"),
                                  QStringLiteral("code"), QStringLiteral("name"),    QStringLiteral("seqno")};
    return keys.contains(key.trimmed().toLower());
}

// Keys that may be absent from the data table without the user being told. SaveGridSet still marks
// such a column with DBNotExist; only the message leaves it out. Unlike IsProtectedKey,
// surrounding spaces are not trimmed.
bool dlgGridSet::IsExemptKey(const QString& key) {
    static const QStringList keys{
        QStringLiteral("groupname"), QStringLiteral("sumcost"),  QStringLiteral("sumhk"),   QStringLiteral("fzunit"),
        QStringLiteral("uamount1"),  QStringLiteral("uamount2"), QStringLiteral("ubamount"), QStringLiteral("uprice1"),
        QStringLiteral("uprice2"),   QStringLiteral("pihao"),    QStringLiteral("sumlr"),   QStringLiteral("sumlrrate"),
        QStringLiteral("pwdex"),     QStringLiteral("age"),      QStringLiteral("objcode"), QStringLiteral("objname"),
        QStringLiteral("perjs")};
    return keys.contains(key.toLower());
}

// Without a field list nothing can be judged, so the answer is yes and no column is marked as
// missing. The key groupname passes in any letter case even when the table has no such field.
bool dlgGridSet::IsExistField(const QString& sField, const platform::db::Recordset* rs) const {
    if (!rs)
        return true;
    if (sField.toLower() == QLatin1String("groupname"))
        return true;
    return rs->HasField(sField);
}

// Writes the general settings and, if a cell was edited, the column rows, all or nothing. Returns
// true only after the commit; the calling grid is touched after that point and not before.
bool dlgGridSet::SaveGridSet() {
    platform::db::DbGate11* sys = core::gDbSys.get();
    if (!sys)
        return false;
    // At least one header row is kept; 0, a negative number or text without a number becomes 1,
    // and the box shows the corrected value.
    if (core::LeadingNumber(txtFixRows->text()) < 1)
        txtFixRows->setText(QStringLiteral("1"));
    const double rowHeight = core::LeadingNumber(txtRowHeigh->text());
    const double fixRows = core::LeadingNumber(txtFixRows->text());
    GridControl& grid = *grdCols;

    // The rows to write, a repeated key (letter case ignored) left out.
    struct RowValues {
        // `orderNo` is the row's place in the grid counted from 1, and it doubles as the way back
        // to the row when the values are read below.
        long id;
        int orderNo;
        QString key;
    };
    std::vector<RowValues> rows;
    QStringList missing;
    if (IsChangeGrid) {
        QSet<QString> seen;
        for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
            const QString key = Cell(row, "Key");
            // A repeat is reported and skipped, so its stored definition stays as it was. Two
            // empty keys also count as a repeat. The skipped row still uses up its number: for the
            // keys A, B, a, C the written OrderNo values are 1, 2 and 4.
            if (seen.contains(key.toLower())) {
                platform::ui::MsgBox(QStringLiteral("编码【") + key +
                                         QStringLiteral("】已经存在！重复编码将不能保持，请更改重复的编码使其唯一"),
                                     platform::ui::vbExclamation);
                continue;
            }
            seen.insert(key.toLower());
            rows.push_back({core::LeadingInteger(Cell(row, "ID")), row - grid.FixedRows() + 1, key});
        }
    }
    // The rows were collected, and the messages about repeated keys answered, before this point,
    // so the transaction does not stay open while a message box waits.
    if (!sys->BeginTrans())
        return false;
    bool ok = sys->ExecSqlParams(
        QStringLiteral("Update GridList Set RowHeight=?, FixRows=?, WordWrap=?, FuncList=? Where GridType=?"),
        {rowHeight, fixRows, chkWordWrap->isChecked() ? 1 : 0, txtFuncList->toPlainText(), qlonglong(mlngGridType)});
    // Keys are unique within a grid type: the written rows give theirs up
    // first, so that two columns may swap their keys in one save.
    for (const RowValues& r : rows)
        if (ok)
            ok = sys->ExecSqlParams(QStringLiteral("Update GridDisp Set [Key]=NULL Where ID=?"), {qlonglong(r.id)});
    for (const RowValues& r : rows) {
        if (!ok)
            break;
        // Undoes the numbering above: with one header row, orderNo 4 is grid row 1 + 4 - 1 = 4. It
        // holds only because skipped rows were counted too.
        const int row = grid.FixedRows() + r.orderNo - 1;
        // A column without a field in the data table is marked and still saved; the key is
        // collected for the message after the commit.
        if (!IsExistField(r.key, mRsFields.get())) {
            ok = sys->ExecSqlParams(QStringLiteral("Update GridDisp Set DBNotExist=1 Where ID=?"), {qlonglong(r.id)});
            if (!mstrTable.isEmpty() && !IsExemptKey(r.key))
                missing << r.key;
        }
        // The order must follow the question marks of the statement below, with the ID last for
        // its Where. IsShow is turned back into IsHidden here.
        const QVariantList values{r.key,
                                  IsTrueText(Cell(row, "IsShow")) ? 0 : 1,
                                  Cell(row, "Caption"),
                                  Cell(row, "Format"),
                                  r.orderNo,
                                  core::LeadingNumber(Cell(row, "Width")),
                                  core::LeadingInteger(Cell(row, "Alignment")),
                                  core::LeadingInteger(Cell(row, "DataType")),
                                  core::LeadingNumber(Cell(row, "SqlNo")),
                                  IsTrueText(Cell(row, "SQLFlag")) ? 1 : 0,
                                  Cell(row, "SortMode"),
                                  Cell(row, "EditType"),
                                  qlonglong(r.id)};
        // `ok &&` comes first so that a failed DBNotExist update is not covered by a later
        // success.
        ok = ok && sys->ExecSqlParams(
                       QStringLiteral("Update GridDisp Set [Key]=?, IsHidden=?, Caption=?, Format=?, OrderNo=?, Width=?, "
                                      "Alignment=?, DataType=?, SqlNo=?, SQLFlag=?, SortMode=?, EditType=? Where ID=?"),
                       values);
    }
    if (!ok || !sys->CommitTrans()) {
        // The error text is read before the rollback, which could otherwise replace it with its
        // own state.
        const QString reason = sys->ErrorText();
        sys->RollbackTrans();
        mdlFile::WriteErrorLog(this, QStringLiteral("SaveGridSet"), QString::number(mlngGridType), reason);
        platform::ui::MsgBox(QStringLiteral("表格设置没有保存：") + reason, platform::ui::vbExclamation);
        return false;
    }
    if (mGrid) {
        // A height under 270 shows as 300 in the calling grid, while the typed value is what was
        // stored: 250 gives 300, 280 stays 280.
        mGrid->SetRowHeightMin(rowHeight < 270 ? 300 : int(rowHeight));
        mGrid->SetWordWrap(chkWordWrap->isChecked());
        if (fixRows > mGrid->Rows())
            mGrid->SetRows(mGrid->Rows() + 1);
        // The stored fixed rows apply when the calling grid is laid out anew.
        core::PassOver([&] { mGrid->SetFixedRows(int(fixRows)); });
    }
    // This comes after the commit and does not change the result: the settings are already stored
    // when the user reads it.
    if (!missing.isEmpty())
        platform::ui::MsgBox(QStringLiteral("[") + missing.join(QLatin1Char(',')) +
                                 QStringLiteral("]等字段在数据库中不存在,可能无法起作用，该提示对系统正常使用毫无影响！"),
                             platform::ui::vbInformation);
    return true;
}

bool dlgGridSet::ApplyGridSet() {
    // Nothing of an unsaved session reaches the grids or the cached
    // definition: they would show what the database does not hold.
    if (!SaveGridSet())
        return false;
    // The definition is stored by now: a grid or cache not re-laid out here
    // shows the saved columns the next time it is opened,
    core::PassOver([&] {
        // With a calling grid the reload covers this step. Without one, the old cached definition
        // is dropped and a new one built, so the next opening does not start from outdated
        // columns. If CreatePage fails, nothing is cached.
        if (mGrid) {
            mdlGridEx::ReloadGridDisp(*mGrid, mlngGridTypeOpen, mlngMsgID);
        } else {
            grid::DropGridDisp(mlngGridTypeOpen);
            auto disp = std::make_unique<clsGridDisp>();
            if (disp->CreatePage(mlngGridTypeOpen))
                grid::CacheGridDisp(mlngGridTypeOpen, std::move(disp));
        }
    });
    // a formula list not cached is read from the definition next time,
    core::PassOver([&] {
        if (clsGridDisp* cached = grid::FindGridDisp(mlngGridTypeOpen))
            cached->SetFuncList(txtFuncList->toPlainText());
    });
    // and a totals grid not re-laid out keeps its old columns until then.
    core::PassOver([&] {
        if (mGridSum)
            mdlGridEx::InitGridByType(*mGridSum, mlngGridTypeOpen, false, 0);
    });
    // 1 stands for a stored and applied definition. A later Cancel in the same session overwrites
    // it with 2, although what was applied stays stored.
    ModalResult = 1;
    return true;
}

// Closes without asking about unsaved edits. ModalResult is set before reject(), because a modal
// caller goes on as soon as the dialog ends.
void dlgGridSet::CancelGridSet() {
    ModalResult = 2;
    Form_Unload();
    reject();
}

// Checks the formula text as it stands in the box, so it can be tried before it is saved.
void dlgGridSet::cmdCheck_Click() {
    core::LoggedSteps(this, QStringLiteral("cmdCheck_Click")).Run([&] {
        mdlControl::CheckGridFunc(mstrTable, -1, mlngGridType, txtFuncList->toPlainText());
    });
}

// The column type and default for an `alter table` statement. Each text starts with a space
// because it follows the field name directly: 200 with a field Memo1 gives "Memo1 varchar(100)".
// An unlisted code returns empty text, on which RsFieldAdd adds nothing.
QString dlgGridSet::FieldTypeText(long aType) {
    switch (aType) {
    case 3:
        return QStringLiteral(" int Default(0)");
    case 7:
    case 133:
    case 134:
        return QStringLiteral(" datetime DEFAULT (date())");
    case 14:
        return QStringLiteral(" float Default(0)");
    case 200:
        return QStringLiteral(" varchar(100)");
    default:
        return QString();
    }
}

// Adds a column to a data table. The result is 0 whether or not the column was added, so a caller
// cannot tell from it. Entries of `closed` must be in lower case, since the table name is lowered
// before the comparison.
long dlgGridSet::RsFieldAdd(const QString& sField, long aType, const QString& strTable) {
    static const QStringList closed{QStringLiteral("jxc_iock"),   QStringLiteral("jxc_order"),
                                    QStringLiteral("jxc_ordercjb"), QStringLiteral("jxc_iockcjb"),
                                    QStringLiteral("jxc_sfb"),    QStringLiteral("jxc_sfdetail"),
                                    QStringLiteral("hotel_bkkd"), QStringLiteral("hotel_order")};
    // A column the table cannot take leaves the definition pointing at a
    // field the save reports as missing; nothing else is changed.
    core::PassOver([&] {
        if (mstrTable.isEmpty() || closed.contains(mstrTable.toLower()) || sField.toLower() == QLatin1String("groupname"))
            return;
        const QString type = FieldTypeText(aType);
        // Field and table names cannot be passed as parameters, so only plain names may be joined
        // into the statement.
        if (type.isEmpty() || !designers::IsPlainName(sField) || !designers::IsPlainName(strTable) || !core::gDbAdo)
            return;
        QString sql = QStringLiteral("alter table ") + strTable + QStringLiteral(" add ") + sField + type;
        // FieldTypeText knows one wording for each type; for DBType 1 the finished statement is
        // converted before it runs.
        if (core::gDbAdo->DBType == 1)
            mdlSystem::ConvertSqlForServer(sql);
        core::gDbAdo->ExecSql(sql, 600);
    });
    return 0;
}

// Dropping the column also removes the data in it for every row. As in RsFieldAdd, 0 is returned
// in every case, and both names must be plain because they become part of the statement.
long dlgGridSet::RsFeildDelete(const QString& sField, const QString& strTable) {
    // A column that cannot be dropped stays in the table, unused.
    core::PassOver([&] {
        if (mstrTable.isEmpty() || !designers::IsPlainName(sField) || !designers::IsPlainName(strTable) || !core::gDbAdo)
            return;
        core::gDbAdo->ExecSql(QStringLiteral("alter table ") + strTable + QStringLiteral(" drop column  ") + sField +
                                  QStringLiteral(" "),
                              600);
    });
    return 0;
}
