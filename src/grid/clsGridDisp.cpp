/*
 * Reads a grid type's columns from the database into an ordered list with a key index beside it,
 * then lays them onto grids, list boxes and tree widgets. Loading sets only the columns and, in
 * CreatePage, the function list; header rows, row height, word wrap and fixed column width come
 * from the setters and belong before LoadToGrid. Position n of the definition is grid column n, as
 * column 0 is the fixed one. Loaders log a failure and answer false, while Item raises.
 */
#include "clsGridDisp.h"

#include "GridCellText.h"
#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "platform/base/AppError.h"
#include "platform/base/Variant.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"

#include <QListWidget>
#include <QTreeWidget>

namespace {

const core::ErrOwner kOwner = core::ErrOwner::Object(QStringLiteral("clsGridDisp"));
constexpr int kDefaultRowHeight = 300;   // twips
constexpr int kLowestRowHeight = 270;    // GetRowHeightMin replaces anything lower
constexpr int kNarrowestFixedCol = 250;  // twips
constexpr int kSingleHeaderHeight = 350; // one header row
constexpr int kStackedHeaderHeight = 250; // each of several header rows

// Only an exact 0 counts as not set; a negative or very small value passes through unchanged.
int OrDefault(int twips)
{
    return twips == 0 ? kDefaultRowHeight : twips;
}

QString TextOf(const QVariant& value)
{
    return platform::IsNullOrEmpty(value) ? QString() : value.toString();
}

// A missing connection and a failed open both become an AppError, so callers can use the recordset
// without a null check.
platform::db::RecordsetPtr OpenOrRaise(platform::db::DbGate11* db, const QString& sql)
{
    if (db == nullptr)
        throw platform::AppError(platform::errnum::ObjectClosed, QStringLiteral("数据库连接未打开"));
    auto rs = db->OpenRs(sql, 2, 3, 3, 300);
    if (!rs)
        throw platform::AppError(platform::errnum::DatabaseError, db->ErrorText());
    return rs;
}

// A duplicate key never stops a load; a missing field is passed over only when the caller allows
// it.
bool LoadingGoesOn(long number, bool missingFieldGoesOn)
{
    return number == clsGridDisp::kErrDuplicateKey
           || (missingFieldGoesOn && number == platform::errnum::ItemNotFound);
}

} // namespace

// A row is read completely before AddCol touches the collection, so a field that fails midway
// leaves no half-filled column behind.
struct clsGridDisp::RowValues {
    QString key;
    QString caption;
    QString format;
    int width = 0;
    int dataType = 0;
    int alignment = 0;
    int sqlNo = 0;
    int sqlFlag = 0;
    bool hidden = false;

    static RowValues Read(platform::db::Recordset& rs)
    {
        RowValues row;
        row.key = TextOf(rs.Value(QStringLiteral("Key")));
        row.caption = TextOf(rs.Value(QStringLiteral("Caption")));
        row.format = TextOf(rs.Value(QStringLiteral("Format")));
        row.width = core::IntegerOf(rs.Value(QStringLiteral("Width")));
        row.dataType = core::IntegerOf(rs.Value(QStringLiteral("DataType")));
        row.alignment = core::IntegerOf(rs.Value(QStringLiteral("Alignment")));
        row.sqlNo = core::IntegerOf(rs.Value(QStringLiteral("SqlNo")));
        row.sqlFlag = core::IntegerOf(rs.Value(QStringLiteral("SQLFlag")));
        row.hidden = grid::FlagValue(rs.Value(QStringLiteral("IsHidden")));
        return row;
    }
};

clsGridDisp::clsGridDisp() = default;
clsGridDisp::~clsGridDisp() = default;

