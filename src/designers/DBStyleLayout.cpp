/*
 * Shows one type's entry form as a grid of title and content column pairs and stores edits
 * directly in the table named by mstrTableField. LoadTableField sizes the grid and leaves a
 * record's ID in the data of its content cell; edits, the property panel and the duplicate check
 * find the record through that number. LoadFieldList fills the drop-down strings and mDicField,
 * and must run before a content cell is edited, or the choice is refused. An edit passes through
 * BeforeEdit, ValidateEdit and AfterEdit. Row operations change the database first and the grid
 * afterwards, so a refused statement leaves the two in step.
 */
#include "dlgDBStyle.h"

#include "DesignerSupport.h"

#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "core/mdlIndex.h"
#include "grid/GridTableRows.h"
#include "grid/mdlGridExSupport.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridControl.h"
#include "platform/grid/RedrawOff.h"
#include "platform/ui/Dialogs.h"

#include <QHash>

#include <algorithm>

using platform::grid::GridControl;

namespace {

// The remark entry has three forms that must agree: the caption, the cell text with "@" in front,
// and the key made from its list value -1 plus "K".
const QString kRemark = QStringLiteral("备注说明行");
const QString kRemarkField = QStringLiteral("@备注说明行");
const QString kRemarkKey = QStringLiteral("-1K");

// A column's role is read from the key that LoadTableField gives it, so code that tests for title
// or content need not know whether the column number is odd or even.
bool IsContentKey(const QString& key) { return key.startsWith(QLatin1String("Field")); }
bool IsTitleKey(const QString& key) { return key.startsWith(QLatin1String("Title")); }

// Gives the record ID kept in a cell's data rather than its visible text. Callers treat a number
// of zero or less as a cell without a record.
long CellID(const GridControl& grid, int row, int col) {
    return core::IntegerOf(grid.Cell(platform::grid::CellData, row, col));
}

} // namespace

// The result begins with a comma so that it can be appended to a column list; for tables other
// than OrderField it is empty and the list stays as it was.
QString dlgDBStyle::LayoutTableColumns() const {
    return mstrTableField == QLatin1String("OrderField") ? QStringLiteral(", OrderType") : QString();
}

// Walks the content columns, which are the even ones. With cols = 4 the cells follow as (1,2),
// (1,4), (2,2). The end of a row is found by equality, so col has to be even and cols an even
// number that it can reach.
std::pair<long, long> dlgDBStyle::NextLayoutCell(long row, long col, long cols) {
    if (col == cols)
        return {row + 1, 2};
    return {row, col + 2};
}

