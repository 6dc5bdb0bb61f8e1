// The source-bill picker's set-up, its condition fieldSlots, the listing of the
// source bills and the lines of the current one.
#include "HeaderSort.h"
#include "dlgRelOrder.h"

#include "controls/ComboLists.h"
#include "core/Clock.h"
#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/FormPlacement.h"
#include "core/Numbers.h"
#include "core/RunGlobals.h"
#include "core/StructureVersions.h"
#include "core/UserOptions.h"
#include "grid/clsGridDisp.h"
#include "grid/mdlGridExLoad.h"
#include "grid/mdlGridExSetup.h"
#include "lists/LoadCmbList.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/Dialogs.h"
#include "security/UserPermissions.h"
#include "startup/AccountSetParameters.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

using platform::grid::GridControl;
using namespace billbrowser;

// Only builds the controls. What gets listed depends on the fields set by Init, InitEx or InitRel,
// so one of these has to run before Form_Load.
dlgRelOrder::dlgRelOrder(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dlgRelOrder"));
    setWindowTitle(QStringLiteral("相关订单"));
    BuildControls();
}

dlgRelOrder::~dlgRelOrder() = default;

// Sets the parties, the calling bill's type and the grid type, with BillDate as the date column.
// The source type and source table are left as they are. A null frmP is accepted: the insert
// methods then do nothing.
void dlgRelOrder::Init(const QString& sVender, const QString& sCustromer, long lngOrderType, long lngRelGridType,
                       shell::SourceLineReceiver* frmP) {
    mfrmP = frmP;
    mstrVender = sVender;
    mstrCustomer = sCustromer;
    mlngOrderType = lngOrderType;
    mlngRelGridType = lngRelGridType;
    mstrDateCode = QStringLiteral("BillDate");
}

// Init without vender or customer, plus the type of the source bills.
void dlgRelOrder::InitEx(long lngOrderType, long lngRelOrderType, long lngRelGridType,
                         shell::SourceLineReceiver* frmP) {
    Init(QString(), QString(), lngOrderType, lngRelGridType, frmP);
    mlngRelOrderType = lngRelOrderType;
}

// For a source named by its table and date column instead of a bill type. Both type fields become
// -1, the value CmdBars_Execute tests to hand over the whole grid.
void dlgRelOrder::InitRel(const QString& strTableRel, const QString& strDateCode, long lngRelGridType,
                          shell::SourceLineReceiver* frmP) {
    mfrmP = frmP;
    mlngRelGridType = lngRelGridType;
    mstrTableRel = strTableRel;
    mstrDateCode = strDateCode;
    mlngOrderType = mlngRelOrderType = -1;
}

// Takes effect with the next LoadRelOrders, which may itself replace the value.
void dlgRelOrder::SetRelOrderType(long lngRelOrderType) { mlngRelOrderType = lngRelOrderType; }