// Call Clear before loading a type again: keys already present are logged as duplicates and
// skipped, so the old columns stay while the answer is still true. After a false, the function
// list and the columns read before the failure remain.
bool clsGridDisp::CreatePage(long lGridType)
{
    try {
        auto list = OpenOrRaise(core::gDbSys.get(),
                                QStringLiteral("Select * From GridList Where GridType=%1 ").arg(lGridType));
        if (list->Eof())
            return false;
        // Only a missing FuncList field is tolerated here; the columns load without it. Other
        // errors go to the outer handler and end the load.
        try {
            mFuncList = TextOf(list->Value(QStringLiteral("FuncList")));
        } catch (const platform::AppError& e) {
            if (e.Number() != platform::errnum::ItemNotFound)
                throw;
            mdlFile::WriteErrorLog(kOwner, QStringLiteral("CreatePage"));
        }
        return LoadColumns(core::gDbSys.get(), lGridType, QStringLiteral("CreatePage"), true);
    } catch (...) {
        mdlFile::WriteErrorLog(kOwner, QStringLiteral("CreatePage"));
        return false;
    }
}

// Unlike CreatePage, a row lacking a field ends the load with false; columns appended before it
// stay.
bool clsGridDisp::CreatePageEx(platform::db::DbGate11* db, long lGridType)
{
    try {
        return LoadColumns(db, lGridType, QStringLiteral("CreatePageEx"), false);
    } catch (...) {
        mdlFile::WriteErrorLog(kOwner, QStringLiteral("CreatePageEx"));
        return false;
    }
}

// Appends one column per GridDisp row. A duplicate key (and, where allowed,
// a row lacking a field) is logged and skipped; anything else is raised.
bool clsGridDisp::LoadColumns(platform::db::DbGate11* db, long lGridType, const QString& procedure,
                              bool skipUnreadableRows)
{
    auto rs = OpenOrRaise(db, QStringLiteral("Select * From GridDisp Where GridType=%1 Order By OrderNo").arg(lGridType));
    if (rs->Eof())
        return false;
    // MoveNext stands in the loop header so that it also runs after a skipped row; inside the try
    // block a bad row would be read again forever.
    for (; !rs->Eof(); rs->MoveNext()) {
        try {
            AddCol(RowValues::Read(*rs));
        } catch (const platform::AppError& e) {
            if (!LoadingGoesOn(e.Number(), skipUnreadableRows))
                throw;
            mdlFile::WriteErrorLog(kOwner, procedure);
        }
    }
    return true;
}

// The duplicate test comes before any change, so a refused row leaves both the list and the index
// as they were.
void clsGridDisp::AddCol(const RowValues& row)
{
    const QString folded = row.key.toLower();
    if (mIndexByKey.contains(folded))
        throw platform::AppError(kErrDuplicateKey, QStringLiteral("该关键字已经与集合中的一个元素相关联"));
    auto col = std::make_unique<clsGridCol>();
    col->Key = row.key;
    col->Caption = row.caption;
    col->Width = row.width;
    col->DataType = row.dataType;
    col->Format = row.format;
    col->Hidden = row.hidden;
    col->Alignment = row.alignment;
    col->SqlNo = row.sqlNo;
    col->SQLFlag = row.sqlFlag;
    // The size before the append is the new column's index from 0: the third column is stored
    // under 2 and answers to position 3.
    mIndexByKey.insert(folded, static_cast<int>(mColumns.size()));
    mColumns.push_back(std::move(col));
}

void clsGridDisp::SetFixRows(int lFixRows) { mFixRows = lFixRows; }
int clsGridDisp::GetFixRows() const { return mFixRows; }
void clsGridDisp::SetFuncList(const QString& sFunc) { mFuncList = sFunc; }
QString clsGridDisp::GetFuncList() const { return mFuncList; }
void clsGridDisp::SetRowHeightMin(int lRowHeighMin) { mRowHeightMin = OrDefault(lRowHeighMin); }
void clsGridDisp::SetFixColWidth(int lFixColWidth) { mFixColWidth = OrDefault(lFixColWidth); }
int clsGridDisp::FixColWidth() const { return mFixColWidth; }

// Not const, because it corrects the stored value: 200 becomes 300, while 270 stays. The layout
// methods read the member directly, so they see the correction only after this has run.
int clsGridDisp::GetRowHeightMin()
{
    if (mRowHeightMin < kLowestRowHeight)
        mRowHeightMin = kDefaultRowHeight;
    return mRowHeightMin;
}