// Reads the type for its size and its tblName, then the placed fields in row and column order. If
// the type can't be read, the grid keeps its former content; if just the fields can't be read, an
// empty form with headings remains.
void dlgDBStyle::LoadTableField(long lngObjID) {
    GridControl& grid = *grdField;
    platform::db::DbGate11* sys = core::gDbSys.get();
    if (!sys)
        return;
    try {
        const platform::db::RecordsetPtr type = sys->OpenRsParams(
            QStringLiteral("Select * From ") + mstrTableList + QStringLiteral(" Where ID=?"), {qlonglong(lngObjID)});
        if (!type || type->Eof())
            return;
        const long rows = long(core::LeadingNumber(designers::FieldText(type->Value(QStringLiteral("Rows")))));
        const long storedCols = long(core::LeadingNumber(designers::FieldText(type->Value(QStringLiteral("Cols")))));
        mstrTblName = designers::FieldText(type->Value(QStringLiteral("tblName")));
        const platform::db::RecordsetPtr fields =
            sys->OpenRsParams(QStringLiteral("Select * From ") + mstrTableField +
                                  QStringLiteral(" Where ObjID=? Order By [Row], Col"),
                              {qlonglong(lngObjID)});
        // Exactly the type's width: a stored field beyond it stays stored, unseen.
        const long cols = std::max<long>(storedCols, 0);
        platform::grid::RedrawOff redraw(grid);
        // Shrinking to the fixed rows first drops the former type's cells, including the record
        // IDs in their data, before the new size is set.
        grid.SetRows(grid.FixedRows());
        grid.SetRows(1 + int(rows));
        grid.SetCols(1 + int(cols));
        grid.SetFixedRows(1);
        grid.SetFixedCols(1);
        // One step handles a pair: c = 2 names columns 1 and 2 Title1 and Field1, c = 4 names
        // columns 3 and 4 Title2 and Field2. The edit handlers depend on these keys.
        for (int c = 2; c < grid.Cols(); c += 2) {
            const QString n = QString::number(c / 2);
            grid.SetTextMatrix(0, c - 1, QStringLiteral("标题") + n);
            grid.SetTextMatrix(0, c, QStringLiteral("内容") + n);
            grid.SetColKey(c - 1, QStringLiteral("Title") + n);
            grid.SetColKey(c, QStringLiteral("Field") + n);
            grid.SetColWidth(c - 1, 1200);
            grid.SetColWidth(c, 1800);
        }
        if (!fields)
            return;
        for (fields->MoveFirst(); !fields->Eof(); fields->MoveNext()) {
            const int row = core::IntegerOf(fields->Value(QStringLiteral("Row")));
            const int col = core::IntegerOf(fields->Value(QStringLiteral("Col")));
            // Row 0 holds the headings, so a record with a row below 1 has no place in the grid.
            if (row < 1)
                continue;
            // Unlike the width, the height follows the records: a field stored in row 9 of a type
            // with 6 rows extends the grid to row 9 instead of being hidden.
            if (grid.Rows() <= row)
                grid.SetRows(row + 1);
            // Col names the content column and the title goes to its left, so 2 is the lowest
            // usable value; column 1 would put the title into the fixed column.
            if (col >= 2 && col < grid.Cols()) {
                grid.SetTextMatrix(row, col - 1, designers::FieldText(fields->Value(QStringLiteral("Title"))));
                grid.SetTextMatrix(row, col, designers::FieldText(fields->Value(QStringLiteral("Field"))));
                // The ID goes into the content cell's data, where CellID finds it for updates,
                // deletions and the property panel.
                grid.SetCell(platform::grid::CellData, row, col,
                             qlonglong(core::IntegerOf(fields->Value(QStringLiteral("ID")))));
            }
            grid.SetTextMatrix(row, 0, QString::number(row));
        }
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("LoadTableField"));
    }
}

// Builds two lists from the type's GridDisp records. A content entry such as "|#12;@Name" pairs
// the value 12 with its text, and mDicField holds the same field under "12K". The title list has
// captions alone, since a title is stored as plain text.
void dlgDBStyle::LoadFieldList(long lngGridType) {
    mstrFieldList.clear();
    mstrTitleList.clear();
    mDicField.Clear();
    if (!core::gDbSys)
        return;
    const platform::db::RecordsetPtr rs = core::gDbSys->OpenRsParams(
        QStringLiteral("Select * From GridDisp Where GridType=? Order By OrderNo"), {qlonglong(lngGridType)});
    // A query that fails gives no records, so the loop is skipped and the remark entry below is
    // still offered.
    for (; rs && !rs->Eof(); rs->MoveNext()) {
        const QString id = designers::FieldText(rs->Value(QStringLiteral("ID")));
        const QString caption = designers::FieldText(rs->Value(QStringLiteral("Caption")));
        mstrFieldList += QStringLiteral("|#") + id + QStringLiteral(";@") + caption;
        mstrTitleList += QLatin1Char('|') + caption;
        clsCalcParm entry;
        entry.Key = id + QLatin1Char('K');
        entry.Code = designers::FieldText(rs->Value(QStringLiteral("Key")));
        entry.name = caption;
        mDicField.Add(entry.Key, entry);
    }
    // The value -1 becomes "-1K" when the edit handler adds its "K", which is how a chosen remark
    // reaches the entry added below. That entry has no Code, because StoreContentCell makes one
    // from the position.
    mstrFieldList += QStringLiteral("|#-1;") + kRemarkField;
    mstrTitleList += QLatin1Char('|') + kRemark;
    clsCalcParm remark;
    remark.Key = kRemarkKey;
    remark.name = kRemark;
    mDicField.Add(remark.Key, remark);
}