// Builds the window from top to bottom: date and user bar, condition slots, a splitter with the
// bills above their lines, and the toolbar. The signals are connected last, once the widgets they
// use exist.
void dlgRelOrder::BuildControls() {
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("frameSql"));
    auto* barLayout = new QHBoxLayout(bar);
    mDtpStart = new QDateEdit(bar);
    mDtpStart->setObjectName(QStringLiteral("dtpStart"));
    mDtpStart->setCalendarPopup(true);
    mDtpStart->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    mDtpEnd = new QDateEdit(bar);
    mDtpEnd->setObjectName(QStringLiteral("dtpEnd"));
    mDtpEnd->setCalendarPopup(true);
    mDtpEnd->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    mCmbUserID = new QComboBox(bar);
    mCmbUserID->setObjectName(QStringLiteral("cmbUserID"));
    mCmbUserID->setEditable(true);
    barLayout->addWidget(new QLabel(QStringLiteral("起始日期"), bar));
    barLayout->addWidget(mDtpStart);
    barLayout->addWidget(new QLabel(QStringLiteral("终止日期"), bar));
    barLayout->addWidget(mDtpEnd);
    barLayout->addWidget(new QLabel(QStringLiteral("制单员"), bar));
    barLayout->addWidget(mCmbUserID);
    layout->addWidget(bar);

    auto* conditions = new QWidget(this);
    conditions->setObjectName(QStringLiteral("frameSQLCon"));
    auto* grid = new QGridLayout(conditions);
    mChkSqlLike = new QCheckBox(QStringLiteral("模糊查询"), conditions);
    mChkSqlLike->setObjectName(QStringLiteral("chkSqlLike"));
    grid->addWidget(mChkSqlLike, 0, 0);
    for (int i = 0; i < kSlots; ++i) {
        // Two slots share a row and each takes three columns for label, box and button, below the
        // check box in row 0. Slot 3 lands in row 2, columns 3 to 5.
        const int row = 1 + i / 2;
        const int col = (i % 2) * 3;
        mLblField[size_t(i)] = new QLabel(QStringLiteral("查询条件"), conditions);
        mCmbField[size_t(i)] = new QComboBox(conditions);
        mCmbField[size_t(i)]->setObjectName(QStringLiteral("cmbField%1").arg(i));
        mCmbField[size_t(i)]->setEditable(true);
        mCmdField[size_t(i)] = new QPushButton(QStringLiteral("..."), conditions);
        grid->addWidget(mLblField[size_t(i)], row, col);
        grid->addWidget(mCmbField[size_t(i)], row, col + 1);
        grid->addWidget(mCmdField[size_t(i)], row, col + 2);
        // Slots start hidden; InitSqlFields shows those it fills, and GetSqlFieldCondition reports
        // the hidden state of each box along with its text.
        mLblField[size_t(i)]->setVisible(false);
        mCmbField[size_t(i)]->setVisible(false);
        mCmdField[size_t(i)]->setVisible(false);
    }
    layout->addWidget(conditions);

    auto* split = new QSplitter(Qt::Vertical, this);
    mGrdPage = new GridControl(split);
    mGrdPage->setObjectName(QStringLiteral("grdPage"));
    billbrowser::SortByCaptionClick(*mGrdPage);
    mElcProp = new QWidget(split);
    mElcProp->setObjectName(QStringLiteral("elcProp"));
    auto* propLayout = new QVBoxLayout(mElcProp);
    propLayout->setContentsMargins(0, 0, 0, 0);
    mGrdProp = new GridControl(mElcProp);
    mGrdProp->setObjectName(QStringLiteral("grdProp"));
    propLayout->addWidget(mGrdProp);
    layout->addWidget(split, 1);

    mTbrPropEx = new QToolBar(this);
    mTbrPropEx->setObjectName(QStringLiteral("tbrPropEx"));
    // The key becomes the action's object name and the argument of tbrPropEx_ButtonClick; the
    // lambda copies it because the loop variable is gone by the time of a click.
    for (const auto& [key, caption] : {std::pair{"Insert", "确定"}, std::pair{"Close", "取消"}, std::pair{"Find", "查看"}}) {
        QAction* action = mTbrPropEx->addAction(QString::fromUtf8(caption));
        const QString name = QString::fromLatin1(key);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, [this, name] { tbrPropEx_ButtonClick(name); });
    }
    layout->addWidget(mTbrPropEx);

    connect(mChkSqlLike, &QCheckBox::toggled, this, [this](bool on) { mlngSqlLike = on ? 1 : 0; });
    connect(mGrdPage, &GridControl::DblClick, this, [this] { ProcInsert(); });
    connect(mGrdProp, &GridControl::DblClick, this, [this] { ProcInsertMtl(); });
    // Moving between columns of one row keeps the same bill, so the lines are queried again only
    // when the row changes.
    connect(mGrdPage, &GridControl::AfterRowColChange, this, [this](int oldRow, int, int newRow, int) {
        if (oldRow != newRow)
            LoadProp();
    });
    // Gives either grid a right-click menu of one insert entry and one column entry. The inner
    // lambda copies the entries and the caption, since popup's arguments are gone when the mouse
    // is pressed; both choices end in CmdBars_Execute.
    auto popup = [this](GridControl* grid, RelOrderEntry first, const QString& firstCaption, RelOrderEntry second) {
        connect(grid, &GridControl::MouseDown, this, [this, first, firstCaption, second](int button, int, int, int) {
            if (button != 2)
                return;
            QMenu menu(this);
            menu.addAction(firstCaption, this, [this, first] { CmdBars_Execute(first); });
            menu.addSeparator();
            menu.addAction(QStringLiteral("显示隐藏列"), this, [this, second] { CmdBars_Execute(second); });
            menu.exec(QCursor::pos());
        });
    };
    popup(mGrdPage, RelOrderEntry::InsertBills, QStringLiteral("插入订单"), RelOrderEntry::ListColumns);
    popup(mGrdProp, RelOrderEntry::InsertLines, QStringLiteral("插入引用"), RelOrderEntry::LineColumns);
    resize(860, 600);
}

