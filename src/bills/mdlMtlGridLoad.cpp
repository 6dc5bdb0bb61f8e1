// Loading a line grid from a query, and the derived cells of a row.
#include "BillText.h"
#include "core/ErrorLog.h"
#include "core/MainWindowProgress.h"
#include "LineGridCells.h"
#include "mdlMtl.h"
#include "platform/base/AppError.h"
#include "platform/base/Numeric.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"

#include <QDate>

#include <vector>

using platform::grid::GridControl;

namespace {

// Tells an absent cell or item, which may be passed over, from errors that must stop the work.
bool IsSkippable(const platform::AppError& e)
{
    return e.Number() == platform::grid::ErrSubscriptOutOfRange || e.Number() == platform::errnum::ItemNotFound;
}

void WriteKey(GridControl& grid, int row, const char* key, const QString& text)
{
    const int col = grid.ColIndex(QString::fromLatin1(key));
    // A key without a column is ignored, so callers can offer every derived value to any grid
    // layout.
    if (col > 0)
        grid.SetTextMatrix(row, col, text);
}

// A batch number that starts with its production day (yyyymmdd) gives the
// expiry date of a line that has none: that day plus the shelf life in
// months. A date the line holds (typed, or stored with it) stays.
void ApplyExpiryRule(clsMtl& line)
{
    // With a shorter batch number the whole rule is skipped, including the check of an expiry date
    // the line already holds.
    if (line.PiHao.size() < 8)
        return;
    const QDate made = mdlMtl::BatchMadeOn(line.PiHao);
    // Batch 20240131 with a UseDate of 1 gives 29 February 2024, since addMonths falls back to the
    // last day of a shorter month.
    if (made.isValid() && line.ExpDate.isEmpty())
        line.ExpDate = bills::DateTextOf(made.addMonths(line.UseDate));
    const QDateTime expiry = bills::ParseDateText(line.ExpDate);
    // Text that cannot be read as a date raises an error here, which UpdateTailGridByRow logs; the
    // ExpDate cell then keeps its old text.
    if (!expiry.isValid())
        throw platform::AppError(13, QStringLiteral("类型不匹配"));
    // A date before 1901 counts as no date and is emptied in the line itself.
    if (expiry.date() < QDate(1901, 1, 1))
        line.ExpDate.clear();
}

} // namespace