// Moving to a content cell shows its field's properties. On a title or fixed cell the panel keeps
// what it showed; a content cell without a record empties it, because LoadFieldProp clears its
// rows before it tests the ID.
void dlgDBStyle::grdField_AfterRowColChange(int, int, int newRow, int newCol) {
    try {
        GridControl& grid = *grdField;
        if (newRow < grid.FixedRows() || newCol < grid.FixedCols() || !IsContentKey(grid.ColKey(newCol)))
            return;
        LoadFieldProp(CellID(grid, newRow, newCol));
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("grdField_AfterRowColChange"));
    }
}

// Fixed cells are refused. For the others the list is set as the edit begins, so it reflects the
// latest LoadFieldList without the columns having to be set up again.
void dlgDBStyle::grdField_BeforeEdit(int row, int col, bool& cancel) {
    GridControl& grid = *grdField;
    if (row < grid.FixedRows() || col < grid.FixedCols()) {
        cancel = true;
        return;
    }
    const QString key = grid.ColKey(col);
    if (IsContentKey(key))
        grid.SetColComboList(col, mstrFieldList);
    else if (IsTitleKey(key))
        grid.SetColComboList(col, mstrTitleList);
}

// Stores the chosen field for one content cell in a single transaction, updating the cell's record
// or inserting a new one. The title cell and the cell data change after the commit alone. On false
// the caller has to put the old text back.
bool dlgDBStyle::StoreContentCell(int row, int col, const QString& text, const QString& entryKey) {
    GridControl& grid = *grdField;
    platform::db::DbGate11& sys = *core::gDbSys;
    const clsCalcParm* entry = mDicField.Item(entryKey);
    if (!entry)
        return false;
    const bool remark = entryKey == kRemarkKey;
    long id = CellID(grid, row, col);
    if (!sys.BeginTrans())
        return false;
    bool ok = true;
    // A remark replaces whatever is stored at this position. With the old record gone, the lookup
    // below finds nothing and the insert branch runs, which is where the remark's Style is
    // written.
    if (remark)
        ok = sys.ExecSqlParams(QStringLiteral("Delete From ") + mstrTableField +
                                   QStringLiteral(" Where [Row]=? And Col=? And ObjID=?"),
                               {row, col, qlonglong(mlngObjID)});
    bool exists = false;
    // A number in the cell doesn't prove that the record exists: clearing a content cell deletes
    // the record but leaves the number in the data. Without this lookup the update would match no
    // row and the new choice would be lost.
    if (ok && id > 0) {
        const platform::db::RecordsetPtr rs = sys.OpenRsParams(
            QStringLiteral("Select ID From ") + mstrTableField + QStringLiteral(" Where ID=?"), {qlonglong(id)});
        // A failed query must not be taken for a missing record, or a second record could be
        // inserted for the same cell.
        ok = rs != nullptr;
        exists = rs && !rs->Eof();
    }
    const QString title = entry->name;
    // A remark has no field behind it, so its code comes from its place: row 3, column 2 gives
    // "rem_ark32".
    const QString code = remark ? QStringLiteral("rem_ark") + QString::number(row) + QString::number(col) : entry->Code;
    const bool orderField = mstrTableField == QLatin1String("OrderField");
    if (ok && exists) {
        QString sql = QStringLiteral("Update ") + mstrTableField +
                      QStringLiteral(" Set ObjID=?, GridType=?, [Row]=?, Col=?, Title=?, Field=?, Code=?");
        QVariantList params{qlonglong(mlngObjID), qlonglong(mlngObjID), row, col, title, text, code};
        // OrderField has an OrderType column that takes the same number as ObjID and GridType. It
        // must be added before the ID, since parameters are matched to the question marks by
        // position.
        if (orderField) {
            sql += QStringLiteral(", OrderType=?");
            params << qlonglong(mlngObjID);
        }
        params << qlonglong(id);
        ok = sys.ExecSqlParams(sql + QStringLiteral(" Where ID=?"), params);
    } else if (ok) {
        const std::optional<int> newID = mdlIndex::GetNewID(&sys, mstrTableField);
        ok = newID.has_value();
        if (ok) {
            id = *newID;
            QString sql = QStringLiteral("Insert Into ") + mstrTableField +
                          QStringLiteral(" (ID, ObjID, GridType, [Row], Col, Title, Field, Code");
            QString marks = QStringLiteral("?, ?, ?, ?, ?, ?, ?, ?");
            QVariantList params{qlonglong(id), qlonglong(mlngObjID), qlonglong(mlngObjID), row, col, title, text, code};
            // Column names, marks and values grow together and in the same order: Style first,
            // then OrderType. Adding to one list without the others shifts the values that follow.
            if (remark) {
                sql += QStringLiteral(", Style");
                marks += QStringLiteral(", ?");
                params << 8;
            }
            if (orderField) {
                sql += QStringLiteral(", OrderType");
                marks += QStringLiteral(", ?");
                params << qlonglong(mlngObjID);
            }
            ok = sys.ExecSqlParams(sql + QStringLiteral(") Values (") + marks + QLatin1Char(')'), params);
        }
    }
    if (!ok || !sys.CommitTrans()) {
        // The error text is taken before the rollback, which is another call on the same
        // connection object and might change it.
        const QString reason = sys.ErrorText();
        sys.RollbackTrans();
        mdlFile::WriteErrorLog(this, QStringLiteral("grdField_ValidateEdit"), mstrTableField, reason);
        designers::TellNotStored(QStringLiteral("字段没有保存：") + reason);
        return false;
    }
    // The title cell takes the chosen field's caption. grdField_AfterEdit later builds the content
    // text from it, so it must be in place by then.
    grid.SetTextMatrix(row, col - 1, title);
    grid.SetCell(platform::grid::CellData, row, col, qlonglong(id));
    return true;
}

