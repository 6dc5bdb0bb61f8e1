// Goods lines into line grid rows and back, by column key.
#include "BillText.h"
#include "core/CurrentError.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "LineGridCells.h"
#include "mdlMtl.h"
#include "platform/base/AppError.h"
#include "platform/grid/GridControl.h"

#include <QHash>

#include <algorithm>
#include <functional>

using platform::grid::GridControl;

namespace {

// Moves goods lines into the rows of a line grid and back, matching fields to columns by column
// key. Going out, ShownLineCells pairs the entries of the RowCells table with the grid's columns,
// and WriteLineToRow stores the line object as the row's data, writes the paired cells and tints
// the row. Coming back, RunStep applies an ordered list of reading steps to one row; the full list
// tolerates absent columns, the reduced one insists on some of them. LineOfRow skips the cells and
// hands back the stored object itself.
constexpr platform::grid::OleColor kUnsavedColor = platform::grid::Rgb(128, 228, 58);
constexpr platform::grid::OleColor kButtonShadow = platform::grid::SysColor(16);

// Runs a statement; a row or column outside the grid skips only it.
template <typename Statement>
void SkipOutside(Statement&& statement)
{
    try {
        statement();
    } catch (const platform::AppError& e) {
        // Other errors travel on to the handler around the whole write, which logs them and
        // reports failure.
        if (e.Number() != platform::grid::ErrSubscriptOutOfRange)
            throw;
    }
}

// A row or column outside the grid, or a missing field, skips only the statement.
template <typename Statement>
void SkipMissing(Statement&& statement)
{
    try {
        statement();
    } catch (const platform::AppError& e) {
        // ItemNotFound is let through here as well, so a reading step that meets a missing field
        // costs that one field and the next step still runs.
        if (e.Number() != platform::grid::ErrSubscriptOutOfRange && e.Number() != platform::errnum::ItemNotFound)
            throw;
    }
}

using CellText = std::function<QString(clsMtl&)>;

QString Int(long value) { return QString::number(value); }

// Maps a column key to the text a line shows there. Some values answer to two keys: Code and
// CLCode both show the code, Name and CLName both show the name, so grids with either naming work.
// An entry's position is its identity outside this function: ShownLineCells returns positions and
// WriteLineToRow indexes with them. A QMAmount example: a count of 95 on a line with quantity -5
// shows 95 - (-5) = 100.
const std::vector<std::pair<QString, CellText>>& RowCells()
{
    static const std::vector<std::pair<QString, CellText>> cells{
        {"ID", [](clsMtl& m) { return Int(m.ID); }},
        {"OrderNo", [](clsMtl& m) { return Int(m.OrderNo); }},
        {"MtlType", [](clsMtl& m) { return Int(m.MtlType); }},
        {"Code", [](clsMtl& m) { return m.Code; }},
        {"CodeEx", [](clsMtl& m) { return m.CodeEx; }},
        {"BarCode", [](clsMtl& m) { return m.BarCode; }},
        {"Color", [](clsMtl& m) { return m.Color; }},
        {"SizeEx", [](clsMtl& m) { return m.SizeEx; }},
        {"PinPai", [](clsMtl& m) { return m.PinPai; }},
        {"PiHao", [](clsMtl& m) { return m.PiHao; }},
        {"FCode", [](clsMtl& m) { return m.FCode; }},
        {"PosCode", [](clsMtl& m) { return m.PosCode; }},
        {"EmpMan", [](clsMtl& m) { return m.EmpMan; }},
        {"MoneyType", [](clsMtl& m) { return m.MoneyType; }},
        {"SName", [](clsMtl& m) { return m.sName; }},
        {"Name", [](clsMtl& m) { return m.name; }},
        {"CLCode", [](clsMtl& m) { return m.Code; }},
        {"CLName", [](clsMtl& m) { return m.name; }},
        {"GroupName", [](clsMtl& m) { return m.GroupName; }},
        {"ProductArea", [](clsMtl& m) { return m.ProductArea; }},
        {"Unit", [](clsMtl& m) { return m.Unit; }},
        {"XHType", [](clsMtl& m) { return m.XHType; }},
        {"Amount", [](clsMtl& m) { return bills::NumText(m.Amount()); }},
        {"AmountExec", [](clsMtl& m) { return bills::NumText(m.AmountExec); }},
        {"PDAmount", [](clsMtl& m) { return bills::NumText(m.PDAmount); }},
        // The book quantity a count line shows is the count less the line's
        // quantity (the difference it books), not the stored field.
        {"QMAmount", [](clsMtl& m) { return bills::NumText(m.PDAmount - m.Amount()); }},
        {"OriginPrice", [](clsMtl& m) { return bills::NumText(m.OriginPrice()); }},
        {"CJPrice", [](clsMtl& m) { return bills::NumText(m.CJPrice()); }},
        {"RateType", [](clsMtl& m) { return Int(m.RateType); }},
        {"Price", [](clsMtl& m) { return bills::NumText(m.Price()); }},
        {"Price1", [](clsMtl& m) { return bills::NumText(m.Price1); }},
        {"Price2", [](clsMtl& m) { return bills::NumText(m.Price2); }},
        {"Agio", [](clsMtl& m) { return bills::NumText(m.Agio()); }},
        {"AgioFlag", [](clsMtl& m) { return Int(m.AgioFlag); }},
        {"CostPrice", [](clsMtl& m) { return bills::NumText(m.CostPrice); }},
        {"BuyPrice", [](clsMtl& m) { return bills::NumText(m.BuyPrice); }},
        {"SalePrice", [](clsMtl& m) { return bills::NumText(m.SalePrice); }},
        {"JF", [](clsMtl& m) { return bills::NumText(m.JF); }},
        {"Remark", [](clsMtl& m) { return m.Remark; }},
        {"Memos", [](clsMtl& m) { return m.Memos; }},
        {"UseDate", [](clsMtl& m) { return Int(m.UseDate); }},
        {"XFDate", [](clsMtl& m) { return m.XFDate; }},
        {"ColorGroupID", [](clsMtl& m) { return Int(m.ColorGroupID); }},
        {"SizeGroupID", [](clsMtl& m) { return Int(m.SizeGroupID); }},
        {"JS", [](clsMtl& m) { return bills::NumText(m.JS); }},
        {"PerJS", [](clsMtl& m) { return bills::NumText(m.PerJS()); }},
        {"FZUnit", [](clsMtl& m) { return m.FZUnit(); }},
        {"UBAmount", [](clsMtl& m) { return bills::NumText(m.UBAmount()); }},
        {"UAmount1", [](clsMtl& m) { return bills::NumText(m.UAmount1()); }},
        {"UAmount2", [](clsMtl& m) { return bills::NumText(m.UAmount2()); }},
        {"CusVal1", [](clsMtl& m) { return bills::NumText(m.CusVal1); }},
        {"CusVal2", [](clsMtl& m) { return bills::NumText(m.CusVal2); }},
        {"CusVal3", [](clsMtl& m) { return bills::NumText(m.CusVal3); }},
        {"CusText1", [](clsMtl& m) { return m.CusText1; }},
        {"CusText2", [](clsMtl& m) { return m.CusText2; }},
        {"CusText3", [](clsMtl& m) { return m.CusText3; }},
        {"CusText4", [](clsMtl& m) { return m.CusText4; }},
        {"CusText5", [](clsMtl& m) { return m.CusText5; }},
        {"XQDate", [](clsMtl& m) { return m.XQDate; }},
        {"SJJHDate", [](clsMtl& m) { return m.SJJHDate; }},
        {"RelBillCode", [](clsMtl& m) { return m.RelBillCode; }},
        {"RelBillDate", [](clsMtl& m) { return m.RelBillDate; }},
        {"RelOrderType", [](clsMtl& m) { return Int(m.RelOrderType); }},
    };
    return cells;
}

// The grid's columns that show a cell of the table, in table order: for each
// key of the table the first column above 0 that carries it (keys compared
// without regard to case), as a look-up of each key would find it, but by one
// pass over the grid's columns.
} // namespace