void clsGridDisp::SetWordWrap(int lWordWrap) { mWordWrap = lWordWrap; }
int clsGridDisp::GetWordWrap() const { return mWordWrap; }
QString clsGridDisp::SearchSqlString() const { return mSearchSqlString; }
void clsGridDisp::SetSearchSqlString(const QString& strSql) { mSearchSqlString = strSql; }

void clsGridDisp::LoadToListBox(QListWidget& lstBox) const
{
    for (const auto& col : mColumns)
        lstBox.addItem(col->Key + QLatin1Char('|') + col->Caption);
}

// Hidden columns get a header too, since the Hidden flag is not consulted.
void clsGridDisp::LoadToListView(QTreeWidget& lstView) const
{
    lstView.setColumnCount(0);
    auto* header = new QTreeWidgetItem(); // owned by the view once set
    for (int i = 0; i < Count(); ++i) {
        header->setText(i, mColumns[i]->Caption);
        header->setData(i, Qt::UserRole, mColumns[i]->Key);
    }
    lstView.setColumnCount(Count());
    lstView.setHeaderItem(header);
    // Widths are stored in twips and the view takes pixels: 1500 becomes 100. They are set last
    // because the columns must exist first.
    for (int i = 0; i < Count(); ++i)
        lstView.setColumnWidth(i, mColumns[i]->Width / 15);
}

// The reference stays valid while columns are appended, as each column has its own allocation, and
// ends with Clear. Changing Key through it does not update the index, so lookups still use the
// loaded key.
clsGridCol& clsGridDisp::Item(int position) const
{
    if (position < 1 || position > Count())
        throw platform::AppError(kErrSubscriptRange, QStringLiteral("下标越界"));
    return *mColumns[position - 1];
}

clsGridCol& clsGridDisp::Item(const QString& key) const
{
    const auto it = mIndexByKey.constFind(key.toLower());
    if (it == mIndexByKey.constEnd())
        throw platform::AppError(kErrInvalidKey, QStringLiteral("无效的过程调用或参数"));
    return *mColumns[*it];
}

// The variant's type decides, not its content: the number 3 is a position, the text "3" a key.
clsGridCol& clsGridDisp::Item(const QVariant& vntIndexKey) const
{
    switch (vntIndexKey.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Double:
        return Item(core::IntegerOf(vntIndexKey));
    default:
        return Item(vntIndexKey.toString());
    }
}

bool clsGridDisp::Exists(const QString& key) const
{
    return mIndexByKey.contains(key.toLower());
}

int clsGridDisp::Count() const
{
    return static_cast<int>(mColumns.size());
}

// Both containers must be emptied together, or the index would point at columns that are gone.
void clsGridDisp::Clear()
{
    mColumns.clear();
    mIndexByKey.clear();
}

void clsGridDisp::LoadToGrid(platform::grid::GridControl& GridIn, bool bCaption) const
{
    using namespace platform::grid;
    GridIn.SetRedraw(false);
    GridIn.SetFixedCols(1);
    GridIn.SetCols(Count() + 1);
    if (bCaption) {
        // Going through 0 rows drops the data rows and the old header texts before the header rows
        // are created anew.
        GridIn.SetRows(0);
        GridIn.SetRows(mFixRows);
        GridIn.SetFixedRows(mFixRows);
    }
    GridIn.SetColWidth(0, mFixColWidth > kNarrowestFixedCol ? mFixColWidth : kNarrowestFixedCol);
    GridIn.SetMergeCells(MergeNever);
    GridIn.SetWordWrap(mWordWrap != 0);
    GridIn.SetRowHeightMin(mRowHeightMin);
    for (int i = 1; i <= Count(); ++i) {
        ApplyColumn(GridIn, i, *mColumns[i - 1]);
        // The caption fills every header row of the column, rows 0 and 1 when there are two, so
        // that equal cells can merge once merging is switched on at the end.
        if (bCaption && mFixRows > 0)
            GridIn.SetCell(CellText, 0, i, mFixRows - 1, i, mColumns[i - 1]->Caption);
    }
    if (bCaption)
        ApplyHeaderRows(GridIn);
    GridIn.SetMergeCells(MergeFixedOnly);
    GridIn.SetRedraw(true);
}