// Stores the edit while the cell still has its old text, which is kept for putting back. An
// emptied content cell deletes its record, a chosen entry goes to StoreContentCell, and a changed
// title updates the record of the content cell beside it.
void dlgDBStyle::grdField_ValidateEdit(int row, int col, bool&) {
    GridControl& grid = *grdField;
    const QString before = grid.TextMatrix(row, col);
    try {
        platform::db::DbGate11* sys = core::gDbSys.get();
        if (!sys || row < grid.FixedRows() || col < grid.FixedCols())
            return;
        const QString key = grid.ColKey(col);
        const QString text = grid.EditText();
        if (IsContentKey(key)) {
            if (text.isEmpty()) {
                sys->ExecSqlParams(QStringLiteral("Delete From ") + mstrTableField + QStringLiteral(" Where ID=?"),
                                   {qlonglong(CellID(grid, row, col))});
                return;
            }
            // The entry's own value: two fields may share a caption (or have none).
            const QString value = grid.EditValue();
            const QString entryKey = value + QLatin1Char('K');
            // Text that was typed rather than picked may match no entry. It is refused here,
            // before a transaction is opened.
            if (!mDicField.Exists(entryKey)) {
                PutBackCell(grid, row, col, before);
                designers::TellNotStored(QStringLiteral("[") + text + QStringLiteral("]不是本类型的字段，请从列表中选择！"));
                return;
            }
            if (!StoreContentCell(row, col, text, entryKey))
                PutBackCell(grid, row, col, before);
            return;
        }
        if (IsTitleKey(key) && col + 1 < grid.Cols()) {
            // A title has no record of its own; it is a column in the record of the content cell
            // to its right, so the ID is taken from there.
            const long id = CellID(grid, row, col + 1);
            if (!sys->ExecSqlParams(QStringLiteral("Update ") + mstrTableField + QStringLiteral(" Set Title=? Where ID=?"),
                                    {text, qlonglong(id)})) {
                PutBackCell(grid, row, col, before);
                designers::TellNotStored(QStringLiteral("标题没有保存：") + sys->ErrorText());
                return;
            }
            grid.SetCell(platform::grid::CellData, row, col, qlonglong(id));
        }
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("grdField_ValidateEdit"));
        PutBackCell(grid, row, col, before);
    }
}