namespace bills {

// The result depends on the grid's columns alone, not on a row, so one call can serve many
// WriteLineToRow calls while the columns stay as they are. Example: with columns 1 "BarCode", 2
// "code" and 3 "Code", the table positions are 5 for BarCode and 3 for Code; column 2 matches by
// lower case, column 3 finds the entry taken, and the result is (3,2), (5,1).
std::vector<std::pair<int, int>> ShownLineCells(const GridControl& grid)
{
    // Built on the first call and kept, as the table does not change while the program runs.
    static const auto byKey = [] {
        std::pair<QHash<QString, int>, QHash<QString, int>> keys; // exact, lower case
        const auto& cells = RowCells();
        for (int i = 0; i < static_cast<int>(cells.size()); ++i) {
            keys.first.insert(cells[i].first, i);
            // An insert replaces an equal key, so table keys must differ by more than case;
            // otherwise the lower-case look-up would reach just the later one.
            keys.second.insert(cells[i].first.toLower(), i);
        }
        return keys;
    }();
    std::vector<std::pair<int, int>> shown; // table position, column
    std::vector<bool> taken(RowCells().size(), false);
    // Column 0 is left out because WriteLineToRow puts the row number there.
    for (int col = 1; col < grid.Cols(); ++col) {
        const QString key = grid.ColKey(col);
        if (key.isEmpty())
            continue;
        // The exact spelling is tried first, which spares the lower-case conversion for columns
        // that match as written.
        int entry = byKey.first.value(key, -1);
        if (entry < 0)
            entry = byKey.second.value(key.toLower(), -1);
        // An unknown key, or a second column with a key already matched, stays out of the result
        // and is not filled from the line.
        if (entry < 0 || taken[static_cast<size_t>(entry)])
            continue;
        taken[static_cast<size_t>(entry)] = true;
        shown.emplace_back(entry, col);
    }
    // Entries are unique, so the table position alone decides the order; cells are then written in
    // table order even if the user sees the columns arranged otherwise.
    std::sort(shown.begin(), shown.end());
    return shown;
}

} // namespace bills