// Prepares the condition slots, restores the window position, sets the default filter values and
// shows the first listing. The slots depend on mlngRelGridType, so the type must already be set.
void dlgRelOrder::Form_Load() {
    mChkSqlLike->setChecked(mlngSqlLike == 1);
    InitSqlFields(mlngRelGridType);
    // A position that cannot be restored must not keep the picker from opening, so the failure is
    // ignored.
    try {
        mdlReg::LoadFormPos(*this, false);
    } catch (...) {
    }
    mDtpStart->setDate(core::Today().addDays(-30));
    mDtpEnd->setDate(core::Today());
    // Cleared before the listing, because LoadRelOrders passes this box's text into the statement.
    mCmbUserID->setEditText(QString());
    // The first listing gets an empty condition; the dates set above count only once the user
    // presses Find, which goes through GetSqlCondition.
    LoadRelOrders({});
    // Comes last and may fail quietly: the box is editable, so a name can still be typed without
    // the list.
    try {
        QString noKey;
        if (core::gDbAdo)
            mdlControl::LoadComboListBySql(mCmbUserID, core::gDbAdo.get(),
                                         QStringLiteral("Select * From Sys_Users Where ParentID<>0 Order By OrderNo"),
                                         QStringLiteral("Name"), noKey, false);
    } catch (...) {
    }
}

// Assigns the columns whose SQLFlag is 1 to the condition slots, in the order of the grid
// definition. Columns beyond kSlots get no slot, and a grid type of 0 leaves the slots untouched.
void dlgRelOrder::InitSqlFields(long gridType) {
    if (gridType == 0)
        return;
    // Hidden first, so that a definition with fewer columns, or one that cannot be created, leaves
    // no slots of an earlier grid type on screen.
    for (int i = 0; i < kSlots; ++i) {
        mLblField[size_t(i)]->setVisible(false);
        mCmbField[size_t(i)]->setVisible(false);
        mCmdField[size_t(i)]->setVisible(false);
    }
    try {
        clsGridDisp definition;
        if (!definition.CreatePage(gridType))
            return;
        QString groupTable;
        int slot = 0;
        for (const auto& column : definition) {
            if (column->SQLFlag != 1)
                continue;
            if (slot >= kSlots)
                break;
            QComboBox* box = mCmbField[size_t(slot)];
            mLblField[size_t(slot)]->setText(column->Caption);
            mLblField[size_t(slot)]->setVisible(true);
            box->setVisible(true);
            box->clear();
            box->addItem(QStringLiteral("所有"));
            // Decided once, by the first flagged column, for any groupid column that follows.
            // Later tests win over earlier ones: a first caption with 客户 gives Pub_CusGroup, but
            // one holding both 客户 and 商品 ends with Pub_CJGroup.
            if (groupTable.isEmpty()) {
                groupTable = QStringLiteral("Pub_CJGroup");
                if (column->Caption.contains(QStringLiteral("客户")))
                    groupTable = QStringLiteral("Pub_CusGroup");
                if (column->Caption.contains(QStringLiteral("供应商")))
                    groupTable = QStringLiteral("Pub_VenGroup");
                if (column->Caption.contains(QStringLiteral("商品")))
                    groupTable = QStringLiteral("Pub_CJGroup");
            }
            const QString lower = column->Key.toLower();
            // Groups show their name but carry their ID as item data, which GetSqlFieldCondition
            // picks up again from the chosen text.
            if (lower == QLatin1String("groupid")) {
                if (core::gDbAdo)
                    if (auto rs = core::gDbAdo->OpenRs(QStringLiteral("Select * From ") + groupTable +
                                                       QStringLiteral(" Order By OrderNo")))
                        for (; !rs->Eof(); rs->MoveNext())
                            box->addItem(rs->Value(QStringLiteral("Name")).toString(), rs->Value(QStringLiteral("ID")));
            } else {
                // A list that fails to load costs only its choices; the slot stays and takes typed
                // text.
                try {
                    mdlSystem::LoadCmbList(box, column->Key, false, 0);
                } catch (...) {
                }
            }
            box->setCurrentIndex(0);
            // Ties the box to its column: GetSqlFieldCondition reads this property back to know
            // which field the text belongs to.
            box->setProperty("key", column->Key);
            mCmdField[size_t(slot)]->setVisible(lower == QLatin1String("clcode") || lower == QLatin1String("clname") ||
                                                lower == QLatin1String("vender") || lower == QLatin1String("customer"));
            ++slot;
        }
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("InitSqlFields"));
    }
}