// Gives the cell its final text once the edit has ended, either the one to be restored or the one
// built from the title.
void dlgDBStyle::grdField_AfterEdit(int row, int col) {
    GridControl& grid = *grdField;
    // mRestore is shared with grdPropEx, so the grid is compared as well as the row and column;
    // the same position in the other grid must not match.
    if (mRestore.grid == &grid && mRestore.row == row && mRestore.col == col) {
        grid.SetTextMatrix(row, col, mRestore.text);
        mRestore = {};
        return;
    }
    // Clearing it on this path too keeps a leftover request from undoing a later edit of the same
    // cell.
    mRestore = {};
    // Content is shown as "@" plus the caption in the title cell, so the caption "Name" gives
    // "@Name". The column must lie beyond the first free one, so that the title beside it is not a
    // fixed cell.
    if (col > grid.FixedCols() && IsContentKey(grid.ColKey(col)))
        grid.SetTextMatrix(row, col, QLatin1Char('@') + grid.TextMatrix(row, col - 1));
}

// Inserts an empty row at the current one. Stored fields from that row on move down by one, so
// with row 3 current, fields in rows 3 and 4 go to 4 and 5. The new row has no records until a
// field is chosen in it.
void dlgDBStyle::ProcAdd() {
    try {
        GridControl& grid = *grdField;
        const int r = grid.Row();
        if (r < grid.FixedRows() || !core::gDbSys)
            return;
        if (!core::gDbSys->ExecSqlParams(QStringLiteral("Update ") + mstrTableField +
                                             QStringLiteral(" Set [Row]=[Row]+1 Where [Row]>=? And ObjID=?"),
                                         {r, qlonglong(mlngObjID)})) {
            designers::TellNotStored(QStringLiteral("没有增加行：") + core::gDbSys->ErrorText());
            return;
        }
        grid.AddItem(QString(), r);
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("ProcAdd"));
    }
}