// Works purely by position, without looking up keys: definition column 2 overwrites whatever
// stands in grid column 2. The grid must already have the columns and header rows.
void clsGridDisp::UpdateGridDisp(platform::grid::GridControl& GridIn) const
{
    using namespace platform::grid;
    GridIn.SetRedraw(false);
    GridIn.SetMergeCells(MergeNever);
    GridIn.SetWordWrap(mWordWrap != 0);
    GridIn.SetRowHeightMin(mRowHeightMin);
    for (int i = 1; i <= Count(); ++i) {
        ApplyColumn(GridIn, i, *mColumns[i - 1]);
        if (mFixRows > 0)
            GridIn.SetCell(CellText, 0, i, mFixRows - 1, i, mColumns[i - 1]->Caption);
    }
    ApplyHeaderRows(GridIn);
    GridIn.SetMergeCells(MergeFixedOnly);
    GridIn.SetRedraw(true);
}

void clsGridDisp::UpdateGridDispEx(platform::grid::GridControl* GridIn)
{
    using namespace platform::grid;
    if (GridIn == nullptr)
        return;
    try {
        GridIn->SetRedraw(false);
        GridIn->SetMergeCells(MergeNever);
        // The count taken from the grid stays in this object and applies to later LoadToGrid calls
        // as well.
        mFixRows = GridIn->FixedRows();
        GridIn->SetWordWrap(mWordWrap != 0);
        GridIn->SetRowHeightMin(mRowHeightMin);
        for (int i = 1; i <= Count(); ++i) {
            const clsGridCol& col = *mColumns[i - 1];
            // The index is looked up afresh each time because every move shifts other columns.
            // With B, A in the grid and A, B defined, A moves from 2 to 1, and B is then found at
            // 2.
            const int c = GridIn->ColIndex(col.Key);
            if (c < 0) {
                // Redraw has to come back on before this early exit; columns handled so far keep
                // their new settings and places.
                GridIn->SetRedraw(true);
                return;
            }
            ApplyColumn(*GridIn, c, col);
            if (mFixRows > 0)
                GridIn->SetCell(CellText, 0, c, mFixRows - 1, c, col.Caption);
            // The move comes last, as c may name another column afterwards.
            GridIn->SetColPosition(c, i);
        }
        ApplyHeaderRows(*GridIn);
        GridIn->SetMergeCells(MergeFixedOnly);
        GridIn->SetRedraw(true);
    } catch (...) {
        mdlFile::WriteErrorLog(kOwner, QStringLiteral("UpdateGridDispEx"));
        GridIn->SetRedraw(true);
    }
}

void clsGridDisp::ApplyColumn(platform::grid::GridControl& grid, int gridCol, const clsGridCol& col) const
{
    using namespace platform::grid;
    grid.SetColKey(gridCol, col.Key);
    grid.SetColWidth(gridCol, col.Width);
    grid.SetColDataType(gridCol, col.DataType);
    grid.SetColFormat(gridCol, col.Format);
    grid.SetColHidden(gridCol, col.Hidden);
    grid.SetColAlignment(gridCol, col.Alignment);
    // Clears any drop-down list the column had, so a caller sets its own lists after laying out
    // the grid.
    grid.SetColComboList(gridCol, QString());
    grid.SetFixedAlignment(gridCol, AlignCenterCenter);
    grid.SetMergeCol(gridCol, true);
}

void clsGridDisp::ApplyHeaderRows(platform::grid::GridControl& grid) const
{
    // One header row gets 350 twips; two get 250 each, 500 together. With no header rows the loop
    // does nothing.
    const int height = mFixRows == 1 ? kSingleHeaderHeight : kStackedHeaderHeight;
    for (int r = 0; r < mFixRows; ++r) {
        grid.SetMergeRow(r, true);
        grid.SetRowHeight(r, height);
    }
}