// Chooses the source, sets up the list grid, builds and runs the statement, then shows the lines
// of the first bill. What the statement reveals about qualifier, line table and line grid is kept
// in members for LoadProp, the insert methods and the next search. An unsupported type leaves both
// grids as they were.
void dlgRelOrder::LoadRelOrders(const Statement& strCond) {
    try {
        const SourceChoice choice = SourceOf(mlngOrderType, mlngRelOrderType, mstrVender, mstrCustomer, mstrTableRel);
        if (!choice.supported) {
            platform::ui::MsgBox(QStringLiteral("该类型订单无相关订单信息"), platform::ui::vbExclamation);
            return;
        }
        if (choice.relTypeBecomes31)
            mlngRelOrderType = 31;
        mdlGridEx::InitGridByType(*mGrdPage, mlngRelGridType, true, 0);
        const RelListing listing = RelListStatement(choice, mlngOrderType, strCond, startup::gYYCheck == 1,
                                                    core::gDBVer, mCmbUserID->currentText());
        mQualifier = listing.qualifier;
        // SourceOf takes this member as input, so the table chosen now also feeds the choice made
        // by the next search.
        mstrTableRel = choice.table;
        mstrTableProp = listing.tableProp;
        mlngGridTypeProp = listing.gridTypeProp;
        // A line grid type above 0 means the source has lines to show. The source type stored here
        // replaces the 31 set above, and ProcInsertMtl later sends it with each line of grid type
        // 120.
        if (mlngGridTypeProp > 0) {
            mlngRelOrderType = choice.sourceType;
            mdlGridEx::InitGridByType(*mGrdProp, mlngGridTypeProp, true, 0);
        }
        mElcProp->setVisible(mlngGridTypeProp > 0);
        mLastStatement = listing.statement;
        // Emptied before the connection check and the query, so a failed search shows no bills
        // instead of those of the previous condition.
        mGrdPage->SetRows(mGrdPage->FixedRows());
        if (!core::gDbAdo)
            return;
        auto rs = core::gDbAdo->OpenRsParams(mLastStatement.sql, mLastStatement.params);
        // A null record set is logged with the statement and the database's error text, and the
        // list stays empty.
        if (!rs) {
            mdlFile::WriteErrorLog(QStringLiteral("mdlGridEx"), QStringLiteral("LoadGridBySQL"),
                                   mLastStatement.sql + QStringLiteral("[数据库应该升级]"), core::gDbAdo->ErrorText());
            return;
        }
        mdlGridEx::LoadGridByRs(*mGrdPage, *rs, true, 0, false);
        mLoadedRow = -1;
        if (mGrdPage->Rows() > mGrdPage->FixedRows()) {
            mGrdPage->SetRow(mGrdPage->FixedRows());
            // Called directly, because the handler for row changes does nothing when the old and
            // new row are the same, as they can be after a reload.
            LoadProp();
        }
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("LoadRelOrders"));
    }
}

// Copies the state of the condition boxes and the user's rights into plain structures, from which
// the billbrowser function of the same name builds the statement without touching the widgets.
Statement dlgRelOrder::GetSqlFieldCondition() {
    std::vector<FieldSlot> fieldSlots;
    for (int i = 0; i < kSlots; ++i) {
        QComboBox* box = mCmbField[size_t(i)];
        FieldSlot slot;
        // isHidden tells whether the box itself was hidden, so a slot in use still counts while
        // the dialog is not yet on screen; isVisible would not.
        slot.hidden = box->isHidden();
        slot.key = box->property("key").toString();
        slot.text = box->currentText();
        // Looked up by text and not by current index, because in an editable box the user can type
        // without selecting. Text that matches no item leaves itemData unset.
        const int item = box->findText(slot.text);
        if (item >= 0)
            slot.itemData = box->itemData(item);
        // The data type comes from the list grid's column of the same key, so the grid has to be
        // set up before a search; a key it lacks gives 0.
        const int col = mGrdPage->ColIndex(slot.key);
        slot.dataType = col >= 0 ? mGrdPage->ColDataType(col) : 0;
        fieldSlots.push_back(slot);
    }
    FieldOptions options;
    options.sqlLike = mChkSqlLike->isChecked();
    options.barcodeRange = core::gAutoCalcCMtlAmount == 1;
    options.allDepartments = mdlSystem::IsAdministrator();
    options.ownDepartment = core::gCurDept;
    options.qualifier = mQualifier;
    bool refused = false;
    Statement s = billbrowser::GetSqlFieldCondition(fieldSlots, options, &refused);
    // The message only informs: the statement is returned and the search goes on.
    if (refused)
        platform::ui::MsgBox(QStringLiteral("用户") + core::gUserName +
                                 QStringLiteral("没有对该操作的权限，只能查看自己部门的操作情况！") + security::GrantHint(),
                             platform::ui::vbExclamation);
    return s;
}