// Edit removes the single field at the cursor, Delete removes the selected rows after a
// confirmation, and other modes do nothing.
void dlgDBStyle::ProcDel(shell::RecordOperation lMode) {
    try {
        GridControl& grid = *grdField;
        platform::db::DbGate11* sys = core::gDbSys.get();
        const int row = grid.Row();
        if (!sys || row < grid.FixedRows())
            return;
        if (lMode == shell::RecordOperation::Edit) {
            int col = grid.Col();
            if (col < grid.FixedCols())
                return;
            // Records are stored under the content column, so a cursor on the title is moved one
            // to the right before the field is deleted.
            if (IsTitleKey(grid.ColKey(col)))
                ++col;
            if (col >= grid.Cols())
                return;
            if (!sys->ExecSqlParams(QStringLiteral("Delete From ") + mstrTableField +
                                        QStringLiteral(" Where [Row]=? And Col=? And ObjID=?"),
                                    {row, col, qlonglong(mlngObjID)})) {
                designers::TellNotStored(QStringLiteral("没有删除字段：") + sys->ErrorText());
                return;
            }
            grid.SetTextMatrix(row, col, QString());
            grid.SetTextMatrix(row, col - 1, QString());
            return;
        }
        if (lMode != shell::RecordOperation::Delete)
            return;
        QString prompt;
        QList<int> rows;
        if (!mdlGridEx::ShowDelMsg(grid, prompt, 0, rows))
            return;
        if (!sys->BeginTrans())
            return;
        bool ok = true;
        // Runs from the last selected row to the first and relies on ascending order in rows.
        // Deleting rows 2 and 4 takes 4 first, and row 2 keeps its number. The other way round,
        // the old row 4 would already be row 3 and the old row 5 would be deleted in its place.
        for (auto it = rows.crbegin(); ok && it != rows.crend(); ++it) {
            if (*it < grid.FixedRows())
                continue;
            // The delete must come before the shift. It empties this row number, so that moving
            // the later rows up by one can't put two rows' fields together.
            ok = sys->ExecSqlParams(QStringLiteral("Delete From ") + mstrTableField +
                                        QStringLiteral(" Where [Row]=? And ObjID=?"),
                                    {*it, qlonglong(mlngObjID)}) &&
                 sys->ExecSqlParams(QStringLiteral("Update ") + mstrTableField +
                                        QStringLiteral(" Set [Row]=[Row]-1 Where [Row]>=? And ObjID=?"),
                                    {*it, qlonglong(mlngObjID)});
        }
        if (!ok || !sys->CommitTrans()) {
            const QString reason = sys->ErrorText();
            sys->RollbackTrans();
            designers::TellNotStored(QStringLiteral("没有删除行：") + reason);
            return;
        }
        // Grid rows go after the commit, again from the bottom, because removing one renumbers
        // those below it.
        for (auto it = rows.crbegin(); it != rows.crend(); ++it)
            if (*it >= grid.FixedRows() && *it < grid.Rows())
                grid.RemoveItem(*it);
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("ProcDel"));
    }
}

// Scans the content cells row by row, keeps the first use of a field and deletes the record of a
// later one, with a message. True means that at least one repeat was found; after an exception the
// result reached so far is returned.
bool dlgDBStyle::HasSame() {
    bool found = false;
    try {
        GridControl& grid = *grdField;
        platform::db::DbGate11* sys = core::gDbSys.get();
        if (!sys)
            return false;
        // Despite its name this deletes one cell's record, not a row, and the text in the grid
        // stays. The ObjID condition limits it to the current type.
        const auto removeRow = [&](int row, int col) {
            sys->ExecSqlParams(QStringLiteral("Delete From ") + mstrTableField + QStringLiteral(" Where ID=? And ObjID=?"),
                               {qlonglong(CellID(grid, row, col)), qlonglong(mlngObjID)});
        };
        QHash<QString, std::pair<int, int>> seen;
        for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
            for (int col = grid.FixedCols(); col < grid.Cols(); ++col) {
                if (!IsContentKey(grid.ColKey(col)))
                    continue;
                const QString text = grid.TextMatrix(row, col);
                if (text.isEmpty())
                    continue;
                if (text == QLatin1String("@ID")) {
                    platform::ui::MsgBox(QStringLiteral("ID不能放在设计录入界面！"));
                    removeRow(row, col);
                }
                // Remark lines share one text and may occur many times, so they are left out of
                // the comparison.
                if (text == kRemarkField)
                    continue;
                const auto earlier = seen.constFind(text);
                if (earlier != seen.constEnd()) {
                    platform::ui::MsgBox(text + QStringLiteral(" 在第[") + QString::number(earlier->first) +
                                             QStringLiteral("行，第") + QString::number(earlier->second) +
                                             QStringLiteral("列]和第[") + QString::number(row) + QStringLiteral("行，第") +
                                             QString::number(col) + QStringLiteral("列]已经有该字段 重复选择使用了！"),
                                         platform::ui::vbExclamation);
                    removeRow(row, col);
                    found = true;
                    // The position of the first use stays in seen, so a third use is also reported
                    // against the first.
                    continue;
                }
                seen.insert(text, {row, col});
            }
        }
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("HasSame"));
    }
    return found;
}
