/*
 * Fills a grid from one page of a recordset, or from all of it, and works out subtotals, a total
 * and its rates from the cells just written rather than from the records. LoadGridByRsSum matches
 * fields to columns, appends rows through PageLoad and closes a group when column 1's value
 * changes. PageLoad holds the grid, the summed columns and the label column for one load, so
 * summedCols and firstNumber must be set before the first subtotal is added. RowData marks the
 * subtotal rows for the total row to find.
 */
#include "mdlGridExPaged.h"

#include "mdlGridExFitWidths.h"
#include "mdlGridExSetup.h"
#include "SummedColumns.h"
#include "mdlGridExSupport.h"

#include "core/ErrorLog.h"
#include "core/SqlLookupSupport.h"
#include "platform/base/AppError.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridControl.h"

#include <optional>

namespace mdlGridEx {

namespace {

using support::AddToCell;
using support::CellNumber;
using support::SkipMissing;

const QString kSubtotalLabel = QStringLiteral("小计：");
using support::kTotalLabel;
const QString kStartGroup = QStringLiteral("\r"); // no record's group value
constexpr long kDivisionByZero = 11;

struct PageLoad {
    platform::grid::GridControl& grid;
    std::vector<int> summedCols;
    int label = 0;
    long firstNumber = 0; // the number column 0 adds to a row's grid index

