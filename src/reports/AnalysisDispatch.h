#pragma once

#include "platform/db/Recordset.h"

#include <QString>
#include <QVariantMap>

#include <functional>

class QComboBox;

namespace platform::grid {
class GridControl;
}

// The fixed analyses of the report window, by analysis number (an AnlyList
// row's GridType when its BuildType is 1). The analysis modules register
// their procedures here at start-up; a number nobody registered runs
// nothing.
namespace reports {

// What the report window hands a fixed analysis, taken at the moment of the
// call. The procedure puts its result in rs (and, for the contract plans,
// the project's row in rsHead), fills the grid itself, or returns a
// statement for the window to load page by page.
struct AnalysisArgs {
    long analysisNumber = 0;
    platform::db::RecordsetPtr& rs;
    platform::grid::GridControl& grid;
    QString start;            // the current panel's picker values, yyyy-MM-dd HH:mm:ss; empty without pickers
    QString end;
    QString year;             // the current panel's year box
    QComboBox* periodBox;     // the current panel's period box, or null
    QString dateCondition;    // GetDateCond
    QString queryCondition;   // GetCtrlSqlCond
    QString project;          // GetXMName
    QString grouping;         // the grouping field list
    QVariantMap options;      // option boxes by name: chkShowXJ, chkShowZJ, chkShowZero, chkHideBF, ...
    bool subtotals = false;
    bool total = false;
    long tipDays = 30;
    QString today;            // yyyy-MM-dd
    QVariantMap& dicResult;   // values a hotel analysis hands back
    platform::db::RecordsetPtr& rsHead;
    // Set by a procedure whose result the window loads page by page.
    QString statement;
    // The node's own statement with the window's conditions, built when asked.
    std::function<QString()> runStatement = nullptr;
};

using AnalysisProcedure = std::function<void(AnalysisArgs& args)>;

// Whether a procedure reads the start and end dates of the current panel's
// pickers: such a procedure cannot run from a panel without them.
enum class DateRange { Unused, Read };

// What the grid shows when the window refuses the year box's text before a
// procedure reading it runs: the last run's rows, or none where figures of
// another year must not stand under the new one.
enum class RefusedYear { KeepsRows, EmptiesRows };

// Registers (or replaces) the procedure of one analysis number.
void RegisterAnalysis(long number, AnalysisProcedure procedure, DateRange dates = DateRange::Unused,
                      RefusedYear refusedYear = RefusedYear::KeepsRows);
void UnregisterAnalysis(long number);
void ResetAnalyses();
bool HasAnalysis(long number);
bool ReadsDateRange(long number);
bool EmptiesRowsOnRefusedYear(long number);

// Runs the number's procedure; false when none is registered (nothing ran).
bool RunAnalysis(AnalysisArgs& args);

} // namespace reports
