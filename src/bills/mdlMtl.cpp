/*
 * Moves goods lines between database records, clsMtl objects and grid rows. The table in
 * LineFields ties each line value to its grid column keys and record fields; ReadRecord,
 * UpdateMtlToGrid and UpdateGridRowToMtl walk that table, so they agree on what belongs to a line.
 * A load runs from record to line to row, and the row then keeps the shared line, which LineOfRow
 * hands back. The database functions here catch their failures, log them and answer with false or
 * a blank line, so callers see no exception from them.
 */
#include "mdlMtl.h"

#include "core/Connections.h"
#include "core/CurrentError.h"
#include "core/ErrorLog.h"
#include "core/MainWindowProgress.h"
#include "core/Numbers.h"
#include "platform/base/AppError.h"
#include "platform/base/Variant.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridControl.h"

#include <algorithm>
#include <variant>

using platform::grid::GridControl;

namespace {

using Member = std::variant<long clsMtl::*, double clsMtl::*, QString clsMtl::*>;

// One value of a line: the grid column keys that show it (written to each,
// read from the first the grid has) and the record fields it loads from (the
// first the record has).
struct LineField {
    // Order matters when reading back: a grid with both Code and CLCode is read from Code, though
    // both cells are written.
    QStringList keys;
    // Order is precedence: a record with both CLCode and Code fills the line from CLCode, and
    // SalePrice counts only where Price is absent.
    QStringList recordFields;
    Member member;
};

// Built once, on the first call, and shared after that. An entry added here is loaded, shown and
// read back without further code; SumP has no entry because it is computed from the line and must
// not be read back.
const QList<LineField>& LineFields()
{
    static const QList<LineField> fields{
        {{"ID"}, {"ID"}, &clsMtl::ID},
        {{"ObjID"}, {"ObjID"}, &clsMtl::ObjID},
        {{"OrderNo"}, {"OrderNo"}, &clsMtl::OrderNo},
        {{"Code", "CLCode"}, {"CLCode", "Code"}, &clsMtl::Code},
        {{"Name", "CLName"}, {"CLName", "Name"}, &clsMtl::Name},
        {{"Unit"}, {"Unit"}, &clsMtl::Unit},
        {{"XHType"}, {"XHType"}, &clsMtl::XHType},
        {{"Amount"}, {"Amount"}, &clsMtl::Amount},
        {{"Price"}, {"Price", "SalePrice"}, &clsMtl::Price},
        {{"NoTaxPrice"}, {"NoTaxPrice"}, &clsMtl::NetPrice},
        {{"Cess"}, {"Cess"}, &clsMtl::TaxRate},
        {{"Remark"}, {"Remark"}, &clsMtl::Remark},
        {{"XQDate"}, {"XQDate"}, &clsMtl::XQDate},
    };
    return fields;
}

// The goods view columns a line may be looked up by; the name is put into
// the statement, so it must be one of these.
const QStringList kLookupFields{"Code", "BarCode", "CodeEx", "Name", "SName"};

QString TextOf(const QVariant& value) { return platform::IsNullOrEmpty(value) ? QString() : value.toString(); }

// The member's type picks the conversion: text turns null into an empty string, while double and
// long go through the core number readers. The member expression is an lvalue, so its type is a
// reference that has to be stripped before the comparison.
void Assign(clsMtl& line, const Member& member, const QVariant& value)
{
    std::visit(
        [&](auto pointer) {
            using T = std::remove_reference_t<decltype(line.*pointer)>;
            if constexpr (std::is_same_v<T, QString>)
                line.*pointer = TextOf(value);
            else if constexpr (std::is_same_v<T, double>)
                line.*pointer = core::NumberOf(value);
            else
                line.*pointer = core::IntegerOf(value);
        },
        member);
}

// Both branches give a QString, since std::visit needs one result type for all members of the
// variant.
QString TextOfMember(const clsMtl& line, const Member& member)
{
    return std::visit(
        [&](auto pointer) {
            const auto& value = line.*pointer;
            if constexpr (std::is_same_v<std::decay_t<decltype(value)>, QString>)
                return value;
            else
                return QString::number(value);
        },
        member);
}

// Compares names without regard to case and gives -1 when the record has no such field; 0 is a
// valid position.
int FieldIndex(platform::db::Recordset& rs, const QString& name)
{
    for (int i = 0; i < rs.FieldCount(); ++i)
        if (rs.Fields(i).Name().compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Every value of the line the record has; other values stay as they are.
void ReadRecord(platform::db::Recordset& rs, clsMtl& line)
{
    for (const LineField& field : LineFields()) {
        for (const QString& name : field.recordFields) {
            const int index = FieldIndex(rs, name);
            if (index >= 0) {
                Assign(line, field.member, rs.Value(index));
                // The first field present wins even when its value is null; later names are not
                // tried as a fallback.
                break;
            }
        }
    }
}

void SetKeyText(GridControl& grid, int row, const QString& key, const QString& text)
{
    const int col = grid.ColIndex(key);
    // Column 0 carries the row number, so only columns above it are written; a key the grid lacks
    // is passed over.
    if (col > 0)
        grid.SetTextMatrix(row, col, text);
}

} // namespace

namespace mdlMtl {

// False stands for an unknown code as well as for a logged failure.
bool IsExistMtl(const QString& code)
{
    try {
        if (!core::gDbAdo)
            throw platform::AppError(platform::errnum::ObjectClosed, QStringLiteral("账套数据库未打开"));
        auto rs = core::gDbAdo->OpenRsParams(QStringLiteral("Select Name From Pub_CJB Where Code = ?"), {code});
        if (!rs)
            throw platform::AppError(platform::errnum::DatabaseError, core::gDbAdo->ErrorText());
        return !rs->Eof();
    } catch (...) {
        mdlFile::WriteErrorLog("mdlMtl", QStringLiteral("IsExistMtl"), code);
        return false;
    }
}

clsMtlPtr GetMtlFromDBByCode(const QString& value, int mode, const QString& unused, const QString& fieldName)
{
    Q_UNUSED(mode)
    Q_UNUSED(unused)
    auto line = std::make_shared<clsMtl>();
    try {
        // A column name cannot be a bound parameter, so the spelling from the list goes into the
        // statement instead of the caller's text: "barcode" is sent as BarCode.
        const auto field = std::find_if(kLookupFields.cbegin(), kLookupFields.cend(), [&](const QString& name) {
            return name.compare(fieldName, Qt::CaseInsensitive) == 0;
        });
        if (field == kLookupFields.cend())
            throw platform::AppError(platform::errnum::InvalidArgument,
                                     QStringLiteral("不能按字段 %1 查找商品").arg(fieldName));
        if (!core::gDbAdo)
            throw platform::AppError(platform::errnum::ObjectClosed, QStringLiteral("账套数据库未打开"));
        auto rs = core::gDbAdo->OpenRsParams(QStringLiteral("Select * From v_PubCJB Where %1 = ?").arg(*field),
                                             {value});
        if (!rs)
            throw platform::AppError(platform::errnum::DatabaseError, core::gDbAdo->ErrorText());
        // Nothing found gives the untouched new line, the same answer as after a failure; its
        // empty Code tells the caller.
        if (rs->Eof())
            return line;
        ReadRecord(*rs, *line);
        // The record's ID is the goods master row, not a line of a bill.
        line->MtlID = line->ID;
        // Cleared only after the goods ID has been copied to MtlID, otherwise that ID would be
        // lost.
        line->ID = 0;
        line->ObjID = 0;
        line->OrderNo = 0;
        line->Remark.clear();
        line->UpdatePrice(line->Price);
        return line;
    } catch (...) {
        mdlFile::WriteErrorLog("mdlMtl", QStringLiteral("GetMtlFromDBByCode"), fieldName + QStringLiteral("=") + value);
        // A fresh line is returned, so one filled halfway before the failure never reaches the
        // caller.
        return std::make_shared<clsMtl>();
    }
}

bool LoadMtlRsToGrid(GridControl& grid, platform::db::DbGate11* db, const QString& sql)
{
    core::ProgressOn(QStringLiteral("正在加载分部分项数据到网格"));
    bool loaded = false;
    try {
        // The old rows go before the query runs, so a failed query leaves no stale lines on show.
        grid.SetRows(grid.FixedRows());
        if (!db)
            throw platform::AppError(platform::errnum::ObjectClosed, QStringLiteral("数据库未打开"));
        auto rs = db->OpenRs(sql, 2, 3, 3, 300);
        if (!rs)
            throw platform::AppError(platform::errnum::DatabaseError, db->ErrorText());
        for (; !rs->Eof(); rs->MoveNext()) {
            // The count before growing is the index of the new row: with one fixed row and no data
            // it is 1.
            const int row = grid.Rows();
            grid.SetRows(row + 1);
            auto line = std::make_shared<clsMtl>();
            ReadRecord(*rs, *line);
            line->IsSaved = true;
            UpdateMtlToGrid(grid, line, row);
        }
        // An empty result has no data row to select, yet still counts as loaded.
        if (grid.Rows() > grid.FixedRows()) {
            grid.SetRow(grid.FixedRows());
            grid.ShowCell(grid.FixedRows(), grid.Col() < 0 ? 0 : grid.Col());
        }
        loaded = true;
    } catch (...) {
        mdlFile::WriteErrorLog("mdlMtl", QStringLiteral("LoadMtlRsToGrid"), sql);
    }
    // Reached after success and failure alike, because the catch above lets nothing through.
    core::ProgressOff();
    return loaded;
}

// The line must not be null. The row stores the shared pointer, not a copy of the goods, so a
// later change to the line is seen through LineOfRow, while the cells keep their old text until
// this runs again.
void UpdateMtlToGrid(GridControl& grid, const clsMtlPtr& line, int row)
{
    for (const LineField& field : LineFields())
        for (const QString& key : field.keys)
            SetKeyText(grid, row, key, TextOfMember(*line, field.member));
    SetKeyText(grid, row, QStringLiteral("SumP"), QString::number(line->SumP()));
    grid.SetRowData(row, QVariant::fromValue(line));
    // Numbering starts at 1 below the fixed rows: with two fixed rows, row 2 shows 2 - 2 + 1 = 1.
    grid.SetTextMatrix(row, 0, QString::number(row - grid.FixedRows() + 1));
}

// Values without a column in the grid keep what the line already holds. The SumP cell is not
// refreshed here; that takes another UpdateMtlToGrid.
void UpdateGridRowToMtl(GridControl& grid, int row, clsMtl& line)
{
    for (const LineField& field : LineFields()) {
        for (const QString& key : field.keys) {
            const int col = grid.ColIndex(key);
            if (col > 0) {
                Assign(line, field.member, grid.TextMatrix(row, col));
                break;
            }
        }
    }
}

clsMtlPtr LineOfRow(const GridControl& grid, int row)
{
    const QVariant data = grid.RowData(row);
    // A row without a stored line gives null, so callers have to test the result.
    return data.canConvert<clsMtlPtr>() ? data.value<clsMtlPtr>() : nullptr;
}

} // namespace mdlMtl