namespace {

// RunStep asks just whether a step is Text; all other values take the number path. Special
// treatment, such as ignoring an ID of 0, therefore has to sit in the step's own function, not in
// this value.
enum class Read { Text, Number, Whole, IdAbove0, Origin, CJ, Agio };

// One reading step: the column key and the function that stores the cell. The function that
// matches read must be set, since calling an empty std::function throws. The row index step has an
// empty key and neither function, and RunStep handles it before it would call one.
struct ReadStep {
    QString key;
    Read read;
    std::function<void(clsMtl&, const QString&)> text;
    std::function<void(clsMtl&, double)> number;
};

// The cell text is stored as it is, so an empty cell clears the field.
ReadStep TextStep(const char* key, QString clsMtl::*field)
{
    return {key, Read::Text, [field](clsMtl& m, const QString& t) { m.*field = t; }, {}};
}
ReadStep NumberStep(const char* key, double clsMtl::*field)
{
    return {key, Read::Number, {}, [field](clsMtl& m, double v) { m.*field = v; }};
}
// The cell is parsed as a double first and turned into a long by WholeOf.
ReadStep WholeStep(const char* key, long clsMtl::*field)
{
    return {key, Read::Whole, {}, [field](clsMtl& m, double v) { m.*field = bills::WholeOf(v); }};
}
// For values that clsMtl takes through a setter instead of a public field; besides prices, this
// carries Amount and Agio.
ReadStep PriceStep(const char* key, void (clsMtl::*setter)(double))
{
    return {key, Read::Number, {}, [setter](clsMtl& m, double v) { (m.*setter)(v); }};
}
// The row index, whatever the grid holds.
ReadStep RowIndexStep() { return {QString(), Read::Whole, {}, {}}; }

// The order matters where two steps fill one field, because the later one wins: CLCode over Code,
// Name over CLName, and the row index over the OrderNo cell. An ID cell of 0 or below leaves the
// line's ID as it was. Steps for columns the grid lacks change nothing.
const std::vector<ReadStep>& FullReading()
{
    static const std::vector<ReadStep> steps{
        {"ID", Read::IdAbove0, {}, [](clsMtl& m, double v) { if (v > 0) m.ID = bills::WholeOf(v); }},
        TextStep("Code", &clsMtl::Code),
        WholeStep("OrderNo", &clsMtl::OrderNo),
        TextStep("CLName", &clsMtl::name),
        TextStep("CLCode", &clsMtl::Code),
        TextStep("CodeEx", &clsMtl::CodeEx),
        TextStep("BarCode", &clsMtl::BarCode),
        TextStep("Color", &clsMtl::Color),
        TextStep("SizeEx", &clsMtl::SizeEx),
        TextStep("PinPai", &clsMtl::PinPai),
        TextStep("PiHao", &clsMtl::PiHao),
        TextStep("ExpDate", &clsMtl::ExpDate),
        TextStep("FCode", &clsMtl::FCode),
        TextStep("PosCode", &clsMtl::PosCode),
        TextStep("EmpMan", &clsMtl::EmpMan),
        TextStep("MoneyType", &clsMtl::MoneyType),
        TextStep("SName", &clsMtl::sName),
        TextStep("Name", &clsMtl::name),
        RowIndexStep(),
        NumberStep("CostPrice", &clsMtl::CostPrice),
        NumberStep("Price1", &clsMtl::Price1),
        NumberStep("Price2", &clsMtl::Price2),
        NumberStep("Price", &clsMtl::SalePrice),
        PriceStep("OriginPrice", &clsMtl::SetOriginPrice),
        PriceStep("CJPrice", &clsMtl::SetCJPrice),
        NumberStep("Cess", &clsMtl::Cess),
        PriceStep("Amount", &clsMtl::SetAmount),
        NumberStep("JS", &clsMtl::JS),
        PriceStep("Agio", &clsMtl::SetAgio),
        WholeStep("AgioFlag", &clsMtl::AgioFlag),
        NumberStep("JF", &clsMtl::JF),
        TextStep("XHType", &clsMtl::XHType),
        TextStep("Unit", &clsMtl::Unit),
        TextStep("ProductArea", &clsMtl::ProductArea),
        TextStep("Remark", &clsMtl::Remark),
        TextStep("Memos", &clsMtl::Memos),
        WholeStep("UseDate", &clsMtl::UseDate),
        NumberStep("CusVal1", &clsMtl::CusVal1),
        NumberStep("CusVal2", &clsMtl::CusVal2),
        NumberStep("CusVal3", &clsMtl::CusVal3),
        TextStep("CusText1", &clsMtl::CusText1),
        TextStep("CusText2", &clsMtl::CusText2),
        TextStep("CusText3", &clsMtl::CusText3),
        TextStep("CusText4", &clsMtl::CusText4),
        TextStep("CusText5", &clsMtl::CusText5),
        TextStep("SJJHDate", &clsMtl::SJJHDate),
        TextStep("XQDate", &clsMtl::XQDate),
    };
    return steps;
}

// A reading step with its rule for a missing column: required makes that an error, otherwise the
// field keeps its value.
struct ExStep {
    ReadStep step;
    bool required;
};

// Code, Name, Amount, XHType, Unit and ProductArea must have a column. The first failure ends the
// reading, so the order decides what is already filled: without a Unit column, the steps up to
// XHType have run, while ProductArea and UseDate are not read.
const std::vector<ExStep>& ReducedReading()
{
    static const std::vector<ExStep> steps{
        {TextStep("Code", &clsMtl::Code), true},
        {TextStep("Name", &clsMtl::name), true},
        {RowIndexStep(), false},
        {NumberStep("CostPrice", &clsMtl::CostPrice), false},
        {PriceStep("OriginPrice", &clsMtl::SetOriginPrice), false},
        {PriceStep("CJPrice", &clsMtl::SetCJPrice), false},
        {NumberStep("Cess", &clsMtl::Cess), false},
        {PriceStep("Amount", &clsMtl::SetAmount), true},
        {PriceStep("Agio", &clsMtl::SetAgio), false},
        {NumberStep("JF", &clsMtl::JF), false},
        {TextStep("XHType", &clsMtl::XHType), true},
        {TextStep("Unit", &clsMtl::Unit), true},
        {TextStep("ProductArea", &clsMtl::ProductArea), true},
        {WholeStep("UseDate", &clsMtl::UseDate), false},
    };
    return steps;
}

// One reading step on the cell of its key. A required key the grid lacks is
// a failure (item not found raised past the caller's skip).
void RunStep(GridControl& grid, int row, clsMtl& line, const ReadStep& step, bool required)
{
    // Must come before the column look-up, as this step has no key to look up and no function to
    // call.
    if (step.key.isEmpty()) {
        // This is the grid's own row index, fixed rows included, unlike the number shown in column
        // 0.
        line.OrderNo = row;
        return;
    }
    const int col = grid.ColIndex(step.key);
    // Column 0 counts as absent too, so the row number is never read as a field.
    if (col <= 0) {
        if (required)
            throw platform::AppError(platform::grid::ErrSubscriptOutOfRange,
                                     QStringLiteral("网格没有列 %1").arg(step.key));
        return;
    }
    const QString text = grid.TextMatrix(row, col);
    if (step.read == Read::Text)
        step.text(line, text);
    else
        step.number(line, core::LeadingNumber(text));
}

} // namespace