    int AppendRow() {
        grid.SetRows(grid.Rows() + 1);
        return grid.Rows() - 1;
    }
    void SumRow(int into, int row) {
        for (int col : summedCols)
            AddToCell(grid, into, col, CellNumber(grid, row, col));
    }
    // A subtotal of rows first..(new row - 1); answers its row.
    int AddSubtotal(int first, bool numbered) {
        const int s = AppendRow();
        // The new row s already exists, so the loop stops before it; otherwise the subtotal would
        // be added to itself.
        for (int row = first; row < s; ++row)
            SumRow(s, row);
        grid.SetRowData(s, 1);
        if (numbered)
            grid.SetTextMatrix(s, 0, QString::number(firstNumber + s));
        grid.SetTextMatrix(s, label, kSubtotalLabel);
        return s;
    }
    // rate := 100 x part / whole of the total row, or `whenZero` for a zero
    // whole; without `whenZero` a zero whole is a division by zero, which
    // ends the load as a failure.
    void Rate(int t, const char* rateKey, const char* partKey, const char* wholeKey,
              const std::optional<QString>& whenZero) {
        SkipMissing([&] {
            const int rateCol = grid.ColIndex(QString::fromLatin1(rateKey));
            if (rateCol < 0)
                return; // a rate is worked out only where the grid shows it
            // Both operands are read from the total row itself, so its sums must already stand
            // there: a part of 25 and a whole of 200 give 12.5.
            const double whole = CellNumber(grid, t, grid.ColIndex(QString::fromLatin1(wholeKey)));
            const double part = CellNumber(grid, t, grid.ColIndex(QString::fromLatin1(partKey)));
            if (whole == 0 && !whenZero)
                throw platform::AppError(kDivisionByZero, QStringLiteral("除数为零"));
            grid.SetTextMatrix(t, rateCol, whole == 0 ? *whenZero : support::NumberText(100 * part / whole));
        });
    }
};

} // namespace

QVariant LoadGridByRsSum(platform::grid::GridControl& grid, platform::db::Recordset& rs, bool showSubtotals,
                         bool showTotal, bool clear, long mergeMode, long page, long pageSize) {
    support::BusyGuard busy(grid);
    // A refused guard returns false before this function changes the grid and, unlike a failure
    // further down, writes no log entry.
    if (!busy.Acquired())
        return false;
    try {
        grid.SetMergeCells(mergeMode == 1 ? platform::grid::MergeRestrictColumns : platform::grid::MergeFixedOnly);
        QString groupField;
        // The key of column 1 names the field whose runs of equal values form the groups.
        SkipMissing([&] { groupField = grid.ColKey(1); });
        if (clear)
            grid.SetRows(grid.FixedRows());
        PageLoad load{grid, {}, support::LabelColumn(grid)};
        const std::vector<int> fieldOf = support::MatchColumns(grid, rs);
        const std::vector<bool> approverLists = support::ApproverListColumns(grid);
        for (size_t col = 0; col < fieldOf.size(); ++col) {
            if (fieldOf[col] >= 0 && support::IsTotalledColumn(grid, static_cast<int>(col)))
                load.summedCols.push_back(static_cast<int>(col));
        }
        int groupFirst = grid.FixedRows();
        if (rs.RecordCount() < 1) {
            FitFirstColWidths(grid);
            return QVariant();
        }
        rs.MoveFirst();
        // Rows are numbered by their place in the whole result, not on the
        // page; numbered subtotal rows count along so the column runs on.
        const long firstNumber = pageSize != 0 ? (page - 1) * pageSize : 0;
        // Page 3 of 20 records gives 40: Move steps over 40 records from the first one, and the
        // data row at grid row 1 is numbered 41.
        load.firstNumber = firstNumber;
        if (pageSize != 0)
            rs.Move(firstNumber);
        const int groupIndex = rs.FieldIndex(groupField);
        QString previous = kStartGroup;
        long loaded = 0;
        while (!rs.Eof()) {
            QString current;
            // Without a group field the value stays empty for each record, so the whole page ends
            // up as one group.
            if (showSubtotals && groupIndex >= 0)
                current = core::ValueText(rs.Value(groupIndex));
            // The start value keeps the first record from closing a group that has no rows. With
            // one header row and values A, A, B, the A rows are 1 and 2, their subtotal is row 3
            // and the next group starts at row 4.
            if (showSubtotals && previous != current && previous != kStartGroup)
                groupFirst = load.AddSubtotal(groupFirst, true) + 1;
            const int row = load.AppendRow();
            for (size_t col = 0; col < fieldOf.size(); ++col) {
                if (fieldOf[col] >= 0)
                    grid.SetTextMatrix(row, static_cast<int>(col),
                                       support::CellText(rs.Value(fieldOf[col]), approverLists[col]));
            }
            grid.SetRowData(row, 0);
            grid.SetTextMatrix(row, 0, QString::number(firstNumber + row));
            previous = current;
            ++loaded;
            rs.MoveNext();
            // Only records count towards the page size; subtotal rows do not use it up.
            if (loaded >= pageSize && pageSize >= 2)
                break;
        }
        if (grid.Rows() == grid.FixedRows()) {
            FitFirstColWidths(grid);
            return QVariant();
        }
        // No change of value follows the last group, so it is closed here.
        if (showSubtotals)
            load.AddSubtotal(groupFirst, false);
        if (showTotal && grid.Rows() > grid.FixedRows()) {
            const int t = load.AppendRow();
            grid.SetTextMatrix(t, load.label, kTotalLabel);
            for (int row = grid.FixedRows(); row < t; ++row) {
                // With subtotals on, only rows marked 1 are added: cells 10, 20 and 5 with
                // subtotals 30 and 5 total 35, not 70.
                if (!showSubtotals || grid.RowData(row).toInt() == 1)
                    load.SumRow(t, row);
            }
            load.Rate(t, "PerSumLR", "SumLR", "SumRealPrice", std::nullopt);
            if (grid.ColIndex(QStringLiteral("PreAmount")) >= 0)
                load.Rate(t, "PerAmount", "IncAmount", "PreAmount", QStringLiteral("100"));
            if (grid.ColIndex(QStringLiteral("PreSumPrice")) >= 0)
                load.Rate(t, "PerSumPrice", "IncSumPrice", "PreSumPrice", QStringLiteral("100"));
        }
        // The width of column 0 depends on the number of rows, so it is set after the last row is
        // appended.
        GridFitRowNoCol(grid);
        FitFirstColWidths(grid);
        return true;
    } catch (...) {
        mdlFile::WriteErrorLog("mdlGridEx", QStringLiteral("LoadGridByRsSum"));
        return false;
    }
}

} // namespace mdlGridEx