namespace mdlMtl {

// Only the first eight characters count: 20240315A7 is read as 2024-03-15. Letters among them or a
// month of 13 give an invalid date, so callers test isValid.
QDate BatchMadeOn(const QString& piHao)
{
    if (piHao.size() < 8)
        return {};
    return QDate::fromString(piHao.left(4) + QLatin1Char('-') + piHao.mid(4, 2) + QLatin1Char('-') + piHao.mid(6, 2),
                             QStringLiteral("yyyy-MM-dd"));
}

// Empties the grid, runs the query, then makes one row per record: the line is filled from the
// record, marked saved and written with the column positions found beforehand. An error that step
// does not pass over ends the loading and is logged; rows added by then stay in the grid.
bool LoadMtlRsToGrid(GridControl& grid, platform::db::DbGate11* db, const QString& sql)
{
    core::ProgressOn(QStringLiteral("正在加载分部分项数据到网格"));
    bool loaded = false;
    // Runs one grid action and passes over errors about absent cells or items, so that one of them
    // does not end the load; others go on to the outer catch.
    const auto step = [&](auto&& statement) {
        try {
            statement();
        } catch (const platform::AppError& e) {
            if (!IsSkippable(e))
                throw;
            loaded = false;
        }
    };
    try {
        grid.SetRows(grid.FixedRows());
        // Painting is off while rows are added and is switched on again after the catch, so a
        // failure cannot leave the grid frozen.
        grid.SetRedraw(false);
        if (!db)
            throw platform::AppError(platform::errnum::ObjectClosed, QStringLiteral("数据库未打开"));
        const platform::db::RecordsetPtr rs = db->OpenRs(sql);
        // No recordset and no records are treated alike: only the fixed rows remain, the answer is
        // false and nothing is logged.
        if (!rs || rs->RecordCount() < 1) {
            grid.SetRows(grid.FixedRows());
        } else {
            const long total = rs->RecordCount();
            // The grid's columns stay as they are while it loads (nothing
            // else runs meanwhile): their cells are found once for all rows.
            const auto shown = bills::ShownLineCells(grid);
            // The lines are made together before the rows: their memory stays
            // in one piece instead of between the rows' cells.
            std::vector<clsMtlPtr> lines;
            lines.reserve(static_cast<size_t>(total));
            for (long k = 0; k < total; ++k)
                lines.push_back(clsMtl::New());
            size_t next = 0;
            for (; !rs->Eof(); rs->MoveNext()) {
                grid.SetRows(grid.Rows() + 1);
                const int row = grid.Rows() - 1;
                // Moving the pointer out leaves the row as the line's holder once this pass ends.
                // Should the query deliver more records than it counted, further lines are made
                // one at a time.
                clsMtlPtr line = next < lines.size() ? std::move(lines[next++]) : clsMtl::New();
                line->Serial(true, rs.get());
                line->IsSaved = true;
                step([&] {
                    // A plain false is turned into an exception, so that a line that was not
                    // written takes the same path as other errors.
                    if (!bills::WriteLineToRow(grid, line, row, shown))
                        throw platform::AppError(platform::errnum::DatabaseError, QStringLiteral("商品明细没有写入网格"));
                });
                // The row index includes the fixed rows: with one fixed row, the 50th of 200
                // records is row 50 and gives 25. The 100.0 keeps the division from cutting off
                // fractions.
                core::ProgressValue(static_cast<int>(platform::RoundHalfEven(row * 100.0 / total)));
            }
            if (grid.Rows() > grid.FixedRows())
                step([&] {
                    grid.SetRow(grid.FixedRows());
                    // With no current column, column 0 is used to scroll the first line into view.
                    grid.ShowCell(grid.Row(), grid.Col() < 0 ? 0 : grid.Col());
                });
            loaded = true;
        }
    } catch (...) {
        loaded = false;
        mdlFile::WriteErrorLog("mdlMtl", QStringLiteral("LoadMtlRsToGrid"));
    }
    grid.SetRedraw(true);
    core::ProgressOff();
    return loaded;
}

// Works on the shared line of the row, so the recalculated split and the expiry date stay in the
// line as well as in the cells. A failure is logged and ends the rewriting; cells written before
// it keep their new text.
void UpdateTailGridByRow(GridControl& grid, int row)
{
    try {
        const clsMtlPtr held = LineOfRow(grid, row);
        if (!held)
            throw platform::AppError(91, QStringLiteral("网格行没有商品明细"));
        clsMtl& m = *held;
        // The value comes as a callable so that it is computed inside the try: an absent item met
        // while computing skips just this cell, as one met while writing does.
        const auto write = [&](const char* key, auto&& value) {
            try {
                WriteKey(grid, row, key, value());
            } catch (const platform::AppError& e) {
                if (!IsSkippable(e))
                    throw;
            }
        };
        using bills::NumText;
        write("Amount", [&] { return NumText(m.Amount()); });
        write("UBAmount", [&] {
            // Without this column the recalculation is skipped; the empty text goes nowhere, as
            // WriteKey finds no column either.
            if (grid.ColIndex(QStringLiteral("UBAmount")) <= 0)
                return QString();
            // The flag has to be set before CalcFJAmount, and both come before the UBAmount is
            // read.
            m.IsNeedCalcUnit = true;
            m.CalcFJAmount();
            return NumText(m.UBAmount());
        });
        write("UAmount1", [&] { return NumText(m.UAmount1()); });
        write("UAmount2", [&] { return NumText(m.UAmount2()); });
        write("UPrice1", [&] { return NumText(m.UPrice1()); });
        write("Agio", [&] { return NumText(m.Agio()); });
        write("Cess", [&] { return NumText(m.Cess); });
        write("OriginPrice", [&] { return NumText(m.OriginPrice()); });
        write("CostPrice", [&] { return NumText(m.CostPrice); });
        write("CJPrice", [&] { return NumText(m.CJPrice()); });
        // Only the shown text is rounded to four decimals, such as 1.23456 to 1.2346; the line
        // keeps its own price.
        write("Price", [&] { return NumText(bills::RoundTo(m.Price(), 4)); });
        // The line's amounts come rounded to the money decimals.
        write("SumCess", [&] { return NumText(m.SumCess()); });
        write("SumP", [&] { return NumText(m.SumP()); });
        write("SumJF", [&] { return NumText(m.SumJF()); });
        write("SumYH", [&] { return NumText(m.SumYH()); });
        write("SumHK", [&] { return NumText(m.SumHK()); });
        write("SumPEx", [&] { return NumText(m.SumPEx()); });
        write("SumLR", [&] { return NumText(m.SumLR()); });
        write("SumLRRate", [&] { return NumText(m.SumLRRate()); });
        write("SumCost", [&] { return NumText(m.SumCost()); });
        // Has to run before the ExpDate cell is written, so that a date just derived is shown.
        // Standing after the amounts, an error from it leaves those already written.
        ApplyExpiryRule(m);
        write("ExpDate", [&] { return m.ExpDate; });
    } catch (...) {
        mdlFile::WriteErrorLog("mdlMtl", QStringLiteral("UpdateTailGridByRow"), QString::number(row));
    }
}

} // namespace mdlMtl