namespace bills {

// The line must not be null; UpdateMtlToGrid checks that first. The pairs in shown must come from
// ShownLineCells on this grid. True means no error other than a position outside the grid
// occurred, so a row that does not exist also gives true. After false, the cells written so far
// stay.
bool WriteLineToRow(GridControl& grid, const clsMtlPtr& line, int row, const std::vector<std::pair<int, int>>& shown)
{
    try {
        // The row keeps the line object, which is what LineOfRow later returns.
        SkipOutside([&] { grid.SetRowData(row, QVariant::fromValue(line)); });
        // Numbering starts at 1 below the fixed rows: with 2 fixed rows, row 5 shows 5 - 2 + 1 =
        // 4.
        SkipOutside([&] { grid.SetTextMatrix(row, 0, QString::number(row - grid.FixedRows() + 1)); });
        const auto& cells = RowCells();
        // Each cell is guarded separately, so one bad column does not cost the cells after it.
        for (const auto& [entry, col] : shown)
            SkipOutside([&] { grid.SetTextMatrix(row, col, cells[static_cast<size_t>(entry)].second(*line)); });
        using platform::grid::CellBackColor;
        // The three tints are applied in rising priority, each painting over the one before. An
        // unsaved line with a negative quantity thus ends with the shadow colour in columns 0 to
        // 3.
        if (!line->IsSaved)
            SkipOutside([&] { grid.SetCell(CellBackColor, row, 0, row, 3, kUnsavedColor); });
        if (line->Amount() < 0 || line->TDFlag != 0)
            SkipOutside([&] { grid.SetCell(CellBackColor, row, 0, row, 3, kButtonShadow); });
        // Covers the whole row, and being last it also hides the two tints above in the first
        // columns.
        if (line->EditFlag == 1)
            SkipOutside([&] { grid.SetCell(CellBackColor, row, 0, row, grid.Cols() - 1, kUnsavedColor); });
        return true;
    } catch (...) {
        // The log entry names UpdateMtlToGrid whichever caller came here.
        mdlFile::WriteErrorLog("mdlMtl", QStringLiteral("UpdateMtlToGrid"));
        return false;
    }
}

} // namespace bills

