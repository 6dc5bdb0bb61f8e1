#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

namespace platform::db {
class Recordset;
}
namespace platform::grid {
class GridControl;
}

// What the grid toolkit's loaders, totals and renumbering share: matching
// recordset fields to grid columns by key, the label column, cell numbers
// read and written as text, the busy guard of a grid that is being loaded,
// and the rule that lets a missing column or field skip one statement.
namespace mdlGridEx::support {

// Per grid column, the index of the recordset field whose name equals the
// column's key (letter case ignored), or -1. Fixed columns are always -1.
std::vector<int> MatchColumns(const platform::grid::GridControl& grid, const platform::db::Recordset& rs);

// A field value as a cell shows it: the text core::ValueText gives, made
// without its general formatting for the common kinds (texts, whole
// numbers, doubles, dates), since a load converts every value it shows.
QString CellText(const QVariant& value);

// Per grid column, whether it shows a list of approvers (NextAuthMan,
// AuthEdManList). The records keep those lists closed by a comma
// ("张三,李四,"); a cell shows the names alone.
std::vector<bool> ApproverListColumns(const platform::grid::GridControl& grid);
// CellText, without the closing comma when the column shows approvers.
QString CellText(const QVariant& value, bool approverList);

// The label of a grid's totals row.
inline const QString kTotalLabel = QStringLiteral("合计：");

// The first column from FixedCols on that is not hidden; 0 when all are.
int LabelColumn(const platform::grid::GridControl& grid);

// The summed column types: long integer (3) and double (5).
bool IsSummedType(int dataType);

// The cell's leading number (0 for text that starts with none).
double CellNumber(const platform::grid::GridControl& grid, int row, int col);
// A number as a cell shows it: at most 15 significant digits, no grouping,
// no trailing zeros (0.1 + 0.2 shows 0.3).
QString NumberText(double value);
// cell := cell + value, passing through the cell's text as the running sum.
void AddToCell(platform::grid::GridControl& grid, int row, int col, double value);

// The whole number of a record-ID text (leading-number rule, rounded).
long WholeNumber(const QString& text);

// Runs one statement; a missing grid element (381) or recordset field (3265)
// skips it, any other error goes on to the caller's trap.
void SkipMissing(const std::function<void()>& statement);
// Runs one statement and passes over every error it raises.
void IgnoreErrors(const std::function<void()>& statement);

// Marks a grid as loading for as long as it lives. While a grid is busy the
// user cannot edit it and its window refuses to close; a second load of the
// same grid sees IsBusy and returns at once. Loads yield to the event loop
// (the progress display), so these guards are what keeps users off a
// half-loaded grid.
class BusyGuard {
public:
    explicit BusyGuard(platform::grid::GridControl& grid);
    ~BusyGuard();
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;
    // False when the grid was already busy: this guard holds nothing and the
    // caller must not load.
    bool Acquired() const { return mAcquired; }

private:
    platform::grid::GridControl& mGrid;
    bool mAcquired = false;
    int mEditable = 0;
    QPointer<QObject> mCloseBlocker; // a child of the grid's window
};

} // namespace mdlGridEx::support

namespace mdlGridEx {
// The owner the toolkit's procedures name in the error log.
inline constexpr char kModule[] = "mdlGridEx";
// True while a loader of the toolkit fills the grid.
bool IsGridBusy(const platform::grid::GridControl& grid);
} // namespace mdlGridEx