// Joins the date range with the field conditions for the Find button.
Statement dlgRelOrder::GetSqlCondition() {
    const SourceChoice choice = SourceOf(mlngOrderType, mlngRelOrderType, mstrVender, mstrCustomer, mstrTableRel);
    // Must be set before the call below, because GetSqlFieldCondition copies mQualifier into its
    // options.
    mQualifier = QualifierOf(choice, mlngOrderType);
    // Without a date column the result is empty, and the field conditions are left out with it.
    if (mstrDateCode.isEmpty())
        return {};
    return billbrowser::GetSqlCondition(mstrDateCode, DayStart(mDtpStart->date()), DayEnd(mDtpEnd->date()),
                                        GetSqlFieldCondition(), mQualifier);
}

// Gives the bill code of the list's current row, or empty text when the row lies outside the data
// or Code is absent or in column 0.
QString dlgRelOrder::CurrentCode() const {
    const int col = mGrdPage->ColIndex(QStringLiteral("Code"));
    const int row = mGrdPage->Row();
    if (col <= 0 || row < mGrdPage->FixedRows() || row >= mGrdPage->Rows())
        return QString();
    return mGrdPage->TextMatrix(row, col);
}

// Shows the lines of the current bill in the lower grid. It runs on each row change and after a
// listing, and does nothing while no line table is known.
void dlgRelOrder::LoadProp() {
    try {
        const int col = mGrdPage->ColIndex(QStringLiteral("Code"));
        if (col > 0 && (mGrdPage->Row() < mGrdPage->FixedRows() || mGrdPage->Row() >= mGrdPage->Rows()))
            return;
        // A table name cannot be bound as a parameter and is joined into the text, hence the
        // IsPlainName check; the bill code goes through the placeholder.
        if (mstrTableProp.isEmpty() || !IsPlainName(mstrTableProp) || !core::gDbAdo)
            return;
        const QString code = CurrentCode();
        // Grid type 37 reads its table as it is. The others add UnAmountExec, so an Amount of 10
        // with an AmountExec of 4 shows 6, and keep the order of OrderNo.
        const QString sql = mlngGridTypeProp == 37
                                ? QStringLiteral("Select * From ") + mstrTableProp + QStringLiteral(" Where BillCode=?")
                                : QStringLiteral("Select *, Amount-AmountExec As UnAmountExec From ") + mstrTableProp +
                                      QStringLiteral(" Where BillCode=? Order By OrderNo");
        // Cleared before the query, so that lines of the previous bill do not remain under the new
        // one if it fails.
        mGrdProp->SetRows(mGrdProp->FixedRows());
        auto rs = core::gDbAdo->OpenRsParams(sql, {code});
        if (!rs)
            return;
        mdlGridEx::LoadGridByRs(*mGrdProp, *rs, true, 0, false);
        const int mark = mGrdProp->ColIndex(QStringLiteral("CusText5"));
        // In grid type 120, lines whose CusText5 equals the current user's name are coloured from
        // column 1 on; column 0 keeps its look.
        if (mlngGridTypeProp == 120 && mark >= 0)
            for (int row = mGrdProp->FixedRows(); row < mGrdProp->Rows(); ++row)
                if (mGrdProp->TextMatrix(row, mark) == core::gUserName)
                    for (int c = 1; c < mGrdProp->Cols(); ++c)
                        mGrdProp->SetCell(platform::grid::CellBackColor, row, c, 0xFF80);
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("LoadProp"));
    }
}

// A position that cannot be saved does not stop the window from closing. The list's column widths
// are stored under its grid type, which is why a type of 0 skips them.
void dlgRelOrder::closeEvent(QCloseEvent* event) {
    try {
        mdlReg::SaveFormPos(*this);
    } catch (...) {
    }
    if (mlngRelGridType != 0)
        mdlGridEx::SaveGridColWidth(mGrdPage, mlngRelGridType);
    QDialog::closeEvent(event);
}