namespace mdlMtl {

// Gives false for a null line or a failed write, and then leaves the tail alone. The columns are
// scanned on each call, before WriteLineToRow's own handler is in force, so an error raised by the
// scan reaches the caller.
bool UpdateMtlToGrid(GridControl& grid, const clsMtlPtr& line, int row, bool recalcTail)
{
    if (!line)
        return false;
    if (!bills::WriteLineToRow(grid, line, row, bills::ShownLineCells(grid)))
        return false;
    if (recalcTail)
        UpdateTailGridByRow(grid, row);
    return true;
}

// Updates the line in place and returns nothing: on failure the row goes to the log and the fields
// read so far keep their new values.
void UpdateGridRowToMtl(GridControl& grid, int row, clsMtl& line)
{
    try {
        for (const ReadStep& step : FullReading())
            SkipMissing([&] {
                // A row outside the grid ends the reading, whichever cell
                // meets it first: raise it as another error.
                try {
                    RunStep(grid, row, line, step, false);
                } catch (const platform::AppError& e) {
                    // The changed number is what gets past SkipMissing, which would otherwise
                    // swallow the error and let the other steps try the same bad row.
                    if (e.Number() == platform::grid::ErrSubscriptOutOfRange)
                        throw platform::AppError(platform::errnum::InvalidArgument, e.Description());
                    throw;
                }
            });
    } catch (...) {
        mdlFile::WriteErrorLog("mdlMtl", QStringLiteral("UpdateGridRowToMtl"), QString::number(row));
    }
}

// No step is wrapped in a skip here, so the first error of any kind ends the reading. The caller
// is not told; the line then holds a mix of new and old values.
void UpdateGridRowToMtlEx(GridControl& grid, int row, clsMtl& line)
{
    try {
        for (const ExStep& step : ReducedReading())
            RunStep(grid, row, line, step.step, step.required);
    } catch (...) {
        mdlFile::WriteErrorLog("mdlMtl", QStringLiteral("UpdateGridRowToMtlEx"), QString::number(row));
    }
}

// Gives the pointer that WriteLineToRow stored, so a change made through it changes the grid's
// line, not a copy. Null means there is no line: callers use it to pass over empty rows.
clsMtlPtr LineOfRow(const GridControl& grid, int row)
{
    try {
        const QVariant data = grid.RowData(row);
        // A row without data holds a variant that cannot convert, which becomes null here without
        // an error.
        return data.canConvert<clsMtlPtr>() ? data.value<clsMtlPtr>() : nullptr;
    } catch (const platform::AppError&) {
        return nullptr;
    }
}

} // namespace mdlMtl
